/*
 * Declares a Qt widget control and the record of its stored defaults, and exposes the control's
 * settings as Q_PROPERTY entries whose getters mostly return a member field inline, with the
 * setters defined elsewhere. Four properties have no field of their own. TimerTiempo reads the
 * interval from animacion_, PicturesActualPic and NumPictures read the picture list lista_, and
 * Font reads the widget's own font. The ControlKora overrides prepararCarga,
 * intercambiarPropiedades and completarCarga are the hooks for exchanging stored properties with a
 * BolsaPropiedades. Painting is split among dibujarMarco, dibujarSimilForm and dibujarContenido.
 */
#pragma once

#include "common/exportakora.h"

#include "animacionpanel.h"
#include "button/disposiciontexto.h"
#include "button/mnemonicoskora.h"
#include "common/controlkora.h"
#include "common/dibujokora.h"
#include "listaimagenes.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <memory>

// Only a forward declaration is needed because the class below uses this type solely through
// pointers, in the list returned by crearPaginas.
class PaginaPropiedadesKora;

// Defaults of the panels kept in the section "PANEL KORA" of KORAocxConfig.ini.
struct KORA_OCX_EXPORT ValoresPanel {
    // These defaults match the member initializers of the panel further down: anchoBorde, both
    // bevels, font3D and outline start at 0, bevelWidth at 1, posCaption at 9, and
    // colorCaptionDisabled equals foreColorDisabled_.
    int anchoBorde = 0;
    int bevelExterno = 0;
    int bevelInterno = 0;
    int bevelWidth = 1;
    int font3D = 0;
    int posCaption = 9;
    int outline = 0;
    // Colors are raw 32-bit values, the same uint form that the panel's color properties take and
    // return.
    quint32 colorFondo = 0x8000000Fu;
    quint32 colorCaption = 0x80000012u;
    quint32 colorCaptionDisabled = 0x80000011u;

    // leer is a static factory that returns a complete record; escribir is const, so writing never
    // alters the values held here.
    static ValoresPanel leer();
    bool escribir() const;
};

// PanelKora: the library's label and container. Bevels, band and outline around a content area
// with a caption (line breaks, wrapping, a display mask for numbers and dates) and a list of up
// to 25 pictures, one shown, optionally animated; or, with SimilForm, a window-like look with a
// caption bar, icon, title and a close button that raises OnExit.
class KORA_OCX_EXPORT PanelKora : public QWidget, public ControlConMnemonico, public ControlKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Caption")
    Q_CLASSINFO("ProgID", "PANELKORA.PanelKoraCtrl.1")
    Q_CLASSINFO("Interfaz", "_DPanelKora")
    Q_CLASSINFO("InterfazEventos", "_DPanelKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "BevelWidth=1;FormAnchoBarra=2;FormColorBarra1=3;FormColorBarra2=4;"
                "FormDegradado=5;FormPosBarra=6;SimilForm=7;BevelExterno=8;BevelInterno=9;"
                "FormBotonCerrar=10;AnchoBorde=11;FormMostrarIcon=12;FormCaption=13;"
                "FormMostrarCaption=14;FormCaptionColor=15;FormAlCaption=16;Outline=17;"
                "PosCaption=18;PosPicture=19;Multilinea=20;Font3D=21;PictureHeight=22;"
                "PictureWidth=23;ForeColorDisabled=24;Mascara=25;TimerActivo=26;TimerTiempo=27;"
                "PicturesActualPic=28;VerCero=29;FormIcon=30;FormCaptionFont=31;Pictures=32;"
                "NumPictures=33;Value=34;Enabled=35;Caption=36;Font=37;CentrarPanel=38")
    Q_CLASSINFO("DispIdsEventos", "OnExit=1")
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int hWnd READ hWnd)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int FormAnchoBarra READ FormAnchoBarra WRITE setFormAnchoBarra)
    Q_PROPERTY(uint FormColorBarra1 READ FormColorBarra1 WRITE setFormColorBarra1)
    Q_PROPERTY(uint FormColorBarra2 READ FormColorBarra2 WRITE setFormColorBarra2)
    Q_PROPERTY(bool FormDegradado READ FormDegradado WRITE setFormDegradado)
    Q_PROPERTY(int FormPosBarra READ FormPosBarra WRITE setFormPosBarra)
    Q_PROPERTY(bool SimilForm READ SimilForm WRITE setSimilForm)
    Q_PROPERTY(int BevelExterno READ BevelExterno WRITE setBevelExterno)
    Q_PROPERTY(int BevelInterno READ BevelInterno WRITE setBevelInterno)
    Q_PROPERTY(bool FormBotonCerrar READ FormBotonCerrar WRITE setFormBotonCerrar)
    Q_PROPERTY(int AnchoBorde READ AnchoBorde WRITE setAnchoBorde)
    Q_PROPERTY(bool FormMostrarIcon READ FormMostrarIcon WRITE setFormMostrarIcon)
    Q_PROPERTY(QString FormCaption READ FormCaption WRITE setFormCaption)
    Q_PROPERTY(bool FormMostrarCaption READ FormMostrarCaption WRITE setFormMostrarCaption)
    Q_PROPERTY(uint FormCaptionColor READ FormCaptionColor WRITE setFormCaptionColor)
    Q_PROPERTY(int FormAlCaption READ FormAlCaption WRITE setFormAlCaption)
    Q_PROPERTY(int Outline READ Outline WRITE setOutline)
    Q_PROPERTY(int PosCaption READ PosCaption WRITE setPosCaption)
    Q_PROPERTY(int PosPicture READ PosPicture WRITE setPosPicture)
    Q_PROPERTY(bool Multilinea READ Multilinea WRITE setMultilinea)
    Q_PROPERTY(int Font3D READ Font3D WRITE setFont3D)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE setPictureHeight)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE setPictureWidth)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(QString Mascara READ Mascara WRITE setMascara)
    Q_PROPERTY(bool TimerActivo READ TimerActivo WRITE setTimerActivo)
    Q_PROPERTY(int TimerTiempo READ TimerTiempo WRITE setTimerTiempo)
    Q_PROPERTY(int PicturesActualPic READ PicturesActualPic WRITE setPicturesActualPic)
    Q_PROPERTY(bool VerCero READ VerCero WRITE setVerCero)
    Q_PROPERTY(QPixmap FormIcon READ FormIcon WRITE setFormIcon)
    Q_PROPERTY(QFont FormCaptionFont READ FormCaptionFont WRITE setFormCaptionFont)
    Q_PROPERTY(QPixmap Pictures READ Pictures WRITE setPictures)
    Q_PROPERTY(int NumPictures READ NumPictures WRITE setNumPictures)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledKora)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption USER true)
    Q_PROPERTY(QFont Font READ Font WRITE setFontKora)

