/*
 * A panel widget that draws a bevelled frame, or a window-like frame with a title bar and close
 * button. Inside it sits a caption formatted by a mask and a picture from an image list that a
 * worker can animate. The caption as set is kept in `texto_`, and `formatear` turns it through
 * MascaraPanel into `caption_` and `value_`. The frame defaults come from `ValoresPanel`, read
 * from the configuration file at reset and before each load. A static property table saves and
 * loads the whole state, and `completarCarga` then normalises ranges and restarts the animation
 * last. Painting lays out the content first and draws the frame or form bar over it.
 */
#include "panelkora.h"

#include "geometriapanel.h"
#include "mascarapanel.h"

#include "button/paginasincampos.h"
#include "button/pintorkora.h"
#include "common/acercadekora.h"
#include "common/colorole.h"
#include "common/configuracionkora.h"
#include "common/manejadorventana.h"
#include "common/navegacionkora.h"
#include "common/paginasestandar.h"
#include "errorqvr.h"
#include "module/registrocontroles.h"
#include "paginapanel.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
QFont fuentePanel(bool negrita) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(negrita);
    return f;
}

// Out-of-range bevel styles wrap instead of clamping: any negative value becomes 2 and any value
// above 2 becomes 0.
int envolver(int v) {
    return v < 0 ? 2 : v > 2 ? 0 : v;
}

} // namespace

// ---------------------------------------------------------------- configuration

ValoresPanel ValoresPanel::leer() {
    // Each key missing from the file falls back to the matching field's default in `ValoresPanel`.
    const QString& s = PanelKora::Seccion;
    ValoresPanel v;
    v.anchoBorde = ConfiguracionKora::leerEntero(s, QStringLiteral("Ancho borde"), v.anchoBorde);
    v.bevelExterno =
        ConfiguracionKora::leerEntero(s, QStringLiteral("Bevel externo"), v.bevelExterno);
    v.bevelInterno =
        ConfiguracionKora::leerEntero(s, QStringLiteral("Bevel interno"), v.bevelInterno);
    v.bevelWidth = ConfiguracionKora::leerEntero(s, QStringLiteral("Bevel width"), v.bevelWidth);
    v.font3D = ConfiguracionKora::leerEntero(s, QStringLiteral("Font3D"), v.font3D);
    v.posCaption = ConfiguracionKora::leerEntero(s, QStringLiteral("Pos caption"), v.posCaption);
    v.outline = ConfiguracionKora::leerEntero(s, QStringLiteral("Outline"), v.outline);
    v.colorFondo = ConfiguracionKora::leerColor(s, QStringLiteral("Color fondo"), v.colorFondo);
    v.colorCaption =
        ConfiguracionKora::leerColor(s, QStringLiteral("Color caption"), v.colorCaption);
    v.colorCaptionDisabled = ConfiguracionKora::leerColor(
        s, QStringLiteral("Color caption disabled"), v.colorCaptionDisabled);
    return v;
}

bool ValoresPanel::escribir() const {
    const QString& s = PanelKora::Seccion;
    bool ok = true;
    const auto poner = [&](const char* clave, qint64 v) {
        // The write comes before `&& ok`, so every key is still written after one fails, and the
        // result is false if any failed.
        ok = ConfiguracionKora::escribirEntero(s, QString::fromUtf8(clave), v) && ok;
    };
    poner("Ancho borde", anchoBorde);
    poner("Bevel externo", bevelExterno);
    poner("Bevel interno", bevelInterno);
    poner("Bevel width", bevelWidth);
    poner("Font3D", font3D);
    poner("Pos caption", posCaption);
    poner("Outline", outline);
    poner("Color fondo", colorFondo);
    poner("Color caption", colorCaption);
    poner("Color caption disabled", colorCaptionDisabled);
    return ok;
}

// ---------------------------------------------------------------- lifecycle

PanelKora::PanelKora(QWidget* parent) : QWidget(parent) {
    // The panel takes no focus; its access key hands focus on in `accionMnemonico`.
    setFocusPolicy(Qt::NoFocus);
    MnemonicosKora::registrar(this);
    // The worker must exist before `reiniciar`, which stops it and sets its interval.
    animacion_ = std::make_unique<AnimacionPanel>(this, [this] { pasoAnimacion(); });
    resize(100, 50);
    reiniciar();
}

PanelKora::~PanelKora() {
    // The worker goes before anything it could still be waiting for.
    animacion_->detener();
}

