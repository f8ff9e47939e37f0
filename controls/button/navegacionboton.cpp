/*
 * Implements the shared key routing and focus bookkeeping. eventoTeclado hands key events to the
 * control's teclaAbajo and teclaArriba, and flecha, tabPasa and restoDeTeclas give those overrides
 * the arrow, Tab and leftover-key rules. entrarFoco and salirFoco record the neighbouring widgets
 * that FocoAnterior and FocoSiguiente report as window handles.
 */
#include "navegacionboton.h"

#include "common/manejadorventana.h"
#include "common/navegacionkora.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QKeyEvent>

using namespace TeclasVirtuales;

int NavegacionBoton::FocoAnterior() const {
    NavegacionKora::exigirTiempoEjecucion(modoDiseno_);
    return ManejadorVentana::de(focoAnterior_.data());
}
int NavegacionBoton::FocoSiguiente() const {
    NavegacionKora::exigirTiempoEjecucion(modoDiseno_);
    return ManejadorVentana::de(focoSiguiente_.data());
}

bool NavegacionBoton::eventoTeclado(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        if (NavegacionKora::teclaPropiaDeBoton(static_cast<QKeyEvent*>(e))) {
            // Accepting the ShortcutOverride keeps Qt shortcuts from taking the keys the control
            // handles itself, so they arrive here as KeyPress.
            e->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return teclaAbajo(static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease:
        teclaArriba(static_cast<QKeyEvent*>(e));
        // Every key release is reported as consumed.
        return true;
    default:
        return false;
    }
}

void NavegacionBoton::moverFoco(bool adelante) {
    NavegacionKora::moverFoco(control_, adelante, marcaTabPropio_);
}

bool NavegacionBoton::tabPasa() {
    return NavegacionKora::tabPasa(habilitarTab_, marcaTabPropio_);
}

bool NavegacionBoton::flecha(int codigo) {
    switch (codigo) {
    case VK_LEFT:
        if (habilitarCursorIzda_)
            moverFoco(false);
        // An arrow whose switch is off is still consumed, so it neither moves the focus nor
        // reaches Qt.
        return true;
    case VK_UP:
        if (habilitarCursorArriba_)
            moverFoco(false);
        return true;
    case VK_RIGHT:
        if (habilitarCursorDcha_)
            moverFoco(true);
        return true;
    case VK_DOWN:
        if (habilitarCursorAbajo_)
            moverFoco(true);
        return true;
    // A key without a code is swallowed as well.
    case 0:
        return true;
    default:
        return false;
    }
}

bool NavegacionBoton::restoDeTeclas(const QKeyEvent* k, short shift) {
    if (k->key() == Qt::Key_Escape) {
        caracter(27);
        // Escape gives character 27 but returns false, so the key still goes on to the window.
        return false;
    }
    // Characters below 32, and any key with the Ctrl bit set, give no character, yet the key is
    // still consumed.
    if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32 && !(shift & BitCtrl))
        caracter(k->text().at(0).unicode());
    return true;
}

void NavegacionBoton::entrarFoco() {
    QWidget* antes = SeguidorFoco::anterior();
    // Focus coming from the control itself records no neighbour, and QPointer clears the record if
    // that widget is destroyed.
    focoAnterior_ = antes == control_ ? nullptr : antes;
    conFoco_ = true;
}

void NavegacionBoton::salirFoco() {
    QWidget* nuevo = QApplication::focusWidget();
    // Records whatever focusWidget() reports at this point, or null when that is the control
    // itself.
    focoSiguiente_ = nuevo == control_ ? nullptr : nuevo;
    conFoco_ = false;
}

void NavegacionBoton::reiniciarNavegacion() {
    marcaTabPropio_ = false;
    // conFoco_ is taken from the real focus rather than cleared, so a reset while focused keeps
    // the focused state.
    conFoco_ = control_->hasFocus();
    focoAnterior_ = focoSiguiente_ = nullptr;
}

void NavegacionBoton::habilitarTodo() {
    habilitarCursorArriba_ = habilitarCursorAbajo_ = habilitarTab_ = true;
    habilitarCursorIzda_ = habilitarCursorDcha_ = true;
}
