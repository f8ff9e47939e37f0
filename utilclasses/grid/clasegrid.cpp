/*
 * Drives a FlexGrid as a list whose columns come from description texts. Config_Grid sizes and
 * colours the grid for one of several formats and places its companions: a label, a button, one
 * entry box per visible data column and a line scroll bar (flechas_). In the entry formats, the
 * scroll bar's Max, Value and Tag carry the list's state: the free line, the current line and a
 * mark used at the line limit. The line buttons and row moves read and update these. In the
 * record-manager format, datosT_ reads a page of records starting at vizov_'s position, and each
 * line keeps its record position in a hidden last column for paging and clicks.
 */
#include "clasegrid.h"

#include "bascfggrid.h"
#include "columnasgrid.h"
#include "companeros.h"
#include "components/flexgrid.h"
#include "components/tambor.h"
#include "errorqvr.h"
#include "indices/clsindices.h"
#include "medidas.h"
#include "mensajes.h"
#include "module/exportaciones.h"
#include "module/registroclases.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QPixmap>
#include <QStyle>
#include <cmath>

KCC_REGISTRAR_CLASE("KoraCClasesDLL.ClaseGrid", ClaseGrid, "{95999050-59B9-42E7-A0BF-B58AB928675E}")

namespace C = Companeros;

namespace {
constexpr int AltoTitulo = 319; // 318.75 twips, as a whole number of twips

// Colours are kept as doubles and the grid takes whole numbers, so any fraction is dropped:
// 16777215.0 becomes 16777215.
qint64 color(double c) {
    return static_cast<qint64>(c);
}

// Alignment digits of the description (0 left, 1 right, 2 centre) as grid codes.
int codigoGrid(int digito) {
    // Any digit other than 1 or 2, including out-of-range ones, aligns to the left.
    return digito == 1   ? ClaseGrid::AlineaDerecha
           : digito == 2 ? ClaseGrid::AlineaCentro
                         : ClaseGrid::AlineaIzquierda;
}

// The same digits as the entry boxes' own codes (0 left, 1 centre, 2 right).
int codigoCaja(int digito) {
    // The boxes number centre and right the other way round, so description 1 (right) becomes 2
    // and 2 (centre) becomes 1. Anything else is 0.
    return digito == 1 ? 2 : digito == 2 ? 1 : 0;
}

// The display and edit mask of a number column with its decimals.
QString mascaraNumero(int decimales) {
    // 2 decimals give "#,###.00". Zero or a negative count gives "#,###", with no decimal part.
    return decimales > 0 ? QStringLiteral("#,###.") + QString(decimales, '0')
                         : QStringLiteral("#,###");
}

// Only trailing blanks go; leading ones stay, so a title can keep its indentation.
QString trimDerecha(const QString& s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// Pixmaps are compared by cache key, so copies of one pixmap match, but two pixmaps loaded
// separately with the same pixels do not. An invalid value never matches anything, not even
// another invalid one.
bool mismaImagen(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid())
        return false;
    if (a.canConvert<QPixmap>() && b.canConvert<QPixmap>() && a.typeId() == QMetaType::QPixmap &&
        b.typeId() == QMetaType::QPixmap)
        return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
    return a == b;
}

bool esNumeroTexto(const QString& t, double* valor) {
    bool ok = false;
    *valor = BasCfgGrid::LeerNumero(t, &ok);
    return ok;
}
} // namespace

ClaseGrid::ClaseGrid(QObject* parent) : QObject(parent) {
    // Counted among the server's objects; the destructor's restarObjeto undoes it.
    ServidorKCC::sumarObjeto();
    // The style's scroll bar thickness, turned from pixels into twips. Without a style,
    // anchoScroll_ keeps its initial value.
    if (QApplication::style())
        anchoScroll_ =
            QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) * Medidas::TwipsPorPixel;
}

ClaseGrid::~ClaseGrid() {
    ServidorKCC::restarObjeto(this);
}

ClaseGrid& ClaseGrid::instanciaGlobal() {
    static ClaseGrid global;
    // A static's initialiser runs once, so the shared instance is handed to descontarImplicita
    // only on the first call. Its construction has already counted it through the constructor.
    static const bool descontada = (ServidorKCC::descontarImplicita(&global), true);
    Q_UNUSED(descontada);
    return global;
}

QObject* ClaseGrid::Tabla() const {
    return tabla_;
}
void ClaseGrid::setTabla(QObject* t) {
    // qobject_cast gives null for anything that is not a FlexGrid, and every method that needs the
    // grid then returns early.
    tabla_ = qobject_cast<FlexGrid*>(t);
}
QObject* ClaseGrid::TamborVizov() const {
    return vizov_;
}
void ClaseGrid::setTamborVizov(QObject* o) {
    // Drops every connection from the old control to this object, so it no longer triggers
    // refreshes.
    if (vizov_)
        disconnect(vizov_, nullptr, this, nullptr);
    vizov_ = qobject_cast<Tambor*>(o);
    // The navigation control moved: while a search is on, the lines follow it.
    if (vizov_)
        connect(vizov_, &Tambor::Reposicionado, this, &ClaseGrid::refrescarDesdeTambor);
}
QObject* ClaseGrid::TamborDatos() const {
    return datosT_;
}
void ClaseGrid::setTamborDatos(QObject* o) {
    datosT_ = qobject_cast<Tambor*>(o);
}
QObject* ClaseGrid::ClavesBusca() {
    // Created on first use as a child of this object. setClavesBusca with an object that is not a
    // ClsIndices leaves the pointer null, so the next read creates a fresh one.
    if (!claves_)
        claves_ = new ClsIndices(this);
    return claves_;
}
void ClaseGrid::setClavesBusca(QObject* o) {
    claves_ = qobject_cast<ClsIndices*>(o);
}

void ClaseGrid::setNumLineasCargadas(int) {
    // The value is ignored and only a notice is shown.
    Mensajes::actual().mostrar(QStringLiteral("Esta propiedad es de Solo Lectura"),
                               QStringLiteral("Control Clase"), Mensajes::Icono::Informacion,
                               Mensajes::Botones::Aceptar);
}

void ClaseGrid::refrescarDesdeTambor() {
    // leyendo_ keeps a refresh from starting while a page is being read.
    if (buscando_ && !leyendo_)
        LeerTamborScroll();
}

int ClaseGrid::fijasC() const {
    return tabla_ ? tabla_->FixedCols() : 0;
}

int ClaseGrid::filasFijas() const {
    return tabla_ ? tabla_->FixedRows() : 0;
}

void ClaseGrid::beep() const {
    QApplication::beep();
}

bool ClaseGrid::muestraCero(int dato) const {
    // mostrarCero_ holds one-based data column numbers between bars, as in "|2|5|". Data column 1
    // (zero-based) is looked up as "|2|", so the text needs a bar before its first number and
    // after its last.
    return mostrarCero_.contains(QLatin1Char('|') + QString::number(dato + 1) + QLatin1Char('|'));
}

