#include "labels/modelo/codigobarras.h"

#include "labels/modelo/mascaraqr.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// How the formats are made with libzint (2.11): one row each in the table below, nothing about a
// format anywhere else. Every format is checked by our own code first (characters, length, check
// digit) so that the reason shown is precise and zint never sees text it would silently change;
// zint then encodes and its vector output gives the bars; QR Code, Data Matrix and Aztec are drawn
// straight from their modules (a QR Code's mask chosen by MejorMascaraQr, see codifica), which a
// print run of thousands of distinct symbols needs to be fast.
//
// Code 128A and 128C: zint 2.11 cannot force a subset, so the text is checked against the subset's
// character set (and even length for C) and encoded by zint's automatic Code 128, which chooses C
// for an all-digit even text and A where control characters need it. A scanner reads exactly the
// same characters; only the subset switches inside the symbol may differ from a forced encoding.
// A wrong check digit is refused (EAN/UPC, and GS1 AI data), never corrected.
//
// Drawing: the symbol with its quiet zones (zint's own for each symbology) fills the whole width of
// the rectangle (stretched) and its height less the band of the human-readable text, so the blank
// a scanner needs is always inside the object's rectangle; the alignment places only that text
// (left, right or centred under the bars).
// The text is our own, drawn in device pixels, so no transform (millimetres, 0.01 mm, uneven
// scaling) can distort it or round its size; it takes a fifth of the height, less when a long
// text must shrink to the width, and is left out below 5 device pixels. EAN and UPC
// show their full number with check digit on one line, Code 39 without its "*" start/stop.

namespace {

constexpr int MaxCaracteres = 256;    // longer texts are refused before zint sees them
constexpr int MaxCaracteres2D = 4000; // the same for 2-D symbols (none holds more)

struct Entrada {
    int simbologia = 0;
    int modo = DATA_MODE;
    int opcion1 = -1; // zint's default unless the format sets it
    int opcion2 = 0;
    int opcion3 = 0;
    int eci = 0;
    int blanco = 0; // whitespace around the symbol, in modules, beyond zint's quiet zones
    // A matrix symbol drawn from its modules: its quiet zone in modules (the same as zint's
    // vector output gives it); -1: the bars come from zint's vector output.
    int margen = -1;
    QByteArray datos;
    bool textoVisible = true;
    bool textoDeZint = false; // the human-readable text is zint's (check digits, padding)
    QString texto;            // otherwise: this text
};

bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString caracter(QChar c) {
    if (c.unicode() >= 32 && c.unicode() != 127 && c.isPrint())
        return QStringLiteral("«%1»").arg(c);
    return QStringLiteral("código %1").arg(c.unicode());
}

QString noAdmitido(QChar c, const QString& formato) {
    return QStringLiteral("Carácter %1 no admitido en %2").arg(caracter(c), formato);
}

// First character of s outside the set, or -1.
template <typename F> qsizetype fuera(const QString& s, F admitido) {
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!admitido(s.at(i)))
            return i;
    return -1;
}

bool code39(QChar c) {
    return esDigito(c) || (c >= u'A' && c <= u'Z') || QStringView(u" -.$/+%").contains(c);
}
bool ascii(QChar c) {
    return c.unicode() < 128;
}
bool imprimible(QChar c) {
    return c.unicode() >= 32 && c.unicode() < 127;
}

// The printable form of a text: control characters become blanks.
QString legible(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return r;
}

// What a format's check sees: the text, the format's name for the reasons, and what zint is to get
// (already holding the row's symbology and the text as Latin-1).
struct Comprobar {
    const QString& t;
    const QString& nombre;
    Entrada& e;
    int nivel; // error-correction level 1..4 (0: the format's default)
};
using Comprobacion = QString (*)(Comprobar&);

