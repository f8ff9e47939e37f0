/*
 * Gives the library's controls Qt accessibility interfaces. A factory installed when the library
 * loads matches each object with qobject_cast and returns an interface for edit fields (with a
 * value interface for NumKora), buttons, check and option boxes, frames, panels and the banner;
 * any other object gets nullptr, leaving it to Qt. All of them take their name and focus state
 * from AccesibleKoraBase, drop mnemonic ampersands from captions, and give accelerators as Alt
 * plus the mnemonic. The AccesibleKora functions let controls report text, checked and read-only
 * changes, and send nothing while no accessibility client is active.
 */
#include "accesiblekora.h"

#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/casillakora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"
#include "common/campoeditkora.h"
#include "common/campomascarakora.h"
#include "date/datekora.h"
#include "frame/framekora.h"
#include "num/numkora.h"
#include "panel/panelkora.h"
#include "text/textkora.h"
#include "time/timekora.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeySequence>
#include <QtMath>

namespace {

// "&Guardar" -> "Guardar", "A && B" -> "A & B": what a reader should say of a caption.
QString sinAmpersand(const QString& s) {
    // A lone '&' is dropped, a doubled one leaves one '&'; simplified() then trims and collapses
    // whitespace, so "&Abrir  " gives "Abrir".
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'&') {
            if (i + 1 < s.size() && s.at(i + 1) == u'&')
                r += u'&', ++i;
            continue;
        }
        r += s.at(i);
    }
    return r.simplified();
}

// The base of the interfaces below: the name every control shares. The form's accessible name,
// else its caption, else what Qt finds (a QLabel buddy), else the tool tip (tool-bar buttons often
// have only a picture).
class AccesibleKoraBase : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

protected:
    QString nombre(const QString& caption) const {
        const QWidget* w = widget();
        // An accessible name set on the widget always wins over the caption.
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        const QString c = sinAmpersand(caption);
        if (!c.isEmpty())
            return c;
        // Calls the base QAccessibleWidget::text, not the overrides, so there is no recursion back
        // into nombre.
        const QString qt = QAccessibleWidget::text(QAccessible::Name);
        if (!qt.isEmpty())
            return qt;
        // The last fallback, which may itself be empty.
        return w->toolTip();
    }
    QAccessible::State estadoComun() const {
        QAccessible::State s = QAccessibleWidget::state();
        // Focusable follows the focus policy, so a FrameKora, which is NoFocus, is reported as not
        // focusable.
        s.focusable = widget()->focusPolicy() != Qt::NoFocus;
        s.focused = widget()->hasFocus();
        return s;
    }
};

QString teclaDe(QChar mnemonico) {
    if (mnemonico.isNull())
        return {};
    // The upper-cased letter is parsed as a key, its first key is combined with Alt and formatted
    // for the platform, e.g. 'g' gives "Alt+G"; a null mnemonic gives an empty string and so no
    // accelerator.
    return QKeySequence(Qt::ALT | QKeySequence(QString(mnemonico.toUpper()))[0].key())
        .toString(QKeySequence::NativeText);
}

// ------------------------------------------------------------------ edit fields

