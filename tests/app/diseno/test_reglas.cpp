#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/modelodiseno.h"
#include "labels/modelo/papeles.h"
#include "labels/ventanas/hojaetiquetas.h"

#include <QLineF>
#include <gtest/gtest.h>

// The line hit test: the end points to tenths, dx and dy to whole millimetres, 1 mm either
// way of the line's height at the point; a line whose dx is under 1 mm is hit anywhere in its
// box widened by 1 mm.
TEST(ReglasDiseno, LineaTocadaEnDecimasExactas) {
    struct Caso {
        QLineF linea;
        QPointF punto;
        bool tocada;
    };
    const Caso casos[] = {
        // 85.6 - 58.6 is 27 mm, not 26.999...: 0.8 mm from the line is a hit.
        {QLineF(58.6, 0, 85.6, 27), QPointF(85, 25.6), true},
        {QLineF(58.6, 0, 85.6, 27), QPointF(85, 26.4 - 1.2), false},
        {QLineF(58.6, 0, 85.6, 27), QPointF(70, 11.4), true},
        // A 1 mm-wide steep line is 1 mm wide, not 0: far from it is no hit.
        {QLineF(7.2, 0, 8.2, 20), QPointF(6.3, 20.5), false},
        {QLineF(7.2, 0, 8.2, 20), QPointF(7.7, 10.2), true},
        // Under 1 mm wide: the widened box.
        {QLineF(10, 0, 10.9, 20), QPointF(9.2, 19), true},
        {QLineF(10, 0, 10.9, 20), QPointF(8.8, 19), false},
        // Horizontal: 0.8 mm above is a hit, 1.2 mm is not; right to left as well.
        {QLineF(10, 5, 40, 5), QPointF(20, 4.2), true},
        {QLineF(10, 5, 40, 5), QPointF(20, 3.8), false},
        {QLineF(40.3, 5, 10.3, 5), QPointF(20, 5.9), true},
        {QLineF(40.3, 5, 10.3, 5), QPointF(41.2, 5), true},
        {QLineF(40.3, 5, 10.3, 5), QPointF(41.4, 5), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Diseno::LineaTocada(c.linea, c.punto), c.tocada)
            << c.linea.x1() << "," << c.linea.y1() << " - " << c.linea.x2() << "," << c.linea.y2()
            << " at " << c.punto.x() << "," << c.punto.y();
}

// The sheet picture shows the labels where the print run puts them: a commercial sheet's gap
// between columns (SeparaVertical, as the print steps columns) shows between columns, and no
// row runs off the page.
TEST(ReglasDiseno, LaHojaSeDibujaComoSeImprime) {
    FormatoEtiqueta f; // Avery 5160 on Letter: 3 x 10 labels of 66.7 x 25.4 mm
    f.Papel = 1;
    f.Ncolumnas = 3;
    f.NFilas = 10;
    f.AnchoEtiqueta = 66.7;
    f.AltoEtiqueta = 25.4;
    f.SeparaVertical = 3.2;
    f.SepHorizontal = 0;
    f.MargenIzda = 4.8 - 1.6;
    f.MargenSup = 12.7;
    const QSizeF carta(215.9, 279.4);
    const auto hoja = HojaEtiquetas::Disposicion(f);
    ASSERT_EQ(hoja.size(), 30);
    for (const auto& e : hoja) {
        EXPECT_EQ(e.rect.topLeft(), GeometriaEtiquetas::OrigenImpreso(f, e.columna, e.fila));
        EXPECT_EQ(e.rect.size(), QSizeF(66.7, 25.4));
        EXPECT_LE(e.rect.bottom(), carta.height());
        EXPECT_LE(e.rect.right(), carta.width());
    }
    EXPECT_NEAR(hoja[1].rect.left() - hoja[0].rect.right(), 3.2, 1e-9); // between columns
    EXPECT_NEAR(hoja[3].rect.top() - hoja[0].rect.bottom(), 0, 1e-9);   // rows touch
    EXPECT_EQ(hoja[0].numero, 1);
    EXPECT_EQ(hoja[2].numero, 3);
    EXPECT_EQ(hoja[3].numero, 2);
    f.AltoEtiqueta = 0;
    EXPECT_TRUE(HojaEtiquetas::Disposicion(f).isEmpty());
}

TEST(ReglasDiseno, EntradasDePapelSinRelleno) {
    EXPECT_EQ(Papeles::Entrada(9, "A4"), "9.- A4");
    EXPECT_EQ(Papeles::Entrada(256, "Personalizado"), "256.- Personalizado");
    EXPECT_EQ(Papeles::NumeroDeEntrada("9.- A4"), 9);
    EXPECT_EQ(Papeles::NumeroDeEntrada("  9.- A4"), 9); // as older lists wrote it
}
