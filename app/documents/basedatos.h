#pragma once

#include <QString>

class Conexion;

// The program's database: ENVIOQVR.sqlite in the program folder, created empty from the schema
// that ships beside the program when it is missing.
namespace BaseDatosPrograma {
QString archivoEsquema(const QString& rutaPrograma);
// Opens (or creates) the file; raises ErrorQVR with the system's numbers.
void abrir(Conexion& conexion, const QString& rutaPrograma, const QString& nombreBase);
// For a command-line run without windows: prepares the data folder (an installed copy fills the
// user's folder on its first start) and opens its ENVIOQVR.sqlite. Returns the program folder;
// raises ErrorQVR whose description is the one Spanish line the run prints.
QString abrirSinVentana(Conexion& conexion);
} // namespace BaseDatosPrograma
