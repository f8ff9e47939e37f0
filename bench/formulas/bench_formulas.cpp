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
    // Each figure is the fastest of the passes: the machine is shared, the fastest pass is the
    // one least disturbed.
    std::vector<double> nuestros(formulas.size());
    int errores = 0;
    double tNuestro = 1e300;
    double tClase[5] = {1e300, 1e300, 1e300, 1e300, 1e300};
    for (int p = 0; p < pasadas; ++p) {
        const auto inicio = std::chrono::steady_clock::now();
        auto t = inicio;
        for (size_t i = 0; i < textos.size(); ++i) {
            try {
                nuestros[i] = f.Formula(textos[i]).toDouble();
            } catch (const std::exception&) {
                ++errores;
            }
            if ((i + 1) % 2000 == 0) {
                const auto ahora = std::chrono::steady_clock::now();
                tClase[i / 2000] = std::min(tClase[i / 2000], segundos(ahora - t));
                t = ahora;
            }
        }
        tNuestro = std::min(tNuestro, segundos(std::chrono::steady_clock::now() - inicio));
    }

    // muParser: parsing each time (as cFormulas does), and evaluating a compiled expression.
    double precio = 12.5, cantidad = 3, descuento = 4;
    mu::Parser mp;
    mp.DefineVar("precio", &precio);
    mp.DefineVar("cantidad", &cantidad);
    mp.DefineVar("descuento", &descuento);
    mp.DefineFun("Doble", doble);
    std::vector<double> suyos(formulas.size());
    double tMu = 1e300;
    for (int p = 0; p < pasadas; ++p) {
        const auto inicio = std::chrono::steady_clock::now();
        for (size_t i = 0; i < formulas.size(); ++i) {
            mp.SetExpr(formulas[i].muparser);
            suyos[i] = mp.Eval();
        }
        tMu = std::min(tMu, segundos(std::chrono::steady_clock::now() - inicio));
    }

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
    double tCompilado = 1e300;
    for (int p = 0; p < pasadas; ++p) {
        const auto inicio = std::chrono::steady_clock::now();
        for (auto& c : compilados)
            suma += c.Eval();
        tCompilado = std::min(tCompilado, segundos(std::chrono::steady_clock::now() - inicio));
    }

    // The rewriting keeps a few quirks of its own (a call's value takes the rest of the formula
    // from the left, intermediate values are 15-digit texts), so some results may differ from a
    // conventional parser's: count them, for the record.
    int iguales = 0;
    for (size_t i = 0; i < formulas.size(); ++i)
        if (std::fabs(nuestros[i] - suyos[i]) <= 1e-9 * std::max(1.0, std::fabs(suyos[i])))
            ++iguales;

    const double n = double(formulas.size());
    std::printf("corpus: %zu formulas, fastest of %d passes\n", formulas.size(), pasadas);
    std::printf("cFormulas            %12.0f evaluations/s  (%d errors)\n", n / tNuestro, errores);
    const char* clases[5] = {"simple arithmetic", "nested brackets", "variables",
                             "Sum of 13 arguments", "client function"};
    for (int c = 0; c < 5; ++c)
        std::printf("  %-20s %12.0f evaluations/s\n", clases[c], 2000 / tClase[c]);
    std::printf("muParser parse+eval  %12.0f evaluations/s\n", n / tMu);
    std::printf("muParser eval only   %12.0f evaluations/s  (checksum %.6g)\n", n / tCompilado,
                suma);
    std::printf("cFormulas is %.2fx the speed of muParser parsing and evaluating\n",
                tMu / tNuestro);
    std::printf("same result as muParser: %d of %zu\n", iguales, formulas.size());
    return 0;
}
