#include "shell/buscar.h"

#include "components/flexgrid.h"
#include "conexion.h"
#include "errorqvr.h"
#include "grid/clasegrid.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include "button/optionkora.h"
#include "frame/framekora.h"
#include "panel/panelkora.h"
#include "shell/ayudasformulario.h"
#include "teclasvirtuales.h"
#include <QApplication>
#include <QElapsedTimer>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("Buscar");
// The first lines come at once; the rest of a long list follows in batches, one per turn of the
// event loop (keys and painting in between), each of small pages read for a fifth of a frame at
// most, so a key never waits for a whole table nor for more than a moment of it, and a batch with
// the painting after it fits in a frame even on a busy machine.
constexpr int PrimeraTanda = 60;
constexpr int PaginaFondo = 50;
constexpr qint64 TandaFondoNs = 3'000'000;
// Lines loaded ahead of the last one shown: beyond them the list loads as the user scrolls (or
// after End), so a list of a whole table never fills the grid by itself.
constexpr int LineasPorDelante = 10000;

// Reports a failure to the central handler and ends the program when it says so.
void central(const ErrorQVR& e, const QString& control, const QString& procedimiento) {
    if (ControlErrores(e, Modulo, control, procedimiento) == -1)
        FinPrograma();
}
} // namespace

Gancho<QString(const QString&)> Buscar::sustituto;

QString Buscar::mostrar(QWidget* padre, const QString& tabla) {
    Global().TablaBusqueda = tabla;
    if (sustituto) {
        Global().ResultadoBusqueda = sustituto(tabla);
        return Global().ResultadoBusqueda;
    }
    {
        Buscar b(padre);
        b.exec();
    }
    QCoreApplication::processEvents();
    return Global().ResultadoBusqueda;
}

Buscar::Buscar(QWidget* padre) : QDialog(padre) {
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral("Buscar"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(false);

    auto* principal = new QVBoxLayout(this);
    // The tool bar: a panel holding the two buttons.
    auto* barra = new PanelKora(this);
    barra->setObjectName(QStringLiteral("BarraHerramientas"));
    barra->setFixedHeight(40);
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < 2; ++i) {
        auto* b = new BotonKora(barra);
        b->setObjectName(QStringLiteral("OpcBusca_%1").arg(i));
        b->setCaption(i == 0 ? QStringLiteral("Aceptar") : QStringLiteral("Salir"));
        b->setToolTip(i == 0 ? QStringLiteral("Selecciona Registro")
                             : QStringLiteral("Abandonar Busqueda"));
        b->setFixedSize(80, 30);
        lb->addWidget(b);
        OpcBusca << b;
    }
    lb->addStretch(1);
    principal->addWidget(barra);

    Marco = new FrameKora(this);
    Marco->setObjectName(QStringLiteral("Marco"));
    Marco->setCaption(QStringLiteral("Campo de busqueda"));
    Marco->setFixedHeight(56);
    auto* lm = new QHBoxLayout(Marco);
    lm->setContentsMargins(12, 20, 12, 6);
    for (int i = 0; i < 2; ++i) {
        auto* o = new OptionKORA(Marco);
        o->setObjectName(QStringLiteral("Opt_%1").arg(i));
        o->setMinimumWidth(120);
        o->hide();
        lm->addWidget(o);
        Opt << o;
        connect(o, &OptionKORA::Click, this, [this, i] { Opt_Click(i); });
    }
    lm->addStretch(1);
    principal->addWidget(Marco);

    auto* fila = new QHBoxLayout;
    QWidget* rotulo = Rotulo(QStringLiteral("Texto a buscar:"), this);
    txtTexto = new TextKora(this);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setMaxLength(50);
    txtTexto->setAccessibleName(QStringLiteral("Texto a buscar"));
    SeleccionarTodoConCtrlA(txtTexto);
    txtTexto->setHabilitarEnter(false);
    txtTexto->setHabilitarCursorArriba(false);
    txtTexto->setHabilitarCursorAbajo(false);
    fila->addWidget(rotulo);
    fila->addWidget(txtTexto, 1);
    principal->addLayout(fila);

    VSFlexGrid1 = new FlexGrid(this);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1_0"));
    VSFlexGrid1->setMinimumSize(420, 300);
    // The focus given to the grid goes to its list, which moves with the keys as any list does.
    VSFlexGrid1->setFocusProxy(VSFlexGrid1->vista());
    VSFlexGrid1->vista()->setAccessibleName(QString::fromUtf8("Resultados de la búsqueda"));
    principal->addWidget(VSFlexGrid1, 1);

    carga_ = new QTimer(this);
    carga_->setInterval(0);
    // Started again after each batch: a repeating timer may run twice in one turn.
    carga_->setSingleShot(true);
    connect(carga_, &QTimer::timeout, this, &Buscar::cargarFondo);

    connect(OpcBusca[0], &BotonKora::Click, this, &Buscar::elegir);
    connect(OpcBusca[1], &BotonKora::Click, this, [this] {
        Global().ResultadoBusqueda.clear();
        reject();
    });
    connect(txtTexto, &TextKora::Change, this, &Buscar::CargarGrid);
    connect(txtTexto, &TextKora::KeyDown, this,
            [this](short& codigo, short) { teclaTexto(codigo); });
    connect(VSFlexGrid1, &FlexGrid::DblClick, this, &Buscar::elegir);
    connect(VSFlexGrid1->vista()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &Buscar::seguirCargando);
    connect(VSFlexGrid1, &FlexGrid::KeyDown, this, [this](int* codigo, int) { teclaGrid(codigo); });

    Form_Load();
}

