/*
 * Declares a Qt widget that serves as a scriptable push button. The Q_CLASSINFO entries give its
 * interface names and dispatch identifiers, and each Q_PROPERTY maps a persisted member to a
 * getter and a setter. The setters store into the members. Painting reads those members and the
 * transient state below (pulsado_, caliente_, colores_), lays the caption out through disponer()
 * into bloque_, and records rectBloque_ and rectPicture_ for later queries. The private overrides
 * teclaAbajo, teclaArriba and caracter are the keyboard hooks of the navigation base. Persistence
 * goes through the static tabla() by way of intercambiarPropiedades, and completarCarga runs after
 * a load.
 */
#pragma once

#include "common/bolsapropiedades.h"
#include "common/controlkora.h"
#include "common/dibujokora.h"
#include "common/exportakora.h"
#include "disposiciontexto.h"
#include "mnemonicoskora.h"
#include "navegacionboton.h"

#include <QPixmap>
#include <QWidget>

// crearPaginas only returns pointers to this type, so a forward declaration is enough here.
class PaginaPropiedadesKora;

// BotonKora: a push button that draws its own bevel, caption and picture, raised or flat
// (EstiloBoton), with keyboard navigation by arrows and Tab switches, Space and Enter under
// MuestraFoco, and an access key from the "&" of its caption. Layout of caption and picture lives
// in DisposicionTexto and GeometriaBoton.
class KORA_OCX_EXPORT BotonKora : public QWidget,
                                  public ControlConMnemonico,
                                  public ControlKora,
                                  public NavegacionBoton {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Caption")
    Q_CLASSINFO("ProgID", "BOTONKORA.BotonKoraCtrl.1")
    Q_CLASSINFO("Interfaz", "_DBotonKora")
    Q_CLASSINFO("InterfazEventos", "_DBotonKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds", "BevelWidth=1;EstiloBoton=2;MuestraFoco=3;Font3D=4;PosicionTexto=5;"
                           "ForeColorDisabled=6;Multilinea=7;PosicionPicture=8;TeclaAccesoRapido=9;"
                           "HabilitarCursorAbajo=10;HabilitarCursorArriba=11;HabilitarTab=12;"
                           "HabilitarCursorIzda=13;HabilitarCursorDcha=14;PictureHeight=15;"
                           "PictureWidth=16;Picture=17;FocoAnterior=18;FocoSiguiente=19")
    Q_CLASSINFO("DispIdsEventos", "") // stock events only
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int EstiloBoton READ EstiloBoton WRITE setEstiloBoton)
    Q_PROPERTY(bool MuestraFoco READ MuestraFoco WRITE setMuestraFoco)
    Q_PROPERTY(int Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(int PosicionTexto READ PosicionTexto WRITE setPosicionTexto)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(bool Multilinea READ Multilinea WRITE setMultilinea)
    Q_PROPERTY(int PosicionPicture READ PosicionPicture WRITE setPosicionPicture)
    Q_PROPERTY(bool TeclaAccesoRapido READ TeclaAccesoRapido WRITE setTeclaAccesoRapido)
    Q_PROPERTY(bool HabilitarCursorAbajo READ HabilitarCursorAbajo WRITE setHabilitarCursorAbajo)
    Q_PROPERTY(bool HabilitarCursorArriba READ HabilitarCursorArriba WRITE setHabilitarCursorArriba)
    Q_PROPERTY(bool HabilitarTab READ HabilitarTab WRITE setHabilitarTab)
    Q_PROPERTY(bool HabilitarCursorIzda READ HabilitarCursorIzda WRITE setHabilitarCursorIzda)
    Q_PROPERTY(bool HabilitarCursorDcha READ HabilitarCursorDcha WRITE setHabilitarCursorDcha)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE setPictureHeight)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE setPictureWidth)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int FocoAnterior READ FocoAnterior)
    Q_PROPERTY(int FocoSiguiente READ FocoSiguiente)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption USER true)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int hWnd READ hWnd)

