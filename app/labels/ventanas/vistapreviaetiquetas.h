#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <functional>
#include <memory>

class QLabel;

// Paints page i (from 0) of a run onto a painter whose user unit is the millimetre.
using PintarPaginaEtiquetas = std::function<void(QPainter& p, int pagina)>;

// The pages of a run one under another, each painted only when it comes into view and kept in a
// small cache bounded by its bytes: a run of millions of pages opens at once and holds a few
// pages in memory, whatever the sheet's size and the zoom.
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
    // Bytes the page cache may hold, and holds now; a page's picture is never larger.
    static constexpr qint64 BytesCache = 64 * 1024 * 1024;
    qint64 bytesEnCache() const { return cache_.totalCost(); }

signals:
    void paginaCambiada(int pagina);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int altoPagina() const; // pixels, with the gap
    // The pixels scrolled from the top: the scroll bar counts in steps of factor_ pixels when the
    // pages are taller together than a scroll bar can count.
    qint64 desplazamiento() const;
    void actualizarBarras();
    const QImage& imagen(int pagina);

    int paginas_;
    QSizeF paginaMm_;
    PintarPaginaEtiquetas pintar_;
    double escala_ = 2;
    QCache<int, QImage> cache_;
    std::unique_ptr<QImage> grande_;
    qint64 factor_ = 1;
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
