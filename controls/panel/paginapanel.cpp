/*
 * Property page that edits a PanelKora's frame, caption layout and three colours. The constructors
 * end in the `QWidget` one, and the panel reaches `enlazar` through `SetObjects`. `enlazar` fills
 * the form from the panel's current properties. `aplicar` writes the widgets back through the
 * panel's setters. `configuracionPorDefecto` saves the same values to the configuration file
 * instead.
 */
#include "paginapanel.h"

#include "panelkora.h"

#include "common/colorole.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The two arrays are parallel: index 0 is the background, 1 the caption and 2 the disabled
// caption. `aplicar` and `configuracionPorDefecto` rely on the same order.
const char* const NombresColor[3] = {"Color fondo", "Color fuente", "Color fuente (dis)"};
const char* const PropiedadesColor[3] = {"BackColor", "ForeColor", "ForeColorDisabled"};

// A stored value outside the list is clamped onto it: with three entries, 5 selects index 2 and -1
// selects 0.
QComboBox* combo(const QStringList& elementos, int actual, const QString& nombre) {
    auto* c = new QComboBox;
    c->addItems(elementos);
    c->setCurrentIndex(std::clamp(actual, 0, static_cast<int>(elementos.size()) - 1));
    c->setObjectName(nombre);
    return c;
}
} // namespace

PaginaPanel::PaginaPanel(PanelKora* control, QWidget* padre)
    : PaginaPanel(static_cast<QObject*>(control), padre) {}

// With a null control the page stays empty until `SetObjects` names one.
PaginaPanel::PaginaPanel(QObject* control, QWidget* padre) : PaginaPanel(padre) {
    if (control)
        SetObjects(control);
}

PaginaPanel::PaginaPanel(QWidget* padre) : PaginaPropiedadesKora(padre) {}

// Anything that is not a PanelKora is refused and the page is left without widgets.
bool PaginaPanel::enlazar(QObject* control) {
    control_ = qobject_cast<PanelKora*>(control);
    if (!control_)
        return false;
    auto* f = new QFormLayout(this);
    // Properties are read by name, so these strings must match the panel's property names; a name
    // the panel lacks reads as 0.
    const auto valor = [&](const char* p) { return control_->property(p).toInt(); };
    anchoBorde_ = new QSpinBox;
    // 0–50 matches the clamp in `PanelKora::setAnchoBorde`.
    anchoBorde_->setRange(0, 50);
    anchoBorde_->setValue(valor("AnchoBorde"));
    anchoBorde_->setObjectName(QStringLiteral("anchoBorde"));
    f->addRow(QStringLiteral("Ancho borde:"), anchoBorde_);
    // One list serves both bevels and the 3D effect; the index is the stored value 0–2, the range
    // `envolver` keeps in the panel.
    const QStringList bevel{QStringLiteral("Ninguno"), QStringLiteral("Hundido"),
                            QStringLiteral("Elevado")};
    externo_ = combo(bevel, valor("BevelExterno"), QStringLiteral("externo"));
    f->addRow(QStringLiteral("Marco externo:"), externo_);
    interno_ = combo(bevel, valor("BevelInterno"), QStringLiteral("interno"));
    f->addRow(QStringLiteral("Marco interno:"), interno_);
    anchoMarco_ = new QSpinBox;
    // 0–25 matches the clamp in `PanelKora::setBevelWidth`.
    anchoMarco_->setRange(0, 25);
    anchoMarco_->setValue(valor("BevelWidth"));
    anchoMarco_->setObjectName(QStringLiteral("anchoMarco"));
    f->addRow(QStringLiteral("Ancho marco:"), anchoMarco_);
    efecto_ = combo(bevel, valor("Font3D"), QStringLiteral("efecto"));
    f->addRow(QStringLiteral("Efecto fuente:"), efecto_);
    // The index is the stored position, 0–8 across the panel plus 9 for "Según picture".
    posCaption_ = combo({QStringLiteral("Arriba izquierda"), QStringLiteral("Arriba centro"),
                         QStringLiteral("Arriba derecha"), QStringLiteral("Medio izquierda"),
                         QStringLiteral("Medio centro"), QStringLiteral("Medio derecha"),
                         QStringLiteral("Abajo izquierda"), QStringLiteral("Abajo centro"),
                         QStringLiteral("Abajo derecha"), QStringLiteral("Según picture")},
                        valor("PosCaption"), QStringLiteral("posCaption"));
    f->addRow(QStringLiteral("Pos. caption:"), posCaption_);
    outline_ =
        combo({QStringLiteral("Ninguno"), QStringLiteral("Externo"), QStringLiteral("Interno")},
              valor("Outline"), QStringLiteral("outline"));
    f->addRow(QStringLiteral("\"Outline\":"), outline_);
    for (int i = 0; i < 3; ++i) {
        auto* fila = new QHBoxLayout;
        auto* boton = new QPushButton(QString::fromUtf8(NombresColor[i]));
        // The colour is kept as its OLE number in text, which `aplicar` parses back with `toUInt`.
        colores_[i] =
            new QLineEdit(QString::number(control_->property(PropiedadesColor[i]).toUInt()));
        colores_[i]->setObjectName(QString::fromLatin1(PropiedadesColor[i]));
        fila->addWidget(boton);
        fila->addWidget(colores_[i]);
        f->addRow(fila);
        // `i` is captured by value, so each button opens the dialog for its own row.
        connect(boton, &QPushButton::clicked, this, [this, i] { elegirColor(i); });
    }
    auto* porDefecto = new QPushButton(QStringLiteral("Configuración por defecto"));
    porDefecto->setObjectName(QStringLiteral("porDefecto"));
    connect(porDefecto, &QPushButton::clicked, this, &PaginaPanel::configuracionPorDefecto);
    f->addRow(porDefecto);
    return true;
}

