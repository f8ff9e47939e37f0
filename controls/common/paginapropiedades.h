#pragma once

#include "common/exportakora.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class CampoEditKora;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// A property page of a control: it shows the control's values when built and puts them back in
// aplicar(). Pages are hosted by DialogoPropiedadesKora (the designer's property sheet).
//
// A control's own crearPaginas() builds its pages on it. A host may also create a page alone, by
// its ProgID (DllGetClassObject, then newInstance(Q_ARG(QWidget*, parent))), and name the control
// with SetObjects: the page then fills itself from that control. A page serves one control; a
// control of a kind it cannot edit (or none) is refused, and a page without a control shows and
// applies nothing.
class KORA_OCX_EXPORT PaginaPropiedadesKora : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual QString titulo() const = 0;
    virtual void aplicar() = 0;
    // True when the page now works on `control`; false (nothing changes) for a null control, a
    // kind the page cannot edit, or a second control.
    Q_INVOKABLE bool SetObjects(QObject* control);

protected:
    // Fills the page from `control`, or refuses it (false) when the page cannot edit that kind.
    // Pages that are only ever built on their control (the stock pages) refuse every other.
    virtual bool enlazar(QObject*) { return false; }

private:
    QObject* enlazado_ = nullptr;
};

// The property sheet: one tab per page, "Aceptar" applies every page and closes, "Aplicar"
// applies, "Cancelar" closes.
class KORA_OCX_EXPORT DialogoPropiedadesKora : public QDialog {
    Q_OBJECT
public:
    DialogoPropiedadesKora(QWidget* control, QList<PaginaPropiedadesKora*> paginas,
                           QWidget* padre = nullptr);
    QList<PaginaPropiedadesKora*> paginas() const { return paginas_; }
    void aplicar();

private:
    QList<PaginaPropiedadesKora*> paginas_;
    QTabWidget* pestanas_;
};

// "Personalizar", the general page of the edit fields: alignment, direction of editing (not on
// the text field's page), border, caret, navigation switches and the five colours, and the button
// "Configuración por defecto" that writes the page's values into the field kind's section of
// KORAocxConfig.ini. Its controls have object names so that tests and scripts can reach them.
class KORA_OCX_EXPORT PaginaPersonalizar : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    PaginaPersonalizar(CampoEditKora* control, QWidget* padre = nullptr);
    // Alone, by ProgID: any of the four edit fields can then be named with SetObjects.
    Q_INVOKABLE explicit PaginaPersonalizar(QWidget* padre);
    QString titulo() const override { return QStringLiteral("Personalizar"); }
    void aplicar() override;
    // Writes the page's current values into the configuration file.
    void configuracionPorDefecto();

    // The colour edits hold the OLE colour as a decimal text.
    QLineEdit* editColor(int i) const { return editColores_[i]; }

protected:
    bool enlazar(QObject* control) override;

private:
    void elegirColor(int i);
    void pintarMuestras();
    bool eventFilter(QObject* o, QEvent* e) override;

    CampoEditKora* control_ = nullptr;
    bool conEdicion_ = false;
    QComboBox* alineacion_ = nullptr;
    QComboBox* edicion_ = nullptr;
    QComboBox* efecto_ = nullptr;
    QComboBox* estilo_ = nullptr;
    QCheckBox* careta_ = nullptr;
    QSpinBox* caretaAncho_ = nullptr;
    QCheckBox* enter_ = nullptr;
    QCheckBox* tab_ = nullptr;
    QCheckBox* arriba_ = nullptr;
    QCheckBox* abajo_ = nullptr;
    QLineEdit* editColores_[5] = {};
    QWidget* muestras_[5] = {};
    QPushButton* porDefecto_ = nullptr;
};
