/*
 * Builds the property sheet and the general page of the edit fields. The dialog puts each page in
 * a tab and calls every page's aplicar() for Aceptar and Aplicar. A page binds to one control
 * through SetObjects, which runs the kind's enlazar() to build its widgets from the control's
 * current values; aplicar() and configuracionPorDefecto() later read those widgets back. The five
 * colours are held in hidden line edits as decimal OLE values, and small swatches painted through
 * the event filter show them.
 */
#include "paginapropiedades.h"

#include "campoeditkora.h"
#include "colorole.h"
#include "configuracionkora.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

DialogoPropiedadesKora::DialogoPropiedadesKora(QWidget* control,
                                               QList<PaginaPropiedadesKora*> paginas,
                                               QWidget* padre)
    : QDialog(padre), paginas_(std::move(paginas)) {
    // The title names the control by its object name, and the name is left empty when there is no
    // control.
    setWindowTitle(
        QStringLiteral("Propiedades de %1").arg(control ? control->objectName() : QString()));
    auto* v = new QVBoxLayout(this);
    pestanas_ = new QTabWidget(this);
    // addTab passes ownership of each page to the tab widget, so from here on the dialog owns the
    // pages.
    for (PaginaPropiedadesKora* p : paginas_)
        pestanas_->addTab(p, p->titulo());
    v->addWidget(pestanas_);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QPushButton* aplicarBtn =
        botones->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole);
    v->addWidget(botones);
    // Aceptar applies the values before it closes the dialog.
    connect(botones, &QDialogButtonBox::accepted, this, [this] {
        aplicar();
        accept();
    });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(aplicarBtn, &QPushButton::clicked, this, &DialogoPropiedadesKora::aplicar);
}

void DialogoPropiedadesKora::aplicar() {
    for (PaginaPropiedadesKora* p : paginas_)
        p->aplicar();
}

namespace {
// The two tables share one index: entry i gives the button label and the object name of the i-th
// colour edit, in the order that enlazar() reads the values and aplicar() writes them.
const char* const NombresColores[5] = {"Fondo", "FondoTexto", "F.Texto Dis.", "Texto",
                                       "Texto Dis."};
const char* const ObjetosColores[5] = {"editColorFondo", "editColorFondoTexto",
                                       "editColorFondoTextoDisabled", "editColorTexto",
                                       "editColorTextoDisabled"};

QComboBox* combo(QWidget* padre, const char* nombre, const QStringList& items, int actual) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->addItems(items);
    // An out-of-range current value is clamped to the list, so 5 with three items selects the
    // last.
    c->setCurrentIndex(std::clamp(actual, 0, static_cast<int>(items.size()) - 1));
    return c;
}

QCheckBox* casilla(QWidget* padre, const QString& texto, const char* nombre, bool valor) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    c->setChecked(valor);
    return c;
}
} // namespace

bool PaginaPropiedadesKora::SetObjects(QObject* control) {
    if (!control)
        return false;
    // Once a control is bound, only that same control is accepted again (true); any other is
    // refused without change.
    if (enlazado_)
        return enlazado_ == control;
    // The control is recorded only after enlazar() succeeds, so a refused kind leaves the page
    // free for another control.
    if (!enlazar(control))
        return false;
    enlazado_ = control;
    return true;
}

PaginaPersonalizar::PaginaPersonalizar(CampoEditKora* control, QWidget* padre)
    : PaginaPersonalizar(padre) {
    // Binding through SetObjects makes a page built on its control follow the same path as one
    // created by ProgID.
    SetObjects(control);
}

PaginaPersonalizar::PaginaPersonalizar(QWidget* padre) : PaginaPropiedadesKora(padre) {
    setObjectName(QStringLiteral("Personalizar"));
}

