/*
 * A print dialog for label formats. The user picks a format from a grid loaded in pages, a start
 * label on the sheet picture, what to print (marked records, free text or typed variable values)
 * and where (printer, preview or PDF). Choosing a format row runs cargarFormato, which reads the
 * header and objects through AlmacenEtiquetas and fills the sheet picture, the variables grid and
 * the record list. Each output button goes through hayQueImprimir, pedido and prepararTrabajo to
 * build a TrabajoEtiquetas and runs it under conProgreso; despuesDeTirada records where the sheet
 * and the numbering stopped. When hoja_ is set, its rows replace the breeders table as the
 * records.
 */
#include "labels/ventanas/impresionetiquetas.h"

#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/papeles.h"
#include "labels/ventanas/calibrarimpresora.h"
#include "labels/ventanas/elegirhoja.h"

#include "button/botonkora.h"
#include "components/flexgrid.h"
#include "conexion.h"
#include "errorqvr.h"
#include "frame/framekora.h"
#include "grid/clasegrid.h"
#include "hojascalculo/lectorhojas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/formatohoja.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/ventanas/hojaetiquetas.h"
#include "labels/ventanas/imprimir.h"
#include "labels/ventanas/listamarcas.h"
#include "medidas.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "rutas.h"
#include "shell/accesibles.h"
#include "shell/ayudasformulario.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "teclasvirtuales.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("ImpresionEtiquetas");
const QString Titulo = QString::fromUtf8("Impresión de Etiquetas");
const QString BotonImprimirIgualmente = QStringLiteral("Imprimir igualmente");
// Index 6 is the last of the seven titles set in CargaIndices, "Posicion".
constexpr int ColumnaClave = 6; // the hidden key column of the format grid
// The most characters a typed variable value may have in the values grid.
constexpr int LargoValor = 35;
// The format list: lines read on opening, then per background read, and a batch's length.
constexpr int PrimerosFormatos = 100;
constexpr int FormatosPorTanda = 200;
// Each background batch keeps reading pages until 12 ms have passed, then returns to the event
// loop so the dialog stays responsive.
constexpr qint64 TandaFormatosNs = 12'000'000;
constexpr qint64 AmarilloClaro = 0xC0FFFF; // plain variables
constexpr qint64 RojoClaro = 0xC0C0FF;     // bar codes that take a variable
// Screen pixels of a length in millimetres (56.7 twips per millimetre, 15 twips per pixel).
int pixelesDeMm(double mm) {
    // Rounded to the nearest pixel and never negative. Example: 10 mm gives 10 * 56.7 / 15 = 37.8,
    // plus 0.5 is 38.3, so 38 pixels.
    return std::max(0, static_cast<int>(mm * Medidas::TwipsPorMm / Medidas::TwipsPorPixel + 0.5));
}

void informar(const QString& texto, Mensajes::Icono icono = Mensajes::Icono::Informacion) {
    Mensajes::actual().mostrar(texto, Titulo, icono, Mensajes::Botones::Aceptar);
}

// A field as the format spells it (the run names it in lower case).
QString rotuloCampo(const QList<PosicionObjeto>& objetos, const QString& campo) {
    // The first object whose trimmed name matches, ignoring case, gives the spelling; with no
    // match the field's own name is returned.
    for (const PosicionObjeto& o : objetos)
        if (o.nombre.trimmed().compare(campo, Qt::CaseInsensitive) == 0)
            return o.nombre.trimmed();
    return campo;
}

void vistaPrevia(int paginas, QSizeF paginaMm, const PintarPaginaEtiquetas& pintar) {
    VistaPreviaEtiquetas d(paginas, paginaMm, pintar, QApplication::activeWindow());
    d.exec();
}
} // namespace

// VistaPrevia_Click shows its pages through this Gancho, which starts out holding vistaPrevia, the
// modal preview dialog.
Gancho<void(int, QSizeF, const PintarPaginaEtiquetas&)>
    ImpresionEtiquetas::mostrarVistaPrevia(vistaPrevia);

