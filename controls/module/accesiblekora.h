#pragma once

#include "common/exportakora.h"

#include <QString>

class QObject;

// What a screen reader hears of the library's controls. The controls paint themselves, so Qt knows
// nothing of their role, caption, value or state; the library registers one QAccessible factory
// (at load time) that gives each of its ten controls an interface:
//
//   TextKora                 editable text (text interface: shown string, caret, selection)
//   NumKora                  spin box (text interface + value interface: the number)
//   DateKora, TimeKora       editable text, described as "Fecha" / "Hora"; an entry that is not a
//                            real date or time says so in its description (Qt has no state for it)
//   BotonKora                push button, action press
//   CheckKORA                check box, checkable/checked, action toggle
//   OptionKORA               radio button, checkable/checked, action toggle (selects it)
//   FrameKora                grouping, named by its caption
//   PanelKora                static text (a caption beside a field, or a read-out)
//   PanelKoraRora            panel, named by its captions
//
// Names: the control's accessible name when the form gives one, else its caption (buttons, check
// boxes, options, frames, panels), else the caption of a QLabel whose buddy it is, else its tool
// tip. The controls call the functions below when what a reader shows changes.
namespace KORA_OCX_EXPORT AccesibleKora {

// The shown text of an edit field changed (typing, paste, a property write, entering or leaving
// the field switches between the editing and the display form).
void anunciarTexto(QObject* control, const QString& antes, const QString& ahora);
// A check box or option was checked or cleared.
void anunciarMarca(QObject* control, bool marcado);
// ReadOnly changed.
void anunciarSoloLectura(QObject* control, bool soloLectura);

} // namespace AccesibleKora
