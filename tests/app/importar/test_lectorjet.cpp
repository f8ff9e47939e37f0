// The Jet reader on a real Jet 4 file (frutas.h: fetched with npm the first time; the test is
// skipped, saying why, when it cannot be).

#include "errorqvr.h"
#include "frutas.h"
#include "lectorjet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

TEST(LectorJet, LeeUnArchivoJet4Real) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    const QByteArray antes = huella(mdb);
    {
        LectorJet lector(mdb);
        EXPECT_EQ(lector.tablas(),
                  QStringList({"Fruit", "Fruit Salad", "Veggie Salad", "Muffin/Bread", "Dried"}));
        const TablaLeida t = lector.leer("fruit"); // names without case, as Jet
        ASSERT_EQ(t.columnas.size(), 11);
        EXPECT_EQ(t.columnas[0], "Fruit");
        EXPECT_EQ(t.columnas[4], "Sugar");
        EXPECT_EQ(t.columnas[5], "Vit A");
        ASSERT_EQ(t.filas.size(), 37);
        EXPECT_EQ(t.filas[0][0], QVariant(QString("Apple")));
        EXPECT_EQ(t.filas[0][1], QVariant(qint64(2)));  // Fiber, a Long Integer
        EXPECT_EQ(t.filas[0][4], QVariant(qint64(12))); // Sugar
        EXPECT_EQ(t.filas[1][0], QVariant(QString("Apricot")));
        EXPECT_EQ(t.filas[1][5], QVariant(qint64(420))); // Vit A
        EXPECT_EQ(t.filas[2][2], QVariant(qint64(10)));  // Avocado's fat
        EXPECT_EQ(lector.leer("Muffin/Bread").filas[0][0], QVariant(QString("Banana")));
        try {
            lector.leer("CRIADORES");
            ADD_FAILURE() << "a missing table was read";
        } catch (const ErrorQVR& e) {
            EXPECT_TRUE(e.descripcion.contains(QString::fromUtf8("No existe la tabla «CRIADORES»")))
                << e.descripcion.toStdString();
        }
    }
    EXPECT_EQ(huella(mdb), antes); // only read
}

TEST(LectorJet, UnArchivoQueNoEsUnaBaseDeDatosSeRechaza) {
    QTemporaryDir tmp;
    QString porque;
    const QString frutas = Frutas(&porque);
    QByteArray real;
    if (!frutas.isEmpty()) {
        QFile f(frutas);
        if (f.open(QIODevice::ReadOnly))
            real = f.readAll();
    }
    const struct {
        const char* nombre;
        QByteArray contenido;
        int numero;
    } casos[] = {
        {"texto.mdb", QByteArray("[DATOS]\nNombre=Ana\n").repeated(200),
         NumError::FormatoNoReconocido},
        {"vacio.mdb", QByteArray(), NumError::FormatoNoReconocido},
        {"corto.mdb", QByteArray(100, '\0'), NumError::FormatoNoReconocido},
        {"ceros.mdb", QByteArray(16384, '\0'), NumError::FormatoNoReconocido},
        {"truncado.mdb", real.left(5000), NumError::FormatoNoReconocido},
    };
    for (const auto& c : casos) {
        if (c.contenido.isEmpty() && QByteArray(c.nombre) == "truncado.mdb")
            continue; // needs fruit.mdb
        const QString ruta = tmp.filePath(c.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        try {
            LectorJet lector(ruta);
            ADD_FAILURE() << c.nombre << " was accepted";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, c.numero) << c.nombre;
            EXPECT_TRUE(e.descripcion.contains(ruta)) << e.descripcion.toStdString();
        }
        EXPECT_EQ(huella(ruta), QCryptographicHash::hash(c.contenido, QCryptographicHash::Sha256));
    }
    try {
        LectorJet lector(tmp.filePath("no-existe.mdb"));
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::ArchivoNoEncontrado);
    }
}

// A file that makes libmdb loop for ever in its catalogue (found by fuzzing; kept compressed): the
// read is given up after the wait and the file refused, and the program goes on.
TEST(LectorJet, UnArchivoQueCuelgaALibmdbSeRechazaAlAcabarLaEspera) {
    QFile comprimido(qEnvironmentVariable("KORA_FUENTE") +
                     "/tests/app/importar/datos/catalogo-sin-fin.mdb.qz");
    ASSERT_TRUE(comprimido.open(QIODevice::ReadOnly));
    const QByteArray contenido = qUncompress(comprimido.readAll());
    ASSERT_FALSE(contenido.isEmpty());
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("catalogo-sin-fin.mdb");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    LectorJet::Opciones opciones;
    opciones.esperaMs = 2000;
    try {
        LectorJet lector(ruta, opciones);
        ADD_FAILURE() << "the file was accepted";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::FormatoNoReconocido);
        EXPECT_EQ(e.descripcion,
                  ErrorQVR::descripcionDe(NumError::FormatoNoReconocido) + " (" + ruta + ")");
    }
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "a child was left unreaped";
    EXPECT_EQ(huella(ruta), QCryptographicHash::hash(contenido, QCryptographicHash::Sha256));
}

