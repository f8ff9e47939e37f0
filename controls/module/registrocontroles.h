#pragma once

#include "common/exportakora.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>

// The library's table of controls and property pages, filled by one line beside each class:
//
//   KORA_REGISTRAR_CONTROL("NUMKORA.NumKoraCtrl.1", NumKora, "{...}", "KORA NUM Control", 0x20191)
//   KORA_REGISTRAR_PAGINA("KORA_OCX.CNumKORAPpgP", PaginaNumKora, "{...}",
//                         "KORA NUM Property Page")
//
// A host that knows only a ProgID asks DllGetClassObject (exportacioneskora.h) for the class and
// creates it with meta->newInstance(Q_ARG(QWidget*, parent)); that needs the constructor to be
// declared Q_INVOKABLE (explicit Clase(QWidget* parent = nullptr)). DllRegisterServer writes every
// entry of this table into the registry store.
//
// The names here are this library's own (KoraCClasesDLL has a table of its own): both libraries
// live in one process, so nothing of one may resolve to the other.
namespace KORA_OCX_EXPORT RegistroControles {

enum class Tipo { Control, Pagina };

struct Entrada {
    QString progId;          // "BOTONKORA.BotonKoraCtrl.1"
    const QMetaObject* meta; // the factory: meta->newInstance()
    QString clsid;           // "{...}", fixed for the life of the library
    QString nombreTipo;      // user type name, "KORA BOTON Control"
    quint32 estado = 0;      // OLE miscellaneous status bits (controls only)
    Tipo tipo = Tipo::Control;
};

bool registrarControl(const char* progId, const QMetaObject* meta, const char* clsid,
                      const char* nombreTipo, quint32 estado);
bool registrarPagina(const char* progId, const QMetaObject* meta, const char* clsid,
                     const char* nombreTipo);

// Every entry, in the order of registration.
const QList<Entrada>& entradas();
// The entry of a ProgID (letter case does not matter), or nullptr.
const Entrada* buscar(const QString& progId);

// The type library of the controls.
inline const QString LibId = QStringLiteral("{1E31CE0F-EAA1-4590-B440-18E7C43B07E0}");
inline const QString NombreLibreria = QStringLiteral("KORA_OCXLib");
inline const QString DocumentacionLibreria = QStringLiteral("KORA - Controles ActiveX");
inline const QString ArchivoAyuda = QStringLiteral("KORA_OCX.hlp");
inline const QString VersionLibreria = QStringLiteral("1.0");

// Results of registration, as the server entry points return them.
constexpr int S_OK_ = 0;
constexpr int S_FALSE_ = 1;
constexpr int ClaseNoDisponible = static_cast<int>(0x80040111u);
constexpr int ErrorLibreriaTipos = static_cast<int>(0x80040200u); // type library step failed
constexpr int ErrorRegistroClase = static_cast<int>(0x80040201u); // a class step failed

// Where registration writes: keys below HKEY_CLASSES_ROOT. The library's entry points use the
// registry store; tests hand in their own to see every step and to make one fail.
class Escritor {
public:
    virtual ~Escritor() = default;
    // Creates the key (with its parents) and sets one text value ("" is the default value).
    virtual bool escribir(const QString& clave, const QString& nombre, const QString& valor) = 0;
    // Deletes the key with everything below it; a missing key is no failure.
    virtual bool borrarArbol(const QString& clave) = 0;
    // Deletes the key only when it has no subkeys left; a missing key is no failure.
    virtual bool borrarSiVacia(const QString& clave) = 0;
};

// Registers the type library, then every class of the table. Stops at the first failing step
// (nothing already written is undone): ErrorLibreriaTipos or ErrorRegistroClase, else S_OK_.
// `biblioteca` is the file of the library (InprocServer32, the type library's path).
int registrarServidor(Escritor& e, const QString& biblioteca);
// Removes type library version 1.0, then every class's ProgID and class keys; same codes.
int desregistrarServidor(Escritor& e);

} // namespace RegistroControles

#define KORA_REGISTRO_UNIR2(a, b) a##b
#define KORA_REGISTRO_UNIR(a, b) KORA_REGISTRO_UNIR2(a, b)

#define KORA_REGISTRAR_CONTROL(progId, Clase, clsid, nombreTipo, estado)                           \
    namespace {                                                                                    \
    [[maybe_unused]] const bool KORA_REGISTRO_UNIR(koraControlRegistrado_, __COUNTER__) =          \
        RegistroControles::registrarControl(progId, &Clase::staticMetaObject, clsid, nombreTipo,   \
                                            estado);                                               \
    }

#define KORA_REGISTRAR_PAGINA(progId, Clase, clsid, nombreTipo)                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const bool KORA_REGISTRO_UNIR(koraPaginaRegistrada_, __COUNTER__) =           \
        RegistroControles::registrarPagina(progId, &Clase::staticMetaObject, clsid, nombreTipo);   \
    }
