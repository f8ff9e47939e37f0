/*
 * Tests ModeloTexto, the model behind a text box. Each test sets the text, the selection and flags
 * such as filtro, insertar, readOnly, passwordChar and promptChar, then drives the model through
 * editar, pegar, the movement calls or actualizarTramo. The selection sel holds SelInicio and
 * SelFin plus a caret. editar takes a character code or Retroceso/Suprimir and returns whether the
 * text changed. The checks read texto, mostrado, seleccionado, tramo and relleno.
 */
#include "text/modelotexto.h"

#include <gtest/gtest.h>

namespace {
// Types the characters of `s` one by one; returns the text.
QString teclear(ModeloTexto& m, const QString& s) {
    // Each character goes through editar, so the filter, MaxLength and insert mode apply exactly
    // as they do to keystrokes.
    for (const QChar c : s)
        m.editar(c.unicode());
    return m.texto();
}

// The table string only matters for the table filter, 64 in the cases below.
ModeloTexto conFiltro(int filtro, const QString& tabla = {}) {
    ModeloTexto m;
    m.filtro = filtro;
    m.filtroCadena = tabla;
    return m;
}
} // namespace

struct CasoFiltro {
    int filtro;
    QString tabla;
    QString tecleado;
    QString resultado;
};

class FiltroTexto : public ::testing::TestWithParam<CasoFiltro> {};

TEST_P(FiltroTexto, SoloEntraLoQueElFiltroAdmite) {
    const CasoFiltro& c = GetParam();
    ModeloTexto m = conFiltro(c.filtro, c.tabla);
    EXPECT_EQ(teclear(m, c.tecleado), c.resultado) << "Filtro " << c.filtro;
}

// The cases show the filter bits. 1 admits printable characters of the Windows page, 2 the space,
// 4 digits, and 128 letters (accented vowels, ñ and ü, but not ç). 8 upper-cases, 16 lower-cases,
// 64 admits only the table's characters, and 0 admits nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroTexto,
    ::testing::Values(
        // Letters (accented vowels and ñ included) and digits, no space.
        CasoFiltro{4 + 128, {}, "Año 2004 él", "Año2004él"},
        CasoFiltro{2 + 4 + 128, {}, "Año 2004 él!", "Año 2004 él"},
        // Everything printable, upper-cased.
        CasoFiltro{9, {}, "peña, 3º-ü!", "PEÑA, 3º-Ü!"},
        CasoFiltro{1 + 16, {}, "ÁRBOL Ñ", "árbol ñ"},
        // The table: a telephone number and nothing else.
        CasoFiltro{64, "0123456789-", "91-555 12a34", "91-5551234"},
        CasoFiltro{4, {}, "a1b2 3", "123"}, CasoFiltro{128, {}, "x1y2ç", "xy"},
        CasoFiltro{2, {}, "a b", " "}, CasoFiltro{0, {}, "abc 1", ""},
        // Every printable character of the Windows page enters; controls and characters
        // outside it never do.
        CasoFiltro{1, {}, QString::fromUtf8("a\tçÿ€ªb\x7f"), QString::fromUtf8("açÿ€ªb")},
        CasoFiltro{1,
                   {},
                   QString::fromUtf8("¿y? ¡sí! Ç·ã–’«»°ß\u0100\u3042"),
                   QString::fromUtf8("¿y? ¡sí! Ç·ã–’«»°ß")}));

// Ø and ’ are printable but Ø is no letter. The no-break space U+00A0 and U+0100 are not
// printable.
TEST(ClasesDeCaracteres, ImprimiblesYLetras) {
    EXPECT_TRUE(ModeloTexto::esImprimible(u'~'));
    EXPECT_TRUE(ModeloTexto::esImprimible(u'\u00D8')); // Ø printable, not a letter
    EXPECT_FALSE(ModeloTexto::esLetra(u'\u00D8'));
    EXPECT_TRUE(ModeloTexto::esLetra(u'\u00D1'));
    EXPECT_TRUE(ModeloTexto::esLetra(u'\u00FC'));
    EXPECT_TRUE(ModeloTexto::esImprimible(u'\u00E7')); // ç
    EXPECT_TRUE(ModeloTexto::esImprimible(u'\u00C3')); // Ã
    EXPECT_TRUE(ModeloTexto::esImprimible(u'\u2019')); // ’
    EXPECT_FALSE(ModeloTexto::esImprimible(u'\u00A0'));
    EXPECT_FALSE(ModeloTexto::esImprimible(u'\u0100'));
}

