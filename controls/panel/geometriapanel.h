#pragma once

#include "common/exportakora.h"

#include <QRect>
#include <QSize>

// PanelKora's geometry without any widget: the content rectangle inside the frame, and where
// the caption block and the shown picture go in it.
namespace KORA_OCX_EXPORT GeometriaPanel {

struct Marco {
    int bevelWidth = 1;
    int bevelExterno = 0;
    int bevelInterno = 0;
    int anchoBorde = 0;
    int outline = 0;
    bool similForm = false;
    int formPosBarra = 0; // _PanelPosBarraForm
    int formAnchoBarra = 18;
};

// The control's rectangle less the frame (and, in window-like mode, the bar).
QRect contenido(const QRect& control, const Marco& m);

struct Entrada {
    QRect contenido;
    int posCaption = 9;
    int posPicture = 4;
    bool conPictures = false;
    QSize picture; // PictureWidth × PictureHeight
    QSize bloque;  // the caption block
};

struct Resultado {
    QRect bloque;
    int alineacion = 1; // 0 left, 1 centred, 2 right
    QRect picture;      // empty without pictures
};

// The width the caption may wrap to.
int anchoDisponible(const Entrada& e);
// The caption position that faces a picture position (PosCaption 9).
int posicionEnfrentada(int posPicture);
Resultado calcular(const Entrada& e);

} // namespace GeometriaPanel
