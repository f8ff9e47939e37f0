// Times what a consultation list costs with many lines: loading 100,000 lines of two columns
// (a text and a number) through CargaLineas, the view catching up with them, and scrolling:
// each step moves the first visible line and paints the grid offscreen. Prints figures; never fails
// on time. Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "components/flexgrid.h"
#include "grid/clasegrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>
#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int lineas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    FlexGrid grid;
    grid.resize(600, 400);
    ClaseGrid g;
    g.setTabla(&grid);
    g.setProperty("FormatoGrid", ClaseGrid::ConsultaPorPantalla);
    g.setProperty("ConfigurarColumnaFija", ClaseGrid::ColumnaConNumero);
    g.setProperty("Titulos", "Nombre|Importe");
    g.setProperty("NumCar", "030012");
    g.setProperty("Alinear", "01");
    g.setProperty("AlinearCab", "02");
    g.setProperty("TipoCampo", "AN");
    g.setProperty("Decimales", "0002");
    g.setProperty("NumCol", 2);
    g.setProperty("NumLineas", 20);
    g.Config_Grid();
    grid.show();
    grid.sincronizar();

    QElapsedTimer reloj;
    reloj.start();
    for (int n = 1; n <= lineas; ++n) {
        QVariantList linea{QStringLiteral("CRIADOR %1").arg(n), n * 1.25};
        g.CargaLineas(linea, n);
    }
    const double carga = reloj.nsecsElapsed() / 1e6;
    reloj.restart();
    grid.sincronizar();
    QCoreApplication::processEvents();
    const double vista = reloj.nsecsElapsed() / 1e6;
    out << "bench_grid: " << lineas << " lines of 2 columns through CargaLineas: " << carga
        << " ms; view caught up in " << vista << " ms; total " << carga + vista << " ms\n";

    // Scrolling: 200 steps spread over the whole list, each moved and painted.
    std::vector<double> pasos;
    QPixmap lienzo(grid.size());
    for (int i = 0; i < 200; ++i) {
        reloj.restart();
        grid.setTopRow(1 + int(qint64(i) * (lineas - 20) / 200));
        grid.sincronizar();
        grid.render(&lienzo);
        pasos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(pasos.begin(), pasos.end());
    double suma = 0;
    for (double p : pasos)
        suma += p;
    out << "bench_grid: scroll step (move + paint 20 lines): mean " << suma / pasos.size()
        << " ms, median " << pasos[pasos.size() / 2] << " ms, worst " << pasos.back() << " ms\n";
    out << "bench_grid: last line reads \"" << grid.TextMatrix(lineas, 1) << "\" / "
        << grid.TextMatrix(lineas, 2) << "\n";
    return 0;
}