template <typename F> QString conjunto(Comprobar& c, F admitido) {
    const qsizetype i = fuera(c.t, admitido);
    return i < 0 ? QString() : noAdmitido(c.t.at(i), c.nombre);
}
QString digitos(Comprobar& c) {
    const qsizetype i = fuera(c.t, esDigito);
    return i < 0 ? QString()
                 : QStringLiteral("%1 sólo admite dígitos (%2)").arg(c.nombre, caracter(c.t.at(i)));
}
QString longitudes(Comprobar& c, std::initializer_list<int> validas, const QString& cuales) {
    for (int n : validas)
        if (c.t.size() == n)
            return {};
    return QStringLiteral("%1 necesita %2 dígitos (tiene %3)")
        .arg(c.nombre, cuales)
        .arg(c.t.size());
}

// The accepted content of each format, and what it changes in what zint gets.
QString soloDigitos(Comprobar& c) {
    return digitos(c);
}
QString conjuntoCode39(Comprobar& c) {
    return conjunto(c, code39);
}
QString soloAscii(Comprobar& c) {
    return conjunto(c, ascii);
}
QString codabar(Comprobar& c) {
    // Start/stop A-D at both ends, or none (then A...A).
    const QString& t = c.t;
    auto marca = [](QChar x) { return QStringView(u"ABCDabcd").contains(x); };
    auto cuerpo = [](QChar x) { return esDigito(x) || QStringView(u"-$:/.+").contains(x); };
    if (marca(t.front()) && marca(t.back()) && t.size() >= 3) {
        const qsizetype i = fuera(t.mid(1, t.size() - 2), cuerpo);
        if (i >= 0)
            return noAdmitido(t.at(i + 1), c.nombre);
        c.e.datos = t.toUpper().toLatin1();
        return {};
    }
    const qsizetype i = fuera(t, cuerpo);
    if (i >= 0)
        return noAdmitido(t.at(i), c.nombre);
    c.e.datos = "A" + t.toLatin1() + "A";
    return {};
}
QString code128A(Comprobar& c) {
    return conjunto(c, [](QChar x) { return x.unicode() < 96; });
}
QString code128B(Comprobar& c) {
    return conjunto(c, [](QChar x) { return x.unicode() >= 32 && x.unicode() < 128; });
}
QString code128C(Comprobar& c) {
    if (QString m = digitos(c); !m.isEmpty())
        return m;
    if (c.t.size() % 2 != 0)
        return QStringLiteral("Code 128C necesita un número par de dígitos");
    return {};
}
// EAN and UPC-A: the number without its check digit, or with it (then checked by zint).
QString eanUpc(Comprobar& c, int n, int conControl) {
    QString m;
    if (!(m = digitos(c)).isEmpty() ||
        !(m = longitudes(c, {n - 1, n}, QStringLiteral("%1 ó %2").arg(n - 1).arg(n))).isEmpty())
        return m;
    if (c.t.size() == n)
        c.e.simbologia = conControl;
    return {};
}
QString upcA(Comprobar& c) {
    return eanUpc(c, 12, BARCODE_UPCA_CHK);
}
QString ean13(Comprobar& c) {
    return eanUpc(c, 13, BARCODE_EANX_CHK);
}
QString ean8(Comprobar& c) {
    return eanUpc(c, 8, BARCODE_EANX_CHK);
}
QString msi(Comprobar& c) {
    c.e.opcion2 = 1; // one modulo-10 check digit
    return digitos(c);
}
QString postnet(Comprobar& c) {
    if (QString m = digitos(c); !m.isEmpty())
        return m;
    return longitudes(c, {5, 9, 11}, QStringLiteral("5, 9 u 11"));
}
QString latin1(Comprobar& c) {
    c.e.modo = UNICODE_MODE;
    c.e.datos = c.t.toUtf8();
    return conjunto(c, [](QChar x) { return x.unicode() < 256; });
}
QString gs1(Comprobar& c) {
    if (QString m = conjunto(c, imprimible); !m.isEmpty())
        return m;
    if (c.t.front() == u'[')
        c.e.modo = GS1_MODE;
    else if (c.t.front() == u'(')
        c.e.modo = GS1_MODE | GS1PARENS_MODE;
    else
        return QStringLiteral(
            "UCC/EAN-128 necesita identificadores de aplicación: (01)... o [01]...");
    return {};
}
QString upcE(Comprobar& c) {
    QString m;
    if (!(m = digitos(c)).isEmpty() ||
        !(m = longitudes(c, {6, 7, 8}, QStringLiteral("6, 7 u 8"))).isEmpty())
        return m;
    if (c.t.size() > 6 && c.t.front() != u'0' && c.t.front() != u'1')
        return QStringLiteral("UPC-E: el sistema de numeración (primer dígito) es 0 ó 1");
    return {};
}
QString rm4scc(Comprobar& c) {
    return conjunto(
        c, [](QChar x) { return esDigito(x) || (x.toUpper() >= u'A' && x.toUpper() <= u'Z'); });
}

