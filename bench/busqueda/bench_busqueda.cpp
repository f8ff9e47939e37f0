// The search list over 100,000 breeders as a user meets it: names typed letter by letter into the
// real form, with the events run and the list painted after each key, and a pause between keys in
// which the rest of a long list loads in the background. Prints the median and the worst time
// from a key to the painted list, and the longest background batch (a key typed during it waits
// that long). It never fails on time.
#include "components/flexgrid.h"
#include "conexion.h"
#include "documents/buscar.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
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
    QApplication::setActiveWindow(&b);
    QApplication::processEvents();
    QWidget* lista = b.VSFlexGrid1->vista()->viewport();
    QList<double> ms;
    double tandaMaxima = 0;
    // A pause as between two keys of a quick typist: the background loading runs in it.
    auto pausa = [&tandaMaxima](int duracion) {
        QElapsedTimer p;
        p.start();
        while (p.elapsed() < duracion) {
            QElapsedTimer t;
            t.start();
            QApplication::processEvents();
            tandaMaxima = std::max(tandaMaxima, t.nsecsElapsed() / 1e6);
            QThread::msleep(1);
        }
    };
    const QStringList escritos = {"Carmen 12345", "carlos 7", QString::fromUtf8("ñuño 9"),
                                  "Pedro 99999",  "zoe",      "Elena 4",
                                  "ana 1000"};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const QString& nombre : escritos) {
            b.txtTexto->setText(QString());
            pausa(100);
            for (QChar t : nombre) {
                QElapsedTimer reloj;
                reloj.start();
                if (t.unicode() < 128)
                    QTest::keyClick(b.txtTexto, t.toLatin1());
                else // a letter without a key of its own in the test keyboard: its text
                    QTest::sendKeyEvent(QTest::Click, b.txtTexto, Qt::Key_unknown, QString(t),
                                        Qt::NoModifier);
                QApplication::processEvents();
                lista->repaint(); // the list as the user sees it after this key
                ms << reloj.nsecsElapsed() / 1e6;
                pausa(80);
            }
        }
    // What the last name left on screen, to see the keys really went into the form.
    std::printf("busqueda: tras escribir \"%s\": %d lineas, la primera \"%s\"\n",
                qUtf8Printable(b.txtTexto->Text()), b.lineasCargadas(),
                qUtf8Printable(b.VSFlexGrid1->TextMatrix(1, 0)));
    std::sort(ms.begin(), ms.end());
    std::printf("busqueda: %d criadores, %lld pulsaciones: mediana %.2f ms, peor %.2f ms (de la "
                "tecla a la lista pintada); tanda de fondo mas larga %.2f ms\n",
                total, static_cast<long long>(ms.size()), ms[ms.size() / 2], ms.back(),
                tandaMaxima);
    Global().cerrarBaseDatos();
    return 0;
}
