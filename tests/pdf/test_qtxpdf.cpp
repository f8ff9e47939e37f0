// The writer's document, pages, fonts and text, checked on the bytes written and with the real
// PDF tools (qpdf, pdftotext, pdfinfo).

#include <QTemporaryDir>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "ayudas.h"

using ayudas::contar;
using ayudas::Escritor;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class DocumentoPdf : public ayudas::FicheroPdf {};

TEST_F(DocumentoPdf, UnaPaginaConDosFuentesTieneLosObjetosEnSuOrden) {
    const std::string fuentes = ruta("fuentes");
    std::filesystem::create_directory(fuentes);
    for (const char* f : {"Helvetica.afm", "Helvetica-Bold.afm"})
        std::filesystem::copy_file(ayudas::carpetaFuentes() + "/" + f, fuentes + "/" + f);
    qtxPDF pdf;
    pdf.PDFLoadAfm(fuentes);
    pdf.PDFSetUnit(0);
    pdf.PDFFileName(ruta("uno.pdf"));
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(0, 12, 2);
    pdf.PDFTextOut("Hola", 10, 20);
    pdf.PDFEndDoc();
    EXPECT_EQ(pdf.PDFNbPage(), 1);

    const std::string b = ayudas::leer(ruta("uno.pdf"));
    EXPECT_EQ(b.rfind("%PDF-1.3\r\n", 0), 0u);
    std::size_t p = 0;
    const char* esperados[] = {"1 0 obj\r\n<<\r\n/Producer",
                               "2 0 obj\r\n<< /Length 3 0 R\r\n >>\r\nstream\r\n",
                               "3 0 obj\r\n",
                               "4 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n"
                               "/BaseFont /Helvetica\r\n/Encoding /WinAnsiEncoding\r\n>>",
                               "5 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F2\r\n"
                               "/BaseFont /Helvetica-Bold\r\n",
                               "%DEBUT_OBJ/%\r\n6 0 obj\r\n<< /Type /Pages\r\n/Kids [\r\n8 0 R\r\n]"
                               "\r\n/Count 1\r\n",
                               "7 0 obj\r\n<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n>>"
                               "\r\n/Font << \r\n/F1 4 0 R \r\n/F2 5 0 R \r\n>>\r\n>>\r\nendobj",
                               "8 0 obj\r\n<< /Type /Page\r\n/Parent 6 0 R\r\n/MediaBox [ 0 0 "
                               "595.28 841.89]\r\n/Resources 7 0 R\r\n/Contents 2 0 R\r\n>>\r\n"
                               "endobj\r\n%FIN_OBJ/%\r\n",
                               "9 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 6 0 R\r\n/OpenAction [8 "
                               "0 R /Fit]\r\n/PageLayout /SinglePage\r\n>>\r\nendobj",
                               "xref\r\n0 10\r\n0000000000 65535 f\r\n",
                               "trailer\r\n<< /Size 10\r\n/Root 9 0 R\r\n/Info 1 0 R\r\n>>"};
    for (const char* e : esperados) {
        const auto q = b.find(e, p);
        ASSERT_NE(q, std::string::npos) << "missing or out of order: " << e;
        p = q;
    }
    // The bold font is the second resource; every object is followed by an empty line.
    EXPECT_THAT(b, HasSubstr("/F2 12.00 Tf\r\n(Hola) Tj\r\n"));
    EXPECT_THAT(b, HasSubstr("endobj\r\n\r\n5 0 obj"));
    EXPECT_EQ(b.substr(b.size() - 7), "%%EOF\r\n");
    // The stream length object holds the exact byte count of the content.
    const auto ini = b.find("stream\r\n") + 8;
    const auto fin = b.find("endstream", ini);
    EXPECT_THAT(b, HasSubstr("3 0 obj\r\n" + std::to_string(fin - ini) + "\r\nendobj"));
    comprobarFichero(ruta("uno.pdf"));
}

// The program folder comes from the caller: the writer scans its AFM files on creation and
// looks nothing up itself (not the environment's program folder either).
TEST_F(DocumentoPdf, LaCarpetaDelProgramaLaDaQuienLlama) {
    const std::string programa = ruta("programa");
    std::filesystem::create_directory(programa);
    std::filesystem::copy_file(ayudas::carpetaFuentes() + "/Courier.afm",
                               programa + "/Courier.afm");
    ::setenv("ENVIOQVR_RUTA", ayudas::carpetaFuentes().c_str(), 1);
    qtxPDF pdf(programa);
    ::unsetenv("ENVIOQVR_RUTA");
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("a", "Courier", 1000), 600);
    EXPECT_THROW(pdf.PDFGetStringWidth("a", "Helvetica", 1000), std::system_error);
    const std::string b = documento(pdf, "programa.pdf", [](qtxPDF&) {});
    EXPECT_EQ(contar(b, "/BaseFont /"), 1);
    EXPECT_THAT(b, HasSubstr("/BaseFont /Courier\r\n"));
    comprobarFichero(ruta("programa.pdf"));
}

