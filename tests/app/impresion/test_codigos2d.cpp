// 2-D codes and numbered labels in a print run, read back from the PDF it writes: each page
// rendered by pdftoppm, each code decoded by ZXingReader (zxing-cpp-tools), a reader independent
// of the encoder, and the numbered texts read by pdftotext.

#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "utilidades.h"

#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

constexpr int Ppp = 300; // dots per inch of the rendered pages

bool hayLectores() {
    return !QStandardPaths::findExecutable("ZXingReader").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// Page pagina (from 1) of a PDF as a picture.
QImage Pagina(const QString& pdf, int pagina, const QString& carpeta) {
    const QString base = carpeta + QStringLiteral("/pagina%1").arg(pagina);
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(Ppp), "-png", "-singlefile", "-f",
                         QString::number(pagina), "-l", QString::number(pagina), pdf, base});
    p.waitForFinished(120000);
    return QImage(base + ".png");
}

// What ZXingReader reads in a part of a page given in mm: "Format: text" per symbol.
QStringList Leer(const QImage& pagina, const QRectF& mm, const QString& carpeta) {
    const double px = Ppp / 25.4;
    const QRect r(int(mm.left() * px), int(mm.top() * px), int(mm.width() * px),
                  int(mm.height() * px));
    const QString png = carpeta + "/trozo.png";
    pagina.copy(r).save(png);
    QProcess z;
    z.start("ZXingReader", {png});
    z.waitForFinished(60000);
    QStringList leidos;
    QString texto;
    for (const QString& l : QString::fromUtf8(z.readAllStandardOutput()).split('\n')) {
        if (l.startsWith("Text:"))
            texto = l.mid(l.indexOf('"') + 1).chopped(1);
        else if (l.startsWith("Format:"))
            leidos << l.mid(7).trimmed() + ": " + texto;
    }
    return leidos;
}

PosicionObjeto Codigo(int formato, int origen, const QString& nombre, QRectF r) {
    PosicionObjeto o;
    o.tipo = ObjCodigoBarras;
    o.formatoBarras = formato;
    o.origenBarras = origen;
    o.nombre = nombre;
    o.x = r.x();
    o.y = r.y();
    o.ancho = r.width();
    o.alto = r.height();
    return o;
}

} // namespace

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Every 2-D format from every source: a field, a fixed text, a variable and a template of fields
// in braces, with accents, "ñ" and "€" in the breeder's data.
TEST(Codigos2D, CadaFormatoDesdeCadaOrigenSeLeeEnElPdf) {
    if (!hayLectores())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) or pdftoppm is not installed";
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    const QRectF qr(2, 2, 20, 20), dm(24, 2, 20, 20), az(46, 2, 20, 20), pdf417(2, 23, 64, 13);
    struct Caso {
        int formato, origen;
        QString nombre;
    };
    const QList<Caso> casos{
        {22, OrigenCampo, "Nombre"},
        {23, OrigenTexto, "982000123456789"},
        {25, OrigenVariable, "Anilla"},
        {24, OrigenTexto, "{Nombre};{Ncriador};{Localidad}"},
        {22, OrigenTexto, "{Nombre};{Ncriador}"},
        {23, OrigenCampo, "Nombre"},
        {24, OrigenVariable, "Anilla"},
        {25, OrigenTexto, "{Nombre};{Ncriador}"},
    };
    AnadirCriadores(base.conexion, {QString::fromUtf8("Peña Ibáñez €")});
    base.conexion.ejecutar("UPDATE CRIADORES SET Localidad = ?", {QString::fromUtf8("Logroño")});
    const QString quien = QString::fromUtf8("Peña Ibáñez €");
    // Two formats: the four codes from the first four sources, then the other four.
    for (int mitad = 0; mitad < 2; ++mitad) {
        f.Codigo = QStringLiteral("Q%1").arg(mitad);
        const QList<QRectF> sitios{qr, dm, az, pdf417};
        QList<PosicionObjeto> objetos;
        for (int i = 0; i < 4; ++i) {
            const Caso& c = casos[mitad * 4 + i];
            objetos << Codigo(c.formato, c.origen, c.nombre, sitios[i]);
        }
        AlmacenEtiquetas(base.conexion).grabar(f, objetos);
        PedidoEtiquetas p;
        p.codigo = f.Codigo;
        p.nombres = {quien};
        p.variables = {QString::fromUtf8("ANILLA ñ 7")};
        TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
        EXPECT_EQ(t.avisos(), QStringList());
        const QString archivo = base.dir.filePath(f.Codigo + ".pdf");
        ASSERT_TRUE(t.escribirPdf(archivo).bien());
        const QImage pagina = Pagina(archivo, 1, base.dir.path());
        ASSERT_FALSE(pagina.isNull());
        const QPointF o = GeometriaEtiquetas::OrigenImpreso(f, 1, 1);
        auto leer = [&](const QRectF& r) {
            return Leer(pagina, r.translated(o).adjusted(-1, -1, 1, 1), base.dir.path());
        };
        if (mitad == 0) {
            EXPECT_EQ(leer(qr), QStringList{"QRCode: " + quien});
            EXPECT_EQ(leer(dm), QStringList{"DataMatrix: 982000123456789"});
            EXPECT_EQ(leer(az), QStringList{QString::fromUtf8("Aztec: ANILLA ñ 7")});
            EXPECT_EQ(leer(pdf417),
                      QStringList{"PDF417: " + quien + QString::fromUtf8(";N-1;Logroño")});
        } else {
            EXPECT_EQ(leer(qr), QStringList{"QRCode: " + quien + ";N-1"});
            EXPECT_EQ(leer(dm), QStringList{"DataMatrix: " + quien});
            // Here the PDF417 takes the square place and the Aztec the wide one.
            EXPECT_EQ(leer(az), QStringList{QString::fromUtf8("PDF417: ANILLA ñ 7")});
            EXPECT_EQ(leer(pdf417), QStringList{"Aztec: " + quien + ";N-1"});
        }
    }
}

