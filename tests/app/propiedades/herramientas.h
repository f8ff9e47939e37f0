#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace Pruebas {
// A picture of ancho x alto pixels with blocks of distinct colours (few enough for a palette).
QImage Muestra(int ancho, int alto);
// Saves a picture as PNG at that resolution.
bool GuardarPng(const QImage& img, const QString& ruta, double dpi);
// ImageMagick's convert, or "" when it is not installed.
QString Convert();
// Runs convert with those arguments; true when it ends well.
bool Convertir(const QStringList& argumentos);
// Writes a PNG of lado x lado pixels at that resolution, grey or colour, line by line (the
// whole picture is never in memory): light with a dark band along the diagonal.
bool PngEnorme(const QString& ruta, int lado, double dpi, bool color);
// Shows a window as the active one, so that focus and keys behave as for a user.
void Activar(QWidget& w);
// Peak memory of this process in megabytes.
long PicoMemoriaMb();
} // namespace Pruebas
