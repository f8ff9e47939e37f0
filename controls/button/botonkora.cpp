/*
 * Implements a push button control that reports keyboard and mouse activity as signals and draws
 * its own caption, picture and bevel. State is split into persistent properties, reset by
 * reiniciar and restored through the property table, and transient press, hover and focus state,
 * cleared by reiniciarTransitorio. Whenever text, font, size, picture or bevel width changes,
 * disponer lays out the caption block and picture rectangles that paintEvent reads. A click fires
 * on a left release inside the widget, on space release, or on Return, the last two only while
 * muestraFoco_ is set.
 */
#include "botonkora.h"

#include "geometriaboton.h"
#include "paginasincampos.h"
#include "pintorkora.h"

#include "common/paginasestandar.h"
#include "module/registrocontroles.h"

#include "common/acercadekora.h"
#include "common/colorole.h"
#include "common/manejadorventana.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace TeclasVirtuales;

BotonKora::BotonKora(QWidget* parent) : QWidget(parent), NavegacionBoton(this) {
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking makes move events arrive without a button held, which the flat style needs to
    // light up under the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SeguidorFoco::iniciar();
    MnemonicosKora::registrar(this);
    // Sized before reiniciar so the first layout uses the default 75x25 rather than whatever size
    // the widget starts with.
    resize(75, 25);
    reiniciar();
}

// ---------------------------------------------------------------- lifecycle

void BotonKora::reiniciarTransitorio() {
    // Clears press and hover and recomputes the bevel margin and system colours; shared by
    // reiniciar and completarCarga, so a reload never keeps a stuck pressed look.
    pulsado_ = caliente_ = false;
    reiniciarNavegacion();
    margen_ = GeometriaBoton::margen(bevelWidth_);
    colores_ = DibujoKora::ColoresSistema::actuales();
}

void BotonKora::reiniciar() {
    bevelWidth_ = 2;
    estiloBoton_ = BtnNormal;
    muestraFoco_ = true;
    font3D_ = 0;
    posicionTexto_ = BtnTextoCentro;
    foreColorDisabled_ = ColorOle::sistema(ColorOle::TextoGris);
    multilinea_ = false;
    posicionPicture_ = BtnPicSegunTexto;
    teclaAccesoRapido_ = true;
    habilitarTodo();
    picture_ = QPixmap();
    // Without a picture its size is zero, so layout reserves no room for it.
    pictureWidth_ = pictureHeight_ = 0;
    backColor_ = ColorOle::sistema(ColorOle::CaraBoton);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    // A new control shows its name, as the container's display name did.
    caption_ = objectName();
    reiniciarTransitorio();
    disponer();
    update();
}

const TablaPropiedades<BotonKora>& BotonKora::tabla() {
    using T = TablaPropiedades<BotonKora>;
    // Stock properties first, then the control's own in their stored order. PosicionTexto is
    // exchanged twice, first with the default 4 and then with 2, so a control whose data lacks it
    // ends with 2.
    static const T t{
        {colorFondo<BotonKora>(),
         colorTexto<BotonKora>(),
         T::caption("Caption", &BotonKora::caption_),
         T::fuente([](const BotonKora&) { return QApplication::font(); }),
         T::habilitado(),
         T::valor("BevelWidth", &BotonKora::bevelWidth_, 2),
         T::valor("EstiloBoton", &BotonKora::estiloBoton_, int(BtnNormal)),
         T::valor("MuestraFoco", &BotonKora::muestraFoco_, true),
         T::valor("PosicionTexto", &BotonKora::posicionTexto_, int(BtnTextoAbajo)),
         T::valor("Font3D", &BotonKora::font3D_, 0),
         T::sistema("ForeColorDisabled", &BotonKora::foreColorDisabled_, ColorOle::TextoGris),
         T::valor("Multilinea", &BotonKora::multilinea_, false),
         T::valor("PosicionTexto", &BotonKora::posicionTexto_, int(BtnTextoCentro)),
         T::valor("TeclaAccesoRapido", &BotonKora::teclaAccesoRapido_, true),
         T::imagen("Picture", &BotonKora::picture_),
         T::valor("PictureWidth", &BotonKora::pictureWidth_, 20),
         T::valor("PictureHeight", &BotonKora::pictureHeight_, 20),
         T::valor("PosicionPicture", &BotonKora::posicionPicture_, int(BtnPicSegunTexto)),
         T::valor("HabilitarCursorAbajo", &BotonKora::habilitarCursorAbajo_, true),
         T::valor("HabilitarCursorArriba", &BotonKora::habilitarCursorArriba_, true),
         T::valor("HabilitarCursorIzda", &BotonKora::habilitarCursorIzda_, true),
         T::valor("HabilitarCursorDcha", &BotonKora::habilitarCursorDcha_, true),
         T::valor("HabilitarTab", &BotonKora::habilitarTab_, true)},
        {T::pagina<PaginaSinCampos>(), T::pagina<PaginaImagen>()}};
    return t;
}

