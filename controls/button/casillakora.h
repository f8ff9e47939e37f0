#pragma once

#include "common/bolsapropiedades.h"
#include "common/controlkora.h"
#include "common/dibujokora.h"
#include "common/exportakora.h"
#include "mnemonicoskora.h"
#include "navegacionboton.h"

#include <QWidget>

class PaginaPropiedadesKora;

// What CheckKORA and OptionKORA share: caption with alignment and 3D effect, the mark with its
// colours, keyboard navigation (arrows, Enter, Tab switches), the special key, the access key,
// focus events and the mouse. The two differ in what choosing does (toggle, or select within the
// parent) and in the names of three properties (CheckAlign / OptionAlign ...), which each class
// declares over the members here.
class KORA_OCX_EXPORT CasillaKora : public QWidget,
                                    public ControlConMnemonico,
                                    public ControlKora,
                                    public NavegacionBoton {
    Q_OBJECT
    Q_PROPERTY(uint BackColorDisabled READ BackColorDisabled WRITE setBackColorDisabled)
    Q_PROPERTY(int Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(int HAlign READ HAlign WRITE setHAlign)
    Q_PROPERTY(int VAlign READ VAlign WRITE setVAlign)
    Q_PROPERTY(bool HabilitarCursorArriba READ HabilitarCursorArriba WRITE setHabilitarCursorArriba)
    Q_PROPERTY(bool HabilitarCursorAbajo READ HabilitarCursorAbajo WRITE setHabilitarCursorAbajo)
    Q_PROPERTY(bool HabilitarEnter READ HabilitarEnter WRITE setHabilitarEnter)
    Q_PROPERTY(bool HabilitarTab READ HabilitarTab WRITE setHabilitarTab)
    Q_PROPERTY(int EspecialTecla READ EspecialTecla WRITE setEspecialTecla)
    Q_PROPERTY(QString EspecialValor READ EspecialValor WRITE setEspecialValor)
    Q_PROPERTY(bool HabilitarCursorIzda READ HabilitarCursorIzda WRITE setHabilitarCursorIzda)
    Q_PROPERTY(bool HabilitarCursorDcha READ HabilitarCursorDcha WRITE setHabilitarCursorDcha)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int FocoAnterior READ FocoAnterior)
    Q_PROPERTY(int FocoSiguiente READ FocoSiguiente)
    Q_PROPERTY(bool Value READ Value WRITE setValue USER true)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int hWnd READ hWnd)

public:
    uint BackColorDisabled() const { return backColorDisabled_; }
    void setBackColorDisabled(uint v);
    int Font3D() const { return font3D_; }
    void setFont3D(int v);
    uint ForeColorDisabled() const { return foreColorDisabled_; }
    void setForeColorDisabled(uint v);
    int HAlign() const { return hAlign_; }
    void setHAlign(int v);
    int VAlign() const { return vAlign_; }
    void setVAlign(int v);
    bool HabilitarEnter() const { return habilitarEnter_; }
    void setHabilitarEnter(bool v) { habilitarEnter_ = v; }
    int EspecialTecla() const { return especialTecla_; }
    void setEspecialTecla(int v) { especialTecla_ = v; }
    QString EspecialValor() const { return especialValor_; }
    void setEspecialValor(const QString& v); // keeps the first character, upper-cased
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    bool Value() const { return value_; }
    virtual void setValue(bool v) = 0;

    // The properties with a name of each kind (CheckAlign / OptionAlign ...).
    int alineacionMarca() const { return alinear_; }
    void setAlineacionMarca(int v);
    uint colorFoco() const { return colorFoco_; }
    void setColorFoco(uint v);
    uint colorMarca() const { return color_; }
    void setColorMarca(uint v);

    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void MoverFoco(bool adelante);
    // Opens the control's property pages; crearPaginas() gives them (the caller owns them).
    Q_INVOKABLE void MostrarPaginasPropiedades();
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;

    void reiniciar();

    QChar mnemonico() const override { return mnemonico_; }
    void accionMnemonico() override { elegir(); }
    // Where the last paint put the mark and the caption.
    QRect rectMarca() const { return rectMarca_; }
    QRect rectTexto() const { return rectTexto_; }

signals:
    void SetFocus();
    void KillFocus();
    void DisparaTeclaRapida(const QString& EnviaTecla);
    void Click();
    void KeyDown(short& KeyCode, short Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short Shift);
    void MouseDown(short Button, short Shift, int x, int y);
    void MouseMove(short Button, short Shift, int x, int y);
    void MouseUp(short Button, short Shift, int x, int y);

protected:
    explicit CasillaKora(QWidget* parent);

    // Space, the access key: toggle (check) or select (option), then Click.
    virtual void elegir() = 0;
    // A left click released inside the control.
    virtual void clicRaton() = 0;
    virtual bool esOpcion() const = 0;
    // The persisted names of the three kind-named properties.
    virtual QString nombreAlineacion() const = 0;
    virtual QString nombreColorFoco() const = 0;
    virtual QString nombreColor() const = 0;

    bool value_ = false;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static const TablaPropiedades<CasillaKora>& tabla();
    void intercambiarPropiedades(BolsaPropiedades& b) override;
    void completarCarga() override;
    bool teclaAbajo(QKeyEvent* k) override;
    void teclaArriba(QKeyEvent* k) override;
    void caracter(int codigo) override;
    void reiniciarTransitorio();
    void dibujarMarca(QPainter& p, const QRect& r);

    uint backColorDisabled_ = 0x8000000Fu;
    int alinear_ = 0;
    uint colorFoco_ = 0xFFFFFFu;
    uint color_ = 0xFFFFFFu;
    int font3D_ = 0;
    uint foreColorDisabled_ = 0x80000011u;
    int hAlign_ = 1;
    int vAlign_ = 1;
    bool habilitarEnter_ = true;
    int especialTecla_ = 0;
    QString especialValor_;
    QString caption_;

    bool ratonPulsado_ = false;
    QChar mnemonico_;
    DibujoKora::ColoresSistema colores_;
    QRect rectMarca_;
    QRect rectTexto_;
};
