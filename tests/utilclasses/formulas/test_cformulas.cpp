/*
 * Tests the formula evaluator cFormulas: arithmetic with its operator precedence, intrinsic
 * functions, variables, functions defined by the client, the text helpers, the error numbers
 * raised by bad calls, and the listing of its tables into client lists. Numbers are read and
 * written with the default locale's separator. ConLocale switches that locale for the length of a
 * test, and the table of formulas runs once per separator, with regional adapting the expected
 * texts. The Formulas fixture keeps one instance, so names defined by one call persist into the
 * next. numeroDeError runs a callable and yields the number of the error it raised.
 */
#include "errorqvr.h"
#include "formulas/cformulas.h"
#include "module/exportaciones.h"
#include "numerodeerror.h"

#include <QLocale>
#include <QMetaObject>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A regional setting for the length of a test: the evaluator reads and writes numbers with the
// decimal separator of the default locale.
class ConLocale {
public:
    // The current default is saved before the new one is installed, so the destructor restores it
    // even when an expectation fails part way through a test.
    explicit ConLocale(const QLocale& l) : anterior_(QLocale()) { QLocale::setDefault(l); }
    ~ConLocale() { QLocale::setDefault(anterior_); }

private:
    QLocale anterior_;
};

// kComa uses "," as its decimal point and kPunto uses "."; the two parameter values cover both
// separators.
const QLocale kComa(QLocale::Spanish, QLocale::Spain);
const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// Expected texts are written with ","; under a "." locale the separator is swapped.
QString regional(const char* texto, const QLocale& l) {
    // Only commas are swapped, and only under a "." locale: "0,25" becomes "0.25", while "1E+15"
    // and "3" stay the same.
    QString s = QString::fromUtf8(texto);
    if (l.decimalPoint() == QStringLiteral("."))
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

// An empty expected text means the formula was empty or only assigned values.
struct Caso {
    const char* formula;
    const char* esperado;
};

class FormulasRegional : public ::testing::TestWithParam<QLocale> {};

// Each formula on a fresh instance, under both separators.
TEST_P(FormulasRegional, ResultadosDeFormulas) {
    ConLocale locale(GetParam());
    const Caso casos[] = {
        {"", ""},
        {"x=5", ""},
        {"1+2*3-4", "3"},
        {"2*(3+4)", "14"},
        // *, /, \, % group from the left, as arithmetic does; ^ binds tighter and groups from
        // the right.
        {"8/2*2", "8"},
        {"100/4*2", "50"},
        {"8/4/2", "1"},
        {"1+8/2*2", "9"},
        {"10-8/2*2", "2"},
        {"9\\2*2", "8"},
        {"50%10*2", "10"},
        {"2^3^2", "512"},
        {"2^3*2", "16"},
        {"2*3^2", "18"},
        {"1+2^3*2", "17"},
        {"1+2*3^2", "19"},
        {"2*-3*4", "-24"},
        {"1-2*3*4", "-23"},
        {"(1+8/2*2)*2", "18"},
        {"7\\2", "3"},
        {"5/0", "0"},
        {"7\\0", "0"},
        {"50%10", "5"},
        {"-5", "-5"},
        {"2*-3", "-6"},
        {"Sum(1,2,3)", "6"},
        {"Sum(1,2,3,4,5,6,7,8,9,10,11,12,13)", "91"},
        {"Mult(2,3,4)", "24"},
        {"Max(3,5)", "5"},
        {"@Max(3,5)", "5"},
        {"Min(3,5)", "3"},
        {"Sec(0)", "1"},
        {"2*Sum(1,2)+3", "12"},
        {"x=3:y=4:x*y", "12"},
        {"x=3:y=4:Sum(x,y,2)*2", "18"},
        {"a*b:a=3:b=4", "12"},
        {"\"Total\"2+2", "\"Total\"4"},
        {"2+2\"Total\"", "\"Total\"4"},
        // Numbers: the regional separator, 15 significant digits, the exponent form.
        {"1/4", "0,25"},
        {"1,5+1", "2,5"},
        {"1/3", "0,333333333333333"},
        {"2/3", "0,666666666666667"},
        {"123456789012345+0", "123456789012345"},
        {"10^15", "1E+15"},
        {"1/100000", "1E-05"},
        {"Int(-2,5)", "-3"},
        {"Fix(-2,5)", "-2"},
        {"Abs(-4)", "4"},
        {"Sgn(-4)", "-1"},
        {"Sqr(16)", "4"},
        {"Exp(0)", "1"},
        {"Log(1)", "0"},
        {"2^-1", "0,5"},
        // An operand in brackets or with a sign is grouped whole, in every operator.
        {"1+2*(3+4)", "15"},
        {"1+8/(2+2)", "3"},
        {"1+7\\(1+1)", "4"},
        {"1+2^(1+1)", "5"},
        {"1+50%(5+5)", "6"},
        {"1+2*-3", "-5"},
        {"1+8/-2", "-3"},
        {"1+7\\-2", "-2"},
        {"1+2^-1", "1,5"},
        {"1+50%-10", "-4"},
        {"1-2*-3", "7"},
        // A call's value takes the rest of the formula from the left.
        {"Sum(1,2)*2", "6"},
        {"Sum(1,2)*(1+1)", "6"},
        // The exponent form the evaluator writes is read back whole.
        {"1E+20*2", "2E+20"},
        {"3+1E-05*2", "3,00002"},
        // A quoted text keeps leading digits and an initial "e".
        {"\"5 aves\"2+2", "\"5 aves\"4"},
        {"\"euros\"1+1", "\"euros\"2"},
        // Quoted texts are copied whole, brackets and operators included.
        {"\"Precio (IVA)\"2+2", "\"Precio (IVA)\"4"},
        {"\"a*b-c/d\"1+2*3", "\"a*b-c/d\"7"},
        {"\"x)\"(1+1)*3", "\"x)\"6"},
        // A missing ")" is supplied at the end.
        {"2*(3+4", "14"},
    };
    for (const Caso& c : casos) {
        // A fresh instance per case keeps variables assigned by one case, such as x and y, from
        // reaching the next; the streamed formula names the failing case.
        cFormulas f;
        EXPECT_EQ(f.Formula(QString::fromUtf8(c.formula)), regional(c.esperado, GetParam()))
            << c.formula;
    }
}

TEST_P(FormulasRegional, ConvDecimalNormalizaSeparadores) {
    ConLocale locale(GetParam());
    cFormulas f;
    QString dec, otro;
    const bool coma = GetParam().decimalPoint() == QStringLiteral(",");
    // With an empty text, ConvDecimal still fills both out texts: the locale's decimal separator,
    // then the other one.
    f.ConvDecimal(QString(), &dec, &otro);
    EXPECT_EQ(dec, coma ? QStringLiteral(",") : QStringLiteral("."));
    EXPECT_EQ(otro, coma ? QStringLiteral(".") : QStringLiteral(","));
    if (coma) {
        // Under a comma locale, dots before the comma are dropped as group marks, and a lone dot
        // becomes the decimal comma. In "1.234.567" the last dot is taken as the decimal point,
        // giving "1234,567".
        EXPECT_EQ(f.ConvDecimal(QStringLiteral("1.234,5")), QStringLiteral("1234,5"));
        EXPECT_EQ(f.ConvDecimal(QStringLiteral(",5")), QStringLiteral(",5"));
        EXPECT_EQ(f.ConvDecimal(QStringLiteral("1.5")), QStringLiteral("1,5"));
        EXPECT_EQ(f.ConvDecimal(QStringLiteral("1.234.567")), QStringLiteral("1234,567"));
    } else {
        // The mirror case under a "." locale: a lone comma becomes ".", and a comma before the
        // point is dropped.
        EXPECT_EQ(f.ConvDecimal(QStringLiteral(",5")), QStringLiteral(".5"));
        EXPECT_EQ(f.ConvDecimal(QStringLiteral("1,234.5")), QStringLiteral("1234.5"));
        EXPECT_EQ(f.ConvDecimal(QStringLiteral("1,5")), QStringLiteral("1.5"));
    }
}

// Instances are named from the decimal point, so a failure reads as
// Separadores/FormulasRegional.ResultadosDeFormulas/Coma or /Punto.
INSTANTIATE_TEST_SUITE_P(Separadores, FormulasRegional, ::testing::Values(kComa, kPunto),
                         [](const ::testing::TestParamInfo<QLocale>& i) {
                             return i.param.decimalPoint() == QStringLiteral(",")
                                        ? std::string("Coma")
                                        : std::string("Punto");
                         });

class Formulas : public ::testing::Test {
protected:
    // locale is declared before f, so it is constructed first and destroyed last, keeping the
    // comma locale for the instance's whole life.
    ConLocale locale{kComa};
    cFormulas f;
};

TEST_F(Formulas, LasVariablesPersistenEntreFormulas) {
    EXPECT_EQ(f.Formula(QStringLiteral("x=3:y=4:x*y")), QStringLiteral("12"));
    EXPECT_EQ(f.Formula(QStringLiteral("x+1")), QStringLiteral("4"));
    EXPECT_EQ(f.Formula(QStringLiteral("x=5")), QString());
    // The variable lookup ignores case, so "X" finds x; an assignment alone returns an empty text.
    EXPECT_EQ(f.VariableVal(QStringLiteral("X")), QStringLiteral("5"));
    // The value starts with the variable's own name, so it is worked out at once from the old
    // value: 5+1 is stored as 6.
    EXPECT_EQ(f.Formula(QStringLiteral("x=x+1")), QString());
    EXPECT_EQ(f.VariableVal(QStringLiteral("x")), QStringLiteral("6"));
    // A value not starting with the variable's own name is kept as written.
    f.Formula(QStringLiteral("y=x*2"));
    EXPECT_EQ(f.VariableVal(QStringLiteral("y")), QStringLiteral("x*2"));
    // y is expanded when used, with x now 6, giving 12.
    EXPECT_EQ(f.Formula(QStringLiteral("y")), QStringLiteral("12"));
}

// A name ending in "e" before an operator is still looked up as a variable and not read as an
// exponent form; the lookup ignores case, so "base" finds Base.
TEST_F(Formulas, NombresQueAcabanEnE) {
    f.NewVariable(QStringLiteral("Base"), QStringLiteral("4"));
    EXPECT_EQ(f.Formula(QStringLiteral("Base*2")), QStringLiteral("8"));
    EXPECT_EQ(f.Formula(QStringLiteral("base-1")), QStringLiteral("3"));
}

TEST_F(Formulas, FuncionesDelCliente) {
    // NewFunction takes the name, a comma list of parameter names and a body written with them;
    // calls match the name regardless of case.
    f.NewFunction(QStringLiteral("Doble"), QStringLiteral("N"), QStringLiteral("N*2"));
    EXPECT_EQ(f.Formula(QStringLiteral("Doble(21)")), QStringLiteral("42"));
    EXPECT_EQ(f.Formula(QStringLiteral("doble(1)+Doble(2)")), QStringLiteral("6"));
    f.NewFunction(QStringLiteral("Media"), QStringLiteral("A,B"), QStringLiteral("(A+B)/2"));
    // (3+4)/2 is 3,5 under the comma locale.
    EXPECT_EQ(f.Formula(QStringLiteral("Media(3,4)")), QStringLiteral("3,5"));
    // Any number of arguments with a body of the client: every argument lands in its place,
    // also when a parameter name is a part of the extra places' names.
    f.NewFunction(QStringLiteral("Todos"), QStringLiteral("N,M,..."), QStringLiteral("N+M+..."));
    EXPECT_EQ(f.Formula(QStringLiteral("Todos(1,2,3,4,5,6,7,8,9,10,11,12,13)")),
              QStringLiteral("91"));
    // Redefining replaces the entry.
    f.NewFunction(QStringLiteral("DOBLE"), QStringLiteral("N"), QStringLiteral("N*3"));
    EXPECT_EQ(f.Formula(QStringLiteral("Doble(2)")), QStringLiteral("6"));
    // IsFunction gives the entry's place in the table: the 20 built-ins take places 1 to 20, and
    // Doble took 21. Redefining it under another case keeps place 21 rather than adding a new
    // entry.
    EXPECT_EQ(f.IsFunction(QStringLiteral("doble")), 21);
}

TEST_F(Formulas, ElArgumentoQueContieneElParametroNoSeVuelveASustituir) {
    f.NewFunction(QStringLiteral("Mas"), QStringLiteral("N"), QStringLiteral("N+1"));
    // The argument text "N" is not a value: it must not be replaced again and again.
    EXPECT_EQ(f.Formula(QStringLiteral("Mas(N)")), QStringLiteral("1"));
}

TEST_F(Formulas, LlamadasAnidadasNoSonAutorreferencias) {
    // Neither a call nested in a call of the same function, nor a variable whose value is a call,
    // nor the same call repeated is reported as a self-reference (28).
    EXPECT_EQ(f.Formula(QStringLiteral("Sum(1,Sum(2,3))")), QStringLiteral("6"));
    f.NewVariable(QStringLiteral("t"), QStringLiteral("Sum(1,2)"));
    EXPECT_EQ(f.Formula(QStringLiteral("Sum(t,1)")), QStringLiteral("4"));
    EXPECT_EQ(f.Formula(QStringLiteral("Sec(0)+Sec(0)")), QStringLiteral("2"));
}

TEST_F(Formulas, ErroresDeLaLlamada) {
    // Wrapping Formula lets numeroDeError see the number of the error the evaluator raises.
    const auto error = [this](const char* formula) {
        return numeroDeError([&] { f.Formula(QString::fromUtf8(formula)); });
    };
    EXPECT_EQ(error("Sqr(-4)"), 5);
    EXPECT_EQ(error("Log(0)"), 5);
    // Under the comma locale, 0,5 is one half, so this asks for the square root of a negative
    // number, like Sqr(-4).
    EXPECT_EQ(error("(-8)^0,5"), 5);
    EXPECT_EQ(error("Int(abc)"), 13);
    EXPECT_EQ(error("Exp(1000)"), 6);
    EXPECT_EQ(error("10^400"), 6);
    // A stray ")" while a "(" follows.
    EXPECT_EQ(error("1)+(2"), 5);
    EXPECT_EQ(error("(1))*(2"), 5);
    // Names that refer to themselves, directly or through others.
    f.NewVariable(QStringLiteral("a"), QStringLiteral("a+1"));
    EXPECT_EQ(error("a*2"), 28);
    f.NewVariable(QStringLiteral("p"), QStringLiteral("q+1"));
    f.NewVariable(QStringLiteral("q"), QStringLiteral("p*2"));
    EXPECT_EQ(error("p"), 28);
    f.NewFunction(QStringLiteral("F"), QStringLiteral("N"), QStringLiteral("F(N)+1"));
    EXPECT_EQ(error("F(1)"), 28);
    f.NewFunction(QStringLiteral("G"), QStringLiteral("N"), QStringLiteral("N*h"));
    f.NewVariable(QStringLiteral("h"), QStringLiteral("G(2)"));
    EXPECT_EQ(error("G(1)"), 28);
    EXPECT_EQ(error("h"), 28);
    // A chain that doubles its work at every link stops instead of running for hours.
    QString cadena = QStringLiteral("v0=1");
    for (int i = 1; i <= 40; ++i)
        cadena += QStringLiteral(":v%1=v%2+v%2").arg(i).arg(i - 1);
    EXPECT_EQ(error((cadena + QStringLiteral(":v40")).toUtf8().constData()), 16);
    // After an error the instance works as before.
    EXPECT_EQ(f.Formula(QStringLiteral("1+1")), QStringLiteral("2"));
}

TEST_F(Formulas, MaxYMinDanSuTextoDeError) {
    // An operand that cannot be worked out gives the functions' own error text.
    const QString texto =
        QStringLiteral("Error: hay que usarla con @ o alguna variable no está definida");
    // In Formula, 10^400 raises 6, but inside @Max passed to FunctionVal it yields this text. A
    // single operand is returned as it is.
    EXPECT_EQ(f.FunctionVal(QStringLiteral("@Max(10^400,2)")), texto);
    EXPECT_EQ(f.FunctionVal(QStringLiteral("@Min(2,1E+300*1E+300)")), texto);
    EXPECT_EQ(f.FunctionVal(QStringLiteral("@Min(7)")), QStringLiteral("7"));
    // A name that refers to itself (28) or a formula too complex to finish (16) is an error of
    // the call inside Max and Min too, as everywhere else.
    f.NewVariable(QStringLiteral("r"), QStringLiteral("r+1"));
    // A self-reference or an over-long chain is not turned into the text: 28 and 16 still reach
    // the caller, from FunctionVal and Formula alike.
    EXPECT_EQ(numeroDeError([&] { f.FunctionVal(QStringLiteral("@Max(r,2)")); }), 28);
    EXPECT_EQ(numeroDeError([&] { f.Formula(QStringLiteral("1+Min(2,r)")); }), 28);
    QString cadena = QStringLiteral("v0=1");
    for (int i = 1; i <= 40; ++i)
        cadena += QStringLiteral(":v%1=v%2+v%2").arg(i).arg(i - 1);
    EXPECT_EQ(numeroDeError([&] { f.Formula(cadena + QStringLiteral(":Max(v40,1)")); }), 16);
    EXPECT_EQ(f.Formula(QStringLiteral("Max(3,5)")), QStringLiteral("5"));
}

TEST_F(Formulas, FunctionValEIntrinsecas) {
    // A text without "@" comes back unchanged.
    EXPECT_EQ(f.FunctionVal(QStringLiteral("sin arroba")), QStringLiteral("sin arroba"));
    // Only the "@" call is replaced, by its value in brackets, and the text before "@" is dropped.
    // Int(3,7) reads 3,7 under the comma locale and gives 3.
    EXPECT_EQ(f.FunctionVal(QStringLiteral("x@Int(3,7)+2")), QStringLiteral("(3)+2"));
    const QString rnd = f.FunctionVal(QStringLiteral("@Rnd"));
    // Rnd varies, so the pattern accepts a bracketed zero, a comma decimal or an exponent form.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\((0|0,\\d+|\\d(,\\d+)?E-\\d\\d)\\)$"))
                    .match(rnd)
                    .hasMatch())
        << rnd.toStdString();
}