// 2-D symbols: any Unicode text, as UTF-8 with its ECI (26) when it is not plain ASCII, so a
// reader gives back exactly the characters typed ("ñ", "€"...). Capacity is zint's to judge.
QString unicode(Comprobar& c, int ecc) {
    c.e.datos = c.t.toUtf8();
    c.e.modo = UNICODE_MODE;
    if (fuera(c.t, ascii) >= 0)
        c.e.eci = 26;
    if (ecc >= 0)
        c.e.opcion1 = ecc;
    return {};
}
QString qr(Comprobar& c) {
    c.e.margen = 4;
    return unicode(c, c.nivel >= 1 && c.nivel <= 4 ? c.nivel : 2); // L M Q H; M unless chosen
}
QString dataMatrix(Comprobar& c) {
    c.e.opcion3 = DM_SQUARE; // ECC 200, the smallest square size for the text
    c.e.margen = 1;
    return unicode(c, -1);
}
QString pdf417(Comprobar& c) {
    return unicode(c, -1); // error-correction level chosen by zint for the length
}
QString aztec(Comprobar& c) {
    c.e.blanco = 1; // Aztec has no quiet zone of its own
    c.e.margen = 0;
    // 10 %, 23 %, 36 %, 50 % of the symbol for error correction; 23 % unless chosen.
    return unicode(c, c.nivel >= 1 && c.nivel <= 4 ? c.nivel : 2);
}

// The human-readable line under the bars: the text as typed, zint's (with the check digits and
// padding it adds), or none.
enum Legible { Propio, DeZint, Ninguno };
// One- or two-dimensional.
enum Dimension { D1, D2 };

struct Formato {
    int numero;
    const char* nombre; // as the properties dialog lists it
    int simbologia;     // zint's
    Comprobacion comprobacion;
    const char* muestra; // a text the format encodes, with valid check digits
    Legible legible;
    Dimension dimension;
};

