#include "cformulas.h"

#include "errorqvr.h"
#include "module/exportaciones.h"
#include "module/registroclases.h"

#include <QHash>
#include <QLocale>
#include <QMetaMethod>
#include <QRandomGenerator>
#include <QSet>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

KCC_REGISTRAR_CLASE("KoraCClasesDLL.cFormulas", cFormulas, "{6B0E2C1A-4F7D-4E8B-9A51-3C2D7E90F101}")

namespace {

// Deep enough for any formula a person writes; a formula that nests further (a name that
// expands forever, thousands of calls in one text) stops with the "out of stack" error instead
// of exhausting the real stack.
constexpr int kNivelMaximo = 1500;

// Work of one call, in rewriting steps. The rewriting works each variable out afresh wherever it
// is used, so a chain such as b=a+a:c=b+b:d=c+c... doubles the work at every link; a few
// thousand steps serve any real formula, and this bound keeps such chains from running for
// hours.
constexpr long kPasosMaximos = 200000;

const QString kErrorMaxMin =
    QStringLiteral("Error: hay que usarla con @ o alguna variable no está definida");

// The eleven intrinsics, in the order of the table and of the search.
const char* const kIntrinsecas[] = {"Int", "Fix", "Abs", "Sgn", "Sqr", "Cos",
                                    "Sin", "Tan", "Atn", "Exp", "Log"};

// Blanks only, as the classic Trim: tabs and other white space stay.
QString recortar(const QString& s) {
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' '))
        ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' '))
        --j;
    return (i == 0 && j == s.size()) ? s : s.mid(i, j - i);
}

QString plegar(const QString& nombre) {
    return recortar(nombre).toCaseFolded();
}

bool igualSinCaso(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool esLetraE(QChar c) {
    return c == QLatin1Char('E') || c == QLatin1Char('e');
}

bool contieneAlguno(const QString& t, const char* caracteres) {
    for (QChar c : t)
        for (const char* p = caracteres; *p; ++p)
            if (c == QLatin1Char(*p))
                return true;
    return false;
}

// Length of the symbol or separator that starts at t[i] (0 when none). At one position the
// candidate listed first wins, so ">" hides ">=" and "/" hides "//": only ":=" is ever longer
// than one character.
int simboloEn(const QString& t, qsizetype i) {
    const QChar c = t.at(i);
    if (c == QLatin1Char(':'))
        return (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('=')) ? 2 : 0;
    static const char simbolos[] = "<>=()^*/\\-+$!#@{}[];'\" ";
    for (const char* p = simbolos; *p; ++p)
        if (c == QLatin1Char(*p))
            return 1;
    return 0;
}

// A delimiter of the precedence pass. The sign of an exponent ("1E-05", as the evaluator writes
// very small numbers) belongs to its number and is no delimiter.
bool esDelimitador(const QString& t, qsizetype i) {
    const QChar c = t.at(i);
    static const char delimitadores[] = "%^*/\\+-()";
    bool es = false;
    for (const char* p = delimitadores; *p; ++p)
        if (c == QLatin1Char(*p))
            es = true;
    if (!es)
        return false;
    if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && i >= 2 && esLetraE(t.at(i - 1)) &&
        t.at(i - 2).isDigit())
        return false;
    return true;
}

// Index of the bracket that closes the one at t[abre], or -1. Brackets in quoted texts do not
// count.
qsizetype cierreDe(const QString& t, qsizetype abre) {
    int prof = 0;
    bool comillas = false;
    for (qsizetype j = abre; j < t.size(); ++j) {
        const QChar c = t.at(j);
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (comillas)
            continue;
        else if (c == QLatin1Char('('))
            ++prof;
        else if (c == QLatin1Char(')') && --prof == 0)
            return j;
    }
    return -1;
}

// Index of the bracket that opens the one closed at t[cierra], or -1.
qsizetype aperturaDe(const QString& t, qsizetype cierra) {
    int prof = 0;
    for (qsizetype j = cierra; j >= 0; --j) {
        if (t.at(j) == QLatin1Char(')'))
            ++prof;
        else if (t.at(j) == QLatin1Char('(') && --prof == 0)
            return j;
    }
    return -1;
}

// The operators that bind tighter than + and -.
bool esProducto(QChar c) {
    return c == QLatin1Char('*') || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
           c == QLatin1Char('%') || c == QLatin1Char('^');
}

bool esSigno(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Start of the chain of operands joined by *, /, \, % and ^ whose operator stands at t[pos]:
// operands are numbers, names or bracketed groups, each with its signs.
qsizetype inicioCadena(const QString& t, qsizetype pos) {
    qsizetype j = pos - 1;
    while (j >= 0) {
        if (t.at(j) == QLatin1Char(')')) {
            j = aperturaDe(t, j) - 1;
            if (j < -1)
                return 0;
        } else {
            while (j >= 0 && t.at(j) != QLatin1Char('"') && !esDelimitador(t, j))
                --j;
        }
        // Signs belong to the operand: a "+" or "-" at the start or after another operator.
        while (j >= 0 && esSigno(t.at(j)) &&
               (j == 0 || (esDelimitador(t, j - 1) && t.at(j - 1) != QLatin1Char(')'))))
            --j;
        if (j >= 0 && esProducto(t.at(j)) && esDelimitador(t, j))
            --j;
        else
            break;
    }
    return j + 1;
}

// End (one past) of the chain whose operator stands at t[pos].
qsizetype finCadena(const QString& t, qsizetype pos) {
    qsizetype k = pos + 1;
    const qsizetype n = t.size();
    while (k < n) {
        while (k < n && esSigno(t.at(k)))
            ++k;
        if (k < n && t.at(k) == QLatin1Char('(')) {
            const qsizetype cierra = cierreDe(t, k);
            k = cierra < 0 ? n : cierra + 1;
        }
        while (k < n && t.at(k) != QLatin1Char('"') && !esDelimitador(t, k))
            ++k;
        if (k < n && esProducto(t.at(k)))
            ++k;
        else
            break;
    }
    return k;
}

// Whether t[pos] lies in a quoted text (after an odd number of double quotes).
bool entreComillas(const QString& t, qsizetype pos) {
    bool dentro = false;
    for (qsizetype j = 0; j < pos; ++j)
        if (t.at(j) == QLatin1Char('"'))
            dentro = !dentro;
    return dentro;
}

bool finito(double x) {
    return std::isfinite(x);
}

double comprobar(double x) {
    if (!finito(x))
        throw ErrorQVR(NumError::Desbordamiento);
    return x;
}

// Halves to the even number, as the classic whole-number conversion.
double redondearPar(double x) {
    return std::nearbyint(x);
}

} // namespace

