#include "colacionespanola.h"
#include "conexion.h"
#include "errorqvr.h"
#include "lista.h"
#include "numerodeerror.h"
#include "sinescritura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char* Esquema = "CREATE TABLE CRIADORES (Nombre VARCHAR(50) COLLATE ESPANOL, "
                      "Localidad VARCHAR(50), Cpostal VARCHAR(10));"
                      "CREATE TABLE AVES (Nombre VARCHAR(50) COLLATE ESPANOL)";
} // namespace

TEST(ColacionEspanola, OrdenYComparacion) {
    using ColacionEspanola::comparar;
    EXPECT_EQ(comparar(u"garcía", u"GARCÍA"), 0);
    EXPECT_LT(comparar(u"Nuñez", u"Nuzzo"), 0);   // ñ after n...
    EXPECT_GT(comparar(u"Nuñez", u"Nunez"), 0);   // ...and not equal to it
    EXPECT_LT(comparar(u"Nuñez", u"Nuo"), 0);     // but before o
    EXPECT_LT(comparar(u"Garcia", u"García"), 0); // accents only break ties
    EXPECT_LT(comparar(u"García", u"Garcib"), 0);
    EXPECT_LT(comparar(u"ana", u"Beatriz"), 0);
    EXPECT_TRUE(ColacionEspanola::empiezaPor(u"Canario Gloster", u"ca"));
    // A prefix ignores case and accents, as the order does but for ties; ñ is still a letter.
    EXPECT_TRUE(ColacionEspanola::empiezaPor(u"María Núñez", u"maria"));
    EXPECT_TRUE(ColacionEspanola::empiezaPor(u"Maria", u"MARÍ"));
    EXPECT_FALSE(ColacionEspanola::empiezaPor(u"Núñez", u"nun"));
    EXPECT_FALSE(ColacionEspanola::empiezaPor(u"Maria", u"Mar_a"));
    EXPECT_FALSE(ColacionEspanola::empiezaPor(u"Ma", u"Mar"));
}

TEST(Conexion, CreaElArchivoConSuEsquemaYOrdenaComoEnEspanol) {
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromLatin1(Esquema));
    for (const char* n : {"Ñandú", "nube", "Oca", "ave", "Zorro", "NAVE"})
        c.ejecutar("INSERT INTO AVES (Nombre) VALUES (?)", {QString::fromUtf8(n)});
    Lista l(c, "SELECT * FROM AVES ORDER BY Nombre");
    l.abrir();
    QStringList orden;
    for (l.moverPrimero(); !l.eof(); l.moverSiguiente())
        orden << l.texto("Nombre");
    EXPECT_EQ(orden,
              (QStringList{"ave", "NAVE", "nube", QString::fromUtf8("Ñandú"), "Oca", "Zorro"}));
}

TEST(Lista, PorDemandaBuscaEnLaBaseSinLeerLaTabla) {
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromLatin1(Esquema));
    Lista l(c, "SELECT * FROM CRIADORES ORDER BY Nombre", Lista::Modo::PorDemanda);
    l.abrir();
    EXPECT_TRUE(l.estaAbierta());
    EXPECT_TRUE(l.vacia());
    EXPECT_FALSE(l.buscar("Nombre", "Ana"));
    EXPECT_TRUE(l.eof());
    // Rows written after opening are found: the lookup asks the database.
    for (const auto& [n, loc] :
         {std::pair{"Ana", "Soria"}, {"ANA", "Lugo"}, {"Anà", "Vigo"}, {"José", "Cuenca"}})
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                   {QString::fromUtf8(n), QString::fromUtf8(loc)});
    EXPECT_FALSE(l.vacia());
    ASSERT_TRUE(l.buscar("Nombre", "ana")); // case ignored; the first of equal names wins
    EXPECT_EQ(l.texto("Localidad"), "Soria");
    EXPECT_FALSE(l.eof());
    ASSERT_TRUE(l.buscar("Nombre", QString::fromUtf8("anà"))); // an accent tells names apart
    EXPECT_EQ(l.texto("Localidad"), "Vigo");
    EXPECT_FALSE(l.buscar("Nombre", "Jose"));
    EXPECT_FALSE(l.buscar("Nombre", "x' OR '1'='1"));
    EXPECT_EQ(l.texto("Nombre"), "");
    EXPECT_EQ(numeroDeError([&] { l.buscar("NoExiste", "x"); }), 3061);
}