// clang-format off
// Adding a format: one row here (numbers follow on, never reused: they are stored in Ean), and
// its case in the tests' table of valid texts. A 2-D symbol keeps its aspect ratio, is centred in
// its rectangle and has its text under it only when asked (setTextoDebajo).
const Formato Formatos[] = {
//   No  Name shown                 zint symbology       Accepts (check)   Sample                  Text     Kind
    { 1, "2 of 5",                  BARCODE_C25IND,      soloDigitos,      "12345678",             Propio,  D1},
    { 2, "Interleaved 2 of 5",      BARCODE_C25INTER,    soloDigitos,      "12345678",             DeZint,  D1}, // odd count: leading 0
    { 3, "3 of 9",                  BARCODE_CODE39,      conjuntoCode39,   "ABC123",               Propio,  D1}, // no check character
    { 4, "Codabar (Rationalized)",  BARCODE_CODABAR,     codabar,          "123456",               Propio,  D1},
    { 5, "3 of 9 (Extended)",       BARCODE_EXCODE39,    soloAscii,        "Abc123",               Propio,  D1},
    { 6, "Code 128A",               BARCODE_CODE128,     code128A,         "ABC123",               Propio,  D1}, // ASCII 0-95
    { 7, "Code 128B",               BARCODE_CODE128B,    code128B,         "Abc123",               Propio,  D1}, // ASCII 32-127
    { 8, "Code 128C",               BARCODE_CODE128,     code128C,         "12345678",             Propio,  D1}, // even count of digits
    { 9, "UPC-A",                   BARCODE_UPCA,        upcA,             "01234567890",          DeZint,  D1}, // 11, or 12 with check
    {10, "MSI (Plessey)",           BARCODE_MSI_PLESSEY, msi,              "1234567",              DeZint,  D1}, // mod 10
    {11, "Code 93",                 BARCODE_CODE93,      conjuntoCode39,   "ABC123",               Propio,  D1},
    {12, "Extended Code 93",        BARCODE_CODE93,      soloAscii,        "Abc123",               Propio,  D1},
    {13, "EAN-13",                  BARCODE_EANX,        ean13,            "590123412345",         DeZint,  D1}, // 12, or 13 with check
    {14, "EAN-8",                   BARCODE_EANX,        ean8,             "9638507",              DeZint,  D1}, // 7, or 8 with check
    {15, "PostNet",                 BARCODE_POSTNET,     postnet,          "28013",                Ninguno, D1}, // 5, 9 or 11 digits
    {16, "3 of 9 (extended)",       BARCODE_EXCODE39,    soloAscii,        "Abc123",               Propio,  D1},
    {17, "ANSI 3 of 9 (extended)",  BARCODE_EXCODE39,    soloAscii,        "Abc123",               Propio,  D1},
    {18, "Code 128 (auto-select)",  BARCODE_CODE128,     latin1,           "AB-1234",              Propio,  D1}, // "ñ", "é"...
    {19, "UCC/EAN-128",             BARCODE_GS1_128,     gs1,              "[01]09501101530003",   DeZint,  D1}, // AIs "(01)" or "[01]"
    {20, "UPC-E",                   BARCODE_UPCE,        upcE,             "123456",               DeZint,  D1}, // 6, 7 (0/1 + 6) or 8
    {21, "Royal Mail RM4SCC",       BARCODE_RM4SCC,      rm4scc,           "LE28HS9Z",             Ninguno, D1}, // lower case as upper
    {22, "QR Code",                 BARCODE_QRCODE,      qr,               "Criador 1234",         Propio,  D2}, // level L M Q H
    {23, "Data Matrix (ECC 200)",   BARCODE_DATAMATRIX,  dataMatrix,       "982000123456789",      Propio,  D2},
    {24, "PDF417",                  BARCODE_PDF417,      pdf417,           "Criador 1234",         Propio,  D2},
    {25, "Aztec",                   BARCODE_AZTEC,       aztec,            "Criador 1234",         Propio,  D2}, // level 10-50 %
};
// clang-format on

const Formato* buscaFormato(int numero) {
    for (const Formato& f : Formatos)
        if (f.numero == numero)
            return &f;
    return nullptr;
}

// Checks the caption for the format and fills what zint needs. Returns the reason when refused.
QString prepara(int estilo, int nivel, const QString& t, Entrada& e) {
    const Formato* f = buscaFormato(estilo);
    if (!f)
        return QStringLiteral("Formato desconocido");
    const QString nombre = QString::fromUtf8(f->nombre);
    if (t.isEmpty())
        return QStringLiteral("Texto vacío");
    if (t.size() > (f->dimension == D2 ? MaxCaracteres2D : MaxCaracteres))
        return QStringLiteral("Texto demasiado largo (%1 caracteres)").arg(t.size());
    e.simbologia = f->simbologia;
    e.textoVisible = f->legible != Ninguno;
    e.textoDeZint = f->legible == DeZint;
    e.texto = legible(t);
    e.datos = t.toLatin1();
    Comprobar c{t, nombre, e, nivel};
    return f->comprobacion(c);
}

QString motivoZint(int error, int estilo, int nivel, const Entrada& e) {
    const QString nombre = CodigoBarras::nombreFormato(estilo);
    switch (error) {
    case ZINT_ERROR_TOO_LONG:
        if (CodigoBarras::dosDimensiones(estilo)) {
            const QString corrige = CodigoBarras::nivelesCorreccion(estilo).value(
                (nivel >= 1 && nivel <= 4 ? nivel : 2) - 1);
            return QStringLiteral("El texto (%1 bytes) no cabe en %2%3")
                .arg(e.datos.size())
                .arg(nombre, corrige.isEmpty() ? QString()
                                               : QStringLiteral(" con corrección %1").arg(corrige));
        }
        return QStringLiteral("Texto demasiado largo para %1").arg(nombre);
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("Dígito de control incorrecto");
    case ZINT_ERROR_INVALID_DATA:
    case ZINT_ERROR_NONCOMPLIANT:
        return QStringLiteral("Datos no válidos para %1").arg(nombre);
    default:
        return QStringLiteral("No se puede codificar en %1").arg(nombre);
    }
}

