// The search list over 100,000 breeders as a user meets it: names typed letter by letter into the
// real form, with the events run and the list painted after each key, and a pause between keys in
// which the rest of a long list loads in the background. Prints the median and the worst time
// from a key to the painted list, and the longest background batch (a key typed during it waits
// that long), for the SQLite file and then for a PostgreSQL server (a private one started for the
// run with tests/pg/servidor-pruebas.sh). It never fails on time.
#include "components/flexgrid.h"
#include "conexion.h"
#include "shell/buscar.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
const int Total = 100000;
const char* const Nombres[] = {"Ana", "Carlos", "Carmen", "Diego", "Elena", "Ñuño", "Pedro", "Zoe"};

void medir(const char* motor) {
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
    std::printf("busqueda %s: tras escribir \"%s\": %d lineas, la primera \"%s\"\n", motor,
                qUtf8Printable(b.txtTexto->Text()), b.lineasCargadas(),
                qUtf8Printable(b.VSFlexGrid1->TextMatrix(1, 0)));
    std::sort(ms.begin(), ms.end());
    std::printf("busqueda %s: %d criadores, %lld pulsaciones: mediana %.2f ms, peor %.2f ms (de la "
                "tecla a la lista pintada); tanda de fondo mas larga %.2f ms\n",
                motor, Total, static_cast<long long>(ms.size()), ms[ms.size() / 2], ms.back(),
                tandaMaxima);
}

// Starts the private server; its folder, or "" when it cannot start.
QString arrancarServidor() {
    QProcess p;
    p.start(QStringLiteral(KORA_SERVIDOR_PRUEBAS), {QStringLiteral("start")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "busqueda PostgreSQL: el servidor no arranca: %s\n",
                     p.readAllStandardError().constData());
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString archivoEsquema = argc > 1
                                       ? QString::fromLocal8Bit(argv[1])
                                       : QCoreApplication::applicationDirPath() + "/esquema.sql";
    QFile f(archivoEsquema);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(archivoEsquema));
        return 1;
    }
    const QString esquema = QString::fromUtf8(f.readAll());
    {
        QTemporaryDir dir;
        Global().Conexion = std::make_unique<Conexion>();
        Conexion& c = *Global().Conexion;
        c.abrir(dir.filePath("ENVIOQVR.sqlite"), esquema);
        c.empezarTransaccion();
        for (int i = 0; i < Total; ++i)
            c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, 'X')",
                       {QStringLiteral("%1 %2").arg(QString::fromUtf8(Nombres[i % 8])).arg(i)});
        c.confirmar();
        medir("SQLite");
        Global().cerrarBaseDatos();
    }
    const QString servidor = arrancarServidor();
    if (servidor.isEmpty())
        return 0;
    try {
        Conexion::Servidor s;
        s.servidor = servidor;
        s.puerto = 5432;
        s.base = QStringLiteral("envioqvr");
        s.usuario = QStringLiteral("kora");
        Global().Conexion = std::make_unique<Conexion>();
        Conexion& c = *Global().Conexion;
        c.abrirServidor(s, esquema);
        QStringList nombres;
        for (const char* n : Nombres)
            nombres << QLatin1Char('\'') + QString::fromUtf8(n) + QLatin1Char('\'');
        c.ejecutar(QStringLiteral("INSERT INTO CRIADORES (Nombre, Localidad) SELECT (ARRAY[%1])"
                                  "[i %% 8 + 1] || ' ' || i, 'X' FROM generate_series(0, %2) i")
                       .arg(nombres.join(QLatin1Char(',')))
                       .arg(Total - 1)
                       .replace(QStringLiteral("%%"), QStringLiteral("%")));
        c.ejecutar(QStringLiteral("ANALYZE CRIADORES"));
        // The plan of a search, to see the key index serve it.
        QSqlQuery plan =
            c.ejecutar(QStringLiteral("EXPLAIN SELECT \"nombre\" FROM \"criadores\" WHERE "
                                      "EMPIEZA_POR(\"nombre\", 'carmen 1') ORDER BY %1")
                           .arg(c.ordenEspanol(QStringLiteral("\"nombre\""))));
        while (plan.next())
            std::printf("busqueda PostgreSQL: plan: %s\n",
                        qUtf8Printable(plan.value(0).toString()));
        medir("PostgreSQL");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busqueda PostgreSQL: %s\n", e.what());
    }
    Global().cerrarBaseDatos();
    QProcess::execute(QStringLiteral(KORA_SERVIDOR_PRUEBAS), {QStringLiteral("stop"), servidor});
    return 0;
}
