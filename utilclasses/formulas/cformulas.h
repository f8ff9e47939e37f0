#pragma once

#include "module/exportaclases.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// Evaluator of arithmetic formulas written as text ("x=3:y=4:Sum(x,y,2)*2").
//
// It works by rewriting the text, never by building a tree: variables and calls are replaced by
// their values, operations of higher precedence are put in brackets, each innermost bracket is
// replaced by its value and what remains is worked out from left to right. Every intermediate
// value is a text written with the regional decimal separator (the one of QLocale()). Clients
// rely on one quirk of that rewriting (the rest of a formula after a call is worked out together
// with the call), so it is kept on purpose. The operators follow the usual arithmetic: the
// operators *, /, \ and % group from the left (8/2*2 is 8), ^ binds tighter and groups from the
// right (2^3^2 is 512).
//
// Errors of the call (a non-numeric argument of an intrinsic, Sqr of a negative number, a stray
// ")", a name that refers to itself, overflow) are thrown as ErrorQVR with the system's numbers.
//
// Where the rewriting alone would give a wrong grouping or never end, it does this:
// - the right operand of %, ^, *, /, \ that begins with "(" or a sign is bracketed whole with
//   its operation (1+2*(3+4) is 15, 1-2*-3 is 7);
// - inside Max and Min a failed operand gives the functions' error text, but a self-reference
//   (28) or an overlong formula (16) is an error of the call as everywhere else;
// - a ")" with no "(" before it while a "(" follows is error 5;
// - a variable whose value reaches itself, or a function whose body reaches itself, directly or
//   through other variables and functions, is error 28; so is nesting deeper than any real
//   formula, and work beyond any real formula (chains that double at every link) is error 16.
class KORA_CLASES_EXPORT cFormulas : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit cFormulas(QObject* parent = nullptr);
    ~cFormulas() override;

    // The implicit instance every client shares, for callers that never create one.
    static cFormulas& instanciaGlobal();

    Q_INVOKABLE QString Formula(const QString& sExpresion);
    Q_INVOKABLE QString AsignarVariables(const QString& v, const QString& NoEval = QString());
    Q_INVOKABLE QString ParseFormula(const QString& sF);
    Q_INVOKABLE QString Calcular(const QString& sFormula);
    Q_INVOKABLE QString FunctionVal(const QString& sName);
    Q_INVOKABLE QString MTrim(const QString& sVar, const QString& NoEval = QString());
    Q_INVOKABLE int MultInStr(const QString& String1, const QString& String2,
                              QString* sSimb = nullptr, int Start = 1);
    Q_INVOKABLE int RInStr(const QVariant& v1, const QVariant& v2, const QVariant& v3 = QVariant());
    Q_INVOKABLE QString ConvDecimal(const QString& strNum, QString* sDecimal = nullptr,
                                    QString* sDecimalNo = nullptr);
    Q_INVOKABLE int IsVariable(const QString& sName);
    Q_INVOKABLE int IsFunction(const QString& sName);
    Q_INVOKABLE bool IsFuncOrVar(const QString& sName);
    Q_INVOKABLE QString VariableVal(const QString& sName);
    Q_INVOKABLE void NewVariable(const QString& sName, const QString& sValue);
    Q_INVOKABLE void NewFunction(const QString& sName, const QString& sParams,
                                 const QString& sFormula);
    // aList holds a QObject: a collection (method Add) or a list or combo box (method AddItem).
    Q_INVOKABLE void ShowVariables(const QVariant& aList);
    Q_INVOKABLE void ShowFunctions(const QVariant& aList);

private:
    struct Variable {
        QString nombre;
        QString valor;
    };
    struct Funcion {
        QString nombre;
        QString parametros;
        QString cuerpo;
        bool recursiva = false; // its body reaches it again (see esRecursiva)
    };
    class Llamada;
    class Marca;

    // The working forms of the public members: they assume the separator of this call is set.
    QString asignar(const QString& v, const QString& noEval);
    QString parse(QString f);
    QString calcular(const QString& f);
    QString calcularFinal(const QString& t);
    QString funcionValor(const QString& nombre);
    QString nextToken(QString& texto, qsizetype& pos, QString& simbolo) const;
    static QString takeBracketed(QString& texto);
    void readNumber(const QString& t, qsizetype& pos, QString& valor) const;
    QString convDecimal(const QString& s) const;
    QString sustituir(QString parametros, const QString& cuerpo, QString args) const;
    int buscarVariable(const QString& nombre) const;
    int buscarFuncion(const QString& nombre) const;
    bool esFuncOVar(const QString& nombre) const;

    // Numbers as text: the general format (15 significant digits, exponent form for very large
    // or very small magnitudes) with the regional separator, and the reading back.
    QString escribir(double x) const;
    bool leer(const QString& s, double& x) const;
    double leerONada(const QString& s) const; // error 13 when s is not a number

    bool esRecursiva(int funcion);
    QStringList referencias(const QString& texto, const QString& parametros) const;
    void mostrar(const QVariant& aList, const QStringList& lineas) const;
    void tablasCambiadas();

    QList<Variable> variables_;
    QList<Funcion> funciones_;
    QChar decimal_ = QLatin1Char(',');
    QChar otroSeparador_ = QLatin1Char('.');
    int nivel_ = 0;          // nesting of the rewriting, against runaway recursion
    long pasos_ = 0;         // rewriting steps of the call in progress, against runaway work
    int llamadas_ = 0;       // public calls in progress on this instance
    QList<int> expandiendo_; // variables whose value is being worked out
    bool recursivasAlDia_ = false;
};
