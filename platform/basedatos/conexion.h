#pragma once

#include "exportaplataforma.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

class QSqlQuery;

// The one connection to the program's database: an SQLite file (the default) or, for several
// workstations, a PostgreSQL server. Opening a file registers the Spanish collation ESPANOL and the
// function EMPIEZA_POR(text, prefix) (a literal prefix, case and accents ignored, for search
// lists), and checks that the file really is a database; on a server the same names exist as an
// ICU Spanish collation and SQL functions laid with the schema. Every failure is raised as an
// ErrorQVR with the system's numbers (3024 missing, 3051 cannot open or connection lost, 3343 not a
// database, 3261/3356 locked).
class PLATAFORMA_EXPORT Conexion {
public:
    enum class Motor { SQLite, PostgreSQL };

    // Where the server is. The password is never kept here: libpq takes it from ~/.pgpass (or the
    // file PGPASSFILE names) or from PGPASSWORD.
    struct Servidor {
        QString servidor; // host name, address, or the folder of a Unix socket
        int puerto = 5432;
        QString base;
        QString usuario;
    };

    // One column as the schema description declares it, and one table.
    struct ColumnaDeclarada {
        QString nombre;
        QString tipo;       // the type without its size, in capitals: "VARCHAR", "INTEGER" ...
        int tamano = 0;     // a text's declared size; 0 when none
        QString definicion; // what follows the name, as written ("VARCHAR(50) COLLATE ESPANOL")
        bool esTexto() const;
        bool esEntero() const;
    };
    struct TablaDeclarada {
        QString nombre;
        QList<ColumnaDeclarada> columnas;
    };
    // The tables of a schema description (SQL statements separated by ';'), in its order.
    static QList<TablaDeclarada> describir(const QString& esquema);

    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Opens an existing file. When the file is missing and esquema is not empty, the file is
    // created and the schema (SQL statements separated by ';') run on it in one transaction; an
    // existing file gets, in one transaction, every column the schema declares and its tables
    // lack (a database laid by an earlier version of the program).
    void abrir(const QString& archivo, const QString& esquema = {});
    // Connects to a server. When its database has no tables yet, the schema (the same description
    // the file uses) is laid in one transaction, rendered for the server; otherwise its tables get
    // the declared columns they lack, as a file's do.
    void abrirServidor(const Servidor& servidor, const QString& esquema);
    void cerrar();
    bool estaAbierta() const;
    QString archivo() const { return archivo_; }
    Motor motor() const { return motor_; }
    bool esServidor() const { return motor_ == Motor::PostgreSQL; }
    // True after the server was lost (connection cut, server restarted): every call then fails at
    // once with ConexionPerdida (3151) until the connection is opened again; nothing of an open
    // transaction was kept by the server.
    bool perdida() const { return perdida_; }
    // The loss is reported once: true for the first report after a loss, false for the ones that
    // follow until a connection opens again.
    static bool avisarPerdida();

    // The type of the file system that holds a path ("ext4", "nfs4", "fuse.sshfs"), from the
    // kernel's list of mounts (montajes: a /proc/self/mountinfo text file); empty when unknown.
    static QString
    tipoSistemaArchivos(const QString& ruta,
                        const QString& montajes = QStringLiteral("/proc/self/mountinfo"));
    // Whether a file system type is a network share (NFS, SMB/CIFS, sshfs ...), where SQLite's
    // locks and shared memory do not hold between machines.
    static bool esSistemaDeRed(const QString& tipo);

