// The import of the old program's four tables, its settings and its pictures, through a reader fed
// by a fake; and the command line's --importar.

#include "conexion.h"
#include "documents/basedatos.h"
#include "errorqvr.h"
#include "importar/importacion.h"
#include "perfilini.h"
#include "principal/lineacomandos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class LectorFalso : public LectorTablas {
public:
    QMap<QString, TablaLeida> datos;
    QStringList tablas() override { return datos.keys(); }
    TablaLeida leer(const QString& t) override {
        if (!datos.contains(t))
            throw ErrorQVR(NumError::FormatoNoReconocido, "no existe " + t);
        return datos[t];
    }
};

const QVariant Nulo;

// The old file, in small: what each case needs is said beside it.
LectorFalso DatosViejos() {
    LectorFalso l;
    // Columns in other case and order; no Cpostal column at all.
    l.datos["CRIADORES"] = {
        {"NOMBRE", "Localidad", "Dni"},
        {{QString("Ana"), QString("Soria"), QString("1A")},
         {QString("ANA"), QString("Otra"), QString("2B")}, // the same key (names without case)
         {Nulo, QString("Sin nombre"), Nulo},              // null key
         {QString("  "), QString("Blanco"), Nulo},         // blank key
         {QString(60, QChar(u'ñ')), QString("Larga"), Nulo},
         {QString::fromUtf8("Begoña"), QString("Vigo"), Nulo}}};
    l.datos["AVES"] = {{"Nombre"}, {{QString("Canario")}, {QString("Jilguero")}}};
    l.datos["CABECERAETIQUETAS"] = {
        {"Codigo", "Descripcion", "Nombretabla", "Ncolumnas", "NFilas", "AnchoEtiqueta"},
        {{QString("F1"), QString("Tres por ocho"), QString("CRIADORES"), 3.0, qint64(8), 70.0},
         {QString("F2"), QString("Texto"), QString("....SIN TABLA...."), QString("2"), QString("4"),
          QString("70,5")}}}; // numbers kept as text by some old copies
    l.datos["DETALLEETIQUETAS"] = {
        {"Codigo", "Linea", "Tipo", "Nombrecampo", "PosicionX"},
        {{QString("F1"), qint64(1), QString("C"), QString("Nombre"), 4.0},
         {QString("F1"), qint64(2), QString("I"), QString("logo.jpg"), 10.5},
         {QString("F1"), qint64(2), QString("T"), QString("otra"), 0.0}, // repeated key
         {QString("F2"), 1.0, QString("I"), QString("../fuera.jpg"), 1.0},
         {QString("ZZ"), qint64(1), QString("T"), QString("huerfano"), 0.0}}}; // no format
    return l;
}

struct Base {
    QTemporaryDir dir;
    Conexion c;
    Base() {
        QFile::copy(qEnvironmentVariable("KORA_DATA") + "/esquema.sql",
                    dir.filePath("esquema.sql"));
        BaseDatosPrograma::abrir(c, dir.path(), "ENVIOQVR.sqlite");
    }
    QStringList filas(const QString& sql) {
        QStringList r;
        QSqlQuery q = c.ejecutar(sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.value(i).isNull() ? "<nulo>" : q.value(i).toString());
            r << campos.join('|');
        }
        return r;
    }
};

const InformeImportacion::Tabla& tabla(const InformeImportacion& i, const char* nombre) {
    for (const auto& t : i.tablas)
        if (t.nombre == nombre)
            return t;
    static InformeImportacion::Tabla nada;
    ADD_FAILURE() << "no report for " << nombre;
    return nada;
}
} // namespace