// One public call in progress. The outermost one takes the regional separator and starts the
// guards afresh, so every member works with the locale of the moment.
class cFormulas::Llamada {
public:
    explicit Llamada(cFormulas* f) : f_(f) {
        if (f_->llamadas_++ == 0) {
            f_->nivel_ = 0;
            f_->pasos_ = 0;
            f_->expandiendo_.clear();
            const bool punto = QLocale().decimalPoint() == QStringLiteral(".");
            f_->decimal_ = QLatin1Char(punto ? '.' : ',');
            f_->otroSeparador_ = QLatin1Char(punto ? ',' : '.');
        }
    }
    ~Llamada() { --f_->llamadas_; }
    Llamada(const Llamada&) = delete;
    Llamada& operator=(const Llamada&) = delete;

private:
    cFormulas* f_;
};

// One level of nesting of the rewriting.
class cFormulas::Marca {
public:
    explicit Marca(cFormulas* f) : f_(f) {
        if (++f_->pasos_ > kPasosMaximos)
            throw ErrorQVR(16, QStringLiteral("Expresión demasiado compleja"));
        if (++f_->nivel_ > kNivelMaximo) {
            --f_->nivel_;
            throw ErrorQVR(28, QStringLiteral("Espacio de pila insuficiente"));
        }
    }
    ~Marca() { --f_->nivel_; }
    Marca(const Marca&) = delete;
    Marca& operator=(const Marca&) = delete;

private:
    cFormulas* f_;
};

namespace {
// A variable whose value is being worked out, for the whole of that work.
class Expansion {
public:
    Expansion(QList<int>& en, int variable) : en_(en) { en_.append(variable); }
    ~Expansion() { en_.removeLast(); }
    Expansion(const Expansion&) = delete;
    Expansion& operator=(const Expansion&) = delete;

private:
    QList<int>& en_;
};
} // namespace

cFormulas::cFormulas(QObject* parent) : QObject(parent) {
    ServidorKCC::sumarObjeto();
    const auto agregar = [this](const char* n, const char* p, const char* c) {
        funciones_.append({QString::fromLatin1(n), QString::fromLatin1(p), QString::fromLatin1(c)});
    };
    agregar("Sum", "Num1,Num2,...", "Num1+Num2+...");
    agregar("Subs", "Num1,Num2,...", "Num1-Num2-...");
    agregar("Mult", "Num1,Num2,...", "Num1*Num2*...");
    agregar("Max", "Num1,Num2", "@Max(Num1,Num2)");
    agregar("Min", "Num1,Num2", "@Min(Num1,Num2)");
    agregar("Rnd", "", "@Rnd");
    // The intrinsic names are those of the text FunctionVal recognises.
    const QString lista = QStringLiteral("Int( Fix( Abs( Sgn( Sqr( Cos( Sin( Tan( Atn( Exp( Log( ");
    for (const QString& trozo : lista.split(QStringLiteral("( "), Qt::SkipEmptyParts))
        funciones_.append(
            {trozo, QStringLiteral("Num"), QLatin1Char('@') + trozo + QStringLiteral("(Num)")});
    agregar("Sec", "Num", "1/Cos(Num)");
    agregar("CoSec", "Num", "1/Sin(Num)");
    agregar("CoTan", "Num", "1/Tan(Num)");
}

cFormulas::~cFormulas() {
    variables_.clear();
    funciones_.clear();
    ServidorKCC::restarObjeto(this);
}

cFormulas& cFormulas::instanciaGlobal() {
    static cFormulas global;
    static const bool descontada = (ServidorKCC::descontarImplicita(&global), true);
    Q_UNUSED(descontada);
    return global;
}

// ---------------------------------------------------------------------------------------------
// Public members

QString cFormulas::Formula(const QString& sExpresion) {
    Llamada llamada(this);
    QString s = asignar(sExpresion, QStringLiteral("\""));
    s = parse(s);
    return calcular(s);
}

QString cFormulas::AsignarVariables(const QString& v, const QString& NoEval) {
    Llamada llamada(this);
    return asignar(v, NoEval);
}

QString cFormulas::ParseFormula(const QString& sF) {
    Llamada llamada(this);
    return parse(sF);
}

QString cFormulas::Calcular(const QString& sFormula) {
    Llamada llamada(this);
    return calcular(sFormula);
}

QString cFormulas::FunctionVal(const QString& sName) {
    Llamada llamada(this);
    return funcionValor(sName);
}

QString cFormulas::MTrim(const QString& sVar, const QString& NoEval) {
    QString s = sVar;
    QString r;
    r.reserve(s.size());
    const bool protege = NoEval.size() == 1;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (protege && c.toCaseFolded() == NoEval.at(0).toCaseFolded()) {
            qsizetype j = s.indexOf(NoEval, i + 1, Qt::CaseInsensitive);
            if (j < 0) {
                s += NoEval;
                j = s.size() - 1;
            }
            r += QStringView(s).mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QChar(0))
            r += c;
        ++i;
    }
    return r;
}

