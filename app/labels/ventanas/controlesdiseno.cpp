/*
 * Canvas and object controls of the label designer. LienzoEtiqueta is a white widget sized to the
 * label's millimetres times the zoom; it draws the grid, the border, the guides and the model's
 * objects, and hands mouse events to the form in millimetres. Lines and boxes (ControlTrazo) exist
 * only as drawings on the canvas. Texts, images and barcodes (ControlWidget subclasses) are child
 * widgets laid over their rectangle that take the mouse and forward it to the form. The canvas
 * still paints their content, while a text control paints only its caret and selection. Geometry
 * is kept in millimetres and turned into pixels through pxPorMm.
 */
#include "labels/ventanas/controlesdiseno.h"

#include "errorqvr.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/modelodiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "shell/accesibles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

// ---- The canvas ----

LienzoEtiqueta::LienzoEtiqueta(CreaEtiquetasCuadros* forma, QWidget* padre)
    : QWidget(padre), forma_(forma) {
    setObjectName(QStringLiteral("Picture2"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(true);
    // Reached with Tab as well: on the canvas Tab then goes through the objects (see the form).
    setFocusPolicy(Qt::StrongFocus);
    // The form names it after the selected object ("Campo Nombre, 4 por 3 milímetros").
    PapelAccesible(this, QAccessible::Canvas);
    setAccessibleName(QStringLiteral("Etiqueta"));
}

// Logical DPI divided by 25.4: at 96 dpi that is about 3.78 pixels per millimetre.
double LienzoEtiqueta::pxPorMmReal() const {
    return logicalDpiX() / 25.4;
}

double LienzoEtiqueta::pxPorMm() const {
    return pxPorMmReal() * zoom_;
}

// The zoom is clamped, then the widget is resized at the new scale; zoom 2 at 96 dpi gives about
// 7.56 pixels per millimetre.
void LienzoEtiqueta::ponerZoom(double zoom) {
    zoom_ = std::clamp(zoom, ZoomMinimo, ZoomMaximo);
    ponerTamano(tamano_.width(), tamano_.height());
}

// Each edge is rounded separately, and each side is at least 1 pixel, so an object with zero width
// or height still has a 1-pixel widget.
QRect LienzoEtiqueta::aPx(const QRectF& mm) const {
    const double k = pxPorMm();
    const int x = static_cast<int>(std::lround(mm.left() * k));
    const int y = static_cast<int>(std::lround(mm.top() * k));
    const int w = std::max(1, static_cast<int>(std::lround(mm.width() * k)));
    const int h = std::max(1, static_cast<int>(std::lround(mm.height() * k)));
    return QRect(x, y, w, h);
}

void LienzoEtiqueta::ponerTamano(double ancho, double alto) {
    // Negative sizes become 0, and the widget is never smaller than 1 by 1 pixel.
    tamano_ = QSizeF(std::max(0.0, ancho), std::max(0.0, alto));
    const double k = pxPorMm();
    resize(std::max(1, static_cast<int>(std::lround(tamano_.width() * k))),
           std::max(1, static_cast<int>(std::lround(tamano_.height() * k))));
    update();
}

void LienzoEtiqueta::ponerGuias(double margenIzda, double margenSup, bool visibles) {
    guiaX_ = margenIzda;
    guiaY_ = margenSup;
    guias_ = visibles;
    update();
}

void LienzoEtiqueta::ponerRejilla(bool visible) {
    rejilla_ = visible;
    update();
}

double LienzoEtiqueta::pasoRejilla() const {
    // The snap step, doubled until its points stand at least 3 pixels apart.
    double paso = 0.5;
    // At 96 dpi and zoom 1, a 0.5 mm step is about 1.9 pixels, so it doubles once to 1 mm (about
    // 3.8 pixels).
    while (paso * pxPorMm() < 3)
        paso *= 2;
    return paso;
}

void LienzoEtiqueta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double k = pxPorMm();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (rejilla_) {
        const double paso = pasoRejilla();
        QList<QPointF> puntos;
        // Points start one step in from the top-left, stop before the label's far edges, and are
        // rounded to whole pixels.
        for (double y = paso; y < tamano_.height(); y += paso)
            for (double x = paso; x < tamano_.width(); x += paso)
                puntos << QPointF(std::round(x * k), std::round(y * k));
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawPoints(puntos.constData(), static_cast<int>(puntos.size()));
    }
    // The label's border, 0.3 mm inside its right and bottom edges.
    p.setPen(Qt::black);
    const double der = (tamano_.width() - 0.3) * k, abajo = (tamano_.height() - 0.3) * k;
    p.drawLine(QPointF(der, 0), QPointF(der, abajo));
    p.drawLine(QPointF(0, abajo), QPointF(der, abajo));
    if (guias_) {
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        // The guides run across the whole widget, beyond the label's border.
        p.drawLine(QPointF(guiaX_ * k, 0), QPointF(guiaX_ * k, height()));
        p.drawLine(QPointF(0, guiaY_ * k), QPointF(width(), guiaY_ * k));
    }
    if (!modelo_)
        return;
    // Deleted objects, objects without a control and hidden controls are skipped in both passes.
    auto visible = [](const ClsObjEtiqueta& o) {
        return o.TipoObjeto() != ObjBorrado && o.eObjeto && o.eObjeto->visible();
    };
    // The families' colours first, all of them: a box never hides what another object draws.
    for (const ClsObjEtiqueta& o : modelo_->Objetos)
        if (const auto* w = dynamic_cast<const ControlWidget*>(o.eObjeto); w && visible(o))
            w->pintarFondo(p);
    // Then the objects as the record each one would be stored with, in the order a label prints
    // them, with the preview's smoothing.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < modelo_->Objetos.size(); ++i) {
        const ClsObjEtiqueta& o = modelo_->Objetos[i];
        if (!visible(o))
            continue;
        // Each control draws the record the model would store for index i, not what its widget
        // holds.
        if (const auto* t = dynamic_cast<const ControlTrazo*>(o.eObjeto))
            t->dibujar(p, modelo_->registro(i));
        else if (const auto* w = dynamic_cast<const ControlWidget*>(o.eObjeto))
            w->dibujar(p, modelo_->registro(i));
    }
}

