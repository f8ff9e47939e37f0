// The spreadsheet readers: the same twelve records written by other programs in every format read
// the same; each format's own cases; and hostile files refused within bounded memory.

#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "hojascalculo/tablahoja.h"
#include "hojasprueba.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Hojas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        carpeta_ = new QTemporaryDir;
        error_ = HacerHojas(carpeta_->path(), true);
    }
    static void TearDownTestSuite() {
        delete carpeta_;
        carpeta_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }
    static QString ruta(const char* nombre) {
        return carpeta_->filePath(QString::fromUtf8(nombre));
    }

    static inline QTemporaryDir* carpeta_ = nullptr;
    static inline QString error_;
};

TablaHoja LeerTexto(const QByteArray& bytes) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return LectorHojas::leer(b, LectorHojas::Tipo::Csv, QStringLiteral("prueba.csv"));
}

QString Mensaje(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorQVR& e) {
        return e.descripcion;
    }
    return {};
}

} // namespace

// The same records from CSV (UTF-8 with and without BOM, Windows-1252), ODS, XLSX and XLS: the
// same columns, values and row numbers, with accents, "ñ", an apostrophe, a date as dd/mm/yyyy, a
// number with its decimal comma, an empty cell and a cell with a line break.
TEST_F(Hojas, CadaFormatoDaLosMismosRegistros) {
    const QStringList columnas{"Nombre", "Dirección", "Población", "Fecha", "Peso", "Notas"};
    for (const char* f : {"datos-utf8.csv", "datos-utf8-sinbom.csv", "datos-1252.csv", "datos.ods",
                          "datos.xlsx", "datos.xls"}) {
        SCOPED_TRACE(f);
        const TablaHoja t = LectorHojas::leer(ruta(f));
        EXPECT_EQ(t.columnas, columnas);
        ASSERT_EQ(t.registros(), 12);
        EXPECT_EQ(t.numeros.front(), 2);
        EXPECT_EQ(t.numeros.back(), 13);
        EXPECT_EQ(t.filas[0], (QStringList{"Ana Muñoz", "Calle Mayor 1", "Logroño", "15/03/2024",
                                           "3,5", "Canario"}));
        EXPECT_EQ(t.valor(1, 5), QString()); // empty cell
        EXPECT_EQ(t.valor(1, 4), "12,25");
        EXPECT_EQ(t.valor(2, 0), "María O'Donnell");
        EXPECT_EQ(t.valor(2, 1), "Plaza Ñandú 3");
        EXPECT_EQ(t.valor(3, 1), "Calle Mayor 1\n2º B");
        EXPECT_EQ(t.valor(3, 4), "7");
        EXPECT_EQ(t.valor(4, 1), "C/ Río Ebro, 5");
        EXPECT_EQ(t.valor(4, 3), "29/02/2024");
        EXPECT_EQ(t.valor(5, 5), "Comillas \"x\"");
        EXPECT_EQ(t.valor(6, 1), QString());
        EXPECT_EQ(t.valor(7, 4), "10,125");
        EXPECT_EQ(t.nombre(11), "Nuria Peñalver");
    }
    // And all of them alike, cell by cell.
    const TablaHoja referencia = LectorHojas::leer(ruta("datos-utf8.csv"));
    for (const char* f : {"datos-1252.csv", "datos.ods", "datos.xlsx", "datos.xls"}) {
        const TablaHoja t = LectorHojas::leer(ruta(f));
        EXPECT_EQ(t.filas, referencia.filas) << f;
    }
}

