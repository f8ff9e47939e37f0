#pragma once

#include "casillakora.h"

// CheckKORA: a check box. Space, a click released inside, and the access key toggle Value and
// raise Click; setting Value to another value raises Click, to the same value nothing.
class CheckKORA : public CasillaKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Value")
    Q_CLASSINFO("ProgID", "CHECKKORA.CheckKORACtrl.1")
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