// In overwrite mode from caret 2, XYZ replaces "cde" and leaves the caret at 5. A further
// character would be a sixth, so editar refuses it.
TEST(MaxLength, SobrescribirNoPasaDelLimite) {
    ModeloTexto m;
    m.setMaxLength(5);
    m.setTexto("abcde");
    m.insertar = false;
    m.sel.colapsar(2);
    EXPECT_EQ(teclear(m, "XYZ"), "abXYZ");
    EXPECT_EQ(m.sel.caret(), 5);
    EXPECT_FALSE(m.editar('W')) << "no sixth character";
    EXPECT_EQ(m.texto(), "abXYZ");
}

// With the text at MaxLength, insert mode refuses at any caret. A selection is removed first, so
// "abcde" with 1..3 selected becomes "a" + "x" + "de".
TEST(MaxLength, InsertarNoAdmiteNadaConElTextoLleno) {
    ModeloTexto m;
    m.setMaxLength(5);
    m.setTexto("abcde");
    for (int pos : {0, 2, 5}) {
        m.sel.colapsar(pos);
        EXPECT_FALSE(m.editar('x')) << "at " << pos;
    }
    EXPECT_EQ(m.texto(), "abcde");
    // Over a selection the typed character replaces it.
    m.sel.seleccionar(1, 3);
    EXPECT_TRUE(m.editar('x'));
    EXPECT_EQ(m.texto(), "axde");
}

// X overwrites "b", then Y and Z are appended until the length reaches 4. W is then refused.
TEST(MaxLength, SobrescribirConTextoCortoAnadeAlFinal) {
    ModeloTexto m;
    m.setMaxLength(4);
    m.insertar = false;
    m.setTexto("ab");
    m.sel.colapsar(1);
    EXPECT_EQ(teclear(m, "XYZW"), "aXYZ");
    EXPECT_TRUE(m.lleno());
}

// setTexto cuts to MaxLength, and setMaxLength clamps to the range 0 to 32766.
TEST(MaxLength, ElTextoLargoSeCorta) {
    ModeloTexto m;
    m.setMaxLength(3);
    m.setTexto("abcdef");
    EXPECT_EQ(m.texto(), "abc");
    m.setMaxLength(99999);
    EXPECT_EQ(m.maxLength(), 32766);
    m.setMaxLength(-4);
    EXPECT_EQ(m.maxLength(), 0);
}

// With nothing on the deleting side editar returns false. Over a selection, Retroceso deletes the
// selection.
TEST(Edicion, RetrocesoYSuprimir) {
    ModeloTexto m;
    m.setTexto("hola");
    m.sel.colapsar(0);
    EXPECT_FALSE(m.editar(ModeloTexto::Retroceso)) << "nothing before the caret";
    m.sel.colapsar(4);
    EXPECT_FALSE(m.editar(ModeloTexto::Suprimir)) << "nothing after the caret";
    EXPECT_TRUE(m.editar(ModeloTexto::Retroceso));
    EXPECT_EQ(m.texto(), "hol");
    EXPECT_EQ(m.sel.caret(), 3);
    m.sel.colapsar(0);
    EXPECT_TRUE(m.editar(ModeloTexto::Suprimir));
    EXPECT_EQ(m.texto(), "ol");
    m.sel.seleccionar(0, 2);
    EXPECT_TRUE(m.editar(ModeloTexto::Retroceso));
    EXPECT_EQ(m.texto(), "");
}

// In read-only mode every editing call returns false, but seleccionado still reports the
// selection.
TEST(Edicion, SoloLecturaNoCambiaNada) {
    ModeloTexto m;
    m.setTexto("abc");
    m.readOnly = true;
    m.sel.seleccionar(0, 3);
    EXPECT_FALSE(m.editar('x'));
    EXPECT_FALSE(m.editar(ModeloTexto::Retroceso));
    EXPECT_FALSE(m.pegar("zz"));
    EXPECT_FALSE(m.borrarSeleccion());
    EXPECT_FALSE(m.vaciar());
    EXPECT_EQ(m.texto(), "abc");
    EXPECT_EQ(m.seleccionado(), "abc") << "copying still works";
}

