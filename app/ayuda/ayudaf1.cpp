#include "ayuda/ayudaf1.h"

#include "ayuda/guia.h"
#include "ayuda/visorguia.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
class FiltroF1 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        AbrirAyuda(static_cast<QWidget*>(o));
        return true;
    }
};
} // namespace

void InstalarAyudaF1(QApplication& app) {
    static FiltroF1* filtro = nullptr;
    if (filtro)
        return;
    filtro = new FiltroF1(&app);
    app.installEventFilter(filtro);
}

QString PaginaDeAyuda(const QWidget* w) {
    // Windows answer by their object name (several forms share a class), then by their class;
    // the sheets inside the main window by their class, as their children's names are not
    // unique. A window the guide does not name (a file dialog, a progress box) gives its
    // owner's page.
    for (const QWidget* v = w; v; v = v->parentWidget()) {
        QString p;
        if (v->isWindow())
            p = Guia::PaginaDe(v->objectName());
        if (p.isEmpty())
            p = Guia::PaginaDe(QString::fromLatin1(v->metaObject()->className()));
        if (!p.isEmpty())
            return p;
    }
    return QLatin1String(Guia::Indice);
}

void AbrirAyuda(QWidget* w) {
    VisorGuia::Mostrar(PaginaDeAyuda(w), w);
}
