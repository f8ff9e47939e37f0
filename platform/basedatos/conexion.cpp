#include "conexion.h"

#include "colacionespanola.h"
#include "errorqvr.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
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

// Whether the server still answers on this connection: a statement that reaches it comes back
// done or with an SQLSTATE of its own (inside a failed transaction, 25P02).
bool servidorResponde(const QSqlDatabase& bd) {
    if (!bd.isValid() || !bd.isOpen())
        return false;
    QSqlQuery q(bd);
    if (q.exec(QStringLiteral("SELECT 1")))
        return true;
    return q.lastError().type() != QSqlError::ConnectionError &&
           !q.lastError().nativeErrorCode().isEmpty();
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

// The parts of a table's list of columns, split at the commas outside brackets
// (DECIMAL(10,2) is one part).
QStringList partesDeLista(const QString& lista) {
    QStringList r;
    int nivel = 0;
    QString actual;
    for (const QChar c : lista) {
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')'))
            --nivel;
        if (c == QLatin1Char(',') && nivel == 0) {
            r << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    r << actual;
    return r;
}

// A text's declared size, which a server does not keep (see sentenciasServidor).
const QRegularExpression& tamanoDeTexto() {
    static const QRegularExpression r(QStringLiteral(R"(VARCHAR\s*\(\s*\d+\s*\))"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}

// What a server needs before the tables: the Spanish collation the schema names (case ignored,
// accents break ties, ñ a letter of its own), and the search functions. kora_clave() turns a text
// into a key whose plain code-point order is the order of ColacionEspanola (lower case, accents
// dropped, ñ between n and o), so ordering and literal prefix search work the same on both engines
// and an index on the key serves them.
const char* const PreambuloServidor[] = {
    "CREATE COLLATION IF NOT EXISTS espanol (provider = icu, locale = 'es-u-ks-level2', "
    "deterministic = false)",
    "CREATE OR REPLACE FUNCTION kora_clave(t text) RETURNS text LANGUAGE sql IMMUTABLE "
    "PARALLEL SAFE AS $$ SELECT replace(regexp_replace(normalize(replace(lower(t COLLATE "
    "\"und-x-icu\"), U&'\\00F1', U&'\\E000'), NFD), '[\\u0300-\\u036F]', '', 'g'), "
    "U&'\\E000', U&'n\\FFFF') $$",
    "CREATE OR REPLACE FUNCTION empieza_por(t text, p text) RETURNS boolean LANGUAGE sql "
    "IMMUTABLE PARALLEL SAFE AS $$ SELECT kora_clave(t) COLLATE \"C\" >= kora_clave(p) COLLATE "
    "\"C\" AND kora_clave(t) COLLATE \"C\" < (kora_clave(p) || U&'\\FFFF') COLLATE \"C\" $$",
};

// The index that serves a server's search lists on an indexed Spanish text: its key (the Spanish
// order as plain code points), then the text itself and the rowid, which is the whole order of a
// list page, so that a page is a walk of the index from the last row shown, in the list's order.
struct IndiceDeClave {
    QString tabla;
    QString nombre;
    QString sentencia;
};

QList<IndiceDeClave> indicesDeClave(const QStringList& descripcion) {
    static const QRegularExpression tabla(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(
        QStringLiteral(R"(^\s*CREATE\s+INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(\s*(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression espanol(QStringLiteral(R"((\w+)\s+[^,]*COLLATE\s+ESPANOL)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> espanoles; // TABLA.CAMPO in lower case
    QList<IndiceDeClave> r;
    for (const QString& s : descripcion) {
        const auto t = tabla.match(s);
        if (t.hasMatch()) {
            for (const QString& linea : s.mid(t.capturedEnd()).split(QLatin1Char(','))) {
                const auto e = espanol.match(linea);
                if (e.hasMatch())
                    espanoles.insert(t.captured(1).toLower() + QLatin1Char('.') +
                                     e.captured(1).toLower());
            }
            continue;
        }
        const auto i = indice.match(s);
        if (i.hasMatch() && espanoles.contains(i.captured(2).toLower() + QLatin1Char('.') +
                                               i.captured(3).toLower())) {
            const QString nombre = i.captured(1).toLower() + QStringLiteral("_orden");
            r << IndiceDeClave{i.captured(2), nombre,
                               QStringLiteral("CREATE INDEX %1 ON %2 ((kora_clave(%3)) "
                                              "COLLATE \"C\", %3, rowid)")
                                   .arg(nombre, i.captured(2), i.captured(3))};
        }
    }
    return r;
}

// The schema description rendered for the server: every table gets a rowid of its own (SQLite's
// is implicit), and every indexed Spanish text an index on its key for the search lists.
QStringList sentenciasServidor(const QStringList& descripcion) {
    static const QRegularExpression tabla(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (const char* p : PreambuloServidor)
        r << QString::fromUtf8(p);
    for (const QString& s : descripcion) {
        const auto t = tabla.match(s);
        if (t.hasMatch()) {
            // A file never cuts a text to its declared size, so neither does the server: the sizes
            // stay in the description, for the designer's fields list.
            r << s.left(t.capturedEnd()) +
                     QStringLiteral("\n  rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY "
                                    "KEY,") +
                     s.mid(t.capturedEnd()).replace(tamanoDeTexto(), QStringLiteral("VARCHAR"));
            continue;
        }
        r << s;
    }
    for (const IndiceDeClave& i : indicesDeClave(descripcion))
        r << i.sentencia;
    return r;
}

// Class 08 is a connection failure, 57P01..57P03 a server shut down or restarting. A failure
// without any SQLSTATE comes from the client library: a closed socket, but also a statement it
// refused by itself; which one it was, the connection's own state tells.
bool esPerdidaDeConexion(const QSqlError& e, const QSqlDatabase& bd) {
    const QString estado = e.nativeErrorCode();
    if (e.type() == QSqlError::ConnectionError)
        return true;
    if (estado.isEmpty())
        return e.type() != QSqlError::NoError && !servidorResponde(bd);
    return estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01") ||
           estado == QLatin1String("57P02") || estado == QLatin1String("57P03");
}

// How long a statement of a workstation waits for another's lock before it gives up with
// EsperaAgotada, and how long any one statement may run: a window never hangs on another
// workstation (a file waits as long through its busy timeout).
constexpr int EsperaBloqueoMs = 15000;
constexpr int DuracionSentenciaMs = 120000;

// 55P03 is a lock not granted in time, 57014 a statement cancelled (its time ran out).
bool esEsperaAgotada(const QString& estado) {
    return estado == QLatin1String("55P03") || estado == QLatin1String("57014");
}

QString textoEspera() {
    return QString::fromUtf8("Otro puesto está grabando en la base de datos en este momento. "
                             "Espere un poco y vuelva a intentarlo; lo escrito en la ventana se "
                             "conserva.");
}

// Whether the loss of the server has been reported since a connection last opened.
QAtomicInt perdidaAvisada;

QString textoPerdida() {
    return QString::fromUtf8("Se ha perdido la conexión con el servidor de base de datos. Lo "
                             "escrito en la ventana se conserva y no se ha grabado; la conexión "
                             "se restablece al volver a la ventana principal.");
}

} // namespace

bool Conexion::ColumnaDeclarada::esTexto() const {
    return tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("TEXT")) ||
           tipo.contains(QLatin1String("CLOB"));
}

bool Conexion::ColumnaDeclarada::esEntero() const {
    return tipo.contains(QLatin1String("INT"));
}

QList<Conexion::TablaDeclarada> Conexion::describir(const QString& esquema) {
    static const QRegularExpression tabla(
        QStringLiteral(R"re(^\s*CREATE\s+TABLE\s+"?(\w+)"?\s*\()re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression columna(QStringLiteral(R"re(^"?(\w+)"?\s*(.*)$)re"));
    static const QRegularExpression tipo(
        QStringLiteral(R"(^([A-Za-z]+(?:\s+(?:PRECISION|VARYING))?)\s*(?:\(\s*(\d+)[^)]*\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression restriccion(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TablaDeclarada> r;
    for (const QString& s : sentencias(esquema)) {
        const auto t = tabla.match(s);
        if (!t.hasMatch())
            continue;
        TablaDeclarada d;
        d.nombre = t.captured(1);
        const qsizetype fin = s.lastIndexOf(QLatin1Char(')'));
        for (const QString& parte : partesDeLista(s.mid(t.capturedEnd(), fin - t.capturedEnd()))) {
            const QString p = parte.simplified();
            if (p.isEmpty() || restriccion.match(p).hasMatch())
                continue;
            const auto c = columna.match(p);
            if (!c.hasMatch())
                continue;
            ColumnaDeclarada col;
            col.nombre = c.captured(1);
            col.definicion = c.captured(2).trimmed();
            const auto m = tipo.match(col.definicion);
            if (m.hasMatch()) {
                col.tipo = m.captured(1).simplified().toUpper();
                col.tamano = m.captured(2).toInt();
            }
            d.columnas << col;
        }
        r << d;
    }
    return r;
}

const Conexion::TablaDeclarada* Conexion::tablaDeclarada(const QString& tabla) const {
    for (const TablaDeclarada& t : descripcion_)
        if (t.nombre.compare(tabla, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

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
    if (n == NumError::BaseBloqueada)
        d = textoEspera();
    else if (!archivo.isEmpty())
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
    motor_ = Motor::SQLite;
    declarados_.clear();
    descripcion_ = describir(esquema);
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

    // Two machines on one file over a network share corrupt it (the write-ahead log's shared
    // memory and the file locks do not reach across machines): such a folder is refused, and
    // the user is sent to the server database.
    const QString tipo = tipoSistemaArchivos(info.absolutePath());
    if (esSistemaDeRed(tipo))
        throw ErrorQVR(NumError::NoSePuedeAbrir,
                       QString::fromUtf8("La carpeta de datos %1 está en una unidad de red (%2). "
                                         "El archivo de base de datos no puede usarse desde la red "
                                         "sin riesgo de estropear los datos: para trabajar desde "
                                         "varios puestos use el servidor de base de datos "
                                         "(Motor=PostgreSQL en la sección [BASEDATOS] de "
                                         "ENVIOQVR.INI).")
                           .arg(info.absolutePath(), tipo));

    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    bd_.setDatabaseName(archivo);
    // Another copy of the program writing the same file holds its lock for a moment at a time; a
    // write waits for it rather than failing. Three seconds proved too short on a loaded machine
    // (two copies saving in a loop left one of them starved), so the wait is fifteen.
    bd_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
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
            enTransaccion([&] {
                for (const QString& s : sentencias(esquema))
                    ejecutar(s);
            });
        } else {
            completarEsquema(esquema);
        }
        if (esquema.isEmpty()) {
            // Without a description the file's own declarations stand for it.
            QStringList declaraciones;
            QSqlQuery q = ejecutar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                                  "'table' AND name NOT LIKE 'sqlite\\_%' "
                                                  "ESCAPE '\\' ORDER BY rowid"));
            while (q.next())
                declaraciones << q.value(0).toString();
            descripcion_ = describir(declaraciones.join(QStringLiteral(";\n")));
        }
    } catch (...) {
        cerrar();
        if (!existe)
            QFile::remove(archivo);
        throw;
    }
}

QString Conexion::tipoSistemaArchivos(const QString& ruta, const QString& montajes) {
    QFile f(montajes);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The path as the kernel sees it (links resolved); a missing file's folder stands for it.
    QString real = QFileInfo(ruta).canonicalFilePath();
    if (real.isEmpty())
        real = QFileInfo(ruta).absoluteFilePath();
    // "36 35 98:0 /raiz /punto rw,noatime master:1 - tipo origen opciones"; blanks and the like
    // in the mount point come as octal escapes (\040).
    auto sinEscapes = [](const QByteArray& b) {
        QByteArray r;
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] == '\\' && i + 3 < b.size()) {
                bool ok = false;
                const int c = b.mid(i + 1, 3).toInt(&ok, 8);
                if (ok) {
                    r += char(c);
                    i += 3;
                    continue;
                }
            }
            r += b[i];
        }
        return QString::fromUtf8(r);
    };
    QString mejor, tipo;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.split(' ');
        const qsizetype guion = campos.indexOf("-");
        if (campos.size() < 5 || guion < 0 || guion + 1 >= campos.size())
            continue;
        const QString punto = sinEscapes(campos[4]);
        const bool dentro = real == punto || punto == QLatin1String("/") ||
                            real.startsWith(punto + QLatin1Char('/'));
        // The longest mount point that holds the path; of equal ones the last mounted.
        if (dentro && punto.size() >= mejor.size()) {
            mejor = punto;
            tipo = QString::fromUtf8(campos[guion + 1]);
        }
    }
    return tipo;
}

bool Conexion::esSistemaDeRed(const QString& tipo) {
    static const QStringList red{
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),   QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),  QStringLiteral("ncpfs"),
        QStringLiteral("9p"),        QStringLiteral("afs"),    QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("coda"),
        QStringLiteral("davfs"),     QStringLiteral("sshfs")};
    QString t = tipo.trimmed().toLower();
    // A user-space file system names its program after "fuse.": fuse.sshfs, fuse.rclone ...
    if (t.startsWith(QLatin1String("fuse.")))
        t = t.mid(5);
    static const QStringList fuseRed{QStringLiteral("rclone"), QStringLiteral("davfs2"),
                                     QStringLiteral("s3fs"), QStringLiteral("cephfs"),
                                     QStringLiteral("gvfsd-fuse")};
    return red.contains(t) || fuseRed.contains(t);
}

void Conexion::leerNombres(const QString& esquema) {
    // The names as the description spells them: a server answers in lower case.
    declarados_.clear();
    tamanos_.clear();
    primeraTabla_.clear();
    descripcion_ = describir(esquema);
    declarados_.insert(CampoVersion.toLower(), CampoVersion);
    for (const TablaDeclarada& t : descripcion_) {
        declarados_.insert(t.nombre.toLower(), t.nombre);
        if (primeraTabla_.isEmpty())
            primeraTabla_ = t.nombre;
        for (const ColumnaDeclarada& c : t.columnas) {
            declarados_.insert(c.nombre.toLower(), c.nombre);
            if (c.tamano > 0)
                tamanos_.insert(t.nombre.toLower() + QLatin1Char('.') + c.nombre.toLower(),
                                c.tamano);
        }
    }
}

void Conexion::abrirServidor(const Servidor& servidor, const QString& esquema) {
    cerrar();
    motor_ = Motor::PostgreSQL;
    servidor_ = servidor;
    archivo_ =
        QStringLiteral("%1:%2/%3").arg(servidor.servidor).arg(servidor.puerto).arg(servidor.base);
    leerNombres(esquema);
    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre_);
    if (!bd_.isValid()) {
        cerrar();
        throw ErrorQVR(NumError::NoSePuedeAbrir,
                       QString::fromUtf8("No se puede usar el servidor de base de datos: falta el "
                                         "controlador PostgreSQL de Qt (paquete "
                                         "libqt6sql6-psql)"));
    }
    bd_.setHostName(servidor.servidor);
    bd_.setPort(servidor.puerto);
    bd_.setDatabaseName(servidor.base);
    bd_.setUserName(servidor.usuario);
    // No password is given: libpq reads ~/.pgpass, PGPASSFILE or PGPASSWORD by itself. A server
    // that does not answer is given up after a few seconds rather than holding the window.
    bd_.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=EnvioQVR"));
    if (!bd_.open()) {
        const ErrorQVR e = errorServidor(bd_.lastError());
        cerrar();
        throw e;
    }
    perdidaAvisada.storeRelaxed(0);
    try {
        ejecutar(QStringLiteral("SET client_min_messages = warning"));
        ejecutar(QStringLiteral("SET lock_timeout = %1").arg(EsperaBloqueoMs));
        ejecutar(QStringLiteral("SET statement_timeout = %1").arg(DuracionSentenciaMs));
        if (!tieneEsquema()) {
            if (esquema.isEmpty())
                throw ErrorQVR(NumError::BaseNoEncontrada,
                               ErrorQVR::descripcionDe(NumError::BaseNoEncontrada) +
                                   QStringLiteral(" '") + archivo_ + QLatin1Char('\''));
            enTransaccion([&] {
                for (const QString& s : sentenciasServidor(sentencias(esquema)))
                    ejecutar(s);
            });
        } else {
            completarEsquema(esquema);
        }
    } catch (...) {
        cerrar();
        throw;
    }
}

