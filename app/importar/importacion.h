#pragma once

#include "lectortablas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Conexion;

// What an import did, table by table, and what it did with the settings and the pictures.
struct InformeImportacion {
    struct Tabla {
        QString nombre;
        int leidas = 0;
        int importadas = 0;
        int repetidas = 0;    // key already in the database or earlier in the file: not doubled
        int sinClave = 0;     // null or empty key: skipped
        int recortadas = 0;   // rows with a text cut to its column's size
        QStringList detalles; // one line per skipped or cut row
    };
    QList<Tabla> tablas;
    int clavesIni = 0;        // settings taken over from the old ENVIOQVR.INI
    int imagenesCopiadas = 0; // pictures of the formats copied into "Imagenes"
    QStringList avisos;       // settings or pictures that could not be taken over
    // The report in Spanish, one line per table and per warning.
    QString texto() const;
};

// Copies every row of CRIADORES, AVES, CABECERAETIQUETAS and DETALLEETIQUETAS from the reader into
// the database, in one transaction: either every row that is imported is there, or nothing.
// Keys: Nombre (CRIADORES, AVES), Codigo (CABECERAETIQUETAS), Codigo + Linea (DETALLEETIQUETAS); a
// row whose key is already there is reported, not doubled, so importing twice changes nothing. A
// missing table raises ErrorQVR before anything is written.
InformeImportacion ImportarTablas(LectorTablas& lector, Conexion& destino);

// The whole import of the old program's data: `origen` is its ENVIOQVR.MDB (or the folder that
// holds it). The tables go into `destino` (ImportarTablas); the section "DATOS" of an
// ENVIOQVR.INI beside the file into rutaPrograma's settings file; the pictures that the imported
// formats name, from an "Imagenes" folder beside the file, into rutaPrograma's "Imagenes" (a
// picture already there is kept). The old files are only read. Raises ErrorQVR with a Spanish
// text when the database cannot be read; nothing is written then.
// progreso, when given, is called about ten times a second while the old file is read (before
// anything is written, outside any transaction) with what is being read and the step out of the
// steps; false cancels: ErrorQVR Cancelado is raised and nothing is imported.
using ProgresoImportacion = std::function<bool(const QString& texto, int paso, int pasos)>;
InformeImportacion ImportarDatosAntiguos(const QString& origen, const QString& rutaPrograma,
                                         Conexion& destino,
                                         const ProgresoImportacion& progreso = {});

// The same from any reader; `carpeta` is where the old ENVIOQVR.INI and "Imagenes" are looked for.
InformeImportacion ImportarDatos(LectorTablas& lector, const QString& carpeta,
                                 const QString& rutaPrograma, Conexion& destino);

// Exit codes of `EnvioQVR --importar RUTA`.
namespace SalidaImportacion {
constexpr int Bien = 0;
constexpr int BaseDatos = 8;     // the program's database cannot be opened
constexpr int DatosAntiguos = 9; // the old database cannot be read or lacks a table
} // namespace SalidaImportacion

// `EnvioQVR --importar RUTA`: imports into the program's database and prints the report on
// standard output; a failure is one Spanish line on standard error. Returns the exit code.
int EjecutarImportacion(const QString& origen);
