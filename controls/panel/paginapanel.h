#pragma once

#include "common/exportakora.h"

#include "common/paginapropiedades.h"

class PanelKora;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QPushButton;

// "Personalizar", PanelKora's own page: border band, outer and inner bevels and their width, 3D
// effect of the caption, caption position, outline and three colours, and "Configuración por
// defecto", which writes the page's values into the section "PANEL KORA" of KORAocxConfig.ini.
class KORA_OCX_EXPORT PaginaPanel : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    explicit PaginaPanel(PanelKora* control, QWidget* padre = nullptr);
    Q_INVOKABLE PaginaPanel(QObject* control, QWidget* padre);
    // Alone, by ProgID: the panel is then named with SetObjects.
    Q_INVOKABLE explicit PaginaPanel(QWidget* padre);
    QString titulo() const override { return QStringLiteral("Personalizar"); }
    void aplicar() override;
    void configuracionPorDefecto();

protected:
    bool enlazar(QObject* control) override;

private:
    void elegirColor(int i);

    PanelKora* control_ = nullptr;
    QSpinBox* anchoBorde_ = nullptr;
    QComboBox* externo_ = nullptr;
    QComboBox* interno_ = nullptr;
    QSpinBox* anchoMarco_ = nullptr;
    QComboBox* efecto_ = nullptr;
    QComboBox* posCaption_ = nullptr;
    QComboBox* outline_ = nullptr;
    QLineEdit* colores_[3] = {};
};
