#pragma once

#include "labels/modelo/catalogohojas.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QTableWidget;

// "Hojas comerciales": the searchable list of commercial label sheets. Typing filters by maker,
// code, description or size; sheets the format's grid cannot express are listed but cannot be
// chosen.
class HojasComerciales : public QDialog {
    Q_OBJECT
public:
    explicit HojasComerciales(const QList<HojaComercial>& hojas, QWidget* padre = nullptr);
    QLineEdit* Buscar = nullptr;
    QTableWidget* Lista = nullptr;
    std::optional<HojaComercial> elegida() const { return elegida_; }
    void filtrar(const QString& texto);
    // The rows shown now.
    int visibles() const;

    // Shows the catalogue of the system's templates; says so when the package is missing.
    static std::optional<HojaComercial> Elegir(QWidget* padre);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aceptar();
    QList<HojaComercial> hojas_;
    std::optional<HojaComercial> elegida_;
};
