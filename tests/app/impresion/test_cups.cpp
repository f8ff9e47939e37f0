// A real printer: a private cupsd (its own folders, its own port on 127.0.0.1) with a cups-pdf
// queue, printed to through the form's printing path; the PDF that cups-pdf writes is checked
// with pdfinfo and pdftotext. Where the daemon cannot be started the test says why and is
// skipped, never passed. The daemon is stopped at the end.

#include "button/botonkora.h"
#include "conexion.h"
#include "herramientas.h"
#include "impresora.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "labels/ventanas/hojaetiquetas.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/imprimir.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "utilidades.h"

#include "labels/modelo/calibracion.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const Cupsd = "/usr/sbin/cupsd";
const char* const BackendPdf = "/usr/lib/cups/backend/cups-pdf";
const char* const PpdPdf = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool escribir(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(texto.toUtf8());
    return true;
}

int puertoLibre() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    int puerto = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
        puerto = ntohs(a.sin_port);
    close(s);
    return puerto;
}

// The private daemon and its queue.
class CupsPropio {
public:
    ~CupsPropio() { parar(); }

    // "" when running, else why it could not start.
    QString arrancar() {
        if (geteuid() != 0)
            return "hace falta ser root para arrancar un cupsd propio";
        for (const char* f : {Cupsd, BackendPdf, PpdPdf})
            if (!QFile::exists(f))
                return QString("falta %1 (paquetes cups y printer-driver-cups-pdf)").arg(f);
        if (!dir_.isValid())
            return "no hay carpeta temporal";
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        for (const char* d : {"spool", "spool/tmp", "cache", "state", "log", "pdf", "ppd"}) {
            QDir(dir_.path()).mkpath(d);
            QFile::setPermissions(dir_.filePath(d), QFile::permissions(dir_.path()) |
                                                        QFileDevice::WriteGroup |
                                                        QFileDevice::WriteOther);
        }
        puerto_ = puertoLibre();
        if (puerto_ == 0)
            return "no hay puerto libre en 127.0.0.1";
        instancia_ = QString("kora%1").arg(puerto_);
        const QString d = dir_.path();
        escribir(d + "/cupsd.conf",
                 QString("LogLevel warn\nListen 127.0.0.1:%1\nBrowsing Off\nWebInterface No\n"
                         "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                         "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                         "  </Limit>\n</Policy>\n")
                     .arg(puerto_));
        escribir(d + "/cups-files.conf",
                 QString("RequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                         "StateDir %1/state\nErrorLog %1/log/error_log\n"
                         "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                         "ServerRoot %1\nFileDevice Yes\n"
                         "Sandboxing Relaxed\n")
                     .arg(d));
        // cups-pdf reads its settings for the instance "cups-pdf:/<instancia>" from /etc/cups.
        conf_ = QString("/etc/cups/cups-pdf-%1.conf").arg(instancia_);
        if (!escribir(conf_, QString("Out %1/pdf\nAnonDirName %1/pdf\nSpool %1/spool/pdf\n"
                                     "Log %1/log\nGrp root\nUserUMask 0000\n")
                                 .arg(d)))
            return "no se puede escribir " + conf_;
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start(Cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!daemon_.waitForStarted(5000))
            return "cupsd no arranca: " + daemon_.errorString();
        const QString servidor = QString("127.0.0.1:%1").arg(puerto_);
        QElapsedTimer t;
        t.start();
        bool listo = false;
        while (t.elapsed() < 15000 && daemon_.state() == QProcess::Running) {
            QProcess l;
            l.start("lpstat", {"-h", servidor, "-r"});
            if (l.waitForFinished(3000) && l.exitCode() == 0 &&
                l.readAllStandardOutput().contains("is running")) {
                listo = true;
                break;
            }
            QTest::qWait(200);
        }
        if (!listo)
            return "cupsd no responde: " + QString::fromLocal8Bit(daemon_.readAll()) +
                   leer(d + "/log/error_log");
        QProcess a;
        a.start("lpadmin",
                {"-h", servidor, "-p", Cola, "-E", "-v", "cups-pdf:/" + instancia_, "-P", PpdPdf});
        if (!a.waitForFinished(15000) || a.exitCode() != 0)
            return "lpadmin falla: " + QString::fromLocal8Bit(a.readAllStandardError());
        qputenv("CUPS_SERVER", servidor.toUtf8());
        // Both queues exist before Qt first asks for the printers (it keeps their list).
        return anadirColaConMargenes(ColaMargenes);
    }

