#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The pictures of the label tools. Everything Qt reads (BMP, GIF, JPEG, PNG, and with Debian's
// plugins TIFF and SVG) plus PCX, which Qt does not read at all and an old picture folder is full
// of: 8-bit paletted and 24-bit run-length encoded files (and the 1- and 4-bit EGA kinds) are read
// by a small reader of our own. A picture larger than the size asked for is decoded already
// reduced, so a huge file never needs its full size in memory.

// What reading a picture found.
struct ImagenLeida {
    QImage imagen;     // null when the file could not be read
    QSize natural;     // the picture's own size in pixels
    QSizeF milimetros; // its natural size at its own resolution (96 dpi when it has none)
    // 0; 53 when the file does not exist; 481 when it is not a picture; 7 when it is a picture
    // too large to read even reduced (Qt reduces some kinds only after reading them whole).
    int error = 0;
};

// What the dialogs say of a picture that could not be read ("No Existe el Fichero" ...).
QString TextoErrorImagen(int error);

// Reads the picture at ruta, reduced (keeping its proportions) to fit in maximo when it is
// larger; it is never kept larger than LadoMaximoImagen pixels a side.
ImagenLeida CargarImagenEtiqueta(const QString& ruta, QSize maximo = {});
QImage LeerImagenEtiqueta(const QString& ruta, QSize maximo = {});
constexpr int LadoMaximoImagen = 4096;

// The PCX reader alone: a null image when the data is not a PCX picture. natural receives the
// picture's size and dpi its horizontal and vertical resolution (0 when the file gives none).
QImage LeerPcx(const QByteArray& datos, QSize maximo = {}, QSize* natural = nullptr,
               QSize* dpi = nullptr);

// The file types the label tools offer ("*.BMP", "*.PCX" ...) and whether a file name has one
// of them (in any case).
const QStringList& TiposImagenEtiqueta();
bool EsTipoImagenEtiqueta(const QString& nombre);
// The pictures of a folder, sorted by name as a Spanish user expects.
QStringList ImagenesDeCarpeta(const QString& carpeta);

// Whether a stored picture name names a file of the picture folder itself: not empty, no folder
// part ("/" or "\\"), not "." or "..", no NUL. Dots inside a name ("logo..bmp") are fine. The
// painter, the dialogs and the importer all ask this.
bool NombreImagenValido(const QString& nombre);

// The file of a stored picture name in the folder: the name as it is or, when no file has
// exactly that name, the file whose name differs only in case (the old program compared picture
// names in capitals, so a stored "LOGO.BMP" means "logo.bmp"). The caller checks the name is a
// bare file name first.
QString RutaImagenEtiqueta(const QString& carpeta, const QString& nombre);

// The program's picture folder: the program folder's subfolder "Imagenes".
QString CarpetaImagenesPrograma();
// Creates the folder when it does not exist; false when it cannot be made.
bool CrearCarpetaImagenes(const QString& carpeta);
