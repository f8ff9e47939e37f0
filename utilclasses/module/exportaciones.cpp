#include "exportaciones.h"

#include "registro/servidorenproceso.h"
#include "registroclases.h"

#include <QString>
#include <atomic>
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
    return ServidorEnProceso::obtenerClase(progId, fabrica,
                                           [](const QString& p) -> const QMetaObject* {
                                               const auto* c = RegistroClases::buscar(p);
                                               return c ? c->meta : nullptr;
                                           });
}

extern "C" int DllCanUnloadNow() {
    return objetosVivos.load() == 0 ? ServidorKCC::S_OK_ : ServidorKCC::S_FALSE_;
}

namespace {
namespace SP = ServidorEnProceso;

// An address inside this library. Not one of the exports: the controls library exports the same
// names, and in a process holding both the address of an export may be the other library's.
void marcaBiblioteca() {}

// The file of this library, for the class keys' InprocServer32.
QString archivoBiblioteca() {
    return SP::archivoQueContiene(reinterpret_cast<const void*>(&marcaBiblioteca));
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
            SP::escribirTexto(c.progId, {}, nombre) &&
            SP::escribirTexto(c.progId + QStringLiteral("\\CLSID"), {}, c.clsid) &&
            SP::escribirTexto(clase, {}, nombre) &&
            SP::escribirTexto(clase + QStringLiteral("\\ProgID"), {}, c.progId) &&
            SP::escribirTexto(clase + QStringLiteral("\\InprocServer32"), {}, biblioteca) &&
            SP::escribirTexto(clase + QStringLiteral("\\InprocServer32"),
                              QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
        if (!bien)
            return ServidorKCC::ErrorRegistroClase;
    }
    return ServidorKCC::S_OK_;
}

extern "C" int DllUnregisterServer() {
    for (const auto& c : RegistroClases::clases())
        if (!SP::borrarArbol(c.progId) || !SP::borrarArbol(QStringLiteral("CLSID\\") + c.clsid))
            return ServidorKCC::ErrorRegistroClase;
    return ServidorKCC::S_OK_;
}
