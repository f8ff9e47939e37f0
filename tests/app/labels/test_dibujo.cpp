#include "herramientas.h"
#include "labels/modelo/dibujoetiqueta.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int PxMm = 20; // 508 dpi

QImage Lienzo(int anchoMm = 100, int altoMm = 60) {
    QImage img(anchoMm * PxMm, altoMm * PxMm, QImage::Format_RGB32);
    img.setDotsPerMeterX(PxMm * 1000);
    img.setDotsPerMeterY(PxMm * 1000);
    img.fill(Qt::white);
    return img;
}

// A rectangle given in mm as pixels.
QRect Px(double x, double y, double w, double h) {
    return QRect(qRound(x * PxMm), qRound(y * PxMm), qRound(w * PxMm), qRound(h * PxMm));
}

FormatoEtiqueta Formato() {
    FormatoEtiqueta f;
    f.Codigo = "P";
    f.Ncolumnas = 2;
    f.NFilas = 3;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    f.SepHorizontal = 2;
    f.SeparaVertical = 4;
    f.MargenIzda = 5;
    f.MargenSup = 6;
    return f;
}

PosicionObjeto Obj(int tipo, const QString& nombre, double x, double y, double w, double h) {
    return ObjetoDePrueba(tipo, nombre, x, y, w, h);
}

QImage Dibujar(const QList<PosicionObjeto>& objetos, const DatosEtiqueta& datos = {},
               const QString& carpeta = {}) {
    QImage img = Lienzo();
    DibujoEtiqueta d(Formato(), objetos, carpeta);
    QPainter p(&img);
    PintorEnMilimetros(p);
    d.dibujar(p, QPointF(0, 0), datos);
    return img;
}

// The rows (pixels) that hold ink in a column band.
QPair<int, int> FilasConTinta(const QImage& img, const QRect& zona) {
    int primera = -1, ultima = -1;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        if (Oscuros(img, QRect(zona.left(), y, zona.width(), 1)) > 0) {
            if (primera < 0)
                primera = y;
            ultima = y;
        }
    return {primera, ultima};
}

} // namespace

TEST(DibujoEtiqueta, CuadrosYFormas) {
    PosicionObjeto rect = Obj(ObjCuadro, "", 10, 10, 20, 10);
    PosicionObjeto elipse = Obj(ObjCuadro, "", 40, 10, 40, 20);
    elipse.forma = FormaElipse;
    PosicionObjeto cuadrado = Obj(ObjCuadro, "", 10, 35, 40, 20);
    cuadrado.forma = FormaCuadrado;
    const QImage img = Dibujar({rect, elipse, cuadrado});
    // Rectangle: its edges inked, its inside blank.
    EXPECT_GT(Oscuros(img, Px(9.8, 14, 0.4, 2)), 0);
    EXPECT_GT(Oscuros(img, Px(29.8, 14, 0.4, 2)), 0);
    EXPECT_GT(Oscuros(img, Px(15, 9.8, 2, 0.4)), 0);
    EXPECT_EQ(Oscuros(img, Px(11, 11, 18, 8)), 0);
    // Ellipse: touches the middle of all four sides, never the corners.
    EXPECT_GT(Oscuros(img, Px(39.8, 19.5, 0.4, 1)), 0);
    EXPECT_GT(Oscuros(img, Px(79.8, 19.5, 0.4, 1)), 0);
    EXPECT_GT(Oscuros(img, Px(59.5, 9.8, 1, 0.4)), 0);
    EXPECT_GT(Oscuros(img, Px(59.5, 29.8, 1, 0.4)), 0);
    EXPECT_EQ(Oscuros(img, Px(40, 10, 3, 3)), 0);
    // Square: side 20 centred in the 40 x 20 area (x 20..40); nothing at the area's left edge.
    EXPECT_GT(Oscuros(img, Px(19.8, 42, 0.4, 2)), 0);
    EXPECT_GT(Oscuros(img, Px(39.8, 42, 0.4, 2)), 0);
    EXPECT_EQ(Oscuros(img, Px(10, 36, 9, 18)), 0);
}

TEST(DibujoEtiqueta, LineaHastaElSegundoPuntoGuardado) {
    PosicionObjeto l = Obj(ObjLinea, "", 10, 5, 40, 5);
    l.anchoPluma = 5;
    const QImage img = Dibujar({l});
    EXPECT_GT(Oscuros(img, Px(10.5, 4.5, 29, 1)), 29 * PxMm);
    EXPECT_EQ(Oscuros(img, Px(41, 3, 10, 4)), 0);
    EXPECT_EQ(Oscuros(img, Px(0, 3, 9.5, 4)), 0);
}