QList<ClaseGrid::Caja> ClaseGrid::cajas() const {
    // Each type has its own list of boxes and its own running index, starting at the primer…
    // fields. With types A, N, A and primerText_ 0, data columns 0 and 2 get ctrlTexto_[0] and
    // ctrlTexto_[1]. An unknown type, or an index past the end of its list, leaves the box null.
    QList<Caja> r;
    int t = primerText_, n = primerNum_, f = primerFecha_, k = primerCheck_;
    for (int d = 0; d < datosVisibles(); ++d) {
        const QString tipo = tipoDe(d);
        QObject* caja = nullptr;
        if (tipo == QLatin1String("A"))
            caja = ctrlTexto_.value(t++);
        else if (tipo == QLatin1String("N"))
            caja = ctrlNumero_.value(n++);
        else if (tipo == QLatin1String("F"))
            caja = ctrlFecha_.value(f++);
        else if (tipo == QLatin1String("C"))
            caja = ctrlCheck_.value(k++);
        r.append({d + fijasC(), d, caja});
    }
    return r;
}

ColumnasGrid::Textos ClaseGrid::textos() const {
    return {titulos_, numCar_, alinear_, alinearCab_, tipoCampo_, decimales_};
}

// Expects the grid, the companions and the description fields to be set first. The counts it
// derives here (datos_, lineasVisibles_, columnas_, anchoCar_) are what the other methods rely on.
void ClaseGrid::Config_Grid() {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    cargadas_ = 0;
    const bool captura = formato_ == ConCapturaDeDatos || formato_ == CapturaEnGrid;

    // 2. Entry lists: the button loses its border and the line scroll bar takes its width.
    if (captura) {
        if (!sinVincular_ && boton_)
            C::escribir(boton_, "BorderStyle", 0);
        C::escribir(flechas_, "Width", anchoScroll_);
    }

    // 3. The record manager's fields describe the columns.
    if (formato_ == BusquedaConTambor)
        describirDesdeTambor();

    // 4, 5. Fixed column, counts.
    const int fijas = columnaFija_ != SinColumna ? 1 : 0;
    // numCol_ and numLineas_ become grid counts, while datos_ and lineasVisibles_ keep the data
    // counts. For example, 5 data columns with a fixed column and 10 lines under one fixed row
    // give datos_ 5, numCol_ 6, lineasVisibles_ 10 and numLineas_ 11.
    datos_ = numCol_;
    numCol_ = fijas + numCol_;
    lineasVisibles_ = numLineas_;
    numLineas_ = g.FixedRows() + numLineas_;
    g.setCols(numCol_);
    g.setRows(numLineas_);
    g.setFixedCols(fijas);

    // 6, 7. Settings, height and scroll bars.
    ajustarRejilla(g, captura);

    // 8, 12. The description texts.
    columnas_ = ColumnasGrid::Leer(textos(), captura);

    // 9, 10. Fixed column and titles.
    ponerCabecera(g, fijas);

    // 11. Width of a character: the capitals of the grid's font, in bold.
    QFont fuente = g.font();
    fuente.setBold(true);
    // The average advance of the 27 bold capitals, in twips, so columns sized from character
    // counts fit wide letters.
    anchoCar_ =
        QFontMetricsF(fuente).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ")) *
        Medidas::TwipsPorPixel / 27.0;

    // 13. Columns.
    const QList<Caja> lista = cajas();
    const int visibles = ponerColumnas(g, fijas, captura, lista);

    // 14. Entry lists fit their columns.
    if (captura) {
        // The frame allowance depends on Appearance: 0 gives 15 twips, 2 gives 30, any other value
        // 60. The bar's width is added only when bit 2 of ScrollBars (vertical) is on.
        const int borde = g.Appearance() == 0 ? 15 : g.Appearance() == 2 ? 30 : 60;
        g.setWidth(visibles + borde + ((g.ScrollBars() & 2) ? anchoScroll_ : 0));
    }

    // 15.
    g.setRow(g.FixedRows() < g.Rows() ? g.FixedRows() : 0);

    // 16. Boxes, the label under the grid and the button under the fixed column.
    if (!sinVincular_ && captura)
        ponerCajasYCompaneros(g, fijas, lista);

    // 17. The line scroll bar of an entry list.
    if (captura) {
        C::escribir(flechas_, "Min", 1);
        C::escribir(flechas_, "Max", 1);
        // When the boxes sit under the grid, the bar reaches down past the last row by one minimum
        // row height plus 50 twips, covering the box row too.
        const int alto =
            formato_ == CapturaEnGrid ? g.Height() : g.RowPos(g.Rows() - 1) + g.RowHeightMin() + 50;
        C::mover(flechas_, g.Left() + g.Width(), g.Top(), C::leerEntero(flechas_, "Width"), alto);
        C::escribir(flechas_, "Value", 1);
    }

    // 18. Data types of the other lists.
    if (!captura)
        ponerTiposDeDatos(g, fijas);

    // 19, 20.
    if (formato_ == BusquedaConTambor)
        ConfiguraBarrasScroll();
    // Paints the fixed column of the first data row.
    pintarColumnaFija(g.FixedRows());
}

void ClaseGrid::describirDesdeTambor() {
    C::escribir(flechas_, "Width", anchoScroll_);
    ColumnasGrid::Textos t;
    // Before any field property is read, setFieldIndex must select the field. With no data
    // control, every field is described with type, size and decimals 0.
    const QList<ColumnasGrid::Campo> campos = ColumnasGrid::CamposTambor(camposTambor_);
    for (const ColumnasGrid::Campo& c : campos) {
        int tipo = 0, tam = 0, dec = 0;
        if (datosT_) {
            datosT_->setFieldIndex(c.numero);
            tipo = datosT_->FieldType();
            tam = datosT_->FieldSize();
            dec = datosT_->FieldDec();
        }
        ColumnasGrid::AnadirCampoTambor(t, tipo, tam, dec, c.sinDecimales);
    }
    tipoCampo_ = t.tipoCampo;
    alinearCab_ = t.alinearCab;
    alinear_ = t.alinear;
    decimales_ = t.decimales;
    numCar_ = t.numCar;
    // One column more than the fields, hidden through colInvisible_ 1, holds each line's record
    // position: LeerTamborScroll appends it and posicionDeLinea reads it back.
    numCol_ = int(campos.size()) + 1;
    colInvisible_ = 1;
}

