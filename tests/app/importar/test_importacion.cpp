// The import of the old program's four tables, its settings and its pictures, through a reader fed
// by a fake; and the command line's --importar.

#include "conexion.h"
#include "datos/basedatos.h"
#include "errorqvr.h"
#include "frutas.h"
#include "importar/importacion.h"
#include "labels/modelo/imagenetiqueta.h"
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
// Serves each old table from memory, keyed by its name. tablas() returns the map's keys, so they
// come in QMap's sorted order. Because leer() checks contains() before indexing, the non-const
// operator[] never inserts an empty table. Asking for an absent name throws FormatoNoReconocido.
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

// A default QVariant is null. The rows use it for cells that hold nothing at all, which is kept
// apart from a blank string such as the "  " key below.
const QVariant Nulo;

// The old file, in small: what each case needs is said beside it.
LectorFalso DatosViejos() {
    // Each table is given as its column names, then its rows of QVariant cells in that column
    // order, then a third part left empty. Of the six breeders, three should import: "Ana", the
    // 60-character name and "Begoña". "ANA" repeats "Ana", and the null and blank keys are left
    // out, which gives the 6/3/1/2 counts checked later.
    LectorFalso l;
    // Columns in other case and order; no Cpostal column at all.
    l.datos["CRIADORES"] = {
        {"NOMBRE", "Localidad", "Dni"},
        {{QString("Ana"), QString("Soria"), QString("1A")},
         {QString("ANA"), QString("Otra"), QString("2B")}, // the same key (names without case)
         {Nulo, QString("Sin nombre"), Nulo},              // null key
         {QString("  "), QString("Blanco"), Nulo},         // blank key
         {QString(60, QChar(u'ñ')), QString("Larga"), Nulo},
         {QString::fromUtf8("Begoña"), QString("Vigo"), Nulo}},
        {}};
    // Two birds with distinct names, so both are imported and none is reported as repeated.
    l.datos["AVES"] = {{"Nombre"}, {{QString("Canario")}, {QString("Jilguero")}}, {}};
    // F1 gives its numbers as double and qint64. F2 gives the same kinds of values as text,
    // including the decimal comma in "70,5". Both must end up as the same numeric columns.
    l.datos["CABECERAETIQUETAS"] = {
        {"Codigo", "Descripcion", "Nombretabla", "Ncolumnas", "NFilas", "AnchoEtiqueta"},
        {{QString("F1"), QString("Tres por ocho"), QString("CRIADORES"), 3.0, qint64(8), 70.0},
         {QString("F2"), QString("Texto"), QString("....SIN TABLA...."), QString("2"), QString("4"),
          QString("70,5")}},
        {}}; // numbers kept as text by some old copies
    l.datos["DETALLEETIQUETAS"] = {
        {"Codigo", "Linea", "Tipo", "Nombrecampo", "PosicionX"},
        {{QString("F1"), qint64(1), QString("C"), QString("Nombre"), 4.0},
         {QString("F1"), qint64(2), QString("I"), QString("logo.jpg"), 10.5},
         {QString("F1"), qint64(2), QString("T"), QString("otra"), 0.0}, // repeated key
         {QString("F2"), 1.0, QString("I"), QString("../fuera.jpg"), 1.0},
         {QString("ZZ"), qint64(1), QString("T"), QString("huerfano"), 0.0}},
        {}}; // no format
    return l;
}