class AccesibleCampo : public AccesibleKoraBase,
                       public QAccessibleTextInterface,
                       public QAccessibleValueInterface {
public:
    // The role is fixed at construction: SpinBox for NumKora, EditableText for every other field.
    explicit AccesibleCampo(CampoEditKora* c)
        : AccesibleKoraBase(c, qobject_cast<NumKora*>(c) ? QAccessible::SpinBox
                                                         : QAccessible::EditableText) {}

    CampoEditKora* campo() const { return static_cast<CampoEditKora*>(widget()); }
    NumKora* numero() const { return qobject_cast<NumKora*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // The value interface is offered only for NumKora, since its methods dereference numero().
        if (t == QAccessible::ValueInterface && numero())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Edit fields have no caption, so the name comes from the accessible name, Qt's label
            // buddy or the tool tip.
            return nombre({});
        case QAccessible::Value:
            return mostrado();
        case QAccessible::Description: {
            QString d = QAccessibleWidget::text(QAccessible::Description);
            QString invalida;
            // Only a non-blank masked field that fails EsValido is called invalid; every masked
            // field that is not a DateKora is reported as an invalid time.
            if (auto* m = qobject_cast<CampoMascaraKora*>(widget());
                m && !m->EsVacio() && !m->EsValido())
                invalida = qobject_cast<DateKora*>(widget()) ? QStringLiteral("Fecha no válida")
                                                             : QStringLiteral("Hora no válida");
            QString clase;
            if (qobject_cast<DateKora*>(widget()))
                clase = QStringLiteral("Fecha");
            else if (qobject_cast<TimeKora*>(widget()))
                clase = QStringLiteral("Hora");
            QStringList partes;
            // Empty parts are skipped before joining, e.g. an invalid date with no description
            // reads "Fecha. Fecha no válida".
            for (const QString& p : {clase, invalida, d})
                if (!p.isEmpty())
                    partes << p;
            return partes.join(QStringLiteral(". "));
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    void setText(QAccessible::Text t, const QString& texto) override {
        // A Value write goes through the Text property, the path a script takes; on a read-only
        // field it falls to the base setText.
        if (t == QAccessible::Value && !campo()->ReadOnly())
            widget()->setProperty("Text", texto);
        else
            QAccessibleWidget::setText(t, texto);
    }

    QAccessible::State state() const override {
        QAccessible::State s = estadoComun();
        s.readOnly = campo()->ReadOnly();
        s.editable = !campo()->ReadOnly();
        s.selectableText = true;
        if (auto* t = qobject_cast<TextKora*>(widget()))
            s.passwordEdit = !t->PasswordChar().isEmpty();
        return s;
    }

    // --- text interface, over the string the field shows
    QString mostrado() const { return campo()->textoVisible(); }
    void selection(int indice, int* inicio, int* fin) const override {
        const SeleccionKora& s = campo()->seleccionVisible();
        // Only selection 0 exists; with no selection both ends are set to 0.
        if (indice != 0 || !s.haySeleccion()) {
            *inicio = *fin = 0;
            return;
        }
        *inicio = s.SelInicio;
        *fin = s.SelFin;
    }
    int selectionCount() const override {
        return campo()->seleccionVisible().haySeleccion() ? 1 : 0;
    }
    void addSelection(int inicio, int fin) override { setSelection(0, inicio, fin); }
    // Removing the selection collapses it at the caret.
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int inicio, int fin) override {
        campo()->setSelStart(inicio);
        // The interface gives two ends; the field takes a start and a length.
        campo()->setSelLength(fin - inicio);
    }
    int cursorPosition() const override { return campo()->seleccionVisible().caret(); }
    void setCursorPosition(int pos) override {
        campo()->setSelStart(pos);
        campo()->setSelLength(0);
    }
    QString text(int inicio, int fin) const override {
        const QString t = mostrado();
        inicio = qBound(0, inicio, int(t.size()));
        // A negative end means the end of the text, and both ends are clamped, so on "12/05"
        // text(3, -1) gives "05".
        fin = fin < 0 ? int(t.size()) : qBound(inicio, fin, int(t.size()));
        return t.mid(inicio, fin - inicio);
    }
    int characterCount() const override { return int(mostrado().size()); }
    QRect characterRect(int offset) const override {
        const QString t = mostrado();
        if (offset < 0 || offset >= t.size())
            return {};
        const QFontMetrics fm(widget()->font());
        const QRect zona = campo()->ZonaTexto();
        // x is the left of the text zone plus the width of the characters before the offset; the
        // height is the whole zone.
        const int x = zona.left() + fm.horizontalAdvance(t.left(offset));
        const QRect r(x, zona.top(), fm.horizontalAdvance(t.at(offset)), zona.height());
        // Qt expects screen coordinates, so the rectangle is mapped to global.
        return QRect(widget()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punto) const override {
        return campo()->posicionEn(widget()->mapFromGlobal(punto));
    }
    // Left as a no-op.
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* inicio, int* fin) const override {
        *inicio = *fin = offset;
        return {};
    }

    // --- value interface (NumKora)
    QVariant currentValue() const override { return numero()->Value(); }
    void setCurrentValue(const QVariant& v) override {
        if (!campo()->ReadOnly())
            numero()->setValue(v.toDouble());
    }
    QVariant maximumValue() const override {
        // With NumEnteros 3 and NumDecimales 2 the range is -999.99 to 999.99 in steps of 0.01.
        return qPow(10.0, numero()->NumEnteros()) - minimumStepSize().toDouble();
    }
    QVariant minimumValue() const override { return -maximumValue().toDouble(); }
    QVariant minimumStepSize() const override { return qPow(10.0, -numero()->NumDecimales()); }
};

// ------------------------------------------------------------------ buttons

class AccesibleBoton : public AccesibleKoraBase {
public:
    explicit AccesibleBoton(BotonKora* b) : AccesibleKoraBase(b, QAccessible::Button) {}
    BotonKora* boton() const { return static_cast<BotonKora*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nombre(boton()->Caption());
        if (t == QAccessible::Accelerator)
            return teclaDe(boton()->mnemonico());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = estadoComun();
        s.pressed = boton()->Pulsado();
        return s;
    }
    // A button offers one action, press.
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& accion) override {
        // A disabled button ignores the action.
        if (accion == QAccessibleActionInterface::pressAction() && widget()->isEnabled())
            boton()->DoClick();
    }
    QStringList keyBindingsForAction(const QString& accion) const override {
        // The press action's key binding is the mnemonic accelerator; without a mnemonic there is
        // none.
        const QString k = teclaDe(boton()->mnemonico());
        if (accion == QAccessibleActionInterface::pressAction() && !k.isEmpty())
            return {k};
        return {};
    }
};

