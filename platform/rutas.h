#pragma once

#include <QString>

namespace Rutas {
// The program folder: $ENVIOQVR_RUTA when set, else the executable's folder; blanks trimmed,
// without a trailing separator.
QString RutaPrograma();
// The controls' configuration folder (where KORAocxConfig.ini and the registry store live):
// $KORA_CONFIG_DIR, else $XDG_CONFIG_HOME/kora, else ~/.config/kora. Created when missing.
QString CarpetaConfiguracion();
// Joins a folder and a name with one '/'.
QString unir(const QString& carpeta, const QString& nombre);
} // namespace Rutas