    // A table or field name quoted for this engine (a server keeps unquoted names in lower case).
    QString identificador(const QString& nombre) const;
    // The name as the schema declares it ("Nombre" for the server's "nombre").
    QString nombreDeclarado(const QString& nombre) const;
    // The ORDER BY text that sorts a text field with the Spanish rules of ColacionEspanola.
    QString ordenEspanol(const QString& campo) const;
    // One page of a table's rows in the Spanish order of a text field, rows of an equal field in
    // the order they were added; rows without the field come first on a file, last on a server.
    // Only the rows whose field begins with prefijo (case and accents ignored, every character
    // literal; every row when empty), starting after the position a previous page ended at (empty:
    // from the first row), at most n. Each page walks the field's index from that position, in
    // that order: it never sorts the matches, so a page at the end of a million rows costs what
    // the first does. Table, columns and field are names of the database, never typed text.
    struct Pagina {
        QList<QVariantList> filas; // per row, the values of the columns asked for
        QVariantList posicion;     // where the next page starts
        bool ultima = false;       // no row follows this page
    };
    Pagina pagina(const QString& tabla, const QStringList& columnas, const QString& campo,
                  const QString& prefijo, const QVariantList& despues, int n) const;
    // The engine's plan for the rows with a value of the same page (EXPLAIN on a server, EXPLAIN
    // QUERY PLAN on a file), one line each: to see the index serve both the range and the order.
    QStringList planPagina(const QString& tabla, const QStringList& columnas, const QString& campo,
                           const QString& prefijo, const QVariantList& despues, int n) const;
    // Runs an INSERT and returns the new row's rowid.
    qint64 insertar(const QString& sql, const QVariantList& valores = {}) const;
    // The fields of a table with their declared text sizes (0 when none), in table order, without
    // the engine's own bookkeeping fields (rowid, VersionFila).
    QList<QPair<QString, int>> camposTabla(const QString& tabla) const;
    // The description the connection was opened with; for a file opened without one, the
    // tables as the file itself declares them.
    const QList<TablaDeclarada>& descripcion() const { return descripcion_; }
    // The declared table of that name (case ignored); nullptr when the description has none.
    const TablaDeclarada* tablaDeclarada(const QString& tabla) const;
    // The tables of the database (in the order the description declares them, then any other)
    // and the columns of one (every one, bookkeeping fields included), with the names as the
    // description spells them.
    QStringList tablas() const;
    QStringList columnas(const QString& tabla) const;
    // The columns of a table that hold numbers.
    QStringList columnasNumericas(const QString& tabla) const;
    // Whether the table has the row-version field VersionFila.
    bool tieneVersion(const QString& tabla) const;
    // Whether the server's database already has the program's tables.
    bool tieneEsquema() const;

    // Runs one statement with its values bound in order; raises ErrorQVR on failure.
    QSqlQuery ejecutar(const QString& sql, const QVariantList& valores = {}) const;

    // A write transaction: it waits for other connections' writes (busy timeout), never fails
    // half way because another copy of the program wrote meanwhile.
    void empezarTransaccion();
    void confirmar();
    void deshacer();
    // Runs trabajo in one transaction: confirmed when it returns, undone (and the failure passed
    // on) when it or the confirmation raises. Never ask the user anything inside it.
    void enTransaccion(const std::function<void()>& trabajo);
    // Inside a transaction: another workstation's writes to the table wait until it ends (a
    // file's write lock, taken when the transaction starts, already does so). Exclusivo also
    // keeps out the rows another workstation reads to change them.
    void bloquearTabla(const QString& tabla, bool exclusivo = false) const;

    QSqlDatabase& bd() { return bd_; }

    // The error of a failed SQLite operation, in the system's numbers.
    static class ErrorQVR errorDe(const class QSqlError& e, const QString& archivo = {});

    // The field of every table that counts the rewrites of a row (lost-update protection).
    static inline const QString CampoVersion = QStringLiteral("VersionFila");

private:
    class ErrorQVR error(const class QSqlError& e) const;
    class ErrorQVR errorServidor(const class QSqlError& e) const;
    void leerNombres(const QString& esquema);
    void completarEsquema(const QString& esquema);
    struct Sentencia {
        QString sql;
        QVariantList valores;
    };
    Sentencia sentenciaPagina(bool nulos, const QString& tabla, const QStringList& columnas,
                              const QString& campo, const QString& prefijo,
                              const QVariantList& despues, int limite) const;
    // The page statement of that text, prepared the first time it is asked for.
    QSqlQuery& paginaPreparada(const QString& sql) const;

    QString nombre_;
    QString archivo_;
    QSqlDatabase bd_;
    Motor motor_ = Motor::SQLite;
    Servidor servidor_;
    mutable bool perdida_ = false;
    QHash<QString, QString> declarados_; // lower case -> as declared
    QHash<QString, int> tamanos_;        // "tabla.campo" in lower case -> declared text size
    QString primeraTabla_;               // the description's first table
    QList<TablaDeclarada> descripcion_;
    // A list read page by page runs the same statement with new values: prepared once, it is
    // parsed once (a server would otherwise prepare and drop it at every page, three round
    // trips instead of one).
    mutable QHash<QString, QSqlQuery> paginasPreparadas_;
};
