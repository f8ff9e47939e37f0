/*
 * Tests FlexGrid, a grid control that keeps its own cell texts and properties and shows them in a
 * QTableView reached through vista(). The view's model leaves out the fixed row 0 and column 0, so
 * grid line n is view index n-1, and the tests call sincronizar() before looking at the view.
 * Sizes and positions are in twips. Row and column changes, keys, mouse and editing come out as
 * FlexGrid signals, and a client can answer through pointer arguments. The last two tests load
 * 100,000 and 5,000 rows to check that scrolling, the current row and cuts stay in step between
 * grid and view.
 */
#include "components/flexgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

TEST(FlexGrid, WrittenTextsReadBackUnchangedHiddenColumnsIncluded) {
    FlexGrid g;
    g.setRows(5);
    g.setCols(4);
    g.setColHidden(3, true);
    // Empty, padded, number-like, tabbed and non-ASCII texts are stored verbatim, in a hidden
    // column too: no trimming and no number parsing.
    const QString textos[] = {"", "abc", "  con blancos  ", "1.234,50", "Año\tñ", "12345"};
    for (const QString& t : textos) {
        g.setTextMatrix(2, 3, t);
        EXPECT_EQ(g.TextMatrix(2, 3), t);
    }
    // A write outside the grid is dropped, and reading there gives an empty string.
    g.setTextMatrix(99, 0, "fuera"); // out of range: nothing happens
    EXPECT_EQ(g.TextMatrix(99, 0), "");
    g.sincronizar();
    // Hiding grid column 3 hides view column 2, because of the one fixed column.
    EXPECT_TRUE(g.vista()->isColumnHidden(2)); // grid column 3 behind one fixed column
}

TEST(FlexGrid, ValueMatrixReadsNumberTexts) {
    FlexGrid g;
    const struct {
        QString texto;
        double valor;
    } casos[] = {{"12", 12}, {"-3.5", -3.5}, {"1,234.5", 1234.5}, {"1.234,5", 1234.5},
                 {"", 0},    {"abc", 0},     {" 7 ", 7}};
    for (const auto& c : casos) {
        g.setTextMatrix(1, 1, c.texto);
        EXPECT_DOUBLE_EQ(g.ValueMatrix(1, 1), c.valor) << c.texto.toStdString();
        // The CeldaValor property gives the same number as ValueMatrix.
        EXPECT_DOUBLE_EQ(g.Cell(FlexGrid::CeldaValor, 1, 1).toDouble(), c.valor);
    }
}

TEST(FlexGrid, ColumnFormatShowsNumbersButTheTextStays) {
    FlexGrid g;
    // The format changes only what is shown: TextMatrix still returns the text as written.
    g.setColFormat(2, "#,###.00");
    g.setTextMatrix(1, 2, "1234.5");
    g.setTextMatrix(2, 2, "pendiente");
    g.setTextMatrix(0, 2, "99"); // a title is never formatted
    EXPECT_EQ(g.TextMatrix(1, 2), "1234.5");
    // Built from the current QLocale so it holds in any locale; in one with "," grouping and "."
    // decimals, 1234.5 shows as "1,234.50".
    EXPECT_EQ(g.textoMostrado(1, 2),
              "1" + QLocale().groupSeparator() + "234" + QLocale().decimalPoint() + "50");
    EXPECT_EQ(g.textoMostrado(2, 2), "pendiente");
    // Row 0 is a title row and keeps its text unformatted.
    EXPECT_EQ(g.textoMostrado(0, 2), "99");
}

TEST(FlexGrid, RowsColumnsAddAndRemoveKeepTheCells) {
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setTextMatrix(1, 1, "a");
    g.setRows(6);
    g.setCols(5);
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    // AddItem splits on tabs into columns and appends a row, here row 6, making 7 rows.
    g.AddItem("x\ty\tz");
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(6, 0), "x");
    EXPECT_EQ(g.TextMatrix(6, 2), "z");
    // Inserting at row 1 pushes "a" down to row 2; RemoveItem(1) below brings it back to row 1.
    g.AddItem("antes", 1);
    EXPECT_EQ(g.TextMatrix(1, 0), "antes");
    EXPECT_EQ(g.TextMatrix(2, 1), "a");
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    g.setCell(FlexGrid::CeldaFondo, 1, 1, 0xFF);
    // Clear keeps the row count but empties the texts and resets the cell background to BackColor.
    g.Clear();
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_EQ(g.Cell(FlexGrid::CeldaFondo, 1, 1).toLongLong(), g.BackColor());
}