ImpresionEtiquetas::ImpresionEtiquetas(QWidget* padre) : QDialog(padre) {
    setObjectName(Modulo);
    setWindowTitle(Titulo);
    setModal(true);
    // The dialog owns this high-resolution printer for its whole life; the printer dialog, the
    // sheet size and each print run all use it.
    impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

    auto* principal = new QVBoxLayout(this);

    // The formats.
    auto* marcoFormatos = new FrameKora(this);
    marcoFormatos->setObjectName(QStringLiteral("MarcoFormatos"));
    marcoFormatos->setCaption(QStringLiteral("Seleccione Formato de Etiqueta"));
    auto* lf = new QVBoxLayout(marcoFormatos);
    lf->setContentsMargins(10, 22, 10, 10);
    Formatos = new FlexGrid(marcoFormatos);
    Formatos->setObjectName(QStringLiteral("Formatos"));
    Formatos->setMinimumHeight(170);
    Formatos->vista()->setAccessibleName(QStringLiteral("Formatos de etiqueta"));
    lf->addWidget(Formatos);
    principal->addWidget(marcoFormatos);

    auto* medio = new QHBoxLayout;
    // The sheet picture and the number of labels.
    auto* izquierda = new QVBoxLayout;
    auto* marcoHoja = new FrameKora(this);
    marcoHoja->setObjectName(QStringLiteral("MarcoHoja"));
    marcoHoja->setCaption(QString::fromUtf8("Posición Primera Etiqueta"));
    auto* lh = new QVBoxLayout(marcoHoja);
    lh->setContentsMargins(10, 22, 10, 10);
    Hoja = new HojaEtiquetas(marcoHoja);
    lh->addWidget(Hoja, 1);
    izquierda->addWidget(marcoHoja, 1);
    auto* filaNumero = new QHBoxLayout;
    auto* rotuloNumero = new QLabel(QString::fromUtf8("&NºEtiquetas a Imprimir"), this);
    NumEtiquetas = new NumKora(this);
    NumEtiquetas->setObjectName(QStringLiteral("NumEtiquetas"));
    NumEtiquetas->setNumEnteros(3);
    NumEtiquetas->setNumDecimales(0);
    NumEtiquetas->setFixedWidth(60);
    NumEtiquetas->setValue(1);
    rotuloNumero->setBuddy(NumEtiquetas);
    BarraEtiquetas = new QScrollBar(Qt::Vertical, this);
    BarraEtiquetas->setObjectName(QStringLiteral("BarraEtiquetas"));
    // The same 1..999 range that copias keeps the number box within.
    BarraEtiquetas->setRange(1, 999);
    BarraEtiquetas->setPageStep(10);
    // With both inversions the minimum sits at the bottom, so the bar's upper arrow raises the
    // count, as a spin box does.
    BarraEtiquetas->setInvertedAppearance(true);
    BarraEtiquetas->setInvertedControls(true);
    // As tall as the number box, so the bar's two arrows sit beside it.
    BarraEtiquetas->setFixedHeight(NumEtiquetas->sizeHint().height() + 6);
    filaNumero->addWidget(rotuloNumero);
    filaNumero->addWidget(NumEtiquetas);
    filaNumero->addWidget(BarraEtiquetas);
    filaNumero->addStretch(1);
    izquierda->addLayout(filaNumero);
    medio->addLayout(izquierda, 2);

    // What to print.
    auto* marcoTipo = new FrameKora(this);
    marcoTipo->setObjectName(QStringLiteral("MarcoTipo"));
    marcoTipo->setCaption(QStringLiteral("Tipo de Etiqueta a Imprimir"));
    auto* lt = new QVBoxLayout(marcoTipo);
    lt->setContentsMargins(10, 22, 10, 10);
    Tipo = new QTabWidget(marcoTipo);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    PapelAccesible(Tipo, QAccessible::Pane);
    Tipo->setAccessibleName(QStringLiteral("Tipo de etiqueta a imprimir"));
    lt->addWidget(Tipo);
    medio->addWidget(marcoTipo, 3);

    auto* selectivo = new QWidget;
    auto* ls = new QVBoxLayout(selectivo);
    Lista = new ListaMarcas(selectivo);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setAccessibleName(QStringLiteral("Criadores a imprimir"));
    ls->addWidget(Lista, 1);
    auto* filaMarcar = new QHBoxLayout;
    MarcarTodos = new BotonKora(selectivo);
    MarcarTodos->setObjectName(QStringLiteral("MarcarTodos"));
    MarcarTodos->setCaption(QStringLiteral("&Marcar Todos"));
    MarcarTodos->setFixedSize(140, 28);
    DesmarcarTodos = new BotonKora(selectivo);
    DesmarcarTodos->setObjectName(QStringLiteral("DesmarcarTodos"));
    DesmarcarTodos->setCaption(QStringLiteral("&Desmarcar Todos"));
    DesmarcarTodos->setFixedSize(140, 28);
    filaMarcar->addWidget(MarcarTodos);
    filaMarcar->addWidget(DesmarcarTodos);
    filaMarcar->addStretch(1);
    ls->addLayout(filaMarcar);
    // The records may come from a spreadsheet or CSV file instead of the breeders table.
    auto* filaOrigen = new QHBoxLayout;
    DatosFichero = new BotonKora(selectivo);
    DatosFichero->setObjectName(QStringLiteral("DatosFichero"));
    DatosFichero->setCaption(QString::fromUtf8("Datos de un fi&chero…"));
    DatosFichero->setFixedSize(160, 28);
    DatosCriadores = new BotonKora(selectivo);
    DatosCriadores->setObjectName(QStringLiteral("DatosCriadores"));
    DatosCriadores->setCaption(QString::fromUtf8("C&riadores"));
    DatosCriadores->setFixedSize(100, 28);
    // Disabled until a file is in use; usarHoja enables it whenever hoja_ is set, and pressing it
    // drops the file again.
    DatosCriadores->setEnabled(false);
    filaOrigen->addWidget(DatosFichero);
    filaOrigen->addWidget(DatosCriadores);
    filaOrigen->addStretch(1);
    ls->addLayout(filaOrigen);
    OrigenDatos = new QLabel(selectivo);
    OrigenDatos->setObjectName(QStringLiteral("OrigenDatos"));
    OrigenDatos->setWordWrap(true);
    ls->addWidget(OrigenDatos);
    ColumnasCampos = new QScrollArea(selectivo);
    ColumnasCampos->setObjectName(QStringLiteral("ColumnasCampos"));
    ColumnasCampos->setWidgetResizable(true);
    ColumnasCampos->setFrameShape(QFrame::NoFrame);
    ColumnasCampos->setFocusPolicy(Qt::NoFocus);
    ColumnasCampos->setMaximumHeight(130);
    // Shown only when presentarColumnas finds fields that have no column of their own name in the
    // chosen file.
    ColumnasCampos->hide();
    ls->addWidget(ColumnasCampos);
    Tipo->addTab(selectivo, QStringLiteral("Selectivo"));

    auto* libre = new QWidget;
    auto* ll = new QVBoxLayout(libre);
    auto* herramientas = new QHBoxLayout;
    Fuentes = new QComboBox(libre);
    Fuentes->setObjectName(QStringLiteral("Fuentes"));
    Fuentes->setToolTip(QStringLiteral("Tipo de letra"));
    Fuentes->setMinimumWidth(150);
    Tamanos = new QComboBox(libre);
    Tamanos->setObjectName(QStringLiteral("Tamanos"));
    Tamanos->setToolTip(QString::fromUtf8("Tamaño de letra"));
    herramientas->addWidget(Fuentes);
    herramientas->addWidget(Tamanos);
    // Letters for Negrita, Cursiva and Subrayado. Each button's own font shows its style, and
    // ajustarTextoLibre reads the buttons back by their index 0..2 in Estilos.
    const char* estilos[3] = {"N", "C", "S"};
    const char* ayudas[3] = {"Negrita", "Cursiva", "Subrayado"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(libre);
        b->setObjectName(QStringLiteral("Estilo_%1").arg(i + 1));
        b->setText(QLatin1String(estilos[i]));
        b->setToolTip(QLatin1String(ayudas[i]));
        b->setCheckable(true);
        b->setFixedSize(26, 26);
        QFont f = b->font();
        f.setBold(i == 0);
        f.setItalic(i == 1);
        f.setUnderline(i == 2);
        b->setFont(f);
        herramientas->addWidget(b);
        Estilos << b;
        connect(b, &QToolButton::toggled, this, [this] { ajustarTextoLibre(); });
    }
    herramientas->addStretch(1);
    ll->addLayout(herramientas);
    MarcoTexto = new QScrollArea(libre);
    MarcoTexto->setObjectName(QStringLiteral("MarcoTexto"));
    // Not resizable: ajustarTextoLibre gives TextoLibre the label's fixed size, and the scroll
    // area scrolls around it when the label is larger than the frame.
    MarcoTexto->setWidgetResizable(false);
    MarcoTexto->setBackgroundRole(QPalette::Dark);
    TextoLibre = new QPlainTextEdit;
    TextoLibre->setObjectName(QStringLiteral("TextoLibre"));
    TextoLibre->setAccessibleName(QStringLiteral("Texto libre"));
    MarcoTexto->setFocusProxy(TextoLibre);
    // Tab leaves the text for the next control instead of being typed into it.
    TextoLibre->setTabChangesFocus(true);
    // No wrapping: lines break only where the user presses Enter, and pedido turns those breaks
    // into CR LF.
    TextoLibre->setLineWrapMode(QPlainTextEdit::NoWrap);
    MarcoTexto->setWidget(TextoLibre);
    ll->addWidget(MarcoTexto, 1);
    Tipo->addTab(libre, QStringLiteral("Texto Libre"));

    auto* variables = new QWidget;
    auto* lv = new QVBoxLayout(variables);
    lv->addWidget(new QLabel(QStringLiteral("Captura de Variables"), variables));
    ValorCampo = new FlexGrid(variables);
    ValorCampo->setObjectName(QStringLiteral("ValorCampo"));
    ValorCampo->vista()->setAccessibleName(QStringLiteral("Captura de variables"));
    lv->addWidget(ValorCampo, 1);
    auto* numerar = new QLabel(
        QString::fromUtf8("Para numerar una variable escriba en la tercera columna el paso (1, "
                          "2…): su valor es el de la primera etiqueta y crece en cada etiqueta "
                          "impresa (A-0099, A-0100…)."),
        variables);
    numerar->setWordWrap(true);
    lv->addWidget(numerar);
    Tipo->addTab(variables, QStringLiteral("Variables"));
    principal->addLayout(medio, 1);

    // The buttons.
    auto* botones = new QHBoxLayout;
    // Each bottom-row button gets the same fixed size and is added to the row as it is created, so
    // Fin, made after the stretch, sits at the right end.
    auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new BotonKora(this);
        b->setObjectName(QLatin1String(nombre));
        b->setCaption(texto);
        b->setToolTip(ayuda);
        b->setFixedSize(130, 32);
        botones->addWidget(b);
        return b;
    };
    BotonImpresora = boton("Impresora", QStringLiteral("&Impresora"),
                           QString::fromUtf8("Elegir la impresora e imprimir"));
    VistaPrevia = boton("VistaPrevia", QStringLiteral("&Vista previa"),
                        QString::fromUtf8("Ver las páginas tal como se imprimirán"));
    BotonPdf = boton("Pdf", QString::fromUtf8("&PDF…"),
                     QString::fromUtf8("Guardar las etiquetas en un fichero PDF"));
    ContinuarHoja = boton("ContinuarHoja", QStringLiteral("Continuar &hoja"),
                          QString::fromUtf8("Empezar tras la última etiqueta impresa con este "
                                            "formato"));
    Calibrar =
        boton("Calibrar", QString::fromUtf8("Ca&librar impresora…"),
              QString::fromUtf8("Corregir el desplazamiento y la escala de la impresora elegida"));
    // Widened to fit its caption plus 24 px when that needs more than 130 px.
    Calibrar->setFixedWidth(
        std::max(130, Calibrar->fontMetrics().horizontalAdvance(Calibrar->Caption()) + 24));
    Contornos = new QCheckBox(QStringLiteral("Imprimir c&ontornos"), this);
    Contornos->setObjectName(QStringLiteral("Contornos"));
    Contornos->setToolTip(
        QString::fromUtf8("Dibuja el borde de cada etiqueta, para probar en papel "
                          "normal contra una hoja"));
    botones->addWidget(Contornos);
    botones->addStretch(1);
    Fin = boton("Fin", QStringLiteral("&Fin"), QStringLiteral("Cerrar"));
    principal->addLayout(botones);

    connect(BotonImpresora, &BotonKora::Click, this, &ImpresionEtiquetas::Impresora_Click);
    connect(VistaPrevia, &BotonKora::Click, this, &ImpresionEtiquetas::VistaPrevia_Click);
    connect(BotonPdf, &BotonKora::Click, this, &ImpresionEtiquetas::Pdf_Click);
    connect(ContinuarHoja, &BotonKora::Click, this, &ImpresionEtiquetas::ContinuarHoja_Click);
    connect(Calibrar, &BotonKora::Click, this, &ImpresionEtiquetas::Calibrar_Click);
    // Fin accepts rather than rejects; Escape does the same in keyPressEvent.
    connect(Fin, &BotonKora::Click, this, &QDialog::accept);
    connect(MarcarTodos, &BotonKora::Click, this, [this] {
        Lista->modelo()->marcarTodas();
        // After marking, the first entry becomes current and the list takes the focus, so the
        // keyboard can carry on there.
        Lista->setCurrentIndex(Lista->modelo()->index(0));
        Lista->setFocus();
    });
    connect(DesmarcarTodos, &BotonKora::Click, this, [this] {
        Lista->modelo()->desmarcarTodas();
        Lista->setCurrentIndex(Lista->modelo()->index(0));
        Lista->setFocus();
    });
    connect(DatosFichero, &BotonKora::Click, this, [this] { DatosFichero_Click(); });
    connect(DatosCriadores, &BotonKora::Click, this, [this] {
        // Back to the breeders: with the sheet dropped, Carga_Fichero refills the list from the
        // table of the format.
        hoja_.reset();
        DatosCriadores->setEnabled(false);
        Carga_Fichero();
        Lista->setFocus();
    });
    // Another first label: the numbering starts again from its first value.
    connect(Hoja, &HojaEtiquetas::etiquetaElegida, this, [this] { seguirNumero_.reset(); });
    // The number box and its scroll bar mirror each other.
    connect(NumEtiquetas, &NumKora::Change, this, [this] {
        // Blocked so that the bar's valueChanged does not write back into the box while the box is
        // setting it.
        const QSignalBlocker sin(BarraEtiquetas);
        BarraEtiquetas->setValue(copias());
    });
    connect(BarraEtiquetas, &QScrollBar::valueChanged, this, [this](int v) {
        // The box is written only when it differs, which stops the two from feeding each other
        // endlessly.
        if (copias() != v)
            NumEtiquetas->setValue(v);
    });
    connect(Tamanos, &QComboBox::currentIndexChanged, this, [this] { ajustarTextoLibre(); });
    // The font chosen in the list is the one printed (the old list did nothing).
    connect(Fuentes, &QComboBox::currentIndexChanged, this, [this] { ajustarTextoLibre(); });
    connect(Tipo, &QTabWidget::currentChanged, this, [this](int indice) {
        // Entering tab 0 or 1 also sets modo_, which decides what pedido asks to print.
        entrarEnPestana(indice);
        // Choosing "Texto Libre" is choosing to type it.
        if (indice == ModoTextoLibre && isVisible())
            TextoLibre->setFocus();
    });
    Tipo->tabBar()->installEventFilter(this);
    NumEtiquetas->installEventFilter(this);

    // The values grid: names in column 0, typed values in column 1.
    ValorCampo->setFixedRows(0);
    ValorCampo->setFixedCols(0);
    ValorCampo->setCols(3); // name, value (a numbering's start), numbering step
    // Sized for zero variables until a format is read; BuscaVariables resizes it to the format's
    // variables.
    ValorCampo->setRows(ModeloImpresion::FilasValores(0));
    ValorCampo->setColWidth(0, 2400);
    ValorCampo->setColWidth(1, 2400);
    ValorCampo->setExtendLastCol(true);
    ValorCampo->setEditable(1);
    ValorCampo->setEditMaxLength(LargoValor);
    ValorCampo->setScrollBars(2);
    ValorCampo->vista()->installEventFilter(this);
    // Tab leaves the grids for the next control.
    ValorCampo->vista()->setTabKeyNavigation(false);
    Formatos->vista()->setTabKeyNavigation(false);
    connect(ValorCampo, &FlexGrid::BeforeEdit, this, [this](int fila, int col, bool* cancelar) {
        *cancelar = (col != 1 && col != 2) || !filaConNombre(fila);
    });
    connect(ValorCampo, &FlexGrid::AfterRowColChange, this,
            [this](int filaAntes, int, int fila, int col) {
                // Moving from a named row onto a nameless one is undone, and the name column is
                // skipped for the value column.
                if (!filaConNombre(fila) && filaConNombre(filaAntes)) {
                    ValorCampo->setRow(filaAntes);
                    return;
                }
                if (col < 1)
                    ValorCampo->setCol(1);
            });
    connect(ValorCampo, &FlexGrid::KeyDown, this, [this](int* codigo, int) {
        // Setting the code to 0 drops the key: Up above row 0 and Down onto a nameless row go
        // nowhere, and Enter moves to the next variable's value and starts editing it.
        if (*codigo == TeclasVirtuales::VK_UP && ValorCampo->Row() <= 0)
            *codigo = 0; // Up in the first row is ignored
        else if (*codigo == TeclasVirtuales::VK_DOWN && !filaConNombre(ValorCampo->Row() + 1))
            *codigo = 0;
        else if (*codigo == TeclasVirtuales::VK_RETURN) {
            *codigo = 0;
            moverValor(ValorCampo->Row() + 1);
        }
    });
    connect(ValorCampo, &FlexGrid::KeyDownEdit, this, [this](int fila, int, int* codigo, int) {
        if (*codigo == TeclasVirtuales::VK_UP && fila <= 0)
            *codigo = 0;
        else if (*codigo == TeclasVirtuales::VK_RETURN)
            // The cell's own Enter stores the value first; then the next row is edited.
            QTimer::singleShot(0, this, [this, fila] { moverValor(fila + 1); });
    });

    dialogo_.emplace(FormularioImpresora, [this] {
        Imprimir d(*impresora_, this);
        d.exec();
    });
    Form_Load();
}