TEST(DibujoEtiqueta, UnTextoDe12PuntosMideLoQueDebe) {
    const QImage img = Dibujar({Obj(ObjTexto, "H", 10, 10, 30, 6)});
    const auto [arriba, abajo] = FilasConTinta(img, Px(9, 5, 12, 20));
    ASSERT_GE(arriba, 0);
    QFont f("Arial");
    f.setPixelSize(1000);
    f.setHintingPreference(QFont::PreferNoHinting);
    const double altoMayusculaMm = QFontMetricsF(f).capHeight() / 1000 * 12 * 25.4 / 72;
    EXPECT_NEAR((abajo - arriba + 1) / double(PxMm), altoMayusculaMm, 0.08);
}

TEST(DibujoEtiqueta, AlineacionesYBlancosFinales) {
    PosicionObjeto derecha = Obj(ObjTexto, "HH   ", 10, 5, 30, 6);
    derecha.alineacion = 1;
    PosicionObjeto centro = Obj(ObjTexto, "HH", 10, 20, 30, 6);
    centro.alineacion = 2;
    const QImage img = Dibujar({derecha, centro});
    // Right-aligned: the ink ends at x + width (trailing blanks do not count).
    EXPECT_GT(Oscuros(img, Px(38.5, 5, 1.5, 6)), 0);
    EXPECT_EQ(Oscuros(img, Px(40.3, 5, 5, 6)), 0);
    // Centred around x + width / 2.
    int izq = -1, der = -1;
    for (int x = 0; x < img.width(); ++x)
        if (Oscuros(img, QRect(x, Px(0, 20, 0, 6).top(), 1, 6 * PxMm)) > 0) {
            if (izq < 0)
                izq = x;
            der = x;
        }
    EXPECT_NEAR((izq + der) / 2.0 / PxMm, 25, 0.3);
}

TEST(DibujoEtiqueta, VariablesYCamposTomanSusValores) {
    PosicionObjeto v1 = Obj(ObjVariable, "Anilla", 5, 5, 30, 6);
    PosicionObjeto v2 = Obj(ObjVariable, "Anilla", 5, 20, 30, 6);
    PosicionObjeto b = Obj(ObjCodigoBarras, "Codigo", 50, 5, 40, 15);
    b.origenBarras = OrigenVariable;
    b.formatoBarras = 18;
    PosicionObjeto campo = Obj(ObjCampo, "Nombre", 5, 35, 60, 6);
    // Variables and variable bar codes take the typed values in object order.
    DibujoEtiqueta d(Formato(), {v1, b, v2, campo}, {});
    EXPECT_EQ(d.nombresVariables(), (QStringList{"Anilla", "Codigo", "Anilla"}));
    DatosEtiqueta datos;
    datos.variables = {"", "ABC-123", "HHHH"};
    datos.campo = [](const QString& c) { return c == "Nombre" ? QString("  HHH  ") : QString(); };
    const QImage img = Dibujar({v1, b, v2, campo}, datos);
    EXPECT_EQ(Oscuros(img, Px(5, 5, 30, 6)), 0);
    EXPECT_GT(Oscuros(img, Px(5, 20, 30, 6)), 0);
    EXPECT_GT(Oscuros(img, Px(50, 5, 40, 15)), 100);
    // The field's value is trimmed: its ink starts at the left edge.
    EXPECT_GT(Oscuros(img, Px(5, 35, 1.5, 6)), 0);
}

TEST(DibujoEtiqueta, LaComprobacionDeCodigosCodificaUnaVezLoQueSeRepite) {
    // A fixed QR (the breeding page's address) and a field's Code 128, checked over a run of
    // records and then drawn: the fixed one is encoded once for the check and the print, the
    // field's once per distinct value.
    PosicionObjeto qr = Obj(ObjCodigoBarras, "https://criadero.example/ñ", 5, 5, 20, 20);
    qr.origenBarras = OrigenTexto;
    qr.formatoBarras = 22;
    PosicionObjeto campo = Obj(ObjCodigoBarras, "Ncriador", 30, 5, 40, 15);
    campo.origenBarras = OrigenCampo;
    campo.formatoBarras = 18;
    DibujoEtiqueta d(Formato(), {qr, campo}, {});
    const QStringList numeros{"A1", "A1", "B2", "C3"};
    for (const QString& n : numeros) {
        DatosEtiqueta datos;
        datos.campo = [n](const QString&) { return n; };
        EXPECT_TRUE(d.comprobarCodigos(datos).isEmpty()) << n.toStdString();
    }
    EXPECT_EQ(d.codificaciones(), 1 + 3);
    QImage img = Lienzo();
    QPainter p(&img);
    PintorEnMilimetros(p);
    DatosEtiqueta ultimo;
    ultimo.campo = [](const QString&) { return QStringLiteral("C3"); };
    d.dibujar(p, QPointF(0, 0), ultimo);
    EXPECT_EQ(d.codificaciones(), 1 + 3);
    // A content the format cannot take is still reported, with its reason.
    DatosEtiqueta malo;
    malo.campo = [](const QString&) { return QString(); };
    const auto r = d.comprobarCodigos(malo);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().nombre, "Ncriador");
    EXPECT_FALSE(r.first().motivo.isEmpty());
}

