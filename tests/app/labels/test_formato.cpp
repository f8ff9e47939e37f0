#include "labels/modelo/formatoetiqueta.h"
#include "labels/modelo/geometriaetiquetas.h"

#include <gtest/gtest.h>

using namespace CodificacionEtiquetas;

TEST(CodificacionEtiquetas, EanDeRegistrosNuevosYAntiguos) {
    struct Caso {
        const char* ean;
        int formato, origen;
        bool antiguo;
    } casos[] = {
        {"130", 13, 0, false},
        {"082", 8, 2, false},
        {"211", 21, 1, false},
        // The 2-D formats, and a number this version does not know (a newer version's format):
        // kept as it is, so writing the object back does not change it.
        {"220", 22, 0, false},
        {"231", 23, 1, false},
        {"242", 24, 2, false},
        {"250", 25, 0, false},
        {"262", 26, 2, false},
        {"EAN 13", 13, 0, true},
        {"EAN 8", 14, 0, true},
        {"CODE 39", 3, 0, true},
        {"CODE 128", 18, 0, true},
        // The containment rule: the empty value and pieces of the old names are old records
        // whose format is not set by name.
        {"", 8, 0, true},
        {"1", 8, 0, true},
        {"AN", 8, 0, true},
        // Nonsense keeps sound values.
        {"0", 8, 0, false},
        {"999", 99, 0, false},
        {"00", 8, 0, false},
        {"07x", 7, 0, false},
        {"xx2", 8, 2, false},
    };
    for (const Caso& c : casos) {
        const Barras b = DecodificarEan(QString::fromUtf8(c.ean));
        EXPECT_EQ(b.formato, c.formato) << c.ean;
        EXPECT_EQ(b.origen, c.origen) << c.ean;
        EXPECT_EQ(b.antiguo, c.antiguo) << c.ean;
    }
    EXPECT_EQ(CodificarEan(13, 0), "130");
    EXPECT_EQ(CodificarEan(8, 2), "082");
    EXPECT_EQ(CodificarEan(0, 7), "080");
    EXPECT_EQ(CodificarEan(22, 2), "222");
    EXPECT_EQ(CodificarEan(26, 1), "261");
    EXPECT_EQ(CodificarEan(100, 1), "081");
}

TEST(CodificacionEtiquetas, NumerosLeidosComoTexto) {
    EXPECT_EQ(ValorNumero("12abc"), 12);
    EXPECT_EQ(ValorNumero(""), 0);
    EXPECT_EQ(ValorNumero(" 3,5 "), 3.5);
    EXPECT_EQ(ValorNumero("-2.25"), -2.25);
    EXPECT_EQ(ValorNumero("abc"), 0);
    EXPECT_EQ(NumeroDe(QVariant()), 0);
    EXPECT_EQ(NumeroDe(QVariant(12.5)), 12.5);
    EXPECT_EQ(NumeroDe(QVariant(QStringLiteral("7.5"))), 7.5);
    EXPECT_EQ(NumeroDe(QVariant(QStringLiteral("nada"))), 0);
    for (const char* l : {"C", "T", "V", "L", "O", "I", "B"})
        EXPECT_EQ(LetraDeTipo(TipoDeLetra(l)), l);
    EXPECT_EQ(TipoDeLetra("X"), -1);
    EXPECT_EQ(TipoDeLetra(""), -1);
}

namespace {
QList<RecorridoEtiquetas::Posicion> Camino(const RecorridoEtiquetas& r, int n) {
    QList<RecorridoEtiquetas::Posicion> v;
    for (int k = 0; k < n; ++k)
        v << r.posicion(k);
    return v;
}
} // namespace

