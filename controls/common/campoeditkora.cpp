/*
 * Implements a single-line text field with an optional side button: configuration-file defaults,
 * the property table, keyboard filtering, focus tracking, the clipboard, painting and the mouse.
 * Keys reach event() and go through filtrarTeclaAbajo in a fixed order (quick key, special key,
 * KeyDown, Tab, Enter, Up/Down, field keys); the ones left become characters in procesarCaracter.
 * Text and selection come from textoMostrado() and seleccion(); edits go through editarCaracter,
 * borrarSeleccion and pegarTexto, and the ones that succeed end in marcarCambio. Each paint lays
 * out the button, the border and the text, and records the view offset and the caret rectangle
 * that posicionEn, the mouse handlers and the blink timer read afterwards.
 */
#include "campoeditkora.h"

#include "acercadekora.h"
#include "colorole.h"
#include "comunkora.h"
#include "errorqvr.h"
#include "manejadorventana.h"
#include "module/accesiblekora.h"
#include "navegacionkora.h"
#include "paginapropiedades.h"
#include "paginasestandar.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <utility>

using namespace TeclasVirtuales;

namespace {
using NavegacionKora::exigirTiempoEjecucion;

} // namespace

// Input methods are disabled so that every key goes through the filter below; mouse tracking lets
// ponerCursor switch cursors with no button held.
CampoEditKora::CampoEditKora(const QString& seccion, const ValoresConfiguracion& integrados,
                             bool leeSentido, QWidget* parent)
    : QWidget(parent), seccion_(seccion), integrados_(integrados), leeSentido_(leeSentido) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    // focusInEvent later asks SeguidorFoco for the widget that had the focus before, so it is
    // started before any focus can arrive.
    SeguidorFoco::iniciar();
    leerConfiguracion();
    colores_ = DibujoKora::ColoresSistema::actuales();
    connect(&parpadeo_, &QTimer::timeout, this, &CampoEditKora::parpadeo);
    // The starting height comes from the font and border settings, so the field never starts lower
    // than its text needs.
    resize(100, DibujoKora::altoNecesario(font(), efectoBorde_, estiloBorde_));
}

CampoEditKora::~CampoEditKora() = default;

void CampoEditKora::leerConfiguracion() {
    // reiniciarComunes and the load defaults of the file-keyed properties read the result, so this
    // must run before either of them.
    valoresConfiguracion_ = ConfiguracionKora::leer(seccion_, integrados_, leeSentido_);
}

// ---------------------------------------------------------------- lifecycle

void CampoEditKora::reiniciarComunes() {
    // File-keyed properties take the values from the last reading of the configuration; the rest
    // take fixed values.
    const ValoresConfiguracion& v = valoresConfiguracion_;
    alineacion_ = v.alineacion;
    // A field that does not read SentidoEdicion from the file keeps its built-in default.
    sentidoEdicion_ = leeSentido_ ? v.sentidoEdicion : integrados_.sentidoEdicion;
    efectoBorde_ = v.efectoBorde;
    estiloBorde_ = v.estiloBorde;
    careta_ = v.careta;
    caretaAncho_ = v.caretaAncho;
    habilitarEnter_ = v.habilitarEnter;
    habilitarTab_ = v.habilitarTab;
    habilitarCursorArriba_ = v.habilitarCursorArriba;
    habilitarCursorAbajo_ = v.habilitarCursorAbajo;
    backColorTexto_ = v.colorFondoTexto;
    backColorTextoDisabled_ = v.colorFondoTextoDisabled;
    foreColorDisabled_ = v.colorTextoDisabled;
    // The stock colours are the container's ambient ones, not the file's.
    backColor_ = ColorOle::sistema(ColorOle::CaraBoton);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    botonBusqueda_ = false;
    botonPicture_ = QPixmap();
    botonPosicion_ = KoraComun::Btn_Derecha;
    botonSeparacion_ = 0;
    botonSiempreVisible_ = false;
    botonTRapida_ = 0;
    botonWidth_ = 20;
    botonEscalarPicture_ = false;
    cursorTexto_ = KoraComun::CurTexto;
    cursorBoton_ = KoraComun::CurFlecha;
    focusSelect_ = true;
    readOnly_ = false;
    eolTab_ = false;
    especialTecla_ = 0;
    especialValor_.clear();
}

void CampoEditKora::reiniciarTransitorio() {
    // Clears runtime state that is never stored: the selection, the mark for an own Tab move, the
    // button's press tracking and the remembered focus neighbours; system colours are read again.
    seleccion() = SeleccionKora{};
    marcaTabPropio_ = false;
    botonVisiblePorTecla_ = false;
    botonPulsado_ = botonDentro_ = dobleClicBoton_ = arrastrando_ = false;
    focoAnterior_ = focoSiguiente_ = nullptr;
    focoAnteriorNum_ = focoSiguienteNum_ = 0;
    colores_ = DibujoKora::ColoresSistema::actuales();
}

// The order matters: the file is read again first, so the shared properties, the field's own
// properties and then the runtime state all start from the current file.
void CampoEditKora::reiniciar() {
    leerConfiguracion();
    reiniciarComunes();
    reiniciarPropiedadesCampo();
    reiniciarTransitorio();
    update();
}

// The file is read again before a load, so the load defaults of the file-keyed properties reflect
// it.
void CampoEditKora::prepararCarga() {
    leerConfiguracion();
}

