/*
 * Checks three shared helpers that each test calls directly, with no widget or window involved.
 * ColorOle converts between stored colour values and QColor, including values that name a system
 * colour by index. TeclasVirtuales maps Qt keys to numeric key codes and back through one table.
 * SeleccionKora keeps a selection as an anchor plus a moving end.
 */
#include "common/colorole.h"
#include "common/seleccionkora.h"
#include "teclasvirtuales.h"

#include <gtest/gtest.h>

TEST(ColorOle, ColoresPlanosConElRojoEnElByteBajo) {
    // A plain colour keeps red in the low byte and blue in the third byte, so 0x000000FF is pure
    // red and 0x00FF0000 is pure blue.
    EXPECT_EQ(ColorOle::aColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorOle::aColor(0x00FF0000), QColor(0, 0, 255));
    // Converting back packs the bytes the same way: red 0x12, green 0x34 and blue 0x56 give
    // 0x00563412.
    EXPECT_EQ(ColorOle::desdeColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

TEST(ColorOle, ColoresDelSistemaPorIndice) {
    // A value with the high bit set names a system colour by index rather than holding RGB bytes;
    // a plain white value does not.
    EXPECT_TRUE(ColorOle::esSistema(0x8000000Fu));
    EXPECT_FALSE(ColorOle::esSistema(0x00FFFFFFu));
    EXPECT_EQ(ColorOle::aColor(0x8000000Fu), ColorOle::colorSistema(ColorOle::CaraBoton));
    EXPECT_EQ(ColorOle::aColor(ColorOle::sistema(ColorOle::Ventana)),
              ColorOle::colorSistema(ColorOle::Ventana));
    // An index with no system colour falls back to black instead of failing.
    EXPECT_EQ(ColorOle::colorSistema(99), QColor(Qt::black));
}

TEST(TeclasVirtuales, CodigosDeWindows) {
    // F1 to F12 run in sequence from 112 to 123, so the reverse lookup of 113 gives F2.
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_F1), 112);
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_F12), 123);
    // A letter key maps to the code of its upper-case character.
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_G), 'G');
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_Return), 13);
    // Backtab maps to the same code as Tab.
    EXPECT_EQ(TeclasVirtuales::deQt(Qt::Key_Backtab), 9);
    EXPECT_EQ(TeclasVirtuales::aQt(113), Qt::Key_F2);
    EXPECT_EQ(TeclasVirtuales::aQt(46), Qt::Key_Delete);
    // Shift together with Alt gives the single state value 5.
    EXPECT_EQ(TeclasVirtuales::estadoMayusculas(Qt::ShiftModifier | Qt::AltModifier), 5);
}

// One table serves the key events (Qt key to code) and the keys the program sends (code to Qt
// key): the Spanish layout's punctuation gives its OEM codes, while the sent keypad and lock codes
// and the program's Ñ go back to Qt keys; a code the table does not name has no Qt key.
TEST(TeclasVirtuales, UnaTablaEnLosDosSentidos) {
    const struct {
        Qt::Key qt;
        Qt::KeyboardModifiers mod;
        int codigo;
    } recibidas[] = {
        {Qt::Key_Plus, Qt::NoModifier, 187},   {Qt::Key_Minus, Qt::NoModifier, 189},
        {Qt::Key_Period, Qt::NoModifier, 190}, {Qt::Key_Ntilde, Qt::NoModifier, 192},
        {Qt::Key_Comma, Qt::NoModifier, 188},  {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_5, Qt::KeypadModifier, 101},  {Qt::Key_Enter, Qt::NoModifier, 13},
        {Qt::Key_Pause, Qt::NoModifier, 19},   {Qt::Key_NumLock, Qt::NoModifier, 0},
        {Qt::Key_F24, Qt::NoModifier, 135}};
    // Adding the key as the failure message shows which row of the table failed.
    for (const auto& c : recibidas)
        EXPECT_EQ(TeclasVirtuales::deQt(c.qt, c.mod), c.codigo) << c.qt;
    const struct {
        int codigo;
        Qt::Key qt;
    } enviadas[] = {{3, Qt::Key_Cancel},    {107, Qt::Key_Plus},    {109, Qt::Key_Minus},
                    {110, Qt::Key_Period},  {144, Qt::Key_NumLock}, {145, Qt::Key_ScrollLock},
                    {188, Qt::Key_Comma},   {209, Qt::Key_Ntilde},  {123, Qt::Key_F12},
                    {9, Qt::Key_Tab},       {13, Qt::Key_Return},   {124, Qt::Key_unknown},
                    {187, Qt::Key_unknown}, {192, Qt::Key_unknown}};
    for (const auto& c : enviadas)
        EXPECT_EQ(TeclasVirtuales::aQt(c.codigo), c.qt) << c.codigo;
}

TEST(SeleccionKora, ExtenderDesdeElAncla) {
    SeleccionKora s;
    s.colapsar(3);
    // The anchor stays where the selection collapsed, at 3, and the caret follows the end that
    // moves.
    s.extenderA(6);
    EXPECT_EQ(s.SelInicio, 3);
    EXPECT_EQ(s.SelFin, 6);
    EXPECT_EQ(s.caret(), 6);
    s.extenderA(1); // crosses the anchor
    // Once the end passes to the left of the anchor, SelInicio and SelFin swap roles so that
    // SelInicio never exceeds SelFin, while the caret stays on the moving end at 1.
    EXPECT_EQ(s.SelInicio, 1);
    EXPECT_EQ(s.SelFin, 3);
    EXPECT_EQ(s.caret(), 1);
    EXPECT_EQ(s.SelAncla, 3);
}
