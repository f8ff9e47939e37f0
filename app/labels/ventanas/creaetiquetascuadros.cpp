/*
 * Runs the label-format designer dialog: a header of code, title, source table, printer, paper and
 * sheet layout; a sheet preview; a design panel with tools, a field list and a zoomable canvas;
 * and a bar of record buttons. A format's header is read from AlmacenEtiquetas into the header
 * widgets, and its objects go into modelo_, which calls back into the form to create controls,
 * place the resize handles and update the read-outs. Every edit runs through conDeshacer or the
 * press/release pair, which record before-and-after snapshots in historial_. The Codigo box's
 * "Tag" property ("SI", "NO" or empty) holds the lookup state. Changes are found by comparing the
 * screen with the snapshot that anotarGuardado takes after each read or save.
 */
#include "labels/ventanas/creaetiquetascuadros.h"

#include "labels/modelo/dibujoetiqueta.h"

#include "conexion.h"
#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "labels/modelo/codigobarras.h"
#include "labels/modelo/formatohoja.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/ventanas/controlesdiseno.h"
#include "labels/ventanas/elegirhoja.h"
#include "labels/ventanas/hojaetiquetas.h"
#include "labels/ventanas/hojascomerciales.h"
#include "labels/ventanas/insertaimagen.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "medidas.h"
#include "mensajes.h"
#include "shell/accesibles.h"
#include "shell/ayudasformulario.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "shell/formulariokora.h"

#include "button/botonkora.h"
#include "components/flexgrid.h"
#include "grid/clasegrid.h"
#include "num/numkora.h"
#include "teclasvirtuales.h"
#include "text/textkora.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Used both as the window title and as the caption of every warning box raised through avisar and
// the other message calls.
const QString TituloAvisos = QString::fromUtf8("Diseño de Etiquetas");
// The last entry of "Fichero": a spreadsheet or CSV file instead of a table.
const QString EntradaHoja = QString::fromUtf8("Hoja de cálculo…");
// Applies only to typed sizes: valorNoValido refuses a width or height over this unless it equals
// the value last read or saved (anchoLeido_, altoLeido_).
constexpr double LimiteEtiqueta = 400; // mm
// The viewport that shows the canvas, in mm.
constexpr double VistaAncho = 124, VistaAlto = 56;

// A null box reads as 0, so formatoActual and the checks can run before a box exists.
double valor(NumKora* n) {
    return n ? n->Value() : 0;
}

// Every numeric box of the header is made here, so they all share a 70-pixel minimum width and
// differ only in their integer and decimal digit counts.
NumKora* numero(QWidget* padre, int enteros, int decimales) {
    auto* n = new NumKora(padre);
    n->setNumEnteros(enteros);
    n->setNumDecimales(decimales);
    n->setMinimumWidth(70);
    return n;
}

// Plain-text format keeps any markup-like characters in a caption from being read as rich text.
QLabel* rotulo(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Objects on the clipboard, to paste them into this or another format.
const QString TipoPortapapeles = QStringLiteral("application/x-envioqvr-objetos");

// One JSON object per copied object, with keys named after the PosicionObjeto fields plus
// "caracteres". ObjetosDeTexto reads the same keys back, so a key renamed here must be renamed
// there too.
QByteArray ObjetosATexto(const QList<ObjetoGuardado>& objetos) {
    QJsonArray lista;
    for (const ObjetoGuardado& g : objetos) {
        const PosicionObjeto& p = g.p;
        lista.append(QJsonObject{{"tipo", p.tipo},
                                 {"nombre", p.nombre},
                                 {"x", p.x},
                                 {"y", p.y},
                                 {"fuente", p.fuente},
                                 {"tamano", p.tamano},
                                 {"negrita", p.negrita},
                                 {"cursiva", p.cursiva},
                                 {"subrayada", p.subrayada},
                                 {"tachada", p.tachada},
                                 {"formatoBarras", p.formatoBarras},
                                 {"origenBarras", p.origenBarras},
                                 {"nivelBarras", p.nivelBarras},
                                 {"textoBarras", p.textoBarras},
                                 {"ancho", p.ancho},
                                 {"alto", p.alto},
                                 {"vincular", p.vincular},
                                 {"alineacion", p.alineacion},
                                 {"estiloPluma", p.estiloPluma},
                                 {"anchoPluma", p.anchoPluma},
                                 {"forma", p.forma},
                                 {"multilinea", p.multilinea},
                                 {"caracteres", g.caracteres}});
    }
    // The compact form carries no indentation or line breaks; any JSON reader, including
    // ObjetosDeTexto, accepts it.
    return QJsonDocument(lista).toJson(QJsonDocument::Compact);
}

// Reads clipboard text defensively: text that is not a JSON array yields an empty list, each
// enumerated value is clamped to its range, and absent numeric keys read as 0 unless a default is
// given. Example: "anchoPluma" missing reads 1, a stored 0 becomes 1, and 15 becomes 10.
QList<ObjetoGuardado> ObjetosDeTexto(const QByteArray& texto) {
    QList<ObjetoGuardado> r;
    for (const QJsonValue& v : QJsonDocument::fromJson(texto).array()) {
        const QJsonObject o = v.toObject();
        ObjetoGuardado g;
        // The default of -1 keeps a missing or non-numeric "tipo" apart from a real type; the
        // range check below drops any entry whose type is not between ObjCampo and
        // ObjCodigoBarras.
        g.p.tipo = o.value("tipo").toInt(-1);
        if (g.p.tipo < ObjCampo || g.p.tipo > ObjCodigoBarras)
            continue;
        g.p.nombre = o.value("nombre").toString();
        g.p.x = o.value("x").toDouble();
        g.p.y = o.value("y").toDouble();
        g.p.fuente = o.value("fuente").toString();
        g.p.tamano = o.value("tamano").toDouble();
        g.p.negrita = o.value("negrita").toBool();
        g.p.cursiva = o.value("cursiva").toBool();
        g.p.subrayada = o.value("subrayada").toBool();
        g.p.tachada = o.value("tachada").toBool();
        // An absent key falls back to FormatoNuevo, and so does any stored number that
        // FormatoGuardable rejects.
        const int formato = o.value("formatoBarras").toInt(CodigoBarras::FormatoNuevo);
        g.p.formatoBarras =
            CodificacionEtiquetas::FormatoGuardable(formato) ? formato : CodigoBarras::FormatoNuevo;
        g.p.nivelBarras = std::clamp(o.value("nivelBarras").toInt(), 0, 4);
        g.p.textoBarras = o.value("textoBarras").toBool();
        g.p.origenBarras = std::clamp(o.value("origenBarras").toInt(), 0, 2);
        g.p.ancho = o.value("ancho").toDouble();
        g.p.alto = o.value("alto").toDouble();
        g.p.vincular = o.value("vincular").toString();
        g.p.alineacion = std::clamp(o.value("alineacion").toInt(), 0, 2);
        g.p.estiloPluma = std::clamp(o.value("estiloPluma").toInt(), 0, 4);
        g.p.anchoPluma = std::clamp(o.value("anchoPluma").toInt(1), 1, 10);
        g.p.forma = std::clamp(o.value("forma").toInt(), 0, 3);
        g.p.multilinea = o.value("multilinea").toBool();
        // Clamped before the cast so a value over 32767 cannot wrap to a negative short.
        g.caracteres = static_cast<short>(std::clamp(o.value("caracteres").toInt(), 0, 32767));
        r << g;
    }
    return r;
}

} // namespace

// ---- Sheet picture ----

HojaDiseno::HojaDiseno(QWidget* padre) : QWidget(padre) {
    // The object name gives the preview a stable name that can be found by lookup.
    setObjectName(QStringLiteral("Hoja"));
    setMinimumSize(150, 150);
}

// Keeps its own copies of the format and the page size, so later edits to the header boxes show
// only after the next call.
void HojaDiseno::mostrar(const FormatoEtiqueta& f, QSizeF pagina) {
    formato_ = f;
    pagina_ = pagina;
    vacia_ = false;
    update();
}

// Sets the flag that makes paintEvent stop after the background fill.
void HojaDiseno::borrar() {
    vacia_ = true;
    update();
}

// Draws the page scaled into the frame, the label rectangles in millimetres, and, for a
// user-defined paper, rows of small circles down both side edges.
void HojaDiseno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (vacia_)
        return;
    // An invalid or empty page size falls back to a fixed square, so the preview never divides by
    // zero.
    QSizeF hoja = pagina_.isValid() && !pagina_.isEmpty()
                      ? pagina_
                      : QSizeF(200 / Medidas::TwipsPorMm * 25.4, 200 / Medidas::TwipsPorMm * 25.4);
    // The page fills the frame by its longer side, centred.
    const double escala =
        std::min((width() - 4) / (hoja.width() + 1), (height() - 4) / (hoja.height() + 1));
    // Example: a 204 × 154 pixel frame and a 210 × 297 mm page give min(200/211, 150/298) ≈ 0.503,
    // so the page is drawn about 106 × 149 pixels, centred.
    const QSizeF px = hoja * escala;
    p.translate((width() - px.width()) / 2, (height() - px.height()) / 2);
    // The white page and its grey border are drawn in pixels, before scaling; everything after the
    // scale is in millimetres.
    p.fillRect(QRectF(QPointF(0, 0), px), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(QRectF(QPointF(0, 0), px));
    // From here a unit is one millimetre of the page, so Disposicion's rectangles can be drawn as
    // they are.
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen width of 0 is cosmetic in Qt: one pixel wide at any scale, so the outlines stay thin
    // on a small preview.
    p.setPen(QPen(QColor(255, 0, 0), 0));
    // The labels where they print (the print run's picture draws them the same way).
    for (const auto& e : HojaEtiquetas::Disposicion(formato_))
        p.drawRect(e.rect);
    // Circles of 2 mm radius, 4 mm in from each side edge, from 6 mm down and then every 13 mm
    // while y stays within the page height.
    if (formato_.Papel == Papeles::Personalizado) {
        p.setPen(QPen(Qt::black, 0));
        for (double y = 6; y <= hoja.height(); y += 13) {
            p.drawEllipse(QPointF(4, y), 2, 2);
            p.drawEllipse(QPointF(hoja.width() - 4, y), 2, 2);
        }
    }
}

// ---- The form ----

CreaEtiquetasCuadros::CreaEtiquetasCuadros(QWidget* padre) : QDialog(padre), modelo_(*this) {
    // Modulo doubles as the object name and as the module name passed to Paso and InformeError in
    // this form.
    setObjectName(Modulo);
    setWindowTitle(TituloAvisos);
    // A close button, but no help button and no maximise button.
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    // Without a database connection there is no store: reading, saving, deleting and searching
    // then return early or report that no format exists.
    if (Global().Conexion)
        almacen_ = std::make_unique<AlmacenEtiquetas>(*Global().Conexion);
    // construir must come first: the lambda, Picture2 and the tab order below use widgets it
    // creates.
    construir();
    // The model asks this for a field's width in characters; the match ignores case, and a field
    // absent from the table's list gives 0.
    modelo_.caracteresDe = [this](const QString& campo) {
        for (const auto& [nombre, tamano] : camposTabla_)
            if (nombre.compare(campo, Qt::CaseInsensitive) == 0)
                return tamano;
        return 0;
    };
    // The canvas reads the model while painting, so it gets the model before anything draws.
    Picture2->ponerModelo(&modelo_);
    // The reading order of the form.
    QWidget* orden[] = {Codigo,       Titulo,         Fichero,      Impresoras,    Papel,
                        UnidadMm,     UnidadPulgadas, Vertical,     Apaisada,      AltoHoja,
                        AnchoHoja,    Columnas,       Filas,        AnchoEtiqueta, SepHorizontal,
                        AltoEtiqueta, SeparaVertical, MargenIzda,   MargenSup,     MantenerDatos,
                        EntraDiseno,  Abandonar,      ListaFuentes, Tamano,        DatosMuestra,
                        OtroCriador,  Campos,         Picture2};
    // Chains each widget to the next in the array, so the Tab order follows the reading order from
    // Codigo down to the canvas.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // After the canvas come the record buttons; "Guardar como…" is slotted right after Grabar
    // (Opciones[4]), matching its place in the bar.
    QWidget* anterior = Picture2;
    for (BotonKora* b : Opciones) {
        setTabOrder(anterior, b);
        anterior = b;
        if (b == Opciones[4]) {
            setTabOrder(b, GuardarComo_);
            anterior = GuardarComo_;
        }
    }
    // focoCambia runs on every focus change in the application; it filters for this form's widgets
    // and drives the lookup, clearing and validation on leaving a box.
    connect(qApp, &QApplication::focusChanged, this, &CreaEtiquetasCuadros::focoCambia);
    CompanerosEnRejillas(this);
    // The form opens empty, in the same state as after a clear.
    Pone_Blancos();
}

// The focusChanged link is cut first, so focus moves while child widgets are being destroyed no
// longer reach focoCambia.
CreaEtiquetasCuadros::~CreaEtiquetasCuadros() {
    disconnect(qApp, nullptr, this, nullptr);
    // The model's objects are dropped here, in the destructor body, while every member and child
    // widget still exists.
    modelo_.Objetos.clear();
}

QString CreaEtiquetasCuadros::carpetaImagenes() const {
    return CarpetaImagenesPrograma();
}

// Stacks the header, the design panel (given all spare height) and the record bar.
void CreaEtiquetasCuadros::construir() {
    auto* todo = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(construirCabecera(), 1);
    todo->addLayout(arriba);
    todo->addWidget(construirPanelDiseno(), 1);
    todo->addWidget(construirBarraRegistros());
}

