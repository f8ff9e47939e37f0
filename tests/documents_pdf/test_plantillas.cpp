// The generated form templates: valid PDF, the sheets' captions, the fields the documents fill.

#include "herramientas.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace herramientas;

namespace {

// Collects each field's "fullname" from qpdf's JSON list into a set. Comparing two sets catches
// both missing and extra fields regardless of order; duplicate names collapse into one entry.
QSet<QString> nombres(const QJsonArray& campos) {
    QSet<QString> s;
    for (const QJsonValue& v : campos)
        s.insert(v.toObject().value("fullname").toString());
    return s;
}

// The pet sheet's check boxes, numbered from 1 within each prefix: 2 H, 4 T, 3 Id, 7 C and 5 M, 21
// in all. The size of this list also sets the expected /Yes count below.
QStringList casillasMascota() {
    QStringList c;
    for (int i = 1; i <= 2; ++i)
        c << QStringLiteral("H%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        c << QStringLiteral("T%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        c << QStringLiteral("Id%1").arg(i);
    for (int i = 1; i <= 7; ++i)
        c << QStringLiteral("C%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("M%1").arg(i);
    return c;
}

TEST(Plantillas, MascotaTieneLosCamposDelDocumento) {
    const QString pdf = plantilla("Mascota.pdf");
    const Salida check = qpdfCheck(pdf);
    // ASSERT stops the test here, so no field is read from a file qpdf rejects.
    ASSERT_EQ(check.codigo, 0) << check.texto.toStdString();

    const QJsonArray campos = camposFormulario(pdf);
    QSet<QString> texto;
    // Text fields Pla_0 to Pla_24 inclusive (25 of them), plus the day, month and year parts of
    // two dates.
    for (int i = 0; i <= 24; ++i)
        texto.insert(QStringLiteral("Pla_%1").arg(i));
    for (const char* f : {"Dia1", "Mes1", "Año1", "Dia2", "Mes2", "Año2"})
        texto.insert(QString::fromUtf8(f));
    QSet<QString> todos = texto;
    for (const QString& c : casillasMascota())
        todos.insert(c);
    // Set equality: the template holds exactly these text fields and boxes, and nothing else.
    EXPECT_EQ(nombres(campos), todos);

    for (const QString& n : texto) {
        const QJsonObject c = campo(campos, n);
        EXPECT_TRUE(c.value("istext").toBool()) << n.toStdString();
        // The -1 default makes a missing quadding key fail, instead of reading as the 0 (left
        // alignment) that is expected.
        EXPECT_EQ(c.value("quadding").toInt(-1), 0) << n.toStdString();
    }
    for (const QString& n : casillasMascota()) {
        const QJsonObject c = campo(campos, n);
        EXPECT_TRUE(c.value("ischeckbox").toBool()) << n.toStdString();
        // Every box starts in the off appearance state.
        EXPECT_EQ(c.value("annotation").toObject().value("appearancestate").toString(), "/Off");
    }
    // The on state of every box is /Yes, and the form's font is WinAnsi for accents and "€".
    const QString qdf = contenidoQdf(pdf);
    // Two occurrences are expected per box, 42 for the 21 boxes. The trailing blank keeps longer
    // names that begin with /Yes out of the count.
    EXPECT_EQ(qdf.count("/Yes "), 2 * casillasMascota().size());
    static const QRegularExpression winAnsi(
        QStringLiteral("/BaseFont /Helvetica\\s+/Encoding /WinAnsiEncoding"));
    EXPECT_TRUE(qdf.contains(winAnsi));
}

TEST(Plantillas, MascotaMuestraLosTextosDeLaHoja) {
    // simplified() folds line breaks and runs of blanks into single spaces, so multi-word captions
    // match whatever the spacing of the extraction.
    const QString texto = pdftotext(plantilla("Mascota.pdf")).simplified();
    for (const char* t :
         {"PLANTILLA INDENTIFICATIVA MASCOTAS",
          "Declaro bajo mi responsabilidad lo siguiente:",
          "Emisor:",
          "Destinatario:",
          "Don/Doña",
          "Con D.N.I.",
          "Y domicilio en la calle",
          "Nº",
          "C.Postal",
          "Provincia",
          "con Teléfono",
          "en calidad de propietario del animal/es",
          "haber sido autorizado por el mismo a Don/Doña",
          "Fecha de Salida",
          "Hora de Salida",
          "antes 16:00",
          "antes 20:00",
          "Especie",
          "Canina",
          "Felina",
          "Ave",
          "Otros",
          "Raza",
          "Numero de animales",
          "Fecha nacimiento",
          "Número Identificación",
          "Microchip",
          "Tatuaje",
          "Anillado",
          "Documentación que acompaña a animal/es:",
          "Cartilla Sanitaria",
          "Pasaporte",
          "C.I.T.E.S",
          "Factura",
          "Documento de Cesión",
          "Certificado Veterinario Oficial",
          "Solicito se traslade al animal/es arriba indicado/s entre las poblaciones de",
          "Siguiente motivo:",
          "Venta",
          "Monta",
          "Cesión",
          "Regalo"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// The transfer form has 19 text fields, Ces_0 to Ces_18, all left-aligned. Short captions such as
// "En" or "de" only prove the word appears somewhere on the page.
TEST(Plantillas, CesionTieneSusCamposYTextos) {
    const QString pdf = plantilla("cesion.pdf");
    ASSERT_EQ(qpdfCheck(pdf).codigo, 0);
    QSet<QString> esperado;
    for (int i = 0; i <= 18; ++i)
        esperado.insert(QStringLiteral("Ces_%1").arg(i));
    const QJsonArray campos = camposFormulario(pdf);
    EXPECT_EQ(nombres(campos), esperado);
    for (const QString& n : esperado)
        EXPECT_EQ(campo(campos, n).value("quadding").toInt(-1), 0);
    const QString texto = pdftotext(pdf).simplified();
    for (const char* t : {"DOCUMENTACION DE CESION", "Yo d:", "DNI/Pasaporte Nº", "C.Postal",
                          "Y Domicilio en C/", "Localidad", "Provincia", "Telefono",
                          "Titular del ejemplar de la especie", "Cedo a D", "En", "de", "del"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// The generator is run on the build's Fonts folder into a fresh folder. Both outputs must equal
// the templates in use byte for byte, so any change in generation must come with regenerated
// templates.
TEST(Plantillas, ElGeneradorDaSiempreLosMismosBytes) {
    const QString generador =
        QDir(qEnvironmentVariable("KORA_GENERADOR_PLANTILLAS")).absolutePath();
    ASSERT_TRUE(QFileInfo(generador).isExecutable()) << generador.toStdString();
    QTemporaryDir dir;
    const Salida s = ejecutar(generador, {qEnvironmentVariable("KORA_BIN") + "/Fonts", dir.path()});
    ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    for (const char* n : {"Mascota.pdf", "cesion.pdf"})
        EXPECT_EQ(leer(dir.filePath(n)), leer(plantilla(n))) << n;
}

} // namespace
