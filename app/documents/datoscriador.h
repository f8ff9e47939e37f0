#pragma once

#include "documents/formularioficha.h"

// The sender form (its nine values kept in ENVIOQVR.INI) and the recipients form (rows of
// CRIADORES): the same nine fields.
class Datos_Criador : public FormularioFicha {
    Q_OBJECT
public:
    // destinatario false: the sender form "Datos Criador"; true: "Datos Destinatario".
    explicit Datos_Criador(bool destinatario, QWidget* padre = nullptr);
    ~Datos_Criador() override;

    BotonKora* Graba = nullptr;
    BotonKora* Borra = nullptr; // recipients only

    void Leer_Criador();
    void Graba_Click();
    void Borra_Click();
    void BuscarDestinatario();

protected:
    void campoEntra(TextKora* campo) override;
    void focoCambia(QWidget* desde, QWidget* hacia) override;

private:
    bool destinatario_;
};
