// The FDF layer: what it writes is checked with qpdf's own object parser, and the round trip
// through our reader keeps every name and value.

#include "errorqvr.h"
#include "fdfdocumento.h"
#include "sinescritura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QUtil.hh>

namespace {

// The object of the FDF file parsed by qpdf (not by our reader).
QPDFObjectHandle objetoSegunQpdf(const QByteArray& fdf) {
    // Takes the text between the first "1 0 obj" (the +7 skips those characters) and the next
    // "endobj" and parses it with qpdf. Only that object is checked, and references inside it are
    // not followed.
    const int inicio = fdf.indexOf("1 0 obj") + 7;
    const int fin = fdf.indexOf("endobj", inicio);
    return QPDFObjectHandle::parse(fdf.mid(inicio, fin - inicio).toStdString(), "FDF");
}

QString texto(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each case stresses one way a writer can go wrong: an apostrophe, parentheses and a backslash,
// line breaks, PDFDocEncoding characters above Latin-1, a non-Latin name, a character that needs a
// surrogate pair, only blanks, a null value, and "True".
const QList<FdfDocumento::Campo> kCasos = {
    {texto("Pla_0"), texto("José María O'Neill")},
    {texto("Año1"), texto("2026")},
    {texto("Pla_2"), texto("Calle (Mayor) 3\\bis")},
    {texto("Pla_3"), texto("Línea 1\nLínea 2\r")},
    {texto("Pla_4"), texto("Precio 12 €, “entre comillas” — fin")},
    {texto("Имя"), texto("Ωμέγα ✓")},                    // a name that needs UTF-16
    {texto("Pla_5"), texto("𝄞 fuera del plano básico")}, // surrogate pairs
    {texto("Pla_6"), texto("   ")},
    {texto("Pla_7"), QString()},
    {texto("H1"), texto("True")},
};

TEST(FdfDocumento, LoQueEscribeLoLeeQpdfConLosMismosNombresYValores) {
    FdfDocumento fdf;
    for (const auto& [n, v] : kCasos)
        fdf.ponerCampo(n, v);
    fdf.ponerArchivo(texto("/ruta con blancos/Mascota.PDF"));
    const QByteArray bytes = fdf.bytes();
    ASSERT_TRUE(bytes.startsWith("%FDF-1.2\n"));
    ASSERT_TRUE(bytes.trimmed().endsWith("%%EOF"));

    QPDFObjectHandle raiz = objetoSegunQpdf(bytes);
    QPDFObjectHandle dic = raiz.getKey("/FDF");
    ASSERT_TRUE(dic.isDictionary());
    EXPECT_EQ(dic.getKey("/F").getUTF8Value(), "/ruta con blancos/Mascota.PDF");
    QPDFObjectHandle campos = dic.getKey("/Fields");
    // One entry per field, in the order the fields were put.
    ASSERT_EQ(campos.getArrayNItems(), int(kCasos.size()));
    for (int i = 0; i < int(kCasos.size()); ++i) {
        QPDFObjectHandle c = campos.getArrayItem(i);
        // getUTF8Value decodes both PDFDocEncoding and UTF-16, so the comparison holds whichever
        // encoding the writer chose.
        EXPECT_EQ(QString::fromStdString(c.getKey("/T").getUTF8Value()), kCasos[i].first);
        // Every value is a string, "True" included (not a name).
        ASSERT_TRUE(c.getKey("/V").isString());
        // Pla_7's null QString compares equal to the empty string qpdf returns.
        EXPECT_EQ(QString::fromStdString(c.getKey("/V").getUTF8Value()), kCasos[i].second)
            << kCasos[i].first.toStdString();
    }
}

// Saves under an accented name and reads back. The list must match in order, with the null value
// coming back as an empty one; QString treats null and empty as equal. An unknown name gives a
// null value.
TEST(FdfDocumento, GuardaYLeeElMismoDocumento) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(texto("cesión de prueba.FDF"));
    FdfDocumento fdf;
    for (const auto& [n, v] : kCasos)
        fdf.ponerCampo(n, v);
    fdf.ponerArchivo(dir.filePath(texto("cesión.PDF")));
    fdf.guardar(ruta);

    const FdfDocumento leido = FdfDocumento::leer(ruta);
    EXPECT_EQ(leido.campos(), kCasos);
    EXPECT_EQ(leido.archivo(), dir.filePath(texto("cesión.PDF")));
    EXPECT_EQ(leido.valor(texto("Año1")), texto("2026"));
    EXPECT_TRUE(leido.valor(texto("Pla_99")).isNull());
}

TEST(FdfDocumento, UnArchivoFueraDePdfDocSeEscribeComoEspecificacionUnicode) {
    QTemporaryDir dir;
    FdfDocumento fdf;
    // Ω has no PDFDocEncoding byte, so /F must become a dictionary with a /UF entry, and the
    // reader must return the path from it.
    fdf.ponerArchivo(texto("/datos/Ω/Mascota.PDF"));
    fdf.guardar(dir.filePath("a.fdf"));
    QPDFObjectHandle f = objetoSegunQpdf(fdf.bytes()).getKey("/FDF").getKey("/F");
    ASSERT_TRUE(f.isDictionary());
    EXPECT_EQ(f.getKey("/UF").getUTF8Value(), "/datos/Ω/Mascota.PDF");
    EXPECT_EQ(FdfDocumento::leer(dir.filePath("a.fdf")).archivo(), texto("/datos/Ω/Mascota.PDF"));
}

// A text that starts with "þÿ" has the bytes of UTF-16's byte-order mark in PDFDocEncoding: it is
// written as UTF-16, or every reader would take the rest for UTF-16 (found by the FDF fuzz target).
TEST(FdfDocumento, UnTextoQueEmpiezaComoLaMarcaUtf16SeEscribeEnUtf16) {
    FdfDocumento fdf;
    fdf.ponerCampo(texto("Marca"), texto("þÿA"));
    fdf.ponerArchivo(texto("þÿ.pdf"));
    // Both a field value and the file name start with the mark, and both must come back whole
    // through qpdf and through desdeBytes.
    const QByteArray bytes = fdf.bytes();
    QPDFObjectHandle dic = objetoSegunQpdf(bytes).getKey("/FDF");
    EXPECT_EQ(
        QString::fromStdString(dic.getKey("/Fields").getArrayItem(0).getKey("/V").getUTF8Value()),
        texto("þÿA"));
    QPDFObjectHandle f = dic.getKey("/F");
    ASSERT_TRUE(f.isDictionary());
    EXPECT_EQ(QString::fromStdString(f.getKey("/UF").getUTF8Value()), texto("þÿ.pdf"));
    const FdfDocumento leido = FdfDocumento::desdeBytes(bytes);
    EXPECT_EQ(leido.valor(texto("Marca")), texto("þÿA"));
    EXPECT_EQ(leido.archivo(), texto("þÿ.pdf"));
}

TEST(FdfDocumento, UnCampoPuestoDosVecesGuardaSuSitioYElUltimoValor) {
    FdfDocumento fdf;
    fdf.ponerCampo("A", "1");
    fdf.ponerCampo("B", "2");
    // Putting "A" again replaces its value but keeps its first position.
    fdf.ponerCampo("A", "3");
    const QList<FdfDocumento::Campo> esperado = {{"A", "3"}, {"B", "2"}};
    EXPECT_EQ(fdf.campos(), esperado);
    // cerrar empties both the fields and the file name.
    fdf.cerrar();
    EXPECT_TRUE(fdf.campos().isEmpty());
    EXPECT_TRUE(fdf.archivo().isEmpty());
}

// Our PDFDocEncoding must agree with qpdf's, character by character.
TEST(FdfDocumento, PdfDocEncodingComoQpdf) {
    // Every code point from U+0020 to U+21FF, with surrogates skipped. Both encoders must agree on
    // whether the character is representable and, when it is, on its byte.
    for (char32_t c = 0x20; c < 0x2200; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString s = QString::fromUcs4(&c, 1);
        QByteArray nuestro;
        const bool nuestroVale = FdfDocumento::aPdfDoc(s, nuestro);
        std::string suyo;
        const bool suyoVale = QUtil::utf8_to_pdf_doc(s.toStdString(), suyo, '?');
        EXPECT_EQ(nuestroVale, suyoVale) << "U+" << std::hex << unsigned(c);
        if (nuestroVale && suyoVale) {
            EXPECT_EQ(nuestro.toStdString(), suyo) << "U+" << std::hex << unsigned(c);
        }
    }
    // Sample characters of the upper byte range, including U+FB01, which is beyond the loop, must
    // survive encoding and decoding with our decoder and with qpdf's.
    for (char32_t c : {U'\u2022', U'\u20AC', U'\u2122', U'\uFB01', U'\u02DC'}) {
        const QString s = QString::fromUcs4(&c, 1);
        QByteArray b;
        ASSERT_TRUE(FdfDocumento::aPdfDoc(s, b));
        EXPECT_EQ(FdfDocumento::deTextoPdf(b), s);
        EXPECT_EQ(QString::fromStdString(QUtil::pdf_doc_to_utf8(b.toStdString())), s);
    }
}

TEST(FdfDocumento, LeeLasFormasDeOtrosEscritores) {
    // Fields in /Kids with partial names, a name as value, an indirect field, hex strings.
    const QByteArray otro =
        "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (Padre) /Kids [ "
        "<< /T (hijo) /V /Yes >> 2 0 R ] >> << /T <4131> /V (x\\051y\\\n z) >> ]"
        " /F (form.pdf) >> >>\nendobj\n2 0 obj\n<< /T (otro) /V [(a) (b)] >>\n"
        "endobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    // Worked names: the kid under "Padre" becomes "Padre.hijo", and the indirect object 2 0 R
    // becomes "Padre.otro" with the first item of its array. The hex name gives "A1", and \051
    // plus a backslash-newline continuation give "x)y z".
    const FdfDocumento d = FdfDocumento::desdeBytes(otro);
    const QList<FdfDocumento::Campo> esperado = {
        {"Padre.hijo", "Yes"}, {"Padre.otro", "a"}, {"A1", "x)y z"}};
    EXPECT_EQ(d.campos(), esperado);
    EXPECT_EQ(d.archivo(), "form.pdf");
}

// A missing folder gives RutaNoEncontrada and a missing file gives ArchivoNoEncontrado. A PDF
// header instead of FDF gives LlamadaNoValida, and a cut-off object or one without /FDF also
// throws.
TEST(FdfDocumento, ErroresConLosNumerosDelSistema) {
    QTemporaryDir dir;
    FdfDocumento fdf;
    fdf.ponerCampo("A", "1");
    try {
        fdf.guardar(dir.filePath("no/existe/a.fdf"));
        FAIL() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::RutaNoEncontrada);
    }
    try {
        FdfDocumento::leer(dir.filePath("falta.fdf"));
        FAIL() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
    QFile pdf(dir.filePath("x.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    try {
        FdfDocumento::leer(pdf.fileName());
        FAIL() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::LlamadaNoValida);
    }
    for (const QByteArray& roto : {QByteArray("%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (a"),
                                   QByteArray("%FDF-1.2\n1 0 obj\n<< /Otra 1 >>\nendobj\n")}) {
        EXPECT_THROW(FdfDocumento::desdeBytes(roto), ErrorQVR);
    }
}

// Truncated or hostile files are refused with an error, never read past their end.
TEST(FdfDocumento, ArchivosCortadosOMalFormados) {
    FdfDocumento fdf;
    for (const auto& [n, v] : kCasos)
        fdf.ponerCampo(n, v);
    fdf.ponerArchivo("Mascota.PDF");
    const QByteArray completo = fdf.bytes();
    // Every prefix of a valid file either parses or throws LlamadaNoValida; any other exception
    // fails the test.
    for (int i = 0; i < completo.size(); ++i) {
        try {
            FdfDocumento::desdeBytes(completo.left(i));
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, NumError::LlamadaNoValida);
        }
    }
    // 100000 nested brackets must end in an ErrorQVR.
    const QByteArray hondo = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields " + QByteArray(100000, '[');
    EXPECT_THROW(FdfDocumento::desdeBytes(hondo), ErrorQVR);
    // References that go round in a circle end in no fields.
    const QByteArray ciclo = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields 2 0 R >> >>\nendobj\n"
                             "2 0 obj\n3 0 R\nendobj\n3 0 obj\n2 0 R\nendobj\n";
    EXPECT_TRUE(FdfDocumento::desdeBytes(ciclo).campos().isEmpty());
}

// SinEscritura makes the folder read-only, and the test is skipped with its reason where that
// cannot be done. After it is undone, the folder must be empty, so a refused save leaves no file
// behind.
TEST(FdfDocumento, CarpetaSinPermisoDaError70) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ro");
    SinEscritura ro(dir.filePath("ro").toStdString());
    if (!ro.activo())
        GTEST_SKIP() << ro.motivo();
    FdfDocumento fdf;
    try {
        fdf.guardar(dir.filePath("ro/a.fdf"));
        ADD_FAILURE() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::PermisoDenegado);
    }
    ro.deshacer();
    EXPECT_TRUE(QDir(dir.filePath("ro")).isEmpty());
}

} // namespace
