/*
 * Tests the label designer model through a fake canvas, together with its static geometry and
 * keyboard helpers and its undo history. LienzoFalso stands in for the window: it measures any
 * text at 2 mm per character and 4 mm high, owns the controls the model asks for, and records the
 * handles shown, the read-outs and the ends of drawing mode so tests can check them. The Diseno_
 * fixture binds a ModeloDiseno to that canvas on a 70 x 37 mm label. Its helpers drive the mouse
 * the way a user does: press, move with the button held, release. Undo tests take snapshots before
 * and after each step, hand both to HistorialDiseno, and then walk back and forth comparing the
 * restored snapshots.
 */
#include "herramientas.h"
#include "labels/modelo/modelodiseno.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Measures 2 mm per character, 4 mm high, whatever the font; handles 1.5 mm square.
struct LienzoFalso : LienzoDiseno {
    // Owns every control handed out by crearControl; quitarControles destroys them all, so the
    // model must not keep those pointers afterwards.
    std::vector<std::unique_ptr<ControlFalso>> controles;
    // Last visibility set for each handle index 0 to 7, as passed to verPivote.
    bool visible[8] = {};
    QString posControl, dimension;
    // Counts finModoDibujo calls, so a test can check that finishing a box ends drawing mode
    // exactly once.
    int finModos = 0;
    // Returned by esquinaVisible; CreaCadaClase sets it to (5, 3) and expects new objects to
    // appear there.
    QPointF esquina{0, 0};
    QSizeF tamanoPivote() const override { return {1.5, 1.5}; }
    void colocarPivote(int, QPointF, bool) override {}
    void verPivote(int i, bool v) override { visible[i] = v; }
    void pivotesAlFrente() override {}
    void ponerPosControl(const QString& s) override { posControl = s; }
    void ponerDimension(const QString& s) override { dimension = s; }
    // Fixed metrics make sizes predictable: "Texto 1" measures 14 x 4, and the expected width of
    // 16 includes the 2 mm the model adds.
    QSizeF medirTexto(const QFont&, const QString& s) const override { return {2.0 * s.size(), 4}; }
    void dejarPasarEventos() override {}
    void focoAlLienzo() override {}
    // Both arguments are ignored; the returned pointer stays valid until quitarControles.
    ControlLienzo* crearControl(int, int) override {
        controles.push_back(std::make_unique<ControlFalso>());
        return controles.back().get();
    }
    void quitarControles() override { controles.clear(); }
    // Shows the control rather than restacking it, which is enough for a canvas with no drawing.
    void alFrente(ControlLienzo* c) override { c->mostrar(); }
    QPointF esquinaVisible() const override { return esquina; }
    void cursorLienzo(Qt::CursorShape) override {}
    void repintar() override {}
    void finModoDibujo() override { ++finModos; }
};

// The model holds a reference to lienzo, so lienzo must be declared and built first, as it is
// here.
struct Diseno_ : ::testing::Test {
    LienzoFalso lienzo;
    ModeloDiseno m{lienzo};
    void SetUp() override {
        m.anchoEtiqueta = 70;
        m.altoEtiqueta = 37;
        // Field widths in characters: 50 for "Nombre" and 10 for anything else.
        m.caracteresDe = [](const QString& c) { return c == "Nombre" ? 50 : 10; };
    }
    // A full drag in box mode from the rectangle's top-left to its bottom-right, with the button
    // held. Passing a reversed QRectF makes the drag go up and left. Returns the index the model
    // selected, which is the new box.
    int caja(QRectF r) {
        m.modoCuadro = true;
        m.pulsarLienzo(r.topLeft());
        m.moverLienzo(r.bottomRight(), true);
        m.soltarLienzo();
        return m.actual;
    }
    // The same drag in line mode, from a to b; returns the new line's index.
    int linea(QPointF a, QPointF b) {
        m.modoLinea = true;
        m.pulsarLienzo(a);
        m.moverLienzo(b, true);
        m.soltarLienzo();
        return m.actual;
    }
};

} // namespace

