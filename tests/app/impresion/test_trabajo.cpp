// The print run apart from windows: placements read back from the PDF it writes, page sizes,
// the run without a table, and files never left half-written.

#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/calibracion.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/modelo/papeles.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "shell/estado.h"
#include "utilidades.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// One name as found on the printed sheet: the page counts from 0 (a run with expected places
// ending on page 0 is checked for one page), while column and row count from 1 as in the format.
// The defaulted equality lets whole lists of places be compared with EXPECT_EQ.
struct Lugar {
    QString nombre;
    int pagina, columna, fila;
    bool operator==(const Lugar&) const = default;
};

// GoogleTest picks this overload up to print a Lugar in failure messages, as "Alfa@p0(3,1)",
// instead of raw bytes.
void PrintTo(const Lugar& l, std::ostream* os) {
    *os << l.nombre.toStdString() << "@p" << l.pagina << "(" << l.columna << "," << l.fila << ")";
}

// Where each name printed, by the label whose area holds the start of the word; and each word
// must start 4 mm right of its label's printed origin (the field's x).
QList<Lugar> LugaresImpresos(const QString& pdf, const FormatoEtiqueta& f,
                             const QStringList& nombres) {
    // The word boxes are compared directly with GeometriaEtiquetas::OrigenImpreso and with field
    // offsets such as 4, so they are read in the same millimetre units the geometry uses.
    const TextoPdf t = LeerTextoPdf(pdf);
    QList<Lugar> r;
    // Column and row are found from the printed origin of label 1, 1 and the printed step between
    // labels, not from the sheet margins, so a run that drew with the wrong gap lands a word in
    // the wrong label and the expected places fail.
    const QPointF o11 = GeometriaEtiquetas::OrigenImpreso(f, 1, 1);
    // The gap beside the width (SeparaVertical) spaces the columns and SepHorizontal spaces the
    // rows, as the Separaciones case and the 70 and 39 mm measures below also show.
    const double pasoX = f.AnchoEtiqueta + f.SeparaVertical;
    const double pasoY = f.AltoEtiqueta + f.SepHorizontal;
    for (const PalabraPdf& p : t.palabras) {
        // Only the record names count, so fixed text or other words on the label never add places.
        if (!nombres.contains(p.texto))
            continue;
        // Truncation picks the label whose area holds the word's start: with a 70 mm step and no
        // gap, a word 74 mm right of o11 gives int(74 / 70) + 1 = column 2.
        const int col = static_cast<int>((p.caja.left() - o11.x()) / pasoX) + 1;
        const int fila = static_cast<int>((p.caja.top() - o11.y()) / pasoY) + 1;
        const QPointF origen = GeometriaEtiquetas::OrigenImpreso(f, col, fila);
        // Having placed the word by area, its offset inside that label must match the name field:
        // 4 mm across within 0.6, and its top between 2.5 and 7 mm down, which catches a word
        // drawn in the right label but off its field.
        EXPECT_NEAR(p.caja.left() - origen.x(), 4.0, 0.6) << p.texto.toStdString();
        EXPECT_GT(p.caja.top() - origen.y(), 2.5) << p.texto.toStdString();
        EXPECT_LT(p.caja.top() - origen.y(), 7.0) << p.texto.toStdString();
        r << Lugar{p.texto, p.pagina, col, fila};
    }
    // Places are put in reading order (page, then row, then column) so the expected lists can be
    // written in the order labels are laid, whatever order the PDF gives its words in.
    std::sort(r.begin(), r.end(), [](const Lugar& a, const Lugar& b) {
        return std::tie(a.pagina, a.fila, a.columna) < std::tie(b.pagina, b.fila, b.columna);
    });
    return r;
}

