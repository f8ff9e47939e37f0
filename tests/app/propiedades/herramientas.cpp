/*
 * Helpers the picture tests share: synthetic pictures, PNG files written by hand, the external
 * convert program, window activation and the process's peak memory. Muestra and GuardarPng make
 * small PNGs at a chosen resolution, and Convert and Convertir hand them to ImageMagick to produce
 * other formats. PngEnorme writes a very large PNG chunk by chunk through Trozo, streaming rows
 * through zlib so memory stays bounded. PicoMemoriaMb reads the peak for the whole process, so a
 * test that compares it with a limit also measures everything the process did before.
 */
#include "herramientas.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtEndian>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

namespace Pruebas {

// The colour index (x / 5 + 2 * (y / 4)) % 6 gives blocks 5 wide and 4 tall; for example x = 7, y
// = 9 gives (1 + 4) % 6 = 5, white. Six colours keep the picture within a palette.
QImage Muestra(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    const QRgb colores[] = {qRgb(255, 0, 0),    qRgb(0, 160, 0),  qRgb(0, 0, 255),
                            qRgb(250, 200, 10), qRgb(20, 20, 20), qRgb(255, 255, 255)};
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            img.setPixel(x, y, colores[(x / 5 + 2 * (y / 4)) % 6]);
    return img;
}

// PNG stores resolution in dots per metre: 72 dpi / 0.0254 = 2834.6, rounded to 2835.
bool GuardarPng(const QImage& img, const QString& ruta, double dpi) {
    QImage c = img;
    c.setDotsPerMeterX(qRound(dpi / 0.0254));
    c.setDotsPerMeterY(qRound(dpi / 0.0254));
    return c.save(ruta, "PNG");
}

QString Convert() {
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

// False on a 60-second timeout, a crash or a non-zero exit; when convert is absent the empty
// program fails to start and waitForFinished returns false.
bool Convertir(const QStringList& argumentos) {
    QProcess p;
    p.start(Convert(), argumentos);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {
// A PNG chunk: the big-endian length of the data alone, the four-letter type, the data, then a
// CRC-32 computed over type and data together.
void Trozo(QFile& f, const char* tipo, const QByteArray& datos) {
    char n[4];
    qToBigEndian<quint32>(static_cast<quint32>(datos.size()), n);
    f.write(n, 4);
    QByteArray cuerpo = QByteArray(tipo, 4) + datos;
    f.write(cuerpo);
    char c[4];
    qToBigEndian<quint32>(
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(cuerpo.constData()),
                                   static_cast<uInt>(cuerpo.size()))),
        c);
    f.write(c, 4);
}
} // namespace

bool PngEnorme(const QString& ruta, int lado, double dpi, bool color) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("\x89PNG\r\n\x1a\n", 8);
    // IHDR's last three bytes stay 0, meaning default compression, default filtering and no
    // interlacing; colour type 2 is RGB and 0 is grey.
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(lado, ihdr.data());
    qToBigEndian<quint32>(lado, ihdr.data() + 4);
    ihdr[8] = 8; // bits
    ihdr[9] = color ? 2 : 0;
    Trozo(f, "IHDR", ihdr);
    QByteArray phys(9, 0);
    const quint32 ppm = static_cast<quint32>(qRound(dpi / 0.0254));
    qToBigEndian<quint32>(ppm, phys.data());
    qToBigEndian<quint32>(ppm, phys.data() + 4);
    phys[8] = 1; // metres
    Trozo(f, "pHYs", phys);

    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        return false;
    const int bytes = color ? 3 : 1;
    // The extra first byte of each row is its filter-type byte, left at 0 (no filter).
    std::vector<unsigned char> fila(size_t(lado) * bytes + 1, 0);
    std::vector<unsigned char> salida(1 << 16);
    QByteArray idat;
    // The loop runs lado + 1 times: the last pass adds no row and only calls Z_FINISH to drain
    // zlib.
    for (int y = 0; y <= lado; ++y) {
        const bool fin = y == lado;
        if (!fin) {
            // A light grey picture with a dark diagonal band, so it is not all one value.
            for (int x = 0; x < lado; ++x)
                for (int b = 0; b < bytes; ++b)
                    fila[size_t(x) * bytes + b + 1] = (std::abs(x - y) < lado / 20) ? 40 : 200;
            z.next_in = fila.data();
            z.avail_in = static_cast<uInt>(fila.size());
        }
        // Repeats while the 64 KiB output buffer came back full, since zlib may still have more
        // output to give.
        do {
            z.next_out = salida.data();
            z.avail_out = static_cast<uInt>(salida.size());
            deflate(&z, fin ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(salida.data()),
                        static_cast<qsizetype>(salida.size() - z.avail_out));
        } while (z.avail_out == 0);
        // Compressed data is written out as an IDAT chunk whenever it passes 1 MiB, so neither the
        // picture nor its compressed form is ever held whole.
        if (idat.size() > (1 << 20)) {
            Trozo(f, "IDAT", idat);
            idat.clear();
        }
    }
    deflateEnd(&z);
    if (!idat.isEmpty())
        Trozo(f, "IDAT", idat);
    Trozo(f, "IEND", {});
    return f.error() == QFile::NoError;
}

void Activar(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

// On Linux ru_maxrss is in kilobytes and is the peak over the process's whole life, including
// earlier tests in the same binary.
long PicoMemoriaMb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

} // namespace Pruebas