void BotonKora::intercambiarPropiedades(BolsaPropiedades& b) {
    tabla().intercambiar(*this, b);
}

// Loaded values are run through the same ranges and wraps as the setters before layout is redone.
void BotonKora::completarCarga() {
    // Stored data is normalised as the setters would.
    bevelWidth_ = std::clamp(bevelWidth_, 0, 15);
    estiloBoton_ = std::clamp(estiloBoton_, 0, 1);
    setPosicionTexto(posicionTexto_);
    setPosicionPicture(posicionPicture_);
    // A stored picture size is dropped when no picture was loaded, so the table's default of 20x20
    // never reserves space for a missing picture.
    if (picture_.isNull())
        pictureWidth_ = pictureHeight_ = 0;
    reiniciarTransitorio();
    disponer();
    update();
}

// ---------------------------------------------------------------- properties

void BotonKora::setBevelWidth(int v) {
    bevelWidth_ = std::clamp(v, 0, 15);
    margen_ = GeometriaBoton::margen(bevelWidth_);
    disponer();
    update();
}
void BotonKora::setEstiloBoton(int v) {
    estiloBoton_ = std::clamp(v, 0, 1);
    update();
}
void BotonKora::setMuestraFoco(bool v) {
    muestraFoco_ = v;
    // Muestra foco only changes the drawing of the focus rectangle, so a repaint is needed only
    // while the button has focus.
    if (conFoco_)
        update();
}
void BotonKora::setFont3D(int v) {
    font3D_ = v;
    update();
}
void BotonKora::setPosicionTexto(int v) {
    // Wraps through 0..4: -1 becomes 4 and 5 becomes 0. Any negative value maps to 4 and anything
    // above 4 to 0.
    posicionTexto_ = v < 0 ? 4 : v > 4 ? 0 : v;
    disponer();
    update();
}
void BotonKora::setForeColorDisabled(uint v) {
    foreColorDisabled_ = v;
    // The disabled colour is only painted while the button is disabled, so otherwise no repaint is
    // needed.
    if (!isEnabled())
        update();
}
void BotonKora::setMultilinea(bool v) {
    multilinea_ = v;
    disponer();
    update();
}
void BotonKora::setPosicionPicture(int v) {
    // Wraps through 0..9 the same way: any negative value becomes 9 and anything above 9 becomes
    // 0.
    posicionPicture_ = v < 0 ? 9 : v > 9 ? 0 : v;
    disponer();
    update();
}
void BotonKora::setPictureHeight(int v) {
    // Ignored without a picture or for a non-positive size, so Picture must be set before
    // PictureHeight or PictureWidth.
    if (v <= 0 || picture_.isNull())
        return;
    pictureHeight_ = v;
    disponer();
    update();
}
void BotonKora::setPictureWidth(int v) {
    if (v <= 0 || picture_.isNull())
        return;
    pictureWidth_ = v;
    disponer();
    update();
}
// Setting a picture resets the stored size to the picture's logical size, overriding any earlier
// PictureWidth or PictureHeight.
void BotonKora::setPicture(const QPixmap& v) {
    picture_ = v;
    const QSize natural = v.isNull() ? QSize(0, 0) : v.deviceIndependentSize().toSize();
    pictureWidth_ = natural.width();
    pictureHeight_ = natural.height();
    disponer();
    update();
}
void BotonKora::setCaption(const QString& v) {
    caption_ = v;
    disponer();
    update();
}

// ---------------------------------------------------------------- methods

void BotonKora::DoClick() {
    emit Click();
}
void BotonKora::AboutBox() {
    AcercaDeKora::mostrar(QStringLiteral("BotonKora"));
}
void BotonKora::MoverFoco(bool adelante) {
    moverFoco(adelante);
}

void BotonKora::MostrarPaginasPropiedades() {
    mostrarPaginas();
}
QList<PaginaPropiedadesKora*> BotonKora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

// ---------------------------------------------------------------- keyboard

bool BotonKora::event(QEvent* e) {
    // Keys are offered to eventoTeclado first; only events it does not consume reach the normal
    // widget handling.
    return eventoTeclado(e) || QWidget::event(e);
}

