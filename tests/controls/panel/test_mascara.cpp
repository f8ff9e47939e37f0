/*
 * Tests three panel helpers, each with fixed inputs and expected outputs. The first is formatear,
 * which applies a numeric or date mask to a text and returns the shown caption, whether the mask
 * was numeric, and the value. The second is ListaImagenes, which keeps pictures with a current
 * index; assigning an empty image removes the current one. The third is GeometriaPanel, which
 * works out the content rectangle from a frame and places the caption block against the picture.
 */
#include "panel/geometriapanel.h"
#include "panel/listaimagenes.h"
#include "panel/mascarapanel.h"

#include <gtest/gtest.h>

using MascaraPanel::formatear;

// Numbers are typed with a decimal comma and shown with dot grouping, so "1234,5" under "#,##0.00"
// shows "1.234,50" with value 1234.5. With verCero off a zero gives an empty caption, though the
// result stays numeric with value 0. The value follows the mask's places: "-1234567,89" under
// "#,##0" gives -1234567.
TEST(MascaraPanel, Numeros) {
    struct Caso {
        const char* texto;
        const char* mascara;
        bool verCero;
        const char* caption;
        double valor;
    } casos[] = {
        {"1234,5", "#,##0.00", false, "1.234,50", 1234.5},
        {"0", "#,##0.00", false, "", 0},
        {"0", "#,##0.00", true, "0,00", 0},
        {"-1234567,89", "#,##0", false, "-1.234.567", -1234567},
        {"1234,500000", "#,##0.00", false, "1.234,50", 1234.5},
        {"007", "000", false, "007", 7},
        {"12,3456", "0.00", false, "12,34", 12.34},   // extra decimals are cut, not rounded
        {"12", "$#,##0.##", false, "$12", 12},        // a prefix; "#" adds nothing, "," dropped
        {"1234567", "#0", false, "1234567", 1234567}, // no grouping without "," between places
        {"5", "0,000", false, "0.005", 5},
    };
    // The last argument is the position; every numeric case passes 0.
    for (const auto& c : casos) {
        const auto r =
            formatear(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara), c.verCero, 0);
        // Text and mask go into the failure message, so a failing case can be told apart in the
        // loop.
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption)) << c.texto << " " << c.mascara;
        EXPECT_TRUE(r.numerica);
        EXPECT_DOUBLE_EQ(r.valor, c.valor) << c.texto << " " << c.mascara;
    }
}

// Dates are read as day/month/year, and a day of 32 or a month of 13 gives an empty caption. Short
// years are widened: 7 and 30 become 20xx, 85 becomes 1985, and 123 becomes 1123. In these cases a
// position of 5 adds one trailing space to the long form.
TEST(MascaraPanel, Fechas) {
    struct Caso {
        const char* texto;
        const char* mascara;
        int pos;
        const char* caption;
    } casos[] = {
        {"5/1/2001", "dd/mm/aaaa", 0, "05/01/2001"},
        {"5/1/2001", "dddd/mmmm/aaaa", 0, "Dia, 5 de Enero de 2001"},
        {"5/1/2001", "dddd/mmmm/aaaa", 5, "Dia, 5 de Enero de 2001 "},
        {"32/1/2001", "dd/mm/aaaa", 0, ""},
        {"5/13/2001", "dd/mmm/aa", 0, ""},
        {"5/1/7", "dd/mm/aa", 0, "05/01/07"},
        {"5/1/7", "dd/mm/aaaa", 0, "05/01/2007"},
        {"5/1/85", "dd/mm/aaaa", 0, "05/01/1985"},
        {"5/1/30", "dd/mm/aaaa", 0, "05/01/2030"},
        {"5/1/123", "dd/mm/aaaa", 0, "05/01/1123"},
        {"5/12/2001", "d/mmm", 0, "5 de Dic"},
        {"5/1/2001", "dd-mm", 0, "05"}, // "-" is no token: formatting stops there
    };
    for (const auto& c : casos) {
        const auto r =
            formatear(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara), false, c.pos);
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption)) << c.texto << " " << c.mascara;
        EXPECT_FALSE(r.numerica);
    }
}

// With an empty mask, or one with no recognised token, the text passes through unchanged.
TEST(MascaraPanel, SinMascaraElTextoQuedaIgual) {
    EXPECT_EQ(formatear(QStringLiteral("Hola"), QString(), false, 0).caption,
              QStringLiteral("Hola"));
    EXPECT_EQ(formatear(QStringLiteral("Hola"), QStringLiteral("xyz"), false, 0).caption,
              QStringLiteral("Hola"));
}

