#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One sheet of a spreadsheet or CSV file as a list of records: the first row that is not empty
// names the columns, each later row that is not empty is a record. Values are texts as the sheet
// shows them (a date as dd/mm/yyyy, a number with its decimal comma).
struct TablaHoja {
    QString archivo; // where it was read from (for messages)
    QString hoja;    // the sheet read ("" for a CSV file)
    QStringList columnas;
    std::vector<QStringList> filas; // one per record, as many values as columns
    std::vector<int> numeros;       // per record, its row number in the sheet (from 1)

    int registros() const { return static_cast<int>(filas.size()); }
    // The value of record i in column c ("" out of range).
    QString valor(int registro, int columna) const;
    // What the records list shows for record i: its first column, or "(fila N)" when empty.
    QString nombre(int registro) const;
    // The record whose sheet row is numero; -1 when none.
    int registroDeFila(int numero) const;
    // The column a field of a label format takes by name, ignoring case, accents and blanks;
    // -1 when no column has that name.
    int columnaDeCampo(const QString& campo) const;
};

namespace HojasCalculo {
// A name as fields and columns are matched: lower case, without accents or blanks.
QString claveNombre(const QString& nombre);

// Reads a list of sheet rows as the command line gives it ("2-40,45"); numbers from 1. Raises
// ErrorQVR (380) with a Spanish message when the text is not such a list.
QList<int> leerFilas(const QString& texto);

// For each field, the column it takes: its own choice when one was made (by column name), else
// the column of the same name; -1 when neither.
QHash<QString, int> columnasDeCampos(const TablaHoja& tabla, const QStringList& campos,
                                     const QHash<QString, QString>& elegidas = {});
} // namespace HojasCalculo
