#include "datekora.h"

#include "teclasvirtuales.h"
#include "errorqvr.h"

#include <QFocusEvent>
#include <QMouseEvent>

using namespace TeclasVirtuales;

namespace {
ValoresConfiguracion integradosFecha() {
    ValoresConfiguracion v;
    v.alineacion = 1; // centred
    return v;
}
} // namespace

DateKora::DateKora(QWidget* parent)
    : CampoEditKora(ConfiguracionKora::SeccionFecha, integradosFecha(), true, parent) {
    reiniciar();
}

QDate DateKora::hoy() {
    return QDate::currentDate();
}

void DateKora::reiniciarPropiedadesCampo() {
    copyPaste_ = true;
    rellenarSiVacio_ = true;
    volviendo_ = false;
    modelo_ = ModeloFecha{};
}

void DateKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoEditKora::intercambiarPropiedades(b);
    b.intercambiar(QStringLiteral("CopyPaste"), copyPaste_, true);
    b.intercambiar(QStringLiteral("RellenarSiVacio"), rellenarSiVacio_, true);
    int anio = modelo_.formatoAnio();
    int mes = modelo_.formatoMes();
    int dia = modelo_.formatoDia();
    int fecha = modelo_.formatoFecha();
    QString relleno = Relleno();
    QString separador = SepFecha();
    QString texto = modelo_.texto();
    b.intercambiar(QStringLiteral("FormatoAnio"), anio, int(ModeloFecha::Anio_CuatroDigitos));
    b.intercambiar(QStringLiteral("FormatoMes"), mes, int(ModeloFecha::Mes_ConCero));
    b.intercambiar(QStringLiteral("FormatoDia"), dia, int(ModeloFecha::Dia_ConCero));
    b.intercambiar(QStringLiteral("FormatoFecha"), fecha, int(ModeloFecha::Dia_Mes_Anio));
    b.intercambiar(QStringLiteral("RellenoFecha"), relleno, QStringLiteral("_"));
    b.intercambiar(QStringLiteral("SeparadorFecha"), separador, QStringLiteral("/"));
    b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("__/__/____"));
    if (b.cargando()) {
        modelo_ = ModeloFecha{};
        modelo_.setFormatoAnio(anio);
        modelo_.setFormatoMes(mes);
        modelo_.setFormatoDia(dia);
        modelo_.setFormatoFecha(fecha);
        modelo_.setCaracteres(relleno, separador); // confusable ones leave "_" and "/"
        modelo_.setTextoCargado(texto);
        modelo_.trasCargar(hoy());
        volviendo_ = false;
    }
}

// ---------------------------------------------------------------- properties

