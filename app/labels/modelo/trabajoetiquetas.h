#pragma once

#include "labels/modelo/calibracion.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/formatoetiqueta.h"

#include "hojascalculo/tablahoja.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Conexion;
class QPagedPaintDevice;
class QPrinter;

// What a print run prints, as the form or the command line chose it.
struct PedidoEtiquetas {
    QString codigo;
    // "Selectivo": the chosen breeders, in list order (ignored by a format without table). Each
    // is its row in the breeders table (filas) when known, so that breeders who share a name are
    // each printed with their own data; a name without its row (the command line's --nombre)
    // prints every breeder of that name.
    QStringList nombres;
    QList<qint64> filas; // empty, or one per name
    // Every breeder, in the list's order (name, then the order they were added), without a name
    // list: a run over a whole table holds only their rows, never their names. The rows in
    // excluidas are left out ("Marcar Todos", then a few unmarked).
    bool todos = false;
    QSet<qint64> excluidas;
    // "Datos de un fichero": the records are a spreadsheet's rows instead of breeders.
    // registrosHoja are the chosen ones (indexes into the table's records), in list order; each of
    // the format's fields takes the column chosen for it (field -> column name), else the column of
    // its name, else prints empty.
    std::shared_ptr<const TablaHoja> hoja;
    QList<int> registrosHoja;
    QHash<QString, QString> columnasElegidas;
    // "Texto Libre": one typed text on every label, in that font (size in points).
    bool textoLibre = false;
    QString texto;
    QFont fuente;
    // The typed values of the format's variables, in the values grid's order.
    QStringList variables;
    // Numbered variables, by their place in variables: the typed value is the first label's.
    QMap<int, Numeracion> numeraciones;
    qint64 primerNumero = 0; // the numbering starts at this label ("Continuar hoja" goes on)
    int copias = 1;          // labels per record, 1..999
    int columnaInicio = 1, filaInicio = 1;
};

// How a run ended.
struct ResultadoTirada {
    int paginas = 0;        // pages finished
    bool cancelado = false; // the user stopped it
    QString error;          // why it failed ("" when it did not)
    bool bien() const { return !cancelado && error.isEmpty(); }
};

// Called before each page (from 0) of a run of total pages; false stops the run.
using ProgresoTirada = std::function<bool(int pagina, int total)>;

// One print run, apart from any window: reads the format and its objects, the chosen breeders
// (every needed column of every chosen breeder in one query), prepares the label painter and its
// walk, and paints the run onto a printer or into a PDF file. Printer, preview, PDF and command
// line all go through here.
class TrabajoEtiquetas {
public:
    // Raises ErrorQVR when the format does not exist or the database fails.
    TrabajoEtiquetas(Conexion& conexion, const QString& carpetaImagenes,
                     const PedidoEtiquetas& pedido);
    ~TrabajoEtiquetas();

    const FormatoEtiqueta& formato() const { return formato_; }
    const DibujoEtiqueta& dibujo() const { return *dibujo_; }
    const TiradaEtiquetas& tirada() const { return *tirada_; }
    int paginas() const { return tirada_->paginas(); }
    // Records the run prints (1 for a format without table or a free text).
    int registros() const {
        return sinTabla_ ? 1 : static_cast<int>(deHoja_ ? registrosHoja_.size() : filas_.size());
    }
    // The format's fields the labels print (bar codes of a field, and the fields a bar code's
    // template names, among them), in lower case.
    static QStringList CamposNecesarios(const QList<PosicionObjeto>& objetos);
    // Chosen names that are no longer in the breeders table (deleted after being chosen).
    const QStringList& ausentes() const { return ausentes_; }
    // Names asked without their row that several breeders share: each is printed, and the
    // caller says so ("Ana" -> 2).
    const QList<QPair<QString, int>>& compartidos() const { return compartidos_; }
    // Labels the run prints.
    qint64 etiquetas() const { return tirada_->etiquetas(); }
    // Where the numbering of a run that goes on after this one starts.
    qint64 siguienteNumero() const { return primerNumero_ + etiquetas(); }
    // Why the run would print only blank labels ("" when it prints something): no labels, an
    // empty free text, a format without objects.
    QString vacia() const;
    // What the user should know before the run, one Spanish paragraph each: free-text lines
    // that do not fit on the label, bar codes whose content their format cannot encode (one
    // summary), pictures that cannot be read.
    QStringList avisos() const;
    // The name of record i (from 0), "" for a run without records.
    QString nombreRegistro(int i) const;

