#include "galeria.h"

#include "common/campoeditkora.h"
#include "common/paginapropiedades.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

// galeria_kora [--foco N] [--paginas T] [--pestana P] [--captura archivo.png]: --foco gives the
// focus to the N-th field;
// --paginas shows the property sheet of the first field at tab T; with --captura the window is
// drawn into a picture and the program ends (for a look at the controls without a display).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Galeria g;
    g.show();
    const QStringList args = app.arguments();
    const int f = args.indexOf(QStringLiteral("--foco"));
    if (f >= 0 && f + 1 < args.size()) {
        // The fields of the first tab, in the order they are shown.
        const QList<CampoEditKora*> editables =
            g.findChild<QTabWidget*>()->widget(0)->findChildren<CampoEditKora*>(
                QString(), Qt::FindDirectChildrenOnly);
        const int n = args[f + 1].toInt();
        if (n >= 0 && n < editables.size())
            QTimer::singleShot(50, editables[n], [w = editables[n]] { w->setFocus(); });
    }
    const int t = args.indexOf(QStringLiteral("--pestana"));
    if (t >= 0 && t + 1 < args.size())
        g.findChild<QTabWidget*>()->setCurrentIndex(args[t + 1].toInt());
    QWidget* mostrado = &g;
    const int p = args.indexOf(QStringLiteral("--paginas"));
    if (p >= 0 && p + 1 < args.size()) {
        auto* campo = g.findChild<QTabWidget*>()->widget(0)->findChild<CampoEditKora*>();
        auto* hoja = new DialogoPropiedadesKora(campo, campo->crearPaginas(nullptr), &g);
        if (auto* pestanas = hoja->findChild<QTabWidget*>())
            pestanas->setCurrentIndex(args[p + 1].toInt());
        hoja->show();
        mostrado = hoja;
    }
    const int i = args.indexOf(QStringLiteral("--captura"));
    if (i >= 0 && i + 1 < args.size()) {
        QTimer::singleShot(200, &g, [mostrado, ruta = args[i + 1]] {
            mostrado->grab().save(ruta);
            QApplication::quit();
        });
    }
    return app.exec();
}