// After the values come in from a bag, runtime state is cleared and trasCargar lets the field
// react to what was loaded.
void CampoEditKora::completarCarga() {
    reiniciarTransitorio();
    trasCargar();
    update();
}

const TablaPropiedades<CampoEditKora>& CampoEditKora::tabla() {
    using T = TablaPropiedades<CampoEditKora>;
    using C = CampoEditKora;
    // Keyed by the configuration file: always written, the file gives the load default.
    const auto delArchivo = [](const char* nombre, auto C::*miembro,
                               auto ValoresConfiguracion::*clave) {
        // The default is read from the instance's configuration when the exchange runs, not when
        // the table is built, so every control uses its own last reading of the file.
        return T::siempre(nombre, miembro,
                          [clave](const C& c) { return c.valoresConfiguracion_.*clave; });
    };
    // As a function-local static, the table is built on the first call and shared by every field:
    // the stored properties first, then the property pages.
    static const T t{
        {// Stock properties.
         colorFondo<C>(), colorTexto<C>(), T::habilitado(),
         T::fuente([](const C&) { return QApplication::font(); }),
         delArchivo("Alineacion", &C::alineacion_, &ValoresConfiguracion::alineacion),
         // The text field does not read it from the file: its built-in default stands.
         T::propia([](C& c, BolsaPropiedades& b) {
             // With leeSentido_, the value is always written and takes its load default from the
             // file; without it, the value is left out when it equals the built-in default.
             const QString n = QStringLiteral("SentidoEdicion");
             if (c.leeSentido_)
                 b.intercambiarSiempre(n, c.sentidoEdicion_,
                                       c.valoresConfiguracion_.sentidoEdicion);
             else
                 b.intercambiar(n, c.sentidoEdicion_, c.integrados_.sentidoEdicion);
         }),
         delArchivo("EfectoBorde", &C::efectoBorde_, &ValoresConfiguracion::efectoBorde),
         delArchivo("EstiloBorde", &C::estiloBorde_, &ValoresConfiguracion::estiloBorde),
         delArchivo("Careta", &C::careta_, &ValoresConfiguracion::careta),
         delArchivo("CaretaAncho", &C::caretaAncho_, &ValoresConfiguracion::caretaAncho),
         delArchivo("HabilitarEnter", &C::habilitarEnter_, &ValoresConfiguracion::habilitarEnter),
         delArchivo("HabilitarTab", &C::habilitarTab_, &ValoresConfiguracion::habilitarTab),
         delArchivo("HabilitarCursorArriba", &C::habilitarCursorArriba_,
                    &ValoresConfiguracion::habilitarCursorArriba),
         delArchivo("HabilitarCursorAbajo", &C::habilitarCursorAbajo_,
                    &ValoresConfiguracion::habilitarCursorAbajo),
         delArchivo("BackColorTexto", &C::backColorTexto_, &ValoresConfiguracion::colorFondoTexto),
         delArchivo("BackColorTextoDisabled", &C::backColorTextoDisabled_,
                    &ValoresConfiguracion::colorFondoTextoDisabled),
         delArchivo("ForeColorDisabled", &C::foreColorDisabled_,
                    &ValoresConfiguracion::colorTextoDisabled),
         // Fixed defaults.
         T::valor("BotonBusqueda", &C::botonBusqueda_, false),
         T::imagen("BotonPicture", &C::botonPicture_),
         T::valor("BotonPosicion", &C::botonPosicion_, 1),
         T::valor("BotonSeparacion", &C::botonSeparacion_, 0),
         T::valor("BotonSiempreVisible", &C::botonSiempreVisible_, false),
         T::valor("BotonTRapida", &C::botonTRapida_, 0),
         T::valor("BotonWidth", &C::botonWidth_, 20),
         T::valor("BotonEscalarPicture", &C::botonEscalarPicture_, false),
         T::valor("CursorTexto", &C::cursorTexto_, 1), T::valor("CursorBoton", &C::cursorBoton_, 0),
         T::valor("FocusSelect", &C::focusSelect_, true),
         T::valor("ReadOnly", &C::readOnly_, false), T::valor("EOLTab", &C::eolTab_, false),
         T::valor("EspecialTecla", &C::especialTecla_, 0), T::propia([](C& c, BolsaPropiedades& b) {
             // On load, the raw text goes back through setEspecialValor, so a stored value is
             // normalised in the same way as one set at runtime.
             b.intercambiar(QStringLiteral("EspecialValor"), c.especialValor_, QString());
             if (b.cargando())
                 c.setEspecialValor(c.especialValor_);
         })},
        {T::pagina<PaginaPersonalizar>(), T::pagina<PaginaFuente>(), T::pagina<PaginaColores>(),
         T::pagina<PaginaImagen>()}};
    return t;
}

void CampoEditKora::intercambiarPropiedades(BolsaPropiedades& b) {
    tabla().intercambiar(*this, b);
}

// ---------------------------------------------------------------- properties

