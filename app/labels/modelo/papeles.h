#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPageSize;

// The papers a printer offers, by the paper numbers that stored formats hold (the Windows paper
// numbers Qt's QPageSize::windowsId gives; 256 is a user-defined size). Both label forms show
// them as entries "number.- name".
namespace Papeles {
constexpr int Personalizado = 256;
// An entry: the paper number ("##0"), ".- " and the name ("9.- A4").
QString Entrada(int numero, const QString& nombre);
// The entries of a list of page sizes (those without a paper number of their own are left out:
// they are not that paper), with the user-defined size last.
QStringList Lista(const QList<QPageSize>& tamanos);
// The entries of a printer ("" = the default printer). A machine without any printer gets the
// usual standard sizes.
QStringList DeImpresora(const QString& impresora);
// The paper kind a printer is set to now ("" = the default printer); 0 when it tells none.
int PapelActual(const QString& impresora);
// The number in front of ".-" of an entry (0 when it has none).
int NumeroDeEntrada(const QString& entrada);
// The name of a paper number: its entry's name in the list, else the standard name of that
// number ("" when it is none).
QString Nombre(const QStringList& lista, int numero);
// The size of a paper number in mm (portrait); invalid for an unknown number and for 256.
QSizeF TamanoMm(int numero);
// The page size (mm) a format prints on: its paper, or for 256 its own height and width in its
// unit; landscape swaps the sides.
QSizeF Pagina(int numero, double alto, double ancho, bool milimetros, bool apaisado);
} // namespace Papeles
