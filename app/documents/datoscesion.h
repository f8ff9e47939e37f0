#pragma once

#include "shell/formulariokora.h"

// The certificate texts form: the statement, the birth and attached texts and the logo path,
// kept in ENVIOQVR.INI.
class Datos_Cesion : public FormularioKora {
    Q_OBJECT
public:
    explicit Datos_Cesion(QWidget* padre = nullptr);

    // The boxes Alf(i), each under the settings key of the same name.
    enum CampoCesion {
        Certifico = 0,
        TextoNacimiento = 1,
        TextoAdjunto = 2,
        Logotipo = 3,
        NumCampos = 4
    };

    BotonKora* Graba = nullptr;

    void Graba_Click();
    void ElegirLogotipo();
};
