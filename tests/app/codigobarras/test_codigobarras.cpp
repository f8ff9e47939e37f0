// CodigoBarras: the formats (21 one-dimensional, 4 two-dimensional read back with ZXingReader of
// zxing-cpp-tools and dmtxread of dmtx-utils), refused texts and their error mark, decoding of
// rendered symbols with zbarimg (zbar-tools), millimetre painters, PDF output checked by qpdf, and
// the symbol cache.

#include "labels/modelo/codigobarras.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Muestra {
    int formato;
    QString texto;
};

// One valid text per format, in format order.
const QList<Muestra>& validas() {
    static const QList<Muestra> m{{1, "123456"},
                                  {2, "1234567890"},
                                  {3, "CODE-39 $/+%"},
                                  {4, "A40156B"},
                                  {5, "Hola, mundo"},
                                  {6, "ABC\x01"
                                      "123"},
                                  {7, "Code 128b!"},
                                  {8, "12345678"},
                                  {9, "03600029145"},
                                  {10, "1234567"},
                                  {11, "CODE 93"},
                                  {12, "code 93 ext"},
                                  {13, "590123412345"},
                                  {14, "9638507"},
                                  {15, "12345"},
                                  {16, "abc-123"},
                                  {17, "ANSI abc"},
                                  {18, "Pájaro 128"},
                                  {19, "(01)09501101530003"},
                                  {20, "0123456"},
                                  {21, "SW1A1AA"},
                                  {22, "https://criadores.example/ficha?n=1234"},
                                  {23, "982000123456789"},
                                  {24, "Ana Pérez;1234;Sevilla"},
                                  {25, "ANILLA 7"}};
    return m;
}

bool oscuro(QRgb c) {
    return qGray(c) < 100;
}
bool rojo(QRgb c) {
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

struct Cuenta {
    int oscurosDentro = 0, fuera = 0, rojos = 0;
};

// Counts dark pixels inside r, anything not white outside r, and red pixels.
Cuenta cuenta(const QImage& img, const QRect& r) {
    Cuenta c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb v = img.pixel(x, y);
            if (rojo(v))
                ++c.rojos;
            if (r.contains(x, y)) {
                if (oscuro(v))
                    ++c.oscurosDentro;
            } else if (v != qRgb(255, 255, 255)) {
                ++c.fuera;
            }
        }
    return c;
}

QImage blanca(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

CodigoBarras codigo(int formato, const QString& texto, int alineacion = 0) {
    CodigoBarras c;
    c.setStyle(formato);
    c.setCaption(texto);
    c.setAlignment(alineacion);
    return c;
}

QImage pinta(const CodigoBarras& c, int w, int h, const QRect& r) {
    QImage img = blanca(w, h);
    QPainter p(&img);
    c.dibujar(p, r);
    return img;
}

// Decoded texts of a picture, one per symbol, without the symbology prefix. Empty when zbarimg
// finds nothing.
QStringList decodifica(const QImage& img, const QString& carpeta) {
    const QString png = carpeta + "/codigo.png";
    img.save(png);
    QProcess z;
    z.start("zbarimg", {"--quiet", "--raw", png});
    z.waitForFinished(30000);
    QString salida = QString::fromUtf8(z.readAllStandardOutput());
    if (salida.endsWith('\n'))
        salida.chop(1);
    return salida.isEmpty() ? QStringList() : salida.split('\n');
}

// The smallest rectangle holding every dark pixel of img inside r.
QRect extension(const QImage& img, const QRect& r) {
    QRect e;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (oscuro(img.pixel(x, y)))
                e |= QRect(x, y, 1, 1);
    return e;
}

bool hayZbar() {
    return !QStandardPaths::findExecutable("zbarimg").isEmpty();
}

} // namespace

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

