// What prints is what was asked: free text on commercial sheets, bar codes next to each other,
// page sizes of PDF files, unknown papers, pictures that cannot be read, bar codes a format
// cannot encode and breeders who share a name. Placements read back with pdftotext -bbox, bar
// codes decoded by zbarimg from the rendered page.

#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/catalogohojas.h"
#include "labels/modelo/codigobarras.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "text/textkora.h"
#include "utilidades.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

PosicionObjeto Barras(const QString& contenido, int formato, int origen, double x, double y,
                      double ancho = 40, double alto = 15) {
    PosicionObjeto o;
    o.tipo = ObjCodigoBarras;
    o.nombre = contenido;
    o.formatoBarras = formato;
    o.origenBarras = origen;
    o.x = x;
    o.y = y;
    o.ancho = ancho;
    o.alto = alto;
    return o;
}

// The bar codes zbarimg reads on the first page of a PDF rendered at 300 dpi.
QStringList Decodificados(const QString& pdf, const QString& carpeta) {
    bool ok = false;
    Ejecutar("pdftoppm",
             {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf,
              carpeta + "/pagina"},
             &ok);
    EXPECT_TRUE(ok);
    const QString salida = Ejecutar("zbarimg", {"-q", carpeta + "/pagina.png"});
    QStringList r;
    for (const QString& l : salida.split('\n', Qt::SkipEmptyParts))
        r << l.section(':', 1);
    r.sort();
    return r;
}

// The Avery L7160 of the installed catalogue (the sheet of the complaint), as a format.
FormatoEtiqueta FormatoL7160() {
    FormatoEtiqueta f = FormatoDePrueba("L7160");
    for (const HojaComercial& h : CatalogoHojas::leerCarpeta(CatalogoHojas::carpetaSistema()))
        if (h.nombre() == "Avery L7160")
            f = h.aplicar(f);
    return f;
}

TEST(ComoSePide, TextoLibreDeTresLineasEnUnaL7160) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoL7160();
    ASSERT_EQ(f.Ncolumnas, 3) << "Avery L7160 is not in the installed catalogue";
    ASSERT_GT(f.MargenSup, 10); // the sheet's top margin: 15.1 mm less half a gap
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.textoLibre = true;
    p.texto = "Primera\r\nSegunda\r\nTercera";
    p.fuente = QFont("DejaVu Sans");
    p.fuente.setPointSizeF(12);
    p.copias = 2;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    EXPECT_TRUE(t.avisos().isEmpty()) << t.avisos().join(" | ").toStdString();
    const QString pdf = base.dir.filePath("l7160.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    const QPointF origen = GeometriaEtiquetas::OrigenImpreso(f, 1, 1);
    for (const char* linea : {"Primera", "Segunda", "Tercera"}) {
        const auto w = texto.buscar(linea);
        ASSERT_EQ(w.size(), 2) << linea;
        // Inside the first label (63.5 x 38.1 mm at the sheet's first label).
        EXPECT_GT(w[0].caja.top(), origen.y() - 0.5) << linea;
        EXPECT_LT(w[0].caja.bottom(), origen.y() + f.AltoEtiqueta + 0.5) << linea;
    }
}

TEST(ComoSePide, LasLineasDeTextoLibreQueNoCabenSeDicen) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba(); // 70 x 37 mm labels
    f.MargenSup = 2;
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    PedidoEtiquetas p = PedidoTextoLibre(f.Codigo, 30);
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("libre.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    int impresas = 0;
    for (const QString& l : p.texto.split("\r\n"))
        impresas += texto.buscar(l).isEmpty() ? 0 : 1;
    ASSERT_GT(impresas, 5);
    ASSERT_LT(impresas, 30);
    const QStringList avisos = t.avisos();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QString::fromUtf8("tiene 30 líneas")))
        << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QString::fromUtf8("caben %1: las %2 últimas no se imprimen")
                                       .arg(impresas)
                                       .arg(30 - impresas)))
        << avisos[0].toStdString() << " / " << impresas;
}

// Two Code 128 symbols 1 mm apart on one label: each keeps its quiet zone inside its own
// rectangle, so both are read from the page.
TEST(ComoSePide, DosCodigosAUnMilimetroSeLeenLosDos) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    f.Ncolumnas = 1;
    f.NFilas = 1;
    f.AnchoEtiqueta = 100;
    f.MargenIzda = f.MargenSup = f.SepHorizontal = f.SeparaVertical = 0;
    AlmacenEtiquetas(base.conexion)
        .grabar(f, {Barras("SA-0005", 18, OrigenTexto, 4, 5),
                    Barras("AB-1234", 18, OrigenTexto, 45, 5),
                    Barras("CAT-0077", 18, OrigenTexto, 4, 21, 40, 12)});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("dos.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    EXPECT_EQ(Decodificados(pdf, base.dir.path()), (QStringList{"AB-1234", "CAT-0077", "SA-0005"}));
    // The first bars stand clear of the rectangle's left edge (Code 128 wants ten modules).
    const QImage img(base.dir.filePath("pagina.png"));
    ASSERT_FALSE(img.isNull());
    const double k = 300 / 25.4;
    int primera = -1;
    for (int x = int(3 * k); x < int(44 * k) && primera < 0; ++x)
        if (Oscuros(img, QRect(x, int(8 * k), 1, int(4 * k))) > 0)
            primera = x;
    ASSERT_GT(primera, 0);
    EXPECT_GT(primera / k, 4 + 1.5);
}

