#pragma once

#include "exportaplataforma.h"

#include <QString>
#include <QStringList>

// File-type associations of the desktop (the shared MIME database and xdg-mime).
namespace PLATAFORMA_EXPORT Asociacion {
// Full path of the program the desktop opens this file with, by the file's extension; empty when
// none is associated or the desktop has no xdg-mime.
QString programaPara(const QString& archivo);
// Starts programa with the arguments, detached; no shell is involved, so blanks or quotes in the
// arguments are safe. False when it could not be started.
bool iniciar(const QString& programa, const QStringList& argumentos);
} // namespace Asociacion
