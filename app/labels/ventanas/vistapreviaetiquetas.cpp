/*
 * Shows label pages in a scrolling, zoomable preview inside a dialog with page buttons and keys.
 * PaginasPrevias places each page at a fixed pitch (page height plus a gap) and works out the
 * scroll offset from the bar's value. paintEvent picks the pages and horizontal bands that meet
 * the damaged area. imagen paints each band once through the pintar_ callback and keeps it in a
 * byte-limited cache keyed by page and band. VistaPreviaEtiquetas wires its buttons and shortcuts
 * to irA and ponerEscala, and it rewrites its position label from paginaCambiada.
 */
#include "labels/ventanas/vistapreviaetiquetas.h"

#include "labels/modelo/dibujoetiqueta.h"
#include "shell/accesibles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int Hueco = 12; // pixels between pages and around them
} // namespace

// A negative page count becomes 0, and an invalid or empty page size falls back to 210 by 297 mm,
// so later divisions by the page size never see zero.
PaginasPrevias::PaginasPrevias(int paginas, QSizeF paginaMm, PintarPaginaEtiquetas pintar,
                               QWidget* padre)
    : QAbstractScrollArea(padre), paginas_(std::max(0, paginas)),
      paginaMm_(paginaMm.isValid() && !paginaMm.isEmpty() ? paginaMm : QSizeF(210, 297)),
      pintar_(std::move(pintar)) {
    setObjectName(QStringLiteral("Paginas"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(pal);
    // Each band's cost is its size in bytes, so BytesCache bounds the memory the kept bands use.
    cache_.setMaxCost(BytesCache);
    verticalScrollBar()->setSingleStep(40);
    setFocusPolicy(Qt::StrongFocus);
    actualizarBarras();
}

int PaginasPrevias::altoPagina() const {
    // Page pitch in pixels, for example 297 mm at 2 px/mm gives 594 + 12 = 606.
    return static_cast<int>(std::lround(paginaMm_.height() * escala_)) + Hueco;
}

qint64 PaginasPrevias::desplazamiento() const {
    // The scroll bar counts in steps of factor_ pixels. Multiplying back in 64 bits gives the real
    // pixel offset even past the int range.
    return qint64(verticalScrollBar()->value()) * factor_;
}

void PaginasPrevias::ponerEscala(double pxPorMm) {
    // Read before the scale changes, so that the same page is brought back to the top afterwards.
    const int pagina = paginaActual();
    // A page's whole picture (4 bytes a pixel) stays within BytesPagina: a long custom sheet
    // gets a smaller zoom.
    const double maxima =
        0.95 * std::sqrt(double(BytesPagina) / 4 / (paginaMm_.width() * paginaMm_.height()));
    escala_ = std::clamp(pxPorMm, 0.3, std::max(0.05, std::min(12.0, maxima)));
    // The cached bands were painted at the old scale, so none of them can be reused.
    cache_.clear();
    actualizarBarras();
    irA(pagina);
    viewport()->update();
}

void PaginasPrevias::ajustarAncho() {
    // The page width plus a gap on each side fills the viewport, for example (864 − 24) / 210 = 4
    // px/mm.
    ponerEscala((viewport()->width() - 2.0 * Hueco) / paginaMm_.width());
}

void PaginasPrevias::irA(int pagina) {
    // The page is clamped to the existing ones, so "previous" on the first page or "next" on the
    // last stays put.
    const qint64 y = qint64(std::clamp(pagina, 0, std::max(0, paginas_ - 1))) * altoPagina();
    // Rounded up to the scroll bar's step, so that the page asked for is the one at the top.
    verticalScrollBar()->setValue(static_cast<int>(
        std::min<qint64>((y + factor_ - 1) / factor_, verticalScrollBar()->maximum())));
}

int PaginasPrevias::paginaActual() const {
    const qint64 alto = altoPagina();
    // A page counts as current once its top is within a third of a pitch below the viewport's top.
    // With a pitch of 606 and an offset of 404, (404 + 202) / 606 = 1.
    return alto > 0 ? static_cast<int>(std::clamp<qint64>((desplazamiento() + alto / 3) / alto, 0,
                                                          std::max(0, paginas_ - 1)))
                    : 0;
}

void PaginasPrevias::actualizarBarras() {
    const qint64 total = qint64(paginas_) * altoPagina() + Hueco;
    const int ancho = static_cast<int>(std::lround(paginaMm_.width() * escala_)) + 2 * Hueco;
    const qint64 recorrido = std::max<qint64>(0, total - viewport()->height());
    // factor_ keeps the bar's range within INT_MAX / 2. For example, 3,000,000,000 px of travel
    // gives a factor of 3 and a range of 1,000,000,000.
    factor_ = recorrido / (INT_MAX / 2) + 1;
    verticalScrollBar()->setRange(0, static_cast<int>(recorrido / factor_));
    // Both steps are divided by factor_ as well, so a click or a key still moves about the same
    // number of pixels.
    verticalScrollBar()->setPageStep(std::max<int>(1, int(viewport()->height() / factor_)));
    verticalScrollBar()->setSingleStep(std::max<int>(1, int(40 / factor_)));
    horizontalScrollBar()->setRange(0, std::max(0, ancho - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PaginasPrevias::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    actualizarBarras();
}

void PaginasPrevias::scrollContentsBy(int, int) {
    viewport()->update();
    // Emitted on every scroll, even within a page, so the listener keeps the label in step.
    emit paginaCambiada(paginaActual());
}

QSize PaginasPrevias::pixelesPagina() const {
    return QSize(static_cast<int>(std::lround(paginaMm_.width() * escala_)),
                 static_cast<int>(std::lround(paginaMm_.height() * escala_)));
}

int PaginasPrevias::altoBanda() const {
    const QSize px = pixelesPagina();
    // The band height is the number of rows that fit in BytesBanda at 4 bytes a pixel, from 1 row
    // up to the whole page. A tall page is therefore painted and cached in pieces.
    return std::clamp<int>(static_cast<int>(BytesBanda / 4 / std::max(1, px.width())), 1,
                           std::max(1, px.height()));
}

const QImage& PaginasPrevias::imagen(int pagina, int banda) {
    const QPair<int, int> clave(pagina, banda);
    if (QImage* hecha = cache_.object(clave))
        return *hecha;
    const QSize px = pixelesPagina();
    const int alto = altoBanda();
    const int y = banda * alto;
    auto* img =
        new QImage(px.width(), std::max(1, std::min(alto, px.height() - y)), QImage::Format_RGB32);
    // The image's resolution is the scale in px/mm times 1000, in dots per metre.
    img->setDotsPerMeterX(static_cast<int>(std::lround(escala_ * 1000)));
    img->setDotsPerMeterY(static_cast<int>(std::lround(escala_ * 1000)));
    img->fill(Qt::white);
    {
        QPainter p(img);
        p.setRenderHint(QPainter::Antialiasing);
        // The page in millimetres, moved up by the bands above this one (whole pixels, so the
        // bands meet without a seam).
        PintorEnMilimetros(p);
        // Multiplied on the right, the shift comes after the millimetre scaling, so y stays in
        // device pixels.
        p.setTransform(p.transform() * QTransform::fromTranslate(0, -y));
        if (pintar_)
            pintar_(p, pagina);
    }
    ++pintadas_;
    const qint64 bytes = std::max<qint64>(1, img->sizeInBytes());
    // QCache refuses an object that costs more than its maximum. Such a band is held in grande_
    // instead, and the returned reference stays valid until the next oversized band replaces it.
    if (bytes > cache_.maxCost()) {
        // Never kept (a band this large is a rounding case): shown and let go.
        grande_.reset(img);
        return *grande_;
    }
    cache_.insert(clave, img, bytes);
    return *cache_.object(clave);
}

void PaginasPrevias::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const int alto = altoPagina();
    if (paginas_ == 0 || alto <= 0)
        return;
    const qint64 y0 = desplazamiento();
    const int x0 = Hueco - horizontalScrollBar()->value();
    const QSize px = pixelesPagina();
    const int banda = altoBanda();
    // The damaged rectangle in content coordinates, with the bottom taken as exclusive.
    const qint64 arriba = y0 + e->rect().top(), abajo = y0 + e->rect().bottom() + 1;
    // The gap above the first page is subtracted so that a rectangle lying in the gap above page i
    // does not start at page i − 1.
    const int primera = static_cast<int>(std::max<qint64>(0, (arriba - Hueco) / alto));
    const int ultima = static_cast<int>(std::min<qint64>(paginas_ - 1, abajo / alto));
    for (int i = primera; i <= ultima; ++i) {
        const qint64 cima = Hueco + qint64(i) * alto; // the page's top, from the first page's
        const QPoint esquina(x0, static_cast<int>(cima - y0));
        // The shadow is drawn first, 3 px down and right. The bands then cover all of it except
        // its right and bottom edges.
        p.fillRect(QRect(esquina + QPoint(3, 3), px), QColor(0x50, 0x50, 0x50));
        // Only the bands of this page in the area to paint.
        const qint64 desde = std::max<qint64>(0, arriba - cima);
        const qint64 hasta = std::min<qint64>(px.height(), abajo - cima);
        if (hasta <= desde)
            continue;
        // For example, with 100-row bands, rows 150 to 419 need bands 1 through 4.
        for (int b = static_cast<int>(desde / banda); b <= static_cast<int>((hasta - 1) / banda);
             ++b)
            p.drawImage(esquina + QPoint(0, b * banda), imagen(i, b));
    }
}

VistaPreviaEtiquetas::VistaPreviaEtiquetas(int paginas, QSizeF paginaMm,
                                           PintarPaginaEtiquetas pintar, QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("VistaPreviaEtiquetas"));
    setWindowTitle(QStringLiteral("Vista previa de las etiquetas"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto boton = [&](const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setToolTip(ayuda);
        // A reader says the tip: "|<" and "+" say nothing.
        b->setAccessibleName(ayuda);
        // Keeps Enter from pressing a toolbar button.
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    QPushButton* primera =
        boton(QStringLiteral("|<"), QString::fromUtf8("Primera página (Inicio)"));
    QPushButton* anterior =
        boton(QStringLiteral("<"), QString::fromUtf8("Página anterior (Re Pág)"));
    Posicion = new QLabel(this);
    Posicion->setObjectName(QStringLiteral("Posicion"));
    barra->addWidget(Posicion);
    QPushButton* siguiente =
        boton(QStringLiteral(">"), QString::fromUtf8("Página siguiente (Av Pág)"));
    QPushButton* ultima = boton(QStringLiteral(">|"), QString::fromUtf8("Última página (Fin)"));
    barra->addSpacing(20);
    QPushButton* menos = boton(QStringLiteral("−"), QStringLiteral("Reducir"));
    QPushButton* mas = boton(QStringLiteral("+"), QStringLiteral("Ampliar"));
    QPushButton* ajustar =
        boton(QStringLiteral("&Ajustar al ancho"), QStringLiteral("Ajustar al ancho"));
    barra->addStretch(1);
    QPushButton* cerrar =
        boton(QStringLiteral("&Cerrar"), QStringLiteral("Cerrar la vista previa"));
    v->addLayout(barra);
    Paginas = new PaginasPrevias(paginas, paginaMm, std::move(pintar), this);
    v->addWidget(Paginas, 1);
    PapelAccesible(Paginas, QAccessible::Document);
    // Pages are counted from 0 inside and shown from 1.
    auto mostrar = [this](int p) {
        Posicion->setText(QString::fromUtf8("Página %1 de %2").arg(p + 1).arg(Paginas->paginas()));
        Paginas->setAccessibleName(
            QString::fromUtf8("Vista previa, página %1 de %2").arg(p + 1).arg(Paginas->paginas()));
    };
    connect(Paginas, &PaginasPrevias::paginaCambiada, this, mostrar);
    connect(primera, &QPushButton::clicked, this, [this] { Paginas->irA(0); });
    // With no pages, irA(−1) is clamped to page 0.
    connect(ultima, &QPushButton::clicked, this, [this] { Paginas->irA(Paginas->paginas() - 1); });
    connect(anterior, &QPushButton::clicked, this,
            [this] { Paginas->irA(Paginas->paginaActual() - 1); });
    connect(siguiente, &QPushButton::clicked, this,
            [this] { Paginas->irA(Paginas->paginaActual() + 1); });
    connect(menos, &QPushButton::clicked, this,
            [this] { Paginas->ponerEscala(Paginas->escala() / 1.25); });
    connect(mas, &QPushButton::clicked, this,
            [this] { Paginas->ponerEscala(Paginas->escala() * 1.25); });
    connect(ajustar, &QPushButton::clicked, this, [this] { Paginas->ajustarAncho(); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    auto tecla = [this](QKeySequence k, std::function<void()> f) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, std::move(f));
    };
    tecla(QKeySequence(Qt::Key_PageDown), [this] { Paginas->irA(Paginas->paginaActual() + 1); });
    tecla(QKeySequence(Qt::Key_PageUp), [this] { Paginas->irA(Paginas->paginaActual() - 1); });
    tecla(QKeySequence(Qt::Key_Home), [this] { Paginas->irA(0); });
    tecla(QKeySequence(Qt::Key_End), [this] { Paginas->irA(Paginas->paginas() - 1); });
    // The label is filled before any scroll has emitted paginaCambiada.
    mostrar(0);
    resize(900, 720);
    // Called after the resize so that the bars and the starting page are worked out with the
    // dialog's sizes set.
    Paginas->ponerEscala(2);
}