ImpresionEtiquetas::~ImpresionEtiquetas() {
    // dialogo_ holds a function that captures this; it is dropped first, before the rest of the
    // dialog is torn down.
    dialogo_.reset();
}

QPrinter& ImpresionEtiquetas::impresora() {
    return *impresora_;
}

void ImpresionEtiquetas::Form_Load() {
    cargando_ = true;
    Tipo->setCurrentIndex(0);
    // Tab 2, "Variables", stays disabled until BuscaVariables finds at least one variable in the
    // format.
    Tipo->setTabEnabled(2, false);
    // The paper names of the current printer (the standard ones without any printer).
    SinMensaje([this] { papeles_ = Papeles::DeImpresora(impresora_->printerName()); });
    // The fonts of the free text (the printer's are the system's here), each family once by
    // the name a font is asked for (without the foundry some families carry, "C059 [UKWN]"),
    // starting at the font a label gets by default: "Arial", or the family the system gives
    // for it.
    QStringList familias;
    for (const QString& f : QFontDatabase::families()) {
        const QString n = f.section(QStringLiteral(" ["), 0, 0).trimmed();
        // Families that are equal once the foundry is stripped are kept once, in the order the
        // system lists them.
        if (!n.isEmpty() && !familias.contains(n))
            familias << n;
    }
    const QString porDefecto = QFontInfo(QFont(QStringLiteral("Arial")))
                                   .family()
                                   .section(QStringLiteral(" ["), 0, 0)
                                   .trimmed();
    // The default family is put first only when the system list lacks that name.
    if (!porDefecto.isEmpty() && !familias.contains(porDefecto))
        familias.prepend(porDefecto);
    Fuentes->addItems(familias);
    const int arial = Fuentes->findText(QStringLiteral("Arial"));
    // Arial when it is listed, otherwise the family Arial resolves to, otherwise the first entry.
    Fuentes->setCurrentIndex(arial >= 0 ? arial : std::max(0, Fuentes->findText(porDefecto)));
    for (int t = 6; t <= 24; ++t)
        Tamanos->addItem(QStringLiteral("%1").arg(t, 2));
    Tamanos->setCurrentIndex(2); // " 8"
    Paso(Modulo, QStringLiteral("CargaIndices"), [this] { CargaIndices(); });
    // cargando_ stays true through the grid's first load, so elegirFila ignores the row changes
    // that loading causes.
    cargando_ = false;
    // A first data row with a code is selected and read; otherwise the output buttons are
    // disabled.
    if (Formatos->Rows() > 1 && !Formatos->TextMatrix(1, ColumnaClave).isEmpty()) {
        Formatos->setRow(1);
        cargarFormato(Formatos->TextMatrix(1, ColumnaClave));
    } else {
        // Without any format there is nothing to print.
        for (BotonKora* b : {BotonImpresora, VistaPrevia, BotonPdf, ContinuarHoja})
            b->setEnabled(false);
    }
}

