// Feeds arbitrary bytes to the CSV reader: besides crashes, hangs and sanitizer reports, a table
// whose records do not all have as many values as it has columns, or whose row numbers do not
// grow, is a fault.

#include "hojascalculo/lectorhojas.h"

#include "errorqvr.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    QBuffer b;
    b.setData(reinterpret_cast<const char*>(datos), qsizetype(largo));
    b.open(QIODevice::ReadOnly);
    LimitesHoja l;
    l.largoCelda = 4096;
    l.memoria = 16 << 20;
    try {
        const TablaHoja t = LectorHojas::leer(b, LectorHojas::Tipo::Csv, QStringLiteral("f.csv"), {}, l);
        int anterior = 0;
        for (int i = 0; i < t.registros(); ++i) {
            if (t.filas[size_t(i)].size() != t.columnas.size() || t.numeros[size_t(i)] <= anterior)
                __builtin_trap();
            anterior = t.numeros[size_t(i)];
        }
    } catch (const ErrorQVR&) {
    }
    return 0;
}