void LienzoEtiqueta::mousePressEvent(QMouseEvent* e) {
    // Only a left press reaches the form, and its position is converted to millimetres.
    if (e->button() == Qt::LeftButton)
        forma_->pulsarLienzo(aMm(e->position()));
}

void LienzoEtiqueta::mouseMoveEvent(QMouseEvent* e) {
    // Every move is forwarded, together with whether the left button is held.
    forma_->moverLienzo(aMm(e->position()), e->buttons() & Qt::LeftButton);
}

void LienzoEtiqueta::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        forma_->soltarLienzo();
}

// ---- Handles ----

PivoteDiseno::PivoteDiseno(QWidget* padre) : QWidget(padre) {
    // Being transparent to the mouse, a handle never takes a click from the control beneath it; it
    // starts hidden.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PivoteDiseno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = palette().color(QPalette::Highlight);
    // An opaque handle is filled; otherwise it is a 1-pixel outline kept inside its rectangle.
    if (opaco)
        p.fillRect(rect(), c);
    else {
        p.setPen(c);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- Lines and boxes ----

void ControlTrazo::ponerRectangulo(const QRectF& r) {
    // A line or box has no widget, so storing the geometry and repainting the canvas is all that a
    // change needs.
    r_ = r;
    lienzo_->update();
}

void ControlTrazo::ponerLinea(const QLineF& l) {
    l_ = l;
    lienzo_->update();
}

void ControlTrazo::ocultar() {
    visible_ = false;
    lienzo_->update();
}

void ControlTrazo::mostrar() {
    visible_ = true;
    lienzo_->update();
}

void ControlTrazo::atributosCambiados() {
    lienzo_->update();
}

void ControlTrazo::dibujar(QPainter& p, const PosicionObjeto& r) const {
    const double k = lienzo_->pxPorMm();
    p.save();
    // Scaling by k lets DibujarObjeto work in millimetres from the canvas origin. The save and
    // restore keep the scale from carrying over to the next object.
    p.scale(k, k);
    DibujoEtiqueta::DibujarObjeto(p, QPointF(0, 0), r, {}, true);
    p.restore();
}

// ---- Widget controls ----

void ControlWidget::ponerRectangulo(const QRectF& r) {
    r_ = r;
    // The child widget follows the millimetre rectangle through aPx, which rounds it to pixels.
    w_->setGeometry(lienzo_->aPx(r));
    lienzo_->update();
}

void ControlWidget::ocultar() {
    w_->hide();
    lienzo_->update();
}

void ControlWidget::mostrar() {
    w_->show();
    lienzo_->update();
}

void ControlWidget::pintarFondo(QPainter& p) const {
    // Only controls with a family colour fill a background, painted over the widget's pixel
    // geometry.
    if (const std::optional<QRgb> color = colorFamilia())
        p.fillRect(w_->geometry(), QColor(*color));
}

void ControlWidget::dibujar(QPainter& p, const PosicionObjeto& r) const {
    const double k = lienzo_->pxPorMm();
    p.save();
    p.scale(k, k);
    DibujoEtiqueta::DibujarObjeto(p, QPointF(0, 0), r, contenido(), true);
    p.restore();
}

bool ControlWidget::raton(QMouseEvent* e) {
    // The event position is mapped from the control to the canvas and then to millimetres, so the
    // form gets the same units as it does from presses on the canvas.
    const QPointF enLienzo = lienzo_->aMm(w_->mapTo(lienzo_, e->position()));
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
            forma_->pulsarControl(this, enLienzo);
        return true; // a right press is swallowed
    case QEvent::MouseMove:
        if (e->buttons() & Qt::LeftButton)
            forma_->moverControl(enLienzo);
        return true;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton)
            forma_->soltarControl();
        return true;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton)
            forma_->dobleClicControl(this);
        return true;
    default:
        // Other event types return false.
        return false;
    }
}

