/*
 * Implements the check box's value changes: a set to a different value and a toggle both repaint,
 * announce the new mark to accessibility and raise Click. It also registers the control and its
 * property page under their names.
 */
#include "checkkora.h"

#include "paginasincampos.h"

#include "module/accesiblekora.h"
#include "module/registrocontroles.h"

CheckKORA::CheckKORA(QWidget* parent) : CasillaKora(parent) {
    reiniciar();
}

void CheckKORA::setValue(bool v) {
    // Setting the current value returns here, so there is no repaint, no notice and no Click.
    if (v == value_)
        return;
    value_ = v;
    update();
    AccesibleKora::anunciarMarca(this, value_);
    emit Click();
}

void CheckKORA::elegir() {
    value_ = !value_;
    update();
    AccesibleKora::anunciarMarca(this, value_);
    emit Click();
}

KORA_REGISTRAR_CONTROL("CHECKKORA.CheckKORACtrl.1", CheckKORA,
                       "{4EB00EB2-0471-4F49-9BCE-F7052712D7FF}", "KORA CHECK Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CCheckKORAPpgP", PaginaSinCampos,
                      "{4A0CCDC7-74D3-447C-97C1-D229988C774F}", "KORA CHECK Property Page")
