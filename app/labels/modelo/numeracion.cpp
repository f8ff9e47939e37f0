/*
 * Splits a start value around its last run of digits, keeping the text before and after it, the
 * digit count as the minimum width, and the number itself. valor then rebuilds label n's value as
 * the start plus n steps. crear checks the digits and the step and writes its Spanish reason
 * through error when one is given; leer only splits off the step before calling it.
 */
#include "labels/modelo/numeracion.h"
#include <algorithm>

namespace {
bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

std::optional<Numeracion> Numeracion::crear(const QString& inicio, qint64 paso, QString* error) {
    auto mal = [error](const QString& m) -> std::optional<Numeracion> {
        if (error)
            *error = m;
        return std::nullopt;
    };
    // fin walks back over trailing non-digits; for "A-0099x" it stops just after the last 9.
    qsizetype fin = inicio.size();
    while (fin > 0 && !cifra(inicio.at(fin - 1)))
        --fin;
    if (fin == 0)
        return mal(QString::fromUtf8("El valor inicial «%1» no tiene ninguna cifra que numerar: "
                                     "escriba, por ejemplo, «A-0001» o «ANILLA 1».")
                       .arg(inicio));
    // desde then walks back over the digits, so "A-0099" gives antes_ "A-", number 99 and width 4.
    qsizetype desde = fin;
    while (desde > 0 && cifra(inicio.at(desde - 1)))
        --desde;
    if (fin - desde > CifrasMaximas)
        return mal(QString::fromUtf8("El número de «%1» tiene más de %2 cifras.")
                       .arg(inicio)
                       .arg(CifrasMaximas));
    if (paso < 1 || paso > PasoMaximo)
        return mal(QString::fromUtf8("El paso de la numeración debe ser un número entero de 1 a "
                                     "%1.")
                       .arg(PasoMaximo));
    Numeracion n;
    n.inicio_ = inicio;
    n.antes_ = inicio.left(desde);
    n.despues_ = inicio.mid(fin);
    n.ancho_ = int(fin - desde);
    n.numero_ = inicio.mid(desde, fin - desde).toLongLong();
    n.paso_ = paso;
    return n;
}

std::optional<Numeracion> Numeracion::leer(const QString& texto, QString* error) {
    // Only the last comma splits, so "A,B,2" starts at "A,B" with step 2.
    const qsizetype coma = texto.lastIndexOf(QLatin1Char(','));
    if (coma < 0)
        return crear(texto, 1, error);
    bool ok = false;
    const qint64 paso = texto.mid(coma + 1).trimmed().toLongLong(&ok);
    if (!ok) {
        if (error)
            *error = QString::fromUtf8("El paso de «%1» no es un número entero.").arg(texto);
        return std::nullopt;
    }
    return crear(texto.left(coma), paso, error);
}

QString Numeracion::valor(qint64 n) const {
    // Bounded: 15 digits plus a million steps of a million stay far inside 64 bits.
    const qint64 etiqueta = std::clamp<qint64>(n, 0, 1000000000);
    // rightJustified only pads and never cuts: "A-0099" with step 1 gives "A-0100" for n = 1, and
    // 9999 plus one at width 4 gives "10000".
    const qint64 v = numero_ + etiqueta * paso_;
    return antes_ + QString::number(v).rightJustified(ancho_, QLatin1Char('0')) + despues_;
}
