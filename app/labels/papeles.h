#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// The papers a printer offers, by the paper numbers that stored formats hold (the Windows paper
// numbers Qt's QPageSize::windowsId gives; 256 is a user-defined size).
struct PapelImpresora {
    int numero = 0;
    QString nombre;
    // "number.- name", as the paper lists show an entry.
    QString entrada() const;
};

namespace Papeles {
constexpr int Personalizado = 256;
// The papers of a printer ("" = the default printer), with 256 last. A machine without any
// printer gets the usual standard sizes.
QList<PapelImpresora> DeImpresora(const QString& impresora);
// The number in front of ".-" of a paper entry (0 when it has none).
int NumeroDeEntrada(const QString& entrada);
// The size of a paper number in mm (portrait); invalid for an unknown number and for 256.
QSizeF TamanoMm(int numero);
// The page size (mm) a format prints on: its paper, or for 256 its own height and width in its
// unit; landscape swaps the sides.
QSizeF Pagina(int numero, double alto, double ancho, bool milimetros, bool apaisado);
} // namespace Papeles
