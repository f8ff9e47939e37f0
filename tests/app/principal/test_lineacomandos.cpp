/*
 * Checks how the program reads its command line and what it does with it. AnalizarLineaComandos is
 * tested directly on lists of arguments, returning an OrdenLinea with the action and flags; other
 * tests start the built EnvioQVR found in KORA_BIN as a child process with a controlled
 * environment and check exit codes and messages. These cover the help answered without a window,
 * an installed copy keeping its files in the user's data folder, and --copiar-base moving a SQLite
 * database to a PostgreSQL server. The last test keeps the help text, the option table,
 * BuscarOpcionLinea and the two argument readers in step with each other.
 */
#include "labels/modelo/lineaetiquetas.h"
#include "motores.h"
#include "principal/lineacomandos.h"
#include "shell/opcioneslinea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Loose words and unknown options are errors; --copiar-base needs the engine name, in any letter
// case; --sobrescribir alone is an error; and help wins over --medir-arranque while the measuring
// flag is still recorded.
TEST(LineaComandos, CadaArgumentoDiceQueHacer) {
    using A = OrdenLinea::Accion;
    const struct {
        QStringList argumentos;
        A accion;
        bool medir;
    } casos[] = {
        {{}, A::Arrancar, false},
        {{"--help"}, A::Ayuda, false},
        {{"-h"}, A::Ayuda, false},
        {{"--version"}, A::Version, false},
        {{"--medir-arranque"}, A::Arrancar, true},
        {{"-platform", "offscreen"}, A::Arrancar, false}, // Qt's own, passed on
        {{"--desconocida"}, A::Error, false},
        {{"documento.pdf"}, A::Error, false},
        {{"--medir-arranque", "--help"}, A::Ayuda, true},
        {{"--copiar-base", "postgresql"}, A::CopiarBase, false},
        {{"--copiar-base", "PostgreSQL", "--sobrescribir"}, A::CopiarBase, false},
        {{"--copiar-base"}, A::Error, false},
        {{"--copiar-base", "mysql"}, A::Error, false},
        {{"--sobrescribir"}, A::Error, false},
    };
    for (const auto& c : casos) {
        const OrdenLinea o = AnalizarLineaComandos(c.argumentos);
        EXPECT_EQ(o.accion, c.accion) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(o.medirArranque, c.medir) << c.argumentos.join(' ').toStdString();
    }
    // The error message names the option that was not understood.
    EXPECT_TRUE(AnalizarLineaComandos({"--x"}).mensaje.contains("--x"));
    // The designer alone, with or without a format.
    const OrdenLinea d = AnalizarLineaComandos({"--disenar", "ETQ 1"});
    EXPECT_EQ(d.accion, A::Arrancar);
    EXPECT_TRUE(d.disenar);
    EXPECT_EQ(d.formato, "ETQ 1");
    EXPECT_TRUE(AnalizarLineaComandos({"--disenar"}).disenar);
    // A label run is handed all its arguments.
    EXPECT_EQ(AnalizarLineaComandos({"--etiquetas", "E1", "--todos", "--pdf", "x.pdf"}).accion,
              A::Etiquetas);
    // A help option of its own, even among a label run's arguments, turns the run into help.
    EXPECT_EQ(AnalizarLineaComandos({"--etiquetas", "E1", "--help"}).accion, A::Ayuda);
    // A help option as another option's value is that value: the labels are printed.
    for (const QStringList& valor :
         {QStringList{"--etiquetas", "E1", "--texto-libre", "-h", "--pdf", "x.pdf"},
          QStringList{"--etiquetas", "E1", "--nombre", "--help", "--pdf", "x.pdf"},
          QStringList{"--etiquetas", "E1", "--todos", "--pdf", "--ayuda"}})
        EXPECT_EQ(AnalizarLineaComandos(valor).accion, A::Etiquetas)
            << valor.join(' ').toStdString();
    // The -h that follows --importar does not turn the import into help.
    EXPECT_EQ(AnalizarLineaComandos({"--importar", "-h"}).accion, A::Importar);
    EXPECT_EQ(AnalizarLineaComandos({"--disenar"}).formato, "");
    EXPECT_FALSE(AnalizarLineaComandos({"--copiar-base", "postgresql"}).sobrescribir);
    // --sobrescribir is taken before --copiar-base as well as after it.
    EXPECT_TRUE(
        AnalizarLineaComandos({"--sobrescribir", "--copiar-base", "postgresql"}).sobrescribir);
    const QString ayuda = TextoAyuda();
    // The help must name the environment variable, the INI file and the PostgreSQL password
    // sources, not only the options.
    for (const char* parte : {"--help", "--version", "--disenar", "--etiquetas", "--pdf",
                              "ENVIOQVR_RUTA", "ENVIOQVR.INI", "--copiar-base", "--sobrescribir",
                              "[BASEDATOS]", "PGPASSWORD", ".pgpass"})
        EXPECT_TRUE(ayuda.contains(parte)) << parte;
}

