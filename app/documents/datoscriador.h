#pragma once

#include "documents/formulariokora.h"

#include <memory>

class Lista;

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
    // Finds the name typed in the list and sets the Tag ("SI" found, "NO" not), copying nothing.
    bool situar();

    bool destinatario_;
    QString consultado_; // the name the Tag belongs to
    std::unique_ptr<Lista> lista_;
};
