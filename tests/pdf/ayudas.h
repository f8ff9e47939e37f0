#pragma once

// Helpers of the PDF writer tests: temporary files, the real PDF tools, JPEG fixtures.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "qtxpdf.h"

namespace ayudas {

// The build's Fonts folder with the generated AFM files.
std::string carpetaFuentes();

// Whole file as bytes.
std::string leer(const std::string& ruta);
void escribir(const std::string& ruta, const std::string& datos);

struct Salida {
    int codigo = -1;
    std::string texto; // standard output and error
};
// Runs a tool with an argument list (never a shell).
Salida ejecutar(const QString& programa, const QStringList& argumentos);

// qpdf --check; the output is returned for the failure message.
Salida qpdfCheck(const std::string& pdf);
std::string pdftotext(const std::string& pdf);
std::string pdfinfo(const std::string& pdf, int pagina = 0);

// The offsets of the cross-reference table each point at "n 0 obj".
bool xrefCorrecta(const std::string& bytes, std::string& motivo);

// A JPEG of ancho x alto pixels, left half red and right half blue (or grey levels).
std::string jpeg(int ancho, int alto, bool gris = false);

// Counts occurrences of a text.
int contar(const std::string& en, const std::string& que);

// A writer whose warnings are recorded; fonts from the build's Fonts folder, points as unit.
struct Escritor {
    qtxPDF pdf;
    std::vector<std::pair<std::string, std::string>> avisos;
    Escritor();
};

// A test with a temporary folder for the files it writes.
class FicheroPdf : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string ruta(const std::string& nombre) const;
    // Every file written passes qpdf --check and has a sound cross-reference table.
    static void comprobarFichero(const std::string& pdf);
    // Writes the file `nombre` with `dibujar` between the start and the end of the document, and
    // returns its bytes.
    std::string documento(qtxPDF& pdf, const std::string& nombre,
                          const std::function<void(qtxPDF&)>& dibujar) const;
};

} // namespace ayudas
