/*
 * Tests ModeloHora, the time-editing model without a widget: its masks, the validity rules, the
 * twelve-hour display, format changes, overwrite typing, deletion, pasting and the fill-in on
 * leaving. Two helpers build the models. conFormato sets a format and, optionally, a property text
 * that must be accepted. enEdicion writes raw text into the editing buffer, even invalid text, and
 * places a collapsed selection at a given caret. The editing buffer (edicion), the stored text
 * (texto) and the display form (visualizacion) are checked separately.
 */
#include "time/modelohora.h"

#include <gtest/gtest.h>

namespace {

// A text that setTexto refuses is reported as a non-fatal failure, and the model is still
// returned.
ModeloHora conFormato(int formato, const QString& texto = {}) {
    ModeloHora m;
    m.setFormato(formato);
    if (!texto.isEmpty()) {
        EXPECT_TRUE(m.setTexto(texto)) << texto.toStdString();
    }
    return m;
}

ModeloHora enEdicion(int formato, const QString& edicion, int caret) {
    ModeloHora m = conFormato(formato);
    m.setEdicion(edicion);
    // colapsar leaves an empty selection with the caret at the given index, so edits act at that
    // point rather than on a range.
    m.sel.colapsar(caret);
    return m;
}

} // namespace

// Each field is two fill characters, and the two marker formats add -_ for the A/P marker.
TEST(ModeloHora, Mascaras) {
    EXPECT_EQ(conFormato(ModeloHora::HH_MM_SS).mascaraVacia(), "__:__:__");
    EXPECT_EQ(conFormato(ModeloHora::HH_MM).mascaraVacia(), "__:__");
    EXPECT_EQ(conFormato(ModeloHora::HH_MM_SS_24H).mascaraVacia(), "__:__:__-_");
    EXPECT_EQ(conFormato(ModeloHora::HH_MM_24H).mascaraVacia(), "__:__-_");
}

// Formats are given by number here. As their texts show, 0 and 1 have no marker and 1 has no
// seconds field, while 2 and 3 add the -marker. Blank or half-filled fields count as valid, and
// each field holds at most two characters, fill characters included. The marker takes A or P in
// either case, or a blank.
TEST(ModeloHora, ComprobacionDeHoras) {
    struct Caso {
        int formato;
        const char* texto;
        bool valida;
    };
    const Caso casos[] = {
        {0, "23:59:59", true},
        {0, "24:00:00", false},
        {0, "12:60:00", false},
        {0, "12:00:60", false},
        {0, "__:__:__", true},
        {0, "", true},
        {0, "5_:3_:__", true},
        {0, "12:00:00:00", false},
        {1, "12:00:00", false},
        {1, "7:5", true},
        {0, "1a:00:00", false},
        {0, "123:00:00", false},
        {2, "05:30:00-P", true},
        {2, "05:30:00-p", true},
        {2, "05:30:00-X", false},
        {2, "05:30:00-_", true},
        {3, "17:30-A", true},
        {2, "9_:00:00-A", true},
        // A field wider than two characters, fill characters included.
        {2, "0_0", false},
        {0, "1_2:00:00", false},
        {1, "12:_5_", false},
        {0, "___:__:__", false},
        {2, ":_-::", false},
        {2, "__:__:__-X", false},
    };
    for (const Caso& c : casos) {
        const ModeloHora m = conFormato(c.formato);
        EXPECT_EQ(m.esHoraValida(c.texto), c.valida) << c.formato << " " << c.texto;
    }
}

// A refused text leaves the stored text as it was. In an accepted text, single-digit fields are
// padded to two digits.
TEST(ModeloHora, TextoInvalidoSeIgnora) {
    ModeloHora m = conFormato(0, "10:20:30");
    EXPECT_FALSE(m.setTexto("24:00:00"));
    EXPECT_EQ(m.textoPropiedad(), "10:20:30");
    ASSERT_TRUE(m.setTexto("7:5:3"));
    EXPECT_EQ(m.textoPropiedad(), "07:05:03");
}

