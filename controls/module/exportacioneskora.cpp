#include "exportacioneskora.h"

#include "registro/servidorenproceso.h"
#include "registrocontroles.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace {
namespace SP = ServidorEnProceso;

// The registry store below HKEY_CLASSES_ROOT.
class EscritorAlmacen : public RegistroControles::Escritor {
public:
    bool escribir(const QString& clave, const QString& nombre, const QString& valor) override {
        return SP::escribirTexto(clave, nombre, valor);
    }

    bool borrarArbol(const QString& clave) override { return SP::borrarArbol(clave); }

    bool borrarSiVacia(const QString& clave) override { return SP::borrarSiVacia(clave); }
};

// Any address inside this library, to ask the dynamic linker for its file. A function of our own
// (not one of the exports, which another library of the process may also define).
void marcaBiblioteca() {}

QString archivoBiblioteca() {
    return SP::archivoQueContiene(reinterpret_cast<const void*>(&marcaBiblioteca));
}

// True when w is a control or page of the table.
bool esDeLaBiblioteca(const QWidget* w) {
    for (const auto& c : RegistroControles::entradas())
        if (w->metaObject()->inherits(c.meta))
            return true;
    return false;
}
} // namespace

extern "C" int DllGetClassObject(const char* progId, const QMetaObject** fabrica) {
    return SP::obtenerClase(progId, fabrica, [](const QString& p) -> const QMetaObject* {
        const auto* c = RegistroControles::buscar(p);
        return c ? c->meta : nullptr;
    });
}

// The library can go when no control or page of it is alive. Controls are widgets, so the
// application's widget list says it without every class counting itself.
extern "C" int DllCanUnloadNow() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const auto widgets = QApplication::allWidgets();
        for (const QWidget* w : widgets)
            if (esDeLaBiblioteca(w))
                return RegistroControles::S_FALSE_;
    }
    return RegistroControles::S_OK_;
}

extern "C" int DllRegisterServer() {
    EscritorAlmacen e;
    return RegistroControles::registrarServidor(e, archivoBiblioteca());
}

extern "C" int DllUnregisterServer() {
    EscritorAlmacen e;
    return RegistroControles::desregistrarServidor(e);
}
