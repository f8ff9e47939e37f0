/*
 * Exercises RegistroAlmacen, a store of keys and typed values reached through handles from roots
 * such as CurrentUser, LocalMachine and ClassesRoot. Each root lives in a JSON file under
 * RA::carpeta(), and the fixture gives every test an empty temporary folder. The tests check that
 * names compare without case, that read-only handles cannot write, and that keys enumerate and
 * delete correctly. They also check that a broken or unwritable store file is left byte for byte
 * as it was. The last test starts two copies of this same binary, each running the Escritor test,
 * and checks that all of their writes are kept.
 */
#include "registro/registroalmacen.h"
#include "sinescritura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace RA = RegistroAlmacen;

namespace {
class Almacen : public ::testing::Test {
protected:
    // Sets KORA_CONFIG_DIR to the fixture's temporary folder before each test and removes it
    // afterwards, so no test sees another test's keys.
    void SetUp() override { qputenv("KORA_CONFIG_DIR", dir.path().toLocal8Bit()); }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(Almacen, KeysAndValuesSurviveAndCompareWithoutCase) {
    RA::Hkey h = 0;
    ASSERT_EQ(RA::crear(RA::CurrentUser, "Software\\Kora\\Prueba", &h), RA::Exito);
    // The length of 4 keeps the terminating NUL, so the read below must return exactly the same
    // four bytes.
    ASSERT_EQ(RA::escribirValor(h, "Nombre", RA::RegSz, QByteArray("abc", 4)), RA::Exito);
    RA::cerrar(h);

    // The path is spelled in a different case than at creation, and the open is still expected to
    // succeed.
    ASSERT_EQ(RA::abrir(RA::CurrentUser, "software\\KORA\\prueba", RA::AccesoConsulta, &h),
              RA::Exito);
    quint32 tipo = 0;
    QByteArray datos;
    EXPECT_EQ(RA::leerValor(h, "NOMBRE", &tipo, &datos), RA::Exito);
    EXPECT_EQ(tipo, RA::RegSz);
    EXPECT_EQ(datos, QByteArray("abc", 4));
    EXPECT_EQ(RA::leerValor(h, "Otro", &tipo, &datos), RA::NoEncontrado);
    // A handle opened for reading cannot write.
    EXPECT_EQ(RA::escribirValor(h, "X", RA::RegSz, "y"), RA::AccesoDenegado);
    RA::cerrar(h);
    QString nombre;
    ASSERT_EQ(RA::abrir(RA::CurrentUser, "Software", RA::AccesoTotal, &h), RA::Exito);
    // In the fresh store "Kora" is the only subkey of Software, so index 0 yields it and index 1
    // yields NoHayMas.
    EXPECT_EQ(RA::enumerarClave(h, 0, &nombre), RA::Exito);
    EXPECT_EQ(nombre, "Kora");
    EXPECT_EQ(RA::enumerarClave(h, 1, &nombre), RA::NoHayMas);
    RA::cerrar(h);
    // A key created under CurrentUser must not be visible under LocalMachine.
    EXPECT_EQ(RA::abrir(RA::LocalMachine, "Software\\Kora", RA::AccesoConsulta, &h),
              RA::NoEncontrado);
    // 0x1234 is not one of the named roots, so it is rejected with ClaveErronea and not
    // NoEncontrado.
    EXPECT_EQ(RA::abrir(0x1234, "Software", RA::AccesoConsulta, &h), RA::ClaveErronea);
}

TEST_F(Almacen, ClassesRootIsTheMachineClassesKey) {
    RA::Hkey h = 0;
    // A key created under ClassesRoot must be found again at LocalMachine\Software\Classes.
    ASSERT_EQ(RA::crear(RA::ClassesRoot, ".abc", &h), RA::Exito);
    RA::cerrar(h);
    EXPECT_EQ(RA::abrir(RA::LocalMachine, "Software\\Classes\\.abc", RA::AccesoConsulta, &h),
              RA::Exito);
    RA::cerrar(h);
}

TEST_F(Almacen, KeyWithSubkeysIsNotDeletedAlone) {
    RA::Hkey h = 0;
    ASSERT_EQ(RA::crear(RA::CurrentUser, "A\\B", &h), RA::Exito);
    RA::cerrar(h);
    // A still has the subkey B, so deleting it is refused; after B is gone it deletes, and a
    // second delete reports NoEncontrado.
    EXPECT_EQ(RA::borrarClave(RA::CurrentUser, "A"), RA::AccesoDenegado);
    EXPECT_EQ(RA::borrarClave(RA::CurrentUser, "A\\B"), RA::Exito);
    EXPECT_EQ(RA::borrarClave(RA::CurrentUser, "A"), RA::Exito);
    EXPECT_EQ(RA::borrarClave(RA::CurrentUser, "A"), RA::NoEncontrado);
}

TEST_F(Almacen, UnreadableStoreFileIsReportedAndNeverOverwritten) {
    // Fills the CurrentUser store file with invalid JSON; crear must fail and the check below
    // requires the file bytes to stay unchanged.
    QFile f(RA::carpeta() + "/HKEY_CURRENT_USER.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ roto");
    f.close();
    RA::Hkey h = 0;
    EXPECT_EQ(RA::crear(RA::CurrentUser, "X", &h), RA::ClaveErronea);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{ roto"));
}

TEST_F(Almacen, StoreThatCannotBeWrittenRefusesTheChangeAndStaysIntact) {
    RA::Hkey h = 0;
    ASSERT_EQ(RA::crear(RA::CurrentUser, "Datos", &h), RA::Exito);
    ASSERT_EQ(RA::escribirValor(h, "A", RA::RegSz, QByteArray("1", 2)), RA::Exito);
    QFile f(RA::carpeta() + "/HKEY_CURRENT_USER.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        // While this object is in scope, both writes must be refused; when activo() is false the
        // test is skipped with the reason from motivo().
        SinEscritura carpeta(RA::carpeta().toStdString());
        if (!carpeta.activo()) {
            RA::cerrar(h);
            GTEST_SKIP() << carpeta.motivo();
        }
        EXPECT_EQ(RA::escribirValor(h, "A", RA::RegSz, QByteArray("2", 2)), RA::AccesoDenegado);
        EXPECT_EQ(RA::escribirValor(h, "B", RA::RegSz, QByteArray("3", 2)), RA::AccesoDenegado);
    }
    RA::cerrar(h);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After the refused writes, the file, the old value "1" and the absence of B must all be as
    // they were before.
    EXPECT_EQ(f.readAll(), antes);
    ASSERT_EQ(RA::abrir(RA::CurrentUser, "Datos", RA::AccesoConsulta, &h), RA::Exito);
    QByteArray datos;
    quint32 tipo = 0;
    EXPECT_EQ(RA::leerValor(h, "A", &tipo, &datos), RA::Exito);
    EXPECT_EQ(datos, QByteArray("1", 2));
    EXPECT_EQ(RA::leerValor(h, "B", &tipo, &datos), RA::NoEncontrado);
    RA::cerrar(h);
}

// Two processes adding values to the same key at once: the lock file keeps every write.
TEST_F(Almacen, TwoProcessesWritingAtOnceLoseNothing) {
    // Relaunches this binary twice, filtered to Escritor.*, with KORA_ESCRITOR_REGISTRO set to 0
    // and 1 and the same store folder; each child writes 40 distinct names, so 80 values are
    // expected.
    const QString yo = QCoreApplication::applicationFilePath();
    QList<QProcess*> procesos;
    for (int p = 0; p < 2; ++p) {
        auto* proc = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORA_CONFIG_DIR", dir.path());
        env.insert("KORA_ESCRITOR_REGISTRO", QString::number(p));
        proc->setProcessEnvironment(env);
        proc->start(yo, {"--gtest_filter=Escritor.*"});
        procesos << proc;
    }
    for (QProcess* p : procesos) {
        // Waits up to 120000 ms for each child, and prints the child's output when its exit code
        // is not 0.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
        delete p;
    }
    RA::Hkey h = 0;
    ASSERT_EQ(RA::abrir(RA::CurrentUser, "Carrera", RA::AccesoConsulta, &h), RA::Exito);
    RA::InfoClave info;
    ASSERT_EQ(RA::info(h, &info), RA::Exito);
    EXPECT_EQ(info.valores, 2 * 40);
    RA::cerrar(h);
}

// Run as a child by the test above.
TEST(Escritor, EscribeCuarentaValores) {
    // Empty when the binary is run directly, which makes this test skip itself.
    const QByteArray quien = qgetenv("KORA_ESCRITOR_REGISTRO");
    if (quien.isEmpty())
        GTEST_SKIP() << "only run as a child of TwoProcessesWritingAtOnceLoseNothing (ctest leaves "
                        "it out)";
    for (int i = 0; i < 40; ++i) {
        RA::Hkey h = 0;
        ASSERT_EQ(RA::crear(RA::CurrentUser, "Carrera", &h), RA::Exito);
        // Names such as "p0_7" and "p1_7" never collide between the two children; crear on the
        // existing key returns Exito, and the key is reopened and closed on every iteration.
        ASSERT_EQ(RA::escribirValor(h, QString("p%1_%2").arg(QString(quien)).arg(i), RA::RegDword,
                                    QByteArray(4, char(i))),
                  RA::Exito);
        RA::cerrar(h);
    }
}
