#include "optionkora.h"

#include "paginasincampos.h"

#include "module/accesiblekora.h"
#include "module/registrocontroles.h"

OptionKORA::OptionKORA(QWidget* parent) : CasillaKora(parent) {
    reiniciar();
}

void OptionKORA::setValue(bool v) {
    if (v) {
        seleccionar();
        emit Click();
        return;
    }
    const bool cambia = value_;
    value_ = false;
    update();
    if (cambia)
        AccesibleKora::anunciarMarca(this, false);
}

void OptionKORA::limpiarPorGrupo() {
    if (!value_)
        return;
    value_ = false;
    update();
    AccesibleKora::anunciarMarca(this, false);
}

void OptionKORA::seleccionar() {
    // The notice goes to every direct child of the parent, this option included; options deeper
    // down (on a panel or frame inside the parent) are another group.
    if (QWidget* padre = parentWidget()) {
        const auto hijos = padre->children();
        for (QObject* o : hijos)
            if (auto* opcion = qobject_cast<OptionKORA*>(o))
                opcion->limpiarPorGrupo();
    }
    const bool cambia = !value_;
    value_ = true;
    update();
    if (cambia)
        AccesibleKora::anunciarMarca(this, true);
}

void OptionKORA::elegir() {
    seleccionar();
    emit Click();
}

void OptionKORA::clicRaton() {
    // A click on the chosen option raises nothing.
    if (value_)
        return;
    elegir();
}

KORA_REGISTRAR_CONTROL("OPTIONKORA.OptionKORACtrl.1", OptionKORA,
                       "{57CDDF31-3423-4D36-A9BD-916F57B4F71A}", "KORA OPTION Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.COptionKORAPpgP", PaginaSinCampos,
                      "{A0263361-D2FC-4DB1-972B-98578273FFED}", "KORA OPTION Property Page")
