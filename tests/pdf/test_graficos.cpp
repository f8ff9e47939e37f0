// Drawing, JPEG images, links, outlines and the watermark of the PDF writer.

#include <QImage>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ayudas.h"

using ayudas::contar;
using ayudas::Escritor;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Adds one step to FicheroPdf::documento: font 0 at size 10 is selected before the caller draws,
// so every test document begins with a current font.
class GraficosPdf : public ayudas::FicheroPdf {
protected:
    // A document of one page drawn by f, in Helvetica 10.
    std::string documento(Escritor& e, const std::string& nombre,
                          const std::function<void(qtxPDF&)>& f) const {
        return FicheroPdf::documento(e.pdf, nombre, [&](qtxPDF& p) {
            p.PDFSetFont(0, 10, 0);
            f(p);
        });
    }
};

// Styles 1, 3 and 2 give the dash arrays [16 8], [8 4 2 4 2 4] and [8 7 2 7]. y 10 measured from
// the top becomes 831.89 (841.89 - 10). The current x ends at the last line's end, 100.
TEST_F(GraficosPdf, EstilosDeLinea) {
    Escritor e;
    const std::string b = documento(e, "l.pdf", [](qtxPDF& p) {
        p.PDFSetLineStyle(1);
        p.PDFDrawLine(10, 10, 100, 10);
        p.PDFSetLineStyle(3);
        p.PDFDrawLine(10, 20, 100, 20);
        p.PDFSetLineStyle(2);
        p.PDFDrawLine(10, 30, 100, 30);
    });
    EXPECT_THAT(b, HasSubstr("%DEBUT_LN/%\r\n[16 8 ] 0 d\r\n10.00 831.89 m\r\n100.00 831.89 l\r\n"
                             "0 G\r\n0.57 w S\r\n%FIN_LN/%"));
    EXPECT_THAT(b, HasSubstr("[8 4 2 4 2 4 ] 0 d\r\n"));
    EXPECT_THAT(b, HasSubstr("[8 7 2 7 ] 0 d\r\n"));
    EXPECT_EQ(e.pdf.PDFGetX(), 100);
    comprobarFichero(ruta("l.pdf"));
}

// The rectangle takes x, y, width and height. y 20 is written as 821.89 with height -40, so the
// box reaches down the page. The cursor ends at the left edge and the bottom, 20 + 40 = 60.
TEST_F(GraficosPdf, RectanguloEnContornoYElColorDelTextoSigue) {
    Escritor e;
    const std::string b = documento(e, "r.pdf", [](qtxPDF& p) {
        p.PDFSetTextColor(255, 0, 0);
        p.PDFDrawRectangle(10, 20, 30, 40);
        EXPECT_EQ(p.PDFGetX(), 10);
        EXPECT_EQ(p.PDFGetY(), 60);
        EXPECT_EQ(p.PDFGetTextColor(), "1.000 0.000 0.000 rg")
            << "texts after it keep their colour";
        p.PDFDrawEllipse(10, 100, 30, 20);
        EXPECT_EQ(p.PDFGetTextColor(), "1.000 0.000 0.000 rg");
        p.PDFTextOut("rojo", 10, 200);
        // Mode 0 strokes the outline ("s"), mode 1 fills ("f") and mode 2 fills and strokes ("B"),
        // as the expected strings below show.
        p.PDFSetDrawMode(1);
        p.PDFDrawRectangle(50, 20, 30, 40);
        p.PDFSetDrawMode(2);
        p.PDFDrawRectangle(90, 20, 30, 40);
    });
    EXPECT_THAT(b, HasSubstr("%DEBUT_RECT/%\r\n0 G\r\n\r\n10.00 821.89 30.00 -40.00 re s\r\n"
                             "0.57 w S\r\n%FIN_RECT/%"));
    EXPECT_THAT(b, HasSubstr("0 g\r\n\r\n50.00 821.89 30.00 -40.00 re f\r\n"));
    EXPECT_THAT(b, HasSubstr("0 g\r\n0 G\r\n\r\n90.00 821.89 30.00 -40.00 re B\r\n"));
    EXPECT_THAT(b, HasSubstr("q 1.000 0.000 0.000 rg"));
    // No white fill operator is written anywhere in the file.
    EXPECT_EQ(contar(b, "1.000 1.000 1.000 rg"), 0);
    comprobarFichero(ruta("r.pdf"));
}

