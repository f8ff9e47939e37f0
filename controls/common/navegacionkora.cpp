/*
 * Builds QKeyEvents and delivers them synchronously with sendEvent, so each keystroke is handled
 * before the next one is sent. After the first event, each further event is sent only while a
 * QPointer still holds the target, because a handler may destroy the widget.
 */
#include "navegacionkora.h"

#include "errorqvr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
constexpr quint32 CodigoBarrido = 0x45; // scan code of the synthesized keystrokes

void enviar(QWidget* destino, QEvent::Type tipo, int tecla, Qt::KeyboardModifiers mod,
            const QString& texto = {}) {
    QKeyEvent e(tipo, tecla, mod, CodigoBarrido, 0, 0, texto);
    QCoreApplication::sendEvent(destino, &e);
}
} // namespace

void NavegacionKora::moverFoco(QWidget* control, bool adelante, bool& marcaTabPropio) {
    // The own-Tab mark is raised before the press and lowered after the release, so the control's
    // key filter finds it set while either event is handled.
    marcaTabPropio = true;
    const int tecla = adelante ? Qt::Key_Tab : Qt::Key_Backtab;
    const Qt::KeyboardModifiers mod = adelante ? Qt::NoModifier : Qt::ShiftModifier;
    QPointer<QWidget> guarda(control);
    enviar(control, QEvent::KeyPress, tecla, mod);
    if (guarda)
        enviar(control, QEvent::KeyRelease, tecla, mod);
    marcaTabPropio = false;
}

bool NavegacionKora::tabPasa(bool habilitarTab, bool& marcaTabPropio) {
    // Because the mark is cleared on every call, one own Tab lets only the first Tab check
    // through.
    const bool pasa = habilitarTab || marcaTabPropio;
    marcaTabPropio = false;
    return pasa;
}

void NavegacionKora::enviarAltLetra(QWidget* control, QChar letra) {
    const int tecla = letra.toUpper().unicode();
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : control;
    if (!destino)
        return;
    QPointer<QWidget> guarda(destino);
    const QString texto(letra.toLower());
    enviar(destino, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    if (guarda)
        enviar(destino, QEvent::KeyPress, tecla, Qt::AltModifier, texto);
    if (guarda)
        enviar(destino, QEvent::KeyRelease, tecla, Qt::AltModifier, texto);
    if (guarda)
        enviar(destino, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
}

QString NavegacionKora::normalizarEspecialValor(const QString& v) {
    // Empty stays empty; otherwise, for example, 'abc' becomes 'A'.
    return v.isEmpty() ? QString() : v.left(1).toUpper();
}

void NavegacionKora::exigirTiempoEjecucion(bool modoDiseno) {
    if (modoDiseno)
        throw ErrorQVR(NumError::NoSoportadoEnDiseno);
}

bool NavegacionKora::teclaPropiaDeBoton(const QKeyEvent* k) {
    // Alt and Ctrl combinations are left to shortcut handling.
    if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
