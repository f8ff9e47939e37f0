/*
 * Builds the paper list offered for a printer, keyed by the Windows paper numbers that QPageSize
 * reports, and turns those numbers or a user-defined size back into millimetre page sizes.
 * DeImpresora produces the entries that PapelImpresora::entrada shows as "number.- name", and
 * NumeroDeEntrada reads the number back from such an entry. Pagina uses TamanoMm for every number
 * except the user-defined one, which it builds from the format's own height and width.
 */
#include "papeles.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSet>

QString PapelImpresora::entrada() const {
    return QStringLiteral("%1.- %2").arg(numero).arg(nombre);
}

namespace Papeles {

QList<PapelImpresora> DeImpresora(const QString& impresora) {
    QList<QPageSize> tamanos;
    const QPrinterInfo info =
        impresora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(impresora);
    if (!info.isNull())
        tamanos = info.supportedPageSizes();
    // An unknown printer, or one that reports no sizes, gets this fixed standard set, so the list
    // always holds more than the user-defined entry.
    if (tamanos.isEmpty())
        for (QPageSize::PageSizeId id :
             {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::A6, QPageSize::B5,
              QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::EnvelopeDL,
              QPageSize::EnvelopeC5, QPageSize::Envelope10})
            tamanos << QPageSize(id);
    QList<PapelImpresora> r;
    QSet<int> vistos;
    for (const QPageSize& t : tamanos) {
        const int n = t.windowsId();
        // Sizes without a paper number of their own are offered through the user-defined one.
        if (n <= 0 || n == Personalizado || vistos.contains(n))
            continue;
        // The set keeps the first name met for a paper number, and any later size with the same
        // number is dropped.
        vistos.insert(n);
        r << PapelImpresora{n, t.name()};
    }
    r << PapelImpresora{Personalizado, QStringLiteral("Tamaño personalizado")};
    return r;
}

int NumeroDeEntrada(const QString& entrada) {
    const int p = static_cast<int>(entrada.indexOf(QLatin1String(".-")));
    // Requiring p > 0 also rejects an entry that starts with ".-". For example "9.- A4" gives 9,
    // and a prefix that is not a number gives toInt's 0.
    return p > 0 ? entrada.left(p).trimmed().toInt() : 0;
}

QSizeF TamanoMm(int numero) {
    if (numero <= 0 || numero == Personalizado)
        return {};
    const QPageSize::PageSizeId id = QPageSize::id(numero);
    if (id == QPageSize::Custom)
        return {};
    return QPageSize(id).size(QPageSize::Millimeter);
}

QSizeF Pagina(int numero, double alto, double ancho, bool milimetros, bool apaisado) {
    QSizeF s;
    if (numero == Personalizado) {
        // A size in inches is scaled by 25.4, so the result is always in millimetres: 4 by 6
        // inches becomes 101.6 by 152.4 mm. The QSizeF takes the width first, while the parameters
        // come height first.
        const double f = milimetros ? 1 : 25.4;
        s = QSizeF(ancho * f, alto * f);
    } else
        s = TamanoMm(numero);
    // An invalid size from an unknown number is returned as it is, without being swapped.
    if (apaisado && s.isValid())
        s.transpose();
    return s;
}

} // namespace Papeles
