#include "ayuda/ayudaf1.h"
#include "datos/copiabase.h"
#include "documents/criadoreshoja.h"
#include "importar/importacion.h"
#include "labels/modelo/lineaetiquetas.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "principal/composicion.h"
#include "principal/lineacomandos.h"
#include "principal/menu.h"
#include "principal/traduccionqt.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    // Dates in Qt's own dialogs ("13 dic" in the file dialog) follow the system's time locale,
    // read when the application starts: Spanish, as the rest of the program.
    qputenv("LC_TIME", "es_ES.UTF-8");
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const OrdenLinea orden = AnalizarLineaComandos(argumentos);
    // A label run needs no window; it makes the application object it needs.
    if (orden.accion == OrdenLinea::Accion::Etiquetas)
        return EjecutarEtiquetas(argumentos);
    if (orden.accion != OrdenLinea::Accion::Arrancar) {
        // Answered without a window (no display is needed for these).
        QCoreApplication consola(argc, argv);
        switch (orden.accion) {
        case OrdenLinea::Accion::Version:
            std::printf("EnvioQVR %s\n", ENVIOQVR_VERSION);
            return 0;
        case OrdenLinea::Accion::Importar:
            return EjecutarImportacion(orden.ruta);
        case OrdenLinea::Accion::ImportarCriadores:
            return CriadoresHoja::EjecutarImportacion(orden.ruta);
        case OrdenLinea::Accion::CopiarBase:
            return EjecutarCopiaBase(orden.sobrescribir);
        case OrdenLinea::Accion::Ayuda:
            std::fputs(TextoAyuda().toLocal8Bit().constData(), stdout);
            return 0;
        default:
            std::fprintf(stderr, "EnvioQVR: %s\n\n%s", orden.mensaje.toLocal8Bit().constData(),
                         TextoAyuda().toLocal8Bit().constData());
            return 2;
        }
    }
    const bool medir = orden.medirArranque;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EnvioQVR"));
    QApplication::setApplicationVersion(QStringLiteral(ENVIOQVR_VERSION));
    // The program speaks Spanish whatever the desktop's language: Qt's own dialogs, numbers and
    // dates too.
    InstalarTraduccionesQt(app);
    // F1 in any window opens the guide at that window's page.
    InstalarAyudaF1(app);
    ComponerPrograma();
    Menu menu;
    if (orden.disenar) {
        menu.Form_Activate();
        return AbrirDisenador(&menu, orden.formato);
    }
    if (medir)
        QObject::connect(&menu, &Menu::activado, &app, [] {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            std::printf("mostrado %lld\n", static_cast<long long>(ns));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
    menu.show();
    return app.exec();
}
