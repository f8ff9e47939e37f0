// The breeders table in and out of spreadsheets: the import's report and its one transaction,
// and exports read back by other programs (Python's csv module and odfpy, and LibreOffice itself).

#include "baseprograma.h"
#include "button/botonkora.h"
#include "conexion.h"
#include "documents/criadoreshoja.h"
#include "documents/datoscriador.h"
#include "errorqvr.h"
#include "esquemaprueba.h"
#include "hojascalculo/lectorhojas.h"
#include "mensajes.h"
#include "shell/comunes.h"
#include "shell/estado.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

class Criadores : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        c.abrir(dir.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
    }
    QStringList nombres() {
        QStringList r;
        QSqlQuery q = c.ejecutar("SELECT Nombre, Localidad FROM CRIADORES ORDER BY rowid");
        while (q.next())
            r << q.value(0).toString() + "|" + q.value(1).toString();
        return r;
    }
    QTemporaryDir dir;
    Conexion c;
};

TablaHoja Csv(const QByteArray& bytes) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return LectorHojas::leer(b, LectorHojas::Tipo::Csv, "socios.csv");
}

// A club's member list: columns in another order and spelling, one without a name, one too long,
// one already in the table, one twice in the file.
const QByteArray Socios = "NOMBRE;Localidad;Teléfono;Otra\r\n"
                          "Ana;Soria;600111222;x\r\n"
                          ";Lugo;1;x\r\n"
                          "Bea;" +
                          QByteArray(51, 'L') +
                          ";2;x\r\n"
                          "Carmen;Ávila;3;x\r\n"
                          "Dora;Jaén;4;x\r\n"
                          "Dora;Jaén 2;5;x\r\n";

} // namespace

TEST_F(Criadores, ImportacionConInformePorFila) {
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Carmen', 'Vieja')");
    const TablaHoja hoja = Csv(Socios);
    const auto campos = CriadoresHoja::Correspondencia(c, hoja);
    QHash<QString, int> mapa;
    for (const auto& [campo, columna] : campos)
        mapa.insert(campo, columna);
    EXPECT_EQ(mapa.value("Nombre"), 0);
    EXPECT_EQ(mapa.value("Localidad"), 1);
    EXPECT_EQ(mapa.value("Domicilio"), -1);
    EXPECT_EQ(mapa.value("Telefono"), 2);
    EXPECT_EQ(CriadoresHoja::NombresRepetidos(c, hoja, campos), QStringList{"Carmen"});

    struct Caso {
        CriadoresHoja::Repetidos repetidos;
        QStringList tabla;
        int anadidos, reemplazados, saltados;
    };
    const QList<Caso> casos = {
        {CriadoresHoja::Repetidos::Saltar, {"Carmen|Vieja", "Ana|Soria", "Dora|Jaén"}, 2, 0, 4},
        {CriadoresHoja::Repetidos::Reemplazar,
         {"Ana|Soria", "Carmen|Ávila", "Dora|Jaén 2"},
         2,
         2,
         2},
        {CriadoresHoja::Repetidos::Conservar,
         {"Carmen|Vieja", "Ana|Soria", "Carmen|Ávila", "Dora|Jaén", "Dora|Jaén 2"},
         4,
         0,
         2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.repetidos));
        c.ejecutar("DELETE FROM CRIADORES");
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Carmen', 'Vieja')");
        const CriadoresHoja::Informe informe =
            CriadoresHoja::Importar(c, hoja, campos, caso.repetidos);
        EXPECT_EQ(nombres(), caso.tabla);
        EXPECT_EQ(informe.cuantos(CriadoresHoja::LineaInforme::Anadido), caso.anadidos);
        EXPECT_EQ(informe.cuantos(CriadoresHoja::LineaInforme::Reemplazado), caso.reemplazados);
        EXPECT_EQ(informe.cuantos(CriadoresHoja::LineaInforme::Saltado), caso.saltados);
        const QString t = informe.texto();
        EXPECT_TRUE(t.contains(QString::fromUtf8("Fila 3: no importado, no tiene nombre")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(
            "Fila 4 («Bea»): no importado, «Localidad» tiene 51 caracteres y caben 50")))
            << t.toStdString();
        if (caso.repetidos == CriadoresHoja::Repetidos::Saltar) {
            EXPECT_TRUE(t.contains(QString::fromUtf8("Fila 7 («Dora»): no importado, ya está en "
                                                     "la tabla")))
                << t.toStdString();
        }
    }
    // The over-long field, said with its size.
    c.ejecutar("DELETE FROM CRIADORES");
    TablaHoja larga = Csv("Nombre;Domicilio\nBea;" + QByteArray(51, 'D') + "\n");
    const auto informe = CriadoresHoja::Importar(c, larga, CriadoresHoja::Correspondencia(c, larga),
                                                 CriadoresHoja::Repetidos::Saltar);
    EXPECT_EQ(informe.texto(),
              QString::fromUtf8("Añadidos: 0. Reemplazados: 0. No importados: 1.\n"
                                "Fila 2 («Bea»): no importado, «Domicilio» tiene 51 "
                                "caracteres y caben 50"));
    EXPECT_TRUE(nombres().isEmpty());
}

