// 10,000 labels each with a distinct QR Code of version 3-4 to a PDF file, through the print job
// the command line's --etiquetas ... --pdf runs (TrabajoEtiquetas::escribirPdf). The label (A4,
// 3 x 8 of 70 x 37 mm) holds the breeder's name, number and a QR of the template
// "{Nombre};{Ncriador}" (accents in some names, so UTF-8 with its ECI in those symbols). Prints
// the time, the peak memory, the symbols encoded, the time per label and the target; it never
// fails on time.
// The file is then checked with qpdf and ZXingReader (not with --sin-comprobar, e.g. under perf).
//   bench_qr [LABELS] [--conservar FILE.pdf] [--sin-comprobar]    (10,000 labels by default)

#include "conexion.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/trabajoetiquetas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int Columnas = 3, Filas = 8;

const char* const Nombres[] = {"Juan Pérez",
                               "María García",
                               "José Martínez",
                               "Lucía Fernández",
                               "Antonio López",
                               "Carmen Sánchez",
                               "Criadero El Jilguero",
                               "Aviario Canarias Sur",
                               "Criadero Los Jilgueros de Peñíscola",
                               "Aviario Canarias del Sur de Tenerife"};

QString nombre(int i) {
    return QStringLiteral("%1 #%2").arg(QString::fromUtf8(Nombres[i % 10])).arg(i + 1);
}
QString numero(int i) {
    return QStringLiteral("ES-%1-%2")
        .arg(i + 1, 7, 10, QLatin1Char('0'))
        .arg(i * 37 % 100, 2, 10, QLatin1Char('0'));
}

long picoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The QR version the label's symbol of a content has (encoded here apart, as the label does it:
// UTF-8, ECI 26 when not ASCII, level M), 0 when it cannot be encoded.
int version(const QString& contenido) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    const QByteArray datos = contenido.toUtf8();
    z->symbology = BARCODE_QRCODE;
    z->input_mode = UNICODE_MODE;
    z->option_1 = 2;
    z->eci = datos.size() != contenido.size() ? 26 : 0;
    if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                        int(datos.size())) >= ZINT_ERROR)
        return 0;
    return (z->width - 17) / 4;
}

bool hay(const char* programa) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty();
}

// Runs a program; its standard output, or nothing when it fails.
std::optional<QByteArray> ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

