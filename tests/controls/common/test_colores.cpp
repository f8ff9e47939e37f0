#include "common/colorole.h"
#include "common/seleccionkora.h"
#include "common/teclasvirtuales.h"

#include <gtest/gtest.h>

TEST(ColorOle, ColoresPlanosConElRojoEnElByteBajo) {
    EXPECT_EQ(ColorOle::aColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorOle::aColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorOle::desdeColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

TEST(ColorOle, ColoresDelSistemaPorIndice) {
    EXPECT_TRUE(ColorOle::esSistema(0x8000000Fu));
    EXPECT_FALSE(ColorOle::esSistema(0x00FFFFFFu));
    EXPECT_EQ(ColorOle::aColor(0x8000000Fu), ColorOle::colorSistema(ColorOle::CaraBoton));
    EXPECT_EQ(ColorOle::aColor(ColorOle::sistema(ColorOle::Ventana)),
              ColorOle::colorSistema(ColorOle::Ventana));
    EXPECT_EQ(ColorOle::colorSistema(99), QColor(Qt::black));
}

TEST(TeclasVirtuales, CodigosDeWindows) {
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_F1), 112);
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_F12), 123);
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_G), 'G');
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_Return), 13);
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_Backtab), 9);
    EXPECT_EQ(TeclasVirtuales::aQt(113), Qt::Key_F2);
    EXPECT_EQ(TeclasVirtuales::aQt(46), Qt::Key_Delete);
    EXPECT_EQ(TeclasVirtuales::estadoMayusculas(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST(SeleccionKora, ExtenderDesdeElAncla) {
    SeleccionKora s;
    s.colapsar(3);
    s.extenderA(6);
    EXPECT_EQ(s.SelInicio, 3);
    EXPECT_EQ(s.SelFin, 6);
    EXPECT_EQ(s.caret(), 6);
    s.extenderA(1); // crosses the anchor
    EXPECT_EQ(s.SelInicio, 1);
    EXPECT_EQ(s.SelFin, 3);
    EXPECT_EQ(s.caret(), 1);
    EXPECT_EQ(s.SelAncla, 3);
}
