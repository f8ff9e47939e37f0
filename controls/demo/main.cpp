#include "galeria.h"

#include <QApplication>
#include <QTimer>

// galeria_kora [--captura archivo.png]: with --captura the window is drawn into a picture and the
// program ends (for a look at the controls without a display).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Galeria g;
    g.show();
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--captura"));
    if (i >= 0 && i + 1 < args.size()) {
        QTimer::singleShot(200, &g, [&g, ruta = args[i + 1]] {
            g.grab().save(ruta);
            QApplication::quit();
        });
    }
    return app.exec();
}