TEST(FlexGrid, CellPropertiesByNumber) {
    FlexGrid g;
    g.setRows(4);
    g.setCols(4);
    QPixmap px(8, 8);
    px.fill(Qt::red);
    g.setCell(FlexGrid::CeldaImagen, 1, 1, px);
    // The same pixmap comes back, as its cacheKey shows.
    EXPECT_EQ(g.Cell(FlexGrid::CeldaImagen, 1, 1).value<QPixmap>().cacheKey(), px.cacheKey());
    g.setCell(FlexGrid::CeldaAlineaImagen, 1, 1, 4);
    EXPECT_EQ(g.Cell(FlexGrid::CeldaAlineaImagen, 1, 1).toInt(), 4);
    // The last two arguments end a range, so row 0, columns 1 to 3 all get the colour, as the loop
    // checks.
    g.setCell(FlexGrid::CeldaFondo, 0, 1, 0xE0E0E0, 0, 3);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(g.Cell(FlexGrid::CeldaFondo, 0, c).toLongLong(), 0xE0E0E0);
    g.setCell(FlexGrid::CeldaTinta, 2, 2, 0x123456);
    EXPECT_EQ(g.Cell(FlexGrid::CeldaTinta, 2, 2).toLongLong(), 0x123456);
    // A cell with no ink of its own reads as the grid's ForeColor.
    EXPECT_EQ(g.Cell(FlexGrid::CeldaTinta, 2, 3).toLongLong(), g.ForeColor());
    g.setCell(FlexGrid::CeldaNegrita, 0, 2, true);
    EXPECT_TRUE(g.Cell(FlexGrid::CeldaNegrita, 0, 2).toBool());
    g.setCell(FlexGrid::CeldaTexto, 3, 3, "t");
    EXPECT_EQ(g.Cell(FlexGrid::CeldaTexto, 3, 3).toString(), "t");
    // Setting an empty QVariant removes the image.
    g.setCell(FlexGrid::CeldaImagen, 1, 1, QVariant());
    EXPECT_FALSE(g.Cell(FlexGrid::CeldaImagen, 1, 1).isValid());
    EXPECT_EQ(FlexGrid::aColor(0x0000FF), QColor(255, 0, 0)); // red in the lowest byte
}

TEST(FlexGrid, PositionsInTwipsFollowFixedHiddenAndScrolledLines) {
    FlexGrid g;
    g.setRows(10);
    g.setCols(4);
    g.setColWidth(0, 300);
    g.setColWidth(1, 1000);
    g.setColWidth(2, 500);
    g.setColHidden(2, true);
    // ColPos(1) is column 0's width, 300; ColPos(3) is 300 + 1000, since the hidden column 2's 500
    // is not counted.
    EXPECT_EQ(g.ColPos(1), 300);
    EXPECT_EQ(g.ColPos(3), 1300);
    g.setRowHeightMin(285);
    g.setRowHeight(0, 319);
    EXPECT_EQ(g.RowHeight(0), 319);
    // A row with no height of its own uses RowHeightMin.
    EXPECT_EQ(g.RowHeight(1), 285);
    EXPECT_EQ(g.RowPos(1), 319);
    EXPECT_EQ(g.RowPos(3), 319 + 2 * 285);
    g.setTopRow(3);
    EXPECT_EQ(g.TopRow(), 3);
    // With TopRow 3, row 3 sits right under the fixed row 0 at 319 and rows 1 and 2 are scrolled
    // out; row 5 is two rows lower, at 319 + 570 = 889.
    EXPECT_EQ(g.RowPos(3), 319);
    EXPECT_EQ(g.RowPos(5), 319 + 2 * 285);
    // Move takes left, top, width and height in twips, and they read back unchanged.
    g.Move(150, 300, 3000, 1500);
    EXPECT_EQ(g.Left(), 150);
    EXPECT_EQ(g.Top(), 300);
    EXPECT_EQ(g.Width(), 3000);
    EXPECT_EQ(g.Height(), 1500);
}