// Horizontal and vertical lines are filled, so their colour is a fill operator ("g"/"rg"). The
// cursor advances by the length: x 10 + 50 = 60, then y 10 + 50 = 60.
TEST_F(GraficosPdf, LineasHorizontalesRellenanConElColorDeLinea) {
    Escritor e;
    documento(e, "h.pdf", [](qtxPDF& p) {
        p.PDFDrawLineHor(10, 10, 50);
        EXPECT_EQ(p.PDFGetDrawColor(), "0 g");
        EXPECT_EQ(p.PDFGetX(), 60);
        p.PDFSetLineColor(255L);
        p.PDFDrawLineVer(10, 10, 50);
        EXPECT_EQ(p.PDFGetDrawColor(), "1.000 0.000 0.000 rg");
        EXPECT_EQ(p.PDFGetY(), 60);
    });
    const std::string b = ayudas::leer(ruta("h.pdf"));
    EXPECT_THAT(b, HasSubstr("%DEBUT_LNH/%"));
    EXPECT_THAT(b, HasSubstr("%FIN_LNV/%"));
    comprobarFichero(ruta("h.pdf"));
}

TEST_F(GraficosPdf, ElipseSinAltoEsUnCirculoYPoligonoCerrado) {
    Escritor e;
    const std::string b = documento(e, "e.pdf", [](qtxPDF& p) {
        // Height 0 turns the ellipse into a circle whose diameter is the width, 40. Its leftmost
        // point y 120 becomes 721.89 (841.89 - 120).
        p.PDFDrawEllipse(100, 100, 40, 0);
        p.PDFDrawPolygon({10, 10, 50, 10, 30, 40});
    });
    // Circle of diameter 40: from (100, 120) round through (120, 100), (140, 120), (120, 140).
    EXPECT_THAT(b, HasSubstr("100.00 721.89 m\r\n100.00 732.89 109.00 741.89 120.00 741.89 c\r\n"));
    EXPECT_THAT(b, HasSubstr(" 140.00 721.89 c\r\n"));
    EXPECT_THAT(b, HasSubstr(" 120.00 701.89 c\r\n"));
    EXPECT_THAT(b, HasSubstr(" 100.00 721.89 c\r\n0.57 w s\r\n"));
    // The polygon takes flat x,y pairs and is closed by a line back to the first point (10,
    // 831.89) before the "s" stroke.
    EXPECT_THAT(b, HasSubstr("%DEBUT_POLY/%\r\n\r\n10.00 831.89 m\r\n50.00 831.89 l\r\n"
                             "30.00 801.89 l\r\n10.00 831.89 l\r\n0.57 w s\r\n%FIN_POLY/%"));
    comprobarFichero(ruta("e.pdf"));
}

