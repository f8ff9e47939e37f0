/*
 * Tests ClaseVencimientos, which splits an invoice amount into dated instalments. Inputs go in
 * through setters: date, amount, kind, rounding decimals, repeated setVencimiento offsets and
 * setDiaFijo payment days. CalculaVencimiento then fills the results, which are read through
 * NumVtos and the 1-based FechaVto, ImpoVto and EurosVto, with TipoVto giving the kind of result.
 * The same class is also driven by name through the QMetaObject returned by DllGetClassObject, and
 * through the shared instanciaGlobal. Errors surface as numbers through numeroDeError: 9 for a bad
 * index, 13 for a bad or missing date and 6 for an out-of-range input.
 */
#include "errorqvr.h"
#include "module/exportaciones.h"
#include "numerodeerror.h"
#include "vencimientos/clasevencimientos.h"

#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One invoice case: a trace name, then the inputs, then the expected TipoVto and the expected date
// and amount of each instalment, in order.
struct Factura {
    const char* nombre;
    const char* fecha;
    double importe;
    const char* tipo;
    int decimales;
    std::vector<int> vencimientos;
    std::vector<int> diasFijos;
    // Expected:
    const char* tipoVto;
    std::vector<const char*> fechas;
    std::vector<double> importes;
};

// Collects the dates for indices 1 to NumVtos(), because the results are numbered from 1.
QStringList fechasDe(const ClaseVencimientos& c) {
    QStringList r;
    for (int i = 1; i <= c.NumVtos(); ++i)
        r << c.FechaVto(i);
    return r;
}

