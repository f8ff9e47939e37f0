#pragma once

#include "module/exportaclases.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QAbstractButton;
class QPainter;
class QTableView;

// The grid the lists of the system are built on, with the members its clients drive by name:
// counts of rows and columns with fixed title rows and columns, the current and first visible
// cell, cell texts and values, sizes and positions in twips, alignment codes (0..8, row-major:
// 1 left, 4 centre, 7 right), hidden rows and columns, cell properties by number, pictures in
// cells, in-place editing with a length limit, and the events of the old control.
//
// The cells live in a plain store; the view (a QTableView) paints the store and is brought up to
// date once per turn of the event loop, so loading many lines costs no view work per line.
class KORA_CLASES_EXPORT FlexGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(int TopRow READ TopRow WRITE setTopRow)
    Q_PROPERTY(int LeftCol READ LeftCol WRITE setLeftCol)
    Q_PROPERTY(int RowHeightMin READ RowHeightMin WRITE setRowHeightMin)
    Q_PROPERTY(int ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int Editable READ Editable WRITE setEditable)
    Q_PROPERTY(int EditMaxLength READ EditMaxLength WRITE setEditMaxLength)
    Q_PROPERTY(int HighLight READ HighLight WRITE setHighLight)
    Q_PROPERTY(int SelectionMode READ SelectionMode WRITE setSelectionMode)
    Q_PROPERTY(int FocusRect READ FocusRect WRITE setFocusRect)
    Q_PROPERTY(bool AllowSelection READ AllowSelection WRITE setAllowSelection)
    Q_PROPERTY(int AllowUserResizing READ AllowUserResizing WRITE setAllowUserResizing)
    Q_PROPERTY(int GridLines READ GridLines WRITE setGridLines)
    Q_PROPERTY(int GridLinesFixed READ GridLinesFixed WRITE setGridLinesFixed)
    Q_PROPERTY(bool ExtendLastCol READ ExtendLastCol WRITE setExtendLastCol)
    Q_PROPERTY(bool PicturesOver READ PicturesOver WRITE setPicturesOver)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint64 BackColorAlternate READ BackColorAlternate WRITE setBackColorAlternate)
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint64 BackColorFixed READ BackColorFixed WRITE setBackColorFixed)
    Q_PROPERTY(qint64 ForeColorFixed READ ForeColorFixed WRITE setForeColorFixed)
    Q_PROPERTY(qint64 BackColorSel READ BackColorSel WRITE setBackColorSel)
    Q_PROPERTY(qint64 ForeColorSel READ ForeColorSel WRITE setForeColorSel)
    Q_PROPERTY(qint64 GridColor READ GridColor WRITE setGridColor)
    Q_PROPERTY(qint64 GridColorFixed READ GridColorFixed WRITE setGridColorFixed)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
