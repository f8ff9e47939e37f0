// The main window's start with an empty database and with 100,000 breeders: time from building
// the window to its activation done (connection and lists opened) and the window painted, and
// the activation alone, which runs again each time a record form closes. Prints the figures; it
// never fails on time.
#include "conexion.h"
#include "mensajes.h"
#include "principal/composicion.h"
#include "principal/menu.h"
#include "shell/errores.h"
#include "shell/estado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

double mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Cifras {
    double arranque = 0; // build, show, activation, first paint
    double activacion = 0;
};

Cifras medir(const QString& carpeta, int vueltas) {
    qputenv("ENVIOQVR_RUTA", carpeta.toUtf8());
    QList<double> arranques, activaciones;
    for (int i = 0; i < vueltas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        {
            Menu m;
            QEventLoop bucle;
            QObject::connect(&m, &Menu::activado, &bucle, &QEventLoop::quit);
            m.show();
            bucle.exec();
            m.repaint(); // the first paint with the lists open
            arranques << reloj.nsecsElapsed() / 1e6;
            for (int j = 0; j < 5; ++j) {
                QElapsedTimer r;
                r.start();
                m.Form_Activate(); // as after a record form closes
                activaciones << r.nsecsElapsed() / 1e6;
            }
        }
        Global().cerrarBaseDatos();
    }
    return {mediana(arranques), mediana(activaciones)};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto alto = Menu::altoPantalla.sustituir([] { return 1024; });
    ComponerPrograma();
    MensajesGrabadora sinCajas; // a benchmark shows no boxes
    const QString esquema = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + "/esquema.sql";
    QTemporaryDir vacia, llena;
    for (const QTemporaryDir* d : {&vacia, &llena})
        if (!QFile::copy(esquema, d->filePath("esquema.sql"))) {
            std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(esquema));
            return 1;
        }
    const int total = 100000;
    {
        QFile f(esquema);
        f.open(QIODevice::ReadOnly);
        Conexion c;
        c.abrir(llena.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(f.readAll()));
        const char* nombres[] = {"Ana", "Carlos", "Carmen", "Diego", "Elena", "Ñuño", "Pedro"};
        c.empezarTransaccion();
        for (int i = 0; i < total; ++i)
            c.ejecutar("INSERT INTO CRIADORES (Nombre, Domicilio, Localidad, Provincia) VALUES "
                       "(?, 'Calle Mayor 1', 'Cuenca', 'Cuenca')",
                       {QStringLiteral("%1 %2").arg(QString::fromUtf8(nombres[i % 7])).arg(i)});
        for (int i = 0; i < 2000; ++i)
            c.ejecutar("INSERT INTO AVES (Nombre) VALUES (?)", {QStringLiteral("Ave %1").arg(i)});
        c.confirmar();
    }
    medir(vacia.path(), 2); // warm-up: fonts, plugins, the first window
    const Cifras sin = medir(vacia.path(), 9);
    const Cifras con = medir(llena.path(), 9);
    std::printf("activacion: base vacia: arranque hasta la primera pintura %.1f ms, activacion "
                "%.2f ms\n",
                sin.arranque, sin.activacion);
    std::printf("activacion: %d criadores: arranque hasta la primera pintura %.1f ms (%+.0f %%), "
                "activacion %.2f ms\n",
                total, con.arranque, 100.0 * (con.arranque - sin.arranque) / sin.arranque,
                con.activacion);
    if (!sinCajas.mostrados.isEmpty())
        std::printf("aviso: %s\n", qPrintable(sinCajas.mostrados[0].texto));
    return 0;
}
