/*
 * Tests PerfilIni, an INI reader and writer, against real files in temporary folders. Reads ignore
 * the case of sections and keys, trim blanks, strip quotes, cut values to 126 characters and
 * decode Windows-1252 bytes. Writes change only the named keys, keep every other byte, and leave
 * no temporary file behind. Each test lays down exact bytes with escribirBytes, calls PerfilIni,
 * then reads the result back through PerfilIni or as raw bytes. Failure cases lock the folder with
 * SinEscritura and undo it with deshacer before checking; the unreadable-file case forks a child
 * that gives up root first.
 */
#include "perfilini.h"
#include "sinescritura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Writes the bytes verbatim, CRLFs included, to ENVIOQVR.INI in dir and returns its path; a failed
// open uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
// that returns a value.
QString escribirBytes(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString ruta = dir.filePath(QStringLiteral("ENVIOQVR.INI"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return ruta;
}
} // namespace

TEST(PerfilIni, LeeSinMayusculasNiBlancosYQuitaComillas) {
    QTemporaryDir dir;
    const QString ini = escribirBytes(
        dir, "; comentario\r\n[Otra]\r\nNombre=no\r\n[datos]\r\n  nombrecriador =  Juan Pérez  \r\n"
             "Dni=\"12345678Z\"\r\nVacio=\r\n");
    // Section and key match whatever their case, the blanks before the key and around the value
    // are dropped, and Nombre from the earlier [Otra] section is not picked up.
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "NombreCriador"), QString::fromUtf8("Juan Pérez"));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Dni"), "12345678Z");
    // An existing but empty key gives an empty string, not the default "x"; the default is used
    // only when the key or its section is absent, as on the NADA line.
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Vacio", "x"), "");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Falta"), "");
    EXPECT_EQ(PerfilIni::leer(ini, "NADA", "Dni", "def"), "def");
    // A file that does not exist reads as empty, with no error.
    EXPECT_EQ(PerfilIni::leer(dir.filePath("no-existe.ini"), "DATOS", "Dni"), "");
}

TEST(PerfilIni, UnValorLargoSeCortaA126) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("a.ini");
    const QString largo(200, QLatin1Char('x'));
    ASSERT_TRUE(PerfilIni::escribir(ini, "DATOS", "Certifico", largo));
    // Of the 200 characters written, exactly the first 126 come back.
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Certifico"), largo.left(126));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Certifico").size(), 126);
}

TEST(PerfilIni, ArchivoDeWindows1252SeLeeBien) {
    QTemporaryDir dir;
    // "Año Cesión 5€" in Windows-1252: ñ=F1, ó=F3, €=80.
    const QString ini = escribirBytes(dir, "[DATOS]\r\nTexto=A\xF1o Cesi\xF3n 5\x80\r\n");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Texto"), QString::fromUtf8("Año Cesión 5€"));
}

TEST(PerfilIni, EscribirCambiaSoloSuClaveYEsAtomico) {
    QTemporaryDir dir;
    const QString ini = escribirBytes(dir, "[DATOS]\r\nA=1\r\nB=2\r\n\r\n[OTRA]\r\nA=9\r\n");
    // Lower-case "datos" and "b" still find the existing section and key B, so B is replaced
    // rather than duplicated.
    ASSERT_TRUE(PerfilIni::escribir(ini, "datos", "b", QString::fromUtf8("dós")));
    ASSERT_TRUE(PerfilIni::escribir(ini, "DATOS", "C", "3"));
    // A section that does not exist yet is created to hold the key.
    ASSERT_TRUE(PerfilIni::escribir(ini, "NUEVA", "X", "y"));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "A"), "1");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "B"), QString::fromUtf8("dós"));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "C"), "3");
    EXPECT_EQ(PerfilIni::leer(ini, "OTRA", "A"), "9");
    EXPECT_EQ(PerfilIni::leer(ini, "NUEVA", "X"), "y");
    // claves keeps file order: B was rewritten as "b" and now carries the caller's spelling, while
    // the new C was added at the end of DATOS, before the blank line and [OTRA].
    EXPECT_EQ(PerfilIni::claves(ini, "DATOS"), (QStringList{"A", "b", "C"}));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ENVIOQVR.INI"});
}

