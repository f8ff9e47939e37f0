/*
 * Implements what the check and option controls share: construction, the persisted property table,
 * setters that repaint, keyboard, mouse and focus handling, and painting. Subclasses supply
 * elegir, clicRaton, esOpcion and the three kind-specific property names. This code calls them for
 * Space and the access key, for a released click, and to pick the shape and size of the mark.
 * After a load, completarCarga normalises EspecialValor and rebuilds the transient state
 * (mnemonic, colours, navigation); reiniciar does the same after restoring defaults. paintEvent
 * recomputes the caption layout on every paint and stores rectTexto_ and rectMarca_.
 */
#include "casillakora.h"

#include "disposiciontexto.h"
#include "paginasincampos.h"
#include "pintorkora.h"

#include "common/paginasestandar.h"

#include "common/acercadekora.h"
#include "common/colorole.h"
#include "common/manejadorventana.h"
#include "common/navegacionkora.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace TeclasVirtuales;

namespace {
// This is the side of the square (or the circle's box) in pixels. The alignment arithmetic uses
// half of it, 13 / 2 = 6.
constexpr int LadoMarca = 13;

} // namespace

CasillaKora::CasillaKora(QWidget* parent) : QWidget(parent), NavegacionBoton(this) {
    // StrongFocus lets the control take focus by both Tab and click, which the focus signals and
    // the focus drawing depend on.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking makes MouseMove fire even when no button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SeguidorFoco::iniciar();
    MnemonicosKora::registrar(this);
    resize(100, 17);
}

// ---------------------------------------------------------------- lifecycle

void CasillaKora::reiniciarTransitorio() {
    // Clearing this stops a press that began before the reset from completing as a click on
    // release.
    ratonPulsado_ = false;
    reiniciarNavegacion();
    // caption_ can be written directly, by reiniciar or by the property table, without going
    // through setCaption, so the access key is recomputed here.
    mnemonico_ = DisposicionTexto::quitarAmpersand(caption_).caracter;
    // The colours are refreshed here and in changeEvent on a palette or style change.
    colores_ = DibujoKora::ColoresSistema::actuales();
}

// These values mirror the defaults in tabla(), except that the caption comes from objectName().
void CasillaKora::reiniciar() {
    backColorDisabled_ = ColorOle::sistema(ColorOle::CaraBoton);
    alinear_ = 0;
    colorFoco_ = 0xFFFFFFu;
    color_ = 0xFFFFFFu;
    font3D_ = 0;
    foreColorDisabled_ = ColorOle::sistema(ColorOle::TextoGris);
    hAlign_ = 1;
    vAlign_ = 1;
    habilitarTodo();
    habilitarEnter_ = true;
    especialTecla_ = 0;
    especialValor_.clear();
    caption_ = objectName();
    value_ = false;
    backColor_ = ColorOle::sistema(ColorOle::CaraBoton);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    // This must run after caption_ is assigned, so that the mnemonic matches the new caption.
    reiniciarTransitorio();
    update();
}

// The table is built once, on the first call, and shared by every instance of both subclasses.
const TablaPropiedades<CasillaKora>& CasillaKora::tabla() {
    using T = TablaPropiedades<CasillaKora>;
    // The three properties named after the kind (CheckAlign / OptionAlign ...).
    const auto deTipo = [](QString (CasillaKora::*nombre)() const, auto CasillaKora::*miembro,
                           auto porDefecto) {
        // The captured member-function pointer is called on the object at exchange time. Because
        // the call is virtual, each subclass stores the same member under its own property name.
        return T::propia([nombre, miembro, porDefecto](CasillaKora& c, BolsaPropiedades& b) {
            b.intercambiar((c.*nombre)(), c.*miembro, porDefecto);
        });
    };
    static const T t{
        {colorFondo<CasillaKora>(),
         colorTexto<CasillaKora>(),
         T::fuente([](const CasillaKora&) { return QApplication::font(); }),
         T::habilitado(),
         T::sistema("BackColorDisabled", &CasillaKora::backColorDisabled_, ColorOle::CaraBoton),
         deTipo(&CasillaKora::nombreAlineacion, &CasillaKora::alinear_, 0),
         T::valor("Value", &CasillaKora::value_, false),
         T::valor("HabilitarCursorAbajo", &CasillaKora::habilitarCursorAbajo_, true),
         T::valor("HabilitarCursorArriba", &CasillaKora::habilitarCursorArriba_, true),
         T::valor("HabilitarCursorIzda", &CasillaKora::habilitarCursorIzda_, true),
         T::valor("HabilitarCursorDcha", &CasillaKora::habilitarCursorDcha_, true),
         T::valor("HabilitarEnter", &CasillaKora::habilitarEnter_, true),
         T::valor("HabilitarTab", &CasillaKora::habilitarTab_, true),
         T::valor("Font3D", &CasillaKora::font3D_, 0),
         T::sistema("ForeColorDisabled", &CasillaKora::foreColorDisabled_, ColorOle::TextoGris),
         T::valor("HAlign", &CasillaKora::hAlign_, 1),
         T::valor("VAlign", &CasillaKora::vAlign_, 1),
         deTipo(&CasillaKora::nombreColorFoco, &CasillaKora::colorFoco_, 0xFFFFFFu),
         deTipo(&CasillaKora::nombreColor, &CasillaKora::color_, 0xFFFFFFu),
         T::caption("Caption", &CasillaKora::caption_),
         T::valor("EspecialTecla", &CasillaKora::especialTecla_, 0),
         T::valor("EspecialValor", &CasillaKora::especialValor_, QString())},
        {T::pagina<PaginaSinCampos>(), T::pagina<PaginaFuente>(), T::pagina<PaginaColores>()}};
    return t;
}

