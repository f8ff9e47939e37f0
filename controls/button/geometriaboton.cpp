/*
 * Computes the rectangles of a button's caption block and picture from plain sizes. The caption is
 * first placed by posicionTexto against the margin m, and without a picture that is the result.
 * With a picture, position 9 puts picture and caption face to face, separated by equal gaps. Any
 * other position picks a cell of a 3×3 grid.
 */
#include "geometriaboton.h"

namespace GeometriaBoton {

namespace {
constexpr int Arriba = 0, Izquierda = 1, Centro = 2, Derecha = 3, Abajo = 4;
constexpr int SegunTexto = 9;

bool caraACara(const Entrada& e) {
    return e.conPicture && e.posicionPicture == SegunTexto;
}

// The gaps along one axis: the free space split into three equal parts (two when the picture
// takes no room along the axis).
int hueco(int extension, int texto, int picture) {
    const int libre = extension - texto - picture;
    // Example: extension 100, texto 40 and picture 30 leave 30 free, giving gaps of 10. With
    // picture 0 they leave 60, giving gaps of 30. Integer division drops any remainder.
    return picture > 0 ? libre / 3 : libre / 2;
}
} // namespace

int anchoDisponible(const Entrada& e) {
    const int m = margen(e.bevelWidth);
    if (caraACara(e) && (e.posicionTexto == Izquierda || e.posicionTexto == Derecha))
        return e.control.width() - 3 * m - e.picture.width();
    return e.control.width() - 2 * m;
}

Resultado calcular(const Entrada& e) {
    Resultado r;
    const int m = margen(e.bevelWidth);
    const int w = e.control.width(), h = e.control.height();
    const int bw = e.bloque.width(), bh = e.bloque.height();
    const int centroX = (w - bw) / 2, centroY = (h - bh) / 2;
    // Top and bottom placement move the block to the margin only when it fits between both
    // margins; a taller block stays vertically centred.
    const bool cabeAlto = bh <= h - 2 * m;
    int x = centroX, y = centroY;
    switch (e.posicionTexto) {
    case Arriba:
        y = cabeAlto ? m : centroY;
        break;
    case Izquierda:
        x = m;
        // Left and right placement also align the lines inside the block to that side; the other
        // positions keep the centred default.
        r.alineacion = 0;
        break;
    case Derecha:
        x = w - m - bw;
        r.alineacion = 2;
        break;
    case Abajo:
        y = cabeAlto ? h - m - bh : centroY;
        break;
    default:
        break;
    }
    if (!e.conPicture) {
        r.bloque = QRect(x, y, bw, bh);
        return r;
    }
    const int pw = e.picture.width(), ph = e.picture.height();
    int px = (w - pw) / 2, py = (h - ph) / 2;
    if (e.posicionPicture == SegunTexto) {
        switch (e.posicionTexto) {
        case Arriba: { // picture at the bottom centre
            const int g = hueco(h, bh, ph);
            y = g;
            py = g + bh + g;
            break;
        }
        case Abajo: { // picture at the top centre
            const int g = hueco(h, bh, ph);
            py = g;
            // With no picture height, hueco split the free space into two gaps and the caption
            // starts at the first.
            y = ph > 0 ? g + ph + g : g;
            break;
        }
        case Izquierda: { // picture at the middle right
            const int g = hueco(w, bw, pw);
            x = g;
            px = g + bw + g;
            break;
        }
        case Derecha: { // picture at the middle left
            const int g = hueco(w, bw, pw);
            px = g;
            x = pw > 0 ? g + pw + g : g;
            break;
        }
        default: // centred, under the caption
            break;
        }
    } else {
        // The value picks the grid cell: column is value % 3 and row is value / 3. For 5 that is
        // column 2, row 1, which puts the picture on the right edge, vertically centred.
        const int col = e.posicionPicture % 3, fila = e.posicionPicture / 3;
        // The far edges use BevelWidth + 6, one more than the margin used for the near edges. The
        // middle column or row keeps the centred position.
        const int fin = e.bevelWidth + 6;
        if (col == 0)
            px = m;
        else if (col == 2)
            px = w - fin - pw;
        if (fila == 0)
            py = m;
        else if (fila == 2)
            py = h - fin - ph;
    }
    r.bloque = QRect(x, y, bw, bh);
    r.picture = QRect(px, py, pw, ph);
    return r;
}

} // namespace GeometriaBoton
