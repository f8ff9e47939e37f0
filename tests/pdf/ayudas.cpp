/*
 * Implements the PDF writer test helpers: runs the external PDF tools through QProcess, reads and
 * writes whole files as bytes, checks the cross-reference table by hand, builds JPEG fixtures, and
 * backs the FicheroPdf fixture. Escritor prepares a qtxPDF that records its warnings and loads
 * fonts from carpetaFuentes. FicheroPdf::documento wraps a drawing callback between the start and
 * the end of a document and reads the written file back. comprobarFichero then judges that file
 * with qpdf and xrefCorrecta. Every tool call goes through ejecutar, so a timeout shows up as
 * codigo -1 with empty text.
 */
#include "ayudas.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace ayudas {

// With KORA_BIN unset the path falls back to the current directory, so a run outside the build
// looks for ./Fonts.
std::string carpetaFuentes() {
    const char* bin = std::getenv("KORA_BIN");
    return std::string(bin ? bin : ".") + "/Fonts";
}

// A file that cannot be opened produces no characters, so the result is an empty string rather
// than an error.
std::string leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void escribir(const std::string& ruta, const std::string& datos) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << datos;
}

// Merged channels put stdout and stderr into one texto. A program that fails to start or runs past
// 60 s returns codigo -1 with empty text; an abnormal exit also gives -1.
Salida ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForFinished(60000))
        return s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = p.readAll().toStdString();
    return s;
}

Salida qpdfCheck(const std::string& pdf) {
    return ejecutar("qpdf", {"--check", QString::fromStdString(pdf)});
}

// -layout keeps the page's columns, and "-" sends the text to stdout, where ejecutar captures it.
std::string pdftotext(const std::string& pdf) {
    return ejecutar("pdftotext", {"-enc", "UTF-8", "-layout", QString::fromStdString(pdf), "-"})
        .texto;
}

std::string pdfinfo(const std::string& pdf, int pagina) {
    QStringList args;
    // A pagina above 0 limits pdfinfo to that one page through -f and -l; the default 0 covers the
    // whole document.
    if (pagina > 0)
        args << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    args << "-enc"
         << "UTF-8" << QString::fromStdString(pdf);
    return ejecutar("pdfinfo", args).texto;
}

// Assumes CRLF line ends and a single subsection. It takes the last startxref, reads the offset
// after it (11 is the length of "startxref\r\n") and requires "xref\r\n" there. It reads the first
// object number and the count, then walks 20-byte entries. Entry 0 is skipped; every other entry's
// first 10 digits are an offset where "i 0 obj\r\n" must start. With "0 24", objects 1 to 23 are
// checked.
bool xrefCorrecta(const std::string& bytes, std::string& motivo) {
    const auto sx = bytes.rfind("startxref\r\n");
    if (sx == std::string::npos) {
        motivo = "no startxref";
        return false;
    }
    const std::size_t inicio = std::stoul(bytes.substr(sx + 11));
    if (bytes.compare(inicio, 6, "xref\r\n") != 0) {
        motivo = "startxref does not point at xref";
        return false;
    }
    std::size_t p = inicio + 6;
    const int primero = std::stoi(bytes.substr(p));
    // The count is the number after the first blank of the subsection line, for example 24 in "0
    // 24".
    const int cuantos = std::stoi(bytes.substr(bytes.find(' ', p) + 1));
    // Skips past the subsection line to the first entry.
    p = bytes.find("\r\n", p) + 2;
    for (int i = primero; i < primero + cuantos; ++i, p += 20) {
        const std::string entrada = bytes.substr(p, 20);
        // An entry cut short by the end of the file comes out shorter than 20 bytes and is
        // reported here.
        if (entrada.size() != 20 || entrada.compare(18, 2, "\r\n") != 0) {
            motivo = "entry " + std::to_string(i) + " is not 20 bytes";
            return false;
        }
        if (i == 0)
            continue;
        const std::size_t off = std::stoul(entrada.substr(0, 10));
        const std::string cab = std::to_string(i) + " 0 obj\r\n";
        if (bytes.compare(off, cab.size(), cab) != 0) {
            motivo = "object " + std::to_string(i) + " is not at " + std::to_string(off);
            return false;
        }
    }
    return true;
}

// Pixels with x < ancho/2 take the first colour, so at 300 wide columns 0 to 149 are red. The file
// lives in a temporary folder that is removed on return, so only its bytes survive.
std::string jpeg(int ancho, int alto, bool gris) {
    QImage im(ancho, alto, gris ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            im.setPixelColor(x, y,
                             x < ancho / 2 ? (gris ? QColor(40, 40, 40) : QColor(255, 0, 0))
                                           : (gris ? QColor(220, 220, 220) : QColor(0, 0, 255)));
    QTemporaryDir dir;
    const QString ruta = dir.filePath("f.jpg");
    im.save(ruta, "JPEG", 95);
    return leer(ruta.toStdString());
}

// The search resumes after each match, so matches do not overlap: "aa" is found twice in "aaaa".
int contar(const std::string& en, const std::string& que) {
    int n = 0;
    for (auto p = en.find(que); p != std::string::npos; p = en.find(que, p + que.size()))
        ++n;
    return n;
}

// The warning callback holds this pointer, so warnings reach this object's avisos only while the
// Escritor stays where it was built. Unit 0 is the points unit the header describes.
Escritor::Escritor() {
    pdf.EstablecerAvisos(
        [this](const std::string& t, const std::string& x) { avisos.emplace_back(t, x); });
    pdf.PDFLoadAfm(carpetaFuentes());
    pdf.PDFSetUnit(0);
}

std::string FicheroPdf::ruta(const std::string& nombre) const {
    return dir.filePath(QString::fromStdString(nombre)).toStdString();
}

// Both checks use EXPECT, so a faulty file is reported and the test carries on.
void FicheroPdf::comprobarFichero(const std::string& pdf) {
    const auto r = qpdfCheck(pdf);
    EXPECT_EQ(r.codigo, 0) << r.texto;
    std::string motivo;
    EXPECT_TRUE(xrefCorrecta(leer(pdf), motivo)) << motivo;
}

// The file name has to be set before PDFBeginDoc. The bytes can only be read after PDFEndDoc has
// written the file.
std::string FicheroPdf::documento(qtxPDF& pdf, const std::string& nombre,
                                  const std::function<void(qtxPDF&)>& dibujar) const {
    pdf.PDFFileName(ruta(nombre));
    pdf.PDFBeginDoc();
    dibujar(pdf);
    pdf.PDFEndDoc();
    return leer(ruta(nombre));
}

} // namespace ayudas
