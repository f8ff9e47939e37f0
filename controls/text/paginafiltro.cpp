/*
 * Builds the "Filtro" property page for a TextKora: one check box per filter bit, whose toggles
 * set or clear that bit in a hidden spin box, and a line edit for the character table. The page is
 * bound either at construction or later through SetObjects, which reaches enlazar. aplicar then
 * writes the assembled value and the table back to the control.
 */
#include "paginafiltro.h"

#include "textkora.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

PaginaFiltro::PaginaFiltro(TextKora* control, QWidget* padre) : PaginaFiltro(padre) {
    SetObjects(control);
}

PaginaFiltro::PaginaFiltro(QWidget* padre) : PaginaPropiedadesKora(padre) {
    setObjectName(QStringLiteral("Filtro"));
}

bool PaginaFiltro::enlazar(QObject* objeto) {
    auto* control = qobject_cast<TextKora*>(objeto);
    if (!control)
        return false;
    control_ = control;
    auto* g = new QGridLayout(this);
    const QList<QPair<int, QString>> bits = {
        {1, QStringLiteral("Sin filtro (todos los caracteres)")},
        {2, QStringLiteral("Admitir blancos")},
        {4, QStringLiteral("Números (0-9)")},
        {8, QStringLiteral("A mayúsculas")},
        {16, QStringLiteral("A minúsculas")},
        {64, QStringLiteral("Utilizar tabla de caracteres")},
        {128, QStringLiteral("Letras (a-z, A-Z)")}};
    // The hidden number holds the value the check boxes build.
    valor_ = new QSpinBox(this);
    valor_->setObjectName(QStringLiteral("editFiltro"));
    valor_->setRange(0, 255);
    // A stored filter above 255 starts the page as 255.
    valor_->setValue(std::clamp(control->Filtro(), 0, 255));
    valor_->setVisible(false);
    int fila = 0;
    for (const auto& [bit, texto] : bits) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QStringLiteral("checkFiltro%1").arg(bit));
        c->setChecked(control->Filtro() & bit);
        connect(c, &QCheckBox::toggled, this, [this, bit = bit](bool marcado) {
            // Each box touches only its own bit: a value of 5 with Letras checked becomes 133, and
            // unchecking Numeros then gives 129.
            valor_->setValue(marcado ? (valor_->value() | bit) : (valor_->value() & ~bit));
        });
        casillas_.append({bit, c});
        g->addWidget(c, fila++, 0, 1, 2);
    }
    g->addWidget(new QLabel(QStringLiteral("Tabla de caracteres:"), this), fila, 0);
    tabla_ = new QLineEdit(control->FiltroCadena(), this);
    tabla_->setObjectName(QStringLiteral("editTablaCaracteres"));
    g->addWidget(tabla_, fila, 1);
    return true;
}

int PaginaFiltro::valorFiltro() const {
    // Until enlazar has succeeded, the page reports SinFiltro.
    if (!valor_)
        return 1;
    // Nothing checked means no filter.
    return valor_->value() == 0 ? 1 : valor_->value();
}

void PaginaFiltro::aplicar() {
    if (!control_)
        return;
    // tabla_ exists whenever control_ does, since enlazar assigns both.
    control_->setFiltro(valorFiltro());
    control_->setFiltroCadena(tabla_->text());
}