// Builds the header widgets, wires their events, and fills the printer and paper lists before
// returning the box.
QWidget* CreaEtiquetasCuadros::construirCabecera() {
    auto* caja = new QWidget(this);
    auto* g = new QGridLayout(caja);
    g->setContentsMargins(0, 0, 0, 0);

    // Code, title and table.
    Codigo = new TextKora(caja);
    // The 20-character limit is what GuardarComo cuts a new code to.
    Codigo->setObjectName(QStringLiteral("Codigo"));
    Codigo->setMaxLength(20);
    Codigo->setToolTip(QStringLiteral("< F2 > - Busqueda"));
    ConBotonBusqueda(Codigo);
    Titulo = new TextKora(caja);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    Titulo->setMaxLength(50);
    Codigo->setAccessibleName(QString::fromUtf8("Código"));
    Titulo->setAccessibleName(QString::fromUtf8("Título"));
    Fichero = new QComboBox(caja);
    Fichero->setObjectName(QStringLiteral("Fichero"));
    // The spreadsheet entry stays last: names of spreadsheet tables are inserted just before it
    // (see elegirFichero).
    Fichero->addItems({Etiquetas::SinTabla, Etiquetas::TablaCriadores, EntradaHoja});
    // Wide enough for the "no table" text plus room for the drop arrow.
    Fichero->setMinimumWidth(Fichero->fontMetrics().horizontalAdvance(Etiquetas::SinTabla) + 40);
    g->addWidget(rotulo(QString::fromUtf8("Código"), caja), 0, 0);
    g->addWidget(Codigo, 0, 1);
    g->addWidget(rotulo(QString::fromUtf8("Título"), caja), 0, 2);
    g->addWidget(Titulo, 0, 3, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Fichero"), caja), 0, 6);
    g->addWidget(Fichero, 0, 7);

    // Printer and paper.
    auto* papel = new QGroupBox(QString::fromUtf8("Configuración Papel"), caja);
    auto* gp = new QGridLayout(papel);
    Impresoras = new QComboBox(papel);
    Impresoras->setObjectName(QStringLiteral("Impresoras"));
    Papel = new QComboBox(papel);
    Papel->setObjectName(QStringLiteral("Papel"));
    Papel->setMinimumContentsLength(22);
    gp->addWidget(Impresoras, 0, 0, 1, 2);
    gp->addWidget(Papel, 1, 0, 1, 2);
    auto* unidad = new QGroupBox(QStringLiteral("Ud.Medida"), papel);
    auto* gu = new QHBoxLayout(unidad);
    UnidadMm = new QRadioButton(QStringLiteral("mm."), unidad);
    UnidadPulgadas = new QRadioButton(QStringLiteral("Pgda."), unidad);
    // Millimetres and portrait are the starting choices; Leer_Etiquetas and ponerHojaComercial set
    // them again.
    UnidadMm->setChecked(true);
    gu->addWidget(UnidadMm);
    gu->addWidget(UnidadPulgadas);
    Dimensiones = new QGroupBox(QStringLiteral("Dimensiones Imprimibles"), papel);
    auto* gd = new QGridLayout(Dimensiones);
    AltoHoja = numero(Dimensiones, 4, 2);
    AltoHoja->setObjectName(QStringLiteral("AltoHoja"));
    AnchoHoja = numero(Dimensiones, 4, 2);
    AnchoHoja->setObjectName(QStringLiteral("AnchoHoja"));
    UnidadAlto = rotulo(QStringLiteral("mm."), Dimensiones);
    UnidadAncho = rotulo(QStringLiteral("mm."), Dimensiones);
    gd->addWidget(rotulo(QStringLiteral("Alto:"), Dimensiones), 0, 0);
    gd->addWidget(AltoHoja, 0, 1);
    gd->addWidget(UnidadAlto, 0, 2);
    gd->addWidget(rotulo(QStringLiteral("Ancho:"), Dimensiones), 1, 0);
    gd->addWidget(AnchoHoja, 1, 1);
    gd->addWidget(UnidadAncho, 1, 2);
    auto* orientacion = new QGroupBox(QString::fromUtf8("Orientación"), papel);
    auto* go = new QHBoxLayout(orientacion);
    Vertical = new QRadioButton(QStringLiteral("&Vertical"), orientacion);
    Apaisada = new QRadioButton(QStringLiteral("Apaisa&da"), orientacion);
    Vertical->setChecked(true);
    go->addWidget(Vertical);
    go->addWidget(Apaisada);
    gp->addWidget(unidad, 2, 0);
    gp->addWidget(orientacion, 2, 1);
    gp->addWidget(Dimensiones, 3, 0, 1, 2);
    // The paper box spans grid rows 1 to 3 in columns 0 and 1, beside the page and label boxes in
    // columns 2 and 3.
    g->addWidget(papel, 1, 0, 3, 2);

    // The sheet of labels.
    auto* pagina = new QGroupBox(QString::fromUtf8("Configurar Página"), caja);
    auto* gpag = new QGridLayout(pagina);
    Columnas = numero(pagina, 3, 0);
    Columnas->setObjectName(QStringLiteral("Columnas"));
    Filas = numero(pagina, 3, 0);
    Filas->setObjectName(QStringLiteral("Filas"));
    gpag->addWidget(rotulo(QString::fromUtf8("NºColumnas"), pagina), 0, 0);
    gpag->addWidget(Columnas, 0, 1);
    gpag->addWidget(rotulo(QString::fromUtf8("NºFilas"), pagina), 1, 0);
    gpag->addWidget(Filas, 1, 1);
    g->addWidget(pagina, 1, 2, 1, 2);

    auto* etiqueta = new QGroupBox(QStringLiteral("Configurar Etiqueta"), caja);
    auto* ge = new QGridLayout(etiqueta);
    AnchoEtiqueta = numero(etiqueta, 3, 2);
    AnchoEtiqueta->setObjectName(QStringLiteral("AnchoEtiqueta"));
    SepHorizontal = numero(etiqueta, 3, 2);
    SepHorizontal->setObjectName(QStringLiteral("SepHorizontal"));
    AltoEtiqueta = numero(etiqueta, 3, 2);
    AltoEtiqueta->setObjectName(QStringLiteral("AltoEtiqueta"));
    SeparaVertical = numero(etiqueta, 3, 2);
    SeparaVertical->setObjectName(QStringLiteral("SeparaVertical"));
    MargenIzda = numero(etiqueta, 3, 2);
    MargenIzda->setObjectName(QStringLiteral("MargenIzda"));
    MargenSup = numero(etiqueta, 3, 2);
    MargenSup->setObjectName(QStringLiteral("MargenSup"));
    ge->addWidget(rotulo(QStringLiteral("Ancho"), etiqueta), 0, 0);
    ge->addWidget(AnchoEtiqueta, 0, 1);
    ge->addWidget(rotulo(QString::fromUtf8("Separación"), etiqueta), 0, 2);
    ge->addWidget(SepHorizontal, 0, 3);
    ge->addWidget(rotulo(QStringLiteral("Alto"), etiqueta), 1, 0);
    ge->addWidget(AltoEtiqueta, 1, 1);
    ge->addWidget(rotulo(QString::fromUtf8("Separación"), etiqueta), 1, 2);
    ge->addWidget(SeparaVertical, 1, 3);
    ge->addWidget(rotulo(QStringLiteral("Marg.Izdo."), etiqueta), 2, 0);
    ge->addWidget(MargenIzda, 2, 1);
    ge->addWidget(rotulo(QStringLiteral("Marg.Sup."), etiqueta), 2, 2);
    ge->addWidget(MargenSup, 2, 3);
    g->addWidget(etiqueta, 2, 2, 1, 2);

    MantenerDatos = new QCheckBox(QStringLiteral("Mantener Datos"), caja);
    EntraDiseno = new BotonKora(caja);
    EntraDiseno->setObjectName(QStringLiteral("EntraDiseno"));
    EntraDiseno->setCaption(QString::fromUtf8("Entra en Modo de Diseño"));
    EntraDiseno->setMinimumSize(190, 28);
    Abandonar = new BotonKora(caja);
    Abandonar->setObjectName(QStringLiteral("Abandonar"));
    Abandonar->setCaption(QString::fromUtf8("Abandonar Configuración"));
    Abandonar->setMinimumSize(190, 28);
    // Parented to the label box and laid out on its fourth row, under the margins.
    HojasComerciales_ = new BotonKora(etiqueta);
    HojasComerciales_->setObjectName(QStringLiteral("HojasComerciales"));
    HojasComerciales_->setCaption(QString::fromUtf8("Hojas comerciales…"));
    HojasComerciales_->setMinimumSize(
        HojasComerciales_->fontMetrics().horizontalAdvance(HojasComerciales_->Caption()) + 24, 26);
    ge->addWidget(HojasComerciales_, 3, 0, 1, 4);
    // Nothing changes when the commercial-sheet dialog returns no choice.
    connect(HojasComerciales_, &BotonKora::Click, this, [this] {
        if (const auto h = HojasComerciales::Elegir(this))
            ponerHojaComercial(*h);
    });
    auto* acciones = new QHBoxLayout;
    acciones->addWidget(MantenerDatos);
    acciones->addWidget(EntraDiseno);
    acciones->addWidget(Abandonar);
    g->addLayout(acciones, 3, 2, 1, 2);

    auto* marcoHoja = new QGroupBox(QString::fromUtf8("Página Etiquetas"), caja);
    auto* gh = new QVBoxLayout(marcoHoja);
    Hoja = new HojaDiseno(marcoHoja);
    gh->addWidget(Hoja);
    g->addWidget(marcoHoja, 1, 4, 3, 4);

    // Events of the header.
    // F2 or the box's button: the search form over the stored formats.
    // F2 may arrive both as the button's quick key and as a key: one search for both.
    auto buscarLuego = [this] {
        if (busquedaPendiente_)
            return;
        busquedaPendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            busquedaPendiente_ = false;
            buscarFormato();
        });
    };
    connect(Codigo, &TextKora::ButtonClick, this, buscarLuego);
    // Setting the key to 0 through the reference tells TextKora the key was handled.
    connect(Codigo, &TextKora::KeyDown, this, [buscarLuego](short& tecla, short) {
        if (tecla == TeclasVirtuales::VK_F2) {
            tecla = 0;
            buscarLuego();
        }
    });
    // activated fires only on the user's choice, not on setCurrentIndex, so filling the lists does
    // not reload papers.
    connect(Impresoras, &QComboBox::activated, this,
            [this] { cargarPapeles(Impresoras->currentText()); });
    // A user choice of paper warns when the size is unsupported; the programmatic calls pass
    // false.
    connect(Papel, &QComboBox::activated, this, [this] { elegirPapel(true); });
    connect(UnidadMm, &QRadioButton::clicked, this, &CreaEtiquetasCuadros::elegirUnidad);
    connect(UnidadPulgadas, &QRadioButton::clicked, this, &CreaEtiquetasCuadros::elegirUnidad);
    // Orientation changes the unit read-out and the page size computed from the paper, so both are
    // done again.
    connect(Vertical, &QRadioButton::clicked, this, [this] {
        elegirUnidad();
        elegirPapel(true);
    });
    connect(Apaisada, &QRadioButton::clicked, this, [this] {
        elegirUnidad();
        elegirPapel(true);
    });
    connect(Fichero, &QComboBox::activated, this, [this] { elegirFichero(); });
    connect(EntraDiseno, &BotonKora::Click, this, &CreaEtiquetasCuadros::EntrarModoDiseno);
    // Putting the focus on Codigo makes focoCambia clear the form, or first ask about unsaved
    // changes.
    connect(Abandonar, &BotonKora::Click, this, [this] { Codigo->setFocus(); });
    // On the last box, Enter and the vertical arrows are consumed and, after the key is done,
    // design mode is tried; the field list gets the focus only when design mode was entered.
    connect(MargenSup, &NumKora::KeyDown, this, [this](short& tecla, short) {
        if (tecla == TeclasVirtuales::VK_RETURN || tecla == TeclasVirtuales::VK_UP ||
            tecla == TeclasVirtuales::VK_DOWN) {
            tecla = 0;
            QTimer::singleShot(0, this, [this] {
                EntrarModoDiseno();
                if (enModoDiseno())
                    enfocarCampos();
            });
        }
    });
    // The filter makes Enter move on in these two lists, and Up on the first paper go back (see
    // eventFilter).
    for (QComboBox* c : {Papel, Fichero})
        c->installEventFilter(this);

    // Printers known to the program; the current (default) printer shown.
    for (const QStringList& fila : Global().TablaImpresoras)
        if (!fila.isEmpty())
            Impresoras->addItem(fila.first());
    // The default printer is chosen when it is in the program's list; otherwise the first entry
    // stays.
    if (const int i = Impresoras->findText(QPrinterInfo::defaultPrinterName()); i >= 0)
        Impresoras->setCurrentIndex(i);
    // With no printers the text is empty and the paper list is whatever Papeles gives for it.
    cargarPapeles(Impresoras->currentText());
    return caja;
}

