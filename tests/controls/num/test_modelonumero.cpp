/*
 * Exercises ModeloNumero, the editing model of a number field, without any widget. The model holds
 * a digit string with at most NumEnteros integer and NumDecimales decimal digits, ',' as the
 * default decimal separator, '.' as the thousands separator, an optional leading '-', and a
 * selection held in sel. probar asks whether a key would be accepted at the current selection, and
 * editar applies it. pegar, borrarSeleccion, setValor and setTexto change the string as a whole;
 * when refused they return false and leave it unchanged. visualizacion builds the grouped text
 * shown outside editing, and prepararEdicion turns the value back into an editable string.
 */
#include "num/modelonumero.h"

#include <gtest/gtest.h>

namespace {

// Sets the limits first, then the digit string, then puts the caret at its end so typed keys
// append.
ModeloNumero campo(int enteros, int decimales, const QString& digitos = {}) {
    ModeloNumero m;
    m.setNumEnteros(enteros);
    m.setNumDecimales(decimales);
    m.setDigitos(digitos);
    m.sel.colapsar(static_cast<int>(digitos.size()));
    return m;
}

// Types every character of `s` (the caret wherever the last key left it).
void teclear(ModeloNumero& m, const QString& s) {
    for (const QChar c : s)
        m.editar(c.unicode());
}

} // namespace

TEST(ModeloNumero, TecleoSeDetieneEnLosLimites) {
    ModeloNumero m = campo(5, 2);
    // The sixth integer digit is refused, so typing 123456 leaves 12345; after the separator, the
    // third decimal is refused in the same way.
    teclear(m, "123456");
    EXPECT_EQ(m.digitos(), "12345");
    teclear(m, ",999");
    EXPECT_EQ(m.digitos(), "12345,99");
    EXPECT_DOUBLE_EQ(m.valor(), 12345.99);
}

TEST(ModeloNumero, SinDecimalesNoSeTecleaElSeparador) {
    ModeloNumero m = campo(5, 0);
    // With no decimals the separator is refused, but the digits after it still go in, giving 125.
    teclear(m, "12,5");
    EXPECT_EQ(m.digitos(), "125");
}

TEST(ModeloNumero, ElSignoSoloEnLaPosicionCeroYUnaVez) {
    ModeloNumero m = campo(5, 2);
    teclear(m, "-");
    EXPECT_EQ(m.digitos(), "-");
    // The second '-' arrives with the caret at 1, after the sign, so only 12 goes in.
    teclear(m, "-12");
    EXPECT_EQ(m.digitos(), "-12");
    // With the caret before the sign nothing may be typed there, because the sign must stay first.
    m.sel.colapsar(0);
    EXPECT_FALSE(m.probar(u'-')) << "already signed";
    EXPECT_FALSE(m.probar(u'5')) << "no digit before the sign";
    EXPECT_FALSE(m.probar(u',')) << "no separator before the sign";
    ModeloNumero n = campo(5, 2, "12");
    n.sel.colapsar(1);
    EXPECT_FALSE(n.probar(u'-'));
    n.sel.colapsar(0);
    EXPECT_TRUE(n.probar(u'-'));
    // Selecting 0..1 lets the sign replace the first digit.
    n.sel.seleccionar(0, 1);
    EXPECT_TRUE(n.probar(u'-')) << "a selection from 0 may be replaced by the sign";
    n.sel.seleccionar(1, 2);
    EXPECT_FALSE(n.probar(u'-'));
}

TEST(ModeloNumero, SeparadorDeMilesYLetrasNoSeTeclean) {
    ModeloNumero m = campo(5, 2, "12");
    // The thousands point is refused just like the letters, and so are '+' and 'e'.
    for (const char16_t c : {u'.', u'a', u' ', u'+', u'e'})
        EXPECT_FALSE(m.probar(c)) << char(c);
}

