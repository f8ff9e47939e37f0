#include "lineaetiquetas.h"
#include "menu.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // A label run from the command line needs no window.
    {
        QStringList argumentos;
        for (int i = 1; i < argc; ++i)
            argumentos << QString::fromLocal8Bit(argv[i]);
        if (PideEtiquetas(argumentos))
            return EjecutarEtiquetas(argumentos);
    }
    bool medir = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("EnvioQVR %s\n", ENVIOQVR_VERSION);
            return 0;
        }
        // For the start-up benchmark: print the moment the window is shown and active, then end.
        if (std::strcmp(argv[i], "--medir-arranque") == 0)
            medir = true;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EnvioQVR"));
    QApplication::setApplicationVersion(QStringLiteral(ENVIOQVR_VERSION));
    // The program speaks Spanish whatever the desktop's language, Qt's own dialogs too (numbers
    // and dates still follow the user's regional settings).
    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccionQt);
    Menu menu;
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
