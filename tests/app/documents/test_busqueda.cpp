#include "conexion.h"
#include "datos/busqueda.h"
#include "errorqvr.h"
#include "esquemaprueba.h"

#include "motores.h"

#include <gtest/gtest.h>

namespace {
// Runs on both engines: the search list must answer the same on a file and on a server.
class BaseDeBusqueda : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        KORA_EXIGIR_MOTOR(base);
        base.abrir(c);
        for (const char* n : {"Canario", "cardenal", "Agapornis", "Calopsita", "Diamante", "Ca'n",
                              "Ca%ro", "Cañón", "Cóndor"})
            c.ejecutar("INSERT INTO AVES (Nombre) VALUES (?)", {QString::fromUtf8(n)});
        c.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('B1', 'Sobres')");
        c.ejecutar(
            "INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('A2', 'Sobrantes')");
        c.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('C3', 'Jaulas')");
    }
    QStringList primeraColumna(const QString& tabla, int opcion, const QString& texto) {
        const ConfigBusqueda cfg = ConfiguracionBusqueda(tabla);
        ConsultaBusqueda q(c, cfg, cfg.campo(opcion), texto);
        QStringList r;
        for (const auto& fila : q.siguientes(1000))
            r << fila[0];
        EXPECT_TRUE(q.siguientes(10).isEmpty());
        EXPECT_TRUE(q.terminada());
        return r;
    }
    BaseDeMotor base{GetParam()};
    Conexion c;
};
} // namespace

KORA_AMBOS_MOTORES(BaseDeBusqueda);

TEST_P(BaseDeBusqueda, PrefijoEnEspanolOrdenadoPorElCampo) {
    EXPECT_EQ(primeraColumna("AVES", 0, "Ca"),
              (QStringList{"Ca%ro", "Ca'n", "Calopsita", "Canario", QString::fromUtf8("Cañón"),
                           "cardenal"}));
    EXPECT_EQ(primeraColumna("AVES", 0, "").size(), 9);
    EXPECT_EQ(primeraColumna("AVES", 0, "CÓ"), QStringList{QString::fromUtf8("Cóndor")});
}

TEST_P(BaseDeBusqueda, ApostrofeYPorcientoSeBuscanTalCual) {
    EXPECT_EQ(primeraColumna("AVES", 0, "Ca'"), QStringList{"Ca'n"});
    EXPECT_EQ(primeraColumna("AVES", 0, "Ca%"), QStringList{"Ca%ro"});
    EXPECT_EQ(primeraColumna("AVES", 0, "x' OR '1'='1"), QStringList{});
}

TEST_P(BaseDeBusqueda, FormatosFiltranPorDescripcionYDevuelvenElCodigo) {
    // Option 1 filters and orders on Descripcion; the first column is still the Codigo.
    EXPECT_EQ(primeraColumna("CABECERAETIQUETAS", 1, "Sob"), (QStringList{"A2", "B1"}));
    EXPECT_EQ(primeraColumna("CABECERAETIQUETAS", 0, ""), (QStringList{"A2", "B1", "C3"}));
    const ConfigBusqueda cfg = ConfiguracionBusqueda("CABECERAETIQUETAS");
    EXPECT_EQ(cfg.NumCar, "035010");
    EXPECT_EQ(cfg.NumCol, 2);
}

TEST_P(BaseDeBusqueda, TablasYCamposQueNoSonDeLaLista) {
    EXPECT_THROW(ConfiguracionBusqueda("CRIADORES; DROP TABLE AVES"), ErrorQVR);
    const ConfigBusqueda cfg = ConfiguracionBusqueda("AVES");
    EXPECT_THROW(ConsultaBusqueda(c, cfg, "Nombre) --", ""), ErrorQVR);
}

TEST_P(BaseDeBusqueda, LeePorTandas) {
    const ConfigBusqueda cfg = ConfiguracionBusqueda("AVES");
    ConsultaBusqueda q(c, cfg, "Nombre", "");
    EXPECT_EQ(q.siguientes(4).size(), 4);
    EXPECT_FALSE(q.terminada());
    EXPECT_EQ(q.siguientes(4).size(), 4);
    EXPECT_EQ(q.siguientes(4).size(), 1);
    EXPECT_TRUE(q.terminada());
}

TEST_P(BaseDeBusqueda, PrefijoSinTildesNiMayusculasEncuentraLosNombresAcentuados) {
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {QString::fromUtf8("María Núñez")});
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {QString::fromUtf8("Mario Ruiz")});
    const struct {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {"maria", {QString::fromUtf8("María Núñez")}},
        {"MARÍA", {QString::fromUtf8("María Núñez")}},
        {"mari", {QString::fromUtf8("María Núñez"), "Mario Ruiz"}},
        {"maria nun", {}}, // ñ stays its own letter
        {"maria nuñ", {QString::fromUtf8("María Núñez")}},
        {"mar_a", {}}, // "_" and "%" are characters, not wildcards
        {"%", {}},
    };
    for (const auto& k : casos)
        EXPECT_EQ(primeraColumna("CRIADORES", 0, QString::fromUtf8(k.texto)), k.esperado)
            << k.texto;
}

TEST_P(BaseDeBusqueda, PrefijoTanLargoComoElNombreLoEncuentra) {
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES ('Ana')");
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES ('Ana Belén')");
    const struct {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {"An", {"Ana", QString::fromUtf8("Ana Belén")}},
        {"Ana", {"Ana", QString::fromUtf8("Ana Belén")}},
        {"ANÁ", {"Ana", QString::fromUtf8("Ana Belén")}},
        {"Ana ", {QString::fromUtf8("Ana Belén")}},
        {"ana belen", {QString::fromUtf8("Ana Belén")}},
        {"Ana Belén ", {}},
        {"Anas", {}},
    };
    for (const auto& k : casos)
        EXPECT_EQ(primeraColumna("CRIADORES", 0, QString::fromUtf8(k.texto)), k.esperado)
            << k.texto;
}