    void parar() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(10000))
                daemon_.kill();
            daemon_.waitForFinished(5000);
        }
        if (!conf_.isEmpty())
            QFile::remove(conf_);
        conf_.clear();
    }

    static QString leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // The first PDF cups-pdf writes, waited for.
    QString esperarPdf(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QStringList pdfs;
            for (const QFileInfo& i :
                 QDir(dir_.filePath("pdf")).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time))
                pdfs << i.absoluteFilePath();
            if (!pdfs.isEmpty()) {
                // Wait until it is complete (pdfinfo reads it).
                if (PaginasPdf(pdfs.first()) > 0)
                    return pdfs.first();
            }
            QTest::qWait(250);
        }
        return {};
    }

    // A second queue on the same cups-pdf whose page description declares wide unprintable
    // margins (half an inch on every side of A4).
    QString anadirColaConMargenes(const QString& cola) {
        QString ppd = leer(PpdPdf);
        static const QRegularExpression a4(
            QStringLiteral("\\*ImageableArea A4/([^:]*): \"[^\"]*\""));
        if (!ppd.contains(a4))
            return "la descripción de cups-pdf no tiene área imprimible para A4";
        ppd.replace(a4, QStringLiteral("*ImageableArea A4/\\1: \"36 36 559 806\""));
        const QString ruta = dir_.filePath("ppd/margenes.ppd");
        if (!escribir(ruta, ppd))
            return "no se puede escribir " + ruta;
        QProcess a;
        a.start("lpadmin", {"-h", qEnvironmentVariable("CUPS_SERVER"), "-p", cola, "-E", "-v",
                            "cups-pdf:/" + instancia_, "-P", ruta});
        if (!a.waitForFinished(15000) || a.exitCode() != 0)
            return "lpadmin falla: " + QString::fromLocal8Bit(a.readAllStandardError());
        return {};
    }

    QString registro() const { return leer(dir_.filePath("log/error_log")); }
    QString instancia() const { return instancia_; }
    static inline const QString Cola = "KoraPdf";
    static inline const QString ColaMargenes = "KoraMargenes";

private:
    QTemporaryDir dir_{"/tmp/kora-cups-XXXXXX"};
    QProcess daemon_;
    int puerto_ = 0;
    QString instancia_;
    QString conf_;
};

// The first inked pixel of a PDF's first page (mm from its top-left corner), read through poppler.
QPointF PrimeraTinta(const QString& pdf) {
    QTemporaryDir d;
    bool ok = false;
    Ejecutar(
        "pdftoppm",
        {"-r", "150", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, d.filePath("p")},
        &ok);
    const QImage img(d.filePath("p.png"));
    int x0 = img.width(), y0 = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
            }
    return QPointF(x0, y0) * (25.4 / 150);
}