public:
    // Each enum below only names the integer values that the matching int property accepts; Q_ENUM
    // registers those names with the meta-object so they convert to and from text, while the
    // properties themselves stay plain int.
    enum PanelPosBarraForm {
        BarraForm_Arriba = 0,
        BarraForm_Abajo = 1,
        BarraForm_Izquierda = 2,
        BarraForm_Derecha = 3
    };
    Q_ENUM(PanelPosBarraForm)
    enum PanelBevelExterno { BevExt_Ninguno = 0, BevExt_Hundido = 1, BevExt_Levantado = 2 };
    Q_ENUM(PanelBevelExterno)
    enum PanelBevelInterno { BevInt_Ninguno = 0, BevInt_Hundido = 1, BevInt_Levantado = 2 };
    Q_ENUM(PanelBevelInterno)
    enum PanelFormAlCaption { CapForm_Izquierda = 0, CapForm_Centro = 1, CapForm_Derecha = 2 };
    Q_ENUM(PanelFormAlCaption)
    enum PanelOutline { PanelOL_Ninguno = 0, PanelOL_Externo = 1, PanelOL_Interno = 2 };
    Q_ENUM(PanelOutline)
    enum PanelPosCaption {
        CapArribaIzquierda = 0,
        CapArribaCentro = 1,
        CapArribaDerecha = 2,
        CapMedioIzquierda = 3,
        CapMedioCentro = 4,
        CapMedioDerecha = 5,
        CapAbajoIzquierda = 6,
        CapAbajoCentro = 7,
        CapAbajoDerecha = 8,
        CapSegunPicture = 9
    };
    Q_ENUM(PanelPosCaption)
    enum PanelPosPicture {
        PanelPicArribaIzquierda = 0,
        PanelPicArribaCentro = 1,
        PanelPicArribaDerecha = 2,
        PanelPicMedioIzquierda = 3,
        PanelPicMedioCentro = 4,
        PanelPicMedioDerecha = 5,
        PanelPicAbajoIzquierda = 6,
        PanelPicAbajoCentro = 7,
        PanelPicAbajoDerecha = 8
    };
    Q_ENUM(PanelPosPicture)
    enum PanelFont3D { PanelFont3D_None = 0, PanelFont3D_Lowered = 1, PanelFont3D_Raised = 2 };
    Q_ENUM(PanelFont3D)

    static inline const QString Seccion = QStringLiteral("PANEL KORA");

    // Q_INVOKABLE on the constructor lets the control be created through QMetaObject::newInstance.
    Q_INVOKABLE explicit PanelKora(QWidget* parent = nullptr);
    ~PanelKora() override;

    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int v); // clamps 0..25
    int FormAnchoBarra() const { return formAnchoBarra_; }
    void setFormAnchoBarra(int v);
    uint FormColorBarra1() const { return formColorBarra1_; }
    void setFormColorBarra1(uint v);
    uint FormColorBarra2() const { return formColorBarra2_; }
    void setFormColorBarra2(uint v);
    bool FormDegradado() const { return formDegradado_; }
    void setFormDegradado(bool v);
    int FormPosBarra() const { return formPosBarra_; }
    void setFormPosBarra(int v);
    bool SimilForm() const { return similForm_; }
    void setSimilForm(bool v);
    int BevelExterno() const { return bevelExterno_; }
    void setBevelExterno(int v); // wraps: below 0 gives 2, above 2 gives 0
    int BevelInterno() const { return bevelInterno_; }
    void setBevelInterno(int v);
    bool FormBotonCerrar() const { return formBotonCerrar_; }
    void setFormBotonCerrar(bool v);
    int AnchoBorde() const { return anchoBorde_; }
    void setAnchoBorde(int v); // clamps 0..50
    bool FormMostrarIcon() const { return formMostrarIcon_; }
    void setFormMostrarIcon(bool v);
    QString FormCaption() const { return formCaption_; }
    void setFormCaption(const QString& v);
    bool FormMostrarCaption() const { return formMostrarCaption_; }
    void setFormMostrarCaption(bool v);
    uint FormCaptionColor() const { return formCaptionColor_; }
    void setFormCaptionColor(uint v);
    int FormAlCaption() const { return formAlCaption_; }
    void setFormAlCaption(int v);
    int Outline() const { return outline_; }
    void setOutline(int v);
    int PosCaption() const { return posCaption_; }
    void setPosCaption(int v);
    int PosPicture() const { return posPicture_; }
    void setPosPicture(int v);
    bool Multilinea() const { return multilinea_; }
    void setMultilinea(bool v);
    int Font3D() const { return font3D_; }
    void setFont3D(int v);
    int PictureHeight() const { return pictureHeight_; }
    void setPictureHeight(int v);
    int PictureWidth() const { return pictureWidth_; }
    void setPictureWidth(int v);
    uint ForeColorDisabled() const { return foreColorDisabled_; }
    void setForeColorDisabled(uint v);
    QString Mascara() const { return mascara_; }
    void setMascara(const QString& v);
    bool TimerActivo() const { return timerActivo_; }
    void setTimerActivo(bool v);
    // The shortest animation step in milliseconds: shorter settings are raised to it.
    static constexpr int TimerTiempoMinimo = 10;
    // The interval is held only by animacion_ and is dereferenced without a check, so the
    // animation object has to exist for the whole life of the panel, from construction on.
    int TimerTiempo() const { return animacion_->intervalo(); }
    void setTimerTiempo(int v);
    // The current picture and the count are read from lista_, so they change whenever the list
    // changes, with no copy here to keep in step.
    int PicturesActualPic() const { return lista_.actual(); }
    void setPicturesActualPic(int v);
    bool VerCero() const { return verCero_; }
    void setVerCero(bool v);
    QPixmap FormIcon() const { return formIcon_; }
    void setFormIcon(const QPixmap& v);
    QFont FormCaptionFont() const { return formCaptionFont_; }
    void setFormCaptionFont(const QFont& v);
    QPixmap Pictures() const;
    void setPictures(const QPixmap& v);
    int NumPictures() const { return lista_.numero(); }
    void setNumPictures(int) {} // the count follows the list; the setter only marks the control
    // Run time only: at design time reading or writing raises ErrorQVR.
    double Value() const;
    void setValue(double v);
    bool Enabled() const { return enabled_; }
    // Enabled reads enabled_ rather than QWidget's enabled state, and its setter has a distinct
    // name so that QWidget::setEnabled is not hidden by a member of the same name.
    void setEnabledKora(bool v);
    // The caption as shown (formatted with the mask).
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    // No font field is kept: Font returns QWidget::font(), so the property always reports the
    // widget's current font.
    QFont Font() const { return font(); }
    void setFontKora(const QFont& v);

    // Q_INVOKABLE makes these methods callable by name through the meta-object; CentrarPanel is
    // also listed in the dispatch identifiers.
    Q_INVOKABLE void CentrarPanel();
    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void MostrarPaginasPropiedades();
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;

    bool modoDiseno() const { return modoDiseno_; }
    void setModoDiseno(bool v);
    void reiniciar();
    const ValoresPanel& valoresConfiguracion() const { return config_; }

    // State the painting and the tests look at.
    QString textoSinFormato() const { return texto_; }
    const ListaImagenes& lista() const { return lista_; }
    bool animacionEnMarcha() const { return animacion_->activa(); }
    QRect rectCerrar() const;
    // Pressing and being inside the close button are tracked apart. Dragging out while held makes
    // this false without clearing cerrarPulsado_, and dragging back in makes it true again.
    bool cerrarPulsado() const { return cerrarPulsado_ && cerrarDentro_; }
    QRect rectContenido() const;
    // The key character comes from mnemonico_; a default-constructed QChar is null, which is what
    // this returns until one is set.
    QChar mnemonico() const override { return mnemonico_; }
    void accionMnemonico() override;

