// The Debian package: built from this build tree, unpacked with dpkg -x into a throw-away root,
// checked with lintian, and its program run from there as an installed copy.

#include "conexion.h"
#include "datos/basedatos.h"
#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "utilidades.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Salida {
    int codigo = -1;
    QString salida;
    QString errores;
};

Salida Correr(const QString& programa, const QStringList& argumentos,
              const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForFinished(120000)) {
        p.kill();
        s.errores = programa + QStringLiteral(": no termina o no arranca");
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    s.salida = QString::fromLocal8Bit(p.readAllStandardOutput());
    s.errores = QString::fromLocal8Bit(p.readAllStandardError());
    return s;
}
} // namespace

TEST(PaqueteDebian, SeInstalaEnUnaRaizDePruebaPasaLintianYFunciona) {
    const QString construccion = qEnvironmentVariable("KORA_CONSTRUCCION");
    const QString version = qEnvironmentVariable("KORA_VERSION");
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());

    // Built by the script, from what this build tree holds.
    const Salida hecho = Correr(qEnvironmentVariable("KORA_FUENTE") + "/tools/paquete.sh",
                                {"--sin-compilar", construccion, tmp.filePath("salida")});
    ASSERT_EQ(hecho.codigo, 0) << hecho.errores.toStdString();
    const QString deb = hecho.salida.trimmed();
    EXPECT_EQ(QFileInfo(deb).fileName(), QString("envioqvr_%1_amd64.deb").arg(version));
    ASSERT_TRUE(QFileInfo(deb).isFile()) << deb.toStdString();

    // The file list: the program, its two private libraries and the platform library, its data, the
    // menu entry and icon, the manual page and the package's documents; nothing else.
    const Salida contenido = Correr("dpkg-deb", {"-c", deb});
    ASSERT_EQ(contenido.codigo, 0) << contenido.errores.toStdString();
    QSet<QString> archivos;
    for (const QString& linea : contenido.salida.split('\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith('-')) // regular files only
            archivos << linea.section(' ', -1).mid(1);
    }
    const QSet<QString> esperados = {
        "/usr/bin/EnvioQVR",
        "/usr/lib/envioqvr/libKORA_OCX.so",
        "/usr/lib/envioqvr/libKoraCClasesDLL.so",
        "/usr/lib/envioqvr/libplataforma.so",
        "/usr/share/envioqvr/esquema.sql",
        "/usr/share/envioqvr/PdfOriginales/Mascota.pdf",
        "/usr/share/envioqvr/PdfOriginales/cesion.pdf",
        "/usr/share/applications/envioqvr.desktop",
        "/usr/share/icons/hicolor/scalable/apps/envioqvr.svg",
        "/usr/share/man/man1/EnvioQVR.1.gz",
        "/usr/share/doc/envioqvr/copyright",
        "/usr/share/doc/envioqvr/changelog.gz",
    };
    for (const QString& f : esperados)
        EXPECT_TRUE(archivos.contains(f)) << f.toStdString();
    QSet<QString> otros = archivos - esperados;
    const QRegularExpression metrica("^/usr/share/envioqvr/Fonts/[A-Za-z-]+\\.afm$");
    // The user guide: its pages and their pictures.
    const QRegularExpression guia(
        "^/usr/share/help/es/envioqvr/([a-z0-9-]+\\.md|imagenes/[a-z0-9-]+\\.png)$");
    int metricas = 0;
    int guias = 0;
    for (const QString& f : otros)
        if (metrica.match(f).hasMatch())
            ++metricas;
        else if (guia.match(f).hasMatch())
            ++guias;
        else
            ADD_FAILURE() << "unexpected file in the package: " << f.toStdString();
    EXPECT_EQ(metricas, 14); // the standard PDF fonts
    EXPECT_TRUE(archivos.contains("/usr/share/help/es/envioqvr/indice.md"));
    EXPECT_GE(guias, 20);

    // Depends: what dpkg-shlibdeps found plus what it cannot see.
    const QString depende = Correr("dpkg-deb", {"-f", deb, "Depends"}).salida;
    for (const char* p :
         {"libc6", "libqt6core6", "libqt6widgets6", "libqpdf29", "libzint", "libqt6sql6-sqlite",
          "qpdf", "poppler-utils", "fonts-urw-base35", "fonts-dejavu-core"})
        EXPECT_TRUE(depende.contains(QRegularExpression(QString("(^|, )%1").arg(p))))
            << p << " not in: " << depende.toStdString();

    // lintian: no errors (its warnings are shown).
    const Salida lint = Correr("lintian", {"--fail-on", "error", deb});
    EXPECT_EQ(lint.codigo, 0) << "lintian: " << lint.salida.toStdString()
                              << lint.errores.toStdString();
    if (!lint.salida.trimmed().isEmpty())
        std::printf("lintian:\n%s", lint.salida.toLocal8Bit().constData());

    // Unpacked into a throw-away root. The program finds its libraries there through its RUNPATH,
    // which is relative to the program: no LD_LIBRARY_PATH.
    const QString raiz = tmp.filePath("raiz");
    ASSERT_EQ(Correr("dpkg", {"-x", deb, raiz}).codigo, 0);
    const QString programa = raiz + "/usr/bin/EnvioQVR";
    EXPECT_TRUE(Correr("readelf", {"-d", programa})
                    .salida.contains("Library runpath: [$ORIGIN/../lib/envioqvr]"));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* v :
         {"LD_LIBRARY_PATH", "ENVIOQVR_RUTA", "ENVIOQVR_DATOS_INSTALADOS", "DISPLAY"})
        entorno.remove(v);
    entorno.insert("HOME", tmp.filePath("casa"));
    entorno.remove("XDG_DATA_HOME");
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    const QString ldd = Correr("ldd", {programa}, entorno).salida;
    EXPECT_TRUE(
        ldd.contains("libKORA_OCX.so => " + raiz + "/usr/bin/../lib/envioqvr/libKORA_OCX.so"))
        << ldd.toStdString();
    EXPECT_FALSE(ldd.contains(construccion)) << ldd.toStdString();

    const Salida v = Correr(programa, {"--version"}, entorno);
    EXPECT_EQ(v.codigo, 0) << v.errores.toStdString();
    EXPECT_EQ(v.salida.trimmed(), "EnvioQVR " + version);
    // --help names the installed guide, found beside the program.
    const Salida ayuda = Correr(programa, {"--help"}, entorno);
    EXPECT_TRUE(ayuda.salida.contains(raiz + "/usr/share/help/es/envioqvr/indice.md"))
        << ayuda.salida.toStdString();

    // First start: the user's folder is filled from the unpacked share/envioqvr, with an empty
    // database, so the format is unknown (3).
    const QString datos = tmp.filePath("casa/.local/share/envioqvr");
    const QStringList pedir = {"--etiquetas", "F38", "--todos", "--pdf", tmp.filePath("e.pdf")};
    Salida r = Correr(programa, pedir, entorno);
    ASSERT_EQ(r.codigo, 3) << r.errores.toStdString();
    for (const char* f : {"ENVIOQVR.sqlite", "ENVIOQVR.INI", "PdfOriginales/Mascota.pdf",
                          "Fonts/Helvetica.afm", "Imagenes"})
        EXPECT_TRUE(QFileInfo::exists(datos + "/" + f)) << f;
    {
        Conexion c;
        BaseDatosPrograma::abrir(c, datos, "ENVIOQVR.sqlite");
        AlmacenEtiquetas(c).grabar(FormatoDePrueba(), {CampoNombre()});
        AnadirCriadores(c, {"Ana", QString::fromUtf8("Begoña")});
    }
    // One print from the command line.
    r = Correr(programa, pedir, entorno);
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    bool ok = false;
    Ejecutar("qpdf", {"--check", tmp.filePath("e.pdf")}, &ok);
    EXPECT_TRUE(ok);
    const TextoPdf t = LeerTextoPdf(tmp.filePath("e.pdf"));
    EXPECT_EQ(t.buscar("Ana").size(), 1);
    EXPECT_EQ(t.buscar(QString::fromUtf8("Begoña")).size(), 1);
}
