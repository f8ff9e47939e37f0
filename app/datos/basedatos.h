#pragma once

#include "conexion.h"

#include <QString>

// The program's database: ENVIOQVR.sqlite in the program folder, created empty from the schema
// that ships beside the program when it is missing; or, when the settings file's [BASEDATOS]
// section says Motor=PostgreSQL, a PostgreSQL server shared by several workstations (Servidor,
// Puerto, Base, Usuario; the password comes from ~/.pgpass, PGPASSFILE or PGPASSWORD, never from
// the settings file).
namespace BaseDatosPrograma {
QString archivoEsquema(const QString& rutaPrograma);
// The schema description that ships beside the program; raises 3024 when it is missing.
QString leerEsquema(const QString& rutaPrograma);

// What [BASEDATOS] of a settings file asks for. Motor missing, empty or "SQLite" is the file.
struct Eleccion {
    Conexion::Motor motor = Conexion::Motor::SQLite;
    Conexion::Servidor servidor;
};
Eleccion leerEleccion(const QString& archivoIni);
// The server keys of [BASEDATOS] whatever Motor says (for copying a file to the server). A
// missing or empty Puerto is 5432; one that is not a port raises ErrorQVR.
Conexion::Servidor leerServidor(const QString& archivoIni);

// Opens (or creates) the database the settings file of the program folder chooses; raises
// ErrorQVR with the system's numbers.
void abrir(Conexion& conexion, const QString& rutaPrograma, const QString& nombreBase);
// For a command-line run without windows: prepares the data folder (an installed copy fills the
// user's folder on its first start) and opens its database. Returns the program folder;
// raises ErrorQVR whose description is the one Spanish line the run prints.
QString abrirSinVentana(Conexion& conexion);
} // namespace BaseDatosPrograma