// Resets every field. Frame values come from the configuration file, with the same clamps and
// wrapping that the setters apply. The caption text starts as the object name, and `formatear`
// runs last so that `caption_` and the mnemonic follow the cleared mask.
void PanelKora::reiniciar() {
    pararAnimacion();
    config_ = ValoresPanel::leer();
    backColor_ = ColorOle::sistema(ColorOle::CaraBoton);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    bevelWidth_ = std::clamp(config_.bevelWidth, 0, 25);
    formAnchoBarra_ = 18;
    formColorBarra1_ = formColorBarra2_ = ColorOle::sistema(ColorOle::TituloActivo);
    formDegradado_ = true;
    formPosBarra_ = 0;
    similForm_ = false;
    bevelExterno_ = envolver(config_.bevelExterno);
    bevelInterno_ = envolver(config_.bevelInterno);
    formBotonCerrar_ = true;
    anchoBorde_ = std::clamp(config_.anchoBorde, 0, 50);
    formMostrarIcon_ = true;
    formCaption_ = QStringLiteral("KoraPanel...");
    formMostrarCaption_ = true;
    formCaptionColor_ = ColorOle::sistema(ColorOle::TextoTitulo);
    formAlCaption_ = 0;
    outline_ = config_.outline;
    posCaption_ = config_.posCaption;
    posPicture_ = 4;
    multilinea_ = false;
    font3D_ = config_.font3D;
    pictureHeight_ = pictureWidth_ = 0;
    foreColorDisabled_ = config_.colorCaptionDisabled;
    mascara_.clear();
    timerActivo_ = false;
    animacion_->setIntervalo(200);
    verCero_ = false;
    formIcon_ = QPixmap();
    formCaptionFont_ = fuentePanel(true);
    setFont(fuentePanel(false));
    lista_.limpiar();
    enabled_ = true;
    // At design time the window's enabled state is left alone; `setEnabledKora` keeps it enabled
    // there.
    if (!modoDiseno_)
        setEnabled(true);
    value_ = 0;
    texto_ = objectName();
    cerrarPulsado_ = cerrarDentro_ = false;
    colores_ = DibujoKora::ColoresSistema::actuales();
    formatear();
}

namespace {
// The caption as it was set, when it differs from the shown one (see the table).
const QString ClaveCaptionOriginal = QStringLiteral("CaptionSinFormato");
} // namespace

