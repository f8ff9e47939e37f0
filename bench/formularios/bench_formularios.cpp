// The windows that open over the whole breeders table, with a million breeders, a million birds
// and 10,000 label formats: the recipients' form, the birds' form, the label print run (its
// format list and its breeders list) and the label designer (opened, then with a format of the
// breeders table, whose sample-data list offers the breeders; then its record bar walking the
// formats). Each time runs from the constructor to the window painted; the memory the process
// holds after each is printed beside it with its peak during that step, and the whole run's peak
// at the end. First the breeders' exports (CSV, ODS), which read every breeder. The SQLite file
// first, then a PostgreSQL server (a private one started for the run with
// tests/pg/servidor-pruebas.sh). The time the data took to generate is printed apart. It never
// fails on time.
// KORA_CAPTURAS=FOLDER saves a picture of each window as it opened.
//   bench_formularios [ESQUEMA.sql [CRIADORES [FORMATOS]]]   (default: built schema, 1000000,
//   10000)
#include "button/botonkora.h"
#include "conexion.h"
#include "documents/criadoreshoja.h"
#include "documents/datosaves.h"
#include "documents/datoscriador.h"
#include "errorqvr.h"
#include "generardatos.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/listamarcas.h"
#include "mensajes.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {
int Criadores = 1000000;
int Formatos = 10000;

