#pragma once

#include "hojascalculo/tablahoja.h"
#include "labels/modelo/formatoetiqueta.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A label format whose records come from a spreadsheet or CSV file instead of a table.
//
// Such a format stores in Nombretabla the mark "HOJA:" and the file's name without its folder
// ("HOJA:socios.ods", cut to the column's 50 characters): folders differ between workstations, so
// the file itself is chosen when printing, and the name only serves to propose it. What each
// workstation remembers goes into its settings file (ENVIOQVR.INI): where it last read a file of
// that name ([HOJASETIQUETAS]) and, for a format and a file name, the column chosen for each field
// that has none of its name ([COLUMNASHOJA]).
namespace FormatoHoja {

inline const QString Marca = QStringLiteral("HOJA:");
constexpr int LargoNombretabla = 50; // the column's size in CABECERAETIQUETAS

// What Nombretabla holds for a format designed against the file at ruta.
QString NombreTabla(const QString& ruta);
// Whether a Nombretabla (or a format) takes its records from a file, and that file's name (""
// when not).
bool EsDeHoja(const QString& nombretabla);
QString Fichero(const QString& nombretabla);
inline bool EsDeHoja(const FormatoEtiqueta& f) {
    return EsDeHoja(f.Nombretabla);
}
inline QString Fichero(const FormatoEtiqueta& f) {
    return Fichero(f.Nombretabla);
}

// The designer's "Campos del Fichero" for a sheet: each column with the characters of its longest
// value (at least its name's), as a table's defined size.
QList<QPair<QString, int>> Campos(const TablaHoja& tabla);

// The fields (as the print run names them) that no column of the sheet takes, neither by name nor
// by the choice given; in the fields' order.
QStringList SinColumna(const TablaHoja& tabla, const QStringList& campos,
                       const QHash<QString, QString>& elegidas = {});

// The columns chosen for the fields of format codigo with a file of the name of ruta (its folder
// does not count): field (lower case) -> column name.
QHash<QString, QString> ColumnasElegidas(const QString& codigo, const QString& ruta);
// Remembers (or, with an empty column, forgets) the column chosen for a field; false when the
// settings file could not be written.
bool ElegirColumna(const QString& codigo, const QString& ruta, const QString& campo,
                   const QString& columna);

// Where this workstation last read a file of that name ("" when never, or no longer there), and
// the sheet it read ("" for the first, or a CSV file).
QString RutaRecordada(const QString& fichero);
QString HojaRecordada(const QString& fichero);
bool RecordarRuta(const QString& ruta, const QString& hoja = {});

} // namespace FormatoHoja