TEST(DisenoGeometria, GolpeDeLineaYPivotes) {
    const QLineF h(10, 10, 40, 10);
    EXPECT_TRUE(Diseno::LineaTocada(h, {20, 9.2}));  // 0.8 mm above
    // Points 0.8 mm and 1.2 mm from the line bracket the hit tolerance.
    EXPECT_FALSE(Diseno::LineaTocada(h, {20, 8.8})); // 1.2 mm above
    EXPECT_FALSE(Diseno::LineaTocada(h, {41.5, 10}));
    EXPECT_TRUE(Diseno::LineaTocada(QLineF(10, 10, 10.5, 30), {11.4, 25})); // dx truncates to 0
    // These points sit 0.9 and 1.2 mm off the diagonal in y, the same split as for the horizontal
    // line.
    EXPECT_TRUE(Diseno::LineaTocada(QLineF(0, 0, 10, 10), {5, 5.9}));
    EXPECT_FALSE(Diseno::LineaTocada(QLineF(0, 0, 10, 10), {5, 6.2}));
    // The two corners may come in any order; the box is normalised.
    EXPECT_EQ(Diseno::Caja({30, 20}, {10, 5}), QRectF(10, 5, 20, 15));

    const QRectF r(10, 10, 20, 10);
    // The expectations show corner handles (0, 2, 5, 7) clamp at a 1 mm minimum when dragged past
    // the opposite side. Side handles (1, 3, 4, 6) return nullopt once the drop leaves 1 mm or
    // less.
    EXPECT_EQ(Diseno::RedimensionaPivote(7, r, {10.5, 10.2}), QRectF(10, 10, 1, 1));
    EXPECT_EQ(Diseno::RedimensionaPivote(4, r, {10.8, 15}), std::nullopt);
    // A drop at x 35.2 leaves the right edge at 35.5, giving a width of 25.5.
    EXPECT_EQ(Diseno::RedimensionaPivote(4, r, {35.2, 15}), QRectF(10, 10, 25.5, 10));
    // Handle 0 dragged past the far corner collapses to a 1 x 1 box ending at (30, 20).
    EXPECT_EQ(Diseno::RedimensionaPivote(0, r, {50, 50}), QRectF(29, 19, 1, 1));
    EXPECT_EQ(Diseno::RedimensionaPivote(0, r, {5, 5}), QRectF(5, 5, 25, 15));
    EXPECT_EQ(Diseno::RedimensionaPivote(1, r, {0, 19}), std::nullopt);
    EXPECT_EQ(Diseno::RedimensionaPivote(2, r, {0, 0}), QRectF(10, 0, 1, 20));
    EXPECT_EQ(Diseno::RedimensionaPivote(3, r, {29, 0}), std::nullopt);
    EXPECT_EQ(Diseno::RedimensionaPivote(5, r, {0, 0}), QRectF(0, 10, 30, 1));
    EXPECT_EQ(Diseno::RedimensionaPivote(6, r, {0, 11}), std::nullopt);
    EXPECT_EQ(Diseno::RedimensionaPivote(6, r, {0, 12.2}), QRectF(10, 10, 20, 2.5));

    // A label no wider than the view needs no scroll range.
    EXPECT_EQ(Diseno::RangoScroll(70, 124), 0);
    EXPECT_EQ(Diseno::RangoScroll(200, 124), 81);
    EXPECT_EQ(Diseno::MaximoTexto(ObjVariable), 25);
    EXPECT_EQ(Diseno::MaximoTexto(ObjTexto), 35);
}

