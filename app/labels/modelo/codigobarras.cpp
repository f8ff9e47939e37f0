#include "labels/modelo/codigobarras.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// How each of the 21 formats is made with libzint (2.11). Every format is checked by our own code
// first (characters, length, check digit) so that the reason shown is precise and zint never sees
// text it would silently change; zint then encodes and its vector output gives the bars.
//
// | No. | Format                   | zint symbology        | Accepts                            |
// Text |
// |-----|--------------------------|-----------------------|------------------------------------|------|
// |  1  | 2 of 5                   | C25IND (Industrial)   | digits                             |
// yes  | |  2  | Interleaved 2 of 5       | C25INTER              | digits; odd count gets a
// leading 0 | yes  | |  3  | 3 of 9                   | CODE39, no check char | 0-9 A-Z space - . $
// / + %          | yes  | |  4  | Codabar (Rationalized)   | CODABAR               | 0-9 - $ : / .
// +, start/stop A-D at | yes  | |     |                          |                       | both
// ends or none (then A...A)     |      | |  5  | 3 of 9 (Extended)        | EXCODE39 (full ASCII) |
// ASCII 0-127                        | yes  | |  6  | Code 128A                | CODE128 (auto) |
// ASCII 0-95 (subset A's set)        | yes  | |  7  | Code 128B                | CODE128B | ASCII
// 32-127 (subset B's set)      | yes  | |  8  | Code 128C                | CODE128 (auto)        |
// digits, even count (subset C)      | yes  | |  9  | UPC-A                    | UPCA / UPCA_CHK |
// 11 digits, or 12 with check digit  | yes  | | 10  | MSI (Plessey)            | MSI_PLESSEY, mod
// 10   | digits                             | yes  | | 11  | Code 93                  | CODE93 |
// 0-9 A-Z space - . $ / + %          | yes  | | 12  | Extended Code 93         | CODE93 (full
// ASCII)   | ASCII 0-127                        | yes  | | 13  | EAN-13                   | EANX /
// EANX_CHK       | 12 digits, or 13 with check digit  | yes  | | 14  | EAN-8                    |
// EANX / EANX_CHK       | 7 digits, or 8 with check digit    | yes  | | 15  | PostNet | POSTNET |
// 5, 9 or 11 digits                  | no   | | 16  | 3 of 9 (extended)        | EXCODE39 (full
// ASCII) | ASCII 0-127                        | yes  | | 17  | ANSI 3 of 9 (extended)   | EXCODE39
// (full ASCII) | ASCII 0-127                        | yes  | | 18  | Code 128 (auto-select)   |
// CODE128               | Latin-1 (ASCII, "ñ", "é" ...)      | yes  | | 19  | UCC/EAN-128 | GS1_128
// | GS1 data, AIs as "[01]..." or      | yes  | |     |                          | | "(01)..."; AI
// data checked by zint |      | | 20  | UPC-E                    | UPCE                  | 6
// digits, or 7 (0/1 + 6), or 8     | yes  | |     |                          | | with check digit
// |      | | 21  | Royal Mail RM4SCC        | RM4SCC                | 0-9 A-Z (lower case taken as
// upper)| no   |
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

constexpr int MaxCaracteres = 256; // longer texts are refused before zint sees them

