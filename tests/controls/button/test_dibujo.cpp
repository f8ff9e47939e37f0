/*
 * Renders Kora buttons, check and option boxes, panels and frames into off-screen images and
 * checks single pixels or counts of them. The checks cover the flat-button bevel, the mnemonic
 * underline, the check-mark colours, the panel's gradient bar, and a sweep of layout settings that
 * must leave no pixel unpainted. Every render goes through pintar, which fills the image with
 * magenta first. Any pixel the widget leaves untouched therefore stays magenta, and pintadaEntera
 * counts those pixels. Colours are set in OLE order and compared as QColor after painting.
 */
#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"
#include "common/colorole.h"
#include "frame/framekora.h"
#include "panel/panelkora.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The image has the widget's own size, so pixel coordinates match widget coordinates. Magenta is
// never set as a colour by any test here, so a magenta pixel can only be one the widget did not
// paint.
QImage pintar(QWidget& w) {
    QImage im(w.size(), QImage::Format_RGB32);
    im.fill(Qt::magenta);
    w.render(&im);
    return im;
}
constexpr uint Verde = 0x00FF00u; // OLE colours: red in the lowest byte
// With red in the lowest byte, 0x0000FF is pure red and 0xFF0000 pure blue, so painted pixels
// compare equal to Qt::red and Qt::blue.
constexpr uint Rojo = 0x0000FFu;
constexpr uint Azul = 0xFF0000u;

// Both ends of x0..x1 are included in the scan. The first exact match ends it, which is enough to
// find a thin underline whose exact horizontal extent is not known.
bool filaTieneColor(const QImage& im, int y, int x0, int x1, QColor c) {
    for (int x = x0; x <= x1; ++x)
        if (QColor(im.pixel(x, y)) == c)
            return true;
    return false;
}
} // namespace

// Pixel (0, 15) sits on the left edge at mid-height, where a bevel is drawn. The caption is empty
// so no text can reach that pixel, and with no hover and no focus the flat button must show its
// plain green back colour there.
TEST(DibujoBotones, UnBotonPlanoSoloMuestraElBiselAlPasarPorEncima) {
    QWidget v;
    auto* b = new BotonKora(&v);
    b->setGeometry(10, 10, 80, 30);
    b->setBackColor(Verde);
    b->setCaption(QString());
    b->setEstiloBoton(BotonKora::BtnPlano);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    b->clearFocus(); // a flat button with the focus shows its bevel too
    ASSERT_FALSE(b->ConFoco());
    EXPECT_EQ(QColor(pintar(*b).pixel(0, 15)), QColor(Qt::green));
    // Moving the pointer inside the button sets the hover state, and the bevel must then cover the
    // edge pixel.
    QTest::mouseMove(b, QPoint(20, 15));
    ASSERT_TRUE(b->Caliente());
    EXPECT_NE(QColor(pintar(*b).pixel(0, 15)), QColor(Qt::green));
    b->setEstiloBoton(BotonKora::BtnNormal);
    // Leave is sent straight to the button to end the hover without relying on real pointer
    // movement.
    QEvent salida(QEvent::Leave);
    QCoreApplication::sendEvent(b, &salida);
    EXPECT_NE(QColor(pintar(*b).pixel(0, 15)), QColor(Qt::green)); // a normal button keeps it
}

// A 30-pixel font puts the underline row well apart from the glyph bodies. The test looks for red
// only across the width of one "G" at the start of the text block, which is where "&Guardar" marks
// its mnemonic.
TEST(DibujoBotones, ElMnemonicoSeSubraya) {
    BotonKora b;
    b.resize(200, 60);
    QFont f = b.font();
    f.setPixelSize(30);
    b.setFont(f);
    b.setForeColor(Rojo);
    b.setBackColor(Verde);
    const auto filaSubrayado = [&](const QString& caption) {
        b.setCaption(caption);
        const QImage im = pintar(b);
        const QRect r = b.rectBloque();
        const QFontMetrics fm(b.font());
        // The underline row is the baseline (block top plus ascent) plus the font's underline
        // offset, taken as at least 1 so it never falls on the baseline itself.
        const int y = r.top() + fm.ascent() + std::max(1, fm.underlinePos());
        const int ancho = fm.horizontalAdvance(QStringLiteral("G"));
        return filaTieneColor(im, y, r.left(), r.left() + ancho - 1, QColor(Qt::red));
    };
    EXPECT_TRUE(filaSubrayado(QStringLiteral("&Guardar")));
    EXPECT_FALSE(filaSubrayado(QStringLiteral("Guardar")));
}

