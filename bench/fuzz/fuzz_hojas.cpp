// Feeds arbitrary XML to the commercial-sheet catalogue: the input is read as a paper-sizes file
// and as a templates file (with the papers it declared, plus A4), and every sheet read is turned
// into a format's settings and searched. Besides crashes, hangs and sanitizer reports, a sheet
// offered as usable without a positive paper, label size and count of labels is a fault.

#include "labels/modelo/catalogohojas.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray xml(reinterpret_cast<const char*>(datos), qsizetype(largo));
    QMap<QString, QSizeF> papeles = CatalogoHojas::leerPapeles(xml);
    papeles.insert(QStringLiteral("A4"), QSizeF(210, 297));
    for (const HojaComercial& h : CatalogoHojas::leerTexto(xml, papeles)) {
        if (h.utilizable && !(h.hoja.width() > 0 && h.hoja.height() > 0 && h.ancho > 0 &&
                              h.alto > 0 && h.columnas > 0 && h.filas > 0))
            __builtin_trap();
        h.aplicar(FormatoEtiqueta{});
        h.coincide(QStringLiteral("70x37"));
    }
    return 0;
}
