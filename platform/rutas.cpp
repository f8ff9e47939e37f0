/*
 * Works out where the program's data and the controls' configuration live, from environment
 * variables, the executable's folder and the XDG rules, and fills a user's data folder from the
 * installed copy. RutaPrograma and PrepararRutaPrograma make the same three-way choice,
 * environment folder, executable folder or user folder, through rutaDeEntorno, carpetaEjecutable
 * and EsCarpetaPrograma. Failures while creating or filling a folder become ErrorQVR through
 * noSePuede, which names the folder being prepared.
 */
#include "rutas.h"

#include "errorqvr.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace {
QString sinBarraFinal(QString r) {
    // At least one character is kept, so "/" stays "/" while "datos//" becomes "datos".
    while (r.size() > 1 && (r.endsWith(QLatin1Char('/')) || r.endsWith(QLatin1Char('\\'))))
        r.chop(1);
    return r;
}

QString carpetaEjecutable() {
    // Without an application object, the current folder stands in for the executable's.
    if (QCoreApplication::instance())
        return sinBarraFinal(QCoreApplication::applicationDirPath().trimmed());
    return sinBarraFinal(QDir::currentPath());
}

QString rutaDeEntorno() {
    return sinBarraFinal(qEnvironmentVariable("ENVIOQVR_RUTA").trimmed());
}

bool usaCarpetaUsuario() {
    // True exactly when RutaPrograma falls to its third case, the user's data folder.
    return rutaDeEntorno().isEmpty() && !Rutas::EsCarpetaPrograma(carpetaEjecutable());
}

[[noreturn]] void noSePuede(const QString& carpeta, const ErrorQVR& causa) {
    // Keeps the cause's error number and puts its text after the folder's name.
    throw ErrorQVR(causa.numero,
                   QString::fromUtf8("No se puede preparar la carpeta de datos «%1»: %2")
                       .arg(QDir::toNativeSeparators(carpeta), causa.descripcion));
}

void crearCarpeta(const QString& carpeta, const QString& raiz) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(carpeta.toStdString()), ec);
    if (ec)
        noSePuede(raiz, ErrorQVR::desdeErrno(ec.value(), carpeta));
    // Reports RutaNoEncontrada when the path is still not a folder even though create_directories
    // reported no error.
    if (!QFileInfo(carpeta).isDir())
        noSePuede(raiz, ErrorQVR(NumError::RutaNoEncontrada,
                                 ErrorQVR::descripcionDe(NumError::RutaNoEncontrada) +
                                     QStringLiteral(" (") + carpeta + QLatin1Char(')')));
}

// Writes the whole file or leaves nothing (a temporary file renamed at the end).
void escribirEntero(const QString& archivo, const QByteArray& datos, const QString& raiz) {
    QSaveFile f(archivo);
    // Any failing step throws; an uncommitted QSaveFile discards its temporary file, so the target
    // is left as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        noSePuede(raiz, ErrorQVR::desdeArchivo(f.error(), archivo));
}
} // namespace

QString Rutas::RutaPrograma() {
    const QString env = rutaDeEntorno();
    if (!env.isEmpty())
        return env;
    const QString ejecutable = carpetaEjecutable();
    return EsCarpetaPrograma(ejecutable) ? ejecutable : CarpetaDatosUsuario();
}

void Rutas::PrepararRutaPrograma() {
    if (usaCarpetaUsuario())
        LlenarCarpetaDatos(CarpetaDatosUsuario(), CarpetaDatosInstalados());
}

bool Rutas::EsCarpetaPrograma(const QString& carpeta) {
    const QFileInfo info(carpeta);
    return info.isDir() && info.isWritable() &&
           QFileInfo(unir(carpeta, QStringLiteral("esquema.sql"))).isFile();
}

QString Rutas::CarpetaDatosUsuario() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME").trimmed();
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const QString base = xdg.isEmpty() || QDir::isRelativePath(xdg)
                             ? QDir::homePath() + QStringLiteral("/.local/share")
                             : xdg;
    return unir(base, QStringLiteral("envioqvr"));
}

QString Rutas::CarpetaDatosInstalados() {
    const QString env = qEnvironmentVariable("ENVIOQVR_DATOS_INSTALADOS").trimmed();
    if (!env.isEmpty())
        return sinBarraFinal(env);
    // cleanPath resolves the "..": an executable in /usr/bin gives /usr/share/envioqvr.
    const QString junto =
        QDir::cleanPath(carpetaEjecutable() + QStringLiteral("/../share/envioqvr"));
    if (QFileInfo(junto).isDir())
        return junto;
    return QStringLiteral("/usr/share/envioqvr");
}

void Rutas::LlenarCarpetaDatos(const QString& destino, const QString& origen) {
    crearCarpeta(destino, destino);
    const QDir raizOrigen(origen);
    QDirIterator it(origen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fuente = it.next();
        const QFileInfo info = it.fileInfo();
        // The same relative path under destino: origen/sql/a.sql becomes destino/sql/a.sql.
        const QString copia = unir(destino, raizOrigen.relativeFilePath(fuente));
        if (info.isDir()) {
            crearCarpeta(copia, destino);
            continue;
        }
        // Files already present are never overwritten, so a user's changes survive later starts.
        if (QFileInfo::exists(copia))
            continue;
        QFile f(fuente);
        if (!f.open(QIODevice::ReadOnly))
            noSePuede(destino, ErrorQVR::desdeArchivo(f.error(), fuente));
        escribirEntero(copia, f.readAll(), destino);
    }
    // The label tools keep their pictures here, even when nothing ships in it.
    crearCarpeta(unir(destino, QStringLiteral("Imagenes")), destino);
    const QString ini = unir(destino, QStringLiteral("ENVIOQVR.INI"));
    // Written only when missing, holding just an empty DATOS section.
    if (!QFileInfo::exists(ini))
        escribirEntero(ini, QByteArrayLiteral("[DATOS]\n"), destino);
}

QString Rutas::CarpetaConfiguracion() {
    // KORA_CONFIG_DIR wins over XDG_CONFIG_HOME; the chosen folder is created when missing and
    // returned without trailing separators.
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
    // An empty folder gives the bare name; otherwise the folder's trailing separators are dropped
    // first, so "a/" and "b" give "a/b".
    if (carpeta.isEmpty())
        return nombre;
    return sinBarraFinal(carpeta) + QLatin1Char('/') + nombre;
}
