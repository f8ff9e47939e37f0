// Numbered variables of a label run: prefix, suffix and width kept, the step, what is refused,
// and the command line's "INICIO[,PASO]".

#include "labels/modelo/numeracion.h"

#include <gtest/gtest.h>

TEST(Numeracion, ValoresDeCadaEtiqueta) {
    struct Caso {
        const char* inicio;
        qint64 paso;
        qint64 etiqueta;
        const char* valor;
    };
    const Caso casos[] = {
        {"A-0099", 1, 0, "A-0099"},
        {"A-0099", 1, 1, "A-0100"},
        {"A-0099", 1, 22, "A-0121"},
        {"ANILLA 7", 1, 1, "ANILLA 8"},
        {"ANILLA 7", 1, 3, "ANILLA 10"},
        {"0999", 1, 1, "1000"},                 // one more digit when it no longer fits
        {"E-12-0005/ES", 5, 2, "E-12-0015/ES"}, // the last digits, the rest kept as typed
        {"7", 10, 3, "37"},
        {"Nº 001 ñ", 2, 4, "Nº 009 ñ"},
        {"982000123456789", 1, 1, "982000123456790"}, // a 15-digit microchip number
        {"A-0099", 1, -5, "A-0099"},                  // never before the first
    };
    for (const Caso& c : casos) {
        QString error;
        const auto n = Numeracion::crear(QString::fromUtf8(c.inicio), c.paso, &error);
        ASSERT_TRUE(n) << c.inicio << " " << error.toStdString();
        EXPECT_EQ(n->valor(c.etiqueta), QString::fromUtf8(c.valor))
            << c.inicio << " +" << c.etiqueta;
        EXPECT_EQ(error, "");
    }
}

TEST(Numeracion, RechazosConSuMotivo) {
    struct Caso {
        const char* inicio;
        qint64 paso;
        const char* motivo;
    };
    const Caso casos[] = {
        {"ANILLA", 1, "no tiene ninguna cifra"}, {"", 1, "no tiene ninguna cifra"},
        {"A-0099", 0, "de 1 a 1000000"},         {"A-0099", -1, "de 1 a 1000000"},
        {"A-0099", 1000001, "de 1 a 1000000"},   {"1234567890123456", 1, "más de 15 cifras"},
    };
    for (const Caso& c : casos) {
        QString error;
        EXPECT_FALSE(Numeracion::crear(QString::fromUtf8(c.inicio), c.paso, &error)) << c.inicio;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
    }
}

TEST(Numeracion, InicioYPasoDeLaLineaDeOrdenes) {
    struct Caso {
        const char* texto;
        const char* segundo; // value of the second label, "" when refused
    };
    const Caso casos[] = {
        {"A-0099", "A-0100"}, {"A-0099,2", "A-0101"}, {"ANILLA 7, 10", "ANILLA 17"},
        {"1,5,3", "1,8"}, // the step after the last comma
        {"ANILLA", ""},       {"A-0099,x", ""},       {"A-0099,0", ""},
    };
    for (const Caso& c : casos) {
        QString error;
        const auto n = Numeracion::leer(QString::fromUtf8(c.texto), &error);
        if (*c.segundo == 0) {
            EXPECT_FALSE(n) << c.texto;
            EXPECT_FALSE(error.isEmpty());
        } else {
            ASSERT_TRUE(n) << c.texto << error.toStdString();
            EXPECT_EQ(n->valor(1), QString::fromUtf8(c.segundo)) << c.texto;
        }
    }
}
