// Feeds arbitrary FDF files to the FDF reader: the input is written as a file and read. A refused
// file (ErrorQVR) is the reader's answer; besides crashes, hangs and sanitizer reports, a
// document that does not survive being written and read again (the same fields, values and
// target file) is a fault.

#include "errorqvr.h"
#include "fdfdocumento.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("fuzz.fdf"));
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(datos), qint64(largo));
    }
    FdfDocumento leido;
    try {
        leido = FdfDocumento::leer(ruta);
    } catch (const ErrorQVR&) {
        return 0;
    }
    // Written again (a field read twice keeps its last value) and read back.
    FdfDocumento nuevo;
    for (const FdfDocumento::Campo& c : leido.campos())
        nuevo.ponerCampo(c.first, c.second);
    nuevo.ponerArchivo(leido.archivo());
    FdfDocumento otra;
    try {
        otra = FdfDocumento::desdeBytes(nuevo.bytes());
    } catch (const ErrorQVR&) {
        __builtin_trap();
    }
    if (otra.campos() != nuevo.campos() || otra.archivo() != nuevo.archivo())
        __builtin_trap();
    return 0;
}
