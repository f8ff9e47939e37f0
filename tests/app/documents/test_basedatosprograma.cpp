// Choosing the database in the settings file, and two copies of the program on one server.
#include "conexion.h"
#include "datos/basedatos.h"
#include "datos/copiabase.h"
#include "errorqvr.h"
#include "lista.h"
#include "motores.h"
#include "perfilini.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes a BASEDATOS section that points at the given server under the given user and never adds a
// password; the user is passed apart from the server so a test can log in as a role other than the
// server's own.
void escribirIni(const QString& ini, const Conexion::Servidor& s, const QString& usuario) {
    PerfilIni::escribirVarias(ini, "BASEDATOS",
                              {{"Motor", "PostgreSQL"},
                               {"Servidor", s.servidor},
                               {"Puerto", QString::number(s.puerto)},
                               {"Base", s.base},
                               {"Usuario", usuario}});
}

// A program folder with the schema beside it.
struct Carpeta {
    QTemporaryDir dir;
    // Each folder gets its own copy of esquema.sql, taken from the KORA_DATA folder, so each
    // opening finds a schema beside the settings file.
    Carpeta() {
        QFile::copy(qEnvironmentVariable("KORA_DATA") + "/esquema.sql",
                    dir.filePath("esquema.sql"));
    }
    QString ini() const { return dir.filePath("ENVIOQVR.INI"); }
};
} // namespace

TEST(BaseDatosPrograma, LaSeccionBaseDatosEligeElMotor) {
    Carpeta p;
    using M = Conexion::Motor;
    // With no settings file the choice falls back to SQLite.
    EXPECT_EQ(BaseDatosPrograma::leerEleccion(p.ini()).motor, M::SQLite); // no file at all
    PerfilIni::escribir(p.ini(), "BASEDATOS", "Motor", "sqlite");
    EXPECT_EQ(BaseDatosPrograma::leerEleccion(p.ini()).motor, M::SQLite);
    // Only the engine, host and user are written, so the port and database name read back as the
    // defaults 5432 and envioqvr.
    PerfilIni::escribirVarias(p.ini(), "BASEDATOS",
                              {{"Motor", "PostgreSQL"}, {"Servidor", "srv"}, {"Usuario", "ana"}});
    const auto e = BaseDatosPrograma::leerEleccion(p.ini());
    EXPECT_EQ(e.motor, M::PostgreSQL);
    EXPECT_EQ(e.servidor.servidor, "srv");
    EXPECT_EQ(e.servidor.puerto, 5432);
    EXPECT_EQ(e.servidor.base, "envioqvr");
    EXPECT_EQ(e.servidor.usuario, "ana");
    // An engine name that is not known throws ValorPropiedadNoValido, and the message quotes the
    // value it got.
    PerfilIni::escribir(p.ini(), "BASEDATOS", "Motor", "Oracle");
    try {
        BaseDatosPrograma::leerEleccion(p.ini());
        ADD_FAILURE() << "un motor desconocido no se rechaza";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ValorPropiedadNoValido);
        EXPECT_TRUE(e.descripcion.contains("Oracle"));
    }
    // The port: missing or empty is the usual one; anything that is no port is refused.
    const struct {
        const char* valor;
        int puerto; // 0: refused
    } puertos[] = {{"", 5432}, {"  ", 5432}, {"5433", 5433}, {" 6000 ", 6000},
                   {"0", 0},   {"70000", 0}, {"abc", 0},     {"54x", 0}};
    // The engine goes back to PostgreSQL because the step before left Oracle, which would make
    // every port case throw for the engine instead of the port.
    PerfilIni::escribir(p.ini(), "BASEDATOS", "Motor", "PostgreSQL");
    // Each case passes either way it ends: a port that reads must equal the expected one, and a
    // refusal is right only where the expected port is 0 and the message says puerto. For example,
    // " 6000 " reads as 6000 and "54x" is refused.
    for (const auto& c : puertos) {
        PerfilIni::escribir(p.ini(), "BASEDATOS", "Puerto", c.valor);
        try {
            const int n = BaseDatosPrograma::leerEleccion(p.ini()).servidor.puerto;
            EXPECT_EQ(n, c.puerto) << "'" << c.valor << "'";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(c.puerto, 0) << "'" << c.valor << "': " << e.descripcion.toStdString();
            EXPECT_TRUE(e.descripcion.contains("puerto")) << e.descripcion.toStdString();
        }
    }
    // Without the section the program's file is used, as always.
    PerfilIni::borrarSeccion(p.ini(), "BASEDATOS");
    // With the section removed, abrir opens the SQLite file named by its last argument inside the
    // folder.
    Conexion c;
    BaseDatosPrograma::abrir(c, p.dir.path(), "ENVIOQVR.sqlite");
    EXPECT_FALSE(c.esServidor());
    EXPECT_TRUE(QFile::exists(p.dir.filePath("ENVIOQVR.sqlite")));
}

