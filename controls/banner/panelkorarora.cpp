/*
 * Implements the banner panel. Its defaults come from a section of the configuration file, its
 * properties are kept within fixed ranges, and painting draws the frame, bar, captions, content
 * fill and pictures in that order. reiniciar, completarCarga and each setter in this file end in
 * cambio, which recomputes the frame width marco_ and schedules a repaint. rectBarra, rectFondo
 * and rectFrente derive the geometry from marco_ and the properties, so a change that skips cambio
 * leaves marco_ stale. Loading relies on prepararCarga refreshing config_ before the property
 * table is exchanged.
 */
#include "panelkorarora.h"

#include "geometriabanner.h"
#include "paginarora.h"

#include "button/disposiciontexto.h"
#include "button/paginasincampos.h"
#include "common/acercadekora.h"
#include "common/colorole.h"
#include "common/configuracionkora.h"
#include "common/paginasestandar.h"
#include "module/registrocontroles.h"

#include <QEvent>
#include <QPainter>

namespace {
// All three caption fonts are bold and differ only in family and point size; the table's computed
// defaults call the same helpers, so a reset and a load agree.
QFont fuente(const char* familia, int puntos) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSize(puntos);
    f.setBold(true);
    return f;
}
QFont fuente1() {
    return fuente("Verdana", 16);
}
QFont fuente2() {
    return fuente("Arial", 8);
}
QFont fuente3() {
    return fuente("Arial", 12);
}
// Wraps rather than clamps the bevel style: any negative value becomes 2 and any value above 2
// becomes 0, so stepping past either end of 0..2 cycles round.
int envolver(int v) {
    return v < 0 ? 2 : v > 2 ? 0 : v;
}

} // namespace

// Each key falls back to the member initialiser of ValoresBanner, so a missing file or key leaves
// the struct's own defaults.
ValoresBanner ValoresBanner::leer() {
    const QString& s = PanelKoraRora::Seccion;
    ValoresBanner v;
    // The two lambdas fix the section, so each line below only names its key and the current field
    // value as the fallback.
    const auto entero = [&](const char* clave, int def) {
        return ConfiguracionKora::leerEntero(s, QString::fromUtf8(clave), def);
    };
    const auto color = [&](const char* clave, quint32 def) {
        return ConfiguracionKora::leerColor(s, QString::fromUtf8(clave), def);
    };
    v.anchoBorde = entero("Ancho borde", v.anchoBorde);
    v.bevelExterno = entero("Bevel externo", v.bevelExterno);
    v.bevelInterno = entero("Bevel interno", v.bevelInterno);
    v.bevelWidth = entero("Bevel width", v.bevelWidth);
    v.colorBarra = color("Color barra", v.colorBarra);
    v.anchoBarra = entero("Ancho barra", v.anchoBarra);
    v.posBarra = entero("Posición barra", v.posBarra);
    v.anchoLimite = entero("Ancho límite", v.anchoLimite);
    v.colorLimite = color("Color límite", v.colorLimite);
    v.anchoSombra = entero("Ancho sombra", v.anchoSombra);
    v.colorSombra = color("Color sombra", v.colorSombra);
    v.colorCaption = color("Color caption", v.colorCaption);
    return v;
}

PanelKoraRora::PanelKoraRora(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(200, 60);
    // Runs last so the size and focus policy are in place before the defaults trigger the first
    // cambio.
    reiniciar();
}