// vaciar clears all text whatever the selection and puts the caret at 0. On empty text it returns
// false.
TEST(Edicion, VaciarSinSeleccion) {
    ModeloTexto m;
    m.setTexto("Pepe Pérez");
    m.sel.colapsar(3);
    EXPECT_TRUE(m.vaciar());
    EXPECT_EQ(m.texto(), "");
    EXPECT_EQ(m.sel.caret(), 0);
    EXPECT_FALSE(m.vaciar());
}

// Only X, 1 and Ñ survive the filter. They are inserted at 1, so the caret ends at 1 + 3 = 4.
TEST(Pegar, TextoMixtoPorElFiltro) {
    ModeloTexto m = conFiltro(4 + 8 + 128); // letters and digits, upper case
    m.setTexto("ab");
    m.sel.colapsar(1);
    EXPECT_TRUE(m.pegar("x-1 ñ?"));
    EXPECT_EQ(m.texto(), "aX1Ñb");
    EXPECT_EQ(m.sel.caret(), 4);
}

// "bc" is replaced, giving "a123456def", which is cut to six characters: "a12345". The caret ends
// at 6 with no selection.
TEST(Pegar, SustituyeLaSeleccionYCortaAMaxLength) {
    ModeloTexto m;
    m.setMaxLength(6);
    m.setTexto("abcdef");
    m.sel.seleccionar(1, 3);
    EXPECT_TRUE(m.pegar("123456"));
    EXPECT_EQ(m.texto(), "a12345");
    EXPECT_EQ(m.sel.caret(), 6);
    EXPECT_FALSE(m.sel.haySeleccion());
}

// When the filter admits nothing, pegar returns false and the text is untouched.
TEST(Pegar, NadaAdmitidoNoCambia) {
    ModeloTexto m = conFiltro(4);
    m.setTexto("12");
    m.sel.colapsar(2);
    EXPECT_FALSE(m.pegar("abc"));
    EXPECT_EQ(m.texto(), "12");
}

// mostrado repeats passwordChar once per character of texto, and the real text is kept.
TEST(Mascara, UnCaracterPorLetra) {
    ModeloTexto m;
    m.passwordChar = u'*';
    m.setTexto("clave");
    EXPECT_EQ(m.mostrado(), "*****");
    EXPECT_EQ(m.texto(), "clave");
    m.sel.colapsar(5);
    m.editar('1');
    EXPECT_EQ(m.mostrado(), "******");
}

// In "uno  dos tres", Ctrl-left stops at the word starts 9, 5 and 0. Ctrl-right from 0 skips both
// spaces to 5. With Shift, the move to 9 selects "dos " including its trailing space.
TEST(Movimientos, PalabrasConCtrl) {
    ModeloTexto m;
    m.setTexto("uno  dos tres");
    m.sel.colapsar(13);
    m.izquierda(false, true);
    EXPECT_EQ(m.sel.caret(), 9);
    m.izquierda(false, true);
    EXPECT_EQ(m.sel.caret(), 5);
    m.izquierda(false, true);
    EXPECT_EQ(m.sel.caret(), 0);
    m.derecha(false, true);
    EXPECT_EQ(m.sel.caret(), 5);
    m.derecha(true, true);
    EXPECT_EQ(m.sel.SelInicio, 5);
    EXPECT_EQ(m.sel.SelFin, 9);
    EXPECT_EQ(m.seleccionado(), "dos ");
    m.derecha(false, true);
    EXPECT_EQ(m.sel.caret(), 13);
}

// The anchor stays at 3. After moving right twice and left three times the caret is at 2, so the
// selection is "c". fin(true) then extends from the anchor to 6.
TEST(Movimientos, ShiftCreceYEncogeDesdeElAncla) {
    ModeloTexto m;
    m.setTexto("abcdef");
    m.sel.colapsar(3);
    m.derecha(true, false);
    m.derecha(true, false);
    EXPECT_EQ(m.seleccionado(), "de");
    m.izquierda(true, false);
    m.izquierda(true, false);
    m.izquierda(true, false);
    EXPECT_EQ(m.seleccionado(), "c");
    EXPECT_EQ(m.sel.caret(), 2);
    m.fin(true);
    EXPECT_EQ(m.seleccionado(), "def");
    m.inicio(false);
    EXPECT_FALSE(m.sel.haySeleccion());
}