// A failure half-way leaves the table as it was: one transaction.
TEST_F(Criadores, UnFalloNoDejaNadaEscrito) {
    c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES ('Previa')");
    c.ejecutar("CREATE TRIGGER falla BEFORE INSERT ON CRIADORES WHEN NEW.Nombre = 'Dora' "
               "BEGIN SELECT RAISE(ABORT, 'no'); END");
    const TablaHoja hoja = Csv(Socios);
    EXPECT_THROW(CriadoresHoja::Importar(c, hoja, CriadoresHoja::Correspondencia(c, hoja),
                                         CriadoresHoja::Repetidos::Conservar),
                 ErrorQVR);
    EXPECT_EQ(nombres(), QStringList{"Previa|"});
}

// Exports read back by other programs give the same rows; CSV with a BOM and ';'.
TEST_F(Criadores, ExportacionLeidaPorOtroPrograma) {
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Domicilio, Localidad, Telefono) VALUES "
               "('María O''Donnell', 'C/ Río; 5', 'Logroño', '600 11 22'), "
               "('José \"Pepe\" Peña', 'Plaza\nAlta', 'Cádiz', '')");
    const QString csv = dir.filePath("criadores.csv"), ods = dir.filePath("criadores.ods");
    CriadoresHoja::ExportarCsv(c, csv);
    CriadoresHoja::ExportarOds(c, ods);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBFNombre;Domicilio;Numero;Localidad;"));
    // Python's csv module and odfpy read both into the same rows: Nombre|Domicilio|Localidad.
    const char* programa = R"(
import csv, sys
from odf.opendocument import load
from odf.table import TableRow, TableCell
from odf.text import P
def texto(c):
    return "\n".join("".join(str(n) for n in p.childNodes) for p in c.getElementsByType(P))
filas = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))
doc = load(sys.argv[2])
odsf = [[texto(c) for c in r.getElementsByType(TableCell)] for r in doc.spreadsheet.getElementsByType(TableRow)]
assert [f[:4] for f in filas] == [f[:4] for f in odsf], (filas, odsf)
for f in filas[1:]:
    print("|".join([f[0], f[1], f[3]]).replace("\n", "/"))
)";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", programa, csv, ods});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QString::fromUtf8("José \"Pepe\" Peña|Plaza/Alta|Cádiz\n"
                                "María O'Donnell|C/ Río; 5|Logroño\n"));
    // And our own reader takes them back too.
    EXPECT_EQ(LectorHojas::leer(ods).valor(1, 0), QString::fromUtf8("María O'Donnell"));
    EXPECT_EQ(LectorHojas::leer(csv).valor(0, 1), "Plaza\nAlta");
}