// Builds a fresh program database in its own temporary folder. The schema file is copied into that
// folder before abrir is given the folder, and a later test edits that copy to change the tables
// created. dir is declared before c, so the connection is destroyed before the folder is removed.
struct Base {
    QTemporaryDir dir;
    Conexion c;
    Base() {
        QFile::copy(qEnvironmentVariable("KORA_DATA") + "/esquema.sql",
                    dir.filePath("esquema.sql"));
        BaseDatosPrograma::abrir(c, dir.path(), "ENVIOQVR.sqlite");
    }
    // Returns each result row as its fields joined by '|'. A null is written "<nulo>" so that it
    // differs from an empty string. Values go through toString, so a real 70.0 reads "70" and 70.5
    // reads "70.5".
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

// Finds the report entry for one table by name. If there is none, it records a test failure and
// returns a function-level static empty entry, so callers still get a valid reference whose
// counters read zero.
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
    // Rows are read back in insertion order (rowid). The 60-character name is stored whole even
    // though the report calls its column 50 wide.
    const InformeImportacion i = ImportarTablas(viejo, b.c);
    EXPECT_EQ(b.filas("SELECT Nombre, Localidad, Dni, Cpostal FROM CRIADORES ORDER BY rowid"),
              QStringList({"Ana|Soria|1A|<nulo>", QString(60, QChar(u'ñ')) + "|Larga|<nulo>|<nulo>",
                           QString::fromUtf8("Begoña|Vigo|<nulo>|<nulo>")}));
    const auto& criadores = tabla(i, "CRIADORES");
    EXPECT_EQ(criadores.leidas, 6);
    EXPECT_EQ(criadores.importadas, 3);
    EXPECT_EQ(criadores.repetidas, 1);
    EXPECT_EQ(criadores.sinClave, 2);
    EXPECT_EQ(criadores.recortadas, 0); // a key is never cut
    EXPECT_EQ(b.filas("SELECT Nombre FROM AVES ORDER BY Nombre"),
              QStringList({"Canario", "Jilguero"}));
    // F2's text "70,5" must arrive as the real 70.5, and "2"/"4" as plain numbers, just like F1's
    // typed 3.0, 8 and 70.0.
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
    // The report's row numbers count from 1 within the old table. The long name is the fifth
    // breeder, so it is "fila 5". The duplicate detail key is shown as "F1 / 2", format and line
    // joined.
    EXPECT_TRUE(texto.contains(QString::fromUtf8(
        "CRIADORES: 6 leídas, 3 importadas, 1 repetidas (no se duplican), 2 sin clave (omitidas), "
        "0 con textos recortados")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("fila 5 («") + QString(60, QChar(u'ñ')) +
                               QString::fromUtf8("»): clave Nombre de 60 caracteres (su columna "
                                                 "es de 50), importada entera")))
        << texto.toStdString();
    // Each row left out is named, with the first field in which it differs from the one kept.
    EXPECT_TRUE(texto.contains(QString::fromUtf8(
        "fila 2 («ANA»): repetida, no se importa; difiere en Localidad: «Otra» (se queda "
        "«Soria»)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(
        "fila 3 («F1 / 2»): repetida, no se importa; difiere en Tipo: «T» (se queda «I»)")))
        << texto.toStdString();

    // Twice: the same rows, everything reported as already there.
    const QStringList antes = b.filas("SELECT * FROM DETALLEETIQUETAS ORDER BY Codigo, Linea") +
                              b.filas("SELECT * FROM CRIADORES ORDER BY Nombre");
    // A second run reads the same data into the now-filled database. All rows must stay exactly as
    // they were, and every table must report nothing imported.
    const InformeImportacion otra = ImportarTablas(viejo, b.c);
    EXPECT_EQ(b.filas("SELECT * FROM DETALLEETIQUETAS ORDER BY Codigo, Linea") +
                  b.filas("SELECT * FROM CRIADORES ORDER BY Nombre"),
              antes);
    for (const auto& t : otra.tablas)
        EXPECT_EQ(t.importadas, 0) << t.nombre.toStdString();
}

