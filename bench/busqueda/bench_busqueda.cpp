// The search list over a million breeders as a user meets it: names typed letter by letter into
// the real form, with the events run and the list painted after each key, a pause between keys in
// which the rest of a long list loads in the background, three Backspaces after each name, and
// Ctrl+End in the list. Prints the median and the worst time from a key to the painted list (and
// the worst of Backspace and of Ctrl+End apart), the longest background batch (the longest turn
// of the event loop between keys, painting included: a key typed during it waits that long; with
// the processor time this thread spent in it, which tells a busy machine from work of our own),
// whether each target is met, and the plan of a page, for the SQLite file and then for a
// PostgreSQL server (a private one started for the run with tests/pg/servidor-pruebas.sh). The
// time the data took to generate is printed apart. It never fails on time.
//   bench_busqueda [ESQUEMA.sql [CRIADORES]]      (default: the built schema, 1000000)
#include "components/flexgrid.h"
#include "conexion.h"
#include "generardatos.h"
#include "shell/buscar.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {
int Total = 1000000;
double mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
double peor(const QList<double>& v) {
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}
// The processor time of this thread, in milliseconds.
double procesador() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
const char* veredicto(bool cumplido) {
    return cumplido ? "cumplido" : "NO cumplido";
}

// The targets: from a key to the painted list, median and worst; a background batch, one frame.
constexpr double MedianaObjetivo = 10, PeorObjetivo = 30, TandaObjetivo = 16;

void medir(const char* motor) {
    Global().TablaBusqueda = "CRIADORES";
    Buscar b;
    b.show();
    QApplication::setActiveWindow(&b);
    QApplication::processEvents();
    QWidget* lista = b.VSFlexGrid1->vista()->viewport();
    QList<double> letras, retrocesos, finales, hastaElFinal, conVuelta;
    double tandaMaxima = 0, procesadorTandaMaxima = 0;
    // A pause as between two keys of a quick typist: the background loading runs in it.
    auto pausa = [&](int duracion) {
        QElapsedTimer p;
        p.start();
        while (p.elapsed() < duracion) {
            QElapsedTimer t;
            t.start();
            const double antes = procesador();
            QApplication::processEvents();
            const double ms = t.nsecsElapsed() / 1e6;
            if (ms > tandaMaxima) {
                tandaMaxima = ms;
                procesadorTandaMaxima = procesador() - antes;
            }
            QThread::msleep(1);
        }
    };
    // One key into a widget, to the painted list.
    auto tecla = [&](QWidget* w, QChar t, Qt::Key k, Qt::KeyboardModifiers m, QList<double>& en) {
        QElapsedTimer reloj;
        reloj.start();
        if (k != Qt::Key_unknown)
            QTest::keyClick(w, k, m);
        else if (t.unicode() < 128)
            QTest::keyClick(w, t.toLatin1());
        else // a letter without a key of its own in the test keyboard: its text
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(t), Qt::NoModifier);
        // The list as the user sees it after this key: the events the key posted (the event loop
        // sends them before it runs a timer), then the painting.
        QCoreApplication::sendPostedEvents();
        lista->repaint();
        en << reloj.nsecsElapsed() / 1e6;
        // And with the whole event loop turn, which may run one background batch as well.
        QApplication::processEvents();
        lista->repaint();
        conVuelta << reloj.nsecsElapsed() / 1e6;
    };
    const QStringList escritos = {"Carmen 12345", "carlos 7", QString::fromUtf8("ñuño 9"),
                                  "Pedro 99999",  "zoe",      "Elena 4",
                                  "ana 1000",     "carmen 1"};
    QString ultimoFinal;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const QString& nombre : escritos) {
            b.txtTexto->setFocus();
            b.txtTexto->setText(QString());
            pausa(100);
            for (QChar t : nombre) {
                tecla(b.txtTexto, t, Qt::Key_unknown, Qt::NoModifier, letras);
                pausa(80);
            }
            // Into the list and to its end: the key, then the time until the last line shows.
            QTest::keyClick(b.txtTexto, Qt::Key_Down);
            QApplication::processEvents();
            QElapsedTimer total;
            total.start();
            tecla(b.VSFlexGrid1->vista(), {}, Qt::Key_End, Qt::ControlModifier, finales);
            while (!b.cargaTerminada() && total.elapsed() < 20000)
                pausa(10);
            hastaElFinal << total.nsecsElapsed() / 1e6;
            ultimoFinal = QStringLiteral("\"%1\": %2 lineas, en la ultima \"%3\"")
                              .arg(b.txtTexto->Text())
                              .arg(b.lineasCargadas())
                              .arg(b.VSFlexGrid1->TextMatrix(b.VSFlexGrid1->Row(), 0));
            // Back in the text, three Backspaces.
            b.txtTexto->setFocus();
            QApplication::processEvents();
            for (int i = 0; i < 3; ++i) {
                tecla(b.txtTexto, {}, Qt::Key_Backspace, Qt::NoModifier, retrocesos);
                pausa(80);
            }
        }
    // What the last name left on screen, to see the keys really went into the form.
    std::printf("busqueda %s: Ctrl+Fin tras %s\n", motor, qUtf8Printable(ultimoFinal));
    QList<double> todas = letras + retrocesos + finales;
    std::printf("busqueda %s: %d criadores, %lld pulsaciones: mediana %.2f ms, peor %.2f ms (de la "
                "tecla a la lista pintada); tanda de fondo mas larga %.2f ms (%.2f ms de "
                "procesador de este hilo)\n",
                motor, Total, static_cast<long long>(todas.size()), mediana(todas), peor(todas),
                tandaMaxima, procesadorTandaMaxima);
    std::printf("busqueda %s: con la vuelta entera del bucle de eventos tras la tecla (que puede "
                "incluir una tanda de fondo): mediana %.2f ms, peor %.2f ms\n",
                motor, mediana(conVuelta), peor(conVuelta));
    std::printf("busqueda %s: letras mediana %.2f ms peor %.2f ms; retroceso mediana %.2f ms peor "
                "%.2f ms; Ctrl+Fin mediana %.2f ms peor %.2f ms (hasta la ultima linea: mediana "
                "%.0f ms, peor %.0f ms)\n",
                motor, mediana(letras), peor(letras), mediana(retrocesos), peor(retrocesos),
                mediana(finales), peor(finales), mediana(hastaElFinal), peor(hastaElFinal));
    std::printf("busqueda %s: objetivos con %d criadores: mediana < %.0f ms %s; peor < %.0f ms %s; "
                "tanda de fondo <= %.0f ms %s\n",
                motor, Total, MedianaObjetivo, veredicto(mediana(todas) < MedianaObjetivo),
                PeorObjetivo, veredicto(peor(todas) < PeorObjetivo), TandaObjetivo,
                veredicto(tandaMaxima <= TandaObjetivo));
}

