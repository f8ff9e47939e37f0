/*
 * Three property pages that edit any QObject through its Qt properties by name. The font page
 * copies the "Font" property into its widgets and writes back a rebuilt QFont on aplicar. The
 * colour and picture pages scan the meta-object for matching writable properties and lay out one
 * grid row per property. They keep each working value in valores_ and record each edited name in
 * cambiados_. Their aplicar writes only those names and then empties the set, so a second call
 * with no new edits writes nothing.
 */
#include "paginasestandar.h"

#include "colorole.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Builds the 15×15 swatch shown on a colour button, converting the stored OLE value with
// ColorOle::aColor.
QPixmap muestra(uint ole) {
    QPixmap p(15, 15);
    p.fill(ColorOle::aColor(ole));
    return p;
}
} // namespace

PaginaFuente::PaginaFuente(QObject* control, QWidget* padre)
    : PaginaPropiedadesKora(padre), control_(control) {
    setObjectName(QStringLiteral("Fuente"));
    // A control without a "Font" property yields an invalid QVariant, which converts to a default
    // QFont.
    const QFont f = control->property("Font").value<QFont>();
    auto* g = new QGridLayout(this);
    familia_ = new QFontComboBox(this);
    familia_->setCurrentFont(f);
    tamano_ = new QSpinBox(this);
    tamano_->setRange(1, 200);
    // pointSize() is -1 for a font sized in pixels, so such a font shows 8 here; the spin box
    // keeps any size within 1 to 200.
    tamano_->setValue(f.pointSize() > 0 ? f.pointSize() : 8);
    negrita_ = new QCheckBox(QStringLiteral("Negrita"), this);
    negrita_->setChecked(f.bold());
    cursiva_ = new QCheckBox(QStringLiteral("Cursiva"), this);
    cursiva_->setChecked(f.italic());
    subrayado_ = new QCheckBox(QStringLiteral("Subrayado"), this);
    subrayado_->setChecked(f.underline());
    tachado_ = new QCheckBox(QStringLiteral("Tachado"), this);
    tachado_->setChecked(f.strikeOut());
    g->addWidget(new QLabel(QStringLiteral("Fuente:"), this), 0, 0);
    g->addWidget(familia_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tamaño:"), this), 1, 0);
    g->addWidget(tamano_, 1, 1);
    g->addWidget(negrita_, 2, 0);
    g->addWidget(cursiva_, 2, 1);
    g->addWidget(subrayado_, 3, 0);
    g->addWidget(tachado_, 3, 1);
    g->setRowStretch(4, 1);
}

void PaginaFuente::aplicar() {
    // The combo's font supplies the family, and the size and four styles come from the widgets;
    // the whole font is written even when nothing was touched.
    QFont f = familia_->currentFont();
    f.setPointSize(tamano_->value());
    f.setBold(negrita_->isChecked());
    f.setItalic(cursiva_->isChecked());
    f.setUnderline(subrayado_->isChecked());
    f.setStrikeOut(tachado_->isChecked());
    control_->setProperty("Font", f);
}

QStringList PaginaColores::propiedadesColor(const QObject* o) {
    QStringList r;
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // Indices start at 0, so inherited properties are scanned too. A property qualifies only
        // if it is writable, typed unsigned int and has "Color" in its name (case-sensitive), so
        // "BackColorTexto" qualifies and an int property never does.
        if (p.isWritable() && p.metaType().id() == QMetaType::UInt &&
            QString::fromLatin1(p.name()).contains(QLatin1String("Color")))
            r << QString::fromLatin1(p.name());
    }
    return r;
}

PaginaColores::PaginaColores(QObject* control, QWidget* padre)
    : PaginaPropiedadesKora(padre), control_(control) {
    setObjectName(QStringLiteral("Color"));
    auto* g = new QGridLayout(this);
    int fila = 0;
    for (const QString& nombre : propiedadesColor(control)) {
        // The control's current value is the starting point, looked up by the property's Latin-1
        // name.
        valores_[nombre] = control->property(nombre.toLatin1()).toUInt();
        auto* etiqueta = new QLabel(nombre, this);
        auto* boton = new QPushButton(this);
        boton->setIcon(muestra(valores_[nombre]));
        boton->setText(QStringLiteral("..."));
        // The lambda holds its own copy of the name and the button pointer; with this page as
        // context, the connection ends when the page is destroyed.
        connect(boton, &QPushButton::clicked, this, [this, nombre, boton] {
            const QColor c = QColorDialog::getColor(ColorOle::aColor(valores_[nombre]), this);
            // Cancelling the dialog gives an invalid colour, leaving the value and its changed
            // mark as they were.
            if (!c.isValid())
                return;
            valores_[nombre] = ColorOle::desdeColor(c);
            cambiados_.insert(nombre);
            boton->setIcon(muestra(valores_[nombre]));
        });
        g->addWidget(etiqueta, fila, 0);
        g->addWidget(boton, fila++, 1);
    }
    // The stretch row after the last property keeps the rows at the top; a control with no colour
    // properties gets only that stretch.
    g->setRowStretch(fila, 1);
}

void PaginaColores::aplicar() {
    for (const QString& nombre : std::as_const(cambiados_))
        control_->setProperty(nombre.toLatin1(), valores_.value(nombre));
    cambiados_.clear();
}

QStringList PaginaImagen::propiedadesImagen(const QObject* o) {
    QStringList r;
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isWritable() && p.metaType().id() == QMetaType::QPixmap)
            r << QString::fromLatin1(p.name());
    }
    return r;
}

PaginaImagen::PaginaImagen(QObject* control, QWidget* padre)
    : PaginaPropiedadesKora(padre), control_(control) {
    setObjectName(QStringLiteral("Imagen"));
    auto* g = new QGridLayout(this);
    int fila = 0;
    for (const QString& nombre : propiedadesImagen(control)) {
        valores_[nombre] = control->property(nombre.toLatin1()).value<QPixmap>();
        auto* vista = new QLabel(this);
        vista->setFixedSize(48, 48);
        vista->setFrameShape(QFrame::Box);
        vista->setPixmap(valores_[nombre]);
        auto* cargar = new QPushButton(QStringLiteral("Examinar..."), this);
        auto* quitar = new QPushButton(QStringLiteral("Quitar"), this);
        connect(cargar, &QPushButton::clicked, this, [this, nombre, vista] {
            const QString ruta = QFileDialog::getOpenFileName(
                this, nombre, {},
                QStringLiteral("Imágenes (*.bmp *.png *.jpg *.jpeg *.gif *.ico)"));
            if (ruta.isEmpty())
                return;
            // An unreadable or non-image file gives a null pixmap and is ignored, keeping the
            // previous picture.
            const QPixmap p(ruta);
            if (p.isNull())
                return;
            valores_[nombre] = p;
            cambiados_.insert(nombre);
            vista->setPixmap(p);
        });
        connect(quitar, &QPushButton::clicked, this, [this, nombre, vista] {
            // Removing stores a null pixmap and marks it changed, so aplicar writes an empty
            // picture to the control.
            valores_[nombre] = QPixmap();
            cambiados_.insert(nombre);
            vista->clear();
        });
        g->addWidget(new QLabel(nombre, this), fila, 0);
        g->addWidget(vista, fila, 1);
        g->addWidget(cargar, fila, 2);
        g->addWidget(quitar, fila++, 3);
    }
    g->setRowStretch(fila, 1);
}

void PaginaImagen::aplicar() {
    for (const QString& nombre : std::as_const(cambiados_))
        control_->setProperty(nombre.toLatin1(), valores_.value(nombre));
    cambiados_.clear();
}
