/*
 * Backs the grid manager's small helpers. Error boxes are built as labelled lines and shown in the
 * shared Mensajes box. Numbers are read from text by trying the regional, US English and Spanish
 * forms, then a fallback that swaps separators. Numbers are written back as text with the regional
 * decimal mark, either in the general form or through a mask of digit placeholders.
 */
#include "bascfggrid.h"

#include "components/tambor.h"
#include "mensajes.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

void BasCfgGrid::MensajeError(int numero, const QString& descripcion, const QString& modulo,
                              const QString& procedimiento, int linea) {
    QStringList l;
    l << QStringLiteral("Nº Error......................: ") + QString::number(numero)
      << QStringLiteral("Descripción Error.......: ") + descripcion
      << QStringLiteral("Modulo Error..............: ") + modulo
      << QStringLiteral("Procedimiento Error...: ") + procedimiento;
    // The line label is left out when linea is 0 or negative, so callers that do not know the line
    // just omit it.
    if (linea > 0)
        l << QStringLiteral("Linea Error.................: ") + QString::number(linea);
    Mensajes::actual().mostrar(l.join(QLatin1Char('\n')), QStringLiteral("Control Errores"),
                               Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
}

QString BasCfgGrid::textoTambor(const Tambor& t) {
    QStringList l;
    l << QStringLiteral("Error_") + QString::number(t.Status())
      << QStringLiteral("PONGASE EN CONTACTO CON SU")
      << QStringLiteral("              DISTRIBUIDOR") << QString()
      << QStringLiteral("Fichero...: ") + t.TableName() << QStringLiteral("Op..........: ")
      << QStringLiteral("Clave......: ") + QString::number(t.IndexNumber()) << QString()
      << QStringLiteral("Location..: ") + t.Location()
      << QStringLiteral("DDFPath...: ") + t.DDFPath();
    return l.join(QLatin1Char('\n'));
}

void BasCfgGrid::MensajeTambor(const Tambor& t) {
    Mensajes::actual().mostrar(textoTambor(t), QStringLiteral("Control Errores"),
                               Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
}

double BasCfgGrid::TextoANumero(const QString& texto) {
    bool ok = false;
    const double d = LeerNumero(texto, &ok);
    return ok ? d : 0;
}

double BasCfgGrid::LeerNumero(const QString& texto, bool* ok) {
    // Blank text gives 0 with *ok false and tries no locale, so TextoANumero turns it into 0.
    const QString t = texto.trimmed();
    *ok = false;
    if (t.isEmpty())
        return 0;
    // The first locale that accepts the whole text wins, so a text valid in more than one of them
    // ("1.5") takes the reading of the earliest in this order.
    for (const QLocale& l : {QLocale(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::Spanish, QLocale::Spain)}) {
        const double d = l.toDouble(t, ok);
        if (*ok)
            return d;
    }
    // Grouped in a way the locales refuse ("1.234,5"): the last of '.' and ',' is the decimal
    // mark and the other one groups.
    QString n = t;
    const int punto = int(n.lastIndexOf(QLatin1Char('.')));
    const int coma = int(n.lastIndexOf(QLatin1Char(',')));
    // Every copy of the earlier mark is dropped and the later one becomes a point: "12.34,5" loses
    // its '.', becomes "1234,5" and then "1234.5". A text with only one kind of mark was already
    // refused by every locale, so it stays a failure.
    if (punto >= 0 && coma >= 0) {
        n.remove(punto > coma ? QLatin1Char(',') : QLatin1Char('.'));
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = QLocale::c().toDouble(n, ok);
        if (*ok)
            return d;
    }
    *ok = false;
    return 0;
}

QStringList BasCfgGrid::Partir(const QString& texto, const QString& separador) {
    return texto.split(separador);
}

QString BasCfgGrid::NumeroGeneral(double valor) {
    // Uses 15 significant digits in the shortest form, so 1234.5 gives "1234.5" and 1e20 gives
    // "1e+20". The point is then swapped for the regional mark.
    QString t = QString::number(valor, 'g', 15);
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return t;
}

QString BasCfgGrid::FormatoNumero(double valor, const QString& mascara) {
    if (mascara.isEmpty())
        return NumeroGeneral(valor);
    // Only the first '.' splits the mask. For "#,###.00" the whole part holds a ',' (grouping on)
    // and no '0' (no forced whole digits), and the decimal part allows two digits and forces both.
    const int punto = mascara.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? mascara : mascara.left(punto);
    const QString decimal = punto < 0 ? QString() : mascara.mid(punto + 1);
    const bool agrupar = entera.contains(QLatin1Char(','));
    const int minEntera = int(entera.count(QLatin1Char('0')));
    const int maxDec = int(decimal.count(QLatin1Char('0')) + decimal.count(QLatin1Char('#')));
    const int minDec = int(decimal.count(QLatin1Char('0')));

    // Digits come from the magnitude rounded to maxDec places. Trailing zeros beyond minDec are
    // cut, leading zeros are cut and then refilled up to minEntera. So 0 through "#,###" gives an
    // empty text.
    const QString fijo = QString::number(std::abs(valor), 'f', maxDec);
    const int p = fijo.indexOf(QLatin1Char('.'));
    QString ent = p < 0 ? fijo : fijo.left(p);
    QString dec = p < 0 ? QString() : fijo.mid(p + 1);
    while (dec.size() > minDec && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    ent.remove(QRegularExpression(QStringLiteral("^0+")));
    while (ent.size() < minEntera)
        ent.prepend(QLatin1Char('0'));
    if (agrupar) {
        const QString grupo = QLocale().groupSeparator();
        // A group mark goes in every three digits counted from the right: "1234567" becomes
        // 1,234,567 with the regional group separator.
        for (int i = int(ent.size()) - 3; i > 0; i -= 3)
            ent.insert(i, grupo);
    }
    QString r = ent;
    if (!dec.isEmpty())
        r += QLocale().decimalPoint() + dec;
    // The minus sign is added only when some digit is not zero, so -0.001 through "#.00" shows the
    // decimal mark and "00" with no '-'.
    const bool cero = !r.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (valor < 0 && !cero)
        r.prepend(QLatin1Char('-'));
    return r;
}
