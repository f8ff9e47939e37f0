#include "basedatos.h"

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
