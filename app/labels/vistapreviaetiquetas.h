#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <functional>

class QLabel;

// Paints page i (from 0) of a run onto a painter whose user unit is the millimetre.
using PintarPaginaEtiquetas = std::function<void(QPainter& p, int pagina)>;

// The pages of a run one under another, each painted only when it comes into view and kept in a
// small cache: a run of 200,000 pages opens at once and holds a few pages in memory.
class PaginasPrevias : public QAbstractScrollArea {
    Q_OBJECT
public:
    PaginasPrevias(int paginas, QSizeF paginaMm, PintarPaginaEtiquetas pintar, QWidget* padre);
    int paginas() const { return paginas_; }
    // Pixels per millimetre on the screen.
    double escala() const { return escala_; }
    void ponerEscala(double pxPorMm);
    void ajustarAncho();
    void irA(int pagina);
    // The page at the top of the view.
    int paginaActual() const;
    // How many pages have been painted since it opened (each painting of a page counts).
    int pintadas() const { return pintadas_; }

signals:
    void paginaCambiada(int pagina);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int altoPagina() const; // pixels, with the gap
    void actualizarBarras();
    const QImage& imagen(int pagina);

    int paginas_;
    QSizeF paginaMm_;
    PintarPaginaEtiquetas pintar_;
    double escala_ = 2;
    QCache<int, QImage> cache_;
    int pintadas_ = 0;
};

// "Vista previa de las etiquetas": exactly what the run prints, every page, by the same painter.
class VistaPreviaEtiquetas : public QDialog {
    Q_OBJECT
public:
    VistaPreviaEtiquetas(int paginas, QSizeF paginaMm, PintarPaginaEtiquetas pintar,
                         QWidget* padre = nullptr);
    PaginasPrevias* Paginas = nullptr;
    QLabel* Posicion = nullptr;
};
