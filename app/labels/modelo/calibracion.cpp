/*
 * Stores, reads and applies each printer's calibration, and draws the page used to measure it.
 * Values live in the CALIBRACION settings section under a key built from the printer name. Every
 * value passes through ajustada when it is stored, read back or applied, so it stays within the
 * header's limits. aplicar and DibujarPaginaCalibracion both assume a painter whose unit is the
 * mm, with its origin at the sheet's corner.
 */
#include "labels/modelo/calibracion.h"

#include "perfilini.h"
#include "shell/estado.h"

#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

const QString Seccion = QStringLiteral("CALIBRACION");

// A printer name as a settings key: blanks, accents, "=", ";" and brackets kept readable but
// harmless.
QString Clave(const QString& impresora) {
    // Percent-encoding keeps letters, digits and "-_.()" and escapes everything else, so "Sala 1"
    // becomes "Sala%201" and the key holds no blank, "=", ";" or bracket of its own.
    return QString::fromLatin1(QUrl::toPercentEncoding(impresora.trimmed(), "-_.()"));
}

double Numero(const QString& s, double porDefecto) {
    bool ok = false;
    // The C locale reads a point as the decimal mark whatever the user's locale, matching how
    // grabar writes. Text that is not a number, or an infinite or NaN value, gives the default.
    const double v = QLocale::c().toDouble(s.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : porDefecto;
}

} // namespace

CalibracionImpresora CalibracionImpresora::ajustada() const {
    auto fijar = [](double v, double neutro, double minimo, double maximo) {
        return std::isfinite(v) ? std::clamp(v, minimo, maximo) : neutro;
    };
    CalibracionImpresora c;
    // Clamped to ±DesplazamientoMaximo, then rounded to tenths: 1.26 becomes 1.3, and 12.34
    // becomes the maximum.
    c.dx = std::round(fijar(dx, 0, -DesplazamientoMaximo, DesplazamientoMaximo) * 10) / 10;
    c.dy = std::round(fijar(dy, 0, -DesplazamientoMaximo, DesplazamientoMaximo) * 10) / 10;
    // A scale of 110 becomes EscalaMaxima; NaN becomes the neutral 100.
    c.sx = fijar(sx, 100, EscalaMinima, EscalaMaxima);
    c.sy = fijar(sy, 100, EscalaMinima, EscalaMaxima);
    c.enPdf = enPdf;
    return c;
}

void CalibracionImpresora::aplicar(QPainter& p) const {
    const CalibracionImpresora c = ajustada();
    // A neutral calibration leaves the painter's transform untouched.
    if (c.nula())
        return;
    // Translating before scaling keeps the shift in plain mm: with dx 1.5 and sx 101, a point
    // drawn at x = 100 lands at 1.5 + 101 = 102.5 mm.
    p.translate(c.dx, c.dy);
    p.scale(c.sx / 100, c.sy / 100);
}

CalibracionImpresora CalibracionImpresora::leer(const QString& impresora) {
    const QStringList v =
        PerfilIni::leer(ArchivoIni(), Seccion, Clave(impresora)).split(QLatin1Char(';'));
    CalibracionImpresora c;
    if (v.size() < 4)
        return c;
    c.dx = Numero(v[0], 0);
    c.dy = Numero(v[1], 0);
    c.sx = Numero(v[2], 100);
    c.sy = Numero(v[3], 100);
    // Only a literal "1" in a fifth field turns PDF calibration on; a four-field value leaves it
    // off.
    c.enPdf = v.size() > 4 && v[4].trimmed() == QLatin1String("1");
    return c.ajustada();
}

bool CalibracionImpresora::grabar(const QString& impresora, const CalibracionImpresora& c) {
    const CalibracionImpresora a = c.ajustada();
    // The adjusted values are written in the C locale, so leer parses back exactly what was
    // stored.
    const QLocale l = QLocale::c();
    return PerfilIni::escribir(ArchivoIni(), Seccion, Clave(impresora),
                               QStringList{l.toString(a.dx), l.toString(a.dy), l.toString(a.sx),
                                           l.toString(a.sy),
                                           a.enPdf ? QStringLiteral("1") : QStringLiteral("0")}
                                   .join(QLatin1Char(';')));
}

void DibujarPaginaCalibracion(QPainter& p, QSizeF hoja) {
    // save and restore leave the caller's pen and font as they were.
    p.save();
    p.setPen(QPen(Qt::black, 0.1));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(3); // mm
    QFont pequena = f;
    pequena.setPixelSize(2);
    // Rulers: a tick every mm, longer every 5 and 10, numbered every 10, from the sheet's edge.
    for (int mm = 0; mm <= static_cast<int>(hoja.width()); ++mm) {
        const double largo = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2;
        p.drawLine(QPointF(mm, 0), QPointF(mm, largo));
        if (mm % 10 == 0 && mm > 0) {
            p.setFont(pequena);
            p.drawText(QPointF(mm + 0.5, 8.5), QString::number(mm));
        }
    }
    for (int mm = 0; mm <= static_cast<int>(hoja.height()); ++mm) {
        const double largo = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2;
        p.drawLine(QPointF(0, mm), QPointF(largo, mm));
        if (mm % 10 == 0 && mm > 0) {
            p.setFont(pequena);
            p.drawText(QPointF(7, mm + 0.8), QString::number(mm));
        }
    }
    // Cross marks at known places.
    const QList<QPointF> cruces{{50, 50},
                                {hoja.width() - 50, 50},
                                {50, hoja.height() - 50},
                                {hoja.width() - 50, hoja.height() - 50}};
    for (const QPointF& c : cruces) {
        p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
        p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
        p.drawEllipse(c, 2, 2);
        p.setFont(pequena);
        p.drawText(c + QPointF(3, -3), QStringLiteral("(%1, %2)").arg(c.x()).arg(c.y()));
    }
    p.setFont(f);
    // The instructions take the sheet less 30 mm at each side and 70 mm at top and bottom, which
    // keeps them clear of the rulers and the crosses.
    const QRectF texto(30, 70, hoja.width() - 60, hoja.height() - 140);
    p.drawText(
        texto, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        QString::fromUtf8(
            "Página de calibración\n\n"
            "1. Mida con una regla la distancia desde el borde izquierdo del papel hasta el "
            "centro de cada cruz, y desde el borde superior.\n"
            "2. Cada cruz lleva escritas sus medidas correctas en milímetros. Escriba en "
            "«Calibrar impresora…» la medida correcta menos la tomada: positiva mueve la "
            "impresión a la derecha o hacia abajo.\n"
            "3. Si las cruces de abajo están más desplazadas que las de arriba, la impresora "
            "estira la hoja: ajuste la escala vertical (y la horizontal con las de la "
            "derecha).\n"
            "4. La regla de los bordes muestra si la impresora recorta el papel."));
    p.restore();
}
