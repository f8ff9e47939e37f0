// The one place where twips become inches, millimetres and screen pixels.

#include <gtest/gtest.h>

#include "medidas.h"

TEST(Medidas, UnidadesDeLosFormatos) {
    EXPECT_EQ(Medidas::TwipsPorPulgada, 1440);
    EXPECT_EQ(Medidas::TwipsPorMm, 56.7); // as stored, not 1440 / 25.4
    // The grids' fixed scale: 96 dots per inch.
    EXPECT_EQ(Medidas::TwipsPorPixel, 15);
    EXPECT_EQ(Medidas::TwipsPorPixelA(96), 15);
    EXPECT_EQ(Medidas::TwipsPorPixelA(144), 10);
    EXPECT_EQ(Medidas::TwipsPorPixelA(0), 15); // unknown resolution
}

TEST(Medidas, PixelesDeTwipsSegunLaPantalla) {
    struct Caso {
        double twips, dpi;
        int pixeles;
    };
    const Caso casos[] = {
        {15120, 96, 1008},    {10500, 96, 700}, {15120, 120, 1260}, {15120, 0, 1008},
        {15120, -5, 1008},    {60, 96, 4},      {70, 96, 5},        {-10000, 96, -667},
        {-100000, 96, -6667}, {7.5, 96, 1},     {0, 96, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Medidas::PixelesDeTwips(c.twips, c.dpi), c.pixeles)
            << c.twips << " twips at " << c.dpi << " dpi";
}