class AccesibleCasilla : public AccesibleKoraBase {
public:
    explicit AccesibleCasilla(CasillaKora* c)
        : AccesibleKoraBase(c, qobject_cast<OptionKORA*>(c) ? QAccessible::RadioButton
                                                            : QAccessible::CheckBox) {}
    CasillaKora* casilla() const { return static_cast<CasillaKora*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nombre(casilla()->Caption());
        if (t == QAccessible::Accelerator)
            return teclaDe(casilla()->mnemonico());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = estadoComun();
        s.checkable = true;
        // Checked mirrors the box's Value().
        s.checked = casilla()->Value();
        return s;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::toggleAction()};
    }
    void doAction(const QString& accion) override {
        // Press is accepted as well as toggle, and both do what Space does.
        if ((accion == QAccessibleActionInterface::toggleAction() ||
             accion == QAccessibleActionInterface::pressAction()) &&
            widget()->isEnabled())
            casilla()->accionMnemonico(); // as Space: toggle, or select the option
    }
    QStringList keyBindingsForAction(const QString& accion) const override {
        const QString k = teclaDe(casilla()->mnemonico());
        // The binding is listed only for toggle, the one action named in actionNames.
        if (accion == QAccessibleActionInterface::toggleAction() && !k.isEmpty())
            return {k};
        return {};
    }
};

// ------------------------------------------------------------------ frames and panels

class AccesibleMarco : public AccesibleKoraBase {
public:
    explicit AccesibleMarco(FrameKora* f) : AccesibleKoraBase(f, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nombre(static_cast<FrameKora*>(widget())->Caption());
        return QAccessibleWidget::text(t);
    }
};

class AccesiblePanel : public AccesibleKoraBase {
public:
    explicit AccesiblePanel(PanelKora* p)
        : AccesibleKoraBase(p, p->children().isEmpty() ? QAccessible::StaticText
                                                       : QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override {
        auto* p = static_cast<PanelKora*>(widget());
        if (t == QAccessible::Name)
            return nombre(p->Caption());
        if (t == QAccessible::Accelerator)
            return teclaDe(p->mnemonico());
        return QAccessibleWidget::text(t);
    }
};

class AccesibleBanner : public AccesibleKoraBase {
public:
    explicit AccesibleBanner(PanelKoraRora* p) : AccesibleKoraBase(p, QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            auto* p = static_cast<PanelKoraRora*>(widget());
            QStringList partes;
            // Each of the three captions is stripped, empty ones are skipped and the rest joined
            // with ". " before being offered to nombre.
            for (const QString& c : {p->Caption(), p->Caption2(), p->Caption3()})
                if (!sinAmpersand(c).isEmpty())
                    partes << sinAmpersand(c);
            return nombre(partes.join(QStringLiteral(". ")));
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* fabrica(const QString&, QObject* o) {
    // Non-widgets get nullptr, leaving Qt to decide.
    if (!o || !o->isWidgetType())
        return nullptr;
    // The first matching cast wins, so the order decides which interface a class gets when it
    // derives from more than one of these.
    if (auto* c = qobject_cast<CampoEditKora*>(o))
        return new AccesibleCampo(c);
    if (auto* b = qobject_cast<BotonKora*>(o))
        return new AccesibleBoton(b);
    if (auto* c = qobject_cast<CasillaKora*>(o))
        return new AccesibleCasilla(c);
    if (auto* f = qobject_cast<FrameKora*>(o))
        return new AccesibleMarco(f);
    if (auto* p = qobject_cast<PanelKora*>(o))
        return new AccesiblePanel(p);
    if (auto* p = qobject_cast<PanelKoraRora*>(o))
        return new AccesibleBanner(p);
    return nullptr;
}

// Registered when the library is loaded, before any window exists.
[[maybe_unused]] const bool instalada = [] {
    // Runs during the static initialisation of this file, so the factory is in place before the
    // first interface is asked for.
    QAccessible::installFactory(&fabrica);
    return true;
}();

} // namespace

namespace AccesibleKora {

void anunciarTexto(QObject* control, const QString& antes, const QString& ahora) {
    // Nothing is sent when the text is unchanged or no accessibility client is listening.
    if (antes == ahora || !QAccessible::isActive())
        return;
    // The whole old and new text is reported from position 0, and a value change follows, so
    // clients that track either event hear of it.
    QAccessibleTextUpdateEvent texto(control, 0, antes, ahora);
    QAccessible::updateAccessibility(&texto);
    QAccessibleValueChangeEvent valor(control, ahora);
    QAccessible::updateAccessibility(&valor);
}

// The new value is not sent: the event only marks the checked flag as changed, and clients read it
// again from state(), which AccesibleCasilla takes from Value().
void anunciarMarca(QObject* control, bool) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State cambio;
    cambio.checked = true;
    QAccessibleStateChangeEvent e(control, cambio);
    QAccessible::updateAccessibility(&e);
}

void anunciarSoloLectura(QObject* control, bool) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State cambio;
    // Both flags are marked changed because AccesibleCampo::state() derives readOnly and editable
    // from the same ReadOnly().
    cambio.readOnly = true;
    cambio.editable = true;
    QAccessibleStateChangeEvent e(control, cambio);
    QAccessible::updateAccessibility(&e);
}

} // namespace AccesibleKora
