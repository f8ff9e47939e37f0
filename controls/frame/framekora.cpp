/*
 * Implements FrameKora, a group frame that never takes focus and paints an etched rectangle with a
 * caption on one of its four edges. Its stored properties pass through one static
 * TablaPropiedades, which also builds the property page; after a load, completarCarga runs the
 * values through the setters so they are clamped and the widget's enabled state follows enabled_.
 * Painting rests on rectLinea and rectCaption, both derived from alineacionTexto_ (edge = value /
 * 3, place along it = value % 3), posicionTexto_ and the font metrics. Mouse events are forwarded
 * as signals carrying the button and shift codes from TeclasVirtuales.
 */
#include "framekora.h"

#include "button/paginasincampos.h"
#include "common/acercadekora.h"
#include "common/colorole.h"
#include "module/registrocontroles.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

FrameKora::FrameKora(QWidget* parent) : QWidget(parent) {
    // NoFocus also makes the accessibility layer report the frame as not focusable.
    setFocusPolicy(Qt::NoFocus);
    resize(150, 100);
    reiniciar();
}

void FrameKora::reiniciar() {
    alineacionTexto_ = 0;
    foreColorDisabled_ = ColorOle::sistema(ColorOle::TextoGris);
    font3D_ = 0;
    posicionTexto_ = FrmSobreBorde;
    // The caption defaults to the object name at the time of the call; from the constructor that
    // name is still empty.
    caption_ = objectName();
    backColor_ = ColorOle::sistema(ColorOle::CaraBoton);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    // Shadow and highlight colours are cached; changeEvent and completarCarga refresh them.
    colores_ = DibujoKora::ColoresSistema::actuales();
    // Going through setEnabledKora lets design mode override the Qt enabled state.
    setEnabledKora(true);
}

const TablaPropiedades<FrameKora>& FrameKora::tabla() {
    using T = TablaPropiedades<FrameKora>;
    // Built once on the first call and shared by every frame: each entry ties a stored name to a
    // member and its default, and the same table yields the property pages.
    static const T t{
        {colorFondo<FrameKora>(), colorTexto<FrameKora>(),
         T::fuente([](const FrameKora&) { return QApplication::font(); }),
         T::valor("AlineacionTexto", &FrameKora::alineacionTexto_, 0),
         T::valor("PosicionTexto", &FrameKora::posicionTexto_, int(FrmSobreBorde)),
         T::valor("Texto3D", &FrameKora::font3D_, 0),
         T::sistema("ForeColorDisabled", &FrameKora::foreColorDisabled_, ColorOle::TextoGris),
         T::caption("Caption", &FrameKora::caption_),
         // The stored state; the widget follows it in completarCarga().
         T::valor("Enabled", &FrameKora::enabled_, true)},
        {T::pagina<PaginaSinCampos>()}};
    return t;
}

void FrameKora::intercambiarPropiedades(BolsaPropiedades& b) {
    // Delegates to the table, so the stored names and defaults are exactly those listed in
    // tabla().
    tabla().intercambiar(*this, b);
}

void FrameKora::completarCarga() {
    // The loaded values only filled the fields; running them through the setters clamps them
    // (AlineacionTexto 14 becomes 0) and schedules a repaint.
    setAlineacionTexto(alineacionTexto_);
    setPosicionTexto(posicionTexto_);
    colores_ = DibujoKora::ColoresSistema::actuales();
    // The loaded Enabled only set enabled_; applying it now updates the widget, with design mode
    // still overriding it.
    setEnabledKora(enabled_);
}

void FrameKora::setAlineacionTexto(int v) {
    // 0..11 covers four edges times three places; any other value falls back to 0, the top edge at
    // its start.
    alineacionTexto_ = v < 0 || v > 11 ? 0 : v;
    update();
}
void FrameKora::setForeColorDisabled(uint v) {
    foreColorDisabled_ = v;
    update();
}
void FrameKora::setFont3D(int v) {
    font3D_ = v;
    update();
}
void FrameKora::setPosicionTexto(int v) {
    // 3 passes unchanged, while -1 or 4 become FrmSobreBorde.
    posicionTexto_ = v < 0 || v > 3 ? 1 : v;
    update();
}
void FrameKora::setCaption(const QString& v) {
    caption_ = v;
    update();
}
void FrameKora::setEnabledKora(bool v) {
    enabled_ = v;
    // In design mode the Qt widget stays enabled whatever Enabled says; enabled_ keeps the stored
    // value and still chooses the caption colour in paintEvent.
    setEnabled(modoDiseno_ ? true : v);
    update();
}
void FrameKora::setModoDiseno(bool v) {
    // Reapplying the stored value makes leaving design mode restore the real enabled state.
    modoDiseno_ = v;
    setEnabledKora(enabled_);
}

// Emits the same Click a left-button release gives, without any MouseDown or MouseUp.
void FrameKora::DoClick() {
    emit Click();
}
void FrameKora::Refresh() {
    // repaint() paints at once, unlike the update() the setters use.
    repaint();
}
void FrameKora::AboutBox() {
    AcercaDeKora::mostrar(QStringLiteral("FrameKora"));
}
void FrameKora::MostrarPaginasPropiedades() {
    mostrarPaginas();
}
QList<PaginaPropiedadesKora*> FrameKora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

// ---------------------------------------------------------------- mouse

void FrameKora::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // Press and release report only the button that changed (button()); a move reports every
    // button held (buttons()).
    emit MouseDown(TeclasVirtuales::botonesRaton(e->button()),
                   TeclasVirtuales::estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}
void FrameKora::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit MouseMove(TeclasVirtuales::botonesRaton(e->buttons()),
                   TeclasVirtuales::estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}
