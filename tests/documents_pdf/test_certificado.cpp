// The cession certificate, checked in the written file with qpdf and poppler.

#include "documents/certificado.h"
#include "herramientas.h"
#include "mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace herramientas;

namespace {

// Converts the tests' top-down y values into PDF's bottom-left origin: a line expected 21 points
// from the top has its Td at 842 − 21 = 821.
constexpr double kAlto = 842; // A4 portrait in points

// The font folder given to CreaCertificado, taken from the build directory named by KORA_BIN.
QString fuentes() {
    return qEnvironmentVariable("KORA_BIN") + QStringLiteral("/Fonts");
}

// A sheet with the sender, certificate and receiver fields filled. The values carry accents, an
// apostrophe and parentheses, so the text encoding and the escaping of PDF strings are both
// exercised.
HojaCertificado hojaCompleta() {
    HojaCertificado h;
    h.Pla[0] = "Pedro Ibáñez";
    h.Pla[1] = "12345678Z";
    h.Pla[2] = "C/ Mayor 1";
    h.Pla[4] = "Sevilla";
    h.Pla[5] = "Sevilla";
    h.Pla[6] = "955000000";
    // The sender's postcode. The expected column joins it to the town as "41001-Sevilla".
    h.Pla[23] = "41001";
    h.Hoc[0] = "que el ejemplar descrito ha nacido en mi criadero";
    h.Hoc[1] = "Canario Gloster";
    h.Hoc[3] = "Anilla 2026-ABC-12";
    h.Hoc[4] = "Nacido en 2026";
    h.Hoc[5] = "Se adjunta documentación";
    h.Sex = "Macho";
    h.Ces[7] = "María O'Brien";
    h.Ces[8] = "X1234567L";
    h.Ces[9] = "Av. (Sol) 3";
    h.Ces[10] = "Logroño";
    h.Ces[11] = "La Rioja";
    h.Ces[12] = "941000000";
    // The place of issue, with blanks around it. The expected closing line reads "en Sevilla a",
    // so the writer trims it.
    h.Ces[13] = "  Sevilla ";
    h.Ces[14] = "13";
    h.Ces[15] = "DICIEMBRE";
    h.Ces[16] = "2026";
    h.Ces[17] = "26001";
    return h;
}

// Writes one certificate into a temporary folder and keeps its text blocks in content order, which
// the tests index by position. The members are built before the constructor body runs, so the
// message recorder is already listening when CreaCertificado runs.
struct Escrito {
    QTemporaryDir dir;
    MensajesGrabadora mensajes;
    QString ruta;
    QList<Bloque> bloques;
    // The sheet is taken by value, so the image paths go on a copy. A default QSize is invalid,
    // which leaves out the logo or the photo. When a size is given, it is both the JPEG's pixel
    // size and the size stored on the sheet.
    explicit Escrito(HojaCertificado h, QSize logo = {}, QSize foto = {}) {
        ruta = dir.filePath("Documento cesión.pdf");
        if (logo.isValid()) {
            h.Logotipo = dir.filePath("logo.jpg");
            jpeg(h.Logotipo, logo.width(), logo.height());
            h.Logo = logo;
        }
        if (foto.isValid()) {
            // The photo name has a blank, an accent and an upper-case .JPG extension.
            h.Hoc[2] = dir.filePath("foto pájaro.JPG");
            jpeg(h.Hoc[2], foto.width(), foto.height());
            h.Foto = foto;
        }
        // The file is written first and then parsed back, so every expectation is checked against
        // the real output.
        CreaCertificado(h, ruta, fuentes());
        bloques = bloquesDeTexto(ruta);
    }
};

// Lines of text as poppler lays them out: top y, left and right x, in points from the top left.
QList<QList<double>> lineasPoppler(const QString& pdf) {
    // Groups poppler's word boxes into lines by their rounded yMin. Each line keeps its y, its
    // smallest xMin and its largest xMax. For example, words at yMin 745.2 and 744.8 both round to
    // 745 and merge into one line.
    const QString html = pdftotext(pdf, {QStringLiteral("-bbox")});
    static const QRegularExpression palabra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    QMap<int, QList<double>> porLinea;
    for (auto m = palabra.globalMatch(html); m.hasNext();) {
        const auto c = m.next();
        const double x0 = c.captured(1).toDouble(), x1 = c.captured(3).toDouble();
        const int y = qRound(c.captured(2).toDouble());
        auto it = porLinea.find(y);
        if (it == porLinea.end())
            porLinea.insert(y, {double(y), x0, x1});
        else
            *it = {double(y), std::min((*it)[1], x0), std::max((*it)[2], x1)};
    }
    // QMap keeps its keys in ascending order, so the lines come back from top to bottom.
    return porLinea.values();
}

// The text lines of the column: text, font, size and y from the top of the page.
struct Linea {
    const char* texto;
    const char* fuente;
    double tamano, y;
};

// Without a logo or photo, the column starts 21 points from the top at x 240.
TEST(Certificado, LineasFuentesYPosicionesSinLogoNiFoto) {
    Escrito e(hojaCompleta());
    // A fully filled sheet produces no message.
    EXPECT_TRUE(e.mensajes.mostrados.isEmpty());
    const Salida check = qpdfCheck(e.ruta);
    ASSERT_EQ(check.codigo, 0) << check.texto.toStdString();

    const char* b = "Helvetica-Bold";
    const char* n = "Helvetica";
    // Headings are bold 12 and details are Helvetica 10, 12 points apart, with 20 points before
    // each group (81→101, 211→231, 231→251). The sender's "D.N.I.: " has a colon, but the
    // receiver's "D.N.I. " does not. "CERTIFICO: " keeps its trailing blank.
    const Linea esperadas[] = {
        {"Pedro Ibáñez", b, 12, 21},
        {"D.N.I.: 12345678Z", n, 10, 33},
        {"Domicilio.: C/ Mayor 1", n, 10, 45},
        {"Localidad.: 41001-Sevilla", n, 10, 57},
        {"Provincia.: Sevilla", n, 10, 69},
        {"Telf.: 955000000", n, 10, 81},
        {"Por medio del Presente", n, 10, 101},
        {"CERTIFICO: ", b, 12, 113},
        {"que el ejemplar descrito ha nacido en mi criadero", n, 10, 128},
        {"VARIEDAD:", b, 12, 148},
        {"Canario Gloster", n, 10, 163},
        {"Anilla 2026-ABC-12", n, 10, 175},
        {"Nacido en 2026", n, 10, 187},
        {"Sexo de ejemplar: Macho", n, 10, 199},
        {"Se adjunta documentación", n, 10, 211},
        {"A:", b, 12, 231},
        {"María O'Brien", b, 12, 251},
        {"D.N.I. X1234567L", n, 10, 263},
        {"Domicilio.: Av. (Sol) 3", n, 10, 275},
        {"Localidad.: 26001-Logroño", n, 10, 287},
        {"Provincia.: La Rioja", n, 10, 299},
        {"Telf.: 941000000", n, 10, 311},
    };
    // The 22 column lines and then at least the 3 closing lines.
    ASSERT_GE(e.bloques.size(), int(std::size(esperadas)) + 3);
    for (int i = 0; i < int(std::size(esperadas)); ++i) {
        const Bloque& bl = e.bloques[i];
        const Linea& l = esperadas[i];
        EXPECT_EQ(bl.texto, QString::fromUtf8(l.texto)) << i;
        EXPECT_EQ(bl.fuente, l.fuente) << l.texto;
        EXPECT_DOUBLE_EQ(bl.tamano, l.tamano) << l.texto;
        // x 240 in the page's units; the writer adds its left margin of 1 point.
        EXPECT_DOUBLE_EQ(bl.x, 241) << l.texto;
        EXPECT_DOUBLE_EQ(bl.y, kAlto - l.y) << l.texto;
    }
    // The three closing lines, centred, in Helvetica 10, below the column.
    const QString cierre[] = {
        "Y para que así conste, a todos los efectos legales oportunos se extiende el presente",
        "Certificado de Cesión en Sevilla a 13 de DICIEMBRE Del 2026", "Pedro Ibáñez"};
    // The closing lines follow the column directly, as blocks 22 to 24.
    for (int i = 0; i < 3; ++i) {
        const Bloque& bl = e.bloques[int(std::size(esperadas)) + i];
        EXPECT_EQ(bl.texto, cierre[i]);
        EXPECT_EQ(bl.fuente, "Helvetica");
        // Cell of height 40 at y = 722 + 12·i: baseline 722 + 12·i + 20 + 3 from the top.
        EXPECT_DOUBLE_EQ(bl.y, kAlto - (722 + 12 * i + 23)) << i;
    }
    // Centred on the cell from x 1 to 566: poppler's word boxes of each closing line.
    const QList<QList<double>> lineas = lineasPoppler(e.ruta);
    int centradas = 0;
    for (const QList<double>& l : lineas) {
        if (l[0] < 700)
            continue;
        EXPECT_NEAR((l[1] + l[2]) / 2, 1 + 565.0 / 2, 3) << l[0];
        ++centradas;
    }
    // Exactly three poppler lines down there means each closing sentence stays on a single line.
    EXPECT_EQ(centradas, 3);
    // The plain extraction checks that the text decodes to the same Unicode strings.
    const QString texto = pdftotext(e.ruta);
    for (const QString& l : cierre)
        EXPECT_TRUE(texto.contains(l)) << l.toStdString();
    EXPECT_TRUE(texto.contains("Sexo de ejemplar: Macho"));
    EXPECT_TRUE(texto.contains("Localidad.: 26001-Logroño"));
}

// A sender name of only blanks drops the signature line. Below 700 from the top means Td y under
// 142, and only the two sentences remain.
TEST(Certificado, SinRemitenteSoloDosLineasDeCierre) {
    HojaCertificado h = hojaCompleta();
    h.Pla[0] = "   ";
    Escrito e(h);
    int cierre = 0;
    for (const Bloque& b : e.bloques)
        if (b.y < kAlto - 700)
            ++cierre;
    EXPECT_EQ(cierre, 2);
}

TEST(Certificado, LogoDe300PixelesYFotoApaisada) {
    // Worked layout: the logo at (1, 1) is 300 points high, so its cm y is 842 − 301 = 541. The
    // landscape photo is 200 wide and 200·300/400 = 150 high, placed 10 below the logo. The text
    // sits at 200 + 90, plus the 1-point margin, giving 291, and at 300 + 30 = 330.
    Escrito e(hojaCompleta(), QSize(400, 300), QSize(400, 300));
    ASSERT_EQ(qpdfCheck(e.ruta).codigo, 0);
    const QList<QList<double>> im = imagenes(e.ruta);
    ASSERT_EQ(im.size(), 2);
    // Logo at (1, 1), one pixel per point.
    EXPECT_EQ(im[0], (QList<double>{400, 300, 1, kAlto - 301}));
    // Photo at (80, 310), 200 points wide.
    EXPECT_EQ(im[1], (QList<double>{200, 150, 80, kAlto - (310 + 150)}));
    // Text at x 200 + 90 and y 330.
    EXPECT_DOUBLE_EQ(e.bloques[0].x, 291);
    EXPECT_DOUBLE_EQ(e.bloques[0].y, kAlto - 330);
}

// DisponerCertificado works from the stored sizes alone; the file names here do not exist. The
// text x is the photo width plus 90, and the width counts as 150 with no photo. Portrait photos
// are 150 high: 300×400 gives 112.5 wide and text at 202.5. Landscape and square photos are 200
// wide. A logo moves the photo to its height + 10 and the text to its height + 30.
TEST(Certificado, TamanosDeLaFoto) {
    struct Caso {
        QSize logo, foto;
        double fotoAncho, fotoAlto, fotoY, textoX, textoY;
    };
    // The fitted height of a 1190×200 logo squeezed into 593 points: 593·200/1190 ≈ 99.66.
    const double ancho = 593.0 * 200 / 1190; // a logo wider than the page is fitted to 593
    const Caso casos[] = {
        {{}, {}, 150, 0, 1, 240, 21},
        {{}, {300, 400}, 112.5, 150, 1, 202.5, 21}, // portrait: 150 high
        {{}, {400, 300}, 200, 150, 1, 290, 21},     // landscape: 200 wide
        {{}, {250, 250}, 200, 200, 1, 290, 21},     // square counts as landscape
        {{400, 300}, {}, 150, 0, 310, 240, 330},    // logo 300 pixels high
        {{1190, 200}, {600, 200}, 200, 200.0 / 3, ancho + 10, 290, ancho + 30},
    };
    for (const Caso& c : casos) {
        HojaCertificado h;
        if (c.logo.isValid()) {
            h.Logotipo = "logo.jpg";
            h.Logo = c.logo;
        }
        if (c.foto.isValid()) {
            h.Hoc[2] = "foto.jpg";
            h.Foto = c.foto;
        }
        const DisposicionCertificado d = DisponerCertificado(h);
        EXPECT_DOUBLE_EQ(d.fotoAncho, c.fotoAncho);
        EXPECT_DOUBLE_EQ(d.fotoAlto, c.fotoAlto);
        EXPECT_DOUBLE_EQ(d.fotoY, c.fotoY);
        EXPECT_DOUBLE_EQ(d.textoX, c.textoX);
        EXPECT_DOUBLE_EQ(d.textoY, c.textoY);
    }
}

TEST(Certificado, FotoVerticalYLogoAnchoEnElArchivo) {
    // The same wide logo and a portrait photo, measured in the file. The text x is 112.5 + 90 plus
    // the 1-point margin, which is 203.5. The 0.006 tolerance allows for the rounding of the
    // numbers written to the PDF.
    Escrito e(hojaCompleta(), QSize(1190, 200), QSize(300, 400));
    const QList<QList<double>> im = imagenes(e.ruta);
    ASSERT_EQ(im.size(), 2);
    const double alto = 593.0 * 200 / 1190;
    EXPECT_DOUBLE_EQ(im[0][0], 593);
    EXPECT_NEAR(im[0][1], alto, 0.006);
    EXPECT_NEAR(im[1][0], 112.5, 0.006);
    EXPECT_DOUBLE_EQ(im[1][1], 150);
    EXPECT_NEAR(im[1][3], kAlto - (alto + 10 + 150), 0.006);
    EXPECT_NEAR(e.bloques[0].x, 203.5, 0.006);
    EXPECT_NEAR(e.bloques[0].y, kAlto - (alto + 30), 0.006);
}

// 400 bytes of 'x' under a .jpg name, with size 0×0. Exactly one warning is expected, with the
// exclamation icon, naming the file. The PDF is still valid and keeps its text but places no
// image.
TEST(Certificado, UnaFotoQueNoEsJpegSeAvisaYElCertificadoSeEscribe) {
    QTemporaryDir dir;
    MensajesGrabadora mensajes;
    HojaCertificado h = hojaCompleta();
    h.Hoc[2] = dir.filePath("foto.jpg");
    escribir(h.Hoc[2], QByteArray(400, 'x'));
    h.Foto = QSize(0, 0);
    const QString ruta = dir.filePath("c.pdf");
    CreaCertificado(h, ruta, fuentes());
    // Said in Spanish, naming the file, and left out.
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("no es una imagen JPEG"))
        << mensajes.mostrados[0].texto.toStdString();
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("foto.jpg"));
    EXPECT_EQ(mensajes.mostrados[0].icono, Mensajes::Icono::Exclamacion);
    EXPECT_EQ(qpdfCheck(ruta).codigo, 0);
    EXPECT_TRUE(pdftotext(ruta).contains("CERTIFICO:"));
    EXPECT_TRUE(imagenes(ruta).isEmpty());
}

