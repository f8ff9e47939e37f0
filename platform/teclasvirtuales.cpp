/*
 * Translates key values between Qt and the virtual-key codes in both directions: ranges cover the
 * function keys, letters and digits, and one table covers the rest. deQt tests the ranges first,
 * then the keypad cases, then scans the table, skipping rows meant only for the other direction.
 * aQt mirrors this with its own ranges and skip rule. Since the first usable row wins, a Qt key
 * listed twice gives different codes each way: deQt(Key_Minus) skips the 109 row and returns 189,
 * while aQt(109) returns Key_Minus and aQt(189) gives Key_unknown. estadoMayusculas and
 * botonesRaton pack modifiers and mouse buttons into the bit masks of the event arguments.
 */
#include "teclasvirtuales.h"

#include <QKeyEvent>

namespace {
// A row serves both directions unless it says otherwise: several Qt keys give one code (Tab and
// Backtab), and some codes are only sent (the keypad's +, - and decimal point, the lock keys, Ñ as
// the program's key texts name them) while the key events give the Spanish layout's own codes.
enum Sentido { Ambos, SoloDeQt, SoloAQt };
struct Par {
    int qt;
    int vk;
    Sentido sentido;
};
// Both lookups scan this array in order and stop at the first row whose direction fits, so the row
// order decides between rows sharing a Qt key or a code.
constexpr Par Tabla[] = {
    {Qt::Key_Cancel, 3, SoloAQt},
    {Qt::Key_Backspace, TeclasVirtuales::VK_BACK, Ambos},
    {Qt::Key_Tab, TeclasVirtuales::VK_TAB, Ambos},
    {Qt::Key_Backtab, TeclasVirtuales::VK_TAB, SoloDeQt},
    {Qt::Key_Return, TeclasVirtuales::VK_RETURN, Ambos},
    {Qt::Key_Enter, TeclasVirtuales::VK_RETURN, SoloDeQt},
    {Qt::Key_Shift, TeclasVirtuales::VK_SHIFT, SoloDeQt},
    {Qt::Key_Control, TeclasVirtuales::VK_CONTROL, SoloDeQt},
    {Qt::Key_Alt, TeclasVirtuales::VK_MENU, SoloDeQt},
    {Qt::Key_Escape, TeclasVirtuales::VK_ESCAPE, Ambos},
    {Qt::Key_Space, TeclasVirtuales::VK_SPACE, Ambos},
    {Qt::Key_PageUp, TeclasVirtuales::VK_PRIOR, Ambos},
    {Qt::Key_PageDown, TeclasVirtuales::VK_NEXT, Ambos},
    {Qt::Key_End, TeclasVirtuales::VK_END, Ambos},
    {Qt::Key_Home, TeclasVirtuales::VK_HOME, Ambos},
    {Qt::Key_Left, TeclasVirtuales::VK_LEFT, Ambos},
    {Qt::Key_Up, TeclasVirtuales::VK_UP, Ambos},
    {Qt::Key_Right, TeclasVirtuales::VK_RIGHT, Ambos},
    {Qt::Key_Down, TeclasVirtuales::VK_DOWN, Ambos},
    {Qt::Key_Insert, TeclasVirtuales::VK_INSERT, Ambos},
    {Qt::Key_Delete, TeclasVirtuales::VK_DELETE, Ambos},
    {Qt::Key_Pause, 19, SoloDeQt},
    {Qt::Key_CapsLock, 20, Ambos},
    {Qt::Key_Print, 44, Ambos},
    {Qt::Key_Help, 47, Ambos},
    {Qt::Key_Plus, 107, SoloAQt},
    {Qt::Key_Minus, 109, SoloAQt},
    {Qt::Key_Period, TeclasVirtuales::VK_DECIMAL, SoloAQt},
    {Qt::Key_NumLock, 144, SoloAQt},
    {Qt::Key_ScrollLock, 145, SoloAQt},
    // Punctuation keys of the Spanish layout (their Windows OEM codes).
    {Qt::Key_Ntilde, 192, SoloDeQt},
    {Qt::Key_Comma, 188, Ambos},
    {Qt::Key_Minus, 189, SoloDeQt},
    {Qt::Key_Period, 190, SoloDeQt},
    {Qt::Key_Plus, 187, SoloDeQt},
    {Qt::Key_Ntilde, 209, SoloAQt},
};
} // namespace

int TeclasVirtuales::deQt(int k, Qt::KeyboardModifiers mod) {
    // The F-keys are contiguous in both schemes: Key_F5 gives VK_F1 + 4 = 116. F13 to F24 are
    // translated only here, because aQt's range stops at VK_F12.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    // Qt's values for A to Z and 0 to 9 equal their ASCII codes, which are also the virtual-key
    // codes, so they pass through unchanged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
        // The keypad's digits have codes of their own.
        if ((mod & Qt::KeypadModifier) && k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        return k;
    }
    // This runs before the table, so a keypad period or comma gives VK_DECIMAL, while the
    // main-keyboard period and comma give 190 and 188.
    if ((mod & Qt::KeypadModifier) && (k == Qt::Key_Period || k == Qt::Key_Comma))
        return VK_DECIMAL;
    for (const Par& p : Tabla)
        if (p.qt == k && p.sentido != SoloAQt)
            return p.vk;
    return 0;
}

// The modifiers are passed on so that deQt can see the keypad flag.
int TeclasVirtuales::deEvento(const QKeyEvent* e) {
    return deQt(e->key(), e->modifiers());
}

Qt::Key TeclasVirtuales::aQt(int codigo) {
    if (codigo >= VK_F1 && codigo <= VK_F12)
        return static_cast<Qt::Key>(Qt::Key_F1 + (codigo - VK_F1));
    if ((codigo >= 'A' && codigo <= 'Z') || (codigo >= '0' && codigo <= '9'))
        return static_cast<Qt::Key>(codigo);
    for (const Par& p : Tabla)
        if (p.vk == codigo && p.sentido != SoloDeQt)
            return static_cast<Qt::Key>(p.qt);
    return Qt::Key_unknown;
}

// Shift+Alt gives 1 | 4 = 5. Meta and the keypad flag are not carried over.
short TeclasVirtuales::estadoMayusculas(Qt::KeyboardModifiers mod) {
    short s = 0;
    if (mod & Qt::ShiftModifier)
        s |= BitShift;
    if (mod & Qt::ControlModifier)
        s |= BitCtrl;
    if (mod & Qt::AltModifier)
        s |= BitAlt;
    return s;
}

// Left plus middle gives 5. Any other button is dropped.
short TeclasVirtuales::botonesRaton(Qt::MouseButtons b) {
    short r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}
