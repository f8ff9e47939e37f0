// Feeds arbitrary captions and display masks to the panel's mask formatting. The input is one
// byte of options (caption position, VerCero), then the caption text and the mask separated by
// the first line feed. Besides crashes, hangs and sanitizer reports, a numeric result whose value
// is not finite, or that VerCero leaves empty while showing a non-zero value, is a fault.

#include "mascarapanel.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0)
        return 0;
    const int opciones = datos[0];
    const QByteArray resto(reinterpret_cast<const char*>(datos + 1), qsizetype(largo - 1));
    const qsizetype corte = resto.indexOf('\n');
    const QString texto = QString::fromUtf8(corte < 0 ? resto : resto.left(corte));
    const QString mascara = corte < 0 ? QString() : QString::fromUtf8(resto.mid(corte + 1));
    const bool verCero = opciones & 0x10;
    const int pos = opciones & 0x0F;
    const MascaraPanel::Resultado r = MascaraPanel::formatear(texto, mascara, verCero, pos);
    if (r.numerica) {
        if (!std::isfinite(r.valor) || (r.caption.isEmpty() && r.valor != 0))
            __builtin_trap();
        // The value written back goes through the same formatting.
        MascaraPanel::formatear(MascaraPanel::textoDeValor(r.valor), mascara, verCero, pos);
    }
    MascaraPanel::tipo(mascara);
    return 0;
}
