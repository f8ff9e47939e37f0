#pragma once

#include "exportaplataforma.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The one connection to the program's database (an SQLite file). Opening it registers the Spanish
// collation ESPANOL and the function EMPIEZA_POR(text, prefix) (a literal prefix, case and accents
// ignored, for search lists), and checks that the file really is a database; every failure is
// raised as an ErrorQVR with the system's numbers (3024 missing, 3051 cannot open, 3343 not a
// database, 3261/3356 locked).
class PLATAFORMA_EXPORT Conexion {
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Opens an existing file. When the file is missing and esquema is not empty, the file is
    // created and the schema (SQL statements separated by ';') run on it in one transaction.
    void abrir(const QString& archivo, const QString& esquema = {});
    void cerrar();
    bool estaAbierta() const;
    QString archivo() const { return archivo_; }

    // Runs one statement with its values bound in order; raises ErrorQVR on failure.
    QSqlQuery ejecutar(const QString& sql, const QVariantList& valores = {}) const;

    // A write transaction: it waits for other connections' writes (busy timeout), never fails
    // half way because another copy of the program wrote meanwhile.
    void empezarTransaccion();
    void confirmar();
    void deshacer();

    QSqlDatabase& bd() { return bd_; }

    // The error of a failed SQLite operation, in the system's numbers.
    static class ErrorQVR errorDe(const class QSqlError& e, const QString& archivo = {});

private:
    QString nombre_;
    QString archivo_;
    QSqlDatabase bd_;
};