// Built once; the entries' order is the order of the stored keys. The `delArchivo` entries take
// their default from the panel's `config_`, which is why `prepararCarga` rereads the file before a
// load.
const TablaPropiedades<PanelKora>& PanelKora::tabla() {
    using T = TablaPropiedades<PanelKora>;
    using C = PanelKora;
    const auto delArchivo = [](const char* nombre, auto C::*miembro, auto ValoresPanel::*clave) {
        return T::siempre(nombre, miembro, [clave](const C& c) { return c.config_.*clave; });
    };
    static const T t{
        {colorFondo<C>(), colorTexto<C>(),
         // The picture list.
         T::propia([](C& p, BolsaPropiedades& b) {
             // Count and index are copied to locals because the list gives them only through
             // methods. On load the images are gathered first and handed to the list in one
             // `cargar`. The count is clamped so a stored number cannot drive more reads than
             // `MaxImagenes`.
             int num = p.lista_.numero();
             int actual = p.lista_.actual();
             b.intercambiar(QStringLiteral("NumPictures"), num, 0);
             b.intercambiar(QStringLiteral("ActualPic"), actual, 0);
             b.intercambiar(QStringLiteral("PictureHeight"), p.pictureHeight_, 0);
             b.intercambiar(QStringLiteral("PictureWidth"), p.pictureWidth_, 0);
             b.intercambiar(QStringLiteral("PosPicture"), p.posPicture_, 4);
             QList<QImage> imagenes;
             num = std::clamp(num, 0, ListaImagenes::MaxImagenes);
             for (int i = 0; i < num; ++i) {
                 QImage im = p.lista_.imagen(i);
                 b.intercambiar(QStringLiteral("Pictures") + QString::number(i), im);
                 imagenes << im;
             }
             if (b.cargando())
                 p.lista_.cargar(imagenes, actual);
         }),
         T::valor("SimilForm", &C::similForm_, false),
         T::sistema("FormColorBarra1", &C::formColorBarra1_, ColorOle::TituloActivo),
         T::sistema("FormColorBarra2", &C::formColorBarra2_, ColorOle::TituloActivo),
         T::valor("FormDegradado", &C::formDegradado_, true),
         T::valor("FormPosBarra", &C::formPosBarra_, 0),
         T::calculado("FormCaptionFont", &C::formCaptionFont_,
                      [](const C&) { return fuentePanel(true); }),
         T::fuente([](const C&) { return fuentePanel(false); }),
         T::valor("FormAnchoBarra", &C::formAnchoBarra_, 18), T::imagen("FormIcon", &C::formIcon_),
         T::valor("FormMostrarIcon", &C::formMostrarIcon_, true),
         T::valor("FormBotonCerrar", &C::formBotonCerrar_, true),
         T::valor("FormCaption", &C::formCaption_, QStringLiteral("KoraPanel...")),
         T::valor("FormMostrarCaption", &C::formMostrarCaption_, true),
         T::sistema("FormCaptionColor", &C::formCaptionColor_, ColorOle::TextoTitulo),
         T::valor("FormAlCaption", &C::formAlCaption_, 0),
         // The caption is stored as shown (the formatted text, as the forms' stored data always
         // held it). The text it was formatted from goes beside it when the two differ, so that
         // formatting again (a new mask, a load) starts from that text and never from its
         // formatted form, and a masked panel reloads showing the same caption. That text is
         // written last, after the keys of the old stored order, which stays as it was.
         T::propia([](C& p, BolsaPropiedades& b) {
             // The default is the object name. On load, the lack of the original-text key marks
             // data that holds only the shown caption, and that caption then becomes the text to
             // format.
             b.intercambiar(QStringLiteral("Caption"), p.caption_, p.objectName());
             if (!b.cargando())
                 return;
             p.cargadoSoloMostrado_ = !b.contiene(ClaveCaptionOriginal);
             p.texto_ =
                 p.cargadoSoloMostrado_ ? p.caption_ : b.valor(ClaveCaptionOriginal).toString();
         }),
         delArchivo("AnchoBorde", &C::anchoBorde_, &ValoresPanel::anchoBorde),
         delArchivo("BevelExterno", &C::bevelExterno_, &ValoresPanel::bevelExterno),
         delArchivo("BevelInterno", &C::bevelInterno_, &ValoresPanel::bevelInterno),
         delArchivo("BevelWidth", &C::bevelWidth_, &ValoresPanel::bevelWidth),
         delArchivo("Outline", &C::outline_, &ValoresPanel::outline),
         delArchivo("PosCaption", &C::posCaption_, &ValoresPanel::posCaption),
         delArchivo("Font3D", &C::font3D_, &ValoresPanel::font3D),
         delArchivo("ForeColorDisabled", &C::foreColorDisabled_,
                    &ValoresPanel::colorCaptionDisabled),
         T::valor("Multilinea", &C::multilinea_, false),
         T::valor("Mascara", &C::mascara_, QString()),
         // Switched on again at the end of a load, when everything else is in place.
         T::valor("TimerActivo", &C::timerActivo_, false), T::propia([](C& p, BolsaPropiedades& b) {
             // Loading goes through `setTimerTiempo`, so a stored interval below the minimum is
             // raised.
             int tiempo = p.animacion_->intervalo();
             b.intercambiar(QStringLiteral("TimerTiempo"), tiempo, 200);
             if (b.cargando())
                 p.setTimerTiempo(tiempo);
         }),
         // The stored state; the widget follows it in completarCarga().
         T::valor("Enabled", &C::enabled_, true), T::valor("VerCeri", &C::verCero_, false),
         T::propia([](C& p, BolsaPropiedades& b) {
             // Written only on save, and only when the shown caption differs from the text it came
             // from; its absence on load therefore means the two were equal.
             if (!b.cargando() && p.texto_ != p.caption_)
                 b.poner(ClaveCaptionOriginal, p.texto_);
         })},
        {T::pagina<PaginaPanel>(), T::pagina<PaginaFuente>(), T::pagina<PaginaColores>(),
         T::pagina<PaginaImagen>()}};
    return t;
}

// The loaded frame values without a key of their own take their defaults from this fresh read.
void PanelKora::prepararCarga() {
    pararAnimacion();
    config_ = ValoresPanel::leer();
}

void PanelKora::intercambiarPropiedades(BolsaPropiedades& b) {
    tabla().intercambiar(*this, b);
}

