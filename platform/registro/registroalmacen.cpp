/*
 * Keeps the registry store as one JSON file per root and serves it through numbered handles. Each
 * reading call loads the root's whole file into a tree of Nodo, walks it by lower-cased names and
 * answers from it. Each changing call goes through cambiar, which takes this process's mutex and
 * the folder's lock file, loads the tree, applies a lambda and writes the tree back with QSaveFile
 * only when the lambda marked it changed. Handles live only in this process, in the map abiertas,
 * and hold a root and a path rather than a node, so a handle follows its key across rewrites by
 * other processes.
 */
#include "registroalmacen.h"

#include "rutas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace RegistroAlmacen {
namespace {

// One value: nombre keeps the case it was first written with, datos holds the raw bytes and tipo
// one of the Reg* codes.
struct Valor {
    QString nombre;
    std::uint32_t tipo = RegNone;
    QByteArray datos;
};

// Both maps are keyed by the lower-cased name, so lookups ignore case and iteration, and with it
// enumeration indices, runs in lower-case name order: "alpha" comes before "Beta".
struct Nodo {
    QString nombre;
    std::map<QString, Nodo> hijas;    // by lower-case name
    std::map<QString, Valor> valores; // by lower-case name
};

// Where a key lives: the root whose file holds it and its path of lower-case-insensitive names.
struct Lugar {
    Hkey raiz = 0;
    QStringList ruta;
};

// The access asked at opening is stored here; of its bits only AccesoEscritura is tested later, by
// escribirValor and borrarValor.
struct Abierta {
    Lugar lugar;
    std::uint32_t acceso = 0;
};

// Held across each whole change in cambiar, so two changes from threads of this process never
// interleave a load and a save; while cambiar waits for the lock file, other threads resolving or
// creating handles wait too.
std::mutex cerrojo; // handles, and one writer of this process at a time
std::map<Hkey, Abierta> abiertas;
// Handles count up from 0x100, well below the root values that start at 0x80000000, and a closed
// handle's number is not handed out again.
Hkey siguienteHandle = 0x100;

// The map key for a name: "Software" and "SOFTWARE" both become "software".
QString clave(const QString& nombre) {
    return nombre.toLower();
}

// Empty parts are dropped, so a leading, doubled or trailing backslash changes nothing and an
// empty sub gives no parts, which names the key itself.
QStringList partes(const QString& sub) {
    QStringList r;
    for (const QString& p : sub.split(QLatin1Char('\\')))
        if (!p.isEmpty())
            r << p;
    return r;
}

// The place of a root or handle; false for anything else.
bool lugarDe(Hkey h, Lugar* l, std::uint32_t* acceso) {
    // Tested before esRaiz because ClassesRoot has a long name too; it maps to the machine root's
    // file with a two-part path. Roots get AccesoTotal, whose value 0xF003F includes the
    // AccesoEscritura bit.
    if (h == ClassesRoot) {
        *l = {LocalMachine, {QStringLiteral("Software"), QStringLiteral("Classes")}};
        *acceso = AccesoTotal;
        return true;
    }
    if (esRaiz(h)) {
        *l = {h, {}};
        *acceso = AccesoTotal;
        return true;
    }
    std::lock_guard g(cerrojo);
    const auto it = abiertas.find(h);
    if (it == abiertas.end())
        return false;
    *l = it->second.lugar;
    *acceso = it->second.acceso;
    return true;
}

// For example HKEY_CURRENT_USER.json in carpeta(); callers here pass the raiz from lugarDe, which
// is never ClassesRoot.
QString archivoDe(Hkey raiz) {
    return Rutas::unir(carpeta(), nombreRaiz(raiz) + QStringLiteral(".json"));
}

Nodo nodoDesdeJson(const QJsonObject& o) {
    Nodo n;
    n.nombre = o.value(QLatin1String("nombre")).toString();
    for (const QJsonValue& v : o.value(QLatin1String("valores")).toArray()) {
        const QJsonObject ov = v.toObject();
        Valor val;
        val.nombre = ov.value(QLatin1String("nombre")).toString();
        // A missing or non-numeric "tipo" reads as 0, which is RegNone.
        val.tipo = static_cast<std::uint32_t>(ov.value(QLatin1String("tipo")).toInteger());
        // Bytes are kept as hex text so binary data survives JSON: the DWORD 1, bytes 01 00 00 00,
        // is stored as "01000000".
        val.datos = QByteArray::fromHex(ov.value(QLatin1String("datos")).toString().toLatin1());
        // Two entries whose names differ only in case collapse into one, and the later one wins.
        n.valores[clave(val.nombre)] = val;
    }
    for (const QJsonValue& h : o.value(QLatin1String("claves")).toArray()) {
        Nodo hija = nodoDesdeJson(h.toObject());
        const QString k = clave(hija.nombre);
        n.hijas[k] = std::move(hija);
    }
    return n;
}

QJsonObject nodoAJson(const Nodo& n) {
    QJsonObject o;
    o.insert(QLatin1String("nombre"), n.nombre);
    QJsonArray valores;
    for (const auto& [k, v] : n.valores) {
        QJsonObject ov;
        ov.insert(QLatin1String("nombre"), v.nombre);
        ov.insert(QLatin1String("tipo"), static_cast<qint64>(v.tipo));
        ov.insert(QLatin1String("datos"), QString::fromLatin1(v.datos.toHex()));
        valores.append(ov);
    }
    // Empty lists are left out; nodoDesdeJson reads a missing list as empty.
    if (!valores.isEmpty())
        o.insert(QLatin1String("valores"), valores);
    QJsonArray claves;
    for (const auto& [k, h] : n.hijas)
        claves.append(nodoAJson(h));
    if (!claves.isEmpty())
        o.insert(QLatin1String("claves"), claves);
    return o;
}

// HKEY_CLASSES_ROOT always exists, so its key below the machine root always does too.
void asegurarClases(Hkey raiz, Nodo& arbol) {
    if (raiz != LocalMachine)
        return;
    Nodo* n = &arbol;
    for (const QString& p : {QStringLiteral("Software"), QStringLiteral("Classes")}) {
        auto it = n->hijas.find(clave(p));
        // A missing part is created with this spelling, while an existing one keeps its own; the
        // added nodes reach the file only if a change follows.
        if (it == n->hijas.end())
            it = n->hijas.emplace(clave(p), Nodo{p, {}, {}}).first;
        n = &it->second;
    }
}

// Reads a root's tree; a missing file is an empty tree, an unreadable one an error (so that it
// is never overwritten with less than it held).
long cargar(Hkey raiz, Nodo* arbol) {
    QFile f(archivoDe(raiz));
    if (!f.exists()) {
        *arbol = Nodo{};
        asegurarClases(raiz, *arbol);
        return Exito;
    }
    // An existing file that cannot be opened gives AccesoDenegado and one that is not a JSON
    // object gives ClaveErronea; either way cambiar writes nothing.
    if (!f.open(QIODevice::ReadOnly))
        return AccesoDenegado;
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return ClaveErronea;
    *arbol = nodoDesdeJson(d.object());
    asegurarClases(raiz, *arbol);
    return Exito;
}

long guardar(Hkey raiz, const Nodo& arbol) {
    // QSaveFile writes to a temporary file beside the target and renames it over the target only
    // at commit.
    QSaveFile f(archivoDe(raiz));
    if (!f.open(QIODevice::WriteOnly))
        return AccesoDenegado;
    const QByteArray datos = QJsonDocument(nodoAJson(arbol)).toJson(QJsonDocument::Indented);
    if (f.write(datos) != datos.size()) {
        // A short write discards the temporary file, so the old file stays whole.
        f.cancelWriting();
        return AccesoDenegado;
    }
    return f.commit() ? Exito : AccesoDenegado;
}

// Each step ignores case; an empty path yields the root node itself, and any missing part yields
// nullptr.
Nodo* buscar(Nodo& arbol, const QStringList& ruta) {
    Nodo* n = &arbol;
    for (const QString& p : ruta) {
        const auto it = n->hijas.find(clave(p));
        if (it == n->hijas.end())
            return nullptr;
        n = &it->second;
    }
    return n;
}

// The lock that makes one process at a time change the store: an advisory lock (flock) on a file
// of the folder. The kernel lets it go when its process ends in any way, even killed half way,
// so a crashed copy never leaves the store locked. Waits up to ten seconds for another process.
class CerrojoCarpeta {
public:
    CerrojoCarpeta() {
        const QByteArray ruta =
            QFile::encodeName(Rutas::unir(carpeta(), QStringLiteral(".bloqueo")));
        // The lock file is created when missing; when it cannot be opened tomado_ stays false and
        // the change is refused with AccesoDenegado.
        fd_ = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        for (int i = 0; i < 1000; ++i) {
            // Non-blocking tries keep the wait bounded: EWOULDBLOCK means another process holds
            // the lock and EINTR a signal, while any other error gives up at once.
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                tomado_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            QThread::msleep(10);
        }
    }
    ~CerrojoCarpeta() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;
    bool tomado() const { return tomado_; }

private:
    int fd_ = -1;
    bool tomado_ = false;
};

// Runs a change of one root's tree under the lock file; the tree is written back only when the
// change says it changed something.
template <typename F> long cambiar(Hkey raiz, F cambio) {
    // The tree is loaded only after both locks are held, so it includes the last change another
    // process saved.
    std::lock_guard g(cerrojo);
    const CerrojoCarpeta bloqueo;
    if (!bloqueo.tomado())
        return AccesoDenegado;
    Nodo arbol;
    long r = cargar(raiz, &arbol);
    if (r != Exito)
        return r;
    bool cambiado = false;
    // The lambda returns the result code and sets cambiado; on any code but Exito nothing is
    // written, even if the tree was touched.
    r = cambio(arbol, cambiado);
    if (r == Exito && cambiado)
        r = guardar(raiz, arbol);
    return r;
}

Hkey nuevoHandle(const Lugar& l, std::uint32_t acceso) {
    std::lock_guard g(cerrojo);
    const Hkey h = siguienteHandle++;
    abiertas[h] = {l, acceso};
    return h;
}

// Reads the node of a handle (read-only, no lock: the file is replaced atomically).
template <typename F> long leer(Hkey h, F lectura) {
    Lugar l;
    std::uint32_t acceso = 0;
    if (!lugarDe(h, &l, &acceso))
        return ClaveErronea;
    Nodo arbol;
    const long r = cargar(l.raiz, &arbol);
    if (r != Exito)
        return r;
    // Each read reloads the file, so a handle whose key has been deleted since, here or by another
    // process, gives ClaveErronea.
    const Nodo* n = buscar(arbol, l.ruta);
    if (!n)
        return ClaveErronea;
    return lectura(*n);
}

} // namespace