void PanelKoraRora::reiniciar() {
    // config_ is kept as read, unclamped; only the members below are brought into range, and the
    // property table later compares against config_.
    config_ = ValoresBanner::leer();
    const ValoresBanner& c = config_;
    // Through the setters, so that a file with values out of range is normalised too.
    bevelExterno_ = envolver(c.bevelExterno);
    bevelInterno_ = envolver(c.bevelInterno);
    bevelWidth_ = std::clamp(c.bevelWidth, 0, 25);
    foreColor_ = ColorOle::sistema(ColorOle::TextoBoton);
    anchoBorde_ = std::clamp(c.anchoBorde, 0, 50);
    anchoBarra_ = std::clamp(c.anchoBarra, 15, 250);
    colorBarra_ = c.colorBarra;
    posBarra_ = std::clamp(c.posBarra, 0, 3);
    anchoLimite_ = std::clamp(c.anchoLimite, 0, 25);
    colorLimite_ = c.colorLimite;
    anchoSombra_ = std::clamp(c.anchoSombra, 0, 5);
    colorSombra_ = c.colorSombra;
    colorCaption_ = c.colorCaption;
    // These caption colours, positions and reductions are not in the file and always reset to
    // fixed values.
    colorCaption2_ = 0xFFFFu;
    colorCaption3_ = 0;
    posCaption_ = 0;
    posPicture_ = 0;
    desplazamiento_ = 0;
    porcentajeReduccion_ = 0;
    captionFont_ = fuente1();
    // A new panel shows its own object name as the main caption.
    caption_ = objectName();
    caption2_.clear();
    caption3_.clear();
    captionFont2_ = fuente2();
    captionFont3_ = fuente3();
    pictureFondo_ = picture_ = QPixmap();
    // Cached so paintEvent does not query the system colours on each paint; changeEvent refreshes
    // them.
    colores_ = DibujoKora::ColoresSistema::actuales();
    cambio();
}

const TablaPropiedades<PanelKoraRora>& PanelKoraRora::tabla() {
    using T = TablaPropiedades<PanelKoraRora>;
    using C = PanelKoraRora;
    // Keyed by the configuration file's section: always written, the file gives the load default.
    const auto delArchivo = [](const char* nombre, auto C::*miembro, auto ValoresBanner::*clave) {
        // The default lambda reads config_ at exchange time, not when the static table was built,
        // so it follows whatever prepararCarga last read.
        return T::siempre(nombre, miembro, [clave](const C& c) { return c.config_.*clave; });
    };
    // Built once on first use and shared by every panel; the entries hold member pointers, not
    // values of any one instance.
    static const T t{
        {colorTexto<C>(),
         delArchivo("AnchoBorde", &C::anchoBorde_, &ValoresBanner::anchoBorde),
         delArchivo("BevelExterno", &C::bevelExterno_, &ValoresBanner::bevelExterno),
         delArchivo("BevelInterno", &C::bevelInterno_, &ValoresBanner::bevelInterno),
         delArchivo("BevelWidth", &C::bevelWidth_, &ValoresBanner::bevelWidth),
         delArchivo("ColorBarra", &C::colorBarra_, &ValoresBanner::colorBarra),
         delArchivo("AnchoBarra", &C::anchoBarra_, &ValoresBanner::anchoBarra),
         delArchivo("PosBarra", &C::posBarra_, &ValoresBanner::posBarra),
         delArchivo("AnchoLimite", &C::anchoLimite_, &ValoresBanner::anchoLimite),
         delArchivo("ColorLimite", &C::colorLimite_, &ValoresBanner::colorLimite),
         delArchivo("AnchoSombra", &C::anchoSombra_, &ValoresBanner::anchoSombra),
         delArchivo("ColorSombra", &C::colorSombra_, &ValoresBanner::colorSombra),
         delArchivo("ColorCaption", &C::colorCaption_, &ValoresBanner::colorCaption),
         T::caption("Caption", &C::caption_),
         T::calculado("CaptionFont", &C::captionFont_, [](const C&) { return fuente1(); }),
         T::valor("PosCaption", &C::posCaption_, 0),
         T::valor("Caption2", &C::caption2_, QString()),
         T::calculado("CaptionFont2", &C::captionFont2_, [](const C&) { return fuente2(); }),
         T::valor("ColorCaption2", &C::colorCaption2_, 0xFFFFu),
         T::valor("Caption3", &C::caption3_, QString()),
         T::calculado("CaptionFont3", &C::captionFont3_, [](const C&) { return fuente3(); }),
         T::valor("ColorCaption3", &C::colorCaption3_, 0u),
         T::imagen("Picture", &C::picture_),
         T::valor("PosPicture", &C::posPicture_, 0),
         T::imagen("PictureFondo", &C::pictureFondo_),
         T::valor("Desplazamiento", &C::desplazamiento_, 0),
         T::valor("PorcentajeRecuccion", &C::porcentajeReduccion_, 0.0)},
        {T::pagina<PaginaGeneralRora>(), T::pagina<PaginaFuente>(), T::pagina<PaginaColores>(),
         T::pagina<PaginaImagen>()}};
    return t;
}