TEST_F(Diseno_, DibujaCajasYLineasEnCualquierDireccion) {
    // The drag runs from (30, 20) up and left to (10, 5).
    const int c = caja(QRectF(QPointF(30, 20), QPointF(10, 5)));
    ASSERT_GE(c, 0);
    EXPECT_EQ(m.Objetos[c].eObjeto->rectangulo(), QRectF(10, 5, 20, 15));
    EXPECT_FALSE(m.modoCuadro);
    EXPECT_EQ(lienzo.finModos, 1);
    // The dimension read-out shows width and height with one decimal each.
    EXPECT_EQ(lienzo.dimension, "20.0 - 15.0");
    const int l = linea({10.2, 30}, {40.3, 30});
    // A drag from 10.2 to 40.3 is stored with its ends at 10.5 and 40.5.
    EXPECT_EQ(m.Objetos[l].eObjeto->linea(), QLineF(10.5, 30, 40.5, 30));
    // A line shows only its two end handles, 3 and 4; corner handle 0 stays hidden.
    EXPECT_TRUE(lienzo.visible[3] && lienzo.visible[4] && !lienzo.visible[0]);
    // Clicks: 0.8 mm above the line selects it, 1.2 mm does not (the box is not under it).
    m.pulsarLienzo({20, 29.2});
    m.soltarLienzo();
    EXPECT_EQ(m.actual, l);
    m.pulsarLienzo({20, 28.8});
    m.soltarLienzo();
    // A click on empty canvas clears the selection to -1.
    EXPECT_EQ(m.actual, -1);
    // Overlapping boxes: the later one wins.
    const int d = caja(QRectF(15, 10, 30, 10));
    m.pulsarLienzo({20, 12});
    m.soltarLienzo();
    EXPECT_EQ(m.actual, d);
}

TEST_F(Diseno_, PivotesRedimensionanConSusLimites) {
    const int c = caja(QRectF(10, 10, 20, 10));
    // Bottom-right handle (its square lies just outside the corner) dragged past the top-left.
    m.moverLienzo({30.5, 20.5}, false);
    ASSERT_EQ(m.pivote, 7);
    m.pulsarLienzo({30.5, 20.5});
    // The handle is dropped beyond the top-left corner and clamps to 1 x 1 there, as
    // RedimensionaPivote(7, ...) does.
    m.moverLienzo({10.5, 10.2}, true);
    m.soltarLienzo();
    EXPECT_EQ(m.Objetos[c].eObjeto->rectangulo(), QRectF(10, 10, 1, 1));
    // A text's handles are outlines: no handle is grabbed over them.
    m.CrearObjeto(ObjTexto, "Hola");
    const QRectF r = m.Objetos[m.actual].eObjeto->rectangulo();
    // Half a millimetre past the corner is where a box's handle square would be.
    m.moverLienzo(r.bottomRight() + QPointF(0.5, 0.5), false);
    EXPECT_EQ(m.pivote, -1);
}

TEST_F(Diseno_, CreaCadaClase) {
    m.filaCampo = "Nombre";
    // The selected field row supplies the field that a new ObjCampo takes.
    m.filaCaracteres = 50;
    lienzo.esquina = {5, 3};
    const int t = m.CrearObjeto(ObjTexto, "");
    const int v = m.CrearObjeto(ObjVariable, "");
    const int f = m.CrearObjeto(ObjCampo, "");
    const int b = m.CrearObjeto(ObjCodigoBarras, "V");
    const int b2 = m.CrearObjeto(ObjCodigoBarras, "Campo");
    // New objects get default names numbered per kind.
    EXPECT_EQ(m.Objetos[t].eObjeto->texto(), "Texto 1");
    // Seven characters at 2 mm plus 2 mm gives 16 wide and 4 high, placed at the visible corner
    // (5, 3).
    EXPECT_EQ(m.Objetos[t].eObjeto->rectangulo(), QRectF(5, 3, 7 * 2 + 2, 4));
    EXPECT_EQ(m.Objetos[v].eObjeto->texto(), "Var. 1");
    // Eleven characters at 2 mm gives 22.
    EXPECT_EQ(m.Objetos[v].eObjeto->rectangulo().width(), 22);
    EXPECT_EQ(m.Objetos[f].eObjeto->texto(), "Nombre");
    EXPECT_EQ(m.Objetos[f].CaracteresCampo, 50);
    // 50 x "H" is 100 mm: a new object is fitted inside the 70 mm label from x = 5.
    EXPECT_EQ(m.Objetos[f].eObjeto->rectangulo().width(), 70 - 5);
    // A bar code created with "V" takes the variable source and the existing variable's name. One
    // created with "Campo" takes the field source and the selected row's field.
    EXPECT_EQ(m.Objetos[b].BarCodTipo, OrigenVariable);
    EXPECT_EQ(m.Objetos[b].BarCodTexto, "Var. 1");
    EXPECT_EQ(m.Objetos[b2].BarCodTipo, OrigenCampo);
    EXPECT_EQ(m.Objetos[b2].BarCodTexto, "Nombre");
    EXPECT_EQ(m.registro(b).formatoBarras, 8);
    EXPECT_EQ(m.actual, b2);
    // A double click centres across the label.
    m.centrar(t);
    // Centred means (70 - 16) / 2 = 27.
    EXPECT_EQ(m.Objetos[t].eObjeto->rectangulo().left(), (70 - 16) / 2.0);
    // Typing into a fixed text refits it.
    m.Objetos[t].eObjeto->ponerTexto("Hola mundo");
    m.textoEditado(t);
    // "Hola mundo" is 10 characters, 20 mm plus 2 = 22.
    EXPECT_EQ(m.Objetos[t].eObjeto->rectangulo().width(), 22);
}

