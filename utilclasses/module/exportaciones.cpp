#include "exportaciones.h"

#include "registro/registroalmacen.h"
#include "registroclases.h"
#include "texto1252.h"

#include <QString>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <set>

namespace {
std::atomic<int> objetosVivos{0};

// The implicit instances, which are not in the count.
std::mutex mutexImplicitas;
std::set<const void*>& implicitas() {
    static std::set<const void*> s;
    return s;
}
} // namespace

void ServidorKCC::sumarObjeto() {
    ++objetosVivos;
}
void ServidorKCC::restarObjeto(const void* objeto) {
    {
        std::lock_guard<std::mutex> l(mutexImplicitas);
        if (implicitas().erase(objeto) > 0)
            return;
    }
    --objetosVivos;
}
void ServidorKCC::descontarImplicita(const void* objeto) {
    std::lock_guard<std::mutex> l(mutexImplicitas);
    if (implicitas().insert(objeto).second)
        --objetosVivos;
}

extern "C" int DllGetClassObject(const char* progId, const QMetaObject** fabrica) {
    if (fabrica)
        *fabrica = nullptr;
    if (!progId || !fabrica)
        return ServidorKCC::ClaseNoDisponible;
    const auto* c = RegistroClases::buscar(QString::fromUtf8(progId));
    if (!c)
        return ServidorKCC::ClaseNoDisponible;
    *fabrica = c->meta;
    return ServidorKCC::S_OK_;
}

extern "C" int DllCanUnloadNow() {
    return objetosVivos.load() == 0 ? ServidorKCC::S_OK_ : ServidorKCC::S_FALSE_;
}

namespace {
namespace RA = RegistroAlmacen;

// An address inside this library. Not one of the exports: the controls library exports the same
// names, and in a process holding both the address of an export may be the other library's.
void marcaBiblioteca() {}

// The file of this library, for the class keys' InprocServer32.
QString archivoBiblioteca() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&marcaBiblioteca), &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
}

bool escribirTexto(const QString& ruta, const QString& nombre, const QString& valor) {
    RA::Hkey h = 0;
    if (RA::crear(RA::ClassesRoot, ruta, &h) != RA::Exito)
        return false;
    const QByteArray datos = Texto1252::codificar(valor) + '\0';
    const bool bien = RA::escribirValor(h, nombre, RA::RegSz, datos) == RA::Exito;
    RA::cerrar(h);
    return bien;
}

// Deletes a key of HKEY_CLASSES_ROOT with everything below it; a missing key is no failure.
bool borrarArbol(const QString& ruta) {
    RA::Hkey h = 0;
    const long r = RA::abrir(RA::ClassesRoot, ruta, RA::AccesoTotal, &h);
    if (r == RA::NoEncontrado)
        return true;
    if (r != RA::Exito)
        return false;
    QString hija;
    QStringList hijas;
    for (int i = 0; RA::enumerarClave(h, i, &hija) == RA::Exito; ++i)
        hijas << hija;
    RA::cerrar(h);
    for (const QString& n : hijas)
        if (!borrarArbol(ruta + QLatin1Char('\\') + n))
            return false;
    return RA::borrarClave(RA::ClassesRoot, ruta) == RA::Exito;
}
} // namespace

// Writes, for every public class, the ProgID key (pointing at the class identifier) and the
// class key (name, ProgID and the library that serves it).
extern "C" int DllRegisterServer() {
    const QString biblioteca = archivoBiblioteca();
    for (const auto& c : RegistroClases::clases()) {
        const QString nombre = QString::fromLatin1(c.meta->className());
        const QString clase = QStringLiteral("CLSID\\") + c.clsid;
        const bool bien =
            escribirTexto(c.progId, {}, nombre) &&
            escribirTexto(c.progId + QStringLiteral("\\CLSID"), {}, c.clsid) &&
            escribirTexto(clase, {}, nombre) &&
            escribirTexto(clase + QStringLiteral("\\ProgID"), {}, c.progId) &&
            escribirTexto(clase + QStringLiteral("\\InprocServer32"), {}, biblioteca) &&
            escribirTexto(clase + QStringLiteral("\\InprocServer32"),
                          QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
        if (!bien)
            return ServidorKCC::ErrorRegistroClase;
    }
    return ServidorKCC::S_OK_;
}

extern "C" int DllUnregisterServer() {
    for (const auto& c : RegistroClases::clases())
        if (!borrarArbol(c.progId) || !borrarArbol(QStringLiteral("CLSID\\") + c.clsid))
            return ServidorKCC::ErrorRegistroClase;
    return ServidorKCC::S_OK_;
}
