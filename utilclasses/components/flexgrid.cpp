/*
 * Keeps every cell of a grid control in its own store (lines of cells with optional formats, plus
 * per-column settings) and shows it through a QTableView whose model, delegate and headers read
 * back from that store. Store positions include the fixed rows and columns. The model holds only
 * the scrolling part, offset by fijasF_ and fijasC_, while the headers and the corner button paint
 * the fixed part. Setters change the store and call pendiente, and one queued sincronizar per
 * event-loop turn then updates the view. Sizes are in twips, and view events leave as signals.
 */
#include "flexgrid.h"

#include "grid/bascfggrid.h"
#include "medidas.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
// Default column width and row height, used while a column or line has no size of its own (stored
// as a negative value).
constexpr int AnchoPorDefecto = 960; // twips
constexpr int AltoPorDefecto = 240;  // twips
// A grid cut by more lines than these frees them over the following turns of the event loop,
// these many a turn (a fraction of a millisecond).
constexpr int LineasDesechoInmediato = 2000;
constexpr int LineasDesechoPorTurno = 2000;

// Codes 0-8 pick the horizontal placement by codigo / 3 and the vertical by codigo % 3, so 4 is
// centred both ways and 7 is right and vertically centred. Any other code, such as the column
// default 9, means general alignment: 7 for numbers and 1 for texts.
Qt::Alignment alineacionQt(int codigo, bool numero) {
    if (codigo < 0 || codigo > 8)
        codigo = numero ? 7 : 1; // general: numbers right, texts left
    const int h = codigo / 3, v = codigo % 3;
    Qt::Alignment a = h == 0 ? Qt::AlignLeft : h == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    a |= v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

double numeroDe(const QString& texto, bool* ok) {
    return BasCfgGrid::LeerNumero(texto, ok);
}

// A value that is not a pixmap gives a null pixmap, which pintar skips.
QPixmap pixmapDe(const QVariant& v) {
    if (v.canConvert<QPixmap>())
        return v.value<QPixmap>();
    return {};
}

// Virtual-key codes of the keys the clients look at.
int codigoTecla(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Space:
        return 32;
    default:
        break;
    }
    // F1 to F12 map to 112 to 123.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
        return 112 + (e->key() - Qt::Key_F1);
    // Letters and digits keep their Qt key value, which for these keys is the upper-case character
    // code. Any other key gives the low byte of its Qt value.
    if ((e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) ||
        (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9))
        return e->key();
    return e->key() & 0xFF;
}

// Modifier bits are Shift 1, Control 2 and Alt 4, so Control+Shift gives 3.
int mayusculas(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

// The store as a table model; its counts are those of the last synchronisation.
class ModeloFlexGrid : public QAbstractTableModel {
public:
    explicit ModeloFlexGrid(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}
    // Counts cover scrolling lines only and change only in reiniciar and anadirFilas, so the view
    // never sees store lines that sincronizar has not yet announced.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : filas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol != Qt::DisplayRole && rol != Qt::EditRole)
            return {};
        // View indexes are offset by the fixed rows and columns to reach the store.
        return g_->TextMatrix(i.row() + g_->fijasF_, i.column() + g_->fijasC_);
    }
    // Edits from the view's editor reach the store through setTextMatrix, and AfterEdit reports
    // the store position.
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override {
        if (rol != Qt::EditRole)
            return false;
        const int r = i.row() + g_->fijasF_, c = i.column() + g_->fijasC_;
        g_->setTextMatrix(r, c, v.toString());
        emit g_->AfterEdit(r, c);
        return true;
    }
    // Cells are editable only while editable_ is above 0; sincronizar sets which gestures start
    // editing.
    Qt::ItemFlags flags(const QModelIndex&) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (g_->editable_ > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
    // A full reset: the view drops all its sections and learns the new counts.
    void reiniciar() {
        beginResetModel();
        filas_ = std::max(0, g_->Rows() - g_->fijasF_);
        cols_ = std::max(0, g_->cols_ - g_->fijasC_);
        endResetModel();
    }
    // Lines added at the end: the view only learns them, keeping its sections and its place.
    void anadirFilas() {
        const int filas = std::max(0, g_->Rows() - g_->fijasF_);
        // Fewer lines, or a different column count, cannot be described as an insertion, so this
        // falls back to a full reset.
        if (filas < filas_ || std::max(0, g_->cols_ - g_->fijasC_) != cols_) {
            reiniciar();
            return;
        }
        if (filas == filas_)
            return;
        // For example, with 10 lines known and 15 now, rows 10 to 14 are announced as inserted.
        beginInsertRows({}, filas_, filas - 1);
        filas_ = filas;
        endInsertRows();
    }

private:
    FlexGrid* g_;
    int filas_ = 0, cols_ = 0;
};

class DelegadoFlexGrid : public QStyledItemDelegate {
public:
    explicit DelegadoFlexGrid(FlexGrid* g) : QStyledItemDelegate(g), g_(g) {}
    // Every cell is drawn by FlexGrid::pintar at its store position, not by the style.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        g_->pintar(*p, o.rect, i.row() + g_->fijasF_, i.column() + g_->fijasC_);
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override {
        // BeforeEdit may set cancelar; returning no editor then leaves the cell unchanged.
        const int r = i.row() + g_->fijasF_, c = i.column() + g_->fijasC_;
        bool cancelar = false;
        emit g_->BeforeEdit(r, c, &cancelar);
        if (cancelar)
            return nullptr;
        // Falls back to a plain QLineEdit when the default editor is some other widget, since the
        // event filter handles only line edits.
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(padre, o, i));
        if (!e)
            e = new QLineEdit(padre);
        if (g_->largoEdicion_ > 0)
            e->setMaxLength(g_->largoEdicion_);
        // The store position travels with the editor, so eventFilter can tell KeyDownEdit and
        // KeyPressEdit which cell is being edited.
        e->setProperty("filaFlex", r);
        e->setProperty("colFlex", c);
        e->installEventFilter(g_);
        return e;
    }

private:
    FlexGrid* g_;
};

