/*
 * Drives the grid manager ClaseGrid against a FlexGrid on a test form, in three layouts: a
 * consultation list, a list with entry boxes under it, and boxes edited in place over the current
 * line. Formulario builds the grid, a vertical scroll bar, a button frame, a label and four boxes
 * of each kind. It hands them to the manager through setters and properties and forwards the
 * scroll bar to MueveScroll. describir then sets the column description and calls Config_Grid,
 * which each test needs before loading or saving lines. Grid sizes are in units of 15 per widget
 * pixel.
 */
#include "cajaprueba.h"
#include "components/flexgrid.h"
#include "grid/clasegrid.h"
#include "mensajes.h"
#include "module/exportaciones.h"

#include <QDate>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// A client form: the grid, its line scroll bar, the label and button under it, and boxes.
class Formulario : public ::testing::Test {
protected:
    Formulario() {
        forma.resize(900, 600);
        // Each widget is a child of forma and is deleted with it; forma is declared before g, so g
        // is destroyed first.
        grid = new FlexGrid(&forma);
        flechas = new QScrollBar(Qt::Vertical, &forma);
        boton = new QFrame(&forma);
        etiqueta = new QLabel(&forma);
        for (int i = 0; i < 4; ++i) {
            textos << new CajaPrueba(&forma);
            numeros << new CajaPrueba(&forma);
            fechas << new CajaPrueba(&forma);
            checks << new CajaPrueba(&forma);
        }
        g.setTabla(grid);
        g.setFlechas(flechas);
        g.setBoton(boton);
        g.setLabelCont(etiqueta);
        g.setForma(&forma);
        // Box lists travel as QObjectList properties; only the first box of each kind gets
        // configured and placed.
        g.setProperty("CtrlTexto", QVariant::fromValue(lista(textos)));
        g.setProperty("CtrlNumero", QVariant::fromValue(lista(numeros)));
        g.setProperty("CtrlFecha", QVariant::fromValue(lista(fechas)));
        g.setProperty("CtrlCheck", QVariant::fromValue(lista(checks)));
        // The client forwards the scroll bar's moves, as the forms do.
        QObject::connect(flechas, &QScrollBar::valueChanged, &g, &ClaseGrid::MueveScroll);
    }
    static QObjectList lista(const QList<CajaPrueba*>& l) {
        QObjectList r;
        for (auto* c : l)
            r << c;
        return r;
    }
    // Titles are separated by "|", with one alignment digit and one type letter per column, and
    // NumCol is the number of type letters. NumCar splits evenly over the columns: "005003010"
    // gives widths of 5, 3 and 10, while "0608" gives 6 and 8. Decimales has two digits per
    // column, so in "000002" the third column has 2 decimals.
    void describir(int tipo, const QString& titulos, const QString& numCar, const QString& alinear,
                   const QString& tipos, const QString& decimales, int lineas, int fija = 2) {
        g.setProperty("FormatoGrid", tipo);
        g.setProperty("ConfigurarColumnaFija", fija);
        g.setProperty("Titulos", titulos);
        g.setProperty("NumCar", numCar);
        g.setProperty("Alinear", alinear);
        g.setProperty("AlinearCab", alinear);
        g.setProperty("TipoCampo", tipos);
        g.setProperty("Decimales", decimales);
        g.setProperty("NumCol", int(tipos.size()));
        g.setProperty("NumLineas", lineas);
        g.Config_Grid();
    }
    // Fills the boxes of an entry line and saves it.
    void grabar(const QString& codigo, const QString& importe) {
        // Only the first text box and the first number box are filled; BotonGrabarLinea saves them
        // onto the current line.
        textos[0]->Text = codigo;
        numeros[0]->Text = importe;
        g.BotonGrabarLinea();
    }

    QWidget forma;
    FlexGrid* grid;
    QScrollBar* flechas;
    QFrame* boton;
    QLabel* etiqueta;
    QList<CajaPrueba*> textos, numeros, fechas, checks;
    ClaseGrid g;
    MensajesGrabadora m;
};
} // namespace

