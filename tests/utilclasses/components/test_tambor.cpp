/*
 * Exercises the record manager Tambor over a sample dictionary and table that are built in a
 * temporary directory. Before each fixture test, the directory is pointed at and CLIENTES is
 * opened. The tests walk key zero and search a second key through values placed in the record
 * buffer. They also read by equality and by saved position, check field descriptions and the
 * repositioning signal, and check the status returned when a table, directory or data file is
 * wrong. Every call gives 0 on success and a named Tambor status otherwise.
 */
#include "components/tambor.h"
#include "diccionariomuestra.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class TamborClientes : public ::testing::Test {
protected:
    void SetUp() override {
        // crearMuestra returns an empty text on success, so any text here is its error and stops
        // the fixture; 20 is the record count, giving codes 1 to 20 on key zero.
        ASSERT_EQ(DiccionarioMuestra::crearMuestra(dir.path(), 20), "");
        t.setDDFPath(dir.path());
        t.setTableName("CLIENTES");
        ASSERT_EQ(t.Open(), 0);
    }
    QTemporaryDir dir;
    Tambor t;
};
} // namespace

TEST_F(TamborClientes, WalksTheTableByKeyZero) {
    EXPECT_EQ(t.GetFirst(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 1);
    EXPECT_EQ(t.FieldValue("Nombre").toString(), "CLIENTE 00001");
    EXPECT_EQ(t.GetNext(), 0);
    EXPECT_EQ(t.FieldValue("codigo").toInt(), 2);
    EXPECT_EQ(t.GetLast(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 20);
    const double ultima = t.Position();
    // Reading past the end returns FinDeArchivo but leaves record 20 current, so the following
    // GetPrevious steps from 20 to 19.
    EXPECT_EQ(t.GetNext(), Tambor::FinDeArchivo);
    EXPECT_EQ(t.Position(), ultima); // the position stays on the last record
    EXPECT_EQ(t.GetPrevious(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 19);
}

TEST_F(TamborClientes, SecondKeyOrdersByItsSegmentsAndFindsRanges) {
    // Key 1 orders by Poblacion and then Codigo, so the first two records are both ALICANTE, codes
    // 5 and then 10.
    t.setIndexNumber(1);
    ASSERT_EQ(t.GetFirst(), 0);
    EXPECT_EQ(t.FieldValue("Poblacion").toString(), "ALICANTE");
    EXPECT_EQ(t.FieldValue("Codigo").toInt(), 5);
    ASSERT_EQ(t.GetNext(), 0);
    EXPECT_EQ(t.FieldValue("Codigo").toInt(), 10);

    // Searches take their key from the record buffer: Poblacion "C" with Codigo 0 sorts between
    // the last BURGOS and the first CADIZ. GetGreaterOrEqual therefore lands on CADIZ code 2, and
    // GetLessOrEqual on BURGOS code 16.
    t.setFieldValue("Poblacion", "C");
    t.setFieldValue("Codigo", 0);
    ASSERT_EQ(t.GetGreaterOrEqual(), 0);
    EXPECT_EQ(t.FieldValue("Poblacion").toString(), "CADIZ");
    EXPECT_EQ(t.FieldValue("Codigo").toInt(), 2);

    t.setFieldValue("Poblacion", "C");
    t.setFieldValue("Codigo", 0);
    ASSERT_EQ(t.GetLessOrEqual(), 0);
    EXPECT_EQ(t.FieldValue("Poblacion").toString(), "BURGOS");
    EXPECT_EQ(t.FieldValue("Codigo").toInt(), 16);

    t.setFieldValue("Poblacion", "ZZZ");
    EXPECT_EQ(t.GetGreaterOrEqual(), Tambor::FinDeArchivo);
    EXPECT_EQ(t.FieldValue("Poblacion").toString(), "ZZZ"); // the buffer is left as set
}

TEST_F(TamborClientes, EqualDirectAndFieldDescriptions) {
    t.setFieldValue(0, 7);
    ASSERT_EQ(t.GetEqual(), 0);
    EXPECT_EQ(t.FieldValue("FechaAlta").toInt(), 0); // one record in seven has no date
    // Position gives a value that setPosition followed by GetDirect uses later to return to this
    // same record.
    const double p = t.Position();
    t.setFieldValue(0, 8);
    ASSERT_EQ(t.GetEqual(), 0);
    EXPECT_EQ(t.FieldValue("FechaAlta").toString(), "09/01/2009");
    t.setFieldValue(0, 999);
    EXPECT_EQ(t.GetEqual(), Tambor::ClaveNoEncontrada);

    t.setPosition(p);
    ASSERT_EQ(t.GetDirect(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 7);
    // Moving on from a record reached directly follows the current key.
    ASSERT_EQ(t.GetNext(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 8);
    // A position that belongs to no record is refused with PosicionNoValida.
    t.setPosition(12345);
    EXPECT_EQ(t.GetDirect(), Tambor::PosicionNoValida);

    // Each row gives a field number and the type, size and decimals the manager reports once
    // setFieldIndex has selected that field.
    struct {
        int campo, tipo, tamano, dec;
    } casos[] = {{0, 1, 4, 0}, {1, 0, 30, 0}, {2, 3, 4, 0}, {3, 8, 10, 2}};
    for (const auto& c : casos) {
        t.setFieldIndex(c.campo);
        EXPECT_EQ(t.FieldType(), c.tipo);
        EXPECT_EQ(t.FieldSize(), c.tamano);
        EXPECT_EQ(t.FieldDec(), c.dec);
    }
}

TEST_F(TamborClientes, SignalsEachRepositioning) {
    // Only the GetFirst that lands on a record emits Reposicionado; the GetPrevious that fails at
    // the end of file does not, so the count is 1.
    QSignalSpy espia(&t, &Tambor::Reposicionado);
    t.GetFirst();
    t.GetPrevious(); // end of file: no new record
    EXPECT_EQ(espia.count(), 1);
}

TEST(Tambor, FailuresGiveTheirStatus) {
    QTemporaryDir dir;
    ASSERT_EQ(DiccionarioMuestra::crearMuestra(dir.path(), 3), "");
    Tambor t;
    // Before Open, any read returns NoAbierto.
    EXPECT_EQ(t.GetFirst(), Tambor::NoAbierto);
    t.setDDFPath(dir.path());
    t.setTableName("NOEXISTE");
    EXPECT_EQ(t.Open(), Tambor::ArchivoNoEncontrado);
    t.setTableName("CLIENTES");
    t.setDDFPath(dir.path() + "/falta");
    EXPECT_EQ(t.Open(), Tambor::ArchivoNoEncontrado);

    // A data file that is not a table.
    t.setDDFPath(dir.path());
    // Overwriting CLIENTES.DAT with plain text makes Open fail with ErrorArchivo and leaves the
    // manager closed.
    QFile f(QDir(dir.path()).filePath("CLIENTES.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("esto no es una tabla");
    f.close();
    EXPECT_EQ(t.Open(), Tambor::ErrorArchivo);
    EXPECT_FALSE(t.IsOpen());
}

TEST(Tambor, DictionaryFilesOpenThemselvesWithOldStylePaths) {
    QTemporaryDir dir;
    ASSERT_EQ(DiccionarioMuestra::crearMuestra(dir.path(), 3), "");
    Tambor t;
    t.setDDFPath(dir.path());
    t.setTableName("FileDDF");
    // The location uses a backslash separator, yet Open still finds the dictionary file in the
    // temporary directory.
    t.setLocation(dir.path() + "\\File.DDF");
    ASSERT_EQ(t.Open(), 0);
    t.setIndexNumber(1);
    // On key 1, the dictionary row whose field 1 is CLIENTES is found, and its field 0 is 4.
    t.setFieldValue(1, "CLIENTES");
    ASSERT_EQ(t.GetEqual(), 0);
    EXPECT_EQ(t.FieldValue(0).toInt(), 4);
    // The dictionary file has no key number 7, so a read on it returns ClaveNoValida.
    t.setIndexNumber(7);
    EXPECT_EQ(t.GetFirst(), Tambor::ClaveNoValida);
}