void Conexion::completarEsquema(const QString& esquema) {
    // A database laid by an earlier version of the program lacks what the schema declared since
    // (the row versions, a new field): every declared column a table lacks is added, with its
    // default (null when none) in every row, in one transaction, the first time this version
    // opens it. A table the database lacks altogether is left as it is.
    QStringList faltan;
    for (const TablaDeclarada& t : describir(esquema)) {
        const QStringList hay = columnas(t.nombre);
        if (hay.isEmpty())
            continue;
        for (const ColumnaDeclarada& c : t.columnas) {
            if (hay.contains(c.nombre, Qt::CaseInsensitive))
                continue;
            QString definicion = c.definicion;
            if (esServidor())
                definicion.replace(tamanoDeTexto(), QStringLiteral("VARCHAR"));
            faltan << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(identificador(t.nombre), identificador(c.nombre), definicion);
        }
    }
    if (esServidor()) {
        // A database laid before the search lists walked their index in the list's order has the
        // key alone indexed: the index of the whole order replaces it, once.
        QSqlQuery q = ejecutar(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname "
                                              "= current_schema()"));
        QSet<QString> hay;
        while (q.next())
            hay.insert(q.value(0).toString().toLower());
        for (const IndiceDeClave& i : indicesDeClave(sentencias(esquema))) {
            if (hay.contains(i.nombre) || columnas(i.tabla).isEmpty())
                continue;
            const QString viejo = i.nombre.chopped(6) + QStringLiteral("_clave");
            // Two workstations may open the database at the same moment: the second one waits
            // for the first one's transaction and then finds nothing left to do.
            if (hay.contains(viejo))
                faltan << QStringLiteral("DROP INDEX IF EXISTS %1").arg(viejo);
            faltan << QString(i.sentencia)
                          .replace(QStringLiteral("CREATE INDEX "),
                                   QStringLiteral("CREATE INDEX IF NOT EXISTS "));
        }
    }
    if (faltan.isEmpty())
        return;
    enTransaccion([&] {
        for (const QString& s : faltan)
            ejecutar(s);
    });
}

