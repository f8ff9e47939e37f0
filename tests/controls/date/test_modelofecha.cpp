/*
 * Tests ModeloFecha, the date model with no widget behind it: checking dates, building the mask,
 * the display text, and the edits driven by keys, the clipboard and the arrow keys. The model
 * keeps the text being edited together with a SeleccionKora in sel, and each editing call works on
 * that text at the caret, stepping over separator positions. Entering and leaving the field switch
 * between that text and the stored text, and leaving either keeps, blanks or fills in the date.
 * Every call that needs the current date gets the fixed Hoy, so the results never depend on when
 * the tests run.
 */
#include "date/modelofecha.h"

#include <gtest/gtest.h>

namespace {

// A fixed today, 13 December 2026, which blank fields and filled-in dates take their values from.
const QDate Hoy(2026, 12, 13);

// Builds a model whose text being edited is texto, with the selection collapsed at caret, as the
// editing tests need.
ModeloFecha enEdicion(const QString& texto, int caret) {
    ModeloFecha m;
    m.setEdicion(texto);
    m.sel.colapsar(caret);
    return m;
}

} // namespace

TEST(ModeloFecha, ComprobacionDeFechas) {
    struct Caso {
        int formatoAnio;
        const char* texto;
        bool valida;
    };
    const Caso casos[] = {
        {ModeloFecha::Anio_CuatroDigitos, "29/02/2004", true},
        {ModeloFecha::Anio_CuatroDigitos, "29/02/2003", false},
        {ModeloFecha::Anio_CuatroDigitos, "31/04/2004", false},
        {ModeloFecha::Anio_CuatroDigitos, "30/04/2004", true},
        {ModeloFecha::Anio_CuatroDigitos, "00/01/2004", false},
        {ModeloFecha::Anio_CuatroDigitos, "01/13/2004", false},
        {ModeloFecha::Anio_CuatroDigitos, "01/01/0000", false},
        {ModeloFecha::Anio_CuatroDigitos, "__/__/____", true},
        {ModeloFecha::Anio_CuatroDigitos, "", true},
        {ModeloFecha::Anio_CuatroDigitos, "1/2/2004", true},
        {ModeloFecha::Anio_CuatroDigitos, "1a/02/2004", false},
        {ModeloFecha::Anio_CuatroDigitos, "01/02/2004/01", false},
        {ModeloFecha::Anio_CuatroDigitos, "01/02/20045", false},
        // A blank field counts as today's (December 2026) for the check.
        {ModeloFecha::Anio_CuatroDigitos, "31/__/2004", true},
        {ModeloFecha::Anio_CuatroDigitos, "31/11/____", false},
        {ModeloFecha::Anio_DosDigitos, "29/02/04", true},
        {ModeloFecha::Anio_DosDigitos, "29/02/03", false},
        {ModeloFecha::Anio_DosDigitos, "01/01/00", false},
        {ModeloFecha::Anio_DosDigitos, "29/02/00", false},
    };
    for (const Caso& c : casos) {
        ModeloFecha m;
        m.setFormatoAnio(c.formatoAnio);
        EXPECT_EQ(m.esFechaValida(c.texto, Hoy), c.valida) << c.texto;
    }
}

TEST(ModeloFecha, SinAnioFebreroTiene28YSinDiaBastaElMes) {
    ModeloFecha m;
    m.setFormatoAnio(ModeloFecha::Anio_NoSePide);
    EXPECT_EQ(m.mascaraVacia(), "__/__");
    // With no year asked for there is no leap-year check, so February always has 28 days.
    EXPECT_TRUE(m.esFechaValida("28/02", Hoy));
    EXPECT_FALSE(m.esFechaValida("29/02", Hoy));
    ModeloFecha n;
    n.setFormatoDia(ModeloFecha::Dia_NoSePide);
    EXPECT_EQ(n.mascaraVacia(), "__/____");
    // With no day asked for, only the month is checked, so 13 fails.
    EXPECT_TRUE(n.esFechaValida("02/2003", Hoy));
    EXPECT_FALSE(n.esFechaValida("13/2003", Hoy));
}

