/*
 * Joins the shared edit-field machinery of CampoEditKora to a ModeloTexto that holds the text,
 * filter, length limit and caret. Property writes change the model, then repaint, resize or
 * announce the text. The key, paste and delete paths first copy ReadOnly into the model and let it
 * decide what changes. Persistence runs the base class properties and then a static table whose
 * entries read and write model fields directly, passing loaded values through the same conversions
 * the setters use. Painting shows either a scrolled run of the text or the whole text followed by
 * prompt characters.
 */
#include "textkora.h"

#include "paginafiltro.h"
#include "teclasvirtuales.h"

#include "common/paginapropiedades.h"

#include <QFontMetrics>
#include <QPainter>

using namespace TeclasVirtuales;

namespace {
ValoresConfiguracion integradosTexto() {
    ValoresConfiguracion v;
    // Only the alignment differs from a default ValoresConfiguracion.
    v.alineacion = 0;
    return v;
}
} // namespace

TextKora::TextKora(QWidget* parent)
    : CampoEditKora(ConfiguracionKora::SeccionTexto, integradosTexto(), false, parent) {
    focoSiguienteCeroSiPadre_ = true;
    reiniciar();
}

void TextKora::reiniciarPropiedadesCampo() {
    autoScroll_ = true;
    modelo_.filtro = ModeloTexto::SinFiltro;
    modelo_.filtroCadena.clear();
    insertar_ = true;
    // insertar_ is the stored Insertar property and modelo_.insertar the live typing mode; both
    // start in insert mode.
    modelo_.insertar = true;
    modelo_.setMaxLength(0);
    vacioValorPorDefecto_.clear();
    maxLengthAutoAjuste_ = true;
    modelo_.passwordChar = QChar();
    modelo_.promptChar = QLatin1Char('_');
    // A new control shows its name, as the container's display name did.
    modelo_.setTexto(objectName());
}

const TablaPropiedades<TextKora>& TextKora::tabla() {
    using T = TablaPropiedades<TextKora>;
    using C = TextKora;
    // After the shared properties; what lives in the model goes in as the setters would.
    static const T t{
        {T::valor("AutoScroll", &C::autoScroll_, true), T::propia([](C& c, BolsaPropiedades& b) {
             // Filtro and FiltroCadena are swapped straight into the model fields, because their
             // setters only store the value.
             b.intercambiar(QStringLiteral("Filtro"), c.modelo_.filtro,
                            int(ModeloTexto::SinFiltro));
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             b.intercambiar(QStringLiteral("FiltroCadena"), c.modelo_.filtroCadena, QString());
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             // On load the live mode follows the stored Insertar. On save only insertar_ is
             // written, so a mode toggled with the Insert key is not saved.
             b.intercambiar(QStringLiteral("Insertar"), c.insertar_, true);
             if (b.cargando())
                 c.modelo_.insertar = c.insertar_;
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             // A local copy lets a loaded value pass setMaxLength's clamp, so a stored 40000 loads
             // as 32766. The width is not readjusted on this path.
             int maximo = c.modelo_.maxLength();
             b.intercambiar(QStringLiteral("MaxLength"), maximo, 0);
             if (b.cargando())
                 c.modelo_.setMaxLength(maximo);
         }),
         T::valor("VacioValorPorDefecto", &C::vacioValorPorDefecto_, QString()),
         T::valor("MaxLengthAutoAjuste", &C::maxLengthAutoAjuste_, true),
         // A stored empty string means no character.
         T::propia([](C& c, BolsaPropiedades& b) {
             QString password = c.PasswordChar();
             b.intercambiar(QStringLiteral("PasswordChar"), password, QString());
             // Only the first character of a stored string is kept.
             if (b.cargando())
                 c.modelo_.passwordChar = password.isEmpty() ? QChar() : password.at(0);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             QString prompt = c.PromptChar();
             // An empty stored value loads as a null prompt, so no prompt characters are drawn.
             b.intercambiar(QStringLiteral("PromptChar"), prompt, QStringLiteral("_"));
             if (b.cargando())
                 c.modelo_.promptChar = prompt.isEmpty() ? QChar() : prompt.at(0);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             QString texto = c.modelo_.texto();
             // The default is the control's own name, the same value reiniciarPropiedadesCampo
             // puts in.
             b.intercambiar(QStringLiteral("Text"), texto, c.objectName());
             if (b.cargando())
                 c.modelo_.setTexto(texto);
         })},
        {}};
    return t;
}

void TextKora::intercambiarPropiedades(BolsaPropiedades& b) {
    // The base properties go first, and the table then adds TextKora's own.
    CampoEditKora::intercambiarPropiedades(b);
    tabla().intercambiar(*this, b);
}

// ---------------------------------------------------------------- properties

void TextKora::setMaxLength(int v) {
    modelo_.setMaxLength(v);
    ajustarAncho();
}

void TextKora::setMaxLengthAutoAjuste(bool v) {
    maxLengthAutoAjuste_ = v;
    ajustarAncho();
}

void TextKora::ajustarAncho() {
    // The width follows the limit only when the limit is at least 1 and auto adjust is on. For
    // example, MaxLength 10 with a letter width of 7 gives 76 pixels, plus the button and its gap
    // when BotonBusqueda is set.
    if (modelo_.maxLength() < 1 || !maxLengthAutoAjuste_)
        return;
    int ancho = modelo_.maxLength() * anchoLetraH() + 6;
    if (BotonBusqueda())
        ancho += BotonWidth() + BotonSeparacion();
    resize(ancho, height());
    update();
}

