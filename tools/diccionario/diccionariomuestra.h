#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Writes record-manager tables and their data dictionary: File.DDF, Field.DDF and Index.DDF (which
// describe themselves too) and one data file per table, each an SQLite database with a table
// "registros" whose columns are the fields.
namespace DiccionarioMuestra {

struct Campo {
    QString nombre;
    int tipo = 0; // record-manager type code: 0 string, 1 integer, 3 date, 8 numeric ...
    int tamano = 0;
    int decimales = 0;
};

struct Tabla {
    QString nombre;  // as File.DDF names it ("CLIENTES")
    QString archivo; // data file, relative to the dictionary folder
    QList<Campo> campos;
    QList<QList<int>> claves; // key number -> its segments' field numbers
};

// Writes the dictionary for the tables into carpeta, with empty data files. Returns an error text,
// empty on success.
QString crear(const QString& carpeta, const QList<Tabla>& tablas);
// Appends records to a data file; each record lists the values of the table's fields in order
// (dates as "yyyy-MM-dd", or 0 for none).
QString agregar(const QString& archivo, const Tabla& tabla, const QList<QVariantList>& registros);

// The sample table CLIENTES (file CLIENTES.DAT): Codigo integer, Nombre string 30, FechaAlta date,
// Saldo numeric 10.2, Poblacion string 20, Activo numeric 1 (one record in seven has no date).
// Key 0 is Codigo, key 1 is Poblacion + Codigo.
Tabla clientes();
// Record i (from 1) of the sample.
QVariantList registroCliente(int i);
// Dictionary and sample table with `registros` records.
QString crearMuestra(const QString& carpeta, int registros);

} // namespace DiccionarioMuestra