TEST(Importacion, LasCuatroTablasPasanConSusClavesSinDuplicar) {
    Base b;
    LectorFalso viejo = DatosViejos();
    const InformeImportacion i = ImportarTablas(viejo, b.c);
    EXPECT_EQ(b.filas("SELECT Nombre, Localidad, Dni, Cpostal FROM CRIADORES ORDER BY rowid"),
              QStringList({"Ana|Soria|1A|<nulo>", QString(50, QChar(u'ñ')) + "|Larga|<nulo>|<nulo>",
                           QString::fromUtf8("Begoña|Vigo|<nulo>|<nulo>")}));
    const auto& criadores = tabla(i, "CRIADORES");
    EXPECT_EQ(criadores.leidas, 6);
    EXPECT_EQ(criadores.importadas, 3);
    EXPECT_EQ(criadores.repetidas, 1);
    EXPECT_EQ(criadores.sinClave, 2);
    EXPECT_EQ(criadores.recortadas, 1);
    EXPECT_EQ(b.filas("SELECT Nombre FROM AVES ORDER BY Nombre"),
              QStringList({"Canario", "Jilguero"}));
    EXPECT_EQ(b.filas("SELECT Codigo, Ncolumnas, NFilas, AnchoEtiqueta, typeof(AnchoEtiqueta) "
                      "FROM CABECERAETIQUETAS ORDER BY Codigo"),
              QStringList({"F1|3|8|70|real", "F2|2|4|70.5|real"}));
    EXPECT_EQ(b.filas("SELECT Codigo, Linea, typeof(Linea), Tipo, Nombrecampo, PosicionX "
                      "FROM DETALLEETIQUETAS ORDER BY Codigo, Linea"),
              QStringList({"F1|1|integer|C|Nombre|4", "F1|2|integer|I|logo.jpg|10.5",
                           "F2|1|integer|I|../fuera.jpg|1"}));
    const auto& detalle = tabla(i, "DETALLEETIQUETAS");
    EXPECT_EQ(detalle.importadas, 3);
    EXPECT_EQ(detalle.repetidas, 1);
    EXPECT_EQ(detalle.sinClave, 1); // ZZ has no format
    const QString texto = i.texto();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(
        "CRIADORES: 6 leídas, 3 importadas, 1 repetidas (no se duplican), 2 sin clave (omitidas), "
        "1 con textos recortados")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("recortado Nombre"))) << texto.toStdString();

    // Twice: the same rows, everything reported as already there.
    const QStringList antes = b.filas("SELECT * FROM DETALLEETIQUETAS ORDER BY Codigo, Linea") +
                              b.filas("SELECT * FROM CRIADORES ORDER BY Nombre");
    const InformeImportacion otra = ImportarTablas(viejo, b.c);
    EXPECT_EQ(b.filas("SELECT * FROM DETALLEETIQUETAS ORDER BY Codigo, Linea") +
                  b.filas("SELECT * FROM CRIADORES ORDER BY Nombre"),
              antes);
    for (const auto& t : otra.tablas)
        EXPECT_EQ(t.importadas, 0) << t.nombre.toStdString();
}

TEST(Importacion, UnFormatoQueYaExisteConservaSusObjetos) {
    Base b;
    b.c.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('f1', 'Mío')");
    b.c.ejecutar("INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo, Nombrecampo) "
                 "VALUES ('f1', 1, 'T', 'mío')");
    LectorFalso viejo = DatosViejos();
    const InformeImportacion i = ImportarTablas(viejo, b.c);
    EXPECT_EQ(b.filas("SELECT Codigo, Linea, Nombrecampo FROM DETALLEETIQUETAS "
                      "WHERE Codigo = 'F1' ORDER BY Linea"),
              QStringList({QString::fromUtf8("f1|1|mío")}));
    EXPECT_EQ(tabla(i, "CABECERAETIQUETAS").repetidas, 1);
    EXPECT_EQ(tabla(i, "DETALLEETIQUETAS").repetidas, 3);
}

