#include "teclado.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>

namespace {
unsigned int indicadores() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return 0;
    unsigned int estado = 0;
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &estado) != Success)
        return 0;
    return estado;
}
} // namespace

// Bit 0 is Caps Lock and bit 1 Num Lock on every X keyboard map in use.
bool Teclado::bloqMayusculas() {
    return indicadores() & 0x1;
}
bool Teclado::bloqNumerico() {
    return indicadores() & 0x2;
}
