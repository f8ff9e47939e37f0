#pragma once

#include "labels/modelo/formatoetiqueta.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where labels go on a sheet: rows step by AltoEtiqueta + SepHorizontal, columns by
// AnchoEtiqueta + SeparaVertical, the origin shifted by half of each gap. The sheet pictures
// show the labels where they print.
namespace GeometriaEtiquetas {

// Columns and rows as the walk uses them: at least 1 each.
int Columnas(const FormatoEtiqueta& f);
int Filas(const FormatoEtiqueta& f);

// The top-left corner, in mm from the sheet's top-left corner, of the printed label at column
// and row (both from 1).
QPointF OrigenImpreso(const FormatoEtiqueta& f, int columna, int fila);

// One label of a sheet picture.
struct EtiquetaHoja {
    int columna = 1, fila = 1; // from 1
    QRectF rect;               // mm on the sheet
    int numero = 0;            // the number shown in it (0 = none)
};
// The labels of a sheet picture, where they print (mm from the sheet's top-left corner);
// empty when the label width or height is not positive.
QList<EtiquetaHoja> DisposicionHoja(const FormatoEtiqueta& f);
// The label of the picture under a point (mm), or {0, 0} between labels.
QPair<int, int> EtiquetaEnPunto(const QList<EtiquetaHoja>& etiquetas, QPointF punto);

} // namespace GeometriaEtiquetas

// The walk of a print run over columns, rows and pages: the k-th label of a run (from 0) starting
// at a given column and row. A run knows its number of pages before anything is drawn.
class RecorridoEtiquetas {
public:
    RecorridoEtiquetas(int columnas, int filas, int columnaInicio = 1, int filaInicio = 1);

    struct Posicion {
        int pagina = 0;  // from 0
        int columna = 1; // from 1
        int fila = 1;    // from 1
        bool operator==(const Posicion&) const = default;
    };
    Posicion posicion(qint64 k) const;
    qint64 etiquetasPorHoja() const { return qint64(columnas_) * filas_; }
    // Pages needed by a run of that many labels (0 for none).
    int paginas(qint64 etiquetas) const;
    // The labels [primera, ultima) of a run of that many labels that fall on a page.
    QPair<qint64, qint64> etiquetasDePagina(int pagina, qint64 etiquetas) const;

private:
    int columnas_, filas_;
    qint64 inicio_; // places used before the first label on the first sheet
};