void PanelKoraRora::prepararCarga() {
    // Must precede intercambiarPropiedades: the file-backed entries of the table take their
    // defaults from config_.
    config_ = ValoresBanner::leer();
}

void PanelKoraRora::intercambiarPropiedades(BolsaPropiedades& b) {
    tabla().intercambiar(*this, b);
}

// Loaded data bypasses the setters, so the same ranges are applied here before cambio recomputes
// marco_ and repaints.
void PanelKoraRora::completarCarga() {
    // Stored data is normalised as the setters would.
    bevelExterno_ = envolver(bevelExterno_);
    bevelInterno_ = envolver(bevelInterno_);
    bevelWidth_ = std::clamp(bevelWidth_, 0, 25);
    anchoBorde_ = std::clamp(anchoBorde_, 0, 50);
    anchoBarra_ = std::clamp(anchoBarra_, 15, 250);
    posBarra_ = std::clamp(posBarra_, 0, 3);
    anchoLimite_ = std::clamp(anchoLimite_, 0, 25);
    anchoSombra_ = std::clamp(anchoSombra_, 0, 5);
    // PosCaption, PosPicture, Desplazamiento and the reduction percentage are clamped here too,
    // though reiniciar sets them to fixed values without clamping.
    posCaption_ = std::clamp(posCaption_, 0, 2);
    posPicture_ = std::clamp(posPicture_, 0, 8);
    desplazamiento_ = std::clamp(desplazamiento_, -25, 25);
    porcentajeReduccion_ = std::clamp(porcentajeReduccion_, 0.0, 100.0);
    colores_ = DibujoKora::ColoresSistema::actuales();
    cambio();
}

// Every setter repaints; the frame width follows the frame setters.
void PanelKoraRora::cambio() {
    // Each enabled bevel adds bevelWidth_ and the border band adds anchoBorde_. For example, both
    // bevels on with width 3 and a border of 4 give a frame of 10 pixels.
    marco_ = (bevelInterno_ != 0 ? bevelWidth_ : 0) + (bevelExterno_ != 0 ? bevelWidth_ : 0) +
             anchoBorde_;
    update();
}

