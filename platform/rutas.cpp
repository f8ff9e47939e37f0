#include "rutas.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString sinBarraFinal(QString r) {
    while (r.size() > 1 && (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\'))))
        r.chop(1);
    return r;
}
} // namespace

QString Rutas::RutaPrograma() {
    const QString env = qEnvironmentVariable("ENVIOQVR_RUTA").trimmed();
    if (!env.isEmpty())
        return sinBarraFinal(env);
    if (QCoreApplication::instance())
        return sinBarraFinal(QCoreApplication::applicationDirPath().trimmed());
    return sinBarraFinal(QDir::currentPath());
}

QString Rutas::CarpetaConfiguracion() {
    QString c = qEnvironmentVariable("KORA_CONFIG_DIR").trimmed();
    if (c.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME").trimmed();
        c = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config/kora")
                          : xdg + QStringLiteral("/kora");
    }
    QDir().mkpath(c);
    return sinBarraFinal(c);
}

QString Rutas::unir(const QString& carpeta, const QString& nombre) {
    if (carpeta.isEmpty())
        return nombre;
    return sinBarraFinal(carpeta) + QLatin1Char('/') + nombre;
}
