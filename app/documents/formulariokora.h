#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class QGridLayout;
class QLabel;
class BotonKora;
class TextKora;

// What the record forms share: a modal dialog centred on the screen, a column of captioned text
// fields Alf(i) whose caret goes to the start whenever one gets the focus, and a row of buttons.
class FormularioKora : public QDialog {
    Q_OBJECT
public:
    explicit FormularioKora(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    QList<TextKora*> Alf;

    // " Control de Bajas": true when the user confirms deleting the record.
    static bool confirmaBaja();

protected:
    // Adds the field Alf(indice) with its caption on the next row (or beside the previous field).
    TextKora* anadirCampo(int indice, const QString& rotulo, int maxLength, bool alLado = false);
    BotonKora* anadirBoton(const QString& nombre, const QString& caption);
    void showEvent(QShowEvent* e) override;
    // Runs one write (a row, or the settings file); when it fails the user is told once, in
    // Spanish, that nothing was saved, and false is returned so the form keeps what was typed.
    bool grabar(const QString& procedimiento, const std::function<void()>& escritura);
    // The same for the settings file: the keys are written all together in one replacement of the
    // file (all or none), and a failure is reported once.
    bool grabarIni(const QString& procedimiento, const QList<QPair<QString, QString>>& valores);
    // Called when a field gets the focus from another control of the form (not when the window
    // itself comes back to the front).
    virtual void campoEntra(TextKora* campo);
    // Called when the focus goes from one control of the form to another.
    virtual void focoCambia(QWidget* desde, QWidget* hacia);

    QGridLayout* rejilla_ = nullptr;
    QList<BotonKora*> botones_;

private:
    int fila_ = 0;
    bool centrado_ = false;
};
