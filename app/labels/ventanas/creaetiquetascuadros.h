#pragma once

#include "hojascalculo/tablahoja.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/modelodiseno.h"
#include "labels/modelo/papeles.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>

class BotonKora;
class ClaseGrid;
class ControlTexto;
class ControlWidget;
class FlexGrid;
class LienzoEtiqueta;
class NumKora;
class PivoteDiseno;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QToolBar;
class QToolButton;
class TextKora;
class HojaDiseno;
struct HojaComercial;

// The label designer, "Diseño de Etiquetas": the format's code, title and table, the paper and
// the sheet of labels, the canvas on which one label is laid out at real size, and the record
// bar that stores, deletes and walks through formats. The canvas rules live in ModeloDiseno;
// this form shows them and hands them the user's events.
class CreaEtiquetasCuadros : public QDialog, public LienzoDiseno {
    Q_OBJECT
public:
    static inline const QString Modulo = QStringLiteral("CreaEtiquetasCuadros");
    explicit CreaEtiquetasCuadros(QWidget* padre = nullptr);
    ~CreaEtiquetasCuadros() override;

    // Header
    TextKora* Codigo = nullptr;
    TextKora* Titulo = nullptr;
    QComboBox* Fichero = nullptr;
    QComboBox* Impresoras = nullptr;
    QComboBox* Papel = nullptr;
    QRadioButton* UnidadMm = nullptr;
    QRadioButton* UnidadPulgadas = nullptr;
    QGroupBox* Dimensiones = nullptr;
    NumKora* AltoHoja = nullptr;
    NumKora* AnchoHoja = nullptr;
    QLabel* UnidadAlto = nullptr;
    QLabel* UnidadAncho = nullptr;
    QRadioButton* Vertical = nullptr;
    QRadioButton* Apaisada = nullptr;
    // The eight sheet numbers.
    NumKora* Columnas = nullptr;
    NumKora* Filas = nullptr;
    NumKora* AnchoEtiqueta = nullptr;
    NumKora* SepHorizontal = nullptr;
    NumKora* AltoEtiqueta = nullptr;
    NumKora* SeparaVertical = nullptr;
    NumKora* MargenIzda = nullptr;
    NumKora* MargenSup = nullptr;
    QCheckBox* MantenerDatos = nullptr;
    HojaDiseno* Hoja = nullptr;
    BotonKora* EntraDiseno = nullptr;
    BotonKora* HojasComerciales_ = nullptr; // "Hojas comerciales…"
    BotonKora* Abandonar = nullptr;
    // Design panel
    QWidget* PanelDiseno = nullptr;
    QLabel* TituloDiseno = nullptr;
    QToolBar* Herramientas = nullptr;
    // The tool bar buttons by their position 1..14 (separators and gaps are null).
    QList<QAction*> Boton;
    QAction* Deshacer = nullptr;
    QAction* Rehacer = nullptr;
    QAction* Duplicar = nullptr; // Ctrl+D
    QAction* AlFrente = nullptr; // the object printed last, over the others
    QAction* AlFondo = nullptr;  // the object printed first, under the others
    QAction* Rejilla = nullptr;  // the snap grid shown or not
    // Zoom of the canvas (25 % .. 800 %): Ctrl+-, Ctrl++, Ctrl+wheel; "Ajustar" fits the label.
    QAction* Alejar = nullptr;
    QAction* Acercar = nullptr;
    QAction* Ajustar = nullptr;
    QLabel* ZoomTexto = nullptr;
    QComboBox* ListaFuentes = nullptr;
    QComboBox* Tamano = nullptr;
    QLabel* PosControl = nullptr;
    QLabel* Dimension = nullptr;
    // "Ver datos de:": the breeders of the format's table; while one is chosen the
    // canvas's fields show her values (display only). The first entry shows the field names.
    QComboBox* DatosMuestra = nullptr;
    static inline const QString SinDatosMuestra = QStringLiteral("(nombres de los campos)");
    // The list holds the first breeders only; "Otro…" (or F2 in the list) finds any other
    // through the search list and adds her.
    static constexpr int MuestrasEnLista = 100;
    QToolButton* OtroCriador = nullptr;
    FlexGrid* Campos = nullptr;
    QWidget* Picture1 = nullptr;
    LienzoEtiqueta* Picture2 = nullptr;
    QScrollBar* BarraH = nullptr;
    QScrollBar* BarraV = nullptr;
    // Record bar: &Primero, &Anterior, &Siguiente, &Ultimo, &Grabar, &Borrar, closing.
    QList<BotonKora*> Opciones;
    // What the last record-bar action did ("Formato de etiqueta X grabado.").
    QLabel* Estado = nullptr;
    BotonKora* GuardarComo_ = nullptr; // "Guardar como…"

