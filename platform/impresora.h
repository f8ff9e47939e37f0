#pragma once

#include "exportaplataforma.h"

#include <QStringList>

// The printers the system knows (CUPS through Qt).
namespace PLATAFORMA_EXPORT Impresora {
// Device names in the order the system lists them.
QStringList nombres();
QString porDefecto();
// Where a queue sends its jobs: the CUPS queue's "device-uri" (for instance
// "usb://Brother/QL-700?serial=…", "socket://10.0.0.5:9100", "cups-pdf:/"), else its location,
// else "". Asked through libcups.
QString dispositivo(const QString& nombre);
} // namespace Impresora
