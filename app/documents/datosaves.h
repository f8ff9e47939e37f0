#pragma once

#include "documents/formulariokora.h"

#include <memory>

class ModeloFicha;

// The birds form: rows of AVES, one name each.
class Datos_Aves : public FormularioKora {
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

private:
    // Looks the name typed up and sets the Tag ("SI" found, "NO" not).
    bool situar();

    std::unique_ptr<ModeloFicha> ficha_;
    bool leido_ = false; // the Tag belongs to the name the model looked up
};
