#pragma once

#include "documents/camposhojas.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The cession certificate: one A4 page composed with the program's PDF writer, with the logo,
// the bird's photo, the sender, the statement, the recipient and the closing lines.

struct HojaCertificado {
    std::array<QString, CampoPla::Total> Pla; // pet sheet: the sender (Pla(0)..Pla(6), Pla(23))
    std::array<QString, CampoCes::Total>
        Ces; // cession sheet: the recipient, place and date of signing
    std::array<QString, CampoHoc::Total> Hoc; // certificate sheet; Hoc(2) is the photo's path
    QString Sex;                              // the text chosen in the sex list
    QString Logotipo; // the logo's path (settings "Logotipo"); empty: no logo
    QSize Logo;       // the logo's size in pixels
    QSize Foto;       // the photo's size in pixels
};

// Where the text column and the pictures go, in points from the top left of the page.
struct DisposicionCertificado {
    bool conLogo = false;
    double logoAncho = 0, logoAlto = 0; // 0 by 0: natural size, one pixel per point
    double fotoX = 80, fotoY = 1, fotoAncho = 150, fotoAlto = 0;
    double textoX = 240, textoY = 21;
};

// The layout rules: a logo wider than the page less 2 points is scaled to that width, else drawn
// one pixel per point; the running top is the logo's height (1 without logo), plus 10 after a
// logo; a portrait photo is 150 points high, a landscape or square one 200 points wide; the text
// column starts 90 points right of the photo's width and 20 points below the running top.
DisposicionCertificado DisponerCertificado(const HojaCertificado& hoja, double anchoPagina = 595);

// Breaks a text at its blanks into lines no wider than `ancho` by `medir` (a word wider than a
// line is cut where it reaches the margin).
QStringList PartirEnLineas(const QString& texto, double ancho,
                           const std::function<double(const QString&)>& medir);

// Writes the certificate to ruta with the AFM metrics of carpetaFuentes (the program's "Fonts").
// Every step that fails is reported with the procedure error report (module modulo, procedure
// "Crea_Pdf", or "Imprime_Texto" for a text line) and the next step runs, so a certificate with
// missing parts is still written. The writer's warnings (a logo or photo that is not a JPEG) are
// shown as critical messages. Nothing is opened: the caller hands the file to the PDF reader.
// Returns true when this run wrote the file; false when it could not be created or completed (the
// failure, with the platform's number such as 70 or 76, has been reported).
bool CreaCertificado(const HojaCertificado& hoja, const QString& ruta,
                     const QString& carpetaFuentes, const QString& modulo = QStringLiteral("Menu"));

// The path the certificate is written to from the save dialog's file name: the name itself when
// its upper-cased text contains ".PDF", else the name followed by ".Pdf".
QString RutaCertificado(const QString& archivoDialogo);