// However the reading child ends without a proper answer, the caller gets the error for the file;
// the file itself (fruit.mdb) would read well.
TEST(LectorJet, UnHijoQueMuereOCallaDaElError) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    const struct {
        const char* caso;
        std::function<void()> enElHijo;
    } casos[] = {
        {"SIGKILL", [] { ::raise(SIGKILL); }},
        {"SIGSEGV", [] { ::raise(SIGSEGV); }},
        {"abort", [] { std::abort(); }},
        {"exits without answering", [] { ::_exit(0); }},
        {"never answers",
         [] {
             for (;;)
                 ::pause();
         }},
    };
    for (const auto& c : casos) {
        LectorJet::Opciones opciones;
        opciones.esperaMs = 2000;
        opciones.enElHijo = c.enElHijo;
        try {
            LectorJet lector(mdb, opciones);
            ADD_FAILURE() << c.caso << ": the file was read";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, NumError::FormatoNoReconocido) << c.caso;
            EXPECT_TRUE(e.descripcion.contains(mdb)) << e.descripcion.toStdString();
        }
        EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << c.caso << ": a child was left unreaped";
    }
    // The same reader with no fault reads it.
    EXPECT_EQ(LectorJet(mdb).leer("Fruit").filas.size(), 37);
}

namespace {

// fruit.mdb with one column of a table turned into another kind, as Jet stores it: the column's
// type byte in the table definition page (and, for kinds of another size, its length). Jet 4
// pages are 4 KiB; a table definition page starts 0x02 0x01, holds its column count at 45 and its
// index count at 51, and its 25-byte column entries from 63 + 12 per index (type at 0, scale and
// precision at 11 and 12, length at 23), followed by the names (a 2-byte length and UTF-16). The
// table is found by its first column, named as the table in fruit.mdb. Returns the patched copy,
// or an empty array when the table or column is not found.
QByteArray ConTipo(const QByteArray& jet4, const QString& tabla, const QString& columna, int tipo,
                   int largo = -1) {
    constexpr int Pagina = 4096;
    QByteArray r = jet4;
    for (qsizetype p = Pagina; p + Pagina <= r.size(); p += Pagina) {
        const auto* d = reinterpret_cast<const uchar*>(r.constData() + p);
        if (d[0] != 0x02 || d[1] != 0x01)
            continue;
        const int columnas = d[45] | (d[46] << 8);
        const int indices = d[51] | (d[52] << 8);
        const int entradas = 63 + 12 * indices;
        int nombre = entradas + 25 * columnas;
        QStringList nombres;
        for (int c = 0; c < columnas && nombre + 2 <= Pagina; ++c) {
            const int n = d[nombre] | (d[nombre + 1] << 8);
            if (nombre + 2 + n > Pagina)
                break;
            nombres << QString::fromUtf16(reinterpret_cast<const char16_t*>(d + nombre + 2), n / 2);
            nombre += 2 + n;
        }
        if (nombres.size() != columnas || nombres.value(0) != tabla)
            continue;
        const int c = static_cast<int>(nombres.indexOf(columna));
        if (c < 0)
            continue;
        const qsizetype e = p + entradas + 25 * c;
        r[e] = char(tipo);
        if (largo >= 0) {
            r[e + 11] = 2;  // scale
            r[e + 12] = 18; // precision
            r[e + 23] = char(largo & 0xFF);
            r[e + 24] = char(largo >> 8);
        }
        return r;
    }
    return {};
}

QString Guardar(const QTemporaryDir& dir, const QString& nombre, const QByteArray& datos) {
    QFile g(dir.filePath(nombre));
    if (!g.open(QIODevice::WriteOnly) || g.write(datos) != datos.size())
        return {};
    return g.fileName();
}

} // namespace