TEST(Vencimientos, Facturas) {
    // The traces in this table: with "D", 10/01/2024 plus 30 days is 09/02/2024. With "m" or "M",
    // each 30 counts as a month and the remainder as days, so 45 gives 10/02 plus 15 days,
    // 25/02/2024. A payment day moves a date to the next listed day on or after it, clamped to the
    // month's length, so 25/01 with day 5 becomes 05/02. Rounding leaves the remainder on the
    // first instalment, so 1000/3 gives 334, 333, 333. A 0 offset stops the list, and a leading 0
    // gives the single result "R" with an empty date.
    const Factura casos[] = {
        {"dias",
         "10/01/2024",
         1000,
         "D",
         0,
         {30, 60},
         {},
         "G",
         {"09/02/2024", "10/03/2024"},
         {500, 500}},
        {"meses",
         "10/01/2024",
         1000,
         "m",
         0,
         {30, 60},
         {},
         "G",
         {"10/02/2024", "10/03/2024"},
         {500, 500}},
        {"meses y dias",
         "10/01/2024",
         90,
         "M",
         0,
         {45, 90},
         {},
         "G",
         {"25/02/2024", "10/04/2024"},
         {45, 45}},
        {"fin de mes al sumar meses",
         "31/01/2024",
         10,
         "M",
         0,
         {30},
         {},
         "G",
         {"29/02/2024"},
         {10}},
        {"dias fijos",
         "10/01/2024",
         1000,
         "D",
         0,
         {30, 60},
         {20, 5},
         "G",
         {"20/02/2024", "20/03/2024"},
         {500, 500}},
        {"dia 31 en abril", "01/04/2024", 10, "D", 0, {10}, {31}, "G", {"30/04/2024"}, {10}},
        {"dia 30 en febrero bisiesto",
         "01/02/2024",
         10,
         "D",
         0,
         {10},
         {30},
         "G",
         {"29/02/2024"},
         {10}},
        {"dia 30 en febrero comun",
         "01/02/2023",
         10,
         "D",
         0,
         {10},
         {30},
         "G",
         {"28/02/2023"},
         {10}},
        {"2100 no es bisiesto", "01/02/2100", 10, "D", 0, {10}, {30}, "G", {"28/02/2100"}, {10}},
        {"dia 25 con fijo 5 pasa al mes siguiente",
         "15/01/2024",
         10,
         "D",
         0,
         {10},
         {5},
         "G",
         {"05/02/2024"},
         {10}},
        {"dia fijo igual al vencimiento se paga ese dia",
         "10/01/2024",
         10,
         "D",
         0,
         {10},
         {5, 20},
         "G",
         {"20/01/2024"},
         {10}},
        {"cambio de año", "15/12/2024", 10, "D", 0, {10}, {5}, "G", {"05/01/2025"}, {10}},
        {"dias fijos no positivos no cuentan",
         "10/01/2024",
         10,
         "D",
         0,
         {10},
         {0, -3},
         "G",
         {"20/01/2024"},
         {10}},
        {"resto en el primero",
         "10/01/2024",
         1000,
         "D",
         0,
         {30, 60, 90},
         {},
         "G",
         {"09/02/2024", "10/03/2024", "09/04/2024"},
         {334, 333, 333}},
        {"dos decimales",
         "10/01/2024",
         100,
         "D",
         2,
         {30, 60, 90},
         {},
         "G",
         {"09/02/2024", "10/03/2024", "09/04/2024"},
         {33.34, 33.33, 33.33}},
        {"pago unico", "10/01/2024", 1000, "D", 0, {0, 30}, {}, "R", {""}, {1000}},
        {"se cuenta hasta el 0",
         "10/01/2024",
         1000,
         "D",
         0,
         {30, 0, 60},
         {},
         "G",
         {"09/02/2024"},
         {1000}},
        {"fecha con guiones y año corto",
         "10-1-24",
         10,
         "D",
         0,
         {1},
         {},
         "G",
         {"11/01/2024"},
         {10}},
    };
    for (const Factura& f : casos) {
        SCOPED_TRACE(f.nombre);
        ClaseVencimientos c;
        // Clear is called even on a new object, so every case starts from the same cleared state.
        c.Clear();
        c.setFechaFra(QString::fromUtf8(f.fecha));
        c.setImporteFactura(f.importe);
        c.setTipoVencimiento(QString::fromUtf8(f.tipo));
        c.setDecimalesRedondeo(f.decimales);
        for (int v : f.vencimientos)
            c.setVencimiento(v);
        for (int d : f.diasFijos)
            c.setDiaFijo(d);
        c.CalculaVencimiento();
        EXPECT_EQ(c.TipoVto(), QString::fromUtf8(f.tipoVto));
        // ASSERT, not EXPECT, because the loop below indexes f.importes by NumVtos() and would
        // read past the end on a mismatch.
        ASSERT_EQ(c.NumVtos(), int(f.fechas.size()));
        QStringList esperadas;
        for (const char* e : f.fechas)
            esperadas << QString::fromUtf8(e);
        EXPECT_EQ(fechasDe(c), esperadas);
        for (int i = 0; i < c.NumVtos(); ++i)
            EXPECT_DOUBLE_EQ(c.ImpoVto(i + 1), f.importes[size_t(i)]) << i + 1;
    }
}

// Without offsets nothing is produced; index 1 past the end gives an empty date and 0 amounts, not
// the error 9 that index 0 raises.
TEST(Vencimientos, SinVencimientosNoHayResultados) {
    ClaseVencimientos c;
    c.setFechaFra(QStringLiteral("10/01/2024"));
    c.setImporteFactura(1000);
    c.CalculaVencimiento();
    EXPECT_EQ(c.NumVtos(), 0);
    EXPECT_EQ(c.TipoVto(), QString());
    EXPECT_EQ(c.FechaVto(1), QString());
    EXPECT_EQ(c.ImpoVto(1), 0.0);
    EXPECT_EQ(c.EurosVto(1), 0.0);
}