// With no display and no platform set, a program that tried to open a window instead of answering
// would fail or hang; both cases must print the usage, on standard output with code 0 for --help
// and on standard error with code 2 for an unknown option.
TEST(LineaComandos, ElProgramaMuestraLaAyudaYTerminaSinVentana) {
    const QString programa = qEnvironmentVariable("KORA_BIN") + "/EnvioQVR";
    const struct {
        const char* opcion;
        int codigo;
        bool enSalida; // the usage on standard output (else on standard error)
    } casos[] = {{"--help", 0, true}, {"--no-existe", 2, false}};
    for (const auto& c : casos) {
        QProcess p;
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove("DISPLAY");
        entorno.remove("QT_QPA_PLATFORM"); // no window may be needed to answer
        p.setProcessEnvironment(entorno);
        p.start(programa, {c.opcion});
        const bool terminado = p.waitForFinished(10000);
        // Killed before the assertion stops the test, so a hung program does not outlive it.
        if (!terminado)
            p.kill();
        ASSERT_TRUE(terminado) << c.opcion << ": the program started instead of answering";
        EXPECT_EQ(p.exitCode(), c.codigo) << c.opcion;
        const QString salida = QString::fromLocal8Bit(c.enSalida ? p.readAllStandardOutput()
                                                                 : p.readAllStandardError());
        EXPECT_TRUE(salida.contains("Uso: EnvioQVR")) << salida.toStdString();
        EXPECT_TRUE(salida.contains("ENVIOQVR_RUTA")) << salida.toStdString();
    }
}