QString TextKora::PasswordChar() const {
    return modelo_.passwordChar.isNull() ? QString() : QString(modelo_.passwordChar);
}

void TextKora::setPasswordChar(const QString& v) {
    modelo_.passwordChar = v.isEmpty() ? QChar() : v.at(0);
    update();
}

QString TextKora::PromptChar() const {
    return modelo_.promptChar.isNull() ? QString() : QString(modelo_.promptChar);
}

void TextKora::setPromptChar(const QString& v) {
    // An empty string restores the default '_'; setText then re-applies the current text so it is
    // repainted and announced.
    modelo_.promptChar = v.isEmpty() ? QChar(u'_') : v.at(0);
    setText(modelo_.texto());
}

void TextKora::setText(const QString& v) {
    modelo_.setTexto(v);
    update();
    anunciarTexto();
}

// ---------------------------------------------------------------- editing

bool TextKora::editarCaracter(int codigo) {
    // The model reads ReadOnly as it stands at each edit, not a value copied earlier.
    sincronizarSoloLectura();
    return modelo_.editar(codigo);
}

bool TextKora::pegarTexto(const QString& texto) {
    sincronizarSoloLectura();
    return modelo_.pegar(texto);
}

bool TextKora::borrarSeleccion() {
    sincronizarSoloLectura();
    return modelo_.borrarSeleccion();
}

bool TextKora::teclaPrevia(int codigo, short) {
    return codigo == VK_F1; // help goes to the container untouched
}

bool TextKora::teclaCampo(int codigo, short shift) {
    const bool conShift = shift & BitShift;
    const bool conCtrl = shift & BitCtrl;
    switch (codigo) {
    case VK_HOME:
        modelo_.inicio(conShift);
        break;
    case VK_END:
        modelo_.fin(conShift);
        break;
    case VK_LEFT:
        modelo_.izquierda(conShift, conCtrl);
        break;
    case VK_RIGHT:
        modelo_.derecha(conShift, conCtrl);
        break;
    // Page Up and Page Down are consumed without moving the caret or repainting.
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    case VK_INSERT:
        if (conShift)
            pegar();
        else if (conCtrl)
            copiar();
        else {
            // Plain Insert flips only the live mode, not the Insertar property, and returns false
            // like a key the field does not handle.
            modelo_.insertar = !modelo_.insertar;
            return false;
        }
        return true;
    case VK_DELETE:
        if (conShift) {
            cortar();
        } else if (conCtrl) {
            sincronizarSoloLectura();
            // The whole text goes, selection or not. Change tells the container.
            if (modelo_.vaciar())
                marcarCambio();
        } else if (editarCaracter(ModeloTexto::Suprimir)) {
            marcarCambio();
        }
        return true;
    default:
        return false;
    }
    // Only the caret moves reach this point; they repaint and report the key as handled.
    update();
    return true;
}

// ---------------------------------------------------------------- focus

void TextKora::alRecibirFoco() {
    // Each focus starts in the mode of the Insertar property, which discards a toggle made during
    // the previous focus.
    modelo_.insertar = insertar_;
    CampoEditKora::alRecibirFoco();
}

void TextKora::alPerderFoco() {
    // Leaving an empty field raises Vacio and then puts in VacioValorPorDefecto, which may itself
    // be empty.
    if (modelo_.texto().isEmpty()) {
        emit Vacio();
        setText(vacioValorPorDefecto_);
    }
    OcultarBoton();
}

// ---------------------------------------------------------------- painting

void TextKora::dibujarTexto(QPainter& p, const QRect& zona) {
    const QString cadena = modelo_.mostrado();
    // Outside editing, or when disabled, the whole string is drawn with no scrolling and no prompt
    // fill.
    if (!EnEdicion() || !isEnabled()) {
        dibujarTextoEstandar(p, zona, cadena);
        return;
    }
    const QFontMetrics fm(p.font());
    const int disponible = zona.width() - 3; // inset 1 left, 2 right
    // The model measures candidate runs with the painter's font, so the run it picks matches what
    // is drawn.
    modelo_.actualizarTramo([&fm](const QString& s) { return fm.horizontalAdvance(s); },
                            disponible);
    const ModeloTexto::Tramo& t = modelo_.tramo();
    // When the run is not the whole string, only that slice is drawn, offset by its first index,
    // with no prompt fill.
    if (t.primero > 0 || t.fin < cadena.size()) {
        dibujarTextoEstandar(p, zona, cadena.mid(t.primero, t.fin - t.primero), t.primero);
        return;
    }
    // The whole string fits here. For example, 100 free pixels with an 8-pixel prompt allow at
    // most 12 prompt characters, further bounded by the free positions up to MaxLength.
    const QString relleno =
        modelo_.relleno(disponible - fm.horizontalAdvance(cadena),
                        modelo_.promptChar.isNull() ? 0 : fm.horizontalAdvance(modelo_.promptChar));
    dibujarTextoEstandar(p, zona, cadena, 0, relleno);
}

QList<PaginaPropiedadesKora*> TextKora::crearPaginas(QWidget* padre) {
    auto paginas = CampoEditKora::crearPaginas(padre);
    paginas.insert(1, new PaginaFiltro(this, padre)); // after "Personalizar"
    return paginas;
}