int cFormulas::MultInStr(const QString& String1, const QString& String2, QString* sSimb,
                         int Start) {
    if (String1.size() < Start)
        return 0;
    if (Start < 1)
        throw ErrorQVR(NumError::LlamadaNoValida);
    int mejor = 0;
    QString hallado;
    const QStringList candidatos =
        (recortar(String2) + QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& c : candidatos) {
        const qsizetype p = String1.indexOf(c, Start - 1, Qt::CaseInsensitive);
        if (p >= 0 && (mejor == 0 || p + 1 < mejor)) {
            mejor = int(p + 1);
            hallado = c;
            if (mejor == Start)
                break;
        }
    }
    if (mejor && sSimb)
        *sSimb = hallado;
    return mejor;
}

int cFormulas::RInStr(const QVariant& v1, const QVariant& v2, const QVariant& v3) {
    qsizetype inicio;
    QString texto, buscado;
    if (v3.isValid()) {
        bool ok = false;
        inicio = v1.toLongLong(&ok);
        if (!ok)
            throw ErrorQVR(NumError::TiposNoCoinciden);
        texto = v2.toString();
        buscado = v3.toString();
    } else {
        texto = v1.toString();
        buscado = v2.toString();
        inicio = texto.size();
    }
    // 1-based position where the backward search starts.
    qsizetype p = inicio - buscado.size() + 1;
    if (p < 1)
        return 0;
    if (buscado.isEmpty())
        return int(p);
    if (p > texto.size() - buscado.size() + 1)
        p = texto.size() - buscado.size() + 1;
    if (p < 1)
        return 0;
    return int(texto.lastIndexOf(buscado, p - 1, Qt::CaseInsensitive) + 1);
}

QString cFormulas::ConvDecimal(const QString& strNum, QString* sDecimal, QString* sDecimalNo) {
    Llamada llamada(this);
    if (sDecimal)
        *sDecimal = QString(decimal_);
    if (sDecimalNo)
        *sDecimalNo = QString(otroSeparador_);
    return convDecimal(strNum);
}

int cFormulas::IsVariable(const QString& sName) {
    return buscarVariable(sName) + 1;
}

int cFormulas::IsFunction(const QString& sName) {
    return buscarFuncion(sName) + 1;
}

bool cFormulas::IsFuncOrVar(const QString& sName) {
    Llamada llamada(this);
    return esFuncOVar(sName);
}

QString cFormulas::VariableVal(const QString& sName) {
    const int i = buscarVariable(sName);
    return i < 0 ? QString() : variables_[i].valor;
}

void cFormulas::NewVariable(const QString& sName, const QString& sValue) {
    const QString nombre = recortar(sName);
    const QString valor = recortar(sValue);
    const auto nombrable = [](const QString& s) {
        for (QChar c : s)
            if (c.isLetter() || c == QLatin1Char('@'))
                return true;
        return false;
    };
    const int i = buscarVariable(nombre);
    if (i >= 0) {
        // A value made only of numbers and operators names nothing: the table of functions that
        // reach themselves stays valid (x=x+1 does not pay for a new analysis).
        if (nombrable(variables_[i].valor) || nombrable(valor))
            tablasCambiadas();
        variables_[i].valor = valor;
        return;
    }
    variables_.append({nombre, valor});
    tablasCambiadas();
}

void cFormulas::NewFunction(const QString& sName, const QString& sParams, const QString& sFormula) {
    const QString nombre = recortar(sName);
    const int i = buscarFuncion(nombre);
    if (i >= 0) {
        funciones_[i].parametros = recortar(sParams);
        funciones_[i].cuerpo = recortar(sFormula);
    } else {
        funciones_.append({nombre, recortar(sParams), recortar(sFormula)});
    }
    tablasCambiadas();
}

void cFormulas::ShowVariables(const QVariant& aList) {
    QStringList lineas;
    for (const auto& v : variables_)
        lineas << v.nombre + QStringLiteral(" = ") + v.valor;
    mostrar(aList, lineas);
}

void cFormulas::ShowFunctions(const QVariant& aList) {
    QStringList lineas;
    for (const auto& f : funciones_)
        lineas << f.nombre + QStringLiteral(" = ") + f.cuerpo + QStringLiteral(" | ") +
                      f.parametros;
    mostrar(aList, lineas);
}

