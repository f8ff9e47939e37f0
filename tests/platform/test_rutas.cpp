/*
 * Tests Rutas, which picks the program's data folder and fills a per-user copy from the installed
 * data. escribir and leer handle raw files, datosInstalados lays down a small set of installed
 * files, and Entorno sets or clears one environment variable for a scope. LlenarCarpetaDatos is
 * checked for a first fill, a later fill that keeps the user's files, and destinations it cannot
 * create. EsCarpetaPrograma is checked for which folders qualify. The last test covers
 * RutaPrograma, CarpetaDatosUsuario and PrepararRutaPrograma under ENVIOQVR_RUTA, XDG_DATA_HOME,
 * HOME and ENVIOQVR_DATOS_INSTALADOS.
 */
#include "errorqvr.h"
#include "rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {
// Creates the parent folders first; an ASSERT failure here returns only from this helper and marks
// the calling test failed.
void escribir(const QString& archivo, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(archivo).path());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << archivo.toStdString();
    f.write(datos);
}

QByteArray leer(const QString& archivo) {
    QFile f(archivo);
    // The "<no existe>" marker makes a missing file compare unequal to any real contents, an empty
    // file included.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// What an installed copy ships in /usr/share/envioqvr, in small.
void datosInstalados(const QString& origen) {
    escribir(origen + "/esquema.sql", "CREATE TABLE CRIADORES (Nombre VARCHAR(50));\n");
    escribir(origen + "/Fonts/Helvetica.afm", "StartFontMetrics 4.1\n");
    escribir(origen + "/PdfOriginales/Mascota.pdf", "%PDF-1.4 plantilla\n");
    escribir(origen + "/PdfOriginales/cesion.pdf", "%PDF-1.4 cesion\n");
}

// Sets an environment variable for one scope and puts the old value back.
class Entorno {
public:
    // The old value is kept only if the variable was set, so an unset variable ends unset again
    // rather than set to empty; a null QString means unset the variable.
    Entorno(const char* nombre, const QString& valor) : nombre_(nombre) {
        if (qEnvironmentVariableIsSet(nombre))
            antes_ = qgetenv(nombre);
        if (valor.isNull())
            qunsetenv(nombre);
        else
            qputenv(nombre, valor.toUtf8());
    }
    // Puts the environment back as it was when the object was built, whether the variable was set
    // or not.
    ~Entorno() {
        if (antes_)
            qputenv(nombre_, *antes_);
        else
            qunsetenv(nombre_);
    }

private:
    const char* nombre_;
    // Empty when the variable was not set, which differs from set to an empty value.
    std::optional<QByteArray> antes_;
};
} // namespace

TEST(CarpetaDatos, LaPrimeraVezSeLlenaDesdeLosDatosInstalados) {
    QTemporaryDir tmp;
    const QString origen = tmp.filePath("usr/share/envioqvr");
    datosInstalados(origen);
    const QString destino = tmp.filePath("home/.local/share/envioqvr");
    Rutas::LlenarCarpetaDatos(destino, origen);
    for (const char* f : {"esquema.sql", "Fonts/Helvetica.afm", "PdfOriginales/Mascota.pdf",
                          "PdfOriginales/cesion.pdf"})
        EXPECT_EQ(leer(destino + "/" + f), leer(origen + "/" + f)) << f;
    // Imagenes is created empty even though the installed data has no such folder.
    EXPECT_TRUE(QFileInfo(destino + "/Imagenes").isDir());
    // With no settings file among the installed files, a minimal one holding only the DATOS
    // section header is written.
    EXPECT_EQ(leer(destino + "/ENVIOQVR.INI"), "[DATOS]\n");
    // No database yet: the first activation creates it empty from the schema, as in a build tree.
    EXPECT_FALSE(QFileInfo::exists(destino + "/ENVIOQVR.sqlite"));
    // Only what ships was read: nothing was added to the installed data.
    EXPECT_FALSE(QFileInfo::exists(origen + "/ENVIOQVR.INI"));
    EXPECT_FALSE(QFileInfo::exists(origen + "/Imagenes"));
}

TEST(CarpetaDatos, LaSegundaVezSeConservaLoDelUsuario) {
    QTemporaryDir tmp;
    const QString origen = tmp.filePath("origen");
    datosInstalados(origen);
    // This time the installed data does ship a settings file, and the first fill copies it as it
    // is.
    escribir(origen + "/ENVIOQVR.INI", "[DATOS]\nNombre=\n");
    const QString destino = tmp.filePath("destino");
    Rutas::LlenarCarpetaDatos(destino, origen);
    EXPECT_EQ(leer(destino + "/ENVIOQVR.INI"), "[DATOS]\nNombre=\n");
    // The user works: settings, a database, a picture.
    escribir(destino + "/ENVIOQVR.INI", "[DATOS]\nNombre=Ana\n");
    escribir(destino + "/ENVIOQVR.sqlite", "base del usuario");
    escribir(destino + "/Imagenes/logo.jpg", "foto");
    // A newer version ships one more file.
    escribir(origen + "/PdfOriginales/nuevo.pdf", "%PDF nuevo");
    // The second fill leaves the user's settings, database and picture alone but still copies a
    // shipped file the user does not have yet.
    Rutas::LlenarCarpetaDatos(destino, origen);
    EXPECT_EQ(leer(destino + "/ENVIOQVR.INI"), "[DATOS]\nNombre=Ana\n");
    EXPECT_EQ(leer(destino + "/ENVIOQVR.sqlite"), "base del usuario");
    EXPECT_EQ(leer(destino + "/Imagenes/logo.jpg"), "foto");
    EXPECT_EQ(leer(destino + "/PdfOriginales/nuevo.pdf"), "%PDF nuevo");
}

