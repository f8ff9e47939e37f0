#pragma once

#include <QStringList>

// The printers the system knows (CUPS through Qt).
namespace Impresora {
// Device names in the order the system lists them.
QStringList nombres();
QString porDefecto();
} // namespace Impresora
