/*
 * Painting helpers for the controls: borders drawn as one-pixel rings in the current 3D colours,
 * push-button faces drawn through the widget's style, text with a highlighted selection span, and
 * the mapping from an x position to a character boundary. The border helpers shrink the rectangle
 * they are given by one pixel per ring. A caller therefore paints the border first and then fills
 * what is left. altoNecesario returns the height that matches the space dibujarBorde takes.
 */
#include "dibujokora.h"

#include "colorole.h"
#include "comunkora.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// The colours are read from the palette at the time of the call. negro is not set here and keeps
// the struct's own default.
DibujoKora::ColoresSistema DibujoKora::ColoresSistema::actuales() {
    ColoresSistema c;
    c.luz = ColorOle::colorSistema(ColorOle::Luz3D);
    c.brillo = ColorOle::colorSistema(ColorOle::BrilloBoton);
    c.sombra = ColorOle::colorSistema(ColorOle::SombraBoton);
    return c;
}

// The extra height matches dibujarBorde. Any effect draws two rings, two pixels at the top and two
// at the bottom, so +4; a simple border alone draws one ring, so +2. With a 16-pixel font, sunken
// gives 20, simple flat gives 18 and no border gives 16.
int DibujoKora::altoNecesario(const QFont& fuente, int efectoBorde, int estiloBorde) {
    const int h = QFontMetrics(fuente).height();
    if (efectoBorde != 0)
        return h + 4;
    if (estiloBorde == 1)
        return h + 2;
    return h;
}

// Top and left edges are drawn in ai, then bottom and right in ad. Because ad is drawn last, it
// owns the bottom-left and top-right corners. Antialiasing is off so each line stays on whole
// pixels, and an empty rectangle draws nothing.
void DibujoKora::anillo(QPainter& p, const QRect& r, const QColor& ai, const QColor& ad) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ai);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(ad);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.restore();
}

// Only type 1 (shadow at top-left, sunken) and type 2 (highlight at top-left, raised) draw
// anything; other types leave r untouched. r shrinks by ancho on each side, so ancho 2 on a 100×20
// rectangle leaves 96×16.
void DibujoKora::bisel(QPainter& p, QRect& r, int tipo, int ancho, const ColoresSistema& c) {
    if (tipo != 1 && tipo != 2)
        return;
    for (int i = 0; i < ancho; ++i) {
        if (tipo == 1)
            anillo(p, r, c.sombra, c.brillo);
        else
            anillo(p, r, c.brillo, c.sombra);
        r.adjust(1, 1, -1, -1);
    }
}

// Like bisel, but with one colour on all sides; r shrinks by ancho pixels on each side.
void DibujoKora::banda(QPainter& p, QRect& r, int ancho, const QColor& color) {
    for (int i = 0; i < ancho; ++i) {
        anillo(p, r, color, color);
        r.adjust(1, 1, -1, -1);
    }
}

// r is taken by value and returned shrunk to the area inside the border.
QRect DibujoKora::dibujarBorde(QPainter& p, QRect r, int efecto, int estilo,
                               const ColoresSistema& c) {
    const bool simple = estilo == KoraComun::BordeSimple;
    const auto paso = [&](const QColor& a, const QColor& b) {
        anillo(p, r, a, b);
        r.adjust(1, 1, -1, -1);
    };
    switch (efecto) {
    // Sunken draws an outer ring of shadow and highlight, then an inner ring of black with light,
    // or black all round when the border is simple. Raised mirrors this. Flat draws one black ring
    // only with a simple border; otherwise r comes back unchanged.
    case KoraComun::BordeHundido:
        paso(c.sombra, c.brillo);
        paso(c.negro, simple ? c.negro : c.luz);
        break;
    case KoraComun::BordeAlzado:
        paso(c.brillo, c.sombra);
        paso(simple ? c.negro : c.luz, c.negro);
        break;
    default:
        if (simple)
            paso(c.negro, c.negro);
        break;
    }
    return r;
}

