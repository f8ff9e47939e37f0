// The label run from the command line: the program itself, without a window.

#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/lineaetiquetas.h"
#include "utilidades.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Trimming first drops the trailing newline, so the last element is the last line that has text;
// an empty standard error gives an empty string, which then fails the "EnvioQVR: " prefix check.
QString UltimaLinea(const QString& s) {
    const QStringList l = s.trimmed().split('\n');
    return l.isEmpty() ? QString() : l.last();
}

// One hundred breeders on format F38, whose sheet holds 24 labels, must fill five pages in name
// order, each name printed once.
TEST(LineaDeOrdenes, CienCriadoresEnUnPdfConCadaNombreEnSuPagina) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    QStringList nombres;
    // Zero-padded to three digits (Criador000 to Criador099), so every name has the same length
    // and sorts in numeric order.
    for (int i = 0; i < 100; ++i)
        nombres << QStringLiteral("Criador%1").arg(i, 3, 10, QLatin1Char('0'));
    AnadirCriadores(base.conexion, nombres);
    const QString pdf = base.dir.filePath("cien.pdf");
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--todos", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    // The program reports progress per page on standard error; the last report must name page 5 of
    // 5.
    EXPECT_TRUE(s.errores.contains(QString::fromUtf8("página 5 de 5"))) << s.errores.toStdString();
    // 100 labels at 24 a sheet is 4 full sheets plus 4 labels, so 5 pages.
    ASSERT_EQ(PaginasPdf(pdf), 5); // 100 labels, 24 a sheet
    const TextoPdf t = LeerTextoPdf(pdf);
    for (int i = 0; i < 100; ++i) {
        const auto w = t.buscar(nombres[i]);
        ASSERT_EQ(w.size(), 1) << nombres[i].toStdString();
        // Pages are counted from zero: Criador050 has i = 50, and 50 / 24 = 2, the third page.
        EXPECT_EQ(w[0].pagina, i / 24) << nombres[i].toStdString();
    }
    bool ok = false;
    // qpdf --check validates the PDF's structure; Ejecutar reports the run's outcome through ok.
    Ejecutar("qpdf", {"--check", pdf}, &ok);
    EXPECT_TRUE(ok);
}

TEST(LineaDeOrdenes, NombresInicioCopiasYVariables) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre(), Variable("Lote", 4, 20)});
    AnadirCriadores(base.conexion, {"Ana", "Bea", "Carmen"});
    const QString pdf = base.dir.filePath("tres.pdf");
    // Three breeders from label 5 (column 2, row 2) of a half-used sheet.
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(),
                 {"--etiquetas", "F38", "--nombre", "Carmen", "--nombre", "Ana", "--nombre", "Bea",
                  "--inicio", "2,2", "--copias", "2", "--variable", "Lote=L-77", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const TextoPdf t = LeerTextoPdf(pdf);
    // --copias 2 prints each of the three breeders twice.
    ASSERT_EQ(t.buscar("Carmen").size(), 2);
    // The Lote variable is on every label: 3 breeders times 2 copies gives 6.
    EXPECT_EQ(t.buscar("L-77").size(), 6);
    // Carmen first, at column 2, row 2: 70 mm in and 37 mm down, plus the field's 4 mm.
    EXPECT_NEAR(t.buscar("Carmen")[0].caja.left(), 74, 0.6);
    // Comparing with the Lote text on the same label cancels the label's own position, leaving
    // only the two fields' offsets: 3 mm minus 20 mm.
    EXPECT_NEAR(t.buscar("Carmen")[0].caja.top() - t.buscar("L-77")[0].caja.top(), 3 - 20, 0.6);
    // Row 2 starts 37 mm down; the name must fall inside that label's top 8 mm.
    EXPECT_GT(t.buscar("Carmen")[0].caja.top(), 37);
    EXPECT_LT(t.buscar("Carmen")[0].caja.top(), 37 + 8);
}