// Builds the tool bars, font tools, read-outs, sample-data chooser, field list and the scrollable
// canvas, and binds the zoom, undo and redo keys.
QWidget* CreaEtiquetasCuadros::construirPanelDiseno() {
    PanelDiseno = new QWidget(this);
    PanelDiseno->setObjectName(QStringLiteral("PanelDiseno"));
    auto* v = new QVBoxLayout(PanelDiseno);
    v->setContentsMargins(0, 0, 0, 0);
    TituloDiseno = new QLabel(QString::fromUtf8("Diseñar Etiqueta"), PanelDiseno);
    TituloDiseno->setAutoFillBackground(true);
    TituloDiseno->setContentsMargins(6, 2, 6, 2);
    v->addWidget(TituloDiseno);

    // Tool bar.
    auto* fila = new QHBoxLayout;
    Herramientas = new QToolBar(PanelDiseno);
    Herramientas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Fifteen slots indexed by a button's posicion; slots 0, 4, 7 and 13 stay null, so only the
    // listed positions may be dereferenced.
    Boton.fill(nullptr, 15);
    const struct {
        int posicion;
        const char* texto;
        const char* consejo;
        bool marca;
    } botones[] = {
        {1, "N", "Letra Negrita", true},
        {2, "K", "Letra Cursiva", true},
        {3, "S", "Letra Subrayada", true},
        {5, "+Campo", "Añadir Campo a la Etiqueta", false},
        {6, "-Campo", "Suprimir Campo de la Etiqueta", false},
        {8, "Tamaño", "Redimensionar Objeto", false},
        {9, "Imagen", "Insertar Picture", false},
        {10, "Código", "Insertar Código de Barras", false},
        {11, "Línea", "Insertar Linea", true},
        {12, "Cuadro", "Insertar Cuadro", true},
        {14, "Propiedades", "Ver y cambiar las propiedades del objeto elegido", false},
    };
    // Separators go before positions 5, 8 and 14, splitting the bar into style, insert and
    // properties groups.
    for (const auto& b : botones) {
        if (b.posicion == 5 || b.posicion == 8 || b.posicion == 14)
            Herramientas->addSeparator();
        QAction* a = Herramientas->addAction(QString::fromUtf8(b.texto));
        a->setToolTip(QString::fromUtf8(b.consejo));
        a->setCheckable(b.marca);
        a->setObjectName(QStringLiteral("Boton%1").arg(b.posicion));
        Boton[b.posicion] = a;
        // The position is captured by value: each action calls BotonHerramienta with its own
        // number.
        connect(a, &QAction::triggered, this, [this, p = b.posicion] { BotonHerramienta(p); });
    }
    // N, K and S show in bold, italic and underline so they look like what they switch.
    QFont negrita = Herramientas->font();
    negrita.setBold(true);
    Boton[1]->setFont(negrita);
    QFont cursiva = Herramientas->font();
    cursiva.setItalic(true);
    Boton[2]->setFont(cursiva);
    QFont subrayada = Herramientas->font();
    subrayada.setUnderline(true);
    Boton[3]->setFont(subrayada);
    Herramientas->addSeparator();
    Deshacer = Herramientas->addAction(QStringLiteral("Deshacer"));
    Deshacer->setToolTip(QStringLiteral("Deshacer (Ctrl+Z)"));
    Rehacer = Herramientas->addAction(QStringLiteral("Rehacer"));
    Rehacer->setToolTip(QStringLiteral("Rehacer (Ctrl+Y)"));
    connect(Deshacer, &QAction::triggered, this, &CreaEtiquetasCuadros::deshacer);
    connect(Rehacer, &QAction::triggered, this, &CreaEtiquetasCuadros::rehacer);
    Herramientas->addSeparator();
    Duplicar = Herramientas->addAction(QStringLiteral("Duplicar"));
    Duplicar->setObjectName(QStringLiteral("Duplicar"));
    Duplicar->setToolTip(QStringLiteral("Duplicar el objeto (Ctrl+D)"));
    AlFrente = Herramientas->addAction(QStringLiteral("Al frente"));
    AlFrente->setObjectName(QStringLiteral("AlFrente"));
    AlFrente->setToolTip(QString::fromUtf8("Traer al frente: se imprime el último"));
    AlFondo = Herramientas->addAction(QStringLiteral("Al fondo"));
    AlFondo->setObjectName(QStringLiteral("AlFondo"));
    AlFondo->setToolTip(QString::fromUtf8("Enviar al fondo: se imprime el primero"));
    Rejilla = Herramientas->addAction(QStringLiteral("Rejilla"));
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setCheckable(true);
    Rejilla->setToolTip(QString::fromUtf8("Mostrar la rejilla del ajuste (medio milímetro)"));
    // The grid check only tells the canvas to draw or hide the grid.
    connect(Rejilla, &QAction::toggled, this, [this](bool v) { Picture2->ponerRejilla(v); });
    // The zoom has a bar of its own on the fonts' row: on one row with the tools it would not
    // fit a 1,280-pixel screen.
    auto* barraZoom = new QToolBar(PanelDiseno);
    barraZoom->setObjectName(QStringLiteral("BarraZoom"));
    barraZoom->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Alejar = barraZoom->addAction(QStringLiteral("−"));
    Alejar->setObjectName(QStringLiteral("Alejar"));
    Alejar->setToolTip(QStringLiteral("Alejar (Ctrl+-)"));
    ZoomTexto = new QLabel(QStringLiteral("100 %"), barraZoom);
    ZoomTexto->setObjectName(QStringLiteral("ZoomTexto"));
    // Sized for the widest reading, "800 %", so the bar does not shift as the zoom changes.
    ZoomTexto->setMinimumWidth(ZoomTexto->fontMetrics().horizontalAdvance(QStringLiteral("800 %")) +
                               8);
    ZoomTexto->setAlignment(Qt::AlignCenter);
    barraZoom->addWidget(ZoomTexto);
    Acercar = barraZoom->addAction(QStringLiteral("+"));
    Acercar->setObjectName(QStringLiteral("Acercar"));
    Acercar->setToolTip(QStringLiteral("Acercar (Ctrl++)"));
    Ajustar = barraZoom->addAction(QStringLiteral("Ajustar"));
    Ajustar->setObjectName(QStringLiteral("Ajustar"));
    Ajustar->setToolTip(QStringLiteral("La etiqueta entera a la vista"));
    connect(Alejar, &QAction::triggered, this, [this] { pasoZoom(-1); });
    connect(Acercar, &QAction::triggered, this, [this] { pasoZoom(1); });
    connect(Ajustar, &QAction::triggered, this, &CreaEtiquetasCuadros::ajustarZoom);
    connect(Duplicar, &QAction::triggered, this, &CreaEtiquetasCuadros::duplicar);
    connect(AlFrente, &QAction::triggered, this, [this] { ordenar(true); });
    connect(AlFondo, &QAction::triggered, this, [this] { ordenar(false); });
    v->addWidget(Herramientas);
    NombrarPorConsejo(Herramientas);
    NombrarPorConsejo(barraZoom);
    BotonesConTab(Herramientas);
    BotonesConTab(barraZoom);

    ListaFuentes = new QComboBox(PanelDiseno);
    ListaFuentes->setObjectName(QStringLiteral("Lista_Fuentes"));
    // Arial is added at the top when the system lacks it, so the Arial 8 default can always be
    // shown.
    QStringList familias = QFontDatabase::families();
    if (!familias.contains(QStringLiteral("Arial")))
        familias.prepend(QStringLiteral("Arial"));
    ListaFuentes->addItems(familias);
    ListaFuentes->setCurrentText(QStringLiteral("Arial"));
    Tamano = new QComboBox(PanelDiseno);
    Tamano->setObjectName(QStringLiteral("Tamano"));
    Tamano->setEditable(true);
    // Sizes 6 to 24 are padded to two characters (" 8", "12"); the default text below and
    // ponerHerramientas use the same padding so they match an item, and fuenteHerramientas trims
    // it off.
    for (int i = 6; i <= 24; ++i)
        Tamano->addItem(QStringLiteral("%1").arg(i, 2));
    for (int i : {36, 48, 60, 72})
        Tamano->addItem(QString::number(i));
    Tamano->setCurrentText(QStringLiteral(" 8"));
    ListaFuentes->setAccessibleName(QStringLiteral("Fuente"));
    Tamano->setAccessibleName(QString::fromUtf8("Tamaño de la letra"));
    Tamano->lineEdit()->setAccessibleName(Tamano->accessibleName());
    fila->addWidget(ListaFuentes);
    fila->addWidget(Tamano);
    connect(ListaFuentes, &QComboBox::activated, this, [this] { fuenteDesdeHerramientas(); });
    connect(Tamano, &QComboBox::activated, this, [this] { fuenteDesdeHerramientas(); });
    // A typed size applies on Enter, as a choice from the list does.
    connect(Tamano->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { fuenteDesdeHerramientas(); });

    // The label pointer is taken by reference, so PosControl and Dimension are set by the two
    // calls below.
    auto lectura = [&](QLabel*& l, const char* nombre) {
        auto* marco = new QGroupBox(QStringLiteral("Coordenadas"), PanelDiseno);
        auto* h = new QHBoxLayout(marco);
        h->setContentsMargins(4, 0, 4, 0);
        l = new QLabel(marco);
        l->setObjectName(QLatin1String(nombre));
        l->setMinimumWidth(90);
        h->addWidget(l);
        fila->addWidget(marco);
    };
    lectura(PosControl, "PosControl");
    lectura(Dimension, "Dimension");
    fila->addWidget(barraZoom);
    // A breeder's data on the canvas, to see how long values fall; the format is not touched.
    auto* rotuloMuestra = new QLabel(QStringLiteral("V&er datos de:"), PanelDiseno);
    // Starts with only the no-data entry and disabled; cargarDatosMuestra fills and enables it
    // when the table is the breeders' table.
    DatosMuestra = new QComboBox(PanelDiseno);
    DatosMuestra->setObjectName(QStringLiteral("DatosMuestra"));
    DatosMuestra->setToolTip(QString::fromUtf8(
        "Ver datos de: los campos de la etiqueta muestran los datos de ese criador "
        "(sólo en pantalla, el formato no cambia)"));
    DatosMuestra->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DatosMuestra->setMinimumContentsLength(22);
    DatosMuestra->addItem(SinDatosMuestra);
    DatosMuestra->setEnabled(false);
    rotuloMuestra->setToolTip(DatosMuestra->toolTip());
    rotuloMuestra->setBuddy(DatosMuestra);
    fila->addWidget(rotuloMuestra);
    fila->addWidget(DatosMuestra);
    // cargarDatosMuestra blocks this signal while it rebuilds the list and then calls
    // elegirDatosMuestra itself, once.
    connect(DatosMuestra, &QComboBox::currentIndexChanged, this, [this] { elegirDatosMuestra(); });
    OtroCriador = new QToolButton(PanelDiseno);
    OtroCriador->setObjectName(QStringLiteral("OtroCriador"));
    OtroCriador->setText(QString::fromUtf8("Otro…"));
    OtroCriador->setToolTip(QString::fromUtf8("Buscar otro criador para ver sus datos (F2)"));
    OtroCriador->setAccessibleName(QStringLiteral("Buscar otro criador"));
    OtroCriador->setFocusPolicy(Qt::StrongFocus);
    OtroCriador->setEnabled(false);
    fila->addWidget(OtroCriador);
    connect(OtroCriador, &QToolButton::clicked, this, [this] { buscarOtraMuestra(); });
    // F2 here works only while the chooser has the focus, and only when more breeders exist than
    // the list shows.
    auto* buscarMuestra = new QShortcut(QKeySequence(Qt::Key_F2), DatosMuestra);
    buscarMuestra->setContext(Qt::WidgetShortcut);
    connect(buscarMuestra, &QShortcut::activated, this, [this] {
        if (OtroCriador->isEnabled())
            buscarOtraMuestra();
    });
    fila->addStretch();
    v->addLayout(fila);

    // Fields list and canvas.
    auto* medio = new QHBoxLayout;
    auto* campos = new QGroupBox(QStringLiteral("Campos del Fichero"), PanelDiseno);
    auto* vc = new QVBoxLayout(campos);
    Campos = new FlexGrid(campos);
    Campos->setObjectName(QStringLiteral("Campos"));
    Campos->setMinimumSize(200, 220);
    Campos->vista()->setAccessibleName(QStringLiteral("Campos del fichero"));
    vc->addWidget(Campos);
    medio->addWidget(campos);
    configurarGridCampos();
    // Keeps the model's current field name and width in step with the selected row.
    connect(Campos, &FlexGrid::AfterRowColChange, this, [this] { filaCampoActual(); });
    // A double click adds an object of the selected row, as the +Campo button does.
    connect(Campos, &FlexGrid::DblClick, this, [this] { BotonHerramienta(5); });
    // From the keyboard, Enter on a row does what a double click does.
    connect(Campos, &FlexGrid::KeyDown, this, [this](int* tecla, int) {
        if (tecla && *tecla == TeclasVirtuales::VK_RETURN) {
            *tecla = 0;
            BotonHerramienta(5);
        }
    });

    auto* vista = new QWidget(PanelDiseno);
    auto* gv = new QGridLayout(vista);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->setSpacing(0);
    // Picture1 is the fixed grey viewport; the canvas is its child and scrolls by being moved to
    // negative offsets.
    Picture1 = new QWidget(vista);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Picture1->setPalette(pal);
    Picture2 = new LienzoEtiqueta(this, Picture1);
    const double k = Picture2->pxPorMmReal();
    // The viewport is VistaAncho × VistaAlto millimetres at real size and keeps that pixel size at
    // every zoom.
    Picture1->setFixedSize(static_cast<int>(VistaAncho * k), static_cast<int>(VistaAlto * k));
    // The eight handles are children of the canvas, so they scroll with it.
    for (int i = 0; i < 8; ++i)
        pivotes_ << new PivoteDiseno(Picture2);
    BarraH = new QScrollBar(Qt::Horizontal, vista);
    BarraV = new QScrollBar(Qt::Vertical, vista);
    for (QScrollBar* b : {BarraH, BarraV}) {
        // Scroll values are millimetres: a click moves 5 mm and a page 10 mm; the range is set by
        // ajustarScroll.
        b->setSingleStep(5);
        b->setPageStep(10);
        b->setRange(0, 0);
        // Example: BarraH at 20 with 4 pixels per mm puts the canvas at x = -80, so millimetre 20
        // sits at the viewport's left edge.
        connect(b, &QScrollBar::valueChanged, this, [this] {
            const double k = Picture2->pxPorMm();
            Picture2->move(static_cast<int>(-BarraH->value() * k),
                           static_cast<int>(-BarraV->value() * k));
        });
    }
    gv->addWidget(Picture1, 0, 0);
    gv->addWidget(BarraV, 0, 1);
    gv->addWidget(BarraH, 1, 0);
    medio->addWidget(vista);
    medio->addStretch();
    v->addLayout(medio);

    // Ctrl++ (or Ctrl+= where + needs Shift) and Ctrl+-, each sequence bound once: two
    // shortcuts on one sequence would cancel each other.
    auto atajos = [this](const QList<QKeySequence>& teclas, int sentido) {
        QList<QKeySequence> unicas;
        for (const QKeySequence& k : teclas)
            if (!k.isEmpty() && !unicas.contains(k))
                unicas << k;
        for (const QKeySequence& k : unicas)
            connect(new QShortcut(k, this), &QShortcut::activated, this, [this, sentido] {
                if (enModoDiseno())
                    pasoZoom(sentido);
            });
    };
    // Ctrl+= covers keyboards where + needs Shift.
    atajos(QKeySequence::keyBindings(QKeySequence::ZoomIn) +
               QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                   QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           1);
    atajos(QKeySequence::keyBindings(QKeySequence::ZoomOut) +
               QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Minus)},
           -1);
    // Ctrl+wheel over the canvas zooms.
    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);
    // Undo uses the platform binding; redo is bound to Ctrl+Y explicitly.
    auto* deshacerTecla = new QShortcut(QKeySequence::Undo, this);
    connect(deshacerTecla, &QShortcut::activated, this, &CreaEtiquetasCuadros::deshacer);
    auto* rehacerTecla = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    connect(rehacerTecla, &QShortcut::activated, this, &CreaEtiquetasCuadros::rehacer);
    return PanelDiseno;
}

