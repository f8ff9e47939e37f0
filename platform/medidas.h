#pragma once

#include <QtGlobal>

// Lengths in twips, the unit the forms, grids and label formats are measured in. Every conversion
// between twips and inches, millimetres or screen pixels is made with these.
namespace Medidas {

inline constexpr double TwipsPorPulgada = 1440;
// As the label formats have always been stored: 56.7, not the exact 1440 / 25.4 (56.69...).
inline constexpr double TwipsPorMm = 56.7;

// The screen resolution the stored geometry of grids, their companion controls and the label
// previews assumes: 96 dots per inch, 15 twips a pixel, the same pixels on every screen. The main
// window instead scales with the screen's real resolution (PixelesDeTwips with its dpi), so it
// keeps its size in inches.
inline constexpr double DpiFijo = 96;
inline constexpr int TwipsPorPixel = static_cast<int>(TwipsPorPulgada / DpiFijo);

// Twips per pixel at a screen resolution; an unknown one (0 or less) is taken as DpiFijo.
constexpr double TwipsPorPixelA(double dpi) {
    return TwipsPorPulgada / (dpi > 0 ? dpi : DpiFijo);
}

// Pixels of a length in twips at a screen resolution, rounded; an unknown resolution (0 or less)
// is taken as DpiFijo.
inline int PixelesDeTwips(double twips, double dpi) {
    return qRound(twips * (dpi > 0 ? dpi : DpiFijo) / TwipsPorPulgada);
}

} // namespace Medidas

static_assert(Medidas::TwipsPorPixel == 15);
static_assert(Medidas::TwipsPorPixelA(96) == Medidas::TwipsPorPixel);
