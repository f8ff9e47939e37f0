/*
 * Tests the label-picture loader. It checks that PCX files written by ImageMagick are read pixel
 * for pixel, that truncated or damaged files are refused with error codes, and that the natural
 * size and millimetres come from the file's resolution. Huge PNGs must be reduced into a box
 * without being loaded whole. Stored names must resolve whatever their case, and names that leave
 * the folder are refused. Sample files come from the herramientas helpers; tests that need convert
 * are skipped when it is missing. Several tests end by bounding the process's peak memory, which
 * covers every earlier test in the run too.
 */
#include "herramientas.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Pruebas;

namespace {

// The PCX kinds an old picture folder holds, written by ImageMagick from one sample picture.
struct CasoPcx {
    // nombre names both the file and the test instance; bits and planos are the values expected at
    // header bytes 3 and 65 of the written file.
    const char* nombre;
    QStringList opciones;
    int bits, planos;
};

class ImagenPcx : public ::testing::TestWithParam<CasoPcx> {};

// Returns unsigned bytes, so header values compare as 0 to 255.
const uchar* Cabecera(const QByteArray& d) {
    return reinterpret_cast<const uchar*>(d.constData());
}

} // namespace

TEST_P(ImagenPcx, SeLeeComoLaEscribeImageMagick) {
    if (Convert().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed (instalar-dependencias.sh)";
    const CasoPcx& c = GetParam();
    QTemporaryDir dir;
    const QImage muestra = Muestra(37, 23); // odd width: lines are padded to an even length
    const QString png = dir.filePath("muestra.png");
    ASSERT_TRUE(GuardarPng(muestra, png, 72));
    const QString pcx = dir.filePath(QStringLiteral("muestra %1.PCX").arg(c.nombre));
    ASSERT_TRUE(Convertir(QStringList{png} + c.opciones +
                          QStringList{"-units", "PixelsPerInch", "-density", "150", pcx}));
    QFile f(pcx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    // A PCX header is 128 bytes; shorter output could not be checked.
    ASSERT_GE(datos.size(), 128);
    // The kind the case is about, run-length encoded.
    EXPECT_EQ(Cabecera(datos)[2], 1);
    EXPECT_EQ(Cabecera(datos)[3], c.bits);
    EXPECT_EQ(Cabecera(datos)[65], c.planos);

    const ImagenLeida l = CargarImagenEtiqueta(pcx);
    ASSERT_EQ(l.error, 0);
    ASSERT_EQ(l.imagen.size(), QSize(37, 23));
    EXPECT_EQ(l.natural, QSize(37, 23));
    // At 150 dpi, 37 pixels are 37 × 25.4 / 150 = 6.27 mm.
    EXPECT_NEAR(l.milimetros.width(), 37 * 25.4 / 150, 0.01);
    EXPECT_NEAR(l.milimetros.height(), 23 * 25.4 / 150, 0.01);
    // Colours are compared without the alpha byte, and every pixel must match; the sample's six
    // colours fit a palette exactly.
    int distintos = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            if ((l.imagen.pixel(x, y) & 0xFFFFFF) != (muestra.pixel(x, y) & 0xFFFFFF))
                ++distintos;
    EXPECT_EQ(distintos, 0);

    // Read reduced into a smaller box, keeping its proportions.
    const QImage reducida = LeerImagenEtiqueta(pcx, QSize(10, 10));
    // The width is the limit: 10 / 37 of 23 is 6.2, so the result is 10 x 6.
    EXPECT_EQ(reducida.size(), QSize(10, 6));
}

// The name generator turns each case's nombre into the test instance's suffix.
INSTANTIATE_TEST_SUITE_P(Tipos, ImagenPcx,
                         ::testing::Values(CasoPcx{"paleta", {"-type", "Palette"}, 8, 1},
                                           CasoPcx{"color", {"-type", "TrueColor"}, 8, 3}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(ImagenEtiqueta, LaCabeceraSolaNoEsUnaImagenYLosDatosCortosNoRompen) {
    QByteArray d(128, 0);
    d[0] = 0x0A;
    d[1] = 5;
    d[2] = 1;
    d[3] = 8;
    d[65] = 3;
    // In PCX, xmax at bytes 8-9 is 9 and ymax is 0, with both minima 0, giving 10 x 1; byte 66
    // gives 10 bytes a line for each plane.
    d[8] = 9; // 10 x 1 pixels
    d[66] = 10;
    EXPECT_TRUE(LeerPcx(d).isNull());  // a header alone is no picture (it would print black)
    // In PCX run-length coding, bytes below 0xC0 stand for themselves, so these 30 bytes are one
    // line across three planes.
    d.append(30, char(0x7F));          // 10 pixels of three planes
    EXPECT_FALSE(LeerPcx(d).isNull()); // with its one line it is one
    // Two bytes a line cannot hold 10 pixels, so the header contradicts itself.
    d[66] = 2;                         // lines shorter than the picture
    EXPECT_TRUE(LeerPcx(d).isNull());
    // 50 bytes is shorter than a header.
    EXPECT_TRUE(LeerPcx(QByteArray(50, 0x0A)).isNull());
}

TEST(ImagenEtiqueta, ErroresDeArchivo) {
    QTemporaryDir dir;
    QFile vacio(dir.filePath("vacio.png"));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    QFile texto(dir.filePath("texto.jpg"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("esto no es una imagen\n");
    texto.close();
    // A missing file and a folder both give 53; an empty file and text named as a JPEG both give
    // 481.
    EXPECT_EQ(CargarImagenEtiqueta(dir.filePath("no existe.png")).error, 53);
    EXPECT_EQ(CargarImagenEtiqueta(dir.path()).error, 53);
    EXPECT_EQ(CargarImagenEtiqueta(dir.filePath("vacio.png")).error, 481);
    EXPECT_EQ(CargarImagenEtiqueta(dir.filePath("texto.jpg")).error, 481);
    EXPECT_TRUE(LeerImagenEtiqueta(dir.filePath("vacio.png")).isNull());
}

TEST(ImagenEtiqueta, TamanoNaturalPorSuResolucionYNombresConAcentos) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QString::fromUtf8("logo jaula ñ á.png"));
    // 600 x 300 pixels at 300 dpi is 2 x 1 inches, which is 50.8 x 25.4 mm; a name with spaces and
    // accents must open too.
    ASSERT_TRUE(GuardarPng(Muestra(600, 300), ruta, 300));
    const ImagenLeida l = CargarImagenEtiqueta(ruta);
    ASSERT_EQ(l.error, 0);
    EXPECT_EQ(l.natural, QSize(600, 300));
    EXPECT_NEAR(l.milimetros.width(), 50.8, 0.01);
    EXPECT_NEAR(l.milimetros.height(), 25.4, 0.01);
}

TEST(ImagenEtiqueta, TiffYSvg) {
    QTemporaryDir dir;
    const QString tif = dir.filePath("a.TIF");
    // The streamed messages name the packages the TIFF and SVG readers need, shown when the check
    // fails.
    ASSERT_TRUE(Muestra(20, 10).save(tif, "TIFF")) << "qt6-image-formats-plugins";
    EXPECT_EQ(LeerImagenEtiqueta(tif).size(), QSize(20, 10));
    QFile svg(dir.filePath("b.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'>"
              "<rect width='80' height='40' fill='red'/></svg>");
    svg.close();
    const QImage s = LeerImagenEtiqueta(svg.fileName());
    ASSERT_FALSE(s.isNull()) << "libqt6svg6";
    EXPECT_EQ(s.size(), QSize(80, 40));
    // The SVG is rendered at its own 80 x 40 size, so its centre is the rectangle's red.
    EXPECT_EQ(s.pixelColor(40, 20), QColor(Qt::red));
}

TEST(ImagenEtiqueta, UnPngEnormeSeLeeReducidoSinGastarGigas) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("enorme.png");
    // 20000 pixels square at 600 dpi, in colour.
    ASSERT_TRUE(PngEnorme(ruta, 20000, 600, true));
    const ImagenLeida l = CargarImagenEtiqueta(ruta, QSize(400, 300));
    ASSERT_EQ(l.error, 0);
    // A square picture in a 400 x 300 box is limited by the height, giving 300 x 300.
    EXPECT_EQ(l.imagen.size(), QSize(300, 300));
    EXPECT_EQ(l.natural, QSize(20000, 20000));
    EXPECT_NEAR(l.milimetros.width(), 20000 * 25.4 / 600, 0.1);
    // The band across the diagonal is still there after the reduction.
    EXPECT_LT(qGray(l.imagen.pixel(150, 150)), 100);
    EXPECT_GT(qGray(l.imagen.pixel(10, 290)), 150);
    // Without a box it stays within the loader's own limit.
    EXPECT_EQ(LeerImagenEtiqueta(ruta).size(), QSize(LadoMaximoImagen, LadoMaximoImagen));
    // Read whole it would take 400 MB as grey and 1.6 GB as colour.
    EXPECT_LT(PicoMemoriaMb(), 350);
}

TEST(ImagenEtiqueta, ElPintorDeEtiquetasDibujaPcx) {
    if (Convert().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed (instalar-dependencias.sh)";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Imagenes");
    QImage rojo(40, 20, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    const QString png = dir.filePath("rojo.png");
    ASSERT_TRUE(GuardarPng(rojo, png, 96));
    ASSERT_TRUE(Convertir({png, "-type", "TrueColor", dir.filePath("Imagenes/rojo.pcx")}));
    FormatoEtiqueta f;
    f.AnchoEtiqueta = 50;
    f.AltoEtiqueta = 30;
    PosicionObjeto o;
    o.tipo = ObjImagen;
    o.nombre = "rojo.pcx";
    o.x = 10;
    o.y = 10;
    o.ancho = 20;
    o.alto = 10;
    DibujoEtiqueta d(f, {o}, dir.filePath("Imagenes"));
    // With the painter scaled 10 times, label millimetres become canvas pixels. 200,150 is 20,15
    // mm, inside the picture placed at 10..30 x 10..20 mm; 50,50 is 5,5 mm, outside it.
    QImage lienzo(500, 300, QImage::Format_RGB32); // 10 pixels a millimetre
    lienzo.fill(Qt::white);
    {
        QPainter p(&lienzo);
        p.scale(10, 10);
        d.dibujar(p, {0, 0}, {});
    }
    EXPECT_EQ(lienzo.pixelColor(200, 150), QColor(Qt::red));
    EXPECT_EQ(lienzo.pixelColor(50, 50), QColor(Qt::white));
}

TEST(ImagenEtiqueta, UnNombreGuardadoEnMayusculasEncuentraSuArchivo) {
    QTemporaryDir dir;
    ASSERT_TRUE(GuardarPng(Muestra(20, 10), dir.filePath("logo jaula.png"), 96));
    ASSERT_TRUE(GuardarPng(Muestra(30, 10), dir.filePath("Otro.png"), 96));
    // A name matches whatever its case and resolves to the file as it is spelt on disk; a missing
    // name, or one with wildcard characters, comes back joined to the folder as given.
    EXPECT_EQ(RutaImagenEtiqueta(dir.path(), "LOGO JAULA.PNG"), dir.filePath("logo jaula.png"));
    EXPECT_EQ(RutaImagenEtiqueta(dir.path(), "Otro.png"), dir.filePath("Otro.png"));
    EXPECT_EQ(RutaImagenEtiqueta(dir.path(), "falta.png"), dir.filePath("falta.png"));
    EXPECT_EQ(RutaImagenEtiqueta(dir.path(), "[a-z]*.png"), dir.filePath("[a-z]*.png"));

    // The painter finds it too.
    FormatoEtiqueta f;
    f.AnchoEtiqueta = 30;
    f.AltoEtiqueta = 20;
    PosicionObjeto o;
    o.tipo = ObjImagen;
    o.nombre = "LOGO JAULA.PNG";
    o.ancho = 30;
    o.alto = 20;
    DibujoEtiqueta d(f, {o}, dir.path());
    QImage lienzo(300, 200, QImage::Format_RGB32);
    lienzo.fill(Qt::white);
    {
        QPainter p(&lienzo);
        p.scale(10, 10);
        d.dibujar(p, {0, 0}, {});
    }
    // Pixel 7,7 is 0.7 mm into a label that the picture object spans entirely; anything but white
    // shows the picture was drawn.
    EXPECT_NE(lienzo.pixelColor(7, 7), QColor(Qt::white));
}

TEST(ImagenEtiqueta, UnaImagenEnormeQueQtNoReduceSeDiceDemasiadoGrande) {
    // Qt reads a grey PNG whole before reducing it: this one would need 400 MB.
    QTemporaryDir dir;
    const QString ruta = dir.filePath("gris.png");
    // This time grey, 1 byte a pixel: 20000² pixels is 400 MB if read whole.
    ASSERT_TRUE(PngEnorme(ruta, 20000, 600, false));
    const ImagenLeida l = CargarImagenEtiqueta(ruta, QSize(300, 300));
    EXPECT_TRUE(l.imagen.isNull());
    // Error 7, yet natural still holds 20000 x 20000.
    EXPECT_EQ(l.error, 7);
    EXPECT_EQ(l.natural, QSize(20000, 20000));
    EXPECT_TRUE(TextoErrorImagen(7).startsWith("La imagen es demasiado grande"));
    EXPECT_EQ(TextoErrorImagen(53), "No Existe el Fichero");
    EXPECT_EQ(TextoErrorImagen(481), "Este archivo no es una imagen");
    EXPECT_LT(PicoMemoriaMb(), 350);
}

TEST(ImagenEtiqueta, PcxCortadosOEstropeadosNoRompenNada) {
    if (Convert().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed (instalar-dependencias.sh)";
    QTemporaryDir dir;
    const QString png = dir.filePath("m.png");
    ASSERT_TRUE(GuardarPng(Muestra(37, 23), png, 72));
    const QString pcx = dir.filePath("m.pcx");
    ASSERT_TRUE(Convertir({png, "-type", "Palette", pcx}));
    QFile f(pcx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entero = f.readAll();
    // Cut anywhere inside its lines it is no picture; from where its lines end (only the colour
    // table behind them missing) it is the whole picture.
    bool entera = false;
    // Tries every prefix length from 0 to the whole file; once one prefix reads, every longer one
    // must read too, and at 37 x 23.
    for (int n = 0; n <= entero.size(); ++n) {
        const QImage img = LeerPcx(entero.left(n));
        if (!img.isNull()) {
            EXPECT_EQ(img.size(), QSize(37, 23)) << n;
            entera = true;
        } else {
            EXPECT_FALSE(entera) << n << ": cut further, yet read";
        }
    }
    EXPECT_TRUE(LeerPcx(entero.left(128)).isNull());
    EXPECT_FALSE(LeerPcx(entero).isNull());
    // A fixed-seed linear congruential generator, so the 200 damaged copies are the same on every
    // run; each round overwrites 8 bytes at pseudo-random places with the top byte of the state.
    quint32 semilla = 12345;
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        QByteArray d = entero;
        for (int k = 0; k < 8; ++k) {
            semilla = semilla * 1103515245u + 12345u;
            d[int(semilla % quint32(d.size()))] = char(semilla >> 24);
        }
        // Any result read from damaged data must still fit the 64 x 64 box.
        const QImage img = LeerPcx(d, QSize(64, 64));
        EXPECT_TRUE(img.isNull() || (img.width() <= 64 && img.height() <= 64));
    }
    // A header that claims 65535 x 65535 colour pixels with nothing behind it.
    QByteArray mentira = entero.left(128);
    mentira[3] = 8;
    mentira[65] = 3;
    // Little-endian xmax and ymax of 0xFFFE, with minima 0, make 65535 x 65535; bytes 66-67 claim
    // 65535 bytes a line, and no data follows.
    mentira[8] = mentira[10] = char(0xFE);
    mentira[9] = mentira[11] = char(0xFF);
    mentira[4] = mentira[5] = mentira[6] = mentira[7] = 0;
    mentira[66] = mentira[67] = char(0xFF);
    QSize natural;
    const QImage img = LeerPcx(mentira, {}, &natural);
    // The natural size is reported even though no picture is produced.
    EXPECT_EQ(natural, QSize(65535, 65535));
    EXPECT_TRUE(img.isNull());
    EXPECT_LT(PicoMemoriaMb(), 350);
}

// One rule for every user of a stored picture name: only a name that leaves the folder is
// refused; dots inside a name are part of it.
TEST(ImagenEtiqueta, SoloSeRechazanLosNombresQueSalenDeLaCarpeta) {
    // Both validators must agree on every case. Dots within a name and surrounding blanks are
    // accepted; empty, blank and dot-only names, and any forward or back slash, are refused.
    const struct {
        const char* nombre;
        bool valido;
    } casos[] = {
        {"logo.bmp", true},
        {"logo..bmp", true},
        {"..logo.bmp", true},
        {"a...b.png", true},
        {" logo.bmp ", true},
        {"..", false},
        {".", false},
        {"", false},
        {"   ", false},
        {"../logo.bmp", false},
        {"..\\logo.bmp", false},
        {"fotos/logo.bmp", false},
        {"/etc/passwd", false},
        {"c:\\logo.bmp", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NombreImagenValido(QString::fromUtf8(c.nombre)), c.valido) << c.nombre;
        EXPECT_EQ(DibujoEtiqueta::NombreImagenValido(QString::fromUtf8(c.nombre)), c.valido)
            << c.nombre;
    }
    // A name with an embedded NUL character is refused.
    EXPECT_FALSE(NombreImagenValido(QString("lo") + QChar(0) + "go.bmp"));
}

// A picture file that holds only its header, or is cut short, is no picture: Qt's readers would
// give the part they have with the rest black, and it would print as a black block.
TEST(ImagenEtiqueta, UnArchivoCortadoNoEsUnaImagen) {
    QTemporaryDir dir;
    QImage muestra(40, 30, QImage::Format_RGB32);
    muestra.fill(Qt::white);
    for (const char* tipo : {"bmp", "jpg", "png"}) {
        const QString entero = dir.filePath(QString("entera.") + tipo);
        ASSERT_TRUE(muestra.save(entero, tipo));
        QFile f(entero);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        const ImagenLeida bien = CargarImagenEtiqueta(entero);
        EXPECT_EQ(bien.error, 0) << tipo;
        EXPECT_EQ(bien.imagen.size(), QSize(40, 30)) << tipo;
        // The cut points are the BMP's 54-byte file and info headers, the PNG's 8-byte signature
        // plus its 25-byte IHDR chunk, or 20 bytes past the JPEG's start-of-scan marker.
        const qsizetype cabecera = QByteArray(tipo) == "bmp"   ? 54
                                   : QByteArray(tipo) == "png" ? 33
                                                               : datos.indexOf("\xFF\xDA") + 20;
        // Each format is cut at the end of its header, at half, and 2 bytes short of its end;
        // every cut must give 481 and no picture.
        for (const qsizetype n : {cabecera, datos.size() / 2, datos.size() - 2}) {
            const QString cortado = dir.filePath(QString("cortada%1.").arg(n) + tipo);
            QFile c(cortado);
            ASSERT_TRUE(c.open(QIODevice::WriteOnly));
            c.write(datos.left(n));
            c.close();
            const ImagenLeida r = CargarImagenEtiqueta(cortado);
            EXPECT_EQ(r.error, 481) << tipo << " cut at " << n << " of " << datos.size();
            EXPECT_TRUE(r.imagen.isNull()) << tipo << " cut at " << n;
            EXPECT_EQ(TextoErrorImagen(r.error), "Este archivo no es una imagen");
        }
    }
}
