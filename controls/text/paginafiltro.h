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
    // Alone, by ProgID: the text field is then named with SetObjects.
    Q_INVOKABLE explicit PaginaFiltro(QWidget* padre);
    QString titulo() const override { return QStringLiteral("Filtro"); }
    void aplicar() override;
    int valorFiltro() const;

protected:
    bool enlazar(QObject* control) override;

private:
    TextKora* control_ = nullptr;
    QList<QPair<int, QCheckBox*>> casillas_;
    QSpinBox* valor_ = nullptr;
    QLineEdit* tabla_ = nullptr;
};
