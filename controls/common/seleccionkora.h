#pragma once

#include "common/exportakora.h"

#include <algorithm>

// The selection of an edit field over its shown string: SelInicio <= SelFin, the anchor SelAncla
// (the end that stays while Shift extends the selection) and whether the caret stands at SelFin
// (CaretAlFinal) or at SelInicio. Plain data, shared by the models of every field kind.
struct KORA_OCX_EXPORT SeleccionKora {
    int SelInicio = 0;
    int SelFin = 0;
    int SelAncla = 0;
    bool CaretAlFinal = false;

    int caret() const { return CaretAlFinal ? SelFin : SelInicio; }
    bool haySeleccion() const { return SelFin > SelInicio; }
    int longitud() const { return SelFin - SelInicio; }

    // Caret at pos, nothing selected.
    void colapsar(int pos) {
        SelInicio = SelFin = SelAncla = pos;
        CaretAlFinal = false;
    }
    // Selects from the anchor `desde` to the caret `hasta` (either order).
    void seleccionar(int desde, int hasta) {
        SelAncla = desde;
        SelInicio = std::min(desde, hasta);
        SelFin = std::max(desde, hasta);
        CaretAlFinal = hasta > desde;
    }
    // Moves the end away from the anchor to pos.
    void extenderA(int pos) { seleccionar(SelAncla, pos); }
    // Keeps every position inside a string of `largo` characters.
    void limitar(int largo) {
        SelInicio = std::clamp(SelInicio, 0, largo);
        SelFin = std::clamp(SelFin, SelInicio, largo);
        SelAncla = std::clamp(SelAncla, 0, largo);
    }
    bool operator==(const SeleccionKora&) const = default;
};