signals:
    // OnExit is the only signal listed in the event dispatch identifiers, with 1; the mouse
    // signals carry button and shift as short values and the position as two ints.
    void OnExit();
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
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // One property table shared by all panels, returned by a static function.
    static const TablaPropiedades<PanelKora>& tabla();
    // These three ControlKora overrides take part in loading; intercambiarPropiedades receives the
    // BolsaPropiedades by non-const reference, so it can both read and write it.
    void prepararCarga() override;
    void intercambiarPropiedades(BolsaPropiedades& b) override;
    void completarCarga() override;
    void formatear();
    void pasoAnimacion();
    void arrancarAnimacion();
    void pararAnimacion();
    void tamanoSegunActual();
    QRect rectPicture() const;
    void dibujarMarco(QPainter& p);
    void dibujarSimilForm(QPainter& p);
    void dibujarContenido(QPainter& p);

    // The ValoresPanel record exposed by const reference through valoresConfiguracion.
    ValoresPanel config_;
    int bevelWidth_ = 1;
    int formAnchoBarra_ = 18;
    uint formColorBarra1_ = 0x80000002u;
    uint formColorBarra2_ = 0x80000002u;
    bool formDegradado_ = true;
    // Enum-valued fields are plain ints: formPosBarra_ 0 is BarraForm_Arriba, formAlCaption_ 0 is
    // CapForm_Izquierda, and bevelExterno_, bevelInterno_, outline_ and font3D_ at 0 are the
    // Ninguno or None values.
    int formPosBarra_ = 0;
    bool similForm_ = false;
    int bevelExterno_ = 0;
    int bevelInterno_ = 0;
    bool formBotonCerrar_ = true;
    int anchoBorde_ = 0;
    bool formMostrarIcon_ = true;
    QString formCaption_;
    bool formMostrarCaption_ = true;
    uint formCaptionColor_ = 0x80000009u;
    int formAlCaption_ = 0;
    int outline_ = 0;
    int posCaption_ = 9;
    int posPicture_ = 4;
    bool multilinea_ = false;
    int font3D_ = 0;
    int pictureHeight_ = 0;
    int pictureWidth_ = 0;
    uint foreColorDisabled_ = 0x80000011u;
    QString mascara_;
    bool timerActivo_ = false;
    bool verCero_ = false;
    QPixmap formIcon_;
    QFont formCaptionFont_;
    double value_ = 0;
    bool enabled_ = true;
    QString texto_;                    // the caption as it was set
    QString caption_;                  // formatted with the mask
    bool cargadoSoloMostrado_ = false; // the last load found only the shown caption
    // Returned by const reference through lista(), so outside code can inspect the pictures but
    // changes them only through the setters.
    ListaImagenes lista_;

    bool modoDiseno_ = false;
    bool cerrarPulsado_ = false;
    bool cerrarDentro_ = false;
    QChar mnemonico_;
    DibujoKora::ColoresSistema colores_;
    // Owned through unique_ptr and so destroyed together with the panel.
    std::unique_ptr<AnimacionPanel> animacion_;
};
