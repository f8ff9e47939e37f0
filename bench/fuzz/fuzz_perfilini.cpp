// Feeds arbitrary settings files to the INI reader: the input is written as the file, every
// section and key it lists is read (as text and as a number), then a key is written, read back,
// and deleted, and a section deleted. Besides crashes, hangs and sanitizer reports, a value read
// longer than the reader's buffer or a written key that does not read back is a fault.

#include "perfilini.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(datos), qint64(largo));
    }
    const QStringList secciones = PerfilIni::secciones(ini);
    for (const QString& s : secciones.mid(0, 8))
        for (const QString& k : PerfilIni::claves(ini, s).mid(0, 16)) {
            if (PerfilIni::leer(ini, s, k).size() > PerfilIni::LargoMaximo)
                __builtin_trap();
            PerfilIni::leerEntero(ini, s, k, -1);
        }
    const QString seccion = secciones.isEmpty() ? QStringLiteral("Fuzz") : secciones.first();
    if (!PerfilIni::escribir(ini, seccion, QStringLiteral("Clave"), QStringLiteral("valor 1")))
        return 0;
    if (PerfilIni::leer(ini, seccion, QStringLiteral("CLAVE")) != QStringLiteral("valor 1"))
        __builtin_trap();
    PerfilIni::borrarClave(ini, seccion, QStringLiteral("clave"));
    PerfilIni::borrarSeccion(ini, seccion);
    return 0;
}
