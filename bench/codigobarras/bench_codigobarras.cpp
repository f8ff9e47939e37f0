// 10,000 distinct Code 128 bar codes (a new caption per label, as the print run sets them), on a
// 3 x 8 sheet of 70 x 37 mm labels, painted in millimetres onto a QPdfWriter and onto a QImage.
// Prints labels per second and the peak memory; it never fails on time.
#include "labels/modelo/codigobarras.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int Etiquetas = 10000;
constexpr int Columnas = 3, Filas = 8;

// Paints every label; nuevaPagina() is called when a sheet is full. Returns the seconds taken.
double pinta(QPainter& p, const std::function<void()>& nuevaPagina) {
    CodigoBarras c;
    c.setStyle(18);
    c.setAlignment(2);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Etiquetas; ++i) {
        const int enHoja = i % (Columnas * Filas);
        if (i > 0 && enHoja == 0)
            nuevaPagina();
        const double x = (enHoja % Columnas) * 70.0, y = (enHoja / Columnas) * 37.0;
        c.setCaption(QStringLiteral("QVR-%1").arg(100000 + i));
        c.dibujar(p, QRectF(x + 5, y + 8, 60, 22));
    }
    return t.nsecsElapsed() / 1e9;
}

long picoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    double pdf = 0;
    {
        QPdfWriter w(dir.filePath("etiquetas.pdf"));
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(1200);
        QPainter p(&w);
        p.scale(1200 / 25.4, 1200 / 25.4);
        pdf = pinta(p, [&] { w.newPage(); });
        QElapsedTimer cierre;
        cierre.start();
        p.end();
        pdf += cierre.nsecsElapsed() / 1e9;
    }
    const double mbPdf = QFileInfo(dir.filePath("etiquetas.pdf")).size() / 1e6;

    QImage img(2480, 3508, QImage::Format_RGB32); // A4 at 300 dpi
    img.fill(Qt::white);
    double imagen = 0;
    {
        QPainter p(&img);
        p.scale(300 / 25.4, 300 / 25.4);
        imagen = pinta(p, [] {}); // every sheet painted over the same picture
    }

    std::printf("CodigoBarras, %d labels with a distinct Code 128 each:\n", Etiquetas);
    std::printf("  QPdfWriter: %.3f s, %.0f labels/s (%.1f MB PDF)\n", pdf, Etiquetas / pdf, mbPdf);
    std::printf("  QImage 300 dpi: %.3f s, %.0f labels/s\n", imagen, Etiquetas / imagen);
    std::printf("  peak memory: %.1f MB\n", picoKiB() / 1024.0);
    return 0;
}
