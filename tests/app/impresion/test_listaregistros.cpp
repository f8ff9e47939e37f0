// The print run's list of breeders and its marks apart from the window, and the format store's
// pages and neighbours, on both engines: a list read a page at a time is the whole list in the
// list's order, "Marcar Todos" gives the run every breeder in that order (less those unmarked
// since), and the designer's record bar walks the formats without reading them all.

#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "motores.h"
#include "utilidades.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Breeders inserted out of order, three sharing a name in two spellings, one without a name.
constexpr int Criadores = 450;

class ListaDeCriadores : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        KORA_EXIGIR_MOTOR(base);
        base.abrir(c);
        c.empezarTransaccion();
        for (int k = 0; k < Criadores; ++k) {
            const int i = (k * 7) % Criadores; // 7 and 450 share no factor: each i once
            c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                       {QStringLiteral("Criador %1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("L%1").arg(i)});
        }
        for (const char* n : {"Ana", "ana", "Ana"})
            ids << c.insertar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, 'Mismo')",
                              {QString::fromUtf8(n)});
        c.confirmar();
    }
    // The names in the list's order: the three of one name first, in the order they were added,
    // then the numbered ones.
    static QStringList esperados() {
        QStringList r{"Ana", "ana", "Ana"};
        for (int i = 0; i < Criadores; ++i)
            r << QStringLiteral("Criador %1").arg(i, 3, 10, QLatin1Char('0'));
        return r;
    }
    static QStringList textos(const ListaRegistros& l) {
        QStringList r;
        for (int i = 0; i < l.rowCount(); ++i)
            r << l.texto(i);
        return r;
    }
    // What a run of that request prints, record by record.
    QStringList impresos(const PedidoEtiquetas& p) {
        TrabajoEtiquetas t(c, QString(), p);
        QStringList r;
        for (int i = 0; i < t.registros(); ++i)
            r << t.nombreRegistro(i);
        return r;
    }
    PedidoEtiquetas pedido(const ListaRegistros& l) {
        PedidoEtiquetas p;
        p.codigo = QStringLiteral("A1");
        l.completarPedido(p);
        return p;
    }
    BaseDeMotor base{GetParam()};
    Conexion c;
    QList<qint64> ids;
};
KORA_AMBOS_MOTORES(ListaDeCriadores);

TEST_P(ListaDeCriadores, SeLeePorPaginasEnElOrdenDeLaLista) {
    ListaRegistros l;
    l.usarCriadores(c);
    // The first page only, until the view asks for more.
    EXPECT_EQ(l.rowCount(), ListaRegistros::Pagina);
    EXPECT_TRUE(l.canFetchMore());
    EXPECT_EQ(l.texto(0), "Ana");
    EXPECT_EQ(l.clave(0), ids[0]);
    EXPECT_EQ(l.clave(1), ids[1]);
    EXPECT_EQ(l.clave(2), ids[2]);
    QSignalSpy nuevas(&l, &QAbstractItemModel::rowsInserted);
    while (l.canFetchMore())
        l.fetchMore();
    EXPECT_EQ(nuevas.size(), 2); // 200 + 200 + 53
    EXPECT_TRUE(l.completa());
    EXPECT_EQ(textos(l), esperados());
    EXPECT_FALSE(l.cargarMas(10));
    EXPECT_EQ(l.data(l.index(3), Qt::DisplayRole).toString(), "Criador 000");
    EXPECT_EQ(l.data(l.index(3), ListaRegistros::RolClave).toLongLong(), l.clave(3));
}

TEST_P(ListaDeCriadores, MarcasSueltasVanEnElOrdenDeLaLista) {
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    ListaRegistros l;
    l.usarCriadores(c);
    EXPECT_FALSE(l.algunaMarcada());
    l.cargarMas(ListaRegistros::Pagina);
    // Marked from the end backwards: the run still takes them in list order.
    QSignalSpy cambios(&l, &QAbstractItemModel::dataChanged);
    for (int fila : {390, 1, 0, 2})
        l.marcar(fila, true);
    l.alternar(0); // unmarked again
    EXPECT_EQ(cambios.size(), 5);
    EXPECT_TRUE(l.algunaMarcada());
    EXPECT_FALSE(l.marcada(0));
    EXPECT_TRUE(l.data(l.index(390), ListaRegistros::RolMarcada).toBool());
    const PedidoEtiquetas p = pedido(l);
    EXPECT_FALSE(p.todos);
    EXPECT_EQ(p.nombres, (QStringList{"ana", "Ana", "Criador 387"}));
    EXPECT_EQ(p.filas.mid(0, 2), (QList<qint64>{ids[1], ids[2]}));
    // Each of a shared name prints her own, in that order.
    EXPECT_EQ(impresos(p), p.nombres);
    l.desmarcarTodas();
    EXPECT_FALSE(l.algunaMarcada());
}