void ImpresionEtiquetas::CargaIndices() {
    // The ClaseGrid sets up Formatos from this property list and then takes each format line
    // through CargaLineas.
    gestor_ = std::make_unique<ClaseGrid>();
    ClaseGrid& g = *gestor_;
    PonerPropiedades(
        g,
        {{"Tabla", QVariant::fromValue<QObject*>(Formatos)},
         {"Forma", QVariant::fromValue<QObject*>(this)},
         {"Titulos",
          QString::fromUtf8("Código|Descripción|Fichero|Papel|Col x Lin|Etiqueta|Posicion")},
         {"NumCol", 7},
         {"ColInvisible", 1},
         {"NumCar", QStringLiteral("010035020015006015")},
         {"Alinear", QStringLiteral("000022")},
         {"AlinearCab", QStringLiteral("000022")},
         {"TipoCampo", QStringLiteral("AAAAAA")},
         {"Decimales", QStringLiteral("000000000000")},
         {"NumLineas", 8},
         {"ConfigurarColumnaFija", 0},
         {"FormatoGrid", 1},
         {"MostrarCeroEnColumnas", QString()}},
        Modulo, QStringLiteral("CargaIndices"));
    g.Config_Grid();
    g.ConfiguraBarrasScroll();
    // Only a change of row reads a format; moving between columns of the same row does not.
    connect(Formatos, &FlexGrid::AfterRowColChange, this,
            [this](int filaAntes, int, int fila, int) {
                if (fila != filaAntes)
                    elegirFila(filaAntes, fila);
            });
    // A missing connection is raised as an error after the grid is set up and before any format is
    // read.
    if (!Global().Conexion)
        throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
    if (!cargaFormatos_) {
        // Created once: a zero-interval timer runs seguirFormatos each time the event loop is
        // idle, until the last page is read.
        cargaFormatos_ = new QTimer(this);
        cargaFormatos_->setInterval(0);
        connect(cargaFormatos_, &QTimer::timeout, this, &ImpresionEtiquetas::seguirFormatos);
    }
    // Reading starts again from the beginning of the list, with no position and no lines loaded.
    posicionFormatos_.clear();
    formatosCargados_ = 0;
    cargarFormatos(PrimerosFormatos);
}

void ImpresionEtiquetas::cargarFormatos(int n) {
    const AlmacenEtiquetas::PaginaFormatos p =
        AlmacenEtiquetas(*Global().Conexion).listarPagina(posicionFormatos_, n);
    posicionFormatos_ = p.posicion;
    // The grid grows once per page, not once per line.
    Formatos->setRows(std::max(Formatos->Rows(), Formatos->FixedRows() + formatosCargados_ +
                                                     static_cast<int>(p.formatos.size())));
    for (const FormatoEtiqueta& f : p.formatos) {
        QVariantList valores;
        for (const QString& t : ModeloImpresion::FilaFormato(f, papeles_))
            valores << t;
        // Lines are numbered from 1 in load order, following the lines of earlier pages.
        gestor_->CargaLineas(valores, ++formatosCargados_);
    }
    // The last page stops the timer; otherwise the timer is started when it is not already
    // running, so later pages load in the background.
    if (p.ultima)
        cargaFormatos_->stop();
    else if (!cargaFormatos_->isActive())
        cargaFormatos_->start();
}

void ImpresionEtiquetas::seguirFormatos() {
    QElapsedTimer reloj;
    reloj.start();
    const bool bien = Paso(Modulo, QStringLiteral("CargaIndices"), [&] {
        // Pages of 200 follow one another until the list ends or 12 ms are used up, then control
        // goes back to the event loop.
        do
            cargarFormatos(FormatosPorTanda);
        while (cargaFormatos_->isActive() && reloj.nsecsElapsed() < TandaFormatosNs);
    });
    // A failed read stops further loading; the formats already in the grid stay.
    if (!bien)
        cargaFormatos_->stop(); // the list ends where it could be read
}

void ImpresionEtiquetas::elegirFila(int filaAntes, int fila) {
    if (cargando_)
        return;
    const QString clave =
        fila >= Formatos->FixedRows() ? Formatos->TextMatrix(fila, ColumnaClave) : QString();
    // The header row, or a line with no code, is refused: the previous row, when it lies in the
    // grid, is selected again.
    if (clave.isEmpty()) {
        if (filaAntes >= Formatos->FixedRows() && filaAntes < Formatos->Rows())
            Formatos->setRow(filaAntes);
        return;
    }
    cargarFormato(clave);
}