void ClaseGrid::ajustarRejilla(FlexGrid& g, bool captura) {
    g.Clear();
    g.setAllowSelection(false);
    g.setHighLight(formato_ == CapturaEnGrid ? 0 : 1);
    g.setSelectionMode(1);
    g.setFocusRect(0);
    g.setAllowUserResizing(0);
    g.setEditable(0);
    g.setGridLines(8);
    g.setGridLinesFixed(1);
    g.setExtendLastCol(true);
    g.setGridColor(0);
    g.setGridColorFixed(0);
    g.setBackColor(color(colorImpar_));
    g.setBackColorAlternate(color(colorPar_));
    g.setForeColor(color(tintaGrid_));
    g.setBackColorFixed(color(fondoFija_));
    g.setForeColorFixed(color(tintaFija_));
    g.setBackColorSel(color(fondoCaptura_));
    g.setForeColorSel(color(tintaCaptura_));
    // Entry formats use 285 twips, BusquedaConTambor 255 and the other formats 270.
    g.setRowHeightMin(captura ? 285 : formato_ == BusquedaConTambor ? 255 : 270);
    g.setRowHeight(0, AltoTitulo);
    g.setPicturesOver(true);

    const int cabecera = g.RowHeight(0);
    const int min = g.RowHeightMin();
    switch (formato_) {
    case ConCapturaDeDatos:
        g.setScrollBars(0);
        // Worked example: with 11 rows, 319 + 11 × 285 + 50 = 3504 twips. The other formats count
        // the rows after the title: with 11 rows at 270, 319 + 10 × 270 + 60 = 3079.
        g.setHeight(cabecera + g.Rows() * min + 50);
        break;
    case ConsultaPorPantalla:
        g.setScrollBars(2);
        g.setHeight(cabecera + (g.Rows() - 1) * min + 60);
        break;
    case DeBusqueda:
        g.setScrollBars(1);
        g.setHeight(cabecera + (g.Rows() - 1) * min + 60);
        break;
    default:
        g.setScrollBars(0);
        g.setHeight(cabecera + (g.Rows() - 1) * min + 60);
        break;
    }
    // The record-manager bar stands against the grid's right edge at the grid's full height.
    if (formato_ == BusquedaConTambor)
        C::mover(flechas_, g.Left() + g.Width(), g.Top(), C::leerEntero(flechas_, "Width"),
                 g.Height());
}

void ClaseGrid::ponerCabecera(FlexGrid& g, int fijas) {
    if (fijas) {
        g.setColAlignment(0, alineaNumero_);
        g.setFixedAlignment(0, alineaNumero_);
        g.setCell(FlexGrid::CeldaFondo, 0, 0, color(fondoCabecera_));
    }
    // Only cells from the first data column on are styled. A grid with no fixed rows keeps its
    // default look.
    if (g.FixedRows() > 0)
        for (int c = fijas; c < g.Cols(); ++c) {
            g.setCell(FlexGrid::CeldaFondo, 0, c, color(fondoCabecera_));
            g.setCell(FlexGrid::CeldaTinta, 0, c, color(tintaCabecera_));
            g.setCell(FlexGrid::CeldaNegrita, 0, c, true);
        }
}

int ClaseGrid::ponerColumnas(FlexGrid& g, int fijas, bool captura, const QList<Caja>& lista) {
    int visibles = 0;
    if (fijas) {
        g.setColWidth(0, anchoFija_);
        visibles += anchoFija_;
    }
    for (int d = 0; d < datos_; ++d) {
        const int c = d + fijas;
        const QString titulo = trimDerecha(columnas_.titulos.value(d));
        g.setTextMatrix(0, c, titulo);
        // Width is the larger of the described character count and the title length, times
        // anchoCar_. For example, width 8 and title "Importe" (7) with anchoCar_ 120 give 960
        // twips.
        int ancho = qRound(anchoCar_ * std::max(columnas_.anchos.value(d), int(titulo.size())));
        // An entry box with a search button widens its column by the button's width and gap, which
        // the box gives in pixels.
        if (captura && d < lista.size() && lista[d].caja &&
            C::leer(lista[d].caja, "BotonBusqueda").toBool())
            ancho += Medidas::TwipsPorPixel * (C::leerEntero(lista[d].caja, "BotonWidth") +
                                               C::leerEntero(lista[d].caja, "BotonSeparacion"));
        g.setColWidth(c, ancho);
        g.setColAlignment(c, codigoGrid(columnas_.alineacion.value(d)));
        g.setFixedAlignment(c, codigoGrid(columnas_.alineacionCab.value(d)));
        // The last colInvisible_ data columns are hidden: with datos_ 6 and colInvisible_ 1, only
        // data column 5 is. Hidden columns add nothing to the returned width, which covers the
        // fixed column and the shown ones.
        const bool oculta = d >= datos_ - colInvisible_;
        g.setColHidden(c, oculta);
        if (!oculta)
            visibles += ancho;
    }
    return visibles;
}

void ClaseGrid::ponerCajasYCompaneros(FlexGrid& g, int fijas, const QList<Caja>& lista) {
    C::mover(labelCont_, g.Left() + g.ColPos(fijas), g.Top() + g.Height());
    int ultimaVisible = -1;
    // The grid column of the last box in the list, which ponerCaja uses to allow for the right
    // frame.
    for (const Caja& c : lista)
        ultimaVisible = c.columna;
    for (const Caja& c : lista) {
        if (tipoDe(c.dato) == QLatin1String("N")) {
            const QString mascara = mascaraNumero(columnas_.decimales.value(c.dato));
            g.setColEditMask(c.columna, mascara);
            g.setColFormat(c.columna, mascara);
        }
        ponerCaja(c, ultimaVisible);
    }
    if (fijas && formato_ != CapturaEnGrid) {
        C::mover(boton_, g.Left() + g.ColPos(0),
                 g.Top() + g.RowPos(g.Rows() - 1) + g.RowHeightMin() + 15, g.Width(), 300);
        C::orden(boton_, 1);
    } else {
        // Moved far to the left, out of view, instead of being hidden.
        C::escribir(boton_, "Left", -10000);
    }
    // The label spans only the data columns.
    C::escribir(labelCont_, "Width", g.Width() - (fijas ? g.ColWidth(0) : 0));
    C::escribir(labelCont_, "Outline", 0);
}

void ClaseGrid::ponerTiposDeDatos(FlexGrid& g, int fijas) {
    for (int d = 0; d < datos_; ++d) {
        const int c = d + fijas;
        // Every column is first reset to type 8 with no format, so columns past datosVisibles()
        // keep that. Dates then get 7, and numbers get their mask and 5.
        g.setColDataType(c, 8);
        g.setColFormat(c, QString());
        if (d >= datosVisibles())
            continue;
        if (tipoDe(d) == QLatin1String("F")) {
            g.setColDataType(c, 7);
        } else if (tipoDe(d) == QLatin1String("N")) {
            g.setColFormat(c, mascaraNumero(columnas_.decimales.value(d)));
            g.setColDataType(c, 5);
        }
    }
}

