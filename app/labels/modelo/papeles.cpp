/*
 * Builds the "number.- name" paper entries from Qt page sizes and reads them back. Lista keeps the
 * first size of each Windows paper number and always ends with the user-defined entry. DeImpresora
 * and PapelActual ask QPrinterInfo, and DeImpresora uses a fixed standard set when the printer
 * gives no sizes. Nombre, TamanoMm and Pagina turn a number back into a name or a millimetre size,
 * and Nombre tries the list before Qt's standard sizes.
 */
#include "labels/modelo/papeles.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSet>

namespace Papeles {

QString Entrada(int numero, const QString& nombre) {
    // "##0": the number without padding ("9.- A4").
    return QStringLiteral("%1.- %2").arg(numero).arg(nombre);
}

QStringList Lista(const QList<QPageSize>& tamanos) {
    QStringList r;
    QSet<int> vistos;
    for (const QPageSize& t : tamanos) {
        const int n = t.windowsId();
        // A size the old numbers do not know answers 256 (user-defined): it is not that paper.
        if (n <= 0 || n == Personalizado || vistos.contains(n))
            continue;
        vistos.insert(n);
        r << Entrada(n, t.name());
    }
    r << Entrada(Personalizado, QStringLiteral("Personalizado"));
    return r;
}

QStringList DeImpresora(const QString& impresora) {
    QList<QPageSize> tamanos;
    const QPrinterInfo info =
        impresora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(impresora);
    if (!info.isNull())
        tamanos = info.supportedPageSizes();
    // No printer, or one that lists no sizes, falls back to these standard papers.
    if (tamanos.isEmpty())
        for (QPageSize::PageSizeId id :
             {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::A6, QPageSize::B5,
              QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::EnvelopeDL,
              QPageSize::EnvelopeC5, QPageSize::Envelope10})
            tamanos << QPageSize(id);
    return Lista(tamanos);
}

int PapelActual(const QString& impresora) {
    const QPrinterInfo info =
        impresora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(impresora);
    if (info.isNull())
        return 0;
    const int n = info.defaultPageSize().windowsId();
    return n > 0 ? n : 0;
}

int NumeroDeEntrada(const QString& entrada) {
    const int p = static_cast<int>(entrada.indexOf(QLatin1String(".-")));
    // p > 0 requires text before ".-", so ".- A4" and "A4" both give 0, as does a non-numeric
    // prefix.
    return p > 0 ? entrada.left(p).trimmed().toInt() : 0;
}

QString Nombre(const QStringList& lista, int numero) {
    for (const QString& e : lista)
        if (NumeroDeEntrada(e) == numero)
            return e.mid(e.indexOf(QLatin1String(".-")) + 3);
    if (numero <= 0 || numero == Personalizado)
        return {};
    const QPageSize::PageSizeId id = QPageSize::id(numero);
    // A number Qt maps to no standard size comes back as Custom and gives an empty name.
    return id == QPageSize::Custom ? QString() : QPageSize(id).name();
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
        // A user-defined size in inches is converted: 8.5 by 11 becomes 215.9 by 279.4 mm.
        const double f = milimetros ? 1 : 25.4;
        s = QSizeF(ancho * f, alto * f);
    } else
        s = TamanoMm(numero);
    // An invalid size, from an unknown number, is returned as it is, not turned.
    if (apaisado && s.isValid())
        s.transpose();
    return s;
}

} // namespace Papeles
