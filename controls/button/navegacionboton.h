#pragma once

#include "common/exportakora.h"

#include <QPointer>
#include <QWidget>

class QEvent;
class QKeyEvent;

// The keyboard and focus behaviour BotonKora and CasillaKora share: the arrow and Tab switches,
// the own-Tab mark, the widgets the focus came from and went to (FocoAnterior / FocoSiguiente),
// the routing of the key events and the keys that are neither arrows nor Tab. Each control keeps
// its own Q_PROPERTYs over the members here and decides what Space, Enter and the special key do.
class KORA_OCX_EXPORT NavegacionBoton {
public:
    virtual ~NavegacionBoton() = default;

    bool HabilitarCursorArriba() const { return habilitarCursorArriba_; }
    void setHabilitarCursorArriba(bool v) { habilitarCursorArriba_ = v; }
    bool HabilitarCursorAbajo() const { return habilitarCursorAbajo_; }
    void setHabilitarCursorAbajo(bool v) { habilitarCursorAbajo_ = v; }
    bool HabilitarCursorIzda() const { return habilitarCursorIzda_; }
    void setHabilitarCursorIzda(bool v) { habilitarCursorIzda_ = v; }
    bool HabilitarCursorDcha() const { return habilitarCursorDcha_; }
    void setHabilitarCursorDcha(bool v) { habilitarCursorDcha_ = v; }
    bool HabilitarTab() const { return habilitarTab_; }
    void setHabilitarTab(bool v) { habilitarTab_ = v; }
    // Run time only: at design time they raise ErrorQVR (not supported at design time).
    int FocoAnterior() const;
    int FocoSiguiente() const;

    // --- container side
    bool modoDiseno() const { return modoDiseno_; }
    void setModoDiseno(bool v) { modoDiseno_ = v; }

    // State the painting and the tests look at.
    bool ConFoco() const { return conFoco_; }
    bool MarcaTabPropio() const { return marcaTabPropio_; }

protected:
    explicit NavegacionBoton(QWidget* control) : control_(control) {}

    // For the control's event(): ShortcutOverride accepts the keys the control acts on itself,
    // KeyPress goes to teclaAbajo() and KeyRelease to teclaArriba(). True when the event was
    // consumed; false lets QWidget::event() have it.
    bool eventoTeclado(QEvent* e);
    // True when the key was consumed; false lets Qt have it (a Tab that passes, Escape, Alt).
    virtual bool teclaAbajo(QKeyEvent* k) = 0;
    virtual void teclaArriba(QKeyEvent* k) = 0;
    // KeyPress with a character (Enter 13, Escape 27, the printable ones).
    virtual void caracter(int codigo) = 0;

    // Tab or Shift+Tab sent to the control, with the own-Tab mark.
    void moverFoco(bool adelante);
    // The Tab rule (NavegacionKora::tabPasa) with this control's switch and mark.
    bool tabPasa();
    // The arrows move the focus when their switch allows it; an arrow or a key without a code is
    // consumed. False for any other code.
    bool flecha(int codigo);
    // What is left after the control's own keys: Escape gives its character and goes on to the
    // window (so that a dialog can still be cancelled while the control has the focus); a
    // printable character without Ctrl gives its character. The result is teclaAbajo()'s.
    bool restoDeTeclas(const QKeyEvent* k, short shift);

    // From focusInEvent / focusOutEvent: where the focus came from or went to.
    void entrarFoco();
    void salirFoco();
    // The transient navigation state after a reset or a load.
    void reiniciarNavegacion();
    // The switches' defaults, all on.
    void habilitarTodo();

    bool habilitarCursorArriba_ = true;
    bool habilitarCursorAbajo_ = true;
    bool habilitarCursorIzda_ = true;
    bool habilitarCursorDcha_ = true;
    bool habilitarTab_ = true;
    bool modoDiseno_ = false;
    bool conFoco_ = false;
    bool marcaTabPropio_ = false;

private:
    QWidget* control_;
    QPointer<QWidget> focoAnterior_;
    QPointer<QWidget> focoSiguiente_;
};
