/*
 * Declares the birds form: a FormularioFicha over AVES with one name box, the Graba and Borra
 * buttons, and a name search.
 */
#pragma once

#include "documents/formularioficha.h"

// The birds form: rows of AVES, one name each.
class Datos_Aves : public FormularioFicha {
    Q_OBJECT
public:
    explicit Datos_Aves(QWidget* padre = nullptr);
    ~Datos_Aves() override;

    BotonKora* Graba = nullptr;
    BotonKora* Borra = nullptr;

    void Leer_Ave();
    void Graba_Click();
    void Borra_Click();
    void BuscarAve();

protected:
    void campoEntra(TextKora* campo) override;
    void focoCambia(QWidget* desde, QWidget* hacia) override;
};