QStringList Conexion::tablas() const {
    // A file lists its tables in the order they were made.
    QSqlQuery q =
        esServidor()
            ? ejecutar(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                      "table_schema = current_schema() AND table_type = 'BASE "
                                      "TABLE' ORDER BY table_name"))
            : ejecutar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList hay;
    while (q.next())
        hay << nombreDeclarado(q.value(0).toString());
    QStringList r;
    for (const TablaDeclarada& t : descripcion_)
        for (const QString& h : hay)
            if (h.compare(t.nombre, Qt::CaseInsensitive) == 0 && !r.contains(h))
                r << h;
    for (const QString& h : hay)
        if (!r.contains(h))
            r << h;
    return r;
}

QStringList Conexion::columnasNumericas(const QString& tabla) const {
    QSqlQuery q =
        esServidor()
            ? ejecutar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                      "table_schema = current_schema() AND table_name = ? AND "
                                      "data_type IN ('double precision', 'integer', 'bigint', "
                                      "'numeric', 'real', 'smallint') ORDER BY ordinal_position"),
                       {tabla.toLower()})
            : ejecutar(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla});
    QStringList r;
    // A file's column holds numbers by its declared type's affinity.
    static const QRegularExpression numerico(QStringLiteral("INT|REAL|FLOA|DOUB|NUM|DEC"),
                                             QRegularExpression::CaseInsensitiveOption);
    while (q.next())
        if (esServidor() || numerico.match(q.value(1).toString()).hasMatch())
            r << nombreDeclarado(q.value(0).toString());
    return r;
}

