/*
 * Computes the plain data behind the label print form: the values grid rows, the format grid
 * texts, the sheet size from TrabajoEtiquetas' paper and orientation, and the next label position
 * from RecorridoEtiquetas. Two function-local static hashes keyed by format code keep where each
 * format's sheet and numbering stopped. Anotar calls overwrite an entry, the Empezada lookups give
 * nothing for an unknown code, and OlvidarHojas empties both.
 */
#include "labels/modelo/modeloimpresion.h"

#include "labels/modelo/papeles.h"

#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/trabajoetiquetas.h"

#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>

namespace ModeloImpresion {

// Variables and bar codes fed by a variable each give one row with the name trimmed; a repeated
// name gives a repeated row.
QList<FilaValor> BuscaVariables(const QList<PosicionObjeto>& objetos) {
    QList<FilaValor> r;
    for (const PosicionObjeto& o : objetos) {
        if (o.tipo == ObjVariable)
            r << FilaValor{o.nombre.trimmed(), false};
        else if (o.tipo == ObjCodigoBarras && o.origenBarras == OrigenVariable)
            r << FilaValor{o.nombre.trimmed(), true};
    }
    return r;
}

// With 3 values the grid keeps 8 rows; with 12 it has 12.
int FilasValores(int valores) {
    return std::max(8, valores);
}

QStringList FilaFormato(const FormatoEtiqueta& f, const QStringList& papeles) {
    // The default locale picks the separators, so 12.5 shows as "12.50" or "12,50".
    const QLocale l;
    auto dos = [&l](double v) { return l.toString(v, 'f', 2); };
    return {f.Codigo,
            f.Descripcion,
            f.Nombretabla,
            Papeles::Nombre(papeles, f.Papel),
            QStringLiteral("%1 x %2").arg(f.Ncolumnas).arg(f.NFilas),
            dos(f.AnchoEtiqueta) + QStringLiteral(" x ") + dos(f.AltoEtiqueta),
            f.Codigo};
}

QSizeF TamanoHoja(const FormatoEtiqueta& f) {
    return TamanoHoja(f, QPageSize(QPageSize::A4));
}

// A format whose paper TrabajoEtiquetas cannot name uses sinFormato; zero margins make fullRect
// the whole sheet, already turned by the orientation.
QSizeF TamanoHoja(const FormatoEtiqueta& f, const QPageSize& sinFormato) {
    const QPageLayout hoja(TrabajoEtiquetas::PapelFormato(f).value_or(sinFormato),
                           TrabajoEtiquetas::OrientacionFormato(f), QMarginsF());
    return hoja.fullRect(QPageLayout::Millimeter).size();
}

QPair<int, int> SiguienteEtiqueta(const FormatoEtiqueta& f, int columna, int fila,
                                  qint64 etiquetas) {
    const RecorridoEtiquetas r(GeometriaEtiquetas::Columnas(f), GeometriaEtiquetas::Filas(f),
                               columna, fila);
    // A negative count is taken as zero.
    const RecorridoEtiquetas::Posicion p = r.posicion(std::max<qint64>(0, etiquetas));
    return {p.columna, p.fila};
}

namespace {
QHash<QString, QPair<int, int>>& hojas() {
    static QHash<QString, QPair<int, int>> h;
    return h;
}
} // namespace

void AnotarHoja(const QString& codigo, QPair<int, int> siguiente) {
    hojas().insert(codigo, siguiente);
}

std::optional<QPair<int, int>> HojaEmpezada(const QString& codigo) {
    const auto it = hojas().constFind(codigo);
    if (it == hojas().constEnd())
        return std::nullopt;
    return *it;
}

QHash<QString, qint64>& numeraciones() {
    static QHash<QString, qint64> n;
    return n;
}

// Both hashes are cleared together, so a numbering never outlives its sheet.
void OlvidarHojas() {
    hojas().clear();
    numeraciones().clear();
}

void AnotarNumeracion(const QString& codigo, qint64 siguiente) {
    numeraciones().insert(codigo, siguiente);
}

std::optional<qint64> NumeracionEmpezada(const QString& codigo) {
    const auto it = numeraciones().constFind(codigo);
    if (it == numeraciones().constEnd())
        return std::nullopt;
    return *it;
}

} // namespace ModeloImpresion