    ModeloDiseno& modelo() { return modelo_; }
    const ModeloDiseno& modelo() const { return modelo_; }
    HistorialDiseno& historial() { return historial_; }
    AlmacenEtiquetas& almacen() { return *almacen_; }

    // Procedures of the form.
    void Pone_Blancos();
    void Leer_Etiquetas();
    // Looks the typed code up (leaving the code box for the title box).
    void BuscarCodigo();
    // Saves the format; false when it was not saved (refused, declined or failed).
    bool Grabar();
    // Saves what is on screen as a new format (or over another one, when the user agrees) under
    // that code, as "&Grabar" does; the format first read stays as it was stored.
    bool GuardarComo(const QString& codigo);
    void Borrar();
    // 0 first, 1 previous, 2 next, 3 last.
    void Mover(int cual);
    void EntrarModoDiseno();
    // Opens a stored format by code, as if typed and looked up.
    bool abrirFormato(const QString& codigo);
    // Fills the paper and sheet settings from a commercial sheet.
    void ponerHojaComercial(const HojaComercial& h);
    void BotonHerramienta(int posicion);
    // Tool bar button 14: the properties of the current object, each apply one undo step.
    void Propiedades();
    // Each one undo step: a copy of the current object, the clipboard's objects (Ctrl+C /
    // Ctrl+V, also between formats), the current object to the front or the back.
    void duplicar();
    void copiar();
    void pegar();
    void ordenar(bool alFrente);
    // The canvas at a zoom (1 = 100 %), a step up (+1) or down (-1), or the whole label in view.
    void ponerZoom(double zoom);
    void pasoZoom(int sentido);
    void ajustarZoom();
    void deshacer();
    void rehacer();
    bool enModoDiseno() const;
    // Whether the format on screen differs from what was read or last saved.
    bool hayCambios() const;
    // Before the format is left: with changes, asks whether to save them. False when the user
    // cancels (or the save fails): the format stays.
    bool confirmarCambios();
    // The sheet picture's labels, in mm on the page.
    QSizeF paginaMm() const;
    FormatoEtiqueta formatoActual() const;
    // What a field named so shows on the canvas while a breeder is chosen in DatosMuestra
    // (empty when she has no such column); nothing while the field names are shown.
    std::optional<QString> muestraCampo(const QString& campo) const;

    // From the canvas widgets (mm on the canvas).
    void pulsarLienzo(QPointF p);
    void moverLienzo(QPointF p, bool boton);
    void soltarLienzo();
    void pulsarControl(ControlWidget* c, QPointF p);
    void moverControl(QPointF p);
    void soltarControl();
    void dobleClicControl(ControlWidget* c);
    void controlConFoco(ControlTexto* c);
    void textoEditado(ControlTexto* c);
    void imagenNoEncontrada(const QString& nombre, int error);

