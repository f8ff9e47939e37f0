#pragma once

#include "common/exportakora.h"

#include "casillakora.h"

// OptionKORA: an option button. One option is chosen per parent window: choosing one clears every
// other OptionKORA that is a direct child of the same parent (options on another panel or frame
// are another group). A click on the chosen option raises nothing; Space on it raises Click again.
class KORA_OCX_EXPORT OptionKORA : public CasillaKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Value")
    Q_CLASSINFO("ProgID", "OPTIONKORA.OptionKORACtrl.1")
    Q_CLASSINFO("Interfaz", "_DOptionKORA")
    Q_CLASSINFO("InterfazEventos", "_DOptionKORAEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "BackColorDisabled=1;OptionAlign=2;OptionFocusColor=3;OptionColor=4;Font3D=5;"
                "ForeColorDisabled=6;HAlign=7;VAlign=8;Value=9;HabilitarCursorAbajo=10;"
                "HabilitarCursorArriba=11;HabilitarEnter=12;HabilitarTab=13;EspecialTecla=14;"
                "EspecialValor=15;HabilitarCursorIzda=16;HabilitarCursorDcha=17;Caption=18;"
                "FocoAnterior=19;FocoSiguiente=20")
    Q_CLASSINFO("DispIdsEventos", "KillFocus=1;SetFocus=2;DisparaTeclaRapida=3")
    Q_PROPERTY(int OptionAlign READ alineacionMarca WRITE setAlineacionMarca)
    Q_PROPERTY(uint OptionFocusColor READ colorFoco WRITE setColorFoco)
    Q_PROPERTY(uint OptionColor READ colorMarca WRITE setColorMarca)

public:
    enum OptAlign { OptA_Left = 0, OptA_Right = 1 };
    Q_ENUM(OptAlign)
    enum OptFont3D { OptFont3D_None = 0, OptFont3D_Lowered = 1, OptFont3D_Raised = 2 };
    Q_ENUM(OptFont3D)
    enum OptHAlign { OptHA_Left = 0, OptHA_Center = 1, OptHA_Right = 2 };
    Q_ENUM(OptHAlign)
    enum OptVAlign { OptVA_Top = 0, OptVA_Center = 1, OptVA_Bottom = 2 };
    Q_ENUM(OptVAlign)

    Q_INVOKABLE explicit OptionKORA(QWidget* parent = nullptr);
    // True selects (clearing the siblings) and raises Click, also when selected already; false
    // clears this option only, without an event.
    void setValue(bool v) override;

    // The group's notice: another option of the same parent was chosen.
    void limpiarPorGrupo();

protected:
    void elegir() override;
    void clicRaton() override;
    bool esOpcion() const override { return true; }
    QString nombreAlineacion() const override { return QStringLiteral("OptionAlign"); }
    QString nombreColorFoco() const override { return QStringLiteral("OptionFocusColor"); }
    QString nombreColor() const override { return QStringLiteral("OptionColor"); }

private:
    void seleccionar();
};
