/*
 * Builds and runs the properties dialog of a label object. The four panels (line, box, text-like
 * objects, picture) are built once, and ponerObjeto shows the one matching the object's type and
 * fills it from a PosicionObjeto. AplicarCambios reads that panel back into a copy of the object
 * and refuses out-of-range values with a message, which keeps the dialog open. Only when every
 * check passes does it store the copy and emit aplicado; Aceptar applies and then closes, Aplicar
 * only applies. Number boxes go through ponerNumero and leerNumero, which pair each shown text
 * with its exact value, so an untouched box returns the unrounded number. Link lists take the
 * names gathered by AddCampoVincular, so those calls must come before ponerObjeto.
 */
#include "labels/ventanas/propiedadesetiqueta.h"

#include "basedatos/colacionespanola.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "errorqvr.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/modelodiseno.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "shell/accesibles.h"
#include "shell/ayudasformulario.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estilosfuente.h"
#include "text/textkora.h"

#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Module name handed to Paso when the picture folder is prepared in ponerObjeto.
const QString Modulo = QStringLiteral("PropiedadesEtiqueta");
// Compared with the key code NumKora's KeyDown hands to the Zoom handler.
constexpr int TeclaEnter = 13;
// Size of the picture preview box. Loaded pictures are read for it, and Ajustada fits them inside
// it.
const QSize TamanoVistaImagen(220, 150);

// A function-local static, so CambiarSelectorFuente can swap the font chooser for every dialog at
// once. The default runs a modal QFontDialog and gives std::nullopt when it is not accepted.
PropiedadesEtiqueta::SelectorFuente& selectorFuente() {
    static PropiedadesEtiqueta::SelectorFuente s =
        [](const QFont& inicial, const QColor& color,
           QWidget* padre) -> std::optional<std::pair<QFont, QColor>> {
        // The dialog starts on the current sample font, so an unchanged choice gives back the same
        // font.
        QFontDialog dialogo(inicial, padre);
        dialogo.setWindowTitle(QStringLiteral("Propiedades del texto"));
        EstilosFuenteEnEspanol(dialogo);
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        // Qt's dialog has no colour: the sample keeps its own.
        return std::make_pair(dialogo.selectedFont(), color);
    };
    return s;
}

// A number box with `enteros` integer digits and `decimales` decimals. The width limits keep the
// boxes of a grid row alike.
NumKora* Numero(QWidget* padre, int enteros, int decimales = 2) {
    auto* n = new NumKora(padre);
    n->setNumEnteros(enteros);
    n->setNumDecimales(decimales);
    n->setMinimumWidth(84);
    n->setMaximumWidth(110);
    return n;
}

// A combo box filled with the given entries; an empty list leaves it empty, to be filled later
// (links, bar-code levels).
QComboBox* ListaDesplegable(QWidget* padre, const QStringList& entradas = {}) {
    auto* c = new QComboBox(padre);
    c->addItems(entradas);
    return c;
}

// The entries "1" to "10". An object's pen width w sits at index w-1, and AplicarCambios reads it
// back with currentText().toInt().
QStringList Gruesos() {
    QStringList r;
    for (int i = 1; i <= 10; ++i)
        r << QString::number(i);
    return r;
}

// Pen styles: the index of an entry is what is stored as estiloPluma, so ponerObjeto clamps the
// stored value to 0..4, the five entries here.
const QStringList Estilos{QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                          QStringLiteral("Dash-Dot"), QStringLiteral("Dash-Dot-Dot")};

// The minimum width is the caption's width plus 24 px of margin, so a longer caption gives a wider
// button; the height is at least 28.
BotonKora* Boton(QWidget* padre, const QString& caption, const QString& nombre) {
    auto* b = new BotonKora(padre);
    b->setObjectName(nombre);
    b->setCaption(caption);
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(caption) + 24, 28);
    return b;
}

// A pair of captioned number boxes on one grid row.
void Fila(QGridLayout* g, int fila, const QString& r1, QWidget* c1, const QString& r2 = {},
          QWidget* c2 = nullptr) {
    // Columns 0 and 1 hold the first caption and box. Columns 2 and 3 are used only when a second
    // box is given, as for the single "Zoom" row.
    g->addWidget(new QLabel(r1), fila, 0);
    g->addWidget(c1, fila, 1);
    if (c2) {
        g->addWidget(new QLabel(r2), fila, 2);
        g->addWidget(c2, fila, 3);
    }
}