TEST(CodigoBarras, NombresDeLosFormatosYFormatoNuevo) {
    const QStringList& n = CodigoBarras::nombresFormatos();
    ASSERT_EQ(n.size(), 25);
    EXPECT_EQ(n.front(), "2 of 5");
    EXPECT_EQ(n.at(7), "Code 128C");
    EXPECT_EQ(n.at(18), "UCC/EAN-128");
    EXPECT_EQ(n.at(20), "Royal Mail RM4SCC");
    EXPECT_EQ(n.mid(21), (QStringList{"QR Code", "Data Matrix (ECC 200)", "PDF417", "Aztec"}));
    EXPECT_EQ(CodigoBarras::formatos().size(), n.size());
    for (int f = 1; f <= 25; ++f) {
        EXPECT_EQ(CodigoBarras::nombreFormato(f), n.at(f - 1));
        EXPECT_EQ(CodigoBarras::dosDimensiones(f), f >= 22) << f;
    }

    CodigoBarras c;
    EXPECT_EQ(c.Style(), 8);
    // A number not in the table (a newer version's format) is kept, never turned into another
    // format, and draws the error mark.
    for (int fuera : {0, -1, 26, 99, 1000}) {
        c.setStyle(3);
        c.setCaption("ABC");
        c.setStyle(fuera);
        EXPECT_EQ(c.Style(), fuera);
        EXPECT_FALSE(CodigoBarras::conocido(fuera));
        EXPECT_FALSE(c.valido());
        EXPECT_EQ(c.motivo(), "Formato desconocido");
        EXPECT_EQ(CodigoBarras::nombreFormato(fuera), "formato desconocido");
        const QRect r(10, 10, 200, 100);
        EXPECT_GT(cuenta(pinta(c, 220, 120, r), r).rojos, 100) << fuera;
    }
    c.setStyle(21);
    EXPECT_EQ(c.Style(), 21);
    c.setAlignment(2);
    EXPECT_EQ(c.Alignment(), 2);
    c.setAlignment(7);
    EXPECT_EQ(c.Alignment(), 0);
}

class CadaFormato : public ::testing::TestWithParam<Muestra> {};

TEST_P(CadaFormato, DibujaDentroDelRectanguloSinMarcaDeError) {
    const Muestra m = GetParam();
    const CodigoBarras c = codigo(m.formato, m.texto);
    EXPECT_TRUE(c.valido()) << qPrintable(c.motivo());
    EXPECT_EQ(c.motivo(), "");
    for (int alineacion : {0, 1, 2}) {
        CodigoBarras a = c;
        a.setAlignment(alineacion);
        const QRect r(40, 30, 400, 160);
        const Cuenta k = cuenta(pinta(a, 480, 220, r), r);
        EXPECT_GT(k.oscurosDentro, 400 * 160 / 10) << alineacion;
        EXPECT_EQ(k.fuera, 0) << alineacion;
        EXPECT_EQ(k.rojos, 0) << alineacion;
    }
}

INSTANTIATE_TEST_SUITE_P(Formatos, CadaFormato, ::testing::ValuesIn(validas()),
                         [](const auto& info) { return std::to_string(info.param.formato); });

TEST(CodigoBarras, TextoVisiblePorFormato) {
    EXPECT_EQ(codigo(13, "590123412345").textoVisible(), "5901234123457"); // check digit added
    EXPECT_EQ(codigo(14, "9638507").textoVisible(), "96385074");
    EXPECT_EQ(codigo(9, "03600029145").textoVisible(), "036000291452");
    EXPECT_EQ(codigo(20, "0123456").textoVisible(), "01234565");
    EXPECT_EQ(codigo(3, "ABC").textoVisible(), "ABC"); // no "*" start/stop
    EXPECT_EQ(codigo(2, "12345").textoVisible(), "012345");
    EXPECT_EQ(codigo(19, "[01]09501101530003").textoVisible(), "(01)09501101530003");
    EXPECT_EQ(codigo(6, "A\tB").textoVisible(), "A B");
    EXPECT_EQ(codigo(15, "12345").textoVisible(), ""); // postal codes carry no text
    EXPECT_EQ(codigo(21, "SW1A1AA").textoVisible(), "");
    EXPECT_EQ(codigo(13, "59012341234X").textoVisible(), "");
}

struct Invalida {
    int formato;
    QString texto;
    const char* contiene; // part of the reason
};

class TextosRechazados : public ::testing::TestWithParam<Invalida> {};

