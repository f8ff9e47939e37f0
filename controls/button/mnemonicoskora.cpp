/*
 * Keeps one application-wide event filter, created on the first registration. It holds the
 * registered controls and turns an Alt keystroke into the matching control's mnemonic action.
 * Controls are held through QPointer, so destroyed ones become null and are pruned on the next Alt
 * keystroke.
 */
#include "mnemonicoskora.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

class FiltroMnemonicos : public QObject {
public:
    QList<QPointer<QWidget>> controles;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Auto-repeated keystrokes are ignored, so holding Alt+letter acts once.
        if (!(k->modifiers() & Qt::AltModifier) || k->isAutoRepeat())
            return false;
        const QChar c = caracter(k);
        if (c.isNull())
            return false;
        QWidget* ventana = static_cast<QWidget*>(o)->window();
        controles.removeAll(nullptr);
        for (const QPointer<QWidget>& w : std::as_const(controles)) {
            if (!w || w->window() != ventana || !w->isVisible() || !w->isEnabled())
                continue;
            auto* m = dynamic_cast<ControlConMnemonico*>(w.data());
            // Controls are tried in registration order, and the first match in the same window
            // consumes the key. A registered widget that does not derive from ControlConMnemonico
            // is skipped.
            if (m && m->mnemonico() == c) {
                m->accionMnemonico();
                return true;
            }
        }
        return false;
    }

private:
    static QChar caracter(const QKeyEvent* k) {
        // The typed text wins. When it is empty or not printable, the key code is used for digits,
        // letters and codes 0xC0 to 0xFF.
        if (!k->text().isEmpty() && k->text().at(0).isPrint())
            return k->text().at(0).toLower();
        const int tecla = k->key();
        if ((tecla >= Qt::Key_0 && tecla <= Qt::Key_9) ||
            (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= 0xC0 && tecla <= 0xFF))
            return QChar(tecla).toLower();
        return {};
    }
};

FiltroMnemonicos* filtro() {
    static QPointer<FiltroMnemonicos> f;
    // The filter is parented to qApp and goes with it; without an application, registration does
    // nothing.
    if (!f && qApp) {
        f = new FiltroMnemonicos;
        f->setParent(qApp);
        qApp->installEventFilter(f);
    }
    return f;
}

} // namespace

void MnemonicosKora::registrar(QWidget* control) {
    if (FiltroMnemonicos* f = filtro())
        f->controles.append(control);
}