// True when the key was consumed; false lets Qt move the focus for a Tab that passes.
bool BotonKora::teclaAbajo(QKeyEvent* k) {
    int codigo = deEvento(k);
    const short shift = estadoMayusculas(k->modifiers());
    const bool esTab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    // Returning false lets an Alt combination reach the container without any KeyDown.
    if (shift & BitAlt)
        return false; // access keys belong to the container
    if (!esTab) {
        short c = static_cast<short>(codigo);
        emit KeyDown(c, shift);
        // The code is read back after the signal, so a receiver that changes it steers which
        // branch below runs.
        codigo = c;
    }
    if (esTab) {
        // A Tab that passes lets Qt move the focus; otherwise it is reported as KeyDown with the
        // Tab code and consumed.
        if (tabPasa())
            return false;
        short c = VK_TAB;
        emit KeyDown(c, shift);
        return true;
    }
    if (flecha(codigo))
        return true;
    switch (codigo) {
    case VK_SPACE:
        // Auto-repeat and an already pressed state are ignored, so holding space presses the
        // button once, while caracter still reports every repeat.
        if (!k->isAutoRepeat() && !pulsado_ && muestraFoco_) {
            pulsado_ = caliente_ = true;
            update();
        }
        caracter(' ');
        return true;
    case VK_RETURN:
        // Return clicks immediately on press, while space clicks on release in teclaArriba.
        caracter(13);
        return true;
    default:
        break;
    }
    return restoDeTeclas(k, shift);
}

void BotonKora::caracter(int codigo) {
    // Code 13 is Return; the click happens before the KeyPress signal.
    if (codigo == 13 && muestraFoco_)
        emit Click();
    short c = static_cast<short>(codigo);
    emit KeyPress(c);
}

void BotonKora::teclaArriba(QKeyEvent* k) {
    if (k->isAutoRepeat())
        return;
    short codigo = static_cast<short>(deEvento(k));
    // Releasing space both restores the raised look and clicks.
    if (codigo == VK_SPACE && muestraFoco_) {
        pulsado_ = caliente_ = false;
        emit Click();
        update();
    }
    // A code of 0 means the key has no mapping, so no KeyUp is sent.
    if (codigo != 0)
        emit KeyUp(codigo, estadoMayusculas(k->modifiers()));
}

// ---------------------------------------------------------------- focus

void BotonKora::focusInEvent(QFocusEvent* e) {
    entrarFoco();
    if (muestraFoco_)
        update();
    QWidget::focusInEvent(e);
}

void BotonKora::focusOutEvent(QFocusEvent* e) {
    salirFoco();
    if (muestraFoco_)
        update();
    QWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------- mouse

void BotonKora::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return; // right and middle buttons are not the button's
    pulsado_ = caliente_ = true;
    update();
    const QPoint pt = e->position().toPoint();
    // The button argument is 1, the left button, since other buttons returned above.
    emit MouseDown(1, estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

void BotonKora::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click presses the button again.
    mousePressEvent(e);
}

void BotonKora::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // For a normal button, or any pressed one, hover follows the pointer: dragging out while
    // pressed draws the button raised, and a release outside gives no click.
    if (estiloBoton_ == BtnNormal || pulsado_) {
        const bool dentro = rect().contains(pt);
        if (dentro != caliente_) {
            caliente_ = dentro;
            update();
        }
    } else if (!caliente_) {
        // A flat button lights up under the pointer until the leave notice.
        caliente_ = true;
        update();
    }
    const short botones = botonesRaton(e->buttons());
    emit MouseMove(botones, estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

void BotonKora::leaveEvent(QEvent* e) {
    // Only a flat button that is not being held loses its highlight here; a held one keeps its
    // state until release.
    if (estiloBoton_ == BtnPlano && !pulsado_ && caliente_) {
        caliente_ = false;
        update();
    }
    QWidget::leaveEvent(e);
}

void BotonKora::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pt = e->position().toPoint();
    pulsado_ = caliente_ = false;
    update();
    emit MouseUp(1, estadoMayusculas(e->modifiers()), pt.x(), pt.y());
    // MouseUp is always sent for a left release, but Click only when the pointer is still inside.
    if (rect().contains(pt))
        emit Click();
}

void BotonKora::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    // The caption block is measured with the widget font, so a font change needs a fresh layout.
    if (e->type() == QEvent::FontChange)
        disponer();
    QWidget::changeEvent(e);
}

void BotonKora::resizeEvent(QResizeEvent* e) {
    disponer();
    QWidget::resizeEvent(e);
}

// ---------------------------------------------------------------- painting

