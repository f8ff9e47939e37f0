#pragma once

#include "common/exportakora.h"

#include <QString>

// The display mask of PanelKora's caption, without any widget. A mask with any of "0#.," is
// numeric ("," groups thousands, "." marks the decimals; the caption's decimal separator is
// ","); otherwise a mask with any of "/dma" is a date mask (dd, mm, aaaa, day and month names);
// any other mask shows the caption unchanged.
namespace KORA_OCX_EXPORT MascaraPanel {

enum class Tipo { Ninguna, Numerica, Fecha };

Tipo tipo(const QString& mascara);

struct Resultado {
    QString caption;       // what the panel shows
    bool numerica = false; // the value below comes from this formatting
    double valor = 0;
};

// `posCaption` matters for long date tokens: a right position (2, 5, 8) gets one blank appended.
Resultado formatear(const QString& texto, const QString& mascara, bool verCero, int posCaption);

// The numeric and date formattings alone (the full result before VerCero and "?" rules).
QString formatearNumero(const QString& texto, const QString& mascara);
QString formatearFecha(const QString& texto, const QString& mascara, int posCaption);

// The text the Value setter passes to the caption: six decimals with "," as the point.
QString textoDeValor(double v);

} // namespace MascaraPanel