TEST_F(Formulario, ConsultationListSetUp) {
    describir(ClaseGrid::ConsultaPorPantalla, "Código|Nombre del criador muy largo  |Importe",
              "005003010", "012", "AAN", "000002", 10);
    // With ConfigurarColumnaFija 2, a fixed numbering column is added: 3 described columns become
    // 4 grid columns, and 10 lines become 11 rows including the title row, as the properties then
    // report.
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(g.property("NumCol").toInt(), 4);
    EXPECT_EQ(g.property("NumLineas").toInt(), 11);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ScrollBars(), 2);
    EXPECT_EQ(grid->RowHeightMin(), 270);
    // Sizes snap to whole pixels of 15 twips, as on the old screens.
    EXPECT_EQ(grid->Height(), (grid->RowHeight(0) + 10 * 270 + 60) / 15 * 15);
    EXPECT_EQ(grid->TextMatrix(0, 2), "Nombre del criador muy largo"); // trailing blanks gone
    const double car = g.anchoCaracter();
    QFont negrita = grid->font();
    negrita.setBold(true);
    // The character width is the bold font's advance over the 27 letters, averaged and scaled by
    // 15.
    EXPECT_NEAR(car,
                QFontMetricsF(negrita).horizontalAdvance("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ") * 15 / 27,
                1e-9);
    // A title longer than its width widens the column; a shorter one does not.
    EXPECT_EQ(grid->ColWidth(1), qRound(car * 6));
    EXPECT_EQ(grid->ColWidth(2), qRound(car * 28));
    EXPECT_EQ(grid->ColWidth(3), qRound(car * 10));
    // The numbering column is always 300 wide.
    EXPECT_EQ(grid->ColWidth(0), 300);
    EXPECT_EQ(grid->ColAlignment(1), 1);
    EXPECT_EQ(grid->ColAlignment(2), 7);
    EXPECT_EQ(grid->ColAlignment(3), 4);
    EXPECT_EQ(grid->ColAlignment(0), 7); // AlineaNumero
    EXPECT_EQ(grid->ColDataType(1), 8);
    EXPECT_EQ(grid->ColDataType(3), 5);
    EXPECT_EQ(grid->ColFormat(3), "#,###.00");
    // Title cells get a grey background and bold text.
    EXPECT_EQ(grid->Cell(FlexGrid::CeldaFondo, 0, 2).toLongLong(), 0xE0E0E0);
    EXPECT_TRUE(grid->Cell(FlexGrid::CeldaNegrita, 0, 2).toBool());
    EXPECT_EQ(grid->BackColor(), 0xC0FFC0);
    EXPECT_EQ(grid->TextMatrix(1, 0), "1"); // the first line's number
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Formulario, ZeroShownOnlyInListedColumnsAndGridGrowsInConsultation) {
    // MostrarCeroEnColumnas lists the columns, between bars, in which a zero is shown; elsewhere a
    // zero, numeric or text, shows nothing.
    g.setProperty("MostrarCeroEnColumnas", "|2|");
    describir(ClaseGrid::ConsultaPorPantalla, "A|B|C", "005005005", "011", "ANN", "000000", 3);
    for (int n = 1; n <= 5; ++n) {
        QVariantList l{"x", 0, n == 2 ? QVariant(1234.5) : QVariant("0")};
        g.CargaLineas(l, n);
    }
    EXPECT_EQ(grid->TextMatrix(1, 2), "0");
    EXPECT_EQ(grid->TextMatrix(1, 3), "");
    EXPECT_EQ(grid->ValueMatrix(2, 3), 1234.5);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(g.NumLineasCargadas(), 5);
    EXPECT_EQ(grid->TextMatrix(5, 0), "5");
    QVariantList conFecha{QDate(2010, 2, 3), 1, 1};
    g.CargaLineas(conFecha, 6);
    // A date is shown as day/month/year.
    EXPECT_EQ(grid->TextMatrix(6, 1), "03/02/2010");
    EXPECT_EQ(g.FieldType(1), "N");
    // A column number past the described ones gives an empty type.
    EXPECT_EQ(g.FieldType(7), "");
}