bool PaginaPersonalizar::enlazar(QObject* objeto) {
    auto* control = qobject_cast<CampoEditKora*>(objeto);
    if (!control)
        return false;
    control_ = control;
    // The kind's editing direction decides whether the Edición row exists; without it edicion_
    // stays null, and aplicar() and configuracionPorDefecto() check for that.
    conEdicion_ = control->leeSentidoEdicion();
    auto* g = new QGridLayout(this);
    // fila counts the rows of the two left columns, so every row after Edición moves up by one
    // when that row is absent.
    int fila = 0;
    g->addWidget(new QLabel(QStringLiteral("Alineación:"), this), fila, 0);
    alineacion_ =
        combo(this, "comboAlineacion",
              {QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")},
              control->Alineacion());
    g->addWidget(alineacion_, fila++, 1);
    if (conEdicion_) {
        g->addWidget(new QLabel(QStringLiteral("Edición:"), this), fila, 0);
        edicion_ =
            combo(this, "comboEdicion",
                  {QStringLiteral("Izquierda a derecha"), QStringLiteral("Derecha a izquierda")},
                  control->SentidoEdicion());
        g->addWidget(edicion_, fila++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Efecto borde:"), this), fila, 0);
    efecto_ =
        combo(this, "comboEfectoBorde",
              {QStringLiteral("Ninguno"), QStringLiteral("Hundido"), QStringLiteral("Alzado")},
              control->EfectoBorde());
    g->addWidget(efecto_, fila++, 1);
    g->addWidget(new QLabel(QStringLiteral("Estilo borde:"), this), fila, 0);
    estilo_ = combo(this, "comboEstiloBorde",
                    {QStringLiteral("Sin borde"), QStringLiteral("Borde simple")},
                    control->EstiloBorde());
    g->addWidget(estilo_, fila++, 1);
    careta_ =
        casilla(this, QStringLiteral("Personalizar careta"), "checkCareta", control->Careta() == 1);
    caretaAncho_ = new QSpinBox(this);
    caretaAncho_->setObjectName(QStringLiteral("editCaretaAncho"));
    caretaAncho_->setRange(1, 20);
    // The spin box takes 1 to 20, so a stored width outside that range shows clamped (0 as 1) and
    // aplicar() writes the clamped value back.
    caretaAncho_->setValue(std::clamp(control->CaretaAncho(), 1, 20));
    g->addWidget(careta_, fila, 0);
    g->addWidget(caretaAncho_, fila++, 1);

    auto* habilitar = new QGroupBox(QStringLiteral("Habilitar:"), this);
    auto* h = new QHBoxLayout(habilitar);
    enter_ = casilla(habilitar, QStringLiteral("Enter"), "checkEnter", control->HabilitarEnter());
    tab_ = casilla(habilitar, QStringLiteral("Tab"), "checkTab", control->HabilitarTab());
    arriba_ = casilla(habilitar, QStringLiteral("Arriba"), "checkArriba",
                      control->HabilitarCursorArriba());
    abajo_ =
        casilla(habilitar, QStringLiteral("Abajo"), "checkAbajo", control->HabilitarCursorAbajo());
    for (QCheckBox* c : {enter_, tab_, arriba_, abajo_})
        h->addWidget(c);
    // The switches and the colours sit in column 2 at fixed rows (0–2 and 3–6), whatever fila has
    // reached.
    g->addWidget(habilitar, 0, 2, 3, 1);

    auto* colores = new QGroupBox(QStringLiteral("Colores:"), this);
    auto* gc = new QGridLayout(colores);
    const uint valores[5] = {control->BackColor(), control->BackColorTexto(),
                             control->BackColorTextoDisabled(), control->ForeColor(),
                             control->ForeColorDisabled()};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(NombresColores[i]), colores);
        editColores_[i] = new QLineEdit(QString::number(valores[i]), colores);
        editColores_[i]->setObjectName(QLatin1String(ObjetosColores[i]));
        // The hidden edit is the value store that the swatch, aplicar(), the default button and
        // editColor() all read.
        editColores_[i]->setVisible(false);
        muestras_[i] = new QWidget(colores);
        muestras_[i]->setFixedSize(15, 15);
        // The page filters the swatch's events so that eventFilter() can paint it in the edit's
        // colour.
        muestras_[i]->installEventFilter(this);
        gc->addWidget(b, i, 0);
        gc->addWidget(muestras_[i], i, 1);
        // i is captured by value, so each button opens the dialog for its own colour.
        connect(b, &QPushButton::clicked, this, [this, i] { elegirColor(i); });
        // A change to any edit repaints all five swatches.
        connect(editColores_[i], &QLineEdit::textChanged, this, [this] { pintarMuestras(); });
    }
    g->addWidget(colores, 3, 2, 4, 1);

    porDefecto_ = new QPushButton(QStringLiteral("Configuración por defecto"), this);
    porDefecto_->setObjectName(QStringLiteral("botonConfiguracionPorDefecto"));
    connect(porDefecto_, &QPushButton::clicked, this, &PaginaPersonalizar::configuracionPorDefecto);
    g->addWidget(porDefecto_, fila, 0, 1, 2);
    return true;
}

void PaginaPersonalizar::elegirColor(int i) {
    const QColor c =
        QColorDialog::getColor(ColorOle::aColor(editColores_[i]->text().toUInt()), this);
    if (c.isValid())
        editColores_[i]->setText(QString::number(ColorOle::desdeColor(c)));
}

void PaginaPersonalizar::pintarMuestras() {
    for (QWidget* m : muestras_)
        m->update();
}

bool PaginaPersonalizar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Paint) {
        for (int i = 0; i < 5; ++i) {
            if (o == muestras_[i]) {
                // The swatch's paint event is consumed here: it is filled with the edit's colour
                // and framed in black, with the rect shrunk by one so the frame fits inside.
                QPainter p(muestras_[i]);
                p.fillRect(muestras_[i]->rect(),
                           ColorOle::aColor(editColores_[i]->text().toUInt()));
                p.setPen(Qt::black);
                p.drawRect(muestras_[i]->rect().adjusted(0, 0, -1, -1));
                return true;
            }
        }
    }
    // Other objects and other events go on to the base filter.
    return PaginaPropiedadesKora::eventFilter(o, e);
}

