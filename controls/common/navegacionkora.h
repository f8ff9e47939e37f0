#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;
class QWidget;

// Keyboard navigation shared by every control that takes the focus (edit fields, buttons, check
// and option boxes): leaving by a synthesized Tab, the own-Tab mark that lets that Tab through a
// control whose HabilitarTab is false, and the special key that presses Alt + a letter.
namespace NavegacionKora {

// Sends Tab (forward) or Shift+Tab (backward) to `control` with scan code 0x45, so that the
// container's own tab order moves the focus. `marcaTabPropio` is set while the keystroke travels;
// the control's key filter must let a Tab pass when it finds the mark set (tabPasa()).
void moverFoco(QWidget* control, bool adelante, bool& marcaTabPropio);

// The Tab rule of the key filters: the Tab passes when HabilitarTab is true or the control itself
// sent it; the mark is cleared either way.
bool tabPasa(bool habilitarTab, bool& marcaTabPropio);

// Alt down, the letter down and up, Alt up, sent to the focus widget (or `control`), so that the
// container's control whose access key is that letter acts.
void enviarAltLetra(QWidget* control, QChar letra);

// EspecialValor keeps one character, upper-cased.
QString normalizarEspecialValor(const QString& v);

// Members available only at run time raise ErrorQVR (not supported at design time).
void exigirTiempoEjecucion(bool modoDiseno);

// The keys a button-like control acts on itself (Space, Enter and the arrows, without Alt or
// Ctrl): its ShortcutOverride accepts them so they are not taken as the window's shortcuts.
bool teclaPropiaDeBoton(const QKeyEvent* k);

} // namespace NavegacionKora
