// Draws 10,000 labels (a bold field, a fixed text, a Code 128 of a field and a box, on a 3 x 8
// sheet of 70 x 37 mm) through the label painter and its walk, onto a QPdfWriter and onto an
// image, and prints labels per second and the peak memory.
//   bench_etiquetas_dibujo [labels [kind letters]]
#include "labels/modelo/dibujoetiqueta.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Peak resident memory of the process so far, which getrusage reports in kilobytes on Linux; it
// never goes down, so each reading covers everything before it.
long PicoKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// An object of the given kind, place and size in Arial 11; callers adjust the rest afterwards.
PosicionObjeto Obj(int tipo, const QString& nombre, double x, double y, double w, double h) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.nombre = nombre;
    o.x = x;
    o.y = y;
    o.ancho = w;
    o.alto = h;
    o.fuente = "Arial";
    o.tamano = 11;
    return o;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // At least one label: no argument gives 10000, and an argument atoi reads as 0 gives 1.
    const int etiquetas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    FormatoEtiqueta f;
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    PosicionObjeto nombre = Obj(ObjCampo, "Nombre", 4, 3, 62, 6);
    nombre.negrita = true;
    PosicionObjeto codigo = Obj(ObjCodigoBarras, "Ncriador", 4, 15, 62, 18);
    codigo.formatoBarras = 18;
    QList<PosicionObjeto> objetos{nombre, Obj(ObjTexto, "Criador nº", 40, 9, 20, 5), codigo,
                                  Obj(ObjCuadro, "", 1, 1, 68, 35)};
    // A second argument keeps only some objects, by their kind letters ("CB": field and bar code).
    if (argc > 2) {
        const QString letras = QString::fromLocal8Bit(argv[2]);
        objetos.removeIf([&](const PosicionObjeto& o) {
            return !letras.contains(CodificacionEtiquetas::LetraDeTipo(o.tipo));
        });
    }
    DibujoEtiqueta dibujo(f, objetos, {});
    // Each label i gets its own values: field Nombre gives "Criador i Núñez", and any other field,
    // the bar code's Ncriador included, gives "ES-" and 100000 + i, e.g. ES-100007 for i = 7.
    TiradaEtiquetas tirada(dibujo, etiquetas, 1, 1, 1, [](int i, DatosEtiqueta& d) {
        const QString n = QStringLiteral("Criador %1 Núñez").arg(i);
        const QString c = QStringLiteral("ES-%1").arg(100000 + i);
        d.campo = [n, c](const QString& campo) { return campo == QLatin1String("Nombre") ? n : c; };
    });
    QTemporaryDir dir;
    // Peak before drawing, printed beside the peak after the PDF.
    const long antes = PicoKiB();

    QElapsedTimer t;
    t.start();
    {
        // The block ends before the time is read, so closing the painter and then the writer,
        // which finishes the file, is timed.
        QPdfWriter w(dir.filePath("etiquetas.pdf"));
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(1200);
        QPainter p(&w);
        for (int pg = 0; pg < tirada.paginas(); ++pg) {
            // Every page after the first starts with newPage, and PintorEnMilimetros is applied
            // again on each page.
            if (pg > 0)
                w.newPage();
            PintorEnMilimetros(p);
            tirada.dibujarPagina(p, pg);
        }
    }
    const double pdf = t.nsecsElapsed() / 1e9;
    const long picoPdf = PicoKiB();
    // The size in bytes, printed divided by 1048576 as MiB.
    const qint64 tamano = QFileInfo(dir.filePath("etiquetas.pdf")).size();

    t.restart();
    // An A4 page at 4 pixels per millimetre, 840 x 1188 pixels; 4000 dots per metre states the
    // same 4 per millimetre to the painter.
    QImage img(210 * 4, 297 * 4, QImage::Format_RGB32);
    img.setDotsPerMeterX(4000);
    img.setDotsPerMeterY(4000);
    for (int pg = 0; pg < tirada.paginas(); ++pg) {
        // The one image is cleared to white for each page and its painter ends before the next
        // page, so no pages are kept.
        img.fill(Qt::white);
        QPainter p(&img);
        PintorEnMilimetros(p);
        tirada.dibujarPagina(p, pg);
    }
    const double imagen = t.nsecsElapsed() / 1e9;

    std::printf("etiquetas: %d (%d páginas), codificaciones de código de barras: %d\n", etiquetas,
                tirada.paginas(), dibujo.codificaciones());
    std::printf("PDF:    %.3f s, %.0f etiquetas/s, %.1f MiB de fichero\n", pdf, etiquetas / pdf,
                tamano / 1048576.0);
    std::printf("imagen: %.3f s, %.0f etiquetas/s\n", imagen, etiquetas / imagen);
    // Both peaks are in KiB, divided by 1024 for MiB.
    std::printf("memoria: pico %.1f MiB (%.1f MiB antes de dibujar)\n", picoPdf / 1024.0,
                antes / 1024.0);
    return 0;
}