void PanelKoraRora::setBevelExterno(int v) {
    // Setters that feed marco_ rely on cambio to recompute it; the others use it only for the
    // repaint.
    bevelExterno_ = envolver(v);
    cambio();
}
void PanelKoraRora::setBevelInterno(int v) {
    bevelInterno_ = envolver(v);
    cambio();
}
void PanelKoraRora::setBevelWidth(int v) {
    bevelWidth_ = std::clamp(v, 0, 25);
    cambio();
}
void PanelKoraRora::setAnchoBorde(int v) {
    anchoBorde_ = std::clamp(v, 0, 50);
    cambio();
}
void PanelKoraRora::setAnchoBarra(int v) {
    anchoBarra_ = std::clamp(v, 15, 250);
    cambio();
}
void PanelKoraRora::setColorBarra(uint v) {
    colorBarra_ = v;
    cambio();
}
void PanelKoraRora::setPosBarra(int v) {
    posBarra_ = std::clamp(v, 0, 3);
    cambio();
}
void PanelKoraRora::setAnchoLimite(int v) {
    anchoLimite_ = std::clamp(v, 0, 25);
    cambio();
}
void PanelKoraRora::setColorLimite(uint v) {
    colorLimite_ = v;
    cambio();
}
void PanelKoraRora::setAnchoSombra(int v) {
    anchoSombra_ = std::clamp(v, 0, 5);
    cambio();
}
void PanelKoraRora::setColorSombra(uint v) {
    colorSombra_ = v;
    cambio();
}
void PanelKoraRora::setColorCaption(uint v) {
    colorCaption_ = v;
    cambio();
}
void PanelKoraRora::setColorCaption2(uint v) {
    colorCaption2_ = v;
    cambio();
}
void PanelKoraRora::setColorCaption3(uint v) {
    colorCaption3_ = v;
    cambio();
}
void PanelKoraRora::setPosCaption(int v) {
    posCaption_ = std::clamp(v, 0, 2);
    cambio();
}
void PanelKoraRora::setPosPicture(int v) {
    posPicture_ = std::clamp(v, 0, 8);
    cambio();
}
void PanelKoraRora::setDesplazamiento(int v) {
    desplazamiento_ = std::clamp(v, -25, 25);
    cambio();
}
void PanelKoraRora::setPorcentajeReduccion(double v) {
    porcentajeReduccion_ = std::clamp(v, 0.0, 100.0);
    cambio();
}
void PanelKoraRora::setCaptionFont(const QFont& v) {
    captionFont_ = v;
    cambio();
}
void PanelKoraRora::setCaption(const QString& v) {
    caption_ = v;
    cambio();
}
void PanelKoraRora::setCaption2(const QString& v) {
    caption2_ = v;
    cambio();
}
void PanelKoraRora::setCaption3(const QString& v) {
    caption3_ = v;
    cambio();
}
void PanelKoraRora::setCaptionFont2(const QFont& v) {
    captionFont2_ = v;
    cambio();
}
void PanelKoraRora::setCaptionFont3(const QFont& v) {
    captionFont3_ = v;
    cambio();
}
void PanelKoraRora::setPictureFondo(const QPixmap& v) {
    pictureFondo_ = v;
    cambio();
}
void PanelKoraRora::setPicture(const QPixmap& v) {
    picture_ = v;
    cambio();
}

void PanelKoraRora::AboutBox() {
    AcercaDeKora::mostrar(QStringLiteral("PanelKoraRora"));
}
void PanelKoraRora::MostrarPaginasPropiedades() {
    mostrarPaginas();
}
QList<PaginaPropiedadesKora*> PanelKoraRora::crearPaginas(QWidget* padre) {
    return tabla().crearPaginas(*this, padre);
}

