#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class Conexion;

// The data the benchmarks measure against, generated fast on both engines: on a file, one bound
// statement of many rows prepared once and run per batch, all in one transaction; on a server,
// COPY through psql with the rows streamed from here. Raises std::runtime_error on failure.
namespace GenerarDatos {

// The program's schema: the file named as the first argument, else the one built beside the
// benchmark. Nothing (said on stderr) when it cannot be read.
std::optional<QString> esquema(int argc, char** argv);

// The name of generated breeder i: "Ana 0", "Carlos 1" ... eight first names in turn.
QString nombre(int i);

// Adds n rows to a table: fila(i) gives row i's values for the columns (plain texts and numbers;
// no tab, newline or backslash in a text). Returns the seconds it took.
double filas(Conexion& c, const QString& tabla, const QStringList& columnas, int n,
             const std::function<QVariantList(int)>& fila);

// n breeders named nombre(i), Localidad "X", then the engine's statistics refreshed.
double criadores(Conexion& c, int n);

// Starts the private PostgreSQL server of the tests; its folder, or "" (said on stderr) when it
// cannot start. parar() stops it.
QString arrancarServidor(const char* quien);
void pararServidor(const QString& carpeta);

} // namespace GenerarDatos