// A refused text leaves the editing mask as it was: same length, separators in place.
TEST(ModeloHora, CampoAnchoNoDeformaLaMascara) {
    ModeloHora m = conFormato(ModeloHora::HH_MM_SS_24H);
    EXPECT_FALSE(m.setTexto("0_0"));
    m.entrar(false);
    EXPECT_EQ(m.edicion(), "__:__:__-A");
}

// Hours past 12 show as PM whatever the marker, so 17 with A shows as 05 PM, and hour 00 shows as
// 12 AM. A blank marker reads as AM, and half-typed fields are padded with 0 for display. Formats
// without a marker show the text unchanged, and an all-blank time stays blank.
TEST(ModeloHora, VisualizacionDoceHoras) {
    struct Caso {
        int formato;
        const char* texto;
        const char* muestra;
    };
    const Caso casos[] = {
        {2, "17:30:00-A", "05:30:00 PM"},
        {2, "00:15:00-A", "12:15:00 AM"},
        {2, "05:30:00-p", "05:30:00 PM"},
        {2, "05:30:00-_", "05:30:00 AM"},
        {3, "12:05-P", "12:05 PM"},
        {0, "7_:3_:__", "07:03:00"},
        {1, "17:30", "17:30"},
        {0, "__:__:__", "__:__:__"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(conFormato(c.formato, c.texto).visualizacion(), c.muestra) << c.texto;
}

// The hour is kept in 24-hour form. 05 with P becomes 17 when the marker is dropped, and moving
// back to a marker format keeps 17 with A while the display still reads PM. Dropping the seconds
// and adding them back leaves them blank, format number 4 is refused, and 12 with P stays 12.
TEST(ModeloHora, CambioDeFormatoCompone) {
    ModeloHora m = conFormato(ModeloHora::HH_MM_SS_24H, "05:30:00-P");
    ASSERT_TRUE(m.setFormato(ModeloHora::HH_MM_SS));
    EXPECT_EQ(m.texto(), "17:30:00") << "05 in the afternoon is 17";
    ASSERT_TRUE(m.setFormato(ModeloHora::HH_MM_24H));
    EXPECT_EQ(m.texto(), "17:30-A");
    EXPECT_EQ(m.visualizacion(), "05:30 PM");
    ASSERT_TRUE(m.setFormato(ModeloHora::HH_MM_SS));
    EXPECT_EQ(m.texto(), "17:30:__") << "a second field that comes back is blank";
    EXPECT_FALSE(m.setFormato(4));
    ModeloHora tarde = conFormato(ModeloHora::HH_MM_SS_24H, "12:10:00-P");
    tarde.setFormato(ModeloHora::HH_MM_SS);
    EXPECT_EQ(tarde.texto(), "12:10:00") << "noon stays 12";
}

TEST(ModeloHora, TecleoSobreescribe) {
    ModeloHora m = enEdicion(ModeloHora::HH_MM_SS_24H, "__:__:__-_", 0);
    // Iterating u"053000" also yields the terminating null, hence the check. The six digits fill
    // the three fields in overwrite mode, and the caret jumps over the separators, ending at 9,
    // the marker slot after the dash.
    for (const char16_t c : u"053000")
        if (c)
            m.editar(c);
    EXPECT_EQ(m.edicion(), "05:30:00-_");
    EXPECT_EQ(m.sel.caret(), 9) << "the dash is skipped";
    EXPECT_FALSE(m.probar(u'1')) << "no digit in the marker";
    ASSERT_TRUE(m.editar(u'p'));
    EXPECT_EQ(m.edicion(), "05:30:00-p");
    m.sel.colapsar(3);
    EXPECT_FALSE(m.probar(u'P')) << "the marker letters only at the marker";
    EXPECT_FALSE(m.probar(u':')) << "the separator cannot be typed";
    EXPECT_FALSE(conFormato(0).probar(u'A'));
}

// Deleting shifts the remaining digits left across the separators and fills the end with _. In
// "12:34:56", Backspace at 4 removes the 3 and leaves the caret at 3. Delete at 2, on the colon,
// removes the same 3. With a marker, the shift stops before the marker. Backspace at the very end
// clears only the marker, and Backspace at 0 reports no change.
TEST(ModeloHora, RetrocesoYSuprimirDesplazanLosDigitos) {
    ModeloHora m = enEdicion(ModeloHora::HH_MM_SS, "12:34:56", 4);
    ASSERT_TRUE(m.editar(ModeloHora::Retroceso));
    EXPECT_EQ(m.edicion(), "12:45:6_");
    EXPECT_EQ(m.sel.caret(), 3);
    ModeloHora s = enEdicion(ModeloHora::HH_MM_SS, "12:34:56", 2);
    ASSERT_TRUE(s.editar(ModeloHora::Suprimir));
    EXPECT_EQ(s.edicion(), "12:45:6_");
    ModeloHora marca = enEdicion(ModeloHora::HH_MM_SS_24H, "12:34:56-P", 0);
    ASSERT_TRUE(marca.editar(ModeloHora::Suprimir));
    EXPECT_EQ(marca.edicion(), "23:45:6_-P") << "the marker keeps its place";
    ModeloHora fin = enEdicion(ModeloHora::HH_MM_SS_24H, "12:34:56-P", 10);
    ASSERT_TRUE(fin.editar(ModeloHora::Retroceso));
    EXPECT_EQ(fin.edicion(), "12:34:56-_");
    EXPECT_FALSE(enEdicion(0, "12:34:56", 0).editar(ModeloHora::Retroceso));
}

// Pasted separators of any kind, here dots and a space, are skipped. Digits go into the digit
// slots in order, and the letter goes to the marker.
TEST(ModeloHora, PegarSaltaSeparadoresYMarca) {
    ModeloHora m = enEdicion(ModeloHora::HH_MM_SS_24H, "__:__:__-_", 0);
    ASSERT_TRUE(m.pegar("17.30.15 P"));
    EXPECT_EQ(m.edicion(), "17:30:15-P");
    ModeloHora seguido = enEdicion(ModeloHora::HH_MM_SS, "__:__:__", 0);
    ASSERT_TRUE(seguido.pegar("173015"));
    EXPECT_EQ(seguido.edicion(), "17:30:15") << "digits without separators fill the digits";
}

// entrar(true) puts the caret at 0. salir takes the current time as a parameter, so the test fixes
// it at 17:05:09. A blank time left with fill on becomes that time, shown as 05 PM in the
// twelve-hour format. An invalid 25:00 is kept when fill is off but replaced when fill is on.
TEST(ModeloHora, SalidaRellenaConLaHoraActual) {
    const QTime ahora(17, 5, 9);
    ModeloHora m = conFormato(ModeloHora::HH_MM_SS);
    m.entrar(true);
    EXPECT_EQ(m.sel.caret(), 0);
    m.salir(true, ahora);
    EXPECT_EQ(m.texto(), "17:05:09");
    ModeloHora doce = conFormato(ModeloHora::HH_MM_SS_24H);
    doce.entrar(true);
    doce.salir(true, ahora);
    EXPECT_EQ(doce.visualizacion(), "05:05:09 PM");
    ModeloHora mala = conFormato(ModeloHora::HH_MM);
    mala.setEdicion("25:00");
    mala.salir(false, ahora);
    EXPECT_EQ(mala.texto(), "25:00") << "without RellenarSiVacio the invalid time stays";
    mala.setEdicion("25:00");
    mala.salir(true, ahora);
    EXPECT_EQ(mala.texto(), "17:05");
}

// New fill and separator characters rewrite the blank text, and the all-fill text still counts as
// empty. Later texts are accepted with the new separator.
TEST(ModeloHora, RellenoYSeparadorSeSustituyen) {
    ModeloHora m = conFormato(ModeloHora::HH_MM_SS);
    m.setRelleno("#");
    m.setSeparador(".");
    EXPECT_EQ(m.texto(), "##.##.##");
    EXPECT_TRUE(m.esVacia(m.texto()));
    ASSERT_TRUE(m.setTexto("10.20.30"));
    EXPECT_EQ(m.visualizacion(), "10.20.30");
}