// `mostrado` is the caption as loaded. The timer flag is held off while the state is fixed, so
// `pasoAnimacion` does nothing until `setTimerActivo` restores it at the end.
void PanelKora::completarCarga() {
    const QString mostrado = caption_;
    const bool activo = timerActivo_;
    timerActivo_ = false;
    bevelWidth_ = std::clamp(bevelWidth_, 0, 25);
    bevelExterno_ = envolver(bevelExterno_);
    bevelInterno_ = envolver(bevelInterno_);
    anchoBorde_ = std::clamp(anchoBorde_, 0, 50);
    // With no current image, a stored picture size is dropped.
    if (lista_.imagenActual().isNull())
        pictureWidth_ = pictureHeight_ = 0;
    cerrarPulsado_ = cerrarDentro_ = false;
    colores_ = DibujoKora::ColoresSistema::actuales();
    setEnabledKora(enabled_);
    formatear();
    // Older data holds only the shown caption: a caption that the mask cannot read again (a date
    // already written out with its month name) is shown as it was stored, not lost.
    if (cargadoSoloMostrado_ && caption_.isEmpty() && !mostrado.isEmpty()) {
        caption_ = mostrado;
        mnemonico_ = DisposicionTexto::quitarAmpersand(caption_).caracter;
    }
    setTimerActivo(activo);
}

// ---------------------------------------------------------------- caption and mask

void PanelKora::formatear() {
    // `value_` changes only under a numeric mask; with a date mask or no mask it keeps its last
    // value.
    const MascaraPanel::Resultado r =
        MascaraPanel::formatear(texto_, mascara_, verCero_, posCaption_);
    caption_ = r.caption;
    if (r.numerica)
        value_ = r.valor;
    mnemonico_ = DisposicionTexto::quitarAmpersand(caption_).caracter;
    update();
}

void PanelKora::setCaption(const QString& v) {
    texto_ = v;
    formatear();
}
void PanelKora::setMascara(const QString& v) {
    mascara_ = v;
    formatear();
}
void PanelKora::setVerCero(bool v) {
    verCero_ = v;
    formatear();
}

double PanelKora::Value() const {
    NavegacionKora::exigirTiempoEjecucion(modoDiseno_);
    return value_;
}
void PanelKora::setValue(double v) {
    NavegacionKora::exigirTiempoEjecucion(modoDiseno_);
    // The value goes through the mask like any caption. Example: `setValue(1234.5)` with mask
    // "#,##0" gives "1234,500000", which shows "1.234", and `Value()` then returns 1234.
    setCaption(MascaraPanel::textoDeValor(v));
}

// ---------------------------------------------------------------- properties