// A stretch of entries marked or unmarked at once, given either way round, with one change told
// to the view; after "Marcar Todos" an unmarked stretch is left out of the run.
TEST_P(ListaDeCriadores, UnTramoSeMarcaDeUnaVez) {
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    ListaRegistros l;
    l.usarCriadores(c);
    QSignalSpy cambios(&l, &QAbstractItemModel::dataChanged);
    l.marcarTramo(6, 3, true);
    EXPECT_EQ(cambios.size(), 1);
    l.marcarTramo(4, 4, false);
    EXPECT_EQ(pedido(l).nombres, (QStringList{"Criador 000", "Criador 002", "Criador 003"}));
    // Past the end of what is read: only the entries there are.
    l.marcarTramo(l.rowCount() - 1, l.rowCount() + 50, true);
    EXPECT_EQ(pedido(l).nombres.size(), 4);
    l.marcarTodas();
    l.marcarTramo(3, 102, false);
    const PedidoEtiquetas p = pedido(l);
    EXPECT_TRUE(p.todos);
    EXPECT_EQ(p.excluidas.size(), 100);
    const QStringList todos = impresos(p);
    ASSERT_EQ(todos.size(), Criadores + 3 - 100);
    EXPECT_EQ(todos.mid(2, 2), (QStringList{"Ana", "Criador 100"}));
}

TEST_P(ListaDeCriadores, MarcarTodosImprimeTodosEnOrdenSinLeerLaLista) {
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    ListaRegistros l;
    l.usarCriadores(c);
    l.marcarTodas();
    // Every breeder, those the list has not read yet too, without a name list.
    EXPECT_EQ(l.rowCount(), ListaRegistros::Pagina);
    EXPECT_TRUE(l.marcada(ListaRegistros::Pagina - 1));
    PedidoEtiquetas p = pedido(l);
    EXPECT_TRUE(p.todos);
    EXPECT_TRUE(p.nombres.isEmpty());
    EXPECT_TRUE(p.excluidas.isEmpty());
    EXPECT_EQ(impresos(p), esperados());
    // Two unmarked afterwards: every other one, still in order.
    l.marcar(1, false);
    l.cargarMas(ListaRegistros::Pagina);
    EXPECT_TRUE(l.marcada(300)); // read after "Marcar Todos": marked too
    l.alternar(300);
    p = pedido(l);
    EXPECT_EQ(p.excluidas, (QSet<qint64>{ids[1], l.clave(300)}));
    QStringList resto = esperados();
    resto.removeAt(300);
    resto.removeAt(1);
    EXPECT_EQ(impresos(p), resto);
    // "Desmarcar Todos" empties it whatever was read.
    l.desmarcarTodas();
    EXPECT_FALSE(l.algunaMarcada());
    p = pedido(l);
    EXPECT_FALSE(p.todos);
    EXPECT_TRUE(p.excluidas.isEmpty());
    EXPECT_TRUE(p.nombres.isEmpty());
}

TEST_P(ListaDeCriadores, TodosDesmarcadosUnoAUnoNoEsNinguno) {
    ListaRegistros l;
    l.usarCriadores(c);
    while (l.canFetchMore())
        l.fetchMore();
    l.marcarTodas();
    for (int i = 0; i < l.rowCount(); ++i)
        l.alternar(i);
    EXPECT_FALSE(l.algunaMarcada());
    l.marcar(5, true);
    EXPECT_TRUE(l.algunaMarcada());
}