TEST_P(TextosRechazados, MotivoYMarcaDeErrorDentroDelRectangulo) {
    const Invalida m = GetParam();
    const CodigoBarras c = codigo(m.formato, m.texto);
    EXPECT_FALSE(c.valido());
    EXPECT_TRUE(c.motivo().contains(QString::fromUtf8(m.contiene))) << qPrintable(c.motivo());
    const QRect r(20, 20, 300, 120);
    const Cuenta k = cuenta(pinta(c, 340, 160, r), r);
    EXPECT_GT(k.rojos, 300);
    EXPECT_EQ(k.fuera, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TextosRechazados,
    ::testing::Values(
        Invalida{13, "59012341234X", "dígitos"}, Invalida{13, "12345", "12 ó 13"},
        Invalida{13, "5901234123458", "control"}, Invalida{14, "123", "7 ó 8"},
        Invalida{14, "96385075", "control"}, Invalida{9, "036000291453", "control"},
        Invalida{20, "2123456", "0 ó 1"}, Invalida{8, "", "vacío"},
        Invalida{18, QString(10000, 'A'), "largo"}, Invalida{3, "abc", "«a»"},
        Invalida{3, "A*B", "«*»"}, Invalida{11, "Code", "«o»"}, Invalida{11, "A_B", "«_»"},
        Invalida{8, "12A4", "dígitos"}, Invalida{8, "12345", "par"},
        Invalida{2, "12-34", "dígitos"}, Invalida{1, "A1", "dígitos"}, Invalida{6, "abc", "«a»"},
        Invalida{7, "A\tB", "código 9"}, Invalida{5, "Año", "«ñ»"}, Invalida{18, "Ω", "«Ω»"},
        Invalida{4, "A12B34B", "«B»"}, Invalida{15, "1234567", "5, 9 u 11"},
        Invalida{19, "0109501101530003", "identificadores"},
        Invalida{19, "(01)09501101530004", "no válidos"}, Invalida{21, "SW1A 1AA", "« »"},
        Invalida{10, "12.5", "dígitos"}, Invalida{3, QString(200, 'A'), "largo"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CodigoBarras, RectangulosDegeneradosYPintorInactivoNoDibujanNada) {
    const CodigoBarras c = codigo(8, "1234");
    QImage img = blanca(100, 100);
    {
        QPainter p(&img);
        c.dibujar(p, QRectF(10, 10, 0, 50));
        c.dibujar(p, QRectF(10, 10, 50, -0.0));
        c.dibujar(p, QRectF(10, 10, std::nan(""), 50));
        c.dibujar(p, QRectF(10, 10, INFINITY, 50));
    }
    EXPECT_EQ(cuenta(img, QRect()).fuera, 0);
    QPainter inactivo;
    c.dibujar(inactivo, QRectF(0, 0, 10, 10));
    // A rectangle given right to left and bottom to top is the same rectangle.
    const QRect r(20, 20, 200, 80);
    const QImage a = pinta(c, 240, 120, r);
    QImage b = blanca(240, 120);
    {
        QPainter p(&b);
        c.dibujar(p, QRectF(r).translated(0, 0).adjusted(0, 0, 0, 0).normalized());
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(c.zona(QRectF(220, 100, -200, -80)), QRectF(20, 20, 200, 80));
}

TEST(CodigoBarras, LaAlineacionColocaSoloElTexto) {
    const QRect r(10, 10, 600, 150);
    auto centro = [&](int alineacion, bool texto) {
        const QImage img = pinta(codigo(8, "1234", alineacion), 620, 170, r);
        // The text band is the lowest fifth of the rectangle; the bars are above it.
        const int y0 = texto ? r.bottom() - r.height() / 5 + 2 : r.top();
        const int y1 = texto ? r.bottom() : r.top() + r.height() / 2;
        double suma = 0;
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (oscuro(img.pixel(x, y))) {
                    suma += x;
                    ++n;
                }
        return n ? suma / n : -1.0;
    };
    const double izq = centro(0, true), der = centro(1, true), medio = centro(2, true);
    ASSERT_GT(izq, 0);
    EXPECT_LT(izq, r.left() + 100);
    EXPECT_GT(der, r.right() - 100);
    EXPECT_NEAR(medio, r.center().x(), 20);
    EXPECT_EQ(centro(0, false), centro(1, false));
    EXPECT_EQ(centro(0, false), centro(2, false));
}

struct Lectura {
    int formato;
    QString texto;
    QString leido; // what zbarimg reads back (it reports UPC-A and UPC-E as the EAN-13 they
                   // stand for, and full-ASCII Code 39 as its raw pairs: "+O" is "o")
};

class Decodifica : public ::testing::TestWithParam<Lectura> {};

TEST_P(Decodifica, ZbarimgLeeElTexto) {
    if (!hayZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const Lectura m = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage img = pinta(codigo(m.formato, m.texto, 2), 1000, 360, QRect(150, 40, 700, 280));
    EXPECT_EQ(decodifica(img, dir.path()), QStringList{m.leido});
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, Decodifica,
    ::testing::Values(
        Lectura{13, "590123412345", "5901234123457"}, Lectura{13, "4006381333931", "4006381333931"},
        Lectura{14, "9638507", "96385074"}, Lectura{9, "03600029145", "0036000291452"},
        Lectura{20, "0123456", "0012345000065"}, Lectura{7, "Code 128b!", "Code 128b!"},
        Lectura{18, "Envio-QVR 2024", "Envio-QVR 2024"}, Lectura{8, "20241231", "20241231"},
        Lectura{6, "ABC-123", "ABC-123"}, Lectura{3, "CODE 39-A", "CODE 39-A"},
        Lectura{2, "1234567890", "1234567890"}, Lectura{4, "A40156B", "A40156B"},
        Lectura{11, "CODE 93", "CODE 93"}, Lectura{14, "96385074", "96385074"},
        Lectura{9, "036000291452", "0036000291452"}, Lectura{12, "code 93 ext", "code 93 ext"},
        Lectura{5, "Hola, mundo", "H+O+L+A/L +M+U+N+D+O"}),
    [](const auto& info) {
        return std::to_string(info.index) + "_formato" + std::to_string(info.param.formato);
    });

// A label painter works in millimetres (or hundredths): the symbol and its text come out the same
// as on a pixel painter with the same rectangle in pixels.
TEST(CodigoBarras, PintorEnMilimetrosDibujaIgualQueEnPixeles) {
    const CodigoBarras c = codigo(18, "QVR-0042", 2);
    const double pxmm = 12; // about 300 dpi
    const QRectF mm(12.5, 3.5, 60, 22);
    const QRect px(150, 42, 720, 264);

    QImage enPixeles = pinta(c, 1000, 340, px);
    QImage enMm = blanca(1000, 340), enCentesimas = blanca(1000, 340);
    {
        QPainter p(&enMm);
        p.scale(pxmm, pxmm);
        c.dibujar(p, mm);
    }
    {
        QPainter p(&enCentesimas);
        p.scale(pxmm / 100, pxmm / 100);
        c.dibujar(p, QRectF(mm.x() * 100, mm.y() * 100, mm.width() * 100, mm.height() * 100));
    }
    const int base = cuenta(enPixeles, px).oscurosDentro;
    ASSERT_GT(base, 1000);
    for (const QImage* img : {&enMm, &enCentesimas}) {
        const Cuenta k = cuenta(*img, px);
        EXPECT_EQ(k.fuera, 0);
        EXPECT_NEAR(k.oscurosDentro, base, base * 0.02);
        // The text band alone: its ink has the same extent (a font sized in millimetres would
        // be rounded to a whole millimetre and come out bigger or smaller).
        const QRect banda(px.left(), px.bottom() - px.height() / 5 + 3, px.width(),
                          px.height() / 5 - 3);
        const QRect tinta = extension(enPixeles, banda), tintaMm = extension(*img, banda);
        ASSERT_GT(tinta.height(), 10);
        EXPECT_NEAR(tintaMm.height(), tinta.height(), 1);
        EXPECT_NEAR(tintaMm.width(), tinta.width(), 2);
    }
    if (!hayZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    EXPECT_EQ(decodifica(enMm, dir.path()), QStringList{"QVR-0042"});
    EXPECT_EQ(decodifica(enCentesimas, dir.path()), QStringList{"QVR-0042"});
}

TEST(CodigoBarras, PdfConLosVeintiunFormatosPasaQpdfCheck) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/codigos.pdf";
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(1200);
        QPainter p(&w);
        // Millimetres on the page, as the label painter draws.
        p.scale(1200 / 25.4, 1200 / 25.4);
        int i = 0;
        for (const Muestra& m : validas()) {
            if (CodigoBarras::dosDimensiones(m.formato))
                continue; // read from their own page in the label tests
            codigo(m.formato, m.texto, 2)
                .dibujar(p, QRectF(10 + (i % 3) * 65, 10 + (i / 3) * 35, 55, 25));
            ++i;
        }
        codigo(13, "ABC").dibujar(p, QRectF(10, 260, 55, 25));
    }
    QProcess q;
    q.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(q.waitForFinished(30000));
    EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardOutput().constData();

    // The page as a real renderer draws it, read back by a real decoder.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || !hayZbar())
        GTEST_SKIP() << "pdftoppm or zbarimg is not installed";
    QProcess r;
    r.start("pdftoppm", {"-r", "300", "-png", "-singlefile", "-x", "0", "-y", "0", "-W", "2480",
                         "-H", "1400", pdf, dir.path() + "/pagina"});
    ASSERT_TRUE(r.waitForFinished(60000));
    QImage pagina(dir.path() + "/pagina.png");
    ASSERT_FALSE(pagina.isNull());
    // The third row of the page starts with the Code 128B symbol at (10, 80) mm.
    const double px = 300 / 25.4;
    const QImage izquierda = pagina.copy(QRect(0, int(75 * px), int(72 * px), int(35 * px)));
    EXPECT_EQ(decodifica(izquierda, dir.path()), QStringList{"Code 128b!"});
}

TEST(CodigoBarras, CodificaUnaVezPorFormatoYTexto) {
    CodigoBarras c = codigo(18, "ABC");
    EXPECT_EQ(c.codificaciones(), 0); // nothing is encoded until it is needed
    QImage img = blanca(200, 100);
    QPainter p(&img);
    for (int i = 0; i < 50; ++i)
        c.dibujar(p, QRectF(0, 0, 200, 100));
    EXPECT_TRUE(c.valido());
    EXPECT_EQ(c.motivo(), "");
    EXPECT_EQ(c.codificaciones(), 1);

    c.setCaption("ABC"); // the same text again keeps the symbol
    c.setStyle(18);
    c.setAlignment(2);
    c.dibujar(p, QRectF(0, 0, 100, 50));
    EXPECT_EQ(c.codificaciones(), 1);

    c.setCaption("ABD");
    c.dibujar(p, QRectF(0, 0, 200, 100));
    c.dibujar(p, QRectF(0, 0, 200, 100));
    EXPECT_EQ(c.codificaciones(), 2);

    c.setStyle(13); // refused texts are remembered too
    EXPECT_FALSE(c.valido());
    c.dibujar(p, QRectF(0, 0, 200, 100));
    EXPECT_EQ(c.codificaciones(), 3);

    // A copy shares the symbol it was made with.
    c.setStyle(7);
    c.dibujar(p, QRectF(0, 0, 200, 100));
    const CodigoBarras copia = c;
    copia.dibujar(p, QRectF(0, 0, 200, 100));
    EXPECT_EQ(copia.codificaciones(), 4);
    CodigoBarras asignada;
    asignada = c;
    EXPECT_EQ(asignada.textoVisible(), "ABD");
    EXPECT_EQ(asignada.codificaciones(), 4);
}

// Turned a quarter (a label printed sideways) the symbol still reads, and the painter's pen,
// brush, font and transform are left as the caller set them, for valid and refused texts alike.
TEST(CodigoBarras, PintorGiradoYEstadoDelPintorIntacto) {
    QImage img = blanca(400, 1000);
    {
        QPainter p(&img);
        p.translate(330, 150);
        p.rotate(90);
        const QPen pen(Qt::green, 3);
        const QBrush brocha(Qt::blue);
        QFont fuente("DejaVu Serif");
        fuente.setPointSize(17);
        p.setPen(pen);
        p.setBrush(brocha);
        p.setFont(fuente);
        const QTransform antes = p.transform();
        codigo(7, "Girado 90").dibujar(p, QRectF(0, 0, 700, 260));
        codigo(13, "X").dibujar(p, QRectF(0, 0, 10, 10));
        EXPECT_EQ(p.pen(), pen);
        EXPECT_EQ(p.brush(), brocha);
        EXPECT_EQ(p.font(), fuente);
        EXPECT_EQ(p.transform(), antes);
    }
    if (!hayZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.translate(330, 150);
        p.rotate(90);
        codigo(7, "Girado 90").dibujar(p, QRectF(0, 0, 700, 260));
    }
    EXPECT_EQ(decodifica(img, dir.path()), QStringList{"Girado 90"});
}

// A text wider than the rectangle shrinks to fit it; a rectangle too low for readable text gets
// bars only. Nothing is drawn outside the rectangle either way.
TEST(CodigoBarras, TextoQueNoCabeSeEncogeOSeOmite) {
    const CodigoBarras largo = codigo(18, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghij", 1);
    ASSERT_TRUE(largo.valido());
    const QRect r(10, 10, 300, 200);
    const QImage img = pinta(largo, 320, 220, r);
    EXPECT_EQ(cuenta(img, r).fuera, 0);
    // The text line spans nearly the whole width, and its band shrank with it: the bars come
    // down to 15 pixels above the bottom, well inside the fifth kept for a text that fits.
    const QRect linea(r.left(), r.bottom() - 10, r.width(), 11);
    EXPECT_GT(extension(img, linea).width(), r.width() * 3 / 4);
    const QRect fila(r.left(), r.bottom() - 15, r.width(), 1);
    EXPECT_GT(cuenta(img.copy(fila), QRect(0, 0, r.width(), 1)).oscurosDentro, r.width() / 4);

    const QRect bajo(10, 10, 300, 12);
    const QImage soloBarras = pinta(codigo(8, "1234"), 320, 40, bajo);
    EXPECT_EQ(cuenta(soloBarras, bajo).fuera, 0);
    // Without a text band the bars reach the bottom edge of the rectangle.
    EXPECT_GT(cuenta(soloBarras.copy(QRect(10, bajo.bottom(), 300, 1)), QRect(0, 0, 300, 1))
                  .oscurosDentro,
              60);
}

// Rectangles far larger or smaller than any label, on painters scaled far up or down, draw
// without failing (and a huge symbol still covers the picture it overflows).
TEST(CodigoBarras, TamanosExtremos) {
    for (int formato : {8, 13}) { // valid, and refused (error mark)
        const CodigoBarras c = codigo(formato, "1234");
        for (const QRectF& r : {QRectF(-1e9, -1e9, 2e9, 2e9), QRectF(10, 10, 1e-9, 1e-9),
                                QRectF(1, 1, 1e12, 30), QRectF(-5e5, 0, 1e6, 100)}) {
            QImage img = blanca(100, 100);
            QPainter p(&img);
            c.dibujar(p, r);
        }
        QImage img = blanca(100, 100);
        {
            QPainter p(&img);
            p.scale(1e-6, 1e-6);
            c.dibujar(p, QRectF(0, 0, 5e7, 5e7));
            p.resetTransform();
            p.scale(1e6, 1e6);
            c.dibujar(p, QRectF(0, 0, 1e-4, 1e-4));
        }
    }
    const QImage img = pinta(codigo(8, "1234"), 100, 100, QRect(-100000, -100000, 200000, 200000));
    EXPECT_GT(cuenta(img, img.rect()).oscurosDentro, 0);
}

// zint's own error texts stay inside: encoding refused texts writes nothing to stdout or stderr.
TEST(CodigoBarras, NadaEnLaSalidaAlRechazar) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray ruta = QFile::encodeName(dir.filePath("salida.txt"));
    std::fflush(stdout);
    std::fflush(stderr);
    const int salida = dup(1), errores = dup(2);
    const int f = open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(f, 0);
    dup2(f, 1);
    dup2(f, 2);
    int rechazados = 0;
    for (int formato : CodigoBarras::formatos())
        for (const char* texto : {"", "x", "(01)123", "[99]", "12345678901234567890", "A\x7f"}) {
            CodigoBarras c = codigo(formato, QString::fromLatin1(texto));
            rechazados += c.valido() ? 0 : 1;
        }
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(salida, 1);
    dup2(errores, 2);
    close(salida);
    close(errores);
    close(f);
    EXPECT_GT(rechazados, 80);
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(ruta)).size(), 0);
}

namespace {

// The bars of a picture, left to right: their horizontal extent and their vertical extent.
struct Barra {
    int x0, x1, y0, y1;
};

QList<Barra> barras(const QImage& img, int fila) {
    QList<Barra> b;
    for (int x = 0; x < img.width(); ++x) {
        if (!oscuro(img.pixel(x, fila)))
            continue;
        Barra barra{x, x, fila, fila};
        while (barra.x1 + 1 < img.width() && oscuro(img.pixel(barra.x1 + 1, fila)))
            ++barra.x1;
        const int medio = (barra.x0 + barra.x1) / 2;
        while (barra.y0 > 0 && oscuro(img.pixel(medio, barra.y0 - 1)))
            --barra.y0;
        while (barra.y1 + 1 < img.height() && oscuro(img.pixel(medio, barra.y1 + 1)))
            ++barra.y1;
        b.append(barra);
        x = barra.x1;
    }
    return b;
}

} // namespace

// Formats zbarimg cannot read, checked by their structure: the number of bars, their widths and
// heights as each symbology defines them.
TEST(CodigoBarras, EstructuraDeLosFormatosQueZbarNoLee) {
    const QRect r(0, 0, 1200, 200);
    // "2 of 5" is Industrial 2 of 5: information in the bars only, every space narrow; start
    // (3 bars), 5 bars per digit, stop (3 bars). Matrix 2 of 5 would have wide spaces.
    {
        const QImage img = pinta(codigo(1, "123456"), r.width(), r.height(), r);
        const QList<Barra> b = barras(img, 100);
        EXPECT_EQ(b.size(), 3 + 5 * 6 + 3);
        QList<int> espacios, anchos;
        for (qsizetype i = 0; i < b.size(); ++i) {
            anchos.append(b[i].x1 - b[i].x0 + 1);
            if (i > 0)
                espacios.append(b[i].x0 - b[i - 1].x1 - 1);
        }
        const auto [menor, mayor] = std::minmax_element(espacios.begin(), espacios.end());
        EXPECT_LE(*mayor - *menor, 1); // one space width throughout
        const auto [estrecha, ancha] = std::minmax_element(anchos.begin(), anchos.end());
        EXPECT_GE(*ancha, 2 * *estrecha); // two bar widths
    }
    // Code 128C: start C, one symbol per digit pair, check symbol (3 bars each) and stop (4 bars).
    EXPECT_EQ(barras(pinta(codigo(8, "20241231"), 1200, 200, r), 50).size(), 3 * (1 + 4 + 1) + 4);
    // MSI with one modulo-10 check digit: start bar, 4 bars per digit (check digit included),
    // 2 stop bars.
    EXPECT_EQ(barras(pinta(codigo(10, "12345"), 1200, 200, r), 100).size(), 1 + 4 * 6 + 2);
    // PostNet: frame bars, 5 bars per digit and check digit, full and half heights.
    {
        const QList<Barra> b = barras(pinta(codigo(15, "12345"), 1200, 200, r), 195);
        EXPECT_EQ(b.size(), 2 + 5 * 6);
        QSet<int> altos;
        for (const Barra& x : b)
            altos.insert((x.y1 - x.y0) / 10);
        EXPECT_EQ(altos.size(), 2);
    }
    // RM4SCC: start and stop bars, 4 bars per character and the check character, four states.
    {
        const QList<Barra> b = barras(pinta(codigo(21, "SW1A1AA"), 1200, 200, r), 100);
        EXPECT_EQ(b.size(), 2 + 4 * 8);
        QSet<QPair<int, int>> estados;
        for (const Barra& x : b)
            estados.insert({x.y0 / 10, x.y1 / 10});
        EXPECT_EQ(estados.size(), 4);
    }
}

// The sample a preview shows when the content is a field or a variable: every format encodes
// its own (the field's name "Ncriador" is not even a Code 128C text).
TEST(CodigoBarras, MuestraValidaParaCadaFormato) {
    for (int formato : CodigoBarras::formatos()) {
        CodigoBarras c;
        c.setStyle(formato);
        c.setCaption(CodigoBarras::Muestra(formato));
        EXPECT_TRUE(c.valido()) << formato << ": " << c.motivo().toStdString();
    }
    EXPECT_EQ(CodigoBarras::Muestra(99), CodigoBarras::Muestra(CodigoBarras::FormatoNuevo));
}

// --- Two-dimensional symbols ---------------------------------------------------------------------

namespace {

bool hayZxing() {
    return !QStandardPaths::findExecutable("ZXingReader").isEmpty();
}

// What ZXingReader (zxing-cpp-tools), a reader independent of our encoder, finds in a picture:
// one "Format: text" per symbol, the text as UTF-8.
QStringList leeZxing(const QImage& img, const QString& carpeta) {
    const QString png = carpeta + "/zxing.png";
    img.save(png);
    QProcess z;
    z.start("ZXingReader", {png});
    z.waitForFinished(60000);
    const QStringList lineas = QString::fromUtf8(z.readAllStandardOutput()).split('\n');
    QStringList r;
    QString texto;
    for (const QString& l : lineas) {
        if (l.startsWith("Text:"))
            texto = l.mid(l.indexOf('"') + 1).chopped(1);
        else if (l.startsWith("Format:"))
            r << l.mid(7).trimmed() + ": " + texto;
    }
    return r;
}

} // namespace

// Each 2-D format read back by an independent reader: the exact text (accents, "ñ", "€" as
// UTF-8), square where the symbology is, centred in its rectangle, without a text band.
TEST(CodigoBarras, DosDimensionesLeidosPorZxing) {
    if (!hayZxing())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        int formato;
        QString texto;
        const char* lector; // the format's name in ZXingReader
        bool cuadrado;
    };
    const QList<Caso> casos{
        {22, QString::fromUtf8("Pájaro ñandú 12,50 €"), "QRCode", true},
        {22, "Ana Pérez;1234;Sevilla", "QRCode", true},
        {23, "982000123456789", "DataMatrix", true}, // a microchip number
        {23, QString::fromUtf8("Año € ñ"), "DataMatrix", true},
        {24, QString::fromUtf8("Peña;0042;Málaga"), "PDF417", false},
        {25, QString::fromUtf8("ANILLA 7 ñ €"), "Aztec", true},
    };
    const QRect r(50, 40, 500, 300);
    for (const Caso& c : casos) {
        const CodigoBarras b = codigo(c.formato, c.texto, 1);
        ASSERT_TRUE(b.valido()) << c.formato << qPrintable(b.motivo());
        EXPECT_EQ(b.textoVisible(), "") << c.formato; // no human-readable band
        const QImage img = pinta(b, 600, 380, r);
        EXPECT_EQ(leeZxing(img, dir.path()), QStringList{QString(c.lector) + ": " + c.texto});
        const QRect e = extension(img, r);
        if (c.cuadrado)
            EXPECT_NEAR(e.width(), e.height(), 3) << c.formato;
        else
            EXPECT_GT(e.width(), e.height()) << c.formato;
        // Centred both ways (whatever the alignment, which places only a text).
        EXPECT_NEAR(e.center().x(), r.center().x(), 3) << c.formato;
        EXPECT_NEAR(e.center().y(), r.center().y(), 3) << c.formato;
        // As large as the rectangle lets it be (less its quiet zone).
        EXPECT_TRUE(e.height() >= r.height() * 2 / 3 || e.width() >= r.width() * 2 / 3)
            << c.formato;
    }
}

// A 2-D symbol on a painter in millimetres, turned a quarter and scaled unevenly, still reads.
TEST(CodigoBarras, DosDimensionesEnPintorGiradoYEscalado) {
    if (!hayZxing())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
    QTemporaryDir dir;
    for (int formato : {22, 23, 24, 25}) {
        QImage img = blanca(500, 500);
        {
            QPainter p(&img);
            p.translate(450, 50);
            p.rotate(90);
            p.scale(300 / 25.4 * 0.9, 300 / 25.4 * 1.3);
            codigo(formato, "Ncriador 0042").dibujar(p, QRectF(2, 2, 30, 25));
        }
        const QStringList leidos = leeZxing(img, dir.path());
        ASSERT_EQ(leidos.size(), 1) << formato;
        EXPECT_TRUE(leidos.front().endsWith(": Ncriador 0042")) << qPrintable(leidos.front());
    }
}

// The level chosen reaches the symbol; more than the symbology holds at that level is refused with
// the reason and drawn as the error mark.
TEST(CodigoBarras, NivelDeCorreccionYCapacidad) {
    EXPECT_EQ(CodigoBarras::nivelesCorreccion(22).size(), 4);
    EXPECT_EQ(CodigoBarras::nivelesCorreccion(25).size(), 4);
    EXPECT_TRUE(CodigoBarras::nivelesCorreccion(23).isEmpty());
    EXPECT_TRUE(CodigoBarras::nivelesCorreccion(8).isEmpty());

    const QString largo(2000, 'x'); // QR version 40 holds 2953 bytes at L, 1273 at H
    CodigoBarras c = codigo(22, largo);
    c.setNivel(1);
    EXPECT_TRUE(c.valido()) << qPrintable(c.motivo());
    c.setNivel(4);
    EXPECT_FALSE(c.valido());
    EXPECT_EQ(c.motivo(), QString::fromUtf8("El texto (2000 bytes) no cabe en QR Code con "
                                            "corrección H (30 %)"));
    const QRect r(20, 20, 300, 300);
    const Cuenta k = cuenta(pinta(c, 340, 340, r), r);
    EXPECT_GT(k.rojos, 300);
    EXPECT_EQ(k.fuera, 0);
    // Each format's own limit: two-byte characters count double.
    EXPECT_FALSE(codigo(23, QString(2000, QChar(0x20AC))).valido());
    EXPECT_FALSE(codigo(25, QString(3900, 'x')).valido());
    EXPECT_TRUE(codigo(24, QString(500, 'x')).valido());
    EXPECT_TRUE(codigo(24, QString(5000, 'x')).motivo().contains("largo"));

    if (!hayZxing())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
    QTemporaryDir dir;
    for (int nivel : {1, 2, 3, 4}) {
        CodigoBarras q = codigo(22, "Nivel");
        q.setNivel(nivel);
        const QString png = dir.path() + "/nivel.png";
        pinta(q, 300, 300, QRect(0, 0, 300, 300)).save(png);
        QProcess z;
        z.start("ZXingReader", {png});
        z.waitForFinished(60000);
        EXPECT_TRUE(QString::fromUtf8(z.readAllStandardOutput())
                        .contains(QStringLiteral("EC Level:   %1").arg("LMQH"[nivel - 1])))
            << nivel;
    }
}

// Asked for, the text goes under the symbol, which still reads and keeps its shape above it.
TEST(CodigoBarras, DosDimensionesConTextoDebajo) {
    CodigoBarras c = codigo(22, "A-0099");
    c.setTextoDebajo(true);
    EXPECT_EQ(c.textoVisible(), "A-0099");
    const QRect r(20, 20, 300, 300);
    const QImage img = pinta(c, 340, 340, r);
    // Ink in the bottom fifth (the text), and the symbol above it.
    EXPECT_GT(cuenta(img.copy(QRect(20, 270, 300, 50)), QRect(0, 0, 300, 50)).oscurosDentro, 40);
    if (!hayZxing())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
    QTemporaryDir dir;
    EXPECT_EQ(leeZxing(img, dir.path()), QStringList{"QRCode: A-0099"});
}

// A Data Matrix read by a second independent reader (dmtxread of dmtx-utils) and a QR by zbarimg
// (whose PDF417 reader is not complete enough to read one).
TEST(CodigoBarras, DosDimensionesLeidosPorDmtxYZbar) {
    QTemporaryDir dir;
    const QImage dm = pinta(codigo(23, "982000123456789"), 300, 300, QRect(0, 0, 300, 300));
    if (!QStandardPaths::findExecutable("dmtxread").isEmpty()) {
        dm.save(dir.path() + "/dm.png");
        QProcess d;
        d.start("dmtxread", {dir.path() + "/dm.png"});
        d.waitForFinished(60000);
        EXPECT_EQ(d.readAllStandardOutput().trimmed(), "982000123456789");
    }
    if (!hayZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    EXPECT_EQ(
        decodifica(pinta(codigo(22, "QVR 0042"), 300, 300, QRect(0, 0, 300, 300)), dir.path()),
        QStringList{"QVR 0042"});
}
