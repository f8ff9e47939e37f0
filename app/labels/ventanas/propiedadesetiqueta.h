#pragma once

#include "labels/modelo/codigobarras.h"
#include "labels/modelo/formatoetiqueta.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <optional>

class BotonKora;
class CheckKORA;
class NumKora;
class TextKora;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QListWidget;

// The bar code as the properties dialog shows it while it is edited: drawn by the same class
// that prints it, in the proportions of its width and height, with the error mark when the
// content does not fit the format.
class VistaCodigoBarras : public QWidget {
    Q_OBJECT
public:
    explicit VistaCodigoBarras(QWidget* padre = nullptr);
    void poner(int formato, const QString& contenido, int alineacion, QSizeF tamanoMm,
               int nivel = 0, bool textoDebajo = false);
    const CodigoBarras& barras() const { return barras_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CodigoBarras barras_;
    QSizeF tamano_{40, 15};
};

// "Propiedades": every setting of one label object, on the panel of its kind ("Linea ",
// "Cuadro ", "Texto ", "Gráfico "). The designer hands it the link targets and the object, shows
// it modally and applies what aplicado() sends, each time as one undo step.
class PropiedadesEtiqueta : public QDialog {
    Q_OBJECT
public:
    explicit PropiedadesEtiqueta(const QString& carpetaImagenes, QWidget* parent = nullptr);
    ~PropiedadesEtiqueta() override;

    // A link target (the text of a visible field on the canvas); before ponerObjeto.
    void AddCampoVincular(const QString& texto);
    // Fills the dialog by the object's kind, fits its height to the panel and centres it.
    void ponerObjeto(const PosicionObjeto& objeto);
    // The object as last applied (as put in while nothing was applied).
    PosicionObjeto objeto() const { return objeto_; }

    // "A&plicar": the object with the dialog's settings becomes objeto() and is sent with
    // aplicado(). A value the object cannot take is refused with a message, and nothing
    // changes: the result is then false.
    bool AplicarCambios();
    // Enter in "Zoom": "Ancho" and "Alto" times zoom / 100 (from the sizes shown now).
    bool AplicarZoom();
    // "Tamaño Original": zoom 100 and the picture's natural size in millimetres.
    void PonerTamanoOriginal();
    // A click on a file of the picture list.
    void ElegirImagen(const QString& nombre);
    // "Propiedades del texto...": the font dialog on the sample.
    void ElegirFuente();

    // The system font dialog; tests install their own. It receives the sample's font and colour
    // and answers the chosen ones, or nothing when cancelled.
    using SelectorFuente = std::function<std::optional<std::pair<QFont, QColor>>(
        const QFont&, const QColor&, QWidget* padre)>;
    static SelectorFuente CambiarSelectorFuente(SelectorFuente nuevo);

    // The limits the boxes check.
    static constexpr double ZoomMinimo = 1;
    static constexpr double ZoomMaximo = 1000;
    static constexpr double MedidaMaxima = 10000; // mm
    static constexpr int LargoTexto = 35;         // a fixed text or a bar code's fixed text
    static constexpr int LargoVariable = 10;      // a variable's name

    static inline const QString SinVincular = QStringLiteral("- Sin Vincular -");

    // --- the panels and their controls (the tests and the screenshots reach them)
    QGroupBox* PanelLinea = nullptr;
    QGroupBox* PanelCuadro = nullptr;
    QGroupBox* PanelTexto = nullptr;
    QGroupBox* PanelGrafico = nullptr;

    NumKora* LineaX = nullptr;
    NumKora* LineaY = nullptr;
    NumKora* LineaX2 = nullptr;
    NumKora* LineaY2 = nullptr;
    QComboBox* LineaGrueso = nullptr;
    QComboBox* LineaEstilo = nullptr;
    QComboBox* LineaVincular = nullptr;