TEST(Certificado, UnaCarpetaQueNoExisteSeInformaUnaVez) {
    QTemporaryDir dir;
    MensajesGrabadora mensajes;
    // A path whose folders are missing must produce a single error message, titled "Control
    // Errores" and naming Crea_Pdf.
    CreaCertificado(hojaCompleta(), dir.filePath("no/existe/c.pdf"), fuentes(), "Menu");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(mensajes.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("Crea_Pdf"));
}

// A .pdf extension in any letter case is kept as it is; any other path gets ".Pdf" appended.
TEST(Certificado, RutaDelDialogo) {
    EXPECT_EQ(RutaCertificado("/a/Documentocesion.pdf"), "/a/Documentocesion.pdf");
    EXPECT_EQ(RutaCertificado("/a/x.PdF"), "/a/x.PdF");
    EXPECT_EQ(RutaCertificado("/a/x"), "/a/x.Pdf");
}

} // namespace

// The longest values the sheets take: every word of them is in the file and inside the page's
// margins (poppler's boxes), and the closing lines keep the date whole with the signature below.
TEST(Certificado, LosTextosLargosSeParteDentroDeLaPagina) {
    HojaCertificado h = hojaCompleta();
    // Repeats the word with single blanks while the result stays within n characters. For "Muñoz"
    // (5 letters) and 50, the lengths go 5, 11, …, 47 and stop there, because 47 + 6 = 53 > 50:
    // eight words.
    auto largo = [](const QString& palabra, int n) {
        QString t;
        while (t.size() + palabra.size() + 1 <= n)
            t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
        return t;
    };
    h.Pla[0] = largo(QStringLiteral("Ibáñez"), 126);
    h.Hoc[0] = largo(QStringLiteral("certificado"), 126);
    h.Hoc[4] = largo(QStringLiteral("nacimiento"), 126);
    h.Hoc[5] = largo(QStringLiteral("adjunto"), 126);
    h.Ces[7] = largo(QStringLiteral("Muñoz"), 50);
    h.Ces[13] = largo(QStringLiteral("Villanueva"), 120);
    // A portrait photo of 300×500 next to the long column.
    Escrito e(h, {}, QSize(300, 500));
    ASSERT_EQ(qpdfCheck(e.ruta).codigo, 0);
    const QString html = pdftotext(e.ruta, {QStringLiteral("-bbox")});
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QMap<QString, int> cuenta;
    double yFecha = -1, yFirma = -1;
    for (auto m = palabra.globalMatch(html); m.hasNext();) {
        const auto c = m.next();
        // Every word must start at x ≥ 0 and end by 575, which is the 595-point width less 20.
        EXPECT_GE(c.captured(1).toDouble(), 0) << c.captured(5).toStdString();
        EXPECT_LE(c.captured(3).toDouble(), 595 - 20) << c.captured(5).toStdString();
        cuenta[c.captured(5)]++;
        if (c.captured(5) == "DICIEMBRE")
            yFecha = c.captured(2).toDouble();
        // The name appears both at the top and as the signature. The largest yMin is the lowest on
        // the page, which is the signature.
        if (c.captured(5) == QString::fromUtf8("Ibáñez"))
            yFirma = std::max(yFirma, c.captured(2).toDouble());
    }
    // Equal counts mean no word was lost or cut when the long texts were broken into lines.
    EXPECT_EQ(cuenta.value(QStringLiteral("certificado")), h.Hoc[0].count("certificado"));
    EXPECT_EQ(cuenta.value(QStringLiteral("nacimiento")), h.Hoc[4].count("nacimiento"));
    EXPECT_EQ(cuenta.value(QStringLiteral("adjunto")), h.Hoc[5].count("adjunto"));
    // The sender's name twice: at the top and as the signature.
    EXPECT_EQ(cuenta.value(QString::fromUtf8("Ibáñez")),
              2 * h.Pla[0].count(QString::fromUtf8("Ibáñez")));
    EXPECT_EQ(cuenta.value(QStringLiteral("Villanueva")), h.Ces[13].count("Villanueva"));
    // "a 13 de DICIEMBRE Del 2026" on one line, the signature below it.
    ASSERT_GT(yFecha, 0);
    // Each of "13", "Del" and "2026" must appear in some word whose yMin is within 1 point of
    // DICIEMBRE's, so the date stays on one line.
    for (const char* parte : {"13", "Del", "2026"}) {
        const QRegularExpression en(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>%1</word>").arg(parte));
        bool visto = false;
        for (auto m = en.globalMatch(html); m.hasNext();)
            visto = visto || std::abs(m.next().captured(1).toDouble() - yFecha) < 1;
        EXPECT_TRUE(visto) << parte;
    }
    // y grows downwards in poppler's boxes, so a larger y puts the signature below the date.
    EXPECT_GT(yFirma, yFecha);
    // A portrait photo typed or chosen: 150 points high.
    const QList<QList<double>> im = imagenes(e.ruta);
    ASSERT_EQ(im.size(), 1);
    EXPECT_DOUBLE_EQ(im[0][1], 150);
}
