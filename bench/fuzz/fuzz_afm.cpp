// Feeds arbitrary metric files to the PDF writer: the input is written as the only AFM file of a
// folder, then a width is asked and a cell is broken into lines with that font. A refused file
// (std::system_error) is the writer's answer; anything else (a crash, a sanitizer report such as
// a width converted out of range or a product overflowing) is a fault.

#include "qtxpdf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {
const std::string& carpeta() {
    static const std::string c = [] {
        char plantilla[] = "/tmp/fuzz_afm_XXXXXX";
        const char* d = mkdtemp(plantilla);
        return std::string(d ? d : "/tmp");
    }();
    return c;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0)
        return 0;
    const std::string ruta = carpeta() + "/Fuzz.afm";
    if (std::FILE* f = std::fopen(ruta.c_str(), "wb")) {
        std::fwrite(datos + 1, 1, largo - 1, f);
        std::fclose(f);
    }
    std::string texto;
    for (int c = 32; c < 256; ++c)
        texto += static_cast<char>(c);
    qtxPDF pdf;
    pdf.EstablecerAvisos([](const std::string&, const std::string&) {});
    pdf.PDFLoadAfm(carpeta());
    pdf.PDFSetUnit(0);
    try {
        pdf.PDFGetStringWidth(texto, "Fuzz", datos[0]);
        pdf.PDFFileName("/dev/null");
        pdf.PDFBeginDoc();
        pdf.PDFCell(texto, 10, 10, 1 + datos[0], 20);
        pdf.PDFEndDoc();
    } catch (const std::system_error&) {
    }
    return 0;
}