ControlTexto::ControlTexto(int tipo, CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo)
    : QLineEdit(lienzo), ControlWidget(this, forma, lienzo), tipo_(tipo) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    // The longest text allowed depends on the object type.
    setMaxLength(Diseno::MaximoTexto(tipo));
    setCursor(Qt::ArrowCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(Diseno::ColorFamilia(tipo)));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    // Field boxes take no keys and show no caret.
    setReadOnly(tipo == ObjCampo);
    // The canvas under it shows the text.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    hide();
    // textEdited fires only on the user's edits, so setText in ponerTexto never reaches the form.
    // textChanged repaints the canvas in both cases.
    connect(this, &QLineEdit::textEdited, this, [this] { forma_->textoEditado(this); });
    connect(this, &QLineEdit::textChanged, lienzo, qOverload<>(&QWidget::update));
    // Moving the cursor or changing the selection repaints the control's own caret and highlight.
    connect(this, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
}

void ControlTexto::ponerTexto(const QString& t) {
    setText(t);
    // The cursor goes back to the start, so a long text shows its beginning.
    setCursorPosition(0);
}

void ControlTexto::ponerFuente(const QFont& f) {
    fuente_ = f;
    QFont v = f;
    v.setHintingPreference(QFont::PreferNoHinting);
    // Shown at the canvas's zoom; measured and stored at its true size.
    if (v.pointSizeF() > 0)
        v.setPointSizeF(v.pointSizeF() * lienzo_->zoom());
    setFont(v);
    lienzo_->update();
}

void ControlTexto::atributosCambiados() {
    static const Qt::Alignment alineaciones[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // alineacion 0 is left, 1 right and 2 centred; values outside that range are clamped to it.
    setAlignment(alineaciones[std::clamp(atributos.alineacion, 0, 2)] | Qt::AlignVCenter);
    lienzo_->update();
}

std::optional<QString> ControlTexto::muestra() const {
    if (tipo_ != ObjCampo)
        return std::nullopt;
    // Only field boxes ask the form for a sample value; other text controls show their own text.
    return forma_->muestraCampo(text());
}

DibujoEtiqueta::Contenido ControlTexto::contenido() const {
    return {muestra().value_or(text()), nullptr, nullptr};
}

std::optional<QRgb> ControlTexto::colorFamilia() const {
    return Diseno::ColorFamilia(tipo_);
}

void ControlTexto::paintEvent(QPaintEvent*) {
    // The canvas has drawn the text; an edited one shows where typing goes, measured as the
    // painter lays the text out (its font, its alignment in the box, no trailing blanks).
    if (isReadOnly() || !hasFocus())
        return;
    const QFont f =
        DibujoEtiqueta::FuenteCentesimas(fuente_.family(), fuente_.pointSizeF(), fuente_.bold(),
                                         fuente_.italic(), fuente_.underline());
    const QFontMetricsF fm(f);
    const QString t = text();
    qsizetype fin = t.size();
    // Trailing blanks are left out of the width used to align the text.
    while (fin > 0 && t[fin - 1].isSpace())
        --fin;
    const double k = lienzo_->pxPorMm();
    // avance gives the width of the first n characters in canvas pixels: the font metric divided
    // by 100, then times pxPorMm.
    auto avance = [&](qsizetype n) { return fm.horizontalAdvance(t.left(n)) / 100 * k; };
    double inicio = r_.left() * k;
    if (atributos.alineacion == 1)
        inicio = r_.right() * k - avance(fin);
    else if (atributos.alineacion == 2)
        inicio = (r_.left() + r_.width() / 2) * k - avance(fin) / 2;
    // The start is moved from canvas coordinates to the control's own coordinates.
    inicio -= geometry().x();
    QPainter p(this);
    if (hasSelectedText()) {
        const double a = inicio + avance(selectionStart());
        const double b = inicio + avance(selectionEnd());
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(90);
        p.fillRect(QRectF(a, 0, b - a, height()), c);
    }
    // Clamping keeps the caret inside the widget, even when the text overflows its box.
    const double x = std::clamp(std::round(inicio + avance(cursorPosition())), 0.0,
                                double(std::max(0, width() - 1)));
    p.setPen(Qt::black);
    p.drawLine(QPointF(x, 0), QPointF(x, height() - 1));
}

void ControlTexto::mousePressEvent(QMouseEvent* e) {
    // Focus is taken before the press is forwarded, so focusInEvent tells the form about the
    // control first.
    setFocus(Qt::MouseFocusReason);
    raton(e);
}

void ControlTexto::mouseMoveEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::mouseReleaseEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::mouseDoubleClickEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The form is told after QLineEdit has handled the focus change.
    forma_->controlConFoco(this);
}

