#pragma once

#include "module/exportaclases.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The columns of a ClaseGrid list, read from the texts that describe them, without any window:
// ClaseGrid::Config_Grid reads them here and then applies them to its grid.
namespace KORA_CLASES_EXPORT ColumnasGrid {

// The description as the client writes it, one entry per data column.
struct Textos {
    QString titulos;    // "Nombre|Población"
    QString numCar;     // characters: 2 digits per column in entry lists (kinds 0 and 4), else 3
    QString alinear;    // one digit per column: 0 left, 1 right, 2 centre
    QString alinearCab; // the same for the titles
    QString tipoCampo;  // one letter per column: A text, N number, F date, C check box
    QString decimales;  // 2 digits per column
};

// The columns read. Lists may be shorter than the columns: a missing entry reads as an empty
// title or type, or 0.
struct Columnas {
    QStringList titulos;
    QVector<int> anchos;        // characters
    QVector<int> alineacion;    // the digits of Alinear
    QVector<int> alineacionCab; // the digits of AlinearCab
    QStringList tipos;          // "A", "N", "F", "C" (upper case, any letter case given), or ""
    QVector<int> decimales;
};

// Each number is a group of fixed width, blanks around it allowed; a group that is not a number
// reads 0, and an incomplete last group is left out.
Columnas Leer(const Textos& textos, bool captura);

// A field of the record-manager table listed in CamposTambor ("01|02|03N"): its number (the
// first two characters) and whether an "N" in it asks for no decimals.
struct Campo {
    int numero = 0;
    bool sinDecimales = false;
};
QList<Campo> CamposTambor(const QString& camposTambor);

// Appends the column of a record-manager field (its dictionary type, size and decimals) to the
// description: texts (types 0, 10-13) left aligned, dates (3, 244) 8 characters centred,
// numbers (1, 2, 5, 6, 8, 9, 14, 15, 17, 18, 232) right aligned with their decimals; any other
// type a column of texts as they come, so the columns after it keep their own descriptions. The
// titles are left as they are.
void AnadirCampoTambor(Textos& textos, int tipo, int tamano, int decimales, bool sinDecimales);

} // namespace ColumnasGrid
