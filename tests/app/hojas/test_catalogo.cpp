/*
 * Tests the sheet catalogue. CatalogoHojas turns length strings and a templates text into
 * HojaComercial entries, each either usable or carrying a reason. A usable sheet is applied to a
 * FormatoEtiqueta and one page is printed to PDF; pdftotext then reads back the word positions to
 * check that labels fall at the sheet's offsets and pitches. The installed catalogue folder is
 * compared, template by template, with what xmllint reads from the same files. The
 * HojasComerciales dialog is driven from the keyboard to filter and choose.
 */
#include "labels/modelo/catalogohojas.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/ventanas/hojascomerciales.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Paper sizes in millimetres by name, given to leerTexto so that size="A4" or size="US-Letter"
// becomes a sheet size; Apli 1234, whose size is "Other", takes its width and height attributes
// instead (100x150).
const QMap<QString, QSizeF> Papeles{{"A4", {210, 297}}, {"US-Letter", {215.9, 279.4}}};

// Three real sheets (their geometry as the label templates give it) and the cases a catalogue
// must survive.
const char* Plantillas = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Zweckform" part="3474" size="A4" _description="Address Labels">
    <Label-rectangle id="0" width="70mm" height="37mm" round="0">
      <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="7160" size="A4" _description="Address labels">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="2mm">
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="L7160" equiv="7160"/>
  <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Apli" part="1234" size="Other" width="100mm" height="150mm" _description="Puntos">
    <Label-rectangle id="0" width="72pt" height="1cm">
      <Layout nx="1" ny="2" x0="6pc" y0="0" dx="0" dy="1.5cm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="R1" size="A4" _description="Round">
    <Label-round id="0" radius="20mm"><Layout nx="4" ny="5" x0="5mm" y0="5mm" dx="50mm" dy="50mm"/></Label-round>
  </Template>
  <Template brand="Avery" part="CD1" size="A4" _description="CD">
    <Label-cd id="0" radius="58mm" hole="20mm"><Layout nx="1" ny="2" x0="5mm" y0="5mm" dx="0" dy="130mm"/></Label-cd>
  </Template>
  <Template brand="Herma" part="DOS" size="A4" _description="Two layouts">
    <Label-rectangle id="0" width="50mm" height="20mm">
      <Layout nx="2" ny="5" x0="5mm" y0="5mm" dx="55mm" dy="25mm"/>
      <Layout nx="1" ny="5" x0="120mm" y0="5mm" dx="0" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Herma" part="CERO" size="A4" _description="No labels">
  </Template>
  <Template brand="Herma" part="MAL" size="A4" _description="Bad size">
    <Label-rectangle id="0" width="ancho" height="20mm"><Layout nx="2" ny="5" x0="5mm" y0="5mm" dx="55mm" dy="25mm"/></Label-rectangle>
  </Template>
  <Template brand="Avery" part="8165" size="US-Letter" _description="Full Sheet Labels">
    <Label-rectangle id="0" width="8.5in" height="11.in" round="0">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="" dy="1.in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="5165" equiv="8165"/>
  <Template brand="Tiny" part="E1" size="A4" _description="Rectangular labels">
    <Label-rectangle id="0" width="50mm" height="20mm" round="3.93e-16pt">
      <Layout nx="1" ny="3" x0="5mm" y0="5mm" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="CD2" size="A4" _description="CD/DVD labels">
    <Label-cd id="0" radius="58mm" hole="20mm"><Layout nx="1" ny="1" x0="5mm" y0="5mm"/></Label-cd>
  </Template>
  <Template brand="Herma" part="ENORME" size="A4" _description="Huge">
    <Label-rectangle id="0" width="1e400mm" height="20mm"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
  <Template brand="Herma" part="HUERFANA" equiv="NO-EXISTE"/>
  <Template brand="Herma" part="TRUNCADA" size="A4" _description="Cut">
    <Label-rectangle id="0" width="50mm" height="20mm">
      <Layout nx="2" ny=)";

// Linear search by nombre(). An unknown name yields a value-initialised sheet, so a missing entry
// fails the later expectations on its fields instead of stopping the test.
HojaComercial Buscar(const QList<HojaComercial>& v, const QString& nombre) {
    for (const HojaComercial& h : v)
        if (h.nombre() == nombre)
            return h;
    return {};
}

} // namespace