void comprobar(const QString& pdf, int paginas, const QSet<QString>& contenidos) {
    if (!hay("qpdf") || !hay("pdftoppm") || !hay("ZXingReader")) {
        std::printf("  check skipped: qpdf, pdftoppm (poppler-utils) or ZXingReader "
                    "(zxing-cpp-tools) is not installed\n");
        return;
    }
    std::printf("  qpdf --check: %s\n",
                ejecutar("qpdf", {"--check", pdf}) ? "no errors" : "ERRORS");
    QTemporaryDir dir;
    constexpr double Ppp = 300, Ancho = 70, Alto = 37; // 3 x 8 labels of 70 x 37 mm
    auto px = [](double mm) { return QString::number(qRound(mm * Ppp / 25.4)); };
    int leidas = 0, etiquetas = 0, ajenas = 0;
    QSet<QString> vistos;
    for (int pagina : QSet<int>{1, (paginas + 1) / 2, paginas}) {
        for (int k = 0; k < Columnas * Filas; ++k) {
            const QString base = dir.filePath(QStringLiteral("etiqueta"));
            const QString n = QString::number(pagina);
            if (!ejecutar("pdftoppm",
                          {"-r", QString::number(Ppp), "-png", "-singlefile", "-f", n, "-l", n,
                           "-x", px(k % Columnas * Ancho), "-y", px(k / Columnas * Alto), "-W",
                           px(Ancho), "-H", px(Alto), pdf, base}))
                continue;
            const auto salida = ejecutar("ZXingReader", {base + ".png"});
            const QString texto = QString::fromUtf8(salida.value_or(QByteArray()));
            const qsizetype i = texto.indexOf(QLatin1String("Text:"));
            if (i < 0)
                continue; // an empty place on the last sheet, or not read: counted below
            const qsizetype a = texto.indexOf(QLatin1Char('"'), i) + 1;
            const QString leido = texto.mid(a, texto.indexOf(QLatin1Char('\n'), a) - a - 1);
            ++leidas;
            if (!contenidos.contains(leido) || vistos.contains(leido))
                ++ajenas;
            vistos.insert(leido);
        }
        etiquetas += pagina < paginas ? Columnas * Filas
                                      : int(contenidos.size()) - (paginas - 1) * Columnas * Filas;
    }
    std::printf("  ZXingReader: %d of the %d labels of pages 1, %d and %d read, %d not a "
                "distinct content of the run\n",
                leidas, etiquetas, (paginas + 1) / 2, paginas, ajenas);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int total = 10000;
    QString conservar;
    bool comprobarFichero = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--conservar") && i + 1 < argc)
            conservar = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--sin-comprobar"))
            comprobarFichero = false;
        else
            total = std::max(1, a.toInt());
    }
    QFile f(QCoreApplication::applicationDirPath() + "/esquema.sql");
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no encuentro el esquema: %s\n", qPrintable(f.fileName()));
        return 1;
    }
    QTemporaryDir dir;
    Conexion c;
    c.abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(f.readAll()));

    FormatoEtiqueta formato;
    formato.Codigo = QStringLiteral("QR");
    formato.Descripcion = QStringLiteral("Anillas con QR");
    formato.Nombretabla = Etiquetas::TablaCriadores;
    formato.Papel = 9; // A4
    formato.Ncolumnas = Columnas;
    formato.NFilas = Filas;
    formato.AnchoEtiqueta = 70;
    formato.AltoEtiqueta = 37;
    auto campo = [](const char* nombre, double y) {
        PosicionObjeto o;
        o.tipo = ObjCampo;
        o.nombre = QString::fromLatin1(nombre);
        o.x = 3;
        o.y = y;
        o.ancho = 36;
        o.alto = 6;
        o.fuente = QStringLiteral("DejaVu Sans");
        o.tamano = 8;
        return o;
    };
    PosicionObjeto qr;
    qr.tipo = ObjCodigoBarras;
    qr.nombre = QStringLiteral("{Nombre};{Ncriador}");
    qr.origenBarras = OrigenTexto;
    qr.formatoBarras = 22; // QR Code, level M
    qr.x = 40;
    qr.y = 3;
    qr.ancho = 28;
    qr.alto = 31;
    AlmacenEtiquetas(c).grabar(formato, {campo("Nombre", 4), campo("Ncriador", 12), qr});

    c.empezarTransaccion();
    QSqlQuery q(c.bd());
    q.prepare(QStringLiteral("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)"));
    for (int i = 0; i < total; ++i) {
        q.bindValue(0, nombre(i));
        q.bindValue(1, numero(i));
        if (!q.exec()) {
            std::fprintf(stderr, "bench_qr: %s\n", qUtf8Printable(q.lastError().text()));
            return 1;
        }
    }
    q.finish();
    c.confirmar();

    const QString pdf = conservar.isEmpty() ? dir.filePath("qr.pdf") : conservar;
    PedidoEtiquetas pedido;
    pedido.codigo = formato.Codigo;
    pedido.todos = true;
    QElapsedTimer t;
    t.start();
    TrabajoEtiquetas trabajo(c, dir.filePath("Imagenes"), pedido);
    const double preparado = t.nsecsElapsed() / 1e9;
    const ResultadoTirada r = trabajo.escribirPdf(pdf);
    const double segundos = t.nsecsElapsed() / 1e9;
    const double mb = picoKiB() / 1024.0;
    if (!r.bien()) {
        std::fprintf(stderr, "bench_qr: %s\n", qUtf8Printable(r.error));
        return 1;
    }

    // The versions of a sample of the contents (every 97th breeder), apart from the run.
    int vMin = 99, vMax = 0;
    for (int i = 0; i < total; i += 97) {
        const int v = version(nombre(i) + ';' + numero(i));
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }

    std::printf("bench_qr: %d labels, each with a distinct QR Code (version %d-%d, level M), "
                "%d pages to PDF (%.1f MB)\n",
                total, vMin, vMax, r.paginas, QFileInfo(pdf).size() / 1e6);
    std::printf("  total time: %.3f s (job prepared in %.3f s)\n", segundos, preparado);
    std::printf("  time per label: %.1f us\n", segundos / total * 1e6);
    std::printf("  symbols encoded: %d\n", trabajo.dibujo().codificaciones());
    std::printf("  peak memory (RSS): %.1f MB\n", mb);
    std::printf("  target for 10,000 labels: under 2 s and 100 MB, each symbol encoded once\n");

    // The file checked with real tools, after the figures: qpdf's structure check, and every label
    // of the first, a middle and the last page rendered by pdftoppm and read by ZXingReader.
    if (comprobarFichero) {
        QSet<QString> contenidos;
        for (int i = 0; i < total; ++i)
            contenidos.insert(nombre(i) + ';' + numero(i));
        comprobar(pdf, r.paginas, contenidos);
    }
    return 0;
}
