#pragma once

#include <QString>
#include <QVariant>

// A label format as it is stored: the header row of CABECERAETIQUETAS and one record per object
// of DETALLEETIQUETAS. Geometry is in millimetres (the two sheet dimensions in UMedida's unit),
// font sizes in points, pen widths in the drawing surface's pixels.

namespace Etiquetas {
inline const QString SinTabla = QStringLiteral("....SIN TABLA....");
inline const QString TablaCriadores = QStringLiteral("CRIADORES");
constexpr int PapelPersonalizado = 256;
} // namespace Etiquetas

struct FormatoEtiqueta {
    QString Codigo;
    QString Descripcion;
    QString Nombretabla;
    int Papel = 9; // A4
    double AltoHoja = 0;
    double AnchoPapel = 0;
    QString UMedida = QStringLiteral("M");     // "M" millimetres, "P" inches
    QString Orientacion = QStringLiteral("V"); // "V" portrait, "A" landscape
    int Ncolumnas = 1;
    int NFilas = 1;
    double AnchoEtiqueta = 0;
    double SepHorizontal = 0;
    double AltoEtiqueta = 0;
    double SeparaVertical = 0;
    double MargenIzda = 0;
    double MargenSup = 0;

    bool sinTabla() const {
        return Nombretabla.trimmed().isEmpty() || Nombretabla == Etiquetas::SinTabla;
    }
    bool enMilimetros() const {
        return UMedida.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) != 0;
    }
    bool operator==(const FormatoEtiqueta&) const = default;
};

// The kinds of label object; 99 marks an object deleted on the designer's canvas.
enum TipoObjetoEtiqueta : int {
    ObjCampo = 0,
    ObjTexto = 1,
    ObjVariable = 2,
    ObjLinea = 3,
    ObjCuadro = 4,
    ObjImagen = 5,
    ObjCodigoBarras = 6,
    ObjBorrado = 99,
};

// Where a bar code takes its content from.
enum OrigenCodigoBarras : int { OrigenCampo = 0, OrigenTexto = 1, OrigenVariable = 2 };

// Box shapes.
enum FormaCuadro : int {
    FormaRectangulo = 0,
    FormaCuadrado = 1,
    FormaElipse = 2,
    FormaCirculo = 3
};

// One object of a format, as the print run and the designer read it and the storage writes it.
struct PosicionObjeto {
    int tipo = ObjTexto;
    QString nombre;      // Nombrecampo: field name, fixed text, variable name or image file
    double x = 0, y = 0; // left and top (a line's first end point), mm
    QString fuente;      // font name of texts, fields and variables
    double tamano = 0;   // font size in points
    bool negrita = false, cursiva = false, subrayada = false;
    int formatoBarras = 8;          // bar code format (CodigoBarras's table; an unknown one kept)
    int origenBarras = OrigenCampo; // bar code source
    bool barrasAntiguo = false;     // read from an older record ("EAN 13", "CODE 128" ...)
    int nivelBarras = 0;            // 2-D error correction 1..4, 0 default (Letranegrita)
    bool textoBarras = false;       // 2-D: its text printed under it (Multilinea "S")
    double ancho = 0, alto = 0;     // size, mm (a line's second end point)
    QString vincular;               // the link, stored and edited, not used in printing
    int alineacion = 0;             // 0 left, 1 right, 2 centre
    int estiloPluma = 0;            // border style - 1 (0 solid ... 4 dash-dot-dot)
    int anchoPluma = 1;             // pen width 1..10 (lines and boxes)
    int forma = FormaRectangulo;    // boxes; 0 for lines
    bool multilinea = false;        // fields only
    bool tachada = false;           // strikethrough on the canvas; not stored

    bool esTexto() const { return tipo == ObjCampo || tipo == ObjTexto || tipo == ObjVariable; }
    bool operator==(const PosicionObjeto&) const = default;
};

// Conversions between the stored texts and the records. All are total: any stored value gives a
// sound record.
namespace CodificacionEtiquetas {
// The number at the start of a text, as the old readers took it ("12abc" -> 12, "" -> 0).
double ValorNumero(const QString& texto);
// A stored value read as text, then converted (null or text that is not a number -> 0).
double NumeroDe(const QVariant& valor);
// "C", "T", "V", "L", "O", "I", "B" <-> kinds; an unknown letter gives -1.
int TipoDeLetra(const QString& letra);
QString LetraDeTipo(int tipo);
// The bar code's format and source from Ean; older records ("EAN 8", "EAN 13", "CODE 39",
// "CODE 128" and the empty value) give source 0 and the format by name.
struct Barras {
    int formato = 8;
    int origen = OrigenCampo;
    bool antiguo = false;
};
Barras DecodificarEan(const QString& ean);
// A format number Ean can hold: a known one, or any two-digit one (a newer version's format).
bool FormatoGuardable(int formato);
QString CodificarEan(int formato, int origen);
} // namespace CodificacionEtiquetas
