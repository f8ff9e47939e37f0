#pragma once

#include "common/paginapropiedades.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TextKora;

// "Filtro", the text field's second page: one check box per bit of Filtro and the table of
// characters (FiltroCadena).
class PaginaFiltro : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    PaginaFiltro(TextKora* control, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Filtro"); }
    void aplicar() override;
    int valorFiltro() const;

private:
    TextKora* control_;
    QList<QPair<int, QCheckBox*>> casillas_;
    QSpinBox* valor_;
    QLineEdit* tabla_;
};