// textoDeValor writes six decimals with a comma and no grouping. Its output formats like typed
// text, so a value can be turned back into a caption.
TEST(MascaraPanel, ElValorSeEscribeConSeisDecimalesYComa) {
    EXPECT_EQ(MascaraPanel::textoDeValor(1234.5), QStringLiteral("1234,500000"));
    EXPECT_EQ(
        formatear(MascaraPanel::textoDeValor(1234.5), QStringLiteral("#,##0.00"), false, 0).caption,
        QStringLiteral("1.234,50"));
}

// A new picture goes after the current one and becomes current. An empty picture removes the
// current one, and current drops back, from 2 to 1 here.
TEST(ListaImagenes, TresAsignadasYUnaVaciaQuitaLaTercera) {
    ListaImagenes l;
    QImage a(1, 1, QImage::Format_RGB32), b(2, 2, QImage::Format_RGB32),
        c(3, 3, QImage::Format_RGB32);
    l.asignar(a);
    l.asignar(b);
    l.asignar(c);
    EXPECT_EQ(l.numero(), 3);
    EXPECT_EQ(l.actual(), 2);
    l.asignar(QImage());
    EXPECT_EQ(l.numero(), 2);
    EXPECT_EQ(l.actual(), 1);
    EXPECT_EQ(l.imagenActual().width(), 2);
    // A picture after a shown one that is not the last replaces the next.
    l.setActual(0);
    l.asignar(c);
    EXPECT_EQ(l.numero(), 2);
    EXPECT_EQ(l.actual(), 1);
    EXPECT_EQ(l.imagen(1).width(), 3);
    // Removing the first closes the gap.
    l.setActual(0);
    l.asignar(QImage());
    EXPECT_EQ(l.numero(), 1);
    EXPECT_EQ(l.imagen(0).width(), 3);
}

// When the list is full and the last picture is current, asignar returns false. setActual clamps
// to the range 0 to MaxImagenes - 1.
TEST(ListaImagenes, LlenaConLaUltimaMostradaNoCrece) {
    ListaImagenes l;
    QImage a(1, 1, QImage::Format_RGB32);
    for (int i = 0; i < ListaImagenes::MaxImagenes; ++i)
        EXPECT_TRUE(l.asignar(a));
    EXPECT_FALSE(l.asignar(a));
    EXPECT_EQ(l.numero(), ListaImagenes::MaxImagenes);
    l.setActual(99);
    EXPECT_EQ(l.actual(), ListaImagenes::MaxImagenes - 1);
    l.setActual(-3);
    EXPECT_EQ(l.actual(), 0);
}

// The inset of 8 on every side is 1 + 2 + 3 + 2, from the outline, the outer bevel width, the
// border and the inner bevel width. With similForm the inset is 5 and the 18-pixel bar is taken
// from the left.
TEST(GeometriaPanel, ContenidoSegunElMarco) {
    GeometriaPanel::Marco m;
    m.bevelWidth = 2;
    m.bevelExterno = 1;
    m.bevelInterno = 2;
    m.anchoBorde = 3;
    m.outline = 1;
    EXPECT_EQ(GeometriaPanel::contenido(QRect(0, 0, 100, 50), m), QRect(8, 8, 84, 34));
    m.similForm = true;
    m.formAnchoBarra = 18;
    m.formPosBarra = 2; // left
    EXPECT_EQ(GeometriaPanel::contenido(QRect(0, 0, 100, 50), m), QRect(5 + 18, 5, 90 - 18, 40));
}

// The content is inset by one pixel to 100 × 100. The three gaps split what is left after the
// block, the picture and 6, so g = 16. The picture top is then 17 and the block bottom 84. The
// block is centred: (100 - 40) / 2 + 1 = 31.
TEST(GeometriaPanel, CaptionFrenteALaPictureConHueco) {
    GeometriaPanel::Entrada e;
    e.contenido = QRect(0, 0, 102, 102); // inset by 1: 100 × 100 from (1, 1)
    e.posCaption = 9;
    e.posPicture = 1; // top centre: caption at the bottom centre
    e.conPictures = true;
    e.picture = QSize(20, 30);
    e.bloque = QSize(40, 16);
    const auto r = GeometriaPanel::calcular(e);
    const int g = (100 - 16 - 30 - 6) / 3; // 16
    EXPECT_EQ(r.picture.top(), 1 + g);
    EXPECT_EQ(r.bloque.bottom(), 100 - g);
    EXPECT_EQ(r.bloque.left(), 1 + 30);
    EXPECT_EQ(r.alineacion, 1);
    // Without pictures the caption takes the mapped place of PosPicture, without a gap.
    e.conPictures = false;
    EXPECT_EQ(GeometriaPanel::calcular(e).bloque.bottom(), 100);
    // Fixed positions: the right bottom corner.
    e.posCaption = 8;
    const auto f = GeometriaPanel::calcular(e);
    EXPECT_EQ(f.bloque.bottomRight(), QPoint(100, 100));
    EXPECT_EQ(f.alineacion, 2);
}
