#pragma once

// Accessibility switched on inside a test program, as a screen reader switches it on: Qt answers
// QAccessible queries anyway, but sends its events only while the platform's accessibility is
// active, and the offscreen platform has no reader to switch it on. A test that links
// Qt6::GuiPrivate creates one of these for its duration and sees every event in `sucesos`.
#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <vector>

class AccesibilidadActiva {
public:
    struct Suceso {
        QAccessible::Event tipo;
        QObject* objeto;
        QString valor;             // value changes
        QAccessible::State cambio; // state changes
    };

    AccesibilidadActiva() {
        actual() = this;
        anterior_ = QAccessible::installUpdateHandler(&anotar);
        if (QPlatformAccessibility* a = plataforma())
            a->setActive(true);
    }
    ~AccesibilidadActiva() {
        if (QPlatformAccessibility* a = plataforma())
            a->setActive(false);
        QAccessible::installUpdateHandler(anterior_);
        actual() = nullptr;
    }
    AccesibilidadActiva(const AccesibilidadActiva&) = delete;
    AccesibilidadActiva& operator=(const AccesibilidadActiva&) = delete;

    bool hubo(QAccessible::Event tipo, QObject* o) const {
        for (const Suceso& s : sucesos)
            if (s.tipo == tipo && s.objeto == o)
                return true;
        return false;
    }

    std::vector<Suceso> sucesos;

private:
    static QPlatformAccessibility* plataforma() {
        QPlatformIntegration* p = QGuiApplicationPrivate::platformIntegration();
        return p ? p->accessibility() : nullptr;
    }
    static AccesibilidadActiva*& actual() {
        static AccesibilidadActiva* a = nullptr;
        return a;
    }
    static void anotar(QAccessibleEvent* e) {
        AccesibilidadActiva* a = actual();
        if (!a)
            return;
        Suceso s{e->type(), e->object(), {}, {}};
        if (e->type() == QAccessible::ValueChanged)
            s.valor = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString();
        if (e->type() == QAccessible::StateChanged)
            s.cambio = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
        a->sucesos.push_back(s);
    }

    QAccessible::UpdateHandler anterior_ = nullptr;
};