void PanelKora::setBevelWidth(int v) {
    bevelWidth_ = std::clamp(v, 0, 25);
    update();
}
void PanelKora::setFormAnchoBarra(int v) {
    formAnchoBarra_ = v;
    update();
}
void PanelKora::setFormColorBarra1(uint v) {
    formColorBarra1_ = v;
    update();
}
void PanelKora::setFormColorBarra2(uint v) {
    formColorBarra2_ = v;
    update();
}
void PanelKora::setFormDegradado(bool v) {
    formDegradado_ = v;
    update();
}
void PanelKora::setFormPosBarra(int v) {
    formPosBarra_ = v;
    update();
}
void PanelKora::setSimilForm(bool v) {
    similForm_ = v;
    update();
}
void PanelKora::setBevelExterno(int v) {
    bevelExterno_ = envolver(v);
    update();
}
void PanelKora::setBevelInterno(int v) {
    bevelInterno_ = envolver(v);
    update();
}
void PanelKora::setFormBotonCerrar(bool v) {
    formBotonCerrar_ = v;
    update();
}
void PanelKora::setAnchoBorde(int v) {
    anchoBorde_ = std::clamp(v, 0, 50);
    update();
}
void PanelKora::setFormMostrarIcon(bool v) {
    formMostrarIcon_ = v;
    update();
}
void PanelKora::setFormCaption(const QString& v) {
    formCaption_ = v;
    update();
}
void PanelKora::setFormMostrarCaption(bool v) {
    formMostrarCaption_ = v;
    update();
}
void PanelKora::setFormCaptionColor(uint v) {
    formCaptionColor_ = v;
    update();
}
void PanelKora::setFormAlCaption(int v) {
    formAlCaption_ = v;
    update();
}
void PanelKora::setOutline(int v) {
    outline_ = v;
    update();
}
void PanelKora::setPosCaption(int v) {
    posCaption_ = v;
    formatear(); // a long date gets its blank at the right positions
}
void PanelKora::setPosPicture(int v) {
    posPicture_ = v;
    update();
}
void PanelKora::setMultilinea(bool v) {
    multilinea_ = v;
    update();
}
void PanelKora::setFont3D(int v) {
    font3D_ = v;
    update();
}
void PanelKora::setPictureHeight(int v) {
    // The size stays 0 while there is no current image, like the rule `completarCarga` applies.
    pictureHeight_ = lista_.imagenActual().isNull() ? 0 : v;
    update();
}
void PanelKora::setPictureWidth(int v) {
    pictureWidth_ = lista_.imagenActual().isNull() ? 0 : v;
    update();
}
void PanelKora::setForeColorDisabled(uint v) {
    foreColorDisabled_ = v;
    update();
}
void PanelKora::setTimerTiempo(int v) {
    // A step of 0 or less would let the worker wake every millisecond.
    animacion_->setIntervalo(std::max(v, TimerTiempoMinimo));
}
void PanelKora::setPicturesActualPic(int v) {
    lista_.setActual(v);
    update();
}
void PanelKora::setFormIcon(const QPixmap& v) {
    formIcon_ = v;
    update();
}
void PanelKora::setFormCaptionFont(const QFont& v) {
    formCaptionFont_ = fuentePanel(true);
    formCaptionFont_ = v;
    update();
}
void PanelKora::setFontKora(const QFont& v) {
    setFont(fuentePanel(false));
    setFont(v);
    update();
}
void PanelKora::setEnabledKora(bool v) {
    // `enabled_` is the stored state; it also picks the caption colour when painting, even at
    // design time.
    enabled_ = v;
    // At design time the window stays enabled so that it can be selected and moved.
    setEnabled(modoDiseno_ ? true : v);
    update();
}
// Reapplying the stored state turns the window on or off for the new mode.
void PanelKora::setModoDiseno(bool v) {
    modoDiseno_ = v;
    setEnabledKora(enabled_);
}

QPixmap PanelKora::Pictures() const {
    const QImage im = lista_.imagenActual();
    return im.isNull() ? QPixmap() : QPixmap::fromImage(im);
}

// The picture's natural size is taken only when the list goes from empty to holding images; later
// assignments keep the size already set.
void PanelKora::setPictures(const QPixmap& v) {
    const bool estabaVacia = lista_.vacia();
    lista_.asignar(v.isNull() ? QImage() : v.toImage());
    if (lista_.vacia()) {
        pictureWidth_ = pictureHeight_ = 0;
    } else if (estabaVacia) {
        const QSize natural = v.deviceIndependentSize().toSize();
        pictureWidth_ = natural.width();
        pictureHeight_ = natural.height();
    }
    update();
}

// ---------------------------------------------------------------- animation

void PanelKora::setTimerActivo(bool v) {
    timerActivo_ = v;
    if (v)
        arrancarAnimacion();
    else
        animacion_->detener();
}

// The flag is cleared before throwing, so after a failure the panel reports the timer as off.
void PanelKora::arrancarAnimacion() {
    // The animation lives only while the panel is shown. A worker that could not tell the panel
    // its steps would animate nothing: that is an error, not a quiet still picture.
    if (timerActivo_ && isVisible() && !animacion_->iniciar()) {
        timerActivo_ = false;
        throw ErrorQVR(NumError::ErrorSistema, animacion_->fallo());
    }
}

void PanelKora::pararAnimacion() {
    animacion_->detener();
    timerActivo_ = false;
}

void PanelKora::pasoAnimacion() {
    // Only the picture's area is repainted, which `rectPicture` computes.
    if (!timerActivo_ || lista_.vacia())
        return;
    lista_.avanzar();
    update(rectPicture());
}

void PanelKora::showEvent(QShowEvent* e) {
    try {
        arrancarAnimacion();
    } catch (const ErrorQVR& error) {
        // No caller to raise it to from an event: it goes to the log.
        qWarning("PanelKora: %s", qUtf8Printable(error.descripcion));
    }
    QWidget::showEvent(e);
}

// `pararAnimacion` also clears `timerActivo_`, so showing the panel again does not restart the
// animation until `setTimerActivo(true)`. The list goes back to its first image.
void PanelKora::hideEvent(QHideEvent* e) {
    if (timerActivo_) {
        pararAnimacion();
        if (!lista_.vacia())
            lista_.setActual(0);
        update();
    }
    QWidget::hideEvent(e);
}

