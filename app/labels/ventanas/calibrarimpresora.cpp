/*
 * Dialog that edits one printer's calibration: the shift in millimetres and the scale in percent
 * on each axis, plus whether PDF output uses it too. The constructor loads the stored values by
 * printer name. valores() gathers the boxes into a CalibracionImpresora and passes it through
 * ajustada(). Accepting stores the result under the same name, and the dialog closes only when
 * storing succeeds. The calibration page button calls the imprimirPagina callback if the caller
 * has set one.
 */
#include "labels/ventanas/calibrarimpresora.h"

#include "mensajes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox* Caja(QWidget* padre, double minimo, double maximo, const QString& sufijo) {
    // One decimal in steps of 0.1. With keyboard tracking off, valueChanged fires when editing
    // ends rather than on each keystroke.
    auto* c = new QDoubleSpinBox(padre);
    c->setRange(minimo, maximo);
    c->setDecimals(1);
    c->setSingleStep(0.1);
    c->setSuffix(sufijo);
    c->setKeyboardTracking(false);
    // Numbers as everywhere in the program: "2,5" (a point is taken as the comma too).
    c->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    return c;
}

} // namespace

CalibrarImpresora::CalibrarImpresora(const QString& impresora, QWidget* padre)
    : QDialog(padre), impresora_(impresora) {
    setObjectName(QStringLiteral("CalibrarImpresora"));
    setWindowTitle(QString::fromUtf8("Calibrar impresora"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* nombre = new QLabel(QStringLiteral("Impresora: ") + impresora, this);
    // Plain text, so a printer name containing markup characters is shown literally.
    nombre->setTextFormat(Qt::PlainText);
    v->addWidget(nombre);
    auto* formulario = new QFormLayout;
    using C = CalibracionImpresora;
    // The shift ranges are symmetric around zero, with limits taken from CalibracionImpresora.
    DesplazamientoX =
        Caja(this, -C::DesplazamientoMaximo, C::DesplazamientoMaximo, QStringLiteral(" mm"));
    DesplazamientoY =
        Caja(this, -C::DesplazamientoMaximo, C::DesplazamientoMaximo, QStringLiteral(" mm"));
    EscalaX = Caja(this, C::EscalaMinima, C::EscalaMaxima, QStringLiteral(" %"));
    EscalaY = Caja(this, C::EscalaMinima, C::EscalaMaxima, QStringLiteral(" %"));
    formulario->addRow(QStringLiteral("Desplazamiento &horizontal:"), DesplazamientoX);
    formulario->addRow(QStringLiteral("Desplazamiento &vertical:"), DesplazamientoY);
    formulario->addRow(QStringLiteral("&Escala horizontal:"), EscalaX);
    formulario->addRow(QStringLiteral("E&scala vertical:"), EscalaY);
    v->addLayout(formulario);
    EnPdf = new QCheckBox(QStringLiteral("Aplicar también al crear un &PDF"), this);
    v->addWidget(EnPdf);
    auto* pagina = new QPushButton(QString::fromUtf8("&Imprimir página de calibración"), this);
    v->addWidget(pagina);
    // The callback is checked at click time, so it can be set after construction; while it is
    // unset, the button does nothing.
    connect(pagina, &QPushButton::clicked, this, [this] {
        if (imprimirPagina)
            imprimirPagina();
    });
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &CalibrarImpresora::aceptar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The stored values are loaded after all the boxes exist, and setValue keeps each one within
    // its box's range.
    const CalibracionImpresora c = CalibracionImpresora::leer(impresora);
    DesplazamientoX->setValue(c.dx);
    DesplazamientoY->setValue(c.dy);
    EscalaX->setValue(c.sx);
    EscalaY->setValue(c.sy);
    EnPdf->setChecked(c.enPdf);
}

CalibracionImpresora CalibrarImpresora::valores() const {
    CalibracionImpresora c;
    c.dx = DesplazamientoX->value();
    c.dy = DesplazamientoY->value();
    c.sx = EscalaX->value();
    c.sy = EscalaY->value();
    c.enPdf = EnPdf->isChecked();
    // ajustada() is applied here, so both the caller and the stored value get the model's limits.
    return c.ajustada();
}

void CalibrarImpresora::aceptar() {
    // If storing fails, the dialog stays open with the values as entered.
    if (!CalibracionImpresora::grabar(impresora_, valores())) {
        Mensajes::actual().mostrar(
            QString::fromUtf8(
                "No se ha podido guardar la calibración en el archivo de configuración."),
            QStringLiteral("Control Errores"), Mensajes::Icono::Critico,
            Mensajes::Botones::Aceptar);
        return;
    }
    accept();
}