TEST_F(Formulas, RutinasDeTexto) {
    QString simbolo;
    // The symbols are separated by spaces, and the result is a 1-based position. At position 2
    // both symbols match, and the one reported is ">".
    EXPECT_EQ(f.MultInStr(QStringLiteral("a>=b"), QStringLiteral("> >="), &simbolo), 2);
    EXPECT_EQ(simbolo, QStringLiteral(">"));
    simbolo = QStringLiteral("sin tocar");
    // With no match the result is 0 and the out text keeps its previous value.
    EXPECT_EQ(f.MultInStr(QStringLiteral("abc"), QStringLiteral("x y"), &simbolo), 0);
    EXPECT_EQ(simbolo, QStringLiteral("sin tocar"));
    // With 3 as the fourth argument, the "b" at 2 is passed over and the "B" at 5 is found; "ab"
    // then gives 0.
    EXPECT_EQ(f.MultInStr(QStringLiteral("abcABC"), QStringLiteral("b"), nullptr, 3), 5);
    EXPECT_EQ(f.MultInStr(QStringLiteral("ab"), QStringLiteral("b"), nullptr, 3), 0);

    // RInStr ignores case and reports the rightmost match; with a start of 4, only "bc" at 2 lies
    // before it.
    EXPECT_EQ(f.RInStr(QStringLiteral("abcabc"), QStringLiteral("BC")), 5);
    EXPECT_EQ(f.RInStr(4, QStringLiteral("abcabc"), QStringLiteral("bc")), 2);
    EXPECT_EQ(f.RInStr(QStringLiteral("abc"), QStringLiteral("x")), 0);

    // Blanks and tabs are dropped outside the quote characters given and kept inside them; a quote
    // left open is closed at the end.
    EXPECT_EQ(f.MTrim(QStringLiteral(" a\tb \"c d\" e"), QStringLiteral("\"")),
              QStringLiteral("ab\"c d\"e"));
    EXPECT_EQ(f.MTrim(QStringLiteral("a \"b c"), QStringLiteral("\"")), QStringLiteral("a\"b c\""));
    // With no quote characters, every blank is dropped, and the quote is kept as plain text.
    EXPECT_EQ(f.MTrim(QStringLiteral(" a \"b c"), QString()), QStringLiteral("a\"bc"));

    // AsignarVariables performs the assignments and returns the remaining expression, whether it
    // comes first or last. ParseFormula then puts the values in place without working out the
    // result.
    EXPECT_EQ(f.AsignarVariables(QStringLiteral("a=3:b=4:a*b")), QStringLiteral("a*b"));
    EXPECT_EQ(f.AsignarVariables(QStringLiteral("a*b:a=3:b=4")), QStringLiteral("a*b"));
    EXPECT_EQ(f.ParseFormula(QStringLiteral("a*b")), QStringLiteral("3*4"));
    EXPECT_EQ(f.Calcular(QStringLiteral("1+2*3-4")), QStringLiteral("3"));
    // Calcular works only on names already replaced: an unknown name gives an empty text, and an
    // opening quote returns the text unchanged.
    EXPECT_EQ(f.Calcular(QStringLiteral("abc")), QString());
    EXPECT_EQ(f.Calcular(QStringLiteral("\"abc")), QStringLiteral("\"abc"));
}

