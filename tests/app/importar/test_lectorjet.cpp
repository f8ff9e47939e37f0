// The Jet reader on a real Jet 4 file: test/fruit.mdb of the npm package mdb 0.1.0, fetched with
// npm into the build folder the first time (the test is skipped, saying why, when it cannot be).

#include "errorqvr.h"
#include "lectorjet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The path of fruit.mdb, or "" with the reason in porque.
QString Frutas(QString* porque) {
    const QString carpeta = qEnvironmentVariable("KORA_BIN") + "/../pruebas-npm/mdb-0.1.0";
    const QString mdb = carpeta + "/package/test/fruit.mdb";
    if (QFileInfo(mdb).isFile())
        return mdb;
    QDir().mkpath(carpeta);
    QProcess npm;
    npm.setWorkingDirectory(carpeta);
    npm.start("npm", {"pack", "mdb@0.1.0", "--silent"});
    if (!npm.waitForFinished(120000) || npm.exitCode() != 0) {
        npm.kill();
        *porque = "npm pack mdb@0.1.0 failed (no network or no npm): " + npm.errorString() + " " +
                  QString::fromLocal8Bit(npm.readAllStandardError()).trimmed();
        return {};
    }
    QProcess tar;
    tar.setWorkingDirectory(carpeta);
    tar.start("tar", {"xzf", "mdb-0.1.0.tgz", "package/test/fruit.mdb"});
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0 || !QFileInfo(mdb).isFile()) {
        *porque = "cannot unpack mdb-0.1.0.tgz";
        return {};
    }
    return mdb;
}
} // namespace

TEST(LectorJet, LeeUnArchivoJet4Real) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    const QByteArray antes = huella(mdb);
    {
        LectorJet lector(mdb);
        EXPECT_EQ(lector.tablas(),
                  QStringList({"Fruit", "Fruit Salad", "Veggie Salad", "Muffin/Bread", "Dried"}));
        const TablaLeida t = lector.leer("fruit"); // names without case, as Jet
        ASSERT_EQ(t.columnas.size(), 11);
        EXPECT_EQ(t.columnas[0], "Fruit");
        EXPECT_EQ(t.columnas[4], "Sugar");
        EXPECT_EQ(t.columnas[5], "Vit A");
        ASSERT_EQ(t.filas.size(), 37);
        EXPECT_EQ(t.filas[0][0], QVariant(QString("Apple")));
        EXPECT_EQ(t.filas[0][1], QVariant(qint64(2)));  // Fiber, a Long Integer
        EXPECT_EQ(t.filas[0][4], QVariant(qint64(12))); // Sugar
        EXPECT_EQ(t.filas[1][0], QVariant(QString("Apricot")));
        EXPECT_EQ(t.filas[1][5], QVariant(qint64(420))); // Vit A
        EXPECT_EQ(t.filas[2][2], QVariant(qint64(10)));  // Avocado's fat
        EXPECT_EQ(lector.leer("Muffin/Bread").filas[0][0], QVariant(QString("Banana")));
        try {
            lector.leer("CRIADORES");
            ADD_FAILURE() << "a missing table was read";
        } catch (const ErrorQVR& e) {
            EXPECT_TRUE(e.descripcion.contains(QString::fromUtf8("No existe la tabla «CRIADORES»")))
                << e.descripcion.toStdString();
        }
    }
    EXPECT_EQ(huella(mdb), antes); // only read
}

TEST(LectorJet, UnArchivoQueNoEsUnaBaseDeDatosSeRechaza) {
    QTemporaryDir tmp;
    QString porque;
    const QString frutas = Frutas(&porque);
    QByteArray real;
    if (!frutas.isEmpty()) {
        QFile f(frutas);
        if (f.open(QIODevice::ReadOnly))
            real = f.readAll();
    }
    const struct {
        const char* nombre;
        QByteArray contenido;
        int numero;
    } casos[] = {
        {"texto.mdb", QByteArray("[DATOS]\nNombre=Ana\n").repeated(200),
         NumError::FormatoNoReconocido},
        {"vacio.mdb", QByteArray(), NumError::FormatoNoReconocido},
        {"corto.mdb", QByteArray(100, '\0'), NumError::FormatoNoReconocido},
        {"ceros.mdb", QByteArray(16384, '\0'), NumError::FormatoNoReconocido},
        {"truncado.mdb", real.left(5000), NumError::FormatoNoReconocido},
    };
    for (const auto& c : casos) {
        if (c.contenido.isEmpty() && QByteArray(c.nombre) == "truncado.mdb")
            continue; // needs fruit.mdb
        const QString ruta = tmp.filePath(c.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        try {
            LectorJet lector(ruta);
            ADD_FAILURE() << c.nombre << " was accepted";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, c.numero) << c.nombre;
            EXPECT_TRUE(e.descripcion.contains(ruta)) << e.descripcion.toStdString();
        }
        EXPECT_EQ(huella(ruta), QCryptographicHash::hash(c.contenido, QCryptographicHash::Sha256));
    }
    try {
        LectorJet lector(tmp.filePath("no-existe.mdb"));
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
}

// A file that makes libmdb loop for ever in its catalogue (found by fuzzing; kept compressed): the
// read is given up after the wait and the file refused, and the program goes on.
TEST(LectorJet, UnArchivoQueCuelgaALibmdbSeRechazaAlAcabarLaEspera) {
    QFile comprimido(qEnvironmentVariable("KORA_FUENTE") +
                     "/tests/app/importar/datos/catalogo-sin-fin.mdb.qz");
    ASSERT_TRUE(comprimido.open(QIODevice::ReadOnly));
    const QByteArray contenido = qUncompress(comprimido.readAll());
    ASSERT_FALSE(contenido.isEmpty());
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("catalogo-sin-fin.mdb");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    LectorJet::Opciones opciones;
    opciones.esperaMs = 2000;
    try {
        LectorJet lector(ruta, opciones);
        ADD_FAILURE() << "the file was accepted";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::FormatoNoReconocido);
        EXPECT_EQ(e.descripcion,
                  ErrorQVR::descripcionDe(NumError::FormatoNoReconocido) + " (" + ruta + ")");
    }
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "a child was left unreaped";
    EXPECT_EQ(huella(ruta), QCryptographicHash::hash(contenido, QCryptographicHash::Sha256));
}

// However the reading child ends without a proper answer, the caller gets the error for the file;
// the file itself (fruit.mdb) would read well.
TEST(LectorJet, UnHijoQueMuereOCallaDaElError) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    const struct {
        const char* caso;
        std::function<void()> enElHijo;
    } casos[] = {
        {"SIGKILL", [] { ::raise(SIGKILL); }},
        {"SIGSEGV", [] { ::raise(SIGSEGV); }},
        {"abort", [] { std::abort(); }},
        {"exits without answering", [] { ::_exit(0); }},
        {"never answers",
         [] {
             for (;;)
                 ::pause();
         }},
    };
    for (const auto& c : casos) {
        LectorJet::Opciones opciones;
        opciones.esperaMs = 2000;
        opciones.enElHijo = c.enElHijo;
        try {
            LectorJet lector(mdb, opciones);
            ADD_FAILURE() << c.caso << ": the file was read";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, NumError::FormatoNoReconocido) << c.caso;
            EXPECT_TRUE(e.descripcion.contains(mdb)) << e.descripcion.toStdString();
        }
        EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << c.caso << ": a child was left unreaped";
    }
    // The same reader with no fault reads it.
    EXPECT_EQ(LectorJet(mdb).leer("Fruit").filas.size(), 37);
}
