#pragma once

#include <QDialog>

class BotonKora;
class FrameKora;
class OptionKORA;
class QLabel;
class QListWidget;
class QPrinter;

// The printer selection ("Selección de Impresoras"): the system's printers with the current one
// chosen, the device its jobs go to, its paper's height and width in millimetres and the
// orientation. "&Aceptar" applies the printer and the orientation to the printer it was given;
// cancelling or closing leaves it and sets DialogoCancelado to "SI".
class Imprimir : public QDialog {
    Q_OBJECT
public:
    Imprimir(QPrinter& impresora, QWidget* padre = nullptr);

    QListWidget* Lista = nullptr;
    QLabel* Puerto = nullptr;
    QLabel* Alto = nullptr;
    QLabel* Ancho = nullptr;
    OptionKORA* Vertical = nullptr;
    OptionKORA* Apaisado = nullptr;
    BotonKora* Aceptar = nullptr;
    BotonKora* Cancelar = nullptr;

    // The text shown for a device ("Los datos se imprimirán en: " and the device without a final
    // ":").
    static QString TextoPuerto(const QString& dispositivo);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void elegirImpresora(int fila);
    void refrescar();
    void aceptar();
    void cancelar();

    QPrinter& impresora_;
    bool centrado_ = false;
};