namespace {
// Copies a file or a folder (with its subfolders).
bool copiar(const QString& de, const QString& a) {
    // QFile::copy does not overwrite, so this relies on a destination that does not exist yet.
    if (QFileInfo(de).isFile())
        return QDir().mkpath(QFileInfo(a).path()) && QFile::copy(de, a);
    bool bien = QDir().mkpath(a);
    for (const QFileInfo& i :
         QDir(de).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        bien = copiar(i.filePath(), a + "/" + i.fileName()) && bien;
    return bien;
}

// Exit code and the text the program wrote, standard error alone or both streams joined.
struct Resultado {
    int codigo;
    QString error;
};
} // namespace

// An installed copy: the program alone in a folder it may not write (usr/bin), its data in
// usr/share/envioqvr. Its files go to the user's data folder, filled on the first start.
TEST(LineaComandos, UnaCopiaInstaladaGuardaSusArchivosEnLaCarpetaDelUsuario) {
    const QString bin = qEnvironmentVariable("KORA_BIN");
    QTemporaryDir tmp;
    const QString programa = tmp.filePath("usr/bin/EnvioQVR");
    ASSERT_TRUE(copiar(bin + "/EnvioQVR", programa));
    for (const char* d : {"esquema.sql", "PdfOriginales", "Fonts", "Imagenes"})
        ASSERT_TRUE(copiar(bin + "/" + d, tmp.filePath("usr/share/envioqvr/") + d)) << d;
    // Read and execute only, so the program cannot write beside itself; the end of the test gives
    // write access back so the temporary folder can be removed.
    QFile::setPermissions(tmp.filePath("usr/bin"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther);
    // Both variables are removed so the program has to find its data on its own; XDG_DATA_HOME
    // picks the user's data folder, and the run asks for a format that does not exist.
    auto ejecutar = [&](const QString& xdg) {
        QProcess p;
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove("ENVIOQVR_RUTA");
        entorno.remove("ENVIOQVR_DATOS_INSTALADOS");
        entorno.insert("XDG_DATA_HOME", xdg);
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(entorno);
        p.start(programa, {"--etiquetas", "NOEXISTE", "--todos", "--pdf", tmp.filePath("e.pdf")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return Resultado{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    };
    // The data folder is XDG_DATA_HOME plus "envioqvr".
    const QString datos = tmp.filePath("xdg/envioqvr");
    // First start: the folder is made and filled; the database is created in it, empty, so the
    // format is unknown (3) rather than the database unopenable (8).
    Resultado r = ejecutar(tmp.filePath("xdg"));
    EXPECT_EQ(r.codigo, 3) << r.error.toStdString();
    for (const char* f :
         {"esquema.sql", "ENVIOQVR.INI", "ENVIOQVR.sqlite", "Imagenes", "PdfOriginales/Mascota.pdf",
          "PdfOriginales/cesion.pdf", "Fonts/Helvetica.afm"})
        EXPECT_TRUE(QFileInfo::exists(datos + "/" + f)) << f;
    // The database must not have been created next to the program.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("usr/bin/ENVIOQVR.sqlite")));
    // Second start: the same folder, as the user left it.
    QFile ini(datos + "/ENVIOQVR.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DATOS]\nNombre=Ana\n");
    ini.close();
    r = ejecutar(tmp.filePath("xdg"));
    EXPECT_EQ(r.codigo, 3) << r.error.toStdString();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), "[DATOS]\nNombre=Ana\n");
    // A data folder that cannot be made (its parent is a file): one Spanish line, code 8.
    r = ejecutar(datos + "/ENVIOQVR.INI");
    EXPECT_EQ(r.codigo, 8);
    EXPECT_TRUE(r.error.contains(
        QString::fromUtf8("EnvioQVR: No se puede preparar la carpeta de datos «%1/envioqvr»")
            .arg(datos + "/ENVIOQVR.INI")))
        << r.error.toStdString();
    QFile::setPermissions(tmp.filePath("usr/bin"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(LineaComandos, CopiarBaseLlevaElArchivoAlServidorUnaVez) {
    BaseDeMotor servidor(MotorPrueba::PostgreSQL);
    KORA_EXIGIR_MOTOR(servidor);
    QTemporaryDir datos;
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KORA_DATA") + "/esquema.sql",
                            datos.filePath("esquema.sql")));
    {
        Conexion c;
        c.abrir(datos.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
        // An apostrophe and non-ASCII letters check that quoting and UTF-8 survive the copy; the
        // name is bound as a parameter.
        for (const char* n : {"Ana O'Hara", "Luis", "Ñuño"})
            c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, 'X')",
                       {QString::fromUtf8(n)});
        c.ejecutar("INSERT INTO AVES (Nombre) VALUES ('Canario')");
        c.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Papel) VALUES ('E1', '')");
        c.ejecutar("INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo) VALUES ('E1', 1, 'C')");
    }
    const Conexion::Servidor s = servidor.servidor();
    QFile ini(datos.filePath("ENVIOQVR.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // One .arg call with two strings fills %3 and %4.
    ini.write(QStringLiteral("[BASEDATOS]\nMotor=PostgreSQL\nServidor=%1\nPuerto=%2\nBase=%3\n"
                             "Usuario=%4\n")
                  .arg(s.servidor)
                  .arg(s.puerto)
                  .arg(s.base, s.usuario)
                  .toUtf8());
    ini.close();
    // ENVIOQVR_RUTA points the program at the temporary folder, so it reads this INI and this
    // SQLite file.
    auto copiar = [&](const QStringList& mas) {
        QProcess p;
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("ENVIOQVR_RUTA", datos.path());
        entorno.remove("DISPLAY");
        p.setProcessEnvironment(entorno);
        p.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR",
                QStringList{"--copiar-base", "postgresql"} + mas);
        EXPECT_TRUE(p.waitForFinished(60000));
        return Resultado{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) +
                                           QString::fromUtf8(p.readAllStandardError())};
    };
    Resultado r = copiar({});
    EXPECT_EQ(r.codigo, 0) << r.error.toStdString();
    // The program reports the rows copied for each table.
    for (const char* linea : {"CRIADORES: 3 filas", "AVES: 1 filas", "CABECERAETIQUETAS: 1 filas",
                              "DETALLEETIQUETAS: 1 filas"})
        EXPECT_TRUE(r.error.contains(linea)) << linea << "\n" << r.error.toStdString();
    // A second copy finds the server's database holding data: refused, nothing written.
    r = copiar({});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.error.contains("ya tiene datos")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("--sobrescribir")) << r.error.toStdString();
    r = copiar({"--sobrescribir"});
    EXPECT_EQ(r.codigo, 0) << r.error.toStdString();
    Conexion c;
    servidor.abrir(c);
    QSqlQuery q = c.ejecutar("SELECT Nombre FROM CRIADORES ORDER BY Nombre");
    QStringList nombres;
    while (q.next())
        nombres << q.value(0).toString();
    EXPECT_EQ(nombres, (QStringList{"Ana O'Hara", "Luis", QString::fromUtf8("Ñuño")}));
}

// The usage is written from the table of options, and every option of the table is one the
// readers of the line take: none is shown that is refused, none taken that is not shown.
TEST(LineaComandos, LaAyudaSaleDeLaTablaDeOpciones) {
    const QString ayuda = TextoAyuda();
    // Each help line must fit within 79 characters.
    for (const QString& linea : ayuda.split('\n'))
        EXPECT_LE(linea.size(), 79) << linea.toStdString();
    for (const OpcionLinea& o : OpcionesLinea()) {
        const QString firma = QString::fromUtf8(o.firma).split('\n').first();
        EXPECT_TRUE(ayuda.contains(firma)) << firma.toStdString();
        // simplified() joins the wrapped help lines, so the first four words of each option's text
        // can be found even when wrapped.
        EXPECT_TRUE(
            ayuda.simplified().contains(QString::fromUtf8(o.ayuda).split(' ').mid(0, 4).join(' ')))
            << o.ayuda;
        for (const QString& nombre : o.nombres) {
            // Each name of an option must lead back to that same table entry.
            EXPECT_EQ(BuscarOpcionLinea(nombre), &o) << nombre.toStdString();
            QStringList linea{nombre};
            // A value each option takes.
            const QMap<OpcionLinea::Id, QString> valores{
                {OpcionLinea::Id::CopiarBase, "postgresql"},
                {OpcionLinea::Id::Variable, "N=x"},
                {OpcionLinea::Id::Numerar, "N=A-1,2"},
                {OpcionLinea::Id::Inicio, "1,2"},
                {OpcionLinea::Id::Copias, "2"},
                {OpcionLinea::Id::Filas, "2-4"}};
            // Options taking one value get a value that makes sense for them, or "x" otherwise.
            if (o.valor == OpcionLinea::Valor::Uno)
                linea << valores.value(o.id, "x");
            // --sobrescribir is only accepted together with --copiar-base.
            if (o.id == OpcionLinea::Id::Sobrescribir)
                linea << "--copiar-base"
                      << "postgresql";
            if (o.deEtiquetas) {
                // A label run's option: taken by the label run's reader, unknown without it.
                QStringList run{"--etiquetas", "E1", "--pdf", "x.pdf"};
                // The base run already holds --etiquetas and --pdf; these three are not appended
                // again.
                if (o.id != OpcionLinea::Id::Etiquetas && o.id != OpcionLinea::Id::Pdf &&
                    o.id != OpcionLinea::Id::Impresora)
                    run << linea;
                // The sheet and its rows go with a data file.
                if (o.id == OpcionLinea::Id::Hoja || o.id == OpcionLinea::Id::Filas)
                    run << "--datos"
                        << "x.csv";
                QString error;
                EXPECT_TRUE(LeerOpcionesEtiquetas(run, &error).has_value())
                    << nombre.toStdString() << ": " << error.toStdString();
                // A label run's option other than --etiquetas is an error at the top level.
                if (o.id != OpcionLinea::Id::Etiquetas) {
                    EXPECT_EQ(AnalizarLineaComandos(linea).accion, OrdenLinea::Accion::Error)
                        << nombre.toStdString();
                }
            } else {
                // Every other option must be accepted by the top-level reader.
                EXPECT_NE(AnalizarLineaComandos(linea).accion, OrdenLinea::Accion::Error)
                    << nombre.toStdString();
            }
        }
    }
    EXPECT_EQ(BuscarOpcionLinea("--no-existe"), nullptr);
}
