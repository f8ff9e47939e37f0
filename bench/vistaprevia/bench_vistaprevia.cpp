// The label preview of a 100-page run, opened at its highest zoom as the print run opens it: a
// stored format (3 x 8 labels of 70 x 37 mm on A4 with a bold name field, a fixed text, a
// locality field, a Code 128 of the breeder's code and a box) over 2,400 breeders of a database
// file, through the print job. Prints the time from opening to the first painted page, the time
// to page through every page with Av Pág (real key events, each page painted), and the peak
// memory (getrusage), against the targets: first page under 100 ms, under 200 MB.
//   [VISTAPREVIA_PNG=captura.png] bench_vistaprevia [páginas [esquema.sql]]
#include "conexion.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "labels/ventanas/vistapreviaetiquetas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

namespace {

double PicoMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

PosicionObjeto Objeto(int tipo, const QString& nombre, double x, double y, double w, double h) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.nombre = nombre;
    o.x = x;
    o.y = y;
    o.ancho = w;
    o.alto = h;
    o.fuente = QStringLiteral("DejaVu Sans");
    o.tamano = 11;
    return o;
}

double Ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int paginas = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QFile esquema(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KORA_ESQUEMA));
    if (!esquema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(esquema.fileName()));
        return 1;
    }
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath(QStringLiteral("ENVIOQVR.sqlite")), QString::fromUtf8(esquema.readAll()));

    FormatoEtiqueta f;
    f.Codigo = QStringLiteral("PREVIA");
    f.Descripcion = QStringLiteral("Zweckform 3474");
    f.Nombretabla = Etiquetas::TablaCriadores;
    f.Papel = 9; // A4
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    PosicionObjeto nombre = Objeto(ObjCampo, QStringLiteral("Nombre"), 4, 3, 62, 6);
    nombre.negrita = true;
    PosicionObjeto barras = Objeto(ObjCodigoBarras, QStringLiteral("Ncriador"), 4, 15, 62, 16);
    barras.formatoBarras = 18; // Code 128 (auto-select)
    barras.origenBarras = OrigenCampo;
    AlmacenEtiquetas(c).grabar(f, {nombre,
                                   Objeto(ObjTexto, QString::fromUtf8("Criador nº"), 40, 9, 26, 5),
                                   Objeto(ObjCampo, QStringLiteral("Localidad"), 4, 9, 34, 5),
                                   barras, Objeto(ObjCuadro, QString(), 1, 1, 68, 35)});
    const int criadores = paginas * f.Ncolumnas * f.NFilas;
    c.empezarTransaccion();
    QSqlQuery q(c.bd());
    q.prepare(
        QStringLiteral("INSERT INTO CRIADORES (Nombre, Localidad, Ncriador) VALUES (?, ?, ?)"));
    for (int i = 0; i < criadores; ++i) {
        q.bindValue(0, QString::fromUtf8("Criador %1 Núñez").arg(i, 5, 10, QLatin1Char('0')));
        q.bindValue(1, QString::fromUtf8("Logroño"));
        q.bindValue(2, QStringLiteral("ES-%1").arg(100000 + i));
        q.exec();
    }
    c.confirmar();

    PedidoEtiquetas pedido;
    pedido.codigo = f.Codigo;
    pedido.todos = true;
    const double antes = PicoMiB();

    // As the print run opens it: the job, then the preview at its highest zoom, shown.
    QElapsedTimer t;
    t.start();
    TrabajoEtiquetas trabajo(c, dir.path(), pedido);
    const TiradaEtiquetas& tirada = trabajo.tirada();
    int pintadas = 0;
    VistaPreviaEtiquetas d(trabajo.paginas(), QSizeF(210, 297), [&](QPainter& p, int i) {
        ++pintadas;
        tirada.dibujarPagina(p, i);
    });
    d.Paginas->ponerEscala(1e9); // clamped to the highest zoom
    d.show();
    QApplication::processEvents();
    d.Paginas->viewport()->repaint();
    const double primera = Ms(t);
    const int pintadasPrimera = pintadas;
    // What was measured, to look at: $VISTAPREVIA_PNG gets the window's first page.
    if (qEnvironmentVariableIsSet("VISTAPREVIA_PNG"))
        d.grab().save(qEnvironmentVariable("VISTAPREVIA_PNG"));

    t.restart();
    for (int i = 1; i < trabajo.paginas(); ++i) {
        QTest::keyClick(&d, Qt::Key_PageDown);
        d.Paginas->viewport()->repaint();
    }
    const double todas = Ms(t);
    const QString posicion = d.Posicion->text();

    std::printf("vista previa: %d páginas (%d etiquetas), zoom más alto %.1f px/mm, "
                "ventana %dx%d\n",
                trabajo.paginas(), criadores, d.Paginas->escala(), d.Paginas->viewport()->width(),
                d.Paginas->viewport()->height());
    std::printf("primera página pintada: %.1f ms (objetivo < 100 ms; %d pintadas) %s\n", primera,
                pintadasPrimera, primera < 100 ? "CUMPLE" : "NO CUMPLE");
    std::printf("todas las páginas con Av Pág: %.0f ms, %.1f ms por página; al final «%s»\n", todas,
                todas / std::max(1, trabajo.paginas() - 1), qUtf8Printable(posicion));
    std::printf("pinturas: %d; caché: %.1f MiB\n", pintadas, d.Paginas->bytesEnCache() / 1048576.0);
    const double pico = PicoMiB();
    std::printf("memoria: pico %.1f MiB (%.1f MiB antes de abrir; objetivo < 200 MB) %s\n", pico,
                antes, pico * 1.048576 < 200 ? "CUMPLE" : "NO CUMPLE");
    return 0;
}