void CasillaKora::intercambiarPropiedades(BolsaPropiedades& b) {
    tabla().intercambiar(*this, b);
}

// The table writes into members directly, bypassing setEspecialValor, so the value is normalised
// here after a load.
void CasillaKora::completarCarga() {
    especialValor_ = NavegacionKora::normalizarEspecialValor(especialValor_);
    reiniciarTransitorio();
    update();
}

// ---------------------------------------------------------------- properties

void CasillaKora::setBackColorDisabled(uint v) {
    backColorDisabled_ = v;
    update();
}
void CasillaKora::setFont3D(int v) {
    font3D_ = v;
    update();
}
void CasillaKora::setForeColorDisabled(uint v) {
    foreColorDisabled_ = v;
    update();
}
void CasillaKora::setHAlign(int v) {
    hAlign_ = v;
    update();
}
void CasillaKora::setVAlign(int v) {
    vAlign_ = v;
    update();
}
// There is no repaint here, because paintEvent does not draw this value.
void CasillaKora::setEspecialValor(const QString& v) {
    especialValor_ = NavegacionKora::normalizarEspecialValor(v);
}
// The mnemonic is recomputed here; the caption layout itself is rebuilt on each paint.
void CasillaKora::setCaption(const QString& v) {
    caption_ = v;
    mnemonico_ = DisposicionTexto::quitarAmpersand(v).caracter;
    update();
}
void CasillaKora::setAlineacionMarca(int v) {
    alinear_ = v;
    update();
}
void CasillaKora::setColorFoco(uint v) {
    colorFoco_ = v;
    update();
}
void CasillaKora::setColorMarca(uint v) {
    color_ = v;
    update();
}

void CasillaKora::AboutBox() {
    AcercaDeKora::mostrar(esOpcion() ? QStringLiteral("OptionKORA") : QStringLiteral("CheckKORA"));
}
void CasillaKora::MoverFoco(bool adelante) {
    moverFoco(adelante);
}

void CasillaKora::MostrarPaginasPropiedades() {
    mostrarPaginas();
}
QList<PaginaPropiedadesKora*> CasillaKora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

// ---------------------------------------------------------------- keyboard

bool CasillaKora::event(QEvent* e) {
    // When eventoTeclado consumes the event, QWidget::event never sees it.
    return eventoTeclado(e) || QWidget::event(e);
}

void CasillaKora::teclaArriba(QKeyEvent* k) {
    // Auto-repeat releases are dropped, so KeyUp fires once for each physical release.
    if (k->isAutoRepeat())
        return;
    // A code of 0 from deEvento means there is no virtual key, and then no KeyUp is emitted.
    short codigo = static_cast<short>(deEvento(k));
    if (codigo != 0)
        emit KeyUp(codigo, estadoMayusculas(k->modifiers()));
}

void CasillaKora::caracter(int codigo) {
    // The handler gets a copy, so any change it makes to KeyAscii has no effect here.
    short c = static_cast<short>(codigo);
    emit KeyPress(c);
}