TEST(ModeloNumero, DigitoSobreSeleccionCuentaLoQueQueda) {
    struct Caso {
        const char* digitos;
        int desde, hasta;
        bool acepta;
    };
    // 5 integers, 2 decimals.
    const Caso casos[] = {
        {"12345,67", 0, 1, true},  // replaces an integer digit
        {"12345,67", 6, 7, true},  // replaces a decimal
        {"12345,67", 4, 8, true},  // separator inside: 4 digits stay
        {"12345,67", 4, 7, false}, // separator inside: 5 digits stay
        {"12345,67", 5, 6, false}, // only the separator: 6 digits would join
        {"-12345", 0, 1, false},   // the sign goes, five digits stay
        {"-12345", 0, 2, true},
    };
    // Each '9' replaces its selection, and the digits left plus the new one must fit the limits.
    // For 12345,67 with 4..7, removing 5,6 joins 1234 and 7 into 12347, and the 9 would make six
    // integer digits.
    for (const Caso& c : casos) {
        ModeloNumero m = campo(5, 2, c.digitos);
        m.sel.seleccionar(c.desde, c.hasta);
        EXPECT_EQ(m.probar(u'9'), c.acepta) << c.digitos << " " << c.desde << ".." << c.hasta;
    }
}

TEST(ModeloNumero, SeparadorConYSinSeleccion) {
    ModeloNumero m = campo(5, 2, "12345");
    m.sel.colapsar(2);
    EXPECT_FALSE(m.probar(u',')) << "three digits after the caret would become decimals";
    m.sel.colapsar(3);
    ASSERT_TRUE(m.editar(u','));
    EXPECT_EQ(m.digitos(), "123,45");
    EXPECT_FALSE(m.probar(u',')) << "only one separator";
    // Replacing "3," with ',' gives 12,45: still one separator and two decimals.
    m.sel.seleccionar(2, 4); // "3,"
    EXPECT_TRUE(m.probar(u','));
    ModeloNumero n = campo(5, 0, "12");
    n.sel.colapsar(1);
    EXPECT_FALSE(n.probar(u','));
}

TEST(ModeloNumero, RetrocesoYSuprimirAlrededorDelSeparador) {
    // Removing the separator joins the decimals to the integers: only while they fit.
    ModeloNumero m = campo(5, 2, "123,45");
    m.sel.colapsar(4);
    EXPECT_TRUE(m.probar(ModeloNumero::Retroceso)) << "4 digits after joining";
    ModeloNumero lleno = campo(5, 2, "12345,67");
    // Backspace at 6 would remove the separator and join 12345 and 67 into seven integer digits;
    // Delete at 5 would remove the same separator.
    lleno.sel.colapsar(6);
    EXPECT_FALSE(lleno.probar(ModeloNumero::Retroceso));
    lleno.sel.colapsar(5);
    EXPECT_FALSE(lleno.probar(ModeloNumero::Suprimir));
    // Backspace at 7 removes the 6 and Delete at 0 removes the 1; neither touches the separator.
    lleno.sel.colapsar(7);
    ASSERT_TRUE(lleno.editar(ModeloNumero::Retroceso));
    EXPECT_EQ(lleno.digitos(), "12345,7");
    lleno.sel.colapsar(0);
    ASSERT_TRUE(lleno.editar(ModeloNumero::Suprimir));
    EXPECT_EQ(lleno.digitos(), "2345,7");
    lleno.sel.colapsar(6);
    EXPECT_FALSE(lleno.probar(ModeloNumero::Suprimir)) << "nothing after the end";
    lleno.sel.colapsar(0);
    EXPECT_FALSE(lleno.probar(ModeloNumero::Retroceso)) << "nothing before the start";
}

// Cutting the selection follows the rule of Delete: a cut separator may not leave more integer
// digits than NumEnteros.
TEST(ModeloNumero, CortarElSeparadorRespetaLosEnteros) {
    // Removing ",0" from ,00090 would leave 0090, four integer digits against three allowed, so
    // both the check and the cut refuse.
    ModeloNumero m = campo(3, 11, ",00090");
    m.sel.seleccionar(0, 2);
    EXPECT_FALSE(m.probar(ModeloNumero::Suprimir));
    EXPECT_FALSE(m.borrarSeleccion());
    EXPECT_EQ(m.digitos(), ",00090");
    ModeloNumero cabe = campo(5, 2, "12,34");
    // Cutting just the separator of 12,34 leaves 1234, four integer digits within the five
    // allowed.
    cabe.sel.seleccionar(2, 3);
    ASSERT_TRUE(cabe.borrarSeleccion());
    EXPECT_EQ(cabe.digitos(), "1234");
}