Buscar::~Buscar() = default;

void Buscar::configurarGrid() {
    gestor_ = std::make_unique<ClaseGrid>();
    ClaseGrid& g = *gestor_;
    PonerPropiedades(g,
                     {{"Tabla", QVariant::fromValue<QObject*>(VSFlexGrid1)},
                      {"Forma", QVariant::fromValue<QObject*>(this)},
                      {"ConfigurarColumnaFija", 0},
                      {"ImagenColumnaFija", QVariant()},
                      {"MostrarCeroEnColumnas", QString()},
                      {"ForeColorColFija", 16777215.0},
                      {"FormatoGrid", 1},
                      {"ColorLineaImpar", 16777215.0},
                      {"ColorLineaPar", 16777215.0},
                      {"Titulos", config_.Titulos},
                      {"NumCar", config_.NumCar},
                      {"Alinear", config_.Alinear},
                      {"AlinearCab", config_.AlinearCab},
                      {"TipoCampo", config_.TipoCampo},
                      {"Decimales", config_.Decimales},
                      {"NumCol", config_.NumCol},
                      {"NumLineas", 15},
                      {"ColInvisible", 0}},
                     Modulo, QStringLiteral("ConfiguraTitulosGrid"));
    g.Config_Grid();
    VSFlexGrid1->setProperty("FocusRect", 3);
}

void Buscar::Form_Load() {
    Global().ResultadoBusqueda.clear();
    try {
        config_ = ConfiguracionBusqueda(Global().TablaBusqueda);
        if (!Global().Conexion || !Global().Conexion->estaAbierta())
            throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
        configurarGrid();
        for (int i = 0; i < config_.opciones.size() && i < Opt.size(); ++i) {
            Opt[i]->setCaption(config_.opciones[i]);
            Opt[i]->setProperty("Tag", config_.etiquetas[i]);
            Opt[i]->show();
        }
        {
            // Choosing the first option is what sets the field and fills the list.
            const QSignalBlocker sinClick(Opt[0]);
            Opt[0]->setValue(true);
        }
        Opt_Click(0);
    } catch (const ErrorQVR& e) {
        central(e, QStringLiteral("Form"), QStringLiteral("Load"));
    }
}

void Buscar::Opt_Click(int indice) {
    try {
        campo_ = Opt[indice]->property("Tag").toString().mid(1);
        const QSignalBlocker sinCambio(txtTexto);
        txtTexto->setText(QString());
        // Asking for the focus before the form is visible is not an error worth a message.
        txtTexto->setFocus();
        CargarGrid();
    } catch (const ErrorQVR& e) {
        central(e, QStringLiteral("Form"), QStringLiteral("Opt_Click"));
    }
}

void Buscar::CargarGrid() {
    if (!gestor_ || campo_.isEmpty())
        return;
    carga_->stop();
    consulta_.reset();
    cargadas_ = 0;
    alFinal_ = false;
    try {
        gestor_->Borra_Grid();
        consulta_ = std::make_unique<ConsultaBusqueda>(*Global().Conexion, config_, campo_,
                                                       txtTexto->Text());
        cargarTanda(PrimeraTanda);
        programarCarga();
    } catch (const ErrorQVR& e) {
        consulta_.reset();
        central(e, QStringLiteral("Form"), QStringLiteral("CargarGrid"));
    }
}

