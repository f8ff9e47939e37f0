/*
 * Checks the designer's wrapper around a label object: the half-millimetre rounding, the eight
 * handles and position/size read-outs for a box, a line handled by its two end points, and
 * resizing by object kind. Each test joins a ClsObjEtiqueta to a ControlFalso through eObjeto and
 * to a FormularioFalso through eForm, then drives the object and reads back what reached the
 * control and the form. The Spanish locale is set only for the test that compares read-outs, and
 * reset to C at its end.
 */
#include "herramientas.h"
#include "labels/modelo/clsobjetiqueta.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Measures 2 mm per character and 4 mm of height; handles 1.5 mm square.
struct FormularioFalso : FormularioDiseno {
    // Indexed as the handle numbers: 0–2 along the top, 3 and 4 at the middle of the sides, 5–7
    // along the bottom.
    QPointF pivote[8];
    bool opaco[8] = {};
    bool visible[8] = {};
    // Both start as "x" so that an empty read-out proves it was written, not left untouched.
    QString posControl = "x", dimension = "x";
    int eventos = 0, focos = 0;
    QSizeF tamanoPivote() const override { return {1.5, 1.5}; }
    void colocarPivote(int i, QPointF e, bool o) override {
        pivote[i] = e;
        opaco[i] = o;
    }
    void verPivote(int i, bool v) override { visible[i] = v; }
    void pivotesAlFrente() override {}
    void ponerPosControl(const QString& s) override { posControl = s; }
    void ponerDimension(const QString& s) override { dimension = s; }
    // Every test's expected size follows from this: "Hola" is 4 × 2 = 8 mm wide plus 2 mm for the
    // extra "W", so 10 × 4.
    QSizeF medirTexto(const QFont&, const QString& s) const override { return {2.0 * s.size(), 4}; }
    void dejarPasarEventos() override { ++eventos; }
    void focoAlLienzo() override { ++focos; }
};

} // namespace

// The cases are not nearest-half rounding: 3.2 goes up to 3.5 and 12.56 to 13, while 3.04 stays at
// 3; -1.2 goes to -1 and -1.7 to -1.5.
TEST(Diseno, RedondeoAlMedioMilimetro) {
    const std::pair<double, double> casos[] = {{12.34, 12.5}, {12.56, 13}, {12.0, 12},  {3.2, 3.5},
                                               {3.5, 3.5},    {3.6, 4},    {3.04, 3},   {0, 0},
                                               {0.05, 0.5},   {-1.2, -1},  {-1.7, -1.5}};
    for (auto [v, r] : casos)
        EXPECT_DOUBLE_EQ(Diseno::Round(v), r) << v;
}

TEST(ClsObjEtiqueta, PivotesYLecturasDeUnCuadro) {
    // Gives the decimal comma in "20,0 - 10,0"; the line at the end restores C so later tests read
    // numbers with a point.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ControlFalso c;
    c.r = QRectF(10, 10, 20, 10);
    FormularioFalso f;
    ClsObjEtiqueta o;
    o.setTipoObjeto(ObjCuadro);
    o.eObjeto = &c;
    o.eForm = &f;
    o.PonPivotes();
    // Handles are 1.5 mm, so the left and top ones sit at 10 − 1.5 = 8.5, the middle ones at 10 +
    // 20/2 − 0.75 = 19.25 and 10 + 10/2 − 0.75 = 14.25, and the right and bottom ones start on the
    // edge at 30 and 20.
    const QPointF esperados[8] = {{8.5, 8.5},  {19.25, 8.5}, {30, 8.5},   {8.5, 14.25},
                                  {30, 14.25}, {8.5, 20},    {19.25, 20}, {30, 20}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.pivote[i], esperados[i]) << i;
        EXPECT_TRUE(f.opaco[i]);
        EXPECT_TRUE(f.visible[i]);
    }
    EXPECT_EQ(f.dimension, "20,0 - 10,0");
    EXPECT_EQ(f.posControl, "10,0 - 10,0");
    EXPECT_TRUE(o.PivotesVisibles());
    // The move from (12,12) to (14.5,11) is 2.5 right and 1 up, so the box goes from (10,10) to
    // (12.5,9) with its size kept.
    o.MueveObjeto(12, 12, 14.5, 11);
    EXPECT_EQ(c.r, QRectF(12.5, 9, 20, 10));
    EXPECT_EQ(f.posControl, "12,5 - 9,0");
    // Deleting hides it and its handles and clears the read-outs.
    o.setTipoObjeto(ObjBorrado);
    EXPECT_TRUE(c.oculto);
    EXPECT_FALSE(o.PivotesVisibles());
    EXPECT_FALSE(f.visible[0]);
    EXPECT_EQ(f.dimension, "");
    EXPECT_EQ(f.posControl, "");
    EXPECT_EQ(f.focos, 1);
    QLocale::setDefault(QLocale::c());
}

