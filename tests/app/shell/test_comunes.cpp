#include "shell/comunes.h"
#include "shell/estado.h"

#include "conexion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Comunes, RedondeoComoElPatronDeFormato) {
    struct Caso {
        double v;
        int d;
        double r;
    } casos[] = {
        {1234.5678, 2, 1234.57}, {1.005, 2, 1.01}, {-2.5, 0, -3},      {2.5, 0, 3},
        {0.004, 2, 0},           {0.005, 2, 0.01}, {999.999, 2, 1000}, {1234.5678, 0, 1235},
        {12.3, 3, 12.3}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Redondear(c.v, c.d), c.r) << c.v << " " << c.d;
}

TEST(Comunes, TextoANumeroYUltimoComponente) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_DOUBLE_EQ(TextoANumero(" 12,5 "), 12.5);
    EXPECT_DOUBLE_EQ(TextoANumero("12.345,5"), 12345.5);
    EXPECT_DOUBLE_EQ(TextoANumero("abc"), 0);
    EXPECT_DOUBLE_EQ(TextoANumero(""), 0);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(UltimoComponente("\\\\SERVIDOR\\Laser"), "Laser");
    EXPECT_EQ(UltimoComponente("ipp://host/printers/Oficina"), "Oficina");
    EXPECT_EQ(UltimoComponente("Local"), "Local");
}

