// Labels from a spreadsheet or CSV file: the command line's --datos, --hoja and --filas, and the
// run's own choice of columns. The same records written by other programs in every format print
// the same labels, word for word and place for place.

#include "../hojascalculo/hojasprueba.h"
#include "conexion.h"
#include "herramientas.h"
#include "hojascalculo/lectorhojas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/formatohoja.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "shell/estado.h"
#include "utilidades.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

PosicionObjeto Campo(const QString& nombre, double y) {
    PosicionObjeto o = CampoNombre(4, y);
    o.nombre = nombre;
    return o;
}

// The breeders' columns, as a format bound to the breeders table names them: the file's
// "Dirección" and "Población" match them without accents.
QList<PosicionObjeto> CamposAves() {
    return {Campo("Nombre", 2), Campo("Direccion", 8), Campo("Poblacion", 20), Campo("Fecha", 26),
            Campo("Peso", 31)};
}

QStringList Palabras(const TextoPdf& t) {
    QStringList r;
    for (const PalabraPdf& p : t.palabras)
        r << QStringLiteral("%1 %2 %3,%4")
                 .arg(p.pagina)
                 .arg(p.texto)
                 .arg(qRound(p.caja.left() * 10))
                 .arg(qRound(p.caja.top() * 10));
    return r;
}

} // namespace

TEST(DatosDeUnFichero, CadaFormatoImprimeLasMismasEtiquetas) {
    BaseDePrueba base;
    ASSERT_EQ(HacerHojas(base.dir.path()), QString());
    AlmacenEtiquetas(base.conexion).grabar(FormatoDePrueba(), CamposAves());
    QStringList referencia;
    for (const char* f :
         {"datos-utf8.csv", "datos-1252.csv", "datos.ods", "datos.xlsx", "datos.xls"}) {
        SCOPED_TRACE(f);
        const QString pdf = base.dir.filePath(QStringLiteral("%1.pdf").arg(f));
        const SalidaPrograma s = EnvioQVR(
            base.dir.path(), {"--etiquetas", "F38", "--datos", base.dir.filePath(f), "--pdf", pdf});
        ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
        // "Fecha" and "Peso" have their columns; no field is left without one.
        EXPECT_FALSE(s.errores.contains("aviso")) << s.errores.toStdString();
        const TextoPdf t = LeerTextoPdf(pdf);
        // The apostrophe prints (pdftotext -bbox gives it back escaped, "&apos;").
        int apostrofe = 0;
        for (const PalabraPdf& p : t.palabras)
            apostrofe += p.texto == "O'Donnell" || p.texto == "O&apos;Donnell";
        EXPECT_EQ(apostrofe, 1) << Palabras(t).filter("Donn").join("|").toStdString();
        EXPECT_EQ(t.buscar(QString::fromUtf8("Logroño")).size(), 1);
        EXPECT_EQ(t.buscar("29/02/2024").size(), 1);
        EXPECT_EQ(t.buscar("10,125").size(), 1);
        EXPECT_EQ(t.buscar(QString::fromUtf8("Peñalver")).size(), 1);
        const QStringList palabras = Palabras(t);
        EXPECT_GT(palabras.size(), 60);
        if (referencia.isEmpty())
            referencia = palabras;
        else
            EXPECT_EQ(palabras, referencia);
    }
}

TEST(DatosDeUnFichero, HojaYFilasPorSuNumero) {
    BaseDePrueba base;
    ASSERT_EQ(HacerHojas(base.dir.path()), QString());
    AlmacenEtiquetas(base.conexion)
        .grabar(FormatoDePrueba(), {CampoNombre(), Campo("Telefono", 20)});
    const QString pdf = base.dir.filePath("filas.pdf");
    // Rows 3 and 4 of the sheet are its second and third records; row 13 the last.
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--datos", base.dir.filePath("datos.ods"),
                                   "--hoja", "Aves", "--filas", "13,3-4", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.errores.contains(QString::fromUtf8("el campo «telefono»: sale en blanco")))
        << s.errores.toStdString();
    const TextoPdf t = LeerTextoPdf(pdf);
    ASSERT_EQ(t.buscar("Nuria").size(), 1);
    ASSERT_EQ(t.buscar(QString::fromUtf8("José")).size(), 1);
    ASSERT_EQ(t.buscar(QString::fromUtf8("María")).size(), 1);
    EXPECT_EQ(t.buscar("Ana").size(), 0);
    // In the order asked: row 13 on the first label.
    EXPECT_LT(t.buscar("Nuria")[0].caja.left(), t.buscar(QString::fromUtf8("José"))[0].caja.left());

    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    const QString ods = base.dir.filePath("datos.ods");
    const QList<Caso> casos = {
        {{"--datos", ods, "--filas", "1"}, 4, "la fila 1 de"},
        {{"--datos", ods, "--filas", "14"}, 4, "la fila 14 de"},
        {{"--datos", ods, "--filas", "x"}, 2, "--filas: «x» no es una lista de filas"},
        {{"--datos", ods, "--hoja", "Nada"}, 10, "no tiene ninguna hoja «Nada»"},
        {{"--datos", ods, "--hoja", "Otra"}, 9, "no tiene ninguna fila de datos"},
        {{"--datos", base.dir.filePath("no.ods")}, 10, "No existe el fichero"},
        {{"--datos", ods, "--todos"}, 2, "--datos no va con --todos"},
        {{"--filas", "2"}, 2, "--filas solo vale con --datos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const QString salida = base.dir.filePath("mal.pdf");
        const SalidaPrograma s2 =
            EnvioQVR(base.dir.path(), QStringList{"--etiquetas", "F38"} + c.argumentos +
                                          QStringList{"--pdf", salida});
        EXPECT_EQ(s2.codigo, c.codigo) << s2.errores.toStdString();
        EXPECT_TRUE(s2.errores.contains(QString::fromUtf8(c.mensaje))) << s2.errores.toStdString();
        EXPECT_FALSE(QFile::exists(salida));
    }
}