TEST(ModeloFecha, MascaraSegunElOrden) {
    ModeloFecha m;
    ASSERT_TRUE(m.setTexto("05/03/2004", Hoy));
    m.setFormatoFecha(ModeloFecha::Anio_Mes_Dia);
    // Changing the order rearranges the stored fields, so the same date comes out as
    // year/month/day.
    EXPECT_EQ(m.textoPropiedad(), "2004/03/05");
    m.setFormatoFecha(ModeloFecha::Mes_Dia_Anio);
    EXPECT_EQ(m.textoPropiedad(), "03/05/2004");
    m.setFormatoDia(ModeloFecha::Dia_NoSePide);
    EXPECT_EQ(m.textoPropiedad(), "03/2004");
    m.setFormatoDia(ModeloFecha::Dia_ConCero);
    // A day field that is switched back on has lost its value and comes back blank.
    EXPECT_EQ(m.textoPropiedad(), "03/__/2004") << "a field that comes back is blank";
    // Order value 3 is rejected, and the order set before it stays.
    EXPECT_FALSE(m.setFormatoFecha(3));
    EXPECT_EQ(m.formatoFecha(), ModeloFecha::Mes_Dia_Anio);
}

TEST(ModeloFecha, Visualizacion) {
    struct Caso {
        int dia, mes, anio;
        const char* texto;
        const char* muestra;
    };
    const int C = ModeloFecha::Dia_ConCero, M = ModeloFecha::Mes_ConCero,
              A = ModeloFecha::Anio_CuatroDigitos;
    const Caso casos[] = {
        {C, M, A, "05/03/2004", "05/03/2004"},
        {ModeloFecha::Dia_SinCero, M, A, "05/03/2004", "5/03/2004"},
        {C, ModeloFecha::Mes_NombreLargo, A, "05/03/2004", "05/Marzo/2004"},
        {C, ModeloFecha::Mes_NombreCorto, A, "05/09/2004", "05/Sep/2004"},
        {C, ModeloFecha::Mes_SinCero, A, "05/03/2004", "05/3/2004"},
        {ModeloFecha::Dia_NombreDia, M, A, "05/03/2004", "Viernes, 05/03/2004"},
        {ModeloFecha::Dia_NombreDia, M, A, "07/03/2004", "Domingo, 07/03/2004"},
        {ModeloFecha::Dia_NombreDia, M, A, "10/03/2004", "Miércoles, 10/03/2004"},
        {ModeloFecha::Dia_NombreDia, M, A, "05/03/2039", "05/03/2039"},
        {ModeloFecha::Dia_NombreDia, M, A, "__/__/____", "__/__/____"},
        // Two-digit years: below 27 this century, otherwise the last one.
        {ModeloFecha::Dia_NombreDia, M, ModeloFecha::Anio_DosDigitos, "05/03/04",
         "Viernes, 05/03/04"},
        {ModeloFecha::Dia_NombreDia, M, ModeloFecha::Anio_DosDigitos, "01/01/30",
         "Miércoles, 01/01/30"},
        {C, M, ModeloFecha::Anio_CuatroDigitos, "05/03/99", "05/03/0099"},
    };
    for (const Caso& c : casos) {
        ModeloFecha m;
        m.setFormatoDia(c.dia);
        m.setFormatoMes(c.mes);
        m.setFormatoAnio(c.anio);
        ASSERT_TRUE(m.setTexto(c.texto, Hoy)) << c.texto;
        EXPECT_EQ(m.visualizacion(), QString::fromUtf8(c.muestra)) << c.texto;
    }
}

TEST(ModeloFecha, TecleoSobreescribeYSaltaSeparadores) {
    ModeloFecha m = enEdicion("__/__/____", 0);
    // The u"" literal ends with a null character, which the if skips.
    for (const char16_t c : u"05032004")
        if (c)
            m.editar(c);
    // Digits overwrite the blanks one by one, and the caret jumps over each separator.
    EXPECT_EQ(m.edicion(), "05/03/2004");
    EXPECT_EQ(m.sel.caret(), 10);
    // probar tells whether a character would be taken: nothing is taken past the end, and a letter
    // is never taken.
    EXPECT_FALSE(m.probar(u'1')) << "nothing after the end";
    EXPECT_FALSE(m.probar(u'a'));
}

