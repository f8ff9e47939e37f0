#pragma once

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
    // "Datos_Cesion", "Mascotas", "Cesion", "Certificado", "CreaEtiquetasCuadros",
    // "ImpresionEtiquetas"). A form not yet registered leaves its button disabled.
    using Formulario = std::function<void(Menu* menu)>;
    static void registrarFormulario(const QString& nombre, Formulario abrir);

    // The screen height in pixels the activation checks; tests replace it.
    static std::function<int()> altoPantalla;

    void ConfiguraPantalla();
    void Leer_registro();
    void Leer_DatosSecion();
    void Form_Activate();
    // Opens a registered modal form, then runs what follows it and the activation.
    void abrirFormulario(const QString& nombre, const std::function<void()>& despues = {});

    // The sheets' fields.
    QList<QLineEdit*> Pla;  // 0..24
    QList<QLineEdit*> FPla; // 0..1
    QList<QLineEdit*> Ces;  // 0..18
    QList<QLineEdit*> Hoc;  // 0..5
    QComboBox* Sex = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QStatusBar* Barra = nullptr;
    QList<QLabel*> Paneles; // the six status-bar panels, 0 = panel 1
    QLabel* Version = nullptr;
    QWidget* Foco1 = nullptr;
    QWidget* Foco2 = nullptr;
    QWidget* Foco3 = nullptr;
    QWidget* Focoeti = nullptr;
    QLabel* Foto = nullptr;
    QLabel* Logo = nullptr;
    QString RutaLogo;

    QPushButton* Graba = nullptr;
    QPushButton* Grabaplantilla = nullptr;
    QPushButton* BotonAve = nullptr;
    QPushButton* BotonKora1 = nullptr;
    QPushButton* BotonKora2 = nullptr;
    QPushButton* Gcesion = nullptr;
    QPushButton* Hcesion = nullptr;
    QList<QPushButton*> BotonKora3;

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
    QWidget* hojaDeCampos(const QString& prefijo, QList<QLineEdit*>& campos, int cuantos);

    static QMap<QString, Formulario>& formularios();
    QTimer* reloj_ = nullptr;
    bool mostrado_ = false;
};