void CampoEditKora::setAlineacion(int v) {
    // Out-of-range values are clamped, not rejected: 5 becomes 2 and -1 becomes 0.
    alineacion_ = std::clamp(v, 0, 2);
    update();
}
void CampoEditKora::setBackColorTexto(uint v) {
    backColorTexto_ = v;
    update();
}
void CampoEditKora::setBackColorTextoDisabled(uint v) {
    backColorTextoDisabled_ = v;
    update();
}
void CampoEditKora::setForeColorDisabled(uint v) {
    foreColorDisabled_ = v;
    update();
}
void CampoEditKora::setEstiloBorde(int v) {
    estiloBorde_ = std::clamp(v, 0, 1);
    update();
}
void CampoEditKora::setEfectoBorde(int v) {
    efectoBorde_ = std::clamp(v, 0, 2);
    update();
}
void CampoEditKora::setCareta(int v) {
    careta_ = std::clamp(v, 0, 1);
    update();
}
void CampoEditKora::setCaretaAncho(int v) {
    // Painting may narrow the custom caret further near the right edge of the text zone.
    caretaAncho_ = std::clamp(v, 1, 100);
    update();
}
// There is no repaint here: the cursor changes on the next mouse move, through ponerCursor.
void CampoEditKora::setCursorTexto(int v) {
    cursorTexto_ = v;
}
void CampoEditKora::setCursorBoton(int v) {
    cursorBoton_ = v;
}
void CampoEditKora::setSentidoEdicion(int v) {
    sentidoEdicion_ = std::clamp(v, 0, 1);
    update();
}

// Only at runtime; gives the number ManejadorVentana gave for the widget that had the focus before
// this field, or 0 when none was recorded.
int CampoEditKora::FocoAnterior() const {
    exigirTiempoEjecucion(modoDiseno_);
    return focoAnterior_ ? focoAnteriorNum_ : 0;
}
int CampoEditKora::FocoSiguiente() const {
    exigirTiempoEjecucion(modoDiseno_);
    return focoSiguiente_ ? focoSiguienteNum_ : 0;
}

void CampoEditKora::setEspecialValor(const QString& v) {
    especialValor_ = NavegacionKora::normalizarEspecialValor(v);
}

void CampoEditKora::setBotonBusqueda(bool v) {
    if (v == botonBusqueda_)
        return;
    botonBusqueda_ = v;
    // Showing or hiding the button grows or shrinks the control by the button width plus the gap,
    // so the text area keeps its width; e.g. width 20 and gap 4 add 24 pixels.
    const int d = botonWidth_ + botonSeparacion_;
    actualizarGeometriaAncho(v ? d : -d);
}
void CampoEditKora::setBotonPicture(const QPixmap& v) {
    botonPicture_ = v;
    update();
}
void CampoEditKora::setBotonEscalarPicture(bool v) {
    botonEscalarPicture_ = v;
    update();
}
void CampoEditKora::setBotonPosicion(int v) {
    botonPosicion_ = std::clamp(v, 0, 1);
    update();
}
void CampoEditKora::setBotonSeparacion(int v) {
    // A negative gap becomes 0, and only the difference from the old gap resizes the control; e.g.
    // going from 4 to 10 widens it by 6.
    v = std::max(v, 0);
    const int d = v - botonSeparacion_;
    botonSeparacion_ = v;
    // Without a button the gap takes no room, so the width stays.
    if (botonBusqueda_)
        actualizarGeometriaAncho(d);
    update();
}
void CampoEditKora::setBotonWidth(int v) {
    // The same rule as for the gap: with the button present, going from 20 to 30 widens the
    // control by 10.
    v = std::max(v, 0);
    const int d = v - botonWidth_;
    botonWidth_ = v;
    if (botonBusqueda_)
        actualizarGeometriaAncho(d);
    update();
}
void CampoEditKora::setBotonSiempreVisible(bool v) {
    botonSiempreVisible_ = v;
    update();
}

void CampoEditKora::actualizarGeometriaAncho(int diferencia) {
    // The width never drops below 1, even when a negative difference is larger than the width.
    if (diferencia != 0)
        resize(std::max(1, width() + diferencia), height());
    update();
}

// The selection accessors all refuse to work in design mode.
int CampoEditKora::SelStart() const {
    exigirTiempoEjecucion(modoDiseno_);
    return seleccion().SelInicio;
}
int CampoEditKora::SelLength() const {
    exigirTiempoEjecucion(modoDiseno_);
    return seleccion().longitud();
}
void CampoEditKora::setSelStart(int v) {
    exigirTiempoEjecucion(modoDiseno_);
    escribirSelStart(v);
    update();
}
void CampoEditKora::setSelLength(int v) {
    exigirTiempoEjecucion(modoDiseno_);
    escribirSelLength(v);
    update();
}
void CampoEditKora::escribirSelStart(int v) {
    const int largo = static_cast<int>(textoMostrado().size());
    // Setting the start collapses the selection at the clamped position, so any length set before
    // is lost.
    seleccion().colapsar(std::clamp(v, 0, largo));
}
void CampoEditKora::escribirSelLength(int v) {
    SeleccionKora& s = seleccion();
    const int largo = static_cast<int>(textoMostrado().size());
    const int inicio = s.SelInicio;
    // A negative length selects to the end; otherwise the end is clamped to the text, e.g. start 3
    // and length 10 on 5 characters select 3 to 5.
    const int fin = v < 0 ? largo : std::clamp(inicio + v, inicio, largo);
    s.seleccionar(inicio, fin);
}

void CampoEditKora::setModoDiseno(bool v) {
    modoDiseno_ = v;
    update();
}

// ---------------------------------------------------------------- methods

void CampoEditKora::OcultarBoton() {
    // Only the visibility from a key or a click is cleared; the button still shows while editing,
    // in design mode or with BotonSiempreVisible.
    botonVisiblePorTecla_ = false;
    update();
}

void CampoEditKora::AboutBox() {
    AcercaDeKora::mostrar(nombreControl());
}