TEST(CatalogoHojas, LeePlantillasYMarcaLasQueNoSirven) {
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("70mm"), 70);
    // Inches times 25.4: 2.5 × 25.4 = 63.5 mm.
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("2.5in"), 63.5);
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("1cm"), 10);
    // A bare number counts as points: 72 pt is one inch, 25.4 mm.
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("72"), 25.4);
    // A pica is 12 points: 6pc = 72 pt = 25.4 mm.
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("6pc"), 25.4);
    // Text that is not a number gives -1; Herma MAL below carries it as its reason.
    EXPECT_EQ(CatalogoHojas::Longitud("ancho"), -1);
    // Every form the installed templates use: a trailing point, exponents, empty (0).
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("11.in"), 279.4);
    // "1.in" reads as 1 inch = 25.4 mm, and ".5in" as 0.5 × 25.4 = 12.7 mm.
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("1.in"), 25.4);
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud(".5in"), 12.7);
    EXPECT_NEAR(CatalogoHojas::Longitud("3.93e-16pt"), 0, 1e-12);
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud("1E1mm"), 10);
    EXPECT_DOUBLE_EQ(CatalogoHojas::Longitud(""), 0);
    // A huge length is a fault, never infinity.
    EXPECT_EQ(CatalogoHojas::Longitud("1e400mm"), -1);
    // 2e6in is finite (5.08e7 mm) and still gives -1, so very large lengths are refused, not only
    // those that overflow a double.
    EXPECT_EQ(CatalogoHojas::Longitud("2e6in"), -1);

    // Parsing stops at the template cut short at the end of Plantillas; the sixteen before it are
    // all returned.
    const QList<HojaComercial> v = CatalogoHojas::leerTexto(Plantillas, Papeles);
    QStringList nombres;
    for (const HojaComercial& h : v)
        nombres << h.nombre();
    // Only the template cut short by the end of the file is left out; every other one is listed,
    // usable or with its reason.
    EXPECT_EQ(nombres, (QStringList{"Zweckform 3474", "Avery 7160", "Avery L7160", "Avery 5160",
                                    "Apli 1234", "Avery R1", "Avery CD1", "Herma DOS", "Herma CERO",
                                    "Herma MAL", "Avery 8165", "Avery 5165", "Tiny E1", "Avery CD2",
                                    "Herma ENORME", "Herma HUERFANA"}));
    // Missing or empty pitches are 0, as gLabels reads them.
    for (const char* n : {"Avery 8165", "Avery 5165"}) {
        // Avery 8165 has dx="" and height "11.in" (279.4 mm); Avery 5165 is only an equiv of it
        // and must come out with the same values.
        const HojaComercial h = Buscar(v, n);
        EXPECT_TRUE(h.utilizable) << n << ": " << h.motivo.toStdString();
        EXPECT_DOUBLE_EQ(h.alto, 279.4) << n;
        EXPECT_EQ(h.dx, 0) << n;
    }
    EXPECT_TRUE(Buscar(v, "Tiny E1").utilizable) << Buscar(v, "Tiny E1").motivo.toStdString();
    EXPECT_DOUBLE_EQ(Buscar(v, "Tiny E1").dy, 25);
    // L7160 has no geometry of its own; it takes 7160's layout through equiv: 3 columns, 7 rows,
    // 66 mm pitch.
    const HojaComercial l7160 = Buscar(v, "Avery L7160");
    EXPECT_EQ(l7160.columnas, 3);
    EXPECT_EQ(l7160.filas, 7);
    EXPECT_DOUBLE_EQ(l7160.dx, 66);
    EXPECT_TRUE(l7160.utilizable);
    // Every unit at once: width 72pt → 25.4, height 1cm → 10, x0 6pc → 25.4, and the sheet from
    // its own attributes.
    const HojaComercial apli = Buscar(v, "Apli 1234");
    EXPECT_DOUBLE_EQ(apli.ancho, 25.4);
    EXPECT_DOUBLE_EQ(apli.alto, 10);
    EXPECT_DOUBLE_EQ(apli.x0, 25.4);
    EXPECT_EQ(apli.hoja, QSizeF(100, 150));
    // Each reason is matched as a substring, so the full text may say more; for ENORME the
    // offending value is not checked.
    const QList<QPair<const char*, const char*>> motivos{
        {"Avery R1", "etiqueta redonda"},
        {"Avery CD1", "etiqueta de CD"},
        {"Avery CD2", "etiqueta de CD"},
        {"Herma DOS", "varias disposiciones"},
        {"Herma CERO", "ninguna etiqueta"},
        {"Herma MAL", "medida no válida en width: «ancho»"},
        {"Herma ENORME", "medida no válida en width"},
        {"Herma HUERFANA", "equivale a «NO-EXISTE»"}};
    for (const auto& [n, motivo] : motivos) {
        EXPECT_FALSE(Buscar(v, n).utilizable) << n;
        EXPECT_TRUE(Buscar(v, n).motivo.contains(QString::fromUtf8(motivo)))
            << n << ": " << Buscar(v, n).motivo.toStdString();
    }
    // Descriptions in Spanish; maker and part as they are.
    EXPECT_EQ(Buscar(v, "Zweckform 3474").descripcion, QString::fromUtf8("Etiquetas de dirección"));
    EXPECT_EQ(Buscar(v, "Avery 8165").descripcion, QString::fromUtf8("Etiquetas de hoja completa"));
    EXPECT_EQ(CatalogoHojas::Descripcion("Jar labels, candle labels"),
              QString::fromUtf8("Etiquetas para tarros, etiquetas para velas"));
    EXPECT_EQ(CatalogoHojas::Descripcion("Puntos"), "Puntos");
    // Searching by code, size or maker, without case or blanks.
    EXPECT_TRUE(Buscar(v, "Zweckform 3474").coincide("3474"));
    // "70x37" matches the 70 mm by 37 mm labels of 3474; 5160's labels are 66.675 by 25.4 mm, so
    // it does not match.
    EXPECT_TRUE(Buscar(v, "Zweckform 3474").coincide("70x37"));
    EXPECT_TRUE(Buscar(v, "Apli 1234").coincide("APLI"));
    EXPECT_FALSE(Buscar(v, "Avery 5160").coincide("70x37"));
}

