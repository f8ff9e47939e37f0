/*
 * Tests PanelKoraRora: its setters pull out-of-range values back, its frame and bar follow the
 * bevel and bar settings, a new panel takes values from the PANEL KORA RORA section of the
 * configuration INI, guardar() and cargar() carry properties through a BolsaPropiedades, and what
 * render() paints agrees with the rectangles the panel reports.
 */
#include "banner/panelkorarora.h"

#include "common/configuracionkora.h"
#include "perfilini.h"

#include "ventanaprueba.h"
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test gets its own temporary configuration folder, so INI values written in one test never
// reach a panel built in another.
class Banner : public ConfiguracionPrueba {};

// A solid-colour picture, so a painted pixel's colour tells which picture covers it.
QPixmap lleno(int w, int h, Qt::GlobalColor c) {
    QPixmap p(w, h);
    p.fill(c);
    return p;
}
} // namespace

TEST_F(Banner, LosSettersNormalizan) {
    PanelKoraRora b;
    // Each case writes a value the property does not keep and expects the one it settles on, which
    // is not always the nearest bound: BevelExterno 3 reads 0.
    struct Caso {
        const char* propiedad;
        double escrito;
        double leido;
    } casos[] = {
        {"AnchoBarra", 5, 15},
        {"AnchoBarra", 300, 250},
        {"Desplazamiento", -30, -25},
        {"Desplazamiento", 30, 25},
        {"PorcentajeReduccion", 150, 100},
        {"PorcentajeReduccion", -1, 0},
        {"BevelExterno", 3, 0},
        {"BevelInterno", -1, 2},
        {"BevelWidth", 26, 25},
        {"AnchoBorde", 51, 50},
        {"PosBarra", 4, 3},
        {"AnchoLimite", 30, 25},
        {"AnchoSombra", 6, 5},
        {"PosCaption", 3, 2},
        {"PosPicture", 9, 8},
    };
    for (const auto& c : casos) {
        // PorcentajeReduccion is handed over as a double, every other case as an int.
        if (QString::fromLatin1(c.propiedad) == QLatin1String("PorcentajeReduccion"))
            b.setProperty(c.propiedad, c.escrito);
        else
            b.setProperty(c.propiedad, static_cast<int>(c.escrito));
        EXPECT_DOUBLE_EQ(b.property(c.propiedad).toDouble(), c.leido) << c.propiedad;
    }
}

TEST_F(Banner, ElAnchoDelMarcoSigueALosBiseles) {
    PanelKoraRora b;
    b.setBevelWidth(3);
    b.setAnchoBorde(4);
    // No bevel is on yet, so the frame is only AnchoBorde.
    EXPECT_EQ(b.anchoMarco(), 4);
    b.setBevelExterno(1);
    // Each bevel switched on adds BevelWidth: 4 + 3 = 7 here, 7 + 3 = 10 below.
    EXPECT_EQ(b.anchoMarco(), 7);
    b.setBevelInterno(2);
    EXPECT_EQ(b.anchoMarco(), 10);
    b.resize(200, 100);
    b.setAnchoBarra(30);
    // The bar starts inside the 10-pixel frame: x 10, width 200 − 2 × 10 = 180, height AnchoBarra
    // 30.
    EXPECT_EQ(b.rectBarra(), QRect(10, 10, 180, 30));
    b.setPosBarra(3);
    // PosBarra 3 stands it on the right edge: x 200 − 10 − 30 = 160, height 100 − 2 × 10 = 80.
    EXPECT_EQ(b.rectBarra(), QRect(160, 10, 30, 80));
}

TEST_F(Banner, LaSeccionDaLosValoresYSeGuardanSiempre) {
    const QString archivo = ConfiguracionKora::archivo();
    ASSERT_TRUE(PerfilIni::escribir(archivo, QStringLiteral("PANEL KORA RORA"),
                                    QStringLiteral("Ancho barra"), QStringLiteral("40")));
    ASSERT_TRUE(PerfilIni::escribir(archivo, QStringLiteral("PANEL KORA RORA"),
                                    QStringLiteral("Posición barra"), QStringLiteral("2")));
    PanelKoraRora b;
    EXPECT_EQ(b.AnchoBarra(), 40);
    EXPECT_EQ(b.PosBarra(), 2);
    b.setPorcentajeReduccion(25);
    const BolsaPropiedades bolsa = b.guardar();
    EXPECT_TRUE(bolsa.contiene(QStringLiteral("AnchoBarra")));
    EXPECT_TRUE(bolsa.contiene(QStringLiteral("ColorCaption")));
    EXPECT_TRUE(bolsa.contiene(QStringLiteral("PorcentajeRecuccion")));
    PanelKoraRora otro;
    otro.cargar(bolsa);
    EXPECT_DOUBLE_EQ(otro.PorcentajeReduccion(), 25);
}

TEST_F(Banner, SinFondoNoSeDibujaElFrente) {
    PanelKoraRora b;
    b.resize(200, 100);
    b.setPicture(lleno(10, 10, Qt::red));
    EXPECT_FALSE(b.rectFrente().isValid());
    b.setPictureFondo(lleno(100, 50, Qt::green));
    b.setPorcentajeReduccion(50);
    // The 100 × 50 background is fitted to the whole 200 × 100 panel, then 50 % halves it back to
    // 100 × 50, centred at (50, 25); the foreground sits at its top-left corner.
    EXPECT_EQ(b.rectFondo(), QRect(50, 25, 100, 50));
    EXPECT_EQ(b.rectFrente(), QRect(50, 25, 10, 10));
    // What is painted agrees: the foreground's red shows on the background.
    QImage im(b.size(), QImage::Format_RGB32);
    b.render(&im);
    // (55, 30) falls inside the 10 × 10 foreground, (100, 60) only inside the background.
    EXPECT_EQ(QColor(im.pixel(55, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(im.pixel(100, 60)), QColor(Qt::green));
    b.setPictureFondo(QPixmap());
    QImage sin(b.size(), QImage::Format_RGB32);
    b.render(&sin);
    EXPECT_NE(QColor(sin.pixel(55, 30)), QColor(Qt::red));
}

TEST_F(Banner, Caption2VaDondeEstabaElAmpersand) {
    PanelKoraRora b;
    b.resize(400, 80);
    b.setAnchoSombra(0);
    b.setCaption(QStringLiteral("Kora &Pyme"));
    b.setCaption2(QStringLiteral("2010"));
    QImage im(b.size(), QImage::Format_RGB32);
    b.render(&im);
    const QFontMetrics fm(b.CaptionFont());
    const int x0 = b.rectBarra().left() + 0 + 2; // PosCaption 0: bar's left + shadow + 2
    // rectCaption2() is read after render(), both here and after the caption changes below.
    ASSERT_TRUE(b.rectCaption2().isValid());
    // Caption2 starts where the ampersand stood, after the advance of the text before it, "Kora ".
    EXPECT_EQ(b.rectCaption2().left(), x0 + fm.horizontalAdvance(QStringLiteral("Kora ")));
    EXPECT_EQ(b.rectCaption2().width(),
              QFontMetrics(b.CaptionFont2()).horizontalAdvance(QStringLiteral("2010")));
    // Without an "&" there is no place for Caption2.
    b.setCaption(QStringLiteral("Kora Pyme"));
    b.render(&im);
    EXPECT_FALSE(b.rectCaption2().isValid());
}
