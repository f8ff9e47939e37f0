/*
 * Tests ClsIndices, which loads the segments of one table key from a dictionary and answers each
 * segment's name, type, size, decimals, value and range by index. The fixture writes a dictionary
 * holding CLIENTES and a two-key IMPORTES table. Each test loads through the Tambor t, while m
 * records any message shown.
 */
#include "components/tambor.h"
#include "diccionariomuestra.h"
#include "indices/clsindices.h"
#include "mensajes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Indices : public ::testing::Test {
protected:
    void SetUp() override {
        // Fields are {name, type, size, decimals}, as the tests read them back. Key 0 is field 1
        // alone, and key 1 is Cuenta then Importe.
        DiccionarioMuestra::Tabla importes{"IMPORTES",
                                           "IMPORTES.DAT",
                                           {{"Cuenta", 0, 10, 0}, {"Importe", 8, 5, 2}},
                                           {{1}, {0, 1}}};
        ASSERT_EQ(DiccionarioMuestra::crear(dir.path(), {DiccionarioMuestra::clientes(), importes}),
                  "");
    }
    QTemporaryDir dir;
    Tambor t;
    ClsIndices k;
    MensajesGrabadora m;
};
} // namespace

TEST_F(Indices, TwoSegmentKeyWithTheRangeOfEachField) {
    k.CargaIndices(&t, dir.path(), "IMPORTES", 1);
    EXPECT_TRUE(m.mostrados.isEmpty());
    // NumeroSegmentos is the last segment's index, so a two-field key reports 1. A text segment
    // ranges from empty to char 255, and a numeric one of size 5 with 2 decimals tops out at
    // 99999.99.
    EXPECT_EQ(k.NumeroSegmentos(), 1);
    EXPECT_EQ(k.NombreCampo(0), "Cuenta");
    EXPECT_EQ(k.Tipo(0), 0);
    EXPECT_EQ(k.Tamano(0), 10);
    EXPECT_EQ(k.ValorMinimo(0), QString(""));
    EXPECT_EQ(k.ValorCampo(0), QString(""));
    EXPECT_EQ(k.ValorMaximo(0), QString(QChar(255)));
    EXPECT_EQ(k.NombreCampo(1), "Importe");
    EXPECT_EQ(k.Tipo(1), 8);
    EXPECT_EQ(k.Decimales(1), 2);
    EXPECT_EQ(k.ValorMinimo(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(k.ValorMaximo(1).toDouble(), 99999.99);
    EXPECT_EQ(k.Propiedad(QStringLiteral("Tamaño"), 1).toInt(), 5);
}

TEST_F(Indices, IndexBeyondTheSegmentsReadsEmptyAndIgnoresWrites) {
    k.CargaIndices(&t, dir.path(), "CLIENTES", 0);
    EXPECT_EQ(k.NumeroSegmentos(), 0);
    EXPECT_EQ(k.NombreCampo(0), "Codigo");
    EXPECT_DOUBLE_EQ(k.ValorMaximo(0).toDouble(), 9999);
    // Index 1 is past the single segment, so the write is dropped and reads give empty text, 0 or
    // an invalid value.
    k.setNombreCampo(1, "X");
    EXPECT_EQ(k.NombreCampo(1), "");
    EXPECT_EQ(k.Tipo(1), 0);
    EXPECT_FALSE(k.ValorMaximo(1).isValid());
    k.setValorCampo(0, 12);
    EXPECT_EQ(k.ValorCampo(0).toInt(), 12);
    // Loading again starts from nothing.
    k.CargaIndices(&t, dir.path(), "CLIENTES", 1);
    EXPECT_EQ(k.NumeroSegmentos(), 1);
    EXPECT_EQ(k.NombreCampo(0), "Poblacion");
    EXPECT_EQ(k.NombreCampo(1), "Codigo");
}

TEST_F(Indices, UnknownTableAndMissingDictionaryAreReported) {
    k.CargaIndices(&t, dir.path(), "NADA", 0);
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].texto, "No Existe la Tabla NADA");
    EXPECT_EQ(m.mostrados[0].titulo, "Clase Indices");
    EXPECT_EQ(m.mostrados[0].icono, Mensajes::Icono::Exclamacion);
    EXPECT_EQ(k.NumeroSegmentos(), 0);

    m.mostrados.clear();
    // A missing dictionary folder gives one error message that ends with the folder it looked in.
    k.CargaIndices(&t, dir.path() + "/falta", "CLIENTES", 0);
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(m.mostrados[0].texto.startsWith("Error_12\nPONGASE EN CONTACTO CON SU\n"))
        << m.mostrados[0].texto.toStdString();
    EXPECT_TRUE(m.mostrados[0].texto.endsWith("DDFPath...: " + dir.path() + "/falta"));
}
