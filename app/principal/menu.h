#pragma once

#include "shell/gancho.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

class BotonKora;
class DateKora;
class PaginaCertificado;
class PaginaCesion;
class PaginaMascotas;
class PanelKora;
class QComboBox;
class QLabel;
class TextKora;
class QStatusBar;
class QTabWidget;
class QTimer;

// The main window: a fixed window with the three document sheets, the buttons that open the
// record forms and the label tools, and the status bar. Building it is the program's start-up;
// every activation (its first showing, and the return from each modal form) reopens the
// database connection and the two lists the sheets search.
class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget* padre = nullptr);
    ~Menu() override;

    // The modal forms the buttons open, by name ("Datos_Criador", "Datos_Criador1", "Datos_Aves",
    // "Datos_Cesion", "CreaEtiquetasCuadros", "ImpresionEtiquetas"). A form that is not
    // registered leaves its button disabled.
    using Formulario = std::function<void(Menu* menu)>;
    static void registrarFormulario(const QString& nombre, Formulario abrir);

    // The screen height in pixels the activation checks; tests replace it.
    static Gancho<int()> altoPantalla;

    void ConfiguraPantalla();
    void Leer_registro();
    void Leer_DatosSecion();
    void Form_Activate();
    // On the first activation, when the data folder holds the old program's ENVIOQVR.MDB and its
    // import was never offered: asks, and imports it when the user agrees.
    void OfrecerImportacion();
    // Opens a registered modal form, then runs what follows it and the activation.
    void abrirFormulario(const QString& nombre, const std::function<void()>& despues = {});

    // The three sheets and their fields.
    PaginaMascotas* HojaMascotas = nullptr;
    PaginaCesion* HojaCesion = nullptr;
    PaginaCertificado* HojaCertificado = nullptr;
    QList<TextKora*> Pla;  // 0..24
    QList<DateKora*> FPla; // 0..1
    QList<TextKora*> Ces;  // 0..18
    QList<TextKora*> Hoc;  // 0..5
    QComboBox* Sex = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QStatusBar* Barra = nullptr;
    QList<QLabel*> Paneles; // the six status-bar panels, 0 = panel 1
    PanelKora* Version = nullptr;
    QWidget* Foco1 = nullptr;
    QWidget* Foco2 = nullptr;
    QWidget* Foco3 = nullptr;
    QWidget* Focoeti = nullptr;
    QLabel* Foto = nullptr;
    QLabel* Logo = nullptr;
    QString RutaLogo;

    BotonKora* Graba = nullptr;
    BotonKora* Grabaplantilla = nullptr;
    BotonKora* BotonAve = nullptr;
    BotonKora* BotonKora1 = nullptr;
    BotonKora* BotonKora2 = nullptr;
    BotonKora* Gcesion = nullptr;
    BotonKora* Hcesion = nullptr;
    QList<BotonKora*> BotonKora3;
    QImage ImagenLogo; // the logo at its natural size

    // Pixels for a length in twips on this screen.
    int pixeles(int twips) const;

signals:
    // The activation has run (connection and lists opened, or its failures reported).
    void activado();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construir();
    void Form_Load();
    void actualizarBarra();
    void entrarEnPestana(int indice);
    // The focus back to the control that had it before a button's work (else to the button).
    void devolverFoco(QWidget* foco, QWidget* boton);

    static QMap<QString, Formulario>& formularios();
    QTimer* reloj_ = nullptr;
    bool mostrado_ = false;
    bool baseAvisada_ = false; // the database failure of this start has been reported
    bool importacionOfrecida_ = false;
};
