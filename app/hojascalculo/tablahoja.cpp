/*
 * Looks up values, records and columns in a TablaHoja and ties label fields to its columns by
 * name. Records and their sheet row numbers are kept in two parallel vectors, and registroDeFila
 * searches the row numbers by binary search. Names are matched through claveNombre, which both
 * columnaDeCampo and columnasDeCampos use. leerFilas turns a command-line row list into row
 * numbers.
 */
#include "hojascalculo/tablahoja.h"

#include "errorqvr.h"

#include <QRegularExpression>

// A registro out of range gives an empty text, and so does a columna out of range, through
// QStringList::value.
QString TablaHoja::valor(int registro, int columna) const {
    if (registro < 0 || registro >= registros())
        return {};
    return filas[size_t(registro)].value(columna);
}

// The fallback shows the record's sheet row, not its index: record 0 read from row 3 with a blank
// first cell shows "(fila 3)".
QString TablaHoja::nombre(int registro) const {
    const QString n = valor(registro, 0).simplified();
    if (!n.isEmpty())
        return n;
    return QString::fromUtf8("(fila %1)")
        .arg(registro >= 0 && registro < registros() ? numeros[size_t(registro)] : 0);
}

// lower_bound needs numeros in ascending order. With numeros {2,3,7}, numero 7 gives 2, while
// numero 5 lands on 7 and gives -1.
int TablaHoja::registroDeFila(int numero) const {
    const auto it = std::lower_bound(numeros.begin(), numeros.end(), numero);
    return it != numeros.end() && *it == numero ? static_cast<int>(it - numeros.begin()) : -1;
}

// A name whose key is empty (blanks or marks only) matches nothing, not even an empty-named
// column. The first matching column wins.
int TablaHoja::columnaDeCampo(const QString& campo) const {
    const QString clave = HojasCalculo::claveNombre(campo);
    if (clave.isEmpty())
        return -1;
    for (int i = 0; i < columnas.size(); ++i)
        if (HojasCalculo::claveNombre(columnas.at(i)) == clave)
            return i;
    return -1;
}

namespace HojasCalculo {

// Form D splits each accented letter into its base and a non-spacing mark, so dropping marks and
// blanks and lower-casing turns "Año Nac" into "anonac".
QString claveNombre(const QString& nombre) {
    QString r;
    const QString d = nombre.normalized(QString::NormalizationForm_D);
    r.reserve(d.size());
    for (const QChar c : d) {
        if (c.isSpace() || c.category() == QChar::Mark_NonSpacing)
            continue;
        r += c.toLower();
    }
    return r;
}

QList<int> leerFilas(const QString& texto) {
    QList<int> r;
    auto mal = [&texto]() {
        return ErrorQVR(NumError::ValorPropiedadNoValido,
                        QString::fromUtf8("«%1» no es una lista de filas: escriba números de fila "
                                          "e intervalos separados por comas, como 2-40,45")
                            .arg(texto));
    };
    // Empty pieces are skipped, so "2,,5" reads as "2,5"; only a text with no numbers at all fails
    // here.
    const QStringList partes = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        throw mal();
    // At most seven digits per number keeps toInt from overflowing; blanks are allowed around
    // numbers and the dash.
    static const QRegularExpression intervalo(
        QStringLiteral("^\\s*(\\d{1,7})\\s*(?:-\\s*(\\d{1,7})\\s*)?$"));
    for (const QString& p : partes) {
        const QRegularExpressionMatch m = intervalo.match(p);
        if (!m.hasMatch())
            throw mal();
        const int desde = m.captured(1).toInt();
        const int hasta = m.captured(2).isEmpty() ? desde : m.captured(2).toInt();
        // A range may not run backwards: "40-2" is refused, as is row 0.
        if (desde < 1 || hasta < desde || hasta > 1048576)
            throw mal();
        // The cap counts every entry, duplicates included; overlapping ranges are kept as given,
        // in order.
        if (r.size() + (hasta - desde + 1) > 1048576)
            throw mal();
        for (int i = desde; i <= hasta; ++i)
            r << i;
    }
    return r;
}

// A chosen name is found by exact indexOf; when no column has it, the field falls back to matching
// by its own name.
QHash<QString, int> columnasDeCampos(const TablaHoja& tabla, const QStringList& campos,
                                     const QHash<QString, QString>& elegidas) {
    QHash<QString, int> r;
    for (const QString& campo : campos) {
        int c = -1;
        const auto e = elegidas.constFind(campo);
        if (e != elegidas.constEnd())
            c = tabla.columnas.indexOf(*e);
        if (c < 0)
            c = tabla.columnaDeCampo(campo);
        r.insert(campo, c);
    }
    return r;
}

} // namespace HojasCalculo