// Builds the seven record buttons, the "Guardar como…" button and the status line.
QWidget* CreaEtiquetasCuadros::construirBarraRegistros() {
    auto* barra = new QWidget(this);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    const char* rotulos[] = {"&Primero", "&Anterior", "&Siguiente",          "&Ultimo",
                             "&Grabar",  "&Borrar",   "Abandona Esta Opción"};
    // Index mapping: 0 to 3 move through the formats, 4 saves, 5 deletes, 6 closes.
    for (int i = 0; i < 7; ++i) {
        auto* b = new BotonKora(barra);
        b->setObjectName(QStringLiteral("Opciones%1").arg(i));
        b->setCaption(QString::fromUtf8(rotulos[i]));
        b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 24, 30);
        h->addWidget(b);
        Opciones << b;
        // The flag is cleared before close, so the close path, which may ask about saving, is not
        // blocked by it.
        connect(b, &BotonKora::Click, this, [this, i] {
            // An action still running ignores further clicks.
            if (ocupado_)
                return;
            // These actions can open message boxes whose event loops deliver further clicks; the
            // flag makes those clicks return at once.
            ocupado_ = true;
            if (i < 4)
                Mover(i);
            else if (i == 4)
                Grabar();
            else if (i == 5)
                Borrar();
            ocupado_ = false;
            if (i == 6)
                close();
        });
    }
    // "Guardar como…": a copy of the format under a new code.
    GuardarComo_ = new BotonKora(barra);
    GuardarComo_->setObjectName(QStringLiteral("GuardarComo"));
    GuardarComo_->setCaption(QString::fromUtf8("Guardar como…"));
    GuardarComo_->setMinimumSize(
        GuardarComo_->fontMetrics().horizontalAdvance(GuardarComo_->Caption()) + 24, 30);
    // Index 5 puts it right after Grabar and before Borrar.
    h->insertWidget(5, GuardarComo_);
    // Guarded by the same busy flag as the record buttons; a cancelled input dialog saves nothing.
    connect(GuardarComo_, &BotonKora::Click, this, [this] {
        if (ocupado_)
            return;
        ocupado_ = true;
        bool ok = false;
        const QString nuevo = QInputDialog::getText(this, QString::fromUtf8("Guardar como"),
                                                    QString::fromUtf8("Código del formato nuevo:"),
                                                    QLineEdit::Normal, QString(), &ok);
        if (ok)
            GuardarComo(nuevo);
        ocupado_ = false;
    });
    Estado = new QLabel(barra);
    Estado->setObjectName(QStringLiteral("Estado"));
    Estado->setTextFormat(Qt::PlainText);
    h->addWidget(Estado, 1);
    return barra;
}

// Sets up the field list as two columns, the name and its width in characters, through ClaseGrid
// properties, then builds the grid.
void CreaEtiquetasCuadros::configurarGridCampos() {
    gestorCampos_ = std::make_unique<ClaseGrid>();
    ClaseGrid& g = *gestorCampos_;
    PonerPropiedades(g,
                     {{"Tabla", QVariant::fromValue<QObject*>(Campos)},
                      {"Forma", QVariant::fromValue<QObject*>(this)},
                      {"Titulos", QStringLiteral("Campo de la Tabla|Caracteres")},
                      {"NumCol", 2},
                      {"ColInvisible", 1},
                      {"NumCar", QStringLiteral("010")},
                      {"Alinear", QStringLiteral("0")},
                      {"AlinearCab", QStringLiteral("2")},
                      {"TipoCampo", QStringLiteral("A")},
                      {"Decimales", QStringLiteral("00")},
                      {"NumLineas", 10},
                      {"ConfigurarColumnaFija", 2},
                      {"AnchoColumnaFija", 400},
                      {"MostrarCeroEnColumnas", QString()},
                      {"FormatoGrid", 1},
                      {"ColorLineaImpar", double(0xE0E0E0)},
                      {"ColorLineaPar", double(0xE0E0E0)}},
                     Modulo, QStringLiteral("Form_Load"));
    // Paso runs the setup under the module and procedure names given.
    Paso(Modulo, QStringLiteral("Form_Load"), [&] { g.Config_Grid(); });
    // A list of one column: the arrows go through it and Tab goes on to the canvas.
    Campos->vista()->setTabKeyNavigation(false);
}

// Refills the field list: the pseudo rows #TEXTO# and #VARIABLE# first, then the fields of a
// spreadsheet, of a stored table, or none for "no table".
void CreaEtiquetasCuadros::CargarCampos() {
    if (!gestorCampos_)
        return;
    Paso(Modulo, QStringLiteral("CargarCampos"), [this] {
        gestorCampos_->Borra_Grid();
        camposTabla_.clear();
        // A spreadsheet table is tested first, because its name is not one the store knows.
        if (FormatoHoja::EsDeHoja(Fichero->currentText()))
            camposTabla_ = camposDeHoja(Fichero->currentText());
        else if (almacen_ && Fichero->currentText() != Etiquetas::SinTabla)
            camposTabla_ = almacen_->camposTabla(Fichero->currentText());
        QList<QPair<QString, int>> filas{{QStringLiteral("#TEXTO#"), 0},
                                         {QStringLiteral("#VARIABLE#"), 0}};
        filas += camposTabla_;
        // CargaLineas numbers its rows from 1.
        int n = 0;
        for (const auto& [nombre, tamano] : filas) {
            QVariantList valores{nombre, QString::number(tamano)};
            gestorCampos_->CargaLineas(valores, ++n);
        }
        const int primera = Campos->FixedRows();
        // The two pseudo rows get their own background colours when the grid holds both.
        if (Campos->Rows() > primera + 1) {
            Campos->setCell(FlexGrid::CeldaFondo, primera, Campos->FixedCols(), 0xC0FFFF);
            Campos->setCell(FlexGrid::CeldaFondo, primera + 1, Campos->FixedCols(), 0xC0FFC0);
        }
        Campos->setRow(primera);
    });
    // After the refill, the model's current field and the sample breeders follow the new list.
    filaCampoActual();
    cargarDatosMuestra();
}

// Applies a choice in Fichero; the spreadsheet entry opens a chooser and, on success, replaces
// itself with the chosen table's name.
void CreaEtiquetasCuadros::elegirFichero() {
    // Any other entry is remembered as the one to return to after a cancelled spreadsheet choice.
    if (Fichero->currentText() != EntradaHoja) {
        ficheroAnterior_ = Fichero->currentIndex();
        CargarCampos();
        return;
    }
    // The file last used with the entry shown before, when this workstation still has it.
    QString carpeta, propuesto;
    const QString anterior = Fichero->itemText(ficheroAnterior_);
    if (const QString ruta = FormatoHoja::RutaRecordada(FormatoHoja::Fichero(anterior));
        !ruta.isEmpty()) {
        carpeta = QFileInfo(ruta).absolutePath();
        propuesto = QFileInfo(ruta).fileName();
    }
    std::shared_ptr<const TablaHoja> hoja = ElegirHoja(
        QString::fromUtf8("Fichero del formato"), TituloAvisos,
        QString::fromUtf8("¿De qué hoja de «%1» toma el formato sus campos?"), carpeta, propuesto);
    // A sheet without column names in its first row is refused as if nothing had been chosen.
    if (hoja && FormatoHoja::Campos(*hoja).isEmpty()) {
        avisar(QString::fromUtf8("«%1» no tiene nombres de columna en su primera fila.")
                   .arg(QFileInfo(hoja->archivo).fileName()));
        hoja.reset();
    }
    // Cancelled or refused: the list goes back to the entry shown before.
    if (!hoja) {
        Fichero->setCurrentIndex(ficheroAnterior_);
        return;
    }
    hojaDiseno_ = hoja;
    FormatoHoja::RecordarRuta(hoja->archivo, hoja->hoja);
    const QString nombre = FormatoHoja::NombreTabla(hoja->archivo);
    int i = Fichero->findText(nombre);
    if (i < 0) {
        // Example: with [no table, breeders, Hoja de cálculo…] the count is 3, so the name goes in
        // at index 2, just before the last entry.
        i = Fichero->count() - 1; // before "Hoja de cálculo…"
        Fichero->insertItem(i, nombre);
    }
    Fichero->setCurrentIndex(i);
    ficheroAnterior_ = i;
    CargarCampos();
}

// Returns the columns of the spreadsheet behind a table name, reading it only when the cached
// sheet belongs to another name.
QList<QPair<QString, int>> CreaEtiquetasCuadros::camposDeHoja(const QString& tabla) {
    if (!hojaDiseno_ || FormatoHoja::NombreTabla(hojaDiseno_->archivo) != tabla) {
        // The cache is dropped before reading, so a failed read leaves no sheet of a previous
        // table.
        hojaDiseno_.reset();
        const QString ruta = FormatoHoja::RutaRecordada(FormatoHoja::Fichero(tabla));
        if (!ruta.isEmpty()) {
            try {
                hojaDiseno_ = std::make_shared<const TablaHoja>(
                    LectorHojas::leer(ruta, FormatoHoja::HojaRecordada(ruta)));
            } catch (const ErrorQVR& e) {
                // A read error only shows in the status line; the fallback below still gives a
                // list.
                Estado->setText(e.descripcion);
            }
        }
    }
    if (hojaDiseno_)
        return FormatoHoja::Campos(*hojaDiseno_);
    // The file is not on this workstation: the format's own fields can still be placed again.
    QList<QPair<QString, int>> r;
    // The widths are 0 because they are not known without the file.
    for (const QString& campo : camposFormato_)
        r.append({campo, 0});
    return r;
}

// Fills the sample-breeder list when the table is the breeders' table, keeping the chosen breeder
// by its row id when possible.
void CreaEtiquetasCuadros::cargarDatosMuestra() {
    if (!DatosMuestra)
        return;
    const QVariant antes = DatosMuestra->currentData();
    const QString nombreAntes = DatosMuestra->currentText();
    bool mas = false;
    {
        // Blocked so clearing and refilling do not call elegirDatosMuestra at each step.
        const QSignalBlocker b(DatosMuestra);
        DatosMuestra->clear();
        DatosMuestra->addItem(SinDatosMuestra);
        if (Global().Conexion &&
            Fichero->currentText().compare(Etiquetas::TablaCriadores, Qt::CaseInsensitive) == 0)
            Paso(Modulo, QStringLiteral("CargarDatosMuestra"), [&] {
                // The first breeders in the list's order, along the name's index; each entry
                // carries its row: breeders who share a name show each their own.
                const Conexion::Pagina p = Global().Conexion->pagina(
                    QStringLiteral("CRIADORES"),
                    {QStringLiteral("rowid"), QStringLiteral("Nombre")}, QStringLiteral("Nombre"),
                    QString(), {}, MuestrasEnLista);
                for (const QVariantList& f : p.filas)
                    DatosMuestra->addItem(f.value(1).toString(), f.value(0).toLongLong());
                // mas is true when the store has more breeders than the page read; it enables
                // "Otro…".
                mas = !p.ultima;
            });
        // The no-data entry carries no data, so it gives an invalid QVariant and index 0.
        int i = antes.isValid() ? DatosMuestra->findData(antes) : 0;
        // A breeder chosen through "Otro…" is not among the first ones, so it is added back under
        // its name.
        if (i < 0 && mas) {
            // A breeder found beyond the first ones stays chosen.
            DatosMuestra->addItem(nombreAntes, antes);
            i = DatosMuestra->count() - 1;
        }
        // A breeder no longer found falls back to the no-data entry.
        DatosMuestra->setCurrentIndex(std::max(0, i));
        DatosMuestra->setEnabled(DatosMuestra->count() > 1);
    }
    OtroCriador->setEnabled(mas);
    elegirDatosMuestra();
}

