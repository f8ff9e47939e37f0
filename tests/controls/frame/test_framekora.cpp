/*
 * Tests FrameKora, a framed box with an optional caption, mostly through the geometry it computes
 * for a 200 by 100 frame. The setters for caption alignment and text position bring out-of-range
 * values back into range, and the line rectangle and caption rectangle move to match. The last
 * tests check the mouse signals, DoClick, the stored name of Font3D, and how Enabled acts in
 * design mode.
 */
#include "frame/framekora.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(FrameKora, LosSettersNormalizan) {
    FrameKora f;
    f.setAlineacionTexto(12);
    // Alignments 0 to 11 are kept, and a value outside that range, such as 12 or -1, becomes 0.
    EXPECT_EQ(f.AlineacionTexto(), 0);
    f.setAlineacionTexto(11);
    EXPECT_EQ(f.AlineacionTexto(), 11);
    f.setAlineacionTexto(-1);
    EXPECT_EQ(f.AlineacionTexto(), 0);
    f.setPosicionTexto(3);
    EXPECT_EQ(f.PosicionTexto(), 3);
    f.setPosicionTexto(4);
    // Positions 0 to 3 are kept, and 4 falls back to 1.
    EXPECT_EQ(f.PosicionTexto(), 1);
}

TEST(FrameKora, LaLineaSegunLaPosicionDelTexto) {
    FrameKora f;
    f.resize(200, 100);
    f.setCaption(QStringLiteral("Datos"));
    const int alto = QFontMetrics(f.font()).height();
    struct Caso {
        int posicion;
        int arriba;
    } casos[] = {{0, alto + 4}, {1, alto / 2 + 1}, {2, 0}, {3, alto / 2 + 1}};
    for (const auto& c : casos) {
        f.setPosicionTexto(c.posicion);
        EXPECT_EQ(f.rectLinea().top(), c.arriba) << c.posicion;
        EXPECT_EQ(f.rectLinea().bottom(), 98); // 2 pixels in from the bottom (with the highlight)
    }
    // An empty caption: the line on the edge whatever the position.
    f.setPosicionTexto(0);
    f.setCaption(QString());
    EXPECT_EQ(f.rectLinea().top(), 0);
    // With no caption there is no caption rectangle at all.
    EXPECT_FALSE(f.rectCaption().isValid());
}

TEST(FrameKora, ElCaptionEnSuBordeYEsquina) {
    FrameKora f;
    f.resize(200, 100);
    f.setCaption(QStringLiteral("Datos"));
    const QFontMetrics fm(f.font());
    // The caption width includes a space on either side of the text.
    const int largo = fm.horizontalAdvance(QStringLiteral(" Datos "));
    f.setAlineacionTexto(0);
    // Alignment 0 places the caption 6 pixels in along the top edge and 3 pixels down.
    EXPECT_EQ(f.rectCaption().topLeft(), QPoint(6, 3));
    f.setAlineacionTexto(2);
    EXPECT_EQ(f.rectCaption().left(), 200 - 6 - largo);
    f.setAlineacionTexto(4);
    // QRect::bottom is top plus height minus 1, hence the extra 1 in these edge checks.
    EXPECT_EQ(f.rectCaption().bottom(), 100 - 3 - 1);
    f.setAlineacionTexto(6); // left edge, reading upwards: starts at the bottom
    EXPECT_EQ(f.rectCaption().bottom(), 100 - 6 - 1);
    // On a side edge the caption is turned on its side, so its width is the font height.
    EXPECT_EQ(f.rectCaption().width(), fm.height());
    f.setAlineacionTexto(9); // right edge, reading downwards: starts at the top
    EXPECT_EQ(f.rectCaption().top(), 6);
    EXPECT_EQ(f.rectCaption().right(), 200 - 3 - 1);
}

TEST(FrameKora, RatonYDoClick) {
    QWidget v;
    auto* f = new FrameKora(&v);
    f->setGeometry(10, 10, 150, 80);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QSignalSpy clic(f, &FrameKora::Click);
    QSignalSpy arriba(f, &FrameKora::MouseUp);
    // One left click emits Click and MouseUp once each.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clic.count(), 1);
    EXPECT_EQ(arriba.count(), 1);
    // DoClick emits Click with no mouse event.
    f->DoClick();
    EXPECT_EQ(clic.count(), 2);
    // Texto3D is the stored name of Font3D.
    f->setFont3D(2);
    EXPECT_EQ(f->guardar().valor(QStringLiteral("Texto3D")).toInt(), 2);
}

TEST(FrameKora, EnabledEnDisenoDejaLaVentanaHabilitada) {
    FrameKora f;
    f.setModoDiseno(true);
    // In design mode Enabled only records the value and leaves the widget enabled, so it can still
    // be worked on; the value takes effect when design mode ends.
    f.setEnabledKora(false);
    EXPECT_FALSE(f.Enabled());
    EXPECT_TRUE(f.isEnabled());
    f.setModoDiseno(false);
    EXPECT_FALSE(f.isEnabled());
}