TEST(Importacion, UnaTablaQueFaltaNoEscribeNada) {
    Base b;
    LectorFalso viejo = DatosViejos();
    viejo.datos.remove("DETALLEETIQUETAS");
    try {
        ImportarTablas(viejo, b.c);
        ADD_FAILURE() << "imported without DETALLEETIQUETAS";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.descripcion,
                  QString::fromUtf8("Falta la tabla DETALLEETIQUETAS en la base de datos antigua"));
    }
    for (const char* t : {"CRIADORES", "AVES", "CABECERAETIQUETAS", "DETALLEETIQUETAS"})
        EXPECT_EQ(b.filas(QString("SELECT COUNT(*) FROM %1").arg(t)), QStringList({"0"})) << t;
}

TEST(Importacion, ElIniYLasImagenesDelProgramaAntiguo) {
    Base b;
    QTemporaryDir viejo;
    // The old settings, in Windows-1252, with one value that is not text.
    QFile ini(viejo.filePath("ENVIOQVR.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DATOS]\r\nNombreCriador=Jos\xe9 Pe\xf1"
              "a\r\nCertifico=Cesi\xf3n\r\nRaro=a\x01z\r\nIndefinido=x\x81y\r\n");
    ini.close();
    QDir().mkpath(viejo.filePath("Imagenes"));
    QFile logo(viejo.filePath("Imagenes/logo.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("imagen");
    logo.close();
    QFile fuera(viejo.filePath("fuera.jpg"));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.close();
    LectorFalso datos = DatosViejos();
    const InformeImportacion i = ImportarDatos(datos, viejo.path(), b.dir.path(), b.c);
    const QString nuestro = b.dir.filePath("ENVIOQVR.INI");
    EXPECT_EQ(PerfilIni::leer(nuestro, "DATOS", "NombreCriador"), QString::fromUtf8("José Peña"));
    EXPECT_EQ(PerfilIni::leer(nuestro, "DATOS", "Certifico"), QString::fromUtf8("Cesión"));
    EXPECT_EQ(PerfilIni::leer(nuestro, "DATOS", "Raro"), "");
    EXPECT_EQ(PerfilIni::leer(nuestro, "DATOS", "Indefinido"),
              ""); // 0x81 is no Windows-1252 letter
    EXPECT_EQ(i.clavesIni, 2);
    QFile copia(b.dir.filePath("Imagenes/logo.jpg"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "imagen");
    EXPECT_EQ(i.imagenesCopiadas, 1);
    EXPECT_FALSE(QFile::exists(b.dir.filePath("fuera.jpg")));
    const QString texto = i.texto();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("«../fuera.jpg» no es un nombre de archivo")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("«Raro» tiene caracteres que no son texto")))
        << texto.toStdString();
}

TEST(Importacion, LaLineaDeOrdenes) {
    EXPECT_EQ(AnalizarLineaComandos({"--importar", "/viejo/ENVIOQVR.MDB"}).accion,
              OrdenLinea::Accion::Importar);
    EXPECT_EQ(AnalizarLineaComandos({"--importar", "/viejo/ENVIOQVR.MDB"}).ruta,
              "/viejo/ENVIOQVR.MDB");
    EXPECT_EQ(AnalizarLineaComandos({"--importar"}).accion, OrdenLinea::Accion::Error);
    EXPECT_TRUE(TextoAyuda().contains("--importar RUTA"));
    // Not a database: one Spanish line, code 9, the file as it was, the database untouched.
    Base b;
    QTemporaryDir viejo;
    QFile f(viejo.filePath("ENVIOQVR.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("no soy una base de datos\n").repeated(300));
    f.close();
    QProcess p;
    auto e = QProcessEnvironment::systemEnvironment();
    e.insert("ENVIOQVR_RUTA", b.dir.path());
    e.remove("DISPLAY");
    p.setProcessEnvironment(e);
    p.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR", {"--importar", viejo.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), SalidaImportacion::DatosAntiguos);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError())
                    .contains(QString::fromUtf8("EnvioQVR: no se importa nada: Formato de base de "
                                                "datos no reconocido")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no soy una base de datos\n").repeated(300));
    EXPECT_EQ(b.filas("SELECT COUNT(*) FROM CRIADORES"), QStringList({"0"}));
}
