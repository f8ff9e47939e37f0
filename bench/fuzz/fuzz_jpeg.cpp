// Feeds arbitrary pictures to the PDF writer's JPEG header scan: the input is written as a .jpg
// file, its size is asked and it is placed on a page (at its own size and scaled by one side).
// A refused picture is a warning; a crash, a hang or a sanitizer report is a fault, and so is a
// picture accepted without a positive width and height.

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
        char plantilla[] = "/tmp/fuzz_jpeg_XXXXXX";
        const char* d = mkdtemp(plantilla);
        return std::string(d ? d : "/tmp");
    }();
    return c;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string ruta = carpeta() + "/fuzz.jpg";
    if (std::FILE* f = std::fopen(ruta.c_str(), "wb")) {
        std::fwrite(datos, 1, largo, f);
        std::fclose(f);
    }
    qtxPDF pdf;
    pdf.EstablecerAvisos([](const std::string&, const std::string&) {});
    const double ancho = pdf.PDFImageWidth(ruta);
    const double alto = pdf.PDFImageHeight(ruta);
    if ((ancho == 0) != (alto == 0) || ancho < 0 || alto < 0)
        __builtin_trap();
    try {
        pdf.PDFFileName("/dev/null");
        pdf.PDFBeginDoc();
        pdf.PDFImage(ruta, 10, 10, 0, 0);
        pdf.PDFImage(ruta, 10, 10, 50, 0);
        pdf.PDFImage(ruta, 10, 10, 0, 50);
        pdf.PDFEndDoc();
    } catch (const std::system_error&) {
    }
    return 0;
}