// A Yes/No column (here Fiber of the fruit table) neither brings the reading down nor reads
// inverted: Jet keeps its value in the row's null mask, set for Yes.
TEST(LectorJet, UnaColumnaSiNoSeLeeConSuValor) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    QFile f(mdb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    const TablaLeida antes = LectorJet(mdb).leer("Fruit");
    const QByteArray parcheado = ConTipo(original, "Fruit", "Fiber", 1); // Yes/No
    ASSERT_FALSE(parcheado.isEmpty()) << "no definition of Fruit with a Fiber column";
    QTemporaryDir tmp;
    const QString ruta = Guardar(tmp, "sino.mdb", parcheado);
    ASSERT_FALSE(ruta.isEmpty());
    try {
        LectorJet lector(ruta);
        const TablaLeida t = lector.leer("Fruit");
        ASSERT_EQ(t.filas.size(), antes.filas.size());
        const int fiber = static_cast<int>(t.columnas.indexOf("Fiber"));
        ASSERT_GE(fiber, 0);
        int si = 0, no = 0;
        for (qsizetype i = 0; i < t.filas.size(); ++i) {
            // Yes exactly where the number was stored, No where it was null.
            const bool habia = antes.filas[i][fiber].isValid() && !antes.filas[i][fiber].isNull();
            EXPECT_EQ(t.filas[i][fiber], QVariant(habia)) << i;
            (habia ? si : no)++;
            // The other columns read as before.
            for (int c = 0; c < t.columnas.size(); ++c) {
                if (c != fiber) {
                    EXPECT_EQ(t.filas[i][c], antes.filas[i][c]) << i << " " << c;
                }
            }
        }
        EXPECT_GT(si, 0);
    } catch (const ErrorQVR& e) {
        ADD_FAILURE() << e.numero << " " << e.descripcion.toStdString();
    }
}

// Decimal and replication-ID (GUID) columns come as their exact text; a column of a kind that
// cannot be read is named, not returned empty in silence.
TEST(LectorJet, DecimalesGuidYTiposIlegiblesSeDicen) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    QFile f(mdb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    QTemporaryDir tmp;
    const struct {
        const char* caso;
        int tipo, largo;
        const char* patron; // what each stored value reads as; "" for none
    } casos[] = {
        {"decimal", 0x10, 17, R"(^-?[0-9]+(\.[0-9]+)?$)"},
        {"guid", 0x0F, 16, R"(^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$)"},
        {"ole", 0x0B, -1, ""},
    };
    const TablaLeida antes = LectorJet(mdb).leer("Fruit");
    const int fiber = static_cast<int>(antes.columnas.indexOf("Fiber"));
    ASSERT_GE(fiber, 0);
    for (const auto& c : casos) {
        const QString ruta = Guardar(tmp, QString(c.caso) + ".mdb",
                                     ConTipo(original, "Fruit", "Fiber", c.tipo, c.largo));
        ASSERT_FALSE(ruta.isEmpty()) << c.caso;
        try {
            const TablaLeida t = LectorJet(ruta).leer("Fruit");
            ASSERT_EQ(t.filas.size(), antes.filas.size()) << c.caso;
            if (!*c.patron) {
                EXPECT_EQ(t.sinLeer, QStringList{"Fiber"}) << c.caso;
                continue;
            }
            EXPECT_TRUE(t.sinLeer.isEmpty()) << c.caso;
            const QRegularExpression patron(QString::fromLatin1(c.patron));
            int leidos = 0;
            for (qsizetype i = 0; i < t.filas.size(); ++i) {
                if (!antes.filas[i][fiber].isValid())
                    continue;
                const QVariant v = t.filas[i][fiber];
                EXPECT_EQ(v.typeId(), QMetaType::QString) << c.caso << " " << i;
                EXPECT_TRUE(patron.match(v.toString()).hasMatch())
                    << c.caso << " " << i << ": " << v.toString().toStdString();
                ++leidos;
            }
            EXPECT_GT(leidos, 0) << c.caso;
        } catch (const ErrorQVR& e) {
            ADD_FAILURE() << c.caso << ": " << e.numero << " " << e.descripcion.toStdString();
        }
    }
}

// While the child reads, the caller is asked again and again whether to go on (a window shows
// progress and keeps painting there); "Cancelar" stops the read at once and leaves no child.
TEST(LectorJet, LaLecturaSePuedeCancelar) {
    QString porque;
    const QString mdb = Frutas(&porque);
    if (mdb.isEmpty())
        GTEST_SKIP() << porque.toStdString();
    int preguntas = 0;
    LectorJet::Opciones opciones;
    opciones.enElHijo = [] {
        for (;;)
            ::pause(); // a file that takes for ever
    };
    opciones.seguir = [&] { return ++preguntas < 3; };
    try {
        LectorJet lector(mdb, opciones);
        ADD_FAILURE() << "the read was not cancelled";
    } catch (const ErrorQVR& e) {
        EXPECT_EQ(e.numero, NumError::Cancelado);
        EXPECT_EQ(preguntas, 3);
    }
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "a child was left unreaped";
    // Going on all the time, the file reads as ever, and every read was shown.
    opciones.enElHijo = nullptr;
    preguntas = 0;
    opciones.seguir = [&] {
        ++preguntas;
        return true;
    };
    EXPECT_EQ(LectorJet(mdb, opciones).leer("Fruit").filas.size(), 37);
    EXPECT_GE(preguntas, 2);
}
