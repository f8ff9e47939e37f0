// Search list over 100,000 breeders: median time from a keystroke in the search box to the
// refreshed first page of the list. Prints the figures; it never fails on time.
#include "buscar.h"
#include "conexion.h"
#include "estado.h"
#include "text/textkora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString esquema = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + "/esquema.sql";
    QFile f(esquema);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(esquema));
        return 1;
    }
    QTemporaryDir dir;
    Global().Conexion = std::make_unique<Conexion>();
    Conexion& c = *Global().Conexion;
    c.abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(f.readAll()));
    const int total = 100000;
    const char* nombres[] = {"Ana", "Carlos", "Carmen", "Diego", "Elena", "Ñuño", "Pedro", "Zoe"};
    c.empezarTransaccion();
    for (int i = 0; i < total; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, 'X')",
                   {QStringLiteral("%1 %2").arg(QString::fromUtf8(nombres[i % 8])).arg(i)});
    c.confirmar();

    Global().TablaBusqueda = "CRIADORES";
    Buscar b;
    b.show();
    const QString teclas = QStringLiteral("CarmenCaPeZ");
    QList<double> ms;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (QChar t : teclas) {
            QElapsedTimer reloj;
            reloj.start();
            QTest::keyClick(b.txtTexto, t.toLatin1());
            ms << reloj.nsecsElapsed() / 1e6;
            QTest::keyClick(b.txtTexto, Qt::Key_Backspace);
        }
    std::sort(ms.begin(), ms.end());
    std::printf("busqueda: %d criadores, %lld pulsaciones: mediana %.2f ms, maximo %.2f ms "
                "(tecla hasta la primera pagina de la lista)\n",
                total, static_cast<long long>(ms.size()), ms[ms.size() / 2], ms.back());
    Global().cerrarBaseDatos();
    return 0;
}