// A column chosen for a field wins over the one of its name; a field without either prints empty.
TEST(DatosDeUnFichero, ColumnasElegidas) {
    BaseDePrueba base;
    AlmacenEtiquetas(base.conexion).grabar(FormatoDePrueba(), {CampoNombre(), Campo("Ciudad", 20)});
    auto hoja = std::make_shared<TablaHoja>();
    hoja->columnas = QStringList{"NOMBRE", "Población"};
    hoja->filas = {{"Ana", "Soria"}, {"Bea", "Lugo"}};
    hoja->numeros = {2, 3};
    PedidoEtiquetas p;
    p.codigo = "F38";
    p.hoja = hoja;
    p.registrosHoja = {1, 0, 7};
    TrabajoEtiquetas sinElegir(base.conexion, QString(), p);
    EXPECT_EQ(sinElegir.registros(), 2);
    EXPECT_EQ(sinElegir.nombreRegistro(0), "Bea");
    p.columnasElegidas.insert("Ciudad", QString::fromUtf8("Población"));
    TrabajoEtiquetas t(base.conexion, QString(), p);
    const QString pdf = base.dir.filePath("elegidas.pdf");
    ASSERT_TRUE(t.escribirPdf(pdf).bien());
    const TextoPdf texto = LeerTextoPdf(pdf);
    ASSERT_EQ(texto.buscar("Lugo").size(), 1);
    ASSERT_EQ(texto.buscar("Bea").size(), 1);
    EXPECT_LT(texto.buscar("Lugo")[0].caja.left(), texto.buscar("Soria").value(0).caja.left());
    p.registrosHoja.clear();
    EXPECT_EQ(TrabajoEtiquetas(base.conexion, QString(), p).vacia(),
              QString::fromUtf8("No hay ninguna etiqueta que imprimir: no se ha elegido ninguna "
                                "fila del fichero."));
}

// The command line takes the column chosen in the form for the format and the file's name; a
// format designed against a file wants --datos.
TEST(DatosDeUnFichero, LaLineaDeOrdenesUsaLaColumnaElegida) {
    BaseDePrueba base;
    ASSERT_EQ(HacerHojas(base.dir.path()), QString());
    FormatoEtiqueta fmt = FormatoDePrueba();
    fmt.Nombretabla = FormatoHoja::NombreTabla(base.dir.filePath("datos.xlsx"));
    AlmacenEtiquetas(base.conexion).grabar(fmt, {CampoNombre(), Campo("Ave", 20)});
    Global().RutaPrograma = base.dir.path(); // its settings file is the program's
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F38", "/otro/puesto/datos.xlsx", "Ave", "Notas"));
    Global().RutaPrograma.clear();
    const QString pdf = base.dir.filePath("ave.pdf");
    const SalidaPrograma s =
        EnvioQVR(base.dir.path(), {"--etiquetas", "F38", "--datos", base.dir.filePath("datos.xlsx"),
                                   "--hoja", "Aves", "--pdf", pdf});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_FALSE(s.errores.contains("aviso")) << s.errores.toStdString();
    const TextoPdf t = LeerTextoPdf(pdf);
    EXPECT_EQ(t.buscar("Canario").size(), 1);
    EXPECT_EQ(t.buscar("Agapornis").size(), 1);
    // Without the file: said, nothing printed.
    const QString nada = base.dir.filePath("nada.pdf");
    for (const QStringList& a :
         {QStringList{"--todos"}, QStringList{"--nombre", "Ana"}, QStringList{}}) {
        const SalidaPrograma s2 = EnvioQVR(base.dir.path(), QStringList{"--etiquetas", "F38"} + a +
                                                                QStringList{"--pdf", nada});
        EXPECT_EQ(s2.codigo, 2) << s2.errores.toStdString();
        EXPECT_TRUE(s2.errores.contains(
            QString::fromUtf8("toma sus datos de un fichero («datos.xlsx»): indique --datos")))
            << s2.errores.toStdString();
        EXPECT_FALSE(QFile::exists(nada));
    }
}