// A negative length selects to the end, and a length of 50 is clamped to 6. setSelStart clamps
// into the range 0 to 6 and clears the selection.
TEST(SelStartSelLength, Escrituras) {
    ModeloTexto m;
    m.setTexto("abcdef");
    m.setSelStart(2);
    m.setSelLength(3);
    EXPECT_EQ(m.seleccionado(), "cde");
    m.setSelLength(-1);
    EXPECT_EQ(m.seleccionado(), "cdef");
    m.setSelLength(50);
    EXPECT_EQ(m.sel.SelFin, 6);
    m.setSelStart(-3);
    EXPECT_EQ(m.sel.SelInicio, 0);
    EXPECT_FALSE(m.sel.haySeleccion());
    m.setSelStart(99);
    EXPECT_EQ(m.sel.SelInicio, 6);
}

// The selection 1..3 still fits "xyz" and is kept. In "q" the range 2..3 falls outside, so the
// selection returns to the default.
TEST(SetTexto, LaSeleccionFueraDelTextoVuelveACero) {
    ModeloTexto m;
    m.setTexto("abcdef");
    m.sel.seleccionar(1, 3);
    m.setTexto("xyz");
    EXPECT_EQ(m.sel.SelInicio, 1);
    EXPECT_EQ(m.sel.SelFin, 3);
    m.sel.seleccionar(2, 3);
    m.setTexto("q");
    EXPECT_EQ(m.sel, SeleccionKora{});
}

// With 10 pixels per character and 40 pixels of room, four characters fit. A caret at 6 past fin 4
// sets fin to 6 and primero to 6 - 4 = 2.
TEST(Tramo, ContieneSiempreElCaret) {
    // Ten pixels per character, room for four.
    const auto ancho = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
    ModeloTexto m;
    m.setTexto("abcdefghij");
    m.sel.colapsar(0);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().primero, 0);
    EXPECT_EQ(m.tramo().fin, 4);
    // Leaving by the right end anchors the run at the caret's end.
    m.sel.colapsar(6);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().fin, 6);
    EXPECT_EQ(m.tramo().primero, 2);
    // Moving inside keeps the run.
    m.sel.colapsar(3);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().primero, 2);
    // Leaving by the left anchors at the start.
    m.sel.colapsar(1);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().primero, 1);
    EXPECT_EQ(m.tramo().fin, 5);
    // Everything fits: the whole string.
    m.setTexto("abc");
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().primero, 0);
    EXPECT_EQ(m.tramo().fin, 3);
}

// After two backspaces the text has 8 characters. The run is refilled leftwards, so primero is 8 -
// 4 = 4 instead of staying at 6.
TEST(Tramo, TrasBorrarAlFinalSigueSiendoElMayor) {
    const auto ancho = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
    ModeloTexto m;
    m.setTexto("abcdefghij");
    m.sel.colapsar(10);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().primero, 6);
    m.editar(ModeloTexto::Retroceso);
    m.editar(ModeloTexto::Retroceso);
    m.actualizarTramo(ancho, 40);
    EXPECT_EQ(m.tramo().fin, 8);
    EXPECT_EQ(m.tramo().primero, 4);
}

// The free positions are MaxLength minus the length, 6 - 2 = 4, limited by what fits: 25 / 10
// leaves room for 2. There is no fill without MaxLength, with an empty promptChar, or when the
// text is full.
TEST(Relleno, PosicionesLibresQueCaben) {
    ModeloTexto m;
    m.setTexto("ab");
    EXPECT_EQ(m.relleno(100, 10), "") << "without MaxLength";
    m.setMaxLength(6);
    EXPECT_EQ(m.relleno(100, 10), "____");
    EXPECT_EQ(m.relleno(25, 10), "__") << "only what fits";
    m.promptChar = u'.';
    EXPECT_EQ(m.relleno(100, 10), "....");
    m.promptChar = QChar();
    EXPECT_EQ(m.relleno(100, 10), "");
    m.promptChar = u'_';
    m.setTexto("abcdef");
    EXPECT_EQ(m.relleno(100, 10), "");
}
