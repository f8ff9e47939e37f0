#pragma once

#include "labels/modelo/formatoetiqueta.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/numeracion.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class CodigoBarras;

// What one label is filled from: the current record's columns (fields and field bar codes) and
// the typed values that variables and variable bar codes take, in object order.
struct DatosEtiqueta {
    std::function<QString(const QString& campo)> campo;
    QStringList variables;
};

// The one painter of label content. Prepared once per format (fonts, metrics, pictures, bar
// code objects), it draws a label at any origin on any QPainter whose user unit is the
// millimetre: the designer's preview, the printer, a PDF file or an image. Nothing else in the
// program draws a label.
class DibujoEtiqueta {
public:
    DibujoEtiqueta(const FormatoEtiqueta& formato, const QList<PosicionObjeto>& objetos,
                   const QString& carpetaImagenes);
    ~DibujoEtiqueta();
    DibujoEtiqueta(const DibujoEtiqueta&) = delete;
    DibujoEtiqueta& operator=(const DibujoEtiqueta&) = delete;

    const FormatoEtiqueta& formato() const { return formato_; }
    // The names of the values a label takes, in the order DatosEtiqueta::variables holds them
    // (variables, and bar codes whose content is a variable).
    QStringList nombresVariables() const;
    bool tieneVariables() const { return !nombresVariables().isEmpty(); }

    // Draws the format's objects with the label's top-left corner at origen (mm).
    void dibujar(QPainter& p, QPointF origen, const DatosEtiqueta& datos) const;

    // What one object shows when it is drawn on its own: the text of a text, field or variable
    // (as it stands: the drawing drops its trailing blanks and wraps a multi-line field), the
    // picture, the bar code with its content already set.
    struct Contenido {
        QString texto;
        const QImage* imagen = nullptr;
        const CodigoBarras* barras = nullptr;
    };
    // Draws one object with the label's top-left corner at origen (mm), with the same geometry,
    // font, pen, shape, picture and bar code drawing a label run uses. In the designer
    // (enDisenador) a picture that is not there shows as a crossed grey box and a struck-through
    // font shows struck through; a label run shows neither.
    static void DibujarObjeto(QPainter& p, QPointF origen, const PosicionObjeto& o,
                              const Contenido& contenido, bool enDisenador);
    // The pen of lines and boxes: style 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; a
    // value outside those (a damaged or foreign record) is drawn solid.
    static Qt::PenStyle EstiloPluma(int estilo);
    // Draws a free text on the label with the text-block routine: left-aligned, wrapped to the
    // label's width (less the routine's 4 mm), cut where a line would pass the label's bottom.
    // The sheet's margins are not the label's: the whole label takes the text. The font's size
    // is in points.
    void dibujarTextoLibre(QPainter& p, QPointF origen, const QString& texto,
                           const QFont& fuente) const;
    // The lines a free text makes on a label and how many of them fit (first, second).
    QPair<int, int> lineasTextoLibre(const QString& texto, const QFont& fuente) const;
    // One Spanish line per picture of the format that is there but cannot be read.
    const QStringList& avisosImagenes() const { return avisosImagenes_; }

    // Draws each label's outline (for a test print on plain paper).
    static void dibujarContorno(QPainter& p, QPointF origen, QSizeF tamano);

    // A font of that size in points for a painter whose user unit is 1/100 mm, the unit the
    // painter draws texts in (sizes then come out exact whatever the device's resolution).
    static QFont FuenteCentesimas(const QString& nombre, double puntos, bool negrita, bool cursiva,
                                  bool subrayada);
    // The word wrap of multi-line fields: the lines of texto no wider than ancho, measured by
    // medir (any unit, as long as ancho is in the same one).
    static QStringList PartirLineas(const QString& texto, double ancho,
                                    const std::function<double(const QString&)>& medir);
    // A bar code's fixed text may be a template: each field name in braces ("{Nombre};{Ncriador}")
    // is replaced by that field of the record printed (a label without a record keeps the text as
    // typed). The names a template takes, and the text filled by campo.
    static QStringList CamposPlantilla(const QString& texto);
    static QString RellenarPlantilla(const QString& texto,
                                     const std::function<QString(const QString&)>& campo);
    // Whether a stored picture name may be opened: a bare file name inside the picture folder.
    static bool NombreImagenValido(const QString& nombre);