TEST(CarpetaDatos, UnaCarpetaQueNoSePuedeCrearSeDiceEnEspanol) {
    QTemporaryDir tmp;
    const QString origen = tmp.filePath("origen");
    datosInstalados(origen);
    // A plain file stands where a folder is expected, both as the destination itself and as its
    // parent.
    escribir(tmp.filePath("fichero"), "no soy una carpeta");
    QDir().mkpath(tmp.filePath("solo-lectura"));
    QFile::setPermissions(tmp.filePath("solo-lectura"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const struct {
        QString destino;
        bool comoRoot; // root writes into read-only folders: that case needs another user
    } casos[] = {{tmp.filePath("fichero/envioqvr"), true},
                 {tmp.filePath("fichero"), true},
                 {tmp.filePath("solo-lectura/envioqvr"), false}};
    for (const auto& c : casos) {
        // The read-only folder case is skipped under root, which could write into it.
        if (geteuid() == 0 && !c.comoRoot)
            continue;
        try {
            Rutas::LlenarCarpetaDatos(c.destino, origen);
            // Reaching this line means no ErrorQVR was thrown.
            ADD_FAILURE() << "no error for " << c.destino.toStdString();
        } catch (const ErrorQVR& e) {
            // The message must begin with the Spanish text naming the destination in « » quotes,
            // followed by the cause.
            EXPECT_TRUE(e.descripcion.startsWith(
                QString::fromUtf8("No se puede preparar la carpeta de datos «%1»: ")
                    .arg(c.destino)))
                << e.descripcion.toStdString();
            EXPECT_NE(e.numero, 0);
        }
    }
    // Neither failure touched the file or wrote into the read-only folder.
    EXPECT_EQ(leer(tmp.filePath("fichero")), "no soy una carpeta");
    EXPECT_TRUE(QDir(tmp.filePath("solo-lectura")).isEmpty());
    // Gives the owner write access back so QTemporaryDir can remove the folder.
    QFile::setPermissions(tmp.filePath("solo-lectura"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CarpetaDatos, SoloUnaCarpetaConLosDatosQueSePuedeEscribirSirveDeCarpetaDelPrograma) {
    QTemporaryDir tmp;
    datosInstalados(tmp.filePath("arbol"));        // a build tree: data beside the program
    QDir().mkpath(tmp.filePath("usr/bin"));        // an installed copy: the program alone
    datosInstalados(tmp.filePath("solo-lectura")); // data, but a folder nobody may write
    QFile::setPermissions(tmp.filePath("solo-lectura"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A folder qualifies only if it holds the data and can be written: the build-tree copy does,
    // the bare usr/bin and a missing folder do not.
    EXPECT_TRUE(Rutas::EsCarpetaPrograma(tmp.filePath("arbol")));
    EXPECT_FALSE(Rutas::EsCarpetaPrograma(tmp.filePath("usr/bin")));
    EXPECT_FALSE(Rutas::EsCarpetaPrograma(tmp.filePath("no-existe")));
    if (geteuid() != 0) { // root may write anywhere
        EXPECT_FALSE(Rutas::EsCarpetaPrograma(tmp.filePath("solo-lectura")));
    }
    QFile::setPermissions(tmp.filePath("solo-lectura"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CarpetaDatos, SinCarpetaDelProgramaSeUsaYSeLlenaLaDelUsuario) {
    // This test's own folder holds no program data, as /usr/bin of an installed copy.
    ASSERT_FALSE(Rutas::EsCarpetaPrograma(QCoreApplication::applicationDirPath()));
    QTemporaryDir tmp;
    datosInstalados(tmp.filePath("share"));
    // ENVIOQVR_RUTA is cleared so the user folder is chosen.
    Entorno sinRuta("ENVIOQVR_RUTA", QString());
    Entorno xdg("XDG_DATA_HOME", tmp.filePath("xdg"));
    Entorno datos("ENVIOQVR_DATOS_INSTALADOS", tmp.filePath("share"));
    EXPECT_EQ(Rutas::CarpetaDatosUsuario(), tmp.filePath("xdg/envioqvr"));
    // With no program folder and no ENVIOQVR_RUTA, the program path is the user folder under
    // XDG_DATA_HOME.
    EXPECT_EQ(Rutas::RutaPrograma(), tmp.filePath("xdg/envioqvr"));
    // Fills the user folder from the files that ENVIOQVR_DATOS_INSTALADOS points to.
    Rutas::PrepararRutaPrograma();
    EXPECT_EQ(leer(tmp.filePath("xdg/envioqvr/esquema.sql")),
              leer(tmp.filePath("share/esquema.sql")));
    {
        // $ENVIOQVR_RUTA is used as it is: nothing is copied into it.
        Entorno ruta("ENVIOQVR_RUTA", tmp.filePath("propia/"));
        // The trailing slash of the variable is dropped from the path returned.
        EXPECT_EQ(Rutas::RutaPrograma(), tmp.filePath("propia"));
        QDir().mkpath(tmp.filePath("propia"));
        Rutas::PrepararRutaPrograma();
        EXPECT_TRUE(QDir(tmp.filePath("propia")).isEmpty());
    }
    {
        Entorno home("HOME", tmp.filePath("casa"));
        Entorno sinXdg("XDG_DATA_HOME", QString());
        // Without XDG_DATA_HOME, the user folder falls back to .local/share under HOME.
        EXPECT_EQ(Rutas::CarpetaDatosUsuario(), tmp.filePath("casa/.local/share/envioqvr"));
    }
}
