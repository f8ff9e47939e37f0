#pragma once

#include "labels/modelo/formatoetiqueta.h"

#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QPageSize;

// The plain parts of the label print form: what the format grid shows, the values grid's rows,
// the sheet's size, and where each format's sheet was left.
namespace ModeloImpresion {

// One row of the values grid: a variable, or a bar code whose content is a variable.
struct FilaValor {
    QString nombre;
    bool barras = false;
    bool operator==(const FilaValor&) const = default;
};
// The rows of the values grid: one per object, in print order, that takes a typed value.
QList<FilaValor> BuscaVariables(const QList<PosicionObjeto>& objetos);
// Rows the values grid has for that many values: 8, or one per value beyond the eighth.
int FilasValores(int valores);

// The texts of a format grid row: Codigo, Descripcion, Nombretabla, paper name, "c x f",
// "ancho x alto" ("#,##0.00"), and the key (Codigo again).
QStringList FilaFormato(const FormatoEtiqueta& f, const QStringList& papeles);

// The sheet of a format in millimetres: its paper (or its own size) turned by its orientation;
// a paper number the program does not know is the printer's paper (sinFormato).
QSizeF TamanoHoja(const FormatoEtiqueta& f);
QSizeF TamanoHoja(const FormatoEtiqueta& f, const QPageSize& sinFormato);

// The label after the last one of a run of that many labels begun at (columna, fila): where
// "Continuar hoja" starts the next run on the same sheet.
QPair<int, int> SiguienteEtiqueta(const FormatoEtiqueta& f, int columna, int fila,
                                  qint64 etiquetas);

// Where each format's sheet was left by the last run with it, while the program runs.
void AnotarHoja(const QString& codigo, QPair<int, int> siguiente);
std::optional<QPair<int, int>> HojaEmpezada(const QString& codigo);
void OlvidarHojas();
// Where the numbered variables of each format's last run stopped (the next label's place in
// their numbering), while the program runs; forgotten with the sheets.
void AnotarNumeracion(const QString& codigo, qint64 siguiente);
std::optional<qint64> NumeracionEmpezada(const QString& codigo);

} // namespace ModeloImpresion
