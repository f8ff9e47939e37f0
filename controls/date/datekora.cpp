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

void DateKora::intercambiarPropiedades(BolsaPropiedades& b) {
    CampoMascaraKora::intercambiarPropiedades(b);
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