void cFormulas::mostrar(const QVariant& aList, const QStringList& lineas) const {
    QObject* destino = aList.value<QObject*>();
    if (!destino)
        throw ErrorQVR(424, QStringLiteral("Se requiere un objeto"));
    // A collection takes lines through Add, a list or combo box through AddItem.
    QMetaMethod metodo;
    for (const char* nombre : {"Add", "AddItem"}) {
        const QMetaObject* mo = destino->metaObject();
        for (int i = 0; i < mo->methodCount() && !metodo.isValid(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.name() == nombre && m.parameterCount() == 1)
                metodo = m;
        }
        if (metodo.isValid())
            break;
    }
    if (!metodo.isValid())
        throw ErrorQVR(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    const bool variante = metodo.parameterMetaType(0) == QMetaType::fromType<QVariant>();
    for (const QString& linea : lineas) {
        const bool hecho =
            variante ? metodo.invoke(destino, Qt::DirectConnection, Q_ARG(QVariant, linea))
                     : metodo.invoke(destino, Qt::DirectConnection, Q_ARG(QString, linea));
        if (!hecho)
            throw ErrorQVR(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    }
}

// ---------------------------------------------------------------------------------------------
// Tables

namespace {
// The first entry whose name is the given one, trimmed and ignoring case; -1 when none. The
// tables are short, and comparing lengths first makes this cheaper than hashing the name.
template <typename Tabla> int buscarEn(const Tabla& tabla, const QString& nombre) {
    QStringView n(nombre);
    while (!n.isEmpty() && n.front() == QLatin1Char(' '))
        n = n.mid(1);
    while (!n.isEmpty() && n.back() == QLatin1Char(' '))
        n.chop(1);
    if (n.isEmpty())
        return -1;
    for (int i = 0; i < tabla.size(); ++i) {
        const QString& e = tabla[i].nombre;
        if (e.size() == n.size() && n.compare(e, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

int cFormulas::buscarVariable(const QString& nombre) const {
    return buscarEn(variables_, nombre);
}

int cFormulas::buscarFuncion(const QString& nombre) const {
    return buscarEn(funciones_, nombre);
}

bool cFormulas::esFuncOVar(const QString& nombre) const {
    // A name that reads as a number is neither; only a name in the tables needs that check.
    if (buscarFuncion(nombre) < 0 && buscarVariable(nombre) < 0)
        return false;
    double x;
    return !leer(nombre, x);
}

void cFormulas::tablasCambiadas() {
    recursivasAlDia_ = false;
}

// The names (variables with a value first, then functions, as the substitution looks them up)
// that a body or a value calls. Parameter names are not calls: the arguments replace them, also
// inside longer words. The intrinsic routine named after "@" is run by FunctionVal, not looked
// up.
QStringList cFormulas::referencias(const QString& texto, const QString& parametros) const {
    QStringList params;
    for (const QString& p : parametros.split(QLatin1Char(','))) {
        const QString r = recortar(p);
        if (!r.isEmpty() && r != QStringLiteral("..."))
            params << r;
    }
    static const QStringList propias = {
        QStringLiteral("Rnd"), QStringLiteral("Max"), QStringLiteral("Min"), QStringLiteral("Int"),
        QStringLiteral("Fix"), QStringLiteral("Abs"), QStringLiteral("Sgn"), QStringLiteral("Sqr"),
        QStringLiteral("Cos"), QStringLiteral("Sin"), QStringLiteral("Tan"), QStringLiteral("Atn"),
        QStringLiteral("Exp"), QStringLiteral("Log")};
    QStringList refs;
    QString t = texto;
    qsizetype pos = 0;
    QString simbolo, anterior;
    while (pos < t.size()) {
        const QString token = nextToken(t, pos, simbolo);
        const QString previo = anterior;
        anterior = simbolo;
        if (token.isEmpty())
            continue;
        bool esParametro = false;
        for (const QString& p : params)
            if (token.contains(p, Qt::CaseInsensitive))
                esParametro = true;
        if (esParametro)
            continue;
        if (previo == QStringLiteral("@") && propias.contains(token, Qt::CaseInsensitive))
            continue;
        double x;
        if (leer(token, x))
            continue;
        const int v = buscarVariable(token);
        if (v >= 0 && !variables_[v].valor.isEmpty())
            refs << QStringLiteral("v:") + plegar(token);
        else if (buscarFuncion(token) >= 0)
            refs << QStringLiteral("f:") + plegar(token);
    }
    return refs;
}

// Whether expanding the function would never end: its body calls it again, directly or through
// other functions and variables. This is read from the tables, not watched during the expansion:
// the arguments are put into the body as text, so a call met again while a body is worked out may
// well come from an argument (Sum(1,Sum(2,3)) is finite). The answer only changes with the tables.
bool cFormulas::esRecursiva(int funcion) {
    if (!recursivasAlDia_) {
        QHash<QString, QStringList> grafo;
        for (const auto& f : funciones_)
            grafo.insert(QStringLiteral("f:") + plegar(f.nombre),
                         referencias(f.cuerpo, f.parametros));
        for (const auto& v : variables_)
            if (!v.valor.isEmpty())
                grafo.insert(QStringLiteral("v:") + plegar(v.nombre), referencias(v.valor, {}));
        for (auto& f : funciones_) {
            const QString clave = QStringLiteral("f:") + plegar(f.nombre);
            QSet<QString> vistos;
            QStringList pendientes = grafo.value(clave);
            bool vuelve = false;
            while (!pendientes.isEmpty() && !vuelve) {
                const QString n = pendientes.takeLast();
                if (n == clave)
                    vuelve = true;
                else if (!vistos.contains(n)) {
                    vistos.insert(n);
                    pendientes << grafo.value(n);
                }
            }
            f.recursiva = vuelve;
        }
        recursivasAlDia_ = true;
    }
    return funciones_[funcion].recursiva;
}

// ---------------------------------------------------------------------------------------------
// Numbers as text

QString cFormulas::escribir(double x) const {
    if (x == 0)
        return QStringLiteral("0");
    char buf[64];
    std::to_chars_result r;
    // Whole numbers below 10^15 are written as they are, without the general formatter.
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
    else
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    const qsizetype n = r.ptr - buf;
    QString s(n, Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = buf[i] == '.' ? decimal_ : QLatin1Char(buf[i] == 'e' ? 'E' : buf[i]);
    return s;
}

// Reads a number written as text in the regional way: ConvDecimal first, then sign, digits, the
// decimal separator, digits and an exponent. Anything else is not a number.
bool cFormulas::leer(const QString& texto, double& x) const {
    // ConvDecimal changes only texts with blanks or the other separator: skip it otherwise.
    bool convertir = false;
    for (QChar c : texto)
        if (c == QLatin1Char(' ') || c == otroSeparador_) {
            convertir = true;
            break;
        }
    const QString s = convertir ? convDecimal(texto) : texto;
    const qsizetype n = s.size();
    if (n == 0)
        return false;
    char corto[128];
    std::string largo;
    char* a = corto;
    if (n + 4 > qsizetype(sizeof corto)) {
        largo.resize(size_t(n) + 4);
        a = largo.data();
    }
    size_t k = 0;
    qsizetype i = 0;
    const auto digito = [&s](qsizetype j) {
        return s.at(j) >= QLatin1Char('0') && s.at(j) <= QLatin1Char('9');
    };
    if (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')) {
        if (s.at(i) == QLatin1Char('-'))
            a[k++] = '-';
        ++i;
    }
    int digitos = 0;
    while (i < n && digito(i)) {
        a[k++] = char(s.at(i++).unicode());
        ++digitos;
    }
    if (i < n && s.at(i) == decimal_) {
        a[k++] = '.';
        ++i;
        while (i < n && digito(i)) {
            a[k++] = char(s.at(i++).unicode());
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && esLetraE(s.at(i))) {
        a[k++] = 'e';
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            a[k++] = char(s.at(i++).unicode());
        int exp = 0;
        while (i < n && digito(i)) {
            a[k++] = char(s.at(i++).unicode());
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    const auto r = std::from_chars(a, a + k, v);
    if (r.ec != std::errc() || r.ptr != a + k || !finito(v))
        return false;
    x = v;
    return true;
}

double cFormulas::leerONada(const QString& s) const {
    double x;
    if (!leer(s, x))
        throw ErrorQVR(NumError::TiposNoCoinciden);
    return x;
}

QString cFormulas::convDecimal(const QString& strNum) const {
    QString t = recortar(strNum);
    if (!t.isEmpty() && t.at(0) == otroSeparador_)
        t[0] = decimal_;
    const qsizetype n = t.count(otroSeparador_);
    if (n == 1) {
        const qsizetype i = t.indexOf(otroSeparador_);
        t[i] = t.contains(decimal_) ? QLatin1Char(' ') : decimal_;
    } else if (n >= 2) {
        const qsizetype ultimo = t.lastIndexOf(otroSeparador_);
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t.at(i) == otroSeparador_)
                t[i] = i == ultimo ? decimal_ : QLatin1Char(' ');
    }
    t.remove(QLatin1Char(' '));
    return t;
}

// ---------------------------------------------------------------------------------------------
// The private routines

QString cFormulas::nextToken(QString& texto, qsizetype& pos, QString& simbolo) const {
    const qsizetype n = texto.size();
    bool blanco = true;
    for (qsizetype i = pos; i < n && blanco; ++i)
        blanco = texto.at(i) == QLatin1Char(' ');
    if (blanco) {
        pos = n;
        simbolo.clear();
        return {};
    }
    qsizetype hallado = -1;
    int largo = 0;
    for (qsizetype i = pos; i < n; ++i)
        if ((largo = simboloEn(texto, i)) > 0) {
            hallado = i;
            break;
        }
    if (hallado < 0) {
        QString token = texto.mid(pos);
        pos = n;
        simbolo.clear();
        return token;
    }
    const qsizetype comilla = texto.indexOf(QLatin1Char('"'), pos);
    if (comilla >= 0) {
        // A quoted stretch is cut out first wherever it stands, quotes included.
        qsizetype cierre = texto.indexOf(QLatin1Char('"'), comilla + 1);
        if (cierre < 0) {
            texto += QLatin1Char('"');
            cierre = texto.size() - 1;
        }
        QString token = texto.mid(comilla, cierre - comilla + 1);
        texto = texto.mid(pos, comilla - pos) + texto.mid(cierre + 1);
        pos = 0;
        simbolo.clear();
        return token;
    }
    QString token = texto.mid(pos, hallado - pos);
    simbolo = texto.mid(hallado, largo);
    pos = hallado + largo;
    // Exponent notation: 1E+15 is one token. Only a number may carry an exponent, so a name that
    // ends in "e" (Base, Importe) is still cut at its operator.
    if (!token.isEmpty() && esLetraE(token.back())) {
        double x;
        const QString mantisa = token.left(token.size() - 1);
        if (leer(mantisa, x)) {
            token += simbolo + texto.mid(pos, 2);
            pos = qMin(pos + 2, texto.size());
            simbolo.clear();
        }
    }
    return token;
}

QString cFormulas::takeBracketed(QString& texto) {
    texto = recortar(texto);
    if (!texto.startsWith(QLatin1Char('(')))
        return {};
    texto.remove(0, 1);
    int prof = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('(')) {
            ++prof;
        } else if (c == QLatin1Char(')')) {
            if (prof == 0) {
                QString dentro = texto.left(i);
                texto = texto.mid(i + 1);
                return dentro;
            }
            --prof;
        }
    }
    return {};
}

// Reads a number from t at pos into valor. A text that cannot be converted leaves valor as it
// was: such failures are part of the rules, not errors.
void cFormulas::readNumber(const QString& t, qsizetype& pos, QString& valor) const {
    const qsizetype n = t.size();
    while (pos < n && t.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos < n && t.at(pos) == QLatin1Char('"'))
        return;
    double signo = 1;
    if (pos < n && t.at(pos) == QLatin1Char('-')) {
        signo = -1;
        ++pos;
    }
    const qsizetype inicio = pos;
    while (pos < n) {
        const QChar c = t.at(pos);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            c == QLatin1Char(',') || c == QLatin1Char(' '))
            ++pos;
        else
            break;
    }
    if (pos == inicio) {
        valor.clear();
    } else {
        double x;
        if (leer(t.mid(inicio, pos - inicio), x) && finito(x * signo))
            valor = escribir(x * signo);
    }
    while (pos < n && t.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos < n && esLetraE(t.at(pos))) {
        // The exponent: its digits from the third character, its sign the second one.
        long long k = 0;
        qsizetype i = pos + 2;
        bool hayDigitos = false;
        bool cabe = true;
        while (i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9')) {
            hayDigitos = true;
            if (k <= std::numeric_limits<int>::max())
                k = k * 10 + (t.at(i).unicode() - '0');
            ++i;
        }
        if (hayDigitos && k > std::numeric_limits<int>::max())
            cabe = false;
        const double exponente = cabe ? double(k) : 0.0;
        double multiplicador = 0; // stays 0 when 10^k does not fit
        const double m = std::pow(10.0, exponente);
        if (finito(m))
            multiplicador = m;
        double v;
        if (leer(valor, v)) {
            const bool divide = pos + 1 < n && t.at(pos + 1) == QLatin1Char('-');
            if (divide) {
                if (multiplicador != 0 && finito(v / multiplicador))
                    valor = escribir(v / multiplicador);
            } else if (finito(v * multiplicador)) {
                valor = escribir(v * multiplicador);
            }
        }
        pos = qMin(pos + 4, n);
    }
}

QString cFormulas::asignar(const QString& v, const QString& noEval) {
    QString resultado;
    QString s = MTrim(v, noEval);
    if (!noEval.isEmpty()) {
        // Quoted texts leave the formula for its front, in order.
        for (;;) {
            const qsizetype i = s.indexOf(noEval, 0, Qt::CaseInsensitive);
            if (i < 0)
                break;
            const qsizetype j = s.indexOf(noEval, i + noEval.size(), Qt::CaseInsensitive);
            const qsizetype fin = j < 0 ? s.size() : j + noEval.size();
            resultado += QStringView(s).mid(i, fin - i);
            s.remove(i, fin - i);
        }
    }
    for (qsizetype igual; (igual = s.indexOf(QLatin1Char('='))) >= 0;) {
        const QString cabeza = s.left(igual);
        QString nombre = cabeza;
        const qsizetype dosPuntos = cabeza.indexOf(QLatin1Char(':'));
        if (dosPuntos >= 0) {
            resultado += QStringView(cabeza).left(dosPuntos);
            nombre = cabeza.mid(dosPuntos + 1);
        }
        const qsizetype fin = s.indexOf(QLatin1Char(':'), igual + 1);
        const QString valor = fin >= 0 ? s.mid(igual + 1, fin - igual - 1) : s.mid(igual + 1);
        s = fin >= 0 ? s.mid(fin + 1) : QString();
        const int i = buscarVariable(nombre);
        if (i < 0) {
            NewVariable(nombre, valor);
            continue;
        }
        QString copia = valor;
        qsizetype pos = 0;
        QString simbolo;
        const QString primero = nextToken(copia, pos, simbolo);
        if (igualSinCaso(recortar(primero), recortar(variables_[i].nombre))) {
            // x=x+1: the new value is worked out from the old one.
            const QString nuevo = calcular(parse(variables_[i].valor + simbolo + copia.mid(pos)));
            NewVariable(nombre, nuevo);
        } else {
            NewVariable(nombre, valor);
        }
    }
    return resultado + s;
}

QString cFormulas::parse(QString f) {
    Marca marca(this);
    QString salida;
    qsizetype pos = 0;
    QString simbolo;
    while (pos < f.size()) {
        QString token = nextToken(f, pos, simbolo);
        if (token.isEmpty() || !esFuncOVar(token)) {
            salida += token;
            salida += simbolo;
            continue;
        }
        // A variable gives its value, worked out afresh each time it is used, in its place.
        const int iv = buscarVariable(token);
        if (iv >= 0 && !variables_[iv].valor.isEmpty()) {
            if (expandiendo_.contains(iv))
                throw ErrorQVR(28, QStringLiteral("La variable %1 se refiere a sí misma")
                                       .arg(variables_[iv].nombre));
            Expansion exp(expandiendo_, iv);
            token = calcular(parse(variables_[iv].valor));
        }
        const int fi = buscarFuncion(token);
        if (fi < 0) {
            salida += token;
            salida += simbolo;
            continue;
        }
        if (esRecursiva(fi))
            throw ErrorQVR(
                28,
                QStringLiteral("La función %1 se refiere a sí misma").arg(funciones_[fi].nombre));
        const QString parametros = funciones_[fi].parametros;
        QString cuerpo = funciones_[fi].cuerpo;
        QString resto = f.mid(pos);
        if (!parametros.isEmpty()) {
            QString args;
            if (simbolo == QStringLiteral("(")) {
                resto.prepend(QLatin1Char('('));
                args = takeBracketed(resto);
                if (!args.isEmpty())
                    simbolo.clear();
            }
            if (!args.isEmpty())
                cuerpo = sustituir(parametros, cuerpo, parse(args));
        }
        const QString v = funcionValor(cuerpo);
        if (!v.isEmpty())
            cuerpo = parse(v);
        // Everything after the call is worked out together with the call's value.
        if (simbolo != QStringLiteral("\""))
            salida += calcular(parse(cuerpo + simbolo + resto));
        else
            salida += calcular(cuerpo) + simbolo + resto;
        break;
    }
    return salida;
}

// Puts the arguments in place of the parameters. Each replacement is final: an argument that
// happens to contain a parameter name is not searched again (that would never end), and the
// extra places of a function with any number of arguments are slots of their own, so the tenth
// argument can never be taken for the beginning of the hundredth.
QString cFormulas::sustituir(QString p, const QString& cuerpo, QString args) const {
    if (!p.contains(QLatin1Char(','))) {
        QString b = cuerpo;
        return b.replace(p, QLatin1Char('(') + args + QLatin1Char(')'), Qt::CaseInsensitive);
    }
    p += QLatin1Char(',');
    args += QLatin1Char(',');
    const QStringList argumentos = args.split(QLatin1Char(','));
    struct Trozo {
        QString texto;
        bool hecho;
    };
    QList<Trozo> trozos;
    QString b = cuerpo;
    int huecos = 0;
    QChar union_;
    if (b.contains(QStringLiteral("..."))) {
        const qsizetype n = args.count(QLatin1Char(','));
        const qsizetype puntos = b.indexOf(QStringLiteral("..."));
        if (puntos > 0)
            union_ = b.at(puntos - 1);
        b.chop(4);
        p.chop(5);
        qsizetype nombres = 0;
        for (const QString& nombre : p.split(QLatin1Char(',')))
            if (!recortar(nombre).isEmpty())
                ++nombres;
        huecos = int(qMax<qsizetype>(0, n - nombres));
        if (!p.endsWith(QLatin1Char(',')))
            p += QLatin1Char(',');
    }
    trozos.append({b, false});
    QStringList nombres;
    for (const QString& nombre : p.split(QLatin1Char(','))) {
        const QString r = recortar(nombre);
        if (!r.isEmpty())
            nombres << r;
    }
    const auto argumento = [&argumentos](qsizetype i) {
        return i < argumentos.size() ? recortar(argumentos[i]) : QString();
    };
    for (qsizetype k = 0; k < nombres.size(); ++k) {
        const QString& nombre = nombres[k];
        const QString puesto = QLatin1Char('(') + argumento(k) + QLatin1Char(')');
        QList<Trozo> nuevos;
        for (const Trozo& t : trozos) {
            if (t.hecho) {
                nuevos.append(t);
                continue;
            }
            qsizetype desde = 0;
            for (qsizetype i; (i = t.texto.indexOf(nombre, desde, Qt::CaseInsensitive)) >= 0;) {
                if (i > desde)
                    nuevos.append({t.texto.mid(desde, i - desde), false});
                nuevos.append({puesto, true});
                desde = i + nombre.size();
            }
            if (desde < t.texto.size())
                nuevos.append({t.texto.mid(desde), false});
        }
        trozos = std::move(nuevos);
    }
    QString r;
    for (const Trozo& t : trozos)
        r += t.texto;
    for (int h = 0; h < huecos; ++h) {
        if (!union_.isNull())
            r += union_;
        r += QLatin1Char('(') + argumento(nombres.size() + h) + QLatin1Char(')');
    }
    return r;
}

QString cFormulas::funcionValor(const QString& nombre) {
    QString t = recortar(nombre);
    const qsizetype arroba = t.indexOf(QLatin1Char('@'));
    if (arroba < 0)
        return t;
    QString s = t;
    s.remove(arroba, 1);
    const qsizetype rnd = s.indexOf(QStringLiteral("Rnd"), 0, Qt::CaseInsensitive);
    if (rnd >= 0) {
        // Single precision in [0, 1): 24 random bits.
        const float x = float(QRandomGenerator::global()->generate() >> 8) / 16777216.0f;
        char buf[32];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, double(x), std::chars_format::general, 7);
        QString texto = QString::fromLatin1(buf, int(r.ptr - buf));
        texto.replace(QLatin1Char('.'), decimal_);
        texto.replace(QLatin1Char('e'), QLatin1Char('E'));
        t = s.left(rnd) + QLatin1Char('(') + texto + QLatin1Char(')') + s.mid(rnd + 3);
    }
    // The earliest intrinsic call; at the same place the one listed first.
    qsizetype donde = -1;
    int cual = -1;
    for (int i = 0; i < 11; ++i) {
        const qsizetype p =
            s.indexOf(QLatin1String(kIntrinsecas[i]) + QLatin1Char('('), 0, Qt::CaseInsensitive);
        if (p >= 0 && (donde < 0 || p < donde)) {
            donde = p;
            cual = i;
        }
    }
    if (cual >= 0) {
        t = s.mid(donde + 3);
        const QString a = takeBracketed(t);
        const double x = leerONada(calcular(a));
        double r = 0;
        switch (cual) {
        case 0:
            r = std::floor(x);
            break;
        case 1:
            r = std::trunc(x);
            break;
        case 2:
            r = std::fabs(x);
            break;
        case 3:
            r = x > 0 ? 1 : (x < 0 ? -1 : 0);
            break;
        case 4:
            if (x < 0)
                throw ErrorQVR(NumError::LlamadaNoValida);
            r = std::sqrt(x);
            break;
        case 5:
            r = std::cos(x);
            break;
        case 6:
            r = std::sin(x);
            break;
        case 7:
            r = std::tan(x);
            break;
        case 8:
            r = std::atan(x);
            break;
        case 9:
            r = comprobar(std::exp(x));
            break;
        case 10:
            if (x <= 0)
                throw ErrorQVR(NumError::LlamadaNoValida);
            r = std::log(x);
            break;
        }
        return QLatin1Char('(') + escribir(comprobar(r)) + QLatin1Char(')') + t;
    }
    const qsizetype pMax = s.indexOf(QStringLiteral("Max("), 0, Qt::CaseInsensitive);
    const qsizetype pMin = s.indexOf(QStringLiteral("Min("), 0, Qt::CaseInsensitive);
    if (pMax >= 0 || pMin >= 0) {
        const bool esMax = pMax >= 0 && (pMin < 0 || pMax <= pMin);
        const qsizetype p = esMax ? pMax : pMin;
        try {
            t = s.mid(p + 3);
            const QString a = takeBracketed(t);
            const qsizetype coma = a.indexOf(QLatin1Char(','));
            if (coma < 0)
                return a;
            const QString v1 = calcular(parse(a.left(coma)));
            const QString v2 = calcular(parse(a.mid(coma + 1)));
            const double x1 = leerONada(v1);
            const double x2 = leerONada(v2);
            if (esMax)
                return x1 > x2 ? v1 : v2;
            return x1 < x2 ? v1 : v2;
        } catch (const ErrorQVR& e) {
            // A name that refers to itself (28) or a formula too complex to finish (16) is an
            // error of the call here as everywhere else, never an ordinary result text.
            if (e.numero == 28 || e.numero == 16)
                throw;
            return kErrorMaxMin;
        }
    }
    return t;
}

QString cFormulas::calcular(const QString& f) {
    Marca marca(this);
    QString t = recortar(f);

    // Precedence pass, in two steps. Quoted texts are copied to the result as they stand, so
    // neither this pass nor the next one looks inside them.
    //  1. A chain of operands joined by *, /, \, % and ^ that follows a "+" or "-" is put in
    //     brackets as a whole, so that the final pass, which works from the left, gives the
    //     usual arithmetic: 1+8/2*2 is 1+(8/2*2) = 9 and 8/2*2 is 8 (these operators group from
    //     the left). A chain whose first operand is a bracketed group is left alone: a ")" there
    //     closes the body of a call whose value the rest of the formula is applied to
    //     (Sum(1,2)*2 is (1)+(2)*2, worked out from the left).
    //  2. Each ^ with an operator to its left is put in brackets with both operands, visiting
    //     from the right, so ^ binds tighter and groups from the right: 2*3^2 is 2*(3^2) and
    //     2^3^2 is 2^(3^2) = 512. The right operand is a number, a name, a bracketed group or
    //     any of these with a sign, so 1-2*-3 is 7.
    if (contieneAlguno(t, "%^*/\\")) {
        const bool hayComillas = t.contains(QLatin1Char('"'));
        for (qsizetype pos = 0; pos < t.size(); ++pos) {
            if (!esProducto(t.at(pos)) || (hayComillas && entreComillas(t, pos)))
                continue;
            const qsizetype inicio = inicioCadena(t, pos);
            const qsizetype fin = finCadena(t, pos);
            qsizetype primero = inicio;
            while (primero < fin && esSigno(t.at(primero)))
                ++primero;
            if (inicio > 0 && esSigno(t.at(inicio - 1)) && esDelimitador(t, inicio - 1) &&
                primero < t.size() && t.at(primero) != QLatin1Char('(')) {
                t.insert(fin, QLatin1Char(')'));
                t.insert(inicio, QLatin1Char('('));
                pos = fin + 1;
            } else {
                pos = fin - 1;
            }
        }
        const QChar o = QLatin1Char('^');
        qsizetype pos = t.lastIndexOf(o);
        while (pos >= 0) {
            qsizetype siguiente = pos - 1;
            if (!hayComillas || !entreComillas(t, pos)) {
                qsizetype izq = pos - 1;
                while (izq >= 0 && t.at(izq) != QLatin1Char('"') && !esDelimitador(t, izq))
                    --izq;
                const qsizetype inicio =
                    (izq >= 0 && t.at(izq) != QLatin1Char(')') && t.at(izq) != QLatin1Char('"'))
                        ? izq + 1
                        : qsizetype(-1);
                if (inicio >= 0) {
                    qsizetype der = pos + 1;
                    while (der < t.size() && esSigno(t.at(der)))
                        ++der;
                    if (der < t.size() && t.at(der) == QLatin1Char('(')) {
                        const qsizetype cierra = cierreDe(t, der);
                        der = cierra < 0 ? t.size() : cierra + 1;
                    }
                    while (der < t.size() && t.at(der) != QLatin1Char('"') &&
                           !esDelimitador(t, der))
                        ++der;
                    t.insert(der, QLatin1Char(')'));
                    t.insert(inicio, QLatin1Char('('));
                    siguiente = pos; // the occurrence moved one place to the right
                }
            }
            pos = siguiente >= 0 ? t.lastIndexOf(o, siguiente) : -1;
        }
    }

    // Bracket pass: each innermost bracket is replaced by its value, from the left. A missing
    // ")" is supplied at the end. A ")" with no "(" before it while a "(" follows would make
    // this pass go round for ever: it is an error of the call.
    if (t.contains(QLatin1Char('('))) {
        qsizetype ultimaApertura = -1;
        bool comillas = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) == QLatin1Char('"'))
                comillas = !comillas;
            else if (!comillas && t.at(i) == QLatin1Char('('))
                ultimaApertura = i;
        }
        QString salida;
        salida.reserve(t.size());
        QList<qsizetype> abiertos;
        comillas = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('"'))
                comillas = !comillas;
            if (comillas || c == QLatin1Char('"')) {
                salida += c;
            } else if (c == QLatin1Char('(')) {
                abiertos.append(salida.size());
                salida += c;
            } else if (c == QLatin1Char(')')) {
                if (abiertos.isEmpty()) {
                    if (i < ultimaApertura)
                        throw ErrorQVR(NumError::LlamadaNoValida,
                                       QStringLiteral("Paréntesis de cierre sin apertura"));
                    salida += c;
                } else {
                    const qsizetype o = abiertos.takeLast();
                    const QString dentro = salida.mid(o + 1);
                    salida.truncate(o);
                    salida += calcular(dentro);
                }
            } else {
                salida += c;
            }
        }
        while (!abiertos.isEmpty()) {
            const qsizetype o = abiertos.takeLast();
            const QString dentro = salida.mid(o + 1);
            salida.truncate(o);
            salida += calcular(dentro);
        }
        t = salida;
    }

    if (contieneAlguno(t, "%^*/\\+-"))
        return calcularFinal(t);
    if (t.startsWith(QLatin1Char('"')))
        return t;
    QString r;
    for (QChar c : t)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
            c == QLatin1Char('.'))
            r += c;
    return r;
}