TEST(ClsObjEtiqueta, LineasPorSusExtremos) {
    ControlFalso c;
    c.l = QLineF(10, 5, 40.2, 5);
    FormularioFalso f;
    ClsObjEtiqueta o;
    o.setTipoObjeto(ObjLinea);
    o.eObjeto = &c;
    o.eForm = &f;
    EXPECT_EQ(o.x(), 10);
    // The end point 40.2 reads as 40.5 after rounding; oAncho gives the second end's x, not the
    // length.
    EXPECT_EQ(o.oAncho(), 40.5); // the second end point is read snapped
    o.setOAncho(41);
    EXPECT_EQ(c.l.x2(), 41);
    o.PonPivotes();
    // A line shows only handles 3 and 4, centred on its ends: 10 − 0.75 = 9.25 and 41 − 0.75 =
    // 40.25, with 5 − 0.75 = 4.25 for y.
    EXPECT_EQ(f.pivote[3], QPointF(9.25, 4.25));
    EXPECT_EQ(f.pivote[4], QPointF(40.25, 4.25));
    for (int i : {0, 1, 2, 5, 6, 7})
        EXPECT_FALSE(f.visible[i]);
    EXPECT_TRUE(f.visible[3] && f.visible[4]);
    o.MueveObjeto(0, 0, 1, 2);
    // The (1,2) offset moves both ends alike: (10,5) to (11,7) and (41,5) to (42,7).
    EXPECT_EQ(c.l, QLineF(11, 7, 42, 7));
}

TEST(ClsObjEtiqueta, RedimensionaSegunSuClase) {
    FormularioFalso f;
    struct Caso {
        int tipo;
        bool multilinea;
        QString texto;
        QSizeF tamano;
        bool opaco;
    } casos[] = {
        {ObjTexto, false, "Hola", {4 * 2 + 2, 4}, false},       // text + "W"
        {ObjVariable, false, "Var. 1", {10 * 2 + 2, 4}, false}, // ten "H" + "W"
        {ObjCampo, false, "Nombre", {5 * 2 + 2, 4}, false},     // CaracteresCampo "H" + "W"
        {ObjCampo, true, "Nombre", {33, 11}, true},             // multi-line keeps its size
        {ObjCuadro, false, "", {33, 11}, true},                 // not a text: unchanged
    };
    // Single-line texts are resized to their measured width plus one "W", with the top-left corner
    // kept; multi-line fields and boxes keep 33 × 11 and are the only kinds expected to have
    // opaque handles.
    for (const Caso& k : casos) {
        ControlFalso c;
        c.r = QRectF(1, 1, 33, 11);
        c.t = k.texto;
        ClsObjEtiqueta o;
        o.setTipoObjeto(k.tipo);
        o.eObjeto = &c;
        o.eForm = &f;
        o.Multilinea = k.multilinea;
        // Only the ObjCampo cases use this count, as five "H" for the width.
        o.CaracteresCampo = 5;
        o.Redimensiona();
        EXPECT_EQ(c.r.size(), k.tamano) << k.tipo;
        EXPECT_EQ(c.r.topLeft(), QPointF(1, 1));
        EXPECT_EQ(o.pivotesOpacos(), k.opaco) << k.tipo;
    }
}