// A 2-D bar code's options and an unknown format go through the designer unchanged: loaded,
// applied from the properties dialog, and handed back for saving.
TEST_F(Diseno_, OpcionesDeCodigosDosDimensionesVanYVuelven) {
    PosicionObjeto qr;
    qr.tipo = ObjCodigoBarras;
    qr.nombre = "{Nombre};{Ncriador}";
    qr.origenBarras = OrigenTexto;
    qr.formatoBarras = 22;
    qr.nivelBarras = 3;
    qr.textoBarras = true;
    qr.x = 2;
    qr.y = 2;
    qr.ancho = 20;
    qr.alto = 20;
    PosicionObjeto futuro = qr;
    // Format 31 is not one the designer knows; it must come back unchanged.
    futuro.formatoBarras = 31;
    futuro.nivelBarras = 0;
    futuro.textoBarras = false;
    futuro.x = 30;
    m.cargar({qr, futuro});
    QList<PosicionObjeto> v = m.objetosParaGrabar();
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].formatoBarras, 22);
    EXPECT_EQ(v[0].nivelBarras, 3);
    EXPECT_TRUE(v[0].textoBarras);
    EXPECT_EQ(v[1].formatoBarras, 31);
    // registro returns the object's record; aplicar writes the edited copy back.
    PosicionObjeto cambio = m.registro(0);
    cambio.formatoBarras = 25;
    cambio.nivelBarras = 4;
    cambio.textoBarras = false;
    m.aplicar(0, cambio);
    v = m.objetosParaGrabar();
    EXPECT_EQ(v[0].formatoBarras, 25);
    EXPECT_EQ(v[0].nivelBarras, 4);
    EXPECT_FALSE(v[0].textoBarras);
}

TEST_F(Diseno_, QuitarVaciaLosVinculosYGuardaElHueco) {
    const int a = m.CrearObjeto(ObjCampo, "Nombre");
    const int b = m.CrearObjeto(ObjTexto, "x");
    const int c = m.CrearObjeto(ObjTexto, "y");
    m.Objetos[b].VincularA = "Nombre";
    m.Objetos[c].VincularA = "Otro";
    m.actual = a;
    // Deleting the field clears VincularA only on the objects linked to "Nombre".
    m.quitarActual();
    EXPECT_EQ(m.Objetos[a].TipoObjeto(), ObjBorrado);
    EXPECT_EQ(m.Objetos[b].VincularA, "");
    EXPECT_EQ(m.Objetos[c].VincularA, "Otro");
    // The slot stays as ObjBorrado, so b and c keep their indices, but nothing is saved for it and
    // nothing is found at its old place.
    EXPECT_EQ(m.Objetos.size(), 3);
    EXPECT_EQ(m.actual, -1);
    EXPECT_EQ(m.objetosParaGrabar().size(), 2);
    EXPECT_EQ(m.BuscaObjeto(m.Objetos[a].eObjeto->rectangulo().center()), -1);
}