// Lets the user search for any breeder and makes that breeder the sample; a cancelled search only
// returns the focus.
void CreaEtiquetasCuadros::buscarOtraMuestra() {
    const QString nombre = Buscar::mostrar(this, Etiquetas::TablaCriadores);
    if (nombre.isEmpty() || !Global().Conexion) {
        DatosMuestra->setFocus();
        return;
    }
    QVariant fila;
    Paso(Modulo, QStringLiteral("DatosMuestra"), [&] {
        // The list gives the name: the first breeder of that name, as the search list shows her.
        QSqlQuery q = Global().Conexion->ejecutar(
            QStringLiteral("SELECT rowid FROM CRIADORES WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
            {nombre});
        if (q.next())
            fila = q.value(0).toLongLong();
    });
    // A name with no row leaves the list unchanged.
    if (fila.isValid()) {
        int i = DatosMuestra->findData(fila);
        if (i < 0) {
            DatosMuestra->addItem(nombre, fila);
            i = DatosMuestra->count() - 1;
        }
        DatosMuestra->setEnabled(true);
        DatosMuestra->setCurrentIndex(i);
    }
    DatosMuestra->setFocus();
}

// Loads the sample breeder's record into muestra_, keyed by lowercased column name; the no-data
// entry leaves muestra_ empty.
void CreaEtiquetasCuadros::elegirDatosMuestra() {
    // Reset first, so a failed query leaves no stale sample.
    muestra_.reset();
    const QVariant fila = DatosMuestra ? DatosMuestra->currentData() : QVariant();
    if (fila.isValid() && Global().Conexion)
        Paso(Modulo, QStringLiteral("DatosMuestra"), [&] {
            QSqlQuery q = Global().Conexion->ejecutar(
                QStringLiteral("SELECT * FROM CRIADORES WHERE rowid = ?"), {fila});
            QHash<QString, QString> valores;
            if (q.next()) {
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    valores.insert(r.fieldName(i).toLower(), q.value(i).toString());
            }
            // A row id with no record stores an empty map, not nullopt, so the fields then show
            // empty strings instead of their names.
            muestra_ = std::move(valores);
        });
    // Only the canvas's fields show it: the model keeps reading their names.
    if (Picture2)
        Picture2->update();
}

// nullopt means no sample is chosen; with a sample, a name that is not a column gives an empty
// string.
std::optional<QString> CreaEtiquetasCuadros::muestraCampo(const QString& campo) const {
    if (!muestra_)
        return std::nullopt;
    // As the print run fills it: the column of that name, trimmed.
    return muestra_->value(campo.trimmed().toLower()).trimmed();
}

// Focuses the grid's table view when it has one, so arrow keys reach the rows; otherwise the grid
// itself.
void CreaEtiquetasCuadros::enfocarCampos() {
    // The keys reach the grid through its table view.
    if (auto* vista = Campos->findChild<QAbstractItemView*>())
        vista->setFocus();
    else
        Campos->setFocus();
}

// Reads the selected row's name and width; a width that is not a number reads as 0.
void CreaEtiquetasCuadros::filaCampoActual() {
    const int fila = Campos->Row();
    const int col = Campos->FixedCols();
    modelo_.filaCampo = Campos->TextMatrix(fila, col);
    modelo_.filaCaracteres = Campos->TextMatrix(fila, col + 1).toInt();
}

// ---- Paper ----

void CreaEtiquetasCuadros::cargarPapeles(const QString& impresora) {
    // Rebuilds the paper list for a printer, keeping the paper chosen before when the new printer
    // offers it.
    const int antes = numeroPapel();
    // Blocked so the rebuild does not fire the list's signals.
    const QSignalBlocker b(Papel);
    Papel->clear();
    Papel->addItems(Papeles::DeImpresora(impresora));
    // The printer's current paper kind; A4 when it tells none.
    const int actual = Papeles::PapelActual(impresora);
    // The previous paper wins; then the printer's current one; otherwise number 9.
    seleccionarPapel(antes > 0 ? antes : actual > 0 ? actual : 9);
    // No warning here: the list is being filled, not chosen by the user.
    elegirPapel(false);
}

// Papel is null until the header is built, so the number reads 0 then.
int CreaEtiquetasCuadros::numeroPapel() const {
    return Papel ? Papeles::NumeroDeEntrada(Papel->currentText()) : 0;
}

// Chooses the first entry whose paper number matches; an unknown number changes nothing.
void CreaEtiquetasCuadros::seleccionarPapel(int numero) {
    for (int i = 0; i < Papel->count(); ++i)
        if (Papeles::NumeroDeEntrada(Papel->itemText(i)) == numero) {
            Papel->setCurrentIndex(i);
            return;
        }
    // A paper this printer does not offer: the previous selection stays.
}

// Applies the chosen paper: an unsupported size is refused and the previous paper restored;
// otherwise the size boxes show the paper's size in the chosen unit.
void CreaEtiquetasCuadros::elegirPapel(bool avisar) {
    const int n = numeroPapel();
    const bool personalizado = n == Papeles::Personalizado;
    if (!personalizado && !Papeles::TamanoMm(n).isValid()) {
        if (avisar)
            Mensajes::actual().mostrar(
                QStringLiteral("Tipo de Papel no Soportado por su Impresora"),
                QStringLiteral("Control Errores"), Mensajes::Icono::Critico,
                Mensajes::Botones::Aceptar);
        // papelAnterior_ is 0 until a paper has been accepted, so the very first refusal leaves
        // the list as it is.
        if (papelAnterior_ > 0)
            seleccionarPapel(papelAnterior_);
        return;
    }
    papelAnterior_ = n;
    // Only a user-defined paper lets the size be typed.
    Dimensiones->setEnabled(personalizado);
    if (!personalizado) {
        const QSizeF s = Papeles::Pagina(n, 0, 0, true, Apaisada->isChecked());
        // Example: a 297 × 210 mm page in inches gives 297/25.4 ≈ 11.69 and 210/25.4 ≈ 8.27.
        const double f = UnidadMm->isChecked() ? 1 : 1 / 25.4;
        AltoHoja->setValue(Redondear(s.height() * f, 2));
        AnchoHoja->setValue(Redondear(s.width() * f, 2));
    }
    redibujarHoja();
}

// Updates the unit labels; a listed paper has its size derived again, and a user-defined one is
// converted.
void CreaEtiquetasCuadros::elegirUnidad() {
    const bool mm = UnidadMm->isChecked();
    UnidadAlto->setText(mm ? QStringLiteral("mm.") : QStringLiteral("Pgda."));
    UnidadAncho->setText(UnidadAlto->text());
    if (numeroPapel() != Papeles::Personalizado) {
        elegirPapel(false);
        return;
    }
    // A user-defined size keeps its physical size in the other unit.
    const double f = mm ? 25.4 : 1 / 25.4;
    // The "unidadMm" property records the unit the boxes hold, so the size is converted only when
    // the unit really changes. Example: 100 mm to inches is 100/25.4 = 3.94.
    if (mm != (AltoHoja->property("unidadMm").toBool())) {
        AltoHoja->setValue(Redondear(valor(AltoHoja) * f, 2));
        AnchoHoja->setValue(Redondear(valor(AnchoHoja) * f, 2));
    }
    AltoHoja->setProperty("unidadMm", mm);
    redibujarHoja();
}

QSizeF CreaEtiquetasCuadros::paginaMm() const {
    return Papeles::Pagina(numeroPapel(), valor(AltoHoja), valor(AnchoHoja), UnidadMm->isChecked(),
                           Apaisada->isChecked());
}

// Builds the format from the header widgets; saving, the sheet preview and change detection all
// use it.
FormatoEtiqueta CreaEtiquetasCuadros::formatoActual() const {
    FormatoEtiqueta f;
    // The code is trimmed here; the title is kept as typed.
    f.Codigo = Codigo->Text().trimmed();
    f.Descripcion = Titulo->Text();
    f.Nombretabla = Fichero->currentText();
    f.Papel = numeroPapel();
    f.AltoHoja = valor(AltoHoja);
    f.AnchoPapel = valor(AnchoHoja);
    f.UMedida = UnidadMm->isChecked() ? QStringLiteral("M") : QStringLiteral("P");
    f.Orientacion = Vertical->isChecked() ? QStringLiteral("V") : QStringLiteral("A");
    // The column and row counts are truncated to whole numbers.
    f.Ncolumnas = static_cast<int>(valor(Columnas));
    f.NFilas = static_cast<int>(valor(Filas));
    f.AnchoEtiqueta = valor(AnchoEtiqueta);
    f.SepHorizontal = valor(SepHorizontal);
    f.AltoEtiqueta = valor(AltoEtiqueta);
    f.SeparaVertical = valor(SeparaVertical);
    f.MargenIzda = valor(MargenIzda);
    f.MargenSup = valor(MargenSup);
    return f;
}

// Hoja is null during construction, when cargarPapeles already triggers this.
void CreaEtiquetasCuadros::redibujarHoja() {
    if (Hoja)
        Hoja->mostrar(formatoActual(), paginaMm());
}

// Copies a commercial sheet's layout into the header, forcing millimetres and portrait.
void CreaEtiquetasCuadros::ponerHojaComercial(const HojaComercial& h) {
    const FormatoEtiqueta f = h.aplicar(formatoActual());
    // When the printer lacks the sheet's paper, the user-defined paper is chosen and the sizes are
    // typed in below.
    seleccionarPapel(f.Papel);
    if (numeroPapel() != f.Papel) {
        // The printer does not offer that paper: its size as a user-defined one.
        seleccionarPapel(Papeles::Personalizado);
    }
    UnidadMm->setChecked(true);
    Vertical->setChecked(true);
    // Unit and paper are applied before the sizes, because elegirPapel rewrites the size boxes for
    // a listed paper.
    elegirUnidad();
    elegirPapel(false);
    if (numeroPapel() == Papeles::Personalizado) {
        AltoHoja->setValue(Redondear(f.AltoHoja, 2));
        AnchoHoja->setValue(Redondear(f.AnchoPapel, 2));
    }
    Columnas->setValue(f.Ncolumnas);
    Filas->setValue(f.NFilas);
    AnchoEtiqueta->setValue(f.AnchoEtiqueta);
    AltoEtiqueta->setValue(f.AltoEtiqueta);
    SepHorizontal->setValue(f.SepHorizontal);
    SeparaVertical->setValue(f.SeparaVertical);
    MargenIzda->setValue(f.MargenIzda);
    MargenSup->setValue(f.MargenSup);
    // The canvas takes the new label size and the guides show the new margins before the preview
    // is redrawn.
    ajustarLienzo();
    Picture2->ponerGuias(f.MargenIzda, f.MargenSup, true);
    redibujarHoja();
}

// ---- Sheet numbers and canvas ----

void CreaEtiquetasCuadros::salirNumero(NumKora* caja) {
    // A value that cannot be used sends the focus back into its box, saying why.
    if (const QString aviso = valorNoValido(caja); !aviso.isEmpty()) {
        // Deferred out of the focus-change handler; the box is the timer's context, so the warning
        // is dropped if the box is gone.
        QTimer::singleShot(0, caja, [this, caja, aviso] {
            avisar(aviso);
            // Going back is not leaving the other box: two refused boxes must not send the
            // focus to and fro.
            volviendo_ = true;
            caja->setFocus();
            volviendo_ = false;
        });
        return;
    }
    // The label size resizes the canvas, the margins move the guides, and every valid box redraws
    // the preview.
    if (caja == AnchoEtiqueta || caja == AltoEtiqueta)
        ajustarLienzo();
    else if (caja == MargenIzda || caja == MargenSup)
        Picture2->ponerGuias(valor(MargenIzda), valor(MargenSup), true);
    redibujarHoja();
}

// Passes the label size from the boxes to the model and the canvas, with negative values shown as
// 0, and then updates the scroll ranges.
void CreaEtiquetasCuadros::ajustarLienzo() {
    // The limit is for typing: a stored label over it is shown as it is.
    const double ancho = std::max(valor(AnchoEtiqueta), 0.0);
    const double alto = std::max(valor(AltoEtiqueta), 0.0);
    modelo_.anchoEtiqueta = ancho;
    modelo_.altoEtiqueta = alto;
    Picture2->ponerTamano(ancho, alto);
    ajustarScroll();
}

// Sets the scroll ranges in millimetres from the label size and the part of it the viewport shows.
void CreaEtiquetasCuadros::ajustarScroll() {
    // The viewport shows fewer millimetres the more it is zoomed.
    const double z = Picture2->zoom();
    // Example: at zoom 2 the viewport shows 124/2 = 62 by 56/2 = 28 mm.
    BarraH->setRange(0, Diseno::RangoScroll(modelo_.anchoEtiqueta, VistaAncho / z));
    BarraV->setRange(0, Diseno::RangoScroll(modelo_.altoEtiqueta, VistaAlto / z));
}

// Changes the scale only: each control is given its own font, line or rectangle again so it is
// laid out at the new scale; the millimetres stay.
void CreaEtiquetasCuadros::ponerZoom(double zoom) {
    Picture2->ponerZoom(zoom);
    // Every control is placed and lettered again at the new scale; nothing changes in mm.
    for (ClsObjEtiqueta& o : modelo_.Objetos) {
        if (!o.eObjeto)
            continue;
        o.eObjeto->ponerFuente(o.eObjeto->fuente());
        if (o.esLinea())
            o.eObjeto->ponerLinea(o.eObjeto->linea());
        else
            o.eObjeto->ponerRectangulo(o.eObjeto->rectangulo());
    }
    const int i = modelo_.actual;
    // The handles are re-placed only when the selected object shows them.
    if (i >= 0 && i < modelo_.Objetos.size() && modelo_.Objetos[i].PivotesVisibles())
        modelo_.Objetos[i].PonPivotes();
    ajustarScroll();
    const double k = Picture2->pxPorMm();
    // The scroll values are in millimetres, so the canvas offset is recomputed at the new pixels
    // per millimetre.
    Picture2->move(static_cast<int>(-BarraH->value() * k), static_cast<int>(-BarraV->value() * k));
    ZoomTexto->setText(QStringLiteral("%1 %").arg(std::lround(Picture2->zoom() * 100)));
    Picture2->update();
}

// Moves to the next zoom step above or below the current zoom; the ends stay put.
void CreaEtiquetasCuadros::pasoZoom(int sentido) {
    static const double pasos[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8};
    const double z = Picture2->zoom();
    double nuevo = z;
    if (sentido > 0) {
        for (double p : pasos)
            if (p > z + 1e-9) {
                nuevo = p;
                break;
            }
    } else
        for (double p : pasos)
            if (p < z - 1e-9)
                nuevo = p;
    ponerZoom(nuevo);
}

// Zooms so the whole label fits the viewport.
void CreaEtiquetasCuadros::ajustarZoom() {
    // Written as !(x > 0) so zero, negative and NaN sizes all leave the zoom alone.
    if (!(modelo_.anchoEtiqueta > 0) || !(modelo_.altoEtiqueta > 0))
        return;
    // Example: a 100 × 40 mm label gives min(1.24, 1.4) = 1.24, shown as 124 %.
    ponerZoom(std::min(VistaAncho / modelo_.anchoEtiqueta, VistaAlto / modelo_.altoEtiqueta));
}

// ---- Clearing, reading, saving ----

QString CreaEtiquetasCuadros::etiquetaCodigo() const {
    // The lookup state: "SI" when the code is stored, "NO" when looked up and not found, empty
    // when not looked up yet.
    return Codigo->property("Tag").toString();
}

void CreaEtiquetasCuadros::ponerEtiquetaCodigo(const QString& v) {
    Codigo->setProperty("Tag", v);
}

// Returns the form to a blank, not-looked-up state with design mode off, unless "Mantener Datos"
// is checked, which keeps everything.
void CreaEtiquetasCuadros::Pone_Blancos() {
    if (MantenerDatos->isChecked())
        return;
    modelo_.vaciar();
    historial_.limpiar();
    {
        // Signals blocked so clearing the boxes raises no text events.
        const QSignalBlocker b1(Codigo), b2(Titulo);
        Codigo->setText(QString());
        Titulo->setText(QString());
    }
    ponerEtiquetaCodigo(QString());
    Titulo->setProperty("Tag", QString());
    // -1 means no stored size, so any width or height over 400 mm is refused.
    anchoLeido_ = altoLeido_ = -1;
    for (NumKora* n : {Columnas, Filas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical,
                       MargenIzda, MargenSup})
        n->setText(QString());
    Fichero->setEnabled(true);
    // The files of formats read before are not offered to the next one.
    for (int i = Fichero->count() - 1; i >= 0; --i)
        if (FormatoHoja::EsDeHoja(Fichero->itemText(i)))
            Fichero->removeItem(i);
    Fichero->setCurrentText(Etiquetas::SinTabla);
    ficheroAnterior_ = Fichero->currentIndex();
    camposFormato_.clear();
    CargarCampos();
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8);
    ponerHerramientas(arial);
    // Line and box drawing end, and the canvas below takes the cleared label size.
    terminarModos();
    Picture2->ponerGuias(0, 0, false);
    ajustarLienzo();
    // Disabling the panel is what leaves design mode: enModoDiseno reads this.
    PanelDiseno->setEnabled(false);
    QPalette pal = TituloDiseno->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0x80, 0x80));
    TituloDiseno->setPalette(pal);
    Hoja->borrar();
}