// Device pixels per painter unit along the painter's x and y axes.
void escalas(const QPainter& p, qreal& sx, qreal& sy) {
    const QTransform t = p.combinedTransform();
    sx = std::hypot(t.m11(), t.m12());
    sy = std::hypot(t.m21(), t.m22());
}

bool finito(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && r.width() > 0 && r.height() > 0;
}

QFont fuenteTexto(int pixeles) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, pixeles));
    return f;
}

constexpr int PixelesMinimos = 5; // smaller text is not drawn at all

// A font size in whole pixels, kept within what a font can have (the rectangle may be huge).
int pixeles(qreal tamano) {
    return tamano > 0 ? int(std::min<qreal>(tamano, 20000)) : 0;
}

// A QR Code is encoded with this mask first, then given the best one (MejorMascaraQr).
constexpr int MascaraPrimera = 3;

int modulo(const zint_symbol& z, int fila, int columna) {
    return (z.encoded_data[fila][columna >> 3] >> (columna & 7)) & 1;
}

// Encodes e into z. A QR Code whose mask is left to the encoder is made once with a fixed mask
// and then given the mask the standard's penalty chooses (MejorMascaraQr), rather than made by
// zint 2.11 trying all eight masks: the same symbol in a tenth of the time.
int codifica(zint_symbol& z, const Entrada& e) {
    auto encode = [&](int opcion3) {
        ZBarcode_Clear(&z);
        z.option_3 = opcion3;
        return ZBarcode_Encode(&z, reinterpret_cast<const unsigned char*>(e.datos.data()),
                               int(e.datos.size()));
    };
    if (e.simbologia != BARCODE_QRCODE || e.opcion3 != 0)
        return encode(e.opcion3);
    const int r = encode((MascaraPrimera + 1) << 8);
    if (r >= ZINT_ERROR || z.rows != z.width)
        return r;
    const int lado = z.width;
    std::vector<unsigned char> modulos(size_t(lado) * lado);
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j)
            modulos[size_t(i) * lado + j] = modulo(z, i, j);
    if (MejorMascaraQr(modulos, lado, MascaraPrimera) < 0)
        return encode(0); // not the grid expected: zint chooses
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            unsigned char& byte = z.encoded_data[i][j >> 3];
            const unsigned char bit = 1 << (j & 7);
            byte = modulos[size_t(i) * lado + j] ? (byte | bit) : (byte & ~bit);
        }
    return r;
}

} // namespace

struct CodigoBarras::Simbolo {
    bool valido = false;
    QString motivo;
    // The bars in zint's units (modules) from the symbol's corner, and the symbol's size: drawn
    // through a transform, so a PDF file gets short whole numbers.
    QList<QRectF> barras;
    QSizeF tamano;
    QString texto;     // the human-readable line ("" = none)
    bool dosD = false; // 2-D: keeps its aspect ratio
    qreal aspecto = 1; // 2-D: width / height, quiet zones included
};