void PaginaPanel::elegirColor(int i) {
    // Text that is not a number starts the dialog from colour 0. Cancelling returns an invalid
    // colour and leaves the text unchanged.
    const QColor c = QColorDialog::getColor(ColorOle::aColor(colores_[i]->text().toUInt()), this);
    if (c.isValid())
        colores_[i]->setText(QString::number(ColorOle::desdeColor(c)));
}

// Every value is taken from the widgets as they stand; the colours go through `setProperty` by
// name.
void PaginaPanel::aplicar() {
    if (!control_)
        return;
    control_->setAnchoBorde(anchoBorde_->value());
    control_->setBevelExterno(externo_->currentIndex());
    control_->setBevelInterno(interno_->currentIndex());
    control_->setBevelWidth(anchoMarco_->value());
    control_->setFont3D(efecto_->currentIndex());
    control_->setPosCaption(posCaption_->currentIndex());
    control_->setOutline(outline_->currentIndex());
    for (int i = 0; i < 3; ++i)
        control_->setProperty(PropiedadesColor[i], colores_[i]->text().toUInt());
}

// The panel itself is left untouched. The page's current values, applied or not, become the
// defaults that `ValoresPanel::leer` hands to panels when they are reset or loaded.
void PaginaPanel::configuracionPorDefecto() {
    if (!control_)
        return;
    ValoresPanel v;
    v.anchoBorde = anchoBorde_->value();
    v.bevelExterno = externo_->currentIndex();
    v.bevelInterno = interno_->currentIndex();
    v.bevelWidth = anchoMarco_->value();
    v.font3D = efecto_->currentIndex();
    v.posCaption = posCaption_->currentIndex();
    v.outline = outline_->currentIndex();
    v.colorFondo = colores_[0]->text().toUInt();
    v.colorCaption = colores_[1]->text().toUInt();
    v.colorCaptionDisabled = colores_[2]->text().toUInt();
    v.escribir();
}
