/*
 * Tests the layout helpers without creating any widget. DisposicionTexto strips the mnemonic
 * ampersand, splits a caption into lines and records where the underline falls. GeometriaBoton
 * places the caption block and the picture inside a control of given size and bevel width. The
 * fixed-width measure medir makes every expected width follow from a character count.
 */
#include "button/disposiciontexto.h"
#include "button/geometriaboton.h"

#include <gtest/gtest.h>

using namespace DisposicionTexto;

namespace {
// Every character is 10 units wide: widths are easy to reason about.
int medir(const QString& s) {
    return static_cast<int>(s.size()) * 10;
}
// Collects the line texts in order so a whole layout can be compared in one assertion.
QStringList textos(const Bloque& b) {
    QStringList r;
    for (const auto& l : b.lineas)
        r << l.texto;
    return r;
}
} // namespace

// Each case gives the caption, the expected text, character and position. The expected character
// is lowercase even for "&Guardar". A trailing "&" stays in the text with no mnemonic (-1), and in
// "A&b&c" only the first ampersand is consumed.
TEST(DisposicionTexto, ElPrimerAmpersandConCaracterEsElMnemonico) {
    struct Caso {
        const char* caption;
        const char* texto;
        char16_t caracter;
        int pos;
    } casos[] = {
        {"&Guardar", "Guardar", u'g', 0}, {"Sa&lir", "Salir", u'l', 2},
        {"Fin&", "Fin&", 0, -1}, // nothing behind the "&"
        {"A&b&c", "Ab&c", u'b', 1},       {"Sin marca", "Sin marca", 0, -1},
    };
    for (const auto& c : casos) {
        const Mnemonico m = quitarAmpersand(QString::fromUtf8(c.caption));
        EXPECT_EQ(m.texto, QString::fromUtf8(c.texto)) << c.caption;
        EXPECT_EQ(m.caracter, QChar(c.caracter)) << c.caption;
        EXPECT_EQ(m.posicion, c.pos) << c.caption;
    }
}

// The first bool is false (no line-break handling), the second enables wrapping, 100 is the width
// and 13 the line height. "uno dos" measures 70, but adding " tres" gives 120, so "tres" goes
// down. The 21-character word measures 210 and stays alone on its line.
TEST(DisposicionTexto, AjustaEnBlancosYUnaPalabraLargaQuedaSola) {
    // Width 100: a line may hold up to 9 characters (the word that reaches 100 goes down).
    const Bloque b = disponer(QStringLiteral("uno dos tres supercalifragilistico fin"), false, true,
                              100, medir, 13);
    EXPECT_EQ(textos(b),
              (QStringList{QStringLiteral("uno dos"), QStringLiteral("tres"),
                           QStringLiteral("supercalifragilistico"), QStringLiteral("fin")}));
    // Height is 4 lines × 13. Width is the widest line, the long word at 210, even though it
    // exceeds the 100 allowed.
    EXPECT_EQ(b.alto, 4 * 13);
    EXPECT_EQ(b.ancho, 210);
}

TEST(DisposicionTexto, SinAjusteEsUnaLinea) {
    // Without wrapping the text stays on one line even though it measures 120 against a width of
    // 30.
    const Bloque b = disponer(QStringLiteral("uno dos tres"), false, false, 30, medir, 13);
    EXPECT_EQ(textos(b), QStringList{QStringLiteral("uno dos tres")});
}

TEST(DisposicionTexto, LosParesDeSaltoAbrenLinea) {
    // Each of the pairs CR-LF, LF-CR, CR-CR and LF-LF opens exactly one new line with no empty
    // line between. A lone LF stays inside the text, as "e\nf" shows.
    const Bloque b =
        disponer(QStringLiteral("a\r\nb\n\rc\r\rd\n\ne\nf"), true, false, 1000, medir, 10);
    EXPECT_EQ(textos(b), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                      QStringLiteral("d"), QStringLiteral("e\nf")}));
}

TEST(DisposicionTexto, ElSubrayadoSigueAlCaracterEnSuLinea) {
    const Bloque b =
        disponer(QStringLiteral("Primera\r\nSegunda &línea"), true, false, 1000, medir, 10);
    ASSERT_EQ(b.lineas.size(), 2);
    EXPECT_EQ(b.lineas[0].subrayado, -1);
    EXPECT_EQ(b.lineas[1].texto, QStringLiteral("Segunda línea"));
    // "Segunda " is 8 characters, so the "l" whose ampersand was removed sits at index 8 of the
    // second line.
    EXPECT_EQ(b.lineas[1].subrayado, 8);
    EXPECT_EQ(b.mnemonico, QChar(u'l'));
}

TEST(DisposicionTexto, SeCortaEnVeinticincoLineas) {
    QString t;
    for (int i = 0; i < 40; ++i)
        t += QStringLiteral("palabra ");
    // Each "palabra" measures 70, over the width of 50, so each of the 40 words would take its own
    // line. The result is cut at MaxLineas.
    const Bloque b = disponer(t, false, true, 50, medir, 10);
    EXPECT_EQ(b.lineas.size(), MaxLineas);
}

