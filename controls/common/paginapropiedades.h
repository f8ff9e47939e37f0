#pragma once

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
class PaginaPropiedadesKora : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual QString titulo() const = 0;
    virtual void aplicar() = 0;
};

// The property sheet: one tab per page, "Aceptar" applies every page and closes, "Aplicar"
// applies, "Cancelar" closes.
class DialogoPropiedadesKora : public QDialog {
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
class PaginaPersonalizar : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    PaginaPersonalizar(CampoEditKora* control, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Personalizar"); }
    void aplicar() override;
    // Writes the page's current values into the configuration file.
    void configuracionPorDefecto();

    // The colour edits hold the OLE colour as a decimal text.
    QLineEdit* editColor(int i) const { return editColores_[i]; }

private:
    void elegirColor(int i);
    void pintarMuestras();
    bool eventFilter(QObject* o, QEvent* e) override;

    CampoEditKora* control_;
    bool conEdicion_;
    QComboBox* alineacion_;
    QComboBox* edicion_ = nullptr;
    QComboBox* efecto_;
    QComboBox* estilo_;
    QCheckBox* careta_;
    QSpinBox* caretaAncho_;
    QCheckBox* enter_;
    QCheckBox* tab_;
    QCheckBox* arriba_;
    QCheckBox* abajo_;
    QLineEdit* editColores_[5];
    QWidget* muestras_[5];
    QPushButton* porDefecto_;
};