TEST(CatalogoHojas, LasEtiquetasCaenDondeLaHojaLasTiene) {
    const QList<HojaComercial> v = CatalogoHojas::leerTexto(Plantillas, Papeles);
    for (const char* nombre : {"Zweckform 3474", "Avery L7160", "Avery 5160"}) {
        SCOPED_TRACE(nombre);
        const HojaComercial h = Buscar(v, nombre);
        // The sheet's geometry is applied over a default-constructed format.
        FormatoEtiqueta f = h.aplicar(FormatoEtiqueta{});
        EXPECT_EQ(f.Ncolumnas, h.columnas);
        // A4 is Windows paper 9 and US Letter 1.
        EXPECT_EQ(f.Papel, h.papel == "A4" ? 9 : 1);
        // Print every label of a sheet with a text at its corner, then read the words back.
        PosicionObjeto t;
        t.tipo = ObjTexto;
        t.nombre = "X";
        t.fuente = "Arial";
        t.tamano = 10;
        DibujoEtiqueta d(f, {t}, {});
        TiradaEtiquetas tirada(d, 1, h.columnas * h.filas, 1, 1, {});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("hoja.pdf");
        {
            // Writer and painter live in this block so that both are destroyed, and the PDF
            // finished, before pdftotext reads the file. The page is the sheet's size with no
            // margins, so PDF coordinates start at the sheet's corner.
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(h.hoja, QPageSize::Millimeter));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(1200);
            QPainter p(&w);
            PintorEnMilimetros(p);
            tirada.dibujarPagina(p, 0);
        }
        QProcess pt;
        // With -bbox, pdftotext prints each word's box in points to standard output.
        pt.start("pdftotext", {"-bbox", pdf, "-"});
        ASSERT_TRUE(pt.waitForFinished(30000));
        const QString html = QString::fromUtf8(pt.readAllStandardOutput());
        QList<QPointF> esquinas;
        QRegularExpression re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"");
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // Points to millimetres: 72 pt × 25.4 / 72 = 25.4 mm.
            esquinas << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * (25.4 / 72);
        }
        // One word per label, since each label prints the single text object.
        ASSERT_EQ(esquinas.size(), h.columnas * h.filas);
        // Each word starts at its label's corner, wherever the sheet has it; the text's top stands
        // the same small distance below it on every label.
        std::sort(esquinas.begin(), esquinas.end(), [](QPointF a, QPointF b) {
            // Words whose y differs by more than 1 mm are in different rows; within a row they go
            // left to right. This gives row-major order, index fila * columnas + col.
            return std::abs(a.y() - b.y()) > 1 ? a.y() < b.y() : a.x() < b.x();
        });
        // Offset of the text's top below the label's top, measured on the first label and then
        // subtracted from every label at the row check.
        const double arriba = esquinas[0].y() - h.y0;
        EXPECT_GE(arriba, -0.5);
        EXPECT_LE(arriba, 1.5);
        for (int fila = 0; fila < h.filas; ++fila)
            for (int col = 0; col < h.columnas; ++col) {
                const QPointF e = esquinas[fila * h.columnas + col];
                // For Avery 5160, column 2 should start at 4.7625 + 2 × 69.85 = 144.4625 mm,
                // within 0.1 mm.
                EXPECT_NEAR(e.x(), h.x0 + col * h.dx, 0.1) << fila << "," << col;
                EXPECT_NEAR(e.y() - arriba, h.y0 + fila * h.dy, 0.1) << fila << "," << col;
            }
    }
}

