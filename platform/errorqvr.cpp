#include "errorqvr.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>
#include <unistd.h>

namespace {

const std::map<int, const char*>& tabla() {
    static const std::map<int, const char*> t = {
        {5, "Llamada a procedimiento o argumento no válido"},
        {6, "Desbordamiento"},
        {7, "Memoria insuficiente"},
        {9, "El subíndice está fuera del intervalo"},
        {11, "División por cero"},
        {13, "No coinciden los tipos"},
        {52, "Nombre o número de archivo incorrecto"},
        {53, "No se ha encontrado el archivo"},
        {55, "El archivo ya está abierto"},
        {57, "Error de E/S en dispositivo"},
        {58, "El archivo ya existe"},
        {61, "Disco lleno"},
        {70, "Permiso denegado"},
        {75, "Error de acceso a la ruta o el archivo"},
        {76, "No se ha encontrado la ruta de acceso"},
        {91, "Variable de objeto o bloque With no establecido"},
        {94, "Uso no válido de Null"},
        {380, "Valor de propiedad no válido"},
        {387, "No se puede establecer la propiedad en tiempo de diseño"},
        {481, "La imagen no es válida"},
        {3024, "No se pudo encontrar el archivo de base de datos"},
        {3044, "No es una ruta de acceso válida"},
        {3051, "No se puede abrir el archivo de base de datos"},
        {3061, "Pocos parámetros"},
        {3151, "Error de conexión con el servidor de base de datos"},
        {3261, "La base de datos está bloqueada por otro usuario"},
        {3343, "Formato de base de datos no reconocido"},
        {3356, "La base de datos está abierta en modo exclusivo por otro usuario"},
        {3421, "Error de conversión de tipo de datos"},
        {50003, "Error inesperado"},
    };
    return t;
}

QString conRuta(const QString& texto, const QString& ruta) {
    return ruta.isEmpty() ? texto : texto + QStringLiteral(" (") + ruta + QLatin1Char(')');
}

} // namespace

ErrorQVR::ErrorQVR(int n, QString d)
    : numero(n), descripcion(std::move(d)),
      texto_((QString::number(n) + QStringLiteral(" - ") + descripcion).toStdString()) {}

ErrorQVR::ErrorQVR(int n) : ErrorQVR(n, descripcionDe(n)) {}

QString ErrorQVR::descripcionDe(int numero) {
    const auto& t = tabla();
    auto it = t.find(numero);
    return it == t.end() ? QString() : QString::fromUtf8(it->second);
}

ErrorQVR ErrorQVR::desdeErrno(int e, const QString& ruta) {
    int n = NumError::ErrorSistema;
    switch (e) {
    case ENOENT:
        n = NumError::ArchivoNoEncontrado;
        break;
    case ENOTDIR:
        n = NumError::RutaNoEncontrada;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        n = NumError::PermisoDenegado;
        break;
    case ENOSPC:
        n = 61;
        break;
    case EEXIST:
        n = 58;
        break;
    case EBUSY:
    case ETXTBSY:
        n = NumError::ArchivoYaAbierto;
        break;
    case ENOMEM:
        n = NumError::SinMemoria;
        break;
    case EINVAL:
    case ENAMETOOLONG:
        n = 52;
        break;
    default:
        n = 57;
        break;
    }
    return ErrorQVR(n, conRuta(descripcionDe(n), ruta));
}

namespace {
// A write that failed with no cause given: a folder in the file's place or a folder that cannot
// be written is a permission matter (70), a folder that is not there a path not found (76);
// only otherwise is the disk taken to be full (61).
int sinEspacioOLaRuta(const QString& ruta) {
    const QFileInfo archivo(ruta);
    const QFileInfo carpeta(archivo.absolutePath());
    if (archivo.isDir())
        return NumError::PermisoDenegado;
    if (!carpeta.isDir())
        return NumError::RutaNoEncontrada;
    if (::access(QFile::encodeName(carpeta.absoluteFilePath()).constData(), W_OK) != 0 ||
        (archivo.exists() &&
         ::access(QFile::encodeName(archivo.absoluteFilePath()).constData(), W_OK) != 0))
        return NumError::PermisoDenegado;
    return 61;
}
} // namespace

ErrorQVR ErrorQVR::desdeArchivo(QFileDevice::FileError error, const QString& ruta) {
    int n = 57;
    switch (error) {
    case QFileDevice::NoError:
        n = 0;
        break;
    case QFileDevice::PermissionsError:
        n = NumError::PermisoDenegado;
        break;
    case QFileDevice::OpenError:
    case QFileDevice::ReadError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        // Qt folds several causes into these; errno still tells which one it was.
        if (errno != 0)
            return desdeErrno(errno, ruta);
        n = 75;
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        // A write refused for another reason than a full disk (no permission, a folder in the
        // file's place, a folder gone) is not "Disco lleno".
        // Qt does not always leave errno set (a failed final rename): the path tells then.
        if (errno == ENOENT || errno == ENOTDIR)
            n = NumError::RutaNoEncontrada;
        else if (errno != 0 && errno != ENOSPC)
            return desdeErrno(errno, ruta);
        else if (errno == 0 && !ruta.isEmpty())
            n = sinEspacioOLaRuta(ruta);
        else
            n = 61;
        break;
    default:
        n = 57;
        break;
    }
    return ErrorQVR(n, conRuta(descripcionDe(n), ruta));
}