public:
    // Cell property numbers of Cell().
    enum PropiedadCelda {
        CeldaTexto = 0,
        CeldaImagen = 3,
        CeldaAlineaImagen = 4,
        CeldaFondo = 6,
        CeldaTinta = 7,
        CeldaNegrita = 13,
        CeldaValor = 18
    };

    Q_INVOKABLE explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return int(filas_.size()); }
    void setRows(int n);
    int Cols() const { return cols_; }
    void setCols(int n);
    int FixedRows() const { return fijasF_; }
    void setFixedRows(int n);
    int FixedCols() const { return fijasC_; }
    void setFixedCols(int n);
    int Row() const { return fila_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c);
    int TopRow() const { return arriba_; }
    void setTopRow(int r);
    int LeftCol() const { return izquierda_; }
    void setLeftCol(int c);
    int RowHeightMin() const { return altoMin_; }
    void setRowHeightMin(int twips);
    int ScrollBars() const { return barras_; }
    void setScrollBars(int b);
    int Appearance() const { return apariencia_; }
    void setAppearance(int a);
    int Editable() const { return editable_; }
    void setEditable(int e);
    int EditMaxLength() const { return largoEdicion_; }
    void setEditMaxLength(int n) { largoEdicion_ = n; }
    int HighLight() const { return resalte_; }
    void setHighLight(int h);
    int SelectionMode() const { return modoSeleccion_; }
    void setSelectionMode(int m) { modoSeleccion_ = m; }
    int FocusRect() const { return focoRect_; }
    void setFocusRect(int f) { focoRect_ = f; }
    bool AllowSelection() const { return permitirSeleccion_; }
    void setAllowSelection(bool b) { permitirSeleccion_ = b; }
    int AllowUserResizing() const { return redimensionar_; }
    void setAllowUserResizing(int r);
    int GridLines() const { return lineas_; }
    void setGridLines(int g);
    int GridLinesFixed() const { return lineasFijas_; }
    void setGridLinesFixed(int g) { lineasFijas_ = g; }
    bool ExtendLastCol() const { return extenderUltima_; }
    void setExtendLastCol(bool b);
    bool PicturesOver() const { return imagenesEncima_; }
    void setPicturesOver(bool b);

    qint64 BackColor() const { return fondo_; }
    void setBackColor(qint64 c);
    qint64 BackColorAlternate() const { return fondoAlterno_; }
    void setBackColorAlternate(qint64 c);
    qint64 ForeColor() const { return tinta_; }
    void setForeColor(qint64 c);
    qint64 BackColorFixed() const { return fondoFijo_; }
    void setBackColorFixed(qint64 c);
    qint64 ForeColorFixed() const { return tintaFija_; }
    void setForeColorFixed(qint64 c);
    qint64 BackColorSel() const { return fondoSel_; }
    void setBackColorSel(qint64 c);
    qint64 ForeColorSel() const { return tintaSel_; }
    void setForeColorSel(qint64 c);
    qint64 GridColor() const { return colorRejilla_; }
    void setGridColor(qint64 c);
    qint64 GridColorFixed() const { return colorRejillaFija_; }
    void setGridColorFixed(qint64 c) { colorRejillaFija_ = c; }

    // Placement in twips, in the parent's coordinates.
    int Left() const;
    void setLeft(int t);
    int Top() const;
    void setTop(int t);
    int Width() const;
    void setWidth(int t);
    int Height() const;
    void setHeight(int t);
    // Moves and sizes in twips; a negative width or height keeps it.
    Q_INVOKABLE void Move(int Left, int Top, int Width = -1, int Height = -1);

    Q_INVOKABLE QString TextMatrix(int Row, int Col) const;
    Q_INVOKABLE void setTextMatrix(int Row, int Col, const QString& texto);
    // The number a cell's text holds (regional or C form, group separators allowed), else 0.
    Q_INVOKABLE double ValueMatrix(int Row, int Col) const;

    Q_INVOKABLE int ColWidth(int Col) const;
    Q_INVOKABLE void setColWidth(int Col, int twips);
    Q_INVOKABLE int RowHeight(int Row) const;
    Q_INVOKABLE void setRowHeight(int Row, int twips);
    // Position of a column's left edge or a row's top edge inside the grid, in twips, with the
    // current scrolling (a column left of LeftCol or a row above TopRow lies before the fixed
    // ones).
    Q_INVOKABLE int ColPos(int Col) const;
    Q_INVOKABLE int RowPos(int Row) const;
    Q_INVOKABLE int ColAlignment(int Col) const;
    Q_INVOKABLE void setColAlignment(int Col, int codigo);
    Q_INVOKABLE int FixedAlignment(int Col) const;
    Q_INVOKABLE void setFixedAlignment(int Col, int codigo);
    Q_INVOKABLE bool ColHidden(int Col) const;
    Q_INVOKABLE void setColHidden(int Col, bool oculta);
    Q_INVOKABLE bool RowHidden(int Row) const;
    Q_INVOKABLE void setRowHidden(int Row, bool oculta);
    Q_INVOKABLE QString ColFormat(int Col) const;
    Q_INVOKABLE void setColFormat(int Col, const QString& formato);
    Q_INVOKABLE int ColDataType(int Col) const;
    Q_INVOKABLE void setColDataType(int Col, int tipo);
    Q_INVOKABLE QString ColEditMask(int Col) const;
    Q_INVOKABLE void setColEditMask(int Col, const QString& mascara);

    // A cell property by number, over one cell or (for writing) the range to Row2, Col2.
    Q_INVOKABLE QVariant Cell(int propiedad, int Row, int Col) const;
    Q_INVOKABLE void setCell(int propiedad, int Row, int Col, const QVariant& valor, int Row2 = -1,
                             int Col2 = -1);

    // Appends a line (or inserts it before Index); tabs separate the texts of its columns.
    Q_INVOKABLE void AddItem(const QString& Item, int Index = -1);
    Q_INVOKABLE void RemoveItem(int Index);
    // Empties every cell: texts, pictures and cell formats. Rows and columns stay.
    Q_INVOKABLE void Clear();

    // What a cell shows: its text, or its number through the column's format.
    QString textoMostrado(int Row, int Col) const;
    // Brings the view up to date now (tests and benchmarks; the event loop does it otherwise).
    void sincronizar();
    QTableView* vista() const { return vista_; }

    // Colour values (red in the lowest byte; the high bit names a system colour) to Qt.
    static QColor aColor(qint64 valor);