TEST_F(GraficosPdf, ImagenJpegSeColocaYSeVe) {
    const std::string foto = ruta("foto.JPG");
    ayudas::escribir(foto, ayudas::jpeg(300, 200));
    const std::string gris = ruta("gris.jpeg");
    ayudas::escribir(gris, ayudas::jpeg(60, 40, true));
    Escritor e;
    EXPECT_EQ(e.pdf.PDFImageWidth(foto), 300);
    EXPECT_EQ(e.pdf.PDFImageHeight(foto), 200);
    const std::string b = documento(e, "i.pdf", [&](qtxPDF& p) {
        // Width and height 0 take the JPEG's own pixel size, 300x200, so the cursor ends at 100 +
        // 300 = 400 and 100 + 200 = 300.
        p.PDFImage(foto, 100, 100, 0, 0);
        EXPECT_EQ(p.PDFGetX(), 400);
        EXPECT_EQ(p.PDFGetY(), 300);
        // With only the width (150) given, the height keeps the aspect: 200 * 150 / 300 = 100. The
        // third call gives only a height, 80 for a 60x40 picture, so the width becomes 60 * 80 /
        // 40 = 120.
        p.PDFImage(foto, 100, 400, 150, 0);
        p.PDFImage(gris, 300, 400, 0, 80);
    });
    // The cm matrix places the bottom-left corner: 841.89 - 100 - 200 = 541.89; the next two give
    // 841.89 - 400 - 100 = 341.89 and 841.89 - 400 - 80 = 361.89.
    EXPECT_THAT(b, HasSubstr("q\r\n300.00 0 0 200.00 100.00 541.89 cm /ImgJPEG1 Do Q\r\n"));
    EXPECT_THAT(b, HasSubstr("q\r\n150.00 0 0 100.00 100.00 341.89 cm /ImgJPEG2 Do Q\r\n"));
    EXPECT_THAT(b, HasSubstr("q\r\n120.00 0 0 80.00 300.00 361.89 cm /ImgJPEG3 Do Q\r\n"));
    const std::string datos = ayudas::leer(foto);
    // The JPEG bytes are embedded unchanged under DCTDecode, with /Length equal to the file size.
    EXPECT_THAT(b, HasSubstr("<</Type /XObject\r\n/Subtype /Image\r\n/Filter [/DCTDecode ]\r\n"
                             "/Width 300\r\n/Height 200\r\n/ColorSpace /DeviceRGB\r\n"
                             "/BitsPerComponent 8\r\n/Length " +
                             std::to_string(datos.size()) + "\r\n/Name /ImgJPEG1>>\r\nstream\r\n" +
                             datos + "\r\nendstream\r\nendobj\r\n"));
    EXPECT_THAT(b, HasSubstr("/ColorSpace /DeviceGray\r\n"));
    // Fonts 4..17 (14 fonts), page tree 18, resources 19, images 20..22, the page 23.
    EXPECT_THAT(b, HasSubstr("/ImgJPEG1 20 0 R\r\n/ImgJPEG2 21 0 R\r\n/ImgJPEG3 22 0 R\r\n"));
    EXPECT_THAT(b, HasSubstr("/Kids [\r\n23 0 R\r\n]"));
    comprobarFichero(ruta("i.pdf"));

    // Rendered at 72 dpi: the left half of the first picture is red, the right half blue.
    const std::string base = ruta("pag");
    // At 72 dpi one pixel is one point. The first picture covers x 100 to 400 and y 100 to 300
    // from the top, so (150, 200) falls in the red half, (350, 200) in the blue half and (50, 50)
    // outside it.
    const auto r = ayudas::ejecutar("pdftoppm", {"-r", "72", "-png", "-singlefile",
                                                 QString::fromStdString(ruta("i.pdf")),
                                                 QString::fromStdString(base)});
    ASSERT_EQ(r.codigo, 0) << r.texto;
    QImage pagina(QString::fromStdString(base + ".png"));
    ASSERT_FALSE(pagina.isNull());
    const QColor izq = pagina.pixelColor(150, 200), der = pagina.pixelColor(350, 200);
    EXPECT_GT(izq.red(), 200);
    EXPECT_LT(izq.blue(), 60);
    EXPECT_GT(der.blue(), 200);
    EXPECT_LT(der.red(), 60);
    const QColor fuera = pagina.pixelColor(50, 50);
    EXPECT_EQ(fuera, QColor(Qt::white));
    EXPECT_TRUE(e.avisos.empty());
}

// The frame header's component count decides the colour space; a count that has none in PDF
// (2, 5 ...) is refused with a warning instead of writing an invalid image object.
TEST_F(GraficosPdf, ComponentesDelJpeg) {
    for (const int componentes : {0, 2, 5}) {
        SCOPED_TRACE(componentes);
        std::string datos = ayudas::jpeg(40, 30);
        const auto sof = datos.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        // The component count sits 9 bytes after the FF C0 marker: 2 marker bytes, 2 length bytes,
        // 1 precision byte, 2 height bytes and 2 width bytes.
        datos[sof + 9] = static_cast<char>(componentes);
        const std::string nombre = "c" + std::to_string(componentes);
        ayudas::escribir(ruta(nombre + ".jpg"), datos);
        Escritor e;
        const std::string b = documento(e, nombre + ".pdf", [&](qtxPDF& p) {
            p.PDFImage(ruta(nombre + ".jpg"), 10, 10, 40, 30);
            EXPECT_EQ(p.PDFImageWidth(ruta(nombre + ".jpg")), 0);
        });
        EXPECT_THAT(b, Not(HasSubstr("/ColorSpace /\r\n")));
        EXPECT_THAT(b, Not(HasSubstr("/ImgJPEG1")));
        ASSERT_FALSE(e.avisos.empty());
        EXPECT_EQ(e.avisos[0].first, "Image File - qtxPDF 1.0");
        EXPECT_EQ(e.avisos[0].second, "Image format not supported.\r\nOnly JPEG images are "
                                      "supported.\r\nImpossible to include image in PDF file.");
        comprobarFichero(ruta(nombre + ".pdf"));
    }
}