// --numerar: one number more on every label, copies and breeders counted, prefix and width kept;
// a start without digits is refused before anything is written.
TEST(LineaDeOrdenes, NumerarUnaVariable) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre(), Variable("Anilla", 4, 20)});
    AnadirCriadores(base.conexion, {"Ana", "Bea"});
    const QString pdf = base.dir.filePath("anillas.pdf");
    // Two breeders, three copies each, so six labels to number from R-0998 in steps of 2.
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--nombre", "Ana", "--nombre", "Bea",
                                   "--copias", "3", "--numerar", "Anilla=R-0998,2", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    QStringList numeros;
    for (const PalabraPdf& w : LeerTextoPdf(pdf).palabras)
        if (w.texto.startsWith("R-"))
            numeros << w.texto;
    // The number keeps its prefix and its four-digit width as it passes 999, and rises across
    // copies as well as breeders.
    EXPECT_EQ(numeros, (QStringList{"R-0998", "R-1000", "R-1002", "R-1004", "R-1006", "R-1008"}));

    const QString otro = base.dir.filePath("mal.pdf");
    const SalidaPrograma mal =
        EnvioQVR(base.dir.path(),
                 {"--etiquetas", "F38", "--todos", "--numerar", "Anilla=ANILLA", "--pdf", otro});
    // A start value with no digits is an options error, raised before any output file is created.
    EXPECT_EQ(mal.codigo, SalidaEtiquetas::Opciones);
    EXPECT_TRUE(mal.errores.contains(QString::fromUtf8("no tiene ninguna cifra")))
        << mal.errores.toStdString();
    EXPECT_FALSE(QFile::exists(otro));
    // This format only has the variable Anilla, so numbering Lote is reported as a missing
    // variable, not as an options error.
    const SalidaPrograma ajena = EnvioQVR(
        base.dir.path(), {"--etiquetas", "F38", "--todos", "--numerar", "Lote=L-1", "--pdf", otro});
    EXPECT_EQ(ajena.codigo, SalidaEtiquetas::FaltaVariable) << ajena.errores.toStdString();
}

// One failing command line: nombre becomes the test's name, codigo is the exit code expected and
// mensaje a text that the last line of standard error must contain.
struct CasoFallo {
    const char* nombre;
    QStringList argumentos; // "@" stands for the scratch folder
    int codigo;
    const char* mensaje;
};

class FallosDeLinea : public ::testing::TestWithParam<CasoFallo> {};