TEST_F(Formulario, ReadOnlyMembersOnlyShowTheirMessages) {
    describir(ClaseGrid::ConsultaPorPantalla, "A|B", "005005", "01", "AN", "0000", 3);
    // Writing the cell directly works, while writing through setValue and setting
    // NumLineasCargadas are both refused with a message. The cell keeps 7 and the count stays 0.
    grid->setTextMatrix(1, 2, "7");
    g.setValue(1, 2, 9);
    g.setProperty("NumLineasCargadas", 4);
    ASSERT_EQ(m.mostrados.size(), 2);
    EXPECT_EQ(m.mostrados[0].texto, "La Propiedad Value es de Solo Lectura");
    EXPECT_EQ(m.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(m.mostrados[0].icono, Mensajes::Icono::Exclamacion);
    EXPECT_EQ(m.mostrados[1].texto, "Esta propiedad es de Solo Lectura");
    EXPECT_EQ(m.mostrados[1].titulo, "Control Clase");
    EXPECT_EQ(m.mostrados[1].icono, Mensajes::Icono::Informacion);
    EXPECT_EQ(g.Value(1, 2), 7);
    EXPECT_EQ(g.NumLineasCargadas(), 0);
}

TEST_F(Formulario, ImageColumnsShowThePictureOfTheirNumber) {
    describir(ClaseGrid::ConsultaPorPantalla, "A|Foto", "005005", "00", "AA", "0000", 5);
    QPixmap a(4, 4), b(4, 4);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    // Column 2 gets a list of pictures: a cell value that is a valid 0-based index, number or
    // text, shows that picture and keeps the number as its text. Empty, non-numeric, negative or
    // out-of-range values show neither picture nor text.
    g.setListaDeImagenes(2, {a, b});
    const struct {
        QVariant valor;
        QVariant texto;
        qint64 imagen; // cache key, 0 for none
    } casos[] = {{0, 0, a.cacheKey()}, {"1", 1, b.cacheKey()}, {2, QString(), 0},
                 {"", QString(), 0},   {"x", QString(), 0},    {-1, QString(), 0}};
    int n = 1;
    for (const auto& c : casos) {
        QVariantList l{"fila", c.valor};
        g.CargaLineas(l, n);
        EXPECT_EQ(g.Text(n, 2), c.texto) << n;
        const QVariant img = grid->Cell(FlexGrid::CeldaImagen, n, 2);
        EXPECT_EQ(img.isValid() ? img.value<QPixmap>().cacheKey() : 0, c.imagen) << n;
        ++n;
    }
    EXPECT_EQ(g.Value(2, 2), 1);
    g.TextoAGrid(1, 2, "1");
    EXPECT_EQ(g.GridATexto(1, 2), "1");
    QVariant imagen = QVariant::fromValue(a);
    // The key given to CargaImagenes is recorded in valoresCargados.
    g.CargaImagenes(imagen, "ROJO");
    EXPECT_EQ(g.valoresCargados(), QStringList{"ROJO"});
}

TEST_F(Formulario, EntryListPlacesAndConfiguresItsBoxes) {
    numeros[0]->BotonBusqueda = true;
    numeros[0]->BotonWidth = 20;
    numeros[0]->BotonSeparacion = 2;
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe|Fecha|Sí", "06080802", "0120", "ANFC",
              "00020000", 5);
    // Entry rows are 285 high against 270 in consultation, and the grid shows no scroll bars of
    // its own.
    EXPECT_EQ(grid->RowHeightMin(), 285);
    EXPECT_EQ(grid->ScrollBars(), 0);
    EXPECT_EQ(grid->Height(), (grid->RowHeight(0) + 6 * 285 + 50) / 15 * 15);
    const double car = g.anchoCaracter();
    // The search button adds BotonWidth plus BotonSeparacion, 20+2=22 pixels, that is 330 units,
    // to the number column.
    EXPECT_EQ(grid->ColWidth(2), qRound(car * 8) + 15 * 22); // room for the search button
    int suma = 300;
    for (int c = 1; c <= 4; ++c)
        suma += grid->ColWidth(c);
    // The width is the numbering column's 300 plus the four columns plus 60, snapped down to a
    // multiple of 15.
    EXPECT_EQ(grid->Width(), (suma + 60) / 15 * 15);

    EXPECT_EQ(textos[0]->MaxLength, 6);
    EXPECT_EQ(numeros[0]->NumDecimales, 2);
    EXPECT_EQ(numeros[0]->NumEnteros, 6);
    EXPECT_EQ(textos[0]->Alineacion, 0);
    EXPECT_EQ(numeros[0]->Alineacion, 2); // right, in the box's own codes
    EXPECT_EQ(fechas[0]->Alineacion, 1);  // centre
    EXPECT_EQ(checks[0]->Alineacion, -1); // a check box keeps its own
    EXPECT_EQ(textos[0]->BackColor, 0xFFFFFF);
    EXPECT_EQ(textos[0]->EstiloBorde, 1);
    EXPECT_EQ(textos[0]->Height, 270);
    // Boxes sit one row below the last shown row, aligned with their column and 15 narrower than
    // it.
    EXPECT_EQ(textos[0]->Left, grid->Left() + grid->ColPos(1));
    EXPECT_EQ(textos[0]->Width, grid->ColWidth(1) - 15);
    EXPECT_EQ(textos[0]->Top, grid->Top() + grid->RowPos(5) + 285 + 15);
    EXPECT_EQ(numeros[0]->Left, grid->Left() + grid->ColPos(2));
    EXPECT_EQ(grid->ColEditMask(2), "#,###.00");
    EXPECT_EQ(textos[1]->MaxLength, 0); // only the first box of each kind is used

    EXPECT_EQ(flechas->minimum(), 1);
    EXPECT_EQ(flechas->maximum(), 1);
    EXPECT_EQ(flechas->value(), 1);
    EXPECT_EQ(flechas->x() * 15, grid->Left() + grid->Width());
    EXPECT_EQ(boton->frameShape(), QFrame::NoFrame);
    // The label spans the grid width minus the numbering column.
    EXPECT_EQ(etiqueta->width() * 15, (grid->Width() - 300) / 15 * 15);
}