void ImpresionEtiquetas::cargarFormato(const QString& codigo) {
    std::optional<FormatoEtiqueta> f;
    Paso(Modulo, QStringLiteral("LeerEtiquetas"),
         [&] { f = AlmacenEtiquetas(*Global().Conexion).leerCabecera(codigo); });
    // When the header is not read, the previous format stays on screen with everything that goes
    // with it.
    if (!f)
        return;
    // A new format clears its objects, variables and any numbering carried over by ContinuarHoja
    // before the steps below rebuild them.
    formato_ = f;
    objetos_.clear();
    numValores_ = 0;
    seguirNumero_.reset();
    ValorCampo->Clear();
    ValorCampo->setRows(ModeloImpresion::FilasValores(0));
    // The order matters: the sheet picture needs formato_, and BuscaVariables and Carga_Fichero
    // need the objects read just before them.
    Paso(Modulo, QStringLiteral("PresentaEtiquetas"), [this] { PresentaEtiquetas(); });
    Paso(Modulo, QStringLiteral("CargaPosiEti"),
         [&] { objetos_ = AlmacenEtiquetas(*Global().Conexion).leerObjetos(codigo); });
    Paso(Modulo, QStringLiteral("BuscaVariables"), [this] { BuscaVariables(); });
    Paso(Modulo, QStringLiteral("Carga_Fichero"), [this] { Carga_Fichero(); });
    const auto empezada = ModeloImpresion::HojaEmpezada(codigo);
    // "Continuar hoja" is offered only when an earlier run of this format recorded a next label.
    ContinuarHoja->setEnabled(empezada.has_value());
}

void ImpresionEtiquetas::PresentaEtiquetas() {
    if (!formato_)
        return;
    const FormatoEtiqueta& f = *formato_;
    // The printer takes the format's paper and orientation; the dialog may turn it later.
    SinMensaje([&] {
        // The printer takes the format's paper and orientation first, so the page size read below
        // is the format's.
        TrabajoEtiquetas::PrepararImpresora(*impresora_, f);
        impresora_->setPageOrientation(TrabajoEtiquetas::OrientacionFormato(f));
    });
    // TamanoHoja gets the printer's page size, which PrepararImpresora has just set from the
    // format.
    Hoja->PresentaEtiquetas(f, ModeloImpresion::TamanoHoja(f, impresora_->pageLayout().pageSize()));
    ajustarTextoLibre();
}

void ImpresionEtiquetas::BuscaVariables() {
    const QList<ModeloImpresion::FilaValor> filas = ModeloImpresion::BuscaVariables(objetos_);
    numValores_ = static_cast<int>(filas.size());
    ValorCampo->setRows(ModeloImpresion::FilasValores(numValores_));
    for (int i = 0; i < filas.size(); ++i) {
        ValorCampo->setTextMatrix(i, 0, filas[i].nombre);
        // Bar-code variables get one background and plain variables another, the two colours named
        // at the top.
        ValorCampo->setCell(FlexGrid::CeldaFondo, i, 0,
                            filas[i].barras ? RojoClaro : AmarilloClaro);
    }
    // The Variables tab is offered only with at least one variable; if it was current and none
    // remain, the tab of modo_ is shown again.
    Tipo->setTabEnabled(2, numValores_ > 0);
    if (numValores_ == 0 && Tipo->currentIndex() == 2)
        Tipo->setCurrentIndex(modo_);
    ValorCampo->setRow(0);
    ValorCampo->setCol(1);
}

void ImpresionEtiquetas::Carga_Fichero() {
    ListaRegistros& lista = *Lista->modelo();
    // The first entry is current and marked.
    auto primeraMarcada = [&] {
        lista.marcar(0, true);
        Lista->setCurrentIndex(lista.index(0));
    };
    // The list is emptied and the column panel rebuilt before any return, so a format without a
    // table leaves an empty list.
    lista.vaciar();
    presentarColumnas();
    if (!formato_ || formato_->Nombretabla == Etiquetas::SinTabla)
        return;
    if (hoja_) {
        // A sheet's records: its first column names each; the entry carries its record.
        lista.usarHoja(hoja_);
        primeraMarcada();
        return;
    }
    // A table other than the breeders table leaves the list empty.
    if (formato_->Nombretabla.compare(Etiquetas::TablaCriadores, Qt::CaseInsensitive) != 0)
        return; // no other table is offered
    // Each entry carries its row: breeders who share a name print each their own data. The list
    // reads its first page now and the rest as it is scrolled.
    lista.usarCriadores(*Global().Conexion);
    primeraMarcada();
}

void ImpresionEtiquetas::presentarColumnas() {
    columnasElegidas_.clear();
    delete ColumnasCampos->takeWidget();
    ColumnasCampos->hide();
    if (hoja_ && formato_ && !formato_->sinTabla()) {
        // The columns chosen in an earlier run of this format with this file are read back.
        columnasElegidas_ = FormatoHoja::ColumnasElegidas(formato_->Codigo, hoja_->archivo);
        // The fields no column names, each with the spelling its first object gives it.
        QList<QPair<QString, QString>> sinNombre;
        for (const QString& campo : TrabajoEtiquetas::CamposNecesarios(objetos_)) {
            // A field the file has a column for by name needs no choice.
            if (hoja_->columnaDeCampo(campo) >= 0)
                continue;
            sinNombre.append({campo, rotuloCampo(objetos_, campo)});
        }
        if (!sinNombre.isEmpty()) {
            auto* panel = new QWidget;
            auto* forma = new QFormLayout(panel);
            forma->setContentsMargins(0, 0, 0, 0);
            forma->addRow(new QLabel(
                QString::fromUtf8("Columna para los campos sin una de su nombre:"), panel));
            // orden starts at DatosCriadores, so Tab goes from that button into the first column
            // list.
            QList<QWidget*> orden{DatosCriadores};
            for (const auto& [campo, rotulo] : sinNombre) {
                auto* lista = new QComboBox(panel);
                lista->setObjectName(QStringLiteral("Columna_") + campo);
                lista->setAccessibleName(QString::fromUtf8("Columna del campo %1").arg(rotulo));
                lista->addItem(QString::fromUtf8("(en blanco)"));
                lista->addItems(hoja_->columnas);
                lista->setCurrentIndex(
                    int(hoja_->columnas.indexOf(columnasElegidas_.value(campo)) + 1));
                auto* etiqueta = new QLabel(QString::fromUtf8("«%1»:").arg(rotulo), panel);
                etiqueta->setBuddy(lista);
                forma->addRow(etiqueta, lista);
                // Index 0 means blank: the field leaves the choices and prints empty.
                connect(lista, &QComboBox::currentIndexChanged, this, [this, campo, lista](int i) {
                    if (!hoja_ || !formato_)
                        return;
                    const QString columna = i > 0 ? lista->itemText(i) : QString();
                    if (columna.isEmpty())
                        columnasElegidas_.remove(campo);
                    else
                        columnasElegidas_.insert(campo, columna);
                    // The choice is used for this run even when it cannot be stored.
                    if (!FormatoHoja::ElegirColumna(formato_->Codigo, hoja_->archivo, campo,
                                                    columna))
                        informar(QString::fromUtf8("La columna elegida vale para esta impresión, "
                                                   "pero no se ha podido recordar: no se puede "
                                                   "escribir en «%1».")
                                     .arg(ArchivoIni()),
                                 Mensajes::Icono::Exclamacion);
                    decirOrigen();
                });
                orden << lista;
            }
            ColumnasCampos->setWidget(panel);
            ColumnasCampos->show();
            // After "Criadores", before the next tab's controls.
            for (qsizetype i = 1; i < orden.size(); ++i)
                setTabOrder(orden[i - 1], orden[i]);
        }
    }
    decirOrigen();
}

