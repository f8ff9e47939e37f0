#pragma once

#include "common/exportakora.h"

#include "casillakora.h"

// CheckKORA: a check box. Space, a click released inside, and the access key toggle Value and
// raise Click; setting Value to another value raises Click, to the same value nothing.
class KORA_OCX_EXPORT CheckKORA : public CasillaKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Value")
    Q_CLASSINFO("ProgID", "CHECKKORA.CheckKORACtrl.1")
    Q_CLASSINFO("Interfaz", "_DCheckKORA")
    Q_CLASSINFO("InterfazEventos", "_DCheckKORAEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "BackColorDisabled=1;CheckAlign=2;CheckFocusColor=3;CheckColor=4;Font3D=5;"
                "ForeColorDisabled=6;HAlign=7;VAlign=8;HabilitarCursorArriba=9;"
                "HabilitarCursorAbajo=10;HabilitarEnter=11;HabilitarTab=12;EspecialTecla=13;"
                "EspecialValor=14;HabilitarCursorIzda=15;HabilitarCursorDcha=16;Caption=17;"
                "FocoAnterior=18;FocoSiguiente=19;Value=20")
    Q_CLASSINFO("DispIdsEventos", "SetFocus=1;KillFocus=2;DisparaTeclaRapida=3")
    Q_PROPERTY(int CheckAlign READ alineacionMarca WRITE setAlineacionMarca)
    Q_PROPERTY(uint CheckFocusColor READ colorFoco WRITE setColorFoco)
    Q_PROPERTY(uint CheckColor READ colorMarca WRITE setColorMarca)

public:
    enum ChkAlign { Chk_Left = 0, Chk_Right = 1 };
    Q_ENUM(ChkAlign)
    enum ChkFont3D { ChkFont3D_None = 0, ChkFont3D_Lowered = 1, ChkFont3D_Raised = 2 };
    Q_ENUM(ChkFont3D)
    enum ChkHAlign { ChkHA_Left = 0, ChkHA_Center = 1, ChkHA_Right = 2 };
    Q_ENUM(ChkHAlign)
    enum ChkVAlign { ChkVA_Top = 0, ChkVA_Center = 1, ChkVA_Bottom = 2 };
    Q_ENUM(ChkVAlign)

    Q_INVOKABLE explicit CheckKORA(QWidget* parent = nullptr);
    void setValue(bool v) override;

protected:
    void elegir() override;
    void clicRaton() override { elegir(); }
    bool esOpcion() const override { return false; }
    QString nombreAlineacion() const override { return QStringLiteral("CheckAlign"); }
    QString nombreColorFoco() const override { return QStringLiteral("CheckFocusColor"); }
    QString nombreColor() const override { return QStringLiteral("CheckColor"); }
};
