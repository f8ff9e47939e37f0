/*
 * Computes the banner's two picture rectangles from sizes alone. fondo fits the background into
 * the client area and shrinks it about the centre; frente lays the foreground inside that result
 * on a three-by-three grid. Either returns an empty rectangle when a size is empty.
 */
#include "geometriabanner.h"

#include <algorithm>
#include <cmath>

namespace GeometriaBanner {

QRect fondo(const QRect& cliente, const QSize& imagen, double porcentaje) {
    if (imagen.isEmpty() || cliente.isEmpty())
        return {};
    const double escalaAncho = double(cliente.width()) / imagen.width();
    double w = cliente.width(), h = imagen.height() * escalaAncho;
    if (h > cliente.height()) {
        h = cliente.height();
        w = imagen.width() * (double(cliente.height()) / imagen.height());
    }
    const double f = (100.0 - std::clamp(porcentaje, 0.0, 100.0)) / 100.0;
    const int ancho = static_cast<int>(std::lround(w * f));
    const int alto = static_cast<int>(std::lround(h * f));
    // Example: client 200x60, picture 100x50, 25 percent. The full-width height of 100 exceeds 60,
    // so the fit is 120x60; times 0.75 that is 90x45, offset by (55, 7) inside the client.
    return QRect(cliente.left() + (cliente.width() - ancho) / 2,
                 cliente.top() + (cliente.height() - alto) / 2, ancho, alto);
}

QRect frente(const QRect& f, const QSize& imagen, int posicion) {
    if (imagen.isEmpty() || f.isEmpty())
        return {};
    QSize t = imagen;
    if (t.width() > f.width() || t.height() > f.height())
        t = imagen.scaled(f.size(), Qt::KeepAspectRatio);
    // Position 5 is column 2, row 1: a 40x30 picture in a 90x45 rectangle at (55, 7) lands at
    // (105, 14).
    const int col = posicion % 3, fila = posicion / 3;
    const int x = col == 0   ? f.left()
                  : col == 1 ? f.left() + (f.width() - t.width()) / 2
                             : f.right() + 1 - t.width();
    const int y = fila == 0   ? f.top()
                  : fila == 1 ? f.top() + (f.height() - t.height()) / 2
                              : f.bottom() + 1 - t.height();
    return QRect(QPoint(x, y), t);
}

} // namespace GeometriaBanner
