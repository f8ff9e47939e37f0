/*
 * Widget-free layout for the panel. contenido takes the frame off the control's rectangle;
 * calcular places the caption block and the picture on a 3×3 grid (cells 0..8) of that content
 * less a 1-pixel margin. Caption position 9 means facing the picture: the caption takes the
 * opposite cell, and with pictures shown the two are drawn toward each other to share the free
 * space.
 */
#include "geometriapanel.h"

namespace GeometriaPanel {

QRect contenido(const QRect& r, const Marco& m) {
    // Window-like frame: one bevel plus the border on each side, then the bar's strip off one
    // side. Example: control 0,0 100×50, bevel 1, border 2, bar 18 on top: left 3, top 21, right
    // 96, bottom 46.
    if (m.similForm) {
        const int d = m.bevelWidth + m.anchoBorde;
        QRect c = r.adjusted(d, d, -d, -d);
        switch (m.formPosBarra) {
        case 1:
            c.setBottom(c.bottom() - m.formAnchoBarra);
            break;
        case 2:
            c.setLeft(c.left() + m.formAnchoBarra);
            break;
        case 3:
            c.setRight(c.right() - m.formAnchoBarra);
            break;
        default:
            c.setTop(c.top() + m.formAnchoBarra);
            break;
        }
        return c;
    }
    // A bevel counts only in styles 1 or 2, and the outline adds 1; bevels of 2, border 1 and an
    // outline give 6 per side.
    const bool externo = m.bevelExterno == 1 || m.bevelExterno == 2;
    const bool interno = m.bevelInterno == 1 || m.bevelInterno == 2;
    const bool linea = m.outline == 1 || m.outline == 2;
    const int d = (externo ? m.bevelWidth : 0) + m.anchoBorde + (interno ? m.bevelWidth : 0) +
                  (linea ? 1 : 0);
    return r.adjusted(d, d, -d, -d);
}

int posicionEnfrentada(int p) {
    // The top row (and anything below 0) faces cell 7, 3 and 5 face each other, the centre stays
    // 4, and the bottom row faces cell 1.
    if (p <= 2)
        return 7;
    if (p == 3)
        return 5;
    if (p == 4)
        return 4;
    if (p == 5)
        return 3;
    return 1;
}

int anchoDisponible(const Entrada& e) {
    // A caption facing a picture at the left or right may wrap only over the width left after the
    // picture and a 6-pixel gap: 200 − 32 − 6 = 162.
    if (e.posCaption == 9 && e.conPictures && (e.posPicture == 3 || e.posPicture == 5))
        return e.contenido.width() - e.picture.width() - 6;
    return e.contenido.width();
}

namespace {
// Top-left of a w × h box at position 0..8 of r (row by row: top, middle, bottom).
QPoint colocar(const QRect& r, int pos, int w, int h) {
    // Cell 5 is column 2, row 1: right-aligned, vertically centred.
    const int col = pos % 3, fila = pos / 3;
    const int x = col == 0   ? r.left()
                  : col == 1 ? r.left() + (r.width() - w) / 2
                             : r.right() + 1 - w;
    const int y = fila == 0   ? r.top()
                  : fila == 1 ? r.top() + (r.height() - h) / 2
                              : r.bottom() + 1 - h;
    return {x, y};
}
} // namespace

Resultado calcular(const Entrada& e) {
    Resultado r;
    const QRect dentro = e.contenido.adjusted(1, 1, -1, -1);
    const int bw = e.bloque.width(), bh = e.bloque.height();
    const int pw = e.picture.width(), ph = e.picture.height();
    // Picture cells are clamped to 0..8, while caption values outside 0..9 become 9.
    const int posPic = qBound(0, e.posPicture, 8);
    int posCap = e.posCaption;
    if (posCap < 0 || posCap > 9)
        posCap = 9;
    QPoint pic = colocar(dentro, posPic, pw, ph);
    const bool enfrentada = posCap == 9;
    if (enfrentada)
        posCap = posicionEnfrentada(posPic);
    QPoint cap = colocar(dentro, posCap, bw, bh);
    if (enfrentada && e.conPictures && posPic != 4) {
        const bool vertical = posPic <= 2 || posPic >= 6;
        const int extension = vertical ? dentro.height() : dentro.width();
        const int texto = vertical ? bh : bw;
        const int imagen = vertical ? ph : pw;
        // A third of the space left after text, picture and the 6-pixel gap, or 0 when it does not
        // fit. Vertically, height 100, caption 20, picture 32: g = 42 / 3 = 14, so the top picture
        // moves 14 down and the bottom caption 14 up.
        const int g = extension > texto + 6 + imagen ? (extension - texto - imagen - 6) / 3 : 0;
        if (posPic <= 2) {
            pic.setY(pic.y() + g);
            cap.setY(cap.y() - g);
        } else if (posPic >= 6) {
            pic.setY(pic.y() - g);
            cap.setY(cap.y() + g);
        } else if (posPic == 3) {
            pic.setX(pic.x() + g);
            cap.setX(cap.x() - g);
        } else {
            pic.setX(pic.x() - g);
            cap.setX(cap.x() + g);
        }
    }
    r.bloque = QRect(cap, QSize(bw, bh));
    // The caption cell's column gives the alignment: 0 left, 1 centred, 2 right.
    r.alineacion = posCap % 3;
    if (e.conPictures)
        r.picture = QRect(pic, QSize(pw, ph));
    return r;
}

} // namespace GeometriaPanel
