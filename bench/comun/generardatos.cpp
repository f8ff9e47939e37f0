/*
 * Fills the benchmark tables quickly and times it. filas asks the caller's fila for each row index
 * once, in increasing order, and hands the rows to one of two paths. On a file they go to
 * enArchivo, which binds them into one prepared multi-row INSERT inside a transaction. On a server
 * they go to enServidor, which pipes them as COPY text into a psql child process. filas then runs
 * ANALYZE on the table, and arrancarServidor returns the folder that pararServidor later needs to
 * stop the same server.
 */
#include "generardatos.h"

#include "conexion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

namespace GenerarDatos {

std::optional<QString> esquema(int argc, char** argv) {
    // The first command-line argument wins; with none, esquema.sql next to the executable is read.
    const QString archivo = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + "/esquema.sql";
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(archivo));
        return std::nullopt;
    }
    return QString::fromUtf8(f.readAll());
}

namespace {
// Eight names, which nombre cycles through with i % 8.
const char* const Nombres[] = {"Ana", "Carlos", "Carmen", "Diego", "Elena", "Ñuño", "Pedro", "Zoe"};

void enArchivo(Conexion& c, const QString& tabla, const QStringList& columnas, int n,
               const std::function<QVariantList(int)>& fila) {
    // Rows per INSERT: the statement carries this many placeholder groups, so with three columns
    // one run binds 1500 values.
    constexpr int PorSentencia = 500;
    const qsizetype porFila = columnas.size();
    // One row's placeholder group, e.g. "(?, ?, ?)" for three columns; fila must return exactly
    // one value per column, since values are bound by running position k.
    QString marcas = QStringLiteral("(?");
    for (qsizetype k = 1; k < porFila; ++k)
        marcas += QStringLiteral(", ?");
    marcas += QLatin1Char(')');
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                            .arg(tabla, columnas.join(QStringLiteral(", ")));
    c.empezarTransaccion();
    QSqlQuery q(c.bd());
    QStringList todas;
    for (int i = 0; i < PorSentencia; ++i)
        todas << marcas;
    if (!q.prepare(sql + todas.join(QLatin1Char(','))))
        throw std::runtime_error(q.lastError().text().toStdString());
    int i = 0;
    // Only full batches go through the prepared statement: with n = 1234, batches start at 0 and
    // 500, the loop stops at 1000 because 1500 > 1234, and the remaining 234 rows go one by one
    // below; with n < 500 every row does.
    for (; i + PorSentencia <= n; i += PorSentencia) {
        int k = 0;
        for (int j = 0; j < PorSentencia; ++j)
            for (const QVariant& v : fila(i + j))
                q.bindValue(k++, v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // Releases the prepared statement before the single-row inserts run on the same connection.
    q.finish();
    for (; i < n; ++i)
        c.ejecutar(sql + marcas, fila(i));
    c.confirmar();
}

void enServidor(Conexion& c, const QString& tabla, const QStringList& columnas, int n,
                const std::function<QVariantList(int)>& fila) {
    const QSqlDatabase bd = c.bd();
    QProcess psql;
    // ON_ERROR_STOP=1 makes psql exit non-zero when the COPY fails, which the exit-code check
    // below relies on; a port of 0 or less from the connection falls back to 5432.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), bd.hostName(), QStringLiteral("-p"),
                QString::number(bd.port() > 0 ? bd.port() : 5432), QStringLiteral("-U"),
                bd.userName(), QStringLiteral("-d"), bd.databaseName(), QStringLiteral("-c"),
                QStringLiteral("\\copy %1 (%2) FROM STDIN")
                    .arg(tabla.toLower(), columnas.join(QStringLiteral(", ")).toLower())});
    if (!psql.waitForStarted())
        throw std::runtime_error("psql no arranca");
    QByteArray bloque;
    for (int i = 0; i < n; ++i) {
        QStringList valores;
        for (const QVariant& v : fila(i))
            valores << (v.isNull() ? QStringLiteral("\\N") : v.toString());
        bloque += valores.join(QLatin1Char('\t')).toUtf8() + '\n';
        // Rows are written once the buffer passes 1 MiB (1 << 20 bytes) or the last row is added,
        // and each write is waited for, so memory stays near one buffer whatever n is.
        if (bloque.size() > (1 << 20) || i == n - 1) {
            psql.write(bloque);
            psql.waitForBytesWritten(-1);
            bloque.clear();
        }
    }
    // Closing stdin ends the COPY input; psql then finishes, and its exit code decides success.
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (psql.exitCode() != 0)
        throw std::runtime_error(psql.readAllStandardError().toStdString());
}
} // namespace

QString nombre(int i) {
    // For example i = 9 gives "Carlos 9" and i = 16 gives "Ana 16".
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(Nombres[i % 8])).arg(i);
}

double filas(Conexion& c, const QString& tabla, const QStringList& columnas, int n,
             const std::function<QVariantList(int)>& fila) {
    QElapsedTimer reloj;
    reloj.start();
    if (c.esServidor())
        enServidor(c, tabla, columnas, n, fila);
    else
        enArchivo(c, tabla, columnas, n, fila);
    // ANALYZE runs on both engines and is counted in the returned seconds.
    c.ejecutar(QStringLiteral("ANALYZE %1").arg(tabla));
    return reloj.nsecsElapsed() / 1e9;
}

double criadores(Conexion& c, int n) {
    return filas(c, QStringLiteral("CRIADORES"),
                 {QStringLiteral("Nombre"), QStringLiteral("Localidad")}, n, [](int i) {
                     return QVariantList{nombre(i), QStringLiteral("X")};
                 });
}

QString arrancarServidor(const char* quien) {
    QProcess p;
    p.start(QStringLiteral(KORA_SERVIDOR_PRUEBAS), {QStringLiteral("start")});
    // Fails when the script does not finish within 120000 ms or exits non-zero; otherwise its
    // trimmed standard output is the server's folder.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s PostgreSQL: el servidor no arranca: %s\n", quien,
                     p.readAllStandardError().constData());
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void pararServidor(const QString& carpeta) {
    // execute blocks until the stop script has ended.
    QProcess::execute(QStringLiteral(KORA_SERVIDOR_PRUEBAS), {QStringLiteral("stop"), carpeta});
}

} // namespace GenerarDatos