// On the queue that declares wide margins: labels are placed on the physical sheet, never
// shifted by the printable area, and that printer's calibration moves them.
void MargenesYCalibracion(CupsPropio& cups) {
    // The queue really declares its margins.
    QPrinter conMargenes(QPrinter::HighResolution);
    conMargenes.setPrinterName(CupsPropio::ColaMargenes);
    conMargenes.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_GT(conMargenes.pageLayout().minimumMargins().left(), 10 * 72 / 25.4 - 1)
        << "the page description's margins did not reach the printer";

    BaseDePrueba base;
    // The settings beside the database: the command line below reads the same ones.
    Global().RutaPrograma = base.dir.path();
    QTemporaryDir dir;
    FormatoEtiqueta f = FormatoDePrueba("M1");
    PosicionObjeto caja;
    caja.tipo = ObjCuadro;
    caja.x = 10;
    caja.y = 10;
    caja.ancho = 20;
    caja.alto = 10;
    caja.anchoPluma = 5;
    f.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(base.conexion).grabar(f, {caja});
    PedidoEtiquetas p;
    p.codigo = "M1";
    TrabajoEtiquetas t(base.conexion, dir.path(), p);
    const QString propio = dir.filePath("propio.pdf");
    ASSERT_TRUE(t.escribirPdf(propio).bien());
    // The printer is 2 mm off to the left and 1 mm low: its calibration corrects that.
    CalibracionImpresora c;
    c.dx = 2;
    c.dy = -1;
    ASSERT_TRUE(CalibracionImpresora::grabar(CupsPropio::ColaMargenes, c));
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPrinterName(CupsPropio::ColaMargenes);
    TrabajoEtiquetas::PrepararImpresora(impresora, t.formato());
    ASSERT_TRUE(t.imprimir(impresora).bien());
    const QString pdf = cups.esperarPdf(90000);
    ASSERT_FALSE(pdf.isEmpty()) << cups.registro().toStdString();
    const QPointF esperado = PrimeraTinta(propio), impreso = PrimeraTinta(pdf);
    // Placed on the physical sheet (not shifted by the 12.7 mm margins), then calibrated.
    EXPECT_NEAR(impreso.x() - esperado.x(), 2, 0.4);
    EXPECT_NEAR(impreso.y() - esperado.y(), -1, 0.4);

    // The command line applies the same printer's calibration exactly as the window does: on
    // that printer, and to a PDF file only when the default printer's setting asks for it.
    QFile::remove(pdf);
    auto orden = [&](const QStringList& salida, const QString& porDefecto) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("ENVIOQVR_RUTA", base.dir.path());
        e.insert("PRINTER", porDefecto); // the default printer, as CUPS reads it
        e.remove("DISPLAY");
        p.setProcessEnvironment(e);
        p.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR",
                QStringList{"--etiquetas", "M1"} + salida);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    orden({"--impresora", CupsPropio::ColaMargenes}, CupsPropio::Cola);
    const QString pdf2 = cups.esperarPdf(90000);
    ASSERT_FALSE(pdf2.isEmpty()) << cups.registro().toStdString();
    const QPointF linea = PrimeraTinta(pdf2);
    EXPECT_NEAR(linea.x() - impreso.x(), 0, 0.2);
    EXPECT_NEAR(linea.y() - impreso.y(), 0, 0.2);
    QFile::remove(pdf2);
    const QString archivo = base.dir.filePath("linea.pdf");
    orden({"--pdf", archivo}, CupsPropio::ColaMargenes);
    EXPECT_NEAR(PrimeraTinta(archivo).x() - esperado.x(), 0, 0.2); // not asked for PDF files
    c.enPdf = true;
    ASSERT_TRUE(CalibracionImpresora::grabar(CupsPropio::ColaMargenes, c));
    orden({"--pdf", archivo}, CupsPropio::ColaMargenes);
    EXPECT_NEAR(PrimeraTinta(archivo).x() - esperado.x(), 2, 0.2);
    EXPECT_NEAR(PrimeraTinta(archivo).y() - esperado.y(), -1, 0.2);
}

