/*
 * Exercises ClaseGrid as a search list driven by a navigation control. The fixture builds the
 * sample CLIENTES table in a temporary folder and opens two controls on it: vizov for navigation
 * and datos for reading. It wires both to the grid and scroll bar, sets the properties and calls
 * Config_Grid, which derives the column texts from the field types. The tests then send key codes
 * and mouse lines and check which record each control sits on and what each grid line shows. A
 * message recorder lets each test confirm that nothing was shown, and a last test uses one control
 * for both roles.
 */
#include "components/flexgrid.h"
#include "components/tambor.h"
#include "diccionariomuestra.h"
#include "grid/clasegrid.h"
#include "indices/clsindices.h"
#include "mensajes.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A search list over the sample table CLIENTES: Nombre, FechaAlta, Saldo and the hidden position.
class Paginacion : public ::testing::Test {
protected:
    // The ASSERTs here return only from this helper, not from the test. clave is the index both
    // controls open on, and every property is set before Config_Grid builds the grid from them.
    void preparar(int registros, int clave = 0) {
        ASSERT_EQ(DiccionarioMuestra::crearMuestra(dir.path(), registros), "");
        for (Tambor* t : {&vizov, &datos}) {
            t->setDDFPath(dir.path());
            t->setTableName("CLIENTES");
            t->setIndexNumber(clave);
            ASSERT_EQ(t->Open(), 0);
        }
        g.setTabla(&grid);
        g.setFlechas(&flechas);
        g.setTamborVizov(&vizov);
        g.setTamborDatos(&datos);
        g.setProperty("FormatoGrid", ClaseGrid::BusquedaConTambor);
        g.setProperty("ConfigurarColumnaFija", ClaseGrid::SinColumna);
        g.setProperty("Titulos", "Nombre|Alta|Saldo");
        g.setProperty("CamposTambor", "01|02|03");
        g.setProperty("NumLineas", 5);
        g.Config_Grid();
    }
    // Grid row 1 holds the first line, and column 0 holds Nombre.
    QString nombre(int fila) const { return grid.TextMatrix(fila, 0); }

    QTemporaryDir dir;
    Tambor vizov, datos;
    FlexGrid grid;
    QScrollBar flechas;
    // Declared after the controls, grid and scroll bar it points to, so it is destroyed before
    // them.
    ClaseGrid g;
    // Records the messages the grid would show, so tests can expect none.
    MensajesGrabadora m;
};
} // namespace

TEST_F(Paginacion, ColumnsComeFromTheFieldTypes) {
    preparar(3);
    // Nombre, FechaAlta and Saldo give the letters A, F, N, widths 30, 8, 10, and two decimals for
    // Saldo only. The alignments follow the per-letter pattern AnadirCampoTambor writes.
    EXPECT_EQ(g.property("TipoCampo").toString(), "AFN");
    EXPECT_EQ(g.property("NumCar").toString(), "030008010");
    EXPECT_EQ(g.property("Decimales").toString(), "000002");
    EXPECT_EQ(g.property("Alinear").toString(), "021");
    EXPECT_EQ(g.property("AlinearCab").toString(), "022");
    EXPECT_EQ(g.property("ColInvisible").toInt(), 1);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_TRUE(grid.ColHidden(3));
    EXPECT_FALSE(grid.ColHidden(2));
    EXPECT_EQ(grid.RowHeightMin(), 255);
    EXPECT_EQ(grid.ColDataType(1), 7);
    EXPECT_EQ(grid.ColDataType(2), 5);
    EXPECT_EQ(grid.ColFormat(2), "#,###.00");
    // The bar's height times 15 equals the grid height cut down to a multiple of 15. A grid 1000
    // high gives 990, so the bar is 66 high.
    EXPECT_EQ(flechas.height() * 15, grid.Height() / 15 * 15);

    // A field marked "N" is shown without decimals.
    g.setProperty("CamposTambor", "01|03N");
    g.setProperty("NumLineas", 5);
    g.Config_Grid();
    EXPECT_EQ(g.property("TipoCampo").toString(), "AN");
    EXPECT_EQ(g.property("Decimales").toString(), "0000");
}

TEST_F(Paginacion, FewerRecordsThanLinesLeaveTheRestEmpty) {
    preparar(3);
    ASSERT_EQ(vizov.GetFirst(), 0);
    // Row 5 gets stale text to show that lines with no record are cleared.
    grid.setTextMatrix(5, 0, "viejo");
    g.LeerTamborScroll();
    EXPECT_EQ(nombre(1), "CLIENTE 00001");
    EXPECT_EQ(nombre(3), "CLIENTE 00003");
    EXPECT_EQ(nombre(4), "");
    EXPECT_EQ(nombre(5), "");
    EXPECT_EQ(grid.TextMatrix(1, 1), "02/01/2009");
    // The hidden column holds each record's position, and the third line's is vizov's position
    // plus 2.
    EXPECT_EQ(grid.TextMatrix(3, 3).toDouble(), vizov.Position() + 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(datos.FieldValue(0).toInt(), 1); // back on the first line's record
    EXPECT_TRUE(m.mostrados.isEmpty());
}

TEST_F(Paginacion, PagingWithTheKeys) {
    preparar(30);
    g.setProperty("Buscando", true); // the lines follow the navigation control
    ASSERT_EQ(vizov.GetFirst(), 0);
    EXPECT_EQ(nombre(1), "CLIENTE 00001");
    // The key code is passed by reference and set to 0 when the grid handles it. Key 34 moves
    // vizov to record 5, the last of the five visible lines, which then starts the page: lines
    // show records 5 to 9.
    int tecla = 34;
    g.GridKeyDown(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 5); // the last visible line's record
    EXPECT_EQ(nombre(1), "CLIENTE 00005");
    EXPECT_EQ(nombre(5), "CLIENTE 00009");
    tecla = 33;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 1);
    tecla = 35;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 30);
    EXPECT_EQ(nombre(1), "CLIENTE 00030");
    EXPECT_EQ(nombre(2), "");
    tecla = 38;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 29);
    tecla = 36;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 1);
    tecla = 65; // not a paging key: left alone
    g.GridKeyDown(tecla);
    EXPECT_EQ(tecla, 65);

    g.setProperty("LineaMouseUp", 3);
    g.GridMouseUp();
    EXPECT_EQ(vizov.FieldValue(0).toInt(), 3);
}