TEST(ModeloFecha, ElSeparadorSaltaAlCampoSiguiente) {
    ModeloFecha m = enEdicion("__/__/____", 0);
    m.editar(u'5');
    // A separator key moves the caret to the start of the next field without changing the text, so
    // editar returns false.
    EXPECT_FALSE(m.editar(u'/')) << "a jump changes nothing";
    EXPECT_EQ(m.sel.caret(), 3);
    m.editar(u'3');
    m.setSeparador("-");
    EXPECT_FALSE(m.editar(u'-'));
    EXPECT_EQ(m.sel.caret(), 6);
    // Changing the separator rewrites the separator positions in the text being edited, and the
    // new separator then jumps fields too.
    EXPECT_EQ(m.edicion(), "5_-3_-____");
    m.sel.colapsar(7);
    // From the year there is no later field, so the separator key wraps the caret round to 0; the
    // "/" key still counts as a separator even though the field now uses "-".
    m.editar(u'/');
    EXPECT_EQ(m.sel.caret(), 0) << "no separator left: back to the start";
}

TEST(ModeloFecha, RetrocesoDesplazaPorEncimaDeLosSeparadores) {
    ModeloFecha m = enEdicion("12/05/2004", 4);
    // Backspace at 4 removes the digit at 3 and shifts every later digit one digit position left
    // across the separators, padding the end with a blank.
    ASSERT_TRUE(m.editar(ModeloFecha::Retroceso));
    EXPECT_EQ(m.edicion(), "12/52/004_");
    EXPECT_EQ(m.sel.caret(), 3);
    // From 3 the separator at 2 is stepped over, so the digit at 1 goes and the caret lands on 1.
    ASSERT_TRUE(m.editar(ModeloFecha::Retroceso));
    EXPECT_EQ(m.edicion(), "15/20/04__") << "skips back over the separator";
    EXPECT_EQ(m.sel.caret(), 1);
    ModeloFecha fin = enEdicion("12/05/2004", 10);
    ASSERT_TRUE(fin.editar(ModeloFecha::Retroceso));
    EXPECT_EQ(fin.edicion(), "12/05/200_");
    ModeloFecha inicio = enEdicion("12/05/2004", 0);
    // At the start there is nothing to delete, so editar returns false.
    EXPECT_FALSE(inicio.editar(ModeloFecha::Retroceso));
}

TEST(ModeloFecha, SuprimirYSeleccion) {
    ModeloFecha m = enEdicion("12/05/2004", 2);
    // Delete at 2, which is a separator, first moves to 3 and then removes that digit, giving the
    // same text as backspace from 4.
    ASSERT_TRUE(m.editar(ModeloFecha::Suprimir));
    EXPECT_EQ(m.edicion(), "12/52/004_") << "at a separator the caret skips it first";
    ModeloFecha s = enEdicion("12/05/2004", 0);
    s.sel.seleccionar(1, 4);
    // Typing over the selection 1 to 4 blanks its digits but keeps the separator; the 9 goes into
    // position 1 and the caret steps over the separator to 3.
    ASSERT_TRUE(s.editar(u'9'));
    EXPECT_EQ(s.edicion(), "19/_5/2004") << "the selection is cleared, the separator stays";
    EXPECT_EQ(s.sel.caret(), 3);
}

TEST(ModeloFecha, Pegar) {
    // Digits go into the digit positions: a separator position takes a clipboard character only
    // when it is no digit, so a date pastes the same with or without its separators.
    struct Caso {
        const char* antes;
        int caret;
        const char* pegado;
        const char* despues;
        int caretDespues;
    } casos[] = {
        {"__/__/____", 0, "12-05-2004", "12/05/2004", 10},
        {"__/__/____", 0, "12052004", "12/05/2004", 10},
        {"__/__/____", 0, "12/05/2004", "12/05/2004", 10},
        {"__/__/____", 0, "1205", "12/05/____", 5},
        {"__/__/____", 3, "052004", "__/05/2004", 10},
        {"__/__/____", 2, "0520", "__/05/20__", 8},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado);
        ModeloFecha m = enEdicion(c.antes, c.caret);
        ASSERT_TRUE(m.pegar(c.pegado));
        EXPECT_EQ(m.edicion(), c.despues);
        EXPECT_EQ(m.sel.caret(), c.caretDespues);
    }
    ModeloFecha n = enEdicion("__/__/____", 3);
    ASSERT_TRUE(n.pegar("x7"));
    EXPECT_EQ(n.edicion(), "__/7_/____") << "characters that are no digit are skipped";
    n.readOnly = true;
    // A read-only model refuses the paste and returns false.
    EXPECT_FALSE(n.pegar("1"));
}

