// Feeds arbitrary files to the Jet (Access) reader the program uses: the input is written as a .mdb
// file, opened, its tables listed and each read whole. A refused file (ErrorQVR) is the reader's
// answer; a crash, a hang or a sanitizer report is a fault. libmdb itself is the system's library,
// not built with the fuzzer's instrumentation, and it can loop or take gigabytes on a damaged
// file: the reader runs it in a child process, here with a wait of 3 s (well under libFuzzer's
// -timeout=10; built with the sanitizers the child has no memory limit, and a looping libmdb takes
// about half a gigabyte a second), so such a file must come back as an ErrorQVR. The coverage
// counted in the child does not reach the fuzzer; what guides it is this process's side (the
// answer's decoding).

#include "errorqvr.h"
#include "lectorjet.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("fuzz.mdb"));
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(datos), qint64(largo));
    }
    try {
        LectorJet::Opciones opciones;
        opciones.esperaMs = 3000;
        LectorJet lector(ruta, opciones);
        const QStringList tablas = lector.tablas();
        for (const QString& t : tablas.mid(0, 8)) {
            try {
                const TablaLeida leida = lector.leer(t);
                for (const QVariantList& fila : leida.filas)
                    if (fila.size() != leida.columnas.size())
                        __builtin_trap();
            } catch (const ErrorQVR&) {
            }
        }
    } catch (const ErrorQVR&) {
    }
    return 0;
}