TEST(Conexion, FallosDeApertura) {
    QTemporaryDir dir;
    // Not a database: refused as such, and the user's file is left untouched.
    const QString basura = dir.filePath("basura.sqlite");
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Conexion c;
    EXPECT_EQ(numeroDeError([&] { c.abrir(basura, QString::fromLatin1(Esquema)); }), 3343);
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
    // Missing without a schema.
    EXPECT_EQ(numeroDeError([&] { c.abrir(dir.filePath("falta.sqlite")); }), 3024);
    // A folder that does not exist cannot hold a new file.
    EXPECT_EQ(numeroDeError([&] { c.abrir(dir.filePath("no/existe.sqlite"), Esquema); }), 3051);
    // A read-only file is refused (as the old engine did), whoever runs the test.
    const QString soloLectura = dir.filePath("ro.sqlite");
    {
        Conexion d;
        d.abrir(soloLectura, QString::fromLatin1(Esquema));
    }
    QFile antes(soloLectura);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray contenido = antes.readAll();
    antes.close();
    SinEscritura bloqueo(soloLectura.toStdString());
    if (!bloqueo.activo())
        GTEST_SKIP() << bloqueo.motivo();
    EXPECT_EQ(numeroDeError([&] { c.abrir(soloLectura); }), 3051);
    bloqueo.deshacer();
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    EXPECT_EQ(antes.readAll(), contenido);
}

TEST(Lista, BuscarAnadirReescribirYBorrarConApostrofes) {
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath("b.sqlite"), QString::fromLatin1(Esquema));
    Lista l(c, "SELECT * FROM CRIADORES ORDER BY Nombre");
    l.abrir();
    EXPECT_TRUE(l.bof() && l.eof());

    const QString oneil = QStringLiteral("Pedro O'Neil");
    l.anadir();
    l.asignar("Nombre", oneil);
    l.asignar("Localidad", "Cuenca");
    l.actualizar();
    l.anadir();
    l.asignar("Nombre", "Ana");
    l.actualizar();
    EXPECT_EQ(l.cuenta(), 2);

    ASSERT_TRUE(l.buscar("Nombre", "pedro o'neil"));
    EXPECT_EQ(l.texto("Localidad"), "Cuenca");
    EXPECT_EQ(l.texto("Cpostal"), ""); // null reads as empty
    l.asignar("Localidad", "  Toledo ");
    l.actualizar();

    // The rows really are in the file: a fresh list sees them, trimmed, in name order.
    Lista otra(c, "SELECT * FROM CRIADORES ORDER BY Nombre");
    otra.abrir();
    EXPECT_EQ(otra.texto("Nombre"), "Ana");
    ASSERT_TRUE(otra.buscar("Nombre", oneil));
    EXPECT_EQ(otra.texto("Localidad"), "Toledo");
    otra.borrar();
    EXPECT_FALSE(otra.buscar("Nombre", oneil));
    EXPECT_TRUE(otra.eof());

    Lista tercera(c, "SELECT * FROM CRIADORES ORDER BY Nombre");
    tercera.abrir();
    EXPECT_EQ(tercera.cuenta(), 1);
    // A table that does not exist is an error of the open, not a crash.
    Lista mala(c, "SELECT * FROM NOEXISTE");
    EXPECT_NE(numeroDeError([&] { mala.abrir(); }), 0);
}

TEST(Lista, DosConElMismoNombreGanaElPrimeroEnOrden) {
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath("b.sqlite"), QString::fromLatin1(Esquema));
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Luis', 'Zamora')");
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Luis', 'Avila')");
    Lista l(c, "SELECT * FROM CRIADORES ORDER BY Nombre, Localidad");
    l.abrir();
    ASSERT_TRUE(l.buscar("Nombre", "LUIS"));
    EXPECT_EQ(l.texto("Localidad"), "Avila");
    // Searching again from the current row finds the same one first.
    ASSERT_TRUE(l.buscar("Nombre", "Luis", true));
    EXPECT_EQ(l.texto("Localidad"), "Avila");
}