// Every bad picture is refused with its warning; nothing is placed and the sizes answer 0.
TEST_F(GraficosPdf, JpegMalFormados) {
    const std::string bueno = ayudas::jpeg(64, 48);
    // Returns a copy of the good file with a single byte replaced.
    const auto conByte = [&](std::size_t pos, char v) {
        std::string d = bueno;
        d[pos] = v;
        return d;
    };
    // The first segment (APP0) claims a length that runs far past the end of the file.
    std::string largo = bueno;
    // Bytes 4 and 5 follow SOI (0-1) and the first marker (2-3); 0x7FF0 is 32752, far beyond a
    // 64x48 file.
    largo[4] = '\x7F';
    largo[5] = '\xF0';
    // A frame header whose fields would lie past the end: a valid start, then EOI.
    std::string corto = std::string("\xFF\xD8", 2) + std::string(300, '\0');
    corto += std::string("\xFF\xD9", 2);
    // The FF FE segment at offset 2 has length 0x012A (298), so it runs from offset 4 to 302. That
    // is exactly where the EOI marker begins, so the file has no frame header at all.
    corto[2] = '\xFF';
    corto[3] = '\xFE';
    corto[4] = '\x01';
    corto[5] = '\x2A';
    struct Caso {
        const char* nombre;
        std::string datos;
        const char* titulo;
        const char* texto;
    };
    // Both texts are compared verbatim against the writer's messages.
    const char* noJpeg = "File Image is non JPEG\r\nCannot add image to PDF file.";
    const char* marca = "Invalid JPEG marker\r\nCannot add iamge to PDF file.";
    // Cases: 100 bytes and a missing file are not JPEG; byte 1 breaks SOI; a replaced last byte
    // breaks EOI; byte 13 is the APP0 density unit, after SOI, marker, length, "JFIF\0" and
    // version (2+2+2+5+2), and 7 is out of range. A name without an extension and a .png name are
    // refused by name.
    const Caso casos[] = {
        {"corto.jpg", bueno.substr(0, 100), "File Image - qtxPDF 1.0", noJpeg},
        {"falta.jpg", "", "File Image - qtxPDF 1.0", noJpeg},
        {"sinsoi.jpg", conByte(1, '\x00'), "File Image - qtxPDF 1.0", marca},
        {"sineoi.jpg", bueno.substr(0, bueno.size() - 1) + "x", "File Image - qtxPDF 1.0", marca},
        {"unidad.jpg", conByte(13, '\x07'), "File Image - qtxPDF 1.0",
         "Invalid image resolution7Valid resolution is: 0, 1, 2.\r\nCannot add image to PDF file."},
        {"largo.jpg", largo, "File Image - qtxPDF 1.0", marca},
        {"sinmarco.jpg", corto, "File Image - qtxPDF 1.0", marca},
        {"sinpunto", bueno, "Image File - qtxPDF 1.0", nullptr},
        {"foto.png", bueno, "Image File - qtxPDF 1.0",
         "Image format not supported.\r\nOnly JPEG images are supported.\r\n"
         "Impossible to include image in PDF file."},
    };
    for (const auto& c : casos) {
        // "falta.jpg" is never written, so the writer meets a missing file.
        if (std::string(c.nombre) != "falta.jpg")
            ayudas::escribir(ruta(c.nombre), c.datos);
        Escritor e;
        const std::string b = documento(e, std::string(c.nombre) + ".pdf", [&](qtxPDF& p) {
            p.PDFImage(ruta(c.nombre), 10, 10, 0, 0);
            EXPECT_EQ(p.PDFImageWidth(ruta(c.nombre)), 0) << c.nombre;
            EXPECT_EQ(p.PDFImageHeight(ruta(c.nombre)), 0) << c.nombre;
        });
        // Three calls are made on the bad file and exactly three warnings are required; only the
        // first one's text is compared.
        ASSERT_EQ(e.avisos.size(), 3u) << c.nombre;
        EXPECT_EQ(e.avisos[0].first, c.titulo) << c.nombre;
        if (c.texto) {
            EXPECT_EQ(e.avisos[0].second, c.texto) << c.nombre;
        } else {
            EXPECT_EQ(e.avisos[0].second, "File " + ruta(c.nombre) +
                                              " does not have an extension\r\nInvalid filename "
                                              "specified.");
        }
        EXPECT_THAT(b, Not(HasSubstr("/ImgJPEG1"))) << c.nombre;
        comprobarFichero(ruta(std::string(c.nombre) + ".pdf"));
    }
}