TEST_F(Formulas, TablasIgnoranMayusculas) {
    EXPECT_EQ(f.IsFunction(QStringLiteral("SUM")), 1);
    // Lookups trim the name and ignore case, giving the 1-based place in the table or 0; CoTan is
    // the twentieth built-in.
    EXPECT_EQ(f.IsFunction(QStringLiteral(" cotan ")), 20);
    EXPECT_EQ(f.IsFunction(QStringLiteral("")), 0);
    EXPECT_EQ(f.IsVariable(QStringLiteral("x")), 0);
    // The name and the value are both trimmed, so " 3 " is stored as "3".
    f.NewVariable(QStringLiteral(" Precio "), QStringLiteral(" 3 "));
    EXPECT_EQ(f.IsVariable(QStringLiteral("PRECIO")), 1);
    EXPECT_EQ(f.VariableVal(QStringLiteral("precio")), QStringLiteral("3"));
    EXPECT_TRUE(f.IsFuncOrVar(QStringLiteral("precio")));
    // A number and an undefined name both give false.
    EXPECT_FALSE(f.IsFuncOrVar(QStringLiteral("2")));
    EXPECT_FALSE(f.IsFuncOrVar(QStringLiteral("otro")));
}

// The two kinds of list a client hands to ShowFunctions / ShowVariables.
class Coleccion : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets ShowFunctions and ShowVariables call Add by name; each item is kept as its
    // text.
    Q_INVOKABLE void Add(const QVariant& v) { lineas << v.toString(); }
    QStringList lineas;
};