    // LienzoDiseno
    QSizeF tamanoPivote() const override;
    void colocarPivote(int i, QPointF esquina, bool opaco) override;
    void verPivote(int i, bool visible) override;
    void pivotesAlFrente() override;
    void ponerPosControl(const QString& texto) override;
    void ponerDimension(const QString& texto) override;
    QSizeF medirTexto(const QFont& fuente, const QString& texto) const override;
    void dejarPasarEventos() override {}
    void focoAlLienzo() override;
    ControlLienzo* crearControl(int tipo, int indice) override;
    void quitarControles() override;
    void alFrente(ControlLienzo* control) override;
    QPointF esquinaVisible() const override;
    void cursorLienzo(Qt::CursorShape forma) override;
    void repintar() override;
    void finModoDibujo() override;

public slots:
    // Escape, the window's close button, Alt+F and "Abandona Esta Opción" all end here.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void construir();
    QWidget* construirCabecera();
    QWidget* construirPanelDiseno();
    QWidget* construirBarraRegistros();
    void configurarGridCampos();
    void CargarCampos();
    // "Fichero" chosen: a table, or "Hoja de cálculo…", which asks for the file whose columns the
    // format's fields take (stored as FormatoHoja says).
    void elegirFichero();
    // "Campos del Fichero" for a format designed against a file: the columns of that file when
    // at hand, else the fields the format already has.
    QList<QPair<QString, int>> camposDeHoja(const QString& tabla);
    // Fills DatosMuestra from the format's table, keeping the breeder chosen when still there.
    void cargarDatosMuestra();
    // Reads the chosen breeder's values and repaints the canvas's fields.
    void elegirDatosMuestra();
    // "Otro…": a breeder chosen in the search list, added to DatosMuestra and shown.
    void buscarOtraMuestra();
    void filaCampoActual();
    void enfocarCampos();
    void cargarPapeles(const QString& impresora);
    void elegirPapel(bool avisar);
    void elegirUnidad();
    void salirNumero(NumKora* caja);
    void ajustarLienzo();
    void ajustarScroll();
    void redibujarHoja();
    void focoCambia(QWidget* desde, QWidget* hacia);
    void refuente();
    void fuenteDesdeHerramientas();
    // The font the tools show (name and size lists, bold, italic, underline buttons).
    QFont fuenteHerramientas() const;
    // The tools show a font; nothing is re-fonted.
    void ponerHerramientas(const QFont& f);
    // Takes what is on screen as the stored state (after reading or saving).
    void anotarGuardado();
    // A sheet number that cannot be used: the message to show, or "" when it is fine.
    QString valorNoValido(NumKora* caja) const;
    void avisar(const QString& texto);
    // Asked on arriving at the code box with changes, from where the focus came.
    void preguntarAlVolverACodigo(QWidget* desde);
    // The canvas keys: arrows move the selected object, Supr removes it. True when handled.
    bool teclaLienzo(QKeyEvent* e);
    // F2 or the code box's button: the search form; a chosen code is read.
    void buscarFormato();
    void terminarModos();
    // Runs a canvas change as one undo step.
    void conDeshacer(const std::function<void()>& cambio);
    void restaurar(const QList<ObjetoGuardado>& estado);
    int numeroPapel() const;
    void seleccionarPapel(int numero);
    QString etiquetaCodigo() const;
    void ponerEtiquetaCodigo(const QString& v);
    QString carpetaImagenes() const;

    ModeloDiseno modelo_;
    HistorialDiseno historial_;
    std::unique_ptr<AlmacenEtiquetas> almacen_;
    std::unique_ptr<ClaseGrid> gestorCampos_;
    QList<QPair<QString, int>> camposTabla_;
    std::shared_ptr<const TablaHoja> hojaDiseno_; // the file last chosen in "Fichero"
    QStringList camposFormato_;                   // the fields of the format read
    int ficheroAnterior_ = 0;                     // "Fichero" before "Hoja de cálculo…"
    QList<PivoteDiseno*> pivotes_;
    QList<QObject*> controles_;
    // The chosen breeder's values by lower-case column name; empty: the field names are shown.
    std::optional<QHash<QString, QString>> muestra_;
    QList<ObjetoGuardado> antes_;
    QSizeF pagina_;
    double tamanoPersonalizadoAlto_ = 0, tamanoPersonalizadoAncho_ = 0;
    int papelAnterior_ = -1;
    FormatoEtiqueta guardado_;
    QList<PosicionObjeto> objetosGuardados_;
    // The label size as read: a stored size over the typing limit is shown and kept.
    double anchoLeido_ = -1, altoLeido_ = -1;
    bool volviendo_ = false;
    bool busquedaPendiente_ = false;
    bool ocupado_ = false;
    bool sincronizando_ = false;
    bool centrado_ = false;
    bool entrandoDiseno_ = false;
};

// The small picture of the sheet ("Página Etiquetas"): the page's proportions, the labels as red
// outlines where the sheet picture places them, the feed holes of a continuous form.
class HojaDiseno : public QWidget {
public:
    explicit HojaDiseno(QWidget* padre);
    void mostrar(const FormatoEtiqueta& f, QSizeF pagina);
    void borrar();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FormatoEtiqueta formato_;
    QSizeF pagina_;
    bool vacia_ = true;
};

// "--disenar [CODIGO]": the designer alone over the program's hidden main window (activated by
// the caller first), on that format when given; closing it ends the program.
int AbrirDisenador(QWidget* ventana, const QString& codigo);