struct Entrada {
    int simbologia = 0;
    int modo = DATA_MODE;
    int opcion2 = 0;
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

// Checks the caption for the format and fills what zint needs. Returns the reason when refused.
QString prepara(int estilo, const QString& t, Entrada& e) {
    const QString nombre = CodigoBarras::nombresFormatos().at(estilo - 1);
    if (t.isEmpty())
        return QStringLiteral("Texto vacío");
    if (t.size() > MaxCaracteres)
        return QStringLiteral("Texto demasiado largo (%1 caracteres)").arg(t.size());

    auto conjunto = [&](auto admitido) -> QString {
        const qsizetype i = fuera(t, admitido);
        return i < 0 ? QString() : noAdmitido(t.at(i), nombre);
    };
    auto digitos = [&]() -> QString {
        const qsizetype i = fuera(t, esDigito);
        return i < 0 ? QString()
                     : QStringLiteral("%1 sólo admite dígitos (%2)").arg(nombre, caracter(t.at(i)));
    };
    auto longitudes = [&](std::initializer_list<int> validas, const QString& cuales) -> QString {
        for (int n : validas)
            if (t.size() == n)
                return {};
        return QStringLiteral("%1 necesita %2 dígitos (tiene %3)")
            .arg(nombre, cuales)
            .arg(t.size());
    };

    e.texto = legible(t);
    e.datos = t.toLatin1();
    QString m;
    switch (estilo) {
    case 1:
        e.simbologia = BARCODE_C25IND;
        return digitos();
    case 2:
        e.simbologia = BARCODE_C25INTER;
        e.textoDeZint = true;
        return digitos();
    case 3:
        e.simbologia = BARCODE_CODE39;
        return conjunto(code39);
    case 4: {
        e.simbologia = BARCODE_CODABAR;
        auto marca = [](QChar c) { return QStringView(u"ABCDabcd").contains(c); };
        auto cuerpo = [](QChar c) { return esDigito(c) || QStringView(u"-$:/.+").contains(c); };
        const bool inicio = marca(t.front()), fin = marca(t.back());
        if (inicio && fin && t.size() >= 3) {
            const qsizetype i = fuera(t.mid(1, t.size() - 2), cuerpo);
            if (i >= 0)
                return noAdmitido(t.at(i + 1), nombre);
            e.datos = t.toUpper().toLatin1();
        } else {
            const qsizetype i = fuera(t, cuerpo);
            if (i >= 0)
                return noAdmitido(t.at(i), nombre);
            e.datos = "A" + t.toLatin1() + "A";
        }
        return {};
    }
    case 5:
    case 16:
    case 17:
        e.simbologia = BARCODE_EXCODE39;
        return conjunto(ascii);
    case 6:
        e.simbologia = BARCODE_CODE128;
        return conjunto([](QChar c) { return c.unicode() < 96; });
    case 7:
        e.simbologia = BARCODE_CODE128B;
        return conjunto([](QChar c) { return c.unicode() >= 32 && c.unicode() < 128; });
    case 8:
        e.simbologia = BARCODE_CODE128;
        if (!(m = digitos()).isEmpty())
            return m;
        if (t.size() % 2 != 0)
            return QStringLiteral("Code 128C necesita un número par de dígitos");
        return {};
    case 9:
    case 13:
    case 14: {
        const int n = estilo == 9 ? 12 : estilo == 13 ? 13 : 8;
        if (!(m = digitos()).isEmpty() ||
            !(m = longitudes({n - 1, n}, QStringLiteral("%1 ó %2").arg(n - 1).arg(n))).isEmpty())
            return m;
        const bool conControl = t.size() == n;
        e.simbologia = estilo == 9 ? (conControl ? BARCODE_UPCA_CHK : BARCODE_UPCA)
                                   : (conControl ? BARCODE_EANX_CHK : BARCODE_EANX);
        e.textoDeZint = true;
        return {};
    }
    case 10:
        e.simbologia = BARCODE_MSI_PLESSEY;
        e.opcion2 = 1; // one modulo-10 check digit
        e.textoDeZint = true;
        return digitos();
    case 11:
        e.simbologia = BARCODE_CODE93;
        return conjunto(code39);
    case 12:
        e.simbologia = BARCODE_CODE93;
        return conjunto(ascii);
    case 15:
        e.simbologia = BARCODE_POSTNET;
        e.textoVisible = false;
        if (!(m = digitos()).isEmpty())
            return m;
        return longitudes({5, 9, 11}, QStringLiteral("5, 9 u 11"));
    case 18:
        e.simbologia = BARCODE_CODE128;
        e.modo = UNICODE_MODE;
        e.datos = t.toUtf8();
        if (const qsizetype i = fuera(t, [](QChar c) { return c.unicode() < 256; }); i >= 0)
            return noAdmitido(t.at(i), nombre);
        return {};
    case 19:
        e.simbologia = BARCODE_GS1_128;
        e.textoDeZint = true;
        if (!(m = conjunto(imprimible)).isEmpty())
            return m;
        if (t.front() == u'[')
            e.modo = GS1_MODE;
        else if (t.front() == u'(')
            e.modo = GS1_MODE | GS1PARENS_MODE;
        else
            return QStringLiteral(
                "UCC/EAN-128 necesita identificadores de aplicación: (01)... o [01]...");
        return {};
    case 20:
        e.simbologia = BARCODE_UPCE;
        e.textoDeZint = true;
        if (!(m = digitos()).isEmpty() ||
            !(m = longitudes({6, 7, 8}, QStringLiteral("6, 7 u 8"))).isEmpty())
            return m;
        if (t.size() > 6 && t.front() != u'0' && t.front() != u'1')
            return QStringLiteral("UPC-E: el sistema de numeración (primer dígito) es 0 ó 1");
        return {};
    case 21:
        e.simbologia = BARCODE_RM4SCC;
        e.textoVisible = false;
        return conjunto(
            [](QChar c) { return esDigito(c) || (c.toUpper() >= u'A' && c.toUpper() <= u'Z'); });
    }
    return QStringLiteral("Formato desconocido");
}

QString motivoZint(int error, int estilo) {
    const QString nombre = CodigoBarras::nombresFormatos().at(estilo - 1);
    switch (error) {
    case ZINT_ERROR_TOO_LONG:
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

} // namespace

struct CodigoBarras::Simbolo {
    bool valido = false;
    QString motivo;
    QList<QRectF> barras; // in the unit square: x and y from 0 to 1
    QString texto;        // the human-readable line ("" = none)
};

CodigoBarras::CodigoBarras() = default;
CodigoBarras::~CodigoBarras() = default;
CodigoBarras::CodigoBarras(const CodigoBarras&) = default;
CodigoBarras& CodigoBarras::operator=(const CodigoBarras&) = default;

const QStringList& CodigoBarras::nombresFormatos() {
    static const QStringList nombres{"2 of 5",
                                     "Interleaved 2 of 5",
                                     "3 of 9",
                                     "Codabar (Rationalized)",
                                     "3 of 9 (Extended)",
                                     "Code 128A",
                                     "Code 128B",
                                     "Code 128C",
                                     "UPC-A",
                                     "MSI (Plessey)",
                                     "Code 93",
                                     "Extended Code 93",
                                     "EAN-13",
                                     "EAN-8",
                                     "PostNet",
                                     "3 of 9 (extended)",
                                     "ANSI 3 of 9 (extended)",
                                     "Code 128 (auto-select)",
                                     "UCC/EAN-128",
                                     "UPC-E",
                                     "Royal Mail RM4SCC"};
    return nombres;
}

QString CodigoBarras::Muestra(int formato) {
    // One text each format encodes, with valid check digits where the format has them.
    static const QStringList muestras{"12345678",
                                      "12345678",
                                      "ABC123",
                                      "123456",
                                      "Abc123",
                                      "ABC123",
                                      "Abc123",
                                      "12345678",
                                      "01234567890",
                                      "1234567",
                                      "ABC123",
                                      "Abc123",
                                      "590123412345",
                                      "9638507",
                                      "28013",
                                      "Abc123",
                                      "Abc123",
                                      "AB-1234",
                                      "[01]09501101530003",
                                      "123456",
                                      "LE28HS9Z"};
    return muestras.value((formato >= 1 && formato <= 21 ? formato : FormatoNuevo) - 1);
}

void CodigoBarras::setStyle(int formato) {
    if (formato < 1 || formato > 21)
        formato = FormatoNuevo;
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

void CodigoBarras::asegura() const {
    if (simbolo_)
        return;
    ++codificaciones_;
    auto s = std::make_shared<Simbolo>();
    Entrada e;
    s->motivo = prepara(estilo_, texto_, e);
    if (s->motivo.isEmpty()) {
        std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
        if (!z) {
            s->motivo = QStringLiteral("Sin memoria para el código de barras");
        } else {
            z->symbology = e.simbologia;
            z->input_mode = e.modo;
            z->option_2 = e.opcion2;
            z->show_hrt = 0;
            // Each symbology's own quiet zone, inside the object's rectangle: a code placed next
            // to another (or to a text) still has the blank a scanner needs around it.
            z->output_options |= BARCODE_QUIET_ZONES;
            z->warn_level = WARN_FAIL_ALL;
            int r = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(e.datos.data()),
                                    int(e.datos.size()));
            if (r < ZINT_ERROR)
                r = ZBarcode_Buffer_Vector(z.get(), 0);
            if (r >= ZINT_ERROR || !z->vector) {
                s->motivo = motivoZint(r, estilo_);
            } else {
                // Across: the whole symbol with its quiet zones. Down: the bars themselves.
                qreal y0 = std::numeric_limits<qreal>::max(), y1 = -y0;
                const qreal x0 = 0, x1 = z->vector->width;
                for (const zint_vector_rect* b = z->vector->rectangles; b; b = b->next) {
                    y0 = std::min<qreal>(y0, b->y);
                    y1 = std::max<qreal>(y1, b->y + b->height);
                }
                if (!(x1 > x0 && y1 > y0)) {
                    s->motivo = motivoZint(ZINT_ERROR_ENCODING_PROBLEM, estilo_);
                } else {
                    for (const zint_vector_rect* b = z->vector->rectangles; b; b = b->next)
                        s->barras.append(QRectF((b->x - x0) / (x1 - x0), (b->y - y0) / (y1 - y0),
                                                b->width / (x1 - x0), b->height / (y1 - y0)));
                    if (e.textoVisible)
                        s->texto =
                            e.textoDeZint
                                ? legible(QString::fromUtf8(reinterpret_cast<const char*>(z->text)))
                                : e.texto;
                    s->valido = true;
                }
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

        QVarLengthArray<QRectF, 128> rects;
        rects.reserve(s.barras.size());
        for (const QRectF& b : s.barras)
            rects.append(QRectF(barras.x() + b.x() * barras.width(),
                                barras.y() + b.y() * barras.height(), b.width() * barras.width(),
                                b.height() * barras.height()));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRects(rects.constData(), int(rects.size()));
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