// Several keys in one replacement: new ones added after the section's keys, existing ones
// changed in place, a missing section created; and a failure writes none of them.
TEST(PerfilIni, VariasClavesDeUnaVez) {
    QTemporaryDir dir;
    const QString ini = escribirBytes(dir, "[DATOS]\r\nA=1\r\nB=2\r\n\r\n[OTRA]\r\nA=9\r\n");
    // Three keys in one call: "b" and "a" replace B and A in place and take the caller's spelling;
    // C is new and goes last.
    ASSERT_TRUE(PerfilIni::escribirVarias(ini, "datos", {{"b", "dos"}, {"C", "3"}, {"a", "uno"}}));
    ASSERT_TRUE(PerfilIni::escribirVarias(ini, "NUEVA", {{"X", "x"}, {"Y", "y"}}));
    // The result is a, b, C: file order with the rewritten spellings, not the order of the call.
    EXPECT_EQ(PerfilIni::claves(ini, "DATOS"), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "A"), "uno");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "B"), "dos");
    EXPECT_EQ(PerfilIni::leer(ini, "OTRA", "A"), "9");
    EXPECT_EQ(PerfilIni::claves(ini, "NUEVA"), (QStringList{"X", "Y"}));

    // SinEscritura locks the folder; the test is skipped when that cannot be done, for example
    // when it runs as root.
    SinEscritura carpeta(dir.path().toStdString());
    if (!carpeta.activo())
        GTEST_SKIP() << carpeta.motivo();
    // The call mixes a change to an existing key (A) with a new one (D); it fails, and the checks
    // below show neither was applied.
    EXPECT_FALSE(PerfilIni::escribirVarias(ini, "DATOS", {{"A", "1"}, {"D", "4"}}));
    // The folder is unlocked before the checks, so it is back to normal whatever they find.
    carpeta.deshacer();
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "A"), "uno");
    EXPECT_EQ(PerfilIni::claves(ini, "DATOS"), (QStringList{"a", "b", "C"}));
}

TEST(PerfilIni, FalloAlEscribirDejaElArchivoComoEstaba) {
    QTemporaryDir dir;
    const QString ini = escribirBytes(dir, "[DATOS]\r\nA=1\r\n");
    SinEscritura carpeta(dir.path().toStdString());
    if (!carpeta.activo())
        GTEST_SKIP() << carpeta.motivo();
    // With the folder locked, the write reports false and the checks below show the file and
    // folder unchanged.
    EXPECT_FALSE(PerfilIni::escribir(ini, "DATOS", "A", "2"));
    carpeta.deshacer();
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "A"), "1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ENVIOQVR.INI"});
}

TEST(PerfilIni, EnterosComoElLectorDePerfiles) {
    QTemporaryDir dir;
    const QString ini = escribirBytes(dir, "[S]\r\nA=42\r\nB=-7xyz\r\nC=abc\r\n");
    // Leading digits and a sign are read and the rest is ignored, so "-7xyz" gives -7; text with
    // no digits gives 0 rather than the default; only a missing key gives the default 5.
    EXPECT_EQ(PerfilIni::leerEntero(ini, "S", "A", 5), 42);
    EXPECT_EQ(PerfilIni::leerEntero(ini, "S", "B", 5), -7);
    EXPECT_EQ(PerfilIni::leerEntero(ini, "S", "C", 5), 0);
    EXPECT_EQ(PerfilIni::leerEntero(ini, "S", "D", 5), 5);
}