// LibreOffice itself reads both exports back (its own CSV and ODS import, converted to CSV by its
// headless command line) into exactly the rows of the table. The CSV is opened as Spanish data is
// opened from a file: UTF-8, ';', every column as text (a CSV carries no types, and a column taken
// as numbers would drop a postcode's leading zero whatever the writer did).
TEST_F(Criadores, ExportacionLeidaPorLibreOffice) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc-nogui) is not installed";
    struct Criador {
        const char *nombre, *domicilio, *numero, *localidad, *telefono, *cpostal;
    };
    // In the export's order (by name): accents and "ñ", an apostrophe, a decimal comma, empty
    // cells, a line break, a ';' and quotes inside a value, leading zeros.
    const Criador criadores[] = {
        {"Íñigo Muñoz", "Calle Ñandú, 3", "3,5", "A Coruña", "", "01001"},
        {"José \"Pepe\" Peña", "Plaza\nAlta", "", "Cádiz", "600 11 22", ""},
        {"María O'Donnell", "C/ Río; 5", "12,75", "Logroño", "", "26001"},
    };
    QStringList columnas;
    for (const auto& [campo, tamano] : c.camposTabla("CRIADORES")) {
        (void)tamano;
        columnas << campo;
    }
    QList<QStringList> esperadas{columnas};
    for (const Criador& k : criadores) {
        c.ejecutar(
            "INSERT INTO CRIADORES (Nombre, Domicilio, Numero, Localidad, Telefono, Cpostal) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {QString::fromUtf8(k.nombre), QString::fromUtf8(k.domicilio),
             QString::fromUtf8(k.numero), QString::fromUtf8(k.localidad),
             QString::fromUtf8(k.telefono), QString::fromUtf8(k.cpostal)});
        QHash<QString, QString> valores{{"Nombre", k.nombre},     {"Domicilio", k.domicilio},
                                        {"Numero", k.numero},     {"Localidad", k.localidad},
                                        {"Telefono", k.telefono}, {"Cpostal", k.cpostal}};
        QStringList fila;
        for (const QString& col : columnas)
            fila << valores.value(col);
        esperadas << fila;
    }
    // Sorted by name first, then in the order given.
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Ana', 'Soria')");
    QStringList ana(columnas.size());
    ana[columnas.indexOf("Nombre")] = "Ana";
    ana[columnas.indexOf("Localidad")] = "Soria";
    esperadas.insert(1, ana);

    QDir(dir.path()).mkpath("lo");
    const QString csv = dir.filePath("exportado.csv"), ods = dir.filePath("exportado-ods.ods");
    CriadoresHoja::ExportarCsv(c, csv);
    CriadoresHoja::ExportarOds(c, ods);
    // LibreOffice's CSV filter options: separator ';' (59), quote '"' (34), UTF-8 (76), from line
    // 1, then each column's kind (2: text).
    QStringList texto;
    for (int i = 1; i <= columnas.size(); ++i)
        texto << QString("%1/2").arg(i);
    const QString filtroCsv = "Text - txt - csv (StarCalc)";
    const QString opciones = "59,34,76,1," + texto.join('/');
    // Its own profile in the scratch folder (root in CI, no display). Its import filter applies to
    // every file of a call, so the CSV and the ODS take one call each; the file comes after the
    // conversion's options (a file named before them is opened, not converted).
    auto convertir = [&](const QStringList& filtro, const QString& archivo) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", dir.path());
        e.remove("DISPLAY");
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, QStringList{"-env:UserInstallation=" +
                                         QUrl::fromLocalFile(dir.filePath("perfil")).toString(),
                                     "--headless", "--norestore"} +
                             filtro +
                             QStringList{"--convert-to", "csv:" + filtroCsv + ":59,34,76,1",
                                         "--outdir", dir.filePath("lo"), archivo});
        EXPECT_TRUE(p.waitForFinished(180000));
        return QString::fromLocal8Bit(p.readAll());
    };
    const QString salidaCsv = convertir({"--infilter=" + filtroCsv + ":" + opciones}, csv);
    const QString salidaOds = convertir({}, ods);
    // Python's csv module reads LibreOffice's output.
    const char* leer = R"(
import csv, json, sys
print(json.dumps([list(csv.reader(open(f, encoding="utf-8", newline=""), delimiter=";"))
                  for f in sys.argv[1:]]))
)";
    const QString leidoCsv = dir.filePath("lo/exportado.csv"),
                  leidoOds = dir.filePath("lo/exportado-ods.csv");
    ASSERT_TRUE(QFile::exists(leidoCsv)) << salidaCsv.toStdString();
    ASSERT_TRUE(QFile::exists(leidoOds)) << salidaOds.toStdString();
    QProcess py;
    py.start("/usr/bin/python3", {"-c", leer, leidoCsv, leidoOds});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray leidos = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(leidos.size(), 2);
    // Compared row by row as readable text (a cell's line break shown as "\\n").
    auto legibles = [](const QList<QStringList>& filas) {
        std::vector<std::string> r;
        for (const QStringList& f : filas)
            r.push_back(QStringList(f).replaceInStrings("\n", "\\n").join(" | ").toStdString());
        return r;
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "CSV" : "ODS");
        QList<QStringList> filas;
        for (const QJsonValue& f : leidos[k].toArray()) {
            QStringList fila;
            for (const QJsonValue& v : f.toArray())
                fila << v.toString();
            filas << fila;
        }
        EXPECT_EQ(legibles(filas), legibles(esperadas));
    }
}

