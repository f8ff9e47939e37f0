#pragma once

#include "documents/camposhojas.h"

#include "documents/certificado.h"
#include "documents/fdfhojas.h"
#include "shell/ayudasformulario.h"
#include "shell/gancho.h"

#include <QList>
#include <QWidget>
#include <functional>

class BotonKora;
class CampoEditKora;
class DateKora;
class Lista;
class OptionKORA;
class QComboBox;
class QLabel;
class TextKora;

// The three document sheets of the main window. Each page owns its fields (the arrays Pla, Ces,
// Hoc ... of the old forms) and the buttons that stand on it; the main window wires the buttons
// that open other forms.

// Tab 0: the pet shipment sheet.
class PaginaMascotas : public QWidget {
    Q_OBJECT
public:
    explicit PaginaMascotas(QWidget* padre = nullptr);

    QList<TextKora*> Pla;  // 0..24
    QList<DateKora*> FPla; // 0..1
    QList<OptionKORA*> Op, Esp, Tat, Doc;
    BotonKora* Graba = nullptr;
    BotonKora* Grabaplantilla = nullptr;
    BotonKora* BotonAve = nullptr;
    BotonKora* BotonKora1 = nullptr;
    QList<BotonKora*> BotonKora3;

    HojaMascotas valores() const;
    // Finds Pla(8) in the main window's breeders list and copies the recipient.
    void Leer_Criadores();
    void PasaDatos_Mascotas(Lista& lista);
    void BuscarDestinatario();
    void BuscarRaza();
    // Writes Mascota.FDF and hands it to the PDF reader.
    void Imprime_Macotas();
};

// Tab 1: the cession sheet.
class PaginaCesion : public QWidget {
    Q_OBJECT
public:
    explicit PaginaCesion(QWidget* padre = nullptr);

    QList<TextKora*> Ces; // 0..18
    BotonKora* BotonKora2 = nullptr;

    std::array<QString, CampoCes::Total> valores() const;
    // The recipient, species and postcodes copied from the pet sheet (those not changed here).
    void RefrescarDesde(const PaginaMascotas& mascotas);
    void Leer_Criadores_Cesion();
    void PasaDatos_Cesion(Lista& lista);
    void BuscarEspecie();
    void BuscarDestinatario();
    void Imprime_Cesion();

private:
    std::array<QString, CampoCes::Total>
        copiado_; // what the last copy from the pet sheet put in each field
};

// Tab 2: the certificate sheet.
class PaginaCertificado : public QWidget {
    Q_OBJECT
public:
    explicit PaginaCertificado(QWidget* padre = nullptr);

    QList<TextKora*> Hoc; // 0..5
    QComboBox* Sex = nullptr;
    QLabel* FotoPajaro = nullptr;
    BotonKora* Gcesion = nullptr;
    BotonKora* Hcesion = nullptr;
    // The photo at its natural size (the main window's hidden picture Foto), and the path it
    // was loaded from.
    QImage Foto;
    QString RutaFoto;

    void BuscarVariedad();
    void ElegirFoto();
    void Pon_Foto();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Composes the certificate from the three sheets, asks where to save it (cancelled: nothing is
// written) and hands it to the PDF reader.
void Crea_Pdf(const PaginaMascotas& mascotas, const PaginaCesion& cesion,
              PaginaCertificado& certificado, const QString& rutaLogo, const QImage& logo);
