// A lost database server: reported once in Spanish, the window stays usable and keeps what was
// typed, nothing is half-written, and the next opening (the next activation) reconnects.
#include "conexion.h"
#include "datos/basedatos.h"
#include "documents/datoscriador.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "motores.h"
#include "shell/buscar.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// What a restart of the server or a cut network does to the program's session.
void cortar(const Conexion::Servidor& s) {
    ASSERT_TRUE(BaseDeMotor::administrar(
        QStringLiteral(
            "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = "
            "'%1' AND pid <> pg_backend_pid()")
            .arg(s.base)));
}
int filas(const BaseDeMotor& base) {
    Conexion c;
    base.abrir(c);
    QSqlQuery q = c.ejecutar("SELECT count(*) FROM CRIADORES");
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

TEST(ServidorPerdido, NadaQuedaAMediasYLaConexionSeAvisaPerdida) {
    BaseDeMotor base(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(base);
    Conexion c;
    base.abrir(c);
    c.empezarTransaccion();
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {"Ana"});
    cortar(base.servidor());
    try {
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {"Luis"});
        ADD_FAILURE() << "la orden no falla";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ConexionPerdida);
        EXPECT_TRUE(e.descripcion.contains(QString::fromUtf8("Se ha perdido la conexión")))
            << e.what();
    }
    EXPECT_TRUE(c.perdida());
    EXPECT_NO_THROW(c.deshacer());
    EXPECT_EQ(filas(base), 0); // the server kept nothing of the transaction
    // Further calls fail at once, with the same number, until the connection opens again.
    EXPECT_THROW(c.ejecutar("SELECT 1"), ErrorQVR);
    base.abrir(c);
    EXPECT_FALSE(c.perdida());
    EXPECT_NO_THROW(c.ejecutar("SELECT 1"));
}

TEST(ServidorPerdido, UnSoloAvisoLaVentanaSigueYLaActivacionReconecta) {
    BaseDeMotor base(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(base);
    bool fin = false;
    const auto finPrograma = FinPrograma.sustituir([&fin] { fin = true; });
    Global().Conexion = std::make_unique<Conexion>();
    base.abrir(*Global().Conexion);
    Global().Conexion->ejecutar(
        "INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Ana', 'Soria')");
    {
        Datos_Criador f(true);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        QTest::keyClicks(f.Alf[0], "Ana");
        QTest::keyClick(f.Alf[0], Qt::Key_Tab);
        ASSERT_EQ(f.Alf[3]->Text(), "Soria");
        f.Alf[3]->setText("Teruel");
        cortar(base.servidor());
        MensajesGrabadora g;
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("Se ha perdido la conexión")))
            << g.mostrados[0].texto.toStdString();
        // Again, and the search list: no further box, the program goes on.
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        Global().TablaBusqueda = "CRIADORES";
        {
            Buscar b;
            QTest::keyClicks(b.txtTexto, "An");
        }
        EXPECT_EQ(g.mostrados.size(), 1);
        EXPECT_FALSE(fin);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Alf[0]->Text(), "Ana");
        EXPECT_EQ(f.Alf[3]->Text(), "Teruel");
    }
    // The next activation opens the database afresh: the same save now goes through.
    Global().cerrarBaseDatos();
    Global().Conexion = std::make_unique<Conexion>();
    base.abrir(*Global().Conexion);
    {
        MensajesGrabadora g;
        Datos_Criador f(true);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        QTest::keyClicks(f.Alf[0], "Ana");
        QTest::keyClick(f.Alf[0], Qt::Key_Tab);
        f.Alf[3]->setText("Teruel");
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        EXPECT_TRUE(g.mostrados.isEmpty());
        QSqlQuery q = Global().Conexion->ejecutar("SELECT Localidad FROM CRIADORES");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "Teruel");
        // A later loss is reported again.
        cortar(base.servidor());
        QTest::mouseClick(f.Alf[0], Qt::LeftButton);
        QTest::keyClicks(f.Alf[0], "Ana");
        QTest::keyClick(f.Alf[0], Qt::Key_Tab);
        f.Alf[3]->setText("Lugo");
        QTest::mouseClick(f.Graba, Qt::LeftButton);
        EXPECT_EQ(g.mostrados.size(), 1);
    }
    Global().cerrarBaseDatos();
}