// Keys longer than their column that share their first characters stay apart: a second format
// never takes its objects into the first, and no breeder is dropped.
TEST(Importacion, LasClavesLargasNoSeCortanNiSeConfunden) {
    // Every key here is longer than its column. Each code is 20 'C's plus "-UNO" or "-DOS", 24
    // characters against a column of 20. Each name is 50 'ñ's plus a suffix. Cut to 20, both codes
    // would be the same string, and the test checks that this does not merge them.
    Base b;
    const QString comun(20, QChar('C')), nombre(50, QChar(u'ñ'));
    LectorFalso l;
    // The breeders "…Eva" and "…eva" differ only in case, so the second counts as a repetition of
    // the first. "…Ana" differs and is kept.
    l.datos["CRIADORES"] = {{"Nombre", "Localidad"},
                            {{nombre + "Ana", QString("Sevilla")},
                             {nombre + "Eva", QString("Bilbao")},
                             {nombre + "eva", QString("Cuenca")}},
                            {}}; // the same as the second
    l.datos["AVES"] = {{"Nombre"}, {}, {}};
    l.datos["CABECERAETIQUETAS"] = {
        {"Codigo", "Descripcion"},
        {{comun + "-UNO", QString("Uno")}, {comun + "-DOS", QString("Dos")}},
        {}};
    l.datos["DETALLEETIQUETAS"] = {{"Codigo", "Linea", "Tipo", "Nombrecampo"},
                                   {{comun + "-UNO", qint64(1), QString("T"), QString("de uno")},
                                    {comun + "-DOS", qint64(1), QString("T"), QString("de dos")},
                                    {comun + "-DOS", qint64(2), QString("T"), QString("más")}},
                                   {}};
    // All three detail lines must stay with their own format. None counts as repeated, since the
    // codes differ once read whole.
    const InformeImportacion i = ImportarTablas(l, b.c);
    EXPECT_EQ(b.filas("SELECT Nombre, Localidad FROM CRIADORES ORDER BY rowid"),
              QStringList({nombre + "Ana|Sevilla", nombre + "Eva|Bilbao"}));
    EXPECT_EQ(b.filas("SELECT Codigo, Descripcion FROM CABECERAETIQUETAS ORDER BY rowid"),
              QStringList({comun + "-UNO|Uno", comun + "-DOS|Dos"}));
    EXPECT_EQ(b.filas("SELECT Codigo, Linea, Nombrecampo FROM DETALLEETIQUETAS ORDER BY rowid"),
              QStringList({comun + "-UNO|1|de uno", comun + "-DOS|1|de dos",
                           comun + QString::fromUtf8("-DOS|2|más")}));
    EXPECT_EQ(tabla(i, "CABECERAETIQUETAS").repetidas, 0);
    EXPECT_EQ(tabla(i, "CRIADORES").repetidas, 1);
    const QString texto = i.texto();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("fila 2 («") + comun +
                               QString::fromUtf8("-DOS»): clave Codigo de 24 caracteres (su "
                                                 "columna es de 20), importada entera")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("fila 3 («") + nombre +
                               QString::fromUtf8("eva»): repetida, no se importa; difiere en "
                                                 "Localidad: «Cuenca» (se queda «Bilbao»)")))
        << texto.toStdString();
}

TEST(Importacion, UnFormatoQueYaExisteConservaSusObjetos) {
    Base b;
    b.c.ejecutar("INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion) VALUES ('f1', 'Mío')");
    b.c.ejecutar("INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo, Nombrecampo) "
                 "VALUES ('f1', 1, 'T', 'mío')");
    LectorFalso viejo = DatosViejos();
    const InformeImportacion i = ImportarTablas(viejo, b.c);
    // The query asks for 'F1' yet gets the stored 'f1', because the comparison goes through the
    // column's case-insensitive collation.
    EXPECT_EQ(b.filas("SELECT Codigo, Linea, Nombrecampo FROM DETALLEETIQUETAS "
                      "WHERE Codigo = 'F1' ORDER BY Linea"),
              QStringList({QString::fromUtf8("f1|1|mío")}));
    EXPECT_EQ(tabla(i, "CABECERAETIQUETAS").repetidas, 1);
    EXPECT_EQ(tabla(i, "DETALLEETIQUETAS").repetidas, 3);
}