TEST(BaseDatosPrograma, SinContrasenaLoDiceEnEspanolYConPgpassEntra) {
    BaseDeMotor base(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(base);
    Carpeta p;
    // The settings name the role kora_clave and hold no Clave key, so the password has to come
    // from libpq's own sources.
    escribirIni(p.ini(), base.servidor(), "kora_clave");
    EXPECT_FALSE(PerfilIni::claves(p.ini(), "BASEDATOS").contains("Clave"));
    // PGPASSWORD is kept here and put back at the end; with it unset and PGPASSFILE pointing at a
    // file that does not exist, libpq finds no password anywhere.
    const QByteArray antes = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", p.dir.filePath("no-existe").toUtf8());
    Conexion c;
    try {
        BaseDatosPrograma::abrir(c, p.dir.path(), "ENVIOQVR.sqlite");
        ADD_FAILURE() << "entra sin contraseña";
    } catch (const ErrorQVR& e) {
        // The failure comes as NoSePuedeAbrir with a Spanish message that names .pgpass and
        // PGPASSWORD, and the raw libpq text must not show through.
        EXPECT_EQ(e.numero, NumError::NoSePuedeAbrir);
        EXPECT_TRUE(e.descripcion.contains(QString::fromUtf8("contraseña"))) << e.what();
        EXPECT_TRUE(e.descripcion.contains(".pgpass")) << e.what();
        EXPECT_TRUE(e.descripcion.contains("PGPASSWORD")) << e.what();
        EXPECT_FALSE(e.descripcion.contains("fe_sendauth")) << e.what();
    }
    // The password file libpq reads by itself (the settings file never holds it).
    const Conexion::Servidor s = base.servidor();
    QFile pgpass(p.dir.filePath("pgpass"));
    ASSERT_TRUE(pgpass.open(QIODevice::WriteOnly));
    // Fields in the pgpass format are host, port, database, user and password; host and port are
    // wildcards, so only the database and the role have to match.
    pgpass.write(QStringLiteral("*:*:%1:kora_clave:secreto\n").arg(s.base).toUtf8());
    pgpass.close();
    // libpq ignores a password file that group or others can read on Unix, so the file is set to
    // owner-only.
    pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", pgpass.fileName().toUtf8());
    BaseDeMotor::administrar(QStringLiteral("ALTER DATABASE %1 OWNER TO kora_clave").arg(s.base));
    EXPECT_NO_THROW(BaseDatosPrograma::abrir(c, p.dir.path(), "ENVIOQVR.sqlite"));
    EXPECT_TRUE(c.esServidor());
    c.cerrar();
    // PGPASSWORD is restored only if it was set before; isNull tells unset apart from empty.
    qunsetenv("PGPASSFILE");
    if (!antes.isNull())
        qputenv("PGPASSWORD", antes);
}

TEST(BaseDatosPrograma, DosProgramasEnUnServidorVenLosCriadoresDelOtro) {
    BaseDeMotor base(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(base);
    Carpeta uno, dos;
    escribirIni(uno.ini(), base.servidor(), base.servidor().usuario);
    escribirIni(dos.ini(), base.servidor(), base.servidor().usuario);
    Conexion a, b;
    // The order matters: the first opening lays the schema on the empty database, and the second
    // must find it there and not lay it again.
    BaseDatosPrograma::abrir(a, uno.dir.path(), "ENVIOQVR.sqlite"); // lays the schema
    BaseDatosPrograma::abrir(b, dos.dir.path(), "ENVIOQVR.sqlite"); // finds it laid
    // The row is written through one connection and found through the other, which shows both
    // folders work on the same database.
    a.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)", {"Ana"});
    Lista l(b, "SELECT * FROM CRIADORES ORDER BY Nombre", Lista::Modo::PorDemanda);
    l.abrir();
    // Searching for ANA finds Ana here, so this lookup does not match on case.
    ASSERT_TRUE(l.buscar("Nombre", "ANA"));
    EXPECT_EQ(l.texto("Nombre"), "Ana");
    // A folder set up for a server leaves no SQLite file behind.
    EXPECT_FALSE(QFile::exists(uno.dir.filePath("ENVIOQVR.sqlite")));
    // The fields keep the names the schema gives them.
    EXPECT_TRUE(l.campos().contains("Ncriador"));
    EXPECT_FALSE(l.campos().contains("rowid"));
    EXPECT_FALSE(l.campos().contains("VersionFila"));
}

// Copying a file to the server: what the server cannot take is said, never dropped in silence;
// a value that is no number names its table, row and column, and nothing is copied then.
TEST(CopiaBase, LoQueNoPasaSeDiceConSuSitio) {
    BaseDeMotor servidor(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(servidor);
    QTemporaryDir datos;
    Conexion archivo, destino;
    archivo.abrir(datos.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
    servidor.abrir(destino);
    // Correo exists only in the file, so the copy has a column the server lacks and must report
    // it.
    archivo.ejecutar("ALTER TABLE CRIADORES ADD COLUMN Correo VARCHAR(50)");
    archivo.ejecutar("INSERT INTO CRIADORES (Nombre, Correo) VALUES ('Ana', 'ana@example.org')");
    // The file holds numbers as text, one of them with a decimal comma; it is read back on the
    // server as 29.7.
    archivo.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Papel, AltoHoja) VALUES ('E1', '9', "
                     "'29,7')");
    archivo.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Papel) VALUES ('E2', 'nueve')");
    try {
        // The whole copy is refused over a single bad value, and the message names row 2, the
        // second row of that table.
        CopiarBase(archivo, destino, false);
        ADD_FAILURE() << "copied a text into a number column";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.descripcion, QString::fromUtf8("El valor «nueve» de la columna Papel no es un "
                                                   "número (tabla CABECERAETIQUETAS, fila 2)"));
    }
    // CRIADORES had nothing wrong, yet none of its rows reached the server: a failed copy leaves
    // nothing behind.
    QSqlQuery q = destino.ejecutar("SELECT count(*) FROM CRIADORES");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0); // nothing copied
    // An empty text in a number column goes to the server as NULL, as the checks below show.
    archivo.ejecutar("UPDATE CABECERAETIQUETAS SET Papel = '' WHERE Codigo = 'E2'");
    const InformeCopia informe = CopiarBase(archivo, destino, false);
    EXPECT_TRUE(informe.texto().contains(QString::fromUtf8(
        "CRIADORES: la columna Correo del archivo no existe en el servidor; sus valores no se "
        "copian")))
        << informe.texto().toStdString();
    q = destino.ejecutar("SELECT Papel, AltoHoja FROM CABECERAETIQUETAS ORDER BY Codigo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 29.7);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    // Holding data now: refused whole.
    try {
        // A third copy meets the rows the second one left and is refused before anything is
        // written.
        CopiarBase(archivo, destino, false);
        ADD_FAILURE() << "copied over data";
    } catch (const ErrorQVR& e) {
        EXPECT_TRUE(e.descripcion.contains("ya tiene datos")) << e.descripcion.toStdString();
    }
    q = destino.ejecutar("SELECT count(*) FROM CRIADORES");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

namespace {
// A database laid by an earlier version of the program, opened by this one.
class EsquemaAnterior : public ::testing::TestWithParam<MotorPrueba> {
protected:
    // The shipped schema without its row versions (what the first versions laid) ...
    static QString anterior() {
        QString s = EsquemaPrograma();
        // The match takes the comma before each VersionFila along with the rest of its line, so
        // the column lists stay valid without it.
        s.replace(QRegularExpression(",\\s*VersionFila[^\\n]*"), QString());
        return s;
    }
    // ... and with two fields a later version declares.
    static QString posterior() {
        QString s = EsquemaPrograma();
        // Both replacements depend on the schema text matching exactly; if it did not, they would
        // change nothing, which is why the test checks that both fields are present.
        s.replace("Cpostal    VARCHAR(10) COLLATE ESPANOL,",
                  "Cpostal    VARCHAR(10) COLLATE ESPANOL,\n  Correo VARCHAR(60) COLLATE ESPANOL,");
        // Alineacion ends the column list, so it needs a comma before Giro can be added after it.
        s.replace("Alineacion     VARCHAR(1)\n",
                  "Alineacion     VARCHAR(1),\n  Giro DOUBLE PRECISION DEFAULT 0\n");
        return s;
    }
    BaseDeMotor base{GetParam()};
};
} // namespace

KORA_AMBOS_MOTORES(EsquemaAnterior);

TEST_P(EsquemaAnterior, CadaCampoDeclaradoQueFaltaSeAnadeAlAbrir) {
    KORA_EXIGIR_MOTOR(base);
    // This guards that the pattern really removed something from the shipped schema.
    ASSERT_NE(anterior(), EsquemaPrograma());
    ASSERT_TRUE(posterior().contains("Correo") && posterior().contains("Giro"));
    {
        Conexion c;
        base.abrir(c, anterior());
        // These rows are written under the old schema and must survive the upgrade.
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Cpostal) VALUES ('Ana', '28001')");
        c.ejecutar("INSERT INTO DETALLEETIQUETAS (Codigo, Linea) VALUES ('F1', 1)");
        EXPECT_FALSE(c.columnas("CRIADORES").contains("VersionFila"));
    }
    // The second pass opens an already upgraded database, so the same checks show that adding
    // columns can be repeated safely.
    for (int vez = 0; vez < 2; ++vez) { // the second opening finds nothing to add
        SCOPED_TRACE(vez);
        Conexion c;
        base.abrir(c, posterior());
        const QStringList columnas = c.columnas("CRIADORES");
        // Added in the order the description declares them, after what the table had.
        EXPECT_EQ(columnas.mid(columnas.indexOf("Cpostal")),
                  (QStringList{"Cpostal", "Correo", "VersionFila"}));
        EXPECT_TRUE(c.columnas("DETALLEETIQUETAS").endsWith("Giro"));
        EXPECT_TRUE(c.camposTabla("CRIADORES").contains(qMakePair(QString("Correo"), 60)));
        QSqlQuery q = c.ejecutar("SELECT Nombre, Cpostal, VersionFila, Correo FROM CRIADORES");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "Ana");
        EXPECT_EQ(q.value(1).toString(), "28001");
        // The row that existed before the upgrade gets VersionFila 0, and Giro gets its declared
        // default of 0 rather than NULL.
        EXPECT_EQ(q.value(2).toInt(), 0);
        EXPECT_TRUE(q.value(3).isNull());
        EXPECT_FALSE(q.next());
        q = c.ejecutar("SELECT Giro FROM DETALLEETIQUETAS");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDouble(), 0.0);
        EXPECT_FALSE(q.value(0).isNull());
        // The new text field takes and sorts Spanish texts like the others.
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Correo) VALUES ('Bea', ?)",
                   {QString::fromUtf8("ñu@x")});
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Correo) VALUES ('Eva', 'Oca@x')");
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Correo) VALUES ('Ima', 'nube@x')");
        q = c.ejecutar("SELECT Nombre FROM CRIADORES WHERE Correo IS NOT NULL ORDER BY " +
                       c.ordenEspanol("Correo"));
        QStringList orden;
        while (q.next())
            orden << q.value(0).toString();
        // In Spanish order, ignoring case, nube comes before ñu and ñu before Oca, which gives
        // Ima, Bea and Eva.
        EXPECT_EQ(orden, (QStringList{"Ima", "Bea", "Eva"}));
        // Only Ana is left, so the next pass again finds a single row.
        c.ejecutar("DELETE FROM CRIADORES WHERE Nombre <> 'Ana'");
    }
}