// A numbered ring label: a QR and a text of the same variable, 10 labels from the fifth row, then
// "Continuar hoja" for 14 more across the page break: every label, copies counted, one number
// on, A-0098 ... A-0121 in sheet order.
TEST(Codigos2D, QrNumeradoTresPorOchoSigueConContinuarHoja) {
    if (!hayLectores())
        GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) or pdftoppm is not installed";
    BaseDePrueba base;
    const FormatoEtiqueta f = FormatoDePrueba();
    const QRectF qr(3, 3, 30, 30);
    AlmacenEtiquetas(base.conexion)
        .grabar(f, {Codigo(22, OrigenVariable, "Anilla", qr), Variable("Anilla", 36, 15)});
    AnadirCriadores(base.conexion, {"Alfa"});
    const auto numeracion = Numeracion::crear("A-0098", 1);
    ASSERT_TRUE(numeracion);

    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa"};
    p.variables = {"A-0098", "A-0098"};
    p.numeraciones = {{0, *numeracion}, {1, *numeracion}};
    p.copias = 10;
    p.columnaInicio = 1;
    p.filaInicio = 5;
    TrabajoEtiquetas primera(base.conexion, base.dir.path(), p);
    const QString pdf1 = base.dir.filePath("primera.pdf");
    ASSERT_TRUE(primera.escribirPdf(pdf1).bien());
    EXPECT_EQ(primera.siguienteNumero(), 10);

    // "Continuar hoja": where the sheet and the numbering were left.
    const auto [columna, fila] = ModeloImpresion::SiguienteEtiqueta(f, 1, 5, 10);
    p.columnaInicio = columna;
    p.filaInicio = fila;
    p.primerNumero = primera.siguienteNumero();
    p.copias = 14;
    TrabajoEtiquetas segunda(base.conexion, base.dir.path(), p);
    const QString pdf2 = base.dir.filePath("segunda.pdf");
    ASSERT_TRUE(segunda.escribirPdf(pdf2).bien());
    ASSERT_EQ(PaginasPdf(pdf2), 2);

    // Labels desde..hasta (from 0, in sheet order) of a page.
    QStringList leidos, textos;
    auto leerEtiquetas = [&](const QString& pdf, int pagina, int desde, int hasta) {
        const QImage img = Pagina(pdf, pagina, base.dir.path());
        ASSERT_FALSE(img.isNull());
        for (int i = desde; i < hasta; ++i) {
            const QPointF o = GeometriaEtiquetas::OrigenImpreso(f, i % 3 + 1, i / 3 + 1);
            const QStringList l =
                Leer(img, qr.translated(o).adjusted(-2, -2, 2, 2), base.dir.path());
            leidos << (l.size() == 1 ? l.front() : QStringLiteral("?%1").arg(l.join('|')));
        }
        for (const PalabraPdf& w : LeerTextoPdf(pdf).palabras)
            if (w.pagina == pagina - 1)
                textos << w.texto;
    };
    leerEtiquetas(pdf1, 1, 12, 22);
    leerEtiquetas(pdf2, 1, 22, 24);
    leerEtiquetas(pdf2, 2, 0, 12);
    QStringList esperado, esperadoTexto;
    for (int n = 98; n <= 121; ++n) {
        esperado << QStringLiteral("QRCode: A-%1").arg(n, 4, 10, QLatin1Char('0'));
        esperadoTexto << QStringLiteral("A-%1").arg(n, 4, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(leidos, esperado);
    // The texts: pdftotext gives each page's words top to bottom, left to right.
    EXPECT_EQ(textos, esperadoTexto);
}

// The numbering model's remembered place: "Continuar hoja" of the form takes it.
TEST(Codigos2D, NumeracionEmpezadaPorFormatoMientrasDuraElPrograma) {
    ModeloImpresion::OlvidarHojas();
    EXPECT_FALSE(ModeloImpresion::NumeracionEmpezada("F38"));
    ModeloImpresion::AnotarNumeracion("F38", 10);
    EXPECT_EQ(ModeloImpresion::NumeracionEmpezada("F38"), 10);
    EXPECT_FALSE(ModeloImpresion::NumeracionEmpezada("F39"));
    ModeloImpresion::OlvidarHojas();
    EXPECT_FALSE(ModeloImpresion::NumeracionEmpezada("F38"));
}

// The warnings before a numbered run look at its first and its last label: Code 128C takes an
// even count of digits, so "9" (first label) and "100" (last of 92) are both told.
TEST(Codigos2D, AvisosDeUnCodigoNumeradoEnLaPrimeraYLaUltimaEtiqueta) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(base.conexion)
        .grabar(f, {Codigo(8, OrigenVariable, "Anilla", QRectF(3, 3, 50, 15))});
    for (const auto& [inicio, copias, aviso] :
         {std::tuple{"9", 2, "«9»"}, std::tuple{"10", 91, "«100»"}, std::tuple{"10", 90, ""}}) {
        PedidoEtiquetas p;
        p.codigo = f.Codigo;
        p.variables = {inicio};
        p.numeraciones = {{0, *Numeracion::crear(inicio, 1)}};
        p.copias = copias;
        TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
        const QString avisos = t.avisos().join('\n');
        if (*aviso)
            EXPECT_TRUE(avisos.contains(QString::fromUtf8(aviso))) << avisos.toStdString();
        else
            EXPECT_EQ(avisos, "");
    }
}