// A custom paper in a PDF file is the sheet's own size (whole points, as the file's writer
// rounds them), without the 10 twips a printer driver is given.
TEST(ComoSePide, PapelPersonalizadoDelTamanoExactoEnElPdf) {
    struct Caso {
        const char* nombre;
        const char* unidad;
        double ancho, alto;     // in the unit
        double anchoPt, altoPt; // exact
    };
    const Caso casos[] = {{"mm", "M", 73.025, 100, 207.0, 283.46},
                          {"pulgadas", "P", 4, 6, 288, 432},
                          {"PulgadasConDecimales", "P", 2.75, 7, 198, 504}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BaseDePrueba base;
        FormatoEtiqueta f = FormatoDePrueba();
        f.Nombretabla = Etiquetas::SinTabla;
        f.Papel = 256;
        f.UMedida = c.unidad;
        f.AnchoPapel = c.ancho;
        f.AltoHoja = c.alto;
        f.Ncolumnas = f.NFilas = 1;
        AlmacenEtiquetas(base.conexion).grabar(f, {TextoFijo("Hola")});
        PedidoEtiquetas p;
        p.codigo = f.Codigo;
        TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
        const QString pdf = base.dir.filePath("p.pdf");
        ASSERT_TRUE(t.escribirPdf(pdf).bien());
        const QStringList v = InfoPdf(pdf, "Page size:").split(' ');
        ASSERT_GE(v.size(), 3);
        EXPECT_LE(std::abs(v[0].toDouble() - c.anchoPt), 0.5) << v[0].toStdString();
        EXPECT_LE(std::abs(v[2].toDouble() - c.altoPt), 0.5) << v[2].toStdString();
    }
}

// A paper number the program does not know (a driver's own, above 256 in imported formats)
// keeps the printer's paper: a PDF file takes the paper the printer has, a printer is not
// turned to A4.
TEST(ComoSePide, PapelDesconocidoSeQuedaConElDeLaImpresora) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    f.Papel = 31999;
    AlmacenEtiquetas(base.conexion).grabar(f, {TextoFijo("Hola")});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    t.ponerPapelSinFormato(QPageSize(QPageSize::Letter));
    const QString pdf = base.dir.filePath("carta.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const QStringList v = InfoPdf(pdf, "Page size:").split(' ');
    ASSERT_GE(v.size(), 3);
    EXPECT_NEAR(v[0].toDouble(), 612, 0.5);
    EXPECT_NEAR(v[2].toDouble(), 792, 0.5);

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setPageSize(QPageSize(QPageSize::Legal));
    TrabajoEtiquetas::PrepararImpresora(impresora, f);
    EXPECT_EQ(impresora.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_TRUE(impresora.fullPage());
    f.Papel = 1; // a known one is set
    TrabajoEtiquetas::PrepararImpresora(impresora, f);
    EXPECT_EQ(impresora.pageLayout().pageSize().id(), QPageSize::Letter);
}

// A damaged picture: the label prints without it and the warning names the picture and the
// format, in Spanish.
TEST(ComoSePide, ImagenDanadaSeAvisaEnEspanol) {
    BaseDePrueba base;
    QImage muestra(40, 40, QImage::Format_RGB32);
    muestra.fill(Qt::red);
    const QString sana = base.dir.filePath("sana.png");
    ASSERT_TRUE(muestra.save(sana));
    QFile f1(sana);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    QByteArray datos = f1.readAll();
    // The header stays, the picture data is overwritten: the PNG reader fails on it.
    for (qsizetype i = 40; i < datos.size() - 12; ++i)
        datos[i] = char(0x5a);
    QFile f2(base.dir.filePath("rota.png"));
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write(datos);
    f2.close();
    FormatoEtiqueta f = FormatoDePrueba();
    f.Nombretabla = Etiquetas::SinTabla;
    PosicionObjeto img;
    img.tipo = ObjImagen;
    img.nombre = "rota.png";
    img.x = 30;
    img.ancho = img.alto = 10;
    AlmacenEtiquetas(base.conexion).grabar(f, {img, TextoFijo("Hola")});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    ASSERT_EQ(t.avisos().size(), 1);
    EXPECT_TRUE(t.avisos()[0].contains(QString::fromUtf8("La imagen «rota.png» del formato «F38» "
                                                         "no se imprime")))
        << t.avisos()[0].toStdString();
    const QString pdf = base.dir.filePath("img.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    EXPECT_EQ(LeerTextoPdf(pdf).buscar("Hola").size(), 1);
}

// Bar codes a format cannot encode: one summary that names the breeders and what to use.
TEST(ComoSePide, CodigosQueNoCabenSeResumenAntes) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion)
        .grabar(f, {CampoNombre(), Barras("Ncriador", 8, OrigenCampo, 4, 12)});
    base.conexion.ejecutar("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)",
                           {"Ana", "AB-1234"});
    base.conexion.ejecutar("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)",
                           {"Bea", "20261234"});
    base.conexion.ejecutar("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)",
                           {"Carmen", "SA-0005"});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Ana", "Bea", "Carmen"};
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QStringList avisos = t.avisos();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(" | ").toStdString();
    EXPECT_TRUE(avisos[0].startsWith(QString::fromUtf8(
        "2 criadores tienen un Ncriador que no cabe en Code 128C: Ana («AB-1234»), "
        "Carmen («SA-0005»).")))
        << avisos[0].toStdString();
    EXPECT_TRUE(
        avisos[0].contains(QString::fromUtf8("Use «Code 128 (auto-select)» en Propiedades")))
        << avisos[0].toStdString();
}

