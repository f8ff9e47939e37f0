#include "labels/ventanas/listamarcas.h"

#include "labels/modelo/listaregistros.h"
#include "shell/errores.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
// A batch of reading towards the end, with the rows it adds laid out and painted, stays within
// about one frame.
constexpr qint64 TandaNs = 8'000'000;

// Paints a marked entry as selected: the marks live in the model, not in the view's selection.
class DelegadoMarcas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.data(ListaRegistros::RolMarcada).toBool())
            o->state |= QStyle::State_Selected;
        else
            o->state &= ~QStyle::State_Selected;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, o, i);
        // The style's mark of the current entry does not show on the highlight: a marked entry
        // that is current gets a frame of the highlight's text colour, so that the arrows are
        // seen to move among marked entries (after "Marcar Todos", all of them).
        if ((o.state & QStyle::State_HasFocus) && i.data(ListaRegistros::RolMarcada).toBool()) {
            p->save();
            p->setPen(QPen(o.palette.color(QPalette::HighlightedText), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(o.rect.adjusted(1, 1, -2, -2));
            p->restore();
        }
    }
};
} // namespace

ListaMarcas::ListaMarcas(QWidget* padre) : QTableView(padre) {
    modelo_ = new ListaRegistros(this);
    setModel(modelo_);
    setItemDelegate(new DelegadoMarcas(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One column filling the width, rows of one line, no headers or grid: a list to the eye. Tab
    // leaves it, as it leaves a list.
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    carga_ = new QTimer(this);
    carga_->setInterval(0);
    connect(carga_, &QTimer::timeout, this, &ListaMarcas::seguirAlFinal);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { carga_->stop(); });
    // Reported once the view has finished what it was doing (a page is read while it lays out).
    connect(
        modelo_, &ListaRegistros::errorLectura, this,
        [](int numero, const QString& descripcion) {
            InformeError(numero, descripcion, QStringLiteral("ImpresionEtiquetas"),
                         QStringLiteral("Carga_Fichero"));
        },
        Qt::QueuedConnection);
}

bool ListaMarcas::yendoAlFinal() const {
    return carga_->isActive();
}

void ListaMarcas::keyPressEvent(QKeyEvent* e) {
    const bool sinOtras = !(e->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier));
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid()) {
            ancla_ = currentIndex().row();
            modelo_->alternar(ancla_);
        }
        e->accept();
        return;
    }
    const bool tramo = e->modifiers() == Qt::ShiftModifier &&
                       (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ||
                        e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown);
    if (tramo && currentIndex().isValid()) {
        // Shift and a move: the entries passed take the state of the last one marked or
        // unmarked (marked, when there is none yet).
        carga_->stop();
        const int antes = currentIndex().row();
        const bool si =
            ancla_ >= 0 && ancla_ < modelo_->rowCount() ? modelo_->marcada(ancla_) : true;
        QTableView::keyPressEvent(e);
        modelo_->marcarTramo(antes, currentIndex().row(), si);
        return;
    }
    if (e->key() == Qt::Key_End && sinOtras) {
        irAlFinal();
        e->accept();
        return;
    }
    carga_->stop();
    // Home is the first entry, as in a list (a table's Home is the row's first column).
    if (e->key() == Qt::Key_Home && sinOtras) {
        if (modelo_->rowCount() > 0)
            setCurrentIndex(modelo_->index(0));
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ListaMarcas::mousePressEvent(QMouseEvent* e) {
    carga_->stop();
    QTableView::mousePressEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    arrastre_ = -1;
    if (e->button() != Qt::LeftButton || !i.isValid())
        return;
    if (e->modifiers() & Qt::ShiftModifier && ancla_ >= 0 && ancla_ < modelo_->rowCount()) {
        modelo_->marcarTramo(ancla_, i.row(), modelo_->marcada(ancla_));
        return;
    }
    ancla_ = i.row();
    modelo_->alternar(ancla_);
    arrastre_ = ancla_;
}

void ListaMarcas::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!(e->buttons() & Qt::LeftButton) || arrastre_ < 0 || !i.isValid() || i.row() == arrastre_) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    // Dragging: the entries passed over take the state the press gave its entry.
    modelo_->marcarTramo(arrastre_, i.row(), modelo_->marcada(ancla_));
    arrastre_ = i.row();
    setCurrentIndex(i);
}

void ListaMarcas::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second click of a double click marks as a click does.
    mousePressEvent(e);
}

void ListaMarcas::irAlFinal() {
    final_ = modelo_->rowCount() - 1;
    if (final_ >= 0)
        setCurrentIndex(modelo_->index(final_));
    // Bringing the last entry into view may have read the next page (the view asks for more as
    // its end comes into sight), even the last one: the current entry follows on the next turn.
    if (!modelo_->completa() || modelo_->rowCount() - 1 != final_)
        carga_->start();
}

void ListaMarcas::seguirAlFinal() {
    // The user moved elsewhere: the list stops reading ahead.
    if (currentIndex().row() != final_) {
        carga_->stop();
        return;
    }
    QElapsedTimer reloj;
    reloj.start();
    while (!modelo_->completa() && reloj.nsecsElapsed() < TandaNs)
        modelo_->fetchMore();
    irAlFinal();
    if (modelo_->completa())
        carga_->stop();
}
