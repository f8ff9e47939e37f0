/*
 * Chooses the database engine from the [BASEDATOS] section of ENVIOQVR.INI and opens a Conexion on
 * it. A server is given the schema file from the program folder; a SQLite file is given it when
 * the file is created and, if present, when an existing file is opened.
 */
#include "documents/basedatos.h"

#include "conexion.h"
#include "errorqvr.h"
#include "perfilini.h"
#include "rutas.h"

#include <QFile>

namespace {
const QString Seccion = QStringLiteral("BASEDATOS");
}

QString BaseDatosPrograma::archivoEsquema(const QString& rutaPrograma) {
    return Rutas::unir(rutaPrograma, QStringLiteral("esquema.sql"));
}

// A missing or unreadable schema raises BaseNoEncontrada naming the schema file.
QString BaseDatosPrograma::leerEsquema(const QString& rutaPrograma) {
    QFile f(archivoEsquema(rutaPrograma));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorQVR(NumError::BaseNoEncontrada,
                       ErrorQVR::descripcionDe(NumError::BaseNoEncontrada) + QStringLiteral(" '") +
                           f.fileName() + QLatin1Char('\''));
    return QString::fromUtf8(f.readAll());
}

BaseDatosPrograma::Eleccion BaseDatosPrograma::leerEleccion(const QString& archivoIni) {
    Eleccion e;
    const QString motor = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Motor")).trimmed();
    // An empty Motor, or "SQLite" in any letter case, keeps the default choice. Any value other
    // than PostgreSQL is rejected instead of being ignored.
    if (motor.isEmpty() || motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return e;
    if (motor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0)
        throw ErrorQVR(NumError::ValorPropiedadNoValido,
                       QString::fromUtf8("El motor de base de datos '%1' de la sección [BASEDATOS] "
                                         "de %2 no es válido: use SQLite o PostgreSQL")
                           .arg(motor, archivoIni));
    e.motor = Conexion::Motor::PostgreSQL;
    e.servidor = leerServidor(archivoIni);
    return e;
}

Conexion::Servidor BaseDatosPrograma::leerServidor(const QString& archivoIni) {
    Conexion::Servidor s;
    s.servidor = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Servidor"),
                                 QStringLiteral("localhost"));
    // Missing keys fall back to localhost, port 5432, base envioqvr and an empty user.
    s.puerto = PerfilIni::leerEntero(archivoIni, Seccion, QStringLiteral("Puerto"), 5432);
    s.base =
        PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Base"), QStringLiteral("envioqvr"));
    s.usuario = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Usuario"));
    return s;
}

void BaseDatosPrograma::abrir(Conexion& conexion, const QString& rutaPrograma,
                              const QString& nombreBase) {
    const Eleccion e = leerEleccion(Rutas::unir(rutaPrograma, QStringLiteral("ENVIOQVR.INI")));
    if (e.motor == Conexion::Motor::PostgreSQL) {
        conexion.abrirServidor(e.servidor, leerEsquema(rutaPrograma));
        return;
    }
    const QString archivo = Rutas::unir(rutaPrograma, nombreBase);
    QString esquema;
    // A new file cannot be created without the schema, and the error names the database file that
    // could not be made. For an existing file the schema is optional.
    if (!QFile::exists(archivo)) {
        QFile f(archivoEsquema(rutaPrograma));
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorQVR(NumError::BaseNoEncontrada,
                           ErrorQVR::descripcionDe(NumError::BaseNoEncontrada) +
                               QStringLiteral(" '") + archivo + QLatin1Char('\''));
        esquema = QString::fromUtf8(f.readAll());
    } else {
        // An existing file is completed with what this version's schema adds (row versions);
        // without the description beside the program it opens as it is.
        QFile f(archivoEsquema(rutaPrograma));
        if (f.open(QIODevice::ReadOnly))
            esquema = QString::fromUtf8(f.readAll());
    }
    conexion.abrir(archivo, esquema);
}

QString BaseDatosPrograma::abrirSinVentana(Conexion& conexion) {
    Rutas::PrepararRutaPrograma();
    const QString ruta = Rutas::RutaPrograma().trimmed();
    try {
        abrir(conexion, ruta, QStringLiteral("ENVIOQVR.sqlite"));
    } catch (const ErrorQVR& e) {
        // Keeps the error number and prefixes the text with the one line a run without windows
        // prints.
        throw ErrorQVR(
            e.numero,
            QString::fromUtf8("no se puede abrir la base de datos: %1").arg(e.descripcion));
    }
    return ruta;
}