signals:
    void AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void DblClick();
    // KeyCode is a virtual-key code; setting it to 0 consumes the key.
    void KeyDown(int* KeyCode, int Shift);
    void KeyPress(int* KeyAscii);
    void MouseUp(int Button, int Shift, double X, double Y);
    void BeforeEdit(int Row, int Col, bool* Cancel);
    void KeyPressEdit(int Row, int Col, int* KeyAscii);
    // Every key pressed in the cell being edited, as a virtual-key code; 0 consumes it.
    void KeyDownEdit(int Row, int Col, int* KeyCode, int Shift);
    void AfterEdit(int Row, int Col);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class ModeloFlexGrid;
    friend class DelegadoFlexGrid;
    friend class CabeceraFlexGrid;

    struct Formato {
        QVariant imagen;
        int alineaImagen = -1;
        qint64 fondo = -1;
        qint64 tinta = -1;
        bool negrita = false;
    };
    struct Celda {
        QString texto;
        std::unique_ptr<Formato> formato;
    };
    struct Fila {
        std::vector<Celda> celdas;
        int alto = -1; // twips, -1 the default
        bool oculta = false;
    };
    struct Columna {
        int ancho = -1; // twips, -1 the default
        int alineacion = 9;
        int alineacionFija = -1;
        bool oculta = false;
        QString formato, mascara;
        int tipo = 0;
    };

    bool celdaValida(int r, int c) const {
        return r >= 0 && c >= 0 && r < int(filas_.size()) && c < cols_;
    }
    Formato& formato(int r, int c);
    const Formato* formatoDe(int r, int c) const;
    Fila nuevaFila() const;
    int anchoPx(int c) const;
    int altoPx(int r) const;
    void cambiarActual(int fila, int col);
    // Paints cell (r, c) into rect: its background, picture and text, fixed cells in their colours.
    void pintar(QPainter& p, const QRect& rect, int r, int c) const;
    // What changed since the view last painted, as flags: the cells' looks, the sizes and
    // settings of the view, lines added at the end (the view learns the new count and keeps
    // the rest), any other change of the rows or columns (the view starts again).
    enum Cambio { Pintar = 1, Geometria = 2, FilasAlFinal = 4, Estructura = 8 };
    void pendiente(int cambios);
    // Frees a piece of the lines a shrinking grid set aside, and asks for another turn while
    // some are left.
    void liberarDesechadas();

    std::vector<Fila> filas_;
    std::vector<Columna> columnas_;
    int cols_ = 0;
    int fijasF_ = 1, fijasC_ = 1;
    int fila_ = 0, col_ = 0;
    int arriba_ = 0, izquierda_ = 0;
    int altoMin_ = 0;
    int barras_ = 3, apariencia_ = 1, editable_ = 0, largoEdicion_ = 0;
    int resalte_ = 1, modoSeleccion_ = 0, focoRect_ = 1, redimensionar_ = 0;
    bool permitirSeleccion_ = true;
    int lineas_ = 1, lineasFijas_ = 1;
    bool extenderUltima_ = false, imagenesEncima_ = false;
    qint64 fondo_ = 0xFFFFFF, fondoAlterno_ = -1, tinta_ = 0, fondoFijo_ = 0xC0C0C0, tintaFija_ = 0,
           fondoSel_ = 0x6A240A, tintaSel_ = 0xFFFFFF, colorRejilla_ = 0xC0C0C0,
           colorRejillaFija_ = 0;

    QTableView* vista_ = nullptr;
    QAbstractButton* esquina_ = nullptr;
    class ModeloFlexGrid* modelo_ = nullptr;
    int cambios_ = 0;
    bool sincronizando_ = false;
    bool filasConFormato_ = false; // some line was given a height or hidden
    // Lines cut off the end, freed a piece per turn of the event loop: freeing a hundred thousand
    // lines at once would hold the key that cut them.
    std::vector<std::vector<Fila>> desechadas_;
};
