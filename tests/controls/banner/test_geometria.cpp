#include "banner/geometriabanner.h"

#include <gtest/gtest.h>

TEST(GeometriaBanner, ElFondoSeAjustaSinDeformarYSeReduce) {
    // A 200 × 100 picture in a 400 × 300 area: full width (height 200 fits), centred.
    EXPECT_EQ(GeometriaBanner::fondo(QRect(0, 0, 400, 300), QSize(200, 100), 0),
              QRect(0, 50, 400, 200));
    // Too tall for full width: full height.
    EXPECT_EQ(GeometriaBanner::fondo(QRect(0, 0, 400, 300), QSize(100, 200), 0),
              QRect(125, 0, 150, 300));
    // 50 % draws at half the fitted size, centred.
    EXPECT_EQ(GeometriaBanner::fondo(QRect(0, 0, 400, 300), QSize(200, 100), 50),
              QRect(100, 100, 200, 100));
    EXPECT_EQ(GeometriaBanner::fondo(QRect(0, 0, 400, 300), QSize(), 0), QRect());
}

TEST(GeometriaBanner, ElFrenteASuTamanoOReducido) {
    const QRect fondo(100, 100, 200, 100);
    EXPECT_EQ(GeometriaBanner::frente(fondo, QSize(20, 10), 0), QRect(100, 100, 20, 10));
    EXPECT_EQ(GeometriaBanner::frente(fondo, QSize(20, 10), 4), QRect(190, 145, 20, 10));
    EXPECT_EQ(GeometriaBanner::frente(fondo, QSize(20, 10), 8), QRect(280, 190, 20, 10));
    // Wider than the background: scaled to its width, keeping proportions.
    EXPECT_EQ(GeometriaBanner::frente(fondo, QSize(400, 100), 0), QRect(100, 100, 200, 50));
}