void ClaseGrid::ponerCaja(const Caja& c, int ultimaVisible) {
    if (!c.caja || !tabla_)
        return;
    FlexGrid& g = *tabla_;
    QObject* b = c.caja;
    const QString tipo = tipoDe(c.dato);
    const int dec = columnas_.decimales.value(c.dato);
    const int ancho = columnas_.anchos.value(c.dato);
    if (formato_ == CapturaEnGrid) {
        // When boxes sit over the first data row, each is 15 twips narrower than its column, or 30
        // for the last visible column of a flat (Appearance 0) grid.
        const int resta = (c.columna == ultimaVisible && g.Appearance() == 0) ? 30 : 15;
        C::mover(b, g.Left() + g.ColPos(c.columna), g.Top() + g.RowPos(g.FixedRows()),
                 g.ColWidth(c.columna) - resta, g.RowHeightMin());
    } else {
        C::mover(b, g.Left() + g.ColPos(c.columna),
                 g.Top() + g.RowPos(g.Rows() - 1) + g.RowHeightMin() + 15,
                 g.ColWidth(c.columna) - 15, apariencia_ ? 270 : -1);
    }
    if (tipo == QLatin1String("A"))
        C::escribir(b, "MaxLength", ancho + dec);
    else if (tipo == QLatin1String("N")) {
        C::escribir(b, "NumDecimales", dec);
        // The whole digits are the width less the decimals, at least 1: width 8 with 2 decimals
        // gives 6, and width 2 with 2 decimals gives 1.
        C::escribir(b, "NumEnteros", ancho - dec > 0 ? ancho - dec : 1);
    }
    // Check boxes get at most the capture background and keep their own colours, borders and
    // alignment.
    if (tipo == QLatin1String("C")) {
        if (formato_ == CapturaEnGrid)
            C::escribir(b, "BackColor", color(fondoCaptura_));
        return;
    }
    if (formato_ == CapturaEnGrid) {
        for (const char* p : {"BackColor", "BackColorTexto", "BackColorTextoDisabled"})
            C::escribir(b, p, color(fondoCaptura_));
        for (const char* p : {"ForeColor", "ForeColorDisabled"})
            C::escribir(b, p, color(tintaCaptura_));
        C::escribir(b, "EstiloBorde", 0);
        C::escribir(b, "EfectoBorde", 0);
    } else {
        // Outside the grid, boxes get white backgrounds and black ink, with a border only when
        // apariencia_ is set.
        for (const char* p : {"BackColor", "BackColorTexto", "BackColorTextoDisabled"})
            C::escribir(b, p, qint64(0xFFFFFF));
        for (const char* p : {"ForeColor", "ForeColorDisabled"})
            C::escribir(b, p, qint64(0));
        if (apariencia_) {
            C::escribir(b, "EstiloBorde", 1);
            C::escribir(b, "EfectoBorde", 1);
        }
    }
    C::escribir(b, "Alineacion", codigoCaja(columnas_.alineacion.value(c.dato)));
}

void ClaseGrid::moverCajas() {
    if (!tabla_ || sinVincular_)
        return;
    FlexGrid& g = *tabla_;
    // The row is flechas_'s Value, so the boxes go to the current line. They are emptied first, so
    // the row's own text shows until Carga_Box fills them.
    const int fila = C::leerEntero(flechas_, "Value");
    for (const Caja& c : cajas()) {
        if (!c.caja)
            continue;
        vaciarCaja(c);
        C::mover(c.caja, g.Left() + g.ColPos(c.columna), g.Top() + g.RowPos(fila));
    }
}

void ClaseGrid::vaciarCaja(const Caja& c) const {
    if (tipoDe(c.dato) == QLatin1String("C"))
        C::escribir(c.caja, "Value", false);
    else
        C::escribir(c.caja, "Text", QString());
}

void ClaseGrid::numerar(int fila) {
    // Rows outside the data area are ignored, so a call for a row past the end does nothing.
    if (!tabla_ || fila < tabla_->FixedRows() || fila >= tabla_->Rows())
        return;
    // Lines are numbered from 1: with one fixed row, grid row 1 shows "1".
    tabla_->setTextMatrix(fila, 0, QString::number(fila - tabla_->FixedRows() + 1));
    tabla_->setCell(FlexGrid::CeldaTinta, fila, 0, color(tintaFija_));
}

void ClaseGrid::pintarColumnaFija(int fila) {
    if (!tabla_ || fijasC() == 0)
        return;
    if (columnaFija_ == ColumnaConNumero) {
        numerar(fila);
    } else if (columnaFija_ == ColumnaConImagen) {
        tabla_->setCell(FlexGrid::CeldaImagen, fila, 0, imagenFija_);
        tabla_->setCell(FlexGrid::CeldaAlineaImagen, fila, 0, alineaImagen_);
    }
}

QVariant ClaseGrid::imagenDe(int columna, const QVariant& numero) const {
    const QVariantList lista = imagenesColumna_.value(columna);
    double n = 0;
    // A numeric cell value is an index into the column's picture list: "2" gives the third picture
    // and "2,7" truncates to 2. A blank, non-numeric or out-of-range value gives an empty value,
    // which clears the cell's picture.
    if (numero.toString().trimmed().isEmpty() || !esNumeroTexto(numero.toString(), &n))
        return {};
    const int i = int(n);
    if (i < 0 || i >= lista.size())
        return {};
    return lista[i];
}