// A settings file the user cannot read, in a folder the user can write: a write would otherwise
// replace it with a file holding only the new key. Run as an unprivileged user (root reads
// whatever it likes): the test, or its child under the "nobody" account when it runs as root.
TEST(PerfilIni, UnArchivoQueNoSePuedeLeerNoSeReemplaza) {
    QTemporaryDir dir;
    const QByteArray contenido =
        "[DATOS]\r\nNombreCriador=Ana\r\nDni=1A\r\n[BASEDATOS]\r\nMotor=SQLite\r\n";
    const QString ini = escribirBytes(dir, contenido);
    // The folder is opened to everyone so the child can still write there after switching user,
    // and the file gets mode 0 so that user cannot read it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // Under root, supplementary groups are dropped, then the group, then the user; that order
        // matters because once setuid gives up root, setgid would no longer be allowed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // Each call returns whether it wrote, so any nonzero sum means one of them went through;
        // _exit ends the child without running the parent's copied test teardown.
        int escritos = 0;
        escritos += PerfilIni::escribir(ini, "DATOS", "Telefono", "600");
        escritos += PerfilIni::escribirVarias(ini, "DATOS", {{"Dni", "2B"}, {"Numero", "7"}});
        escritos += PerfilIni::borrarClave(ini, "DATOS", "Dni");
        escritos += PerfilIni::borrarSeccion(ini, "BASEDATOS");
        ::_exit(escritos == 0 ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    // Read access is given back before any assertion, so a failing check does not leave an
    // unreadable file behind, and so the file can be opened below.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "a write went through (3: could not become nobody)";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must match the original byte for byte.
    EXPECT_EQ(f.readAll(), contenido);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ENVIOQVR.INI"});
}

// A hand-edited file: a stray "[DATOS" (no "]") before the real section hides nothing, a NUL
// inside a value refuses that key, and both lines are named as skipped.
TEST(PerfilIni, LineasRotasSeSaltanYSeNombran) {
    QTemporaryDir dir;
    // The explicit length of 62 is needed because the literal holds a NUL after "Dni=12"; without
    // it the QByteArray would stop at that NUL.
    const QString ini = escribirBytes(dir, QByteArray("[DATOS\r\n[DATOS]\r\nNombreCriador=Juan\r\n"
                                                      "Dni=12\0"
                                                      "34\r\nTelefono=975\r\n",
                                                      62));
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "NombreCriador"), "Juan");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Telefono"), "975");
    EXPECT_EQ(PerfilIni::leer(ini, "DATOS", "Dni"), "");
    const QStringList malas = PerfilIni::lineasNoLeidas(ini);
    ASSERT_EQ(malas.size(), 2) << malas.join(" | ").toStdString();
    EXPECT_EQ(malas[0], "1: [DATOS");
    // Only the start is checked, since the line goes on past the NUL.
    EXPECT_TRUE(malas[1].startsWith("4: Dni=12")) << malas[1].toStdString();
    EXPECT_TRUE(PerfilIni::lineasNoLeidas(dir.filePath("no-existe.ini")).isEmpty());
}

// A new key goes after the last key of its section, before the blank line that ends it; every
// other byte of the file stays as it was.
TEST(PerfilIni, UnaClaveNuevaVaTrasLaUltimaDeSuSeccion) {
    // Each case gives the file before, the section, and the exact file expected after writing C=3.
    const struct {
        const char* nombre;
        QByteArray antes;
        const char* seccion;
        QByteArray despues;
    } casos[] = {
        {"seccion seguida de otra", "[DATOS]\r\nA=1\r\nB=2\r\n\r\n[OTRA]\r\nA=9\r\n", "DATOS",
         "[DATOS]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n[OTRA]\r\nA=9\r\n"},
        {"ultima seccion del archivo", "[OTRA]\r\nA=9\r\n\r\n[DATOS]\r\nA=1\r\n", "DATOS",
         "[OTRA]\r\nA=9\r\n\r\n[DATOS]\r\nA=1\r\nC=3\r\n"},
        {"seccion sin claves", "[DATOS]\r\n\r\n[OTRA]\r\nA=9\r\n", "DATOS",
         "[DATOS]\r\nC=3\r\n\r\n[OTRA]\r\nA=9\r\n"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        QTemporaryDir dir;
        const QString ini = escribirBytes(dir, k.antes);
        ASSERT_TRUE(PerfilIni::escribir(ini, k.seccion, "C", "3"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole file is compared as bytes, so the CRLFs, the blank line before the next
        // section and the other sections must all be kept as they were.
        EXPECT_EQ(f.readAll(), k.despues);
    }
}