void ControlTexto::keyPressEvent(QKeyEvent* e) {
    // The form's own keys (undo, redo, closing) pass on.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
        e->key() == Qt::Key_Escape) {
        // An ignored key event moves up to the parent widgets, where the form can handle it.
        e->ignore();
        return;
    }
    // A text on the canvas is an object first: the arrows move it, Supr removes it and Ctrl+D
    // duplicates it (the form does those); only typing and the erasing key edit its text.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        e->ignore();
        return;
    default:
        break;
    }
    // Ctrl and Alt keys are the form's (Ctrl+C, Alt+F ...), never a letter of the text.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        e->ignore();
        return;
    }
    // Only keys that passed every check above edit the text.
    QLineEdit::keyPressEvent(e);
}

ControlImagen::ControlImagen(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo,
                             const QString& carpeta)
    : QWidget(lienzo), ControlWidget(this, forma, lienzo), carpeta_(carpeta) {
    setCursor(Qt::ArrowCursor);
    hide();
}

void ControlImagen::ponerTexto(const QString& nombre) {
    nombre_ = nombre;
    imagen_ = QImage();
    ImagenLeida leida;
    // Starting as not-found means an invalid name reports that error without trying to load
    // anything.
    leida.error = NumError::ArchivoNoEncontrado;
    if (DibujoEtiqueta::NombreImagenValido(nombre))
        // The canvas never needs more than a screen's worth of the picture.
        leida =
            CargarImagenEtiqueta(RutaImagenEtiqueta(carpeta_, nombre.trimmed()), QSize(2000, 2000));
    imagen_ = leida.imagen;
    // An invalid r_ means the control has no size yet.
    if (!imagen_.isNull() && !r_.isValid())
        // A new image takes the picture's natural size.
        ponerRectangulo(QRectF(r_.topLeft(), leida.milimetros));
    // A missing image gets a 20 by 20 mm box if it has no size yet, and the form is told the name
    // and the error.
    if (imagen_.isNull()) {
        if (!r_.isValid())
            ponerRectangulo(QRectF(r_.topLeft(), QSizeF(20, 20)));
        forma_->imagenNoEncontrada(nombre, leida.error);
    }
    lienzo_->update();
}

ControlBarras::ControlBarras(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo)
    : QWidget(lienzo), ControlWidget(this, forma, lienzo) {
    setCursor(Qt::ArrowCursor);
    hide();
}

void ControlBarras::ponerTexto(const QString& t) {
    contenido_ = t;
    // The tooltip shows the content as entered, even while the canvas shows a sample.
    setToolTip(t);
    actualizarMuestra();
}

void ControlBarras::atributosCambiados() {
    codigo_.setStyle(atributos.formatoBarras);
    codigo_.setAlignment(atributos.alineacion);
    codigo_.setNivel(atributos.nivelBarras);
    codigo_.setTextoDebajo(atributos.textoBarras);
    actualizarMuestra();
}

void ControlBarras::actualizarMuestra() {
    codigo_.setStyle(atributos.formatoBarras);
    // A fixed text shows itself; a field or a variable shows what its name encodes, or a sample
    // the format accepts, since its real value comes at print time.
    codigo_.setCaption(contenido_);
    // The steps are: show the content; if the format cannot encode it and it is not fixed text,
    // show the format's sample; if that is still invalid, go back to the content. A field name the
    // format rejects shows the sample, while a rejected fixed text stays as typed.
    if (atributos.origenBarras != OrigenTexto && !codigo_.valido())
        codigo_.setCaption(CodigoBarras::Muestra(atributos.formatoBarras));
    if (!codigo_.valido())
        codigo_.setCaption(contenido_);
    lienzo_->update();
}

std::optional<QRgb> ControlBarras::colorFamilia() const {
    // A barcode takes the colour of its value's source: fixed text, a variable, or otherwise a
    // field.
    const int familia = atributos.origenBarras == OrigenTexto      ? ObjTexto
                        : atributos.origenBarras == OrigenVariable ? ObjVariable
                                                                   : ObjCampo;
    return Diseno::ColorFamilia(familia);
}