TEST(DibujoBotones, LaMarcaTomaElColorDeFocoOElNormal) {
    QWidget v;
    auto* c = new CheckKORA(&v);
    c->setGeometry(10, 10, 120, 20);
    c->setProperty("CheckColor", Verde);
    c->setProperty("CheckFocusColor", Azul);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    c->clearFocus();
    ASSERT_FALSE(c->ConFoco());
    QImage im = pintar(*c);
    // A point 3 pixels inside the mark's top-left corner lies within the painted mark, away from
    // its outline.
    const QPoint dentro = c->rectMarca().topLeft() + QPoint(3, 3);
    EXPECT_EQ(QColor(im.pixel(dentro)), QColor(Qt::green));
    c->setFocus();
    ASSERT_TRUE(c->hasFocus());
    im = pintar(*c);
    EXPECT_EQ(QColor(im.pixel(dentro)), QColor(Qt::blue));
    // Alignment 1 puts the mark at the right edge.
    c->setProperty("CheckAlign", 1);
    // The image is discarded; only the paint matters here, so rectMarca is read after a paint.
    pintar(*c);
    EXPECT_EQ(c->rectMarca().left(), 120 - 17);
}

// A width of 201 gives one gradient step per column. Bevel 0, no caption and no close button leave
// row 5 holding only bar pixels.
TEST(DibujoBotones, BarraDegradadaDelPanel) {
    PanelKora p;
    p.resize(201, 60);
    p.setSimilForm(true);
    p.setBevelWidth(0);
    p.setFormMostrarCaption(false);
    p.setFormBotonCerrar(false);
    p.setFormColorBarra1(Rojo);
    p.setFormColorBarra2(Azul);
    QImage im = pintar(p);
    EXPECT_EQ(QColor(im.pixel(0, 5)), QColor(255, 0, 0));
    // Step i of 201: channel = start + i * (end - start) / 201, truncated.
    EXPECT_EQ(QColor(im.pixel(100, 5)), QColor(255 - 100 * 255 / 201, 0, 100 * 255 / 201));
    p.setFormDegradado(false);
    im = pintar(p);
    // Without the gradient the whole bar is the first colour, even at the last column.
    EXPECT_EQ(QColor(im.pixel(200, 5)), QColor(255, 0, 0));
}

namespace {
// Compares each pixel exactly against c, so anti-aliased shades of a colour are not counted.
int cuenta(const QImage& im, QColor c) {
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            n += QColor(im.pixel(x, y)) == c;
    return n;
}

// A variant painted whole: no pixel keeps the fill the image had before, and each colour asked
// for (the yellow picture, the red caption) shows somewhere.
::testing::AssertionResult pintadaEntera(const QImage& im, std::initializer_list<QColor> colores) {
    if (const int sinPintar = cuenta(im, Qt::magenta))
        return ::testing::AssertionFailure() << sinPintar << " pixels left unpainted";
    for (const QColor& c : colores)
        if (cuenta(im, c) == 0)
            return ::testing::AssertionFailure() << "no pixel of " << c.name().toStdString();
    return ::testing::AssertionSuccess();
}
} // namespace