// ---------------------------------------------------------------- methods

void PanelKora::CentrarPanel() {
    QWidget* padre = parentWidget();
    if (!padre)
        return;
    // Integer halving; a panel larger than its parent gets negative coordinates.
    move((padre->width() - width()) / 2, (padre->height() - height()) / 2);
}

void PanelKora::AboutBox() {
    AcercaDeKora::mostrar(QStringLiteral("PanelKora"));
}

void PanelKora::MostrarPaginasPropiedades() {
    mostrarPaginas();
}

QList<PaginaPropiedadesKora*> PanelKora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

void PanelKora::accionMnemonico() {
    // A label's access key: the focus goes to the next control of the tab order.
    QWidget* w = nextInFocusChain();
    while (w && w != this) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->window() == window()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

// ---------------------------------------------------------------- mouse

QRect PanelKora::rectCerrar() const {
    // An empty rectangle contains no point, so the mouse handlers ignore the button when it is not
    // shown.
    if (!similForm_ || !formBotonCerrar_)
        return {};
    // The 16×14 button sits inside the bevel and border. With the default bar width of 18, a top
    // bar centres it vertically with (18 - 14) / 2 = 2, 17 pixels from the right edge. Side bars
    // place it near the bottom, centred across the bar.
    const int d = bevelWidth_ + anchoBorde_;
    const QRect dentro = rect().adjusted(d, d, -d, -d);
    const int a = formAnchoBarra_;
    switch (formPosBarra_) {
    case BarraForm_Abajo:
        return QRect(dentro.right() + 1 - 17, dentro.bottom() + 1 - a + (a - 14) / 2, 16, 14);
    case BarraForm_Izquierda:
        return QRect(dentro.left() + (a - 16) / 2, dentro.bottom() + 1 - 15, 16, 14);
    case BarraForm_Derecha:
        return QRect(dentro.right() + 1 - a + (a - 16) / 2, dentro.bottom() + 1 - 15, 16, 14);
    default:
        return QRect(dentro.right() + 1 - 17, dentro.top() + (a - 14) / 2, 16, 14);
    }
}

void PanelKora::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const short shift = TeclasVirtuales::estadoMayusculas(e->modifiers());
    // Only a left press on the button arms it; `MouseDown` is emitted for every press.
    if (e->button() == Qt::LeftButton && rectCerrar().contains(pt)) {
        cerrarPulsado_ = cerrarDentro_ = true;
        update(rectCerrar());
    }
    emit MouseDown(TeclasVirtuales::botonesRaton(e->button()), shift, pt.x(), pt.y());
}

void PanelKora::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // While armed, the button is repainted only when the pointer crosses its edge, switching the
    // pressed look.
    if (cerrarPulsado_) {
        const bool dentro = rectCerrar().contains(pt);
        if (dentro != cerrarDentro_) {
            cerrarDentro_ = dentro;
            update(rectCerrar());
        }
    }
    const short botones = TeclasVirtuales::botonesRaton(e->buttons());
    emit MouseMove(botones, TeclasVirtuales::estadoMayusculas(e->modifiers()), pt.x(), pt.y());
}

void PanelKora::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    const short shift = TeclasVirtuales::estadoMayusculas(e->modifiers());
    // `OnExit` fires only when the release is over the button. `MouseUp` and `Click` still follow,
    // `Click` for every left release.
    if (e->button() == Qt::LeftButton && cerrarPulsado_) {
        const bool dentro = rectCerrar().contains(pt);
        cerrarPulsado_ = cerrarDentro_ = false;
        update(rectCerrar());
        if (dentro)
            emit OnExit();
    }
    emit MouseUp(TeclasVirtuales::botonesRaton(e->button()), shift, pt.x(), pt.y());
    if (e->button() == Qt::LeftButton)
        emit Click();
}