// A line of /proc/self/status in MB (VmRSS now, VmHWM the peak).
double memoria(const char* clave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(clave))
            return l.mid(qsizetype(strlen(clave))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts measuring the peak again (VmHWM from now on).
void reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Counts the paint events a window and its children get.
class Pintadas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

// Shows a window and runs its events until it has been painted and nothing is left to do.
void mostrarPintada(QWidget& w) {
    Pintadas p;
    w.installEventFilter(&p);
    w.show();
    QElapsedTimer limite;
    limite.start();
    while (p.n == 0 && limite.elapsed() < 5000)
        QApplication::processEvents();
    QApplication::processEvents();
    w.removeEventFilter(&p);
}

// A figure: the time, and the process's memory now and at its peak since reiniciarPico().
void linea(const char* motor, const char* que, double ms, const QString& detalle = {}) {
    std::printf("formularios %s: %-52s %9.1f ms   memoria %6.1f MB (pico %6.1f MB)%s%s\n", motor,
                que, ms, memoria("VmRSS:"), memoria("VmHWM:"), detalle.isEmpty() ? "" : "   ",
                qUtf8Printable(detalle));
    std::fflush(stdout);
}

// Opens a window (constructor, show, first paint) and prints the time.
template <class W>
std::unique_ptr<W> abrir(const char* motor, const char* que,
                         const std::function<std::unique_ptr<W>()>& crear,
                         const std::function<QString(W&)>& detalle = {}) {
    reiniciarPico();
    QElapsedTimer t;
    t.start();
    std::unique_ptr<W> w = crear();
    mostrarPintada(*w);
    const double ms = t.nsecsElapsed() / 1e6;
    linea(motor, que, ms, detalle ? detalle(*w) : QString());
    // KORA_CAPTURAS=FOLDER keeps a picture of each window as it opened, to see what was measured.
    if (const QString carpeta = qEnvironmentVariable("KORA_CAPTURAS"); !carpeta.isEmpty())
        w->grab().save(
            QStringLiteral("%1/%2 %3.png").arg(carpeta, QLatin1String(motor), QLatin1String(que)));
    return w;
}

void generar(const char* motor, Conexion& c) {
    const double criadores = GenerarDatos::criadores(c, Criadores);
    const double aves =
        GenerarDatos::filas(c, QStringLiteral("AVES"), {QStringLiteral("Nombre")}, Criadores,
                            [](int i) { return QVariantList{GenerarDatos::nombre(i)}; });
    // One format with a field of the breeders table first in code order, the rest alike but
    // without objects.
    QElapsedTimer t;
    t.start();
    FormatoEtiqueta f;
    f.Codigo = QStringLiteral("A0000");
    f.Descripcion = QStringLiteral("Direcciones");
    f.Nombretabla = QStringLiteral("CRIADORES");
    f.Papel = 9;
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    PosicionObjeto nombre;
    nombre.tipo = ObjCampo;
    nombre.nombre = QStringLiteral("Nombre");
    nombre.fuente = QStringLiteral("Arial");
    nombre.tamano = 10;
    nombre.x = 4;
    nombre.y = 4;
    nombre.ancho = 60;
    nombre.alto = 6;
    AlmacenEtiquetas(c).grabar(f, {nombre});
    const double formatos =
        GenerarDatos::filas(
            c, QStringLiteral("CABECERAETIQUETAS"),
            {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Nombretabla"),
             QStringLiteral("Papel"), QStringLiteral("Ncolumnas"), QStringLiteral("NFilas"),
             QStringLiteral("AnchoEtiqueta"), QStringLiteral("AltoEtiqueta")},
            Formatos - 1,
            [](int i) {
                return QVariantList{QStringLiteral("F%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                                    QStringLiteral("Formato %1").arg(i + 1),
                                    QStringLiteral("CRIADORES"),
                                    9,
                                    3,
                                    8,
                                    70,
                                    37};
            }) +
        t.nsecsElapsed() / 1e9;
    std::printf("formularios %s: generados %d criadores en %.1f s, %d aves en %.1f s, %d formatos "
                "en %.1f s\n",
                motor, Criadores, criadores, Criadores, aves, Formatos, formatos);
    std::fflush(stdout);
}

void medir(const char* motor) {
    // The exports read every breeder: their memory must not grow with the table (measured
    // first, while the process holds little).
    QTemporaryDir dir;
    for (const char* tipo : {"csv", "ods"}) {
        const QString archivo = dir.filePath(QStringLiteral("criadores.%1").arg(tipo));
        reiniciarPico();
        QElapsedTimer t;
        t.start();
        if (QLatin1String(tipo) == QLatin1String("csv"))
            CriadoresHoja::ExportarCsv(*Global().Conexion, archivo);
        else
            CriadoresHoja::ExportarOds(*Global().Conexion, archivo);
        const QByteArray que = QByteArray("exportar criadores a ") + tipo;
        linea(motor, que.constData(), t.nsecsElapsed() / 1e6,
              QStringLiteral("%1 MB").arg(QFileInfo(archivo).size() / 1048576.0, 0, 'f', 1));
    }
    // Each window twice: the first opening pays for what Qt loads once (fonts, styles).
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        std::printf("formularios %s: vuelta %d\n", motor, vuelta);
        abrir<Datos_Criador>(motor, "ficha de destinatarios",
                             [] { return std::make_unique<Datos_Criador>(true); });
        abrir<Datos_Aves>(motor, "ficha de aves", [] { return std::make_unique<Datos_Aves>(); });
        auto impresion = abrir<ImpresionEtiquetas>(
            motor, "impresion de etiquetas (formatos y criadores)",
            [] { return std::make_unique<ImpresionEtiquetas>(); },
            [](ImpresionEtiquetas& f) {
                return QStringLiteral("formato %1, %2 lineas de criadores cargadas")
                    .arg(f.formato() ? f.formato()->Codigo : QStringLiteral("ninguno"))
                    .arg(f.Lista->model()->rowCount());
            });
        {
            // "Marcar Todos" and the run it prepares: every breeder without a list of them.
            reiniciarPico();
            QElapsedTimer t;
            t.start();
            impresion->MarcarTodos->DoClick();
            TrabajoEtiquetas tirada(*Global().Conexion, QString(), impresion->pedido());
            linea(motor, "impresion: Marcar Todos y preparar la tirada", t.nsecsElapsed() / 1e6,
                  QStringLiteral("%1 registros, %2 paginas")
                      .arg(tirada.registros())
                      .arg(tirada.paginas()));
        }
        if (vuelta == 1) {
            // Ctrl+End in the list: to the last breeder, read in batches between which the
            // window lives (the longest batch is what a key typed meanwhile waits).
            ListaMarcas* lista = impresion->Lista;
            lista->setFocus();
            reiniciarPico();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(lista, Qt::Key_End, Qt::ControlModifier);
            double tanda = 0;
            while (lista->yendoAlFinal()) {
                QElapsedTimer e;
                e.start();
                QApplication::processEvents();
                tanda = std::max(tanda, e.nsecsElapsed() / 1e6);
            }
            linea(motor, "impresion: Ctrl+Fin en la lista (hasta el ultimo)",
                  t.nsecsElapsed() / 1e6,
                  QStringLiteral("%1 lineas, la ultima \"%2\"; tanda mas larga %3 ms")
                      .arg(lista->modelo()->rowCount())
                      .arg(lista->currentIndex().data().toString())
                      .arg(tanda, 0, 'f', 1));
        }
        impresion.reset();
        auto d = abrir<CreaEtiquetasCuadros>(
            motor, "disenador", [] { return std::make_unique<CreaEtiquetasCuadros>(); });
        reiniciarPico();
        QElapsedTimer t;
        t.start();
        d->abrirFormato(QStringLiteral("A0000"));
        QApplication::processEvents();
        d->repaint();
        linea(motor, "disenador: formato de CRIADORES (datos de muestra)", t.nsecsElapsed() / 1e6,
              QStringLiteral("%1 entradas en \"Ver datos de\"").arg(d->DatosMuestra->count()));
        // The record bar: the last format, then the one before it.
        for (int i : {3, 1}) {
            reiniciarPico();
            t.restart();
            d->Opciones[i]->DoClick();
            QApplication::processEvents();
            linea(motor, i == 3 ? "disenador: &Ultimo" : "disenador: &Anterior",
                  t.nsecsElapsed() / 1e6, QStringLiteral("formato %1").arg(d->Codigo->Text()));
        }
    }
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
        Criadores = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    if (argc > 3)
        Formatos = std::max(1, QString::fromLocal8Bit(argv[3]).toInt());
    // No message box waits for an answer.
    MensajesGrabadora mensajes;
    QTemporaryDir dir;
    Global().RutaPrograma = dir.path();
    try {
        Global().Conexion = std::make_unique<Conexion>();
        Conexion& c = *Global().Conexion;
        c.abrir(dir.filePath("ENVIOQVR.sqlite"), esquema);
        generar("SQLite", c);
        medir("SQLite");
    } catch (const ErrorQVR& e) {
        std::fprintf(stderr, "formularios SQLite: %s\n", qUtf8Printable(e.descripcion));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formularios SQLite: %s\n", e.what());
    }
    Global().cerrarBaseDatos();
    const QString servidor = qEnvironmentVariableIsSet("KORA_SIN_SERVIDOR")
                                 ? QString()
                                 : GenerarDatos::arrancarServidor("formularios");
    if (!servidor.isEmpty()) {
        try {
            Conexion::Servidor s;
            s.servidor = servidor;
            s.puerto = 5432;
            s.base = QStringLiteral("envioqvr");
            s.usuario = QStringLiteral("kora");
            Global().Conexion = std::make_unique<Conexion>();
            Conexion& c = *Global().Conexion;
            c.abrirServidor(s, esquema);
            generar("PostgreSQL", c);
            medir("PostgreSQL");
        } catch (const ErrorQVR& e) {
            std::fprintf(stderr, "formularios PostgreSQL: %s\n", qUtf8Printable(e.descripcion));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "formularios PostgreSQL: %s\n", e.what());
        }
        Global().cerrarBaseDatos();
        GenerarDatos::pararServidor(servidor);
    }
    std::printf("formularios: memoria maxima del proceso %.1f MB\n", memoria("VmHWM:"));
    return 0;
}
