// Formats whose records come from a spreadsheet file: what such a format stores, and the column
// chosen for a field, remembered per format and file name in the settings file.

#include "baseprograma.h"
#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/formatohoja.h"
#include "perfilini.h"
#include "shell/estado.h"
#include "utilidades.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

TablaHoja Tabla() {
    TablaHoja t;
    t.archivo = "/tmp/club/socios.ods";
    t.columnas = QStringList{"Nombre", "Población", " Nº socio ", "Anillas"};
    t.filas = {{"Ana", "Soria", "7", "A-1, A-2"}, {"Bea Peñalver", "Lugo", "12", ""}};
    t.numeros = {2, 3};
    return t;
}

} // namespace

TEST(FormatoHoja, NombreDelFicheroEnNombretabla) {
    struct Caso {
        QString ruta, nombretabla, fichero;
    };
    const QString largo = QString(60, QLatin1Char('x')) + ".ods";
    const Caso casos[] = {
        {"/home/ana/Club/socios.ods", "HOJA:socios.ods", "socios.ods"},
        {"C:/Datos/Año 2025.xlsx", QString::fromUtf8("HOJA:Año 2025.xlsx"),
         QString::fromUtf8("Año 2025.xlsx")},
        // Cut to the column's 50 characters (a server refuses a longer text).
        {"/x/" + largo, "HOJA:" + largo.left(45), largo.left(45)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        const QString n = FormatoHoja::NombreTabla(c.ruta);
        EXPECT_EQ(n, c.nombretabla);
        EXPECT_LE(n.size(), 50);
        EXPECT_TRUE(FormatoHoja::EsDeHoja(n));
        EXPECT_EQ(FormatoHoja::Fichero(n), c.fichero);
    }
    for (const QString& tabla : {Etiquetas::TablaCriadores, Etiquetas::SinTabla, QString()}) {
        EXPECT_FALSE(FormatoHoja::EsDeHoja(tabla));
        EXPECT_EQ(FormatoHoja::Fichero(tabla), QString());
    }
}

// Stored and read back as any other format; one bound to a table keeps its name as it was.
TEST(FormatoHoja, SeGrabaYSeLeeComoCualquierFormato) {
    BaseDePrueba base;
    AlmacenEtiquetas almacen(base.conexion);
    FormatoEtiqueta deHoja = FormatoDePrueba("H1");
    deHoja.Nombretabla = FormatoHoja::NombreTabla("/home/ana/socios.ods");
    FormatoEtiqueta deTabla = FormatoDePrueba("T1");
    deTabla.Nombretabla = Etiquetas::TablaCriadores;
    almacen.grabar(deHoja, {CampoNombre()});
    almacen.grabar(deTabla, {CampoNombre()});
    EXPECT_EQ(almacen.leerCabecera("H1"), deHoja);
    EXPECT_EQ(almacen.leerCabecera("T1"), deTabla);
    QSqlQuery q = base.conexion.ejecutar(
        "SELECT Codigo, Nombretabla, typeof(Nombretabla) FROM CABECERAETIQUETAS ORDER BY Codigo");
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    EXPECT_EQ(filas, (QStringList{"H1|HOJA:socios.ods|text", "T1|CRIADORES|text"}));
}

TEST(FormatoHoja, CamposYCamposSinColumna) {
    const TablaHoja t = Tabla();
    // Each column with its longest text (at least its name's).
    EXPECT_EQ(FormatoHoja::Campos(t),
              (QList<QPair<QString, int>>{{"Nombre", 12},
                                          {QString::fromUtf8("Población"), 9},
                                          {QString::fromUtf8("Nº socio"), 8},
                                          {"Anillas", 8}}));
    const QStringList campos{"nombre", "poblacion", "socio", "anillas", "telefono"};
    EXPECT_EQ(FormatoHoja::SinColumna(t, campos), (QStringList{"socio", "telefono"}));
    EXPECT_EQ(FormatoHoja::SinColumna(t, campos, {{"socio", QString::fromUtf8(" Nº socio ")}}),
              QStringList{"telefono"});
    // A choice of a column the file no longer has counts as none.
    EXPECT_EQ(FormatoHoja::SinColumna(t, campos, {{"socio", "Socio"}}),
              (QStringList{"socio", "telefono"}));
}

// Remembered for a format and a file's name, whatever its folder; forgotten when blank is chosen.
TEST(FormatoHoja, LaColumnaElegidaSeRecuerdaPorFormatoYNombreDeFichero) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Global().RutaPrograma = dir.path();
    const QString socios = "/home/ana/Club/socios.ods";
    EXPECT_TRUE(FormatoHoja::ColumnasElegidas("F1", socios).isEmpty());
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F1", socios, "Socio", QString::fromUtf8(" Nº socio ")));
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F1", socios, "Ciudad", "a=b; [c]"));
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F2", socios, "Socio", "Anillas"));
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F1", "/otra/clientes.xlsx", "Socio", "Cliente"));
    const QHash<QString, QString> esperado{{"socio", QString::fromUtf8(" Nº socio ")},
                                           {"ciudad", "a=b; [c]"}};
    EXPECT_EQ(FormatoHoja::ColumnasElegidas("F1", socios), esperado);
    // The same list saved again in another folder keeps them.
    EXPECT_EQ(FormatoHoja::ColumnasElegidas("F1", "/media/usb/socios.ods"), esperado);
    EXPECT_EQ(FormatoHoja::ColumnasElegidas("F2", socios),
              (QHash<QString, QString>{{"socio", "Anillas"}}));
    EXPECT_EQ(FormatoHoja::ColumnasElegidas("F1", "clientes.xlsx"),
              (QHash<QString, QString>{{"socio", "Cliente"}}));
    // Blank: forgotten.
    ASSERT_TRUE(FormatoHoja::ElegirColumna("F1", socios, "SOCIO", QString()));
    EXPECT_EQ(FormatoHoja::ColumnasElegidas("F1", socios),
              (QHash<QString, QString>{{"ciudad", "a=b; [c]"}}));
    // Kept in the program's settings file, which stays readable.
    EXPECT_TRUE(PerfilIni::lineasNoLeidas(ArchivoIni()).isEmpty());
    EXPECT_EQ(PerfilIni::claves(ArchivoIni(), "COLUMNASHOJA").size(), 3);
    // Where the file was last read, while it is there.
    const QString ruta = dir.filePath("socios.ods");
    EXPECT_EQ(FormatoHoja::RutaRecordada("socios.ods"), QString());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(FormatoHoja::RecordarRuta(ruta, "Socios 2025"));
    EXPECT_EQ(FormatoHoja::RutaRecordada("socios.ods"), ruta);
    EXPECT_EQ(FormatoHoja::HojaRecordada("/otra/socios.ods"), "Socios 2025");
    EXPECT_EQ(FormatoHoja::HojaRecordada("clientes.ods"), QString());
    EXPECT_EQ(FormatoHoja::RutaRecordada("/otra/carpeta/socios.ods"), ruta);
    QFile::remove(ruta);
    EXPECT_EQ(FormatoHoja::RutaRecordada("socios.ods"), QString());
    Global().RutaPrograma.clear();
}