// The whole installed catalogue (glabels-data): every template its files hold, as xmllint
// reads them, is listed, usable or with its reason; the sheets that were once lost among them
// are usable.
TEST(CatalogoHojas, TodoElCatalogoInstaladoSeLista) {
    // Folder of the installed templates; its *-templates.xml files are read by both xmllint and
    // leerCarpeta.
    const QString carpeta = CatalogoHojas::carpetaSistema();
    const QStringList archivos =
        QDir(carpeta).entryList({"*-templates.xml"}, QDir::Files, QDir::Name);
    // Fewer than eleven template files is taken as glabels-data not being installed.
    ASSERT_GT(archivos.size(), 10) << "glabels-data is not installed in " << carpeta.toStdString();
    QStringList esperadas;
    for (const QString& a : archivos) {
        const QString ruta = QDir(carpeta).filePath(a);
        // Runs xmllint with an XPath on local-name(), so namespaced files match too, and collects
        // every value of one Template attribute from its name="value" output.
        auto atributo = [&](const char* nombre) {
            QProcess x;
            x.start("xmllint",
                    {"--xpath", QString("//*[local-name()='Template']/@%1").arg(nombre), ruta});
            EXPECT_TRUE(x.waitForFinished(30000));
            QStringList r;
            QRegularExpression re(QString("%1=\"([^\"]*)\"").arg(nombre));
            for (auto it = re.globalMatch(QString::fromUtf8(x.readAllStandardOutput()));
                 it.hasNext();)
                r << it.next().captured(1);
            return r;
        };
        const QStringList marcas = atributo("brand"), partes = atributo("part");
        // Brand and part lists are paired by index, so they must have the same length in each
        // file.
        ASSERT_EQ(marcas.size(), partes.size()) << a.toStdString();
        for (int i = 0; i < marcas.size(); ++i)
            esperadas << marcas[i] + " " + partes[i];
    }
    ASSERT_GT(esperadas.size(), 1000);
    const QList<HojaComercial> v = CatalogoHojas::leerCarpeta(carpeta);
    QStringList listadas;
    int utilizables = 0;
    for (const HojaComercial& h : v) {
        listadas << h.nombre();
        if (h.utilizable)
            ++utilizables;
        else
            EXPECT_FALSE(h.motivo.isEmpty()) << h.nombre().toStdString();
    }
    QStringList faltan;
    for (const QString& n : esperadas)
        if (!listadas.contains(n))
            faltan << n;
    EXPECT_TRUE(faltan.isEmpty()) << faltan.size() << ": " << faltan.join(", ").toStdString();
    // Counts must be equal as well, so the catalogue lists nothing beyond what xmllint finds.
    EXPECT_EQ(v.size(), esperadas.size());
    EXPECT_GT(utilizables, 1000);
    for (const char* n : {"Avery 8165", "Avery 5165", "Avery 8255", "Avery 8665", "Avery 3114",
                          "Zweckform 3490", "Worldlabel WL-175", "SheetLabels SL573"}) {
        const HojaComercial h = Buscar(v, n);
        EXPECT_EQ(h.nombre(), n);
        EXPECT_TRUE(h.utilizable) << n << ": " << h.motivo.toStdString();
    }
}

TEST(HojasComerciales, FiltrarYElegirConElTeclado) {
    const QList<HojaComercial> v = CatalogoHojas::leerTexto(Plantillas, Papeles);
    HojasComerciales d(v);
    d.show();
    EXPECT_EQ(d.visibles(), v.size());
    // Typed with blanks and a capital X, the filter still leaves only Zweckform 3474.
    QTest::keyClicks(d.Buscar, "70 X 37");
    EXPECT_EQ(d.visibles(), 1);
    // Return on the search box chooses the one row still visible.
    QTest::keyClick(d.Buscar, Qt::Key_Return);
    ASSERT_TRUE(d.elegida());
    EXPECT_EQ(d.elegida()->nombre(), "Zweckform 3474");
    // A sheet that cannot be used cannot be chosen.
    HojasComerciales e(v);
    e.show();
    QTest::keyClicks(e.Buscar, "CD1");
    EXPECT_EQ(e.visibles(), 1);
    QTest::keyClick(e.Buscar, Qt::Key_Return);
    // CD1 is visible but unusable, so Return chooses nothing.
    EXPECT_FALSE(e.elegida());
}