QStringList Conexion::columnas(const QString& tabla) const {
    QSqlQuery q =
        esServidor()
            ? ejecutar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                      "table_schema = current_schema() AND table_name = ? ORDER "
                                      "BY ordinal_position"),
                       {tabla.toLower()})
            : ejecutar(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
    QStringList r;
    while (q.next())
        r << nombreDeclarado(q.value(0).toString());
    return r;
}

void Conexion::enTransaccion(const std::function<void()>& trabajo) {
    empezarTransaccion();
    try {
        trabajo();
        confirmar();
    } catch (...) {
        deshacer();
        throw;
    }
}

void Conexion::bloquearTabla(const QString& tabla, bool exclusivo) const {
    if (!esServidor())
        return;
    ejecutar(QStringLiteral("LOCK TABLE %1 IN %2 MODE")
                 .arg(identificador(tabla), exclusivo ? QStringLiteral("EXCLUSIVE")
                                                      : QStringLiteral("SHARE ROW EXCLUSIVE")));
}

bool Conexion::avisarPerdida() {
    return perdidaAvisada.testAndSetRelaxed(0, 1);
}

bool Conexion::tieneEsquema() const {
    if (!esServidor()) {
        QSqlQuery q = ejecutar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        return q.next() && q.value(0).toInt() > 0;
    }
    // The description's first table tells the program's database (a shared server may hold
    // other tables too); without a description, any table does.
    QSqlQuery q = ejecutar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                          "table_schema = current_schema() AND (table_name = ? "
                                          "OR ? = '')"),
                           {primeraTabla_.toLower(), primeraTabla_});
    return q.next() && q.value(0).toInt() > 0;
}