// The fixed rows (horizontal) or fixed columns (vertical) painted from the store, so that they
// stay in place while the lines scroll.
class CabeceraFlexGrid : public QHeaderView {
public:
    // Sections are neither clickable nor highlighted, because the header only paints the fixed
    // part.
    CabeceraFlexGrid(Qt::Orientation o, FlexGrid* g) : QHeaderView(o, g), g_(g) {
        setSectionsClickable(false);
        setHighlightSections(false);
    }
    // The hint is the sum of the fixed rows' heights (horizontal) or the fixed columns' widths
    // (vertical), in pixels.
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        int total = 0;
        if (orientation() == Qt::Horizontal) {
            for (int r = 0; r < g_->fijasF_; ++r)
                total += g_->altoPx(r);
            s.setHeight(total);
        } else {
            for (int c = 0; c < g_->fijasC_; ++c)
                total += g_->anchoPx(c);
            s.setWidth(total);
        }
        return s;
    }

protected:
    // A horizontal section is one scrolling column, with all fixed rows stacked down it at that
    // column's store index. A vertical section lays the fixed columns across one line in the same
    // way.
    void paintSection(QPainter* p, const QRect& rect, int logico) const override {
        if (orientation() == Qt::Horizontal) {
            int y = rect.top();
            for (int r = 0; r < g_->fijasF_; ++r) {
                const int h = g_->altoPx(r);
                g_->pintar(*p, QRect(rect.left(), y, rect.width(), h), r, logico + g_->fijasC_);
                y += h;
            }
        } else {
            int x = rect.left();
            for (int c = 0; c < g_->fijasC_; ++c) {
                const int w = g_->anchoPx(c);
                g_->pintar(*p, QRect(x, rect.top(), w, rect.height()), logico + g_->fijasF_, c);
                x += w;
            }
        }
    }

private:
    FlexGrid* g_;
};

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    vista_ = new QTableView(this);
    capa->addWidget(vista_);
    // The grid takes the focus as one control: giving it the focus gives it to its view.
    setFocusProxy(vista_);
    modelo_ = new ModeloFlexGrid(this);
    vista_->setModel(modelo_);
    vista_->setItemDelegate(new DelegadoFlexGrid(this));
    vista_->setHorizontalHeader(new CabeceraFlexGrid(Qt::Horizontal, this));
    vista_->setVerticalHeader(new CabeceraFlexGrid(Qt::Vertical, this));
    vista_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    vista_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // The current cell is highlighted by pintar itself, and editing stays off until sincronizar
    // sets the triggers from editable_.
    vista_->setSelectionMode(QAbstractItemView::NoSelection);
    vista_->setShowGrid(false);
    vista_->setCornerButtonEnabled(false);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista_->installEventFilter(this);
    vista_->viewport()->installEventFilter(this);
    // The corner where fixed rows and columns meet is painted from the store too.
    esquina_ = vista_->findChild<QAbstractButton*>();
    if (esquina_)
        esquina_->installEventFilter(this);

    connect(vista_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                // Changes made by sincronizar itself are ignored; the user's moves reach
                // cambiarActual in store coordinates.
                if (!sincronizando_ && i.isValid())
                    cambiarActual(i.row() + fijasF_, i.column() + fijasC_);
            });
    connect(vista_, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
    // arriba_ and izquierda_ follow the user's scrolling as store indexes of the first scrolling
    // line and column shown.
    connect(vista_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!sincronizando_)
            arriba_ = v + fijasF_;
    });
    connect(vista_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!sincronizando_)
            izquierda_ = v + fijasC_;
    });

    // Starts with 50 lines and 10 columns, with the current cell and the scroll position at the
    // first non-fixed cell and a full synchronisation queued.
    setRows(50);
    setCols(10);
    fila_ = fijasF_;
    col_ = fijasC_;
    arriba_ = fijasF_;
    izquierda_ = fijasC_;
    pendiente(Estructura);
}