// The sign typed over a selection that takes the separator: the digits left must fit NumEnteros.
TEST(ModeloNumero, SignoSobreElSeparadorRespetaLosEnteros) {
    ModeloNumero m = campo(3, 8, "792,00000000");
    // The selection "792,0" would go and seven zeros would stay as integer digits, more than
    // three.
    m.sel.seleccionar(0, 5);
    EXPECT_FALSE(m.editar(u'-'));
    EXPECT_EQ(m.digitos(), "792,00000000");
    ModeloNumero cabe = campo(5, 2, "12,34");
    cabe.sel.seleccionar(0, 3);
    // The sign replaces "12,", leaving -34.
    ASSERT_TRUE(cabe.editar(u'-'));
    EXPECT_EQ(cabe.digitos(), "-34");
}

TEST(ModeloNumero, SoloLecturaNoCambiaNada) {
    ModeloNumero m = campo(5, 2, "12");
    // With readOnly set, typing, Backspace, paste and cut all return false and the string stays
    // 12.
    m.readOnly = true;
    EXPECT_FALSE(m.editar(u'3'));
    EXPECT_FALSE(m.editar(ModeloNumero::Retroceso));
    EXPECT_FALSE(m.pegar("4"));
    m.sel.seleccionar(0, 2);
    EXPECT_FALSE(m.borrarSeleccion());
    EXPECT_EQ(m.digitos(), "12");
}

TEST(ModeloNumero, NumeroValido) {
    ModeloNumero m;
    // Only the shape is checked here: an empty string, a lone sign, a separator at either end and
    // leading zeros all pass.
    for (const char* s : {"", "0", "-", "-12", "12,5", ",5", "5,", "007"})
        EXPECT_TRUE(m.esNumeroValido(s)) << s;
    // Two separators, a sign anywhere but first, the thousands point, spaces and letters all fail.
    for (const char* s : {"1,2,3", "1-2", "--1", "12a", " 1", "1.5", "00-1"})
        EXPECT_FALSE(m.esNumeroValido(s)) << s;
}

TEST(ModeloNumero, CortarSinRedondear) {
    const ModeloNumero m = campo(5, 2);
    // Extra integer digits are dropped from the left and extra decimals from the right, with no
    // rounding. A trailing separator is dropped, and with no decimals the whole fraction is
    // dropped too.
    EXPECT_EQ(m.cortar("123456,789"), "23456,78");
    EXPECT_EQ(m.cortar("-123456"), "-23456");
    EXPECT_EQ(m.cortar("12,"), "12");
    EXPECT_EQ(m.cortar("1,999"), "1,99");
    EXPECT_EQ(campo(5, 0).cortar("12,5"), "12");
}