void Buscar::cargarTanda(int cuantas) {
    if (!consulta_)
        return;
    try {
        const QList<QStringList> filas = consulta_->siguientes(cuantas);
        // The grid grows once per page, not once per line.
        VSFlexGrid1->setRows(std::max(VSFlexGrid1->Rows(), VSFlexGrid1->FixedRows() + cargadas_ +
                                                               static_cast<int>(filas.size())));
        for (const QStringList& fila : filas) {
            QVariantList valores;
            for (const QString& v : fila)
                valores << v;
            gestor_->CargaLineas(valores, ++cargadas_);
        }
    } catch (const ErrorQVR& e) {
        consulta_.reset();
        carga_->stop();
        central(e, QStringLiteral("Form"), QStringLiteral("CargarGrid"));
        return;
    }
    if (consulta_->terminada()) {
        consulta_.reset();
        carga_->stop();
    }
}

bool Buscar::faltaCargar() const {
    // Beyond the lines loaded ahead of the screen, only after End or as the user scrolls nearer.
    return consulta_ && (alFinal_ || cargadas_ < ultimaVisible() + LineasPorDelante);
}

void Buscar::programarCarga() {
    if (!faltaCargar())
        carga_->stop();
    else if (!carga_->isActive())
        carga_->start();
}

void Buscar::cargarFondo() {
    QElapsedTimer reloj;
    reloj.start();
    do
        cargarTanda(PaginaFondo);
    while (faltaCargar() && reloj.nsecsElapsed() < TandaFondoNs);
    // After End the current line follows the end of the list as it loads, until the user moves
    // it elsewhere.
    if (alFinal_ && VSFlexGrid1->Row() != lineaFinal_)
        alFinal_ = false;
    if (alFinal_)
        irAlFinal();
    else
        programarCarga();
}

void Buscar::irAlFinal() {
    lineaFinal_ = std::max(cargadas_, 1) + VSFlexGrid1->FixedRows() - 1;
    alFinal_ = consulta_ != nullptr;
    moverA(lineaFinal_);
    programarCarga();
}

int Buscar::ultimaVisible() const {
    const QTableView* v = VSFlexGrid1->vista();
    const int fila = v->rowAt(v->viewport()->height() - 1);
    return fila < 0 ? v->model()->rowCount() : fila;
}

void Buscar::seguirCargando() {
    programarCarga(); // the user scrolled: nearer the lines not loaded, or away from them
}

bool Buscar::cargaTerminada() const {
    return !consulta_;
}

void Buscar::elegir() {
    // An empty line (below the loaded ones) gives the nearest line above that holds a value; with
    // none, nothing is chosen (the title line is not a value).
    const int col = VSFlexGrid1->FixedCols();
    int fila = VSFlexGrid1->Row();
    while (fila >= VSFlexGrid1->FixedRows() && VSFlexGrid1->TextMatrix(fila, col).isEmpty())
        --fila;
    Global().ResultadoBusqueda =
        fila >= VSFlexGrid1->FixedRows() ? VSFlexGrid1->TextMatrix(fila, col) : QString();
    carga_->stop();
    accept();
}

void Buscar::teclaTexto(short& codigo) {
    const int fila = VSFlexGrid1->Row();
    const int primera = VSFlexGrid1->FixedRows();
    switch (codigo) {
    case TeclasVirtuales::VK_RETURN:
        codigo = 0;
        elegir();
        break;
    case TeclasVirtuales::VK_UP:
        if (fila >= primera + 1) {
            VSFlexGrid1->setFocus();
            moverA(fila - 1);
        }
        codigo = 0;
        break;
    case TeclasVirtuales::VK_DOWN:
        if (fila < VSFlexGrid1->Rows() - 1) {
            VSFlexGrid1->setFocus();
            moverA(fila + 1);
        }
        codigo = 0;
        break;
    default:
        break;
    }
}

void Buscar::moverA(int fila) {
    VSFlexGrid1->setRow(fila);
    // The list's own keys move on from the line now current, not from the one it last painted.
    VSFlexGrid1->sincronizar();
}

void Buscar::teclaGrid(int* codigo) {
    switch (*codigo) {
    case TeclasVirtuales::VK_RETURN:
        *codigo = 0;
        elegir();
        break;
    case TeclasVirtuales::VK_HOME: // the first line
        *codigo = 0;
        moverA(VSFlexGrid1->FixedRows());
        break;
    case TeclasVirtuales::VK_END: // the last line loaded, and the last of the list as the rest
                                  // loads
        *codigo = 0;
        irAlFinal();
        break;
    default:
        break;
    }
}

void Buscar::keyPressEvent(QKeyEvent* e) {
    // Esc does what "Abandonar Busqueda" does; Enter is the fields' own.
    if (e->key() == Qt::Key_Escape) {
        OpcBusca[1]->DoClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void Buscar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!centrado_) {
        centrado_ = true;
        CentrarFormulario(this);
        txtTexto->setFocus();
    }
}
