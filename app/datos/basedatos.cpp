/*
 * Chooses the database engine from the [BASEDATOS] section of ENVIOQVR.INI and opens it through
 * Conexion, reading the schema file that sits beside the program. abrir is the single path for
 * both engines. leerEleccion picks SQLite or PostgreSQL and calls leerServidor for the server
 * keys. For the file engine, the schema is required only when the database file has to be created.
 * abrirSinVentana wraps abrir for window-less runs and prefixes every error with one Spanish line.
 */
#include "datos/basedatos.h"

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
    // The comparison ignores case and surrounding spaces, so "sqlite" or " PostgreSQL " are
    // accepted; any other word stops the start with an error naming both the value and the file.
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
    // Servidor and Base fall back to "localhost" and "envioqvr" when missing; Usuario has no
    // default.
    s.servidor = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Servidor"),
                                 QStringLiteral("localhost"));
    // An empty Puerto= is no port: the server's usual one, as when the key is missing.
    const QString puerto = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Puerto")).trimmed();
    if (!puerto.isEmpty()) {
        bool ok = false;
        const int n = puerto.toInt(&ok);
        // After trimming, the whole text must be a number: "54a" fails, and "0" or "70000" are out
        // of range; both cases raise the same error.
        if (!ok || n < 1 || n > 65535)
            throw ErrorQVR(NumError::ValorPropiedadNoValido,
                           QString::fromUtf8("El puerto '%1' de la sección [BASEDATOS] de %2 no es "
                                             "válido: escriba un número de 1 a 65535 o deje la "
                                             "clave vacía para usar el 5432")
                               .arg(puerto, archivoIni));
        // Left untouched when the key is empty, so the port keeps whatever default
        // Conexion::Servidor gives it.
        s.puerto = n;
    }
    s.base =
        PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Base"), QStringLiteral("envioqvr"));
    s.usuario = PerfilIni::leer(archivoIni, Seccion, QStringLiteral("Usuario"));
    return s;
}

void BaseDatosPrograma::abrir(Conexion& conexion, const QString& rutaPrograma,
                              const QString& nombreBase) {
    const Eleccion e = leerEleccion(Rutas::unir(rutaPrograma, QStringLiteral("ENVIOQVR.INI")));
    if (e.motor == Conexion::Motor::PostgreSQL) {
        // The server engine always needs the schema file: leerEsquema raises before the server is
        // contacted if the file is missing.
        conexion.abrirServidor(e.servidor, leerEsquema(rutaPrograma));
        return;
    }
    const QString archivo = Rutas::unir(rutaPrograma, nombreBase);
    QString esquema;
    if (!QFile::exists(archivo)) {
        QFile f(archivoEsquema(rutaPrograma));
        // For a new file the schema is mandatory, and its absence is reported with the database
        // path, not the schema path.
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
        // The number is kept and only the description gains the prefix; exceptions other than
        // ErrorQVR pass through unchanged.
        throw ErrorQVR(
            e.numero,
            QString::fromUtf8("no se puede abrir la base de datos: %1").arg(e.descripcion));
    }
    return ruta;
}