TEST(ModeloNumero, ValorEscritoYLeido) {
    ModeloNumero m = campo(5, 2);
    ASSERT_TRUE(m.setValor(1234.5));
    // The decimals are padded to NumDecimales, and visualizacion adds a '.' every three integer
    // digits.
    EXPECT_EQ(m.digitos(), "1234,50");
    EXPECT_EQ(m.visualizacion(), "1.234,50");
    // prepararEdicion(false) leaves a non-zero digit string as it is.
    m.prepararEdicion(false);
    EXPECT_EQ(m.digitos(), "1234,50");
    EXPECT_DOUBLE_EQ(m.valor(), 1234.5);
    ASSERT_TRUE(m.setValor(-123456.789));
    EXPECT_EQ(m.digitos(), "-23456,78") << "cut, never rounded";
    // NaN is refused and the previous digits stay.
    EXPECT_FALSE(m.setValor(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(m.digitos(), "-23456,78");
}

TEST(ModeloNumero, ValorConOtroSeparadorDecimal) {
    ModeloNumero m = campo(5, 2);
    m.setSepDecimal("'");
    ASSERT_TRUE(m.setValor(3.25));
    EXPECT_EQ(m.digitos(), "3'25");
    EXPECT_DOUBLE_EQ(m.valor(), 3.25);
    // An empty separator brings back ',' and rewrites the stored digits with it.
    m.setSepDecimal(QString());
    EXPECT_EQ(m.digitos(), "3,25") << "the old separator is replaced";
}

TEST(ModeloNumero, TextoAgrupadoSeAcepta) {
    ModeloNumero m = campo(9, 0);
    // The '.' groups are removed before the text is checked.
    EXPECT_TRUE(m.setTexto("1.234.567"));
    EXPECT_EQ(m.digitos(), "1234567");
    EXPECT_EQ(m.visualizacion(), "1.234.567");
    EXPECT_FALSE(m.setTexto("12 kg"));
    EXPECT_EQ(m.digitos(), "1234567") << "an invalid text changes nothing";
    // The caret stays at the end of the seven digits left by the accepted text.
    EXPECT_EQ(m.sel.caret(), 7);
}

TEST(ModeloNumero, Visualizacion) {
    struct Caso {
        int decimales;
        const char* digitos;
        bool verCero;
        const char* muestra;
    };
    // With fifteen integer digits no case gets cut. The cases show decimals padded, leading zeros
    // dropped, an empty string shown as zero, a signed zero hidden when verCero is off, and extra
    // decimals cut to three.
    const Caso casos[] = {
        {0, "1234567", true, "1.234.567"},
        {2, "-1234,5", true, "-1.234,50"},
        {2, "0", true, "0,00"},
        {2, "", true, "0,00"},
        {2, "-0,00", false, ""},
        {0, "000123", true, "123"},
        {2, ",5", true, "0,50"},
        {0, "123456", true, "123.456"},
        {3, "12,30000", true, "12,300"},
        {0, "0", true, "0"},
    };
    for (const Caso& c : casos) {
        ModeloNumero m = campo(15, c.decimales, c.digitos);
        m.verCero = c.verCero;
        EXPECT_EQ(m.visualizacion(), c.muestra) << c.digitos;
    }
}

TEST(ModeloNumero, PrepararEdicion) {
    struct Caso {
        const char* antes;
        const char* despues;
    };
    // Non-zero values are padded to two decimals, and any zero, written out or empty, becomes an
    // empty string.
    const Caso casos[] = {{"12", "12,00"}, {"12,5", "12,50"}, {"0", ""}, {"", ""}, {"0,00", ""}};
    for (const Caso& c : casos) {
        ModeloNumero m = campo(5, 2, c.antes);
        m.prepararEdicion(true);
        EXPECT_EQ(m.digitos(), c.despues) << c.antes;
        EXPECT_EQ(m.sel.longitud(), m.digitos().size()) << "everything selected";
    }
}

TEST(ModeloNumero, PegarComprobadoYCortado) {
    ModeloNumero m = campo(5, 2, "12");
    m.sel.colapsar(2);
    // The paste is inserted at the caret and then cut like cortar: 12 plus 3456,789 gives
    // 123456,789, which is cut to 23456,78.
    EXPECT_TRUE(m.pegar("3456,789"));
    EXPECT_EQ(m.digitos(), "23456,78");
    EXPECT_FALSE(m.pegar("x"));
    EXPECT_EQ(m.digitos(), "23456,78");
    m.sel.seleccionar(0, 2);
    // The 9 replaces the selected 23, and the caret ends up after it with no selection.
    EXPECT_TRUE(m.pegar("9"));
    EXPECT_EQ(m.digitos(), "9456,78");
    EXPECT_EQ(m.sel.caret(), 1);
    EXPECT_FALSE(m.sel.haySeleccion());
}

TEST(ModeloNumero, LlenoParaEOLTab) {
    ModeloNumero m = campo(3, 1);
    // Three integer digits with room left for a decimal do not count as full: lleno needs both
    // parts full, and the sign does not count toward them.
    teclear(m, "123");
    EXPECT_FALSE(m.lleno()) << "decimals still fit";
    teclear(m, ",4");
    EXPECT_TRUE(m.lleno());
    ModeloNumero n = campo(2, 0);
    teclear(n, "-12");
    EXPECT_TRUE(n.lleno());
}

TEST(ModeloNumero, SelStartYSelLength) {
    ModeloNumero m = campo(5, 2, "1234");
    m.setSelStart(1);
    m.setSelLength(2);
    EXPECT_EQ(m.seleccionado(), "23");
    // A length of -1 selects up to the end.
    m.setSelLength(-1);
    EXPECT_EQ(m.seleccionado(), "234");
    m.setSelLength(-2);
    EXPECT_EQ(m.seleccionado(), "234") << "other negative lengths change nothing";
    m.setSelStart(9);
    EXPECT_EQ(m.sel.SelInicio, 1) << "a start beyond the end changes nothing";
    // A length past the end stops at the end, position 4.
    m.setSelLength(99);
    EXPECT_EQ(m.sel.SelFin, 4);
}
