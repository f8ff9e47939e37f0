#pragma once

#include "exportaplataforma.h"

#include <QString>

namespace PLATAFORMA_EXPORT Rutas {
// The program folder, blanks trimmed, without a trailing separator: $ENVIOQVR_RUTA when set;
// else the executable's folder when it can serve as one (EsCarpetaPrograma), as in a build tree;
// else, for an installed copy, the user's data folder (CarpetaDatosUsuario).
QString RutaPrograma();
// Readies the program folder before its first use: when it is the user's data folder, creates it
// and copies into it what it lacks from the installed data (LlenarCarpetaDatos). A build tree and
// $ENVIOQVR_RUTA are left as they are. Throws ErrorQVR with a Spanish text on failure.
void PrepararRutaPrograma();
// True when a folder can serve as the program folder as it is: it holds the program's data (the
// database schema "esquema.sql") and can be written. An installed copy's /usr/bin cannot.
bool EsCarpetaPrograma(const QString& carpeta);
// The user's data folder: $XDG_DATA_HOME/envioqvr, else ~/.local/share/envioqvr.
QString CarpetaDatosUsuario();
// Where an installed copy's data lie: $ENVIOQVR_DATOS_INSTALADOS when set (tests); else
// share/envioqvr beside the executable's folder (/usr/bin -> /usr/share/envioqvr, also in a
// relocated tree) when it exists; else /usr/share/envioqvr.
QString CarpetaDatosInstalados();
// Creates `destino` (with its parents) when missing and copies into it every file of `origen`
// (subfolders too) that it does not have yet; files already there are kept, so a second start
// changes nothing. A missing settings file "ENVIOQVR.INI" is created with an empty section
// "DATOS". Each file is written whole or not at all; `origen` is only read. Throws ErrorQVR with
// a Spanish text naming the folder when `destino` cannot be created or filled.
void LlenarCarpetaDatos(const QString& destino, const QString& origen);
// The controls' configuration folder (where KORAocxConfig.ini and the registry store live):
// $KORA_CONFIG_DIR, else $XDG_CONFIG_HOME/kora, else ~/.config/kora. Created when missing.
QString CarpetaConfiguracion();
// Joins a folder and a name with one '/'.
QString unir(const QString& carpeta, const QString& nombre);
} // namespace Rutas