TEST(Comunes, ProgramaAsociadoUsaElPrimerTmpLibreYLoBorra) {
    QTemporaryDir dir;
    qputenv("TEMP", dir.path().toUtf8());
    QFile ocupado(dir.filePath("tmp0.PDF"));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    EXPECT_EQ(TemporalLibre("PDF"), dir.filePath("tmp1.PDF"));
    EXPECT_EQ(TemporalLibre(".txt"), dir.filePath("tmp0.txt"));
    // Whatever the desktop answers (there may be no viewer), the probe is gone afterwards.
    const QString programa = ProgramaAsociado("PDF");
    EXPECT_TRUE(QFile::exists(dir.filePath("tmp0.PDF")));
    EXPECT_FALSE(QFile::exists(dir.filePath("tmp1.PDF")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tmp0.PDF"});
    if (!programa.isEmpty()) {
        EXPECT_TRUE(QFileInfo(programa).isAbsolute());
    }
    qunsetenv("TEMP");
}

TEST(Comunes, TablaDeTeclas) {
    struct Caso {
        const char* texto;
        bool s, c, a;
        int codigo;
    } casos[] = {{"+^{TAB}", true, true, false, 9},   {"%f", false, false, true, 70},
                 {"{F2}", false, false, false, 113},  {"%{F4}", false, false, true, 115},
                 {"{DOWN}", false, false, false, 40}, {"{bksp}", false, false, false, 8},
                 {"Ñ", false, false, false, 209},     {"{+}", false, false, false, 107},
                 {"{DEC}", false, false, false, 110}, {"x", false, false, false, 88}};
    for (const auto& c : casos) {
        const TeclaEnviada t = AnalizarTecla(QString::fromUtf8(c.texto));
        EXPECT_EQ(t.mayusculas, c.s) << c.texto;
        EXPECT_EQ(t.control, c.c) << c.texto;
        EXPECT_EQ(t.alt, c.a) << c.texto;
        EXPECT_EQ(t.codigo, c.codigo) << c.texto;
    }
}

namespace {
class Espia : public QLineEdit {
public:
    QList<QPair<int, Qt::KeyboardModifiers>> pulsadas;
    void keyPressEvent(QKeyEvent* e) override {
        pulsadas << qMakePair(e->key(), e->modifiers());
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

TEST(Comunes, EnviarTeclaPulsaModificadoresYTecla) {
    QWidget ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* e = new Espia;
    l->addWidget(e);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    e->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), e);
    EnviarTecla("+^{TAB}");
    EnviarTecla("%f");
    ASSERT_EQ(e->pulsadas.size(), 5); // Shift, Ctrl, Tab; Alt, F
    EXPECT_EQ(e->pulsadas[0].first, Qt::Key_Shift);
    EXPECT_EQ(e->pulsadas[1].first, Qt::Key_Control);
    EXPECT_EQ(e->pulsadas[2].first, Qt::Key_Tab);
    EXPECT_EQ(e->pulsadas[2].second, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(e->pulsadas[4].first, Qt::Key_F);
    EXPECT_EQ(e->pulsadas[4].second, Qt::AltModifier);
}

namespace {
// Each character is 1 unit wide and a line is 5 high; records what is printed where.
class Grabadora : public SuperficieSalida {
public:
    struct Trazo {
        double x, y;
        QString texto;
    };
    QList<Trazo> trazos;
    double x = 0, y = 0;
    double anchoTexto(const QString& t) override { return t.size(); }
    double altoTexto(const QString&) override { return 5; }
    double actualX() const override { return x; }
    double actualY() const override { return y; }
    void ponerX(double v) override { x = v; }
    void ponerY(double v) override { y = v; }
    void imprimir(const QString& t) override {
        trazos << Trazo{x, y, t};
        x += t.size();
    }
    void nuevaLinea() override {
        y += 5;
        x = 0;
    }
    QStringList lineas() const {
        QMap<double, QString> porY;
        for (const auto& t : trazos)
            porY[t.y] += t.texto;
        return porY.values();
    }
};
} // namespace

TEST(BloqueTexto, DosPalabrasCabenYLaTerceraPasaALaUltimaLinea) {
    // w - 4 = 11: "uno dos" (7) fits, "uno dos tres" (12) does not.
    Grabadora g;
    BloqueTexto(g, "uno dos tres", 10, 20, 100, 15, 0);
    ASSERT_EQ(g.lineas(), (QStringList{"uno dos", "tres "}));
    // Justified: "uno " at x, then the gap, "dos" ending at x + w.
    EXPECT_DOUBLE_EQ(g.trazos[0].x, 10);
    EXPECT_DOUBLE_EQ(g.trazos[0].y, 20);
    EXPECT_DOUBLE_EQ(g.trazos[1].x + 3, 25);
    // The last line starts at x.
    EXPECT_DOUBLE_EQ(g.trazos[2].x, 10);
    EXPECT_DOUBLE_EQ(g.trazos[2].y, 25);
}

TEST(BloqueTexto, PalabraMasAnchaSeCortaPorCaracteres) {
    Grabadora g;
    BloqueTexto(g, "abcdefghij", 0, 0, 0, 8, 2);
    // w - 4 = 4: printed char by char, a new line each time x reaches 8.
    EXPECT_EQ(g.lineas(), (QStringList{"abcdefgh", "ij ", ""}));
}

TEST(BloqueTexto, ModosParrafosYAltura) {
    Grabadora g;
    BloqueTexto(g, "aa bb cc\r\ndd", 0, 0, 0, 10, 2);
    // Mode 2: no justification, every line from x.
    for (const auto& t : g.trazos)
        EXPECT_DOUBLE_EQ(t.x, 0) << t.texto.toStdString();
    EXPECT_EQ(g.lineas(), (QStringList{"aa bb ", "cc ", "dd "}));

    Grabadora centrado;
    BloqueTexto(centrado, "ab", 0, 0, 0, 10, 1);
    EXPECT_DOUBLE_EQ(centrado.trazos[0].x, (10 - 3) / 2.0);
    Grabadora derecha;
    BloqueTexto(derecha, "ab", 0, 0, 0, 10, 3);
    EXPECT_DOUBLE_EQ(derecha.trazos[0].x, 7);

    // With a height, lines that would pass y + h are not printed.
    Grabadora corto;
    BloqueTexto(corto, "a\r\nb\r\nc", 0, 0, 11, 10, 2);
    EXPECT_EQ(corto.lineas(), (QStringList{"a ", "b "}));
}

TEST(Dialogos, AceptadoDejaLaCarpetaDondeNavegoElUsuarioYCanceladoLaDelPrograma) {
    QTemporaryDir programa, otra;
    ASSERT_TRUE(programa.isValid() && otra.isValid());
    ASSERT_TRUE(QDir(otra.path()).mkdir("fotos"));
    const QString antes = QDir::currentPath();
    Global().RutaPrograma = programa.path();
    QString respuesta = otra.filePath("fotos/ave.jpg");
    const auto dialogos =
        ProveedorDialogos.sustituir([&respuesta](const QString&, const QString&, const QString&,
                                                 const QString&, bool) { return respuesta; });
    const ResultadoDialogo abierto = DialogoAbrir("Nombre ", "*.JPG");
    EXPECT_EQ(abierto.archivo, otra.filePath("fotos/ave.jpg"));
    EXPECT_EQ(Global().DialogoCancelado, "");
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(otra.filePath("fotos")).canonicalPath());
    respuesta = otra.filePath("cert.pdf");
    DialogoGuardar("Guardar Documento", "Archivo Pdf", "Documentocesion.pdf", programa.path());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(otra.path()).canonicalPath());
    respuesta.clear(); // cancelled
    DialogoAbrir("Nombre ", "*.JPG");
    EXPECT_EQ(Global().DialogoCancelado, "SI");
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(programa.path()).canonicalPath());
    QDir::setCurrent(antes);
}

namespace {

// The locks this process holds on the files of a folder whose names start with `prefijo`, as
// the kernel lists them in /proc/locks.
int CerrojosPropios(const QString& carpeta, const QString& prefijo) {
    QSet<qulonglong> nodos;
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(QDir::Files))
        if (i.fileName().startsWith(prefijo)) {
            struct stat st {};
            if (::stat(QFile::encodeName(i.filePath()).constData(), &st) == 0)
                nodos << qulonglong(st.st_ino);
        }
    QFile f("/proc/locks");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray propio = QByteArray::number(QCoreApplication::applicationPid());
    int n = 0;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"
        const QList<QByteArray> p = linea.simplified().split(' ');
        if (p.size() < 6 || p[4] != propio)
            continue;
        if (nodos.contains(p[5].split(':').value(2).toULongLong()))
            ++n;
    }
    return n;
}

} // namespace

