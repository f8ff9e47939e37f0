// The PDF reader: an FDF is merged into its form with real appearances and the filled PDF is
// handed to the viewer as one argument. The viewer here is a script that records its arguments.

#include "documents/fdfhojas.h"
#include "errorqvr.h"
#include "fdfdocumento.h"
#include "herramientas.h"
#include "lectorpdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace herramientas;

namespace {

// A program folder with the generated templates, below a name with blanks and a quote.
struct CarpetaPrograma {
    QTemporaryDir tmp;
    QString ruta;
    CarpetaPrograma() {
        ruta = QDir(tmp.path()).filePath(QStringLiteral("Envío QVR 'prueba' y más"));
        QDir().mkpath(ruta + QStringLiteral("/PdfOriginales"));
        for (const char* n : {"Mascota.pdf", "cesion.pdf"})
            QFile::copy(plantilla(QString::fromLatin1(n)),
                        ruta + QStringLiteral("/PdfOriginales/") + QString::fromLatin1(n));
    }
};

HojaMascotas hojaDePrueba() {
    HojaMascotas h;
    h.Pla[0] = QStringLiteral("Pedro Ibáñez");
    h.Pla[8] = QStringLiteral("María Nuñez O'Brien");
    h.Pla[12] = QStringLiteral("Logroño");
    h.Pla[15] = QStringLiteral("Canario (Serinus)");
    h.FPla[0] = QDate(2026, 3, 7);
    h.FPla[1] = QDate(2025, 11, 30);
    h.Op[1] = true;
    h.Esp[2] = true;
    h.Tat[2] = true;
    h.Doc[4] = true;
    h.Doc[8] = true;
    return h;
}

TEST(LectorPdf, LaHojaDeMascotasSeRellenaYSeAbreEnElVisor) {
    CarpetaPrograma prog;
    ASSERT_TRUE(QFileInfo::exists(prog.ruta + "/PdfOriginales/Mascota.pdf"));
    const QString fdf =
        EscribeDocumentoFdf(CamposMascotas(hojaDePrueba()), prog.ruta, kBaseMascota);
    const QString visor = visorGrabador(prog.tmp.path());

    const QString mostrado = LectorPdf(visor).abrir(fdf);
    EXPECT_EQ(mostrado, QDir(prog.ruta).filePath("Mascota-relleno.pdf"));
    // One argument, the whole path, blanks and quote included.
    EXPECT_EQ(argumentosGrabados(visor), QStringList{mostrado});

    const Salida check = qpdfCheck(mostrado);
    EXPECT_EQ(check.codigo, 0) << check.texto.toStdString();
    const QString texto = pdftotext(mostrado);
    for (const char* esperado : {"María Nuñez O'Brien", "Pedro Ibáñez", "Logroño",
                                 "Canario (Serinus)", "2026", "2025", "07", "03", "30", "11"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;

    const QJsonArray campos = camposFormulario(mostrado);
    // qpdf's JSON marks text strings with "u:".
    EXPECT_EQ(campo(campos, "Año1").value("value").toString(), "u:2026");
    EXPECT_EQ(campo(campos, "Año2").value("value").toString(), "u:2025");
    // Ticked boxes take the on state; the others stay off.
    for (const char* marcada : {"H2", "T3", "Id3", "C5", "M2"}) {
        const QJsonObject c = campo(campos, marcada);
        EXPECT_EQ(c.value("value").toString(), "/Yes") << marcada;
        EXPECT_EQ(c.value("annotation").toObject().value("appearancestate").toString(), "/Yes")
            << marcada;
    }
    for (const char* libre : {"H1", "T1", "Id1", "C1", "M1"})
        EXPECT_EQ(
            campo(campos, libre).value("annotation").toObject().value("appearancestate").toString(),
            "/Off")
            << libre;
    // The copy the FDF names is the untouched template.
    EXPECT_EQ(leer(prog.ruta + "/Mascota.PDF"), leer(prog.ruta + "/PdfOriginales/Mascota.pdf"));
}

TEST(LectorPdf, LaCesionSeRellenaConAcentosYEuros) {
    CarpetaPrograma prog;
    std::array<QString, 19> ces;
    ces[0] = QStringLiteral("Ana Peña");
    ces[6] = QStringLiteral("Jilguero – 120 €");
    ces[15] = QStringLiteral("DICIEMBRE");
    const QString fdf = EscribeDocumentoFdf(CamposCesion(ces), prog.ruta, kBaseCesion);
    const QString pdf = LectorPdf::rellenar(fdf);
    EXPECT_EQ(QFileInfo(pdf).fileName(), "cesion-relleno.pdf");
    EXPECT_EQ(qpdfCheck(pdf).codigo, 0);
    const QString texto = pdftotext(pdf);
    for (const char* esperado : {"Ana Peña", "Jilguero – 120 €", "DICIEMBRE"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                 << texto.toStdString();
}

TEST(LectorPdf, UnPdfSeEntregaTalCual) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("documento con blancos.pdf");
    QFile::copy(plantilla("cesion.pdf"), pdf);
    const QString visor = visorGrabador(dir.path());
    EXPECT_EQ(LectorPdf(visor).abrir(pdf), pdf);
    EXPECT_EQ(argumentosGrabados(visor), QStringList{pdf});
}

TEST(LectorPdf, SinVisorLosArchivosQuedanEscritosYSeDaElError) {
    CarpetaPrograma prog;
    const QString fdf =
        EscribeDocumentoFdf(CamposMascotas(HojaMascotas{}), prog.ruta, kBaseMascota);
    // No xdg-mime on the path: the desktop associates nothing.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", prog.tmp.path().toUtf8());
    try {
        LectorPdf().abrir(fdf);
        ADD_FAILURE() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
    qputenv("PATH", path);
    EXPECT_TRUE(QFileInfo::exists(prog.ruta + "/Mascota-relleno.pdf"));

    // A viewer that cannot be started is the same error.
    try {
        LectorPdf(prog.tmp.path() + "/no existe").abrir(fdf);
        ADD_FAILURE() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
}

TEST(LectorPdf, FormularioQueFaltaOQueNoEsPdf) {
    QTemporaryDir dir;
    FdfDocumento fdf;
    fdf.ponerCampo("Pla_0", "x");
    fdf.ponerArchivo("no-existe.PDF");
    fdf.guardar(dir.filePath("a.FDF"));
    try {
        LectorPdf::rellenar(dir.filePath("a.FDF"));
        ADD_FAILURE() << "sin error";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
    // A relative form is looked for beside the FDF file; garbage is refused, not crashed on.
    escribir(dir.filePath("no-existe.PDF"), "esto no es un PDF");
    EXPECT_THROW(LectorPdf::rellenar(dir.filePath("a.FDF")), ErrorQVR);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a-relleno.pdf")));
}

} // namespace

// The longest values of a few narrow fields are written smaller, so that every word lies inside
// its box (poppler's boxes against the field's rectangle in the filled file).
TEST(LectorPdf, LosValoresLargosCabenEnSuCaja) {
    CarpetaPrograma prog;
    const QString fuentes = qEnvironmentVariable("KORA_BIN") + QStringLiteral("/Fonts");
    QDir().mkpath(prog.ruta + QStringLiteral("/Fonts"));
    for (const QString& f : QDir(fuentes).entryList(QDir::Files))
        QFile::copy(fuentes + "/" + f, prog.ruta + "/Fonts/" + f);
    const struct {
        QString base, campo, valor;
    } casos[] = {
        {kBaseMascota, "Pla_22",
         QString::fromUtf8("Psitácidos exóticos de colección variada para cría en cautividad")},
        {kBaseCesion, "Ces_6", QString::fromUtf8("Canario Gloster Corona Lipocromo Nevado Ñ")},
        {kBaseCesion, "Ces_13",
         QString::fromUtf8("Villanueva de la Cañada del Arzobispo y San Martín de Valdeiglesias")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        const QString fdf = EscribeDocumentoFdf({{c.campo, c.valor}}, prog.ruta, c.base);
        const QString mostrado = LectorPdf(visorGrabador(prog.tmp.path())).abrir(fdf);
        ASSERT_EQ(qpdfCheck(mostrado).codigo, 0);
        // The field's rectangle, from qpdf.
        const QString objeto = campo(camposFormulario(mostrado), c.campo)
                                   .value("annotation")
                                   .toObject()
                                   .value("object")
                                   .toString()
                                   .section(' ', 0, 0);
        const QString dic =
            ejecutar("qpdf", {"--show-object=" + objeto, mostrado}).texto.simplified();
        const QRegularExpression rect(
            QStringLiteral("/Rect \\[ ?([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+) ?\\]"));
        const auto r = rect.match(dic);
        ASSERT_TRUE(r.hasMatch()) << dic.toStdString();
        const double x0 = r.captured(1).toDouble(), x1 = r.captured(3).toDouble();
        // poppler measures y from the top of the A4 page.
        const double arriba = 842 - r.captured(4).toDouble(),
                     abajo = 842 - r.captured(2).toDouble();
        const QString html = pdftotext(mostrado, {"-bbox"});
        static const QRegularExpression palabra(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QMap<double, QString> enLaCaja; // the words whose middle lies in the box's band, by x
        for (auto it = palabra.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double medio = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2;
            if (medio < arriba || medio > abajo)
                continue;
            const double a = m.captured(1).toDouble(), b = m.captured(3).toDouble();
            // The captions of the row stand outside the box; the value starts inside it.
            if (a < x0 - 0.5 || a >= x1)
                continue;
            EXPECT_LE(b, x1 + 0.5) << m.captured(5).toStdString();
            enLaCaja.insert(a, m.captured(5));
        }
        QString leido;
        for (const QString& w : enLaCaja)
            leido += (leido.isEmpty() ? "" : " ") + w;
        EXPECT_EQ(leido, c.valor.toHtmlEscaped());
    }
}