FlexGrid::~FlexGrid() {
    // The view paints from the store: it goes first, while the store is still there.
    // Events sent while it dies find no view here.
    QTableView* vista = vista_;
    vista_ = nullptr;
    esquina_ = nullptr;
    delete vista;
}

// A value with the high bit set names a system colour by its low byte, taken from the application
// palette. Any other value holds red in its low byte, green next and blue above, so 0xFF0000 is
// blue.
QColor FlexGrid::aColor(qint64 valor) {
    const quint32 v = static_cast<quint32>(valor);
    if (v & 0x80000000u) {
        // System colours: the few the grid uses by default.
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 18:
            return pal.color(QPalette::ButtonText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// A new line has one cell per current column, keeping every line as wide as columnas_.
FlexGrid::Fila FlexGrid::nuevaFila() const {
    Fila f;
    f.celdas.resize(size_t(cols_));
    return f;
}

// Change levels accumulate as bits. Only the first change after a synchronisation queues
// sincronizar, so any number of setters in one turn cost one update.
void FlexGrid::pendiente(int cambios) {
    const bool programar = cambios_ == 0;
    cambios_ |= cambios;
    if (programar)
        QMetaObject::invokeMethod(this, &FlexGrid::sincronizar, Qt::QueuedConnection);
}

// Shrinking by up to LineasDesechoInmediato lines frees them at once. Growing appends lines and is
// announced as FilasAlFinal, so the view keeps its place.
void FlexGrid::setRows(int n) {
    n = std::max(0, n);
    if (n == Rows())
        return;
    const bool crece = n > Rows();
    // For example, cutting 10000 lines to 100 removes 9900, which is more than 2000. The 100 kept
    // lines are moved out, and liberarDesechadas trims the old vector by 2000 lines a turn, five
    // turns in all.
    if (!crece && Rows() - n > LineasDesechoInmediato) {
        // The lines kept move to a vector of their own; the old one, with the rest, is freed
        // a piece at a time on the following turns.
        std::vector<Fila> quedan;
        quedan.reserve(size_t(n));
        std::move(filas_.begin(), filas_.begin() + n, std::back_inserter(quedan));
        filas_.swap(quedan);
        filas_.shrink_to_fit();
        // A release chain is already running whenever desechadas_ holds something, so a new one is
        // queued only when it is empty.
        if (desechadas_.empty())
            QMetaObject::invokeMethod(this, &FlexGrid::liberarDesechadas, Qt::QueuedConnection);
        desechadas_.push_back(std::move(quedan));
    } else if (!crece) {
        filas_.resize(size_t(n));
    } else {
        while (Rows() < n)
            filas_.push_back(nuevaFila());
    }
    if (fila_ >= n)
        fila_ = std::max(std::min(fijasF_, n - 1), n - 1);
    pendiente(crece ? FilasAlFinal : Estructura);
}

// Trims the most recent discarded vector from its end, then queues itself again while anything is
// left.
void FlexGrid::liberarDesechadas() {
    if (desechadas_.empty())
        return;
    std::vector<Fila>& v = desechadas_.back();
    v.resize(v.size() - std::min(v.size(), size_t(LineasDesechoPorTurno)));
    if (v.empty())
        desechadas_.pop_back();
    if (!desechadas_.empty())
        QMetaObject::invokeMethod(this, &FlexGrid::liberarDesechadas, Qt::QueuedConnection);
}

// Every line and the column settings are resized together, and the current column moves back
// inside the new range.
void FlexGrid::setCols(int n) {
    n = std::max(0, n);
    if (n == cols_)
        return;
    cols_ = n;
    columnas_.resize(size_t(n));
    for (Fila& f : filas_)
        f.celdas.resize(size_t(n));
    if (col_ >= n)
        col_ = std::max(0, n - 1);
    pendiente(Estructura);
}

// The fixed count cannot exceed the number of lines.
void FlexGrid::setFixedRows(int n) {
    fijasF_ = std::clamp(n, 0, Rows());
    arriba_ = fijasF_; // scrolled back to the first line below the fixed ones
    pendiente(Estructura);
}

void FlexGrid::setFixedCols(int n) {
    fijasC_ = std::clamp(n, 0, cols_);
    izquierda_ = fijasC_;
    pendiente(Estructura);
}

// Does nothing when the cell is already current. Otherwise it repaints for the highlight and
// reports the old and new store positions.
void FlexGrid::cambiarActual(int f, int c) {
    if (f == fila_ && c == col_)
        return;
    const int antesF = fila_, antesC = col_;
    fila_ = f;
    col_ = c;
    pendiente(Pintar);
    emit AfterRowColChange(antesF, antesC, f, c);
}

// Positions outside the store are ignored.
void FlexGrid::setRow(int r) {
    if (r >= 0 && r < Rows())
        cambiarActual(r, col_);
}

void FlexGrid::setCol(int c) {
    if (c >= 0 && c < cols_)
        cambiarActual(fila_, c);
}

// The top line stays between the first scrolling line and the last line. With 1 fixed line and 10
// lines, 50 gives 9 and 0 gives 1.
void FlexGrid::setTopRow(int r) {
    arriba_ = std::clamp(r, fijasF_, std::max(fijasF_, Rows() - 1));
    pendiente(Geometria);
}

void FlexGrid::setLeftCol(int c) {
    izquierda_ = std::clamp(c, fijasC_, std::max(fijasC_, cols_ - 1));
    pendiente(Geometria);
}

void FlexGrid::setRowHeightMin(int t) {
    altoMin_ = std::max(0, t);
    pendiente(Geometria);
}

void FlexGrid::setScrollBars(int b) {
    barras_ = b;
    pendiente(Geometria);
}

void FlexGrid::setAppearance(int a) {
    apariencia_ = a;
    pendiente(Geometria);
}

// Edit triggers are set in the geometry pass of sincronizar, so this setter asks for Geometria
// rather than Pintar.
void FlexGrid::setEditable(int e) {
    editable_ = e;
    pendiente(Geometria);
}

void FlexGrid::setHighLight(int h) {
    resalte_ = h;
    pendiente(Pintar);
}

void FlexGrid::setAllowUserResizing(int r) {
    redimensionar_ = r;
    pendiente(Geometria);
}

void FlexGrid::setGridLines(int g) {
    lineas_ = g;
    pendiente(Pintar);
}

void FlexGrid::setExtendLastCol(bool b) {
    extenderUltima_ = b;
    pendiente(Geometria);
}

void FlexGrid::setPicturesOver(bool b) {
    imagenesEncima_ = b;
    pendiente(Pintar);
}

// Each colour setter stores the value as given, in aColor's encoding, and only asks for a repaint.
#define KORA_COLOR(Nombre, miembro)                                                                \
    void FlexGrid::set##Nombre(qint64 c) {                                                         \
        miembro = c;                                                                               \
        pendiente(Pintar);                                                                         \
    }
KORA_COLOR(BackColor, fondo_)
KORA_COLOR(BackColorAlternate, fondoAlterno_)
KORA_COLOR(ForeColor, tinta_)
KORA_COLOR(BackColorFixed, fondoFijo_)
KORA_COLOR(ForeColorFixed, tintaFija_)
KORA_COLOR(BackColorSel, fondoSel_)
KORA_COLOR(ForeColorSel, tintaSel_)
KORA_COLOR(GridColor, colorRejilla_)
#undef KORA_COLOR

int FlexGrid::Left() const {
    // Converts between twips and pixels. The conversion to pixels truncates, so a value read back
    // can be lower than the one set.
    return x() * Medidas::TwipsPorPixel;
}
void FlexGrid::setLeft(int t) {
    move(t / Medidas::TwipsPorPixel, y());
}
int FlexGrid::Top() const {
    return y() * Medidas::TwipsPorPixel;
}
void FlexGrid::setTop(int t) {
    move(x(), t / Medidas::TwipsPorPixel);
}
int FlexGrid::Width() const {
    return width() * Medidas::TwipsPorPixel;
}
void FlexGrid::setWidth(int t) {
    resize(t / Medidas::TwipsPorPixel, height());
}
int FlexGrid::Height() const {
    return height() * Medidas::TwipsPorPixel;
}
void FlexGrid::setHeight(int t) {
    resize(width(), t / Medidas::TwipsPorPixel);
}

// A negative width or height keeps the current size.
void FlexGrid::Move(int l, int t, int w, int h) {
    setGeometry(l / Medidas::TwipsPorPixel, t / Medidas::TwipsPorPixel,
                w < 0 ? width() : w / Medidas::TwipsPorPixel,
                h < 0 ? height() : h / Medidas::TwipsPorPixel);
}

// Positions outside the store read as empty text.
QString FlexGrid::TextMatrix(int r, int c) const {
    return celdaValida(r, c) ? filas_[size_t(r)].celdas[size_t(c)].texto : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& texto) {
    if (!celdaValida(r, c))
        return;
    filas_[size_t(r)].celdas[size_t(c)].texto = texto;
    pendiente(Pintar);
}

double FlexGrid::ValueMatrix(int r, int c) const {
    bool ok = false;
    return numeroDe(TextMatrix(r, c), &ok);
}

int FlexGrid::ColWidth(int c) const {
    if (c < 0 || c >= cols_)
        return 0;
    const int a = columnas_[size_t(c)].ancho;
    // A negative width means unset and reads as the default of 960 twips.
    return a < 0 ? AnchoPorDefecto : a;
}

void FlexGrid::setColWidth(int c, int t) {
    if (c < 0 || c >= cols_)
        return;
    columnas_[size_t(c)].ancho = t;
    pendiente(Geometria);
}

int FlexGrid::RowHeight(int r) const {
    if (r < 0 || r >= Rows())
        return 0;
    const int a = filas_[size_t(r)].alto;
    // Never below altoMin_: with altoMin_ 300, a line of 200 reads 300, and an unset line reads
    // max(300, 240) = 300.
    return a < 0 ? std::max(altoMin_, AltoPorDefecto) : std::max(a, altoMin_);
}

void FlexGrid::setRowHeight(int r, int t) {
    if (r < 0 || r >= Rows())
        return;
    filas_[size_t(r)].alto = t;
    // Once set, this flag makes every geometry pass of sincronizar walk all lines.
    filasConFormato_ = true;
    pendiente(Geometria);
}

int FlexGrid::anchoPx(int c) const {
    // Hidden columns and lines take no pixels, so the headers and the corner skip them.
    return ColHidden(c) ? 0 : ColWidth(c) / Medidas::TwipsPorPixel;
}

int FlexGrid::altoPx(int r) const {
    return RowHidden(r) ? 0 : RowHeight(r) / Medidas::TwipsPorPixel;
}

// Position in twips from the grid's left: fixed columns first, then columns counted from
// izquierda_, negative for those scrolled off to the left. With 1 fixed column, all widths 960 and
// izquierda_ 3, ColPos(5) = 960 + 2 * 960 = 2880 and ColPos(2) = 960 - 960 = 0.
int FlexGrid::ColPos(int c) const {
    if (c < 0 || c >= cols_)
        return 0;
    int x = 0;
    for (int k = 0; k < std::min(c, fijasC_); ++k)
        x += ColHidden(k) ? 0 : ColWidth(k);
    if (c < fijasC_)
        return x;
    for (int k = izquierda_; k < c; ++k)
        x += ColHidden(k) ? 0 : ColWidth(k);
    for (int k = c; k < izquierda_; ++k)
        x -= ColHidden(k) ? 0 : ColWidth(k);
    return x;
}

// Same calculation for lines, counted from arriba_.
int FlexGrid::RowPos(int r) const {
    if (r < 0 || r >= Rows())
        return 0;
    int y = 0;
    for (int k = 0; k < std::min(r, fijasF_); ++k)
        y += RowHidden(k) ? 0 : RowHeight(k);
    if (r < fijasF_)
        return y;
    for (int k = arriba_; k < r; ++k)
        y += RowHidden(k) ? 0 : RowHeight(k);
    for (int k = r; k < arriba_; ++k)
        y -= RowHidden(k) ? 0 : RowHeight(k);
    return y;
}

#define KORA_COLUMNA(Tipo, Lee, Escribe, miembro, porDefecto, nivel)                               \
    Tipo FlexGrid::Lee(int c) const {                                                              \
        return c >= 0 && c < cols_ ? columnas_[size_t(c)].miembro : porDefecto;                    \
    }                                                                                              \
    void FlexGrid::Escribe(int c, Tipo v) {                                                        \
        if (c < 0 || c >= cols_)                                                                   \
            return;                                                                                \
        columnas_[size_t(c)].miembro = v;                                                          \
        pendiente(nivel);                                                                          \
    }
// The default alignment 9 lies outside 0-8, so alineacionQt reads it as general alignment.
KORA_COLUMNA(int, ColAlignment, setColAlignment, alineacion, 9, Pintar)
KORA_COLUMNA(bool, ColHidden, setColHidden, oculta, false, Geometria)
KORA_COLUMNA(int, ColDataType, setColDataType, tipo, 0, Pintar)
#undef KORA_COLUMNA

int FlexGrid::FixedAlignment(int c) const {
    if (c < 0 || c >= cols_)
        return 0;
    // An unset (negative) fixed alignment follows the column's alignment.
    const int a = columnas_[size_t(c)].alineacionFija;
    return a < 0 ? ColAlignment(c) : a;
}

void FlexGrid::setFixedAlignment(int c, int codigo) {
    if (c < 0 || c >= cols_)
        return;
    columnas_[size_t(c)].alineacionFija = codigo;
    pendiente(Pintar);
}

QString FlexGrid::ColFormat(int c) const {
    return c >= 0 && c < cols_ ? columnas_[size_t(c)].formato : QString();
}
void FlexGrid::setColFormat(int c, const QString& f) {
    if (c >= 0 && c < cols_)
        columnas_[size_t(c)].formato = f;
}
QString FlexGrid::ColEditMask(int c) const {
    return c >= 0 && c < cols_ ? columnas_[size_t(c)].mascara : QString();
}
void FlexGrid::setColEditMask(int c, const QString& m) {
    if (c >= 0 && c < cols_)
        columnas_[size_t(c)].mascara = m;
}

bool FlexGrid::RowHidden(int r) const {
    return r >= 0 && r < Rows() && filas_[size_t(r)].oculta;
}

void FlexGrid::setRowHidden(int r, bool oculta) {
    if (r < 0 || r >= Rows())
        return;
    filas_[size_t(r)].oculta = oculta;
    filasConFormato_ = true;
    pendiente(Geometria);
}

// Creates the format on first use; callers check the position first.
FlexGrid::Formato& FlexGrid::formato(int r, int c) {
    auto& f = filas_[size_t(r)].celdas[size_t(c)].formato;
    if (!f)
        f = std::make_unique<Formato>();
    return *f;
}

const FlexGrid::Formato* FlexGrid::formatoDe(int r, int c) const {
    return celdaValida(r, c) ? filas_[size_t(r)].celdas[size_t(c)].formato.get() : nullptr;
}

// Cells without a format, or with a negative colour, fall back to the grid colours for fixed or
// scrolling cells.
QVariant FlexGrid::Cell(int propiedad, int r, int c) const {
    if (!celdaValida(r, c))
        return {};
    const Formato* f = formatoDe(r, c);
    const bool fija = r < fijasF_ || c < fijasC_;
    switch (propiedad) {
    case CeldaTexto:
        return TextMatrix(r, c);
    case CeldaImagen:
        return f ? f->imagen : QVariant();
    case CeldaAlineaImagen:
        return f && f->alineaImagen >= 0 ? f->alineaImagen : 0;
    case CeldaFondo:
        return f && f->fondo >= 0 ? f->fondo : (fija ? fondoFijo_ : fondo_);
    case CeldaTinta:
        return f && f->tinta >= 0 ? f->tinta : (fija ? tintaFija_ : tinta_);
    case CeldaNegrita:
        return f ? f->negrita : false;
    case CeldaValor:
        return ValueMatrix(r, c);
    default:
        return {};
    }
}

void FlexGrid::setCell(int propiedad, int r1, int c1, const QVariant& valor, int r2, int c2) {
    // A negative end means a single row or column. The range is walked in either direction, and
    // positions outside the store are skipped.
    if (r2 < 0)
        r2 = r1;
    if (c2 < 0)
        c2 = c1;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
            if (!celdaValida(r, c))
                continue;
            switch (propiedad) {
            case CeldaTexto:
                filas_[size_t(r)].celdas[size_t(c)].texto = valor.toString();
                break;
            case CeldaImagen:
                // An invalid value only overwrites an existing format, so clearing an image never
                // allocates one.
                if (valor.isValid() || formatoDe(r, c))
                    formato(r, c).imagen = valor;
                break;
            case CeldaAlineaImagen:
                formato(r, c).alineaImagen = valor.toInt();
                break;
            case CeldaFondo:
                formato(r, c).fondo = valor.toLongLong();
                break;
            case CeldaTinta:
                formato(r, c).tinta = valor.toLongLong();
                break;
            case CeldaNegrita:
                formato(r, c).negrita = valor.toBool();
                break;
            case CeldaValor:
                // Numbers are kept as text with up to 15 significant digits.
                filas_[size_t(r)].celdas[size_t(c)].texto =
                    QString::number(valor.toDouble(), 'g', 15);
                break;
            default:
                break;
            }
        }
    pendiente(Pintar);
}

// Tab-separated texts fill the columns from the left. Texts beyond cols_ are dropped, missing ones
// stay empty, and an index out of range appends.
void FlexGrid::AddItem(const QString& item, int index) {
    if (index < 0 || index > Rows())
        index = Rows();
    Fila f = nuevaFila();
    const QStringList textos = item.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < textos.size(); ++c)
        f.celdas[size_t(c)].texto = textos[c];
    // Appending is announced as FilasAlFinal; inserting anywhere else needs a full reset.
    const bool alFinal = index == Rows();
    filas_.insert(filas_.begin() + index, std::move(f));
    pendiente(alFinal ? FilasAlFinal : Estructura);
}

void FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= Rows())
        return;
    filas_.erase(filas_.begin() + index);
    if (fila_ >= Rows())
        fila_ = std::max(0, Rows() - 1);
    pendiente(Estructura);
}

// Sizes, hidden flags and column settings stay; only texts and cell formats are removed.
void FlexGrid::Clear() {
    for (Fila& f : filas_)
        for (Celda& c : f.celdas) {
            c.texto.clear();
            c.formato.reset();
        }
    pendiente(Pintar);
}

QString FlexGrid::textoMostrado(int r, int c) const {
    if (!celdaValida(r, c))
        return {};
    const QString& texto = filas_[size_t(r)].celdas[size_t(c)].texto;
    // A column format shows numbers formatted; the cell keeps the text it was given.
    if (r < fijasF_ || c < fijasC_ || texto.isEmpty() || ColFormat(c).isEmpty())
        return texto;
    bool numero = false;
    const double v = numeroDe(texto, &numero);
    return numero ? BasCfgGrid::FormatoNumero(v, ColFormat(c)) : texto;
}

void FlexGrid::pintar(QPainter& p, const QRect& rect, int r, int c) const {
    if (rect.isEmpty())
        return;
    const Formato* f = formatoDe(r, c);
    const bool fija = r < fijasF_ || c < fijasC_;
    // The current cell is highlighted while resalte_ is non-zero; with modoSeleccion_ 1 the whole
    // current line is highlighted.
    const bool seleccionada =
        !fija && resalte_ != 0 && r == fila_ && (modoSeleccion_ == 1 || c == col_);
    // Colour precedence: the fixed or normal background, then the alternate one on every second
    // scrolling line, then the selection colours. A cell's own colours apply only when it is not
    // selected.
    qint64 fondo = fija ? fondoFijo_ : fondo_;
    if (!fija && fondoAlterno_ >= 0 && (r - fijasF_) % 2 == 1)
        fondo = fondoAlterno_;
    qint64 tinta = fija ? tintaFija_ : tinta_;
    if (seleccionada) {
        fondo = fondoSel_;
        tinta = tintaSel_;
    }
    if (f && f->fondo >= 0 && !seleccionada)
        fondo = f->fondo;
    if (f && f->tinta >= 0 && !seleccionada)
        tinta = f->tinta;
    p.save();
    p.fillRect(rect, aColor(fondo));
    // Lines go on the right and bottom edges only, so neighbouring cells never draw the same
    // border twice.
    if ((fija ? lineasFijas_ : lineas_) != 0) {
        p.setPen(aColor(fija ? colorRejillaFija_ : colorRejilla_));
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    // Content is inset 2 pixels on the left, 3 on the right and 1 at the bottom, clear of the grid
    // lines.
    const QRect dentro = rect.adjusted(2, 0, -3, -1);
    if (f && f->imagen.isValid()) {
        const QPixmap px = pixmapDe(f->imagen);
        if (!px.isNull()) {
            const Qt::Alignment a = alineacionQt(f->alineaImagen, false);
            // An image larger than the cell is squeezed into the inner area. It is always centred
            // vertically, and its alignment only picks the horizontal place.
            QRect destino(QPoint(), px.size().boundedTo(dentro.size()));
            if (a & Qt::AlignHCenter)
                destino.moveLeft(dentro.left() + (dentro.width() - destino.width()) / 2);
            else if (a & Qt::AlignRight)
                destino.moveRight(dentro.right());
            else
                destino.moveLeft(dentro.left());
            destino.moveTop(dentro.top() + (dentro.height() - destino.height()) / 2);
            p.drawPixmap(destino, px);
        }
    }
    const QString texto = textoMostrado(r, c);
    if (!texto.isEmpty()) {
        QFont fuente = font();
        if (f && f->negrita)
            fuente.setBold(true);
        p.setFont(fuente);
        p.setPen(aColor(tinta));
        // Fixed rows use FixedAlignment and the other rows use ColAlignment.
        const int codigo = r < fijasF_ ? FixedAlignment(c) : ColAlignment(c);
        // Only the general alignment asks whether the text is a number (numbers go right).
        bool numero = false;
        if (codigo < 0 || codigo > 8)
            numeroDe(texto, &numero);
        p.drawText(dentro, int(alineacionQt(codigo, numero)) | Qt::TextSingleLine, texto);
    }
    p.restore();
}

void FlexGrid::sincronizar() {
    // cambios_ is cleared before any work, so a pendiente called during synchronisation queues a
    // fresh run.
    const int cambios = cambios_;
    cambios_ = 0;
    if (cambios == 0)
        return;
    // While this is set, the view's current-cell and scroll signals are not fed back into the
    // store.
    sincronizando_ = true;
    QHeaderView* h = vista_->horizontalHeader();
    QHeaderView* v = vista_->verticalHeader();
    // A structural change resets the model; otherwise appended lines are only announced.
    if (cambios & Estructura)
        modelo_->reiniciar();
    else if (cambios & FilasAlFinal)
        modelo_->anadirFilas();
    if (cambios & (Estructura | Geometria)) {
        // Each header shows only when there is something fixed for it to paint, and it takes the
        // fixed part's size.
        h->setVisible(fijasF_ > 0);
        v->setVisible(fijasC_ > 0);
        int alto = 0;
        for (int r = 0; r < fijasF_; ++r)
            alto += altoPx(r);
        h->setFixedHeight(alto);
        int ancho = 0;
        for (int c = 0; c < fijasC_; ++c)
            ancho += anchoPx(c);
        v->setFixedWidth(ancho);
        // Lines without a height of their own get the default height in pixels, never less than 1.
        v->setDefaultSectionSize(
            std::max(1, std::max(altoMin_, AltoPorDefecto) / Medidas::TwipsPorPixel));
        // View columns are store columns minus the fixed ones.
        for (int c = fijasC_; c < cols_; ++c) {
            vista_->setColumnHidden(c - fijasC_, ColHidden(c));
            vista_->setColumnWidth(c - fijasC_, ColWidth(c) / Medidas::TwipsPorPixel);
        }
        // Line by line only when some line has a height or is hidden: a long list of plain
        // lines costs nothing here.
        for (int r = fijasF_; filasConFormato_ && r < Rows(); ++r) {
            const Fila& f = filas_[size_t(r)];
            // setRowHidden runs only for lines hidden now or still hidden in the view.
            if (f.oculta || vista_->isRowHidden(r - fijasF_))
                vista_->setRowHidden(r - fijasF_, f.oculta);
            if (f.alto >= 0)
                vista_->setRowHeight(r - fijasF_, RowHeight(r) / Medidas::TwipsPorPixel);
        }
        h->setStretchLastSection(extenderUltima_);
        // Value 1 in barras_ enables the horizontal bar and value 2 the vertical bar.
        vista_->setVerticalScrollBarPolicy(barras_ & 2 ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
        vista_->setHorizontalScrollBarPolicy(barras_ & 1 ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
        vista_->setFrameShape(apariencia_ == 0 ? QFrame::Box : QFrame::StyledPanel);
        QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
        // editable_ 1 starts editing on a key press; 2 or more also starts it on a double click or
        // a click on the current cell.
        if (editable_ > 0)
            t = QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
        if (editable_ > 1)
            t |= QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked;
        vista_->setEditTriggers(t);
        vista_->doItemsLayout(); // scroll ranges for the rows just counted
        // The store's scroll position is pushed to the view.
        vista_->verticalScrollBar()->setValue(arriba_ - fijasF_);
        vista_->horizontalScrollBar()->setValue(izquierda_ - fijasC_);
        // The view keeps the last line at the bottom, as the old grid did.
        if (vista_->isVisible()) {
            arriba_ = vista_->verticalScrollBar()->value() + fijasF_;
            izquierda_ = vista_->horizontalScrollBar()->value() + fijasC_;
        }
    } else if (cambios & FilasAlFinal) {
        vista_->doItemsLayout(); // the scroll range, now longer
    }
    // The view's current cell is set from the store while sincronizando_ is set, so it is not
    // reported back.
    const QModelIndex actual = modelo_->index(fila_ - fijasF_, col_ - fijasC_);
    if (actual.isValid() && vista_->currentIndex() != actual)
        vista_->setCurrentIndex(actual);
    // All three viewports repaint, because cell texts and colours are not notified through the
    // model.
    h->viewport()->update();
    v->viewport()->update();
    vista_->viewport()->update();
    sincronizando_ = false;
}

bool FlexGrid::eventFilter(QObject* objeto, QEvent* evento) {
    // Once the destructor has cleared vista_, events pass through untouched.
    if (!vista_)
        return QWidget::eventFilter(objeto, evento);
    // The corner button is painted as the block of fixed rows by fixed columns, and its own
    // painting is suppressed.
    if (objeto == esquina_ && evento->type() == QEvent::Paint) {
        QPainter p(esquina_);
        int y = 0;
        for (int r = 0; r < fijasF_; ++r) {
            int x = 0;
            for (int c = 0; c < fijasC_; ++c) {
                pintar(p, QRect(x, y, anchoPx(c), altoPx(r)), r, c);
                x += anchoPx(c);
            }
            y += altoPx(r);
        }
        return true;
    }
    if (objeto == vista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        int codigo = codigoTecla(k);
        // A handler can set the code to 0 to swallow the key. Otherwise printable text also goes
        // through KeyPress, where 0 swallows it too, and keys not swallowed go on to the view.
        emit KeyDown(&codigo, mayusculas(k->modifiers()));
        if (codigo == 0)
            return true;
        if (!k->text().isEmpty() && k->text()[0].unicode() >= 32) {
            int ascii = k->text()[0].unicode();
            emit KeyPress(&ascii);
            if (ascii == 0)
                return true;
        }
        return false;
    }
    if (objeto == vista_->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(evento);
        // The release point is reported in twips relative to the grid, with button 1 for left, 2
        // for right and 4 for any other.
        const QPoint p = vista_->viewport()->mapTo(this, m->position().toPoint());
        const int boton = m->button() == Qt::LeftButton    ? 1
                          : m->button() == Qt::RightButton ? 2
                                                           : 4;
        emit MouseUp(boton, mayusculas(m->modifiers()), p.x() * double(Medidas::TwipsPorPixel),
                     p.y() * double(Medidas::TwipsPorPixel));
        return false;
    }
    // Keys in an editor go through the same steps, tagged with the store position of the cell
    // being edited.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(objeto)) {
        auto* k = static_cast<QKeyEvent*>(evento);
        int codigo = codigoTecla(k);
        emit KeyDownEdit(objeto->property("filaFlex").toInt(), objeto->property("colFlex").toInt(),
                         &codigo, mayusculas(k->modifiers()));
        if (codigo == 0)
            return true;
        if (!k->text().isEmpty() && k->text()[0].unicode() >= 32) {
            int ascii = k->text()[0].unicode();
            emit KeyPressEdit(objeto->property("filaFlex").toInt(),
                              objeto->property("colFlex").toInt(), &ascii);
            if (ascii == 0)
                return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
