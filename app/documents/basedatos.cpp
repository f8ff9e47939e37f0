#include "documents/basedatos.h"

#include "conexion.h"
#include "errorqvr.h"
#include "rutas.h"

#include <QFile>

QString BaseDatosPrograma::archivoEsquema(const QString& rutaPrograma) {
    return Rutas::unir(rutaPrograma, QStringLiteral("esquema.sql"));
}

void BaseDatosPrograma::abrir(Conexion& conexion, const QString& rutaPrograma,
                              const QString& nombreBase) {
    const QString archivo = Rutas::unir(rutaPrograma, nombreBase);
    QString esquema;
    if (!QFile::exists(archivo)) {
        QFile f(archivoEsquema(rutaPrograma));
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorQVR(NumError::BaseNoEncontrada,
                           ErrorQVR::descripcionDe(NumError::BaseNoEncontrada) +
                               QStringLiteral(" '") + archivo + QLatin1Char('\''));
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
        throw ErrorQVR(
            e.numero,
            QString::fromUtf8("no se puede abrir la base de datos: %1").arg(e.descripcion));
    }
    return ruta;
}
