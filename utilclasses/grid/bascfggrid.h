#pragma once

#include "module/exportaclases.h"

#include <QString>
#include <QStringList>

class Tambor;

// The grid manager's module of error boxes and small text routines, shared with the key loader.
namespace KORA_CLASES_EXPORT BasCfgGrid {

// The error box (critical, "Control Errores"): number, description, module and procedure, and the
// line when it is known (linea > 0).
void MensajeError(int numero, const QString& descripcion, const QString& modulo,
                  const QString& procedimiento, int linea = 0);

// The record-manager box (critical, "Control Errores") for an access control that failed: its
// Status, file, key, location and dictionary path.
void MensajeTambor(const Tambor& tambor);
QString textoTambor(const Tambor& tambor);

// A text that is blank or not numeric is 0, otherwise its trimmed value. Both the point and the
// regional separator are taken as the decimal mark.
double TextoANumero(const QString& texto);
// The same, telling whether the text held a number: the regional form, the C form with group
// separators, the Spanish form, or any grouping where the last of '.' and ',' is the decimal mark.
double LeerNumero(const QString& texto, bool* ok);

// A number in the general format: as many digits as it needs, the regional decimal mark, no
// group separators.
QString NumeroGeneral(double valor);
// A number through a format mask of the old kind ("#,###", "#,###.00"): ',' groups the digits,
// '0' is a digit always shown, '#' one shown when it counts. An empty mask is the general format.
QString FormatoNumero(double valor, const QString& mascara);

// Cuts a text at a separator; element 0 is the first piece.
QStringList Partir(const QString& texto, const QString& separador);

} // namespace BasCfgGrid
