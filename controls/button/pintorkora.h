#pragma once

#include "disposiciontexto.h"

#include <QColor>
#include <QRect>

class QPainter;

// Drawing shared by the buttons and the containers: a laid-out caption block with its 3D copy and
// the mnemonic's underline, and the dotted focus rectangle.
namespace PintorKora {

// Font3D: 0 none, 1 lowered (copy 1 pixel right and down first), 2 raised (copy 1 pixel left and
// up). `alineacion`: 0 left, 1 centred, 2 right inside the block.
void dibujarBloque(QPainter& p, const DisposicionTexto::Bloque& b, const QRect& bloque,
                   int alineacion, const QColor& color, int font3D, const QColor& color3D);

void rectanguloFoco(QPainter& p, const QRect& r);

} // namespace PintorKora
