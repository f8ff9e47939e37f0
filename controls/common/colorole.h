#pragma once

#include "common/exportakora.h"

#include <QColor>
#include <QtGlobal>

// Colours as the controls store them: 32 bits with red in the lowest byte (0x00BBGGRR); a value
// with the high bit set names a system colour by its index in the low byte (0x8000000F is the
// button face). System colours are taken from the application's palette, so the controls follow
// the desktop's theme as the old ones followed the Windows scheme.
namespace KORA_OCX_EXPORT ColorOle {

constexpr quint32 BitSistema = 0x80000000u;

// System colour indices the controls use by name.
enum Indice {
    BarraDesplazamiento = 0,
    Escritorio = 1,
    TituloActivo = 2,
    TituloInactivo = 3,
    Menu = 4,
    Ventana = 5,
    MarcoVentana = 6,
    TextoMenu = 7,
    TextoVentana = 8,
    TextoTitulo = 9,
    BordeActivo = 10,
    BordeInactivo = 11,
    AreaTrabajo = 12,
    Resaltado = 13,
    TextoResaltado = 14,
    CaraBoton = 15,
    SombraBoton = 16,
    TextoGris = 17,
    TextoBoton = 18,
    TextoTituloInactivo = 19,
    BrilloBoton = 20, // 3D highlight
    SombraOscura3D = 21,
    Luz3D = 22,
    TextoInfo = 23,
    FondoInfo = 24,
    EnlaceActivo = 26,
    DegradadoTituloActivo = 27,
    DegradadoTituloInactivo = 28,
    ResaltadoMenu = 29,
    BarraMenu = 30
};

constexpr quint32 sistema(int indice) {
    return BitSistema | static_cast<quint32>(indice);
}
constexpr bool esSistema(quint32 ole) {
    return (ole & BitSistema) != 0;
}
// 0x00BBGGRR from red, green, blue.
constexpr quint32 rgb(int r, int g, int b) {
    return static_cast<quint32>(r & 0xFF) | (static_cast<quint32>(g & 0xFF) << 8) |
           (static_cast<quint32>(b & 0xFF) << 16);
}

// The colour a value stands for now (system colours from the current palette; an unknown index
// gives black, as the system did).
QColor aColor(quint32 ole);
QColor colorSistema(int indice);
// The plain (non-system) value of a colour.
quint32 desdeColor(const QColor& c);

} // namespace ColorOle