class Lista : public QObject {
    Q_OBJECT
public:
    // The second shape of list, filled through AddItem instead of Add.
    Q_INVOKABLE void AddItem(const QString& s) { lineas << s; }
    QStringList lineas;
};

TEST_F(Formulas, MostrarTablas) {
    Coleccion c;
    f.ShowFunctions(QVariant::fromValue<QObject*>(&c));
    // A fresh instance lists only the 20 built-ins, one line each as "name = body | parameters";
    // Rnd has no parameters, so nothing follows its bar.
    ASSERT_EQ(c.lineas.size(), 20);
    EXPECT_EQ(c.lineas.first(), QStringLiteral("Sum = Num1+Num2+... | Num1,Num2,..."));
    EXPECT_EQ(c.lineas[6], QStringLiteral("Int = @Int(Num) | Num"));
    EXPECT_EQ(c.lineas[5], QStringLiteral("Rnd = @Rnd | "));
    EXPECT_EQ(c.lineas.last(), QStringLiteral("CoTan = 1/Tan(Num) | Num"));

    Lista l;
    f.Formula(QStringLiteral("x=3:y=x*2"));
    f.ShowVariables(QVariant::fromValue<QObject*>(&l));
    // Variables are listed in the order they were defined, with their values as stored, so y shows
    // "x*2".
    EXPECT_EQ(l.lineas, QStringList({QStringLiteral("x = 3"), QStringLiteral("y = x*2")}));

    // An argument that is not an object gives 424, and an object with neither Add nor AddItem
    // gives 438.
    EXPECT_EQ(numeroDeError([&] { f.ShowVariables(QVariant(3)); }), 424);
    QObject nada;
    EXPECT_EQ(numeroDeError([&] { f.ShowVariables(QVariant::fromValue(&nada)); }), 438);
}

