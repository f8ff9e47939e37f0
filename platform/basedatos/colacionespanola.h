#pragma once

#include "exportaplataforma.h"

#include <QString>

// Spanish comparison of names: case is ignored, accents only break ties, and ñ sorts after n.
// Registered on every database connection as the collation ESPANOL.
namespace PLATAFORMA_EXPORT ColacionEspanola {
int comparar(QStringView a, QStringView b);
inline bool iguales(QStringView a, QStringView b) {
    return comparar(a, b) == 0;
}
// True when texto begins with prefijo, case and accents ignored (ñ is still its own letter);
// every character is literal.
bool empiezaPor(QStringView texto, QStringView prefijo);
// The first text, in this order, that begins with prefijo: its letters without case or accent.
// Every text that begins with prefijo sorts from it up to (not including) it followed by U+FFFF, so
// an index in this order finds them as one range.
QString primeroConPrefijo(QStringView prefijo);
} // namespace ColacionEspanola