public:
    // These are the values of EstiloBoton. The property itself is a plain int, so these names only
    // label the 0..1 range that setEstiloBoton clamps to.
    enum BtnTipo { BtnNormal = 0, BtnPlano = 1 };
    Q_ENUM(BtnTipo)
    enum BtnFont3D { BtnFont3D_None = 0, BtnFont3D_Lowered = 1, BtnFont3D_Raised = 2 };
    Q_ENUM(BtnFont3D)
    enum BtnPosTexto {
        // setPosicionTexto wraps out-of-range values around this 0..4 range. For example, 5
        // becomes BtnTextoArriba and -1 becomes BtnTextoAbajo.
        BtnTextoArriba = 0,
        BtnTextoIzquierda = 1,
        BtnTextoCentro = 2,
        BtnTextoDerecha = 3,
        BtnTextoAbajo = 4
    };
    Q_ENUM(BtnPosTexto)
    enum BtnPosPicture {
        // The first nine values form a 3 × 3 grid in row order, where value = row * 3 + column.
        // For example, BtnPicAbajoCentro is 2 * 3 + 1 = 7.
        BtnPicArribaIzquierda = 0,
        BtnPicArribaCentro = 1,
        BtnPicArribaDerecha = 2,
        BtnPicMedioIzquierda = 3,
        BtnPicMedioCentro = 4,
        BtnPicMedioDerecha = 5,
        BtnPicAbajoIzquierda = 6,
        BtnPicAbajoCentro = 7,
        BtnPicAbajoDerecha = 8,
        // This value lies outside the grid. It is the default of posicionPicture_ and the top of
        // the range that setPosicionPicture wraps, so 10 gives BtnPicArribaIzquierda and -1 gives
        // this value.
        BtnPicSegunTexto = 9
    };
    Q_ENUM(BtnPosPicture)

    Q_INVOKABLE explicit BotonKora(QWidget* parent = nullptr);

    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int v); // clamps to 0..15
    int EstiloBoton() const { return estiloBoton_; }
    void setEstiloBoton(int v); // clamps to 0..1
    bool MuestraFoco() const { return muestraFoco_; }
    void setMuestraFoco(bool v);
    int Font3D() const { return font3D_; }
    void setFont3D(int v);
    int PosicionTexto() const { return posicionTexto_; }
    void setPosicionTexto(int v); // wraps: below 0 gives 4, above 4 gives 0
    uint ForeColorDisabled() const { return foreColorDisabled_; }
    void setForeColorDisabled(uint v);
    bool Multilinea() const { return multilinea_; }
    void setMultilinea(bool v);
    int PosicionPicture() const { return posicionPicture_; }
    void setPosicionPicture(int v); // wraps: below 0 gives 9, above 9 gives 0
    bool TeclaAccesoRapido() const { return teclaAccesoRapido_; }
    void setTeclaAccesoRapido(bool v) { teclaAccesoRapido_ = v; }
    int PictureHeight() const { return pictureHeight_; }
    // A value of zero or below, or any value while no picture is set, leaves pictureHeight_ as it
    // was.
    void setPictureHeight(int v); // only > 0 and only with a picture
    int PictureWidth() const { return pictureWidth_; }
    void setPictureWidth(int v);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);

    Q_INVOKABLE void DoClick();
    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void MoverFoco(bool adelante);
    // Opens the control's property pages; crearPaginas() gives them (the caller owns them).
    Q_INVOKABLE void MostrarPaginasPropiedades();
    // It returns new pages built from the shared table; ownership passes to the caller.
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;

    // --- container side
    void reiniciar();

    // State the painting and the tests look at.
    bool Pulsado() const { return pulsado_; }
    bool Caliente() const { return caliente_; }
    int margen() const { return margen_; }
    // The access key comes from bloque_, the caption's last layout, not straight from caption_. It
    // only reflects a caption change after disponer() has run again.
    QChar mnemonico() const override { return bloque_.mnemonico; }
    // The access key emits Click directly; it neither sets pulsado_ nor repaints.
    void accionMnemonico() override { emit Click(); }
    // The caption block and picture as the last paint placed them.
    QRect rectBloque() const { return rectBloque_; }
    QRect rectPicture() const { return rectPicture_; }
    const DisposicionTexto::Bloque& bloque() const { return bloque_; }
    // It fills bloque_; mnemonico() depends on this having run.
    void disponer(); // lays the caption out for the current size and font

signals:
    void Click();
    // KeyCode is passed by reference so that a connected handler can replace the key before the
    // control acts on it.
    void KeyDown(short& KeyCode, short Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short Shift);
    void MouseDown(short Button, short Shift, int x, int y);
    void MouseMove(short Button, short Shift, int x, int y);
    void MouseUp(short Button, short Shift, int x, int y);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // A single static table serves every instance, both for persistence and for building the
    // property pages.
    static const TablaPropiedades<BotonKora>& tabla();
    void intercambiarPropiedades(BolsaPropiedades& b) override;
    void completarCarga() override;
    bool teclaAbajo(QKeyEvent* k) override;
    void teclaArriba(QKeyEvent* k) override;
    void caracter(int codigo) override;
    void reiniciarTransitorio();
    void dibujarBisel(QPainter& p);

    // The default of 2 lies inside the 0..15 range that setBevelWidth clamps to.
    int bevelWidth_ = 2;
    int estiloBoton_ = BtnNormal;
    bool muestraFoco_ = true;
    int font3D_ = 0;
    int posicionTexto_ = BtnTextoCentro;
    uint foreColorDisabled_ = 0x80000011u;
    bool multilinea_ = false;
    int posicionPicture_ = BtnPicSegunTexto;
    bool teclaAccesoRapido_ = true;
    int pictureHeight_ = 0;
    int pictureWidth_ = 0;
    QPixmap picture_;
    QString caption_;

    // pulsado_, caliente_ and the members after them have no Q_PROPERTY entry; Pulsado(),
    // Caliente(), margen() and the rect accessors expose them for painting and tests.
    bool pulsado_ = false;
    bool caliente_ = false;
    int margen_ = 7;
    // This is a snapshot of the system colours used to draw the bevel.
    DibujoKora::ColoresSistema colores_;
    DisposicionTexto::Bloque bloque_;
    // It stays a null QRect until the first paint sets it.
    QRect rectBloque_;
    QRect rectPicture_;
};