namespace {

// The bars from zint's vector output. Across: the whole symbol with its quiet zones. Down: the
// bars themselves, or for a 2-D symbol its whole height with its quiet zones too.
template <typename S> bool vectores(const zint_symbol& z, bool dosD, S& s) {
    if (!z.vector)
        return false;
    qreal y0 = std::numeric_limits<qreal>::max(), y1 = -y0;
    const qreal x0 = 0, x1 = z.vector->width;
    if (dosD) {
        y0 = 0;
        y1 = z.vector->height;
    } else {
        for (const zint_vector_rect* b = z.vector->rectangles; b; b = b->next) {
            y0 = std::min<qreal>(y0, b->y);
            y1 = std::max<qreal>(y1, b->y + b->height);
        }
    }
    if (!(x1 > x0 && y1 > y0))
        return false;
    for (const zint_vector_rect* b = z.vector->rectangles; b; b = b->next)
        s.barras.append(QRectF(b->x - x0, b->y - y0, b->width, b->height));
    s.tamano = QSizeF(x1 - x0, y1 - y0);
    return true;
}

// The bars of a matrix symbol straight from its modules, with margen modules of quiet zone all
// round: each row's runs of dark modules, a run lengthened down while the rows below repeat it.
template <typename S> bool rejilla(const zint_symbol& z, int margen, S& s) {
    if (z.rows <= 0 || z.width <= 0)
        return false;
    struct Abierto {
        int desde, hasta;
        qsizetype indice; // its rectangle in s.barras
    };
    QVarLengthArray<Abierto, 64> abiertos, siguen;
    for (int i = 0; i < z.rows; ++i) {
        siguen.clear();
        qsizetype a = 0;
        for (int j = 0; j < z.width;) {
            if (!modulo(z, i, j)) {
                ++j;
                continue;
            }
            int k = j;
            while (k < z.width && modulo(z, i, k))
                ++k;
            while (a < abiertos.size() && abiertos[a].desde < j)
                ++a;
            if (a < abiertos.size() && abiertos[a].desde == j && abiertos[a].hasta == k) {
                QRectF& r = s.barras[abiertos[a].indice];
                r.setHeight(r.height() + 1);
                siguen.append(abiertos[a]);
            } else {
                s.barras.append(QRectF(margen + j, margen + i, k - j, 1));
                siguen.append({j, k, s.barras.size() - 1});
            }
            j = k;
        }
        std::swap(abiertos, siguen);
    }
    s.tamano = QSizeF(z.width + 2 * margen, z.rows + 2 * margen);
    return true;
}

} // namespace

CodigoBarras::CodigoBarras() = default;
CodigoBarras::~CodigoBarras() = default;
CodigoBarras::CodigoBarras(const CodigoBarras&) = default;
CodigoBarras& CodigoBarras::operator=(const CodigoBarras&) = default;

const QStringList& CodigoBarras::nombresFormatos() {
    static const QStringList nombres = [] {
        QStringList r;
        for (const Formato& f : Formatos)
            r << QString::fromUtf8(f.nombre);
        return r;
    }();
    return nombres;
}

QList<int> CodigoBarras::formatos() {
    QList<int> r;
    for (const Formato& f : Formatos)
        r << f.numero;
    return r;
}

bool CodigoBarras::conocido(int formato) {
    return buscaFormato(formato) != nullptr;
}

QString CodigoBarras::nombreFormato(int formato) {
    const Formato* f = buscaFormato(formato);
    return f ? QString::fromUtf8(f->nombre) : QStringLiteral("formato desconocido");
}

QStringList CodigoBarras::nivelesCorreccion(int formato) {
    if (formato == 22)
        return {QStringLiteral("L (7 %)"), QStringLiteral("M (15 %)"), QStringLiteral("Q (25 %)"),
                QStringLiteral("H (30 %)")};
    if (formato == 25)
        return {QStringLiteral("10 %"), QStringLiteral("23 %"), QStringLiteral("36 %"),
                QStringLiteral("50 %")};
    return {};
}

bool CodigoBarras::dosDimensiones(int formato) {
    const Formato* f = buscaFormato(formato);
    return f && f->dimension == D2;
}

QString CodigoBarras::Muestra(int formato) {
    const Formato* f = buscaFormato(formato);
    return QString::fromUtf8((f ? f : buscaFormato(FormatoNuevo))->muestra);
}

void CodigoBarras::setStyle(int formato) {
    if (formato != estilo_) {
        estilo_ = formato;
        simbolo_.reset();
    }
}
int CodigoBarras::Style() const {
    return estilo_;
}

void CodigoBarras::setCaption(const QString& texto) {
    if (texto != texto_) {
        texto_ = texto;
        simbolo_.reset();
    }
}
QString CodigoBarras::Caption() const {
    return texto_;
}

void CodigoBarras::setAlignment(int alineacion) {
    alineacion_ = (alineacion >= 0 && alineacion <= 2) ? alineacion : 0;
}
int CodigoBarras::Alignment() const {
    return alineacion_;
}