void CampoEditKora::MoverFoco(bool adelante) {
    // The container's own tab order moves the focus; the mark lets the Tab through this
    // control's filter even with HabilitarTab false.
    NavegacionKora::moverFoco(this, adelante, marcaTabPropio_);
}

void CampoEditKora::MostrarPaginasPropiedades() {
    // The pages come from the same table that stores the properties, and the dialog runs modally
    // over the field's window.
    DialogoPropiedadesKora d(this, crearPaginas(nullptr), window());
    d.exec();
}

QList<PaginaPropiedadesKora*> CampoEditKora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

void CampoEditKora::accionEspecial() {
    // With no value set, nothing happens; otherwise DisparaTeclaRapida is raised and Alt is sent
    // with the value's first character.
    if (especialValor_.isEmpty())
        return;
    emit DisparaTeclaRapida(especialValor_);
    NavegacionKora::enviarAltLetra(this, especialValor_.at(0));
}

// ---------------------------------------------------------------- clipboard

QString CampoEditKora::textoSeleccionado() const {
    const SeleccionKora& s = seleccion();
    // Selection offsets index into textoMostrado(), so the text copied is the text as displayed.
    return textoMostrado().mid(s.SelInicio, s.longitud());
}

void CampoEditKora::copiar() {
    // With an empty selection the clipboard keeps its earlier content.
    if (!seleccion().haySeleccion())
        return;
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(textoSeleccionado());
}

void CampoEditKora::cortar() {
    if (!seleccion().haySeleccion())
        return;
    copiar();
    // A read-only field still copies but keeps its text; Change is raised only when the deletion
    // succeeded.
    if (!readOnly_ && borrarSeleccion())
        marcarCambio();
}

void CampoEditKora::pegar() {
    // Only text data is pasted, and Change is raised only when pegarTexto took it.
    if (readOnly_)
        return;
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    if (!m || !m->hasText())
        return;
    if (pegarTexto(m->text()))
        marcarCambio();
}

void CampoEditKora::marcarCambio() {
    // The accessibility announcement comes before Change is raised, and the repaint comes last.
    anunciarTexto();
    emit Change();
    update();
}

void CampoEditKora::anunciarTexto() {
    const QString ahora = textoMostrado();
    // Announces only when the displayed text differs from the last announcement, and keeps the new
    // text so repeated calls stay silent.
    if (ahora == anunciado_)
        return;
    const QString antes = std::exchange(anunciado_, ahora);
    AccesibleKora::anunciarTexto(this, antes, ahora);
}

void CampoEditKora::setReadOnly(bool v) {
    if (v == readOnly_)
        return;
    readOnly_ = v;
    // Assistive tools are told only when the value actually changes.
    AccesibleKora::anunciarSoloLectura(this, v);
}

// ---------------------------------------------------------------- keyboard