TEST(DibujoEtiqueta, PartirLineasDeCamposMultilinea) {
    const auto medir = [](const QString& s) { return double(s.size()); };
    struct Caso {
        const char* texto;
        double ancho;
        QStringList lineas;
    } casos[] = {
        {"abc def", 6.5, {"abc ", "def"}},
        {"abcdefgh", 3.5, {"abcd", "efgh"}},
        {"ab", 6, {"ab"}},
        {"", 6, {}},
        {"    ", 2, {}},
        {"uno dos tres", 8, {"uno dos ", "tres"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DibujoEtiqueta::PartirLineas(c.texto, c.ancho, medir), c.lineas) << c.texto;

    // Drawn: "abc def" in a field six characters wide prints on two lines.
    QFontMetricsF fm(DibujoEtiqueta::FuenteCentesimas("Arial", 12, false, false, false));
    const double seis = (fm.horizontalAdvance("abc de") + 1) / 100;
    const double linea = fm.height() / 100;
    // High enough for both lines: only lines that fit whole are printed.
    PosicionObjeto campo = Obj(ObjCampo, "Nombre", 5, 5, seis, 2 * linea + 0.5);
    campo.multilinea = true;
    DatosEtiqueta datos;
    datos.campo = [](const QString&) { return QString("abc def"); };
    const QImage img = Dibujar({campo}, datos);
    EXPECT_GT(Oscuros(img, Px(5, 5, 20, linea)), 0);
    EXPECT_GT(Oscuros(img, Px(5, 5 + linea, 20, linea)), 0);
    campo.multilinea = false;
    EXPECT_EQ(Oscuros(Dibujar({campo}, datos), Px(5, 5 + linea + 0.3, 20, linea)), 0);
}

// A multi-line field prints only the lines that fit whole in its height, never one cut through;
// read back from the PDF by poppler.
TEST(DibujoEtiqueta, CampoMultilineaSoloImprimeLasLineasEnterasQueCaben) {
    const QStringList palabras{"Alfa", "Beta", "Gama", "Delta", "Omega"};
    QFontMetricsF fm(DibujoEtiqueta::FuenteCentesimas("Arial", 10, false, false, false));
    double ancho = 0;
    for (const QString& w : palabras)
        ancho = std::max(ancho, fm.horizontalAdvance(w + " "));
    // One word a line: the field is narrower than any two words.
    ASSERT_LT(ancho, fm.horizontalAdvance("Alfa Beta"));
    const double anchoMm = (ancho + 1) / 100, lineaMm = fm.height() / 100;
    const double x = 8, y = 6;
    const struct {
        double lineasDeAlto; // the field's height, in lines
        int impresas;
    } casos[] = {{5.2, 5}, {5.0, 5}, {3.6, 3}, {3.0, 3}, {2.99, 2}, {1.4, 1}, {0.6, 1}};
    for (const auto& c : casos) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("multilinea.pdf");
        PosicionObjeto campo = Obj(ObjCampo, "Nombre", x, y, anchoMm, c.lineasDeAlto * lineaMm);
        campo.tamano = 10;
        campo.multilinea = true;
        DatosEtiqueta datos;
        datos.campo = [&](const QString&) { return palabras.join(' '); };
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(600);
            QPainter p(&w);
            PintorEnMilimetros(p);
            DibujoEtiqueta(Formato(), {campo}, {}).dibujar(p, QPointF(0, 0), datos);
        }
        const QString html = Ejecutar("pdftotext", {"-bbox", pdf, "-"});
        QRegularExpression re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                              "yMax=\"([\\d.]+)\">([^<]*)</word>");
        QStringList vistas;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            vistas << m.captured(5);
            // Each printed word inside the field's box (the first line may overhang a field
            // lower than a line, as a single-line field does).
            const double yMax = m.captured(4).toDouble() * 25.4 / 72;
            EXPECT_GE(m.captured(2).toDouble() * 25.4 / 72, y - 0.5) << m.captured(5).toStdString();
            if (vistas.size() > 1) {
                EXPECT_LE(yMax, y + c.lineasDeAlto * lineaMm + 0.2)
                    << c.lineasDeAlto << " " << m.captured(5).toStdString();
            }
            EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, x, 0.5);
        }
        EXPECT_EQ(vistas, palabras.mid(0, c.impresas)) << c.lineasDeAlto;
    }
}