    NumKora* CuadroX = nullptr;
    NumKora* CuadroY = nullptr;
    NumKora* CuadroAncho = nullptr;
    NumKora* CuadroAlto = nullptr;
    QComboBox* CuadroGrueso = nullptr;
    QComboBox* CuadroEstilo = nullptr;
    QComboBox* CuadroFormato = nullptr;
    QComboBox* CuadroVincular = nullptr;

    QLabel* RotuloContenido = nullptr;
    TextKora* Contenido = nullptr;
    NumKora* TextoX = nullptr;
    NumKora* TextoY = nullptr;
    NumKora* TextoAncho = nullptr;
    NumKora* TextoAlto = nullptr;
    QComboBox* TextoVincular = nullptr;
    QComboBox* Alineacion = nullptr;
    BotonKora* BotonFuente = nullptr;
    QLabel* Ejemplo = nullptr;
    CheckKORA* Multilinea = nullptr;
    QGroupBox* MarcoBarras = nullptr;
    QComboBox* FormatoBarras = nullptr;
    VistaCodigoBarras* VistaBarras = nullptr;
    QComboBox* NivelBarras = nullptr;     // error correction of QR Code and Aztec
    CheckKORA* TextoBajoBarras = nullptr; // a 2-D symbol's text printed under it
    QLabel* NotaBarras = nullptr; // for field and variable sources: the preview shows the name

    NumKora* ImagenX = nullptr;
    NumKora* ImagenY = nullptr;
    NumKora* Zoom = nullptr;
    NumKora* ImagenAncho = nullptr;
    NumKora* ImagenAlto = nullptr;
    BotonKora* TamanoOriginal = nullptr;
    QComboBox* ImagenVincular = nullptr;
    QLabel* NotaCarpeta = nullptr;
    QListWidget* ListaImagenes = nullptr;
    QLabel* VistaImagen = nullptr;
    TextKora* NombreImagen = nullptr; // hidden: the picture's file name

    BotonKora* Aplicar = nullptr;
    BotonKora* Aceptar = nullptr;
    BotonKora* Cancelar = nullptr;

    // Whether the link row of the text panel is shown (hidden for fields and field bar codes).
    bool vinculoVisible() const;
    // The font of the sample, and its colour (which only tints the sample).
    QFont fuenteEjemplo() const { return fuente_; }
    QColor colorEjemplo() const { return color_; }
    // The natural size (mm) of the picture in the holder; empty when there is none.
    QSizeF tamanoNatural() const { return natural_; }

signals:
    void aplicado(const PosicionObjeto& objeto);

protected:
    // Enter on a list accepts the dialog.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void crearPanelLinea();
    void crearPanelCuadro();
    void crearPanelTexto();
    void crearPanelGrafico();
    void llenarVinculos(QComboBox* lista, bool ordenada);
    QString vinculoElegido(const QComboBox* lista) const;
    void ponerNumero(NumKora* caja, double valor);
    double leerNumero(const NumKora* caja) const;
    void ponerEjemplo(const QFont& fuente, const QColor& color);
    void actualizarVistaBarras();
    // The error-correction list of the chosen format (hidden when it has none), at that level.
    void ponerNivelesBarras(int nivel);
    int nivelBarras() const; // 0 when the format has no levels
    void cargarImagen(const QString& nombre);
    void ajustarAlPanel();
    bool aviso(const QString& texto);

    QString carpeta_;
    QStringList vinculos_;
    PosicionObjeto objeto_;
    QFont fuente_;
    QColor color_ = Qt::black;
    bool fuenteCambiada_ = false;
    QSizeF natural_;
    QFormLayout* ajustesTexto_ = nullptr;
    QFormLayout* formatoBarras_ = nullptr;
    // What each number box showed when it was filled, and the exact value behind it: a box
    // left as it was gives back the object's own value, not its shown rounding.
    QHash<const NumKora*, std::pair<QString, double>> numeros_;
};
