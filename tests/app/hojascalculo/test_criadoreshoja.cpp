// The breeders table in and out of spreadsheets: the import's report and its one transaction,
// and exports read back by another program (Python's csv module and odfpy).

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
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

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
