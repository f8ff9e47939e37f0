// The record forms' model without a window, on both engines, with two connections acting as two
// workstations on one database.
#include "conexion.h"
#include "datos/conflicto.h"
#include "documents/modeloficha.h"
#include "mensajes.h"
#include "motores.h"

#include <QApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The nine fields the forms load and save for CRIADORES, in this order; index 3 is Localidad and
// index 7 is Ncriador, which criador and the value checks below rely on.
const QStringList CamposCriador = {"Nombre", "Domicilio", "Numero",   "Localidad", "Provincia",
                                   "Dni",    "Telefono",  "Ncriador", "Cpostal"};

// SetUp opens both connections on the same base, so a ModeloFicha built on puestoB meets rows
// written through puestoA as another workstation's.
class Ficha : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        KORA_EXIGIR_MOTOR(base);
        base.abrir(puestoA);
        base.abrir(puestoB);
    }
    // Builds a full row of nine values in which only Nombre and Localidad are set; the other seven
    // stay null QStrings.
    static QStringList criador(const QString& nombre, const QString& localidad) {
        QStringList v(CamposCriador.size());
        v[0] = nombre;
        v[3] = localidad;
        return v;
    }
    // Every stored breeder as "Nombre|Localidad", in name order.
    QStringList filas() {
        QSqlQuery q =
            puestoA.ejecutar("SELECT Nombre, Localidad FROM CRIADORES ORDER BY Nombre, Localidad");
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + "|" + q.value(1).toString();
        return r;
    }
    // Member initialisers run before SetUp, so base already holds this instantiation's engine when
    // SetUp opens the connections.
    BaseDeMotor base{GetParam()};
    Conexion puestoA, puestoB;
};

} // namespace

KORA_AMBOS_MOTORES(Ficha);

// One workstation on its own: search ignores case, and the apostrophe goes through unchanged; an
// unfound name plus grabar adds a row, a found one plus grabar rewrites it, and borrar deletes it,
// all with no message box.
TEST_P(Ficha, BuscaConReglasEspanolasAnadeReescribeYBorra) {
    MensajesGrabadora g;
    ModeloFicha f(puestoA, "CRIADORES", CamposCriador, "Datos Destinatario");
    EXPECT_TRUE(f.vacia());
    EXPECT_FALSE(f.buscar("Ana O'Hara"));
    EXPECT_TRUE(f.grabar(criador("Ana O'Hara", "Cuenca")));
    EXPECT_FALSE(f.vacia());
    ASSERT_TRUE(f.buscar("ana o'hara"));
    EXPECT_EQ(f.consultado(), "Ana O'Hara");
    EXPECT_EQ(f.valores().value(3).toString(), "Cuenca");
    // Ncriador was never given, so the reloaded record keeps it null rather than empty.
    EXPECT_TRUE(f.valores().value(7).isNull());
    EXPECT_FALSE(f.buscar(QString::fromUtf8("Ána O'Hara"))); // accents count, as in the order
    ASSERT_TRUE(f.buscar("ANA O'HARA"));
    EXPECT_TRUE(f.grabar(criador("Ana O'Hara", "Toledo")));
    EXPECT_TRUE(f.grabar(criador("Ana O'Hara", "Teruel"))); // a second save of one's own change
    EXPECT_EQ(filas(), QStringList{"Ana O'Hara|Teruel"});
    EXPECT_TRUE(f.borrar());
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_P(Ficha, LaSegundaGrabacionDeOtroPuestoPreguntaAntesDeSobrescribir) {
    puestoA.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Ana', 'Cuenca')");
    const struct {
        Mensajes::Respuesta respuesta;
        bool grabado;
        const char* queda;
    } casos[] = {{Mensajes::No, false, "Ana|Toledo"}, {Mensajes::Si, true, "Ana|Soria"}};
    for (const auto& k : casos) {
        ModeloFicha a(puestoA, "CRIADORES", CamposCriador, "Datos Destinatario");
        ModeloFicha b(puestoB, "CRIADORES", CamposCriador, "Datos Destinatario");
        ASSERT_TRUE(a.buscar("Ana"));
        // Both models load Ana before either saves, so b keeps the version it read before a's
        // change.
        ASSERT_TRUE(b.buscar("Ana"));
        MensajesGrabadora g;
        EXPECT_TRUE(a.grabar(criador("Ana", "Toledo")));
        EXPECT_TRUE(g.mostrados.isEmpty());
        g.respuestas = {k.respuesta};
        // b's loaded version is now stale: exactly one question appears, and grabar returns its
        // answer.
        EXPECT_EQ(b.grabar(criador("Ana", "Soria")), k.grabado);
        ASSERT_EQ(g.mostrados.size(), 1);
        // The question shows what the other workstation stored.
        EXPECT_TRUE(g.mostrados[0].texto.startsWith(
            QString::fromUtf8("El registro ha sido modificado en otro puesto. ¿Sobrescribir?")))
            << g.mostrados[0].texto.toStdString();
        EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("Localidad: «Toledo»")))
            << g.mostrados[0].texto.toStdString();
        EXPECT_EQ(g.mostrados[0].titulo, "Datos Destinatario");
        EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
        EXPECT_EQ(filas(), QStringList{k.queda});
        // Whoever saved last, a further save of the same workstation goes through unasked
        // only once it has seen (or chosen to go over) the other's change.
        if (k.grabado) {
            EXPECT_TRUE(b.grabar(criador("Ana", "Soria")));
            EXPECT_EQ(g.mostrados.size(), 1);
        }
        // Puts the row back to Cuenca, so the next case starts as this one did.
        puestoA.ejecutar("UPDATE CRIADORES SET Localidad = 'Cuenca'");
    }
}