    // A bar code of a label whose content its format cannot encode.
    struct CodigoNoValido {
        QString formato; // the format's name
        QString nombre;  // the field, text or variable it takes its content from
        int origen = 0;  // OrigenCampo, OrigenTexto, OrigenVariable
        QString contenido;
        QString motivo;
        bool cabeEnAutomatico = false; // Code 128 (auto-select) would encode it
    };
    // The bar codes of a label filled from datos that cannot be encoded, without drawing.
    QList<CodigoNoValido> comprobarCodigos(const DatosEtiqueta& datos) const;
    // Whether a label draws anything at all (a format without objects prints blank pages).
    bool tieneObjetos() const { return !objetos_.empty(); }

    // How many bar codes were encoded since the painter was made (each distinct content once).
    int codificaciones() const;
    // The contents a bar code could not encode in its format on any label drawn so far, each
    // once, as "format: content (reason)"; those labels carry the bar code's error mark.
    QStringList contenidosNoValidos() const { return noValidos_; }

private:
    struct Preparado;
    // Fonts and pens of an object, for a painter in hundredths of a millimetre.
    static void prepararTrazo(Preparado& pr, bool enDisenador);
    // One object on a painter in hundredths of a millimetre with the label's corner at 0, 0.
    // anchoTexto is a single-line text's width when it is known already (or below 0).
    static void dibujarPreparado(QPainter& p, const Preparado& pr, const Contenido& c,
                                 double anchoTexto, bool enDisenador);
    FormatoEtiqueta formato_;
    std::vector<std::unique_ptr<Preparado>> objetos_;
    mutable QStringList noValidos_;
    QStringList avisosImagenes_;
};

// A run of labels: records times copies, from a start label, over as many sheets as needed. It
// knows its pages before drawing and paints any one page on demand, so the printer loop, the
// preview and the PDF output are the same calls.
class TiradaEtiquetas {
public:
    // registros: how many records the run prints (1 for a format without table or a free text);
    // datos fills the data of record i (from 0).
    TiradaEtiquetas(const DibujoEtiqueta& dibujo, int registros, int copias, int columnaInicio,
                    int filaInicio, std::function<void(int registro, DatosEtiqueta& datos)> datos);

    qint64 etiquetas() const { return qint64(registros_) * copias_; }
    int paginas() const { return recorrido_.paginas(etiquetas()); }
    const RecorridoEtiquetas& recorrido() const { return recorrido_; }
    // Paints page pagina (from 0) onto p, whose user unit is the millimetre with the origin at
    // the sheet's top-left corner. When texto libre is set it is printed on every label instead
    // of the format's objects.
    void dibujarPagina(QPainter& p, int pagina) const;
    void ponerTextoLibre(const QString& texto, const QFont& fuente);
    void ponerContornos(bool si) { contornos_ = si; }
    // Numbered variables (by their index in DatosEtiqueta::variables): label k of the run, every
    // copy counted, takes the value of label primero + k of the numbering.
    void ponerNumeraciones(const QMap<int, Numeracion>& numeraciones, qint64 primero);
    // The values a label of the run takes, its numbered variables filled in.
    void numerar(DatosEtiqueta& datos, qint64 etiqueta) const;
    bool numerada() const { return !numeraciones_.isEmpty(); }

private:
    const DibujoEtiqueta& dibujo_;
    int registros_, copias_;
    RecorridoEtiquetas recorrido_;
    std::function<void(int, DatosEtiqueta&)> datos_;
    bool libre_ = false;
    QString texto_;
    QFont fuente_;
    bool contornos_ = false;
    QMap<int, Numeracion> numeraciones_;
    qint64 primerNumero_ = 0;
    mutable int ultimoRegistro_ = -1;
    mutable DatosEtiqueta ultimosDatos_;
};

// Sets a painter on a paint device so that its user unit is the millimetre with the origin at
// the device's top-left corner.
void PintorEnMilimetros(QPainter& p);