void BotonKora::disponer() {
    // The text is laid out first in the width the picture and bevel leave free; that block's size
    // then feeds GeometriaBoton::calcular, which places both block and picture.
    const QFontMetrics fm(font());
    GeometriaBoton::Entrada g;
    g.control = size();
    g.bevelWidth = bevelWidth_;
    g.posicionTexto = posicionTexto_;
    g.posicionPicture = posicionPicture_;
    g.conPicture = !picture_.isNull();
    g.picture = QSize(pictureWidth_, pictureHeight_);
    bloque_ = DisposicionTexto::disponer(
        caption_, false, multilinea_, GeometriaBoton::anchoDisponible(g),
        [&fm](const QString& s) { return fm.horizontalAdvance(s); }, fm.height());
    g.bloque = QSize(bloque_.ancho, bloque_.alto);
    const GeometriaBoton::Resultado r = GeometriaBoton::calcular(g);
    rectBloque_ = r.bloque;
    rectPicture_ = r.picture;
}

void BotonKora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.fillRect(rect(), ColorOle::aColor(backColor_));
    // Pressed with the pointer inside draws the content one pixel down and right.
    const bool hundido = pulsado_ && caliente_;
    const int d = hundido ? 1 : 0;
    if (!picture_.isNull() && rectPicture_.isValid())
        p.drawPixmap(rectPicture_.translated(d, d), picture_);
    // Maps the text position to 0 for left, 2 for right and 1 for every other position, including
    // top and bottom.
    int alineacion = 1;
    if (posicionTexto_ == BtnTextoIzquierda)
        alineacion = 0;
    else if (posicionTexto_ == BtnTextoDerecha)
        alineacion = 2;
    PintorKora::dibujarBloque(p, bloque_, rectBloque_.translated(d, d), alineacion,
                              ColorOle::aColor(isEnabled() ? foreColor_ : foreColorDisabled_),
                              font3D_, colores_.brillo);
    // The bevel is drawn last so it frames the content already painted.
    dibujarBisel(p);
}

void BotonKora::dibujarBisel(QPainter& p) {
    const bool hundido = pulsado_ && caliente_;
    const bool planoEnReposo = estiloBoton_ == BtnPlano && !caliente_ && !pulsado_;
    const bool foco = conFoco_ && muestraFoco_;
    QRect r = rect();
    // A flat button at rest draws nothing around itself unless it has focus and muestraFoco_ is
    // set; then it draws the focus rectangle and bevel rings.
    if (planoEnReposo) {
        if (!foco)
            return;
        PintorKora::rectanguloFoco(p, r.adjusted(bevelWidth_ + 2, bevelWidth_ + 2,
                                                 -(bevelWidth_ + 2), -(bevelWidth_ + 2)));
        for (int i = 0; i < bevelWidth_; ++i)
            DibujoKora::anillo(p, r.adjusted(i, i, -i, -i), i == 0 ? colores_.brillo : colores_.luz,
                               colores_.sombra);
        return;
    }
    if (foco) {
        // With focus a black outer ring is drawn and the bevel shifts one pixel in, inside that
        // ring.
        DibujoKora::anillo(p, r, colores_.negro, colores_.negro);
        PintorKora::rectanguloFoco(p, r.adjusted(bevelWidth_ + 2, bevelWidth_ + 2,
                                                 -(bevelWidth_ + 2), -(bevelWidth_ + 2)));
        r.adjust(1, 1, -1, -1);
    }
    if (hundido) {
        // Pressed rings swap the highlight and shadow sides of the raised look.
        for (int i = 0; i < bevelWidth_; ++i)
            DibujoKora::anillo(p, r.adjusted(i, i, -i, -i), colores_.sombra,
                               i == 0 ? colores_.brillo : colores_.luz);
        return;
    }
    // A width of 0 draws no bevel; 1 draws a single ring; 2 or more draw an outer ring with a
    // black far side and lighter rings inside.
    if (bevelWidth_ == 1) {
        DibujoKora::anillo(p, r, colores_.brillo, colores_.sombra);
    } else if (bevelWidth_ >= 2) {
        DibujoKora::anillo(p, r, colores_.brillo, colores_.negro);
        for (int i = 1; i < bevelWidth_; ++i)
            DibujoKora::anillo(p, r.adjusted(i, i, -i, -i), colores_.luz, colores_.sombra);
    }
}

// The control's ProgID matches its registration here.
KORA_REGISTRAR_CONTROL("BOTONKORA.BotonKoraCtrl.1", BotonKora,
                       "{53A1F2A0-F7D5-4B84-ADF7-1B16395C67C6}", "KORA BOTON Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CBotonKORAPpgP", PaginaSinCampos,
                      "{A5335F99-351E-43DB-AF65-3123191F0B6D}", "KORA BOTON Property Page")