void CodigoBarras::setNivel(int nivel) {
    nivel = nivel >= 1 && nivel <= 4 ? nivel : 0;
    if (nivel != nivel_) {
        nivel_ = nivel;
        simbolo_.reset();
    }
}
int CodigoBarras::Nivel() const {
    return nivel_;
}

void CodigoBarras::setTextoDebajo(bool si) {
    if (si != textoDebajo_) {
        textoDebajo_ = si;
        simbolo_.reset();
    }
}
bool CodigoBarras::TextoDebajo() const {
    return textoDebajo_;
}

void CodigoBarras::asegura() const {
    if (simbolo_)
        return;
    ++codificaciones_;
    auto s = std::make_shared<Simbolo>();
    Entrada e;
    s->motivo = prepara(estilo_, nivel_, texto_, e);
    s->dosD = dosDimensiones(estilo_);
    if (s->motivo.isEmpty()) {
        std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
        if (!z) {
            s->motivo = QStringLiteral("Sin memoria para el código de barras");
        } else {
            z->symbology = e.simbologia;
            z->input_mode = e.modo;
            z->option_1 = e.opcion1;
            z->option_2 = e.opcion2;
            z->option_3 = e.opcion3;
            z->eci = e.eci;
            z->whitespace_width = z->whitespace_height = e.blanco;
            z->show_hrt = 0;
            // Each symbology's own quiet zone, inside the object's rectangle: a code placed next
            // to another (or to a text) still has the blank a scanner needs around it.
            z->output_options |= BARCODE_QUIET_ZONES;
            z->warn_level = WARN_FAIL_ALL;
            int r = codifica(*z, e);
            if (r < ZINT_ERROR && e.margen < 0)
                r = ZBarcode_Buffer_Vector(z.get(), 0);
            if (r < ZINT_ERROR &&
                !(e.margen >= 0 ? rejilla(*z, e.margen + e.blanco, *s) : vectores(*z, s->dosD, *s)))
                r = ZINT_ERROR_ENCODING_PROBLEM;
            if (r >= ZINT_ERROR) {
                s->motivo = motivoZint(r, estilo_, nivel_, e);
            } else {
                s->aspecto = s->tamano.width() / s->tamano.height();
                if (e.textoVisible && (!s->dosD || textoDebajo_))
                    s->texto =
                        e.textoDeZint
                            ? legible(QString::fromUtf8(reinterpret_cast<const char*>(z->text)))
                            : e.texto;
                s->valido = true;
            }
        }
    }
    simbolo_ = std::move(s);
}

bool CodigoBarras::valido() const {
    asegura();
    return simbolo_->valido;
}
QString CodigoBarras::motivo() const {
    asegura();
    return simbolo_->motivo;
}
QString CodigoBarras::textoVisible() const {
    asegura();
    return simbolo_->texto;
}
int CodigoBarras::codificaciones() const {
    return codificaciones_;
}