// The page size pdfinfo reads (points; the PDF may hold it to the whole point).
void ExpectPagina(const QString& pdf, double ancho, double alto) {
    // The value after "Page size:" is split on spaces and taken as width, separator, height, so
    // fewer than three pieces means pdfinfo gave nothing usable, and the assertion prints the raw
    // value.
    const QStringList v = InfoPdf(pdf, "Page size:").split(' ');
    ASSERT_GE(v.size(), 3) << InfoPdf(pdf, "Page size:").toStdString();
    // A tolerance of 0.51 accepts 288.5 whether the PDF holds 288, 288.5 or 289 points.
    EXPECT_NEAR(v[0].toDouble(), ancho, 0.51);
    EXPECT_NEAR(v[2].toDouble(), alto, 0.51);
}

// One row of the placement table: the sheet's shape and gaps, the label the run starts at, the
// records and copies asked for, and where each printed name must be found.
struct CasoLugares {
    const char* nombre;
    int columnas, filas;
    double sepHorizontal, separaVertical;
    int columnaInicio, filaInicio;
    QStringList registros;
    int copias;
    QList<Lugar> esperado;
};

class Lugares : public ::testing::TestWithParam<CasoLugares> {};

// Each case builds its own base and format, so cases share nothing and can run in any order.
TEST_P(Lugares, LasEtiquetasCaenDondeDiceElRecorrido) {
    const CasoLugares& c = GetParam();
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Ncolumnas = c.columnas;
    f.NFilas = c.filas;
    f.SepHorizontal = c.sepHorizontal;
    f.SeparaVertical = c.separaVertical;
    // Margins of 5 and 8 mm keep the label grid away from the sheet edge, so the inverse mapping
    // in LugaresImpresos is measured from a printed origin that differs from 0, 0.
    f.MargenIzda = 5;
    f.MargenSup = 8;
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    AnadirCriadores(base.conexion, c.registros);
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = c.registros;
    p.copias = c.copias;
    p.columnaInicio = c.columnaInicio;
    p.filaInicio = c.filaInicio;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("lugares.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    // An empty expected list means no page; otherwise pages run up to the last expected place's
    // page, which counts from 0, so {"Beta", 1, ...} gives two pages.
    const int paginas = c.esperado.isEmpty() ? 0 : c.esperado.last().pagina + 1;
    EXPECT_EQ(PaginasPdf(pdf), paginas);
    EXPECT_EQ(LugaresImpresos(pdf, f, c.registros), c.esperado);
}

// The case name is used as the test's suffix, so failures read as
// Lugares.LasEtiquetasCaenDondeDiceElRecorrido/InicioColumna3 and so on. In InicioColumna3,
// starting at column 3 of 3 leaves one label on row 1, so the second record wraps to column 1, row
// 2.
INSTANTIATE_TEST_SUITE_P(
    Impresion, Lugares,
    ::testing::Values(
        // Start at column 3, row 1 of a 3 x 8 sheet, two labels.
        CasoLugares{"InicioColumna3",
                    3,
                    8,
                    0,
                    0,
                    3,
                    1,
                    {"Alfa", "Beta"},
                    1,
                    {{"Alfa", 0, 3, 1}, {"Beta", 0, 1, 2}}},
        // Two records x three labels on two columns: the place carries over between records.
        CasoLugares{"DosRegistrosTresCopias",
                    2,
                    8,
                    0,
                    0,
                    1,
                    1,
                    {"Alfa", "Beta"},
                    3,
                    {{"Alfa", 0, 1, 1},
                     {"Alfa", 0, 2, 1},
                     {"Alfa", 0, 1, 2},
                     {"Beta", 0, 2, 2},
                     {"Beta", 0, 1, 3},
                     {"Beta", 0, 2, 3}}},
        // After the last label of a sheet the next starts a new page at 1, 1.
        CasoLugares{"PaginaNuevaTrasLaUltima",
                    2,
                    2,
                    0,
                    0,
                    2,
                    2,
                    {"Alfa", "Beta"},
                    1,
                    {{"Alfa", 0, 2, 2}, {"Beta", 1, 1, 1}}},
        // Gaps 2 beside the width and 0 beside the height: printed rows 2 mm apart, columns
        // touching (the inverse mapping uses the printed steps, so a wrong step misplaces).
        CasoLugares{"Separaciones",
                    2,
                    3,
                    2,
                    0,
                    1,
                    1,
                    {"Alfa", "Beta", "Gama"},
                    1,
                    {{"Alfa", 0, 1, 1}, {"Beta", 0, 2, 1}, {"Gama", 0, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The same layout as the Separaciones case, measured in millimetres between the words rather than
// through label areas, so a step that is wrong but consistent with OrigenImpreso still fails here.
TEST(TrabajoEtiquetas, SeparacionesMedidasEnElPdf) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Ncolumnas = 2;
    f.SepHorizontal = 2;
    f.SeparaVertical = 0;
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    AnadirCriadores(base.conexion, {"Alfa", "Beta", "Gama"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa", "Beta", "Gama"};
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("gap.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    const auto a = texto.buscar("Alfa"), b = texto.buscar("Beta"), g = texto.buscar("Gama");
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    ASSERT_EQ(g.size(), 1);
    // Three columns of 70 mm labels with no gap beside the width: Alfa and Beta, in columns 1 and
    // 2, start exactly one label width apart.
    EXPECT_NEAR(b[0].caja.left() - a[0].caja.left(), 70.0, 0.05); // columns touch
    // Gama wraps to row 2, so it sits one label height (37) plus SepHorizontal (2) below Alfa.
    EXPECT_NEAR(g[0].caja.top() - a[0].caja.top(), 39.0, 0.05);   // rows 37 + 2 apart
    // The first label's origin: half of each gap in from the margins (here 1 mm down).
    EXPECT_NEAR(a[0].caja.left(), 4.0, 0.6);
}

// A format with no table prints one record whatever names the request carries: three names and two
// copies give a single record and two labels of fixed text.
TEST(TrabajoEtiquetas, SinTablaImprimeUnaVezLoQueSeaQueEsteMarcado) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(base.conexion).grabar(f, {TextoFijo("FIJO")});
    AnadirCriadores(base.conexion, {"Alfa", "Beta", "Gama"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa", "Beta", "Gama"};
    p.copias = 2;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_EQ(t.registros(), 1);
    const QString pdf = base.dir.filePath("sintabla.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    EXPECT_EQ(LeerTextoPdf(pdf).buscar("FIJO").size(), 2);
}

// Pure geometry, with no base: a custom paper (number 256) is sized from the format's own width
// and height, in inches for "P" and millimetres for "M".
TEST(TrabajoEtiquetas, PapelPersonalizadoEnPulgadasYMilimetros) {
    FormatoEtiqueta f = FormatoDePrueba();
    f.Papel = 256;
    f.UMedida = "P";
    f.AnchoPapel = 4;
    f.AltoHoja = 6;
    // Since a point is 20 twips, these 5770 x 8650 twips are the same page as the 288.5 x 432.5
    // points checked just below.
    EXPECT_EQ(TrabajoEtiquetas::TwipsPersonalizado(f), QSize(5770, 8650));
    EXPECT_NEAR(TrabajoEtiquetas::TamanoPagina(f).size(QPageSize::Point).width(), 288.5, 0.01);
    EXPECT_NEAR(TrabajoEtiquetas::TamanoPagina(f).size(QPageSize::Point).height(), 432.5, 0.01);
    f.UMedida = "M";
    f.AnchoPapel = 100;
    f.AltoHoja = 150;
    EXPECT_EQ(TrabajoEtiquetas::TwipsPersonalizado(f), QSize(5680, 8515));
    // Without both sizes, or an unknown paper number: A4.
    f.AltoHoja = 0;
    EXPECT_EQ(TrabajoEtiquetas::TamanoPagina(f).id(), QPageSize::A4);
    // A paper number the table does not know also falls back to A4 rather than failing.
    f.Papel = 31999;
    EXPECT_EQ(TrabajoEtiquetas::TamanoPagina(f).id(), QPageSize::A4);
    f.Papel = 1; // Letter in the old numbers
    EXPECT_EQ(TrabajoEtiquetas::TamanoPagina(f).id(), QPageSize::Letter);
}

// The custom 4 x 6 inch paper must reach the page size twice: in the PDF the run writes itself,
// and through a QPrinter prepared by PrepararImpresora.
TEST(TrabajoEtiquetas, ElPdfTieneElPapelDelFormato) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    f.Papel = 256;
    f.UMedida = "P";
    f.AnchoPapel = 4;
    f.AltoHoja = 6;
    f.Ncolumnas = 1;
    f.NFilas = 1;
    AlmacenEtiquetas(base.conexion).grabar(f, {TextoFijo("Hola")});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("4x6.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    ExpectPagina(pdf, 288.5, 432.5);
    // Through a printer set up the same way (full page, no margins).
    QPrinter pr(QPrinter::HighResolution);
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(base.dir.filePath("4x6-impresora.pdf"));
    TrabajoEtiquetas::PrepararImpresora(pr, f);
    // fullPage puts the painter's origin at the sheet's corner, so the text below lands 4 mm from
    // the paper edge and not 4 mm inside the printer's printable area.
    EXPECT_TRUE(pr.fullPage());
    ASSERT_TRUE(t.imprimir(pr).bien());
    ExpectPagina(base.dir.filePath("4x6-impresora.pdf"), 288.5, 432.5);
    const auto hola = LeerTextoPdf(base.dir.filePath("4x6-impresora.pdf")).buscar("Hola");
    ASSERT_EQ(hola.size(), 1);
    EXPECT_NEAR(hola[0].caja.left(), 4.0, 0.6); // from the sheet's edge, not a printable area
}

// 60 records at 24 labels a sheet (the test format is 3 x 8) make 3 pages, enough to cancel part
// way.
TEST(TrabajoEtiquetas, CanceladoOFallidoNoDejaNadaConElNombre) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    QStringList nombres;
    for (int i = 0; i < 60; ++i)
        nombres << QStringLiteral("Criador%1").arg(i);
    AnadirCriadores(base.conexion, nombres);
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = nombres;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    ASSERT_EQ(t.paginas(), 3);
    QDir carpeta(base.dir.filePath("salida"));
    ASSERT_TRUE(carpeta.mkpath("."));
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    // An older file of that name stays as it was.
    {
        QFile viejo(pdf);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("antes");
    }
    // The callback is asked before each page and returns whether to go on: it allows pages 0 and 1
    // and refuses page 2, so the run stops with 2 pages painted and reports itself cancelled.
    const ResultadoTirada r = t.escribirPdf(pdf, [](int pagina, int) { return pagina < 2; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.paginas, 2);
    QFile viejo(pdf);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    // The pre-existing file still holds its five bytes, so a cancelled run must not have opened
    // the target name for writing.
    EXPECT_EQ(viejo.readAll(), QByteArray("antes"));
    // The folder holds only the old file afterwards, so whatever the run wrote on the way was
    // removed when it stopped.
    EXPECT_EQ(carpeta.entryList(QDir::Files), QStringList{"etiquetas.pdf"}); // no temporary left
    // A folder that does not exist: a clear error and no file.
    const QString imposible = base.dir.filePath("no-existe/etiquetas.pdf");
    // The folder does not exist, so writing fails; the message must name the path so the user can
    // see which folder was wrong.
    const ResultadoTirada e = t.escribirPdf(imposible);
    EXPECT_FALSE(e.error.isEmpty());
    EXPECT_TRUE(e.error.contains("no-existe")) << e.error.toStdString();
    EXPECT_FALSE(QFile::exists(imposible));
    // A complete run replaces it.
    EXPECT_TRUE(t.escribirPdf(pdf).bien());
    EXPECT_EQ(PaginasPdf(pdf), 3);
}

// Names are matched to breeders without regard to case, Ñ included: "PEÑA" finds "peña". A name
// with no breeder is listed by ausentes() and skipped, and the other three still print.
TEST(TrabajoEtiquetas, CriadorBorradoTrasElegirloSeSeñalaYLosDemasSeImprimen) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    AnadirCriadores(base.conexion, {"Alfa", "Gama", "peña"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa", "Beta", "PEÑA", "Gama"}; // Beta was deleted; case as the list may show
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_EQ(t.ausentes(), QStringList{"Beta"});
    EXPECT_EQ(t.registros(), 3);
    const QString pdf = base.dir.filePath("borrado.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    EXPECT_EQ(texto.buscar("Alfa").size(), 1);
    EXPECT_EQ(texto.buscar("peña").size(), 1);
    EXPECT_EQ(texto.buscar("Gama").size(), 1);
}

// An EAN-13 barcode fed from the name field cannot encode letters, so each of the two records
// yields one entry in codigosNoValidos, in record order, while the PDF is still written and both
// names print.
TEST(TrabajoEtiquetas, CodigoDeBarrasQueNoSePuedeCodificarSeAvisaYElRestoSeImprime) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    PosicionObjeto ean;
    ean.tipo = ObjCodigoBarras;
    ean.nombre = "Nombre";
    ean.formatoBarras = 13; // EAN-13: digits only
    ean.origenBarras = OrigenCampo;
    ean.x = 4;
    ean.y = 12;
    ean.ancho = 50;
    ean.alto = 15;
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre(), ean});
    AnadirCriadores(base.conexion, {"Alfa", "Beta"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa", "Beta"};
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("ean.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    ASSERT_EQ(t.codigosNoValidos().size(), 2);
    EXPECT_TRUE(t.codigosNoValidos()[0].contains("Alfa"));
    const TextoPdf texto = LeerTextoPdf(pdf);
    EXPECT_EQ(texto.buscar("Alfa").size(), 1);
    EXPECT_EQ(texto.buscar("Beta").size(), 1);
}

// An image whose file is absent is skipped without an error and without an entry in
// codigosNoValidos, and the rest of the label prints.
TEST(TrabajoEtiquetas, ImagenQueFaltaNoImprimeNadaNiAvisa) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    PosicionObjeto img;
    img.tipo = ObjImagen;
    img.nombre = "no-esta.jpg";
    img.ancho = img.alto = 10;
    AlmacenEtiquetas(base.conexion).grabar(f, {img, TextoFijo("Hola")});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("img.pdf");
    const ResultadoTirada r = t.escribirPdf(pdf);
    EXPECT_TRUE(r.bien());
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(t.codigosNoValidos().isEmpty());
    EXPECT_EQ(LeerTextoPdf(pdf).buscar("Hola").size(), 1);
}

// A free-text request of 100 lines (L0 to L99) on a 37 mm label: the top lines print on each of
// the two copies and the last line never does.
TEST(TrabajoEtiquetas, TextoLibreDeCienLineasSeCortaEnLaEtiqueta) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.MargenSup = 2;
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    PedidoEtiquetas p = PedidoTextoLibre(f.Codigo, 100);
    p.copias = 2;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("libre.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    ASSERT_EQ(texto.buscar("L0").size(), 2);
    EXPECT_TRUE(texto.buscar("L99").isEmpty());
    // Every printed line stays inside its label (the sheet's margin is not the label's).
    for (const PalabraPdf& w : texto.palabras)
        EXPECT_LT(w.caja.bottom(), 2 + 37 + 0.5) << w.texto.toStdString();
}

// Zero columns, negative rows and a label larger than the sheet must not crash or divide by zero:
// the run settles on one label a sheet, so three copies make three pages.
TEST(TrabajoEtiquetas, FormatosImposiblesNoRompenNada) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    f.Ncolumnas = 0;
    f.NFilas = -3;
    f.AnchoEtiqueta = 500; // larger than the sheet
    f.AltoEtiqueta = 900;
    AlmacenEtiquetas(base.conexion).grabar(f, {TextoFijo("Hola")});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.copias = 3;
    // Column 7 does not exist on the sheet, so the run starts at the first label instead.
    p.columnaInicio = 7; // outside the sheet: the first label
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_EQ(t.paginas(), 3); // one label a sheet
    const QString pdf = base.dir.filePath("imposible.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    EXPECT_EQ(PaginasPdf(pdf), 3);
    // Only the first pages when asked (the preview of a long run).
    QPdfWriter w(base.dir.filePath("dos.pdf"));
    QPainter pintor(&w);
    // pintar takes a page limit as its last argument; with 2 it paints two of the three pages, as
    // the preview of a long run does.
    EXPECT_EQ(t.pintar(pintor, w, {}, 2).paginas, 2);
}

// 5000 breeders with 999 copies each is 4,995,000 labels; at 24 a sheet that is exactly 208,125
// pages, counted before anything is drawn.
TEST(TrabajoEtiquetas, NovecientasNoventaYNueveDeCincoMilCriadores) {
    BaseDePrueba base;
    AlmacenEtiquetas(base.conexion).grabar(FormatoDePrueba(), {CampoNombre()});
    QStringList nombres;
    for (int i = 0; i < 5000; ++i)
        nombres << QStringLiteral("Criador %1").arg(i, 4, 10, QLatin1Char('0'));
    // One transaction around the 5000 inserts keeps setup fast; the run only reads after the
    // commit.
    base.conexion.empezarTransaccion();
    AnadirCriadores(base.conexion, nombres);
    base.conexion.confirmar();
    PedidoEtiquetas p;
    p.codigo = "F38";
    p.nombres = nombres;
    p.copias = 999;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_EQ(t.registros(), 5000);
    EXPECT_EQ(t.tirada().etiquetas(), 4995000);
    EXPECT_EQ(t.paginas(), 208125); // 4,995,000 / 24, known before drawing
    // Any page is painted on demand: the last one holds the last breeder.
    const QString pdf = base.dir.filePath("ultima.pdf");
    {
        // An A4 writer with no margins and a painter scaled to millimetres gives dibujarPagina the
        // same sheet coordinates a full run uses.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF());
        QPainter pintor(&w);
        PintorEnMilimetros(pintor);
        // Only the last page is drawn. Breeder 4999 has labels 4,994,001 to 4,994,999 and the last
        // page holds labels 4,994,976 to 4,994,999, so all 24 of them are that breeder's.
        t.tirada().dibujarPagina(pintor, t.paginas() - 1);
    }
    EXPECT_EQ(LeerTextoPdf(pdf).buscar("4999").size(), 24); // a full last sheet
}

// With a 3 x 8 sheet, SiguienteEtiqueta returns the place after n labels starting at a column and
// row: 3 labels from (1,1) fill row 1 and leave (1,2); 4 from (2,1) fill (2,1), (3,1), (1,2),
// (2,2) and leave (3,2).
TEST(ModeloImpresion, SiguienteEtiquetaYHojasEmpezadas) {
    FormatoEtiqueta f = FormatoDePrueba(); // 3 x 8
    EXPECT_EQ(ModeloImpresion::SiguienteEtiqueta(f, 1, 1, 3), qMakePair(1, 2));
    EXPECT_EQ(ModeloImpresion::SiguienteEtiqueta(f, 2, 1, 4), qMakePair(3, 2));
    // The last label of a sheet is followed by a new sheet at 1, 1.
    EXPECT_EQ(ModeloImpresion::SiguienteEtiqueta(f, 3, 8, 1), qMakePair(1, 1)); // new sheet
    // Started sheets are kept by ModeloImpresion beyond a single call, so they are forgotten first
    // to keep earlier tests from leaking into this one; a code then answers with the place stored
    // by AnotarHoja.
    ModeloImpresion::OlvidarHojas();
    EXPECT_FALSE(ModeloImpresion::HojaEmpezada("F38"));
    ModeloImpresion::AnotarHoja("F38", {2, 5});
    EXPECT_EQ(*ModeloImpresion::HojaEmpezada("F38"), qMakePair(2, 5));
}

TEST(ModeloImpresion, FilasDeValoresYPapeles) {
    QList<PosicionObjeto> objetos{Variable("Lote"), TextoFijo("x"), Variable("Lote")};
    PosicionObjeto barras;
    barras.tipo = ObjCodigoBarras;
    barras.origenBarras = OrigenVariable;
    barras.nombre = "Codigo";
    objetos.insert(1, barras);
    // One value row per variable and per barcode fed from a variable, in object order: the
    // repeated "Lote" gives two rows and the fixed text none. The flag marks the barcode's row.
    const auto filas = ModeloImpresion::BuscaVariables(objetos);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0], (ModeloImpresion::FilaValor{"Lote", false}));
    EXPECT_EQ(filas[1], (ModeloImpresion::FilaValor{"Codigo", true}));
    EXPECT_EQ(filas[2], (ModeloImpresion::FilaValor{"Lote", false}));
    // FilasValores gives 8 rows for 3 variables and 11 for 11.
    EXPECT_EQ(ModeloImpresion::FilasValores(3), 8);
    EXPECT_EQ(ModeloImpresion::FilasValores(11), 11);
    const QStringList papeles =
        Papeles::Lista({QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)});
    // A paper entry is its number, ".- " and its name, with the number not padded; Nombre looks an
    // entry up by paper number, 256 is the custom paper and an unknown number gives an empty name.
    EXPECT_EQ(papeles.first(), "9.- A4"); // "##0": no padding
    EXPECT_TRUE(Papeles::Nombre(papeles, 1).startsWith("Letter"));
    EXPECT_EQ(Papeles::Nombre(papeles, 256), "Personalizado");
    EXPECT_EQ(Papeles::Nombre(papeles, 31999), "");
    // A format's row in the list has seven columns: the paper's name at 3, the sheet's columns by
    // rows at 4 and the code at 6.
    const QStringList fila = ModeloImpresion::FilaFormato(FormatoDePrueba(), papeles);
    EXPECT_EQ(fila.size(), 7);
    EXPECT_EQ(fila[3], "A4");
    EXPECT_EQ(fila[4], "3 x 8");
    EXPECT_EQ(fila[6], "F38");
}

} // namespace

// Global().RutaPrograma is shared by the whole program and is pointed at this test's folder before
// the run is made.
TEST(TrabajoEtiquetas, CalibracionSoloEnPdfSiSePideYContornos) {
    BaseDePrueba base;
    Global().RutaPrograma = base.dir.path();
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    AnadirCriadores(base.conexion, {"Alfa"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Alfa"};
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    // Writes a PDF under the given name and returns where "Alfa" starts, or (-100, -100) when it
    // is not found exactly once, so a missing word fails the distance checks instead of crashing.
    auto x = [&](const char* nombre) {
        const QString pdf = base.dir.filePath(nombre);
        EXPECT_TRUE(t.escribirPdf(pdf).bien());
        const auto a = LeerTextoPdf(pdf).buscar("Alfa");
        return a.size() == 1 ? a[0].caja.topLeft() : QPointF(-100, -100);
    };
    const QPointF sin = x("sin.pdf");
    CalibracionImpresora c;
    c.dx = 2.5;
    c.dy = -1;
    // A printer's calibration reaches a PDF file only when the user asked for it.
    t.ponerCalibracionPdf(c.para(true));
    EXPECT_NEAR(x("sin-pedir.pdf").x(), sin.x(), 0.01);
    c.enPdf = true;
    t.ponerCalibracionPdf(c.para(true));
    const QPointF con = x("con.pdf");
    // With enPdf set, the text moves by the calibration's dx of 2.5 and dy of -1 mm.
    EXPECT_NEAR(con.x() - sin.x(), 2.5, 0.05);
    EXPECT_NEAR(con.y() - sin.y(), -1, 0.05);

    // "Imprimir contornos": each label's outline is inked, the sheet between them is not.
    t.ponerCalibracionPdf({});
    t.ponerContornos(true);
    const QString pdf = base.dir.filePath("contornos.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    bool ok = false;
    // pdftoppm renders the page at 100 dpi in grey to c.png, where k = 100 / 25.4, about 3.94
    // pixels a millimetre, turns millimetres into pixels.
    Ejecutar("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", pdf, base.dir.filePath("c")},
             &ok);
    ASSERT_TRUE(ok);
    const QImage img(base.dir.filePath("c.png"));
    ASSERT_FALSE(img.isNull());
    const double k = 100 / 25.4;
    const QPointF o = GeometriaEtiquetas::OrigenImpreso(f, 1, 1);
    // The right edge of the first label, half way down: inked within a pixel or two.
    EXPECT_GT(Oscuros(img, QRect(int((o.x() + 70) * k) - 2, int((o.y() + 18) * k), 4, 4), 200), 0);
    // A patch inside the first label, away from both its outline and the name, must stay light, so
    // only outlines are inked.
    EXPECT_EQ(Oscuros(img, QRect(int((o.x() + 35) * k), int((o.y() + 30) * k), 8, 4), 200), 0);
}

// 2500 breeders chosen newest first through their rowids, then one deleted before the run is made.
TEST(TrabajoEtiquetas, CadaCriadorConSusDatosAunqueLaTiradaLosLeaPorBloques) {
    // A run holds its breeders' rows only and reads their data in blocks as it paints: pages that
    // straddle two blocks, and a page painted after a later one, still show each breeder's own
    // data, in the order chosen; a breeder deleted after being chosen is reported and skipped.
    BaseDePrueba base;
    AlmacenEtiquetas(base.conexion).grabar(FormatoDePrueba(), {CampoNombre()});
    QStringList nombres;
    for (int i = 0; i < 2500; ++i)
        nombres << QStringLiteral("Criador%1").arg(i, 4, 10, QLatin1Char('0'));
    base.conexion.empezarTransaccion();
    AnadirCriadores(base.conexion, nombres);
    base.conexion.confirmar();
    PedidoEtiquetas p;
    p.codigo = "F38";
    {
        // Reading rowid DESC makes the chosen order the reverse of insertion, so a run that fell
        // back to the table's own order would print the wrong breeders on each page.
        QSqlQuery q =
            base.conexion.ejecutar("SELECT rowid, Nombre FROM CRIADORES ORDER BY rowid DESC");
        while (q.next()) {
            p.filas << q.value(0).toLongLong();
            p.nombres << q.value(1).toString();
        }
    }
    base.conexion.ejecutar("DELETE FROM CRIADORES WHERE Nombre = 'Criador2000'");
    QStringList esperado = p.nombres;
    esperado.removeAll("Criador2000");
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_EQ(t.ausentes(), QStringList{"Criador2000"});
    ASSERT_EQ(t.registros(), 2499);
    // 2499 records at 24 a sheet: 104 full pages and a last page of 3.
    ASSERT_EQ(t.paginas(), 105); // 24 a sheet
    // Pages are painted out of order and page 41 twice, so each page must be drawn from its own
    // records whatever was painted before it.
    for (const int pagina : {41, 104, 0, 83, 41}) {
        const QString pdf = base.dir.filePath(QStringLiteral("p%1.pdf").arg(pagina));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF());
            QPainter pintor(&w);
            PintorEnMilimetros(pintor);
            t.tirada().dibujarPagina(pintor, pagina);
        }
        // The chosen order without the deleted breeder is what the pages follow, 24 records to a
        // page.
        const QStringList deLaPagina = esperado.mid(pagina * 24, 24);
        const TextoPdf texto = LeerTextoPdf(pdf);
        QStringList impresos;
        for (const PalabraPdf& palabra : texto.palabras)
            if (palabra.texto.startsWith("Criador"))
                impresos << palabra.texto;
        // Both lists are sorted because the PDF's word order need not follow label order; the
        // first record is checked apart, through nombreRegistro.
        impresos.sort();
        QStringList ordenados = deLaPagina;
        ordenados.sort();
        EXPECT_EQ(impresos, ordenados) << "página " << pagina;
        EXPECT_EQ(t.nombreRegistro(pagina * 24), deLaPagina.value(0)) << "página " << pagina;
    }
}
