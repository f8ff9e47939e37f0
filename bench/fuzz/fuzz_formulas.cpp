// Feeds arbitrary texts to cFormulas. The input is split into lines: a line "name|params|body"
// defines a function, any other line is evaluated with Formula on the same instance, so
// definitions, assignments and self-references meet. The first byte chooses the decimal
// separator. Errors of the call (ErrorQVR) are the evaluator's answer; anything else (a crash,
// a hang, a sanitizer report) is a fault.

#include "errorqvr.h"
#include "formulas/cformulas.h"
#include "module/exportaciones.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The library's object count is not part of what is fuzzed.
void ServidorKCC::sumarObjeto() {}
void ServidorKCC::restarObjeto(const void*) {}
void ServidorKCC::descontarImplicita(const void*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static const QLocale coma(QLocale::Spanish, QLocale::Spain);
    static const QLocale punto = QLocale::c();
    if (largo == 0)
        return 0;
    QLocale::setDefault((datos[0] & 1) ? coma : punto);
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(datos + 1), qsizetype(largo - 1));
    cFormulas f;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        const QStringList partes = linea.split(QLatin1Char('|'));
        try {
            if (partes.size() == 3)
                f.NewFunction(partes[0], partes[1], partes[2]);
            else
                f.Formula(linea);
        } catch (const ErrorQVR&) {
        }
    }
    return 0;
}