TEST(GeometriaBoton, PictureSegunTextoRepartePorTercios) {
    GeometriaBoton::Entrada e;
    e.control = QSize(100, 60);
    e.bevelWidth = 2;
    e.conPicture = true;
    e.picture = QSize(16, 16);
    // This block is 40 wide and 13 tall.
    e.bloque = QSize(40, 13);
    // Caption on top, picture below: free 60 - 13 - 16 = 31, gaps of 10.
    e.posicionTexto = 0;
    // The free height of 31 is split into three gaps: 31 / 3 = 10. The block starts at 10 and the
    // picture at 10 + 13 + 10 = 33. The picture is centred across: (100 - 16) / 2 = 42.
    auto r = GeometriaBoton::calcular(e);
    EXPECT_EQ(r.bloque.top(), 10);
    EXPECT_EQ(r.picture.top(), 33);
    EXPECT_EQ(r.picture.left(), 42);
    // Caption on the left, picture at the middle right: free 100 - 40 - 16 = 44, gaps of 14.
    e.posicionTexto = 1;
    r = GeometriaBoton::calcular(e);
    EXPECT_EQ(r.bloque.left(), 14);
    EXPECT_EQ(r.picture.left(), 14 + 40 + 14);
    EXPECT_EQ(r.alineacion, 0);
    // Caption at the bottom: picture on top.
    e.posicionTexto = 4;
    // The order is reversed: picture at 10, block at 10 + 16 + 10 = 36.
    r = GeometriaBoton::calcular(e);
    EXPECT_EQ(r.picture.top(), 10);
    EXPECT_EQ(r.bloque.top(), 36);
    // A picture without height: two gaps.
    e.posicionTexto = 0;
    e.picture = QSize(16, 0);
    r = GeometriaBoton::calcular(e);
    // With zero picture height the block is centred in two gaps: (60 - 13) / 2 = 23.
    EXPECT_EQ(r.bloque.top(), (60 - 13) / 2);
}

TEST(GeometriaBoton, PosicionesFijasGuardanLosMargenes) {
    GeometriaBoton::Entrada e;
    e.control = QSize(100, 60);
    e.bevelWidth = 3; // m = 8, far edges keep 3 + 6
    e.conPicture = true;
    e.picture = QSize(10, 10);
    e.bloque = QSize(20, 13);
    e.posicionPicture = 0;
    // Positions 0, 8 and 4 give the top-left corner, the bottom-right corner (100 - 9 - 10, 60 - 9
    // - 10) and the centre ((100 - 10) / 2, (60 - 10) / 2).
    EXPECT_EQ(GeometriaBoton::calcular(e).picture.topLeft(), QPoint(8, 8));
    e.posicionPicture = 8;
    EXPECT_EQ(GeometriaBoton::calcular(e).picture.topLeft(), QPoint(100 - 9 - 10, 60 - 9 - 10));
    e.posicionPicture = 4;
    EXPECT_EQ(GeometriaBoton::calcular(e).picture.topLeft(), QPoint(45, 25));
}

TEST(GeometriaBoton, AnchoDisponible) {
    GeometriaBoton::Entrada e;
    e.control = QSize(100, 30);
    e.bevelWidth = 2;
    // With no picture only the two side margins of 7 are taken from the width.
    EXPECT_EQ(GeometriaBoton::anchoDisponible(e), 100 - 14);
    e.conPicture = true;
    e.picture = QSize(20, 20);
    e.posicionTexto = 1;
    // A picture beside the text also takes its width and one more gap. Picture above (position 0)
    // costs no width.
    EXPECT_EQ(GeometriaBoton::anchoDisponible(e), 100 - 21 - 20);
    e.posicionTexto = 0;
    EXPECT_EQ(GeometriaBoton::anchoDisponible(e), 100 - 14);
}

TEST(GeometriaBoton, UnBloqueQueNoCabeSeCentra) {
    GeometriaBoton::Entrada e;
    e.control = QSize(100, 30);
    e.bevelWidth = 2; // 2·m = 14: a block of 20 does not fit in 30 - 14
    e.bloque = QSize(40, 20);
    e.posicionTexto = 0;
    // The block of 20 exceeds the 16 left inside the margins, so it is centred: (30 - 20) / 2 = 5.
    // The block of 13 fits and starts at the margin of 7.
    EXPECT_EQ(GeometriaBoton::calcular(e).bloque.top(), 5);
    e.bloque = QSize(40, 13);
    EXPECT_EQ(GeometriaBoton::calcular(e).bloque.top(), 7);
    e.posicionTexto = 4;
    EXPECT_EQ(GeometriaBoton::calcular(e).bloque.top(), 30 - 7 - 13);
}
