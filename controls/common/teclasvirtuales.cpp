/*
 * Translates Qt key codes and modifiers to virtual-key codes and back, and packs modifiers into a
 * shift-state bitmask. Function keys, letters and digits go by arithmetic. Every other key goes
 * through Tabla, searched linearly in both directions. A key not found gives 0 or Qt::Key_unknown.
 */
#include "teclasvirtuales.h"

#include <QKeyEvent>

namespace {
struct Par {
    int qt;
    int vk;
};
// Some codes are shared by two Qt keys (Tab and Backtab, Return and Enter); aQt takes the first
// match, so those codes come back as Qt::Key_Tab and Qt::Key_Return.
constexpr Par Tabla[] = {
    {Qt::Key_Backspace, TeclasVirtuales::VK_BACK},
    {Qt::Key_Tab, TeclasVirtuales::VK_TAB},
    {Qt::Key_Backtab, TeclasVirtuales::VK_TAB},
    {Qt::Key_Return, TeclasVirtuales::VK_RETURN},
    {Qt::Key_Enter, TeclasVirtuales::VK_RETURN},
    {Qt::Key_Shift, TeclasVirtuales::VK_SHIFT},
    {Qt::Key_Control, TeclasVirtuales::VK_CONTROL},
    {Qt::Key_Alt, TeclasVirtuales::VK_MENU},
    {Qt::Key_Escape, TeclasVirtuales::VK_ESCAPE},
    {Qt::Key_Space, TeclasVirtuales::VK_SPACE},
    {Qt::Key_PageUp, TeclasVirtuales::VK_PRIOR},
    {Qt::Key_PageDown, TeclasVirtuales::VK_NEXT},
    {Qt::Key_End, TeclasVirtuales::VK_END},
    {Qt::Key_Home, TeclasVirtuales::VK_HOME},
    {Qt::Key_Left, TeclasVirtuales::VK_LEFT},
    {Qt::Key_Up, TeclasVirtuales::VK_UP},
    {Qt::Key_Right, TeclasVirtuales::VK_RIGHT},
    {Qt::Key_Down, TeclasVirtuales::VK_DOWN},
    {Qt::Key_Insert, TeclasVirtuales::VK_INSERT},
    {Qt::Key_Delete, TeclasVirtuales::VK_DELETE},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Print, 44},
    {Qt::Key_Help, 47},
    // Punctuation keys of the Spanish layout (their Windows OEM codes).
    {Qt::Key_Ntilde, 192},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Plus, 187},
};
} // namespace

int TeclasVirtuales::deQt(int k, Qt::KeyboardModifiers mod) {
    // F1 to F24 are consecutive in both numberings, so F5 gives VK_F1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    // Qt's codes for A–Z and 0–9 equal their ASCII values, which are returned unchanged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
        // The keypad's digits have codes of their own.
        if ((mod & Qt::KeypadModifier) && k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        return k;
    }
    // This test runs before Tabla, so a keypad period or comma never reaches the table's
    // punctuation entries.
    if ((mod & Qt::KeypadModifier) && (k == Qt::Key_Period || k == Qt::Key_Comma))
        return VK_DECIMAL;
    for (const Par& p : Tabla)
        if (p.qt == k)
            return p.vk;
    return 0;
}

int TeclasVirtuales::deEvento(const QKeyEvent* e) {
    return deQt(e->key(), e->modifiers());
}

Qt::Key TeclasVirtuales::aQt(int codigo) {
    if (codigo >= VK_F1 && codigo <= VK_F1 + 23)
        return static_cast<Qt::Key>(Qt::Key_F1 + (codigo - VK_F1));
    if ((codigo >= 'A' && codigo <= 'Z') || (codigo >= '0' && codigo <= '9'))
        return static_cast<Qt::Key>(codigo);
    for (const Par& p : Tabla)
        if (p.vk == codigo)
            return static_cast<Qt::Key>(p.qt);
    return Qt::Key_unknown;
}

short TeclasVirtuales::estadoMayusculas(Qt::KeyboardModifiers mod) {
    short s = 0;
    // Only Shift, Control and Alt are reported; any other modifier sets no bit.
    if (mod & Qt::ShiftModifier)
        s |= BitShift;
    if (mod & Qt::ControlModifier)
        s |= BitCtrl;
    if (mod & Qt::AltModifier)
        s |= BitAlt;
    return s;
}