TEST_F(Formulario, SavingLinesAndTheCaptureLimit) {
    g.setProperty("MaxLineasCaptura", 3);
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 5);
    // Each save moves the scroll bar's maximum and value, and the grid's current row, on to the
    // next new line, numbered in column 0.
    grabar("A1", "1234.5");
    EXPECT_EQ(grid->TextMatrix(1, 1), "A1");
    EXPECT_EQ(grid->TextMatrix(1, 2),
              "1" + QLocale().groupSeparator() + "234" + QLocale().decimalPoint() + "50");
    EXPECT_EQ(flechas->maximum(), 2);
    EXPECT_EQ(flechas->value(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->TextMatrix(2, 0), "2");
    grabar("A2", "0"); // a zero in a column not listed shows nothing
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    grabar("A3", "3");
    EXPECT_EQ(flechas->maximum(), 3); // the limit: no line after the third
    EXPECT_EQ(flechas->value(), 3);
    // The column total adds the saved numbers 1234,5, 0 and 3.
    EXPECT_EQ(g.SumarColumna(2), 1234.5 + 3);

    EXPECT_FALSE(g.BotonInsertarLinea(1));
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].texto, "No se Pueden Insertar Más Lineas");
    EXPECT_EQ(m.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(grid->TextMatrix(3, 1), "A3");
}