TEST_F(Diseno_, LeerUnFormatoGuardado) {
    PosicionObjeto var;
    var.tipo = ObjVariable;
    var.nombre = "Anilla";
    var.fuente = "Arial";
    var.tamano = 10;
    // These stored sizes are ignored for a variable; its width comes from its font.
    var.ancho = 99;
    var.alto = 99;
    var.x = 3;
    PosicionObjeto lin;
    lin.tipo = ObjLinea;
    lin.x = 10;
    lin.y = 5;
    lin.ancho = 40;
    lin.alto = 5;
    lin.anchoPluma = 4;
    PosicionObjeto caja;
    caja.tipo = ObjCuadro;
    caja.ancho = 20;
    caja.alto = 10;
    caja.forma = FormaElipse;
    m.cargar({var, lin, caja});
    // A variable keeps the size its font gives it (ten "H" plus "W").
    EXPECT_EQ(m.Objetos[0].eObjeto->rectangulo(), QRectF(3, 0, 22, 4));
    const QList<PosicionObjeto> g = m.objetosParaGrabar();
    // A line's ancho and alto come back unchanged.
    EXPECT_EQ(g[1].ancho, 40);
    EXPECT_EQ(g[1].anchoPluma, 4);
    EXPECT_EQ(g[2].forma, FormaElipse);
    // After loading, the last object (index 2) is selected.
    EXPECT_EQ(m.actual, 2);
}

TEST_F(Diseno_, DeshacerYRehacerTodo) {
    HistorialDiseno h;
    QList<QList<ObjetoGuardado>> estados{m.instantanea()};
    // Each step records the before and after snapshots in the history and keeps the after snapshot
    // for later comparison.
    auto paso = [&](const std::function<void()>& f) {
        const auto antes = m.instantanea();
        f();
        h.anotar(antes, m.instantanea());
        estados << m.instantanea();
    };
    paso([&] { caja(QRectF(10, 10, 20, 10)); });
    paso([&] { m.CrearObjeto(ObjTexto, "Hola"); });
    paso([&] {
        // Drags control 1, the text, by an offset within the control.
        m.pulsarControl(1, {1, 1});
        m.moverControl({6, 4});
        m.soltarControl();
    });
    paso([&] {
        m.actual = 0;
        // Handles are set up by hand so that hovering at the box's corner finds handle 7; the drag
        // to (40, 30) gives the 30 x 20 box checked below.
        m.Objetos[0].PonPivotes();
        m.moverLienzo({30.5, 20.5}, false);
        m.pulsarLienzo({30.5, 20.5});
        m.moverLienzo({40, 30}, true);
        m.soltarLienzo();
    });
    paso([&] {
        m.actual = 1;
        m.quitarActual();
    });
    ASSERT_EQ(estados.size(), 6);
    for (int i = 1; i < 6; ++i)
        EXPECT_NE(estados[i], estados[i - 1]) << i;
    EXPECT_EQ(m.Objetos[0].eObjeto->rectangulo(), QRectF(10, 10, 30, 20));
    // deshacer takes the current snapshot and returns the one to restore; five undos go from
    // estados[5] back to estados[0].
    for (int i = 4; i >= 0; --i) {
        m.restaurar(*h.deshacer(m.instantanea()));
        EXPECT_EQ(m.instantanea(), estados[i]) << i;
    }
    EXPECT_FALSE(h.puedeDeshacer());
    for (int i = 1; i <= 5; ++i) {
        m.restaurar(*h.rehacer(m.instantanea()));
        EXPECT_EQ(m.instantanea(), estados[i]) << i;
    }
    EXPECT_FALSE(h.puedeRehacer());
    // A step that changes nothing is not recorded.
    h.anotar(m.instantanea(), m.instantanea());
    m.restaurar(*h.deshacer(m.instantanea()));
    // The no-op step took no slot: one undo from estados[5] still lands on estados[4].
    EXPECT_EQ(m.instantanea(), estados[4]);
}

