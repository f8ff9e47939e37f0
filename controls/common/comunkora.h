#pragma once

#include "common/exportakora.h"

#include <QObject>

// The enumerations every control of the library shares. Their values are the ones stored in the
// forms' data and in KORAocxConfig.ini, so they never change. The type library published them
// with a leading underscore (_ComunAlineacion ...); in C++ that spelling is reserved, so the
// enumerations drop it and keep the rest of the name.
namespace KORA_OCX_EXPORT KoraComun {
Q_NAMESPACE

enum ComunAlineacion { AlIzquierda = 0, AlCentro = 1, AlDerecha = 2 };
Q_ENUM_NS(ComunAlineacion)

enum ComunPosBoton { Btn_Izquierda = 0, Btn_Derecha = 1 };
Q_ENUM_NS(ComunPosBoton)

// The virtual-key codes of F1 to F12.
enum ComunTeclaRapida {
    Sin_tecla = 0,
    AR_F1 = 112,
    AR_F2,
    AR_F3,
    AR_F4,
    AR_F5,
    AR_F6,
    AR_F7,
    AR_F8,
    AR_F9,
    AR_F10,
    AR_F11,
    AR_F12
};
Q_ENUM_NS(ComunTeclaRapida)

enum ComunCareta { CNormal = 0, CPersonalizada = 1 };
Q_ENUM_NS(ComunCareta)

enum ComunCursor {
    CurFlecha = 0,
    CurTexto = 1,
    CurReloj = 2,
    CurCruz = 3,
    CurFlechaArriba = 4,
    CurFlechaNWSE = 5,
    CurFlechaNESW = 6,
    CurFlechaNS = 7,
    CurFlechaWE = 8,
    CurMano = 100
};
Q_ENUM_NS(ComunCursor)

enum ComunEstiloBorde { SinBorde = 0, BordeSimple = 1 };
Q_ENUM_NS(ComunEstiloBorde)

enum ComunEfectoBorde { BordeNinguno = 0, BordeHundido = 1, BordeAlzado = 2 };
Q_ENUM_NS(ComunEfectoBorde)

enum ComunSentidoEdicion { Izda_a_Dcha = 0, Dcha_a_Izda = 1 };
Q_ENUM_NS(ComunSentidoEdicion)

} // namespace KoraComun