TEST(FlexGrid, CurrentCellChangesAreSignalledWithOldAndNew) {
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    // AfterRowColChange carries the old row, old column, new row and new column; the current cell
    // starts at 1,1.
    QSignalSpy espia(&g, &FlexGrid::AfterRowColChange);
    g.setRow(3);
    g.setCol(2);
    g.setRow(3);  // no change, no event
    // Row 50 lies outside the 5 rows, so it is refused and sends no signal.
    g.setRow(50); // out of range, refused
    ASSERT_EQ(espia.count(), 2);
    EXPECT_EQ(espia[0], (QList<QVariant>{1, 1, 3, 1}));
    EXPECT_EQ(espia[1], (QList<QVariant>{3, 1, 3, 2}));

    // A user's move in the view reaches the grid the same way.
    g.sincronizar();
    // View index (0,0) is grid cell (1,1).
    g.vista()->setCurrentIndex(g.vista()->model()->index(0, 0));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}

TEST(FlexGrid, KeysReachTheClientWhichMayConsumeThem) {
    FlexGrid g;
    g.setRows(20);
    g.setCols(3);
    g.show();
    g.sincronizar();
    QList<int> vistas;
    bool consumir = true;
    // The handler gets a pointer to the key code; setting it to 0 consumes the key so the grid
    // does not act on it.
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int* k, int) {
        vistas << *k;
        if (consumir)
            *k = 0;
    });
    QTest::keyClick(g.vista(), Qt::Key_PageDown);
    QTest::keyClick(g.vista(), Qt::Key_Down);
    // The codes the client saw for PageDown and then Down.
    EXPECT_EQ(vistas, (QList<int>{34, 40}));
    EXPECT_EQ(g.Row(), 1); // consumed: the grid did not move
    consumir = false;
    QTest::keyClick(g.vista(), Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
}

TEST(FlexGrid, MouseReleaseAndDoubleClickReachTheClient) {
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    g.resize(300, 200);
    g.show();
    g.sincronizar();
    QSignalSpy soltado(&g, &FlexGrid::MouseUp);
    QSignalSpy doble(&g, &FlexGrid::DblClick);
    QWidget* vp = g.vista()->viewport();
    // View row 1 is grid row 2.
    const QRect celda = g.vista()->visualRect(g.vista()->model()->index(1, 0));
    QTest::mouseClick(vp, Qt::LeftButton, {}, celda.center());
    ASSERT_EQ(soltado.count(), 1);
    // The first argument is 1 for this left-button click.
    EXPECT_EQ(soltado[0][0].toInt(), 1);
    const QPoint enGrid = vp->mapTo(&g, celda.center());
    // The y position is in the grid widget's coordinates, not the viewport's, scaled by 15 from
    // pixels.
    EXPECT_EQ(soltado[0][3].toDouble(), enGrid.y() * 15.0); // twips, in the grid's coordinates
    EXPECT_EQ(g.Row(), 2);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(doble.count(), 1);
}

TEST(FlexGrid, InPlaceEditingWithCancelAndLengthLimit) {
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    // Editing is switched on with mode 2, and the length limit is given to the editor.
    g.setEditable(2);
    g.setEditMaxLength(5);
    g.show();
    g.sincronizar();
    // The client refuses every column except 1 by setting the cancel flag.
    QObject::connect(&g, &FlexGrid::BeforeEdit, [](int, int c, bool* cancelar) {
        *cancelar = c != 1; // only column 1 is edited
    });
    QSignalSpy editadas(&g, &FlexGrid::AfterEdit);
    auto* vista = g.vista();
    // View column 1 is grid column 2, so the client refuses it and no editor is opened.
    vista->edit(vista->model()->index(0, 1)); // grid column 2: refused
    EXPECT_EQ(vista->findChild<QLineEdit*>(), nullptr);
    vista->setCurrentIndex(vista->model()->index(0, 0));
    vista->edit(vista->model()->index(0, 0));
    auto* editor = vista->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 5);
    // Eight characters are typed, but the editor keeps only five.
    QTest::keyClicks(editor, "abcdefgh");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the edit on its next turn
    EXPECT_EQ(g.TextMatrix(1, 1), "abcde");
    ASSERT_EQ(editadas.count(), 1);
    // AfterEdit carries the edited cell's row and column.
    EXPECT_EQ(editadas[0], (QList<QVariant>{1, 1}));
}

