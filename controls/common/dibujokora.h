#pragma once

#include "common/exportakora.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QFontMetrics;
class QWidget;

// Drawing shared by the edit fields (and by the buttons and panels where they fit): the border
// rings, the side button, the text in up to three runs, caret and hit-testing. Everything works
// in pixels of the control.
namespace KORA_OCX_EXPORT DibujoKora {

// The system colours a control caches at every load of its properties.
struct ColoresSistema {
    QColor luz;    // 3D light (22)
    QColor brillo; // 3D highlight (20)
    QColor sombra; // 3D shadow (16)
    QColor negro = Qt::black;
    static ColoresSistema actuales();
};

// Height an edit field needs: the height of "H" in the font, plus 4 with a border effect, else
// plus 2 with a simple border.
int altoNecesario(const QFont& fuente, int efectoBorde, int estiloBorde);

// One ring of one pixel: top and left in `arribaIzquierda`, bottom and right in `abajoDerecha`.
void anillo(QPainter& p, const QRect& r, const QColor& arribaIzquierda, const QColor& abajoDerecha);
// The panels' frame pieces, drawn from the outside in; `r` shrinks by what was drawn. A bevel is
// `ancho` rings, sunken (tipo 1) or raised (tipo 2; any other tipo draws nothing); a band is
// `ancho` rings of one colour.
void bisel(QPainter& p, QRect& r, int tipo, int ancho, const ColoresSistema& c);
void banda(QPainter& p, QRect& r, int ancho, const QColor& color);
// The rings of an edit field's border in r; returns what remains inside them (ZonaTexto).
QRect dibujarBorde(QPainter& p, QRect r, int efectoBorde, int estiloBorde, const ColoresSistema& c);

// A push-button frame (the platform's look, drawn by the widget style), pushed or raised, with
// a picture centred at its natural size or stretched into the button inset by 4 left/top and 5
// right/bottom; a pushed picture moves one pixel right and down.
void dibujarBoton(QPainter& p, const QWidget* w, const QRect& r, bool pulsado,
                  const QPixmap& imagen, bool escalar);

// Draws `cadena` from x (vertically centred in zona) in three runs: before the selection,
// the selection [selIni, selFin) in the highlight colours, and after it.
void dibujarTramos(QPainter& p, const QRect& zona, int x, const QString& cadena, int selIni,
                   int selFin, const QColor& texto, const QColor& fondoSeleccion,
                   const QColor& textoSeleccion);

// The character boundary of `cadena` nearest to x (x measured from the string's left edge).
int posicionMasCercana(const QFontMetrics& fm, const QString& cadena, int x);

// The pointer of a _ComunCursor value (CurMano is the hand); unknown values give the arrow.
QCursor cursor(int valor);

} // namespace DibujoKora
