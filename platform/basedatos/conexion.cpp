#include "conexion.h"

#include "colacionespanola.h"
#include "errorqvr.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

int compararEspanol(void*, int la, const void* a, int lb, const void* b) {
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    return ColacionEspanola::comparar(sa, sb);
}

// EMPIEZA_POR(text, prefix): the prefix compared with the Spanish rules and taken literally
// (no wildcards), for the search lists.
void empiezaPor(sqlite3_context* ctx, int, sqlite3_value** args) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    if (!t || !p) {
        sqlite3_result_int(ctx, p && !*p);
        return;
    }
    const QString texto = QString::fromUtf8(t, sqlite3_value_bytes(args[0]));
    const QString prefijo = QString::fromUtf8(p, sqlite3_value_bytes(args[1]));
    sqlite3_result_int(ctx, ColacionEspanola::empiezaPor(texto, prefijo) ? 1 : 0);
}

sqlite3* manejador(const QSqlDatabase& bd) {
    const QVariant v = bd.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QStringList sentencias(const QString& esquema) {
    QStringList r;
    for (const QString& s : esquema.split(QLatin1Char(';'))) {
        QString limpia;
        for (const QString& linea : s.split(QLatin1Char('\n')))
            if (!linea.trimmed().startsWith(QStringLiteral("--")))
                limpia += linea + QLatin1Char('\n');
        if (!limpia.trimmed().isEmpty())
            r << limpia.trimmed();
    }
    return r;
}

} // namespace

Conexion::Conexion() {
    static QAtomicInt contador;
    nombre_ = QStringLiteral("kora_conexion_%1").arg(contador.fetchAndAddRelaxed(1));
}

Conexion::~Conexion() {
    cerrar();
}

ErrorQVR Conexion::errorDe(const QSqlError& e, const QString& archivo) {
    const int codigo = e.nativeErrorCode().toInt() & 0xFF; // primary result code
    int n = NumError::NoSePuedeAbrir;
    switch (codigo) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        n = NumError::FormatoNoReconocido;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        n = NumError::PermisoDenegado;
        break;
    case SQLITE_BUSY:
        n = NumError::BaseBloqueada;
        break;
    case SQLITE_LOCKED:
        n = NumError::BaseEnUso;
        break;
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        n = NumError::ConversionTipos;
        break;
    case SQLITE_ERROR:
        n = NumError::ParametrosInsuficientes;
        break;
    default:
        break;
    }
    QString d = ErrorQVR::descripcionDe(n);
    if (!archivo.isEmpty())
        d += QStringLiteral(" '") + archivo + QLatin1Char('\'');
    // The engine's own text is English: it goes to the log, the user sees the Spanish one.
    const QString detalle = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    if (!detalle.isEmpty())
        qWarning("EnvioQVR: base de datos %s: %s", qUtf8Printable(archivo),
                 qUtf8Printable(detalle));
    return ErrorQVR(n, d);
}

void Conexion::abrir(const QString& archivo, const QString& esquema) {
    cerrar();
    archivo_ = archivo;
    const QFileInfo info(archivo);
    const bool existe = info.exists();
    if (!existe && esquema.isEmpty())
        throw ErrorQVR(NumError::BaseNoEncontrada,
                       ErrorQVR::descripcionDe(NumError::BaseNoEncontrada) + QStringLiteral(" '") +
                           archivo + QLatin1Char('\''));
    if (existe && !info.isFile())
        throw ErrorQVR(NumError::RutaNoValida, ErrorQVR::descripcionDe(NumError::RutaNoValida) +
                                                   QStringLiteral(" '") + archivo +
                                                   QLatin1Char('\''));
    // A file the user cannot write is refused as the old engine refused it, rather than
    // half-working and failing at the first change.
    if (existe && !info.isWritable())
        throw ErrorQVR(NumError::NoSePuedeAbrir,
                       ErrorQVR::descripcionDe(NumError::NoSePuedeAbrir) + QStringLiteral(" '") +
                           archivo + QStringLiteral("': ") +
                           ErrorQVR::descripcionDe(NumError::PermisoDenegado));

    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    bd_.setDatabaseName(archivo);
    bd_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!bd_.open()) {
        const ErrorQVR e = errorDe(bd_.lastError(), archivo);
        cerrar();
        throw e;
    }
    if (sqlite3* h = manejador(bd_)) {
        sqlite3_create_collation(h, "ESPANOL", SQLITE_UTF8, nullptr, compararEspanol);
        sqlite3_create_function(h, "EMPIEZA_POR", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                empiezaPor, nullptr, nullptr);
    }
    try {
        // Reading the catalogue is what tells a database from any other file.
        ejecutar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Write-ahead log: with another copy of the program on the same file, reading never
        // waits for its writes (nor its writes for our reading), and what is read is always a
        // whole transaction. A file system without shared memory keeps the rollback journal, and
        // so does a file another copy holds in the old mode at this moment: that is no failure.
        QSqlQuery(QStringLiteral("PRAGMA journal_mode = WAL"), bd_);
        if (!existe) {
            empezarTransaccion();
            for (const QString& s : sentencias(esquema))
                ejecutar(s);
            confirmar();
        }
    } catch (...) {
        cerrar();
        if (!existe)
            QFile::remove(archivo);
        throw;
    }
}

void Conexion::cerrar() {
    if (bd_.isValid()) {
        bd_.close();
        bd_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }
}

bool Conexion::estaAbierta() const {
    return bd_.isValid() && bd_.isOpen();
}

QSqlQuery Conexion::ejecutar(const QString& sql, const QVariantList& valores) const {
    if (!estaAbierta())
        throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
    QSqlQuery q(bd_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorDe(q.lastError(), archivo_);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw errorDe(q.lastError(), archivo_);
    return q;
}

void Conexion::empezarTransaccion() {
    // The write lock is taken at the start, waiting for it as long as the busy timeout allows.
    // A plain BEGIN would take it only at the first change, after the transaction has read;
    // another copy of the program writing then makes that change fail at once with "database
    // is locked" (SQLite cannot wait there without risking a deadlock).
    ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
}

void Conexion::confirmar() {
    if (!bd_.commit())
        throw errorDe(bd_.lastError(), archivo_);
}

void Conexion::deshacer() {
    bd_.rollback();
}
