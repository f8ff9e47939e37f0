#include "conexion.h"
#include "datos/busqueda.h"
#include "errorqvr.h"
#include "esquemaprueba.h"

#include "motores.h"

#include <QSqlQuery>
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

namespace {
// Every row of a search read in pages of n.
QStringList porPaginas(Conexion& c, const QString& tabla, const QString& texto, int n) {
    const ConfigBusqueda cfg = ConfiguracionBusqueda(tabla);
    ConsultaBusqueda q(c, cfg, cfg.campo(0), texto);
    QStringList r;
    for (int vuelta = 0; !q.terminada() && vuelta < 1000; ++vuelta) {
        const QList<QStringList> filas = q.siguientes(n);
        EXPECT_LE(filas.size(), n);
        for (const auto& f : filas)
            r << f[0];
    }
    EXPECT_TRUE(q.terminada());
    EXPECT_TRUE(q.siguientes(n).isEmpty());
    return r;
}
} // namespace

TEST_P(BaseDeBusqueda, PaginasQueCortanEntreNombresIgualesNiRepitenNiPierden) {
    // Names equal in the Spanish order (case ignored) keep the order they were added in, also
    // when a page ends between them; rows without a name come first on a file and last on a
    // server, and only in the list of everything.
    const char* const nombres[] = {"ana", "Bea", "Ana", "ANA", "ana",   "Anabel",
                                   "Ána", "Bea", "BEA", "Ana", "Ana b", "Ana"};
    for (const char* n : nombres)
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {QString::fromUtf8(n)});
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (NULL)");
    c.ejecutar("INSERT INTO CRIADORES (Localidad) VALUES ('Sin nombre')");
    const QStringList anas = {
        "ana", "Ana", "ANA", "ana", "Ana", "Ana", QString::fromUtf8("Ána"), "Ana b", "Anabel"};
    const QStringList beas = {"Bea", "Bea", "BEA"};
    const QStringList sinNombre = {"", ""};
    const QStringList todos =
        GetParam() == MotorPrueba::SQLite ? sinNombre + anas + beas : anas + beas + sinNombre;
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(porPaginas(c, "CRIADORES", "an", n), anas) << "páginas de " << n;
        EXPECT_EQ(porPaginas(c, "CRIADORES", "ANA", n), anas) << "páginas de " << n;
        EXPECT_EQ(porPaginas(c, "CRIADORES", "", n), todos) << "páginas de " << n;
        EXPECT_EQ(porPaginas(c, "CRIADORES", "b", n), beas) << "páginas de " << n;
        EXPECT_EQ(porPaginas(c, "CRIADORES", "ana ", n), QStringList{"Ana b"}) << n;
    }
}

TEST_P(BaseDeBusqueda, LaPaginaRecorreElIndiceSinOrdenarLasCoincidencias) {
    // The plan of a page, first and after a row: the name's index gives both the range of the
    // prefix and the order, with no sort of the matches.
    c.enTransaccion([&] {
        for (int i = 0; i < 3000; ++i)
            c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)",
                       {QStringLiteral("Carmen %1").arg(i * 7919 % 3000)});
    });
    if (GetParam() == MotorPrueba::PostgreSQL)
        c.ejecutar("ANALYZE CRIADORES");
    for (const QString& texto : {QString("carmen 1"), QString()}) {
        const QVariantList posicion = GetParam() == MotorPrueba::SQLite
                                          ? QVariantList{"v", "Carmen 1234", 17}
                                          : QVariantList{"v", "carmen 1234", "Carmen 1234", 17};
        for (const QVariantList& d : {QVariantList{}, posicion}) {
            const QString plan =
                c.planPagina("CRIADORES", {"Nombre"}, "Nombre", texto, d, 60).join('\n');
            SCOPED_TRACE(plan.toStdString());
            EXPECT_TRUE(plan.contains("criadores_nombre", Qt::CaseInsensitive));
            EXPECT_FALSE(plan.contains("TEMP B-TREE", Qt::CaseInsensitive));
            EXPECT_FALSE(plan.contains("Sort", Qt::CaseSensitive));
            EXPECT_FALSE(plan.contains("Seq Scan"));
            // A range of the index, not a walk of all of it.
            EXPECT_TRUE(plan.contains(GetParam() == MotorPrueba::SQLite ? "SEARCH CRIADORES"
                                                                        : "Index Cond"));
        }
    }
    // And the pages read that way are the list as a whole.
    const QStringList todos = porPaginas(c, "CRIADORES", "carmen 1", 100000);
    EXPECT_EQ(porPaginas(c, "CRIADORES", "carmen 1", 37), todos);
    EXPECT_EQ(todos.size(), 1111);
}

// A file has no index of search keys to upgrade: this case is the server's alone.
class BusquedaEnServidor : public BaseDeBusqueda {};
INSTANTIATE_TEST_SUITE_P(Servidor, BusquedaEnServidor, ::testing::Values(MotorPrueba::PostgreSQL),
                         NombreMotor);

TEST_P(BusquedaEnServidor, UnServidorConElIndiceAntiguoRecibeElDelOrdenEntero) {
    // A server database laid when its search index held the key alone gets, on opening, the index
    // of the whole list order in its place; a second opening finds nothing to do.
    c.ejecutar("DROP INDEX criadores_nombre_orden");
    c.ejecutar("CREATE INDEX criadores_nombre_clave ON criadores ((kora_clave(nombre)) COLLATE "
               "\"C\")");
    auto indices = [](Conexion& con) {
        QSqlQuery q = con.ejecutar("SELECT indexname FROM pg_indexes WHERE tablename = "
                                   "'criadores' ORDER BY indexname");
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    ASSERT_FALSE(indices(c).contains("criadores_nombre_orden"));
    for (int vez = 0; vez < 2; ++vez) {
        Conexion otra;
        base.abrir(otra);
        const QStringList hay = indices(otra);
        EXPECT_TRUE(hay.contains("criadores_nombre_orden")) << hay.join(' ').toStdString();
        EXPECT_FALSE(hay.contains("criadores_nombre_clave")) << hay.join(' ').toStdString();
    }
}