void PanelKora::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void PanelKora::changeEvent(QEvent* e) {
    // The cached system colours are refreshed when the palette or style changes.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- painting

QRect PanelKora::rectContenido() const {
    GeometriaPanel::Marco m;
    m.bevelWidth = bevelWidth_;
    m.bevelExterno = bevelExterno_;
    m.bevelInterno = bevelInterno_;
    m.anchoBorde = anchoBorde_;
    m.outline = outline_;
    m.similForm = similForm_;
    m.formPosBarra = formPosBarra_;
    m.formAnchoBarra = formAnchoBarra_;
    return GeometriaPanel::contenido(rect(), m);
}

// The same layout as `dibujarContenido`, with pictures forced on, so the animated area matches
// what is painted; the two must stay in step. An empty list gives an empty rectangle.
QRect PanelKora::rectPicture() const {
    if (lista_.vacia())
        return {};
    GeometriaPanel::Entrada e;
    e.contenido = rectContenido();
    e.posCaption = posCaption_;
    e.posPicture = posPicture_;
    e.conPictures = true;
    e.picture = QSize(pictureWidth_, pictureHeight_);
    const QFontMetrics fm(font());
    const DisposicionTexto::Bloque b = DisposicionTexto::disponer(
        caption_, true, multilinea_, GeometriaPanel::anchoDisponible(e),
        [&fm](const QString& s) { return fm.horizontalAdvance(s); }, fm.height());
    e.bloque = QSize(b.ancho, b.alto);
    return GeometriaPanel::calcular(e).picture;
}

void PanelKora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The content is painted first, and the frame or form bar is drawn over it.
    dibujarContenido(p);
    if (similForm_)
        dibujarSimilForm(p);
    else
        dibujarMarco(p);
}

void PanelKora::dibujarContenido(QPainter& p) {
    const QRect contenido = rectContenido();
    p.fillRect(contenido, ColorOle::aColor(backColor_));
    GeometriaPanel::Entrada e;
    e.contenido = contenido;
    e.posCaption = posCaption_;
    e.posPicture = posPicture_;
    e.conPictures = !lista_.vacia();
    e.picture = QSize(pictureWidth_, pictureHeight_);
    p.setFont(font());
    const QFontMetrics fm(font());
    const DisposicionTexto::Bloque b = DisposicionTexto::disponer(
        caption_, true, multilinea_, GeometriaPanel::anchoDisponible(e),
        [&fm](const QString& s) { return fm.horizontalAdvance(s); }, fm.height());
    e.bloque = QSize(b.ancho, b.alto);
    const GeometriaPanel::Resultado r = GeometriaPanel::calcular(e);
    p.save();
    // The picture and caption are clipped to the content area so they never cover the frame.
    p.setClipRect(contenido);
    const QImage imagen = lista_.imagenActual();
    if (!imagen.isNull() && r.picture.isValid())
        p.drawImage(r.picture, imagen);
    PintorKora::dibujarBloque(p, b, r.bloque, r.alineacion,
                              ColorOle::aColor(enabled_ ? foreColor_ : foreColorDisabled_), font3D_,
                              colores_.brillo);
    p.restore();
}

void PanelKora::dibujarMarco(QPainter& p) {
    QRect r = rect();
    // The order is: black outline, outer bevel, border band in the background colour, inner bevel,
    // then the inner outline ring.
    if (outline_ == PanelOL_Externo)
        DibujoKora::banda(p, r, 1, Qt::black);
    DibujoKora::bisel(p, r, bevelExterno_, bevelWidth_, colores_);
    DibujoKora::banda(p, r, anchoBorde_, ColorOle::aColor(backColor_));
    DibujoKora::bisel(p, r, bevelInterno_, bevelWidth_, colores_);
    if (outline_ == PanelOL_Interno)
        DibujoKora::anillo(p, r, Qt::black, Qt::black);
}