TEST_P(ListaDeCriadores, SinTablaOHojaNoLeeLaBase) {
    ListaRegistros l;
    l.usarCriadores(c);
    l.vaciar();
    EXPECT_EQ(l.rowCount(), 0);
    EXPECT_FALSE(l.canFetchMore());
    l.marcarTodas();
    PedidoEtiquetas p;
    l.completarPedido(p);
    EXPECT_FALSE(p.todos);
    // A sheet: every row at once; "Marcar Todos" less one gives the others' numbers.
    auto hoja = std::make_shared<TablaHoja>();
    hoja->columnas = QStringList{"Nombre"};
    for (int i = 0; i < 5; ++i) {
        hoja->filas.push_back({QStringLiteral("Fila %1").arg(i)});
        hoja->numeros.push_back(i + 2);
    }
    l.usarHoja(hoja);
    EXPECT_TRUE(l.deHoja());
    EXPECT_EQ(l.rowCount(), 5);
    EXPECT_FALSE(l.canFetchMore());
    EXPECT_EQ(l.texto(4), "Fila 4");
    l.marcarTodas();
    l.alternar(2);
    PedidoEtiquetas h;
    l.completarPedido(h);
    EXPECT_EQ(h.hoja, hoja);
    EXPECT_EQ(h.registrosHoja, (QList<int>{0, 1, 3, 4}));
    l.desmarcarTodas();
    l.marcar(3, true);
    l.marcar(1, true);
    PedidoEtiquetas s;
    l.completarPedido(s);
    EXPECT_EQ(s.registrosHoja, (QList<int>{1, 3}));
}

// The format store a page at a time, and its neighbours for the designer's record bar.
class FormatosPorPaginas : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        KORA_EXIGIR_MOTOR(base);
        base.abrir(c);
        AlmacenEtiquetas a(c);
        for (const char* codigo : {"b2", "A1", "C3", "Ñ1", "N9", "a2"})
            a.grabar(FormatoDePrueba(QString::fromUtf8(codigo)), {});
    }
    BaseDeMotor base{GetParam()};
    Conexion c;
};
KORA_AMBOS_MOTORES(FormatosPorPaginas);

TEST_P(FormatosPorPaginas, LasPaginasSonLaListaEntera) {
    AlmacenEtiquetas a(c);
    QStringList todos;
    for (const FormatoEtiqueta& f : a.listar())
        todos << f.Codigo;
    EXPECT_EQ(todos, QString::fromUtf8("A1 a2 b2 C3 N9 Ñ1").split(' '));
    for (int n : {1, 4, 6, 50}) {
        QStringList porPaginas;
        AlmacenEtiquetas::PaginaFormatos p;
        int paginas = 0;
        do {
            p = a.listarPagina(p.posicion, n);
            for (const FormatoEtiqueta& f : p.formatos)
                porPaginas << f.Codigo;
            ASSERT_LT(++paginas, 10);
        } while (!p.ultima);
        EXPECT_EQ(porPaginas, todos) << n;
    }
    const FormatoEtiqueta f = a.listarPagina({}, 1).formatos.value(0);
    EXPECT_EQ(f.Ncolumnas, FormatoDePrueba("A1").Ncolumnas);
    EXPECT_DOUBLE_EQ(f.AnchoEtiqueta, FormatoDePrueba("A1").AnchoEtiqueta);
}

TEST_P(FormatosPorPaginas, VecinosEnOrdenDeCodigo) {
    using V = AlmacenEtiquetas::Vecino;
    AlmacenEtiquetas a(c);
    EXPECT_TRUE(a.hayFormatos());
    EXPECT_EQ(a.codigoVecino({}, V::Primero).value_or("-"), "A1");
    EXPECT_EQ(a.codigoVecino({}, V::Ultimo).value_or("-"), QString::fromUtf8("Ñ1"));
    const struct {
        const char* desde;
        V cual;
        const char* esperado; // "-": none
    } casos[] = {
        {"A1", V::Siguiente, "a2"}, {"a2", V::Siguiente, "b2"}, {"B2", V::Siguiente, "C3"},
        {"N9", V::Siguiente, "Ñ1"}, {"Ñ1", V::Siguiente, "-"},  {"A1", V::Anterior, "-"},
        {"C3", V::Anterior, "b2"},  {"Ñ1", V::Anterior, "N9"},  {"B", V::Siguiente, "b2"},
        {"", V::Siguiente, "A1"},   {"", V::Anterior, "-"},     {"zz", V::Anterior, "Ñ1"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(a.codigoVecino(QString::fromUtf8(k.desde), k.cual).value_or("-"),
                  QString::fromUtf8(k.esperado))
            << k.desde << " " << static_cast<int>(k.cual);
    for (const char* codigo : {"b2", "A1", "C3", "Ñ1", "N9", "a2"})
        a.borrar(QString::fromUtf8(codigo));
    EXPECT_FALSE(a.hayFormatos());
    EXPECT_FALSE(a.codigoVecino({}, V::Primero));
}
} // namespace
