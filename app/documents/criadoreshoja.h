#pragma once

#include "hojascalculo/tablahoja.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Conexion;

// The breeders table in and out of spreadsheets, apart from any window: which file column fills
// which field, the names already in the table, the import itself (one transaction) with its
// report per row, and the export to CSV and ODS.
namespace CriadoresHoja {

// What to do with a row whose name is already in the table.
enum class Repetidos { Saltar, Reemplazar, Conservar };

// The breeders' fields (without bookkeeping) and the file column each takes: by name, ignoring
// case, accents and blanks; -1 when the file has none.
QList<QPair<QString, int>> Correspondencia(const Conexion& c, const TablaHoja& hoja);

// The names of the file's rows that the table already has (each once, in file order).
QStringList NombresRepetidos(const Conexion& c, const TablaHoja& hoja,
                             const QList<QPair<QString, int>>& campos);

struct LineaInforme {
    enum Resultado { Anadido, Reemplazado, Saltado };
    int fila = 0; // in the sheet
    QString nombre;
    Resultado resultado = Anadido;
    QString motivo; // why skipped
};
struct Informe {
    QList<LineaInforme> lineas;
    int cuantos(LineaInforme::Resultado r) const;
    // The report as the user reads it: the totals, then one line per row skipped or replaced.
    QString texto() const;
};

// Adds the file's rows to the breeders table in one transaction (nothing written when it
// fails). A row without a name or with a text longer than its field is skipped and says why.
Informe Importar(Conexion& c, const TablaHoja& hoja, const QList<QPair<QString, int>>& campos,
                 Repetidos repetidos);

// The import as the breeders' form runs it: reads the file (asking which sheet when it has
// several), shows the first rows with the fields their columns fill and asks to go on, asks once
// what to do with names already in the table, imports, and shows the report. Every question is
// asked before the transaction; nothing is written when the user cancels. Messages go through
// Mensajes. Returns whether it imported.
bool ImportarPreguntando(Conexion& c, const QString& archivo);

// --importar-criadores: the same without windows (the first sheet; names already in the table
// are not added); the report goes to standard error. Returns the exit code: 0 imported, 2 the
// file cannot be read or has no "Nombre" column, 8 the database cannot be opened or written.
int EjecutarImportacion(const QString& archivo);

// Writes every breeder (all fields, by name) as CSV for a Spanish spreadsheet: UTF-8 with a BOM,
// ';' between fields, quotes where needed, CRLF line ends. Raises ErrorQVR when it cannot write.
void ExportarCsv(const Conexion& c, const QString& archivo);
// The same as an OpenDocument spreadsheet (ODS), every value as text.
void ExportarOds(const Conexion& c, const QString& archivo);

} // namespace CriadoresHoja