void PaginaPersonalizar::aplicar() {
    // A page without a control applies nothing.
    if (!control_)
        return;
    control_->setAlineacion(alineacion_->currentIndex());
    // The editing direction is written only when its combo exists.
    if (edicion_)
        control_->setSentidoEdicion(edicion_->currentIndex());
    control_->setEfectoBorde(efecto_->currentIndex());
    control_->setEstiloBorde(estilo_->currentIndex());
    control_->setCareta(careta_->isChecked() ? 1 : 0);
    control_->setCaretaAncho(caretaAncho_->value());
    control_->setHabilitarEnter(enter_->isChecked());
    control_->setHabilitarTab(tab_->isChecked());
    control_->setHabilitarCursorArriba(arriba_->isChecked());
    control_->setHabilitarCursorAbajo(abajo_->isChecked());
    // A colour edit whose text is not a number gives toUInt's 0.
    control_->setBackColor(editColores_[0]->text().toUInt());
    control_->setBackColorTexto(editColores_[1]->text().toUInt());
    control_->setBackColorTextoDisabled(editColores_[2]->text().toUInt());
    control_->setForeColor(editColores_[3]->text().toUInt());
    control_->setForeColorDisabled(editColores_[4]->text().toUInt());
}

void PaginaPersonalizar::configuracionPorDefecto() {
    if (!control_)
        return;
    ValoresConfiguracion v;
    v.alineacion = alineacion_->currentIndex();
    // Without the Edición row, direction 0 is stored.
    v.sentidoEdicion = edicion_ ? edicion_->currentIndex() : 0;
    v.efectoBorde = efecto_->currentIndex();
    v.estiloBorde = estilo_->currentIndex();
    v.careta = careta_->isChecked() ? 1 : 0;
    v.caretaAncho = caretaAncho_->value();
    v.habilitarEnter = enter_->isChecked();
    v.habilitarTab = tab_->isChecked();
    v.habilitarCursorArriba = arriba_->isChecked();
    v.habilitarCursorAbajo = abajo_->isChecked();
    v.colorFondo = editColores_[0]->text().toUInt();
    v.colorFondoTexto = editColores_[1]->text().toUInt();
    v.colorFondoTextoDisabled = editColores_[2]->text().toUInt();
    v.colorTexto = editColores_[3]->text().toUInt();
    v.colorTextoDisabled = editColores_[4]->text().toUInt();
    // A failed write is not reported, as the controls never did.
    ConfiguracionKora::escribir(control_->seccionConfiguracion(), v, conEdicion_);
}
