#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QDialog>
#include <QImage>
#include <QPair>
#include <QSizeF>
#include <functional>
#include <memory>

class QLabel;

// Paints page i (from 0) of a run onto a painter whose user unit is the millimetre.
using PintarPaginaEtiquetas = std::function<void(QPainter& p, int pagina)>;

// The pages of a run one under another, each painted only when it comes into view and kept in a
// small cache bounded by its bytes: a run of millions of pages opens at once and holds a few
// pages in memory, whatever the sheet's size and the zoom. A page is painted in bands across its
// width, and only the bands in view: at a high zoom the window shows a small part of a sheet,
// and only that part is painted and held.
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
    // How many times a page has been painted since it opened (each band of a page counts).
    int pintadas() const { return pintadas_; }
    // Bytes the cache of painted bands may hold, and holds now; a band is never larger.
    static constexpr qint64 BytesCache = 48 * 1024 * 1024;
    qint64 bytesEnCache() const { return cache_.totalCost(); }
    // Bytes of one band at most (a whole page when the page is that small); a page's whole
    // picture at the highest zoom is never larger than BytesPagina.
    static constexpr qint64 BytesBanda = 4 * 1024 * 1024;
    static constexpr qint64 BytesPagina = 64 * 1024 * 1024;
    // The height of a band in pixels at the current zoom.
    int altoBanda() const;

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
    QSize pixelesPagina() const;
    const QImage& imagen(int pagina, int banda);

    int paginas_;
    QSizeF paginaMm_;
    PintarPaginaEtiquetas pintar_;
    double escala_ = 2;
    QCache<QPair<int, int>, QImage> cache_; // (page, band)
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