void PanelKoraRora::changeEvent(QEvent* e) {
    // Palette and style changes alter the system colours, so the cache is refreshed before the
    // base class handles the event.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colores_ = DibujoKora::ColoresSistema::actuales();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- geometry and painting

QRect PanelKoraRora::rectBarra() const {
    // The bar runs inside the frame along the chosen side, full length, and anchoBarra_ thick. For
    // example, in a 200x60 panel with a 2-pixel frame a bottom bar of 25 is (2, 33, 196, 25).
    const QRect d = rect().adjusted(marco_, marco_, -marco_, -marco_);
    switch (posBarra_) {
    case BarraPanelP_Abajo:
        return QRect(d.left(), d.bottom() + 1 - anchoBarra_, d.width(), anchoBarra_);
    case BarraPanelP_Izquierda:
        return QRect(d.left(), d.top(), anchoBarra_, d.height());
    case BarraPanelP_Derecha:
        return QRect(d.right() + 1 - anchoBarra_, d.top(), anchoBarra_, d.height());
    default:
        // PosBarra 0, the top, is the default branch; setPosBarra keeps the value in 0..3.
        return QRect(d.left(), d.top(), d.width(), anchoBarra_);
    }
}

QRect PanelKoraRora::rectFondo() const {
    if (pictureFondo_.isNull())
        return {};
    // Fitted to the whole widget rectangle, not the area inside the frame. The pixmap's
    // device-independent size is used so a high-DPI image is laid out at its logical size.
    return GeometriaBanner::fondo(rect(), pictureFondo_.deviceIndependentSize().toSize(),
                                  porcentajeReduccion_);
}

QRect PanelKoraRora::rectFrente() const {
    if (pictureFondo_.isNull() || picture_.isNull())
        return {};
    // The foreground is placed relative to the background rectangle, so without a background there
    // is no foreground either.
    return GeometriaBanner::frente(rectFondo(), picture_.deviceIndependentSize().toSize(),
                                   posPicture_);
}

void PanelKoraRora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor ambiente = palette().color(QPalette::Window);
    // 1. Frame.
    QRect r = rect();
    DibujoKora::bisel(p, r, bevelExterno_, bevelWidth_, colores_);
    DibujoKora::banda(p, r, anchoBorde_, ambiente);
    DibujoKora::bisel(p, r, bevelInterno_, bevelWidth_, colores_);
    // 2. Bar and limit strip.
    const QRect barra = rectBarra();
    p.fillRect(barra, ColorOle::aColor(colorBarra_));
    // The limit strip sits on the inner side of the bar, toward the content: below a top bar,
    // above a bottom one, right of a left one and left of a right one.
    QRect limite;
    switch (posBarra_) {
    case BarraPanelP_Abajo:
        limite = QRect(barra.left(), barra.top() - anchoLimite_, barra.width(), anchoLimite_);
        break;
    case BarraPanelP_Izquierda:
        limite = QRect(barra.right() + 1, barra.top(), anchoLimite_, barra.height());
        break;
    case BarraPanelP_Derecha:
        limite = QRect(barra.left() - anchoLimite_, barra.top(), anchoLimite_, barra.height());
        break;
    default:
        limite = QRect(barra.left(), barra.bottom() + 1, barra.width(), anchoLimite_);
        break;
    }
    if (anchoLimite_ > 0)
        p.fillRect(limite, ColorOle::aColor(colorLimite_));
    // 3-6. Captions.
    dibujarCaptions(p, barra);
    // 7. Content: inside the frame, outside the bar and its strip.
    const QRect dentro = rect().adjusted(marco_, marco_, -marco_, -marco_);
    // Filling only the region outside the bar and strip keeps the captions already painted in the
    // bar from being covered by the ambient colour.
    QRegion contenido(dentro);
    contenido -= QRegion(barra);
    if (anchoLimite_ > 0)
        contenido -= QRegion(limite);
    p.save();
    p.setClipRegion(contenido);
    p.fillRect(dentro, ambiente);
    p.restore();
    // 8-9. Pictures: the foreground one only on a background.
    const QRect fondo = rectFondo();
    // An invalid rectangle means no background picture, or a size that fitted to nothing; the
    // foreground is skipped with it.
    if (fondo.isValid()) {
        p.drawPixmap(fondo, pictureFondo_);
        const QRect frente = rectFrente();
        if (frente.isValid())
            p.drawPixmap(frente, picture_);
    }
}