void ClaseGrid::CargaLineas(QVariantList& datos, int n) {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    // Value k of datos goes to grid column k plus the fixed columns. Values beyond the grid's
    // columns are dropped.
    cargadas_ = std::max(cargadas_, n);
    if (formato_ == ConsultaPorPantalla && n > g.Rows() - 1)
        g.setRows(n + 1);
    const int fijas = fijasC();
    for (int k = 0; k < datos.size() && k + fijas < g.Cols(); ++k) {
        const int c = k + fijas;
        const QVariant& v = datos[k];
        // The picture columns are keyed by grid column, fixed column included, as
        // setListaDeImagenes gets them.
        if (imagenesColumna_.contains(c)) {
            setText(n, c, v);
            continue;
        }
        if (tipoDe(k) == QLatin1String("N")) {
            // Numeric text is read loosely, so "1.234,5" and "1234.5" both load as 1234.5. Zero
            // shows as blank unless its column is listed in mostrarCero_.
            const double numero = v.typeId() == QMetaType::QString
                                      ? BasCfgGrid::TextoANumero(v.toString())
                                      : v.toDouble();
            if (numero == 0 && !muestraCero(k))
                g.setTextMatrix(n, c, QString());
            else
                g.setTextMatrix(n, c, BasCfgGrid::NumeroGeneral(numero));
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            // A date value shows as the short date the lists use.
            g.setTextMatrix(n, c, v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            g.setTextMatrix(n, c, v.toString());
        }
    }
    if (formato_ == ConCapturaDeDatos || formato_ == CapturaEnGrid) {
        // The row after the loaded one becomes the free line, and rows are added when it lies
        // beyond the grid. With one fixed row and n 10, Max is 11 and Rows grows to 12. In these
        // formats, cargadas_ is set to n itself.
        const int max = n + 1;
        C::escribir(flechas_, "Max", max);
        if (max > g.Rows() - g.FixedRows())
            g.setRows(max + 1);
        cargadas_ = max - 1;
        if (columnaFija_ == ColumnaConNumero)
            numerar(max);
    } else if (formato_ == ConsultaPorPantalla && columnaFija_ == ColumnaConNumero) {
        numerar(n);
    }
}

QVariant ClaseGrid::Text(int fila, int col) const {
    if (!tabla_)
        return QString();
    if (imagenesColumna_.contains(col)) {
        // A picture cell reads as the int index of the first equal picture in its column's list,
        // or as an empty text when none matches.
        const QVariant actual = tabla_->Cell(FlexGrid::CeldaImagen, fila, col);
        const QVariantList lista = imagenesColumna_.value(col);
        for (int i = 0; i < lista.size(); ++i)
            if (mismaImagen(lista[i], actual))
                return i;
        return QString();
    }
    return tabla_->TextMatrix(fila, col);
}

void ClaseGrid::setText(int fila, int col, const QVariant& valor) {
    if (!tabla_)
        return;
    if (imagenesColumna_.contains(col)) {
        // A picture is placed with its column's alignment.
        tabla_->setCell(FlexGrid::CeldaAlineaImagen, fila, col, tabla_->ColAlignment(col));
        tabla_->setCell(FlexGrid::CeldaImagen, fila, col, imagenDe(col, valor));
        return;
    }
    tabla_->setTextMatrix(fila, col, valor.toString());
}

double ClaseGrid::Value(int fila, int col) const {
    if (!tabla_)
        return 0;
    // A picture column gives the picture's index, or 0 when Text found none.
    if (imagenesColumna_.contains(col)) {
        const QVariant t = Text(fila, col);
        return t.typeId() == QMetaType::Int ? t.toInt() : 0;
    }
    return tabla_->ValueMatrix(fila, col);
}

void ClaseGrid::setValue(int, int, double) {
    Mensajes::actual().mostrar(QStringLiteral("La Propiedad Value es de Solo Lectura"),
                               QStringLiteral("Control Errores"), Mensajes::Icono::Exclamacion,
                               Mensajes::Botones::Aceptar);
}

void ClaseGrid::TextoAGrid(int L, int c, const QString& GTexto) {
    setText(L, c, GTexto);
}

QString ClaseGrid::GridATexto(int L, int c) const {
    return Text(L, c).toString();
}

QString ClaseGrid::FieldType(int Index) const {
    return Index >= 0 ? tipoDe(Index) : QString();
}

// Appends to both lists together, so entry i of one matches entry i of the other.
void ClaseGrid::CargaImagenes(QVariant& Imagen, const QString& Valor) {
    imagenesValor_ << Imagen;
    valoresImagen_ << Valor;
}

void ClaseGrid::setListaDeImagenes(int Columna, const QVariantList& imagenes) {
    // Replaces any earlier list of that column. Columna is a grid column, counting the fixed
    // column.
    imagenesColumna_[Columna] = imagenes;
}

void ClaseGrid::Carga_Box() {
    if (!tabla_ || sinVincular_)
        return;
    const int fila = tabla_->Row();
    for (const Caja& c : cajas()) {
        if (!c.caja)
            continue;
        if (tipoDe(c.dato) == QLatin1String("C"))
            C::escribir(c.caja, "Value", tabla_->ValueMatrix(fila, c.columna) != 0);
        else
            C::escribir(c.caja, "Text", tabla_->TextMatrix(fila, c.columna));
    }
}

void ClaseGrid::Borra_Box() {
    if (sinVincular_)
        return;
    for (const Caja& c : cajas())
        if (c.caja)
            vaciarCaja(c);
}

void ClaseGrid::Borra_Grid() {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    cargadas_ = 0;
    const int fijasF = g.FixedRows();
    // Scrolls back to the top and cuts the grid to its visible lines, dropping rows added while
    // loading or inserting.
    g.setTopRow(fijasF);
    g.setRows(fijasF + lineasVisibles_);
    const int fijas = fijasC();
    if (g.Rows() > fijasF && g.Cols() > fijas) {
        // Text and pictures are cleared as one range, from the first data cell to the last cell.
        g.setCell(FlexGrid::CeldaTexto, fijasF, fijas, QString(), g.Rows() - 1, g.Cols() - 1);
        g.setCell(FlexGrid::CeldaImagen, fijasF, fijas, QVariant(), g.Rows() - 1, g.Cols() - 1);
    }
    g.setRow(fijasF);
    pintarColumnaFija(fijasF);
    if (formato_ == ConCapturaDeDatos || formato_ == CapturaEnGrid) {
        C::escribir(flechas_, "Max", 1);
        C::escribir(flechas_, "Value", 1);
        C::escribir(flechas_, "Tag", QString());
        // Runs after Max and Value are back to 1, so the boxes load the first line, which is now
        // empty.
        Carga_Box();
    }
}

void ClaseGrid::CentrarGrid(QObject* contenedor) {
    if (!tabla_ || !contenedor)
        return;
    FlexGrid& g = *tabla_;
    // ScaleWidth is preferred; when it reads 0 or less, the container's outer Width is used.
    int ancho = C::leerEntero(contenedor, "ScaleWidth");
    if (ancho <= 0)
        ancho = C::leerEntero(contenedor, "Width");
    const bool conFlechas =
        formato_ == ConCapturaDeDatos || formato_ == BusquedaConTambor || formato_ == CapturaEnGrid;
    const int total = g.Width() + (conFlechas ? C::leerEntero(flechas_, "Width") : 0);
    // The grid and its bar are centred together. A 9000-wide container, a 7000 grid and a 255 bar
    // give Left (9000 - 7255) / 2 = 872, with integer division.
    g.setLeft((ancho - total) / 2);
    if (conFlechas)
        C::escribir(flechas_, "Left", g.Left() + g.Width());
    if (formato_ == ConCapturaDeDatos || formato_ == CapturaEnGrid)
        C::mover(labelCont_, g.Left() + g.ColPos(fijasC()), g.Top() + g.Height());
}

void ClaseGrid::ConfiguraBarrasScroll() {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    int ultima = -1;
    for (int c = g.Cols() - 1; c >= 0; --c)
        if (!g.ColHidden(c)) {
            ultima = c;
            break;
        }
    if (ultima < 0)
        return;
    // When the right edge of the last shown column passes the grid's width, both bars are turned
    // on, and the grid grows by a bar's thickness so the same lines stay visible.
    if (g.ColPos(ultima) + g.ColWidth(ultima) > g.Width()) {
        g.setScrollBars(3);
        g.setHeight(g.Height() + anchoScroll_);
    }
}

// ----- Line editing -----

bool ClaseGrid::BotonInsertarLinea(int ColumnaControl) {
    if (!tabla_)
        return false;
    FlexGrid& g = *tabla_;
    // Max is the free line after the saved ones. At the limit (maxLineas_), a filled line in that
    // position means no room; an empty one lets the insertion go ahead, and it is undone at the
    // end.
    const int max = C::leerEntero(flechas_, "Max");
    bool enLimite = false;
    if (maxLineas_ > 0 && max == maxLineas_) {
        if (!g.TextMatrix(max, ColumnaControl).isEmpty()) {
            Mensajes::actual().mostrar(QStringLiteral("No se Pueden Insertar Más Lineas"),
                                       QStringLiteral("Control Errores"),
                                       Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
            return false;
        }
        enLimite = true;
        C::escribir(flechas_, "Tag", QString());
    }
    // On the free line there is nothing below to push down, so the call only beeps.
    if (g.Row() == max) {
        beep();
        return false;
    }
    // An empty control cell among the saved lines is an insertion not yet filled in. The bar moves
    // to it instead of inserting a second one.
    for (int r = g.FixedRows(); r <= max - 1; ++r)
        if (g.TextMatrix(r, ColumnaControl).isEmpty()) {
            Mensajes::actual().mostrar(
                QStringLiteral("Ya Tiene una Linea Insertada, Rellénela Antes de Continuar"),
                QStringLiteral("Control Errores"), Mensajes::Icono::Exclamacion,
                Mensajes::Botones::Aceptar);
            C::escribir(flechas_, "Value", r);
            return false;
        }
    const int fila = g.Row();
    g.AddItem(QString(), fila);
    if (columnaFija_ == ColumnaConImagen && fijasC() > 0) {
        // The row that moved down loses the picture, which is drawn again on the new line.
        g.setCell(FlexGrid::CeldaImagen, fila + 1, 0, QVariant());
        pintarColumnaFija(fila);
    }
    // With fewer lines than the visible ones, the last row is dropped so the grid keeps its
    // height.
    if (max < lineasVisibles_)
        g.RemoveItem(g.Rows() - 1);
    C::escribir(flechas_, "Max", max + 1);
    // Lines from the new one down to the free line are renumbered, since each moved down by one.
    if (columnaFija_ == ColumnaConNumero)
        for (int r = fila; r <= max + 1; ++r)
            numerar(r);
    g.setRow(fila);
    Carga_Box();
    // At the limit, Max goes back and the extra row is removed, so the total stays at maxLineas_.
    if (enLimite) {
        C::escribir(flechas_, "Max", max);
        g.setRows(g.Rows() - 1);
    }
    return true;
}

void ClaseGrid::BotonSuprimirLinea() {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    const int r = g.Rows();
    const int fila = g.Row();
    const int max = C::leerEntero(flechas_, "Max");
    const int valor = C::leerEntero(flechas_, "Value");
    const QString tag = C::leer(flechas_, "Tag").toString();
    // Below the limit, Tag "X" records a removal made while Max stood at the limit, with Max left
    // unchanged. A removal that finds the mark, or one made with Max below the limit, clears the
    // mark and lowers Max, but not below 1 or the current Value.
    if (maxLineas_ > 0 && fila < maxLineas_) {
        g.RemoveItem(fila);
        if (tag.isEmpty() && max == maxLineas_) {
            C::escribir(flechas_, "Tag", QStringLiteral("X"));
        } else {
            C::escribir(flechas_, "Tag", QString());
            if (max > 1 && max > valor)
                C::escribir(flechas_, "Max", max - 1);
        }
        // The row count the grid had before RemoveItem comes back whenever Max is below it.
        if (r > C::leerEntero(flechas_, "Max"))
            g.setRows(r);
    } else if (maxLineas_ > 0 && fila == maxLineas_) {
        g.RemoveItem(fila);
        C::escribir(flechas_, "Tag", QStringLiteral("X"));
        // With one fixed row and r 12, the removal leaves 11 rows (10 data rows). That is under r
        // - 1, so the grid goes back to 12 rows.
        if (g.Rows() - g.FixedRows() < r - 1)
            g.setRows(g.FixedRows() + r - 1);
    } else if (maxLineas_ == 0 && fila < max) {
        // Read before the removal. When the grid was scrolled, Value moves up one so it stays on
        // the same line.
        const bool desplazada = g.TopRow() > g.FixedRows();
        g.RemoveItem(fila);
        if (max > 1)
            C::escribir(flechas_, "Max", max - 1);
        // The grid never drops below its visible lines plus one row.
        if (C::leerEntero(flechas_, "Max") < lineasVisibles_)
            g.setRows(lineasVisibles_ + 1);
        if (desplazada)
            C::escribir(flechas_, "Value", C::leerEntero(flechas_, "Value") - 1);
    }
    g.setRow(std::min(fila, g.Rows() - 1));
    Carga_Box();
    if (columnaFija_ == ColumnaConNumero) {
        const int nuevoMax = C::leerEntero(flechas_, "Max");
        // Lines from the removed one down are renumbered, and those past the new Max lose their
        // number.
        for (int k = fila; k < g.Rows(); ++k) {
            if (k > nuevoMax)
                g.setTextMatrix(k, 0, QString());
            else
                numerar(k);
        }
    }
    g.setRow(std::min(fila, g.Rows() - 1));
    if (columnaFija_ == ColumnaConImagen)
        pintarColumnaFija(g.Row());
}

void ClaseGrid::BotonGrabarLinea() {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    const int fila = g.Row();
    // Each step runs under its own catch, so an error in one box shows its box and the other boxes
    // and the counting step still run.
    auto paso = [](const auto& f) {
        try {
            f();
        } catch (const ErrorQVR& e) {
            BasCfgGrid::MensajeError(e.numero, e.descripcion, QStringLiteral("KoraClasesDLL"),
                                     QStringLiteral("BotonGrabarLinea"));
        }
    };
    for (const Caja& c : cajas()) {
        paso([&] {
            if (!c.caja)
                throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
            const QString tipo = tipoDe(c.dato);
            if (tipo == QLatin1String("A")) {
                g.setTextMatrix(fila, c.columna, C::leer(c.caja, "Text").toString());
            } else if (tipo == QLatin1String("N")) {
                // A number box's own value when it has one, else what its text reads.
                const QVariant valor = C::leer(c.caja, "Value");
                const double v =
                    valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int
                        ? valor.toDouble()
                        : BasCfgGrid::TextoANumero(C::leer(c.caja, "Text").toString());
                // A number is written through its column's edit mask ("#,###.00"), and zero stays
                // blank unless its column is listed in mostrarCero_.
                if (v == 0 && !muestraCero(c.dato))
                    g.setTextMatrix(fila, c.columna, QString());
                else
                    g.setTextMatrix(fila, c.columna,
                                    BasCfgGrid::FormatoNumero(v, g.ColEditMask(c.columna)));
            } else if (tipo == QLatin1String("F")) {
                const QString t = C::leer(c.caja, "Text").toString();
                // A date is kept only when the part before its first '/' reads as a non-zero
                // number. A text starting "00/" or " /" is written empty.
                g.setTextMatrix(fila, c.columna,
                                BasCfgGrid::TextoANumero(t.section(QLatin1Char('/'), 0, 0)) != 0
                                    ? t
                                    : QString());
            } else if (tipo == QLatin1String("C")) {
                // The ink takes the cell's background, so the 0 or 1 stored for a check does not
                // show. A Bool value gives 1 or 0, and an integer its magnitude, so -1 is stored
                // as 1.
                g.setCell(FlexGrid::CeldaTinta, fila, c.columna,
                          g.Cell(FlexGrid::CeldaFondo, fila, c.columna));
                const QVariant v = C::leer(c.caja, "Value");
                const int n =
                    v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : std::abs(v.toInt());
                g.setTextMatrix(fila, c.columna, QString::number(n));
            }
        });
    }

    paso([&] {
        const int max = C::leerEntero(flechas_, "Max");
        // A further line is allowed with no limit, when saving below the limit, or while Max is
        // under it.
        const bool puede = maxLineas_ == 0 || fila < maxLineas_ || max < maxLineas_;
        int nuevoMax = max;
        // Saving the free line moves the free line down one, provided it is still within the
        // visible lines.
        if (fila == max && fila - g.FixedRows() + 1 <= lineasVisibles_ && puede)
            nuevoMax = max + 1;
        // Saving the grid's last row adds a row for the next line.
        if (fila == g.Rows() - 1 && puede) {
            g.AddItem(QString());
            nuevoMax = std::max(nuevoMax, max + 1);
        }
        C::escribir(flechas_, "Max", nuevoMax);
        if (puede) {
            const int valor = C::leerEntero(flechas_, "Value") + 1;
            C::escribir(flechas_, "Value", valor);
            // Scrolls so the next line stays in view. With 10 visible lines, one fixed row and
            // Value 12, 12 > 10 gives TopRow 3, which shows rows 3 to 12.
            if (formato_ == ConCapturaDeDatos && valor - g.FixedRows() + 1 > lineasVisibles_)
                g.setTopRow(valor - lineasVisibles_ + 1);
        }
        if (columnaFija_ == ColumnaConNumero) {
            numerar(fila);
            numerar(nuevoMax);
        } else if (nuevoMax == maxLineas_) {
            C::escribir(flechas_, "Tag", QString());
        }
    });
}

void ClaseGrid::MoverALineaConRaton(int OldRow, int, int NewRow, int) {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    const bool captura = formato_ == ConCapturaDeDatos || formato_ == CapturaEnGrid;
    // Lines past the free line (entry formats) or past the last row (other formats) cannot be
    // chosen; the row is brought back to the last valid one.
    const int max = captura ? C::leerEntero(flechas_, "Max") : g.Rows() - 1;
    if (g.Row() > max) {
        g.setRow(max);
        NewRow = g.Row();
    }
    if (columnaFija_ == ColumnaConImagen && fijasC() > 0 && NewRow >= g.FixedRows() &&
        NewRow <= max) {
        g.setCell(FlexGrid::CeldaAlineaImagen, NewRow, 0, alineaImagen_);
        if (NewRow != OldRow) {
            g.setCell(FlexGrid::CeldaImagen, OldRow, 0, QVariant());
            g.setCell(FlexGrid::CeldaImagen, NewRow, 0, imagenFija_);
        }
    }
    if (captura) {
        if (NewRow <= max)
            C::escribir(flechas_, "Value", NewRow);
        const int titulo = g.RowHidden(0) ? 0 : g.RowHeight(0);
        const int limite =
            formato_ == CapturaEnGrid ? g.Height() - 60 : g.Height() - g.RowHeightMin() - 50;
        const int pos = g.RowPos(g.Row());
        // A row drawn above the title or below the last line is scrolled into view: moving up puts
        // it at the top, and moving down puts it at the bottom.
        if (pos < titulo || pos >= limite) {
            if (NewRow < OldRow)
                g.setTopRow(g.Row());
            else
                g.setTopRow(g.Row() - lineasVisibles_ + 1);
        }
        if (formato_ == CapturaEnGrid)
            moverCajas();
    }
    Carga_Box();
}

// ----- Record manager paging -----

int ClaseGrid::comparar(const QVariant& a, const QString& b) {
    double x = 0, y = 0;
    const QString ta = a.toString();
    // Two numeric texts are compared as numbers, so "10" comes after "9". Otherwise the comparison
    // is case-sensitive text order, whose result is only negative, zero or positive.
    if (esNumeroTexto(ta, &x) && esNumeroTexto(b, &y))
        return x < y ? -1 : x > y ? 1 : 0;
    return QString::compare(ta, b);
}

double ClaseGrid::posicionDeLinea(int fila) const {
    if (!tabla_)
        return 0;
    // The hidden last column holds the record position. An empty line reads as 0.
    return BasCfgGrid::TextoANumero(tabla_->TextMatrix(fila, tabla_->Cols() - 1));
}

void ClaseGrid::LeerTamborScroll() {
    if (!tabla_ || !datosT_ || !vizov_ || leyendo_)
        return;
    // leyendo_ also keeps refrescarDesdeTambor from starting a second read during this one.
    leyendo_ = true;
    FlexGrid& g = *tabla_;
    Tambor& td = *datosT_;
    const QStringList campos = camposTambor_.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const int primera = g.FixedRows();
    int linea = 0;
    // The data control starts at the navigation control's record, so the first line is that record
    // and the rest follow with GetNext.
    td.setPosition(vizov_->Position());
    bool inicio = true;
    while (linea < lineasVisibles_) {
        const int estado = inicio ? td.GetDirect() : td.GetNext();
        inicio = false;
        if (estado == Tambor::FinDeArchivo)
            break;
        if (estado != Tambor::Bien) {
            BasCfgGrid::MensajeTambor(td);
            break;
        }
        // Past the upper end of the range, reading stops.
        if (rangoActivo() && comparar(td.FieldValue(campoControl_), limiteSuperior_) > 0)
            break;
        // The record read is the one held against the range's lower end.
        if (rangoActivo() && comparar(td.FieldValue(campoControl_), limiteInferior_) < 0)
            continue;
        QVariantList fila;
        for (const QString& e : campos) {
            // Each '|' piece starts with the field number in its first two characters: "03Nombre"
            // reads field 3.
            const int n = e.left(2).trimmed().toInt();
            QVariant v = td.FieldValue(n);
            td.setFieldIndex(n);
            // A field of type TipoDate or 244 holding "0" is shown blank.
            if ((td.FieldType() == Tambor::TipoDate || td.FieldType() == 244) &&
                v.toString() == QLatin1String("0"))
                v = QString();
            fila << v;
        }
        // Appended last, this value lands in the hidden column that posicionDeLinea reads.
        fila << td.Position();
        CargaLineas(fila, primera + linea);
        ++linea;
    }
    // Lines left over are written empty.
    for (; linea < lineasVisibles_; ++linea) {
        QVariantList vacia;
        for (int k = 0; k < datos_; ++k)
            vacia << QString();
        CargaLineas(vacia, primera + linea);
    }
    g.setRow(primera);
    // The data control is left on the first line's record.
    td.setPosition(posicionDeLinea(primera));
    td.GetDirect();
    leyendo_ = false;
}

void ClaseGrid::irAlExtremoDelTambor(bool ultimo) {
    if (ultimo)
        vizov_->GetLast();
    else
        vizov_->GetFirst();
    // Without a range, the first or last record is enough. With one, each key segment gets its
    // extreme value and the control field gets the range end, and the search lands on the nearest
    // record inside the range.
    if (!rangoActivo())
        return;
    // With a range on: the last (first) record of the keys' segments inside it.
    auto* k = qobject_cast<ClsIndices*>(ClavesBusca());
    for (int i = 0; i <= k->NumeroSegmentos(); ++i)
        vizov_->setFieldValue(k->NombreCampo(i), ultimo ? k->ValorMaximo(i) : k->ValorMinimo(i));
    vizov_->setFieldValue(campoControl_, ultimo ? limiteSuperior_ : limiteInferior_);
    if (ultimo)
        vizov_->GetLessOrEqual();
    else
        vizov_->GetGreaterOrEqual();
}

void ClaseGrid::GridKeyDown(int& KeyCode) {
    if (!tabla_)
        return;
    FlexGrid& g = *tabla_;
    auto rango = [this] { return rangoActivo() && vizov_; };
    switch (KeyCode) {
    // 33 steps the data control back Rows() - 2 records from the first line's record, stopping
    // early at any failed read, and moves the navigation control there.
    case 33:
        if (datosT_ && vizov_) {
            datosT_->setPosition(posicionDeLinea(g.FixedRows()));
            datosT_->GetDirect();
            for (int i = 0; i < g.Rows() - 2; ++i)
                if (datosT_->GetPrevious() != Tambor::Bien)
                    break;
            vizov_->setPosition(datosT_->Position());
            vizov_->GetDirect();
        }
        break;
    case 34:
        // 34 moves the navigation control to the record of the grid's last row.
        if (vizov_) {
            vizov_->setPosition(posicionDeLinea(g.Rows() - 1));
            vizov_->GetDirect();
        }
        break;
    case 35:
        if (vizov_)
            irAlExtremoDelTambor(true);
        break;
    case 36:
        if (vizov_)
            irAlExtremoDelTambor(false);
        break;
    // 37 and 39 scroll one column only when both bars are on (ScrollBars 3).
    case 37:
        if (g.ScrollBars() == 3 && g.LeftCol() > 0)
            g.setLeftCol(g.LeftCol() - 1);
        break;
    case 38:
        if (vizov_) {
            vizov_->GetPrevious();
            // A step that leaves the range is undone by the opposite step.
            if (rango() && comparar(vizov_->FieldValue(campoControl_), limiteInferior_) < 0)
                vizov_->GetNext();
        }
        break;
    case 39:
        if (g.ScrollBars() == 3 && g.LeftCol() < g.Cols() - 2)
            g.setLeftCol(g.LeftCol() + 1);
        break;
    case 40:
        if (vizov_) {
            vizov_->GetNext();
            if (rango() && comparar(vizov_->FieldValue(campoControl_), limiteSuperior_) > 0)
                vizov_->GetPrevious();
        }
        break;
    // Other codes are left in KeyCode for the grid to handle. The ones handled here are cleared so
    // the grid does not act on them again.
    default:
        return;
    }
    KeyCode = 0;
}

void ClaseGrid::GridMouseUp() {
    // lineaMouseUp_ 0 means no line was recorded, and nothing moves.
    if (lineaMouseUp_ == 0 || !vizov_)
        return;
    vizov_->setPosition(posicionDeLinea(lineaMouseUp_));
    vizov_->GetDirect();
}

void ClaseGrid::LineaAtras() {
    const int v = C::leerEntero(flechas_, "Value");
    // Value never goes below 1 or above Max; a step past either end beeps instead.
    if (v - 1 < 1)
        beep();
    else
        C::escribir(flechas_, "Value", v - 1);
}

void ClaseGrid::LineaAlante() {
    const int v = C::leerEntero(flechas_, "Value");
    if (v + 1 > C::leerEntero(flechas_, "Max"))
        beep();
    else
        C::escribir(flechas_, "Value", v + 1);
}

void ClaseGrid::MueveScroll() {
    // Value is a grid row: with one fixed row, Value 1 is the first data line.
    if (tabla_)
        tabla_->setRow(C::leerEntero(flechas_, "Value"));
}

double ClaseGrid::SumarColumna(int ColSuma) {
    if (!tabla_)
        return 0;
    // ColSuma is one-based among the data columns: with a fixed column, ColSuma 1 is grid column
    // 1.
    const int col = ColSuma + fijasC() - 1;
    // With a scroll bar, the sum runs to Max. Without a limit, Max is the free line, so the sum
    // stops one row before it. With no bar, it runs to cargadas_. Non-numeric cells add 0.
    int ultima = flechas_ ? C::leerEntero(flechas_, "Max") : cargadas_;
    if (maxLineas_ == 0 && flechas_)
        ultima -= 1;
    double suma = 0;
    for (int r = tabla_->FixedRows(); r <= ultima && r < tabla_->Rows(); ++r)
        suma += BasCfgGrid::TextoANumero(tabla_->TextMatrix(r, col));
    return suma;
}

void ClaseGrid::MoverColumnaBusqueda(int& DesdeCol, int& HastaCol) {
    QStringList l = camposTambor_.split(QLatin1Char('|'));
    // An index outside the field list leaves it unchanged.
    if (DesdeCol < 0 || HastaCol < 0 || DesdeCol >= l.size() || HastaCol >= l.size())
        return;
    // Reorders only the fields that the next read loads: moving 0 to 2 turns "01|02|03" into
    // "02|03|01".
    l.move(DesdeCol, HastaCol);
    camposTambor_ = l.join(QLatin1Char('|'));
}