TEST_F(DocumentoPdf, AcentosYEuroSalenComoWindows1252) {
    Escritor e;
    e.pdf.PDFTitle("Documento de Cesión (copia)");
    e.pdf.PDFAuthor("Criador \\ Año");
    e.pdf.PDFFileName(ruta("acentos.pdf"));
    e.pdf.PDFBeginDoc();
    e.pdf.PDFSetFont(0, 12, 0);
    e.pdf.PDFTextOut("Hoja de Cesión", 50, 100);
    e.pdf.PDFTextOut("Año 2010, ñandú", 50, 130);
    e.pdf.PDFSetBorder(1);
    e.pdf.PDFCell("Precio: 12 €", 50, 160, 200, 20);
    // Text that already is Windows-1252 passes unchanged; a character without a code is "?".
    e.pdf.PDFTextOut("Cesi\xF3n antigua", 50, 200);
    e.pdf.PDFTextOut("Gödel – Erdős", 50, 220);
    e.pdf.PDFEndDoc();

    const std::string b = ayudas::leer(ruta("acentos.pdf"));
    EXPECT_THAT(b, HasSubstr("(Hoja de Cesi\xF3n) Tj"));
    EXPECT_THAT(b, HasSubstr("(A\xF1o 2010, \xF1\x61nd\xFA) Tj"));
    EXPECT_THAT(b, HasSubstr("(Precio: 12 \x80) Tj"));
    EXPECT_THAT(b, HasSubstr("(Cesi\xF3n antigua) Tj"));
    EXPECT_THAT(b, HasSubstr("(G\xF6\x64\x65l \x96 Erd?s) Tj"));
    // Document information is escaped, so parentheses and backslashes do not break the file.
    EXPECT_THAT(b, HasSubstr("/Title (Documento de Cesi\xF3n \\(copia\\))"));
    EXPECT_THAT(b, HasSubstr("/Author (Criador \\\\ A\xF1o)"));
    comprobarFichero(ruta("acentos.pdf"));

    const std::string texto = ayudas::pdftotext(ruta("acentos.pdf"));
    EXPECT_THAT(texto, HasSubstr("Hoja de Cesión"));
    EXPECT_THAT(texto, HasSubstr("Año 2010, ñandú"));
    EXPECT_THAT(texto, HasSubstr("Precio: 12 €"));
    const std::string info = ayudas::pdfinfo(ruta("acentos.pdf"));
    EXPECT_THAT(info, HasSubstr("Title:           Documento de Cesión (copia)"));
    EXPECT_THAT(info, HasSubstr("Author:          Criador \\ Año"));
    EXPECT_THAT(info, HasSubstr("Page size:       595.28 x 841.89 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("PDF version:     1.3"));
    EXPECT_TRUE(e.avisos.empty());
}

TEST_F(DocumentoPdf, AnchosDeLasFuentesPorCodigoWinAnsi) {
    Escritor e;
    struct Caso {
        const char* texto;
        const char* fuente;
        double ancho;
    };
    const Caso casos[] = {
        {"a", "Helvetica", 556}, {" ", "Helvetica", 278},    {"W", "Helvetica", 944},
        {"'", "Helvetica", 191}, {"€", "Helvetica", 556},    {"ñ", "Helvetica", 556},
        {"aa", "Courier", 1200}, {"a", "Times-Italic", 500}, {"Año", "Helvetica-Bold", 1944}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(e.pdf.PDFGetStringWidth(c.texto, c.fuente, 1000), c.ancho)
            << c.texto << " " << c.fuente;
    // Size 10: a width of 556 units is 5.56 points; the current font when no name is given.
    e.pdf.PDFSetFont(0, 10, 0);
    EXPECT_DOUBLE_EQ(e.pdf.PDFGetStringWidth("a", "", 10), 5.56);
    // A font without a metric file is an error for the caller, not a silent zero.
    EXPECT_THROW(e.pdf.PDFGetStringWidth("a", "NoExiste", 10), std::system_error);
}

TEST_F(DocumentoPdf, NombresDeFuentePorFamiliaYEstilo) {
    struct Caso {
        int fuente, estilo;
        const char* nombre;
    };
    const Caso casos[] = {{2, 12, "Times-BoldItalic"}, {0, 1, "Helvetica-Oblique"},
                          {2, 1, "Times-Italic"},      {2, 0, "Times-Roman"},
                          {1, 2, "Courier-Bold"},      {0, 21, "Helvetica-BoldOblique"},
                          {4, 0, "ZapfDingbats"},      {9, 0, "Times-Roman"}};
    for (const auto& c : casos) {
        Escritor e;
        const std::string b = documento(e.pdf, "f.pdf", [&](qtxPDF& p) {
            p.PDFSetFont(c.fuente, 11, c.estilo);
            p.PDFTextOut("x", 10, 10);
        });
        // The resource named in the text is the font object of that base font.
        const auto tf = b.find(" 11.00 Tf");
        ASSERT_NE(tf, std::string::npos);
        const std::string recurso = b.substr(b.rfind("/F", tf) + 2, tf - b.rfind("/F", tf) - 2);
        EXPECT_THAT(b, HasSubstr("/Name /F" + recurso + "\r\n/BaseFont /" + c.nombre + "\r\n"))
            << c.fuente << "," << c.estilo;
        comprobarFichero(ruta("f.pdf"));
    }
}

TEST_F(DocumentoPdf, TextoEscapadoYPosicion) {
    Escritor e;
    const std::string b = documento(e.pdf, "t.pdf", [](qtxPDF& p) {
        p.PDFSetFont(0, 10, 0);
        p.PDFSetLeftMargin(5);
        p.PDFTextOut("a\\b(c)", 20, 30);
    });
    EXPECT_THAT(b, HasSubstr("q 0 g \r\n%DEBUT_TEXT/%\r\nBT\r\n25.00 811.89 Td\r\n/F5 10.00 Tf\r\n"
                             "(a\\\\b\\(c\\)) Tj\r\nET\r\nQ\r\n%FIN_TEXT/%\r\n"));
    // The next default position follows the text: its width on x, its size on y. The widths of
    // the Helvetica metric file, a 556 \\ 278 b 556 ( 333 c 500 ) 333, add up to 2556 units: 25.56
    // points at size 10, so x is 20 + 25.56, rounded.
    EXPECT_EQ(e.pdf.PDFGetX(), 46);
    EXPECT_EQ(e.pdf.PDFGetY(), 40);
    comprobarFichero(ruta("t.pdf"));
    // The reader measures the same width on the page: the text starts at 20 + the margin of 5.
    const auto caja =
        ayudas::ejecutar("pdftotext", {"-bbox", QString::fromStdString(ruta("t.pdf")), "-"});
    EXPECT_THAT(caja.texto, HasSubstr("xMin=\"25.000000\" yMin=")) << caja.texto;
    EXPECT_THAT(caja.texto, HasSubstr("xMax=\"50.560000\"")) << caja.texto;
}

// Drawing calls and the operators they must leave in the page content, each case in a file of its
// own that also passes the file checks.
TEST_F(DocumentoPdf, OperadoresDeTextosYCeldas) {
    struct Caso {
        const char* nombre;
        int unidad; // 0 points, 2 centimetres
        std::function<void(qtxPDF&)> dibujar;
        std::vector<std::string> contiene;
        std::vector<std::pair<std::string, int>> veces; // a text and how often it appears
    };
    const Caso casos[] = {
        // Underline after the text: the width of "ab" at 10 points is 11.12, the thickness
        // -0.002 of it; only the first text is underlined.
        {"subrayado.pdf",
         0,
         [](qtxPDF& p) {
             p.PDFSetFont(0, 10, 3);
             p.PDFTextOut("ab", 100, 100);
             p.PDFTextOut("cd", 100, 120);
         },
         {"(ab) Tj\r\nET\r\n101.00 ", " 11.12 -0.02 re f\r\nQ\r\n"},
         {{" re f\r\n", 1}}},
        // Rotation applies to the next text only.
        {"rotacion.pdf",
         0,
         [](qtxPDF& p) {
             p.PDFSetFont(0, 10, 0);
             p.PDFSetRotation(90);
             p.PDFTextOut("girado", 100, 100);
             p.PDFTextOut("recto", 100, 200);
         },
         {"BT\r\n0.00000 1.00000 -1.00000 0.00000 100.00 741.89 Tm\r\n",
          "BT\r\n101.00 641.89 Td\r\n"},
         {}},
        // A cell over several lines: T on the first line only, B on the last only, L and R on
        // every line.
        {"varias.pdf",
         0,
         [](qtxPDF& p) {
             p.PDFSetFont(0, 12, 0);
             p.PDFSetBorder("LTB");
             p.PDFCell("aaaaa aaaaa aaaaa", 100, 100, 100, 20);
         },
         {"100.00 741.89 m 100.00 721.89 l S\r100.00 741.89 m 200.00 741.89 l S \r\r\n",
          "100.00 721.89 m 100.00 701.89 l S\r100.00 701.89 m 200.00 701.89 l S \r\r\n"},
         {{"m 200.00 721.89 l S", 0}}},
        // The cell's box and lines start at its x in every unit: the cell margin (points) is
        // never taken from a position in user units (it put them 3 cm to the left at the
        // centimetre unit). 2 cm = 56.69 points; the page is 841.89 high. No box and no line
        // starts 3 cm left of the cell.
        {"cm.pdf",
         2,
         [](qtxPDF& p) {
             p.PDFSetFont(0, 10, 0);
             p.PDFSetBorder(1);
             p.PDFCell("Celda", 2, 2, 5, 1);
             p.PDFSetBorder("LT");
             p.PDFCell("aaaaa aaaaa aaaaa aaaaa aaaaa", 2, 4, 3, 1);
         },
         {"56.69 785.20 141.73 -28.35 re S", "56.69 728.50 m 56.69 700.16 l S"},
         {{"\n-28.35 ", 0}, {"\r-28.35 ", 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escritor e;
        e.pdf.PDFSetUnit(c.unidad);
        const std::string b = documento(e.pdf, c.nombre, c.dibujar);
        for (const std::string& t : c.contiene)
            EXPECT_THAT(b, HasSubstr(t));
        for (const auto& [t, n] : c.veces)
            EXPECT_EQ(contar(b, t), n) << t;
        comprobarFichero(ruta(c.nombre));
    }
}

TEST_F(DocumentoPdf, ColoresPorNumeroTextoOTrio) {
    Escritor e;
    e.pdf.PDFSetTextColor(255L);
    EXPECT_EQ(e.pdf.PDFGetTextColor(), "1.000 0.000 0.000 rg");
    e.pdf.PDFSetTextColor("#00FF00");
    EXPECT_EQ(e.pdf.PDFGetTextColor(), "0.000 1.000 0.000 rg");
    e.pdf.PDFSetTextColor("#FF");
    EXPECT_EQ(e.pdf.PDFGetTextColor(), "0.000 0.000 1.000 rg");
    e.pdf.PDFSetLineColor(0, 0, 255);
    EXPECT_EQ(e.pdf.PDFGetLineColor(), "0.000 0.000 1.000 RG");
    e.pdf.PDFSetDrawColor(16711680L);
    EXPECT_EQ(e.pdf.PDFGetDrawColor(), "0.000 0.000 1.000 rg");
    EXPECT_TRUE(e.avisos.empty());
}

// Every warning: title, text and the fallback it leaves.
TEST_F(DocumentoPdf, AvisosConSuTituloTextoYValorDeRepuesto) {
    struct Caso {
        std::function<void(qtxPDF&)> llamada;
        const char* titulo;
        const char* texto;
        std::function<bool(qtxPDF&)> repuesto;
    };
    const Caso casos[] = {
        {[](qtxPDF& p) { p.PDFSetUnit(7); }, "Error in measurement unit - qtxPDF 1.0",
         "Incorrect Unit of Measure : 7.\r\nUsing centimeter ",
         [](qtxPDF& p) { return p.PDFGetUnit() == "cm"; }},
        {[](qtxPDF& p) { p.PDFFormatPage(9); }, "Format Page - qtxPDF 1.0",
         "Format page set incorrectly : 9.\r\nFormat page set to A4.",
         [](qtxPDF& p) { return p.PDFGetPageWidth() == 595.28; }},
        {[](qtxPDF& p) { p.PDFFormatPage(std::string("99")); }, "Format Page - qtxPDF 1.0",
         "Format page set incorrectly : 99.\r\nFormat page set to A4.",
         [](qtxPDF& p) { return p.PDFGetPageWidth() == 595.28; }},
        {[](qtxPDF& p) { p.PDFFormatPage(std::string("-7")); }, "Format Page - qtxPDF 1.0",
         "Format page set incorrectly : -7.\r\nFormat page set to A4.",
         [](qtxPDF& p) { return p.PDFGetPageWidth() == 595.28; }},
        {[](qtxPDF& p) { p.PDFFormatPage(std::string("grande")); }, "Format Page - qtxPDF 1.0",
         "Format page set incorrectly : grande.\r\nFormat page set to A4",
         [](qtxPDF& p) { return p.PDFGetPageHeight() == 841.89; }},
        {[](qtxPDF& p) { p.PDFOrientation(5); }, "Error in orientation - qtxPDF 1.0",
         "Orientation set incorrectly: 5.\r\nOrientation set to portrait.",
         [](qtxPDF& p) { return p.PDFGetPageWidth() == 595; }},
        {[](qtxPDF& p) { p.PDFSetFont(8, 10, 0); }, "Font name - qtxPDF 1.0",
         "Font name set incorrectly : 8.\r\nFont set to Times New Roman.",
         [](qtxPDF& p) { return p.PDFGetStringWidth("a", "", 1000) == 444; }},
        {[](qtxPDF& p) { p.PDFSetAlignement(4); }, "Alignment - qtxPDF 1.0",
         "Invalid alignment set. : 4.\r\nUsing left alignment.",
         [](qtxPDF& p) { return p.PDFGetAlignement() == "Left"; }},
        {[](qtxPDF& p) { p.PDFSetLayoutMode(4); }, "Layout Mode - qtxPDF 1.0",
         "Layout incorrect : 4.\r\nLayout will be set to simple single page.",
         [](qtxPDF& p) { return p.PDFGetLayoutMode() == 0; }},
        {[](qtxPDF& p) { p.PDFSetZoomMode(std::string("mucho")); }, "Zoom Mode - qtxPDF 1.0",
         "Incorrect Zoom Mode : mucho.\r\nFocus will be set to full-page zoom",
         [](qtxPDF& p) { return p.PDFGetZoomMode() == 0; }},
        {[](qtxPDF& p) { p.PDFSetTextColor("rojo"); }, "Text Color qtxPDF 1.0",
         "Invalid HTMl color setrojo.\r\nSet color to  black.",
         [](qtxPDF& p) { return p.PDFGetTextColor() == "0.000 0.000 0.000 rg"; }},
        {[](qtxPDF& p) { p.PDFSetLineColor("azul"); }, "Line Color - qtxPDF 1.0",
         "Invalid line color set azul.\r\nSetting line color to black.",
         [](qtxPDF& p) { return p.PDFGetLineColor() == "0.000 0.000 0.000 RG"; }},
        {[](qtxPDF& p) { p.PDFSetDrawColor("verde"); }, "Draw Color - qtxPDF 1.0",
         "Invalid Draw Color set verde.\r\nUsing black.",
         [](qtxPDF& p) { return p.PDFGetDrawColor() == "0.000 0.000 0.000 rg"; }},
        {[](qtxPDF& p) { p.PDFSetDrawMode(3); }, "Object Rectangle - qtxPDF 1.0",
         "Draw Mode set incorrectly : 3.\r\nDraw mode set to normal", nullptr},
        {[](qtxPDF& p) { p.PDFSetLineStyle(4); }, "Line Style - qtxPDF 1.0",
         "Line style set incorrectly : 4.\r\nLine style set to solid.", nullptr},
    };
    for (const auto& c : casos) {
        Escritor e;
        c.llamada(e.pdf);
        ASSERT_EQ(e.avisos.size(), 1u) << c.titulo;
        EXPECT_EQ(e.avisos[0].first, c.titulo);
        EXPECT_EQ(e.avisos[0].second, c.texto);
        if (c.repuesto) {
            EXPECT_TRUE(c.repuesto(e.pdf)) << c.titulo;
        }
    }
}

TEST_F(DocumentoPdf, UnidadesYMargenes) {
    qtxPDF pdf;
    EXPECT_EQ(pdf.PDFGetUnit(), "cm");
    EXPECT_EQ(pdf.PDFGetCellMargin(), 3);
    pdf.PDFSetUnit(1);
    EXPECT_EQ(pdf.PDFGetUnit(), "mm");
    pdf.PDFSetUnit(0);
    EXPECT_EQ(pdf.PDFGetUnit(), "pt");
    pdf.PDFSetMargins(10, 20, -1, -1);
    EXPECT_EQ(pdf.PDFGetRightMargin(), 10);
    EXPECT_EQ(pdf.PDFGetBottomMargin(), 20);
    pdf.PDFSetLeftMargin(7.6);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 8);
    pdf.PDFSetAlignement(0);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Center");
    pdf.PDFSetAlignement(3);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
}

TEST_F(DocumentoPdf, OrientacionRedondeaYGira) {
    Escritor e;
    e.pdf.PDFOrientation(0);
    EXPECT_EQ(e.pdf.PDFGetPageWidth(), 842);
    EXPECT_EQ(e.pdf.PDFGetPageHeight(), 595);
    e.pdf.PDFPageWidth(595.28);
    e.pdf.PDFPageHeight(841.89);
    e.pdf.PDFOrientation(1);
    EXPECT_EQ(e.pdf.PDFGetPageWidth(), 595);
    EXPECT_EQ(e.pdf.PDFGetPageHeight(), 842);
}

// Each page keeps the size set for it; sizes set after PDFEndPage apply to the next page.
TEST_F(DocumentoPdf, VariasPaginasConTamanosDistintos) {
    Escritor e;
    e.pdf.PDFFileName(ruta("p.pdf"));
    e.pdf.PDFFormatPage(0);
    e.pdf.PDFOrientation(1);
    e.pdf.PDFBeginDoc();
    e.pdf.PDFSetFont(0, 10, 0);
    e.pdf.PDFTextOut("uno", 10, 10);
    e.pdf.PDFEndPage();
    e.pdf.PDFOrientation(0);
    e.pdf.PDFNewPage();
    e.pdf.PDFTextOut("dos", 10, 10);
    e.pdf.PDFEndPage();
    e.pdf.PDFFormatPage(std::string("300,400"));
    e.pdf.PDFNewPage();
    e.pdf.PDFTextOut("tres", 10, 10);
    e.pdf.PDFEndDoc();
    EXPECT_EQ(e.pdf.PDFNbPage(), 3);
    EXPECT_EQ(e.pdf.PDFPageNumber(), 3);
    comprobarFichero(ruta("p.pdf"));
    EXPECT_THAT(ayudas::pdfinfo(ruta("p.pdf"), 1), HasSubstr("595 x 842 pts"));
    EXPECT_THAT(ayudas::pdfinfo(ruta("p.pdf"), 2), HasSubstr("842 x 595 pts"));
    EXPECT_THAT(ayudas::pdfinfo(ruta("p.pdf"), 3), HasSubstr("300 x 400 pts"));
    const std::string texto = ayudas::pdftotext(ruta("p.pdf"));
    EXPECT_THAT(texto, HasSubstr("uno"));
    EXPECT_THAT(texto, HasSubstr("tres"));
    // Page 2's content starts with the object marker; its length object is bracketed too.
    const std::string b = ayudas::leer(ruta("p.pdf"));
    EXPECT_THAT(b, HasSubstr("4 0 obj\r\n<< /Length 5 0 R\r\n >>\r\nstream\r\n%DEBUT_OBJ/%\r\n"));
    EXPECT_THAT(b, HasSubstr("endobj\r\n%FIN_OBJ/%\r\n\r\n%DEBUT_OBJ/%\r\n3 0 obj\r\n"));
}

TEST_F(DocumentoPdf, CeldaPartePorElUltimoBlancoOPorElCaracter) {
    Escritor e;
    const std::string b = documento(e.pdf, "c.pdf", [](qtxPDF& p) {
        p.PDFSetFont(0, 12, 0);
        // Width 100, cell margin 3: a line ends when its rounded width passes (100-6)*10/12.
        p.PDFCell("aaaaa aaaaa aaaaa", 100, 100, 100, 20);
        p.PDFCell("aaaaaaaaaaaaaaa", 100, 200, 100, 20);
    });
    EXPECT_THAT(b, HasSubstr("(aaaaa aaaaa) Tj"));
    EXPECT_THAT(b, HasSubstr("(aaaaa) Tj"));
    EXPECT_THAT(b, HasSubstr("(aaaaaaaaaaa) Tj"));
    EXPECT_THAT(b, HasSubstr("(aaaa) Tj"));
    EXPECT_EQ(contar(b, ") Tj"), 4);
    // Every line starts at the cell's x (text two cell margins in), however it was cut; each
    // line one cell height below the previous.
    EXPECT_THAT(b, HasSubstr("106.00 " + std::string("728.29") + " Td\r\n(aaaaa aaaaa) Tj"));
    EXPECT_THAT(b, HasSubstr("106.00 708.29 Td\r\n(aaaaa) Tj"));
    EXPECT_THAT(b, HasSubstr("106.00 628.29 Td\r\n(aaaaaaaaaaa) Tj"));
    EXPECT_EQ(e.pdf.PDFGetY(), 240);
    comprobarFichero(ruta("c.pdf"));
}

TEST_F(DocumentoPdf, CeldaConBordesAlineacionYRelleno) {
    Escritor e;
    const std::string b = documento(e.pdf, "b.pdf", [](qtxPDF& p) {
        p.PDFSetFont(0, 10, 0);
        p.PDFSetBorder(1);
        p.PDFSetAlignement(2);
        p.PDFCell("Derecha", 50, 50, 200, 20);
        // After a cell the border is "0" again.
        p.PDFSetAlignement(0);
        p.PDFCell("Centro", 50, 100, 200, 20);
        p.PDFSetBorder("LB");
        p.PDFSetFill(true);
        p.PDFSetAlignement(3);
        p.PDFCell("dos palabras", 50, 150, 200, 20);
    });
    EXPECT_THAT(b, HasSubstr("50.00 791.89 200.00 -20.00 re S\r\r\n"));
    EXPECT_EQ(contar(b, " re S\r"), 1);
    EXPECT_THAT(b, HasSubstr("50.00 691.89 200.00 -20.00 re f\r50.00 691.89 m 50.00 671.89 l S\r"
                             "50.00 671.89 m 250.00 671.89 l S \r\r\n"));
    // Right alignment: 200 - 3 - the rounded text width; centred: half the free width.
    EXPECT_DOUBLE_EQ(e.pdf.PDFGetStringWidth("Derecha", "Helvetica", 10), 37.79);
    EXPECT_THAT(b, HasSubstr("209.00 778.89 Td\r\n(Derecha) Tj"));
    EXPECT_THAT(b, HasSubstr(" Tw\r\n"));
    EXPECT_THAT(b, HasSubstr("0 Tw\r\n%FIN_CELL/%"));
    comprobarFichero(ruta("b.pdf"));
    const std::string texto = ayudas::pdftotext(ruta("b.pdf"));
    EXPECT_THAT(texto, HasSubstr("Derecha"));
    EXPECT_THAT(texto, HasSubstr("Centro"));
}

TEST_F(DocumentoPdf, AjustesDelVisor) {
    Escritor e;
    e.pdf.PDFSetZoomMode(150);
    e.pdf.PDFSetLayoutMode(2);
    e.pdf.PDFUseThumbs(true);
    e.pdf.PDFSetViewerPreferences(62);
    const std::string b = documento(e.pdf, "v.pdf", [](qtxPDF&) {});
    EXPECT_THAT(b, HasSubstr("/OpenAction ["));
    EXPECT_THAT(b, HasSubstr(" 0 R /XYZ null null 1.50]\r\n/PageLayout /TwoColumnLeft\r\n"
                             "/PageMode /UseThumbs\r\n/ViewerPreferences<<\r\n/HideMenubar true\r\n"
                             "/DisplayDocTitle true\r\n>>\r\n>>\r\nendobj"));
    comprobarFichero(ruta("v.pdf"));
}

TEST_F(DocumentoPdf, ConfirmacionYFicheroQueNoSePuedeCrear) {
    Escritor e;
    std::vector<std::string> notas;
    e.pdf.EstablecerConfirmacion(
        [&](const std::string& t, const std::string& x) { notas.push_back(t + "|" + x); });
    e.pdf.PDFConfirm(true);
    e.pdf.PDFFileName(ruta("ok.pdf"));
    EXPECT_EQ(e.pdf.PDFGetFileName(), ruta("ok.pdf"));
    e.pdf.PDFBeginDoc();
    e.pdf.PDFEndDoc();
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_EQ(notas[0], "Generated PDF file - qtxPDF 1.0|PDF file generated.");

    // The error reaches the caller; the writer can still be driven without crashing.
    Escritor f;
    EXPECT_THROW(f.pdf.PDFFileName(ruta("no/existe/x.pdf")), std::system_error);
    f.pdf.PDFBeginDoc();
    f.pdf.PDFTextOut("nada", 10, 10);
    f.pdf.PDFEndDoc();
    EXPECT_FALSE(std::filesystem::exists(ruta("no/existe/x.pdf")));
}

// Guards of this writer: a font missing from the file's list uses /F1 (never an undefined /F0),
// the position advances in user units, and thumbnails with outlines give one /PageMode.
TEST_F(DocumentoPdf, FuenteFueraDeLaListaPosicionEnMilimetrosYUnSoloPageMode) {
    const std::string fuentes = ruta("solo");
    std::filesystem::create_directory(fuentes);
    std::filesystem::copy_file(ayudas::carpetaFuentes() + "/Times-Roman.afm",
                               fuentes + "/Times-Roman.afm");
    qtxPDF pdf;
    pdf.PDFLoadAfm(fuentes);
    pdf.PDFPathConfiguration(ayudas::carpetaFuentes());
    pdf.PDFSetUnit(1);
    pdf.PDFUseThumbs(true);
    pdf.PDFUseOutlines(true);
    pdf.PDFFileName(ruta("mm.pdf"));
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(1, 10, 0);
    pdf.PDFTextOut("Courier", 10, 10);
    // 10 points are 3.53 mm: the next line starts below, not 10 mm further down.
    EXPECT_EQ(pdf.PDFGetY(), 14);
    EXPECT_EQ(pdf.PDFGetX(), 25); // 10 mm and 7 characters of 6 points (42 points, 14.8 mm)
    pdf.PDFSetBookmark("uno", 0, 10);
    pdf.PDFSetBookmark("salta un nivel", 2, 20);
    pdf.PDFEndDoc();
    const std::string b = ayudas::leer(ruta("mm.pdf"));
    EXPECT_THAT(b, HasSubstr("/F1 10.00 Tf\r\n(Courier) Tj"));
    EXPECT_THAT(b, Not(HasSubstr("/F0 ")));
    EXPECT_EQ(contar(b, "/PageMode"), 1);
    EXPECT_THAT(b, HasSubstr("/PageMode /UseOutlines"));
    comprobarFichero(ruta("mm.pdf"));
}

} // namespace

namespace {

// ISO A5 is 148 x 210 mm.
TEST_F(DocumentoPdf, FormatoA5) {
    Escritor e;
    e.pdf.PDFFormatPage(2);
    EXPECT_DOUBLE_EQ(e.pdf.PDFGetPageWidth(), 419.53);
    EXPECT_DOUBLE_EQ(e.pdf.PDFGetPageHeight(), 595.28);
    EXPECT_TRUE(e.avisos.empty());
}

// A full disk: every write is checked, the failure reaches the caller and no truncated PDF is
// left behind (nor any confirmation given).
TEST_F(DocumentoPdf, DispositivoLlenoDaErrorSinConfirmar) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is not available";
    Escritor e;
    int confirmaciones = 0;
    e.pdf.EstablecerConfirmacion([&](const std::string&, const std::string&) { ++confirmaciones; });
    e.pdf.PDFConfirm(true);
    e.pdf.PDFFileName("/dev/full");
    e.pdf.PDFBeginDoc();
    e.pdf.PDFSetFont(0, 12, 0);
    e.pdf.PDFTextOut("Hola", 10, 20);
    try {
        e.pdf.PDFEndDoc();
        ADD_FAILURE() << "the failed document was reported as written";
    } catch (const std::system_error& err) {
        EXPECT_EQ(err.code().value(), ENOSPC);
    }
    EXPECT_EQ(confirmaciones, 0);
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}

namespace {
// A tmpfs of a few pages, mounted for one test (root only) and unmounted at its end.
class DiscoPequeno : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string punto;
    bool montado = false;
    void SetUp() override {
        punto = dir.filePath("disco").toStdString();
        std::filesystem::create_directory(punto);
        const auto r = ayudas::ejecutar(
            "mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", QString::fromStdString(punto)});
        montado = r.codigo == 0;
        if (!montado)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << r.texto;
    }
    void TearDown() override {
        if (montado)
            ayudas::ejecutar("umount", {QString::fromStdString(punto)});
    }
};
} // namespace

TEST_F(DiscoPequeno, ElDocumentoQueNoCabeSeBorra) {
    const std::string pdf = punto + "/grande.pdf";
    Escritor e;
    e.pdf.PDFFileName(pdf);
    e.pdf.PDFBeginDoc();
    e.pdf.PDFSetFont(0, 8, 0);
    for (int pagina = 0; pagina < 20; ++pagina) {
        for (int l = 0; l < 60; ++l)
            e.pdf.PDFTextOut("Una linea de texto que ocupa sitio en la pagina", 20, 20 + 12 * l);
        e.pdf.PDFNewPage();
    }
    try {
        e.pdf.PDFEndDoc();
        ADD_FAILURE() << "the failed document was reported as written";
    } catch (const std::system_error& err) {
        EXPECT_EQ(err.code().value(), ENOSPC);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "the partial file is removed";
    // A document that fits is written as always.
    Escritor f;
    f.pdf.PDFFileName(punto + "/corto.pdf");
    f.pdf.PDFBeginDoc();
    f.pdf.PDFTextOut("Hola", 10, 20);
    f.pdf.PDFEndDoc();
    EXPECT_EQ(ayudas::qpdfCheck(punto + "/corto.pdf").codigo, 0);
}

// Metric files found by fuzzing: a width out of any sensible range (1e+83, or one whose product
// with the size does not fit an int) refuses the file as a missing one would be; sane extremes
// still measure.
TEST_F(DocumentoPdf, MetricasFueraDeRangoSeRechazan) {
    struct Caso {
        const char* ancho;
        bool valido;
    } casos[] = {
        {"1e+83", false}, {"2000000000", false}, {"-5", false}, {"10001", false}, {"nan", false},
        {"inf", false},   {"10000", true},       {"0", true},   {"556", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        const std::string carpeta = ruta("afm") + c.ancho;
        std::filesystem::create_directory(carpeta);
        ayudas::escribir(carpeta + "/Prueba.afm",
                         std::string("StartFontMetrics 4.1\nFontName Prueba\nStartCharMetrics 2\n"
                                     "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;\nC 65 ; WX ") +
                             c.ancho + " ; N A ; B 0 0 600 700 ;\nEndCharMetrics\n");
        qtxPDF pdf;
        pdf.PDFLoadAfm(carpeta);
        pdf.PDFSetUnit(0);
        if (!c.valido) {
            EXPECT_THROW(pdf.PDFGetStringWidth("A", "Prueba", 255), std::system_error);
            continue;
        }
        EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A", "Prueba", 1000), std::atof(c.ancho));
        // The cell-breaking loop measures in the file's only font.
        pdf.PDFFileName(carpeta + "/c.pdf");
        pdf.PDFBeginDoc();
        pdf.PDFCell(std::string(200, 'A'), 10, 10, 500, 20);
        pdf.PDFEndDoc();
        EXPECT_EQ(ayudas::qpdfCheck(carpeta + "/c.pdf").codigo, 0);
    }
}

// The finished file goes to the viewer the program gives, once, and only when asked for and
// written whole.
TEST(VerPdf, ElDocumentoTerminadoVaAlVisorDado) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    struct Caso {
        bool ver;
        std::string fichero;
        std::vector<std::string> esperados;
    };
    const bool hayFull = std::filesystem::exists("/dev/full");
    std::vector<Caso> casos = {{true, base + "/doc.pdf", {base + "/doc.pdf"}},
                               {false, base + "/otro.pdf", {}}};
    if (hayFull)
        casos.push_back({true, "/dev/full", {}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        std::vector<std::string> mostrados;
        Escritor e;
        e.pdf.EstablecerVisor([&](const std::string& ruta) { mostrados.push_back(ruta); });
        e.pdf.PDFView(c.ver);
        e.pdf.PDFFileName(c.fichero);
        e.pdf.PDFBeginDoc();
        try {
            e.pdf.PDFEndDoc();
        } catch (const std::system_error&) {
        }
        EXPECT_EQ(mostrados, c.esperados);
    }
}

// Without a viewer the writer starts nothing, not even a reader program lying below the
// program folder. Run in a child process, which has no other children to confuse the count.
TEST(VerPdf, SinVisorNoSeArrancaNingunPrograma) {
    QTemporaryDir programa;
    const std::string base = programa.path().toStdString();
    std::filesystem::create_directories(base + "/Lector/bin");
    const std::string lector = base + "/Lector/bin/AcroRd32.exe";
    ayudas::escribir(lector, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(lector, std::filesystem::perms::owner_all);
    std::fflush(nullptr);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        {
            qtxPDF pdf(base); // the program folder holds the reader program
            pdf.PDFLoadAfm(ayudas::carpetaFuentes());
            pdf.PDFView(true);
            pdf.PDFFileName(base + "/doc.pdf");
            pdf.PDFBeginDoc();
            pdf.PDFEndDoc();
        }
        // No child of this process exists, running or ended.
        int estado = 0;
        const bool ninguno = ::waitpid(-1, &estado, WNOHANG) == -1 && errno == ECHILD;
        ::_exit(ninguno ? 0 : 3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the writer started a program";
    EXPECT_TRUE(std::filesystem::exists(base + "/doc.pdf"));
}

} // namespace
