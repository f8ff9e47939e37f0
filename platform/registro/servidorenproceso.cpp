#include "servidorenproceso.h"

#include "texto1252.h"

#include <dlfcn.h>

namespace RA = RegistroAlmacen;

int ServidorEnProceso::obtenerClase(
    const char* progId, const QMetaObject** fabrica,
    const std::function<const QMetaObject*(const QString& progId)>& buscar) {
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
    const QByteArray datos = Texto1252::codificar(valor) + '\0';
    const bool bien = RA::escribirValor(h, nombre, RA::RegSz, datos) == RA::Exito;
    RA::cerrar(h);
    return bien;
}

bool ServidorEnProceso::borrarArbol(const QString& clave) {
    RA::Hkey h = 0;
    const long r = RA::abrir(RA::ClassesRoot, clave, RA::AccesoTotal, &h);
    if (r == RA::NoEncontrado)
        return true;
    if (r != RA::Exito)
        return false;
    const QStringList hijas = subclaves(h);
    RA::cerrar(h);
    for (const QString& n : hijas)
        if (!borrarArbol(clave + QLatin1Char('\\') + n))
            return false;
    return RA::borrarClave(RA::ClassesRoot, clave) == RA::Exito;
}

QStringList ServidorEnProceso::subclaves(RA::Hkey h) {
    QStringList hijas;
    QString hija;
    for (int i = 0; RA::enumerarClave(h, i, &hija) == RA::Exito; ++i)
        hijas << hija;
    return hijas;
}

QString ServidorEnProceso::archivoQueContiene(const void* direccion) {
    Dl_info info{};
    if (dladdr(direccion, &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
}
