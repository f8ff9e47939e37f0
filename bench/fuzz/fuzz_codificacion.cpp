// Feeds arbitrary texts to the decoding of stored label records: numbers as text, object kinds
// and the bar code's Ean. The input is split into lines; the first byte chooses whether the bytes
// are read as UTF-8 or as Latin-1. Besides crashes and sanitizer reports, a decoding that does
// not survive its own encoding is a fault: a kind letter must give its kind back, and an Ean
// written again from what was decoded must decode the same.

#include "labels/modelo/formatoetiqueta.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace CodificacionEtiquetas;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0)
        return 0;
    const char* texto = reinterpret_cast<const char*>(datos + 1);
    const qsizetype n = qsizetype(largo - 1);
    const QString todo =
        (datos[0] & 1) ? QString::fromLatin1(texto, n) : QString::fromUtf8(texto, n);
    for (const QString& linea : todo.split(QLatin1Char('\n'))) {
        if (!std::isfinite(ValorNumero(linea)) || !std::isfinite(NumeroDe(QVariant(linea))) ||
            !std::isfinite(NumeroDe(QVariant(linea.toUtf8()))))
            __builtin_trap();
        const int tipo = TipoDeLetra(linea);
        if (tipo >= 0 && TipoDeLetra(LetraDeTipo(tipo)) != tipo)
            __builtin_trap();
        const Barras b = DecodificarEan(linea);
        if (b.formato < 1 || b.formato > 21 || b.origen < 0 || b.origen > 2)
            __builtin_trap();
        const Barras otra = DecodificarEan(CodificarEan(b.formato, b.origen));
        if (otra.formato != b.formato || otra.origen != b.origen || otra.antiguo)
            __builtin_trap();
    }
    return 0;
}