// A preview fills its box, keeping the picture's proportions.
QPixmap Ajustada(const QImage& img, QSize caja) {
    // Leaves 2 px on each side for the frame. Example: a 1000x500 picture in the 220x150 box is
    // scaled to fit 216x146, giving 216x108.
    return QPixmap::fromImage(
        img.scaled(caja - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Brings a stored number into the range of a combo box's indexes, so a damaged or out-of-range
// value selects the nearest entry, never none.
int Indice(int valor, int desde, int hasta) {
    return std::clamp(valor, desde, hasta);
}

} // namespace

// --- Bar-code preview --------------------------------------------------------------------------

VistaCodigoBarras::VistaCodigoBarras(QWidget* padre) : QWidget(padre) {
    // Big enough that a bar code at its fitted scale is still readable in the preview.
    setMinimumSize(240, 90);
}

// Sets every property of the bar code, then repaints. The stored size changes only when both sides
// are positive, so a zero width or height typed in keeps the last good proportions.
void VistaCodigoBarras::poner(int formato, const QString& contenido, int alineacion,
                              QSizeF tamanoMm, int nivel, bool textoDebajo) {
    barras_.setStyle(formato);
    barras_.setNivel(nivel);
    barras_.setTextoDebajo(textoDebajo);
    barras_.setCaption(contenido);
    barras_.setAlignment(alineacion);
    if (tamanoMm.width() > 0 && tamanoMm.height() > 0)
        tamano_ = tamanoMm;
    update();
}

// Fits the bar code's proportions into the widget less 6 px per side, centred. Example: a 252x102
// widget gives a 240x90 area; 50x20 mm scales to 225x90, drawn from x = 13.5.
void VistaCodigoBarras::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF zona = QRectF(rect()).adjusted(6, 6, -6, -6);
    const QSizeF s = tamano_.scaled(zona.size(), Qt::KeepAspectRatio);
    const QRectF r(zona.center() - QPointF(s.width() / 2, s.height() / 2), s);
    barras_.dibujar(p, r);
}

// --- The dialog -------------------------------------------------------------------------------

PropiedadesEtiqueta::SelectorFuente PropiedadesEtiqueta::CambiarSelectorFuente(SelectorFuente n) {
    // Returns the chooser in use, so the caller can put it back after its own has done its work.
    SelectorFuente antes = selectorFuente();
    selectorFuente() = std::move(n);
    return antes;
}

// Builds all four panels hidden. Only the one matching the object is shown by ponerObjeto, and the
// fixed-size layout makes the dialog take that panel's size.
PropiedadesEtiqueta::PropiedadesEtiqueta(const QString& carpetaImagenes, QWidget* parent)
    : QDialog(parent), carpeta_(carpetaImagenes) {
    setObjectName(QStringLiteral("PropiedadesEtiqueta"));
    setWindowTitle(QStringLiteral("Propiedades"));
    setModal(true);
    auto* principal = new QVBoxLayout(this);
    // The dialog's size follows its layout, so hiding one panel and showing another shrinks or
    // grows the window.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    crearPanelLinea();
    crearPanelCuadro();
    crearPanelTexto();
    crearPanelGrafico();
    for (QGroupBox* p : {PanelLinea, PanelCuadro, PanelTexto, PanelGrafico}) {
        principal->addWidget(p);
        p->hide();
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Aplicar = Boton(this, QStringLiteral("A&plicar"), QStringLiteral("Aplicar"));
    Aceptar = Boton(this, QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    Cancelar = Boton(this, QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    for (BotonKora* b : {Aplicar, Aceptar, Cancelar})
        botones->addWidget(b);
    principal->addLayout(botones);
    connect(Aplicar, &BotonKora::Click, this, [this] { AplicarCambios(); });
    // Closes only when the apply succeeded; a refused value leaves the dialog open with the
    // message shown.
    connect(Aceptar, &BotonKora::Click, this, [this] {
        if (AplicarCambios())
            accept();
    });
    connect(Cancelar, &BotonKora::Click, this, &QDialog::reject);
    // Runs after every panel exists, so each combo box of the dialog (links, pen settings,
    // alignment, bar-code format and level) gets the Enter filter.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->installEventFilter(this);
    SeleccionarTodoConCtrlA(Contenido);
    // The text panel is shown until ponerObjeto picks the panel for the object it is given.
    PanelTexto->show();
    CompanerosEnRejillas(this);
}

// Enter without modifiers in a combo box acts as a click on Aceptar, and the key is consumed.
// Without the filter the combo box would take Enter itself and the dialog would not close.
bool PropiedadesEtiqueta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (qobject_cast<QComboBox*>(o) && k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Aceptar->DoClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

PropiedadesEtiqueta::~PropiedadesEtiqueta() = default;

// The line's second point lives in ancho and alto as X2 and Y2, so AplicarCambios checks them as
// positions, not as sizes.
void PropiedadesEtiqueta::crearPanelLinea() {
    PanelLinea = new QGroupBox(QStringLiteral("Linea "), this);
    auto* v = new QVBoxLayout(PanelLinea);
    auto* coord = new QGroupBox(QStringLiteral("Coordenadas:"), PanelLinea);
    auto* g = new QGridLayout(coord);
    LineaX = Numero(coord, 5);
    LineaY = Numero(coord, 5);
    LineaX2 = Numero(coord, 5);
    LineaY2 = Numero(coord, 5);
    Fila(g, 0, QStringLiteral("X"), LineaX, QStringLiteral("Y"), LineaY);
    Fila(g, 1, QStringLiteral("X2"), LineaX2, QStringLiteral("Y2"), LineaY2);
    v->addWidget(coord);
    auto* ajustes = new QGroupBox(QString::fromUtf8("Ajustes de impresión:"), PanelLinea);
    auto* f = new QFormLayout(ajustes);
    LineaGrueso = ListaDesplegable(ajustes, Gruesos());
    LineaEstilo = ListaDesplegable(ajustes, Estilos);
    LineaVincular = ListaDesplegable(ajustes);
    f->addRow(QStringLiteral("Grueso:"), LineaGrueso);
    f->addRow(QString::fromUtf8("Estilo Línea:"), LineaEstilo);
    f->addRow(QStringLiteral("Vincular a:"), LineaVincular);
    v->addWidget(ajustes);
}

void PropiedadesEtiqueta::crearPanelCuadro() {
    PanelCuadro = new QGroupBox(QStringLiteral("Cuadro "), this);
    auto* v = new QVBoxLayout(PanelCuadro);
    auto* coord = new QGroupBox(QStringLiteral("Coordenadas:"), PanelCuadro);
    auto* g = new QGridLayout(coord);
    CuadroX = Numero(coord, 5);
    CuadroY = Numero(coord, 5);
    CuadroAncho = Numero(coord, 5);
    CuadroAlto = Numero(coord, 5);
    Fila(g, 0, QStringLiteral("X"), CuadroX, QStringLiteral("Y"), CuadroY);
    Fila(g, 1, QStringLiteral("Ancho:"), CuadroAncho, QStringLiteral("Alto:"), CuadroAlto);
    v->addWidget(coord);
    auto* ajustes = new QGroupBox(QString::fromUtf8("Ajustes de impresión:"), PanelCuadro);
    auto* f = new QFormLayout(ajustes);
    CuadroGrueso = ListaDesplegable(ajustes, Gruesos());
    CuadroEstilo = ListaDesplegable(ajustes, Estilos);
    CuadroFormato =
        ListaDesplegable(ajustes, {QString::fromUtf8("Rectángulo"), QStringLiteral("Cuadrado"),
                                   QStringLiteral("Elipse"), QStringLiteral("Circulo")});
    CuadroVincular = ListaDesplegable(ajustes);
    f->addRow(QString::fromUtf8("Grueso línea:"), CuadroGrueso);
    f->addRow(QStringLiteral("Estilo borde:"), CuadroEstilo);
    f->addRow(QStringLiteral("Formato:"), CuadroFormato);
    f->addRow(QStringLiteral("Vincular a:"), CuadroVincular);
    v->addWidget(ajustes);
}

// One panel serves fixed texts, variables, fields and bar codes; ponerObjeto retitles it and shows
// or hides its rows per type.
void PropiedadesEtiqueta::crearPanelTexto() {
    PanelTexto = new QGroupBox(QStringLiteral("Texto "), this);
    auto* v = new QVBoxLayout(PanelTexto);
    auto* contenido = new QHBoxLayout;
    RotuloContenido = new QLabel(QStringLiteral("Texto:"), PanelTexto);
    // Wide enough for the longest caption ("Variable:"), so the box does not shift as the caption
    // changes between "Texto:", "Variable:" and "Campo:".
    RotuloContenido->setMinimumWidth(
        RotuloContenido->fontMetrics().horizontalAdvance(QStringLiteral("Variable:")) + 4);
    Contenido = new TextKora(PanelTexto);
    Contenido->setObjectName(QStringLiteral("Contenido"));
    Contenido->setMaxLengthAutoAjuste(false);
    Contenido->setMinimumWidth(330);
    contenido->addWidget(RotuloContenido);
    contenido->addWidget(Contenido, 1);
    v->addLayout(contenido);

    auto* g = new QGridLayout;
    TextoX = Numero(PanelTexto, 5);
    TextoY = Numero(PanelTexto, 5);
    TextoAncho = Numero(PanelTexto, 5);
    TextoAlto = Numero(PanelTexto, 5);
    Fila(g, 0, QStringLiteral("X"), TextoX, QStringLiteral("Y"), TextoY);
    Fila(g, 1, QStringLiteral("Ancho"), TextoAncho, QStringLiteral("Alto"), TextoAlto);
    g->setColumnStretch(4, 1);
    v->addLayout(g);

    auto* ajustes = new QGroupBox(QString::fromUtf8("Ajustes de impresión:"), PanelTexto);
    // Rows of this form are addressed by number elsewhere: 0 is the link and 3 is Multilinea.
    // Moving a row changes which one vinculoVisible and ponerObjeto hide.
    ajustesTexto_ = new QFormLayout(ajustes);
    TextoVincular = ListaDesplegable(ajustes);
    Alineacion = ListaDesplegable(ajustes, {QStringLiteral("Izquierda"), QStringLiteral("Derecha"),
                                            QStringLiteral("Centro")});
    BotonFuente =
        Boton(ajustes, QStringLiteral("Propiedades del texto..."), QStringLiteral("BotonFuente"));
    Ejemplo = new QLabel(QStringLiteral("Ejemplo"), ajustes);
    Ejemplo->setObjectName(QStringLiteral("Ejemplo"));
    Ejemplo->setFrameShape(QFrame::StyledPanel);
    Ejemplo->setAlignment(Qt::AlignCenter);
    Ejemplo->setFixedSize(200, 56);
    BotonFuente->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    BotonFuente->setFixedHeight(28);
    auto* fuente = new QHBoxLayout;
    fuente->addWidget(BotonFuente, 0, Qt::AlignVCenter);
    fuente->addWidget(Ejemplo, 1);
    Multilinea = new CheckKORA(ajustes);
    Multilinea->setCaption(QStringLiteral("Multilinea"));
    Multilinea->setMinimumSize(
        Multilinea->fontMetrics().horizontalAdvance(QStringLiteral("Multilinea")) + 32, 24);
    ajustesTexto_->addRow(QStringLiteral("Vincular a:"), TextoVincular);
    ajustesTexto_->addRow(QString::fromUtf8("Alineación:"), Alineacion);
    ajustesTexto_->addRow(fuente);
    Multilinea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ajustesTexto_->addRow(Multilinea);
    v->addWidget(ajustes);

    MarcoBarras = new QGroupBox(QString::fromUtf8("Código de barras:"), PanelTexto);
    auto* fb = new QVBoxLayout(MarcoBarras);
    auto* formato = new QFormLayout;
    // Each entry carries its format number: the list follows the table of formats.
    FormatoBarras = ListaDesplegable(MarcoBarras);
    for (int numero : CodigoBarras::formatos())
        FormatoBarras->addItem(CodigoBarras::nombreFormato(numero), numero);
    formato->addRow(QStringLiteral("Formato:"), FormatoBarras);
    NivelBarras = ListaDesplegable(MarcoBarras);
    formato->addRow(QString::fromUtf8("Corrección de errores:"), NivelBarras);
    TextoBajoBarras = new CheckKORA(MarcoBarras);
    TextoBajoBarras->setCaption(QStringLiteral("Texto debajo del código"));
    TextoBajoBarras->setMinimumSize(TextoBajoBarras->fontMetrics().horizontalAdvance(
                                        QStringLiteral("Texto debajo del código")) +
                                        32,
                                    24);
    formato->addRow(TextoBajoBarras);
    // Kept so ponerNivelesBarras can hide the level and "text below" rows of this form.
    formatoBarras_ = formato;
    fb->addLayout(formato);
    VistaBarras = new VistaCodigoBarras(MarcoBarras);
    fb->addWidget(VistaBarras);
    NotaBarras = new QLabel(
        QString::fromUtf8("La vista muestra un ejemplo: al imprimir se codifica su valor."),
        MarcoBarras);
    fb->addWidget(NotaBarras);
    v->addWidget(MarcoBarras);

    // Only a field's size can be typed, and only while it is multi-line. For other types the click
    // leaves both boxes as ponerObjeto set them.
    connect(Multilinea, &CheckKORA::Click, this, [this] {
        if (objeto_.tipo == ObjCampo) {
            TextoAncho->setEnabled(Multilinea->Value());
            TextoAlto->setEnabled(Multilinea->Value());
        }
    });
    connect(BotonFuente, &BotonKora::Click, this, &PropiedadesEtiqueta::ElegirFuente);
    connect(Contenido, &TextKora::Change, this, &PropiedadesEtiqueta::actualizarVistaBarras);
    // A new format has its own levels: the list is rebuilt, keeping the object's stored level
    // where it fits, before the preview is redrawn.
    connect(FormatoBarras, &QComboBox::currentIndexChanged, this, [this] {
        ponerNivelesBarras(objeto_.nivelBarras);
        actualizarVistaBarras();
    });
    connect(NivelBarras, &QComboBox::currentIndexChanged, this,
            &PropiedadesEtiqueta::actualizarVistaBarras);
    connect(TextoBajoBarras, &CheckKORA::Click, this, &PropiedadesEtiqueta::actualizarVistaBarras);
    connect(Alineacion, &QComboBox::currentIndexChanged, this,
            &PropiedadesEtiqueta::actualizarVistaBarras);
    connect(TextoAncho, &NumKora::Change, this, &PropiedadesEtiqueta::actualizarVistaBarras);
    connect(TextoAlto, &NumKora::Change, this, &PropiedadesEtiqueta::actualizarVistaBarras);
}

// Picture panel: position, size and zoom on the left; the folder note, the folder's file list and
// the preview on the right. NombreImagen stays hidden and only carries the chosen file name.
void PropiedadesEtiqueta::crearPanelGrafico() {
    PanelGrafico = new QGroupBox(QString::fromUtf8("Gráfico "), this);
    auto* h = new QHBoxLayout(PanelGrafico);
    auto* izquierda = new QVBoxLayout;
    auto* coord = new QGroupBox(QStringLiteral("Coordenadas:"), PanelGrafico);
    auto* gc = new QGridLayout(coord);
    ImagenX = Numero(coord, 5);
    ImagenY = Numero(coord, 5);
    Fila(gc, 0, QStringLiteral("X"), ImagenX, QStringLiteral("Y"), ImagenY);
    izquierda->addWidget(coord);
    auto* tamano = new QGroupBox(QString::fromUtf8("Modificar Tamaño:"), PanelGrafico);
    auto* gt = new QGridLayout(tamano);
    Zoom = Numero(tamano, 6);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    ImagenAncho = Numero(tamano, 5);
    ImagenAlto = Numero(tamano, 5);
    Fila(gt, 0, QStringLiteral("Zoom"), Zoom);
    Fila(gt, 1, QStringLiteral("Ancho"), ImagenAncho, QStringLiteral("Alto"), ImagenAlto);
    TamanoOriginal =
        Boton(tamano, QString::fromUtf8("Tamaño Original"), QStringLiteral("TamanoOriginal"));
    gt->addWidget(TamanoOriginal, 2, 0, 1, 4);
    izquierda->addWidget(tamano);
    auto* ajustes = new QGroupBox(QString::fromUtf8("Ajustes de impresión:"), PanelGrafico);
    auto* f = new QFormLayout(ajustes);
    ImagenVincular = ListaDesplegable(ajustes);
    f->addRow(QStringLiteral("Vincular a:"), ImagenVincular);
    izquierda->addWidget(ajustes);
    izquierda->addStretch(1);
    h->addLayout(izquierda);

    auto* derecha = new QVBoxLayout;
    NotaCarpeta = new QLabel(PanelGrafico);
    NotaCarpeta->setWordWrap(true);
    NotaCarpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NotaCarpeta->setFixedWidth(260);
    ListaImagenes = new QListWidget(PanelGrafico);
    ListaImagenes->setFixedWidth(260);
    ListaImagenes->setMinimumHeight(120);
    VistaImagen = new QLabel(PanelGrafico);
    VistaImagen->setObjectName(QStringLiteral("VistaImagen"));
    VistaImagen->setFixedSize(TamanoVistaImagen);
    VistaImagen->setFrameShape(QFrame::StyledPanel);
    VistaImagen->setAlignment(Qt::AlignCenter);
    NombreImagen = new TextKora(PanelGrafico);
    NombreImagen->setMaxLengthAutoAjuste(false);
    NombreImagen->hide();
    derecha->addWidget(NotaCarpeta);
    derecha->addWidget(ListaImagenes, 1);
    derecha->addWidget(VistaImagen, 0, Qt::AlignHCenter);
    h->addLayout(derecha);

    // Enter in "Zoom" applies it and the caret stays there, so a second Enter zooms again.
    connect(Zoom, &NumKora::KeyDown, this, [this](short& tecla, short) {
        // The key is taken by reference: setting it to 0 keeps the box from acting on Enter after
        // the zoom is applied.
        if (tecla == TeclaEnter) {
            AplicarZoom();
            tecla = 0;
        }
    });
    connect(TamanoOriginal, &BotonKora::Click, this, &PropiedadesEtiqueta::PonerTamanoOriginal);
    // Picking a file loads it and resets the size to the picture's own (see ElegirImagen).
    connect(ListaImagenes, &QListWidget::currentTextChanged, this,
            &PropiedadesEtiqueta::ElegirImagen);
}

// Empty names and repeats are ignored, so each link target is offered once, in the order first
// added.
void PropiedadesEtiqueta::AddCampoVincular(const QString& texto) {
    if (!texto.isEmpty() && !vinculos_.contains(texto))
        vinculos_ << texto;
}

// Entry 0 is always SinVincular (no link); vinculoElegido turns it back into an empty name. A
// stable sort by Spanish collation keeps equal-comparing names in the order they were added.
void PropiedadesEtiqueta::llenarVinculos(QComboBox* lista, bool ordenada) {
    QStringList entradas = vinculos_;
    if (ordenada)
        std::stable_sort(entradas.begin(), entradas.end(), [](const QString& a, const QString& b) {
            return ColacionEspanola::comparar(a, b) < 0;
        });
    // A link whose target is not on the canvas now is still offered, so applying other
    // settings does not drop it without the user choosing so.
    if (!objeto_.vincular.isEmpty() && !entradas.contains(objeto_.vincular))
        entradas << objeto_.vincular;
    lista->clear();
    lista->addItem(SinVincular);
    lista->addItems(entradas);
    // findText gives -1 when the name is missing; max(0, i) then selects "no link" instead of no
    // entry.
    const int i = objeto_.vincular.isEmpty() ? 0 : lista->findText(objeto_.vincular);
    lista->setCurrentIndex(std::max(0, i));
}

// Index 0 ("no link") and -1 (empty list) both give an empty name, which is how the object holds
// "no link".
QString PropiedadesEtiqueta::vinculoElegido(const QComboBox* lista) const {
    return lista->currentIndex() <= 0 ? QString() : lista->currentText();
}

// Remembers the text the box shows next to the exact value. If the box shows fewer decimals than
// the value has, leerNumero can still return the exact number while the text stays the same.
void PropiedadesEtiqueta::ponerNumero(NumKora* caja, double valor) {
    caja->setValue(valor);
    numeros_[caja] = {caja->Text(), valor};
}

// Returns the remembered exact value only while the box's text is unchanged; once the user types,
// the box's own value is used. Example: 12.345 put in a 2-decimal box comes back as 12.345 if
// untouched.
double PropiedadesEtiqueta::leerNumero(const NumKora* caja) const {
    const auto it = numeros_.constFind(caja);
    if (it != numeros_.constEnd() && it->first == caja->Text())
        return it->second;
    return caja->Value();
}

// Row 0 of the text settings is the link row, hidden for fields and bar codes read from a field.
bool PropiedadesEtiqueta::vinculoVisible() const {
    return ajustesTexto_->isRowVisible(0);
}

// fuente_ and color_ keep the full font for AplicarCambios; only the copy shown in the sample is
// capped at 28 pt.
void PropiedadesEtiqueta::ponerEjemplo(const QFont& fuente, const QColor& color) {
    fuente_ = fuente;
    color_ = color;
    // The sample shows the font at no more than what its box holds.
    QFont vista = fuente;
    if (vista.pointSizeF() > 28)
        vista.setPointSizeF(28);
    Ejemplo->setFont(vista);
    QPalette pal = Ejemplo->palette();
    pal.setColor(QPalette::WindowText, color);
    Ejemplo->setPalette(pal);
}

// Resets everything left by the previous object (remembered numbers, font choice, natural size,
// Multilinea) before filling the panel for this one.
void PropiedadesEtiqueta::ponerObjeto(const PosicionObjeto& o) {
    objeto_ = o;
    numeros_.clear();
    fuenteCambiada_ = false;
    natural_ = {};
    Multilinea->setValue(false);
    for (QGroupBox* p : {PanelLinea, PanelCuadro, PanelTexto, PanelGrafico})
        p->hide();

    switch (o.tipo) {
    case ObjLinea:
        ponerNumero(LineaX, o.x);
        ponerNumero(LineaY, o.y);
        ponerNumero(LineaX2, o.ancho);
        ponerNumero(LineaY2, o.alto);
        // Pen width w selects index w-1 after clamping to 1..10. Example: a stored 0 selects "1",
        // and 15 selects "10".
        LineaGrueso->setCurrentIndex(Indice(o.anchoPluma, 1, 10) - 1);
        LineaEstilo->setCurrentIndex(Indice(o.estiloPluma, 0, 4));
        llenarVinculos(LineaVincular, true);
        PanelLinea->show();
        break;
    case ObjCuadro:
        ponerNumero(CuadroX, o.x);
        ponerNumero(CuadroY, o.y);
        ponerNumero(CuadroAncho, o.ancho);
        ponerNumero(CuadroAlto, o.alto);
        CuadroGrueso->setCurrentIndex(Indice(o.anchoPluma, 1, 10) - 1);
        CuadroEstilo->setCurrentIndex(Indice(o.estiloPluma, 0, 4));
        CuadroFormato->setCurrentIndex(Indice(o.forma, 0, 3));
        llenarVinculos(CuadroVincular, true);
        PanelCuadro->show();
        break;
    case ObjImagen: {
        NotaCarpeta->setText(QString::fromUtf8("Las imágenes deben de situarse en la carpeta: ") +
                             QLatin1Char('\n') + QDir::toNativeSeparators(carpeta_));
        // The name is set before the list is filled, so ElegirImagen, which ignores the name
        // already chosen, cannot treat the object's own picture as a new pick.
        NombreImagen->setText(o.nombre);
        Paso(Modulo, QStringLiteral("Form_Load"), [this] {
            if (!CrearCarpetaImagenes(carpeta_))
                throw ErrorQVR(76, QStringLiteral("No se puede crear la carpeta ") + carpeta_);
        });
        {
            // Signals are blocked while the list is filled and the object's file selected.
            // Otherwise ElegirImagen would run and reset the stored size to the picture's original
            // size.
            const QSignalBlocker b(ListaImagenes);
            ListaImagenes->clear();
            ListaImagenes->addItems(ImagenesDeCarpeta(carpeta_));
            // First an exact, case-sensitive match of the trimmed name, then one ignoring case.
            // Example: a stored "Logo.PNG" finds "logo.png" in the folder on the second search.
            // With no match there is no current item.
            auto iguales = ListaImagenes->findItems(o.nombre.trimmed(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (iguales.isEmpty())
                iguales = ListaImagenes->findItems(o.nombre.trimmed(), Qt::MatchFixedString);
            ListaImagenes->setCurrentItem(iguales.isEmpty() ? nullptr : iguales.first());
        }
        ponerNumero(ImagenX, o.x);
        ponerNumero(ImagenY, o.y);
        // Zoom always starts at 100 for each object, as a percentage of the size shown.
        ponerNumero(Zoom, 100);
        ponerNumero(ImagenAncho, o.ancho);
        ponerNumero(ImagenAlto, o.alto);
        cargarImagen(o.nombre);
        llenarVinculos(ImagenVincular, false);
        PanelGrafico->show();
        break;
    }
    default: { // fields, fixed texts, variables and bar codes
        ponerNumero(TextoX, o.x);
        ponerNumero(TextoY, o.y);
        ponerNumero(TextoAncho, o.ancho);
        ponerNumero(TextoAlto, o.alto);
        llenarVinculos(TextoVincular, true);
        Alineacion->setCurrentIndex(Indice(o.alineacion, 0, 2));
        QFont f(o.fuente);
        // The stored size is used only when it is positive and finite; otherwise the font keeps
        // the size it was built with.
        if (o.tamano > 0 && std::isfinite(o.tamano))
            f.setPointSizeF(o.tamano);
        f.setBold(o.negrita);
        f.setItalic(o.cursiva);
        f.setUnderline(o.subrayada);
        f.setStrikeOut(o.tachada);
        ponerEjemplo(f, Qt::black);

        const bool barras = o.tipo == ObjCodigoBarras;
        bool vinculo = true;
        bool editable = true;
        int largo = 0;
        QString rotulo = QStringLiteral("Texto:");
        switch (o.tipo) {
        case ObjTexto:
            PanelTexto->setTitle(QStringLiteral("Texto"));
            largo = LargoTexto;
            break;
        case ObjVariable:
            PanelTexto->setTitle(QStringLiteral("Variable"));
            rotulo = QStringLiteral("Variable:");
            largo = LargoVariable;
            break;
        case ObjCodigoBarras:
            PanelTexto->setTitle(QString::fromUtf8("Código de Barras"));
            if (o.origenBarras == OrigenTexto) {
                largo = LargoTexto;
            } else if (o.origenBarras == OrigenVariable) {
                rotulo = QStringLiteral("Variable:");
                largo = LargoVariable;
            } else {
                rotulo = QStringLiteral("Campo:");
                editable = false;
                vinculo = false;
            }
            break;
        default: // a field
            PanelTexto->setTitle(QStringLiteral("Texto "));
            rotulo = QStringLiteral("Campo:");
            editable = false;
            vinculo = false;
            break;
        }
        RotuloContenido->setText(rotulo);
        // A stored content longer than the box allows is shown whole (and refused on applying)
        // rather than cut without a word.
        Contenido->setMaxLength(0);
        Contenido->setText(o.nombre);
        Contenido->setMaxLength(largo);
        Contenido->setReadOnly(!editable);
        Contenido->setEnabled(editable);
        // Fields and bar codes read from a field have no link row (row 0).
        ajustesTexto_->setRowVisible(0, vinculo);
        // A bar code's size is typed; so is a multi-line field's (it is not fitted to a text).
        TextoAncho->setEnabled(barras || (o.tipo == ObjCampo && o.multilinea));
        TextoAlto->setEnabled(TextoAncho->isEnabled());
        BotonFuente->setVisible(!barras);
        Ejemplo->setVisible(!barras);
        // Row 3 (Multilinea) is for fields only.
        ajustesTexto_->setRowVisible(3, o.tipo == ObjCampo);
        Multilinea->setValue(o.tipo == ObjCampo && o.multilinea);
        MarcoBarras->setVisible(barras);
        // The note shows when the content is a name (variable or field) rather than the text
        // itself. actualizarVistaBarras reads this visibility to decide what the preview encodes.
        NotaBarras->setVisible(barras && o.origenBarras != OrigenTexto);
        if (barras) {
            const QSignalBlocker b(FormatoBarras);
            // A number this version does not know (a newer version's format) is listed as
            // "formato desconocido" and kept unless another format is chosen.
            const int desconocido = FormatoBarras->findData(0, Qt::UserRole + 1);
            if (desconocido >= 0)
                FormatoBarras->removeItem(desconocido);
            if (!CodigoBarras::conocido(o.formatoBarras)) {
                FormatoBarras->addItem(CodigoBarras::nombreFormato(o.formatoBarras),
                                       o.formatoBarras);
                FormatoBarras->setItemData(FormatoBarras->count() - 1, 0, Qt::UserRole + 1);
            }
            // Signals of the format list stay blocked, so the level list is rebuilt once, below,
            // with the object's own level.
            FormatoBarras->setCurrentIndex(FormatoBarras->findData(o.formatoBarras));
            TextoBajoBarras->setValue(o.textoBarras);
            ponerNivelesBarras(o.nivelBarras);
        }
        actualizarVistaBarras();
        PanelTexto->show();
        break;
    }
    }
    ajustarAlPanel();
    CentrarFormulario(this);
}

// ajustarAlPanel runs after the panels are switched, so CentrarFormulario centres the dialog at
// its new size and not the old one.
void PropiedadesEtiqueta::ajustarAlPanel() {
    // The layouts inside the panels first, so the dialog takes its new height at once and not
    // when the posted layout requests come round.
    const QList<QWidget*> hijos = findChildren<QWidget*>();
    // Two passes, because findChildren may list an outer widget before the inner ones whose new
    // size its layout depends on.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (QWidget* w : hijos)
            if (w->layout())
                w->layout()->activate();
    layout()->activate();
    adjustSize();
}

void PropiedadesEtiqueta::actualizarVistaBarras() {
    if (!VistaBarras)
        return;
    // A field's or a variable's value is only known at print time: the preview shows a text the
    // format encodes, never the name.
    const int formato = FormatoBarras->currentData().toInt();
    // The preview draws the typed content only while the note is hidden (fixed-text origin). A
    // negative alignment index (empty list) falls back to 0, and the size comes straight from the
    // two size boxes.
    VistaBarras->poner(
        formato, NotaBarras->isHidden() ? Contenido->Text() : CodigoBarras::Muestra(formato),
        std::max(0, Alineacion->currentIndex()), QSizeF(TextoAncho->Value(), TextoAlto->Value()),
        nivelBarras(), TextoBajoBarras->Value());
    // The tooltip carries what the bar code reports for the sample just set, so a reason shows on
    // hovering over the preview.
    VistaBarras->setToolTip(VistaBarras->barras().motivo());
}

// Fills the level list for the current format. A stored level 1 to 4 selects index level-1;
// anything else selects index 1, the second entry. Example: level 0 selects the second level.
void PropiedadesEtiqueta::ponerNivelesBarras(int nivel) {
    const int formato = FormatoBarras->currentData().toInt();
    const QStringList niveles = CodigoBarras::nivelesCorreccion(formato);
    {
        const QSignalBlocker b(NivelBarras);
        NivelBarras->clear();
        NivelBarras->addItems(niveles);
        // The format's default (QR M, Aztec 23 %) unless the object holds a level.
        if (!niveles.isEmpty())
            NivelBarras->setCurrentIndex((nivel >= 1 && nivel <= 4 ? nivel : 2) - 1);
    }
    // Formats without levels hide the level row, and "text below" is offered only for
    // two-dimensional formats.
    formatoBarras_->setRowVisible(NivelBarras, !niveles.isEmpty());
    formatoBarras_->setRowVisible(TextoBajoBarras, CodigoBarras::dosDimensiones(formato));
}

// The inverse of ponerNivelesBarras: index i gives level i+1, and 0 means the format has no
// levels.
int PropiedadesEtiqueta::nivelBarras() const {
    return NivelBarras->count() > 0 ? NivelBarras->currentIndex() + 1 : 0;
}

// Always returns false, so a check can refuse and leave with `return aviso(...)` in one step.
bool PropiedadesEtiqueta::aviso(const QString& texto) {
    Mensajes::actual().mostrar(texto, QStringLiteral("Propiedades"), Mensajes::Icono::Exclamacion,
                               Mensajes::Botones::Aceptar);
    return false;
}

namespace {
// A size must be finite, above 0 and at most MedidaMaxima; NaN and infinities fail the isfinite
// check.
bool MedidaValida(double v) {
    return std::isfinite(v) && v > 0 && v <= PropiedadesEtiqueta::MedidaMaxima;
}
// A position may be zero or negative, down to -MedidaMaxima.
bool PosicionValida(double v) {
    return std::isfinite(v) && std::fabs(v) <= PropiedadesEtiqueta::MedidaMaxima;
}
// Whole millimetres in Spanish number format, as shown in the messages.
QString Milimetros(double v) {
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(v, 'f', 0);
}
} // namespace

// Works on a copy, and the object is replaced only after every check has passed. A refused value
// therefore leaves objeto_ as it was and emits nothing.
bool PropiedadesEtiqueta::AplicarCambios() {
    PosicionObjeto o = objeto_;
    const QString errorPosicion = QStringLiteral("Las coordenadas deben estar entre -%1 y %1 mm.")
                                      .arg(Milimetros(MedidaMaxima));
    const QString errorMedida =
        QString::fromUtf8("El Ancho y el Alto deben ser mayores que 0 y no pasar de %1 mm.")
            .arg(Milimetros(MedidaMaxima));
    switch (o.tipo) {
    case ObjLinea:
        o.x = leerNumero(LineaX);
        o.y = leerNumero(LineaY);
        o.ancho = leerNumero(LineaX2);
        o.alto = leerNumero(LineaY2);
        // All four line values are positions, so a line may run in any direction and have zero
        // length along an axis.
        if (!PosicionValida(o.x) || !PosicionValida(o.y) || !PosicionValida(o.ancho) ||
            !PosicionValida(o.alto))
            return aviso(errorPosicion);
        // The text of the entry ("1" to "10") is the pen width itself.
        o.anchoPluma = LineaGrueso->currentText().toInt();
        o.estiloPluma = LineaEstilo->currentIndex();
        o.vincular = vinculoElegido(LineaVincular);
        break;
    case ObjCuadro:
        o.x = leerNumero(CuadroX);
        o.y = leerNumero(CuadroY);
        o.ancho = leerNumero(CuadroAncho);
        o.alto = leerNumero(CuadroAlto);
        if (!PosicionValida(o.x) || !PosicionValida(o.y))
            return aviso(errorPosicion);
        if (!MedidaValida(o.ancho) || !MedidaValida(o.alto))
            return aviso(errorMedida);
        o.anchoPluma = CuadroGrueso->currentText().toInt();
        o.estiloPluma = CuadroEstilo->currentIndex();
        o.forma = CuadroFormato->currentIndex();
        o.vincular = vinculoElegido(CuadroVincular);
        break;
    case ObjImagen: {
        // The hidden name box holds the file chosen in the list, or the stored name when no other
        // was picked.
        const QString nombre = NombreImagen->Text();
        if (nombre != objeto_.nombre)
            o.nombre = nombre;
        o.x = leerNumero(ImagenX);
        o.y = leerNumero(ImagenY);
        o.ancho = leerNumero(ImagenAncho);
        o.alto = leerNumero(ImagenAlto);
        if (!PosicionValida(o.x) || !PosicionValida(o.y))
            return aviso(errorPosicion);
        if (!MedidaValida(o.ancho) || !MedidaValida(o.alto))
            return aviso(errorMedida);
        o.vincular = vinculoElegido(ImagenVincular);
        break;
    }
    default: {
        const bool barras = o.tipo == ObjCodigoBarras;
        o.x = leerNumero(TextoX);
        o.y = leerNumero(TextoY);
        if (!PosicionValida(o.x) || !PosicionValida(o.y))
            return aviso(errorPosicion);
        const QString contenido = Contenido->Text();
        const int largo = Contenido->MaxLength();
        // The limit is for typing: a variable named on the canvas (which takes 25 characters)
        // keeps its longer name.
        const bool yaNombrada = o.tipo == ObjVariable && contenido == objeto_.nombre &&
                                contenido.size() <= Diseno::MaximoTexto(ObjVariable);
        // Read-only content (fields) and an unlimited box (largo 0) are never checked for length.
        if (!Contenido->ReadOnly() && largo > 0 && contenido.size() > largo && !yaNombrada)
            return aviso(
                largo == LargoVariable
                    ? QString::fromUtf8("El nombre de la variable no puede pasar de "
                                        "%1 caracteres.")
                          .arg(largo)
                    : QString::fromUtf8("El texto no puede pasar de %1 caracteres.").arg(largo));
        // Multi-line is kept only for fields; any other type is saved with it off.
        o.multilinea = o.tipo == ObjCampo && Multilinea->Value();
        // The font is written back only after a font was chosen, so an object whose stored size
        // was skipped by ponerObjeto keeps it as it was.
        if (!barras && fuenteCambiada_) {
            o.fuente = fuente_.family();
            o.tamano = fuente_.pointSizeF();
            o.negrita = fuente_.bold();
            o.cursiva = fuente_.italic();
            o.subrayada = fuente_.underline();
            o.tachada = fuente_.strikeOut();
        }
        o.alineacion = std::max(0, Alineacion->currentIndex());
        o.vincular = vinculoElegido(TextoVincular);
        if (o.tipo == ObjTexto || o.tipo == ObjVariable)
            o.nombre = contenido;
        // A field that is not multi-line keeps its stored width and height; only a multi-line one
        // takes the typed size.
        if (o.multilinea) {
            o.ancho = leerNumero(TextoAncho);
            o.alto = leerNumero(TextoAlto);
            if (!MedidaValida(o.ancho) || !MedidaValida(o.alto))
                return aviso(errorMedida);
        }
        if (barras) {
            o.ancho = leerNumero(TextoAncho);
            o.alto = leerNumero(TextoAlto);
            if (!MedidaValida(o.ancho) || !MedidaValida(o.alto))
                return aviso(errorMedida);
            o.formatoBarras = FormatoBarras->currentData().toInt();
            o.nivelBarras = nivelBarras();
            // "Text below" is stored only for two-dimensional formats, since the row is hidden for
            // the others.
            o.textoBarras =
                CodigoBarras::dosDimensiones(o.formatoBarras) && TextoBajoBarras->Value();
            // A bar code read from a field keeps its field name, as its content box is read-only.
            if (o.origenBarras != OrigenCampo)
                o.nombre = contenido;
        }
        break;
    }
    }
    objeto_ = o;
    // What is shown now is what the object holds: a later apply reads these values again.
    for (auto it = numeros_.begin(); it != numeros_.end(); ++it) {
        const double v = leerNumero(it.key());
        it->first = it.key()->Text();
        it->second = v;
    }
    // objeto_ already holds the result, so a slot reading the dialog sees the applied object.
    emit aplicado(objeto_);
    return true;
}

// Scales the current width and height by the zoom percentage. Example: 40x20 mm at 150 gives
// 60x30. The zoom stays in its box, so applying again compounds it: 90x45.
bool PropiedadesEtiqueta::AplicarZoom() {
    const double zoom = Zoom->Value();
    // Written as a negated range check, so a NaN zoom is refused too.
    if (!(zoom >= ZoomMinimo && zoom <= ZoomMaximo))
        return aviso(QString::fromUtf8("El Zoom debe estar entre %1 y %2.")
                         .arg(Milimetros(ZoomMinimo), Milimetros(ZoomMaximo)));
    const double ancho = leerNumero(ImagenAncho) * zoom / 100;
    const double alto = leerNumero(ImagenAlto) * zoom / 100;
    if (!MedidaValida(ancho) || !MedidaValida(alto))
        return aviso(QString::fromUtf8("Con ese Zoom la imagen no cabría: el Ancho y el Alto "
                                       "deben ser mayores que 0 y no pasar de %1 mm.")
                         .arg(Milimetros(MedidaMaxima)));
    // ponerNumero records the new sizes, so an apply right after reads them unrounded.
    ponerNumero(ImagenAncho, ancho);
    ponerNumero(ImagenAlto, alto);
    return true;
}

void PropiedadesEtiqueta::PonerTamanoOriginal() {
    // natural_ is empty until a picture has been loaded, either from the object's name or from a
    // pick in the list.
    if (natural_.isEmpty()) {
        aviso(QString::fromUtf8("No hay imagen cargada: elija un archivo de la lista."));
        return;
    }
    // Zoom returns to 100 as the size returns to the picture's own.
    ponerNumero(Zoom, 100);
    QSizeF s = natural_;
    // A picture larger than the limit on either side is scaled down, keeping its proportions.
    // Example: a natural size of twice MedidaMaxima by MedidaMaxima becomes MedidaMaxima by half
    // of it.
    if (s.width() > MedidaMaxima || s.height() > MedidaMaxima)
        s = s.scaled(QSizeF(MedidaMaxima, MedidaMaxima), Qt::KeepAspectRatio);
    ponerNumero(ImagenAncho, s.width());
    ponerNumero(ImagenAlto, s.height());
}

void PropiedadesEtiqueta::cargarImagen(const QString& nombre) {
    // Cleared first, so a name that fails or does not load leaves neither an old preview nor an
    // old size behind.
    natural_ = {};
    VistaImagen->clear();
    // An invalid name stops here without a message: the stored object is shown as it is.
    if (!DibujoEtiqueta::NombreImagenValido(nombre))
        return;
    const ImagenLeida l =
        CargarImagenEtiqueta(RutaImagenEtiqueta(carpeta_, nombre.trimmed()), TamanoVistaImagen);
    if (l.imagen.isNull())
        return;
    natural_ = l.milimetros;
    VistaImagen->setPixmap(Ajustada(l.imagen, TamanoVistaImagen));
}

void PropiedadesEtiqueta::ElegirImagen(const QString& nombre) {
    // An empty name (list cleared or nothing current) and the name already chosen are ignored, so
    // selecting the current file again does not reset its size.
    if (nombre.isEmpty() || nombre == NombreImagen->Text())
        return;
    const ImagenLeida l = CargarImagenEtiqueta(QDir(carpeta_).filePath(nombre), TamanoVistaImagen);
    // A picture that cannot be read is reported, and the name, size and preview stay as they were.
    if (l.imagen.isNull()) {
        Mensajes::actual().mostrar(TextoErrorImagen(l.error), QStringLiteral("Control Errores"),
                                   Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
        return;
    }
    NombreImagen->setText(nombre);
    natural_ = l.milimetros;
    VistaImagen->setPixmap(Ajustada(l.imagen, TamanoVistaImagen));
    // A newly picked picture takes its own size, with the zoom back at 100.
    PonerTamanoOriginal();
}

void PropiedadesEtiqueta::ElegirFuente() {
    const auto r = selectorFuente()(fuente_, color_, this);
    // A cancelled choice changes nothing: the object's font is not written on applying unless a
    // font was chosen.
    if (!r)
        return;
    fuenteCambiada_ = true;
    ponerEjemplo(r->first, r->second);
}
