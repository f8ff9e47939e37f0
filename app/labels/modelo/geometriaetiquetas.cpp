/*
 * Works out where labels lie on a sheet and how a print run walks over them. The free functions
 * turn a format's margins, gaps and label size into millimetre rectangles for the sheet picture,
 * and find which of those rectangles a point falls in. RecorridoEtiquetas turns the index of a
 * label in a run into a page, column and row, shifted by the places skipped before the starting
 * label. Page counts and the labels of each page come from that same arithmetic, so they always
 * agree.
 */
#include "labels/modelo/geometriaetiquetas.h"

#include <algorithm>

namespace GeometriaEtiquetas {

int Columnas(const FormatoEtiqueta& f) {
    return std::max(1, f.Ncolumnas);
}

int Filas(const FormatoEtiqueta& f) {
    return std::max(1, f.NFilas);
}

QPointF OrigenImpreso(const FormatoEtiqueta& f, int columna, int fila) {
    // Half of each gap comes before the first label: with MargenIzda 10, SeparaVertical 4 and
    // AnchoEtiqueta 60, column 1 starts at 12 and column 2 at 12 + 64 = 76.
    const double x0 = f.MargenIzda + f.SeparaVertical / 2;
    const double y0 = f.MargenSup + f.SepHorizontal / 2;
    return {x0 + (columna - 1) * (f.AnchoEtiqueta + f.SeparaVertical),
            y0 + (fila - 1) * (f.AltoEtiqueta + f.SepHorizontal)};
}

QList<EtiquetaHoja> DisposicionHoja(const FormatoEtiqueta& f) {
    QList<EtiquetaHoja> r;
    if (!(f.AnchoEtiqueta > 0) || !(f.AltoEtiqueta > 0))
        return r;
    // A picture never needs more labels than these; stored nonsense (10,000 columns) must not
    // hang the window.
    const int columnas = std::clamp(f.Ncolumnas, 1, 400), filas = std::clamp(f.NFilas, 1, 400);
    r.reserve(columnas * filas);
    for (int i = 1; i <= filas; ++i)
        for (int j = 1; j <= columnas; ++j) {
            EtiquetaHoja e;
            e.columna = j;
            e.fila = i;
            e.rect = QRectF(OrigenImpreso(f, j, i), QSizeF(f.AnchoEtiqueta, f.AltoEtiqueta));
            // The first column is numbered down the sheet, the first row across it.
            e.numero = j == 1 ? i : (i == 1 ? j : 0);
            r << e;
        }
    return r;
}

// The first match in row order wins, and edges count as inside, so a point on an edge shared by
// two labels (zero gap) goes to the earlier label.
QPair<int, int> EtiquetaEnPunto(const QList<EtiquetaHoja>& etiquetas, QPointF punto) {
    for (const EtiquetaHoja& e : etiquetas)
        if (punto.x() >= e.rect.left() && punto.x() <= e.rect.right() &&
            punto.y() >= e.rect.top() && punto.y() <= e.rect.bottom())
            return {e.columna, e.fila};
    return {0, 0};
}

} // namespace GeometriaEtiquetas

RecorridoEtiquetas::RecorridoEtiquetas(int columnas, int filas, int columnaInicio, int filaInicio)
    : columnas_(std::max(1, columnas)), filas_(std::max(1, filas)) {
    // A start outside the sheet (only stored nonsense gives one) starts at the first label.
    if (columnaInicio < 1 || columnaInicio > columnas_ || filaInicio < 1 || filaInicio > filas_)
        columnaInicio = filaInicio = 1;
    // The starting place is counted row by row: on a 4-column sheet, column 2 of row 3 skips 2 * 4
    // + 1 = 9 places.
    inicio_ = qint64(filaInicio - 1) * columnas_ + (columnaInicio - 1);
}

RecorridoEtiquetas::Posicion RecorridoEtiquetas::posicion(qint64 k) const {
    // The skipped places are added before dividing by the sheet's capacity: with 12 labels a sheet
    // and inicio_ 9, k = 3 gives place 12, which is page 1, row 1, column 1.
    const qint64 lugar = inicio_ + k;
    const qint64 porHoja = etiquetasPorHoja();
    Posicion p;
    p.pagina = static_cast<int>(lugar / porHoja);
    const qint64 enHoja = lugar % porHoja;
    p.fila = static_cast<int>(enHoja / columnas_) + 1;
    p.columna = static_cast<int>(enHoja % columnas_) + 1;
    return p;
}

int RecorridoEtiquetas::paginas(qint64 etiquetas) const {
    if (etiquetas <= 0)
        return 0;
    return posicion(etiquetas - 1).pagina + 1;
}

QPair<qint64, qint64> RecorridoEtiquetas::etiquetasDePagina(int pagina, qint64 etiquetas) const {
    const qint64 porHoja = etiquetasPorHoja();
    // On page 0 this is negative by inicio_ and is clamped to 0: with inicio_ 9 and 12 a sheet,
    // page 0 holds [0, 3) and page 1 holds [3, 15), cut to etiquetas.
    const qint64 desde = pagina * porHoja - inicio_;
    const qint64 hasta = desde + porHoja;
    return {std::clamp<qint64>(desde, 0, etiquetas), std::clamp<qint64>(hasta, 0, etiquetas)};
}
