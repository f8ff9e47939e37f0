#pragma once

#include "shell/formulariokora.h"

// The certificate texts form: the statement, the birth and attached texts and the logo path,
// kept in ENVIOQVR.INI.
class Datos_Cesion : public FormularioKora {
    Q_OBJECT
public:
    explicit Datos_Cesion(QWidget* padre = nullptr);

    BotonKora* Graba = nullptr;

    void Graba_Click();
    void ElegirLogotipo();
};
