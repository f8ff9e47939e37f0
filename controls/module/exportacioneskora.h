#pragma once

#include "common/exportakora.h"

#include <QMetaObject>

// The four entry points of the in-process server KORA_OCX, as plain C functions so that a host
// can find them with dlsym. Results are the server's codes (RegistroControles::S_OK_ ...).
//
// KoraCClasesDLL exports the same four names. Inside this library nothing calls them: they are
// thin doors onto functions of this library only, so that whichever library the dynamic linker
// binds first, each one's own work stays its own.
extern "C" {
// The factory of the control or property page named by its ProgID (letter case does not
// matter): (*fabrica)->newInstance(Q_ARG(QWidget*, parent)) creates one.
// 0, or 0x80040111 (class not available) with *fabrica = nullptr.
KORA_OCX_EXPORT int DllGetClassObject(const char* progId, const QMetaObject** fabrica);
// 0 (S_OK) when no control or page of the library is alive, else 1 (S_FALSE).
KORA_OCX_EXPORT int DllCanUnloadNow();
// Writes the type library's keys, then every control's and page's ProgID and class keys into
// the registry store: 0, 0x80040200 (type library) or 0x80040201 (a class) at the first failing
// step; what was written before it stays.
KORA_OCX_EXPORT int DllRegisterServer();
// Removes type library version 1.0, then every class's keys; the same codes.
KORA_OCX_EXPORT int DllUnregisterServer();
}