void DateKora::setRelleno(const QString& v) {
    if (!modelo_.setRelleno(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void DateKora::setSepFecha(const QString& v) {
    if (!modelo_.setSeparador(v))
        throw ErrorQVR(NumError::ValorPropiedadNoValido);
    update();
}

void DateKora::setText(const QString& v) {
    if (modelo_.setTexto(v, hoy()))
        update();
}

void DateKora::setFormatoAnio(int v) {
    if (modelo_.setFormatoAnio(v))
        update();
}
void DateKora::setFormatoMes(int v) {
    if (modelo_.setFormatoMes(v))
        update();
}
void DateKora::setFormatoDia(int v) {
    if (modelo_.setFormatoDia(v))
        update();
}
void DateKora::setFormatoFecha(int v) {
    if (modelo_.setFormatoFecha(v))
        update();
}

QString DateKora::SelText() const {
    // The selection runs over the string being typed; without focus over the stored text in its
    // editing form, which has the same positions.
    const QString base = EnEdicion() ? modelo_.edicion() : modelo_.textoPropiedad();
    return base.mid(modelo_.sel.SelInicio, modelo_.sel.longitud());
}

bool DateKora::EsVacio() const {
    return modelo_.esVacia(EnEdicion() ? modelo_.edicion() : modelo_.texto());
}

bool DateKora::EsValido() const {
    const QString& t = EnEdicion() ? modelo_.edicion() : modelo_.texto();
    return !modelo_.esVacia(t) && modelo_.esFechaValida(t, hoy());
}

QString DateKora::textoMostrado() const {
    return EnEdicion() ? modelo_.edicion() : modelo_.visualizacion();
}

int DateKora::largoTexto() const {
    // The selection runs over the editing form, whose positions are those of the stored text.
    return static_cast<int>(EnEdicion() ? modelo_.edicion().size()
                                        : modelo_.textoPropiedad().size());
}

void DateKora::escribirSelStart(int v) {
    const int largo = largoTexto();
    modelo_.sel.colapsar(std::clamp(v, 0, largo));
}

void DateKora::escribirSelLength(int v) {
    const int largo = largoTexto();
    const int inicio = modelo_.sel.SelInicio;
    modelo_.sel.seleccionar(inicio, std::clamp(inicio + v, inicio, largo));
}

// ---------------------------------------------------------------- editing

bool DateKora::editarCaracter(int codigo) {
    modelo_.readOnly = ReadOnly();
    const bool cambio = modelo_.editar(codigo);
    update(); // the separator key moves the caret without a change
    return cambio;
}

bool DateKora::pegarTexto(const QString& texto) {
    modelo_.readOnly = ReadOnly();
    const bool cambio = modelo_.pegar(texto);
    update();
    return cambio;
}

bool DateKora::borrarSeleccion() {
    modelo_.readOnly = ReadOnly();
    return modelo_.borrarSeleccion();
}

bool DateKora::teclaCampo(int codigo, short shift) {
    const bool conShift = shift & BitShift;
    switch (codigo) {
    case VK_LEFT:
        modelo_.izquierda(conShift);
        update();
        return true;
    case VK_RIGHT:
        modelo_.derecha(conShift);
        update();
        return true;
    case 'D':
    case 'U':
        if (shift & BitCtrl)
            return CampoEditKora::teclaCampo(codigo, shift);
        // The letters act as the arrows, so a date sheet is run from the letter keys too.
        if (codigo == 'D' && HabilitarCursorAbajo())
            MoverFoco(true);
        else if (codigo == 'U' && HabilitarCursorArriba())
            MoverFoco(false);
        return true;
    default:
        return CampoEditKora::teclaCampo(codigo, shift);
    }
}

bool DateKora::campoLleno() const {
    return EnEdicion() && modelo_.sel.caret() == modelo_.edicion().size();
}

// ---------------------------------------------------------------- focus

void DateKora::alRecibirFoco() {
    if (volviendo_) {
        volviendo_ = false; // content and caret stay as the user left them
        return;
    }
    modelo_.entrar(FocusSelect());
}

void DateKora::focusOutEvent(QFocusEvent* e) {
    // A field that never got the focus has nothing to validate (this happens when another field
    // takes the focus back while it was on its way here).
    if (!EnEdicion()) {
        QWidget::focusOutEvent(e);
        return;
    }
    CampoEditKora::focusOutEvent(e);
}

// ValidarFecha is raised while the field is still in editing, so that a handler asking
// EsVacio(), EsValido() or EnEdicion() hears about what was typed, not the stored date.
bool DateKora::antesDePerderFoco() {
    int perderFoco = 1;
    emit ValidarFecha(static_cast<short>(modelo_.estado(hoy())), perderFoco);
    if (perderFoco == 0) {
        volviendo_ = true; // the field comes back with its content and caret
        return false;
    }
    return true;
}

void DateKora::alPerderFoco() {
    if (!ReadOnly())
        modelo_.salir(rellenarSiVacio_, hoy());
}

void DateKora::mousePressEvent(QMouseEvent* e) {
    // The right button is for the clipboard menu: without CopyPaste it does nothing.
    if (e->button() == Qt::RightButton && !copyPaste_)
        return;
    CampoEditKora::mousePressEvent(e);
}