TEST(Conexion, UnArchivoAnteriorRecibeLaVersionDeFilaAlAbrirse) {
    // A file laid by an earlier version of the program has no row versions; opening it with this
    // version's schema adds them (every row at 0) and keeps its rows.
    QTemporaryDir dir;
    const QString archivo = dir.filePath("ENVIOQVR.sqlite");
    {
        Conexion c;
        c.abrir(archivo, QString::fromLatin1(Esquema));
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES ('Ana')");
        EXPECT_FALSE(c.tieneVersion("CRIADORES"));
    }
    const QString nuevo = QString::fromLatin1(
        "CREATE TABLE CRIADORES (Nombre VARCHAR(50) COLLATE ESPANOL, Localidad VARCHAR(50), "
        "Cpostal VARCHAR(10), VersionFila INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE AVES (Nombre VARCHAR(50) COLLATE ESPANOL)");
    Conexion c;
    c.abrir(archivo, nuevo);
    EXPECT_TRUE(c.tieneVersion("CRIADORES"));
    EXPECT_FALSE(c.tieneVersion("AVES"));
    QSqlQuery q = c.ejecutar("SELECT Nombre, VersionFila FROM CRIADORES");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Ana");
    EXPECT_EQ(q.value(1).toInt(), 0);
    // The bookkeeping field is not one of the table's fields for the forms and the designer.
    Lista l(c, "SELECT * FROM CRIADORES");
    l.abrir();
    EXPECT_EQ(l.campos(), (QStringList{"Nombre", "Localidad", "Cpostal"}));
    EXPECT_EQ(c.camposTabla("CRIADORES").size(), 3);
    // Rewriting through a list counts in the version.
    ASSERT_TRUE(l.buscar("Nombre", "ana"));
    l.asignar("Localidad", "Cuenca");
    l.actualizar();
    q = c.ejecutar("SELECT VersionFila FROM CRIADORES");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// The data folder's file system, from the kernel's list of mounts: a folder on a network share
// is known as one (the file is then refused and the user sent to the server database).
TEST(Conexion, UnaCarpetaEnUnaUnidadDeRedSeReconoce) {
    QTemporaryDir dir;
    const QString raiz = QFileInfo(dir.path()).canonicalFilePath();
    for (const char* c : {"oficina compartida/datos", "portatil", "local", "nfs-no"})
        ASSERT_TRUE(QDir(raiz).mkpath(c));
    const QString montajes = dir.filePath("mountinfo");
    QFile f(montajes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray r = raiz.toUtf8();
    f.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "40 22 0:50 / " +
            r +
            "/oficina\\040compartida rw,relatime shared:30 - cifs "
            "//servidor/datos rw,vers=3.0\n"
            "41 22 0:51 / " +
            r +
            "/portatil rw,nosuid shared:31 - fuse.sshfs ana@portatil:/ rw\n"
            "42 22 0:52 / " +
            r +
            "/nfs rw shared:32 - nfs4 srv:/exp rw\n"
            "43 41 0:53 / " +
            r + "/local rw shared:33 - tmpfs tmpfs rw\n");
    f.close();
    const struct {
        QString ruta;
        const char* tipo;
        bool red;
    } casos[] = {
        {raiz + "/oficina compartida/datos/ENVIOQVR.sqlite", "cifs", true},
        {raiz + "/oficina compartida", "cifs", true},
        {raiz + "/portatil", "fuse.sshfs", true},
        {raiz + "/nfs-no", "ext4", false}, // "nfs" is not its folder
        {raiz + "/local", "tmpfs", false},
        {raiz, "ext4", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Conexion::tipoSistemaArchivos(c.ruta, montajes), c.tipo) << c.ruta.toStdString();
        EXPECT_EQ(Conexion::esSistemaDeRed(Conexion::tipoSistemaArchivos(c.ruta, montajes)), c.red)
            << c.ruta.toStdString();
    }
    for (const char* t : {"nfs", "NFS4", "smb3", "fuse.rclone", "9p"})
        EXPECT_TRUE(Conexion::esSistemaDeRed(t)) << t;
    for (const char* t : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "fuse", "fuseblk", ""})
        EXPECT_FALSE(Conexion::esSistemaDeRed(t)) << t;
    // This machine's own list names the test's folder too.
    EXPECT_FALSE(Conexion::tipoSistemaArchivos(dir.path()).isEmpty());
}
