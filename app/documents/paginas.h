#pragma once

#include "documents/certificado.h"
#include "documents/fdfhojas.h"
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

// A caption of a sheet.
QWidget* Rotulo(const QString& texto, QWidget* padre);
// Gives a field its search button (a magnifier), shown whether or not the field has the focus, so
// a single click starts the search; with conF2, F2 in the field presses it.
void ConBotonBusqueda(TextKora* campo, bool conF2 = false);
// Ctrl+A selects the whole text of a field, as in any text box.
void SeleccionarTodoConCtrlA(CampoEditKora* campo);
// Typing into a full field beeps and says the field's limit through `avisar` (a status text),
// instead of dropping the key without a sign.
void AvisoDeLimite(TextKora* campo, std::function<void(const QString&)> avisar);
// A window of fixed size: neither a maximise button nor a size grip.
void TamanoFijo(QWidget* ventana);
// Sets the Tab and Enter order of a sheet or form to the given reading order.
void OrdenTabulacion(const QList<QWidget*>& orden);
// The file dialog's filter for JPEG pictures (any case, .jpg, .jpeg, .jpe), and whether a path
// names one.
QString FiltroFotosJpeg();
bool EsNombreJpeg(const QString& ruta);
// The date a date field holds (day/month/year), or a null date when it is empty or invalid.
QDate FechaDeCampo(const QString& texto);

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

    std::array<QString, 19> valores() const;
    // The recipient, species and postcodes copied from the pet sheet (those not changed here).
    void RefrescarDesde(const PaginaMascotas& mascotas);
    void Leer_Criadores_Cesion();
    void PasaDatos_Cesion(Lista& lista);
    void BuscarEspecie();
    void BuscarDestinatario();
    void Imprime_Cesion();

private:
    std::array<QString, 19> copiado_; // what the last copy from the pet sheet put in each field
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

// Hands a written document to the PDF reader (ComandoLector, else the desktop's viewer).
// Tests replace it to see what would be opened.
extern Gancho<void(const QString& documento)> AbrirEnLector;
