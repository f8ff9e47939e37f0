#pragma once

#include "common/exportakora.h"

#include <QRect>
#include <QSize>

// Where BotonKora puts its caption block and its picture, without any widget.
namespace KORA_OCX_EXPORT GeometriaBoton {

struct Entrada {
    QSize control;         // the control's size
    int bevelWidth = 2;    // BevelWidth; the margin m is BevelWidth + 5
    int posicionTexto = 2; // _BtnPosTexto
    int posicionPicture = 9;
    bool conPicture = false;
    QSize picture; // PictureWidth × PictureHeight
    QSize bloque;  // the caption block: widest line × lines × line height
};

struct Resultado {
    QRect bloque;       // where the caption block goes
    QRect picture;      // where the picture goes (empty without one)
    int alineacion = 1; // lines inside the block: 0 left, 1 centred, 2 right
};

inline int margen(int bevelWidth) {
    return bevelWidth + 5;
}

// The width the caption may take: the control's width minus 2·m, or minus 3·m and the picture's
// width when the picture faces a caption on the left or right.
int anchoDisponible(const Entrada& e);

Resultado calcular(const Entrada& e);

} // namespace GeometriaBoton
