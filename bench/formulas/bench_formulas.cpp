// Speed of the formula evaluator over a fixed corpus of 10,000 formulas (simple arithmetic,
// nested brackets, variables, Sum with 13 arguments, functions of the client), and of muParser
// over the same arithmetic for reference. Prints figures; never fails on time.
//
//   bench_formulas [passes]

#include "formulas/cformulas.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

struct Formula {
    std::string nuestra;  // as cFormulas takes it
    std::string muparser; // the same arithmetic for muParser
};

// The corpus: five kinds, 2,000 of each, from a fixed seed so that every run measures the same.
std::vector<Formula> corpus() {
    std::mt19937 azar(20100201);
    const auto n = [&azar](int desde, int hasta) {
        return std::to_string(std::uniform_int_distribution<int>(desde, hasta)(azar));
    };
    std::vector<Formula> r;
    r.reserve(10000);
    for (int i = 0; i < 2000; ++i) {
        const std::string s =
            n(1, 999) + "+" + n(1, 99) + "*" + n(1, 99) + "-" + n(1, 999) + "/" + n(1, 50);
        r.push_back({s, s});
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string s = "((" + n(1, 99) + "+" + n(1, 99) + ")*(" + n(1, 99) + "-" + n(1, 99) +
                              "))/(" + n(1, 9) + "+(" + n(1, 9) + "*" + n(1, 9) + "))";
        r.push_back({s, s});
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string s = "precio*cantidad+" + n(1, 99) + "-descuento";
        r.push_back({s, s});
    }
    for (int i = 0; i < 2000; ++i) {
        std::string lista;
        for (int k = 0; k < 13; ++k)
            lista += (k ? "," : "") + n(1, 999);
        r.push_back({"Sum(" + lista + ")", "sum(" + lista + ")"});
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string a = n(1, 999), b = n(1, 99);
        r.push_back({"Doble(" + a + ")+" + b, "Doble(" + a + ")+" + b});
    }
    return r;
}

double segundos(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double doble(double x) {
    return x * 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c()); // "." for both evaluators
    const int pasadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::vector<Formula> formulas = corpus();

    // cFormulas.
    cFormulas f;
    f.NewVariable(QStringLiteral("precio"), QStringLiteral("12.5"));
    f.NewVariable(QStringLiteral("cantidad"), QStringLiteral("3"));
    f.NewVariable(QStringLiteral("descuento"), QStringLiteral("4"));
    f.NewFunction(QStringLiteral("Doble"), QStringLiteral("N"), QStringLiteral("N*2"));
    std::vector<QString> textos;
    for (const Formula& x : formulas)
        textos.push_back(QString::fromStdString(x.nuestra));
    std::vector<double> nuestros(formulas.size());
    int errores = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int p = 0; p < pasadas; ++p)
        for (size_t i = 0; i < textos.size(); ++i) {
            try {
                nuestros[i] = f.Formula(textos[i]).toDouble();
            } catch (const std::exception&) {
                ++errores;
            }
        }
    const double tNuestro = segundos(std::chrono::steady_clock::now() - t0);

    // muParser: parsing each time (as cFormulas does), and evaluating a compiled expression.
    double precio = 12.5, cantidad = 3, descuento = 4;
    mu::Parser mp;
    mp.DefineVar("precio", &precio);
    mp.DefineVar("cantidad", &cantidad);
    mp.DefineVar("descuento", &descuento);
    mp.DefineFun("Doble", doble);
    std::vector<double> suyos(formulas.size());
    t0 = std::chrono::steady_clock::now();
    for (int p = 0; p < pasadas; ++p)
        for (size_t i = 0; i < formulas.size(); ++i) {
            mp.SetExpr(formulas[i].muparser);
            suyos[i] = mp.Eval();
        }
    const double tMu = segundos(std::chrono::steady_clock::now() - t0);

    std::vector<mu::Parser> compilados(formulas.size());
    for (size_t i = 0; i < formulas.size(); ++i) {
        compilados[i].DefineVar("precio", &precio);
        compilados[i].DefineVar("cantidad", &cantidad);
        compilados[i].DefineVar("descuento", &descuento);
        compilados[i].DefineFun("Doble", doble);
        compilados[i].SetExpr(formulas[i].muparser);
        compilados[i].Eval();
    }
    double suma = 0;
    t0 = std::chrono::steady_clock::now();
    for (int p = 0; p < pasadas; ++p)
        for (auto& c : compilados)
            suma += c.Eval();
    const double tCompilado = segundos(std::chrono::steady_clock::now() - t0);

    // The rewriting groups same-precedence operators from the right (8/2*2 is 2), so some
    // results differ from a conventional parser's on purpose: count them, for the record.
    int iguales = 0;
    for (size_t i = 0; i < formulas.size(); ++i)
        if (std::fabs(nuestros[i] - suyos[i]) <= 1e-9 * std::max(1.0, std::fabs(suyos[i])))
            ++iguales;

    const double evaluaciones = double(formulas.size()) * pasadas;
    std::printf("corpus: %zu formulas x %d passes\n", formulas.size(), pasadas);
    std::printf("cFormulas            %12.0f evaluations/s  (%.3f s, %d errors)\n",
                evaluaciones / tNuestro, tNuestro, errores);
    std::printf("muParser parse+eval  %12.0f evaluations/s  (%.3f s)\n", evaluaciones / tMu, tMu);
    std::printf("muParser eval only   %12.0f evaluations/s  (%.3f s, checksum %.6g)\n",
                evaluaciones / tCompilado, tCompilado, suma);
    std::printf("muParser parse+eval / cFormulas: %.1fx\n", tNuestro / tMu);
    std::printf("same result as muParser: %d of %zu\n", iguales, formulas.size());
    return 0;
}