TEST(FormulasServidor, SeCreaYSeLlamaPorNombre) {
    ConLocale locale(kComa);
    const QMetaObject* fabrica = nullptr;
    // The class is found by its name; 0 means found, and the meta-object returned creates
    // instances.
    ASSERT_EQ(DllGetClassObject("KoraCClasesDLL.cFormulas", &fabrica), 0);
    ASSERT_NE(fabrica, nullptr);
    std::unique_ptr<QObject> o(fabrica->newInstance());
    ASSERT_NE(o, nullptr);
    // Checked while o still owns the created instance.
    EXPECT_EQ(DllCanUnloadNow(), 1);

    QString r;
    // Methods are called by name through the meta-object system, as a host would call them; out
    // texts travel as QString pointers.
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "NewFunction", Q_ARG(QString, "Doble"),
                                          Q_ARG(QString, "N"), Q_ARG(QString, "N*2")));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "Formula", Q_RETURN_ARG(QString, r),
                                          Q_ARG(QString, "Doble(21)/4")));
    // Doble(21) is 42, and 42/4 is 10,5 under the comma locale.
    EXPECT_EQ(r, QStringLiteral("10,5"));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "AsignarVariables", Q_RETURN_ARG(QString, r),
                                          Q_ARG(QString, "k=2:k*k")));
    EXPECT_EQ(r, QStringLiteral("k*k"));

    QString dec;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "ConvDecimal", Q_RETURN_ARG(QString, r),
                                          Q_ARG(QString, "1.234,5"), Q_ARG(QString*, &dec)));
    EXPECT_EQ(r, QStringLiteral("1234,5"));
    EXPECT_EQ(dec, QStringLiteral(","));

    int pos = 0;
    QString simbolo;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "MultInStr", Q_RETURN_ARG(int, pos),
                                          Q_ARG(QString, "a>=b"), Q_ARG(QString, "> >="),
                                          Q_ARG(QString*, &simbolo)));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(simbolo, QStringLiteral(">"));

    // An error of the call reaches the caller.
    EXPECT_EQ(numeroDeError([&] {
                  QMetaObject::invokeMethod(o.get(), "Formula", Q_RETURN_ARG(QString, r),
                                            Q_ARG(QString, "Sqr(-1)"));
              }),
              5);
}

TEST(FormulasServidor, InstanciaImplicitaCompartida) {
    ConLocale locale(kComa);
    // instanciaGlobal returns the same object each time, so the variable set by the first call is
    // there for the second and stays defined afterwards.
    cFormulas::instanciaGlobal().Formula(QStringLiteral("compartida=7"));
    EXPECT_EQ(cFormulas::instanciaGlobal().Formula(QStringLiteral("compartida*2")),
              QStringLiteral("14"));
    EXPECT_EQ(&cFormulas::instanciaGlobal(), &cFormulas::instanciaGlobal());
}
} // namespace

#include "test_cformulas.moc"
