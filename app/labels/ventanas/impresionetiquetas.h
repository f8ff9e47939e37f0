#pragma once

#include "labels/ventanas/vistapreviaetiquetas.h"

#include "labels/modelo/formatoetiqueta.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "shell/gancho.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class BotonKora;
class ClaseGrid;
class FlexGrid;
class FrameKora;
class HojaEtiquetas;
class ListaMarcas;
class NumKora;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QCheckBox;
class QPrinter;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QTimer;
class QToolButton;

// "Impresión de Etiquetas": prints labels of a stored format for chosen breeders ("Selectivo"),
// for a free text ("Texto Libre") or with typed variables ("Variables"), from any label of the
// sheet, on a printer, to a preview or into a PDF file. The run itself is TrabajoEtiquetas.
class ImpresionEtiquetas : public QDialog {
    Q_OBJECT
public:
    explicit ImpresionEtiquetas(QWidget* padre = nullptr);
    ~ImpresionEtiquetas() override;

    FlexGrid* Formatos = nullptr;
    HojaEtiquetas* Hoja = nullptr;
    NumKora* NumEtiquetas = nullptr;
    QScrollBar* BarraEtiquetas = nullptr;
    QTabWidget* Tipo = nullptr;
    ListaMarcas* Lista = nullptr; // the records to print, marked (ListaRegistros)
    BotonKora* MarcarTodos = nullptr;
    BotonKora* DesmarcarTodos = nullptr;
    BotonKora* DatosFichero = nullptr;   // "Datos de un fichero…"
    BotonKora* DatosCriadores = nullptr; // back to the breeders table
    QLabel* OrigenDatos = nullptr;       // where the list's records come from
    // A file's rows: a column chosen for each field of the format that no column names.
    QScrollArea* ColumnasCampos = nullptr;
    QComboBox* Fuentes = nullptr;
    QComboBox* Tamanos = nullptr;
    QList<QToolButton*> Estilos; // bold, italic, underline
    QScrollArea* MarcoTexto = nullptr;
    QPlainTextEdit* TextoLibre = nullptr;
    FlexGrid* ValorCampo = nullptr;
    BotonKora* BotonImpresora = nullptr;
    BotonKora* VistaPrevia = nullptr;
    BotonKora* BotonPdf = nullptr;
    BotonKora* ContinuarHoja = nullptr;
    BotonKora* Calibrar = nullptr;  // "Calibrar impresora…"
    QCheckBox* Contornos = nullptr; // "Imprimir contornos"
    BotonKora* Fin = nullptr;

    enum Modo { ModoSelectivo = 0, ModoTextoLibre = 1 };
    int modo() const { return modo_; }
    // The format of the current grid row (none when the grid is empty).
    const std::optional<FormatoEtiqueta>& formato() const { return formato_; }
    // Labels per record: the number box, 0 read as 1.
    int copias() const;
    // What "&Impresora", "&Vista previa" and "&PDF…" print now.
    PedidoEtiquetas pedido() const;
    // The printer the form prints on (set up by the sheet picture and the printer dialog).
    QPrinter& impresora();

    // The buttons' work.
    void Impresora_Click();
    void VistaPrevia_Click();
    void Pdf_Click();
    void ContinuarHoja_Click();
    void Calibrar_Click();
    // "Datos de un fichero…": a spreadsheet or CSV file (and its sheet) whose rows the list then
    // offers in place of the breeders; false when cancelled or unreadable (said why).
    bool DatosFichero_Click();
    // Takes the records of a sheet already read (what DatosFichero_Click does once read).
    void usarHoja(std::shared_ptr<const TablaHoja> hoja);
    // The sheet in use (none: the breeders table).
    const std::shared_ptr<const TablaHoja>& hoja() const { return hoja_; }

    // What shows a preview of a run's pages, each painted when it is seen (tests replace it).
    static Gancho<void(int paginas, QSizeF paginaMm, const PintarPaginaEtiquetas& pintar)>
        mostrarVistaPrevia;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void CargaIndices();
    // The format list is read a page at a time: the first on opening, the rest in short batches
    // in the background, so that thousands of formats do not hold the window.
    void cargarFormatos(int n);
    void seguirFormatos();
    void elegirFila(int filaAnterior, int fila);
    void cargarFormato(const QString& codigo);
    void PresentaEtiquetas();
    void BuscaVariables();
    void Carga_Fichero();
    // The source of the records under the list and, for a file, the choice of a column for each
    // field that has none of its name (remembered for the format and the file's name).
    void presentarColumnas();
    void decirOrigen();
    void ajustarTextoLibre();
    void entrarEnPestana(int indice);
    // The values grid.
    void moverValor(int fila);
    void empezarEdicion();
    bool filaConNombre(int fila) const;
    // Whether a run has something to print (a breeder marked, unless the format or the mode
    // needs none); says why not.
    bool hayQueImprimir();
    // Builds the run; reports and returns nothing when there is nothing to print. What will not
    // come out as asked is shown first, with the buttons seguir (goes on) and "Cancelar".
    std::unique_ptr<TrabajoEtiquetas> prepararTrabajo(const QString& procedimiento,
                                                      const QString& seguir);
    // Runs a painting with a progress dialog when it has more than one page.
    ResultadoTirada conProgreso(int paginas, const QString& texto,
                                const std::function<ResultadoTirada(const ProgresoTirada&)>& f);
    void despuesDeTirada(const TrabajoEtiquetas& t, const ResultadoTirada& r,
                         const QString& procedimiento);

    std::unique_ptr<ClaseGrid> gestor_;
    QTimer* cargaFormatos_ = nullptr;
    QVariantList posicionFormatos_; // where the next page of formats starts
    int formatosCargados_ = 0;
    std::unique_ptr<QPrinter> impresora_;
    std::optional<FormatoEtiqueta> formato_;
    std::shared_ptr<const TablaHoja> hoja_;
    QHash<QString, QString> columnasElegidas_; // field (lower case) -> column, for hoja_
    QList<PosicionObjeto> objetos_;
    QStringList papeles_;
    int modo_ = ModoSelectivo;
    int numValores_ = 0;
    // "Continuar hoja" was asked: the numbered variables go on from this label of their numbering.
    std::optional<qint64> seguirNumero_;
    // The numbered rows of the values grid (a step typed in the third column), the rows of the
    // same name numbered alike; false with the reason told when a start or step is not valid.
    bool leerNumeraciones(QMap<int, Numeracion>* numeraciones, bool avisar) const;
    bool centrado_ = false;
    bool cargando_ = false;
    std::optional<Gancho<void()>::Sustitucion> dialogo_; // this form as the printer dialog
};