TEST_F(GraficosPdf, EnlacesSinLimiteYDestinoEscapado) {
    Escritor e;
    const std::string b = documento(e, "k.pdf", [](qtxPDF& p) {
        p.PDFLink(50, 50, "Ver (web)", "http://ejemplo.es/a(b)");
        for (int i = 0; i < 300; ++i)
            p.PDFLink(50, 100 + i, "x", "http://ejemplo.es/" + std::to_string(i));
        p.PDFNewPage();
        p.PDFSetBorder(1);
        p.PDFCell("Celda", 50, 50, 100, 20, "http://ejemplo.es/celda");
    });
    EXPECT_THAT(b, HasSubstr("/URI (http://ejemplo.es/a\\(b\\))>>>>\r\n"));
    EXPECT_THAT(b, HasSubstr("(Ver \\(web\\)) Tj"));
    // 1 + 300 links on page one plus 2 for the linked cell make 303, so the annotations per page
    // are not capped.
    EXPECT_EQ(contar(b, "/Subtype /Link"), 303);
    // A linked cell carries two annotations, both on page 2.
    const auto pagina2 = b.rfind("<< /Type /Page\r\n");
    EXPECT_EQ(contar(b.substr(pagina2), "/URI (http://ejemplo.es/celda)"), 2);
    comprobarFichero(ruta("k.pdf"));
    const auto r =
        ayudas::ejecutar("qpdf", {"--show-npages", QString::fromStdString(ruta("k.pdf"))});
    EXPECT_EQ(r.texto, "2\n");
}

TEST_F(GraficosPdf, EnlaceDeImagenYDeRectangulo) {
    const std::string foto = ruta("f.jpg");
    ayudas::escribir(foto, ayudas::jpeg(100, 50));
    Escritor e;
    const std::string b = documento(e, "ir.pdf", [&](qtxPDF& p) {
        p.PDFImage(foto, 10, 10, 0, 0, "http://ejemplo.es/foto");
        EXPECT_EQ(p.PDFGetTextColor(), "0.000 0.000 1.000 rg");
        p.PDFDrawRectangle(200, 200, 40, 20, "http://ejemplo.es/caja");
    });
    // For a 100x50 image at (10, 10) the link box is [x, top, x + width, bottom]. The rectangle's
    // box is shifted 5 right, starts 10 below its top (631.89 rather than 641.89) and ends at its
    // bottom, y 220.
    EXPECT_THAT(b, HasSubstr("/Rect [10 831.89 110 781.89] /Border [0 0 0] /A <</S /URI /URI "
                             "(http://ejemplo.es/foto)>>>>"));
    EXPECT_THAT(b, HasSubstr("/Rect [205 631.89 245 621.89] /Border [0 0 0] /A <</S /URI /URI "
                             "(http://ejemplo.es/caja)>>>>"));
    comprobarFichero(ruta("ir.pdf"));
}