// With "R" the inputs are kept, so after adding 30 the list still begins with 0 and stays "R".
// After Clear, NumVtos is 0 but TipoVto is still "R".
TEST(Vencimientos, EntradasSeBorranTrasCalcularSoloEnG) {
    ClaseVencimientos c;
    c.setFechaFra(QStringLiteral("10/01/2024"));
    c.setImporteFactura(1000);
    c.setVencimiento(0);
    c.CalculaVencimiento();
    ASSERT_EQ(c.TipoVto(), QStringLiteral("R"));
    // "R" leaves the inputs: the offsets go on accumulating until Clear.
    c.setVencimiento(30);
    c.CalculaVencimiento();
    EXPECT_EQ(c.TipoVto(), QStringLiteral("R"));

    c.Clear();
    EXPECT_EQ(c.NumVtos(), 0);
    EXPECT_EQ(c.TipoVto(), QStringLiteral("R")); // Clear leaves the kind of result
    c.setFechaFra(QStringLiteral("10/01/2024"));
    c.setImporteFactura(1000);
    c.setVencimiento(30);
    c.setDiaFijo(20);
    c.CalculaVencimiento();
    EXPECT_EQ(c.FechaVto(1), QStringLiteral("20/02/2024"));
    // "G" cleared the offsets, the fixed days and the date; the amount stays.
    c.CalculaVencimiento();
    // No offsets are left, so the kind is empty while the count stays 1 from the previous
    // calculation.
    EXPECT_EQ(c.TipoVto(), QString());
    EXPECT_EQ(c.NumVtos(), 1); // kept from the last calculation
    EXPECT_EQ(c.FechaVto(1), QString());
    c.setVencimiento(10);
    EXPECT_EQ(numeroDeError([&] { c.CalculaVencimiento(); }), 13); // no invoice date any more
    c.setFechaFra(QStringLiteral("10/01/2024"));
    c.CalculaVencimiento();
    // Payment day 20 was cleared, so the result is only 10/01 plus 10 days, and the amount of 1000
    // has survived the clearing.
    EXPECT_EQ(c.FechaVto(1), QStringLiteral("20/01/2024"));
    EXPECT_DOUBLE_EQ(c.ImpoVto(1), 1000);
}

// No date is set, yet the "R" result from a leading 0 computes; EurosVto converts the amount, so
// 1000 gives 6.01.
TEST(Vencimientos, Euros) {
    ClaseVencimientos c;
    c.setImporteFactura(1000);
    c.setVencimiento(0);
    c.CalculaVencimiento();
    EXPECT_DOUBLE_EQ(c.EurosVto(1), 6.01);
    EXPECT_DOUBLE_EQ(c.ImpoVto(1), 1000);
}

TEST(Vencimientos, ErroresDeLaLlamada) {
    ClaseVencimientos c;
    c.setImporteFactura(10);
    c.setVencimiento(0);
    c.CalculaVencimiento();
    // Indices 0 and -1 are rejected with error 9 by all three getters.
    EXPECT_EQ(numeroDeError([&] { c.FechaVto(0); }), 9);
    EXPECT_EQ(numeroDeError([&] { c.ImpoVto(-1); }), 9);
    EXPECT_EQ(numeroDeError([&] { c.EurosVto(0); }), 9);

    ClaseVencimientos mala;
    mala.setFechaFra(QStringLiteral("no es fecha"));
    mala.setVencimiento(30);
    EXPECT_EQ(numeroDeError([&] { mala.CalculaVencimiento(); }), 13);

    ClaseVencimientos tipo;
    tipo.setFechaFra(QStringLiteral("10/01/2024"));
    tipo.setTipoVencimiento(QStringLiteral("X"));
    tipo.setVencimiento(30);
    // An unknown kind is only required to raise some error, not a particular number.
    EXPECT_NE(numeroDeError([&] { tipo.CalculaVencimiento(); }), 0);

    ClaseVencimientos rango;
    // Out-of-range offsets and payment days fail with error 6 in the setter itself, before any
    // calculation.
    EXPECT_EQ(numeroDeError([&] { rango.setVencimiento(40000); }), 6);
    EXPECT_EQ(numeroDeError([&] { rango.setDiaFijo(QStringLiteral("70000")); }), 6);
}

TEST(Vencimientos, DiaFijoSeLeeComoTexto) {
    const QLocale anterior;
    // Fixes the default locale to US English for the text parsing below; the previous locale is
    // restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Caso {
        QVariant valor;
        const char* esperada; // invoice 01/03/2024 + 1 day, fixed day from the value
    };
    // From the invoice date plus one day, 02/03: "15abc" and " 1 5" read as 15, 2.5 rounds to 2
    // and 3.5 to 4, and empty or non-numeric text reads as 0, which means no payment day.
    const Caso casos[] = {
        {QVariant(QStringLiteral("15abc")), "15/03/2024"},
        {QVariant(QStringLiteral(" 1 5")), "15/03/2024"},
        {QVariant(2.5), "02/03/2024"}, // halves to even
        {QVariant(3.5), "04/03/2024"},
        {QVariant(QStringLiteral("")), "02/03/2024"}, // 0: no payment day
        {QVariant(QStringLiteral("abc")), "02/03/2024"},
    };
    for (const Caso& c : casos) {
        ClaseVencimientos v;
        v.setFechaFra(QStringLiteral("01/03/2024"));
        v.setVencimiento(1);
        v.setDiaFijo(c.valor);
        v.CalculaVencimiento();
        EXPECT_EQ(v.FechaVto(1), QString::fromUtf8(c.esperada)) << c.valor.toString().toStdString();
    }
    QLocale::setDefault(anterior);
}

