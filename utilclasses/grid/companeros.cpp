/*
 * Reads and writes members of companion objects by name. It tries a Qt property first, then the
 * widget or slider the name maps to, and converts positions between twips and pixels with
 * Medidas::TwipsPorPixel. mover and orden first call an invokable Move or ZOrder when the object's
 * meta-object declares one, and otherwise fall back to geometry and stacking calls. Whatever
 * escribir cannot map is stored as a dynamic property, which leer then finds again through
 * tienePropiedad.
 */
#include "companeros.h"

#include "medidas.h"

#include <QAbstractSlider>
#include <QFrame>
#include <QMetaMethod>
#include <QWidget>
#include <cstring>

namespace Companeros {
namespace {
// Dynamic properties count too, so a value that escribir stored as a dynamic property reads back
// here.
bool tienePropiedad(const QObject* o, const char* nombre) {
    return o->metaObject()->indexOfProperty(nombre) >= 0 ||
           o->dynamicPropertyNames().contains(QByteArray(nombre));
}
bool es(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}
} // namespace

QVariant leer(const QObject* o, const char* nombre) {
    if (!o)
        return {};
    // An object's own property wins over the geometry mapping, so a declared Left is never
    // recomputed from x().
    if (tienePropiedad(o, nombre))
        return o->property(nombre);
    if (const auto* w = qobject_cast<const QWidget*>(o)) {
        if (es(nombre, "Left"))
            return w->x() * Medidas::TwipsPorPixel;
        if (es(nombre, "Top"))
            return w->y() * Medidas::TwipsPorPixel;
        if (es(nombre, "Width"))
            return w->width() * Medidas::TwipsPorPixel;
        if (es(nombre, "Height"))
            return w->height() * Medidas::TwipsPorPixel;
        // Uses the contents rectangle, so any frame is left out of the width.
        if (es(nombre, "ScaleWidth"))
            return w->contentsRect().width() * Medidas::TwipsPorPixel;
    }
    if (const auto* s = qobject_cast<const QAbstractSlider*>(o)) {
        if (es(nombre, "Value"))
            return s->value();
        if (es(nombre, "Min"))
            return s->minimum();
        if (es(nombre, "Max"))
            return s->maximum();
    }
    // An unknown name gives an invalid QVariant, which leerEntero turns into 0.
    return {};
}

int leerEntero(const QObject* o, const char* nombre) {
    return leer(o, nombre).toInt();
}

void escribir(QObject* o, const char* nombre, const QVariant& valor) {
    if (!o)
        return;
    // Only declared properties are checked here; an existing dynamic property with a mapped name
    // such as Left goes to the mapping instead.
    if (o->metaObject()->indexOfProperty(nombre) >= 0) {
        o->setProperty(nombre, valor);
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        // Integer division drops any remainder of a pixel.
        const int px = valor.toInt() / Medidas::TwipsPorPixel;
        if (es(nombre, "Left"))
            return w->move(px, w->y());
        if (es(nombre, "Top"))
            return w->move(w->x(), px);
        if (es(nombre, "Width"))
            return w->resize(px, w->height());
        if (es(nombre, "Height"))
            return w->resize(w->width(), px);
    }
    if (auto* s = qobject_cast<QAbstractSlider*>(o)) {
        if (es(nombre, "Value"))
            return s->setValue(valor.toInt());
        if (es(nombre, "Min"))
            return s->setMinimum(valor.toInt());
        if (es(nombre, "Max"))
            return s->setMaximum(valor.toInt());
    }
    if (auto* f = qobject_cast<QFrame*>(o); f && es(nombre, "BorderStyle"))
        return f->setFrameShape(valor.toInt() == 0 ? QFrame::NoFrame : QFrame::Box);
    // An undeclared name is created as a dynamic property.
    o->setProperty(nombre, valor);
}

void mover(QObject* o, int izquierda, int arriba, int ancho, int alto) {
    if (!o)
        return;
    const QMetaObject* m = o->metaObject();
    // The signature must match exactly, so a Move taking other types is not used.
    if (m->indexOfMethod("Move(int,int,int,int)") >= 0) {
        QMetaObject::invokeMethod(o, "Move", Q_ARG(int, izquierda), Q_ARG(int, arriba),
                                  Q_ARG(int, ancho), Q_ARG(int, alto));
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setGeometry(izquierda / Medidas::TwipsPorPixel, arriba / Medidas::TwipsPorPixel,
                       ancho < 0 ? w->width() : ancho / Medidas::TwipsPorPixel,
                       alto < 0 ? w->height() : alto / Medidas::TwipsPorPixel);
        return;
    }
    // For a plain QObject these end up as dynamic properties, unless it declares them.
    escribir(o, "Left", izquierda);
    escribir(o, "Top", arriba);
    if (ancho >= 0)
        escribir(o, "Width", ancho);
    if (alto >= 0)
        escribir(o, "Height", alto);
}

void orden(QObject* o, int posicion) {
    if (!o)
        return;
    if (o->metaObject()->indexOfMethod("ZOrder(int)") >= 0) {
        QMetaObject::invokeMethod(o, "ZOrder", Q_ARG(int, posicion));
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        // Only 1 lowers the widget; every other value raises it.
        if (posicion == 1)
            w->lower();
        else
            w->raise();
    }
}

} // namespace Companeros