void ImpresionEtiquetas::decirOrigen() {
    if (!hoja_) {
        // A format designed against a file says which one it expects.
        OrigenDatos->setText(
            formato_ && FormatoHoja::EsDeHoja(*formato_)
                ? QString::fromUtf8("Este formato toma sus datos de un fichero («%1»): elíjalo "
                                    "con «Datos de un fichero…».")
                      .arg(FormatoHoja::Fichero(*formato_))
                : QString());
        return;
    }
    // Example: "Datos de «a.xlsx», hoja «Hoja1»: 120 filas."; a file read without a sheet name
    // leaves out the sheet part.
    QString texto =
        QString::fromUtf8("Datos de «%1»%2: %3 filas.")
            .arg(QFileInfo(hoja_->archivo).fileName(),
                 hoja_->hoja.isEmpty() ? QString()
                                       : QString::fromUtf8(", hoja «%1»").arg(hoja_->hoja))
            .arg(hoja_->registros());
    // Fields without a column print empty: the user knows before printing.
    const QStringList sinColumna = FormatoHoja::SinColumna(
        *hoja_, TrabajoEtiquetas::CamposNecesarios(objetos_), columnasElegidas_);
    QStringList rotulos;
    for (const QString& campo : sinColumna)
        rotulos << rotuloCampo(objetos_, campo);
    if (!rotulos.isEmpty())
        texto += QString::fromUtf8(" Sin columna (salen en blanco): %1.")
                     .arg(rotulos.join(QStringLiteral(", ")));
    OrigenDatos->setText(texto);
}

void ImpresionEtiquetas::ajustarTextoLibre() {
    QFont f(Fuentes->currentText());
    // Sizes below 6, or text that does not read as a number, become 6.
    f.setPointSizeF(std::max(6, Tamanos->currentText().trimmed().toInt()));
    // Estilos.value gives null for an index not yet in the list, which leaves that style off.
    f.setBold(Estilos.value(0) && Estilos[0]->isChecked());
    f.setItalic(Estilos.value(1) && Estilos[1]->isChecked());
    f.setUnderline(Estilos.value(2) && Estilos[2]->isChecked());
    TextoLibre->setFont(f);
    // Without a format, the text keeps its previous size.
    if (formato_) {
        // The label at its true size on the screen.
        // The whole label: the sheet's margins are not the label's.
        TextoLibre->setFixedSize(std::max(20, pixelesDeMm(formato_->AnchoEtiqueta)),
                                 std::max(20, pixelesDeMm(formato_->AltoEtiqueta)));
    }
}

void ImpresionEtiquetas::entrarEnPestana(int indice) {
    // Only tabs 0 and 1 are print modes. Tab 2 is for typing values and leaves modo_ as it was, so
    // printing from there uses the last mode chosen.
    if (indice == 0 || indice == 1)
        modo_ = indice;
    if (indice == 2 && numValores_ > 0) {
        // The focus goes into the value column of the grid.
        ValorCampo->setCol(1);
        ValorCampo->vista()->setFocus();
    }
}

bool ImpresionEtiquetas::filaConNombre(int fila) const {
    // A row counts only when it lies in the grid and has a name; the grid's spare rows have none.
    return fila >= 0 && fila < ValorCampo->Rows() && !ValorCampo->TextMatrix(fila, 0).isEmpty();
}

void ImpresionEtiquetas::moverValor(int fila) {
    if (!filaConNombre(fila))
        return;
    ValorCampo->setRow(fila);
    ValorCampo->setCol(1);
    empezarEdicion();
}

void ImpresionEtiquetas::empezarEdicion() {
    // Editing starts only while the grid has the focus, so a focus that has already moved
    // elsewhere is not pulled back.
    if (QApplication::focusWidget() != ValorCampo->vista() || !filaConNombre(ValorCampo->Row()))
        return;
    ValorCampo->sincronizar();
    // F2 is sent as a key to open the cell's editor, after sincronizar.
    EnviarTecla(QStringLiteral("{F2}"));
}

int ImpresionEtiquetas::copias() const {
    // The box may hold 0, or more than 999, while it is being typed in; the count used is always
    // kept within 1..999.
    return std::clamp(static_cast<int>(NumEtiquetas->Value()), 1, 999);
}

bool ImpresionEtiquetas::DatosFichero_Click() {
    // A format designed against a file proposes that file, where this workstation last read it.
    QString carpeta, propuesto;
    // A format designed against a file proposes that file's name; a remembered full path replaces
    // it with that path's folder and file name.
    if (formato_ && FormatoHoja::EsDeHoja(*formato_)) {
        propuesto = FormatoHoja::Fichero(*formato_);
        const QString ruta = FormatoHoja::RutaRecordada(propuesto);
        if (!ruta.isEmpty()) {
            carpeta = QFileInfo(ruta).absolutePath();
            propuesto = QFileInfo(ruta).fileName();
        }
    }
    std::shared_ptr<const TablaHoja> leida = ElegirHoja(
        QString::fromUtf8("Datos de un fichero"), Titulo,
        QString::fromUtf8("¿De qué hoja de «%1» se toman los datos?"), carpeta, propuesto);
    if (!leida)
        return false;
    const QString archivo = leida->archivo;
    // A file with only the header row is refused, because there would be nothing to list.
    if (leida->registros() == 0) {
        informar(QString::fromUtf8("«%1» no tiene ninguna fila de datos bajo la de los nombres de "
                                   "las columnas.")
                     .arg(QFileInfo(archivo).fileName()),
                 Mensajes::Icono::Exclamacion);
        return false;
    }
    // The path and sheet are remembered only for a file that is going to be used.
    FormatoHoja::RecordarRuta(archivo, leida->hoja);
    usarHoja(std::move(leida));
    return true;
}

void ImpresionEtiquetas::usarHoja(std::shared_ptr<const TablaHoja> hoja) {
    hoja_ = std::move(hoja);
    DatosCriadores->setEnabled(static_cast<bool>(hoja_));
    // Records are chosen in Selectivo, so that tab is shown.
    Tipo->setCurrentIndex(ModoSelectivo);
    Carga_Fichero();
    Lista->setFocus();
}

PedidoEtiquetas ImpresionEtiquetas::pedido() const {
    PedidoEtiquetas p;
    if (formato_)
        p.codigo = formato_->Codigo;
    // Column choices go with the order only when the records come from a file.
    if (hoja_)
        p.columnasElegidas = columnasElegidas_;
    Lista->modelo()->completarPedido(p);
    p.textoLibre = modo_ == ModoTextoLibre;
    if (p.textoLibre) {
        // Line breaks become CR LF in the printed text.
        p.texto = TextoLibre->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        p.fuente = TextoLibre->font();
    }
    // One value per variable row, in row order, as typed in column 1.
    for (int i = 0; i < numValores_; ++i)
        p.variables << ValorCampo->TextMatrix(i, 1);
    // Numbered rows get the numbering's first value in place of the typed one. When the numberings
    // cannot be read, the typed values stay as they are, without a message.
    if (leerNumeraciones(&p.numeraciones, false))
        for (auto it = p.numeraciones.cbegin(); it != p.numeraciones.cend(); ++it)
            p.variables[it.key()] = it.value().inicio();
    // 0 unless ContinuarHoja has set seguirNumero_.
    p.primerNumero = seguirNumero_.value_or(0);
    p.copias = copias();
    p.columnaInicio = Hoja->columnaInicio();
    p.filaInicio = Hoja->filaInicio();
    return p;
}

