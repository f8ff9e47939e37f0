#include "exportaciones.h"

#include "registroclases.h"

#include <atomic>

namespace {
std::atomic<int> objetosVivos{0};
}

void ServidorKCC::sumarObjeto() {
    ++objetosVivos;
}
void ServidorKCC::restarObjeto() {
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

extern "C" int DllRegisterServer() {
    return ServidorKCC::S_OK_;
}

extern "C" int DllUnregisterServer() {
    return ServidorKCC::S_OK_;
}