// The steps run in a fixed order: Alt, the special key, KeyDown, Tab, arrows, Enter and Space,
// then the rest. A true result means the key was consumed.
bool CasillaKora::teclaAbajo(QKeyEvent* k) {
    int codigo = deEvento(k);
    const short shift = estadoMayusculas(k->modifiers());
    const bool esTab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (shift & BitAlt)
        return false; // access keys belong to the container
    // 2. The special key does only its action.
    if (especialTecla_ > 0 && codigo == especialTecla_) {
        // With an empty EspecialValor the special key is still consumed, but it does nothing.
        if (!especialValor_.isEmpty()) {
            emit DisparaTeclaRapida(especialValor_);
            // Only the first character is sent, which is all that normalisation keeps.
            NavegacionKora::enviarAltLetra(this, especialValor_.at(0));
        }
        return true;
    }
    // 3. KeyDown, replaceable.
    if (!esTab) {
        // A handler may replace the code. For example, setting KeyCode to VK_RETURN makes the key
        // act as Enter in the switch below. Tab never emits KeyDown.
        short c = static_cast<short>(codigo);
        emit KeyDown(c, shift);
        codigo = c;
    }
    // 4. Tab.
    if (esTab)
        return !tabPasa();
    if (flecha(codigo))
        return true;
    switch (codigo) {
    case VK_RETURN:
        // With Enter disabled, the key is still consumed and does nothing.
        if (habilitarEnter_)
            MoverFoco(true);
        return true;
    case VK_SPACE:
        // Auto-repeat is ignored so that holding Space chooses only once.
        if (!k->isAutoRepeat())
            elegir();
        return true;
    default:
        break;
    }
    return restoDeTeclas(k, shift);
}

// ---------------------------------------------------------------- focus

void CasillaKora::focusInEvent(QFocusEvent* e) {
    // update() redraws the focus rectangle and the mark's focus colour, both of which depend on
    // conFoco_.
    entrarFoco();
    emit SetFocus();
    update();
    QWidget::focusInEvent(e);
}