// An export longer than the pages it is read in: every breeder once, in the list's order.
TEST_F(Criadores, ExportacionDeMasFilasQueUnaPagina) {
    c.empezarTransaccion();
    for (int i = 0; i < 4100; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                   {QStringLiteral("C%1").arg((i * 7) % 4100, 4, 10, QLatin1Char('0')),
                    QStringLiteral("L%1").arg(i)});
    c.ejecutar("INSERT INTO CRIADORES (Localidad) VALUES ('Sin nombre')");
    c.confirmar();
    const QString csv = dir.filePath("largo.csv"), ods = dir.filePath("largo.ods");
    CriadoresHoja::ExportarCsv(c, csv);
    CriadoresHoja::ExportarOds(c, ods);
    for (const QString& archivo : {csv, ods}) {
        const TablaHoja t = LectorHojas::leer(archivo);
        ASSERT_EQ(t.registros(), 4101) << archivo.toStdString();
        // The one without a name first, as the list has it.
        EXPECT_EQ(t.valor(0, 0), QString());
        EXPECT_EQ(t.valor(0, 3), "Sin nombre");
        for (int i = 0; i < 4100; ++i)
            ASSERT_EQ(t.valor(i + 1, 0), QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')))
                << archivo.toStdString();
    }
}

// The breeders' form: "Importar criadores…" by a mouse click; cancelled at the preview nothing is
// written; the repeated names asked once, before anything is written, then the report.
class FormularioCriadores : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
    }
    void TearDown() override { Global().cerrarBaseDatos(); }
    QTemporaryDir dir;
};

TEST_F(FormularioCriadores, ImportarCancelarYReemplazar) {
    Conexion& c = *Global().Conexion;
    c.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES ('Carmen', 'Vieja')");
    const QString csv = dir.filePath("socios.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Socios);
    f.close();
    auto tabla = [&c] {
        QStringList r;
        QSqlQuery q = c.ejecutar("SELECT Nombre, Localidad FROM CRIADORES ORDER BY rowid");
        while (q.next())
            r << q.value(0).toString() + "|" + q.value(1).toString();
        return r;
    };
    MensajesGrabadora mensajes;
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return csv; });
    Datos_Criador form(true);
    form.show();
    QTest::qWait(20);
    ASSERT_TRUE(form.Importar);
    mensajes.elecciones = {1}; // "Cancelar" at the preview
    QTest::mouseClick(form.Importar, Qt::LeftButton);
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(mensajes.mostrados[0].rotulos, (QStringList{"Importar", "Cancelar"}));
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(QString::fromUtf8("Nombre ← «NOMBRE»")))
        << mensajes.mostrados[0].texto.toStdString();
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("No se importan: Otra"));
    EXPECT_EQ(tabla(), QStringList{"Carmen|Vieja"});
    // Cancelled at the question on repeated names: still nothing.
    mensajes.mostrados.clear();
    mensajes.elecciones = {0, 3};
    QTest::mouseClick(form.Importar, Qt::LeftButton);
    ASSERT_EQ(mensajes.mostrados.size(), 2);
    EXPECT_TRUE(mensajes.mostrados[1].texto.startsWith(
        QString::fromUtf8("1 nombres del fichero ya están en la tabla de criadores (Carmen)")));
    EXPECT_EQ(tabla(), QStringList{"Carmen|Vieja"});
    // Imported, replacing: the report names each row not simply added.
    mensajes.mostrados.clear();
    mensajes.elecciones = {0, 1};
    QTest::mouseClick(form.Importar, Qt::LeftButton);
    ASSERT_EQ(mensajes.mostrados.size(), 3);
    EXPECT_TRUE(mensajes.mostrados[2].texto.startsWith(
        QString::fromUtf8("Añadidos: 2. Reemplazados: 2. No importados: 2.")))
        << mensajes.mostrados[2].texto.toStdString();
    EXPECT_EQ(tabla(), (QStringList{"Ana|Soria", "Carmen|Ávila", "Dora|Jaén 2"}));
}

// --importar-criadores: the program itself, without a window; names already there are not added.
TEST(LineaImportarCriadores, AnadeYCuenta) {
    QTemporaryDir dir;
    {
        Conexion c;
        c.abrir(dir.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
    }
    const QString csv = dir.filePath("socios.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Socios);
    f.close();
    auto ejecutar = [&](const QString& archivo) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("ENVIOQVR_RUTA", dir.path());
        e.remove("DISPLAY");
        p.setProcessEnvironment(e);
        p.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR", {"--importar-criadores", archivo});
        p.waitForFinished(60000);
        return qMakePair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
    };
    auto [codigo, salida] = ejecutar(csv);
    EXPECT_EQ(codigo, 0) << salida.toStdString();
    EXPECT_TRUE(salida.startsWith(QString::fromUtf8("EnvioQVR: Añadidos: 3. Reemplazados: 0. No "
                                                    "importados: 3.")))
        << salida.toStdString();
    std::tie(codigo, salida) = ejecutar(csv);
    EXPECT_TRUE(salida.startsWith(QString::fromUtf8("EnvioQVR: Añadidos: 0.")))
        << salida.toStdString();
    std::tie(codigo, salida) = ejecutar(dir.filePath("no.csv"));
    EXPECT_EQ(codigo, 2);
    EXPECT_TRUE(salida.contains("No existe el fichero")) << salida.toStdString();
}