// The factory for "KoraCClasesDLL.ClaseVencimientos" is a QMetaObject whose newInstance accepts
// calls by name. Setting Vencimiento twice adds both offsets. With "M" and day 5, 60 becomes two
// months, 10/03, then the next day 5, which is 05/04. Half of 1000 is 500, shown as 3.01 by
// EurosVto.
TEST(VencimientosServidor, SeCreaYSeLlamaPorNombre) {
    const QMetaObject* fabrica = nullptr;
    ASSERT_EQ(DllGetClassObject("KoraCClasesDLL.ClaseVencimientos", &fabrica), 0);
    ASSERT_NE(fabrica, nullptr);
    std::unique_ptr<QObject> o(fabrica->newInstance());
    ASSERT_NE(o, nullptr);

    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "Clear"));
    EXPECT_TRUE(o->setProperty("FechaFra", QStringLiteral("10/01/2024")));
    EXPECT_TRUE(o->setProperty("ImporteFactura", 1000.0));
    EXPECT_TRUE(o->setProperty("TipoVencimiento", QStringLiteral("M")));
    EXPECT_TRUE(o->setProperty("Vencimiento", 30));
    EXPECT_TRUE(o->setProperty("Vencimiento", 60));
    EXPECT_TRUE(o->setProperty("DiaFijo", QStringLiteral("5")));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "CalculaVencimiento"));

    int n = 0;
    QString tipo, fecha;
    double importe = 0, euros = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "NumVtos", Q_RETURN_ARG(int, n)));
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "TipoVto", Q_RETURN_ARG(QString, tipo)));
    EXPECT_EQ(tipo, QStringLiteral("G"));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "FechaVto", Q_RETURN_ARG(QString, fecha),
                                          Q_ARG(int, 2)));
    EXPECT_EQ(fecha, QStringLiteral("05/04/2024"));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "ImpoVto", Q_RETURN_ARG(double, importe),
                                          Q_ARG(int, 1)));
    EXPECT_DOUBLE_EQ(importe, 500);
    ASSERT_TRUE(
        QMetaObject::invokeMethod(o.get(), "EurosVto", Q_RETURN_ARG(double, euros), Q_ARG(int, 1)));
    EXPECT_DOUBLE_EQ(euros, 3.01);
    // Calculating does not reset the kind or the decimals, which read back as "M" and the default
    // 0.
    EXPECT_EQ(o->property("TipoVencimiento").toString(), QStringLiteral("M"));
    EXPECT_EQ(o->property("DecimalesRedondeo").toInt(), 0);

    // An error of the call reaches the caller.
    EXPECT_EQ(numeroDeError([&] {
                  // As with the direct call, index 0 raises error 9.
                  QMetaObject::invokeMethod(o.get(), "FechaVto", Q_RETURN_ARG(QString, fecha),
                                            Q_ARG(int, 0));
              }),
              9);
}

TEST(VencimientosServidor, InstanciaImplicitaCompartida) {
    // Every call returns the same object, so state set through one reference is seen through the
    // next call.
    ClaseVencimientos& g = ClaseVencimientos::instanciaGlobal();
    EXPECT_EQ(&g, &ClaseVencimientos::instanciaGlobal());
    // Cleared first because the shared instance may still hold inputs from other code in the same
    // process.
    g.Clear();
    g.setImporteFactura(1000);
    g.setVencimiento(0);
    g.CalculaVencimiento();
    EXPECT_EQ(ClaseVencimientos::instanciaGlobal().NumVtos(), 1);
}
} // namespace