TEST(ModeloFecha, IzquierdaYDerechaSaltanSeparadores) {
    ModeloFecha m = enEdicion("12/05/2004", 1);
    // Moving right from 1 goes to 2, which is a separator, so the caret goes on to 3; moving left
    // from 3 steps back over it to 1.
    m.derecha(false);
    EXPECT_EQ(m.sel.caret(), 3);
    m.izquierda(false);
    EXPECT_EQ(m.sel.caret(), 1);
    // With true, the move extends the selection from the anchor at 1 instead of moving the caret.
    m.derecha(true);
    EXPECT_EQ(m.sel.SelInicio, 1);
    EXPECT_EQ(m.sel.SelFin, 3);
}

TEST(ModeloFecha, SalidaConYSinRelleno) {
    ModeloFecha m;
    m.entrar(true);
    // A blank date has state 0, neither valid nor invalid.
    EXPECT_EQ(m.estado(Hoy), 0);
    EXPECT_EQ(m.sel.caret(), 0) << "a blank date puts the caret at 0";
    m.salir(true, Hoy);
    // Leaving with filling on writes today's date.
    EXPECT_EQ(m.texto(), "13/12/2026");
    ModeloFecha sin;
    sin.entrar(true);
    sin.salir(false, Hoy);
    EXPECT_TRUE(sin.esVacia(sin.texto()));
    EXPECT_EQ(sin.texto(), "__/__/____");

    ModeloFecha mala;
    mala.setEdicion("31/04/2004");
    // 31 April gives state -1.
    EXPECT_EQ(mala.estado(Hoy), -1);
    mala.salir(false, Hoy);
    EXPECT_EQ(mala.texto(), "31/04/2004") << "without RellenarSiVacio the text stays";
    mala.setEdicion("31/04/2004");
    mala.salir(true, Hoy);
    // With filling on, an invalid date is cleared first and the blank field is then filled with
    // today's date.
    EXPECT_EQ(mala.texto(), "13/12/2026") << "cleared, then filled with today";

    ModeloFecha corta;
    corta.setFormatoAnio(ModeloFecha::Anio_DosDigitos);
    corta.setFormatoFecha(ModeloFecha::Anio_Mes_Dia);
    corta.entrar(true);
    corta.salir(true, Hoy);
    // The filled date follows the field's order and year format: year 26, month 12, day 13.
    EXPECT_EQ(corta.texto(), "26/12/13");
}

TEST(ModeloFecha, TextoEscrito) {
    ModeloFecha m;
    // setTexto refuses an invalid date, returns false and leaves the blank mask.
    EXPECT_FALSE(m.setTexto("31/04/2004", Hoy));
    EXPECT_EQ(m.texto(), "__/__/____");
    ASSERT_TRUE(m.setTexto("5/3/2004", Hoy));
    // Single-digit fields are padded with a zero in the stored text.
    EXPECT_EQ(m.textoPropiedad(), "05/03/2004");
    ASSERT_TRUE(m.setTexto("", Hoy));
    EXPECT_EQ(m.texto(), "__/__/____");
}

TEST(ModeloFecha, CargaCambiaElSeparadorYDescartaLoInvalido) {
    ModeloFecha m;
    m.setSeparador(".");
    m.setTextoCargado("05/03/2004");
    // trasCargar turns a loaded text written with "/" into the field's separator and checks it
    // against Hoy.
    m.trasCargar(Hoy);
    EXPECT_EQ(m.texto(), "05.03.2004");
    m.setTextoCargado("31/04/2004");
    m.trasCargar(Hoy);
    EXPECT_EQ(m.texto(), "__.__.____");
}

TEST(ModeloFecha, RellenoYSeparadorSeSustituyen) {
    ModeloFecha m;
    ASSERT_TRUE(m.setTexto("05/03/____", Hoy));
    // Only the first character of the fill string is used, and the blanks in the text are redrawn
    // with it.
    m.setRelleno("*x");
    // An empty separator is ignored, so the text keeps "/".
    m.setSeparador("");
    EXPECT_EQ(m.texto(), "05/03/****");
    m.setSeparador("-");
    EXPECT_EQ(m.texto(), "05-03-****");
    // A mask drawn with the current fill and separator counts as empty.
    EXPECT_TRUE(m.esVacia("**-**-****"));
}
