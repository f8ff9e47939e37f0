/*
 * Declares FrameKora, a QWidget that is also a ControlKora. Its Q_PROPERTYs and Q_INVOKABLE
 * methods make up what scripts reach, and the Q_CLASSINFO entries carry the ProgID, the interface
 * names and the dispatch identifiers. Each setter stores a private field and repaints. enabled_ is
 * kept apart from the QWidget enabled state so design mode can keep the widget enabled. rectLinea
 * and rectCaption are public and are worked out from the current state on each call.
 */
#pragma once

#include "common/bolsapropiedades.h"
#include "common/controlkora.h"
#include "common/dibujokora.h"
#include "common/exportakora.h"

#include <QWidget>

class PaginaPropiedadesKora;

// FrameKora: a group frame. An etched rectangle with the caption on one of its edges (outside
// the line, over it, or inside), rotated on the left and right edges.
class KORA_OCX_EXPORT FrameKora : public QWidget, public ControlKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Caption")
    Q_CLASSINFO("ProgID", "FRAMEKORA.FrameKoraCtrl.1")
    Q_CLASSINFO("Interfaz", "_DFrameKora")
    Q_CLASSINFO("InterfazEventos", "_DFrameKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "AlineacionTexto=1;ForeColorDisabled=2;Font3D=3;PosicionTexto=4;Caption=5;"
                "Enabled=6")
    Q_CLASSINFO("DispIdsEventos", "") // stock events only
    Q_PROPERTY(int AlineacionTexto READ AlineacionTexto WRITE setAlineacionTexto)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(int Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(int PosicionTexto READ PosicionTexto WRITE setPosicionTexto)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption USER true)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledKora)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)

public:
    // The value encodes edge * 3 + place: 0–2 top, 3–5 bottom, 6–8 left, 9–11 right; borde() and
    // the % 3 in rectCaption take it apart.
    enum FrmAlineacionTexto {
        FrmTextoArribaIzquierda = 0,
        FrmTextoArribaCentro = 1,
        FrmTextoArribaDerecha = 2,
        FrmTextoAbajoIzquierda = 3,
        FrmTextoAbajoCentro = 4,
        FrmTextoAbajoDerecha = 5,
        FrmTextoIzquierdaArriba = 6,
        FrmTextoIzquierdaCentro = 7,
        FrmTextoIzquierdaAbajo = 8,
        FrmTextoDerechaArriba = 9,
        FrmTextoDerechaCentro = 10,
        FrmTextoDerechaAbajo = 11
    };
    Q_ENUM(FrmAlineacionTexto)
    enum FrmFont3D { FrmFont3D_None = 0, FrmFont3D_Lowered = 1, FrmFont3D_Raised = 2 };
    Q_ENUM(FrmFont3D)
    enum FrmPosicionTexto { FrmFuera = 0, FrmSobreBorde = 1, FrmDentro = 2 };
    Q_ENUM(FrmPosicionTexto)

    Q_INVOKABLE explicit FrameKora(QWidget* parent = nullptr);

    int AlineacionTexto() const { return alineacionTexto_; }
    void setAlineacionTexto(int v); // outside 0..11 gives 0
    uint ForeColorDisabled() const { return foreColorDisabled_; }
    void setForeColorDisabled(uint v);
    int Font3D() const { return font3D_; }
    void setFont3D(int v);
    int PosicionTexto() const { return posicionTexto_; }
    void setPosicionTexto(int v); // outside 0..3 gives 1
    // USER true makes Caption the user property, matching the DefaultProperty class info.
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    bool Enabled() const { return enabled_; }
    // Enabled reads and writes enabled_; the separate name leaves QWidget::setEnabled as the
    // Qt-level switch that this setter drives.
    void setEnabledKora(bool v);

    Q_INVOKABLE void DoClick();
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void MostrarPaginasPropiedades();
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;

    bool modoDiseno() const { return modoDiseno_; }
    void setModoDiseno(bool v);
    // Restores every property default and refreshes the cached colours; the constructor calls it.
    void reiniciar();

    // Geometry of the last paint: the shadow rectangle of the etched line and the caption's box.
    QRect rectLinea() const;
    // Empty when the caption is empty; otherwise the box the caption is painted in, in widget
    // coordinates.
    QRect rectCaption() const;

signals:
    void Click();
    void DblClick();
    void MouseDown(short Button, short Shift, int x, int y);
    void MouseMove(short Button, short Shift, int x, int y);
    void MouseUp(short Button, short Shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static const TablaPropiedades<FrameKora>& tabla();
    void intercambiarPropiedades(BolsaPropiedades& b) override;
    void completarCarga() override;
    QString captionMostrado() const;
    // 0 top, 1 bottom, 2 left, 3 right.
    int borde() const { return alineacionTexto_ / 3; }

    int alineacionTexto_ = 0;
    // reiniciar() overwrites this and the other defaults when the constructor runs.
    uint foreColorDisabled_ = 0x80000011u;
    int font3D_ = 0;
    int posicionTexto_ = FrmSobreBorde;
    QString caption_;
    // The stored Enabled value, which can differ from isEnabled() in design mode.
    bool enabled_ = true;
    bool modoDiseno_ = false;
    // Shadow and highlight colours of the etch, taken from the system.
    DibujoKora::ColoresSistema colores_;
};
