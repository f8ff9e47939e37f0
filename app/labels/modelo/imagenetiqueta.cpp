#include "labels/modelo/imagenetiqueta.h"

#include "basedatos/colacionespanola.h"
#include "rutas.h"
#include "shell/estado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr double MmPorPulgada = 25.4;
constexpr double DpiSinResolucion = 96;

quint16 le16(const uchar* p) {
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

// The size a picture is read at: its own, or reduced into the limit keeping its proportions.
QSize TamanoLectura(QSize natural, QSize maximo) {
    const QSize tope(LadoMaximoImagen, LadoMaximoImagen);
    maximo = !maximo.isValid() || maximo.isEmpty() ? tope : maximo.boundedTo(tope);
    if (natural.width() <= maximo.width() && natural.height() <= maximo.height())
        return natural;
    QSize s = natural.scaled(maximo, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

QSizeF Milimetros(QSize pixeles, double dpiX, double dpiY) {
    if (!(dpiX > 0))
        dpiX = DpiSinResolucion;
    if (!(dpiY > 0))
        dpiY = DpiSinResolucion;
    return QSizeF(pixeles.width() * MmPorPulgada / dpiX, pixeles.height() * MmPorPulgada / dpiY);
}

// --- PCX -------------------------------------------------------------------------------------

struct CabeceraPcx {
    int ancho = 0, alto = 0;
    int bits = 0;   // bits per pixel and plane
    int planos = 0; // colour planes
    int bytesLinea = 0;
    bool rle = true;
    QSize dpi;
};

bool LeerCabeceraPcx(const QByteArray& d, CabeceraPcx& c) {
    if (d.size() < 128)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    if (p[0] != 0x0A || p[1] > 5 || p[1] == 1 || p[2] > 1)
        return false;
    c.rle = p[2] == 1;
    c.bits = p[3];
    c.planos = p[65];
    c.bytesLinea = le16(p + 66);
    const int xmin = le16(p + 4), ymin = le16(p + 6), xmax = le16(p + 8), ymax = le16(p + 10);
    if (xmax < xmin || ymax < ymin)
        return false;
    c.ancho = xmax - xmin + 1;
    c.alto = ymax - ymin + 1;
    c.dpi = QSize(le16(p + 12), le16(p + 14));
    const bool conocido = (c.bits == 8 && (c.planos == 1 || c.planos == 3 || c.planos == 4)) ||
                          (c.bits == 1 && c.planos >= 1 && c.planos <= 4) ||
                          ((c.bits == 2 || c.bits == 4) && c.planos == 1);
    return conocido && c.bytesLinea >= (c.ancho * c.bits + 7) / 8;
}

// The run-length stream: a byte with its two top bits set repeats the next byte that many
// (its low six bits) times; any other byte stands for itself. Runs may cross lines.
class FlujoPcx {
public:
    FlujoPcx(const uchar* p, qsizetype n, bool rle) : p_(p), n_(n), rle_(rle) {}
    void linea(uchar* destino, int n) {
        int i = 0;
        while (i < n) {
            if (repetir_ == 0) {
                if (pos_ >= n_) {
                    std::fill(destino + i, destino + n, uchar(0));
                    corto_ = true; // the file ends inside the picture
                    return;
                }
                const uchar b = p_[pos_++];
                if (rle_ && (b & 0xC0) == 0xC0) {
                    repetir_ = b & 0x3F; // a run of 0 is skipped
                    valor_ = pos_ < n_ ? p_[pos_++] : 0;
                } else {
                    repetir_ = 1;
                    valor_ = b;
                }
                continue;
            }
            destino[i++] = valor_;
            --repetir_;
        }
    }

    bool agotado() const { return pos_ >= n_ && repetir_ == 0; }
    bool corto() const { return corto_; }

private:
    bool corto_ = false;
    const uchar* p_;
    qsizetype n_;
    bool rle_;
    qsizetype pos_ = 0;
    int repetir_ = 0;
    uchar valor_ = 0;
};

// The resolution a PNG file states (pixels per metre), read from its pHYs chunk: Qt gives a
// picture read reduced the resolution of the reduced picture, not the file's own.
QSize ResolucionPng(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || f.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return {};
    for (int i = 0; i < 64; ++i) {
        const QByteArray c = f.read(8);
        if (c.size() < 8)
            return {};
        const auto* p = reinterpret_cast<const uchar*>(c.constData());
        const quint32 largo = (quint32(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        const QByteArray tipo = c.mid(4, 4);
        if (tipo == "IDAT" || tipo == "IEND")
            return {};
        if (tipo == "pHYs" && largo == 9) {
            const QByteArray d = f.read(9);
            if (d.size() < 9)
                return {};
            const auto* q = reinterpret_cast<const uchar*>(d.constData());
            if (q[8] != 1) // the unit is not the metre: a shape only, no resolution
                return {};
            return QSize(int((quint32(q[0]) << 24) | (q[1] << 16) | (q[2] << 8) | q[3]),
                         int((quint32(q[4]) << 24) | (q[5] << 16) | (q[6] << 8) | q[7]));
        }
        if (!f.seek(f.pos() + qint64(largo) + 4))
            return {};
    }
    return {};
}

quint32 le32(const uchar* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Whether a file of a kind Qt reads ends before its picture does: Qt's readers then give the
// part they have and fill the rest (black), which would print as a picture. Only what the
// format itself says is checked: a BMP's pixel size, a JPEG's end mark after its scan, a PNG's
// last chunk.
bool Cortada(const QByteArray& d, const QByteArray& formato) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qint64 n = d.size();
    if (formato == "bmp") {
        if (n < 26)
            return true;
        const qint64 inicio = le32(p + 10);
        const quint32 cabecera = le32(p + 14);
        qint64 ancho = 0, alto = 0;
        int bits = 0;
        quint32 compresion = 0;
        if (cabecera == 12) {
            ancho = le16(p + 18);
            alto = le16(p + 20);
            bits = n >= 26 ? le16(p + 24) : 0;
        } else if (cabecera >= 40 && n >= 34) {
            ancho = qint32(le32(p + 18));
            alto = qint32(le32(p + 22));
            bits = le16(p + 28);
            compresion = le32(p + 30);
        } else {
            return true;
        }
        if (inicio >= n)
            return true; // a header and nothing behind it
        if (compresion != 0 && compresion != 3 && compresion != 6)
            return false; // run-length data: its size is not known beforehand
        const qint64 fila = (std::abs(ancho) * bits + 31) / 32 * 4;
        return inicio + fila * std::abs(alto) > n;
    }
    if (formato == "jpeg" || formato == "jpg") {
        // Inside the compressed data every 0xFF is followed by 0x00 or a restart mark, so an end
        // mark after the last scan header is the true end.
        const qsizetype scan = d.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
        return scan < 0 || d.indexOf(QByteArrayView("\xFF\xD9", 2), scan + 2) < 0;
    }
    if (formato == "png") {
        // The last chunk whole: its type and its check sum.
        const qsizetype desde = std::max<qsizetype>(8, n - 65536);
        const qsizetype fin = d.indexOf(QByteArrayView("IEND", 4), desde);
        return fin < 0 || fin + 8 > n;
    }
    return false;
}

} // namespace

QImage LeerPcx(const QByteArray& datos, QSize maximo, QSize* natural, QSize* dpi) {
    CabeceraPcx c;
    if (!LeerCabeceraPcx(datos, c))
        return {};
    if (natural)
        *natural = QSize(c.ancho, c.alto);
    if (dpi)
        *dpi = c.dpi;
    const auto* p = reinterpret_cast<const uchar*>(datos.constData());
    const qsizetype n = datos.size();

    // Colours: the 256-colour table at the end of an 8-bit file, the 16-colour table of the
    // header for the EGA kinds, black and white for one bit.
    QList<QRgb> paleta(256, qRgb(0, 0, 0));
    if (c.bits == 8 && c.planos == 1) {
        if (n >= 128 + 769 && p[n - 769] == 0x0C) {
            for (int i = 0; i < 256; ++i)
                paleta[i] = qRgb(p[n - 768 + 3 * i], p[n - 767 + 3 * i], p[n - 766 + 3 * i]);
        } else {
            for (int i = 0; i < 256; ++i)
                paleta[i] = qRgb(i, i, i);
        }
    } else if (c.bits == 1 && c.planos == 1) {
        paleta[1] = qRgb(255, 255, 255);
    } else {
        for (int i = 0; i < 16; ++i)
            paleta[i] = qRgb(p[16 + 3 * i], p[17 + 3 * i], p[18 + 3 * i]);
    }

    // The picture is decoded line by line into at most twice the size it is read at, then
    // smoothed down: a huge file never needs its full size in memory.
    const QSize final_ = TamanoLectura(QSize(c.ancho, c.alto), maximo);
    // (A large result is sampled straight at its size: twice it would not be small.)
    const int veces = qint64(final_.width()) * final_.height() <= 2048 * 2048 ? 2 : 1;
    const QSize intermedio(std::min(c.ancho, veces * final_.width()),
                           std::min(c.alto, veces * final_.height()));
    QImage img(intermedio,
               c.planos == 4 && c.bits == 8 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.fill(qRgb(0, 0, 0)); // what a short file does not reach stays black
    std::vector<int> columnas(intermedio.width());
    for (int i = 0; i < intermedio.width(); ++i)
        columnas[i] = static_cast<int>(qint64(i) * c.ancho / intermedio.width());

    const int bytesFila = c.bytesLinea * c.planos;
    std::vector<uchar> fila(bytesFila);
    FlujoPcx flujo(p + 128, n - 128, c.rle);
    int siguiente = 0; // next row of the image to fill
    // Every line is read, also past the last one the reduced picture needs: a file that ends
    // before its last line is cut short and no picture (it would show black where it ends).
    for (int y = 0; y < c.alto; ++y) {
        flujo.linea(fila.data(), bytesFila);
        if (flujo.corto())
            return {};
        while (siguiente < intermedio.height() &&
               static_cast<int>(qint64(siguiente) * c.alto / intermedio.height()) == y) {
            auto* destino = reinterpret_cast<QRgb*>(img.scanLine(siguiente));
            const uchar* f = fila.data();
            const int bl = c.bytesLinea;
            for (int i = 0; i < intermedio.width(); ++i) {
                const int x = columnas[i];
                if (c.bits == 8 && c.planos >= 3) {
                    destino[i] =
                        qRgba(f[x], f[bl + x], f[2 * bl + x], c.planos == 4 ? f[3 * bl + x] : 255);
                } else if (c.bits == 8) {
                    destino[i] = paleta[f[x]];
                } else if (c.bits == 1) {
                    int indice = 0;
                    for (int pl = 0; pl < c.planos; ++pl)
                        indice |= ((f[pl * bl + x / 8] >> (7 - x % 8)) & 1) << pl;
                    destino[i] = paleta[indice];
                } else {
                    const int porByte = 8 / c.bits;
                    const int desplaza = (porByte - 1 - x % porByte) * c.bits;
                    destino[i] = paleta[(f[x / porByte] >> desplaza) & ((1 << c.bits) - 1)];
                }
            }
            ++siguiente;
        }
    }
    if (intermedio != final_)
        img = img.scaled(final_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double dpiX = c.dpi.width() > 0 ? c.dpi.width() : DpiSinResolucion;
    const double dpiY = c.dpi.height() > 0 ? c.dpi.height() : DpiSinResolucion;
    img.setDotsPerMeterX(qRound(dpiX / MmPorPulgada * 1000));
    img.setDotsPerMeterY(qRound(dpiY / MmPorPulgada * 1000));
    return img;
}

ImagenLeida CargarImagenEtiqueta(const QString& ruta, QSize maximo) {
    ImagenLeida r;
    QFile f(ruta);
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        r.error = 53;
        return r;
    }
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
        r.error = f.exists() && f.size() == 0 ? 481 : 53;
        return r;
    }
    // PCX by its content, whatever the file is called.
    const QByteArray cabecera = f.peek(128);
    CabeceraPcx c;
    if (LeerCabeceraPcx(cabecera, c)) {
        uchar* m = f.map(0, f.size());
        const QByteArray datos = m ? QByteArray::fromRawData(reinterpret_cast<const char*>(m),
                                                             static_cast<qsizetype>(f.size()))
                                   : f.readAll();
        QSize dpi;
        r.imagen = LeerPcx(datos, maximo, &r.natural, &dpi);
        if (r.imagen.isNull()) {
            r.error = 481;
            return r;
        }
        r.milimetros = Milimetros(r.natural, dpi.width(), dpi.height());
        return r;
    }
    f.close();

    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    const QSize natural = lector.size();
    const QByteArray formato = lector.format(); // (empty once read)
    if (natural.isValid()) {
        const QSize leer = TamanoLectura(natural, maximo);
        if (leer != natural)
            lector.setScaledSize(leer);
    }
    const bool girada = lector.transformation() & QImageIOHandler::TransformationRotate90;
    QImage img = lector.read();
    if (!img.isNull()) {
        QFile todo(ruta);
        if (todo.open(QIODevice::ReadOnly)) {
            const uchar* m = todo.map(0, todo.size());
            const QByteArray datos =
                m ? QByteArray::fromRawData(reinterpret_cast<const char*>(m),
                                            static_cast<qsizetype>(todo.size()))
                  : todo.readAll();
            if (Cortada(datos, formato)) {
                r.error = 481;
                r.natural = natural;
                return r;
            }
        }
    }
    if (img.isNull()) {
        const qint64 bytes = natural.isValid() ? qint64(natural.width()) * natural.height() * 4 : 0;
        r.error = bytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024 ? 7 : 481;
        r.natural = natural;
        return r;
    }
    if (!natural.isValid()) {
        // A format that does not tell its size before decoding.
        r.natural = img.size();
        const QSize leer = TamanoLectura(img.size(), maximo);
        if (leer != img.size())
            img = img.scaled(leer, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        r.natural = girada ? natural.transposed() : natural;
    }
    QSize ppm(img.dotsPerMeterX(), img.dotsPerMeterY());
    if (formato == "png")
        ppm = ResolucionPng(ruta);
    r.milimetros = Milimetros(r.natural, ppm.width() * MmPorPulgada / 1000,
                              ppm.height() * MmPorPulgada / 1000);
    r.imagen = img;
    return r;
}

QString TextoErrorImagen(int error) {
    switch (error) {
    case 53:
        return QStringLiteral("No Existe el Fichero");
    case 7:
        return QString::fromUtf8(
            "La imagen es demasiado grande para leerla: redúzcala con un programa de dibujo.");
    default:
        return QStringLiteral("Este archivo no es una imagen");
    }
}

QImage LeerImagenEtiqueta(const QString& ruta, QSize maximo) {
    return CargarImagenEtiqueta(ruta, maximo).imagen;
}

const QStringList& TiposImagenEtiqueta() {
    // The old program's types, with PNG and SVG (and the long spellings of JPEG and TIFF).
    static const QStringList tipos{
        QStringLiteral("*.BMP"), QStringLiteral("*.PCX"),  QStringLiteral("*.GIF"),
        QStringLiteral("*.TIF"), QStringLiteral("*.JPG"),  QStringLiteral("*.PNG"),
        QStringLiteral("*.SVG"), QStringLiteral("*.JPEG"), QStringLiteral("*.TIFF")};
    return tipos;
}

bool EsTipoImagenEtiqueta(const QString& nombre) {
    const QString ext = QFileInfo(nombre).suffix();
    if (ext.isEmpty())
        return false;
    return TiposImagenEtiqueta().contains(QStringLiteral("*.") + ext.toUpper());
}

QStringList ImagenesDeCarpeta(const QString& carpeta) {
    QStringList r;
    const QFileInfoList archivos =
        QDir(carpeta).entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QFileInfo& fi : archivos)
        if (EsTipoImagenEtiqueta(fi.fileName()))
            r << fi.fileName();
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) {
        const int c = ColacionEspanola::comparar(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return r;
}

bool NombreImagenValido(const QString& nombre) {
    const QString n = nombre.trimmed();
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
           n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(QChar(0));
}

QString RutaImagenEtiqueta(const QString& carpeta, const QString& nombre) {
    const QDir d(carpeta);
    const QString exacta = d.filePath(nombre);
    if (nombre.isEmpty() || QFileInfo(exacta).exists())
        return exacta;
    const QStringList archivos = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : archivos)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return d.filePath(n);
    return exacta;
}

QString CarpetaImagenesPrograma() {
    return Rutas::unir(Global().RutaPrograma, QStringLiteral("Imagenes"));
}

bool CrearCarpetaImagenes(const QString& carpeta) {
    return !carpeta.isEmpty() && (QFileInfo(carpeta).isDir() || QDir().mkpath(carpeta));
}
