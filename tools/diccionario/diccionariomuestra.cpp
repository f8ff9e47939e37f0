/*
 * Builds a folder of SQLite files that imitate a record-manager data dictionary. crear makes one
 * file per table, with the three dictionary tables first and then the caller's tables. Each file
 * holds a table registros and one index per key. crear then fills the dictionary files with rows
 * describing every table, field and key segment, the dictionary's own included. agregar appends
 * rows to any such file, and crearMuestra chains the two for the CLIENTES sample. Every file
 * operation goes through conArchivo, which wraps the work in a transaction on a connection of its
 * own.
 */
#include "diccionariomuestra.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace DiccionarioMuestra {
namespace {

// Double quotes make each field name an SQL identifier, so a name is never read as a keyword.
QString citar(const QString& n) {
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Type codes 0 and 3 (string and date, per the header) and 10, 11 and 12 get TEXT columns; every
// other code gets NUMERIC.
bool esNumero(int tipo) {
    return tipo != 0 && tipo != 3 && tipo != 10 && tipo != 11 && tipo != 12;
}

// Runs f on a fresh connection to the file.
template <typename F> QString conArchivo(const QString& archivo, F f) {
    // Each call gets a new connection name (diccionario_1, diccionario_2, ...), so repeated calls
    // never share a connection.
    static int n = 0;
    const QString nombre = QStringLiteral("diccionario_%1").arg(++n);
    QString error;
    {
        // The QSqlDatabase lives only inside this block because it must be destroyed before
        // removeDatabase, which Qt expects to find no handle still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        if (!db.open())
            error = db.lastError().text();
        else {
            // The work of f is all or nothing: a non-empty error from f rolls back every statement
            // it ran.
            db.transaction();
            error = f(db);
            if (error.isEmpty())
                db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return error;
}

QString crearArchivo(const QString& archivo, const Tabla& t) {
    // An existing file is deleted first, so CREATE TABLE starts on an empty database rather than
    // failing on a table left by an earlier run.
    QFile::remove(archivo);
    return conArchivo(archivo, [&](QSqlDatabase& db) {
        QStringList cols;
        for (const Campo& c : t.campos)
            cols << citar(c.nombre) + (esNumero(c.tipo) ? QLatin1String(" NUMERIC NOT NULL")
                                                        : QLatin1String(" TEXT NOT NULL"));
        QSqlQuery q(db);
        // With clientes() the statement reads CREATE TABLE registros ("Codigo" NUMERIC NOT NULL,
        // "Nombre" TEXT NOT NULL, ...), and Saldo (type 8) also becomes NUMERIC.
        if (!q.exec(QStringLiteral("CREATE TABLE registros (%1)").arg(cols.join(", "))))
            return q.lastError().text();
        for (int k = 0; k < t.claves.size(); ++k) {
            QStringList seg;
            for (int f : t.claves[k])
                seg << citar(t.campos[f].nombre);
            // Key k becomes index clave<k> over its segments in order; key 1 of clientes() gives
            // clave1 on ("Poblacion", "Codigo").
            if (!q.exec(QStringLiteral("CREATE INDEX clave%1 ON registros (%2)")
                            .arg(k)
                            .arg(seg.join(", "))))
                return q.lastError().text();
        }
        return QString();
    });
}

Tabla tablaFile() {
    return {
        QStringLiteral("FileDDF"),
        QStringLiteral("File.DDF"),
        {{"Id", 1, 2, 0}, {"Nombre", 0, 20, 0}, {"Ubicacion", 0, 64, 0}, {"Indicadores", 1, 1, 0}},
        {{0}, {1}}};
}
Tabla tablaField() {
    return {QStringLiteral("FieldDDF"),
            QStringLiteral("Field.DDF"),
            {{"Id", 1, 2, 0},
             {"IdFichero", 1, 2, 0},
             {"Nombre", 0, 20, 0},
             {"Tipo", 1, 1, 0},
             {"Desplazamiento", 1, 2, 0},
             {"Tamano", 1, 2, 0},
             {"Decimales", 1, 1, 0},
             {"Indicadores", 1, 2, 0}},
            {{0}, {1}, {2}}};
}
Tabla tablaIndex() {
    return {QStringLiteral("IndexDDF"),
            QStringLiteral("Index.DDF"),
            {{"IdFichero", 1, 2, 0},
             {"IdCampo", 1, 2, 0},
             {"Numero", 1, 2, 0},
             {"Segmento", 1, 2, 0},
             {"Indicadores", 1, 2, 0}},
            {{0}, {1}, {0, 2, 3}}};
}

} // namespace

QString crear(const QString& carpeta, const QList<Tabla>& tablas) {
    QDir().mkpath(carpeta);
    // The three dictionary tables come first, so they get file ids 1 to 3 and the caller's tables
    // follow from 4.
    const QList<Tabla> todas = QList<Tabla>{tablaFile(), tablaField(), tablaIndex()} + tablas;
    // All files are created before any row is written; the first failure stops the run and puts
    // the file name in front of the error.
    for (const Tabla& t : todas) {
        const QString e = crearArchivo(QDir(carpeta).filePath(t.archivo), t);
        if (!e.isEmpty())
            return t.archivo + QStringLiteral(": ") + e;
    }
    QList<QVariantList> ficheros, campos, indices;
    // Field ids run from 1 across every table in order: File.DDF takes 1-4, Field.DDF 5-12 and
    // Index.DDF 13-17, so CLIENTES gets 18-23.
    int idCampo = 0;
    for (int f = 0; f < todas.size(); ++f) {
        const Tabla& t = todas[f];
        const int idFichero = f + 1;
        ficheros.append({idFichero, t.nombre, t.archivo, 0});
        QList<int> ids;
        // A field's offset is the sum of the sizes before it; for CLIENTES, Codigo is at 0, Nombre
        // 4, FechaAlta 34, Saldo 38, Poblacion 48 and Activo 68.
        int desplazamiento = 0;
        for (const Campo& c : t.campos) {
            ids << ++idCampo;
            campos.append(
                {idCampo, idFichero, c.nombre, c.tipo, desplazamiento, c.tamano, c.decimales, 0});
            desplazamiento += c.tamano;
        }
        // Each key segment gives one Index row that names its field by global id; key 1 of
        // CLIENTES, {4, 0}, yields (4, 22, 1, 0, 0) and (4, 18, 1, 1, 0).
        for (int k = 0; k < t.claves.size(); ++k)
            for (int s = 0; s < t.claves[k].size(); ++s)
                indices.append({idFichero, ids[t.claves[k][s]], k, s, 0});
    }
    // Data files stay empty; only the three dictionary files get rows, and filling stops at the
    // first error.
    QString e = agregar(QDir(carpeta).filePath("File.DDF"), tablaFile(), ficheros);
    if (e.isEmpty())
        e = agregar(QDir(carpeta).filePath("Field.DDF"), tablaField(), campos);
    if (e.isEmpty())
        e = agregar(QDir(carpeta).filePath("Index.DDF"), tablaIndex(), indices);
    return e;
}

// Builds one positional INSERT naming every field, prepares it once and runs it per record inside
// the transaction of conArchivo, so one failing record leaves none of the batch in the file. Each
// record's values bind in field order.
QString agregar(const QString& archivo, const Tabla& t, const QList<QVariantList>& registros) {
    return conArchivo(archivo, [&](QSqlDatabase& db) {
        QStringList cols, marcas;
        for (const Campo& c : t.campos) {
            cols << citar(c.nombre);
            marcas << QStringLiteral("?");
        }
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("INSERT INTO registros (%1) VALUES (%2)")
                           .arg(cols.join(", "), marcas.join(", "))))
            return q.lastError().text();
        for (const QVariantList& r : registros) {
            for (const QVariant& v : r)
                q.addBindValue(v);
            if (!q.exec())
                return q.lastError().text();
        }
        return QString();
    });
}

Tabla clientes() {
    return {QStringLiteral("CLIENTES"),
            QStringLiteral("CLIENTES.DAT"),
            {{"Codigo", 1, 4, 0},
             {"Nombre", 0, 30, 0},
             {"FechaAlta", 3, 4, 0},
             {"Saldo", 8, 10, 2},
             {"Poblacion", 0, 20, 0},
             {"Activo", 8, 1, 0}},
            {{0}, {4, 0}}};
}

QVariantList registroCliente(int i) {
    // poblaciones[i % 5] cycles through the five towns: i = 3 gives ELCHE and i = 5 gives
    // ALICANTE.
    static const char* poblaciones[] = {"ALICANTE", "BURGOS", "CADIZ", "ELCHE", "MADRID"};
    // Every seventh record stores 0 for no date; the others store the start date plus i days as
    // ISO text.
    const QVariant fecha =
        i % 7 == 0 ? QVariant(0) : QVariant(QDate(2009, 1, 1).addDays(i).toString(Qt::ISODate));
    // Record 3 reads 3, "CLIENTE 00003", the start date plus three days, 30.75, ELCHE, 1.
    // Multiples of five get a zero Saldo and even numbers get Activo 0.
    return {i,
            QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')),
            fecha,
            (i % 5 == 0) ? 0.0 : i * 10.25,
            QString::fromLatin1(poblaciones[i % 5]),
            i % 2};
}

QString crearMuestra(const QString& carpeta, int registros) {
    const QString e = crear(carpeta, {clientes()});
    if (!e.isEmpty())
        return e;
    QList<QVariantList> filas;
    // Records are numbered from 1; a count of zero or less leaves the sample table with no rows.
    for (int i = 1; i <= registros; ++i)
        filas << registroCliente(i);
    return agregar(QDir(carpeta).filePath(clientes().archivo), clientes(), filas);
}

} // namespace DiccionarioMuestra
