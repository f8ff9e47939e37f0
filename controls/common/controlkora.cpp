/*
 * Behaviour shared by the library's controls: setting a stock colour repaints the widget, and both
 * saving and loading run through intercambio. On a load, intercambio wraps the control's table in
 * the load hooks; on a save, it stamps the version first.
 */
#include "controlkora.h"

#include "button/paginasincampos.h"
#include "manejadorventana.h"

#include <QWidget>

// dynamic_cast performs a cross cast to the QWidget part of the same object; it gives null when
// the object has no QWidget base.
QWidget* ControlKora::widget() {
    return dynamic_cast<QWidget*>(this);
}

void ControlKora::setBackColor(uint v) {
    backColor_ = v;
    widget()->update();
}

void ControlKora::setForeColor(uint v) {
    foreColor_ = v;
    widget()->update();
}

int ControlKora::hWnd() {
    return ManejadorVentana::de(widget());
}

BolsaPropiedades ControlKora::guardar() {
    BolsaPropiedades b(BolsaPropiedades::Modo::Guardar);
    intercambio(b);
    return b;
}

void ControlKora::cargar(const BolsaPropiedades& bolsa) {
    // The bag is copied so its mode can be switched to loading without changing the caller's const
    // bag.
    BolsaPropiedades b = bolsa;
    b.setModo(BolsaPropiedades::Modo::Cargar);
    intercambio(b);
}

void ControlKora::intercambio(BolsaPropiedades& b) {
    // The version is set only when saving; on loading, the bag keeps the version it was stored
    // with.
    if (b.cargando())
        prepararCarga();
    else
        b.setVersion(BolsaPropiedades::Version10);
    intercambiarPropiedades(b);
    if (b.cargando())
        completarCarga();
}

void ControlKora::mostrarPaginas() {
    PaginasKora::mostrar(widget(), crearPaginas(nullptr));
}
