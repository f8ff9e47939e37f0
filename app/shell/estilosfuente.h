#pragma once

#include <QString>

class QFontDialog;

// Font style names as the font files give them ("Bold Italic", "Oblique", "Light") are English:
// these give the Spanish name a breeder reads ("Negrita cursiva", "Oblicua", "Fina"). Only what
// is shown changes; the style a font is chosen, stored and printed by stays the file's own.
// A name with a word the table does not know is shown as it is.
QString NombreEstiloFuente(const QString& estilo);

// Shows the style list and the chosen style of Qt's font dialog with the Spanish names.
void EstilosFuenteEnEspanol(QFontDialog& dialogo);