TEST_F(Hojas, HojasPorNombre) {
    for (const char* f : {"datos.ods", "datos.xlsx", "datos.xls"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(LectorHojas::hojas(ruta(f)), (QStringList{"Aves", "Otra"}));
        const TablaHoja otra = LectorHojas::leer(ruta(f), QStringLiteral("Otra"));
        EXPECT_EQ(otra.hoja, "Otra");
        EXPECT_EQ(otra.registros(), 0);
        EXPECT_EQ(otra.columnas.value(0), "Solo");
        EXPECT_EQ(LectorHojas::leer(ruta(f)).hoja, "Aves");
        const QString m = Mensaje([&] { LectorHojas::leer(ruta(f), QStringLiteral("Nada")); });
        EXPECT_TRUE(m.contains(QString::fromUtf8("no tiene ninguna hoja «Nada»")))
            << m.toStdString();
    }
    EXPECT_EQ(LectorHojas::hojas(ruta("datos-utf8.csv")), QStringList{QString()});
}

// Numbers, dates and times as the sheet shows them, merged cells across the records they cover,
// and sheet row numbers kept past an empty row.
TEST_F(Hojas, XlsxComoLoMuestraLaHoja) {
    const TablaHoja t = LectorHojas::leer(ruta("formatos.xlsx"));
    ASSERT_EQ(t.registros(), 3);
    EXPECT_EQ(t.filas[0], (QStringList{"Jaula 1", "3,50", "1.234.567,89", "25%", "15/03/2024 09:30",
                                       "18:45", "VERDADERO"}));
    EXPECT_EQ(t.filas[1],
              (QStringList{"Jaula 1", "2,00", "1.000", "100,0%", "16/03/2024", "07:05", "FALSO"}));
    EXPECT_EQ(t.valor(2, 0), "Suelta");
    EXPECT_EQ(t.numeros, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(t.registroDeFila(5), 2);
    EXPECT_EQ(t.registroDeFila(4), -1);
}

// RFC 4180 quoting, the separator found among ';', ',' and tab, line ends of every kind.
TEST(Csv, ComillasSeparadoresYFinesDeLinea) {
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QStringList columnas;
        QList<QStringList> filas;
    };
    const QList<Caso> casos = {
        {"punto y coma", "A;B\r\n1;2,5\r\n", {"A", "B"}, {{"1", "2,5"}}},
        {"coma", "A,B,C\n\"x, y\",2,3\n", {"A", "B", "C"}, {{"x, y", "2", "3"}}},
        {"tabulador", "A\tB\n1,5\t2;3\n", {"A", "B"}, {{"1,5", "2;3"}}},
        {"comillas dobladas y salto",
         "A;B\n\"di \"\"hola\"\"\";\"l1\r\nl2\"\n",
         {"A", "B"},
         {{"di \"hola\"", "l1\r\nl2"}}},
        {"solo CR", "A;B\r1;2\r3;4", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
        {"separador en comillas de la cabecera", "\"A;1\",B\n1,2\n", {"A;1", "B"}, {{"1", "2"}}},
        {"filas vacías y cortas",
         "A;B;C\n\n1\n;;\n2;;3;4\n",
         {"A", "B", "C", "Columna 4"},
         {{"1", "", "", ""}, {"2", "", "3", "4"}}},
        {"comilla dentro de un campo sin comillas",
         "A;B\nO\"Neil;2\n",
         {"A", "B"},
         {{"O\"Neil", "2"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TablaHoja t = LeerTexto(c.bytes);
        EXPECT_EQ(t.columnas, c.columnas);
        ASSERT_EQ(t.registros(), c.filas.size());
        for (int i = 0; i < c.filas.size(); ++i)
            EXPECT_EQ(t.filas[size_t(i)], c.filas.at(i));
    }
    // Row numbers are the records' own, a record of two lines being one.
    const TablaHoja t = LeerTexto("A\n\"1\n1\"\n\n2\n");
    EXPECT_EQ(t.numeros, (std::vector<int>{2, 4}));
}

TEST(Csv, CodificacionUtf8OWindows1252) {
    // "Año" in Windows-1252 (0xF1) and the euro sign (0x80); in UTF-8 with a BOM that is not
    // kept in the first column's name.
    EXPECT_EQ(LeerTexto("A\xF1o;\x80\n1;2\n").columnas, (QStringList{"Año", "€"}));
    EXPECT_EQ(LeerTexto("\xEF\xBB\xBF"
                        "Año;€\n1;2\n")
                  .columnas,
              (QStringList{"Año", "€"}));
    EXPECT_EQ(LeerTexto("Año;€\n1;2\n").columnas, (QStringList{"Año", "€"}));
    // One invalid byte far into the file makes all of it Windows-1252, not half and half.
    QByteArray largo = "Nombre\nAño\n";
    largo += QByteArray(200000, 'x') + "\n\xD1"
                                       "u\n";
    const TablaHoja t = LeerTexto(largo);
    EXPECT_EQ(t.valor(0, 0), QString::fromUtf8("AÃ±o"));
    EXPECT_EQ(t.valor(2, 0), QString::fromUtf8("Ñu"));
}

TEST(Csv, ComillasSinCerrarSeExplican) {
    const QString m = Mensaje([] { LeerTexto("A;B\n1;\"abierta\n2;3\n"); });
    EXPECT_EQ(m, QString::fromUtf8("No se puede leer «prueba.csv»: la fila 2 abre unas comillas "
                                   "que no se cierran."));
}

TEST(Nombres, CamposYFilas) {
    EXPECT_EQ(HojasCalculo::claveNombre(QString::fromUtf8(" Código  Postal ")), "codigopostal");
    EXPECT_EQ(HojasCalculo::claveNombre(QString::fromUtf8("AÑO")), "ano");
    TablaHoja t;
    t.columnas = QStringList{"Nombre", "Código Postal", "Población"};
    EXPECT_EQ(t.columnaDeCampo("codigopostal"), 1);
    EXPECT_EQ(t.columnaDeCampo("POBLACION"), 2);
    EXPECT_EQ(t.columnaDeCampo("Telefono"), -1);
    const auto m = HojasCalculo::columnasDeCampos(t, {"Nombre", "Ciudad"},
                                                  {{"Ciudad", QString::fromUtf8("Población")}});
    EXPECT_EQ(m.value("Nombre"), 0);
    EXPECT_EQ(m.value("Ciudad"), 2);

    EXPECT_EQ(HojasCalculo::leerFilas("2-4, 7,3"), (QList<int>{2, 3, 4, 7, 3}));
    for (const char* mal : {"", "a", "4-2", "0", "2-", "1-99999999", "2;3"})
        EXPECT_FALSE(Mensaje([mal] { HojasCalculo::leerFilas(QString::fromUtf8(mal)); }).isEmpty())
            << mal;
}

TEST_F(Hojas, FicherosQueNoSonHojas) {
    // A zip file that is neither ODS nor XLSX, a damaged XLS, a missing file.
    QFile zip(ruta("otro.xlsx"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.write(QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0'));
    zip.close();
    QFile xls(ruta("roto.xls"));
    ASSERT_TRUE(xls.open(QIODevice::WriteOnly));
    xls.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x01'));
    xls.close();
    EXPECT_TRUE(Mensaje([&] {
                    LectorHojas::leer(ruta("otro.xlsx"));
                }).startsWith(QString::fromUtf8("No se puede leer «otro.xlsx»")));
    EXPECT_EQ(Mensaje([&] { LectorHojas::leer(ruta("roto.xls")); }),
              QString::fromUtf8("No se puede leer «roto.xls»: no es un fichero de Excel 97-2003 "
                                "(XLS) válido."));
    EXPECT_TRUE(Mensaje([&] {
                    LectorHojas::leer(ruta("no-existe.ods"));
                }).startsWith(QString::fromUtf8("No existe el fichero")));
}

// A file named as a workbook whose bytes are not one (cut short, or another kind of file renamed)
// is refused by its name, not read as a CSV of its bytes; the same bytes named .csv are a CSV.
TEST_F(Hojas, LibroQueNoLoEsPorSuNombre) {
    const QByteArray bytes("Nombre;Domicilio\nAna;Calle\n");
    const struct {
        const char* nombre;
        const char* motivo;
    } casos[] = {
        {"cortado.xlsx", "no es un fichero ODS ni XLSX válido"},
        {"CORTADO.ODS", "no es un fichero ODS ni XLSX válido"},
        {"cortado.xls", "no es un fichero de Excel 97-2003 (XLS) válido"},
    };
    for (const auto& c : casos) {
        QFile f(ruta(c.nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QString esperado = QString::fromUtf8("No se puede leer «%1»: %2.")
                                     .arg(QString::fromUtf8(c.nombre), QString::fromUtf8(c.motivo));
        EXPECT_EQ(Mensaje([&] { LectorHojas::hojas(ruta(c.nombre)); }), esperado);
        EXPECT_EQ(Mensaje([&] { LectorHojas::leer(ruta(c.nombre)); }), esperado);
    }
    QFile csv(ruta("texto.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(bytes);
    csv.close();
    const TablaHoja t = LectorHojas::leer(ruta("texto.csv"));
    EXPECT_EQ(t.columnas, (QStringList{"Nombre", "Domicilio"}));
    EXPECT_EQ(t.registros(), 1);
}

// Hostile files: each read runs in a child process whose peak memory the parent measures; it
// must end refused with a Spanish message, or read, within 200 MB more than the test itself.
class Hostiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        carpeta_ = new QTemporaryDir;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KORA_HACER_HOJAS), carpeta_->path(), QStringLiteral("hostiles")});
        p.waitForFinished(300000);
        error_ = p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
        // A CSV of one line of 100 MB.
        QFile csv(carpeta_->filePath(QStringLiteral("linea.csv")));
        csv.open(QIODevice::WriteOnly);
        csv.write("Nombre;Notas\nAna;");
        const QByteArray trozo(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            csv.write(trozo);
        csv.close();
    }
    static void TearDownTestSuite() {
        delete carpeta_;
        carpeta_ = nullptr;
    }
    struct Resultado {
        QString mensaje; // "" when it read
        int registros = 0;
        long kbMaximos = 0; // the child's peak resident memory
    };
    static Resultado EnHijo(const QString& archivo) {
        int tubo[2];
        if (pipe(tubo) != 0)
            return {"pipe", 0, 0};
        rusage antes{};
        getrusage(RUSAGE_SELF, &antes);
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            QByteArray r;
            try {
                const TablaHoja t = LectorHojas::leer(archivo);
                r = "#" + QByteArray::number(t.registros());
            } catch (const ErrorQVR& e) {
                r = e.descripcion.toUtf8();
            } catch (const std::bad_alloc&) {
                r = "sin memoria";
            }
            (void)!write(tubo[1], r.constData(), size_t(r.size()));
            _exit(0);
        }
        close(tubo[1]);
        QByteArray r;
        char b[4096];
        for (ssize_t n; (n = read(tubo[0], b, sizeof b)) > 0;)
            r.append(b, n);
        close(tubo[0]);
        int estado = 0;
        rusage uso{};
        wait4(pid, &estado, 0, &uso);
        Resultado res;
        if (r.startsWith('#'))
            res.registros = r.mid(1).toInt();
        else
            res.mensaje = QString::fromUtf8(r);
        res.kbMaximos = uso.ru_maxrss - antes.ru_maxrss;
        return res;
    }
    void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }
    static inline QTemporaryDir* carpeta_ = nullptr;
    static inline QString error_;
};

TEST_F(Hostiles, SeRechazanEnMemoriaAcotada) {
    struct Caso {
        const char* archivo;
        const char* motivo; // part of the refusal
    };
    const Caso casos[] = {
        {"bomba-texto.xlsx", "tiene un texto o una marca de más de 8 MB"},
        {"bomba-blancos.xlsx", "tiene un texto o una marca de más de 8 MB"},
        {"bomba-comentario.xlsx", "tiene un texto o una marca de más de 8 MB"},
        {"entidades.xlsx", "entidades XML"},
        {"columnas.ods", "columnas más allá de la 16.384"},
        {"linea.csv", "más de 1.048.576 caracteres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        const Resultado r = EnHijo(carpeta_->filePath(QString::fromUtf8(c.archivo)));
        EXPECT_TRUE(
            r.mensaje.startsWith(QString::fromUtf8("No se puede leer «%1»: ").arg(c.archivo)))
            << r.mensaje.toStdString();
        EXPECT_TRUE(r.mensaje.contains(QString::fromUtf8(c.motivo))) << r.mensaje.toStdString();
        EXPECT_LT(r.kbMaximos, 200 * 1024);
    }
}

// What LibreOffice writes after the data (empty cells and rows repeated to the sheet's end) reads
// quickly, and a merged cell shows its value in the columns it covers.
TEST_F(Hostiles, RepeticionesVaciasAlFinal) {
    const Resultado r = EnHijo(carpeta_->filePath(QStringLiteral("finales.ods")));
    EXPECT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    EXPECT_EQ(r.registros, 1);
    EXPECT_LT(r.kbMaximos, 200 * 1024);
    const TablaHoja t = LectorHojas::leer(carpeta_->filePath(QStringLiteral("finales.ods")));
    EXPECT_EQ(t.filas.at(0), (QStringList{"Ana", "unida", "unida"}));
}

// The model folder holds no window.
TEST(Capa, SinVentanas) {
    QDirIterator it(qEnvironmentVariable("KORA_FUENTE") + QStringLiteral("/app/hojascalculo"),
                    QDir::Files);
    int archivos = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        ++archivos;
        for (const char* prohibido : {"QWidget", "QDialog", "QMessageBox", "QtWidgets"})
            EXPECT_FALSE(texto.contains(prohibido)) << it.filePath().toStdString();
    }
    EXPECT_GE(archivos, 4);
}