TEST(RecorridoEtiquetas, ColumnasFilasYPaginas) {
    using P = RecorridoEtiquetas::Posicion;
    // Start at column 3, row 1 of a 3 x 8 sheet with two labels.
    EXPECT_EQ(Camino(RecorridoEtiquetas(3, 8, 3, 1), 2), (QList<P>{{0, 3, 1}, {0, 1, 2}}));
    // Two records of three labels on two columns: the position carries over.
    EXPECT_EQ(Camino(RecorridoEtiquetas(2, 8), 6),
              (QList<P>{{0, 1, 1}, {0, 2, 1}, {0, 1, 2}, {0, 2, 2}, {0, 1, 3}, {0, 2, 3}}));
    // After the last label of a sheet comes a new page at 1,1.
    RecorridoEtiquetas r(3, 8, 3, 8);
    EXPECT_EQ(Camino(r, 2), (QList<P>{{0, 3, 8}, {1, 1, 1}}));
    EXPECT_EQ(r.paginas(2), 2);
    EXPECT_EQ(r.paginas(1), 1);
    EXPECT_EQ(r.paginas(0), 0);
    EXPECT_EQ(r.etiquetasDePagina(0, 2), qMakePair(qint64(0), qint64(1)));
    EXPECT_EQ(r.etiquetasDePagina(1, 2), qMakePair(qint64(1), qint64(2)));
    // 24 labels per sheet, starting at label 5: 100 labels take 5 pages.
    RecorridoEtiquetas q(3, 8, 2, 2);
    EXPECT_EQ(q.paginas(100), 5);
    qint64 total = 0;
    for (int p = 0; p < 5; ++p) {
        const auto [a, b] = q.etiquetasDePagina(p, 100);
        total += b - a;
        for (qint64 k = a; k < b; ++k)
            EXPECT_EQ(q.posicion(k).pagina, p);
    }
    EXPECT_EQ(total, 100);
    // 0 columns or rows, or a start outside the sheet, never hang the walk.
    EXPECT_EQ(Camino(RecorridoEtiquetas(0, 0, 5, 5), 2), (QList<P>{{0, 1, 1}, {1, 1, 1}}));
}

TEST(GeometriaEtiquetas, OrigenImpresoYDibujoDeLaHoja) {
    FormatoEtiqueta f;
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    f.SepHorizontal = 2;
    f.SeparaVertical = 0;
    f.MargenIzda = 1;
    f.MargenSup = 4;
    // Printed: rows 37 + 2 mm apart, columns touching; the origin half a gap in.
    EXPECT_EQ(GeometriaEtiquetas::OrigenImpreso(f, 1, 1), QPointF(1, 5));
    EXPECT_EQ(GeometriaEtiquetas::OrigenImpreso(f, 2, 1), QPointF(71, 5));
    EXPECT_EQ(GeometriaEtiquetas::OrigenImpreso(f, 1, 2), QPointF(1, 44));
    // The picture shows the labels where they print, numbered down and across.
    const auto hoja = GeometriaEtiquetas::DisposicionHoja(f);
    ASSERT_EQ(hoja.size(), 24);
    EXPECT_EQ(hoja[0].rect, QRectF(1, 5, 70, 37));
    EXPECT_EQ(hoja[1].rect.left() - hoja[0].rect.left(), 70);
    EXPECT_EQ(hoja[3].rect.top() - hoja[0].rect.top(), 39);
    for (const auto& e : hoja)
        EXPECT_EQ(e.rect.topLeft(), GeometriaEtiquetas::OrigenImpreso(f, e.columna, e.fila));
    EXPECT_EQ(hoja[0].numero, 1);
    EXPECT_EQ(hoja[2].numero, 3); // third column of the first row
    EXPECT_EQ(hoja[3].numero, 2); // second row of the first column
    EXPECT_EQ(hoja[4].numero, 0);
    EXPECT_EQ(GeometriaEtiquetas::EtiquetaEnPunto(hoja, hoja[4].rect.center()), qMakePair(2, 2));
    // A click in the gap between two rows is no label.
    EXPECT_EQ(GeometriaEtiquetas::EtiquetaEnPunto(
                  hoja, QPointF(hoja[0].rect.center().x(), hoja[0].rect.bottom() + 1)),
              qMakePair(0, 0));
    f.AnchoEtiqueta = 0;
    EXPECT_TRUE(GeometriaEtiquetas::DisposicionHoja(f).isEmpty());
    f.AnchoEtiqueta = 1;
    f.Ncolumnas = 10000;
    EXPECT_LE(GeometriaEtiquetas::DisposicionHoja(f).size(), 400 * 8);
}