void PanelKoraRora::dibujarCaptions(QPainter& p, const QRect& barra) {
    // Only the first "&" splits the caption. For example, "Ab&cd" gives antes "Ab", despues "cd"
    // and principal "Abcd"; without "&", despues is empty.
    const int amp = static_cast<int>(caption_.indexOf(QLatin1Char('&')));
    const QString antes = amp < 0 ? caption_ : caption_.left(amp);
    const QString despues = amp < 0 ? QString() : caption_.mid(amp + 1);
    const QString principal = antes + despues;
    const QFontMetrics fm(captionFont_), fm2(captionFont2_), fm3(captionFont3_);
    // The width used to place the caption is that of the text without Caption2, so centring and
    // right alignment ignore Caption2's width.
    const int ancho = fm.horizontalAdvance(principal);
    const bool lateral = posBarra_ == BarraPanelP_Izquierda || posBarra_ == BarraPanelP_Derecha;

    p.save();
    // Local coordinates in which the bar runs left to right: side bars are written rotated by
    // 90 degrees, reading upwards.
    QRect local = barra;
    if (lateral) {
        // After moving the origin to the bar's bottom-left corner and rotating by -90 degrees,
        // local x runs up the bar and local y runs across it to the right; local is the bar in
        // those axes.
        p.translate(barra.left(), barra.bottom() + 1);
        p.rotate(-90);
        local = QRect(0, 0, barra.height(), barra.width());
    }
    const int largo = local.width();
    int x = local.left() + (largo - ancho) / 2;
    // The shadow offset is reserved at the end it falls toward. On a horizontal bar it falls left,
    // so a left caption starts anchoSombra_ + 2 in; on a side bar it falls toward +x, so a right
    // caption ends anchoSombra_ + 2 short.
    if (posCaption_ == PosCaption_Izquierda)
        x = lateral ? local.left() + 2 : local.left() + anchoSombra_ + 2;
    else if (posCaption_ == PosCaption_Derecha)
        x = lateral ? local.right() + 1 - anchoSombra_ - 2 - ancho : local.right() + 1 - ancho - 2;
    // Centres one line of the main font across the bar, then shifts it by desplazamiento_. For
    // example, a bar 25 thick with a font 19 high gives an offset of 3.
    const int arriba = local.top() + (local.height() - fm.height()) / 2 + desplazamiento_;
    const int base = arriba + fm.ascent();
    // "Left and up" on the screen: in the rotated coordinates up is +x and left is -y.
    const QPoint sombra =
        lateral ? QPoint(anchoSombra_, -anchoSombra_) : QPoint(-anchoSombra_, -anchoSombra_);
    const QPoint unPixel = lateral ? QPoint(1, -1) : QPoint(-1, -1);
    // The shadow copy is drawn first so the caption colour lies on top; with anchoSombra_ at 0 no
    // shadow is drawn.
    const auto escribir = [&](const QString& t, int xt) {
        if (t.isEmpty())
            return;
        p.setFont(captionFont_);
        if (anchoSombra_ > 0) {
            p.setPen(ColorOle::aColor(colorSombra_));
            p.drawText(QPoint(xt, base) + sombra, t);
        }
        p.setPen(ColorOle::aColor(colorCaption_));
        p.drawText(QPoint(xt, base), t);
    };
    escribir(antes, x);
    int xDespues = x + fm.horizontalAdvance(antes);
    // Reset on every paint, so it stays empty unless Caption2 was drawn. It is in the painter's
    // local coordinates, which are rotated for side bars.
    rectCaption2_ = QRect();
    // With an "&" but an empty Caption2, the ampersand is simply dropped and the two halves join.
    if (amp >= 0 && !caption2_.isEmpty()) {
        // Caption2 goes where the "&" stood; the rest of the caption follows it.
        const int x2 = xDespues;
        p.setFont(captionFont2_);
        p.setPen(Qt::black);
        // Caption2 gets a fixed black copy one pixel up and to the left, whatever anchoSombra_ is.
        p.drawText(QPoint(x2, base) + unPixel, caption2_);
        p.setPen(ColorOle::aColor(colorCaption2_));
        p.drawText(QPoint(x2, base), caption2_);
        const int ancho2 = fm2.horizontalAdvance(caption2_);
        rectCaption2_ = QRect(x2, base - fm2.ascent(), ancho2, fm2.height());
        xDespues += ancho2;
    }
    escribir(despues, xDespues);
    if (!caption3_.isEmpty()) {
        p.setFont(captionFont3_);
        p.setPen(ColorOle::aColor(colorCaption3_));
        // Caption3 starts at the main caption's x on the line just below it, with no shadow.
        p.drawText(QPoint(x, arriba + fm.height() + fm3.ascent()), caption3_);
    }
    p.restore();
}

// The ProgID matches the ProgID class info declared in the header.
KORA_REGISTRAR_CONTROL("PANELKORAPYME.PanelKoraRoraCtrl.1", PanelKoraRora,
                       "{72C84F51-5DCD-44D1-BA83-CF1516F9A43B}", "PanelKoraRora Control", 0x34191)
KORA_REGISTRAR_PAGINA("PANELKORAPYME.PanelKoraRoraPropPage.1", PaginaGeneralRora,
                      "{239EC44D-CD92-421F-B23B-CCCCAF8BDD85}", "KORA PANEL Rora Property Page")
