#pragma once

#include "documents/formulariokora.h"

#include <memory>

class ModeloFicha;

// The sender form (its nine values kept in ENVIOQVR.INI) and the recipients form (rows of
// CRIADORES): the same nine fields.
class Datos_Criador : public FormularioKora {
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
    // Looks the name typed up and sets the Tag ("SI" found, "NO" not), copying nothing.
    bool situar();

    bool destinatario_;
    std::unique_ptr<ModeloFicha> ficha_; // recipients only
    bool leido_ = false;                 // the Tag belongs to the name the model looked up
};