void PanelKora::dibujarSimilForm(QPainter& p) {
    QRect r = rect();
    DibujoKora::bisel(p, r, 2, bevelWidth_, colores_); // always raised, as a window's edge
    DibujoKora::banda(p, r, anchoBorde_, ColorOle::aColor(backColor_));
    // The bar.
    const int a = formAnchoBarra_;
    const bool lateral = formPosBarra_ == BarraForm_Izquierda || formPosBarra_ == BarraForm_Derecha;
    QRect barra;
    switch (formPosBarra_) {
    case BarraForm_Abajo:
        barra = QRect(r.left(), r.bottom() + 1 - a, r.width(), a);
        break;
    case BarraForm_Izquierda:
        barra = QRect(r.left(), r.top(), a, r.height());
        break;
    case BarraForm_Derecha:
        barra = QRect(r.right() + 1 - a, r.top(), a, r.height());
        break;
    default:
        barra = QRect(r.left(), r.top(), r.width(), a);
        break;
    }
    const QColor c1 = ColorOle::aColor(formColorBarra1_);
    QColor c2 = ColorOle::aColor(formColorBarra2_);
    const quint32 activo = ColorOle::sistema(ColorOle::TituloActivo);
    // When both bar colours are the system's active title colour, the gradient ends in the
    // system's gradient colour instead of a flat band.
    if (formColorBarra1_ == activo && formColorBarra2_ == activo)
        c2 = ColorOle::colorSistema(ColorOle::DegradadoTituloActivo);
    if (!formDegradado_) {
        p.fillRect(barra, c1);
    } else {
        const int largo = lateral ? barra.height() : barra.width();
        for (int i = 0; i < largo; ++i) {
            // Linear interpolation along the bar: with a length of 100 and red going from 0 to
            // 200, step 50 gets 100; the last step stops just short of the end colour.
            const auto canal = [&](int ini, int fin) { return ini + i * (fin - ini) / largo; };
            p.setPen(QColor(canal(c1.red(), c2.red()), canal(c1.green(), c2.green()),
                            canal(c1.blue(), c2.blue())));
            if (lateral)
                p.drawLine(barra.left(), barra.top() + i, barra.right(), barra.top() + i);
            else
                p.drawLine(barra.left() + i, barra.top(), barra.left() + i, barra.bottom());
        }
    }
    // Icon and title.
    int inicio = 2;
    if (formMostrarIcon_ && !formIcon_.isNull()) {
        const QRect icono = lateral ? QRect(barra.left(), barra.top() + 2, a, a)
                                    : QRect(barra.left() + 2, barra.top(), a, a);
        p.drawPixmap(icono, formIcon_);
        // The title starts after the icon plus four pixels; without an icon it starts 2 pixels in.
        inicio = 2 + a + 4;
    }
    if (formMostrarCaption_) {
        p.save();
        p.setFont(formCaptionFont_);
        p.setPen(ColorOle::aColor(formCaptionColor_));
        const QFontMetrics fm(formCaptionFont_);
        const int ancho = fm.horizontalAdvance(formCaption_);
        const int largo = lateral ? barra.height() : barra.width();
        // Right alignment leaves room for the close button at the bar's end.
        const int fin = formBotonCerrar_ ? (lateral ? 18 : 20) : 2;
        int pos = inicio; // along the bar, from its start
        // Centring is measured against the whole widget and then made relative to the bar's start.
        if (formAlCaption_ == CapForm_Centro)
            pos = (lateral ? (height() - ancho) / 2 - barra.top()
                           : (width() - ancho) / 2 - barra.left());
        else if (formAlCaption_ == CapForm_Derecha)
            pos = largo - fin - ancho;
        // The baseline centres the text's height across the bar's thickness.
        const int base = (a - fm.height()) / 2 + fm.ascent();
        if (!lateral) {
            p.drawText(barra.left() + pos, barra.top() + base, formCaption_);
        } else if (formPosBarra_ == BarraForm_Izquierda) {
            // Reading upwards: the text's run starts `pos` below the bar's top end.
            p.translate(barra.left(), barra.top() + pos + ancho);
            p.rotate(-90);
            p.drawText(0, base, formCaption_);
        } else {
            // A right bar reads downwards, so the text is turned clockwise from the bar's outer
            // top corner.
            p.translate(barra.right() + 1, barra.top() + pos);
            p.rotate(90);
            p.drawText(0, base, formCaption_);
        }
        p.restore();
    }
    // The close button.
    const QRect cerrar = rectCerrar();
    if (cerrar.isValid()) {
        const bool pulsado = cerrarPulsado_ && cerrarDentro_;
        DibujoKora::dibujarBoton(p, this, cerrar, pulsado, QPixmap(), false);
        p.save();
        p.setPen(QPen(Qt::black, 1.5));
        p.setRenderHint(QPainter::Antialiasing, true);
        // The cross is inset from the button face and shifts one pixel down-right while pressed,
        // as the face does.
        const QRectF x = QRectF(cerrar).adjusted(4.5, 3.5, -4.5, -3.5).translated(pulsado, pulsado);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        p.restore();
    }
}

KORA_REGISTRAR_CONTROL("PANELKORA.PanelKoraCtrl.1", PanelKora,
                       "{03B82E28-F1A6-47A7-93AC-79CB50E01B04}", "KORA PANEL Control", 0x36191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CPanelKORAPpgP", PaginaPanel,
                      "{28C0A783-055E-41BB-A435-4325BBA3345B}", "KORA PANEL Property Page")
