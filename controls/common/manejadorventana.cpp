/*
 * Numbers widgets as handles and remembers the last focused widget, both in function-local statics
 * shared by every control. de() numbers a widget on first request and connects to its destroyed
 * signal to drop both map entries, so widget() then gives nullptr.
 */
#include "manejadorventana.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
struct Tabla {
    QHash<const QObject*, int> porWidget;
    QHash<int, QPointer<QWidget>> porNumero;
    int siguiente = 0x100;
};
Tabla& tabla() {
    static Tabla t;
    return t;
}
QPointer<QWidget>& ultimoConFoco() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

int ManejadorVentana::de(QWidget* w) {
    if (!w)
        return 0;
    Tabla& t = tabla();
    const auto it = t.porWidget.constFind(w);
    if (it != t.porWidget.constEnd())
        return it.value();
    const int n = t.siguiente;
    // Handles step by 4 from 0x100, so the first widgets get 0x100, 0x104 and 0x108, and 0 stays
    // free for none.
    t.siguiente += 4;
    t.porWidget.insert(w, n);
    t.porNumero.insert(n, w);
    QObject::connect(w, &QObject::destroyed, [n](QObject* o) {
        tabla().porWidget.remove(o);
        tabla().porNumero.remove(n);
    });
    return n;
}

QWidget* ManejadorVentana::widget(int manejador) {
    return tabla().porNumero.value(manejador).data();
}

void SeguidorFoco::iniciar() {
    static bool hecho = false;
    if (hecho || !qApp)
        return;
    hecho = true;
    // Starting from the widget focused now lets anterior() answer before the first focus change.
    ultimoConFoco() = QApplication::focusWidget();
    QObject::connect(qApp, &QApplication::focusChanged,
                     [](QWidget*, QWidget* ahora) { ultimoConFoco() = ahora; });
}

QWidget* SeguidorFoco::anterior() {
    return ultimoConFoco().data();
}
