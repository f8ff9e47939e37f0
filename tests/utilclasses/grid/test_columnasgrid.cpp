// The column description of the grid manager, read from its texts without any window.

#include <gtest/gtest.h>

#include "grid/columnasgrid.h"

namespace {

using ColumnasGrid::Columnas;
using ColumnasGrid::Textos;

// One reading case: que labels the trace, and textos holds the six texts in the order the cases
// fill them: titles, widths, alignment, header alignment, types, decimals. captura picks the list
// kind, and the rest is what Leer must return.
struct CasoLectura {
    const char* que;
    Textos textos;
    bool captura;
    QStringList titulos;
    QVector<int> anchos, alineacion, alineacionCab;
    QStringList tipos;
    QVector<int> decimales;
};

TEST(ColumnasGrid, LeeLosTextosDeLaDescripcion) {
    // Widths take three digits per column in a consultation list and two in an entry list, so
    // "040030" reads 40, 30 with captura false and "06100801" reads 6, 10, 8, 1 with it true.
    // Decimals take two digits and alignments one in both kinds.
    const CasoLectura casos[] = {
        {"consultation list: 3 digits per width",
         {"Nombre|Población", "040030", "01", "22", "AN", "0002"},
         false,
         {"Nombre", "Población"},
         {40, 30},
         {0, 1},
         {2, 2},
         {"A", "N"},
         {0, 2}},
        {"entry list: 2 digits per width",
         {"Código|Importe|Fecha|Sí", "06100801", "0120", "2222", "ANFC", "00020000"},
         true,
         {"Código", "Importe", "Fecha", "Sí"},
         {6, 10, 8, 1},
         {0, 1, 2, 0},
         {2, 2, 2, 2},
         {"A", "N", "F", "C"},
         {0, 2, 0, 0}},
        {"blanks around a number and lower-case types",
         {"a|b", " 5 7", "1 ", "", "an", " 2 3"},
         true,
         {"a", "b"},
         {5, 7},
         {1, 0},
         {},
         {"A", "N"},
         {2, 3}},
        {"an incomplete last group is left out",
         {"a", "04003", "012", "0", "A", "001"},
         false,
         {"a"},
         {40},
         {0, 1, 2},
         {0},
         {"A"},
         {0}},
        {"a group that is not a number reads 0",
         {"x|y|z", "0ab012-1x", "x9", "?", "A?N", "zz05"},
         false,
         {"x", "y", "z"},
         {0, 12, 0},
         {0, 9},
         {0},
         {"A", "?", "N"},
         {0, 5}},
        {"a blank type is no type; titles keep their blanks",
         {" Nombre |", "", "", "", "A N", ""},
         false,
         {" Nombre ", ""},
         {},
         {},
         {},
         {"A", "", "N"},
         {}},
        {"all empty: one empty title, nothing else", {}, true, {""}, {}, {}, {}, {}, {}},
    };
    for (const CasoLectura& c : casos) {
        SCOPED_TRACE(c.que);
        // Leer sees only the texts, so each count comes from its own text. In the fourth case one
        // title gets three alignments, and the incomplete groups "03" and "1" are dropped from
        // widths and decimals.
        const Columnas r = ColumnasGrid::Leer(c.textos, c.captura);
        EXPECT_EQ(r.titulos, c.titulos);
        EXPECT_EQ(r.anchos, c.anchos);
        EXPECT_EQ(r.alineacion, c.alineacion);
        EXPECT_EQ(r.alineacionCab, c.alineacionCab);
        EXPECT_EQ(r.tipos, c.tipos);
        EXPECT_EQ(r.decimales, c.decimales);
    }
}

// CamposTambor splits on '|' and skips empty pieces, so "|7||12n|" gives 7 and 12. A piece that is
// not a number gives 0, and an N or n after the digits sets sinDecimales, so "05N9" gives 5 with
// the flag.
TEST(ColumnasGrid, CamposDelTambor) {
    struct Caso {
        const char* texto;
        QVector<int> numeros;
        QVector<bool> sinDecimales;
    };
    const Caso casos[] = {
        {"01|02|03N", {1, 2, 3}, {false, false, true}},
        {"|7||12n|", {7, 12}, {false, true}},
        {" 4 |x|05N9", {4, 0, 5}, {false, false, true}},
        {"", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QVector<int> numeros;
        QVector<bool> sin;
        for (const ColumnasGrid::Campo& f : ColumnasGrid::CamposTambor(QString::fromUtf8(c.texto)))
            numeros << f.numero, sin << f.sinDecimales;
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_EQ(sin, c.sinDecimales);
    }
}

// Each call appends one type letter, one digit to each alignment, two decimal digits and three
// width digits. Per the table, width and decimals are capped at 999 and 99 and negatives become 0,
// types 3 and 244 get width 8 whatever their size, and sinDecimales writes 00.
TEST(ColumnasGrid, DescripcionDeLosCamposDelTambor) {
    struct Caso {
        int tipo, tamano, decimales;
        bool sinDecimales;
        const char *tipoCampo, *alinearCab, *alinear, *decs, *numCar;
    };
    const Caso casos[] = {
        {0, 30, 0, false, "A", "0", "0", "00", "030"},
        {13, 5, 3, false, "A", "0", "0", "00", "005"},
        {3, 4, 0, false, "F", "2", "2", "00", "008"},
        {244, 10, 0, false, "F", "2", "2", "00", "008"},
        {1, 9, 2, false, "N", "2", "1", "02", "009"},
        {232, 12, 4, true, "N", "2", "1", "00", "012"},
        {8, 2000, 150, false, "N", "2", "1", "99", "999"},
        {9, -3, -1, false, "N", "2", "1", "00", "000"},
        {7, 6, 2, false, " ", "0", "0", "00", "006"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Textos t;
        // Titles are preset so the test can show the call leaves them alone.
        t.titulos = QStringLiteral("sin tocar");
        ColumnasGrid::AnadirCampoTambor(t, c.tipo, c.tamano, c.decimales, c.sinDecimales);
        EXPECT_EQ(t.tipoCampo, QString::fromUtf8(c.tipoCampo));
        EXPECT_EQ(t.alinearCab, QString::fromUtf8(c.alinearCab));
        EXPECT_EQ(t.alinear, QString::fromUtf8(c.alinear));
        EXPECT_EQ(t.decimales, QString::fromUtf8(c.decs));
        EXPECT_EQ(t.numCar, QString::fromUtf8(c.numCar));
        EXPECT_EQ(t.titulos, QStringLiteral("sin tocar"));
    }
    // Fields append one after another, each keeping its place in every text; a field the list
    // cannot show keeps the columns after it in step.
    Textos t;
    ColumnasGrid::AnadirCampoTambor(t, 0, 20, 0, false);
    // Type 99 gets a blank letter but still writes width 004 and decimals 00, so the third field's
    // digits land in the third place of each text.
    ColumnasGrid::AnadirCampoTambor(t, 99, 4, 0, false);
    ColumnasGrid::AnadirCampoTambor(t, 2, 7, 1, false);
    EXPECT_EQ(t.tipoCampo, QStringLiteral("A N"));
    EXPECT_EQ(t.numCar, QStringLiteral("020004007"));
    EXPECT_EQ(t.decimales, QStringLiteral("000001"));
    // Read back as a consultation list, three digits per width give 20, 4, 7, and the blank letter
    // becomes an empty type.
    const Columnas c = ColumnasGrid::Leer(t, false);
    EXPECT_EQ(c.tipos, (QStringList{"A", "", "N"}));
    EXPECT_EQ(c.anchos, (QVector<int>{20, 4, 7}));
    EXPECT_EQ(c.alineacion, (QVector<int>{0, 0, 1}));
    EXPECT_EQ(c.decimales, (QVector<int>{0, 0, 1}));
}

} // namespace