TEST(Cups, LaColaDeCupsPdfRecibeLaTiradaDelFormulario) {
    CupsPropio cups;
    const QString porque = cups.arrancar();
    if (!porque.isEmpty()) {
        std::printf("Sin impresora real: %s\n", porque.toLocal8Bit().constData());
        GTEST_SKIP() << porque.toStdString();
    }
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(CupsPropio::Cola))
        << QPrinterInfo::availablePrinterNames().join(",").toStdString();
    EXPECT_EQ(Impresora::dispositivo(CupsPropio::Cola), "cups-pdf:/" + cups.instancia());

    QTemporaryDir dir;
    Global().RutaPrograma = dir.path();
    QFile esquema(qEnvironmentVariable("KORA_DATA") + "/esquema.sql");
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    Global().Conexion = std::make_unique<Conexion>();
    Global().Conexion->abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(esquema.readAll()));
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("C1"), {CampoNombre()});
    AnadirCriadores(*Global().Conexion, {"Ana", "Bea", "Carmen"});

    MensajesGrabadora mensajes;
    const QString propio = dir.filePath("propio.pdf");
    {
        ImpresionEtiquetas f;
        f.show();
        f.MarcarTodos->DoClick();
        // Three breeders from label 5 (column 2, row 2), ten labels each: 20 + 10 labels.
        f.Hoja->marcar(2, 2);
        f.NumEtiquetas->setValue(10);
        QString puerto;
        // The printer dialog as the user answers it: the queue chosen, "&Aceptar".
        {
            const auto impresora = FormularioImpresora.sustituir([&] {
                Imprimir d(f.impresora(), &f);
                const auto filas = d.Lista->findItems(CupsPropio::Cola, Qt::MatchExactly);
                ASSERT_EQ(filas.size(), 1);
                d.Lista->setCurrentItem(filas.first());
                puerto = d.Puerto->text();
                d.Aceptar->DoClick();
            });
            f.Impresora_Click();
        }
        TrabajoEtiquetas propia(*Global().Conexion, dir.path(), f.pedido());
        ASSERT_TRUE(propia.escribirPdf(propio).bien());
        EXPECT_EQ(puerto,
                  QString::fromUtf8("Los datos se imprimirán en: cups-pdf:/") + cups.instancia());
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty())
        << (mensajes.mostrados.isEmpty() ? "" : mensajes.mostrados[0].texto.toStdString());
    const QString pdf = cups.esperarPdf(90000);
    ASSERT_FALSE(pdf.isEmpty()) << cups.registro().toStdString();
    EXPECT_EQ(PaginasPdf(pdf), 2);
    const QStringList tamano = InfoPdf(pdf, "Page size:").split(' ');
    ASSERT_GE(tamano.size(), 3);
    EXPECT_NEAR(tamano[0].toDouble(), 595, 2); // A4
    EXPECT_NEAR(tamano[2].toDouble(), 842, 2);
    // cups-pdf makes its file through PostScript and Ghostscript, which turn the fonts into
    // Type 3 glyphs without text: the names are compared as pictures with the same run written
    // by the program itself, label by label, and the inked labels must be those of the walk.
    const auto tinta = [](const QString& archivo) {
        QList<QList<bool>> r;
        QTemporaryDir d;
        bool ok = false;
        Ejecutar("pdftoppm", {"-r", "40", "-gray", "-png", archivo, d.filePath("p")}, &ok);
        for (const QString& png : QDir(d.path()).entryList({"*.png"}, QDir::Files, QDir::Name)) {
            const QImage img(d.filePath(png));
            const double px = 40 / 25.4;
            QList<bool> pagina;
            for (int fila = 1; fila <= 8; ++fila)
                for (int col = 1; col <= 3; ++col)
                    pagina << (Oscuros(img, QRect(int((col - 1) * 70 * px) + 2,
                                                  int((fila - 1) * 37 * px) + 2, int(70 * px) - 4,
                                                  int(37 * px) - 4)) > 5);
            r << pagina;
        }
        return r;
    };
    const auto impreso = tinta(pdf);
    ASSERT_EQ(impreso.size(), 2);
    QList<bool> esperado1(24, true), esperado2(24, false);
    for (int i = 0; i < 4; ++i)
        esperado1[i] = false; // labels 1 to 4 were used already
    for (int i = 0; i < 10; ++i)
        esperado2[i] = true; // 30 labels: 20 on the first sheet, 10 on the second
    EXPECT_EQ(impreso[0], esperado1);
    EXPECT_EQ(impreso[1], esperado2);
    // The same names as the program's own PDF of that run (pixels of the words' labels).
    EXPECT_EQ(impreso, tinta(propio));
    EXPECT_EQ(LeerTextoPdf(propio).buscar("Ana").size(), 10);
    EXPECT_EQ(LeerTextoPdf(propio).buscar("Carmen").size(), 10);
    // The same queue from the command line, without any window.
    QFile::remove(pdf);
    QProcess orden;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ENVIOQVR_RUTA", dir.path());
    e.remove("DISPLAY");
    orden.setProcessEnvironment(e); // CUPS_SERVER names the private daemon
    orden.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR",
                {"--etiquetas", "C1", "--todos", "--inicio", "2,2", "--copias", "10", "--impresora",
                 CupsPropio::Cola});
    ASSERT_TRUE(orden.waitForFinished(60000));
    EXPECT_EQ(orden.exitCode(), 0) << orden.readAllStandardError().toStdString();
    const QString pdf2 = cups.esperarPdf(90000);
    ASSERT_FALSE(pdf2.isEmpty()) << cups.registro().toStdString();
    EXPECT_EQ(PaginasPdf(pdf2), 2); // the same three breeders from label 5: 20 + 10
    EXPECT_EQ(tinta(pdf2), impreso);
    Global().cerrarBaseDatos();
    // The same daemon: Qt keeps the printers it found first.
    QFile::remove(pdf2);
    MargenesYCalibracion(cups);
    cups.parar();
}

} // namespace