// Looks the typed code up, sets the tag to "SI" or "NO", and reads the format when it is stored.
void CreaEtiquetasCuadros::BuscarCodigo() {
    Estado->clear();
    if (Codigo->Text().trimmed().isEmpty()) {
        // Deferred because it runs inside focus handling; the warning and the refocus happen once
        // that is done.
        QTimer::singleShot(0, Codigo, [this] {
            avisar(QString::fromUtf8("Introduzca el Código de la Etiqueta"));
            Codigo->setFocus();
        });
        return;
    }
    bool hallado = false;
    Paso(Modulo, QStringLiteral("Codigo_LostFocus"),
         [&] { hallado = almacen_ && almacen_->existe(Codigo->Text().trimmed()); });
    ponerEtiquetaCodigo(hallado ? QStringLiteral("SI") : QStringLiteral("NO"));
    if (hallado)
        Leer_Etiquetas();
}

// Reads a stored format's header and objects into the form; when the read fails or returns nothing
// the form is left as it was.
void CreaEtiquetasCuadros::Leer_Etiquetas() {
    if (!almacen_)
        return;
    std::optional<FormatoEtiqueta> f;
    QList<PosicionObjeto> objetos;
    try {
        f = almacen_->leerCabecera(Codigo->Text().trimmed());
        if (!f)
            return;
        objetos = almacen_->leerObjetos(f->Codigo);
    } catch (const ErrorQVR& e) {
        InformeError(e, Modulo, QStringLiteral("Leer_Etiquetas"));
        return;
    }
    // The flag stays set while the header, the field list and the objects are put in, and is
    // cleared after modelo_.cargar.
    modelo_.cargando = true;
    {
        const QSignalBlocker b1(Codigo), b2(Titulo);
        Codigo->setText(f->Codigo);
        Titulo->setText(f->Descripcion);
    }
    // A format designed against a file: its name joins the list, its fields stand in for the
    // file's columns when the file is not at hand.
    camposFormato_.clear();
    // camposFormato_ gathers the format's field names, trimmed and unique ignoring case;
    // camposDeHoja offers them when the file cannot be read.
    if (FormatoHoja::EsDeHoja(*f)) {
        if (Fichero->findText(f->Nombretabla) < 0)
            Fichero->insertItem(Fichero->count() - 1, f->Nombretabla);
        for (const PosicionObjeto& o : objetos)
            if (o.tipo == ObjCampo && !o.nombre.trimmed().isEmpty() &&
                !camposFormato_.contains(o.nombre.trimmed(), Qt::CaseInsensitive))
                camposFormato_ << o.nombre.trimmed();
    }
    Fichero->setCurrentText(f->sinTabla() ? Etiquetas::SinTabla : f->Nombretabla);
    ficheroAnterior_ = Fichero->currentIndex();
    // A read format's table cannot be changed; Pone_Blancos enables the list again.
    Fichero->setEnabled(false);
    CargarCampos();
    (f->Orientacion == QLatin1String("V") ? Vertical : Apaisada)->setChecked(true);
    (f->enMilimetros() ? UnidadMm : UnidadPulgadas)->setChecked(true);
    // Set before the sizes go in, so a later unit change converts from the stored unit.
    AltoHoja->setProperty("unidadMm", f->enMilimetros());
    UnidadAlto->setText(f->enMilimetros() ? QStringLiteral("mm.") : QStringLiteral("Pgda."));
    UnidadAncho->setText(UnidadAlto->text());
    // elegirPapel may rewrite the size boxes from the paper; the stored sizes are put back right
    // after.
    seleccionarPapel(f->Papel);
    elegirPapel(false);
    // The printable size boxes show what is stored, whatever the paper.
    AltoHoja->setValue(f->AltoHoja);
    AnchoHoja->setValue(f->AnchoPapel);
    Columnas->setValue(f->Ncolumnas);
    Filas->setValue(f->NFilas);
    // Shown as stored: the 400 mm limit is for typing.
    AnchoEtiqueta->setValue(f->AnchoEtiqueta);
    // Read back through the box, so the value matches what valorNoValido compares with.
    anchoLeido_ = valor(AnchoEtiqueta);
    SepHorizontal->setValue(f->SepHorizontal);
    AltoEtiqueta->setValue(f->AltoEtiqueta);
    altoLeido_ = valor(AltoEtiqueta);
    SeparaVertical->setValue(f->SeparaVertical);
    MargenIzda->setValue(f->MargenIzda);
    MargenSup->setValue(f->MargenSup);
    ajustarLienzo();
    Picture2->ponerGuias(f->MargenIzda, f->MargenSup, true);
    redibujarHoja();
    // History is cleared before the objects are loaded; the load itself records no undo step.
    historial_.limpiar();
    modelo_.cargar(objetos);
    modelo_.cargando = false;
    // The tools show the font of the last row read (Arial 8 when it has none).
    QFont ultima(QStringLiteral("Arial"));
    ultima.setPointSizeF(8);
    if (!objetos.isEmpty() && objetos.last().esTexto() && !objetos.last().fuente.isEmpty()) {
        const PosicionObjeto& p = objetos.last();
        ultima = QFont(p.fuente);
        ultima.setPointSizeF(p.tamano > 0 ? p.tamano : 8);
        ultima.setBold(p.negrita);
        ultima.setItalic(p.cursiva);
        ultima.setUnderline(p.subrayada);
    }
    ponerHerramientas(ultima);
    // The format as read becomes the baseline that hayCambios compares against.
    anotarGuardado();
    // Stored nonsense is shown and reported; it is not saved back until mended.
    QStringList malos;
    for (NumKora* n : {Columnas, Filas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical})
        if (const QString a = valorNoValido(n); !a.isEmpty())
            malos << a;
    if (!malos.isEmpty())
        QTimer::singleShot(0, this, [this, malos] {
            avisar(QString::fromUtf8("El formato %1 guarda valores que no sirven:\n")
                       .arg(Codigo->Text().trimmed()) +
                   malos.join(QLatin1Char('\n')));
        });
}

// Saves the screen's format under another code; the stored original is kept. Example: "  ABC  "
// becomes "ABC", cut to the box's limit.
bool CreaEtiquetasCuadros::GuardarComo(const QString& codigo) {
    const QString nuevo = codigo.trimmed().left(Codigo->MaxLength() > 0 ? Codigo->MaxLength() : 20);
    if (nuevo.isEmpty()) {
        avisar(QString::fromUtf8("Introduzca el Código de la Etiqueta"));
        return false;
    }
    // Requires a looked-up code, so the format on screen is one that was read or started.
    if (!almacen_ || etiquetaCodigo().isEmpty())
        return false;
    bool existe = false;
    Paso(Modulo, QStringLiteral("GuardarComo"), [&] { existe = almacen_->existe(nuevo); });
    if (existe &&
        Mensajes::actual().mostrar(
            QString::fromUtf8("Ya existe el formato %1. ¿Sustituirlo?").arg(nuevo), TituloAvisos,
            Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo) != Mensajes::Si)
        return false;
    // The copy is saved as the format on screen under the new code; the original stays as it
    // was stored.
    const QString antes = Codigo->Text();
    const QString tagAntes = etiquetaCodigo();
    {
        const QSignalBlocker b(Codigo);
        Codigo->setText(nuevo);
    }
    // The tag follows whether the new code exists, so Grabar does not look it up again and read it
    // over the screen.
    ponerEtiquetaCodigo(existe ? QStringLiteral("SI") : QStringLiteral("NO"));
    // On failure the old code and tag come back; on success the form goes on under the new code.
    if (!Grabar()) {
        const QSignalBlocker b(Codigo);
        Codigo->setText(antes);
        ponerEtiquetaCodigo(tagAntes);
        return false;
    }
    return true;
}

// Checks the code and the numbers, saves the header with the objects, and makes the saved state
// the new baseline.
bool CreaEtiquetasCuadros::Grabar() {
    if (Codigo->Text().trimmed().isEmpty()) {
        avisar(QString::fromUtf8("Introduzca el Código de la Etiqueta"));
        Codigo->setFocus();
        return false;
    }
    if (!almacen_)
        return false;
    // A code typed but not looked up yet is looked up first.
    if (etiquetaCodigo().isEmpty())
        BuscarCodigo();
    // The two margins are not checked: only these six boxes refuse negative values.
    for (NumKora* n : {Columnas, Filas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical})
        if (const QString a = valorNoValido(n); !a.isEmpty()) {
            avisar(a);
            // Set around the refocus so focoCambia does not treat it as leaving a box.
            volviendo_ = true;
            n->setFocus();
            volviendo_ = false;
            return false;
        }
    try {
        // Declined over another workstation's change: the design stays as it is on the canvas.
        if (!almacen_->grabar(formatoActual(), modelo_.objetosParaGrabar()))
            return false;
    } catch (const AlmacenEtiquetas::FalloGrabacion& e) {
        InformeError(e, Modulo, e.procedimiento);
        return false;
    } catch (const ErrorQVR& e) {
        InformeError(e, Modulo, AlmacenEtiquetas::ProcCabecera);
        return false;
    }
    ponerEtiquetaCodigo(QStringLiteral("SI"));
    // The saved sizes now count as read, so a saved size over 400 mm is not refused afterwards.
    anchoLeido_ = valor(AnchoEtiqueta);
    altoLeido_ = valor(AltoEtiqueta);
    anotarGuardado();
    Estado->setText(
        QStringLiteral("Formato de etiqueta %1 grabado.").arg(Codigo->Text().trimmed()));
    // Focus on Codigo lets focoCambia clear the form, since nothing is unsaved now, unless
    // "Mantener Datos" is checked; Mover relies on this.
    Codigo->setFocus();
    return true;
}

// Deletes the stored format after a confirmation; a format not found in the store is left alone.
void CreaEtiquetasCuadros::Borrar() {
    if (etiquetaCodigo() != QLatin1String("SI") || !almacen_)
        return;
    // Titled with the program's name followed by " Control de Bajas".
    if (Mensajes::actual().mostrar(
            QString::fromUtf8("Confirme la Anulación del Registro"),
            QCoreApplication::applicationName() + QStringLiteral(" Control de Bajas"),
            Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo) != Mensajes::Si) {
        Titulo->setFocus();
        return;
    }
    Paso(Modulo, QStringLiteral("Borrar"), [this] { almacen_->borrar(Codigo->Text().trimmed()); });
    ponerEtiquetaCodigo(QString());
    // When Codigo already has the focus, no focus change fires, so the form is cleared here;
    // otherwise focusing Codigo clears it through focoCambia.
    if (Codigo->hasFocus())
        Pone_Blancos();
    else
        Codigo->setFocus();
}

// Shows the first, previous, next or last stored format after settling unsaved changes.
void CreaEtiquetasCuadros::Mover(int cual) {
    // Saving (on Sí) clears the form: the position is taken first.
    const QString actual = Codigo->Text().trimmed();
    // A cancelled question, or a failed save, keeps the current format.
    if (!confirmarCambios())
        return;
    // The neighbour along the code's index (past either end, round to the other): the list of
    // formats is never read whole.
    std::optional<QString> codigo;
    Paso(Modulo, QStringLiteral("Opciones_Click"), [&] {
        if (!almacen_)
            return;
        using V = AlmacenEtiquetas::Vecino;
        switch (cual) {
        case 0:
            codigo = almacen_->codigoVecino(actual, V::Primero);
            break;
        case 1:
            codigo = almacen_->codigoVecino(actual, V::Anterior);
            if (!codigo)
                codigo = almacen_->codigoVecino(actual, V::Ultimo);
            break;
        case 2:
            codigo = almacen_->codigoVecino(actual, V::Siguiente);
            if (!codigo)
                codigo = almacen_->codigoVecino(actual, V::Primero);
            break;
        default:
            codigo = almacen_->codigoVecino(actual, V::Ultimo);
        }
    });
    // No neighbour, for example an empty store, leaves the code marked as not looked up.
    if (!codigo) {
        ponerEtiquetaCodigo(QString());
        return;
    }
    {
        const QSignalBlocker b(Codigo);
        Codigo->setText(*codigo);
    }
    // The tag is set before reading, and the focus goes to Titulo rather than Codigo, which would
    // clear the form.
    ponerEtiquetaCodigo(QStringLiteral("SI"));
    Leer_Etiquetas();
    Titulo->setFocus();
}

// Opens a format by code and reports whether the store had it.
bool CreaEtiquetasCuadros::abrirFormato(const QString& codigo) {
    {
        const QSignalBlocker b(Codigo);
        Codigo->setText(codigo);
    }
    BuscarCodigo();
    return etiquetaCodigo() == QLatin1String("SI");
}

bool CreaEtiquetasCuadros::enModoDiseno() const {
    return PanelDiseno->isEnabled();
}

// Enables the design panel once the code is looked up and the column, row, width and height counts
// are positive.
void CreaEtiquetasCuadros::EntrarModoDiseno() {
    if (Codigo->Text().trimmed().isEmpty()) {
        avisar(QString::fromUtf8("Introduzca el Código de la Etiqueta"));
        Codigo->setFocus();
        return;
    }
    // A code typed but not looked up yet is looked up now.
    if (etiquetaCodigo().isEmpty())
        BuscarCodigo();
    const struct {
        NumKora* caja;
        const char* aviso;
    } comprobar[] = {{Columnas, "Introduzca el Nºde Columnas"},
                     {Filas, "Introduzca el Nºde Filas"},
                     {AnchoEtiqueta, "Introduzca el Ancho de la Etiqueta"},
                     {AltoEtiqueta, "Introduzca el Alto de la Etiqueta"}};
    for (const auto& c : comprobar)
        // A negative number is as unusable as an empty one.
        if (!(valor(c.caja) > 0)) {
            Mensajes::actual().mostrar(QString::fromUtf8(c.aviso), TituloAvisos,
                                       Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
            c.caja->setFocus();
            return;
        }
    ajustarLienzo();
    PanelDiseno->setEnabled(true);
    QPalette pal = TituloDiseno->palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0xC0, 0xC0));
    TituloDiseno->setPalette(pal);
    // The selection starts on the first data row, #TEXTO#, and the model follows it.
    Campos->setRow(Campos->FixedRows());
    filaCampoActual();
}

