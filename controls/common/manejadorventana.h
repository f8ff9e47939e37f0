#pragma once

class QWidget;

// Window handles as the controls report them (hWnd, FocoAnterior, FocoSiguiente): a 32-bit number
// per widget, stable for the widget's life, 0 for none. Native window ids are not used because
// asking for one turns a child widget into a native window.
namespace ManejadorVentana {
int de(QWidget* w);
QWidget* widget(int manejador); // nullptr when unknown or destroyed
} // namespace ManejadorVentana

// Remembers which widget had the focus last, so a control that receives the focus can tell
// where it came from (the focus-in event does not say).
namespace SeguidorFoco {
void iniciar(); // idempotent; called by every control's constructor
QWidget* anterior();
} // namespace SeguidorFoco
