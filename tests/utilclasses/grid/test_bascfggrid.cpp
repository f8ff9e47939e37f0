/*
 * Tests the grid module's shared helpers. These are the error box built from an error number, a
 * description, a module, a procedure and an optional line, and the record-manager box assembled
 * from a Tambor's state. The text helpers that read numbers, split lists and apply number masks
 * are tested too. MensajesGrabadora records each message instead of showing it, so the tests read
 * back its text, title and icon.
 */
#include "components/tambor.h"
#include "grid/bascfggrid.h"
#include "mensajes.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(BasCfgGrid, ErrorBoxLines) {
    MensajesGrabadora m;
    BasCfgGrid::MensajeError(91, "Variable de objeto no establecida", "KoraClasesDLL",
                             "BotonGrabarLinea");
    // A fifth argument appends a "Linea Error" row after the procedure.
    BasCfgGrid::MensajeError(5, "x", "M", "P", 120);
    ASSERT_EQ(m.mostrados.size(), 2);
    EXPECT_EQ(m.mostrados[0].texto, "Nº Error......................: 91\n"
                                    "Descripción Error.......: Variable de objeto no establecida\n"
                                    "Modulo Error..............: KoraClasesDLL\n"
                                    "Procedimiento Error...: BotonGrabarLinea");
    EXPECT_EQ(m.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(m.mostrados[0].icono, Mensajes::Icono::Critico);
    EXPECT_TRUE(m.mostrados[1].texto.endsWith("\nLinea Error.................: 120"));
}

TEST(BasCfgGrid, RecordManagerBox) {
    MensajesGrabadora m;
    Tambor t;
    t.setTableName("CLIENTES");
    t.setLocation("/datos/CLIENTES.DAT");
    t.setDDFPath("/datos");
    t.setIndexNumber(1);
    t.GetFirst(); // not open: status 3
    // The box takes the status, the table name, the key number, the location and the path from the
    // Tambor; Op stays blank here.
    BasCfgGrid::MensajeTambor(t);
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].texto,
              "Error_3\nPONGASE EN CONTACTO CON SU\n              DISTRIBUIDOR\n"
              "\nFichero...: CLIENTES\nOp..........: \nClave......: 1\n\n"
              "Location..: /datos/CLIENTES.DAT\nDDFPath...: /datos");
    EXPECT_EQ(m.mostrados[0].titulo, "Control Errores");
}

TEST(BasCfgGrid, TextsToNumbersAndMasks) {
    // Blanks and letters give 0. Surrounding blanks are ignored, and both orders of group mark and
    // decimal mark read as 1234,5.
    EXPECT_EQ(BasCfgGrid::TextoANumero("  "), 0);
    EXPECT_EQ(BasCfgGrid::TextoANumero("abc"), 0);
    EXPECT_EQ(BasCfgGrid::TextoANumero(" 12.5 "), 12.5);
    EXPECT_EQ(BasCfgGrid::TextoANumero("1.234,50"), 1234.5);
    EXPECT_EQ(BasCfgGrid::TextoANumero("1,234.50"), 1234.5);
    EXPECT_EQ(BasCfgGrid::TextoANumero("-7"), -7);
    // Adjacent separators give an empty field between them.
    EXPECT_EQ(BasCfgGrid::Partir("a|b||c", "|"), (QStringList{"a", "b", "", "c"}));
    // Expected texts are built from the current locale's separators, so the cases hold under any
    // locale.
    const QString d = QLocale().decimalPoint();
    const QString g = QLocale().groupSeparator();
    struct {
        double v;
        QString mascara, texto;
    } casos[] = {{1234.5, "#,###.00", "1" + g + "234" + d + "50"},
                 {0, "#,###", ""},
                 {0.5, "#,###.00", d + "50"},
                 {-42, "#,###", "-42"},
                 {1234567, "#,###", "1" + g + "234" + g + "567"},
                 {2.5, "", "2" + d + "5"}};
    for (const auto& c : casos)
        EXPECT_EQ(BasCfgGrid::FormatoNumero(c.v, c.mascara), c.texto) << c.mascara.toStdString();
}