TEST_F(Paginacion, RangeKeepsTheNavigationInside) {
    preparar(20, 1); // key 1: Poblacion + Codigo
    ClsIndices claves;
    Tambor diccionario;
    claves.CargaIndices(&diccionario, dir.path(), "CLIENTES", 1);
    ASSERT_EQ(claves.NumeroSegmentos(), 1);
    // The search keys give the grid key 1's segments, and the limits bound its first field to
    // BURGOS through CADIZ.
    g.setClavesBusca(&claves);
    g.setProperty("CampoControl", 4);
    g.setProperty("LimiteInferior", "BURGOS");
    g.setProperty("LimiteSuperior", "CADIZ");
    g.setProperty("Buscando", true);

    int tecla = 36;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue("Poblacion").toString(), "BURGOS");
    EXPECT_EQ(vizov.FieldValue("Codigo").toInt(), 1);
    tecla = 38; // up on the range's first record: stays there
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue("Poblacion").toString(), "BURGOS");
    EXPECT_EQ(vizov.FieldValue("Codigo").toInt(), 1);

    tecla = 35;
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue("Poblacion").toString(), "CADIZ");
    EXPECT_EQ(vizov.FieldValue("Codigo").toInt(), 17);
    tecla = 40; // down on the range's last record: stays there
    g.GridKeyDown(tecla);
    EXPECT_EQ(vizov.FieldValue("Codigo").toInt(), 17);

    // The lines stop at the range's end.
    tecla = 38;
    // From record 17, one step up lands on record 12, the previous record in the range. So two
    // lines fill and the third stays empty.
    g.GridKeyDown(tecla);
    EXPECT_EQ(nombre(1), "CLIENTE 00012");
    EXPECT_EQ(nombre(2), "CLIENTE 00017");
    EXPECT_EQ(nombre(3), "");
    EXPECT_TRUE(m.mostrados.isEmpty());
}

TEST_F(Paginacion, WideColumnsGetBothScrollBarsAndTheSideKeysMoveThem) {
    grid.setWidth(1500);
    preparar(3);
    // The three columns do not fit in width 1500, and 3 is what the grid reports for both bars.
    EXPECT_EQ(grid.ScrollBars(), 3);
    const int alto = grid.Height();
    g.setProperty("NumLineas", 5);
    // Key 39 scrolls one column right and 37 scrolls back, with the height left unchanged.
    int tecla = 39;
    g.GridKeyDown(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(grid.LeftCol(), 1);
    tecla = 37;
    g.GridKeyDown(tecla);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.Height(), alto);

    // Narrow enough: no horizontal bar.
    grid.setWidth(100000);
    g.setProperty("NumLineas", 5);
    g.Config_Grid();
    EXPECT_EQ(grid.ScrollBars(), 0);
}

TEST_F(Paginacion, ColumnOrderOfTheFieldsCanBeChanged) {
    preparar(3);
    int desde = 0, hasta = 2;
    // Moving field 0 to place 2 turns 01|02|03 into 02|03|01. A source of 5, past the three
    // fields, leaves the order as it was.
    g.MoverColumnaBusqueda(desde, hasta);
    EXPECT_EQ(g.property("CamposTambor").toString(), "02|03|01");
    desde = 5;
    g.MoverColumnaBusqueda(desde, hasta);
    EXPECT_EQ(g.property("CamposTambor").toString(), "02|03|01");
}

// One control for navigation and reading: the list reads it without reloading itself endlessly.
TEST(PaginacionUnSoloTambor, ReadingDoesNotReloadItself) {
    QTemporaryDir dir;
    ASSERT_EQ(DiccionarioMuestra::crearMuestra(dir.path(), 10), "");
    Tambor t;
    t.setDDFPath(dir.path());
    t.setTableName("CLIENTES");
    ASSERT_EQ(t.Open(), 0);
    FlexGrid grid;
    ClaseGrid g;
    g.setTabla(&grid);
    g.setTamborVizov(&t);
    g.setTamborDatos(&t);
    g.setProperty("FormatoGrid", ClaseGrid::BusquedaConTambor);
    g.setProperty("Titulos", "Nombre");
    g.setProperty("CamposTambor", "01");
    g.setProperty("NumLineas", 4);
    // Buscando is set after Config_Grid, so GetFirst on the shared control fills all four lines.
    g.Config_Grid();
    g.setProperty("Buscando", true);
    ASSERT_EQ(t.GetFirst(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 0), "CLIENTE 00001");
    EXPECT_EQ(grid.TextMatrix(4, 0), "CLIENTE 00004");
}