TEST_F(GraficosPdf, MarcadoresHermanosEHijos) {
    Escritor e;
    e.pdf.PDFUseOutlines(true);
    const std::string b = documento(e, "m.pdf", [](qtxPDF& p) {
        // Level 0 is a top item and level 1 a child of the last level-0 item. y 10 gives /XYZ
        // 831.89, while -1 is written as 840.89.
        p.PDFSetBookmark("Uno (1)", 0, 10);
        p.PDFSetBookmark("Uno.a", 1, 20);
        p.PDFSetBookmark("Uno.b", 1, 30);
        p.PDFNewPage();
        p.PDFSetBookmark("Dos – Año", 0, -1);
    });
    // Fonts 6..19, pages tree 20, resources 21, pages 22 and 23, items 24..27, root 28.
    EXPECT_THAT(b, HasSubstr("24 0 obj\r\n<</Title (Uno \\(1\\))\r\n/Parent 28 0 R\r\n"
                             "/Next 27 0 R\r\n/First 25 0 R\r\n/Last 26 0 R\r\n"
                             "/Dest [22 0 R /XYZ 0 831.89 null]\r\n/Count 0>>\r\nendobj"));
    EXPECT_THAT(b, HasSubstr("25 0 obj\r\n<</Title (Uno.a)\r\n/Parent 24 0 R\r\n/Next 26 0 R\r\n"));
    EXPECT_THAT(b, HasSubstr("26 0 obj\r\n<</Title (Uno.b)\r\n/Parent 24 0 R\r\n/Prev 25 0 R\r\n"));
    EXPECT_THAT(b, HasSubstr("/Prev 24 0 R\r\n/Dest [23 0 R /XYZ 0 840.89 null]"));
    EXPECT_THAT(b, HasSubstr("28 0 obj\r\n<</Type /Outlines /First 24 0 R\r\n/Last 27 0 R>>"));
    EXPECT_THAT(b, HasSubstr("/Outlines 28 0 R\r\n/PageMode /UseOutlines\r\n"));
    comprobarFichero(ruta("m.pdf"));
    const auto r = ayudas::ejecutar(
        "qpdf", {"--json", "--json-key=outlines", QString::fromStdString(ruta("m.pdf"))});
    // qpdf decodes the en dash and the ñ back to Unicode, which proves the title's text encoding.
    EXPECT_THAT(r.texto, HasSubstr("Dos \u2013 A\u00f1o"));
}

TEST_F(GraficosPdf, EsquemaSinMarcadoresNoNombraRaiz) {
    Escritor e;
    e.pdf.PDFUseOutlines(true);
    // Outlines are switched on but no bookmark is set, so the catalog must not reference an
    // outline root.
    const std::string b = documento(e, "sin.pdf", [](qtxPDF& p) { p.PDFTextOut("x", 1, 1); });
    EXPECT_THAT(b, Not(HasSubstr("/Outlines")));
    comprobarFichero(ruta("sin.pdf"));
}

TEST_F(GraficosPdf, MarcaDeAguaAlCerrarYAlAbrirCadaPagina) {
    Escritor e;
    e.pdf.PDFWatermark("BORRADOR");
    const std::string b = documento(e, "w.pdf", [](qtxPDF& p) {
        p.PDFTextOut("pagina uno", 50, 50);
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFTextOut("pagina dos", 50, 50);
    });
    // Once on each page: at the end of page 1 and at the start of page 2 (not again at the end
    // of the document).
    EXPECT_EQ(contar(b, "(BORRADOR) Tj"), 2);
    EXPECT_EQ(contar(b, "0.52532 -0.85090 0.85090 0.52532 "), 0);
    // The expected rotation matrix must appear twice, while the other given matrix must never
    // appear.
    EXPECT_EQ(contar(b, "q 1.000 0.753 0.796 rg \r\n%DEBUT_TEXT/%\r\nBT\r\n0.70711 0.70711 "
                        "-0.70711 0.70711 "),
              2);
    comprobarFichero(ruta("w.pdf"));
    EXPECT_THAT(ayudas::pdftotext(ruta("w.pdf")), HasSubstr("pagina dos"));

    // Pages begun with PDFNewPage alone also get it exactly once, the last one included.
    Escritor f;
    f.pdf.PDFWatermark("BORRADOR");
    const std::string c = documento(f, "w3.pdf", [](qtxPDF& p) {
        p.PDFTextOut("uno", 50, 50);
        p.PDFNewPage();
        p.PDFTextOut("dos", 50, 50);
        p.PDFNewPage();
        p.PDFTextOut("tres", 50, 50);
    });
    EXPECT_EQ(contar(c, "(BORRADOR) Tj"), 3);
    std::size_t desde = 0;
    // Each page's content stream ends at an "endstream", so the first three streams are taken as
    // pages 1 to 3, and each must carry exactly one watermark.
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const std::size_t fin = c.find("endstream", desde);
        ASSERT_NE(fin, std::string::npos);
        EXPECT_EQ(contar(c.substr(desde, fin - desde), "(BORRADOR) Tj"), 1) << "page " << pagina;
        // 9 is the length of "endstream"; the next search starts right after it.
        desde = fin + 9;
    }
    comprobarFichero(ruta("w3.pdf"));
}

} // namespace