TEST_F(Formulario, NumberBoxWithItsOwnValueIsSavedByValue) {
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 5);
    // When the number box has a Value, that number is saved rather than its formatted Text; a
    // Value of 0.0 saves zero and shows blank despite the Text "5".
    numeros[0]->Value = 1234.5; // a numeric field keeps the number; its text is formatted
    grabar("A1", "1.234,50 €");
    EXPECT_EQ(grid->ValueMatrix(1, 2), 1234.5);
    numeros[0]->Value = 0.0;
    grabar("A2", "5");
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
}

TEST_F(Formulario, InsertingRefusedOnTheNewLineAndWithAnEmptyEarlierLine) {
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 5);
    grabar("A1", "1");
    grabar("A2", "2");
    ASSERT_EQ(grid->Row(), 3);
    // Row 3 is the new line, so inserting there returns false with no message.
    EXPECT_FALSE(g.BotonInsertarLinea(1)); // on the new-line position
    EXPECT_TRUE(m.mostrados.isEmpty());

    flechas->setValue(2);
    ASSERT_EQ(grid->Row(), 2);
    EXPECT_TRUE(g.BotonInsertarLinea(1));
    EXPECT_EQ(grid->TextMatrix(2, 1), "");
    EXPECT_EQ(grid->TextMatrix(3, 1), "A2");
    EXPECT_EQ(flechas->maximum(), 4);
    EXPECT_EQ(grid->TextMatrix(3, 0), "3");
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(textos[0]->Text, ""); // the boxes show the new empty line

    flechas->setValue(1);
    EXPECT_FALSE(g.BotonInsertarLinea(1));
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].texto, "Ya Tiene una Linea Insertada, Rellénela Antes de Continuar");
    EXPECT_EQ(flechas->value(), 2);

    // Deleting the inserted line brings the list back.
    g.BotonSuprimirLinea();
    EXPECT_EQ(grid->TextMatrix(2, 1), "A2");
    EXPECT_EQ(flechas->maximum(), 3);
    EXPECT_EQ(textos[0]->Text, "A2");
    EXPECT_EQ(grid->TextMatrix(4, 0), "");
    EXPECT_EQ(grid->Rows(), 6);
}

TEST_F(Formulario, MovingWithTheMouseStopsAtTheNewLineAndLoadsTheBoxes) {
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 5);
    grabar("A1", "1");
    grabar("A2", "2");
    grid->setRow(5);
    g.MoverALineaConRaton(3, 1, 5, 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(flechas->value(), 3);
    grid->setRow(1);
    // A click on a saved line loads its values into the boxes, the number formatted with two
    // decimals.
    g.MoverALineaConRaton(3, 1, 1, 1);
    EXPECT_EQ(flechas->value(), 1);
    EXPECT_EQ(textos[0]->Text, "A1");
    EXPECT_EQ(numeros[0]->Text, "1" + QString(QLocale().decimalPoint()) + "00");
    g.LineaAtras(); // already on the first line: a beep, nothing else
    EXPECT_EQ(flechas->value(), 1);
    g.LineaAlante();
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(Formulario, EditedInPlaceBoxesCoverTheCurrentLine) {
    describir(ClaseGrid::CapturaEnGrid, "Código|Importe", "0608", "01", "AN", "0002", 5);
    // In-grid editing turns off the highlight; the boxes cover the current row at full row height,
    // tinted and without a border, and the button frame is moved off the form.
    EXPECT_EQ(grid->HighLight(), 0);
    EXPECT_EQ(textos[0]->Top, grid->Top() + grid->RowPos(1));
    EXPECT_EQ(textos[0]->Height, 285);
    EXPECT_EQ(textos[0]->BackColor, 0xFFC0C0);
    EXPECT_EQ(textos[0]->EstiloBorde, 0);
    EXPECT_EQ(boton->x(), -10000 / 15);
    QVariantList l{"B1", 5};
    g.CargaLineas(l, 1);
    EXPECT_EQ(flechas->maximum(), 2);
    grid->setRow(2);
    g.MoverALineaConRaton(1, 1, 2, 1);
    EXPECT_EQ(textos[0]->Top, grid->Top() + grid->RowPos(2));
    EXPECT_EQ(textos[0]->Text, "");
}

TEST_F(Formulario, BorraGridEmptiesTheLines) {
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 3);
    for (int i = 1; i <= 5; ++i)
        grabar(QString("L%1").arg(i), "1");
    EXPECT_GT(grid->Rows(), 4);
    // Five saves with three lines shown scroll the grid until its top row is 4.
    EXPECT_EQ(grid->TopRow(), 4); // the new line is the last one shown
    // Borra_Grid empties the lines and brings back the title row plus three, the top row 1, the
    // scroll bar at 1 and a count of 0, keeping the numbering.
    g.Borra_Grid();
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    EXPECT_EQ(flechas->maximum(), 1);
    EXPECT_EQ(flechas->value(), 1);
    EXPECT_EQ(g.NumLineasCargadas(), 0);
    EXPECT_EQ(grid->TextMatrix(1, 0), "1");
}