// Every case starts from a fresh base with F38, its Lote variable and one breeder, so only the
// arguments differ.
TEST_P(FallosDeLinea, UnaLineaEnEspanolYNingunFichero) {
    const CasoFallo& c = GetParam();
    BaseDePrueba base;
    AlmacenEtiquetas(base.conexion)
        .grabar(FormatoDePrueba(), {CampoNombre(), Variable("Lote", 4, 20)});
    AnadirCriadores(base.conexion, {"Ana"});
    QStringList args;
    // The loop copies each argument, so replace rewrites the copy and leaves the shared parameter
    // list untouched.
    for (QString a : c.argumentos)
        args << a.replace("@", base.dir.path());
    const SalidaPrograma s = EnvioQVR(base.dir.path(), args);
    EXPECT_EQ(s.codigo, c.codigo) << s.errores.toStdString();
    // However the command fails, the last line of standard error carries the program's prefix.
    EXPECT_TRUE(UltimaLinea(s.errores).startsWith("EnvioQVR: ")) << s.errores.toStdString();
    EXPECT_TRUE(UltimaLinea(s.errores).contains(QString::fromUtf8(c.mensaje)))
        << s.errores.toStdString();
    // x.pdf is the only output path the cases name, so its absence shows that no case wrote
    // anything.
    EXPECT_FALSE(QFile::exists(base.dir.filePath("x.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Impresion, FallosDeLinea,
    ::testing::Values(
        CasoFallo{"FormatoDesconocido",
                  {"--etiquetas", "NO", "--todos", "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::FormatoDesconocido,
                  "no existe el formato de etiqueta «NO»"},
        CasoFallo{
            "CriadorDesconocido",
            {"--etiquetas", "F38", "--nombre", "Zoe", "--variable", "Lote=1", "--pdf", "@/x.pdf"},
            SalidaEtiquetas::CriadorDesconocido,
            "no existe el criador «Zoe»"},
        CasoFallo{"ImpresoraDesconocida",
                  {"--etiquetas", "F38", "--todos", "--impresora", "no-hay-tal"},
                  SalidaEtiquetas::ImpresoraDesconocida,
                  "no existe la impresora «no-hay-tal»"},
        CasoFallo{"FaltaVariable",
                  {"--etiquetas", "F38", "--todos", "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::FaltaVariable,
                  "falta el valor de la variable «Lote»"},
        CasoFallo{
            "SalidaImposible",
            {"--etiquetas", "F38", "--todos", "--variable", "Lote=1", "--pdf", "@/no-existe/x.pdf"},
            SalidaEtiquetas::Salida,
            "No se puede escribir el fichero"},
        CasoFallo{
            "CarpetaQueNoExiste",
            {"--etiquetas", "F38", "--todos", "--variable", "Lote=1", "--pdf", "@/no-existe/x.pdf"},
            SalidaEtiquetas::Salida,
            "no existe la carpeta"},
        CasoFallo{"SalidaEsUnaCarpeta",
                  {"--etiquetas", "F38", "--todos", "--variable", "Lote=1", "--pdf", "@"},
                  SalidaEtiquetas::Salida,
                  "es una carpeta, no un fichero"},
        CasoFallo{"CopiasFuera",
                  {"--etiquetas", "F38", "--todos", "--copias", "1000", "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::Opciones,
                  "--copias espera un número de 1 a 999"},
        CasoFallo{"InicioFueraDeLaHoja",
                  {"--etiquetas", "F38", "--todos", "--inicio", "4,1", "--variable", "Lote=1",
                   "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::Opciones,
                  "no está en la hoja"},
        CasoFallo{"SinSalida",
                  {"--etiquetas", "F38", "--todos"},
                  SalidaEtiquetas::Opciones,
                  "indique una salida"},
        CasoFallo{"DosSalidas",
                  {"--etiquetas", "F38", "--todos", "--variable", "Lote=1", "--pdf", "@/x.pdf",
                   "--impresora", "p"},
                  SalidaEtiquetas::Opciones,
                  "--pdf y --impresora se excluyen"},
        CasoFallo{"SinCodigo",
                  {"--etiquetas", "--todos", "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::Opciones,
                  "falta el código del formato tras --etiquetas"},
        CasoFallo{"VariableQueNoExiste",
                  {"--etiquetas", "F38", "--todos", "--variable", "Lote=1", "--variable", "Otra=2",
                   "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::FaltaVariable,
                  "el formato «F38» no tiene la variable «Otra»"},
        CasoFallo{"TextoLibreVacio",
                  {"--etiquetas", "F38", "--texto-libre", " ", "--pdf", "@/x.pdf"},
                  SalidaEtiquetas::SinEtiquetas,
                  "El texto libre está vacío"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A table format whose table has no breeders: no blank page, no file, one line and its code.
TEST(LineaDeOrdenes, SinCriadoresNoHayPaginaEnBlanco) {
    BaseDePrueba base;
    AlmacenEtiquetas(base.conexion).grabar(FormatoDePrueba(), {CampoNombre()});
    const QString pdf = base.dir.filePath("x.pdf");
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--todos", "--pdf", pdf});
    // An empty selection ends with its own code rather than success, and no PDF is left behind.
    EXPECT_EQ(s.codigo, SalidaEtiquetas::SinEtiquetas) << s.errores.toStdString();
    EXPECT_TRUE(UltimaLinea(s.errores).contains(QString::fromUtf8("no hay ninguna etiqueta")))
        << s.errores.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// What does not come out as asked is said on standard error, in Spanish: free-text lines left
// out, a damaged picture (and never the image library's English complaint), breeders sharing
// the name asked for. A help option given as a value is a value; each page is reported once.
TEST(LineaDeOrdenes, AvisosEnEspanolYValoresQueParecenOpciones) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    // An image object 10 mm square, whose picture file is written below with a valid-looking
    // header and 300 filler bytes, so it cannot be decoded.
    PosicionObjeto img = CampoNombre(40, 3);
    img.tipo = ObjImagen;
    img.nombre = "rota.png";
    img.ancho = img.alto = 10;
    PosicionObjeto localidad = CampoNombre(4, 12);
    localidad.nombre = "Localidad";
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre(), localidad, img});
    QDir(base.dir.path()).mkpath("Imagenes");
    QFile rota(base.dir.filePath("Imagenes/rota.png"));
    ASSERT_TRUE(rota.open(QIODevice::WriteOnly));
    rota.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'Z'));
    rota.close();
    // Two rows named "Ana" and one "ana" all count for --nombre Ana (three breeders), each
    // printing its own town; Bea's town must stay out.
    for (const auto& [n, l] : QList<QPair<QString, QString>>{
             {"Ana", "Sevilla"}, {"Ana", "Bilbao"}, {"ana", "Cuenca"}, {"Bea", "Soria"}})
        base.conexion.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)", {n, l});
    const QString pdf = base.dir.filePath("ana.pdf");
    SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--nombre", "Ana", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.errores.contains(QString::fromUtf8("3 criadores se llaman «Ana»")))
        << s.errores.toStdString();
    EXPECT_TRUE(s.errores.contains(
        QString::fromUtf8("La imagen «rota.png» del formato «F38» no se imprime")))
        << s.errores.toStdString();
    // The image library's own complaint must not reach standard error; only the program's Spanish
    // warning does.
    EXPECT_FALSE(s.errores.contains("libpng")) << s.errores.toStdString();
    EXPECT_FALSE(s.errores.contains("Connection")) << s.errores.toStdString();
    // With one page, the page report appears exactly once.
    EXPECT_EQ(s.errores.count(QString::fromUtf8("página 1 de 1")), 1) << s.errores.toStdString();
    const TextoPdf t = LeerTextoPdf(pdf);
    for (const char* l : {"Sevilla", "Bilbao", "Cuenca"})
        EXPECT_EQ(t.buscar(l).size(), 1) << l;
    EXPECT_TRUE(t.buscar("Soria").isEmpty());
    // --todos: every breeder once, each with its own data.
    s = EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--todos", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    for (const char* l : {"Sevilla", "Bilbao", "Cuenca", "Soria"})
        EXPECT_EQ(LeerTextoPdf(pdf).buscar(l).size(), 1) << l;

    // "-h" after --texto-libre is the text to print; free-text lines that do not fit are told.
    QStringList lineas;
    // The lines are joined with a literal backslash and n, which the program reads as a line
    // break; 30 lines are more than the free-text label holds.
    for (int i = 0; i < 30; ++i)
        lineas << QString("Linea%1").arg(i);
    // "-h" right after --texto-libre is that option's value, so it is printed rather than taken as
    // a help request.
    s = EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--texto-libre", "-h", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(LeerTextoPdf(pdf).buscar("-h").size(), 1);
    s = EnvioQVR(base.dir.path(),
                 {"--etiquetas", "F38", "--texto-libre", lineas.join("\\n"), "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.errores.contains(QString::fromUtf8("El texto libre tiene 30 líneas")))
        << s.errores.toStdString();
}

// Options are read here without running the program, so each parsed field can be checked directly.
TEST(LineaDeOrdenes, LecturaDeOpciones) {
    QString error;
    auto o = LeerOpcionesEtiquetas({"--etiquetas", "A", "--nombre", "X", "--nombre", "Y",
                                    "--variable", "Lote=a=b", "--inicio", "2,3", "--copias", "7",
                                    "--texto-libre", "Hola", "--pdf", "s.pdf"},
                                   &error);
    ASSERT_TRUE(o) << error.toStdString();
    EXPECT_EQ(o->codigo, "A");
    EXPECT_EQ(o->nombres, (QStringList{"X", "Y"}));
    ASSERT_EQ(o->variables.size(), 1);
    // The variable is split at the first "=", so "Lote=a=b" gives the value "a=b".
    EXPECT_EQ(o->variables[0].second, "a=b");
    // "--inicio 2,3" is read column first: column 2, row 3.
    EXPECT_EQ(o->columna, 2);
    EXPECT_EQ(o->fila, 3);
    EXPECT_EQ(o->copias, 7);
    EXPECT_EQ(*o->textoLibre, "Hola");
    const QList<QPair<QStringList, const char*>> malos = {
        {{"--etiquetas", "A", "--todos", "--nombre", "X", "--pdf", "s"}, "no van juntos"},
        {{"--etiquetas", "A", "--pdf", "s", "--impresora", "p"}, "se excluyen"},
        {{"--etiquetas", "--todos", "--pdf", "s"}, "falta el código del formato tras --etiquetas"},
        {{"--etiquetas", "A", "--pdf", "s", "--inicio", "0,1"}, "--inicio espera"},
        {{"--etiquetas", "A", "--pdf", "s", "--variable", "=1"}, "NOMBRE=VALOR"},
        {{"--etiquetas", "A", "--pdf", "s", "--raro"}, "opción desconocida «--raro»"},
        {{"--etiquetas", "A", "--pdf"}, "falta el valor de --pdf"},
        {{"--todos", "--pdf", "s"}, "falta --etiquetas"}};
    for (const auto& [args, mensaje] : malos) {
        // The error is cleared each time, so each check sees only the message from its own call.
        error.clear();
        EXPECT_FALSE(LeerOpcionesEtiquetas(args, &error)) << args.join(' ').toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(mensaje)))
            << args.join(' ').toStdString() << " -> " << error.toStdString();
    }
}

} // namespace