QString carpeta() {
    const QString c = Rutas::unir(Rutas::CarpetaConfiguracion(), QStringLiteral("registro"));
    QDir().mkpath(c);
    return c;
}

QString nombreRaiz(Hkey raiz) {
    switch (raiz) {
    case ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users:
        return QStringLiteral("HKEY_USERS");
    case CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return {};
    }
}

// A root is any value with a long name; 0x80000004, for one, has none and is no root.
bool esRaiz(Hkey h) {
    return !nombreRaiz(h).isEmpty();
}

long abrir(Hkey hKey, const QString& sub, std::uint32_t acceso, Hkey* resultado) {
    // Zeroed first, so every failure leaves 0 in *resultado.
    if (resultado)
        *resultado = 0;
    Lugar l;
    std::uint32_t a = 0;
    if (!lugarDe(hKey, &l, &a))
        return ClaveErronea;
    // sub is relative to the handle's own path: a handle on Software with sub "Kora\Datos" gives
    // the path Software, Kora, Datos.
    l.ruta += partes(sub);
    Nodo arbol;
    // Only reads: the key must already exist, or NoEncontrado; acceso is stored in the new handle
    // without being checked here.
    const long r = cargar(l.raiz, &arbol);
    if (r != Exito)
        return r;
    if (!buscar(arbol, l.ruta))
        return NoEncontrado;
    if (resultado)
        *resultado = nuevoHandle(l, acceso);
    return Exito;
}

