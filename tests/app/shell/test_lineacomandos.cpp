/*
 * Checks command line parsing. AnalizarLineaComandos turns the arguments into an OrdenLinea naming
 * the action and its flags. The built program, run without a display, must answer --help and a bad
 * option on its own and then exit.
 */
#include "lineacomandos.h"

#include <QProcess>
#include <gtest/gtest.h>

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
    };
    // --help wins over any other argument, yet --medir-arranque is still recorded. An unknown
    // option or a bare file name gives Error, and Qt's -platform pair is let through.
    for (const auto& c : casos) {
        const OrdenLinea o = AnalizarLineaComandos(c.argumentos);
        EXPECT_EQ(o.accion, c.accion) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(o.medirArranque, c.medir) << c.argumentos.join(' ').toStdString();
    }
    // The error message names the offending option.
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
    // --help after --etiquetas still gives Ayuda rather than being handed to the label run.
    EXPECT_EQ(AnalizarLineaComandos({"--etiquetas", "E1", "--help"}).accion, A::Ayuda);
    EXPECT_EQ(AnalizarLineaComandos({"--disenar"}).formato, "");
    const QString ayuda = TextoAyuda();
    for (const char* parte : {"--help", "--version", "--disenar", "--etiquetas", "--pdf",
                              "ENVIOQVR_RUTA", "ENVIOQVR.INI"})
        EXPECT_TRUE(ayuda.contains(parte)) << parte;
}

TEST(LineaComandos, ElProgramaMuestraLaAyudaYTerminaSinVentana) {
    // KORA_BIN names the folder that holds the built program.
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
        // A program still running after ten seconds has started instead of answering; it is killed
        // so that it does not outlive the test.
        if (!terminado)
            p.kill();
        ASSERT_TRUE(terminado) << c.opcion << ": the program started instead of answering";
        // --help exits 0 and writes the usage to standard output; an unknown option exits 2 and
        // writes it to standard error.
        EXPECT_EQ(p.exitCode(), c.codigo) << c.opcion;
        const QString salida = QString::fromLocal8Bit(c.enSalida ? p.readAllStandardOutput()
                                                                 : p.readAllStandardError());
        EXPECT_TRUE(salida.contains("Uso: EnvioQVR")) << salida.toStdString();
        EXPECT_TRUE(salida.contains("ENVIOQVR_RUTA")) << salida.toStdString();
    }
}