// Without DETALLEETIQUETAS the import must throw the named message. None of the four tables may
// hold any row afterwards, not even those read before the missing one.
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

// The old settings file is written in Windows-1252. Two keys must come through decoded. "Raro"
// holds a control byte and "Indefinido" a byte Windows-1252 leaves undefined: both read back
// empty, and only "Raro" is named in the report, so clavesIni counts 2.
TEST(Importacion, ElIniYLasImagenesDelProgramaAntiguo) {
    Base b;
    QTemporaryDir viejo;
    // The old settings, in Windows-1252, with one value that is not text.
    QFile ini(viejo.filePath("ENVIOQVR.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DATOS]\r\nNombreCriador=Jos\xe9 Pe\xf1"
              "a\r\nCertifico=Cesi\xf3n\r\nRaro=a\x01z\r\nIndefinido=x\x81y\r\n");
    ini.close();
    // Only the picture inside "Imagenes" is copied. The detail row naming "../fuera.jpg" points at
    // a file that exists beside the folder, yet it must not be copied into the new folder.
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

// First the parsing: "--importar" takes a path and fails without one. Then the built program is
// run as a separate process against a database folder given by ENVIOQVR_RUTA, with DISPLAY removed
// so there is no display to open.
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
    // The text is repeated 300 times so the file has some size, and its bytes are compared
    // afterwards to show the import left it unchanged.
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

// The pictures are found as the printer finds them: a stored name that differs in case from its
// file, and a name with dots inside it, are copied; a name that leaves the folder is not. What is
// copied is then found by the painter under the stored name.
TEST(Importacion, LasImagenesSeBuscanComoLasBuscaLaImpresion) {
    // Three picture files exist in the old "Imagenes", and each is written with its own name as
    // content. secreto.jpg sits outside that folder.
    Base b;
    QTemporaryDir viejo;
    QDir().mkpath(viejo.filePath("Imagenes"));
    for (const char* n : {"logo.bmp", "Jaula..png", "sello.jpg"}) {
        QFile f(viejo.filePath(QString("Imagenes/") + n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n);
    }
    QFile fuera(viejo.filePath("secreto.jpg"));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.close();
    const struct {
        const char* guardado; // as the format stores it
        const char* copiado;  // the file in our "Imagenes", or "" when nothing is copied
    } casos[] = {
        {"LOGO.BMP", "logo.bmp"},
        {"Jaula..png", "Jaula..png"},
        {"sello.jpg", "sello.jpg"},
        {"../secreto.jpg", ""},
        {"..", ""},
        {"Imagenes/../x.jpg", ""},
        {"..\\secreto.jpg", ""},
    };
    LectorFalso l = DatosViejos();
    // The detail rows are replaced by one image line per case under format F1. Lines are numbered
    // 1 to 7 so that no two keys repeat.
    l.datos["DETALLEETIQUETAS"].filas.clear();
    qint64 linea = 0;
    for (const auto& c : casos)
        l.datos["DETALLEETIQUETAS"].filas
            << QVariantList{QString("F1"), ++linea, QString("I"), QString(c.guardado), 1.0};
    const InformeImportacion i = ImportarDatos(l, viejo.path(), b.dir.path(), b.c);
    const QString texto = i.texto();
    QStringList esperados;
    for (const auto& c : casos) {
        // A copied case must be found by RutaImagenEtiqueta from the stored name, e.g. "LOGO.BMP"
        // leads to the copied "logo.bmp". Every refused case must be named in the report instead.
        if (*c.copiado) {
            esperados << c.copiado;
            EXPECT_EQ(RutaImagenEtiqueta(b.dir.filePath("Imagenes"), c.guardado),
                      b.dir.filePath(QString("Imagenes/") + c.copiado))
                << c.guardado;
        } else {
            EXPECT_TRUE(texto.contains(
                QString::fromUtf8("«%1» no es un nombre de archivo").arg(c.guardado)))
                << c.guardado << "\n"
                << texto.toStdString();
        }
    }
    // Sorted so the list can be compared with the folder's name-ordered listing. The folder must
    // hold exactly the three copies, with nothing from outside it.
    esperados.sort();
    EXPECT_EQ(QDir(b.dir.filePath("Imagenes")).entryList(QDir::Files, QDir::Name), esperados);
    EXPECT_EQ(i.imagenesCopiadas, 3);
    // No picture may be reported as missing, including the one whose case differs.
    EXPECT_FALSE(texto.contains("falta")) << texto.toStdString();
}

// The import of an old file shows its progress through the caller and can be cancelled before
// anything is written.
TEST(Importacion, CancelarNoImportaNada) {
    // Frutas fetches a real Jet 4 file through npm. Without network or npm the test is skipped
    // with the reason it returns.
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    Base b;
    QStringList textos;
    try {
        // The progress callback gets a text, the step and the total of 5. Returning false cancels,
        // so the first step is also the last one reported, and the error carries
        // NumError::Cancelado.
        ImportarDatosAntiguos(mdb, b.dir.path(), b.c, [&](const QString& t, int paso, int pasos) {
            textos << t;
            EXPECT_GE(paso, 1);
            EXPECT_EQ(pasos, 5);
            return false;
        });
        ADD_FAILURE() << "not cancelled";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::Cancelado);
    }
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(textos[0], QString::fromUtf8("Abriendo fruit.mdb…"));
    EXPECT_TRUE(b.filas("SELECT * FROM CRIADORES").isEmpty());
}

// The columns imported are the ones the schema declares: a field a later version adds is taken
// from the old file too, with its declared size; so it is when the database was opened without
// the description beside it (the file's own declarations stand for it).
TEST(Importacion, UnCampoQueElEsquemaAnadeSeImportaConSuTamano) {
    // Runs once with the database opened as the program opens it. It runs once more after closing
    // it and reopening the file alone, where the column sizes can come only from the table's own
    // declared types.
    for (const bool conDescripcion : {true, false}) {
        SCOPED_TRACE(conDescripcion);
        QTemporaryDir dir;
        QFile f(qEnvironmentVariable("KORA_DATA") + "/esquema.sql");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray esquema = f.readAll();
        // Adds a Correo column of five characters after Cpostal. The ASSERT shows the edit found
        // its target line in the schema.
        esquema.replace("Cpostal    VARCHAR(10) COLLATE ESPANOL,",
                        "Cpostal    VARCHAR(10) COLLATE ESPANOL,\n  Correo VARCHAR(5),");
        ASSERT_TRUE(esquema.contains("Correo"));
        QFile e(dir.filePath("esquema.sql"));
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(esquema);
        e.close();
        Conexion c;
        BaseDatosPrograma::abrir(c, dir.path(), "ENVIOQVR.sqlite");
        if (!conDescripcion) {
            c.cerrar();
            c.abrir(dir.filePath("ENVIOQVR.sqlite"));
        }
        LectorFalso viejo = DatosViejos();
        viejo.datos["CRIADORES"] = {
            {"Nombre", "CORREO"},
            {{QString("Ana"), QString("ana@x.es")}, {QString("Eva"), QString("e@x")}},
            {}};
        const InformeImportacion i = ImportarTablas(viejo, c);
        QSqlQuery q = c.ejecutar("SELECT Nombre, Correo FROM CRIADORES ORDER BY Nombre");
        QStringList filas;
        while (q.next())
            filas << q.value(0).toString() + "|" + q.value(1).toString();
        EXPECT_EQ(filas, (QStringList{"Ana|ana@x", "Eva|e@x"}));
        EXPECT_EQ(tabla(i, "CRIADORES").recortadas, 1);
        EXPECT_TRUE(i.texto().contains(QString::fromUtf8("fila 1 («Ana»): recortado Correo")))
            << i.texto().toStdString();
    }
}