// SQLite's locks belong to the process: if anything else in the program opened and closed the
// database's files, they would all be dropped (and another copy could then remove the
// write-ahead log under this one). Every file dialog of the program, shown on the data folder,
// lists it without touching those files and without offering them.
TEST(Dialogos, NingunDialogoAbreLosArchivosDeLaBaseDeDatos) {
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    Global().RutaPrograma = programa.path();
    Global().BaseDatos = "ENVIOQVR.sqlite";
    for (const char* otro : {"logo.bmp", "ave.JPG", "Documentocesion.pdf", "notas"}) {
        QFile f(programa.filePath(otro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    Conexion c;
    c.abrir(programa.filePath("ENVIOQVR.sqlite"), "CREATE TABLE AVES (Nombre VARCHAR(50))");
    c.ejecutar("INSERT INTO AVES (Nombre) VALUES ('Canario')");
    QSqlQuery q = c.ejecutar("SELECT Nombre FROM AVES");
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(QFile::exists(programa.filePath("ENVIOQVR.sqlite-wal")));
    const int antes = CerrojosPropios(programa.path(), "ENVIOQVR.sqlite");
    ASSERT_GT(antes, 0) << "the connection holds no lock to watch";

    struct Caso {
        const char* filtro;
        const char* propuesto;
        bool guardar;
    };
    const Caso casos[] = {
        {"*.JPG", "", false},                                                 // bird photo, logo
        {"Imágenes|*.bmp;*.BMP;*.jpg;*.JPG|Todos los archivos|*", "", false}, // label picture
        {"Archivo Pdf", "Etiquetas.pdf", true},                               // PDF output
        {"Todos|*", "", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.filtro);
        QStringList listados;
        int durante = -1;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog shown";
                return;
            }
            // A save dialog never asks about replacing: the caller asks once, on the name it
            // really writes.
            EXPECT_EQ(d->testOption(QFileDialog::DontConfirmOverwrite), caso.guardar);
            auto* modelo = d->findChild<QFileSystemModel*>();
            ASSERT_NE(modelo, nullptr);
            const QModelIndex raiz = modelo->index(programa.path());
            // Listed, and each entry's icon and type worked out (the dialog's own thread does
            // that after the listing; a bounded wait for the locks to go, which they must not).
            EXPECT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(raiz) >= 1; }, 5000));
            for (int i = 0; i < modelo->rowCount(raiz); ++i) {
                modelo->data(modelo->index(i, 0, raiz), Qt::DecorationRole);
                modelo->type(modelo->index(i, 0, raiz));
            }
            // What the fault did was drop SQLite's locks; a shared-memory read lock SQLite itself
            // takes meanwhile is not one.
            const bool cayeron = QTest::qWaitFor(
                [&] { return CerrojosPropios(programa.path(), "ENVIOQVR.sqlite") < antes; }, 1500);
            EXPECT_FALSE(cayeron);
            durante = CerrojosPropios(programa.path(), "ENVIOQVR.sqlite");
            QAbstractItemModel* vista =
                d->proxyModel() ? static_cast<QAbstractItemModel*>(d->proxyModel()) : modelo;
            const QModelIndex raizVista =
                d->proxyModel() ? d->proxyModel()->mapFromSource(raiz) : raiz;
            for (int i = 0; i < vista->rowCount(raizVista); ++i)
                listados << vista->index(i, 0, raizVista).data().toString();
            d->reject();
        });
        if (caso.guardar)
            DialogoGuardar("Guardar", QString::fromUtf8(caso.filtro), caso.propuesto,
                           programa.path());
        else
            DialogoAbrir("Nombre ", QString::fromUtf8(caso.filtro));
        EXPECT_EQ(Global().DialogoCancelado, "SI");
        EXPECT_GE(durante, antes);
        EXPECT_GE(CerrojosPropios(programa.path(), "ENVIOQVR.sqlite"), antes);
        for (const QString& n : listados)
            EXPECT_FALSE(n.startsWith("ENVIOQVR.sqlite", Qt::CaseInsensitive)) << n.toStdString();
    }
    // The database is still this connection's: a write and a read go through.
    c.ejecutar("INSERT INTO AVES (Nombre) VALUES ('Jilguero')");
    EXPECT_EQ(CerrojosPropios(programa.path(), "ENVIOQVR.sqlite"), antes);
}
