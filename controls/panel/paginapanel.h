#pragma once

#include "common/paginapropiedades.h"

class PanelKora;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QPushButton;

// "Personalizar", PanelKora's own page: border band, outer and inner bevels and their width, 3D
// effect of the caption, caption position, outline and three colours, and "Configuración por
// defecto", which writes the page's values into the section "PANEL KORA" of KORAocxConfig.ini.
class PaginaPanel : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PaginaPanel(QObject* control = nullptr, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Personalizar"); }
    void aplicar() override;
    void configuracionPorDefecto();

private:
    void elegirColor(int i);

    PanelKora* control_;
    QSpinBox* anchoBorde_;
    QComboBox* externo_;
    QComboBox* interno_;
    QSpinBox* anchoMarco_;
    QComboBox* efecto_;
    QComboBox* posCaption_;
    QComboBox* outline_;
    QLineEdit* colores_[3];
};
