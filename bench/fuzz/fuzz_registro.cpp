// Feeds arbitrary store files to the registry store's reader: the input is written as the file of
// HKEY_CURRENT_USER and of HKEY_LOCAL_MACHINE, the trees are walked (keys, values, key
// information), then a key is created, a value written, read back and both deleted. Besides
// crashes, hangs and sanitizer reports, key information that disagrees with the enumeration or a
// written value that does not read back is a fault.

#include "registroalmacen.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace R = RegistroAlmacen;

namespace {
int visitadas = 0;

void comprobar(bool condicion) {
    if (!condicion)
        __builtin_trap();
}

void recorrer(R::Hkey h, int nivel) {
    R::InfoClave info;
    if (R::info(h, &info) != R::Exito)
        return;
    comprobar(R::enumerarClave(h, info.subclaves, nullptr) == R::NoHayMas);
    comprobar(R::enumerarValor(h, info.valores, nullptr, nullptr, nullptr) == R::NoHayMas);
    for (int i = 0; i < info.valores && i < 16; ++i) {
        QString nombre;
        std::uint32_t tipo = 0;
        QByteArray datos;
        comprobar(R::enumerarValor(h, i, &nombre, &tipo, &datos) == R::Exito);
        comprobar(datos.size() <= info.largoMaximoDatos);
        std::uint32_t tipo2 = 0;
        QByteArray datos2;
        comprobar(R::leerValor(h, nombre, &tipo2, &datos2) == R::Exito);
        comprobar(tipo2 == tipo && datos2 == datos);
    }
    // A key named "" opens as itself: the walk is bounded by depth and by keys visited.
    if (nivel >= 6 || ++visitadas > 64)
        return;
    for (int i = 0; i < info.subclaves && i < 16; ++i) {
        QString nombre;
        comprobar(R::enumerarClave(h, i, &nombre) == R::Exito);
        comprobar(nombre.size() <= info.largoMaximoSubclave);
        R::Hkey hija = 0;
        if (R::abrir(h, nombre, R::AccesoConsulta, &hija) == R::Exito) {
            recorrer(hija, nivel + 1);
            R::cerrar(hija);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static QTemporaryDir dir;
    static const bool entorno = qputenv("KORA_CONFIG_DIR", dir.path().toLocal8Bit());
    (void)entorno;
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(largo));
    for (R::Hkey raiz : {R::CurrentUser, R::LocalMachine}) {
        QFile f(R::carpeta() + QLatin1Char('/') + R::nombreRaiz(raiz) + QStringLiteral(".json"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    visitadas = 0;
    recorrer(R::CurrentUser, 0);
    recorrer(R::ClassesRoot, 0);

    R::Hkey h = 0;
    if (R::crear(R::CurrentUser, QStringLiteral("Software\\Fuzz"), &h) != R::Exito)
        return 0;
    const QByteArray valor("abc\0", 4);
    comprobar(R::escribirValor(h, QStringLiteral("Valor"), R::RegSz, valor) == R::Exito);
    std::uint32_t tipo = 0;
    QByteArray leido;
    comprobar(R::leerValor(h, QStringLiteral("VALOR"), &tipo, &leido) == R::Exito);
    comprobar(tipo == R::RegSz && leido == valor);
    comprobar(R::borrarValor(h, QStringLiteral("valor")) == R::Exito);
    R::cerrar(h);
    R::borrarClave(R::CurrentUser, QStringLiteral("Software\\Fuzz"));
    return 0;
}