ErrorQVR Conexion::errorServidor(const QSqlError& e) const {
    const QString detalle = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    if (!detalle.isEmpty())
        qWarning("EnvioQVR: servidor de base de datos %s: %s", qUtf8Printable(archivo_),
                 qUtf8Printable(detalle));
    const QString donde = QStringLiteral("%1:%2").arg(servidor_.servidor).arg(servidor_.puerto);
    QString texto;
    if (detalle.contains(QLatin1String("no password supplied")))
        texto = QString::fromUtf8("El servidor de base de datos %1 pide la contraseña del "
                                  "usuario %2. Guárdela en el archivo .pgpass de su carpeta "
                                  "personal (o en el que indique PGPASSFILE) o en la variable de "
                                  "entorno PGPASSWORD; el archivo de configuración no la guarda.")
                    .arg(donde, servidor_.usuario);
    else if (detalle.contains(QLatin1String("password authentication failed")))
        texto = QString::fromUtf8("El servidor de base de datos %1 no acepta la contraseña del "
                                  "usuario %2.")
                    .arg(donde, servidor_.usuario);
    else if (detalle.contains(QLatin1String("does not exist")) &&
             detalle.contains(QLatin1String("database")))
        texto = QString::fromUtf8("No existe la base de datos %1 en el servidor %2.")
                    .arg(servidor_.base, donde);
    else
        texto = QString::fromUtf8("No se puede conectar con el servidor de base de datos %1.")
                    .arg(donde);
    return ErrorQVR(NumError::NoSePuedeAbrir, texto);
}