bool CampoEditKora::aceptaAtajo(const QKeyEvent* k) const {
    // The field keeps the keys it edits with, so that window shortcuts do not take them;
    // Alt combinations stay free for the access keys.
    if (k->modifiers() & Qt::AltModifier)
        return false;
    // Accepting a key here keeps it from firing as a shortcut elsewhere; the navigation and
    // editing keys are always kept.
    switch (k->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    // With Ctrl, only C, X and V are kept; any other Ctrl key stays free for the window's
    // shortcuts.
    if (k->modifiers() & Qt::ControlModifier)
        return k->key() == Qt::Key_C || k->key() == Qt::Key_X || k->key() == Qt::Key_V;
    // Any other key is kept when it types a printable character, e.g. 'a' but not F5.
    return !k->text().isEmpty() && k->text().at(0).isPrint();
}

bool CampoEditKora::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting ShortcutOverride makes the key arrive as a KeyPress here instead of triggering
        // a shortcut.
        if (aceptaAtajo(k)) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (filtrarTeclaAbajo(static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // deEvento gives the key's code as compared with the VK_ constants; keys with code 0 raise
        // no KeyUp.
        short codigo = static_cast<short>(deEvento(k));
        const bool flecha =
            codigo == VK_LEFT || codigo == VK_UP || codigo == VK_RIGHT || codigo == VK_DOWN;
        // Tab releases raise no KeyUp, just as Tab presses raise no KeyDown.
        if (codigo != 0 && codigo != VK_TAB)
            emit KeyUp(codigo, estadoMayusculas(k->modifiers()));
        // Arrow releases are consumed so the base widget does not act on them.
        if (flecha)
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

// Returning true from this hook makes the filter return false at once, so the key goes to
// QWidget::event without any of the steps below.
bool CampoEditKora::teclaPrevia(int, short) {
    return false;
}

bool CampoEditKora::filtrarTeclaAbajo(QKeyEvent* k) {
    // deEvento gives the key's code; original keeps it so that step 8 can tell a key the container
    // cancelled from one that never had a code.
    int codigo = deEvento(k);
    const int original = codigo;
    const short shift = estadoMayusculas(k->modifiers());
    if (teclaPrevia(codigo, shift))
        return false;
    // The quick key counts only while the side button exists and a nonzero key is set.
    const bool esRapida = botonBusqueda_ && botonTRapida_ != 0 && codigo == botonTRapida_;
    // With Alt held, the only step taken is the quick key; every other Alt combination goes on
    // unhandled.
    if (shift & BitAlt) {
        // A system key: only the quick key acts; the rest is for the access keys.
        if (esRapida) {
            botonVisiblePorTecla_ = true;
            update();
            emit ButtonClick();
            return true;
        }
        return false;
    }
    // 1. Quick key of the side button.
    if (esRapida) {
        botonVisiblePorTecla_ = true;
        update();
        emit ButtonClick();
        // consumeTeclaRapida decides whether the quick key stops here or also goes through the
        // steps below.
        if (consumeTeclaRapida())
            return true;
    }
    // 2. Special key.
    if (especialTecla_ > 0 && codigo == especialTecla_) {
        accionEspecial();
        if (consumeTeclaEspecial())
            return true;
    }
    // 3. KeyDown; the container may replace the key.
    if (codigo != VK_TAB) {
        // A KeyDown handler may change c, to another key or to 0.
        short c = static_cast<short>(codigo);
        emit KeyDown(c, shift);
        // A key whose code the handler set to 0 is swallowed at step 8, unless it had no code to
        // begin with.
        codigo = c;
    }
    // 4. Tab.
    if (codigo == VK_TAB) {
        // tabPasa decides from HabilitarTab and the mark for an own move; a Tab it stops is
        // swallowed.
        if (!NavegacionKora::tabPasa(habilitarTab_, marcaTabPropio_))
            return true;
        // A real Tab or Backtab is left to the container's order; a key that KeyDown turned into a
        // Tab moves the focus here, backwards with Shift.
        const bool esTab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (esTab)
            return false; // the container's tab order moves the focus
        focusNextPrevChild(!(shift & BitShift));
        return true;
    }
    // 5. Enter.
    if (codigo == VK_RETURN) {
        // Enter is always consumed, and it moves the focus forward only with HabilitarEnter.
        if (habilitarEnter_)
            MoverFoco(true);
        return true;
    }
    // 6. Up and Down.
    if (codigo == VK_UP) {
        // Up and Down are always consumed, so they never move the caret; each moves the focus only
        // when its own property enables it.
        if (habilitarCursorArriba_)
            MoverFoco(false);
        return true;
    }
    if (codigo == VK_DOWN) {
        if (habilitarCursorAbajo_)
            MoverFoco(true);
        return true;
    }
    // 7. The field's own keys.
    if (teclaCampo(codigo, shift))
        return true;
    // 8. Cancelled by the container (a key without a code of its own goes on to its character).
    if (codigo == 0 && original != 0)
        return true;
    // The character of the key.
    int caracter = 0;
    // Ctrl+A to Ctrl+Z give control codes 1 to 26, e.g. Ctrl+C gives 3; Backspace and Escape give
    // 8 and 27, and other keys give their first character from the space upward.
    if ((shift & BitCtrl) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
        caracter = k->key() - Qt::Key_A + 1;
    else if (k->key() == Qt::Key_Backspace)
        caracter = 8;
    else if (k->key() == Qt::Key_Escape)
        caracter = 27;
    else if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32)
        caracter = k->text().at(0).unicode();
    // Keys with no character, such as function keys, go on to the base widget.
    if (caracter == 0)
        return false;
    // Escape goes through KeyPress like any character before the return below lets it go on.
    procesarCaracter(caracter);
    // Escape is no character of any field: after KeyPress it goes on, so that the form's
    // cancel button still answers it.
    return caracter != 27;
}

void CampoEditKora::procesarCaracter(int codigo) {
    // A KeyPress handler may replace the character, and setting it to 0 cancels it.
    short c = static_cast<short>(codigo);
    emit KeyPress(c);
    if (c == 0)
        return;
    // Codes 3, 24 and 22 come from Ctrl+C, Ctrl+X and Ctrl+V; they act only when the clipboard is
    // enabled, and they never reach editarCaracter.
    if (c == 3 || c == 24 || c == 22) {
        if (!portapapelesHabilitado())
            return;
        if (c == 3)
            copiar();
        else if (c == 24)
            cortar();
        else
            pegar();
        return;
    }
    if (editarCaracter(static_cast<unsigned short>(c)))
        marcarCambio();
    // With EOLTab, fullness is checked after every character, even one that editarCaracter
    // refused, and a full field moves the focus on.
    if (eolTab_ && campoLleno())
        MoverFoco(true);
}

void CampoEditKora::moverCaretA(int pos, bool extender) {
    SeleccionKora& s = seleccion();
    if (extender)
        s.extenderA(pos);
    else
        s.colapsar(pos);
    // The caret is turned on at once, so it stays visible after a move even if the blink had it
    // off.
    caretEncendido_ = true;
    update();
}

bool CampoEditKora::teclaCampo(int codigo, short shift) {
    const SeleccionKora& s = seleccion();
    const int largo = static_cast<int>(textoMostrado().size());
    const bool conShift = shift & BitShift;
    switch (codigo) {
    case VK_HOME:
        moverCaretA(0, conShift);
        return true;
    case VK_END:
        moverCaretA(largo, conShift);
        return true;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool izquierda = codigo == VK_LEFT;
        int pos = s.caret();
        // Without Shift, an arrow first goes to the edge of the selection and then one step
        // further; e.g. a selection of 2..5 and Right give 6, clamped to the length.
        if (!conShift && s.haySeleccion())
            pos = izquierda ? s.SelInicio : s.SelFin;
        pos = std::clamp(pos + (izquierda ? -1 : 1), 0, largo);
        moverCaretA(pos, conShift);
        return true;
    }
    // Page keys are swallowed with no action.
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    case VK_INSERT:
        // The clipboard keys obey CopyPaste like Ctrl+C, Ctrl+X and Ctrl+V.
        if (!portapapelesHabilitado())
            return true;
        // Shift+Insert pastes and Ctrl+Insert copies; a plain Insert is swallowed.
        if (conShift)
            pegar();
        else if (shift & BitCtrl)
            copiar();
        return true;
    case VK_DELETE:
        // Shift+Delete cuts; a plain Delete goes through editarCaracter with CodigoSuprimir, so it
        // edits the way typed characters do.
        if (conShift) {
            if (portapapelesHabilitado())
                cortar();
        } else if (editarCaracter(CodigoSuprimir))
            marcarCambio();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- focus

void CampoEditKora::alRecibirFoco() {
    SeleccionKora& s = seleccion();
    const int largo = static_cast<int>(textoMostrado().size());
    // With FocusSelect and some text, everything is selected; otherwise the caret collapses to the
    // old start, clamped in case the text got shorter.
    if (focusSelect_ && largo > 0)
        s.seleccionar(0, largo);
    else
        s.colapsar(std::min(s.SelInicio, largo));
}

void CampoEditKora::focusInEvent(QFocusEvent* e) {
    QWidget* antes = SeguidorFoco::anterior();
    // Keeps the previous focus owner and its number for FocoAnterior; a refocus of this same field
    // records none.
    focoAnterior_ = antes == this ? nullptr : antes;
    focoAnteriorNum_ = ManejadorVentana::de(focoAnterior_);
    enEdicion_ = true;
    botonVisiblePorTecla_ = false;
    alRecibirFoco();
    anunciarTexto();
    caretEncendido_ = true;
    // The caret toggles every half flash period, so a full on/off cycle lasts one period; a period
    // of 0 or less means no blinking.
    const int t = QGuiApplication::styleHints()->cursorFlashTime();
    if (t > 0)
        parpadeo_.start(t / 2);
    update();
    QWidget::focusInEvent(e);
}

void CampoEditKora::focusOutEvent(QFocusEvent* e) {
    // A field that keeps the focus (its handler refused to let it go) sends the focus back, and
    // the field that was about to get it then receives a focus-out without ever having had it:
    // nothing of this field was being edited, so there is nothing to finish.
    if (!enEdicion_) {
        QWidget::focusOutEvent(e);
        return;
    }
    // The widget that gets the focus is kept for FocoSiguiente; the field itself, or its parent
    // when focoSiguienteCeroSiPadre_ is set, counts as none.
    QWidget* nuevo = QApplication::focusWidget();
    if (nuevo == this || (focoSiguienteCeroSiPadre_ && nuevo == parentWidget()))
        nuevo = nullptr;
    focoSiguiente_ = nuevo;
    focoSiguienteNum_ = ManejadorVentana::de(nuevo);
    // antesDePerderFoco is asked before the editing state is cleared; when it refuses, the field
    // takes the focus back instead of calling alPerderFoco.
    const bool sale = antesDePerderFoco();
    enEdicion_ = false;
    parpadeo_.stop();
    // Clearing caretRect_ keeps the blink from repainting a stale caret area after the focus has
    // left.
    caretRect_ = QRect();
    arrastrando_ = false;
    if (sale)
        alPerderFoco();
    else
        setFocus(Qt::OtherFocusReason);
    anunciarTexto();
    update();
    QWidget::focusOutEvent(e);
}

void CampoEditKora::parpadeo() {
    caretEncendido_ = !caretEncendido_;
    // Repaints only the caret area, grown by one pixel on each side.
    update(caretRect_.adjusted(-1, -1, 1, 1));
}

void CampoEditKora::changeEvent(QEvent* e) {
    // colores_ caches the system colours and is refreshed only on palette or style changes.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- painting

bool CampoEditKora::botonVisible() const {
    // The button shows only when it exists and one of these holds: editing, always visible, shown
    // by a key or a click, or design mode.
    return botonBusqueda_ &&
           (enEdicion_ || botonSiempreVisible_ || botonVisiblePorTecla_ || modoDiseno_);
}

int CampoEditKora::anchoLetraH() const {
    return QFontMetrics(font()).horizontalAdvance(QLatin1Char('H'));
}

QSize CampoEditKora::sizeHint() const {
    // Keeps the current width (100 when it is 0) and asks for the height the font and border need.
    return QSize(width() > 0 ? width() : 100,
                 DibujoKora::altoNecesario(font(), efectoBorde_, estiloBorde_));
}

void CampoEditKora::paintEvent(QPaintEvent*) {
    if (!isVisible())
        return;
    // The height check runs on every paint, so a font change that needs more room grows the field.
    const int alto = DibujoKora::altoNecesario(font(), efectoBorde_, estiloBorde_);
    if (height() < alto) {
        // Too low for the font: grow, and the next paint draws.
        resize(width(), alto);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    QRect borde = rect();
    zonaBoton_ = QRect();
    if (botonBusqueda_) {
        // The button and its gap take parte pixels from one side; e.g. width 120, button 20 and
        // gap 4 on the right give a border over x 0..95, the gap over 96..99 and the button over
        // 100..119.
        const int parte = botonWidth_ + botonSeparacion_;
        QRect hueco;
        if (botonPosicion_ == KoraComun::Btn_Izquierda) {
            zonaBoton_ = QRect(0, 0, botonWidth_, height());
            hueco = QRect(botonWidth_, 0, botonSeparacion_, height());
            borde.setLeft(parte);
        } else {
            zonaBoton_ = QRect(width() - botonWidth_, 0, botonWidth_, height());
            hueco = QRect(width() - parte, 0, botonSeparacion_, height());
            borde.setRight(width() - parte - 1);
        }
        if (hueco.width() > 0)
            p.fillRect(hueco, ColorOle::aColor(backColor_));
        // A hidden button's area is filled with the back colour, so it reads as blank, and the
        // text border still starts after it.
        if (botonVisible())
            DibujoKora::dibujarBoton(p, this, zonaBoton_, botonPulsado_ && botonDentro_,
                                     botonPicture_, botonEscalarPicture_);
        else
            p.fillRect(zonaBoton_, ColorOle::aColor(backColor_));
    }
    // dibujarBorde gives the inner area, which becomes the text zone used for clipping and for
    // mouse hit tests.
    zonaTexto_ = DibujoKora::dibujarBorde(p, borde, efectoBorde_, estiloBorde_, colores_);
    // Reset before drawing the text so that a paint without editing leaves no caret; the editable
    // branch of dibujarTextoEstandar sets it again.
    caretRect_ = QRect();
    p.save();
    p.setClipRect(zonaTexto_);
    dibujarTexto(p, zonaTexto_);
    p.restore();
    if (enEdicion_ && caretEncendido_ && caretRect_.isValid()) {
        // Difference mode with white inverts the pixels under the caret, so it shows on any
        // background.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(caretRect_, Qt::white);
    }
}

void CampoEditKora::dibujarTexto(QPainter& p, const QRect& zona) {
    dibujarTextoEstandar(p, zona, textoMostrado());
}

void CampoEditKora::dibujarTextoEstandar(QPainter& p, const QRect& zona, const QString& cadena,
                                         int primero, const QString& relleno) {
    const QFontMetrics fm(p.font());
    // primero is the index in the full text of cadena's first character; this call stores it,
    // cadena and vistaX_ so that posicionEn can map a click back to an index.
    vistaPrimero_ = primero;
    vistaCadena_ = cadena;
    // When disabled or not being edited, the text is drawn aligned and inset 2 pixels, in colours
    // chosen by the enabled state, with no selection and no caret.
    if (!isEnabled() || !enEdicion_) {
        p.fillRect(zona, ColorOle::aColor(isEnabled() ? backColorTexto_ : backColorTextoDisabled_));
        p.setPen(ColorOle::aColor(isEnabled() ? foreColor_ : foreColorDisabled_));
        const Qt::Alignment al = alineacion_ == KoraComun::AlCentro    ? Qt::AlignHCenter
                                 : alineacion_ == KoraComun::AlDerecha ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        const QRect r = zona.adjusted(2, 0, -2, 0);
        p.drawText(r, al | Qt::AlignVCenter | Qt::TextSingleLine, cadena);
        const int ancho = fm.horizontalAdvance(cadena);
        vistaDerecha_ = false;
        // vistaX_ repeats drawText's alignment, so clicks map onto the text as drawn; e.g.
        // 40-pixel text centred in 100 pixels starts at left+30.
        vistaX_ = al == Qt::AlignHCenter ? r.left() + (r.width() - ancho) / 2
                  : al == Qt::AlignRight ? r.right() + 1 - ancho
                                         : r.left();
        return;
    }
    p.fillRect(zona, ColorOle::aColor(backColorTexto_));
    const QColor texto = ColorOle::aColor(foreColor_);
    const int ancho = fm.horizontalAdvance(cadena);
    // Editing ignores Alineacion: the text starts 1 pixel inside the left edge, or in
    // right-to-left editing ends 2 pixels before the right edge.
    const bool derecha = sentidoEdicion_ == KoraComun::Dcha_a_Izda;
    const int izquierda = zona.left() + 1;
    const int borde = zona.right() + 1 - 2;
    int x = derecha ? borde - ancho : izquierda;
    vistaDerecha_ = derecha;
    vistaDerechaX_ = borde;
    vistaX_ = x;
    const SeleccionKora& s = seleccion();
    // The selection bounds are shifted by primero into cadena's indices before the highlighted
    // span is painted.
    DibujoKora::dibujarTramos(p, zona, x, cadena, s.SelInicio - primero, s.SelFin - primero, texto,
                              ColorOle::colorSistema(ColorOle::Resaltado),
                              ColorOle::colorSistema(ColorOle::TextoResaltado));
    if (!relleno.isEmpty()) {
        p.setPen(texto);
        const int anchoRelleno = fm.horizontalAdvance(relleno);
        // relleno is drawn after the text, or before it in right-to-left editing.
        const int xr = derecha ? x - anchoRelleno : x + ancho;
        p.drawText(QRect(xr, zona.top(), anchoRelleno + 1, zona.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, relleno);
    }
    // The caret.
    const int posCaret = std::clamp(s.caret() - primero, 0, static_cast<int>(cadena.size()));
    int anchoCaret = careta_ == KoraComun::CPersonalizada ? caretaAncho_ : 2;
    // In right-to-left editing, the caret's x is measured back from the right end by the width of
    // the text after the caret.
    int xc = derecha ? borde - fm.horizontalAdvance(cadena.mid(posCaret))
                     : izquierda + fm.horizontalAdvance(cadena.left(posCaret));
    // The caret is at least 1 pixel wide and overhangs the zone by at most 2 pixels; e.g. a custom
    // width of 6 with xc 2 pixels before the zone's end is cut to 4.
    anchoCaret = std::max(1, std::min(anchoCaret, zona.right() + 1 + 2 - xc));
    const int altoCaret = fm.height();
    // The caret is as tall as a line of text and centred vertically in the zone.
    caretRect_ = QRect(xc, zona.top() + (zona.height() - altoCaret) / 2, anchoCaret, altoCaret);
}

int CampoEditKora::posicionEn(const QPoint& punto) const {
    const QFontMetrics fm(font());
    int pos;
    // Uses the view the last paint recorded; in right-to-left editing the click's distance from
    // the right end becomes a distance from the text's left end first.
    if (vistaDerecha_) {
        // Measured from the right edge.
        const int desdeDerecha = vistaDerechaX_ - punto.x();
        const int ancho = fm.horizontalAdvance(vistaCadena_);
        pos = DibujoKora::posicionMasCercana(fm, vistaCadena_, ancho - desdeDerecha);
    } else {
        pos = DibujoKora::posicionMasCercana(fm, vistaCadena_, punto.x() - vistaX_);
    }
    // The index inside the shown string is shifted back by primero and clamped to the whole
    // displayed text.
    return std::clamp(pos + vistaPrimero_, 0, static_cast<int>(textoMostrado().size()));
}

// ---------------------------------------------------------------- mouse

void CampoEditKora::ponerCursor(const QPoint& p) {
    // The button cursor applies only while the button is drawn; a hidden button's area shows the
    // text cursor.
    if (zonaBoton_.contains(p) && botonVisible())
        setCursor(DibujoKora::cursor(cursorBoton_));
    else
        setCursor(DibujoKora::cursor(cursorTexto_));
}

void CampoEditKora::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const short shift = estadoMayusculas(e->modifiers());
    if (e->button() == Qt::LeftButton) {
        if (botonBusqueda_ && zonaBoton_.contains(pt)) {
            // The button reacts only when the field has the focus or the button is always visible;
            // a press on a hidden button does nothing.
            if (hasFocus() || botonSiempreVisible_) {
                botonPulsado_ = botonDentro_ = true;
                if (!hasFocus())
                    setFocus(Qt::MouseFocusReason);
                update();
            }
        } else if (zonaTexto_.contains(pt)) {
            // A press in the text takes the focus, sets the drag anchor and collapses the
            // selection there.
            if (!hasFocus())
                setFocus(Qt::MouseFocusReason);
            const int pos = posicionEn(pt);
            inicioArrastre_ = pos;
            arrastrando_ = true;
            moverCaretA(pos, false);
        }
        // Left presses raise MouseDown anywhere; other buttons raise it only inside the text zone.
        emit MouseDown(1, shift, pt.x(), pt.y());
    } else if (zonaTexto_.contains(pt)) {
        emit MouseDown(botonesRaton(e->button()), shift, pt.x(), pt.y());
    }
}

void CampoEditKora::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    ponerCursor(pt);
    // While the button is held, only its pressed look follows the pointer in and out.
    if (botonPulsado_) {
        const bool dentro = zonaBoton_.contains(pt);
        if (dentro != botonDentro_) {
            botonDentro_ = dentro;
            update(zonaBoton_);
        }
    } else if (arrastrando_ && (e->buttons() & Qt::LeftButton)) {
        SeleccionKora& s = seleccion();
        // Dragging outside the text zone collapses back to the anchor instead of selecting up to
        // the edge.
        if (zonaTexto_.contains(pt))
            s.seleccionar(inicioArrastre_, posicionEn(pt));
        else
            s.colapsar(inicioArrastre_);
        update();
    }
    if (e->buttons() & ~Qt::LeftButton && !zonaTexto_.contains(pt))
        return;
    // MouseMove is held back outside the text zone while any button other than the left one is
    // down.
    emit MouseMove(botonesRaton(e->buttons()), estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

void CampoEditKora::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const short shift = estadoMayusculas(e->modifiers());
    if (e->button() == Qt::LeftButton) {
        arrastrando_ = false;
        if (botonPulsado_) {
            const bool dentro = zonaBoton_.contains(pt);
            botonPulsado_ = botonDentro_ = false;
            update();
            // A release inside the button clicks it, unless the press ended a double-click on it
            // that already raised ButtonDblClick.
            if (dentro && !dobleClicBoton_) {
                botonVisiblePorTecla_ = true;
                emit ButtonClick();
            }
        }
        dobleClicBoton_ = false;
        emit MouseUp(1, shift, pt.x(), pt.y());
        // Click is raised for a left release anywhere over the control, the button area included.
        if (rect().contains(pt))
            emit Click();
    } else if (zonaTexto_.contains(pt)) {
        emit MouseUp(botonesRaton(e->button()), shift, pt.x(), pt.y());
    }
}

void CampoEditKora::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (e->button() != Qt::LeftButton) {
        if (zonaTexto_.contains(pt))
            emit MouseDown(botonesRaton(e->button()), estadoMayusculas(e->modifiers()), pt.x(),
                           pt.y());
        return;
    }
    if (botonBusqueda_ && zonaBoton_.contains(pt) && botonVisible()) {
        dobleClicBoton_ = true;
        emit ButtonDblClick();
    } else if (zonaTexto_.contains(pt) && hasFocus()) {
        // A double-click in the text selects everything, but only when the field already has the
        // focus.
        const int largo = static_cast<int>(textoMostrado().size());
        seleccion().seleccionar(0, largo);
        arrastrando_ = false;
        update();
    }
    // DblClick is raised for every left double-click, on the button or elsewhere.
    emit DblClick();
}
