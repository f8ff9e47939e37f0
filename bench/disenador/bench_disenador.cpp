// The label designer with a format of 500 objects: the time to open it, and the mean and worst
// time of one mouse-move step of a drag (the object moved and the canvas repainted).
//   QT_QPA_PLATFORM=offscreen bench_disenador [objects]
#include "conexion.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/ventanas/controlesdiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "mensajes.h"
#include "shell/estado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // At least one object: no argument gives 500, and an argument atoi reads as 0 gives 1.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    // The program folder is the temporary folder, so the database below is created there and
    // removed with it.
    Global().RutaPrograma = dir.path();
    QFile esquema(QStringLiteral(KORA_FUENTE_DATOS "/esquema.sql"));
    esquema.open(QIODevice::ReadOnly);
    Global().Conexion = std::make_unique<Conexion>();
    Global().Conexion->abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(esquema.readAll()));
    MensajesGrabadora mensajes;
    {
        // The format is saved, and the store released, before the designer window exists.
        AlmacenEtiquetas a(*Global().Conexion);
        FormatoEtiqueta f;
        f.Codigo = QStringLiteral("B500");
        f.Ncolumnas = 1;
        f.NFilas = 1;
        f.AnchoEtiqueta = 120;
        f.AltoEtiqueta = 50;
        QList<PosicionObjeto> v;
        for (int i = 0; i < n; ++i) {
            PosicionObjeto o;
            // Kinds cycle with i % 4: text, box, line, field, so object 0 is always a text.
            o.tipo = i % 4 == 0   ? ObjTexto
                     : i % 4 == 1 ? ObjCuadro
                     : i % 4 == 2 ? ObjLinea
                                  : ObjCampo;
            o.nombre = QStringLiteral("Objeto %1").arg(i);
            o.fuente = QStringLiteral("Arial");
            o.tamano = 8;
            // Positions spread over x 0..99 and y 0..39; e.g. i = 15 gives (5, 5).
            o.x = (i * 7) % 100;
            o.y = (i * 3) % 40;
            // Lines get width x + 10 and height y; every other kind is 12 by 5.
            o.ancho = o.tipo == ObjLinea ? o.x + 10 : 12;
            o.alto = o.tipo == ObjLinea ? o.y : 5;
            v << o;
        }
        a.grabar(f, v);
    }
    CreaEtiquetasCuadros f;
    f.show();
    // Events from showing the window run before the timer starts, so only opening the format is
    // measured.
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    f.abrirFormato(QStringLiteral("B500"));
    QApplication::processEvents();
    const double abrir = t.nsecsElapsed() / 1e6;

    // A drag of one text across the canvas.
    ControlTexto* texto = f.Picture2->findChild<ControlTexto*>();
    QTest::mousePress(texto, Qt::LeftButton, {}, QPoint(2, 2));
    std::vector<double> pasos;
    for (int i = 1; i <= 200; ++i) {
        // Positions cycle through x 2..41 and y 2..21; step 25 moves to (27, 7).
        const QPoint p(2 + (i % 40), 2 + (i % 20));
        t.restart();
        // A move with the left button held and no button changing, as during a drag.
        QMouseEvent mover(QEvent::MouseMove, p, texto->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(texto, &mover);
        // repaint paints at once, so the canvas redraw falls inside the step's time.
        f.Picture2->repaint();
        pasos.push_back(t.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(texto, Qt::LeftButton, {}, QPoint(2, 2));
    double suma = 0;
    for (double p : pasos)
        suma += p;
    std::printf("objetos: %d\n", f.modelo().visibles());
    std::printf("abrir el formato: %.1f ms\n", abrir);
    // Steps per second is 1000 over the mean in ms: a 0.5 ms mean prints 2000.
    std::printf("arrastre: %.2f ms de media por paso, peor %.2f ms (%.0f pasos por segundo)\n",
                suma / pasos.size(), *std::max_element(pasos.begin(), pasos.end()),
                1000.0 / (suma / pasos.size()));
    Global().cerrarBaseDatos();
    return 0;
}