TEST(FlexGrid, HundredThousandRowsStayUsable) {
    FlexGrid g;
    g.setCols(3);
    g.setRows(1);
    for (int i = 1; i <= 100000; ++i) {
        // The grid grows one row at a time, as rows arrive.
        g.setRows(i + 1);
        g.setTextMatrix(i, 1, QString::number(i));
    }
    g.resize(400, 300);
    g.show();
    g.sincronizar();
    // The view has 100,000 rows: the grid's 100,001 less the fixed row.
    EXPECT_EQ(g.vista()->model()->rowCount(), 100000);
    g.setTopRow(50000);
    g.sincronizar();
    EXPECT_EQ(g.TextMatrix(100000, 1), "100000");
    // TopRow 50000 is view row 49999, and the scroll bar moves one row per step.
    EXPECT_EQ(g.vista()->verticalScrollBar()->value(), 49999);
    // Past the end the last line stays at the bottom, and TopRow says so.
    g.setTopRow(100000);
    g.sincronizar();
    const int maximo = g.vista()->verticalScrollBar()->maximum();
    EXPECT_LT(maximo, 99999);
    EXPECT_EQ(g.TopRow(), maximo + 1);
}

TEST(FlexGrid, LinesAddedAtTheEndKeepThePlaceAndLongCutsKeepTheRightLines) {
    FlexGrid g;
    g.setCols(2);
    g.setRows(21);
    for (int i = 1; i < 21; ++i)
        g.setTextMatrix(i, 1, QString::number(i));
    g.resize(300, 200);
    g.show();
    g.setTopRow(5);
    g.setRow(8);
    g.sincronizar();
    // TopRow 5 is scroll position 4.
    ASSERT_EQ(g.vista()->verticalScrollBar()->value(), 4);
    // Lines added at the end, page by page as a long list loads: the view keeps its place and
    // current line, and its scroll range reaches the new last line.
    for (int n = 21; n < 5001; n += 50) {
        g.setRows(std::min(n + 50, 5001));
        for (int i = n; i < g.Rows(); ++i)
            g.setTextMatrix(i, 1, QString::number(i));
        g.sincronizar();
    }
    EXPECT_EQ(g.vista()->model()->rowCount(), 5000);
    EXPECT_GT(g.vista()->verticalScrollBar()->maximum(), 4900);
    EXPECT_EQ(g.vista()->verticalScrollBar()->value(), 4);
    EXPECT_EQ(g.TopRow(), 5);
    // The current grid row 8 is still view row 7.
    EXPECT_EQ(g.vista()->currentIndex().row(), 7);
    // Moving to the last row scrolls the view to its end, so row 5000 shows on the viewport's last
    // pixel line.
    g.setRow(5000);
    g.sincronizar();
    const QTableView* v = g.vista();
    EXPECT_EQ(v->currentIndex().row(), 4999);
    EXPECT_EQ(v->verticalScrollBar()->value(), v->verticalScrollBar()->maximum());
    EXPECT_EQ(v->rowAt(v->viewport()->height() - 1), 4999);
    EXPECT_EQ(v->model()->index(4999, 0).data().toString(), "5000");

    // Cut to ten lines (the rest is freed over the next turns): the ten stay, the view shows ten,
    // and lines added again start empty, with or without a synchronisation in between.
    g.setRows(11);
    EXPECT_EQ(g.Rows(), 11);
    EXPECT_EQ(g.Row(), 10);
    EXPECT_EQ(g.TextMatrix(10, 1), "10");
    EXPECT_EQ(g.TextMatrix(11, 1), "");
    g.sincronizar();
    EXPECT_EQ(v->model()->rowCount(), 10);
    // Growing to 4000 and then cutting to 31 before any sincronizar must leave rows 11 to 30
    // empty, not filled with the old contents.
    g.setRows(4000);
    g.setRows(31); // a cut and lines added before the view hears of either
    EXPECT_EQ(g.TextMatrix(30, 1), "");
    g.sincronizar();
    EXPECT_EQ(v->model()->rowCount(), 30);
    // Lets the deferred freeing of the cut rows run before the last checks.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(10, 1), "10");
    EXPECT_EQ(v->model()->index(9, 0).data().toString(), "10");
    EXPECT_EQ(v->model()->index(29, 0).data().toString(), "");
}
