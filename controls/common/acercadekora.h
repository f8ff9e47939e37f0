#pragma once

#include <QString>

// The About box of every control: a modal box with the library's name and version, shown
// through the program's one message interface.
namespace AcercaDeKora {
QString texto(const QString& nombreControl);
QString titulo(const QString& nombreControl);
void mostrar(const QString& nombreControl);
} // namespace AcercaDeKora
