#pragma once

#include "labels/modelo/formatoetiqueta.h"
#include "labels/modelo/trabajoetiquetas.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Conexion;

// A word of a PDF page as pdftotext -bbox gives it, in millimetres from the page's top-left.
struct PalabraPdf {
    int pagina = 0; // from 0
    QString texto;
    QRectF caja;
};
struct TextoPdf {
    QList<QSizeF> paginas; // page sizes, mm
    QList<PalabraPdf> palabras;
    QList<PalabraPdf> buscar(const QString& texto) const;
};
TextoPdf LeerTextoPdf(const QString& pdf);
// pdfinfo's "Pages:" (-1 when it cannot run).
int PaginasPdf(const QString& pdf);
// A line of pdfinfo's output that starts with campo ("Page size:").
QString InfoPdf(const QString& pdf, const QString& campo);

// A 3 x 8 sheet of 70 x 37 mm labels with a 10-point name field at (4, 3) mm.
FormatoEtiqueta FormatoDePrueba(const QString& codigo = QStringLiteral("F38"));
PosicionObjeto CampoNombre(double x = 4, double y = 3);
// A free-text run of that format: lines "L0".."Ln-1" in DejaVu Sans 8.
PedidoEtiquetas PedidoTextoLibre(const QString& codigo, int lineas);
PosicionObjeto TextoFijo(const QString& texto, double x = 4, double y = 20);
PosicionObjeto Variable(const QString& nombre, double x = 4, double y = 12);
// Adds breeders (Nombre, and Ncriador "N-<i>").
void AnadirCriadores(Conexion& c, const QStringList& nombres);

// The program run from the command line, without a display (it must not need one), in the
// program folder `carpeta`: its exit code (-1 when it did not end within two minutes, -2 when
// it crashed) and what it wrote to the error output.
struct SalidaPrograma {
    int codigo = -1;
    QString errores;
};
SalidaPrograma EnvioQVR(const QString& carpeta, const QStringList& argumentos);