void CodigoBarras::dibujar(QPainter& p, const QRectF& rect) const {
    const QRectF r = rect.normalized();
    if (!finito(r) || !p.isActive())
        return;
    try {
        asegura();
        if (!simbolo_->valido) {
            dibujaError(p, r);
            return;
        }
        const Simbolo& s = *simbolo_;
        qreal sx, sy;
        escalas(p, sx, sy);

        // The text band: a fifth of the height, less when a long text has to shrink to fit the
        // width; no text when it would be too small to read.
        QRectF barras = r;
        qreal anchoTexto = 0, ascenso = 0, altoLetra = 0;
        bool conTexto = false;
        if (!s.texto.isEmpty() && sx > 0 && sy > 0) {
            const qreal banda = r.height() * 0.2;
            int px = pixeles(banda * sy * 0.85);
            if (px >= PixelesMinimos) {
                QFontMetricsF fm(fuente(px), p.device());
                anchoTexto = fm.horizontalAdvance(s.texto);
                const qreal disponible = r.width() * sx;
                if (anchoTexto > disponible) {
                    px = pixeles(px * disponible / anchoTexto);
                    fm = QFontMetricsF(fuente(px), p.device());
                    anchoTexto = fm.horizontalAdvance(s.texto);
                }
                if (px >= PixelesMinimos && anchoTexto <= disponible) {
                    conTexto = true;
                    ascenso = fm.ascent();
                    altoLetra = fm.height();
                    const qreal alto = std::min(banda, altoLetra / 0.85 / sy);
                    barras.setBottom(r.bottom() - alto);
                }
            }
        }

        if (s.dosD) {
            // The symbol's own shape, as large as fits, centred in what the text leaves.
            const qreal ancho = std::min(barras.width(), barras.height() * s.aspecto * sy / sx);
            const qreal alto = ancho * sx / (s.aspecto * sy);
            barras = QRectF(barras.center().x() - ancho / 2, barras.center().y() - alto / 2, ancho,
                            alto);
        }
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.translate(barras.topLeft());
        p.scale(barras.width() / s.tamano.width(), barras.height() / s.tamano.height());
        p.drawRects(s.barras.constData(), int(s.barras.size()));
        p.restore();
        p.save();
        if (conTexto) {
            // Drawn in device pixels from the band's corner, so the font keeps its pixel size on
            // any transform.
            p.translate(r.left(), barras.bottom());
            p.scale(1 / sx, 1 / sy);
            const qreal ancho = r.width() * sx, alto = (r.bottom() - barras.bottom()) * sy;
            const qreal x = alineacion_ == 1   ? ancho - anchoTexto
                            : alineacion_ == 2 ? (ancho - anchoTexto) / 2
                                               : 0;
            p.setFont(fuente_);
            p.setPen(Qt::black);
            p.drawText(QPointF(x, (alto - altoLetra) / 2 + ascenso), s.texto);
        }
        p.restore();
    } catch (...) {
        // A paint never throws: a failure here leaves the rectangle as it was.
    }
}

void CodigoBarras::dibujaError(QPainter& p, const QRectF& r) const {
    const QColor rojo(220, 0, 0), fondo(255, 235, 235), letra(150, 0, 0);
    p.save();
    const qreal grueso = std::min(r.width(), r.height()) * 0.04;
    const QRectF dentro = r.adjusted(grueso / 2, grueso / 2, -grueso / 2, -grueso / 2);
    QPen pen(rojo, grueso, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(fondo);
    p.drawRect(dentro);
    p.drawLine(dentro.topLeft(), dentro.bottomRight());
    p.drawLine(dentro.topRight(), dentro.bottomLeft());

    qreal sx, sy;
    escalas(p, sx, sy);
    const QString& texto = simbolo_->motivo;
    if (sx > 0 && sy > 0 && !texto.isEmpty()) {
        p.translate(r.topLeft());
        p.scale(1 / sx, 1 / sy);
        const QRectF caja(r.width() * sx * 0.08, r.height() * sy * 0.08, r.width() * sx * 0.84,
                          r.height() * sy * 0.84);
        int px = pixeles(std::min(caja.height() / 2, caja.width() / 8));
        QRectF ocupa;
        QFont fuente;
        for (int intento = 0; intento < 6 && px >= PixelesMinimos; ++intento) {
            fuente = fuenteTexto(px);
            ocupa = QFontMetricsF(fuente, p.device())
                        .boundingRect(caja, Qt::AlignCenter | Qt::TextWordWrap, texto);
            if (ocupa.width() <= caja.width() && ocupa.height() <= caja.height())
                break;
            px = int(px * 0.75);
        }
        if (px >= PixelesMinimos) {
            p.setPen(Qt::NoPen);
            p.setBrush(fondo);
            p.drawRect(ocupa.intersected(caja));
            p.setFont(fuente);
            p.setPen(letra);
            p.drawText(caja, Qt::AlignCenter | Qt::TextWordWrap, texto);
        }
    }
    p.restore();
}

const QFont& CodigoBarras::fuente(int pixeles) const {
    if (pixeles != pixelesFuente_) {
        fuente_ = fuenteTexto(pixeles);
        pixelesFuente_ = pixeles;
    }
    return fuente_;
}

QRectF CodigoBarras::zona(const QRectF& rect) const {
    return rect.normalized();
}
