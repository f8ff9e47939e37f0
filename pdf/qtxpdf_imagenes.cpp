// qtxPDF, images: JPEG files read and checked marker by marker, placed on the page and written as
// image objects when the document ends.

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <fstream>
#include <iterator>

using namespace qtxpdf;

// Only the name is checked here: it needs a dot somewhere and must end in "jpg" or "jpeg";
// leerJpeg opens the file.
bool qtxPDF::nombreImagenValido(const std::string& nombre) {
    if (nombre.find('.') == std::string::npos) {
        avisar("Image File - ", "File " + nombre + " does not have an extension" + kFinLinea +
                                    "Invalid filename specified.");
        return false;
    }
    // Any letter case: the forms accept ".JPG" as well.
    const std::string n = minusculas(nombre);
    const bool jpg = n.size() >= 3 && n.compare(n.size() - 3, 3, "jpg") == 0;
    const bool jpeg = n.size() >= 4 && n.compare(n.size() - 4, 4, "jpeg") == 0;
    if (!jpg && !jpeg) {
        avisar("Image File - ", std::string("Image format not supported.") + kFinLinea +
                                    "Only JPEG images are supported." + kFinLinea +
                                    "Impossible to include image in PDF file.");
        return false;
    }
    return true;
}

bool qtxPDF::leerJpeg(const std::string& nombre, Imagen& img) {
    const auto noJpeg = [this] {
        avisar("File Image - ",
               std::string("File Image is non JPEG") + kFinLinea + "Cannot add image to PDF file.");
        return false;
    };
    const auto marcaMala = [this] {
        avisar("File Image - ",
               std::string("Invalid JPEG marker") + kFinLinea + "Cannot add iamge to PDF file.");
        return false;
    };
    std::ifstream f(normalizarRuta(nombre), std::ios::binary);
    if (!f)
        return noJpeg();
    // The whole file is read into memory, and these bytes are later embedded unchanged as the
    // image stream.
    std::string datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t S = datos.size();
    if (S < 250)
        return noJpeg();
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(datos[i]); };
    // The file must begin with the JPEG start-of-image marker and end with the end-of-image
    // marker.
    if (b(0) != 0xFF || b(1) != 0xD8 || b(S - 2) != 0xFF || b(S - 1) != 0xD9)
        return marcaMala();

    // Marker segments up to the start of the scan; every field read is inside the file, and a
    // segment that runs past the end makes the file invalid.
    img = Imagen{};
    bool marco = false;
    std::size_t p = 2;
    // Each pass starts with p on a marker's 0xFF. Bytes p+2 and p+3 hold the big-endian segment
    // length, which counts those two bytes but not the marker.
    while (p + 2 < S) {
        if (p + 3 >= S)
            return marcaMala();
        if (b(p) == 0xFF && b(p + 1) == 0xFF) { // fill bytes
            // A run of fill bytes is skipped so that p rests on the last 0xFF, just before the
            // marker code.
            while (p + 1 < S && b(p + 1) == 0xFF)
                ++p;
            if (p + 3 >= S)
                return marcaMala();
        } else if (b(p) == 0xFF && b(p + 1) == 0xE0) {
            if (p + 11 >= S)
                return marcaMala();
            // In an APP0 segment, byte p+11 is the density unit; it is only kept as text.
            const int unidad = b(p + 11);
            if (unidad > 2) {
                avisar("File Image - ", "Invalid image resolution" + entero(unidad) +
                                            "Valid resolution is: 0, 1, 2." + kFinLinea +
                                            "Cannot add image to PDF file.");
                return false;
            }
            static const char* const unidades[3] = {"Dots", "Dots/inch (DPI)", "Dots/cm"};
            img.unidadResolucion = unidades[unidad];
        } else if (b(p) == 0xFF &&
                   (b(p + 1) == 0xC0 || b(p + 1) == 0xC1 || b(p + 1) == 0xC2 || b(p + 1) == 0xC3 ||
                    b(p + 1) == 0xC5 || b(p + 1) == 0xC6 || b(p + 1) == 0xC7)) {
            if (p + 9 >= S)
                return marcaMala();
            // The frame header holds height, then width, as big-endian 16-bit values at p+5 and
            // p+7, followed by the component count at p+9. Bytes 0x01 0x2C at p+5 give a height of
            // 300.
            img.alto = b(p + 5) << 8 | b(p + 6);
            img.ancho = b(p + 7) << 8 | b(p + 8);
            const int componentes = b(p + 9);
            if (componentes == 1) {
                img.espacioColor = "DeviceGray";
            } else if (componentes == 3) {
                img.espacioColor = "DeviceRGB";
            } else if (componentes == 4) {
                img.espacioColor = "DeviceCMYK";
            } else {
                // No PDF colour space has this many components: an image object without one
                // would make the whole file invalid.
                avisar("Image File - ", std::string("Image format not supported.") + kFinLinea +
                                            "Only JPEG images are supported." + kFinLinea +
                                            "Impossible to include image in PDF file.");
                return false;
            }
            marco = true;
        }
        const std::size_t L = static_cast<std::size_t>(b(p + 2) << 8 | b(p + 3));
        if (L < 2 || p + 2 + L > S)
            return marcaMala();
        // After the start of scan come the coded data, not segments.
        if (b(p) == 0xFF && (b(p + 1) == 0xDA || b(p + 1) == 0xD9))
            break;
        // The step skips the 2 marker bytes plus L: an APP0 at p = 2 with L = 16 moves p to 20.
        p += L + 2;
    }
    // Without a frame header there is no size to place the picture with.
    if (!marco || img.ancho == 0 || img.alto == 0)
        return marcaMala();
    // The precision is always recorded as 8, and DCTDecode leaves decoding of the raw JPEG bytes
    // to the PDF reader.
    img.bitsComponente = 8;
    img.filtro = "DCTDecode";
    img.tamano = S;
    img.datos = std::move(datos);
    return true;
}

