/*
 * Answers the class lookup and registers or unregisters classes below HKEY_CLASSES_ROOT of the
 * registry store. Registration writes text values through escribirTexto; unregistration removes
 * keys depth first through borrarArbol and borrarSiVacia, which list subkeys with the local helper
 * subclaves.
 */
#include "servidorenproceso.h"

#include "texto1252.h"

#include <dlfcn.h>

namespace RA = RegistroAlmacen;

int ServidorEnProceso::obtenerClase(
    const char* progId, const QMetaObject** fabrica,
    const std::function<const QMetaObject*(const QString& progId)>& buscar) {
    // Cleared before any check, so every failure leaves *fabrica null.
    if (fabrica)
        *fabrica = nullptr;
    if (!progId || !fabrica)
        return ClaseNoDisponible;
    const QMetaObject* meta = buscar(QString::fromUtf8(progId));
    if (!meta)
        return ClaseNoDisponible;
    *fabrica = meta;
    return S_OK_;
}

bool ServidorEnProceso::escribirTexto(const QString& clave, const QString& nombre,
                                      const QString& valor) {
    RA::Hkey h = 0;
    if (RA::crear(RA::ClassesRoot, clave, &h) != RA::Exito)
        return false;
    // The RegSz bytes: the Windows-1252 text followed by one NUL.
    const QByteArray datos = Texto1252::codificar(valor) + '\0';
    const bool bien = RA::escribirValor(h, nombre, RA::RegSz, datos) == RA::Exito;
    // Closed whether or not the write succeeded.
    RA::cerrar(h);
    return bien;
}

namespace {
// The names of the subkeys of a key of HKEY_CLASSES_ROOT: false when the key cannot be opened,
// with *existe false when it is missing.
bool subclaves(const QString& clave, bool* existe, QStringList* hijas) {
    RA::Hkey h = 0;
    // Any result but NoEncontrado counts as existing, so an unreadable store makes the deletes
    // fail rather than pass as missing.
    const long r = RA::abrir(RA::ClassesRoot, clave, RA::AccesoTotal, &h);
    *existe = r != RA::NoEncontrado;
    if (r != RA::Exito)
        return false;
    QString hija;
    for (int i = 0; RA::enumerarClave(h, i, &hija) == RA::Exito; ++i)
        *hijas << hija;
    RA::cerrar(h);
    return true;
}
} // namespace

bool ServidorEnProceso::borrarArbol(const QString& clave) {
    bool existe = false;
    QStringList hijas;
    if (!subclaves(clave, &existe, &hijas))
        return !existe;
    // Children go first because borrarClave refuses a key with subkeys; the first failure stops
    // the walk, and subkeys already deleted stay deleted.
    for (const QString& n : hijas)
        if (!borrarArbol(clave + QLatin1Char('\\') + n))
            return false;
    return RA::borrarClave(RA::ClassesRoot, clave) == RA::Exito;
}

bool ServidorEnProceso::borrarSiVacia(const QString& clave) {
    bool existe = false;
    QStringList hijas;
    if (!subclaves(clave, &existe, &hijas))
        return !existe;
    // A key that still has subkeys is kept, and that counts as success.
    return !hijas.isEmpty() || RA::borrarClave(RA::ClassesRoot, clave) == RA::Exito;
}

QString ServidorEnProceso::archivoQueContiene(const void* direccion) {
    Dl_info info{};
    if (dladdr(direccion, &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
}