long crear(Hkey hKey, const QString& sub, Hkey* resultado) {
    if (resultado)
        *resultado = 0;
    Lugar l;
    std::uint32_t a = 0;
    if (!lugarDe(hKey, &l, &a))
        return ClaveErronea;
    const QStringList nuevas = partes(sub);
    // The parent must still exist; each missing part is added with the spelling given and cambiado
    // is set only then, so creating an existing key does not rewrite the file.
    const long r = cambiar(l.raiz, [&](Nodo& arbol, bool& cambiado) {
        Nodo* n = buscar(arbol, l.ruta);
        if (!n)
            return ClaveErronea;
        for (const QString& p : nuevas) {
            auto it = n->hijas.find(clave(p));
            if (it == n->hijas.end()) {
                it = n->hijas.emplace(clave(p), Nodo{p, {}, {}}).first;
                cambiado = true;
            }
            n = &it->second;
        }
        return Exito;
    });
    if (r != Exito)
        return r;
    l.ruta += nuevas;
    // The handle from crear carries AccesoTotal.
    if (resultado)
        *resultado = nuevoHandle(l, AccesoTotal);
    return Exito;
}

long cerrar(Hkey h) {
    // Roots are not in abiertas, so closing one does nothing and succeeds; closing a handle a
    // second time gives ClaveErronea.
    if (esRaiz(h))
        return Exito;
    std::lock_guard g(cerrojo);
    return abiertas.erase(h) ? Exito : ClaveErronea;
}

long leerValor(Hkey h, const QString& nombre, std::uint32_t* tipo, QByteArray* datos) {
    return leer(h, [&](const Nodo& n) {
        const auto it = n.valores.find(clave(nombre));
        if (it == n.valores.end())
            return NoEncontrado;
        if (tipo)
            *tipo = it->second.tipo;
        if (datos)
            *datos = it->second.datos;
        return Exito;
    });
}

