#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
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

    // A short note beside the buttons ("Grabado", a length limit reached ...), without a box to
    // dismiss; it clears when the user types on.
    void avisar(const QString& texto);
    QString aviso() const;

protected:
    // Adds the field Alf(indice) with its caption on the next row (or beside the previous field).
    TextKora* anadirCampo(int indice, const QString& rotulo, int maxLength, bool alLado = false);
    BotonKora* anadirBoton(const QString& nombre, const QString& caption);
    void showEvent(QShowEvent* e) override;
    // Runs one write (a row, or the settings file); when it fails the user is told once, in
    // Spanish, that nothing was saved, and false is returned so the form keeps what was typed.
    bool grabar(const QString& procedimiento, const std::function<void()>& escritura);
    // Fills a field from a key of section "DATOS" of the settings file and remembers what was read,
    // so that a save sees a change made meanwhile by another copy of the program.
    void leerIniEn(TextKora* campo, const QString& clave);
    // The same for the settings file: the keys are written all together in one replacement of the
    // file (all or none), and a failure is reported once. A key another copy changed since the
    // form read it keeps that copy's value when the user left it as read, and both values are
    // shown in a question (default No) when both changed it; false when nothing was written.
    bool grabarIni(const QString& procedimiento, const QList<QPair<QString, QString>>& valores);
    // Called when a field gets the focus from another control of the form (not when the window
    // itself comes back to the front).
    virtual void campoEntra(TextKora* campo);
    // Called when the focus goes from one control of the form to another.
    virtual void focoCambia(QWidget* desde, QWidget* hacia);

    QGridLayout* rejilla_ = nullptr;
    QList<BotonKora*> botones_;

private:
    QMap<QString, QString> iniLeido_; // key -> value as the form read it
    QLabel* aviso_ = nullptr;
    int fila_ = 0;
    bool centrado_ = false;
};