TEST_F(Diseno_, UnPasoNuevoTrasDeshacerBorraLoQueSePodiaRehacer) {
    HistorialDiseno h;
    auto paso = [&](const std::function<void()>& f) {
        const auto antes = m.instantanea();
        f();
        h.anotar(antes, m.instantanea());
        return m.instantanea();
    };
    const auto vacio = m.instantanea();
    const auto conCaja = paso([&] { caja(QRectF(10, 10, 20, 10)); });
    paso([&] { m.CrearObjeto(ObjTexto, "Hola"); });
    paso([&] { m.CrearObjeto(ObjTexto, "Adios"); });
    // Two steps back: both can be redone.
    m.restaurar(*h.deshacer(m.instantanea()));
    m.restaurar(*h.deshacer(m.instantanea()));
    ASSERT_EQ(m.instantanea(), conCaja);
    ASSERT_TRUE(h.puedeRehacer());
    // A new step from there is a new branch: the undone texts are gone for good.
    const auto conLinea = paso([&] { linea({5, 5}, {30, 5}); });
    EXPECT_FALSE(h.puedeRehacer());
    // rehacer returns an empty optional when there is nothing left to redo.
    EXPECT_FALSE(h.rehacer(m.instantanea()).has_value());
    EXPECT_EQ(m.instantanea(), conLinea);
    // Undo walks back over the new step, then the box, and no further.
    m.restaurar(*h.deshacer(m.instantanea()));
    EXPECT_EQ(m.instantanea(), conCaja);
    m.restaurar(*h.deshacer(m.instantanea()));
    EXPECT_EQ(m.instantanea(), vacio);
    EXPECT_FALSE(h.puedeDeshacer());
    // Redo comes forward over the box and the new step only.
    m.restaurar(*h.rehacer(m.instantanea()));
    m.restaurar(*h.rehacer(m.instantanea()));
    EXPECT_EQ(m.instantanea(), conLinea);
    EXPECT_FALSE(h.puedeRehacer());
}