void FrameKora::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit MouseUp(TeclasVirtuales::botonesRaton(e->button()),
                 TeclasVirtuales::estadoMayusculas(e->modifiers()), pt.x(), pt.y());
    // Click follows MouseUp, and only for the left button.
    if (e->button() == Qt::LeftButton)
        emit Click();
}
void FrameKora::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}
void FrameKora::changeEvent(QEvent* e) {
    // Theme or style changes refresh the cached etch colours before the next paint.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- painting

QString FrameKora::captionMostrado() const {
    // One space on each side widens the box that is filled with background, so the line stops a
    // little short of the text; an empty caption stays empty and means no caption box at all.
    return caption_.isEmpty() ? QString() : QLatin1Char(' ') + caption_ + QLatin1Char(' ');
}

QRect FrameKora::rectLinea() const {
    // The shadow rectangle; the highlight one lies 1 pixel right and down of it.
    QRect r(0, 0, width() - 1, height() - 1);
    const QString texto = captionMostrado();
    if (texto.isEmpty())
        return r;
    const int alto = QFontMetrics(font()).height();
    // With FrmPosicionTexto 3, which names no member, the line goes through the caption as 1.
    const int dentro = posicionTexto_ == FrmFuera    ? alto + 4
                       : posicionTexto_ == FrmDentro ? 0
                                                     : alto / 2 + 1;
    // Only the side that carries the caption moves; the other three stay at the widget's edges.
    switch (borde()) {
    case 1:
        r.setBottom(r.bottom() - dentro);
        break;
    case 2:
        r.setLeft(r.left() + dentro);
        break;
    case 3:
        r.setRight(r.right() - dentro);
        break;
    default:
        r.setTop(r.top() + dentro);
        break;
    }
    return r;
}

QRect FrameKora::rectCaption() const {
    const QString texto = captionMostrado();
    if (texto.isEmpty())
        return {};
    const QFontMetrics fm(font());
    const int largo = fm.horizontalAdvance(texto);
    const int alto = fm.height();
    // E.g. 7 gives edge 2 (left) and place 1 (centre).
    const int lado = alineacionTexto_ % 3; // start, centre, end along the edge
    const bool vertical = borde() >= 2;
    const int extension = vertical ? height() : width();
    // On a 150-pixel-wide frame with a 40-pixel caption at place 2, inicio = 150 - 6 - 40 = 104.
    int inicio = lado == 0 ? 6 : lado == 1 ? (extension - largo) / 2 : extension - 6 - largo;
    // On the left edge the text reads upwards: its start is the bottom end.
    if (borde() == 2)
        inicio = lado == 0 ? extension - 6 - largo : lado == 1 ? (extension - largo) / 2 : 6;
    switch (borde()) {
    case 1:
        // The box sits 3 pixels in from its edge; on the left and right edges width and height
        // swap because the text is drawn rotated.
        return QRect(inicio, height() - 3 - alto, largo, alto);
    case 2:
        return QRect(3, inicio, alto, largo);
    case 3:
        return QRect(width() - 3 - alto, inicio, alto, largo);
    default:
        return QRect(inicio, 3, largo, alto);
    }
}

void FrameKora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fondo = ColorOle::aColor(backColor_);
    p.fillRect(rect(), fondo);
    const QRect linea = rectLinea();
    p.setPen(colores_.sombra);
    // The shadow rectangle shrunk by one at the right and bottom, then the highlight one shifted
    // by one, overlap to give the etched look.
    p.drawRect(linea.adjusted(0, 0, -1, -1));
    p.setPen(colores_.brillo);
    p.drawRect(linea.adjusted(1, 1, 0, 0));
    const QString texto = captionMostrado();
    if (texto.isEmpty())
        return;
    const QRect caja = rectCaption();
    // Filling the caption box with the background hides the part of the line that passes under the
    // text.
    p.fillRect(caja, fondo);
    p.setFont(font());
    const QFontMetrics fm(font());
    // Rotation is about the box corner: -90 from the bottom-left makes the text read upwards, 90
    // from the top-right downwards; restore() keeps this from affecting later painting.
    p.save();
    // Text coordinates: x along the caption, y across it.
    switch (borde()) {
    case 2:
        p.translate(caja.left(), caja.bottom() + 1);
        p.rotate(-90);
        break;
    case 3:
        p.translate(caja.right() + 1, caja.top());
        p.rotate(90);
        break;
    default:
        p.translate(caja.topLeft());
        break;
    }
    const int base = fm.ascent();
    // Font3D 1 draws a highlight copy 1 pixel down and right, 2 draws it 1 pixel up and left; any
    // other value draws the text alone.
    if (font3D_ == 1 || font3D_ == 2) {
        const int d = font3D_ == 1 ? 1 : -1;
        p.setPen(colores_.brillo);
        p.drawText(d, base + d, texto);
    }
    // The colour follows enabled_, not the widget's state, so a frame disabled in design mode
    // still shows the disabled colour.
    p.setPen(ColorOle::aColor(enabled_ ? foreColor_ : foreColorDisabled_));
    p.drawText(0, base, texto);
    p.restore();
}

// Adds the control and its property page to the library's table, under their ProgIDs and class
// ids, so RegistroControles lists them.
KORA_REGISTRAR_CONTROL("FRAMEKORA.FrameKoraCtrl.1", FrameKora,
                       "{BE3C9685-3EF3-417A-B4E7-77052BD0574C}", "KORA FRAME Control", 0x36991)
KORA_REGISTRAR_PAGINA("KORA_OCX.CFrameKORAPpgP", PaginaSinCampos,
                      "{2172B58D-6B6F-4353-9B18-7FEE3C52C513}", "KORA FRAME Property Page")
