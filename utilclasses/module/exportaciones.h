#pragma once

#include "module/exportaclases.h"

#include <QMetaObject>

// The four entry points of the in-process server, as plain C functions so that a host can find
// them with dlsym. Results are the server's codes: 0 success, others below.
extern "C" {
// The factory of the class named by its ProgID: *fabrica->newInstance() creates one.
// 0, or 0x80040111 (class not available) with *fabrica = nullptr.
KORA_CLASES_EXPORT int DllGetClassObject(const char* progId, const QMetaObject** fabrica);
// 0 (S_OK) when no object of the library is alive, else 1 (S_FALSE).
KORA_CLASES_EXPORT int DllCanUnloadNow();
// Write or remove the ProgID and class keys of every public class in the registry store:
// 0, or 0x80040201 when a key could not be written or removed.
KORA_CLASES_EXPORT int DllRegisterServer();
KORA_CLASES_EXPORT int DllUnregisterServer();
}

namespace ServidorKCC {
constexpr int S_OK_ = 0;
constexpr int S_FALSE_ = 1;
constexpr int ClaseNoDisponible = static_cast<int>(0x80040111u);
// The registration could not write (or remove) a class's keys.
constexpr int ErrorRegistroClase = static_cast<int>(0x80040201u);
// Objects alive, for DllCanUnloadNow: each public class counts itself in (constructor) and out
// (destructor, passing itself).
void sumarObjeto();
void restarObjeto(const void* objeto);
// An implicit instance (instanciaGlobal) lives as long as the library and belongs to no host:
// it is taken out of the count at once, and not counted out again when it goes.
void descontarImplicita(const void* objeto);
} // namespace ServidorKCC