TEST(DibujoEtiqueta, ImagenesSoloDeSuCarpeta) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Imagenes");
    const QString carpeta = dir.filePath("Imagenes");
    QImage rojo(50, 50, QImage::Format_RGB32);
    rojo.fill(Qt::black);
    ASSERT_TRUE(rojo.save(carpeta + "/jaula ñ.png"));
    ASSERT_TRUE(rojo.save(dir.filePath("fuera.png")));
    const QImage img = Dibujar({Obj(ObjImagen, "jaula ñ.png", 10, 10, 20, 10),
                                Obj(ObjImagen, "no existe.png", 40, 10, 20, 10),
                                Obj(ObjImagen, "../fuera.png", 10, 30, 20, 10),
                                Obj(ObjImagen, dir.filePath("fuera.png"), 40, 30, 20, 10)},
                               {}, carpeta);
    EXPECT_EQ(Oscuros(img, Px(10.2, 10.2, 19.6, 9.6)),
              Px(10.2, 10.2, 19.6, 9.6).width() * Px(10.2, 10.2, 19.6, 9.6).height());
    EXPECT_EQ(Oscuros(img, Px(0, 21, 100, 39)), 0);
    EXPECT_EQ(Oscuros(img, Px(35, 0, 65, 60)), 0);
    for (const char* n : {"../x.png", "a/b.png", "a\\b.png", "..", "", "/etc/passwd"})
        EXPECT_FALSE(DibujoEtiqueta::NombreImagenValido(n)) << n;
    EXPECT_TRUE(DibujoEtiqueta::NombreImagenValido("logo jaula ñ.JPG"));
    EXPECT_TRUE(DibujoEtiqueta::NombreImagenValido("x..png")); // dots inside a name stay in it
}

TEST(DibujoEtiqueta, TextoLibreHastaElLimiteDeLaEtiqueta) {
    FormatoEtiqueta f = Formato();
    f.AltoEtiqueta = 12;
    f.MargenSup = 0;
    f.MargenIzda = 0;
    DibujoEtiqueta d(f, {}, {});
    QImage img = Lienzo();
    QPainter p(&img);
    PintorEnMilimetros(p);
    QFont fuente("Arial");
    fuente.setPointSizeF(12);
    d.dibujarTextoLibre(p, QPointF(10, 10), "HHH\r\nHHH\r\nHHH", fuente);
    p.end();
    const double linea =
        QFontMetricsF(DibujoEtiqueta::FuenteCentesimas("Arial", 12, 0, 0, 0)).height() / 100;
    ASSERT_LT(2 * linea, 12);
    ASSERT_GT(3 * linea, 12);
    EXPECT_GT(Oscuros(img, Px(10, 10, 20, linea)), 0);
    EXPECT_GT(Oscuros(img, Px(10, 10 + linea, 20, linea)), 0);
    EXPECT_EQ(Oscuros(img, Px(0, 10 + 2 * linea + 0.2, 100, 20)), 0);
}

