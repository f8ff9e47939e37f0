#pragma once

#include "labels/modelo/formatoetiqueta.h"
#include "labels/modelo/geometriaetiquetas.h"

#include <QWidget>

// The small picture of a format's sheet ("Posición Primera Etiqueta"): the sheet at a scale that
// fits its frame, the labels where they print, each numbered (down the first column, across
// the first row), the start label light green, and a continuous form's feed holes. A click on a
// label chooses it as the start; a click between labels goes back to the first label.
class HojaEtiquetas : public QWidget {
    Q_OBJECT
public:
    // The labels of a sheet picture where they print: columns step by AnchoEtiqueta +
    // SeparaVertical, rows by AltoEtiqueta + SepHorizontal, from the margins; numbered down the
    // first column and across the first row. Empty when the label width or height is not
    // positive.
    static QList<GeometriaEtiquetas::EtiquetaHoja> Disposicion(const FormatoEtiqueta& f);

    explicit HojaEtiquetas(QWidget* padre = nullptr);

    // Draws a format on a sheet of that size (mm); the start goes back to 1, 1 without a mark.
    void PresentaEtiquetas(const FormatoEtiqueta& f, QSizeF hoja);
    // Marks a label as the start (0, 0: no mark, start 1, 1).
    void marcar(int columna, int fila);
    int columnaInicio() const { return marcada_.first > 0 ? marcada_.first : 1; }
    int filaInicio() const { return marcada_.second > 0 ? marcada_.second : 1; }
    bool hayMarca() const { return marcada_.first > 0; }
    const QList<GeometriaEtiquetas::EtiquetaHoja>& etiquetas() const { return etiquetas_; }
    // Where a point of the sheet (mm) lies in the widget, and back.
    QPointF aPantalla(QPointF mm) const;
    QPointF aHoja(QPointF px) const;
    QSizeF hoja() const { return hoja_; }

signals:
    void etiquetaElegida(int columna, int fila);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The arrows move the start label, Home goes back to the first one.
    void keyPressEvent(QKeyEvent* e) override;
    QSize sizeHint() const override { return {260, 300}; }

private:
    double escala() const;
    QPointF esquina() const;
    void anunciarInicio();

    FormatoEtiqueta formato_;
    QSizeF hoja_{210, 297};
    QList<GeometriaEtiquetas::EtiquetaHoja> etiquetas_;
    QPair<int, int> marcada_{0, 0};
};