TEST_P(Ficha, DosPuestosAnadenElMismoNombreYQuedaUnaFila) {
    ModeloFicha a(puestoA, "CRIADORES", CamposCriador, "Datos Destinatario");
    ModeloFicha b(puestoB, "CRIADORES", CamposCriador, "Datos Destinatario");
    EXPECT_FALSE(a.buscar("Nuevo"));
    EXPECT_FALSE(b.buscar("nuevo"));
    MensajesGrabadora g;
    EXPECT_TRUE(a.grabar(criador("Nuevo", "Avila")));
    g.respuestas = {Mensajes::No};
    // b's add meets a's row under the same name, matched without regard to case, and becomes the
    // overwrite question; with No, a's row stays.
    EXPECT_FALSE(b.grabar(criador("nuevo", "Lugo")));
    ASSERT_EQ(g.mostrados.size(), 1); // a question, no error box
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Pregunta);
    EXPECT_EQ(filas(), QStringList{"Nuevo|Avila"});
    g.respuestas = {Mensajes::Si};
    EXPECT_TRUE(b.grabar(criador("nuevo", "Lugo")));
    // With Si the row is rewritten, not duplicated: one row, with b's spelling of the name and b's
    // Localidad.
    EXPECT_EQ(filas(), QStringList{"nuevo|Lugo"});
}

TEST_P(Ficha, DosPuestosAnadenALaVezYQuedaUnaFila) {
    // Two workstations really at once, each on its own thread and connection: the second add
    // waits for the first and then finds the name (answered "no": nothing is gone over).
    class Contestador : public Mensajes {
    public:
        using Mensajes::mostrar;
        // Answers No to every box and counts them; the counter is atomic because both threads can
        // ask at once.
        Respuesta mostrar(const QString&, const QString&, Icono, Botones, int) override {
            preguntas.fetchAndAddRelaxed(1);
            return No;
        }
        QAtomicInt preguntas;
    } contestador;
    // Installed for the whole process, so boxes raised on either thread reach it; the previous one
    // is put back after both threads end.
    Mensajes* antes = Mensajes::instalar(&contestador);
    std::atomic<int> grabados{0}, fallos{0};
    // Each call makes an unstarted thread with its own Conexion and model on base, adding Criador
    // 0 to Criador 19 under its own Localidad; localidad is copied in, everything else is shared
    // by reference.
    auto puesto = [&](const QString& localidad) {
        return QThread::create([&, localidad] {
            try {
                Conexion c;
                base.abrir(c);
                ModeloFicha f(c, "CRIADORES", CamposCriador, "Datos Destinatario");
                for (int i = 0; i < 20; ++i) {
                    const QString nombre = QStringLiteral("Criador %1").arg(i);
                    // An add counts only when the name was not found and grabar returned true, so
                    // each name can count for one thread at most.
                    if (!f.buscar(nombre) && f.grabar(criador(nombre, localidad)))
                        ++grabados;
                }
            } catch (const std::exception&) {
                // An exception inside the thread is counted here rather than escaping the thread
                // function.
                ++fallos;
            }
        });
    };
    std::unique_ptr<QThread> t1(puesto("Avila")), t2(puesto("Lugo"));
    t1->start();
    t2->start();
    t1->wait();
    t2->wait();
    Mensajes::instalar(antes);
    EXPECT_EQ(fallos.load(), 0);
    QSqlQuery q = puestoA.ejecutar("SELECT count(*), count(DISTINCT Nombre) FROM CRIADORES");
    ASSERT_TRUE(q.next());
    // 20 rows and 20 distinct names mean no name was stored twice; grabados being 20 means each
    // name counted exactly once across both threads.
    EXPECT_EQ(q.value(0).toInt(), 20);
    EXPECT_EQ(q.value(1).toInt(), 20);
    EXPECT_EQ(grabados.load(), 20);
}

