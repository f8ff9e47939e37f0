#pragma once

#include <QObject>
#include <QVariant>

// The companion controls a client hands the grid manager are driven by member name, as the old
// automation clients did. Plain Qt widgets lacking a member get the nearest Qt equivalent:
// Left/Top/Width/Height/ScaleWidth in twips from the geometry, Value/Min/Max of a slider or scroll
// bar, BorderStyle of a frame; anything else becomes a dynamic property (Tag, for one).
namespace Companeros {

QVariant leer(const QObject* o, const char* nombre);
int leerEntero(const QObject* o, const char* nombre);
void escribir(QObject* o, const char* nombre, const QVariant& valor);
// Moves (and sizes, when ancho/alto are not negative) in twips: Move() when the object has it.
void mover(QObject* o, int izquierda, int arriba, int ancho = -1, int alto = -1);
// ZOrder 0 brings to the front, 1 sends behind.
void orden(QObject* o, int posicion);

} // namespace Companeros