// The keyboard rules of the canvas, without a window: arrows move half a millimetre (Shift:
// five), Ctrl+arrows change the size, the object stays on the label, Tab goes round the objects
// in list order past deleted ones, and a reader hears kind, content and size.
TEST(DisenoTeclado, PasosDeLasFlechas) {
    const QSizeF etiqueta(70, 37);
    const QRectF r(10, 10, 4, 3);
    struct Caso {
        int dx, dy;
        bool mayus, ctrl;
        QRectF esperado;
    };
    const std::vector<Caso> casos = {
        {1, 0, false, false, QRectF(10.5, 10, 4, 3)}, {0, -1, false, false, QRectF(10, 9.5, 4, 3)},
        {-1, 0, true, false, QRectF(5, 10, 4, 3)},    {0, 1, true, false, QRectF(10, 15, 4, 3)},
        {1, 0, false, true, QRectF(10, 10, 4.5, 3)},  {0, -1, false, true, QRectF(10, 10, 4, 2.5)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Diseno::PasoTeclado(r, c.dx, c.dy, c.mayus, c.ctrl, etiqueta), c.esperado)
            << c.dx << "," << c.dy << " mayus " << c.mayus << " ctrl " << c.ctrl;
    // At the edges it stops on the label; a size never goes below half a millimetre.
    EXPECT_EQ(Diseno::PasoTeclado(QRectF(2, 0.2, 4, 3), -1, -1, true, false, etiqueta),
              QRectF(0, 0, 4, 3));
    // The box already touches 70 and 37, so the step is refused and the box is unchanged.
    EXPECT_EQ(Diseno::PasoTeclado(QRectF(66, 34, 4, 3), 1, 1, false, false, etiqueta),
              QRectF(66, 34, 4, 3));
    EXPECT_EQ(Diseno::PasoTeclado(QRectF(1, 1, 0.5, 0.5), -1, -1, false, true, etiqueta),
              QRectF(1, 1, 0.5, 0.5));
    // Growing the width would push the right edge past 70, so the size stays.
    EXPECT_EQ(Diseno::PasoTeclado(QRectF(60, 1, 10, 2), 1, 0, false, true, etiqueta),
              QRectF(60, 1, 10, 2));
}

TEST(DisenoTeclado, AnunciosParaElLector) {
    EXPECT_EQ(Diseno::Anuncio(ObjCampo, "Nombre", QRectF(1, 1, 4, 3)),
              QString::fromUtf8("Campo Nombre, 4 por 3 milímetros"));
    // Runs of blanks collapse to one, and decimals are written with a comma.
    EXPECT_EQ(Diseno::Anuncio(ObjTexto, "Hola  mundo", QRectF(0, 0, 22.5, 4)),
              QString::fromUtf8("Texto Hola mundo, 22,5 por 4 milímetros"));
    EXPECT_EQ(Diseno::Anuncio(ObjCuadro, "", QRectF(0, 0, 10, 5)),
              QString::fromUtf8("Cuadro, 10 por 5 milímetros"));
    // The length of a line is the diagonal: a 30 by 40 span gives 50.
    EXPECT_EQ(Diseno::Anuncio(ObjLinea, "", QRectF(QPointF(0, 0), QPointF(30, 40))),
              QString::fromUtf8("Línea de 50 milímetros"));
    EXPECT_EQ(Diseno::Anuncio(ObjBorrado, "x", QRectF(0, 0, 1, 1)), QString());
}

TEST_F(Diseno_, TabRecorreLosObjetosYLasFlechasLosMueven) {
    const int a = caja(QRectF(1, 1, 10, 5));
    const int b = linea(QPointF(20, 20), QPointF(30, 20));
    const int c = caja(QRectF(40, 1, 10, 5));
    EXPECT_EQ(m.actual, c);
    // siguienteObjeto only returns an index and does not select it; false goes forward and wraps
    // from c to a, while true goes back from c to b.
    EXPECT_EQ(m.siguienteObjeto(false), a); // goes round
    EXPECT_EQ(m.siguienteObjeto(true), b);
    m.elegir(b);
    m.quitarActual();
    m.elegir(a);
    EXPECT_EQ(m.siguienteObjeto(false), c); // the deleted line is passed over
    // Going back from a wraps to c, skipping the deleted b.
    EXPECT_EQ(m.siguienteObjeto(true), c);

    // Returns true when the object moved or changed size.
    EXPECT_TRUE(m.pasoTeclado(1, 0, false, false));
    EXPECT_EQ(m.Objetos[a].eObjeto->rectangulo(), QRectF(1.5, 1, 10, 5));
    EXPECT_EQ(lienzo.posControl.isEmpty(), false); // the read-outs follow
    EXPECT_TRUE(m.pasoTeclado(0, 1, false, true));
    EXPECT_EQ(m.Objetos[a].eObjeto->rectangulo(), QRectF(1.5, 1, 10, 5.5));
    EXPECT_EQ(m.anuncioActual(), QString::fromUtf8("Cuadro, 10 por 5,5 milímetros"));
    // Against the top edge nothing moves, and the caller records no step.
    m.elegir(c);
    // Shift-up moves c from y 1 to 0, which is still a change, so it returns true.
    EXPECT_TRUE(m.pasoTeclado(0, -1, true, false));
    EXPECT_EQ(m.Objetos[c].eObjeto->rectangulo().top(), 0);
    EXPECT_FALSE(m.pasoTeclado(0, -1, false, false));

    // With no objects, Tab finds nothing and the arrows change nothing.
    ModeloDiseno vacio{lienzo};
    EXPECT_EQ(vacio.siguienteObjeto(false), -1);
    EXPECT_FALSE(vacio.pasoTeclado(1, 0, false, false));
}
