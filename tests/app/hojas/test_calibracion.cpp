/*
 * Tests printer calibration from end to end: settings saved and read back per printer name, values
 * brought into range by ajustada, and calibration applied to a QPainter so that a drawn label
 * shifts and scales. The calibration page is written to PDF and checked with the qpdf and
 * pdftotext tools. The last test also drives the CalibrarImpresora dialog by keyboard and confirms
 * that Aceptar stores values where leer finds them. Each test first points Global().RutaPrograma
 * at a new temporary folder.
 */
#include "labels/modelo/calibracion.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/ventanas/calibrarimpresora.h"
#include "perfilini.h"
#include "shell/estado.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Calibracion : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { Global().RutaPrograma = dir.path(); }
};

// The first inked column and row of an image (pixels).
QPoint PrimeraTinta(const QImage& img) {
    // Starts beyond the far corner and takes the smallest column and the smallest row holding a
    // pixel darker than mid-grey; the two may come from different pixels, and an image with no ink
    // returns its width and height.
    int x0 = img.width(), y0 = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
            }
    return {x0, y0};
}

} // namespace

TEST_F(Calibracion, SeGuardaPorImpresoraYSeAjustaASusLimites) {
    // A printer name with accents, brackets, a semicolon and an equals sign must survive as a key
    // through grabar and leer.
    const QString rara = QString::fromUtf8("Láser de María [2ª planta]; cola=1");
    CalibracionImpresora a;
    a.dx = 1.5;
    a.dy = -0.7;
    a.sx = 99.5;
    a.sy = 101;
    a.enPdf = true;
    ASSERT_TRUE(CalibracionImpresora::grabar(rara, a));
    CalibracionImpresora b;
    b.dx = -2;
    ASSERT_TRUE(CalibracionImpresora::grabar("Otra", b));
    EXPECT_EQ(CalibracionImpresora::leer(rara), a);
    EXPECT_EQ(CalibracionImpresora::leer("Otra").dx, -2);
    EXPECT_TRUE(CalibracionImpresora::leer("Ninguna").nula());

    struct Caso {
        double dx, sx, dxEsperado, sxEsperado;
    } casos[] = {{12, 90, 10, 95},
                 {-11, 110, -10, 105},
                 {1.26, 100, 1.3, 100},
                 {NAN, INFINITY, 0, 100},
                 {0.04, 95, 0, 95}};
    for (const Caso& c : casos) {
        CalibracionImpresora x;
        x.dx = c.dx;
        x.sx = c.sx;
        EXPECT_DOUBLE_EQ(x.ajustada().dx, c.dxEsperado) << c.dx;
        EXPECT_DOUBLE_EQ(x.ajustada().sx, c.sxEsperado) << c.sx;
    }
    // A settings file edited by hand with words in it reads as neutral values.
    PerfilIni::escribir(ArchivoIni(), "CALIBRACION", "Mano", "abc;2;xyz;300");
    // The semicolon-separated text is read in the order dx, dy, sx, sy: words read as 0 and 100, 2
    // stays, and 300 comes down to 105.
    const CalibracionImpresora m = CalibracionImpresora::leer("Mano");
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 2);
    EXPECT_EQ(m.sx, 100);
    EXPECT_EQ(m.sy, 105);
    // A PDF file gets the calibration only when asked.
    EXPECT_TRUE(b.para(true).nula());
    EXPECT_EQ(b.para(false).dx, -2);
    // a set enPdf and b did not, which is why only a keeps its values for a PDF.
    EXPECT_EQ(a.para(true).dx, 1.5);
}