// ---- Tool bar ----

void CreaEtiquetasCuadros::terminarModos() {
    // Ends line and box drawing; the checks allow calls before the buttons and canvas exist.
    modelo_.modoLinea = modelo_.modoCuadro = false;
    if (Boton.size() > 12 && Boton[11]) {
        Boton[11]->setChecked(false);
        Boton[12]->setChecked(false);
    }
    if (Picture2)
        Picture2->setCursor(Qt::ArrowCursor);
}

// Brackets a change with model snapshots so it becomes one undo step in historial_.
void CreaEtiquetasCuadros::conDeshacer(const std::function<void()>& cambio) {
    const QList<ObjetoGuardado> antes = modelo_.instantanea();
    cambio();
    historial_.anotar(antes, modelo_.instantanea());
}

// Runs a tool-bar action by its posicion; each action except line and box ends any drawing mode
// first.
void CreaEtiquetasCuadros::BotonHerramienta(int posicion) {
    if (posicion != 11 && posicion != 12)
        terminarModos();
    switch (posicion) {
    case 1:
    case 2:
    case 3:
        fuenteDesdeHerramientas();
        break;
    case 5: {
        // The new object takes the tools' font; the selected one keeps its own.
        if (!sincronizando_)
            modelo_.fuenteActual = fuenteHerramientas();
        Boton[8]->setVisible(false);
        filaCampoActual();
        const QString fila = modelo_.filaCampo;
        if (fila.isEmpty())
            break;
        // Which kind is created depends on the selected row: the two pseudo rows give a text or a
        // variable, and any other row a field.
        conDeshacer([&] {
            Paso(Modulo, QStringLiteral("CrerObjeto"), [&] {
                if (fila == QLatin1String("#TEXTO#"))
                    modelo_.CrearObjeto(ObjTexto, QString());
                else if (fila == QLatin1String("#VARIABLE#"))
                    modelo_.CrearObjeto(ObjVariable, QString());
                else
                    modelo_.CrearObjeto(ObjCampo, QString());
            });
        });
        break;
    }
    case 6:
        conDeshacer([this] { modelo_.quitarActual(); });
        break;
    case 10: {
        filaCampoActual();
        const QString fila = modelo_.filaCampo;
        // The bar code's source letter follows the selected row: V for #VARIABLE#, T for #TEXTO#,
        // C for a field.
        const QString letra = fila == QLatin1String("#VARIABLE#") ? QStringLiteral("V")
                              : fila == QLatin1String("#TEXTO#")  ? QStringLiteral("T")
                                                                  : QStringLiteral("C");
        conDeshacer([&] {
            Paso(Modulo, QStringLiteral("CrerObjeto"),
                 [&] { modelo_.CrearObjeto(ObjCodigoBarras, letra); });
        });
        // Opens the properties of whatever object the model holds as current after the creation.
        Propiedades();
        break;
    }
    case 9: {
        const QString nombre = InsertaImagen::Elegir(carpetaImagenes(), this);
        // A cancelled picture choice creates nothing and records no undo step.
        if (!nombre.isEmpty())
            conDeshacer([&] {
                Paso(Modulo, QStringLiteral("CrerObjeto"),
                     [&] { modelo_.CrearObjeto(ObjImagen, nombre); });
            });
        break;
    }
    case 14:
        Propiedades();
        break;
    case 8: {
        // "Redimensionar Objeto": fits a text, variable or single-line field to its content.
        const int i = modelo_.actual;
        // Only text kinds are fitted; other objects ignore the button.
        if (i >= 0 && i < modelo_.Objetos.size() && modelo_.Objetos[i].esTexto())
            conDeshacer([&] { modelo_.Objetos[i].Redimensiona(); });
        break;
    }
    case 11:
    case 12: {
        const bool linea = posicion == 11;
        const bool activo = Boton[posicion]->isChecked();
        // The two drawing modes exclude each other: turning one on unchecks the other.
        Boton[linea ? 12 : 11]->setChecked(false);
        modelo_.modoLinea = activo && linea;
        modelo_.modoCuadro = activo && !linea;
        Picture2->setCursor(activo ? Qt::CrossCursor : Qt::ArrowCursor);
        break;
    }
    default:
        break;
    }
    Picture2->update();
}

// Builds the font the tools show. Example: " 8" gives 8 points; "500", "0" or "abc" fall back to
// 8.
QFont CreaEtiquetasCuadros::fuenteHerramientas() const {
    QFont f(ListaFuentes->currentText());
    const double tam = Tamano->currentText().trimmed().toDouble();
    f.setPointSizeF(tam > 0 && tam <= 400 ? tam : 8);
    f.setBold(Boton[1]->isChecked());
    f.setItalic(Boton[2]->isChecked());
    f.setUnderline(Boton[3]->isChecked());
    return f;
}

// Applies the tools to the model and to the selected text object, unless the tools are being set
// by code.
void CreaEtiquetasCuadros::fuenteDesdeHerramientas() {
    if (sincronizando_)
        return;
    modelo_.fuenteActual = fuenteHerramientas();
    refuente();
}

// Shows a font in the tools without re-fonting any object; the flag makes the tools' handlers
// ignore the changes.
void CreaEtiquetasCuadros::ponerHerramientas(const QFont& f) {
    sincronizando_ = true;
    // A font the list does not hold leaves the list as it is.
    if (const int i = ListaFuentes->findText(f.family()); i >= 0)
        ListaFuentes->setCurrentIndex(i);
    // The size is rounded to whole points and padded like the list items. Example: 10.5 points
    // shows as "11".
    Tamano->setCurrentText(
        QStringLiteral("%1").arg(static_cast<int>(std::lround(f.pointSizeF())), 2));
    Boton[1]->setChecked(f.bold());
    Boton[2]->setChecked(f.italic());
    Boton[3]->setChecked(f.underline());
    modelo_.fuenteActual = f;
    sincronizando_ = false;
}

// Only a selected text object is re-fonted, as one undo step.
void CreaEtiquetasCuadros::refuente() {
    if (modelo_.actual < 0 || modelo_.actual >= modelo_.Objetos.size() ||
        !modelo_.Objetos[modelo_.actual].esTexto())
        return;
    conDeshacer([this] { modelo_.refuentar(); });
}

// Called when a text control gets the focus.
void CreaEtiquetasCuadros::controlConFoco(ControlTexto* c) {
    // The font tools show the focused object's font; nothing is re-fonted.
    ponerHerramientas(c->fuente());
}

void CreaEtiquetasCuadros::textoEditado(ControlTexto* c) {
    modelo_.textoEditado(c->indice);
}

// Error 0 or "file not found" use the standard not-found text; other codes use TextoErrorImagen.
void CreaEtiquetasCuadros::imagenNoEncontrada(const QString& nombre, int error) {
    const QString texto = error == NumError::ArchivoNoEncontrado || error == 0
                              ? ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado)
                              : TextoErrorImagen(error);
    Mensajes::actual().mostrar(texto + QStringLiteral(": ") + nombre,
                               QStringLiteral("Control Errores"), Mensajes::Icono::Critico,
                               Mensajes::Botones::Aceptar);
}

// Opens the properties dialog for the selected object; each apply from the dialog is its own undo
// step.
void CreaEtiquetasCuadros::Propiedades() {
    const int i = modelo_.actual;
    if (i < 0 || i >= modelo_.Objetos.size() || modelo_.Objetos[i].TipoObjeto() == ObjBorrado)
        return;
    PropiedadesEtiqueta d(carpetaImagenes(), this);
    // Every visible field offers its text as a link target.
    for (const ClsObjEtiqueta& o : modelo_.Objetos)
        if (o.TipoObjeto() == ObjCampo && o.eObjeto && o.eObjeto->visible())
            d.AddCampoVincular(o.eObjeto->texto());
    d.ponerObjeto(modelo_.registro(i));
    connect(&d, &PropiedadesEtiqueta::aplicado, this,
            [this, i](const PosicionObjeto& p) { conDeshacer([&] { modelo_.aplicar(i, p); }); });
    d.exec();
}

void CreaEtiquetasCuadros::deshacer() {
    // The current snapshot goes in so the history can offer it for redo; no state means nothing to
    // undo.
    if (const auto estado = historial_.deshacer(modelo_.instantanea()))
        restaurar(*estado);
}

void CreaEtiquetasCuadros::rehacer() {
    if (const auto estado = historial_.rehacer(modelo_.instantanea()))
        restaurar(*estado);
}

void CreaEtiquetasCuadros::restaurar(const QList<ObjetoGuardado>& estado) {
    modelo_.restaurar(estado);
    Picture2->update();
}

// ---- Canvas events ----

void CreaEtiquetasCuadros::pulsarLienzo(QPointF p) {
    // The snapshot taken on press and the one on release make a whole drag or drawing one undo
    // step.
    antes_ = modelo_.instantanea();
    modelo_.pulsarLienzo(p);
}

void CreaEtiquetasCuadros::moverLienzo(QPointF p, bool boton) {
    modelo_.moverLienzo(p, boton);
}

void CreaEtiquetasCuadros::soltarLienzo() {
    modelo_.soltarLienzo();
    // When the model has ended the drawing mode, the line and box buttons are unchecked to match.
    if (!modelo_.modoLinea && !modelo_.modoCuadro) {
        Boton[11]->setChecked(false);
        Boton[12]->setChecked(false);
    }
    historial_.anotar(antes_, modelo_.instantanea());
}

void CreaEtiquetasCuadros::pulsarControl(ControlWidget* c, QPointF p) {
    // As with the canvas, press and release on a control bracket a single undo step.
    antes_ = modelo_.instantanea();
    modelo_.pulsarControl(c->indice, p);
}

void CreaEtiquetasCuadros::moverControl(QPointF p) {
    modelo_.moverControl(p);
}

void CreaEtiquetasCuadros::soltarControl() {
    modelo_.soltarControl();
    historial_.anotar(antes_, modelo_.instantanea());
}

void CreaEtiquetasCuadros::dobleClicControl(ControlWidget* c) {
    // Centring on a double click is one undo step.
    conDeshacer([&] { modelo_.centrar(c->indice); });
}

// ---- LienzoDiseno ----

QSizeF CreaEtiquetasCuadros::tamanoPivote() const {
    // The same few pixels at any zoom.
    const double lado = 90 / Medidas::TwipsPorMm / Picture2->zoom();
    return QSizeF(lado, lado);
}

// Places handle i with its top-left at a point in canvas millimetres; indexes outside the eight
// handles are ignored.
void CreaEtiquetasCuadros::colocarPivote(int i, QPointF esquina, bool opaco) {
    if (i < 0 || i >= pivotes_.size())
        return;
    pivotes_[i]->opaco = opaco;
    pivotes_[i]->setGeometry(Picture2->aPx(QRectF(esquina, tamanoPivote())));
    pivotes_[i]->update();
}

void CreaEtiquetasCuadros::verPivote(int i, bool visible) {
    if (i >= 0 && i < pivotes_.size())
        pivotes_[i]->setVisible(visible);
}

// Keeps the handles above the objects' widgets so they can still be grabbed.
void CreaEtiquetasCuadros::pivotesAlFrente() {
    for (PivoteDiseno* p : pivotes_)
        p->raise();
}

void CreaEtiquetasCuadros::ponerPosControl(const QString& texto) {
    PosControl->setText(texto);
}

void CreaEtiquetasCuadros::ponerDimension(const QString& texto) {
    Dimension->setText(texto);
    // The canvas says which object is selected, with the read-outs.
    if (Picture2) {
        const QString anuncio = modelo_.anuncioActual();
        Picture2->setAccessibleName(anuncio.isEmpty() ? QStringLiteral("Etiqueta")
                                                      : QStringLiteral("Etiqueta: ") + anuncio);
    }
}

// Measures text in millimetres. Example: an advance of 1250 hundredths gives a width of 12.5 mm.
QSizeF CreaEtiquetasCuadros::medirTexto(const QFont& fuente, const QString& texto) const {
    // With the font the label painter draws it in (hundredths of a millimetre, outline metrics):
    // a box fitted to its text holds the ink the canvas and the printer show, at any zoom.
    const QFontMetricsF fm(DibujoEtiqueta::FuenteCentesimas(
        fuente.family(), fuente.pointSizeF(), fuente.bold(), fuente.italic(), fuente.underline()));
    return QSizeF(fm.horizontalAdvance(texto) / 100, fm.height() / 100);
}

void CreaEtiquetasCuadros::focoAlLienzo() {
    Picture2->setFocus();
}

// Makes the control for a new object; its index is the model's current object count, so it matches
// the object about to be appended.
ControlLienzo* CreaEtiquetasCuadros::crearControl(int tipo, int) {
    ControlLienzo* c = nullptr;
    const int indice = static_cast<int>(modelo_.Objetos.size());
    switch (tipo) {
    case ObjCampo:
    case ObjTexto:
    case ObjVariable: {
        auto* t = new ControlTexto(tipo, this, Picture2);
        t->indice = indice;
        controles_ << t;
        c = t;
        break;
    }
    case ObjImagen: {
        auto* i = new ControlImagen(this, Picture2, carpetaImagenes());
        i->indice = indice;
        controles_ << i;
        c = i;
        break;
    }
    case ObjCodigoBarras: {
        auto* b = new ControlBarras(this, Picture2);
        b->indice = indice;
        controles_ << b;
        c = b;
        break;
    }
    default: {
        // Lines and boxes have no widget; the canvas owns their drawing. They are kept with the
        // widgets' list so that one unload removes everything.
        auto* t = new ControlTrazo(tipo, Picture2);
        // ControlTrazo is not a QObject; a plain QObject owned by the canvas deletes it when that
        // QObject is destroyed, by quitarControles or with the canvas.
        auto* dueno = new QObject(Picture2);
        connect(dueno, &QObject::destroyed, [t] { delete t; });
        controles_ << dueno;
        c = t;
    }
    }
    return c;
}

// Removes every control and hides the handles; the list is emptied before the deletions start.
void CreaEtiquetasCuadros::quitarControles() {
    for (PivoteDiseno* p : pivotes_)
        p->hide();
    const QList<QObject*> controles = std::exchange(controles_, {});
    for (QObject* o : controles)
        delete o;
    Picture2->update();
}