// Each loop sweeps a control's position, alignment and bevel settings, and every combination must
// paint the whole image. The streamed loop indices identify which combination failed.
TEST(DibujoBotones, TodasLasVariantesSePintan) {
    QPixmap icono(16, 16);
    icono.fill(Qt::yellow);
    PanelKora p;
    p.resize(180, 120);
    p.setProperty("ForeColor", Rojo);
    // The "&" and the CR-LF pair, together with multiline mode, exercise mnemonic stripping and a
    // two-line caption.
    p.setCaption(QStringLiteral("&Uno\r\nDos tres cuatro cinco"));
    p.setMultilinea(true);
    p.setPictures(icono);
    p.setFormIcon(icono);
    // That makes 2 × 4 × 3 × 10 = 240 panel combinations. The picture position is taken modulo 9,
    // so it stays in 0..8 while the caption position runs 0..9, and the bevel and outline cycle
    // with the other indices.
    for (int similForm = 0; similForm < 2; ++similForm)
        for (int barra = 0; barra < 4; ++barra)
            for (int al = 0; al < 3; ++al)
                for (int pos = 0; pos < 10; ++pos) {
                    p.setSimilForm(similForm);
                    p.setFormPosBarra(barra);
                    p.setFormAlCaption(al);
                    p.setPosCaption(pos);
                    p.setPosPicture(pos % 9);
                    p.setBevelExterno(pos % 3);
                    p.setOutline(al);
                    EXPECT_TRUE(pintadaEntera(pintar(p), {Qt::yellow, Qt::red}))
                        << similForm << barra << al << pos;
                }
    FrameKora f;
    f.resize(150, 90);
    f.setForeColor(Rojo);
    f.setCaption(QStringLiteral("Grupo"));
    // That makes 12 alignments × 4 text positions for the frame, with the 3D font mode cycling
    // through 0..2.
    for (int al = 0; al < 12; ++al)
        for (int pos = 0; pos < 4; ++pos) {
            f.setAlineacionTexto(al);
            f.setPosicionTexto(pos);
            f.setFont3D(pos % 3);
            EXPECT_TRUE(pintadaEntera(pintar(f), {Qt::red})) << al << pos;
        }
    PanelKoraRora r;
    r.resize(200, 200);
    r.setProperty("ForeColor", Rojo);
    r.setCaption(QStringLiteral("Kora &Pyme"));
    r.setCaption2(QStringLiteral("2010"));
    r.setCaption3(QStringLiteral("Abajo"));
    r.setPictureFondo(icono);
    r.setPicture(icono);
    for (int barra = 0; barra < 4; ++barra)
        for (int pos = 0; pos < 3; ++pos) {
            r.setPosBarra(barra);
            r.setPosCaption(pos);
            r.setBevelExterno(pos);
            r.setBevelInterno(2 - pos);
            // Only the yellow of the pictures is required for this control, not the red caption.
            EXPECT_TRUE(pintadaEntera(pintar(r), {Qt::yellow})) << barra << pos;
        }
    BotonKora b;
    b.resize(90, 60);
    b.setForeColor(Rojo);
    b.setPicture(icono);
    b.setMultilinea(true);
    b.setCaption(QStringLiteral("Un texto &largo de botón"));
    // That makes 5 text positions × 10 picture positions on a small 90×60 button, with a multiline
    // caption long enough to wrap.
    for (int t = 0; t < 5; ++t)
        for (int pic = 0; pic < 10; ++pic) {
            b.setPosicionTexto(t);
            b.setPosicionPicture(pic);
            b.setFont3D(pic % 3);
            EXPECT_TRUE(pintadaEntera(pintar(b), {Qt::yellow, Qt::red})) << t << pic;
        }
    OptionKORA o;
    o.resize(100, 30);
    o.setProperty("ForeColor", Rojo);
    o.setProperty("Caption", QStringLiteral("Opción"));
    for (int h = 0; h < 3; ++h)
        for (int vAl = 0; vAl < 3; ++vAl) {
            o.setHAlign(h);
            o.setVAlign(vAl);
            o.setAlineacionMarca(vAl % 2);
            // The value is true only when h is 1, so both the checked and the unchecked drawing
            // are covered.
            o.setValue(h == 1);
            EXPECT_TRUE(pintadaEntera(pintar(o), {Qt::red})) << h << vAl;
        }
}
