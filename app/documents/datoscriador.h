#pragma once

#include "documents/formularioficha.h"

// The sender form (its nine values kept in ENVIOQVR.INI) and the recipients form (rows of
// CRIADORES): the same nine fields.
class Datos_Criador : public FormularioFicha {
    Q_OBJECT
public:
    // destinatario false: the sender form "Datos Criador"; true: "Datos Destinatario".
    explicit Datos_Criador(bool destinatario, QWidget* padre = nullptr);

    // The boxes Alf(i) of both forms (numbered as the old form had them: the postcode came last).
    enum CampoCriador {
        Nombre = 0,
        Domicilio = 1,
        Numero = 2,
        Localidad = 3,
        Provincia = 4,
        Dni = 5,
        Telefono = 6,
        NCriador = 7,
        Cpostal = 8,
        NumCampos = 9
    };
    ~Datos_Criador() override;

    BotonKora* Graba = nullptr;
    BotonKora* Borra = nullptr;    // recipients only
    BotonKora* Importar = nullptr; // "Importar criadores…" (recipients only)
    BotonKora* Exportar = nullptr; // "Exportar criadores…" (recipients only)

    void Leer_Criador();
    void Graba_Click();
    void Borra_Click();
    // From a spreadsheet or CSV file into the breeders table, and out to CSV or ODS.
    void Importar_Click();
    void Exportar_Click();
    void BuscarDestinatario();

protected:
    void campoEntra(TextKora* campo) override;
    void focoCambia(QWidget* desde, QWidget* hacia) override;

private:
    bool destinatario_;
};
