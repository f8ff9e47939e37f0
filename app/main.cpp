#include "shell/menu.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("EnvioQVR %s\n", ENVIOQVR_VERSION);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EnvioQVR"));
    QApplication::setApplicationVersion(QStringLiteral(ENVIOQVR_VERSION));
    Menu menu;
    menu.show();
    return app.exec();
}