// The properties preview of a bar code whose content is a field (or a variable) shows a valid
// sample of its format, never the field's name: the default Code 128C and EAN-13 too.
TEST(ComoSePide, LaVistaDePropiedadesDeUnCampoMuestraUnEjemploValido) {
    QTemporaryDir carpeta;
    for (int origen : {OrigenCampo, OrigenVariable})
        for (int formato : {8, 13, 14, 9}) {
            SCOPED_TRACE(formato);
            PosicionObjeto o = Barras("Ncriador", formato, origen, 2, 2);
            PropiedadesEtiqueta d(carpeta.path());
            d.ponerObjeto(o);
            d.show();
            EXPECT_TRUE(d.VistaBarras->barras().valido())
                << d.VistaBarras->barras().motivo().toStdString();
            EXPECT_EQ(d.VistaBarras->barras().Caption(), CodigoBarras::Muestra(formato));
            EXPECT_EQ(d.Contenido->Text(), "Ncriador"); // what is stored stays the name
        }
}

// Breeders who share a name each print their own data, in the form's and the command line's
// runs alike (the row travels, not the name).
TEST(ComoSePide, CriadoresDelMismoNombreCadaUnoConSusDatos) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    PosicionObjeto localidad = CampoNombre(4, 12);
    localidad.nombre = "Localidad";
    AlmacenEtiquetas(base.conexion).grabar(f, {localidad});
    QList<qint64> filas;
    for (const auto& [n, l] : QList<QPair<QString, QString>>{
             {"Ana", "Sevilla"}, {"Ana", "Bilbao"}, {"ana", "Cuenca"}, {"Bea", "Soria"}})
        filas << base.conexion.insertar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                                        {n, l});
    PedidoEtiquetas p;
    p.codigo = f.Codigo;
    p.nombres = {"Ana", "Ana", "ana"};
    p.filas = {filas[1], filas[0], filas[2]};
    TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
    const QString pdf = base.dir.filePath("ana.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    for (const char* l : {"Sevilla", "Bilbao", "Cuenca"})
        EXPECT_EQ(texto.buscar(l).size(), 1) << l;
    ASSERT_EQ(texto.buscar("Bilbao").size(), 1);
    ASSERT_EQ(texto.buscar("Sevilla").size(), 1);
    EXPECT_LT(texto.buscar("Bilbao")[0].caja.left(), texto.buscar("Sevilla")[0].caja.left());
    // A name alone (the command line's --nombre) prints every breeder of that name, as the
    // database compares names, in the order they were added; and says it was shared.
    PedidoEtiquetas q;
    q.codigo = f.Codigo;
    q.nombres = {"Ana"};
    TrabajoEtiquetas u(base.conexion, base.dir.path(), q);
    EXPECT_EQ(u.registros(), 3);
    ASSERT_EQ(u.compartidos().size(), 1);
    EXPECT_EQ(u.compartidos()[0].second, 3);
}

// A run that would print nothing says so instead of printing blank pages.
TEST(ComoSePide, UnaTiradaVaciaSeDiceEnLugarDeImprimirEnBlanco) {
    BaseDePrueba base;
    FormatoEtiqueta f = FormatoDePrueba();
    AlmacenEtiquetas(base.conexion).grabar(f, {CampoNombre()});
    FormatoEtiqueta vacio = FormatoDePrueba("VACIO");
    vacio.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(base.conexion).grabar(vacio, {});
    struct Caso {
        const char* nombre;
        QString codigo;
        bool libre;
        QString texto;
        const char* motivo;
    };
    const Caso casos[] = {
        {"SinCriadores", "F38", false, "", "No hay ninguna etiqueta que imprimir"},
        {"TextoLibreVacio", "F38", true, "  \r\n ", "El texto libre está vacío"},
        {"FormatoSinObjetos", "VACIO", false, "", "El formato «VACIO» no tiene nada"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PedidoEtiquetas p;
        p.codigo = c.codigo;
        p.nombres = {"Nadie"};
        p.textoLibre = c.libre;
        p.texto = c.texto;
        TrabajoEtiquetas t(base.conexion, base.dir.path(), p);
        EXPECT_TRUE(t.vacia().startsWith(QString::fromUtf8(c.motivo))) << t.vacia().toStdString();
    }
}

} // namespace