TEST_P(Ficha, GrabarUnRegistroBorradoEnOtroPuestoLoDice) {
    for (const auto respuesta : {Mensajes::No, Mensajes::Si}) {
        puestoA.ejecutar("DELETE FROM CRIADORES");
        puestoA.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Ana', 'Cuenca')");
        ModeloFicha a(puestoA, "CRIADORES", CamposCriador, "Datos Destinatario");
        ModeloFicha b(puestoB, "CRIADORES", CamposCriador, "Datos Destinatario");
        ASSERT_TRUE(a.buscar("Ana"));
        ASSERT_TRUE(b.buscar("Ana"));
        // b deletes the row that a still holds loaded.
        EXPECT_TRUE(b.borrar());
        MensajesGrabadora g;
        g.respuestas = {respuesta};
        // a's save becomes the deleted-record question: No returns false and leaves the table
        // empty, Si returns true and writes the record again.
        EXPECT_EQ(a.grabar(criador("Ana", "Toledo")), respuesta == Mensajes::Si);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].texto,
                  QString::fromUtf8("El registro ha sido borrado en otro puesto. ¿Grabarlo de "
                                    "nuevo?"));
        EXPECT_EQ(filas(), respuesta == Mensajes::Si ? QStringList{"Ana|Toledo"} : QStringList{});
    }
}

TEST_P(Ficha, AvesSinVersionTambienNotanElBorrado) {
    // AVES models use the single field Nombre and their own title, which the question must carry.
    ModeloFicha a(puestoA, "AVES", {"Nombre"}, "Datos Aves");
    ModeloFicha b(puestoB, "AVES", {"Nombre"}, "Datos Aves");
    MensajesGrabadora g;
    EXPECT_TRUE(a.grabar({"Canario"}));
    ASSERT_TRUE(b.buscar("CANARIO"));
    EXPECT_TRUE(a.borrar());
    g.respuestas = {Mensajes::No};
    EXPECT_FALSE(b.grabar({"Canario"}));
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Datos Aves");
    // Nothing was written back, so a still reads as vacia after its borrar.
    EXPECT_TRUE(a.vacia());
}

// The question about another workstation's change, as a user meets it: a real message box
// answered with Enter keeps the other change (No is the default), with or without the other
// version shown; the question about a deleted record keeps Yes as its default.
TEST(Conflicto, EnterEnLaPreguntaNoSobrescribe) {
    // A changed record with the other version's text, one without it, and a deleted record;
    // esperado is what Enter answers.
    const struct {
        QString otraVersion;
        bool borrado;
        bool esperado;
    } casos[] = {{QString::fromUtf8("Localidad: «Soria»"), false, false},
                 {QString(), false, false},
                 {QString(), true, true}};
    // The real message box, not the test main's guard against unexpected questions.
    MensajesQt qt;
    Mensajes* antes = Mensajes::instalar(&qt);
    for (const auto& c : casos) {
        QString visto;
        // Sobrescribir blocks in the box's own event loop, so a timer polls every 10 ms until a
        // modal QMessageBox is active, then stops itself, keeps the text and presses Return.
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            reloj.stop();
            visto = caja->text();
            QTest::keyClick(caja, Qt::Key_Return);
        });
        reloj.start(10);
        EXPECT_EQ(Conflicto::Sobrescribir("Datos Destinatario", c.otraVersion, c.borrado),
                  c.esperado)
            << visto.toStdString();
        // When the other version is given, its text must be in the box the user saw.
        EXPECT_TRUE(visto.contains(c.otraVersion)) << visto.toStdString();
    }
    Mensajes::instalar(antes);
}