TEST_F(Formulario, CentrarGridCentresTheGridAndItsScrollBar) {
    describir(ClaseGrid::ConCapturaDeDatos, "Código|Importe", "0608", "01", "AN", "0002", 3);
    // The grid and the scroll bar are centred together across the 900-pixel form, within one
    // pixel, and the bar stays against the grid's right edge.
    g.CentrarGrid(&forma);
    const int total = grid->Width() + flechas->width() * 15;
    EXPECT_NEAR(grid->Left(), (900 * 15 - total) / 2, 15);
    EXPECT_EQ(flechas->x() * 15, (grid->Left() + grid->Width()) / 15 * 15);
}

TEST(ClaseGridFabrica, CreatableByProgIdAndDrivenByName) {
    const QMetaObject* meta = nullptr;
    // Created by name and driven only through properties and invokeMethod; CargaLineas takes its
    // list by reference, hence the QVariantList& argument.
    ASSERT_EQ(DllGetClassObject("KoraCClasesDLL.ClaseGrid", &meta), 0);
    std::unique_ptr<QObject> o(meta->newInstance());
    ASSERT_TRUE(o);
    FlexGrid grid;
    o->setProperty("Tabla", QVariant::fromValue<QObject*>(&grid));
    o->setProperty("FormatoGrid", 2);
    o->setProperty("Titulos", "Nombre");
    o->setProperty("NumCar", "030");
    o->setProperty("Alinear", "0");
    o->setProperty("AlinearCab", "0");
    o->setProperty("TipoCampo", "A");
    o->setProperty("Decimales", "00");
    o->setProperty("NumCol", 1);
    o->setProperty("NumLineas", 8);
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "Config_Grid"));
    // Without ConfigurarColumnaFija there is no fixed column, so 8 lines give 9 rows, including
    // the title row.
    EXPECT_EQ(grid.Rows(), 9);
    EXPECT_EQ(grid.ScrollBars(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    QVariantList linea{"PEREZ"};
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "CargaLineas", Q_ARG(QVariantList&, linea),
                                          Q_ARG(int, 1)));
    QVariant texto;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "Text", Q_RETURN_ARG(QVariant, texto),
                                          Q_ARG(int, 1), Q_ARG(int, 0)));
    EXPECT_EQ(texto, "PEREZ");
    // ClavesBusca holds an object of class ClsIndices.
    EXPECT_EQ(o->property("ClavesBusca").value<QObject*>()->metaObject()->className(),
              QByteArray("ClsIndices"));
}

// Like the other global classes, the grid manager has one implicit instance, shared and not
// counted as a host's object.
TEST(ClaseGridServidor, InstanciaImplicita) {
    // Neither the implicit instance nor its repeated use counts against unloading; a ClaseGrid of
    // its own blocks it only while it lives.
    ASSERT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
    ClaseGrid& g = ClaseGrid::instanciaGlobal();
    EXPECT_EQ(&g, &ClaseGrid::instanciaGlobal());
    EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
    {
        ClaseGrid propia;
        EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_FALSE_);
    }
    EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
}
