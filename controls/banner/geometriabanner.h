#pragma once

#include "common/exportakora.h"

#include <QRect>
#include <QSize>

// Where PanelKoraRora puts its two pictures, without any widget.
namespace KORA_OCX_EXPORT GeometriaBanner {

// The background picture scaled to fit `cliente` keeping its proportions (full width when the
// scaled height fits, else full height), reduced by `porcentaje` and centred.
QRect fondo(const QRect& cliente, const QSize& imagen, double porcentaje);

// The foreground picture in the background rectangle: its natural size when it fits, otherwise
// scaled down keeping its proportions; at position 0..8 (corners, edge centres, centre).
QRect frente(const QRect& fondo, const QSize& imagen, int posicion);

} // namespace GeometriaBanner