// The plan of the first page and of a later one of a search.
void plan(const char* motor, Conexion& c) {
    const Conexion::Pagina primera =
        c.pagina("CRIADORES", {"Nombre"}, "Nombre", "carmen 1", {}, 60);
    for (const QVariantList& despues : {QVariantList{}, primera.posicion})
        for (const QString& linea :
             c.planPagina("CRIADORES", {"Nombre"}, "Nombre", "carmen 1", despues, 60))
            std::printf("busqueda %s: plan (%s): %s\n", motor,
                        despues.isEmpty() ? "primera pagina" : "pagina siguiente",
                        qUtf8Printable(linea));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<QString> leido = GenerarDatos::esquema(argc, argv);
    if (!leido)
        return 1;
    const QString esquema = *leido;
    if (argc > 2)
        Total = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    {
        QTemporaryDir dir;
        Global().Conexion = std::make_unique<Conexion>();
        Conexion& c = *Global().Conexion;
        c.abrir(dir.filePath("ENVIOQVR.sqlite"), esquema);
        const double generar = GenerarDatos::criadores(c, Total);
        std::printf("busqueda SQLite: %d criadores generados en %.1f s\n", Total, generar);
        plan("SQLite", c);
        medir("SQLite");
        Global().cerrarBaseDatos();
    }
    const QString servidor = GenerarDatos::arrancarServidor("busqueda");
    if (servidor.isEmpty())
        return 0;
    try {
        Conexion::Servidor s;
        s.servidor = servidor;
        s.puerto = 5432;
        s.base = QStringLiteral("envioqvr");
        s.usuario = QStringLiteral("kora");
        Global().Conexion = std::make_unique<Conexion>();
        Conexion& c = *Global().Conexion;
        c.abrirServidor(s, esquema);
        const double generar = GenerarDatos::criadores(c, Total);
        std::printf("busqueda PostgreSQL: %d criadores generados (COPY) en %.1f s\n", Total,
                    generar);
        plan("PostgreSQL", c);
        medir("PostgreSQL");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busqueda PostgreSQL: %s\n", e.what());
    }
    Global().cerrarBaseDatos();
    GenerarDatos::pararServidor(servidor);
    return 0;
}