void DibujoKora::dibujarBoton(QPainter& p, const QWidget* w, const QRect& r, bool pulsado,
                              const QPixmap& imagen, bool escalar) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The style draws only the bevel, with no label. Without a widget there is no style, and a
    // white and dark-grey ring is drawn instead.
    QStyleOptionButton o;
    if (w)
        o.initFrom(w);
    o.rect = r;
    o.state |= QStyle::State_Enabled | QStyle::State_Raised;
    if (pulsado) {
        o.state |= QStyle::State_Sunken;
        o.state &= ~QStyle::State_Raised;
    }
    // The focus state is cleared so the style never draws a focus frame on the face.
    o.state &= ~QStyle::State_HasFocus;
    o.features = QStyleOptionButton::None;
    QStyle* estilo = w ? w->style() : nullptr;
    if (estilo)
        estilo->drawControl(QStyle::CE_PushButtonBevel, &o, &p, w);
    else
        anillo(p, r, Qt::white, Qt::darkGray);
    if (imagen.isNull())
        return;
    // When the button is pressed, the picture shifts one pixel right and down along with the
    // sunken face.
    const int d = pulsado ? 1 : 0;
    if (escalar) {
        // A scaled picture is stretched into the face minus its margins. For example, r of 20×20
        // at 0,0 gives 11×11 at 4,4, or at 5,5 when pressed.
        const QRect dentro = r.adjusted(4 + d, 4 + d, -5 + d, -5 + d);
        p.drawPixmap(dentro, imagen);
    } else {
        // An unscaled picture is drawn at its device-independent size and centred, and it extends
        // past r when it is larger.
        const QSize t = imagen.deviceIndependentSize().toSize();
        const QPoint o2(r.left() + (r.width() - t.width()) / 2 + d,
                        r.top() + (r.height() - t.height()) / 2 + d);
        p.drawPixmap(QRect(o2, t), imagen);
    }
}

void DibujoKora::dibujarTramos(QPainter& p, const QRect& zona, int x, const QString& cadena,
                               int selIni, int selFin, const QColor& texto,
                               const QColor& fondoSeleccion, const QColor& textoSeleccion) {
    const QFontMetrics fm(p.font());
    // The selection bounds are clamped into the string, and selFin is kept at or after selIni. On
    // "abc", selIni -3 and selFin 99 become 0 and 3; a reversed selection becomes empty.
    selIni = std::clamp(selIni, 0, static_cast<int>(cadena.size()));
    selFin = std::clamp(selFin, selIni, static_cast<int>(cadena.size()));
    const QString partes[3] = {cadena.left(selIni), cadena.mid(selIni, selFin - selIni),
                               cadena.mid(selFin)};
    for (int i = 0; i < 3; ++i) {
        if (partes[i].isEmpty())
            continue;
        const int ancho = fm.horizontalAdvance(partes[i]);
        const QRect r(x, zona.top(), ancho, zona.height());
        if (i == 1) {
            p.fillRect(r, fondoSeleccion);
            p.setPen(textoSeleccion);
        } else {
            p.setPen(texto);
        }
        // The text rectangle is one pixel wider than the measured advance, while x moves by the
        // measured width only, so each part starts where the previous one's advance ends.
        p.drawText(QRect(x, zona.top(), ancho + 1, zona.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, partes[i]);
        x += ancho;
    }
}

// Returns the boundary index, from 0 to n, nearest to x measured from the start of the string.
int DibujoKora::posicionMasCercana(const QFontMetrics& fm, const QString& cadena, int x) {
    // The widths of the prefixes grow with their length: search for the first boundary beyond x,
    // then take the nearer of it and the one before.
    const int n = static_cast<int>(cadena.size());
    int bajo = 0, alto = n;
    while (bajo < alto) {
        const int medio = (bajo + alto) / 2;
        // The search finds the first character whose right edge lies beyond x; an x past the whole
        // string gives n.
        if (fm.horizontalAdvance(cadena.left(medio + 1)) > x)
            alto = medio;
        else
            bajo = medio + 1;
    }
    if (bajo >= n)
        return n;
    const int izquierda = fm.horizontalAdvance(cadena.left(bajo));
    const int derecha = fm.horizontalAdvance(cadena.left(bajo + 1));
    // Ties go to the left. With boundaries at 10 and 18 and x at 14, the distances are 4 and 4, so
    // bajo is returned.
    return (x - izquierda) <= (derecha - x) ? bajo : bajo + 1;
}

// Maps stored ComunCursor values to Qt shapes; CurFlecha and any unknown value give the arrow.
QCursor DibujoKora::cursor(int valor) {
    switch (valor) {
    case KoraComun::CurTexto:
        return Qt::IBeamCursor;
    case KoraComun::CurReloj:
        return Qt::WaitCursor;
    case KoraComun::CurCruz:
        return Qt::CrossCursor;
    case KoraComun::CurFlechaArriba:
        return Qt::UpArrowCursor;
    case KoraComun::CurFlechaNWSE:
        return Qt::SizeFDiagCursor;
    case KoraComun::CurFlechaNESW:
        return Qt::SizeBDiagCursor;
    case KoraComun::CurFlechaNS:
        return Qt::SizeVerCursor;
    case KoraComun::CurFlechaWE:
        return Qt::SizeHorCursor;
    case KoraComun::CurMano:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}
