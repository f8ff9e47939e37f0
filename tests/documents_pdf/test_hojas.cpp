// Which value of the sheets goes to which FDF field, and the files written for the reader.

#include "documents/fdfhojas.h"
#include "errorqvr.h"
#include "herramientas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace herramientas;

namespace {

using Campos = QList<FdfDocumento::Campo>;

// The six date fields are always sent, empty when the dates are unset. An empty cession sheet
// sends nothing.
TEST(FdfHojas, HojaVaciaLlevaSoloLosSeisCamposDeFecha) {
    const Campos esperado = {{"Dia1", ""}, {"Mes1", ""}, {QString::fromUtf8("Año1"), ""},
                             {"Dia2", ""}, {"Mes2", ""}, {QString::fromUtf8("Año2"), ""}};
    EXPECT_EQ(CamposMascotas(HojaMascotas{}), esperado);
    EXPECT_TRUE(CamposCesion({}).isEmpty());
}

// Texts come first, in index order, with blanks sent. Each date is split into a two-digit day, a
// two-digit month and the year. The five options set here appear as five "True" fields, placed
// around the two dates exactly as listed.
TEST(FdfHojas, TextosFechasYOpcionesEnSuOrden) {
    HojaMascotas h;
    h.Pla[0] = "Emisor";
    h.Pla[7] = "  "; // blanks are sent; empty texts are not
    h.Pla[24] = "26001";
    h.FPla[0] = QDate(2026, 1, 5);
    h.FPla[1] = QDate(2024, 12, 31);
    h.Op[0] = true;
    h.Esp[3] = true;
    h.Tat[0] = true;
    h.Doc[6] = true;
    h.Doc[11] = true;
    const QString anio = QString::fromUtf8("Año");
    const Campos esperado = {
        {"Pla_0", "Emisor"},  {"Pla_7", "  "}, {"Pla_24", "26001"}, {"Dia1", "05"}, {"Mes1", "01"},
        {anio + "1", "2026"}, {"H1", "True"},  {"T4", "True"},      {"Dia2", "31"}, {"Mes2", "12"},
        {anio + "2", "2024"}, {"Id1", "True"}, {"C7", "True"},      {"M5", "True"}};
    EXPECT_EQ(CamposMascotas(h), esperado);

    // Only the non-empty texts are sent, ordered by index even though index 18 was set first.
    std::array<QString, 19> ces;
    ces[18] = "C.P.";
    ces[3] = " ";
    EXPECT_EQ(CamposCesion(ces), (Campos{{"Ces_3", " "}, {"Ces_18", "C.P."}}));
}

TEST(FdfHojas, EscribeLaCopiaYElFdfQueLaNombra) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("PdfOriginales");
    QFile::copy(plantilla("Mascota.pdf"), dir.filePath("PdfOriginales/Mascota.pdf"));
    // A stale copy from an earlier run is replaced.
    escribir(dir.filePath("Mascota.PDF"), "viejo");

    const QString fdf = EscribeDocumentoFdf({{"Pla_8", "Destinatario"}}, dir.path(), kBaseMascota);
    EXPECT_EQ(fdf, dir.filePath("Mascota.FDF"));
    EXPECT_EQ(leer(dir.filePath("Mascota.PDF")), leer(plantilla("Mascota.pdf")));
    const FdfDocumento leido = FdfDocumento::leer(fdf);
    EXPECT_EQ(leido.archivo(), dir.filePath("Mascota.PDF"));
    EXPECT_EQ(leido.campos(), (Campos{{"Pla_8", "Destinatario"}}));

    // Twice in a row: the second overwrites both files.
    EscribeDocumentoFdf({{"Pla_8", "Otro"}}, dir.path(), kBaseMascota);
    EXPECT_EQ(FdfDocumento::leer(fdf).valor("Pla_8"), "Otro");
}

// Without the template it throws ArchivoNoEncontrado, and neither the PDF nor the FDF is created.
TEST(FdfHojas, SinPlantillaNoSeEscribeNada) {
    QTemporaryDir dir;
    try {
        EscribeDocumentoFdf({{"Ces_0", "x"}}, dir.path(), kBaseCesion);
        FAIL() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cesion.FDF")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cesion.PDF")));
}

} // namespace