TEST_F(Calibracion, DesplazaYEscalaLoQueSeImprime) {
    FormatoEtiqueta f;
    f.AnchoEtiqueta = 50;
    f.AltoEtiqueta = 30;
    PosicionObjeto caja;
    caja.tipo = ObjCuadro;
    caja.x = 10;
    caja.y = 10;
    caja.ancho = 20;
    caja.alto = 10;
    caja.anchoPluma = 1;
    DibujoEtiqueta d(f, {caja}, {});
    auto pintar = [&](const CalibracionImpresora& c) {
        // 2000 by 1200 pixels at 20000 dots per metre is 20 pixels per millimetre, a 100 by 60 mm
        // area, so dividing a pixel difference by 20 gives millimetres.
        QImage img(100 * 20, 60 * 20, QImage::Format_RGB32);
        img.setDotsPerMeterX(20000);
        img.setDotsPerMeterY(20000);
        img.fill(Qt::white);
        QPainter p(&img);
        PintorEnMilimetros(p);
        c.aplicar(p);
        d.dibujar(p, QPointF(0, 0), {});
        return PrimeraTinta(img);
    };
    const QPoint sin = pintar({});
    CalibracionImpresora c;
    c.dx = 1.5;
    c.dy = -1;
    const QPoint con = pintar(c);
    // A tolerance of 0.06 mm is just over one pixel, which is 0.05 mm.
    EXPECT_NEAR((con.x() - sin.x()) / 20.0, 1.5, 0.06);
    EXPECT_NEAR((con.y() - sin.y()) / 20.0, -1, 0.06);
    CalibracionImpresora e;
    e.sx = 105;
    const QPoint escalada = pintar(e);
    // Scaling is measured from the origin: the first ink's x distance from 0 grows by 1.05, not
    // its distance from the box.
    EXPECT_NEAR(escalada.x() / 20.0, sin.x() / 20.0 * 1.05, 0.06);
}

TEST_F(Calibracion, PaginaDeCalibracionYDialogo) {
    const QString pdf = dir.filePath("calibracion.pdf");
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins and the 210 by 297 mm A4 page given below, so the drawing covers the whole
        // sheet.
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        PintorEnMilimetros(p);
        DibujarPaginaCalibracion(p, QSizeF(210, 297));
    }
    QProcess q;
    // qpdf --check must exit with 0; each external tool gets up to 30 seconds.
    q.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(q.waitForFinished(30000));
    EXPECT_EQ(q.exitCode(), 0);
    QProcess t;
    t.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(t.waitForFinished(30000));
    const QString texto = QString::fromUtf8(t.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Página de calibración")));
    EXPECT_TRUE(texto.contains("(50, 50)"));
    EXPECT_TRUE(texto.contains("200"));

    // The dialog refuses words and out-of-range values, and stores what Aceptar confirms.
    CalibrarImpresora d("Impresora 1");
    d.show();
    QApplication::setActiveWindow(&d); // Tab moves on, as a person's would
    d.DesplazamientoX->setFocus();
    d.DesplazamientoX->selectAll();
    QTest::keyClicks(d.DesplazamientoX, "abc");
    QTest::keyClick(d.DesplazamientoX, Qt::Key_Tab);
    // Letters are refused: after Tab the box still reads 0.
    EXPECT_EQ(d.DesplazamientoX->value(), 0);
    d.DesplazamientoX->selectAll();
    QTest::keyClicks(d.DesplazamientoX, "25");
    QTest::keyClick(d.DesplazamientoX, Qt::Key_Tab);
    // 25 lies beyond the range the box accepts, so it holds at most 10.
    EXPECT_LE(d.DesplazamientoX->value(), 10);
    // A decimal comma, as every number of the program takes it.
    d.DesplazamientoX->setFocus();
    d.DesplazamientoX->selectAll();
    QTest::keyClicks(d.DesplazamientoX, "2,5");
    QTest::keyClick(d.DesplazamientoX, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(d.DesplazamientoX->value(), 2.5);
    d.DesplazamientoY->setValue(-1.2);
    // Clicking Ok stores the values; leer then finds them under the dialog's printer name.
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(CalibracionImpresora::leer("Impresora 1").dy, -1.2);
    EXPECT_EQ(CalibracionImpresora::leer("Impresora 1").dx, 2.5);
}