ErrorQVR Conexion::error(const QSqlError& e) const {
    if (!esServidor())
        return errorDe(e, archivo_);
    if (esPerdidaDeConexion(e, bd_)) {
        perdida_ = true;
        qWarning("EnvioQVR: servidor de base de datos %s: %s", qUtf8Printable(archivo_),
                 qUtf8Printable(e.text()));
        return ErrorQVR(NumError::ConexionPerdida, textoPerdida());
    }
    const QString estado = e.nativeErrorCode();
    if (esEsperaAgotada(estado)) {
        qWarning("EnvioQVR: servidor de base de datos %s: %s", qUtf8Printable(archivo_),
                 qUtf8Printable(e.databaseText()));
        return ErrorQVR(NumError::BaseBloqueada, textoEspera());
    }
    int n = NumError::ParametrosInsuficientes;
    if (estado.startsWith(QLatin1String("22")) || estado.startsWith(QLatin1String("23")))
        n = NumError::ConversionTipos;
    else if (estado == QLatin1String("42501") || estado == QLatin1String("25006"))
        n = NumError::PermisoDenegado;
    else if (estado == QLatin1String("40001") || estado == QLatin1String("40P01"))
        n = NumError::BaseBloqueada;
    qWarning("EnvioQVR: servidor de base de datos %s: %s", qUtf8Printable(archivo_),
             qUtf8Printable(e.databaseText().isEmpty() ? e.driverText() : e.databaseText()));
    return ErrorQVR(n, ErrorQVR::descripcionDe(n) + QStringLiteral(" '") + archivo_ +
                           QLatin1Char('\''));
}

QString Conexion::identificador(const QString& nombre) const {
    QString n = esServidor() ? nombre.toLower() : nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Conexion::nombreDeclarado(const QString& nombre) const {
    return declarados_.value(nombre.toLower(), nombre);
}

QString Conexion::ordenEspanol(const QString& campo) const {
    if (!esServidor())
        return campo;
    return QStringLiteral("kora_clave(%1) COLLATE \"C\", %1").arg(campo);
}

qint64 Conexion::insertar(const QString& sql, const QVariantList& valores) const {
    if (!esServidor())
        return ejecutar(sql, valores).lastInsertId().toLongLong();
    QSqlQuery q = ejecutar(sql + QStringLiteral(" RETURNING rowid"), valores);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QList<QPair<QString, int>> Conexion::camposTabla(const QString& tabla) const {
    QList<QPair<QString, int>> r;
    QSqlQuery q;
    if (esServidor())
        q = ejecutar(QStringLiteral("SELECT column_name, 0 "
                                    "FROM information_schema.columns WHERE table_schema = "
                                    "current_schema() AND table_name = ? ORDER BY "
                                    "ordinal_position"),
                     {tabla.toLower()});
    else
        q = ejecutar(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla});
    static const QRegularExpression tamano(QStringLiteral("\\((\\d+)\\)"));
    while (q.next()) {
        const QString nombre = nombreDeclarado(q.value(0).toString());
        if (nombre.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
            nombre.compare(CampoVersion, Qt::CaseInsensitive) == 0)
            continue;
        int n = 0;
        if (esServidor()) {
            n = tamanos_.value(tabla.toLower() + QLatin1Char('.') + nombre.toLower());
        } else {
            const auto m = tamano.match(q.value(1).toString());
            n = m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        r << qMakePair(nombre, n);
    }
    return r;
}

bool Conexion::tieneVersion(const QString& tabla) const {
    QSqlQuery q;
    if (esServidor())
        q = ejecutar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE "
                                    "table_schema = current_schema() AND table_name = ? AND "
                                    "column_name = ?"),
                     {tabla.toLower(), CampoVersion.toLower()});
    else
        q = ejecutar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? "
                                    "COLLATE NOCASE"),
                     {tabla, CampoVersion});
    return q.next() && q.value(0).toInt() > 0;
}

