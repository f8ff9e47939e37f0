#pragma once

#include "common/exportakora.h"

#include <QChar>

class QWidget;

// The access keys of the library's buttons and panels. A caption "&Guardar" gives the control the
// mnemonic "g"; Alt+G (with or without Shift) pressed anywhere in the control's window acts on it,
// whether the keystroke comes from the keyboard or is synthesized by a special key (EspecialValor
// sends Alt + a letter to the focus widget). One filter on the application routes the keystroke to
// the first visible, enabled control of that window whose mnemonic matches, as the container did.
class KORA_OCX_EXPORT ControlConMnemonico {
public:
    virtual ~ControlConMnemonico() = default;
    virtual QChar mnemonico() const = 0; // lower-cased; null without one
    virtual void accionMnemonico() = 0;  // Click, toggle, select, focus ...
};

namespace KORA_OCX_EXPORT MnemonicosKora {
// Called by each control's constructor (the control must also derive from ControlConMnemonico).
void registrar(QWidget* control);
} // namespace MnemonicosKora
