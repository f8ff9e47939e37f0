/*
 * Turns a panel caption's raw text into the text the panel shows, following a mask. `tipo`
 * classifies the mask by the characters it contains. `formatear` sends the text to
 * `formatearNumero` or `formatearFecha` and then applies the result rules. For numeric masks it
 * reads the shown number back with `leerNumero` for the panel's value, and clears a zero unless
 * VerCero is set. For date masks it clears any result that holds "?". `textoDeValor` writes a
 * number in the decimal-comma form that `formatearNumero` reads.
 */
#include "mascarapanel.h"

#include <QStringList>

namespace MascaraPanel {

namespace {
// Returns true at the first character of the zero-terminated list that occurs in `s`, so an empty
// list gives false.
bool contieneAlguno(const QString& s, const char* caracteres) {
    for (const char* c = caracteres; *c; ++c)
        if (s.contains(QLatin1Char(*c)))
            return true;
    return false;
}
// "#" is a digit place that stays empty when the text has no digit left for it, while "0" pads
// with a zero.
bool esDigitoMascara(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

// The number a formatted result stands for: "." marks out, "," as the decimal point.
double leerNumero(const QString& r) {
    // Keeps digits and "-", turns "," into "." and drops everything else, group dots and prefixes
    // included: "$ -1.234,50" becomes "-1234.50", which is -1234.5.
    QString limpio;
    for (const QChar c : r) {
        if (c.isDigit() || c == QLatin1Char('-'))
            limpio += c;
        else if (c == QLatin1Char(','))
            limpio += QLatin1Char('.');
    }
    // Text that does not parse counts as 0, whether it is empty or has a "-" in the middle such as
    // "1-2". Under VerCero off, that clears the caption.
    bool ok = false;
    const double v = limpio.toDouble(&ok);
    return ok ? v : 0.0;
}
} // namespace

// The numeric test comes first, so "dd.mm.aa" is numeric because of its ".", and only "/dma" masks
// without any of "0#.," are dates.
Tipo tipo(const QString& m) {
    if (contieneAlguno(m, "0#.,"))
        return Tipo::Numerica;
    if (contieneAlguno(m, "/dma"))
        return Tipo::Fecha;
    return Tipo::Ninguna;
}

// Example: "-00120,500" keeps the "-", loses "00" and, since it has a comma, loses the trailing
// "00", giving "-120,5". Without a comma, "1200" keeps its zeros. A text of "0" becomes empty.
QString formatearNumero(const QString& texto, const QString& mascara) {
    // 1. Leading zeros go (the sign stays); with decimals, trailing zeros go too.
    QString t = texto;
    QString signo;
    if (t.startsWith(QLatin1Char('-'))) {
        signo = QStringLiteral("-");
        t.remove(0, 1);
    }
    while (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    if (t.contains(QLatin1Char(',')))
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
    t = signo + t;

    const int puntoM = static_cast<int>(mascara.indexOf(QLatin1Char('.')));
    const int comaT = static_cast<int>(t.indexOf(QLatin1Char(',')));
    // 2. The integer and decimal parts.
    const QString enteraT = comaT < 0 ? t : t.left(comaT);
    // When the mask has no ".", the text's decimals are dropped without rounding.
    const QString decimalT = (comaT < 0 || puntoM < 0) ? QString() : t.mid(comaT + 1);
    QString enteraM = puntoM < 0 ? mascara : mascara.left(puntoM);
    const QString decimalM = puntoM < 0 ? QString() : mascara.mid(puntoM + 1);

    // 3. Decimal part.
    QString decimal;
    // Mask characters are read left to right. Each digit place takes the next digit of the text's
    // decimals, skipping non-digits, and other characters are copied. With mask ".00" and decimals
    // "5", the result is ",50". Extra text digits are cut off.
    if (!decimalM.isEmpty()) {
        decimal = QStringLiteral(",");
        int j = 0;
        for (const QChar c : decimalM) {
            if (esDigitoMascara(c)) {
                while (j < decimalT.size() && !decimalT.at(j).isDigit())
                    ++j;
                if (j < decimalT.size())
                    decimal += decimalT.at(j++);
                else if (c == QLatin1Char('0'))
                    decimal += QLatin1Char('0');
            } else {
                decimal += c;
            }
        }
        // A lone "," means no decimal digit was written ("#" places with nothing to fill), so no
        // decimal part is shown.
        if (decimal == QLatin1String(","))
            decimal.clear();
    }

    // 4. Prefix: what the mask has before its first digit place.
    int primero = 0;
    // Example: mask "$ #,##0" gives prefix "$ " and leaves "#,##0" for the integer part.
    while (primero < enteraM.size() && !esDigitoMascara(enteraM.at(primero)))
        ++primero;
    const QString prefijo = enteraM.left(primero);
    enteraM.remove(0, primero);

    // 5. Integer part, from the right.
    bool agrupar = false;
    // Grouping is on when some "," in the mask has a digit place on each side; the loop stays one
    // character inside both ends so both neighbours exist.
    for (int i = 1; i + 1 < enteraM.size(); ++i)
        if (enteraM.at(i) == QLatin1Char(',') && esDigitoMascara(enteraM.at(i - 1)) &&
            esDigitoMascara(enteraM.at(i + 1)))
            agrupar = true;
    QString entera; // built backwards
    bool negativo = false;
    int digitos = 0;
    // `entera` is built right to left, so the "." goes in before the 4th, 7th and later digits
    // counted from the right. Padding zeros count as digits too.
    const auto ponerDigito = [&](QChar d) {
        if (agrupar && digitos > 0 && digitos % 3 == 0)
            entera += QLatin1Char('.');
        entera += d;
        ++digitos;
    };
    int it = static_cast<int>(enteraT.size()) - 1;
    // The next digit of T from the right; signs set the sign, other characters are skipped.
    const auto siguienteDigito = [&]() -> QChar {
        while (it >= 0) {
            const QChar c = enteraT.at(it--);
            if (c.isDigit())
                return c;
            if (c == QLatin1Char('-'))
                negativo = true;
            else if (c == QLatin1Char('+'))
                negativo = false;
        }
        return QChar();
    };
    // "," in the mask is never copied, since grouping comes from `ponerDigito`, but other literal
    // characters are. A "#" with no digit left writes nothing.
    for (int im = static_cast<int>(enteraM.size()) - 1; im >= 0; --im) {
        const QChar c = enteraM.at(im);
        if (esDigitoMascara(c)) {
            const QChar d = siguienteDigito();
            if (!d.isNull())
                ponerDigito(d);
            else if (c == QLatin1Char('0'))
                ponerDigito(QLatin1Char('0'));
        } else if (c != QLatin1Char(',')) {
            entera += c;
        }
    }
    // The mask ran out: the rest of T's digits are all taken.
    for (QChar d = siguienteDigito(); !d.isNull(); d = siguienteDigito())
        ponerDigito(d);
    std::reverse(entera.begin(), entera.end());
    if (entera.startsWith(QLatin1Char('.')))
        entera.remove(0, 1);
    // The sign goes after the prefix: mask "$ #" with "-5" gives "$ -5".
    if (negativo)
        entera.prepend(QLatin1Char('-'));
    // 6.
    return prefijo + entera + decimal;
}

// Mask tokens are matched longest first. Each one consumes one number of the text, its digits up
// to the next "/". A "/" in the mask is copied only while the text also stands on a "/". Otherwise
// the "/" matches no token and ends the loop, so "dd/mm" with "5" gives "05".
QString formatearFecha(const QString& texto, const QString& m, int posCaption) {
    static const char* const meses[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                        "Mayo",       "Junio",   "Julio",     "Agosto",
                                        "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    static const char* const mesesCortos[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                              "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    QString r;
    bool largo = false;
    int im = 0, itx = 0;
    // The next number of T: its digits up to the next "/" or the end.
    const auto numero = [&]() {
        QString d;
        while (itx < texto.size() && texto.at(itx) != QLatin1Char('/')) {
            if (texto.at(itx).isDigit())
                d += texto.at(itx);
            ++itx;
        }
        return d;
    };
    const auto empieza = [&](const char* token) {
        return m.mid(im).startsWith(QLatin1String(token));
    };
    while (im < m.size()) {
        if (m.at(im) == QLatin1Char('/') && itx < texto.size() &&
            texto.at(itx) == QLatin1Char('/')) {
            r += QLatin1Char('/');
            ++im;
            ++itx;
            continue;
        }
        // `numero` returns digits only. Keeping the last nine keeps `toInt` within `int`, and an
        // empty number counts as 0.
        const auto valor = [](const QString& d) { return d.isEmpty() ? 0 : d.right(9).toInt(); };
        if (empieza("dddd") || empieza("ddd")) {
            im += empieza("dddd") ? 4 : 3;
            largo = true;
            const QString d = numero();
            const int v = valor(d);
            // Not zero-padded: a day of "7" shows as "Dia, 7".
            r += (v >= 1 && v <= 31) ? QStringLiteral("Dia, ") + d.right(2) : QStringLiteral("??");
        } else if (empieza("dd")) {
            im += 2;
            const int v = valor(numero());
            r += (v >= 1 && v <= 31) ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("??");
        } else if (empieza("d")) {
            im += 1;
            const QString d = numero();
            const int v = valor(d);
            r += (v >= 1 && v <= 31) ? d.right(2) : QStringLiteral("?");
        } else if (empieza("mmmm") || empieza("mmm")) {
            const bool completo = empieza("mmmm");
            im += completo ? 4 : 3;
            largo = true;
            const int v = valor(numero());
            r += (v >= 1 && v <= 12)
                     ? QString::fromLatin1(completo ? meses[v - 1] : mesesCortos[v - 1])
                     : QStringLiteral("?????");
        } else if (empieza("mm")) {
            im += 2;
            const int v = valor(numero());
            r += (v >= 1 && v <= 12) ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("??");
        } else if (empieza("m")) {
            im += 1;
            const QString d = numero();
            const int v = valor(d);
            // The digits are shown as typed, so "007" stays "007".
            r += (v >= 1 && v <= 12) ? d : QStringLiteral("??");
        } else if (empieza("aaaa")) {
            // A four-digit year keeps its "/": "dd/mm/aaaa" shows 05/01/2001. Only day and month
            // names turn the separators into " de ".
            im += 4;
            const QString d = numero();
            // Short years are widened: 5 gives 2005, 23 gives 2023, 87 gives 1987, 123 gives 1123,
            // and an empty year gives 2000.
            if (d.size() >= 4) {
                r += d.right(4);
            } else {
                const int y = valor(d);
                if (y < 10)
                    r += QStringLiteral("200") + QString::number(y);
                else if (y < 50)
                    r += QStringLiteral("20") + QString::number(y);
                else if (y < 100)
                    r += QStringLiteral("19") + QString::number(y);
                else
                    r += QStringLiteral("1") + QString::number(y);
            }
        } else if (empieza("aa")) {
            im += 2;
            const QString d = numero();
            // One digit is padded ("7" gives "07") and an empty year gives "00".
            r += d.size() >= 2 ? d.right(2)
                               : QStringLiteral("%1").arg(valor(d), 2, 10, QLatin1Char('0'));
        } else {
            // Any other character stops the walk, such as a "-" separator, or a "/" with no "/" in
            // the text.
            break; // not a token: the rest of the mask is ignored
        }
    }
    if (largo) {
        // Example: mask "mmmm/aaaa" with "3/2001" gives "Marzo de 2001".
        r.replace(QLatin1Char('/'), QStringLiteral(" de "));
        if (posCaption == 2 || posCaption == 5 || posCaption == 8)
            r += QLatin1Char(' ');
    }
    return r;
}

// `valor` is read from the formatted caption, so it keeps the mask's cutting: a text of "2,75"
// under mask "#" gives caption "2" and value 2.
Resultado formatear(const QString& texto, const QString& mascara, bool verCero, int posCaption) {
    Resultado r;
    switch (tipo(mascara)) {
    case Tipo::Ninguna:
        r.caption = texto;
        break;
    case Tipo::Numerica:
        r.caption = formatearNumero(texto, mascara);
        r.numerica = true;
        r.valor = leerNumero(r.caption);
        if (!verCero && r.valor == 0)
            r.caption.clear();
        break;
    case Tipo::Fecha:
        r.caption = formatearFecha(texto, mascara, posCaption);
        if (r.caption.contains(QLatin1Char('?')))
            r.caption.clear();
        break;
    }
    return r;
}

// 1.5 gives "1,500000", and `formatearNumero` then drops the trailing zeros. With no mask, the
// caption shows all six decimals.
QString textoDeValor(double v) {
    return QString::number(v, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace MascaraPanel