void CasillaKora::focusOutEvent(QFocusEvent* e) {
    salirFoco();
    emit KillFocus();
    update();
    QWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------- mouse

void CasillaKora::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // Only a left press arms the click; other buttons only emit MouseDown.
    if (e->button() == Qt::LeftButton)
        ratonPulsado_ = true;
    emit MouseDown(botonesRaton(e->button()), estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

// A double click arrives in place of the second press, so routing it here keeps two fast clicks
// acting as two.
void CasillaKora::mouseDoubleClickEvent(QMouseEvent* e) {
    // Only the left button's double click counts, as a press.
    if (e->button() == Qt::LeftButton)
        mousePressEvent(e);
}

void CasillaKora::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit MouseMove(botonesRaton(e->buttons()), estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

void CasillaKora::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const short shift = estadoMayusculas(e->modifiers());
    if (e->button() == Qt::LeftButton) {
        // A click needs both the press and the release on this control. Dragging outside before
        // releasing cancels it.
        if (ratonPulsado_ && rect().contains(pt))
            clicRaton();
        ratonPulsado_ = false;
    }
    // MouseUp is emitted after clicRaton, so its handlers see whatever state clicRaton left.
    emit MouseUp(botonesRaton(e->button()), shift, pt.x(), pt.y());
}

void CasillaKora::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- painting

void CasillaKora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QRect r = rect();
    const bool habilitado = isEnabled();
    // When disabled, the control uses the separate disabled background and text colours.
    p.fillRect(r, ColorOle::aColor(habilitado ? backColor_ : backColorDisabled_));
    const QColor colorTexto = ColorOle::aColor(habilitado ? foreColor_ : foreColorDisabled_);

    // The text rectangle beside the mark.
    const int ancho = esOpcion() ? 19 : 20;
    // With alinear_ 1 the mark sits on the right and the text zone gives up ancho pixels on that
    // side. Otherwise it gives them up on the left. For example, a 100 × 17 check with alinear_ 0
    // gets a zone starting at x 20, 78 wide and 13 high.
    QRect zona = alinear_ == 1 ? r.adjusted(2, 2, -ancho, -2) : r.adjusted(ancho, 2, -2, -2);
    const QFontMetrics fm(font());
    const DisposicionTexto::Bloque b = DisposicionTexto::disponer(
        caption_, false, false, zona.width(),
        [&fm](const QString& s) { return fm.horizontalAdvance(s); }, fm.height());
    const int altoLinea = fm.height();
    int y = zona.top() + (zona.height() - altoLinea) / 2;
    if (vAlign_ == 0)
        y = altoLinea < 14 ? LadoMarca / 2 + 1 - altoLinea / 2 : zona.top();
    else if (vAlign_ == 2)
        y = altoLinea < 14 ? r.bottom() - 1 - LadoMarca / 2 - altoLinea / 2
                           : zona.bottom() + 1 - altoLinea;
    // When the caption is wider than the zone, x falls left of it; the clip below trims the
    // overflow.
    int x = zona.left() + (zona.width() - b.ancho) / 2;
    if (hAlign_ == 0)
        x = zona.left();
    else if (hAlign_ == 2)
        x = zona.right() + 1 - b.ancho;
    // The rectangle is one line high whatever the layout holds; the focus rectangle and
    // rectTexto() use it.
    rectTexto_ = QRect(x, y, b.ancho, altoLinea);
    p.save();
    // save/restore keeps this clip from cutting the focus rectangle and the mark drawn afterwards.
    p.setClipRect(zona.adjusted(-1, -1, 1, 1));
    PintorKora::dibujarBloque(p, b, rectTexto_, 0, colorTexto, font3D_, Qt::white);
    p.restore();
    // An empty caption gets no focus rectangle; focus then shows only through the mark's colour.
    if (conFoco_ && !caption_.isEmpty())
        PintorKora::rectanguloFoco(p, rectTexto_.adjusted(-2, 0, 2, 0));

    // The mark, on the caption's line.
    const int centroLinea = y + altoLinea / 2;
    // On a 100-wide control a right-side check starts at x 83 and an option at x 85; on the left
    // side both start at 1.
    const int xm = alinear_ == 1 ? r.right() + 1 - (esOpcion() ? 15 : 17) : 1;
    rectMarca_ = QRect(xm, centroLinea - LadoMarca / 2, LadoMarca, LadoMarca);
    dibujarMarca(p, rectMarca_);
}

// A sunken 13 × 13 box (or circle) whose inside takes CheckColor / CheckFocusColor, the colour
// of the focus state, with the check or the dot when Value is set.
void CasillaKora::dibujarMarca(QPainter& p, const QRect& r) {
    // The inside colour follows focus (conFoco_), not the Value.
    const QColor interior = ColorOle::aColor(conFoco_ ? colorFoco_ : color_);
    const QColor signo = ColorOle::aColor(isEnabled() ? foreColor_ : foreColorDisabled_);
    p.save();
    if (!esOpcion()) {
        // Antialiasing is off so that the two one-pixel rings fall exactly on pixels. The outer
        // ring uses shadow and highlight, the inner ring black and light, and the fill is inset 2.
        p.setRenderHint(QPainter::Antialiasing, false);
        DibujoKora::anillo(p, r, colores_.sombra, colores_.brillo);
        DibujoKora::anillo(p, r.adjusted(1, 1, -1, -1), colores_.negro, colores_.luz);
        p.fillRect(r.adjusted(2, 2, -2, -2), interior);
        if (value_) {
            p.setPen(QPen(signo, 1));
            // The tick, three pixels thick, as the system's check box draws it.
            for (int i = 0; i < 3; ++i) {
                // For a mark at (1, 2), i = 0 draws (4, 7) to (6, 9) to (10, 5); the two further
                // passes shift that one pixel down each.
                p.drawLine(r.left() + 3, r.top() + 5 + i, r.left() + 5, r.top() + 7 + i);
                p.drawLine(r.left() + 5, r.top() + 7 + i, r.left() + 9, r.top() + 3 + i);
            }
        }
    } else {
        p.setRenderHint(QPainter::Antialiasing, true);
        // A half-pixel inset centres the one-pixel pen on pixel centres, so the circle's edge
        // stays inside r.
        const QRectF c = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colores_.sombra, 1));
        p.setBrush(interior);
        p.drawEllipse(c);
        p.setPen(QPen(colores_.negro, 1));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree, so this draws the dark arc from 45° through
        // 180° of sweep to 225°, over the upper-left half.
        p.drawArc(c.adjusted(1, 1, -1, -1), 45 * 16, 180 * 16);
        if (value_) {
            p.setPen(Qt::NoPen);
            p.setBrush(signo);
            // An inset of 4 on a 13-pixel mark leaves a 5 × 5 dot in the centre.
            p.drawEllipse(QRectF(r).adjusted(4, 4, -4, -4));
        }
    }
    p.restore();
}