bool ImpresionEtiquetas::hayQueImprimir() {
    if (!formato_ || !Global().Conexion)
        return false;
    // Free text and formats without a table need no marked record. Otherwise the message says
    // whether no file row is marked, the file has not been chosen yet, or no breeder is marked.
    if (modo_ != ModoTextoLibre && !formato_->sinTabla() && !Lista->modelo()->algunaMarcada()) {
        informar(hoja_
                     ? QString::fromUtf8("No hay ninguna fila del fichero marcada en «Selectivo».")
                 : FormatoHoja::EsDeHoja(*formato_)
                     ? QString::fromUtf8("Este formato toma sus datos de un fichero («%1»): "
                                         "elíjalo con «Datos de un fichero…».")
                           .arg(FormatoHoja::Fichero(*formato_))
                     : QString::fromUtf8("No hay ningún criador marcado en «Selectivo»."));
        return false;
    }
    if (modo_ != ModoTextoLibre) {
        // The numberings are checked here so that errors are shown; the result is thrown away, and
        // pedido reads them again.
        QMap<int, Numeracion> n;
        if (!leerNumeraciones(&n, true))
            return false;
    }
    return true;
}

std::unique_ptr<TrabajoEtiquetas> ImpresionEtiquetas::prepararTrabajo(const QString& procedimiento,
                                                                      const QString& seguir) {
    if (!hayQueImprimir())
        return nullptr;
    const PedidoEtiquetas p = pedido();
    std::unique_ptr<TrabajoEtiquetas> t;
    Paso(Modulo, procedimiento, [&] {
        // When this step does not complete, t stays null and nothing is printed.
        t = std::make_unique<TrabajoEtiquetas>(*Global().Conexion, CarpetaImagenesPrograma(), p);
    });
    if (!t)
        return nullptr;
    // Marked breeders who are no longer in the table are only reported; the run goes on without
    // them.
    if (!t->ausentes().isEmpty())
        informar(QString::fromUtf8("Ya no están en la tabla de criadores y no se imprimen:\n") +
                     t->ausentes().join(QLatin1Char('\n')),
                 Mensajes::Icono::Exclamacion);
    // A non-empty text from vacia means there is nothing to print: it is shown and the run stops.
    if (const QString vacia = t->vacia(); !vacia.isEmpty()) {
        informar(vacia, Mensajes::Icono::Exclamacion);
        return nullptr;
    }
    // What does not come out as asked is said once, before anything is printed.
    const QStringList avisos = t->avisos();
    // The warnings are joined with blank lines between them; any answer other than the first
    // button, seguir, cancels.
    if (!avisos.isEmpty() && Mensajes::actual().elegir(avisos.join(QStringLiteral("\n\n")), Titulo,
                                                       Mensajes::Icono::Exclamacion,
                                                       {seguir, QStringLiteral("Cancelar")}) != 0)
        return nullptr;
    t->ponerContornos(Contornos->isChecked());
    // The PDF calibration for the current printer's name, read each time a job is prepared.
    t->ponerCalibracionPdf(CalibracionImpresora::leer(impresora_->printerName()).para(true));
    // The printer's page size is the paper that a format without its own paper prints on.
    t->ponerPapelSinFormato(impresora_->pageLayout().pageSize());
    return t;
}

ResultadoTirada
ImpresionEtiquetas::conProgreso(int paginas, const QString& texto,
                                const std::function<ResultadoTirada(const ProgresoTirada&)>& f) {
    // A single page, or none, runs with an empty callback and no progress dialog.
    if (paginas <= 1)
        return f({});
    QProgressDialog progreso(texto, QStringLiteral("Cancelar"), 0, paginas, this);
    progreso.setWindowTitle(Titulo);
    progreso.setWindowModality(Qt::WindowModal);
    // The dialog does not appear for runs that finish within 300 ms.
    progreso.setMinimumDuration(300);
    return f([&](int pagina, int total) {
        progreso.setMaximum(total);
        progreso.setValue(pagina);
        // Pages count from 0: page 0 of 5 shows as "Página 1 de 5", and the number never passes
        // the total.
        progreso.setLabelText(QString::fromUtf8("%1\nPágina %2 de %3")
                                  .arg(texto)
                                  .arg(std::min(pagina + 1, total))
                                  .arg(total));
        // processEvents lets Cancel be pressed during the run; a false return asks the run to
        // stop.
        QCoreApplication::processEvents();
        return !progreso.wasCanceled();
    });
}

void ImpresionEtiquetas::despuesDeTirada(const TrabajoEtiquetas& t, const ResultadoTirada& r,
                                         const QString& procedimiento) {
    // Bar codes that cannot be encoded were told before the run.
    if (!r.error.isEmpty())
        InformeError(NumError::PermisoDenegado, r.error, Modulo, procedimiento);
    // Only a good run records the next free label and the next number for this format, so
    // "Continuar hoja" and the numbering pick up after it.
    if (r.bien()) {
        // pedido is read again only for the start column and row of this run.
        const PedidoEtiquetas p = pedido();
        ModeloImpresion::AnotarHoja(t.formato().Codigo, ModeloImpresion::SiguienteEtiqueta(
                                                            t.formato(), p.columnaInicio,
                                                            p.filaInicio, t.tirada().etiquetas()));
        ContinuarHoja->setEnabled(true);
        ModeloImpresion::AnotarNumeracion(t.formato().Codigo, t.siguienteNumero());
        // A carried-over numbering is used once; the next run starts from the typed values unless
        // "Continuar hoja" is pressed again.
        seguirNumero_.reset();
    }
}

bool ImpresionEtiquetas::leerNumeraciones(QMap<int, Numeracion>* numeraciones, bool avisar) const {
    QMap<QString, Numeracion> porNombre;
    for (int i = 0; i < numValores_; ++i) {
        // Rows with an empty step are not numbered. A variable already seen keeps its first
        // numbering, so every row of the same variable shares it; names are compared trimmed and
        // in lower case.
        const QString paso = ValorCampo->TextMatrix(i, 2).trimmed();
        const QString nombre = ValorCampo->TextMatrix(i, 0).trimmed().toLower();
        if (paso.isEmpty() || porNombre.contains(nombre))
            continue;
        bool ok = false;
        // A step that is not a whole number is passed as 0, and Numeracion::crear gives the reason
        // when it refuses.
        const qint64 n = paso.toLongLong(&ok);
        QString motivo;
        const std::optional<Numeracion> num =
            Numeracion::crear(ValorCampo->TextMatrix(i, 1), ok ? n : 0, &motivo);
        if (!num) {
            if (avisar)
                Mensajes::actual().mostrar(
                    QString::fromUtf8("La variable «%1» no se puede numerar. %2")
                        .arg(ValorCampo->TextMatrix(i, 0).trimmed(), motivo),
                    Titulo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
            // One numbering that cannot be made fails them all, and nothing is inserted into
            // numeraciones.
            return false;
        }
        porNombre.insert(nombre, *num);
    }
    // Each row whose variable has a numbering gets it, keyed by row index, the way pedido indexes
    // p.variables.
    for (int i = 0; i < numValores_; ++i) {
        const auto it = porNombre.constFind(ValorCampo->TextMatrix(i, 0).trimmed().toLower());
        if (it != porNombre.constEnd())
            numeraciones->insert(i, *it);
    }
    return true;
}

void ImpresionEtiquetas::Impresora_Click() {
    // The key is read from the grid's current row, and the header is read again from the database.
    const QString clave = Formatos->TextMatrix(Formatos->Row(), ColumnaClave);
    std::optional<FormatoEtiqueta> f;
    // A format that cannot be read is said so: the button does not just do nothing.
    Paso(Modulo, QStringLiteral("Impresora_Click"), [&] {
        if (Global().Conexion)
            f = AlmacenEtiquetas(*Global().Conexion).leerCabecera(clave);
    });
    if (!f)
        return;
    // With no printer installed, the user is pointed to PDF instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        informar(QString::fromUtf8("No hay ninguna impresora instalada. Use «PDF…» para guardar "
                                   "las etiquetas en un fichero."),
                 Mensajes::Icono::Exclamacion);
        return;
    }
    // Nothing marked is said before the printer is asked for.
    if (!hayQueImprimir())
        return;
    DialogoImpresora();
    // DialogoImpresora reports a cancel through the global DialogoCancelado flag.
    if (Global().DialogoCancelado == QLatin1String("SI"))
        return;
    const QString proc = modo_ == ModoTextoLibre ? QStringLiteral("ImprimeEtiquetasTextoLibre")
                                                 : QStringLiteral("ImprimeEtiquetasLimites");
    std::unique_ptr<TrabajoEtiquetas> t = prepararTrabajo(proc, BotonImprimirIgualmente);
    if (!t)
        return;
    // The paper of the format, the orientation the dialog chose.
    const QPageLayout::Orientation orientacion = impresora_->pageLayout().orientation();
    TrabajoEtiquetas::PrepararImpresora(*impresora_, t->formato());
    impresora_->setPageOrientation(orientacion);
    impresora_->setDocName(QStringLiteral("Etiquetas %1").arg(t->formato().Codigo));
    const ResultadoTirada r =
        conProgreso(t->paginas(), QStringLiteral("Imprimiendo etiquetas…"),
                    [&](const ProgresoTirada& pr) { return t->imprimir(*impresora_, pr); });
    despuesDeTirada(*t, r, QStringLiteral("ImprimeEtiquetas"));
}