// Final pass: from left to right, each operator applied to the value so far and the next number.
QString cFormulas::calcularFinal(const QString& t) {
    QString izquierda, derecha;
    double a = 0;
    qsizetype pos = 0;
    const qsizetype n = t.size();
    while (pos < n) {
        if (izquierda.isEmpty())
            readNumber(t, pos, izquierda);
        const QChar op = pos < n ? t.at(pos++) : QChar();
        const qsizetype trasOperador = pos;
        readNumber(t, pos, derecha);
        const double x = izquierda.isEmpty() ? 0 : leerONada(izquierda);
        const double y = derecha.isEmpty() ? 0 : leerONada(derecha);
        switch (op.unicode()) {
        case '+':
            a = comprobar(x + y);
            break;
        case '-':
            a = comprobar(x - y);
            break;
        case '*':
            a = comprobar(x * y);
            break;
        case '/':
            a = y == 0 ? 0 : comprobar(x / y);
            break;
        case '\\': {
            // Whole-number division of the rounded operands (32-bit, as the classic one).
            const double rx = redondearPar(x);
            const double ry = redondearPar(y);
            const double limite = std::numeric_limits<int>::max();
            if (std::fabs(rx) > limite + 1 || std::fabs(ry) > limite + 1)
                throw ErrorQVR(NumError::Desbordamiento);
            a = ry == 0 ? 0 : std::trunc(rx / ry);
            break;
        }
        case '^':
            if (x < 0 && y != std::trunc(y))
                throw ErrorQVR(NumError::LlamadaNoValida);
            a = comprobar(std::pow(x, y));
            break;
        case '%':
            a = comprobar(x * y / 100);
            break;
        case '"': {
            // A text literal: copied as it stands (from just after its opening quote, so a text
            // that begins with digits or an "e" keeps them), the rest worked out after it.
            const qsizetype cierre = t.indexOf(QLatin1Char('"'), trasOperador);
            if (cierre >= 0)
                return QLatin1Char('"') + t.mid(trasOperador, cierre - trasOperador + 1) +
                       calcular(t.mid(cierre + 1));
            return QLatin1Char('"') + t.mid(trasOperador);
        }
        default:
            a = comprobar(x + y);
            break;
        }
        izquierda = escribir(a);
    }
    return escribir(a);
}