long escribirValor(Hkey h, const QString& nombre, std::uint32_t tipo, const QByteArray& datos) {
    Lugar l;
    std::uint32_t acceso = 0;
    if (!lugarDe(h, &l, &acceso))
        return ClaveErronea;
    // Tests the access stored with the handle; roots and handles from crear carry AccesoTotal.
    if (!(acceso & AccesoEscritura))
        return AccesoDenegado;
    return cambiar(l.raiz, [&](Nodo& arbol, bool& cambiado) {
        Nodo* n = buscar(arbol, l.ruta);
        if (!n)
            return ClaveErronea;
        // operator[] adds an empty Valor for a new name and the name is set only then, so writing
        // "RUTA" over an existing "Ruta" keeps "Ruta".
        Valor& v = n->valores[clave(nombre)];
        if (v.nombre.isEmpty())
            v.nombre = nombre;
        v.tipo = tipo;
        v.datos = datos;
        cambiado = true;
        return Exito;
    });
}

long borrarValor(Hkey h, const QString& nombre) {
    Lugar l;
    std::uint32_t acceso = 0;
    if (!lugarDe(h, &l, &acceso))
        return ClaveErronea;
    if (!(acceso & AccesoEscritura))
        return AccesoDenegado;
    return cambiar(l.raiz, [&](Nodo& arbol, bool& cambiado) {
        Nodo* n = buscar(arbol, l.ruta);
        if (!n)
            return ClaveErronea;
        // A missing value gives NoEncontrado and leaves the file untouched.
        if (!n->valores.erase(clave(nombre)))
            return NoEncontrado;
        cambiado = true;
        return Exito;
    });
}

long borrarClave(Hkey h, const QString& sub) {
    Lugar l;
    std::uint32_t acceso = 0;
    if (!lugarDe(h, &l, &acceso))
        return ClaveErronea;
    const QStringList ruta = l.ruta + partes(sub);
    // The path counts from the root, so through ClassesRoot even an empty sub names
    // Software\Classes; should it be deleted, asegurarClases puts it back at the next load.
    if (ruta.isEmpty())
        return AccesoDenegado; // a root cannot go
    return cambiar(l.raiz, [&](Nodo& arbol, bool& cambiado) {
        Nodo* padre = buscar(arbol, ruta.mid(0, ruta.size() - 1));
        if (!padre)
            return NoEncontrado;
        const auto it = padre->hijas.find(clave(ruta.last()));
        if (it == padre->hijas.end())
            return NoEncontrado;
        // The key's values go with it; handles still open on it give ClaveErronea afterwards.
        if (!it->second.hijas.empty())
            return AccesoDenegado;
        padre->hijas.erase(it);
        cambiado = true;
        return Exito;
    });
}

long info(Hkey h, InfoClave* i) {
    return leer(h, [&](const Nodo& n) {
        InfoClave r;
        // Name lengths are counted in QString characters, data lengths in bytes.
        r.subclaves = static_cast<int>(n.hijas.size());
        r.valores = static_cast<int>(n.valores.size());
        for (const auto& [k, hija] : n.hijas)
            r.largoMaximoSubclave = std::max(r.largoMaximoSubclave, int(hija.nombre.size()));
        for (const auto& [k, v] : n.valores) {
            r.largoMaximoNombreValor = std::max(r.largoMaximoNombreValor, int(v.nombre.size()));
            r.largoMaximoDatos = std::max(r.largoMaximoDatos, int(v.datos.size()));
        }
        if (i)
            *i = r;
        return Exito;
    });
}

long enumerarClave(Hkey h, int indice, QString* nombre) {
    return leer(h, [&](const Nodo& n) {
        if (indice < 0 || indice >= int(n.hijas.size()))
            return NoHayMas;
        auto it = n.hijas.begin();
        // std::advance walks the map, so index i costs i steps; since the file is reloaded on each
        // call, a change between calls shifts the indices.
        std::advance(it, indice);
        if (nombre)
            *nombre = it->second.nombre;
        return Exito;
    });
}

long enumerarValor(Hkey h, int indice, QString* nombre, std::uint32_t* tipo, QByteArray* datos) {
    return leer(h, [&](const Nodo& n) {
        if (indice < 0 || indice >= int(n.valores.size()))
            return NoHayMas;
        auto it = n.valores.begin();
        std::advance(it, indice);
        if (nombre)
            *nombre = it->second.nombre;
        if (tipo)
            *tipo = it->second.tipo;
        if (datos)
            *datos = it->second.datos;
        return Exito;
    });
}

} // namespace RegistroAlmacen