void ImpresionEtiquetas::VistaPrevia_Click() {
    std::unique_ptr<TrabajoEtiquetas> t =
        prepararTrabajo(QStringLiteral("ImprimeEtiquetas"), QString::fromUtf8("Ver igualmente"));
    if (!t)
        return;
    // The sheet as the printer will take it: the format's paper in the chosen orientation. Every
    // page can be seen; each is painted only when it comes into view.
    const QSizeF pagina = QPageLayout(TrabajoEtiquetas::PapelFormato(t->formato())
                                          .value_or(impresora_->pageLayout().pageSize()),
                                      impresora_->pageLayout().orientation(), QMarginsF())
                              .fullRect(QPageLayout::Millimeter)
                              .size();
    const TiradaEtiquetas& tirada = t->tirada();
    // The tirada is captured by reference; t lives until this function returns, and the default
    // vistaPrevia returns only when the preview is closed.
    mostrarVistaPrevia(t->paginas(), pagina,
                       [&tirada](QPainter& p, int i) { tirada.dibujarPagina(p, i); });
}

void ImpresionEtiquetas::Pdf_Click() {
    // Nothing marked is said before a file name is asked for.
    if (!hayQueImprimir())
        return;
    // formato_ is set here, because hayQueImprimir is true only with a format; the proposed name
    // is the code plus ".pdf", in the program's folder.
    const ResultadoDialogo d =
        DialogoGuardar(QStringLiteral("Guardar etiquetas en PDF"), QStringLiteral("Archivo Pdf"),
                       formato_->Codigo + QStringLiteral(".pdf"), Global().RutaPrograma);
    // Cancel, an empty name or a refused overwrite ends here, before any job is built.
    if (Global().DialogoCancelado == QLatin1String("SI") || d.archivo.isEmpty() ||
        !ReemplazarSiExiste(d.archivo, QStringLiteral("Guardar etiquetas en PDF")))
        return;
    std::unique_ptr<TrabajoEtiquetas> t =
        prepararTrabajo(QStringLiteral("ImprimeEtiquetas"), BotonImprimirIgualmente);
    if (!t)
        return;
    const ResultadoTirada r =
        conProgreso(t->paginas(), QStringLiteral("Guardando etiquetas en PDF…"),
                    [&](const ProgresoTirada& pr) { return t->escribirPdf(d.archivo, pr); });
    despuesDeTirada(*t, r, QStringLiteral("ImprimeEtiquetas"));
    // The PDF is opened only after a good run; if it cannot be opened, the message gives the path,
    // since the file is already written.
    if (r.bien()) {
        // The file is written whatever happens next: a missing PDF viewer is said plainly.
        try {
            AbrirEnLector(d.archivo);
        } catch (const ErrorQVR& e) {
            informar(QString::fromUtf8("Las etiquetas se han guardado en «%1».\n\nNo se pueden "
                                       "abrir ahora: %2")
                         .arg(QDir::toNativeSeparators(d.archivo), e.descripcion),
                     Mensajes::Icono::Exclamacion);
        }
    }
}

void ImpresionEtiquetas::Calibrar_Click() {
    const QString nombre = impresora_->printerName();
    // Without a printer name, or with none installed, there is nothing to calibrate.
    if (nombre.isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        informar(QString::fromUtf8("No hay ninguna impresora que calibrar. Instale la impresora "
                                   "en la configuración de impresoras del sistema y vuelva a "
                                   "abrir esta ventana."),
                 Mensajes::Icono::Exclamacion);
        return;
    }
    CalibrarImpresora d(nombre, this);
    d.imprimirPagina = [this] {
        // The page is printed without any calibration, on the format's paper (A4 without one).
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setPrinterName(impresora_->printerName());
        if (formato_)
            TrabajoEtiquetas::PrepararImpresora(impresora, *formato_);
        else {
            impresora.setFullPage(true);
            impresora.setPageSize(QPageSize(QPageSize::A4));
        }
        impresora.setDocName(QString::fromUtf8("Calibración"));
        QPainter p;
        if (!p.begin(&impresora)) {
            InformeError(
                NumError::PermisoDenegado,
                QString::fromUtf8("No se puede imprimir en «%1»").arg(impresora.printerName()),
                Modulo, QStringLiteral("Calibrar"));
            return;
        }
        // The painter is set to millimetres before the page is drawn at its full size in mm.
        PintorEnMilimetros(p);
        DibujarPaginaCalibracion(p,
                                 impresora.pageLayout().fullRect(QPageLayout::Millimeter).size());
    };
    d.exec();
}

void ImpresionEtiquetas::ContinuarHoja_Click() {
    if (!formato_)
        return;
    // The recorded next label, if any, is marked on the sheet, and the numbering resumes where the
    // last run ended.
    if (const auto h = ModeloImpresion::HojaEmpezada(formato_->Codigo))
        Hoja->marcar(h->first, h->second);
    // The numbered variables go on from the last label printed.
    seguirNumero_ = ModeloImpresion::NumeracionEmpezada(formato_->Codigo);
}

bool ImpresionEtiquetas::eventFilter(QObject* o, QEvent* e) {
    // A number of labels of 0 becomes 1 when the box is left.
    if (o == NumEtiquetas && e->type() == QEvent::FocusOut && NumEtiquetas->Value() < 1)
        NumEtiquetas->setValue(1);
    // Focus on the tab bar enters the current tab again; for Variables, that moves the focus into
    // the grid.
    if (o == Tipo->tabBar() && e->type() == QEvent::FocusIn)
        entrarEnPestana(Tipo->currentIndex());
    if (o == ValorCampo->vista() && e->type() == QEvent::FocusIn) {
        if (ValorCampo->Col() < 1)
            ValorCampo->setCol(1);
        // Editing starts once the focus change has finished, through a zero timer.
        QTimer::singleShot(0, this, [this] { empezarEdicion(); });
    }
    return QDialog::eventFilter(o, e);
}

void ImpresionEtiquetas::keyPressEvent(QKeyEvent* e) {
    // Enter belongs to the lists and the values grid, not to a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    if (e->key() == Qt::Key_Escape) {
        // Escape closes with accept, as Fin does.
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ImpresionEtiquetas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only on the first show: at least 980 x 700, centred, with the focus on the formats.
    if (!centrado_) {
        centrado_ = true;
        resize(std::max(width(), 980), std::max(height(), 700));
        CentrarFormulario(this);
        Formatos->setFocus();
    }
}
