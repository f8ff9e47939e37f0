/*
 * Paints a laid-out caption block line by line, each line with an optional shadow copy offset by
 * one pixel and a mnemonic underline, and draws a dotted focus rectangle; both functions save and
 * restore the painter state.
 */
#include "pintorkora.h"

#include <QFontMetrics>
#include <QPainter>

namespace PintorKora {

void dibujarBloque(QPainter& p, const DisposicionTexto::Bloque& b, const QRect& bloque,
                   int alineacion, const QColor& color, int font3D, const QColor& color3D) {
    const QFontMetrics fm(p.font());
    const int alto = fm.height();
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < b.lineas.size(); ++i) {
        const DisposicionTexto::Linea& l = b.lineas.at(i);
        const int ancho = fm.horizontalAdvance(l.texto);
        // Any alignment other than 0 or 2 centres the line; e.g. a 40-pixel line in a 100-pixel
        // block starts at left+30.
        const int x = alineacion == 0   ? bloque.left()
                      : alineacion == 2 ? bloque.left() + bloque.width() - ancho
                                        : bloque.left() + (bloque.width() - ancho) / 2;
        // Lines stack one font height apart, and adding the ascent turns each line's top into the
        // baseline that drawText expects.
        const int base = bloque.top() + i * alto + fm.ascent();
        if (font3D == 1 || font3D == 2) {
            const int d = font3D == 1 ? 1 : -1;
            p.setPen(color3D);
            p.drawText(x + d, base + d, l.texto);
        }
        p.setPen(color);
        p.drawText(x, base, l.texto);
        // Only the advance of the mnemonic character is underlined, and an index outside the text
        // draws no underline.
        if (l.subrayado >= 0 && l.subrayado < l.texto.size()) {
            const int xs = x + fm.horizontalAdvance(l.texto.left(l.subrayado));
            const int as = fm.horizontalAdvance(l.texto.at(l.subrayado));
            const int ys = base + std::max(1, fm.underlinePos());
            p.fillRect(QRect(xs, ys, std::max(1, as), std::max(1, fm.lineWidth())), color);
        }
    }
    p.restore();
}

void rectanguloFoco(QPainter& p, const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Shrinking by one keeps the 1-pixel outline inside r, because drawRect with a pen covers one
    // extra pixel on the right and bottom.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

} // namespace PintorKora
