#include "datekora.h"

#include "teclasvirtuales.h"

#include <QFocusEvent>
#include <QMouseEvent>

using namespace TeclasVirtuales;

DateKora::DateKora(QWidget* parent) : CampoMascaraKora(ConfiguracionKora::SeccionFecha, parent) {
    reiniciar();
}

QDate DateKora::hoy() {
    return QDate::currentDate();
}

void DateKora::reiniciarPropiedadesCampo() {
    CampoMascaraKora::reiniciarPropiedadesCampo();
    volviendo_ = false;
    modelo_ = ModeloFecha{};
}

const TablaPropiedades<DateKora>& DateKora::tabla() {
    using T = TablaPropiedades<DateKora>;
    using C = DateKora;
    // After the shared properties. Loading builds a new model, in this order, as the setters would.
    static const T t{
        {T::propia([](C& c, BolsaPropiedades& b) {
             int anio = c.modelo_.formatoAnio();
             b.intercambiar(QStringLiteral("FormatoAnio"), anio,
                            int(ModeloFecha::Anio_CuatroDigitos));
             if (b.cargando()) {
                 c.modelo_ = ModeloFecha{};
                 c.modelo_.setFormatoAnio(anio);
             }
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             int mes = c.modelo_.formatoMes();
             b.intercambiar(QStringLiteral("FormatoMes"), mes, int(ModeloFecha::Mes_ConCero));
             if (b.cargando())
                 c.modelo_.setFormatoMes(mes);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             int dia = c.modelo_.formatoDia();
             b.intercambiar(QStringLiteral("FormatoDia"), dia, int(ModeloFecha::Dia_ConCero));
             if (b.cargando())
                 c.modelo_.setFormatoDia(dia);
         }),
         T::propia([](C& c, BolsaPropiedades& b) {
             int fecha = c.modelo_.formatoFecha();
             b.intercambiar(QStringLiteral("FormatoFecha"), fecha, int(ModeloFecha::Dia_Mes_Anio));
             if (b.cargando())
                 c.modelo_.setFormatoFecha(fecha);
         }),
         T::propia(entradaCaracteres("SeparadorFecha", "/")),
         T::propia([](C& c, BolsaPropiedades& b) {
             QString texto = c.modelo_.texto();
             b.intercambiar(QStringLiteral("Text"), texto, QStringLiteral("__/__/____"));
             if (b.cargando()) {
                 c.modelo_.setTextoCargado(texto);
                 c.modelo_.trasCargar(hoy());
                 c.volviendo_ = false;
             }
         })},
        {}};
    return t;
}

void DateKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoMascaraKora::intercambiarPropiedades(b);
    tabla().intercambiar(*this, b);
}

// ---------------------------------------------------------------- properties

void DateKora::setText(const QString& v) {
    if (modelo_.setTexto(v, hoy()))
        update();
    anunciarTexto();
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

bool DateKora::teclaCampo(int codigo, short shift) {
    switch (codigo) {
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
        return CampoMascaraKora::teclaCampo(codigo, shift);
    }
}

// ---------------------------------------------------------------- focus

void DateKora::alRecibirFoco() {
    if (volviendo_) {
        volviendo_ = false; // content and caret stay as the user left them
        return;
    }
    CampoMascaraKora::alRecibirFoco();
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