// The description a connection was opened with, as the callers read it; a file opened without
// one describes itself.
TEST_P(EsquemaAnterior, LaDescripcionDaNombresTiposYTamanos) {
    KORA_EXIGIR_MOTOR(base);
    for (const bool conDescripcion : {true, false}) {
        // The case with no description runs only on SQLite, because it reopens the database from
        // its file.
        if (!conDescripcion && GetParam() != MotorPrueba::SQLite)
            continue;
        SCOPED_TRACE(conDescripcion);
        Conexion c;
        base.abrir(c, posterior());
        if (!conDescripcion) {
            c.cerrar();
            // When the file is opened without a schema, the description is read from the file
            // itself.
            c.abrir(base.archivo());
        }
        // The lookup matches a lower-case name and returns the table under its declared upper-case
        // name.
        const Conexion::TablaDeclarada* t = c.tablaDeclarada("detalleetiquetas");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nombre, "DETALLEETIQUETAS");
        // The table has 18 columns, counting Giro from the later schema as the last one.
        ASSERT_EQ(t->columnas.size(), 18);
        EXPECT_EQ(t->columnas[0].nombre, "Codigo");
        EXPECT_TRUE(t->columnas[0].esTexto());
        EXPECT_EQ(t->columnas[0].tamano, 20);
        EXPECT_EQ(t->columnas[1].nombre, "Linea");
        EXPECT_TRUE(t->columnas[1].esEntero());
        EXPECT_EQ(t->columnas[3].tamano, 255);
        EXPECT_EQ(t->columnas[4].tipo, "DOUBLE PRECISION");
        EXPECT_FALSE(t->columnas[4].esTexto() || t->columnas[4].esEntero());
        EXPECT_EQ(t->columnas[17].nombre, "Giro");
        // The tables are listed in the order the schema declares them.
        EXPECT_EQ(c.tablas(),
                  (QStringList{"CRIADORES", "AVES", "CABECERAETIQUETAS", "DETALLEETIQUETAS"}));
        EXPECT_EQ(c.tablaDeclarada("NOEXISTE"), nullptr);
    }
}