    // Paints the run on a device already begun by p (one page after another); with maxPaginas
    // > 0, only its first pages. The calibration shifts and scales everything drawn.
    ResultadoTirada pintar(QPainter& p, QPagedPaintDevice& dispositivo,
                           const ProgresoTirada& progreso = {}, int maxPaginas = 0,
                           const CalibracionImpresora& calibracion = {}) const;
    // Each label's outline drawn too (a test run on plain paper held against a sheet).
    void ponerContornos(bool si) { tirada_->ponerContornos(si); }
    // The calibration a PDF file gets (none unless the user asked for it).
    void ponerCalibracionPdf(const CalibracionImpresora& c) { calibracionPdf_ = c; }
    // Writes the run into a PDF file: into a temporary file beside it, renamed to the name only
    // when the run is complete, so a cancelled or failed run leaves nothing under that name.
    ResultadoTirada escribirPdf(const QString& archivo, const ProgresoTirada& progreso = {}) const;
    // Prints the run on a printer prepared with PrepararImpresora, with that printer's
    // calibration.
    ResultadoTirada imprimir(QPrinter& impresora, const ProgresoTirada& progreso = {}) const;

    // Paper of a format as the printer is given it: the paper number of the old printer drivers
    // (Papel) as a page size; 256 is the format's own size (AltoHoja x AnchoPapel, mm or inches)
    // plus the driver's 10 twips. An unknown number or a custom size without both dimensions
    // gives A4.
    static QPageSize TamanoPagina(const FormatoEtiqueta& f);
    // The sheet of a format at its exact size (a PDF page, the previews); nothing when its paper
    // number is not one this program knows (a driver's own number) or the custom size lacks a
    // dimension: the printer's current paper is used then.
    static std::optional<QPageSize> PapelFormato(const FormatoEtiqueta& f);
    // The paper a PDF file gets when the format's paper is not known (A4 unless set): the paper
    // the printer has.
    void ponerPapelSinFormato(const QPageSize& p) { papelSinFormato_ = p; }
    // The custom size in twips as the printer is given it: AnchoPapel and AltoHoja x 56.7 + 10
    // (millimetres) or x 1440 + 10 (inches). Width first.
    static QSize TwipsPersonalizado(const FormatoEtiqueta& f);
    static QPageLayout::Orientation OrientacionFormato(const FormatoEtiqueta& f);
    // Sets a printer to the format's paper, without margins, drawing relative to the physical
    // sheet (full page); a paper number it does not know leaves the printer's paper as it is.
    // The orientation is left as it is (the printer dialog sets it).
    static void PrepararImpresora(QPrinter& impresora, const FormatoEtiqueta& f);

    // The text a bar code could not encode on any label of the last painting, one per text.
    QStringList codigosNoValidos() const { return dibujo_->contenidosNoValidos(); }

private:
    void cargarRegistros(Conexion& conexion, const PedidoEtiquetas& pedido);
    // The rows of the chosen breeders that are still in the table, checked a block at a time.
    void anadirFilas(Conexion& conexion, const QList<qint64>& filas, const QStringList& nombres,
                     int desde, int hasta);
    // Record i's values (the needed columns) and name; read from the table with the block of
    // records around it, so that a run holds one block, not every record.
    struct Registro {
        QStringList valores;
        QString nombre;
    };
    const Registro& registro(int i) const;
    // A sheet's chosen rows as the records: only their numbers are kept, each record is read from
    // the sheet when it is drawn.
    void cargarDeHoja(const PedidoEtiquetas& pedido);

    FormatoEtiqueta formato_;
    std::unique_ptr<DibujoEtiqueta> dibujo_;
    std::unique_ptr<TiradaEtiquetas> tirada_;
    QStringList columnas_; // needed columns of the breeders table (lower case)
    Conexion* conexion_ = nullptr;
    bool sinTabla_ = false;          // one batch of labels without a record
    std::vector<qint64> filas_;      // per record, its row in the breeders table
    mutable int primeroBloque_ = -1; // the first record of the block read
    mutable std::vector<Registro> bloque_;
    mutable QString sqlBloque_;     // the statement that reads a block
    mutable QList<int> posiciones_; // per needed column, its place in it (-1: the table lacks it)
    QStringList ausentes_;
    QList<QPair<QString, int>> compartidos_;
    QStringList variables_;
    qint64 primerNumero_ = 0;
    int copias_ = 1;
    CalibracionImpresora calibracionPdf_;
    QPageSize papelSinFormato_{QPageSize::A4};
    bool textoLibre_ = false;
    bool deHoja_ = false;
    std::shared_ptr<const TablaHoja> hoja_; // the sheet the records come from
    std::vector<int> registrosHoja_;        // per record, its record of the sheet
    QList<int> columnasHoja_;               // per needed column, the sheet's column (-1: none)
    QString texto_;
    QFont fuente_;
};
