#pragma once

#include "exportaplataforma.h"

#include <Qt>

class QKeyEvent;

// The old Windows virtual-key codes and Qt keys, both ways, from one table. The controls speak of
// keys by those codes (KeyDown's KeyCode, BotonTRapida, EspecialTecla are stored that way), and the
// program sends keys named by them ("{TAB}", "{F4}"), so Qt keys are translated at the edge.
namespace PLATAFORMA_EXPORT TeclasVirtuales {

enum Codigo {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F12 = 123,
    VK_DECIMAL = 110
};

// Bits of the Shift argument of the key and mouse events.
enum Mayusculas { BitShift = 1, BitCtrl = 2, BitAlt = 4 };

// The virtual-key code of a Qt key (letters and digits keep their codes); 0 when it has none.
int deQt(int teclaQt, Qt::KeyboardModifiers mod = Qt::NoModifier);
int deEvento(const QKeyEvent* e);
// The Qt key of a virtual-key code (F1 to F12, letters, digits and the named keys of the table);
// Qt::Key_unknown when it has none.
Qt::Key aQt(int codigo);
short estadoMayusculas(Qt::KeyboardModifiers mod);
// The Button argument of the mouse events: 1 left, 2 right, 4 middle.
short botonesRaton(Qt::MouseButtons botones);

} // namespace TeclasVirtuales