// The file is parsed again on each call. The result is the width in pixels, or 0 if the name or
// the file is refused.
double qtxPDF::PDFImageWidth(const std::string& pFileName) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return 0;
    return img.ancho;
}

double qtxPDF::PDFImageHeight(const std::string& pFileName) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return 0;
    return img.alto;
}

void qtxPDF::PDFImage(const std::string& pFileName, double x, double y, double w, double h,
                      const std::string& URLLink) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return;
    // With neither size given, each pixel becomes one point. With one size given, the other keeps
    // the aspect ratio: a 400×200 image with w = 50 and h = 0 gets h = 25.
    if (w == 0 && h == 0) {
        w = img.ancho / m_k;
        h = img.alto / m_k;
    }
    if (w == 0)
        w = img.ancho * h / img.alto;
    if (h == 0)
        h = img.alto * w / img.ancho;
    m_imagenes.push_back(std::move(img));
    // n is the image's 1-based place in m_imagenes, the same index escribirImagenes uses to name
    // it.
    const int n = static_cast<int>(m_imagenes.size());
    linea("q");
    // The cm matrix scales the unit image square to w×h points and puts its lower-left corner at x
    // and at the page height less the image's bottom edge. q and Q keep that matrix away from
    // later content.
    linea(num(w * m_k) + " 0 0 " + num(h * m_k) + " " + num(x * m_k) + " " +
          num(alturaPagina() - (y + h) * m_k) + " cm /ImgJPEG" + entero(n) + " Do Q");
    m_anchoImagen = w;
    m_altoImagen = h;
    pasoEnlace(URLLink, x, y, true);
    m_x = x + w;
    m_y = y + h;
}

void qtxPDF::escribirImagenes() {
    const int n = static_cast<int>(m_imagenes.size());
    // i starts at 1 so that each /Name matches the /ImgJPEGn reference PDFImage wrote for the same
    // entry.
    for (int i = 1; i <= n; ++i) {
        Imagen& img = m_imagenes[i - 1];
        cabeceraObj();
        lineaObj("<</Type /XObject");
        lineaObj("/Subtype /Image");
        lineaObj("/Filter [/DCTDecode ]");
        lineaObj("/Width " + entero(img.ancho));
        lineaObj("/Height " + entero(img.alto));
        lineaObj("/ColorSpace /" + img.espacioColor);
        lineaObj("/BitsPerComponent " + entero(img.bitsComponente));
        lineaObj("/Length " + entero(static_cast<long long>(img.datos.size())));
        lineaObj("/Name /ImgJPEG" + entero(i) + ">>");
        lineaObj("stream");
        // The dictionary lines held in m_objeto go out ahead of the binary data and are then
        // emptied, so the next lineaObj calls collect only the closing lines.
        escribirCrudo(m_objeto);
        m_objeto.clear();
        escribirCrudo(img.datos);
        escribirCrudo(kFinLinea);
        lineaObj("endstream");
        lineaObj("endobj");
        volcarObj();
        // Written: the bytes are no longer held.
        std::string().swap(img.datos);
    }
}
