#include "exportacioneskora.h"

#include "registro/registroalmacen.h"
#include "registrocontroles.h"
#include "texto1252.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <dlfcn.h>

namespace {
namespace RA = RegistroAlmacen;

// The registry store below HKEY_CLASSES_ROOT.
class EscritorAlmacen : public RegistroControles::Escritor {
public:
    bool escribir(const QString& clave, const QString& nombre, const QString& valor) override {
        RA::Hkey h = 0;
        if (RA::crear(RA::ClassesRoot, clave, &h) != RA::Exito)
            return false;
        const QByteArray datos = Texto1252::codificar(valor) + '\0';
        const bool bien = RA::escribirValor(h, nombre, RA::RegSz, datos) == RA::Exito;
        RA::cerrar(h);
        return bien;
    }

    bool borrarArbol(const QString& clave) override {
        RA::Hkey h = 0;
        const long r = RA::abrir(RA::ClassesRoot, clave, RA::AccesoTotal, &h);
        if (r == RA::NoEncontrado)
            return true;
        if (r != RA::Exito)
            return false;
        const QStringList hijas = subclaves(h);
        RA::cerrar(h);
        for (const QString& n : hijas)
            if (!borrarArbol(clave + QLatin1Char('\\') + n))
                return false;
        return RA::borrarClave(RA::ClassesRoot, clave) == RA::Exito;
    }

    bool borrarSiVacia(const QString& clave) override {
        RA::Hkey h = 0;
        const long r = RA::abrir(RA::ClassesRoot, clave, RA::AccesoTotal, &h);
        if (r == RA::NoEncontrado)
            return true;
        if (r != RA::Exito)
            return false;
        const bool vacia = subclaves(h).isEmpty();
        RA::cerrar(h);
        return !vacia || RA::borrarClave(RA::ClassesRoot, clave) == RA::Exito;
    }

private:
    static QStringList subclaves(RA::Hkey h) {
        QStringList hijas;
        QString hija;
        for (int i = 0; RA::enumerarClave(h, i, &hija) == RA::Exito; ++i)
            hijas << hija;
        return hijas;
    }
};

// Any address inside this library, to ask the dynamic linker for its file. A function of our own
// (not one of the exports, which another library of the process may also define).
void marcaBiblioteca() {}

QString archivoBiblioteca() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&marcaBiblioteca), &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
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
    if (fabrica)
        *fabrica = nullptr;
    if (!progId || !fabrica)
        return RegistroControles::ClaseNoDisponible;
    const auto* c = RegistroControles::buscar(QString::fromUtf8(progId));
    if (!c)
        return RegistroControles::ClaseNoDisponible;
    *fabrica = c->meta;
    return RegistroControles::S_OK_;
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
