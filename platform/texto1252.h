#pragma once

#include "exportaplataforma.h"

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of files brought from the old program and of the PDF fonts.
namespace PLATAFORMA_EXPORT Texto1252 {
QString decodificar(const QByteArray& bytes);
// Characters without a Windows-1252 code become '?'.
QByteArray codificar(const QString& texto);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252 (a leading UTF-8 BOM is dropped).
QString decodificarUtf8O1252(const QByteArray& bytes);
} // namespace Texto1252