// Widget controls are raised and shown with the handles kept on top; lines and boxes only need
// showing, since the canvas draws them.
void CreaEtiquetasCuadros::alFrente(ControlLienzo* control) {
    if (auto* w = dynamic_cast<ControlWidget*>(control)) {
        w->widget()->raise();
        w->mostrar();
        pivotesAlFrente();
    } else
        control->mostrar();
}

QPointF CreaEtiquetasCuadros::esquinaVisible() const {
    // The scroll values are millimetres, so this is the label point at the viewport's top-left
    // corner.
    return QPointF(BarraH->value(), BarraV->value());
}

void CreaEtiquetasCuadros::cursorLienzo(Qt::CursorShape forma) {
    Picture2->setCursor(forma);
}

void CreaEtiquetasCuadros::repintar() {
    Picture2->update();
}

void CreaEtiquetasCuadros::finModoDibujo() {
    terminarModos();
}

// ---- Keyboard and focus ----

void CreaEtiquetasCuadros::focoCambia(QWidget* desde, QWidget* hacia) {
    // Only focus arriving in this form counts; volviendo_ turns off every check while the focus is
    // sent back on purpose.
    auto mio = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (!mio(hacia))
        return;
    if (volviendo_)
        return;
    // Coming back to Codigo from another of the form's widgets starts a new format: the form is
    // cleared, or unsaved changes are asked about first.
    if (hacia == Codigo && mio(desde) && desde != Codigo) {
        // Unsaved work is not thrown away without a question ("Mantener Datos" keeps it on
        // screen anyway).
        if (!MantenerDatos->isChecked() && hayCambios()) {
            QPointer<QWidget> origen(desde);
            // The question is asked after the focus change; QPointer becomes null if the origin
            // widget is gone by then.
            QTimer::singleShot(0, this, [this, origen] { preguntarAlVolverACodigo(origen); });
            return;
        }
        Pone_Blancos();
        ponerEtiquetaCodigo(QString());
    }
    // Leaving Codigo for Titulo looks the code up.
    if (desde == Codigo && hacia == Titulo)
        BuscarCodigo();
    // Leaving a layout box validates it and applies it to the canvas and preview.
    for (NumKora* n : {Columnas, Filas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical,
                       MargenIzda, MargenSup})
        if (desde == n)
            salirNumero(n);
    // Only a user-defined paper takes its size from these boxes, so only then does leaving them
    // redraw the preview.
    if (desde == AltoHoja || desde == AnchoHoja) {
        // The box left keeps its whole text selected.
        auto* caja = static_cast<NumKora*>(desde);
        caja->setSelStart(0);
        caja->setSelLength(static_cast<int>(caja->Text().size()));
        if (numeroPapel() == Papeles::Personalizado)
            redibujarHoja();
    }
    // The paper and table lists open with Alt+Down or F4, never by arriving with Tab: an open
    // list would take the Tab keys.
}

// Opens the stored-format search and puts the chosen code in Codigo.
void CreaEtiquetasCuadros::buscarFormato() {
    if (!almacen_ || !almacen_->hayFormatos()) {
        Mensajes::actual().mostrar(QStringLiteral("No existe ningun Destinatario"),
                                   QStringLiteral("Destinatario"), Mensajes::Icono::Informacion,
                                   Mensajes::Botones::Aceptar);
        return;
    }
    const QString r = Buscar::mostrar(this, QStringLiteral("CABECERAETIQUETAS"));
    if (r.isEmpty()) {
        Codigo->setFocus();
        return;
    }
    Codigo->setText(r);
    // When the focus is on Codigo, moving it to Titulo makes focoCambia look the code up.
    Titulo->setFocus();
}

// Deferred answer to a return to Codigo: the changes are checked again, because they may have been
// saved or undone meanwhile.
void CreaEtiquetasCuadros::preguntarAlVolverACodigo(QWidget* desde) {
    if (!hayCambios()) {
        Pone_Blancos();
        ponerEtiquetaCodigo(QString());
        return;
    }
    if (!confirmarCambios()) {
        // Cancelled: the format stays and the focus goes back where it was.
        volviendo_ = true;
        (desde && desde->isVisible() && desde->isEnabled() ? desde : static_cast<QWidget*>(Titulo))
            ->setFocus();
        volviendo_ = false;
        return;
    }
    Pone_Blancos();
    ponerEtiquetaCodigo(QString());
    Codigo->setFocus();
}

// Compares a stored format with its baseline; for a new one, any title, visible object or nonzero
// number is unsaved; an empty tag has nothing to lose. Example: a new code with 2 columns counts
// as changed.
bool CreaEtiquetasCuadros::hayCambios() const {
    const QString tag = etiquetaCodigo();
    if (tag == QLatin1String("SI"))
        return !(formatoActual() == guardado_ && modelo_.objetosParaGrabar() == objetosGuardados_);
    if (tag == QLatin1String("NO")) {
        // A new format: anything put in is unsaved work.
        if (!Titulo->Text().trimmed().isEmpty() || modelo_.visibles() > 0)
            return true;
        for (NumKora* n : {Columnas, Filas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta,
                           SeparaVertical, MargenIzda, MargenSup})
            if (valor(n) != 0)
                return true;
    }
    return false;
}

// True when the caller may go on: no changes, a successful save on Sí, or No; Cancel and a failed
// save return false.
bool CreaEtiquetasCuadros::confirmarCambios() {
    if (!hayCambios())
        return true;
    const auto r = Mensajes::actual().mostrar(
        QString::fromUtf8("¿Guardar los cambios de la etiqueta %1?").arg(Codigo->Text().trimmed()),
        TituloAvisos, Mensajes::Icono::Pregunta, Mensajes::Botones::SiNoCancelar);
    if (r == Mensajes::Si)
        return Grabar();
    return r == Mensajes::No;
}

// Closing and Esc end here: the dialog closes only after unsaved changes are settled.
void CreaEtiquetasCuadros::reject() {
    if (confirmarCambios())
        QDialog::reject();
}

// The baseline hayCambios compares with: header and objects as now.
void CreaEtiquetasCuadros::anotarGuardado() {
    guardado_ = formatoActual();
    objetosGuardados_ = modelo_.objetosParaGrabar();
}

void CreaEtiquetasCuadros::avisar(const QString& texto) {
    Mensajes::actual().mostrar(texto, TituloAvisos, Mensajes::Icono::Exclamacion,
                               Mensajes::Botones::Aceptar);
}

// Returns why a box's value is refused, or an empty string. Example: a format read at 450 mm wide
// keeps 450, but typing 451 is refused; margins may be negative.
QString CreaEtiquetasCuadros::valorNoValido(NumKora* caja) const {
    const double v = valor(caja);
    if (caja == AnchoEtiqueta && v > LimiteEtiqueta && v != anchoLeido_)
        return QStringLiteral("El ancho de la etiqueta no puede pasar de 400 mm");
    if (caja == AltoEtiqueta && v > LimiteEtiqueta && v != altoLeido_)
        return QStringLiteral("El alto de la etiqueta no puede pasar de 400 mm");
    const struct {
        NumKora* caja;
        const char* nombre;
    } nombres[] = {{Columnas, "El Nºde Columnas"},
                   {Filas, "El Nºde Filas"},
                   {AnchoEtiqueta, "El Ancho de la Etiqueta"},
                   {SepHorizontal, "La Separación junto al Ancho"},
                   {AltoEtiqueta, "El Alto de la Etiqueta"},
                   {SeparaVertical, "La Separación junto al Alto"}};
    for (const auto& n : nombres)
        if (n.caja == caja && v < 0)
            return QString::fromUtf8(n.nombre) + QStringLiteral(" no puede ser menor que 0");
    return QString();
}

bool CreaEtiquetasCuadros::eventFilter(QObject* o, QEvent* e) {
    // Ctrl+wheel zooms one step per event and is consumed even with no vertical movement, so the
    // viewport does not scroll.
    if ((o == Picture1 || o == Picture2) && e->type() == QEvent::Wheel) {
        auto* r = static_cast<QWheelEvent*>(e);
        if (r->modifiers() & Qt::ControlModifier) {
            if (r->angleDelta().y() != 0)
                pasoZoom(r->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
    }
    // Enter moves on instead of reaching the dialog, and Up on the first paper moves to the widget
    // before.
    if ((o == Papel || o == Fichero) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (o == Papel && k->key() == Qt::Key_Up && Papel->currentIndex() == 0) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Alt+F closes, the canvas keys are tried next, and Enter moves the focus on instead of accepting
// the dialog.
void CreaEtiquetasCuadros::keyPressEvent(QKeyEvent* e) {
    // Alt+F closes the form, as Alt+F4 does.
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        close();
        return;
    }
    if (teclaLienzo(e))
        return;
    // Enter does not close the designer: it moves on.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Duplicating ends any drawing mode and is one undo step.
void CreaEtiquetasCuadros::duplicar() {
    terminarModos();
    conDeshacer([this] { modelo_.duplicarActual(); });
}

// Copies the selected object to the clipboard under this program's own MIME type; with nothing
// selected the clipboard is untouched.
void CreaEtiquetasCuadros::copiar() {
    if (const auto o = modelo_.guardadoActual()) {
        auto* datos = new QMimeData;
        datos->setData(TipoPortapapeles, ObjetosATexto({*o}));
        QGuiApplication::clipboard()->setMimeData(datos);
    }
}

// Pastes only in design mode, only data of this program's type, and only when it yields at least
// one object.
void CreaEtiquetasCuadros::pegar() {
    if (!enModoDiseno())
        return;
    const QMimeData* datos = QGuiApplication::clipboard()->mimeData();
    if (!datos || !datos->hasFormat(TipoPortapapeles))
        return;
    const QList<ObjetoGuardado> objetos = ObjetosDeTexto(datos->data(TipoPortapapeles));
    if (objetos.isEmpty())
        return;
    terminarModos();
    conDeshacer([&] { modelo_.pegar(objetos); });
}

// Moving the selected object forward or back changes the order in which objects print.
void CreaEtiquetasCuadros::ordenar(bool alFrente) {
    terminarModos();
    conDeshacer([&] { modelo_.ordenActual(alFrente); });
}

// Handles the keys of the canvas, or of a control on it, in design mode; returning false lets the
// dialog treat the key.
bool CreaEtiquetasCuadros::teclaLienzo(QKeyEvent* e) {
    QWidget* foco = QApplication::focusWidget();
    if (!enModoDiseno() || !foco || !(foco == Picture2 || Picture2->isAncestorOf(foco)))
        return false;
    const int i = modelo_.actual;
    const bool hayActual =
        i >= 0 && i < modelo_.Objetos.size() && modelo_.Objetos[i].TipoObjeto() != ObjBorrado;
    // Delete removes the selected object, as the -Campo button does.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        BotonHerramienta(6);
        return true;
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // Enter opens the properties of the selected object, as the tool-bar button does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier &&
        hayActual) {
        BotonHerramienta(14);
        return true;
    }
    // Tab and Shift+Tab go through the objects; Ctrl+Tab and Ctrl+Shift+Tab leave the canvas.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        (mods & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        // The base class is called directly, bypassing this form's override, which would select
        // the next object instead of leaving.
        QDialog::focusNextPrevChild(e->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    if (mods == Qt::ControlModifier) {
        int ax = 0, ay = 0;
        switch (e->key()) {
        case Qt::Key_Left:
            ax = -1;
            break;
        case Qt::Key_Right:
            ax = 1;
            break;
        case Qt::Key_Up:
            ay = -1;
            break;
        case Qt::Key_Down:
            ay = 1;
            break;
        default:
            break;
        }
        // Ctrl+arrows: the width or height by half a millimetre, one undo step each.
        if (ax != 0 || ay != 0) {
            // Arrows with Ctrl are consumed even with no selection.
            if (hayActual)
                conDeshacer([&] { modelo_.pasoTeclado(ax, ay, false, true); });
            return true;
        }
    }
    // Any other Ctrl key is left to the dialog.
    if (e->modifiers() == Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_D:
            duplicar();
            return true;
        case Qt::Key_C:
            copiar();
            return true;
        case Qt::Key_V:
            pegar();
            return true;
        default:
            return false;
        }
    }
    double dx = 0, dy = 0;
    // One snap step (half a millimetre); with Shift five millimetres.
    const double paso = e->modifiers() & Qt::ShiftModifier ? 5 : 0.5;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -paso;
        break;
    case Qt::Key_Right:
        dx = paso;
        break;
    case Qt::Key_Up:
        dy = -paso;
        break;
    case Qt::Key_Down:
        dy = paso;
        break;
    default:
        return false;
    }
    // Alt or Meta with an arrow is left to the dialog.
    if ((e->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Each move is one undo step; with no selection the key is still consumed.
    if (hayActual)
        conDeshacer([&] { modelo_.Objetos[i].MueveObjeto(0, 0, dx, dy); });
    Picture2->update();
    return true;
}

bool CreaEtiquetasCuadros::focusNextPrevChild(bool next) {
    // On the canvas Tab chooses the next object (Shift+Tab the one before) instead of leaving.
    QWidget* foco = QApplication::focusWidget();
    if (enModoDiseno() && foco && (foco == Picture2 || Picture2->isAncestorOf(foco))) {
        // The argument asks for the object before when moving backwards; -1 means none, and the
        // focus then leaves the canvas as usual.
        const int i = modelo_.siguienteObjeto(!next);
        if (i >= 0) {
            terminarModos();
            modelo_.elegir(i);
            if (foco != Picture2)
                Picture2->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            Picture2->update();
            return true;
        }
    }
    return QDialog::focusNextPrevChild(next);
}

void CreaEtiquetasCuadros::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred and focused only on the first show, not on every re-show.
    if (!centrado_) {
        centrado_ = true;
        CentrarFormulario(this);
        Codigo->setFocus();
    }
}

// Runs the designer modally; a given code is opened once exec has started the event loop. The
// result is 0 in every case.
int AbrirDisenador(QWidget* ventana, const QString& codigo) {
    CreaEtiquetasCuadros f(ventana);
    if (!codigo.trimmed().isEmpty())
        QTimer::singleShot(0, &f, [&f, codigo] {
            if (!f.abrirFormato(codigo.trimmed()))
                Mensajes::actual().mostrar(
                    QStringLiteral("No existe el formato de etiqueta ") + codigo.trimmed(),
                    TituloAvisos, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
            else
                f.Titulo->setFocus();
        });
    f.exec();
    return 0;
}
