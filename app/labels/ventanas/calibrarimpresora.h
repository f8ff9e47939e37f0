#pragma once

#include "labels/modelo/calibracion.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

// "Calibrar impresora…": the shift and scale of one printer, stored for it.
class CalibrarImpresora : public QDialog {
    Q_OBJECT
public:
    explicit CalibrarImpresora(const QString& impresora, QWidget* padre = nullptr);
    QDoubleSpinBox* DesplazamientoX = nullptr;
    QDoubleSpinBox* DesplazamientoY = nullptr;
    QDoubleSpinBox* EscalaX = nullptr;
    QDoubleSpinBox* EscalaY = nullptr;
    QCheckBox* EnPdf = nullptr;
    CalibracionImpresora valores() const;
    // Prints the calibration page on the printer (set by the print run form).
    std::function<void()> imprimirPagina;

private:
    void aceptar();
    QString impresora_;
};