TEST(TiradaEtiquetas, PaginasEnPdfConLasEtiquetasEnSuSitio) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tirada.pdf");
    FormatoEtiqueta f = Formato();
    PosicionObjeto campo = Obj(ObjCampo, "Nombre", 4, 3, 60, 6);
    campo.tamano = 11;
    campo.negrita = true;
    DibujoEtiqueta d(f, {campo}, {});
    const QStringList nombres{"Ana", "Luis"};
    // Two records of three labels, starting at column 2, row 3 of a 2 x 3 sheet.
    TiradaEtiquetas t(d, 2, 3, 2, 3, [&](int i, DatosEtiqueta& datos) {
        const QString n = nombres[i] + QString::number(i);
        datos.campo = [n](const QString&) { return n; };
    });
    ASSERT_EQ(t.paginas(), 2);
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(600);
        QPainter p(&w);
        for (int pg = 0; pg < t.paginas(); ++pg) {
            if (pg > 0)
                w.newPage();
            PintorEnMilimetros(p);
            t.dibujarPagina(p, pg);
        }
    }
    bool ok = false;
    Ejecutar("qpdf", {"--check", pdf}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Ejecutar("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")));
    // Every word with its page and box (points), read by poppler.
    const QString html = Ejecutar("pdftotext", {"-bbox", pdf, "-"});
    struct Palabra {
        int pagina;
        double x, y;
        QString texto;
    };
    QList<Palabra> palabras;
    int pagina = -1;
    QRegularExpression re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>");
    for (const QString& linea : html.split('\n')) {
        if (linea.contains("<page "))
            ++pagina;
        const auto m = re.match(linea);
        if (m.hasMatch())
            palabras << Palabra{pagina, m.captured(1).toDouble() * 25.4 / 72,
                                m.captured(2).toDouble() * 25.4 / 72, m.captured(3)};
    }
    ASSERT_EQ(palabras.size(), 6);
    std::sort(palabras.begin(), palabras.end(), [](const Palabra& a, const Palabra& b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        if (std::abs(a.y - b.y) > 1)
            return a.y < b.y;
        return a.x < b.x;
    });
    // Expected: record 0 at (2,3) page 0, then (1,1), (2,1) page 1; record 1 at (1,2), (2,2),
    // (1,3).
    const struct {
        int pagina, columna, fila;
        const char* texto;
    } esperadas[] = {{0, 2, 3, "Ana0"},  {1, 1, 1, "Ana0"},  {1, 2, 1, "Ana0"},
                     {1, 1, 2, "Luis1"}, {1, 2, 2, "Luis1"}, {1, 1, 3, "Luis1"}};
    for (int i = 0; i < 6; ++i) {
        const auto& e = esperadas[i];
        const QPointF o = GeometriaEtiquetas::OrigenImpreso(f, e.columna, e.fila);
        EXPECT_EQ(palabras[i].pagina, e.pagina) << i;
        EXPECT_EQ(palabras[i].texto, e.texto) << i;
        // The word's box starts at the field (4, 3) of its label, within the glyphs' side bearing.
        EXPECT_NEAR(palabras[i].x, o.x() + 4, 0.4) << i;
        EXPECT_NEAR(palabras[i].y, o.y() + 3, 0.6) << i;
    }
}

TEST(DibujoEtiqueta, EntradaSinSentidoNoRompeNada) {
    // A font that does not exist, sizes and pens out of range, negative and empty sizes, an
    // unknown kind and a huge bar code text: something sound is drawn, nothing breaks.
    PosicionObjeto fuente = Obj(ObjTexto, "HHH", 5, 5, 30, 6);
    fuente.fuente = "Fuente Que No Existe";
    PosicionObjeto enorme = Obj(ObjTexto, "H", 5, 20, 30, 6);
    enorme.tamano = 1e9;
    PosicionObjeto cero = Obj(ObjTexto, "H", 5, 30, 30, 6);
    cero.tamano = 0;
    PosicionObjeto pluma = Obj(ObjCuadro, "", 40, 5, -10, -5);
    pluma.anchoPluma = 99;
    pluma.estiloPluma = 42;
    pluma.forma = 17;
    PosicionObjeto rara = Obj(77, "?", 0, 0, 10, 10);
    PosicionObjeto barras = Obj(ObjCodigoBarras, QString(10000, 'A'), 50, 30, 40, 15);
    barras.origenBarras = OrigenTexto;
    barras.formatoBarras = 999;
    const QImage img = Dibujar({fuente, enorme, cero, pluma, rara, barras});
    EXPECT_GT(Oscuros(img, Px(5, 5, 30, 6)), 0);         // the substitute font
    EXPECT_GT(Oscuros(img, Px(5, 30, 10, 6)), 0);        // size 0 drawn at the default size
    EXPECT_GT(Oscuros(img, Px(50, 30, 40, 15), 250), 0); // the error mark of the bar code
}

TEST(DibujoEtiqueta, EstilosDePlumaYLosQueNoExisten) {
    // The five stored styles, and solid for anything else (a damaged or foreign record): the
    // canvas and the printer take the pen from this one place.
    const std::pair<int, Qt::PenStyle> casos[] = {{0, Qt::SolidLine},
                                                  {1, Qt::DashLine},
                                                  {2, Qt::DotLine},
                                                  {3, Qt::DashDotLine},
                                                  {4, Qt::DashDotDotLine},
                                                  {5, Qt::SolidLine},
                                                  {-1, Qt::SolidLine},
                                                  {42, Qt::SolidLine},
                                                  {std::numeric_limits<int>::min(), Qt::SolidLine},
                                                  {std::numeric_limits<int>::max(), Qt::SolidLine}};
    for (const auto& [estilo, esperado] : casos)
        EXPECT_EQ(DibujoEtiqueta::EstiloPluma(estilo), esperado) << estilo;
}