void Conexion::cerrar() {
    paginasPreparadas_.clear();
    if (bd_.isValid()) {
        bd_.close();
        bd_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }
    perdida_ = false;
}

bool Conexion::estaAbierta() const {
    // A lost server leaves the connection open for the program: its calls fail with the loss
    // (reported once) until the next opening, rather than as a connection never made.
    return perdida_ || (bd_.isValid() && bd_.isOpen());
}

QSqlQuery Conexion::ejecutar(const QString& sql, const QVariantList& valores) const {
    if (perdida_)
        throw ErrorQVR(NumError::ConexionPerdida, textoPerdida());
    if (!estaAbierta())
        throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
    QSqlQuery q(bd_);
    q.setForwardOnly(true);
    if (esServidor() && valores.isEmpty()) {
        // A statement without values runs as it is: the server prepares only queries, not the
        // schema's definitions.
        if (!q.exec(sql))
            throw error(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        throw error(q.lastError());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw error(q.lastError());
    return q;
}

void Conexion::empezarTransaccion() {
    // The write lock is taken at the start, waiting for it as long as the busy timeout allows.
    // A plain BEGIN would take it only at the first change, after the transaction has read;
    // another copy of the program writing then makes that change fail at once with "database
    // is locked" (SQLite cannot wait there without risking a deadlock).
    // A server's transaction waits on the rows it writes instead.
    ejecutar(esServidor() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void Conexion::confirmar() {
    if (perdida_)
        throw ErrorQVR(NumError::ConexionPerdida, textoPerdida());
    if (!bd_.commit())
        throw error(bd_.lastError());
}

void Conexion::deshacer() {
    if (!perdida_ && estaAbierta())
        bd_.rollback();
}

namespace {
// The position of a page's last row: the rows with a value, then its order values; or those
// without one, then the rowid.
const QString ConValor = QStringLiteral("v");
const QString SinValor = QStringLiteral("n");
} // namespace

Conexion::Sentencia Conexion::sentenciaPagina(bool nulos, const QString& tabla,
                                              const QStringList& columnas, const QString& campo,
                                              const QString& prefijo, const QVariantList& despues,
                                              int limite) const {
    const QString f = identificador(campo);
    // The order is the index's own: the field (a server: its key, then the field), then the rowid.
    const QStringList orden =
        esServidor() ? QStringList{QStringLiteral("kora_clave(%1) COLLATE \"C\"").arg(f), f,
                                   QStringLiteral("rowid")}
                     : QStringList{f, QStringLiteral("rowid")};
    QStringList lista;
    for (const QString& c : columnas)
        lista << identificador(c);
    Sentencia s;
    QStringList donde;
    if (nulos) {
        lista << QStringLiteral("rowid");
        donde << orden.first() + QStringLiteral(" IS NULL");
        if (!despues.isEmpty()) {
            donde << QStringLiteral("rowid > ?");
            s.valores << despues.value(1);
        }
    } else {
        lista << orden;
        donde << f + QStringLiteral(" IS NOT NULL");
        if (!prefijo.isEmpty()) {
            // The prefix is a range of the index: from its first text in the order (a page after a
            // row starts at that row instead, one lower bound only, so that the walk starts there)
            // up to the same followed by U+FFFF. A server compares the keys; a file its own
            // collation, its function confirming each row.
            const QString k = orden.first();
            if (esServidor()) {
                if (despues.isEmpty()) {
                    donde << QStringLiteral("%1 >= kora_clave(?) COLLATE \"C\"").arg(k);
                    s.valores << prefijo;
                }
                donde << QStringLiteral("%1 < (kora_clave(?) || U&'\\FFFF') COLLATE \"C\"").arg(k);
                s.valores << prefijo;
            } else {
                const QString primero = ColacionEspanola::primeroConPrefijo(prefijo);
                if (despues.isEmpty()) {
                    donde << QStringLiteral("%1 >= ?").arg(f);
                    s.valores << primero;
                }
                donde << QStringLiteral("%1 < ? AND EMPIEZA_POR(%1, ?)").arg(f);
                s.valores << primero + QChar(0xFFFF) << prefijo;
            }
        }
        if (!despues.isEmpty()) {
            QStringList marcas;
            for (int i = 0; i < orden.size(); ++i) {
                marcas << QStringLiteral("?");
                s.valores << despues.value(i + 1);
            }
            donde << QStringLiteral("(%1) > (%2)")
                         .arg(orden.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        }
    }
    s.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                .arg(lista.join(QStringLiteral(", ")), identificador(tabla),
                     donde.join(QStringLiteral(" AND ")), orden.join(QStringLiteral(", ")));
    s.valores << limite;
    return s;
}

Conexion::Pagina Conexion::pagina(const QString& tabla, const QStringList& columnas,
                                  const QString& campo, const QString& prefijo,
                                  const QVariantList& despues, int n) const {
    Pagina p;
    p.posicion = despues;
    // Rows without the field: first on a file, last on a server (each engine's own order), and
    // only when no text is asked for.
    QList<bool> fases;
    if (prefijo.isEmpty())
        fases = esServidor() ? QList<bool>{false, true} : QList<bool>{true, false};
    else
        fases = {false};
    if (!despues.isEmpty()) {
        const bool nulos = despues.value(0).toString() == SinValor;
        while (!fases.isEmpty() && fases.first() != nulos)
            fases.removeFirst();
    }
    const int columnasPedidas = static_cast<int>(columnas.size());
    for (const bool nulos : fases) {
        const int faltan = n - static_cast<int>(p.filas.size());
        const QVariantList desde = p.posicion.value(0).toString() == (nulos ? SinValor : ConValor)
                                       ? p.posicion
                                       : QVariantList{};
        // One row more than asked tells whether another page follows.
        const Sentencia s =
            sentenciaPagina(nulos, tabla, columnas, campo, prefijo, desde, std::max(faltan, 0) + 1);
        QSqlQuery& q = paginaPreparada(s.sql);
        for (int i = 0; i < s.valores.size(); ++i)
            q.bindValue(i, s.valores[i]);
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            paginasPreparadas_.remove(s.sql);
            throw error(e);
        }
        const int total = q.record().count();
        int leidas = 0;
        while (q.next()) {
            if (++leidas > faltan) {
                q.finish();
                return p;
            }
            QVariantList fila;
            for (int i = 0; i < columnasPedidas; ++i)
                fila << q.value(i);
            p.filas << fila;
            QVariantList posicion{nulos ? SinValor : ConValor};
            for (int i = columnasPedidas; i < total; ++i)
                posicion << q.value(i);
            p.posicion = posicion;
        }
        q.finish();
    }
    p.ultima = true;
    return p;
}

QSqlQuery& Conexion::paginaPreparada(const QString& sql) const {
    if (perdida_)
        throw ErrorQVR(NumError::ConexionPerdida, textoPerdida());
    if (!estaAbierta())
        throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
    const auto hallada = paginasPreparadas_.find(sql);
    if (hallada != paginasPreparadas_.end())
        return *hallada;
    // A few lists at a time use a handful of statements; more come from lists no longer read.
    constexpr qsizetype Maximo = 16;
    if (paginasPreparadas_.size() >= Maximo)
        paginasPreparadas_.clear();
    QSqlQuery q(bd_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw error(q.lastError());
    return *paginasPreparadas_.insert(sql, q);
}

QStringList Conexion::planPagina(const QString& tabla, const QStringList& columnas,
                                 const QString& campo, const QString& prefijo,
                                 const QVariantList& despues, int n) const {
    const Sentencia s =
        sentenciaPagina(false, tabla, columnas, campo, prefijo,
                        despues.value(0).toString() == ConValor ? despues : QVariantList{}, n + 1);
    QString sql = s.sql;
    QVariantList valores = s.valores;
    if (esServidor()) {
        // A server does not prepare an EXPLAIN: the values go into the text, quoted by its driver
        // (the statement has no other question mark).
        QString conValores;
        qsizetype i = 0;
        for (const QChar ch : sql) {
            if (ch == QLatin1Char('?')) {
                const QVariant v = valores.value(i++);
                QSqlField campo(QStringLiteral("v"), v.metaType());
                campo.setValue(v);
                conValores += bd_.driver()->formatValue(campo);
            } else {
                conValores += ch;
            }
        }
        sql = conValores;
        valores.clear();
    }
    QSqlQuery q = ejecutar(
        (esServidor() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql,
        valores);
    QStringList r;
    while (q.next())
        r << q.value(esServidor() ? 0 : 3).toString();
    return r;
}
