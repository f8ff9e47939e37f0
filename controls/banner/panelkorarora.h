/*
 * Declares the banner panel and the struct holding its file defaults. ValoresBanner::leer supplies
 * those defaults to reiniciar and to loading. The panel keeps each property in a private member
 * exposed through a Q_PROPERTY getter and setter, and every setter brings its value into range
 * before repainting. Loading goes through prepararCarga, intercambiarPropiedades and
 * completarCarga. The rectangle accessors recompute the painted geometry on demand from the
 * current members.
 */
#pragma once

#include "common/bolsapropiedades.h"
#include "common/controlkora.h"
#include "common/dibujokora.h"
#include "common/exportakora.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

class PaginaPropiedadesKora;

// Defaults of the banner panel, kept in the section "PANEL KORA RORA" of KORAocxConfig.ini
// (read only: nothing in the library writes it).
struct KORA_OCX_EXPORT ValoresBanner {
    // Each field mirrors a panel member of the same meaning; values read into it are not
    // range-checked until copied into the panel.
    int anchoBorde = 0;
    int bevelExterno = 0;
    int bevelInterno = 0;
    int bevelWidth = 1;
    quint32 colorBarra = 0xFFu;
    int anchoBarra = 25;
    int posBarra = 0;
    int anchoLimite = 2;
    quint32 colorLimite = 0;
    int anchoSombra = 2;
    quint32 colorSombra = 0;
    quint32 colorCaption = 0xFFFFFFu;

    // Returns the struct's own defaults for any key the file lacks.
    static ValoresBanner leer();
};

// PanelKoraRora: a banner panel. A coloured bar along one side with a limit strip, up to three
// captions in their own fonts and colours (the main one with a shadow; Caption2 goes where the
// main caption has its "&"), a background picture scaled to the panel and reduced by a
// percentage, and a foreground picture placed on it.
class KORA_OCX_EXPORT PanelKoraRora : public QWidget, public ControlKora {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "PANELKORAPYME.PanelKoraRoraCtrl.1")
    Q_CLASSINFO("Interfaz", "_DPanelKoraRora")
    Q_CLASSINFO("InterfazEventos", "_DPanelKoraRoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds", "BevelExterno=1;BevelInterno=2;BevelWidth=3;AnchoBorde=4;AnchoBarra=5;"
                           "ColorBarra=6;PosBarra=7;AnchoLimite=8;ColorLimite=9;AnchoSombra=10;"
                           "ColorSombra=11;ColorCaption=12;ColorCaption2=13;ColorCaption3=14;"
                           "PosCaption=15;PosPicture=16;Desplazamiento=17;PorcentajeReduccion=18;"
                           "CaptionFont=19;Caption=20;Caption2=21;Caption3=22;CaptionFont2=23;"
                           "CaptionFont3=24;PictureFondo=25;Picture=26")
    Q_CLASSINFO("DispIdsEventos", "") // no events
    Q_PROPERTY(int BevelExterno READ BevelExterno WRITE setBevelExterno)
    Q_PROPERTY(int BevelInterno READ BevelInterno WRITE setBevelInterno)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int AnchoBorde READ AnchoBorde WRITE setAnchoBorde)
    Q_PROPERTY(int AnchoBarra READ AnchoBarra WRITE setAnchoBarra)
    Q_PROPERTY(uint ColorBarra READ ColorBarra WRITE setColorBarra)
    Q_PROPERTY(int PosBarra READ PosBarra WRITE setPosBarra)
    Q_PROPERTY(int AnchoLimite READ AnchoLimite WRITE setAnchoLimite)
    Q_PROPERTY(uint ColorLimite READ ColorLimite WRITE setColorLimite)
    Q_PROPERTY(int AnchoSombra READ AnchoSombra WRITE setAnchoSombra)
    Q_PROPERTY(uint ColorSombra READ ColorSombra WRITE setColorSombra)
    Q_PROPERTY(uint ColorCaption READ ColorCaption WRITE setColorCaption)
    Q_PROPERTY(uint ColorCaption2 READ ColorCaption2 WRITE setColorCaption2)
    Q_PROPERTY(uint ColorCaption3 READ ColorCaption3 WRITE setColorCaption3)
    Q_PROPERTY(int PosCaption READ PosCaption WRITE setPosCaption)
    Q_PROPERTY(int PosPicture READ PosPicture WRITE setPosPicture)
    Q_PROPERTY(int Desplazamiento READ Desplazamiento WRITE setDesplazamiento)
    Q_PROPERTY(double PorcentajeReduccion READ PorcentajeReduccion WRITE setPorcentajeReduccion)
    Q_PROPERTY(QFont CaptionFont READ CaptionFont WRITE setCaptionFont)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Caption2 READ Caption2 WRITE setCaption2)
    Q_PROPERTY(QString Caption3 READ Caption3 WRITE setCaption3)
    Q_PROPERTY(QFont CaptionFont2 READ CaptionFont2 WRITE setCaptionFont2)
    Q_PROPERTY(QFont CaptionFont3 READ CaptionFont3 WRITE setCaptionFont3)
    Q_PROPERTY(QPixmap PictureFondo READ PictureFondo WRITE setPictureFondo)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)

public:
    // Bevel styles wrap through 0..2 in the setters rather than being clamped.
    enum PanelPBevel { BevP_Ninguno = 0, BevP_Hundido = 1, BevP_Levantado = 2 };
    Q_ENUM(PanelPBevel)
    enum PanelPPosBarra {
        BarraPanelP_Arriba = 0,
        BarraPanelP_Abajo = 1,
        BarraPanelP_Izquierda = 2,
        BarraPanelP_Derecha = 3
    };
    Q_ENUM(PanelPPosBarra)
    enum PanelPPosCaption {
        PosCaption_Izquierda = 0,
        PosCaption_Centro = 1,
        PosCaption_Derecha = 2
    };
    Q_ENUM(PanelPPosCaption)
    enum PanelPPosPicture {
        PicArribaIzquierda = 0,
        PicArribaCentro = 1,
        PicArribaDerecha = 2,
        PicMedioIzquierda = 3,
        PicMedioCentro = 4,
        PicMedioDerecha = 5,
        PicAbajoIzquierda = 6,
        PicAbajoCentro = 7,
        PicAbajoDerecha = 8
    };
    Q_ENUM(PanelPPosPicture)

    static inline const QString Seccion = QStringLiteral("PANEL KORA RORA");

    // Default-constructible so the control can be created by its registered name.
    Q_INVOKABLE explicit PanelKoraRora(QWidget* parent = nullptr);

    int BevelExterno() const { return bevelExterno_; }
    void setBevelExterno(int v);
    int BevelInterno() const { return bevelInterno_; }
    void setBevelInterno(int v);
    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int v);
    int AnchoBorde() const { return anchoBorde_; }
    void setAnchoBorde(int v);
    int AnchoBarra() const { return anchoBarra_; }
    void setAnchoBarra(int v);
    uint ColorBarra() const { return colorBarra_; }
    void setColorBarra(uint v);
    int PosBarra() const { return posBarra_; }
    void setPosBarra(int v);
    int AnchoLimite() const { return anchoLimite_; }
    void setAnchoLimite(int v);
    uint ColorLimite() const { return colorLimite_; }
    void setColorLimite(uint v);
    int AnchoSombra() const { return anchoSombra_; }
    void setAnchoSombra(int v);
    uint ColorSombra() const { return colorSombra_; }
    void setColorSombra(uint v);
    uint ColorCaption() const { return colorCaption_; }
    void setColorCaption(uint v);
    uint ColorCaption2() const { return colorCaption2_; }
    void setColorCaption2(uint v);
    uint ColorCaption3() const { return colorCaption3_; }
    void setColorCaption3(uint v);
    int PosCaption() const { return posCaption_; }
    void setPosCaption(int v);
    int PosPicture() const { return posPicture_; }
    void setPosPicture(int v);
    int Desplazamiento() const { return desplazamiento_; }
    void setDesplazamiento(int v);
    // Percent by which the background picture is shrunk, kept within 0..100; 100 leaves it with no
    // size.
    double PorcentajeReduccion() const { return porcentajeReduccion_; }
    void setPorcentajeReduccion(double v);
    QFont CaptionFont() const { return captionFont_; }
    void setCaptionFont(const QFont& v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    QString Caption2() const { return caption2_; }
    void setCaption2(const QString& v);
    QString Caption3() const { return caption3_; }
    void setCaption3(const QString& v);
    QFont CaptionFont2() const { return captionFont2_; }
    void setCaptionFont2(const QFont& v);
    QFont CaptionFont3() const { return captionFont3_; }
    void setCaptionFont3(const QFont& v);
    QPixmap PictureFondo() const { return pictureFondo_; }
    void setPictureFondo(const QPixmap& v);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& v);

    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void MostrarPaginasPropiedades();
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;

    // Restores the file defaults and the fixed values, clearing captions and pictures.
    void reiniciar();

    // What painting uses and the tests look at.
    int anchoMarco() const { return marco_; }
    // All three rectangles are in widget coordinates; the picture ones are empty without a
    // background picture.
    QRect rectBarra() const;
    QRect rectFondo() const;
    QRect rectFrente() const;
    // Where the last paint wrote the main caption's text runs and Caption2 (x along the bar).
    QRect rectCaption2() const { return rectCaption2_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static const TablaPropiedades<PanelKoraRora>& tabla();
    // prepararCarga must run before intercambiarPropiedades because the file-backed table defaults
    // read config_; completarCarga then normalises and repaints.
    void prepararCarga() override;
    void intercambiarPropiedades(BolsaPropiedades& b) override;
    void completarCarga() override;
    void cambio();
    void dibujarCaptions(QPainter& p, const QRect& barra);

    // Last values read from the configuration file, unclamped; the property table uses them as
    // defaults.
    ValoresBanner config_;
    // Holds the normalised value behind each property; the setters, reiniciar and completarCarga
    // keep the ranged fields within their ranges.
    int bevelExterno_ = 0;
    int bevelInterno_ = 0;
    int bevelWidth_ = 1;
    int anchoBorde_ = 0;
    int anchoBarra_ = 25;
    uint colorBarra_ = 0xFFu;
    int posBarra_ = 0;
    int anchoLimite_ = 2;
    uint colorLimite_ = 0;
    int anchoSombra_ = 2;
    uint colorSombra_ = 0;
    uint colorCaption_ = 0xFFFFFFu;
    uint colorCaption2_ = 0xFFFFu;
    uint colorCaption3_ = 0;
    int posCaption_ = 0;
    int posPicture_ = 0;
    int desplazamiento_ = 0;
    double porcentajeReduccion_ = 0;
    QFont captionFont_;
    QString caption_;
    QString caption2_;
    QString caption3_;
    QFont captionFont2_;
    QFont captionFont3_;
    QPixmap pictureFondo_;
    QPixmap picture_;

    // Derived from the bevel and border members; never set directly.
    int marco_ = 0;
    // System colours cached for the bevels and refreshed on palette or style change.
    DibujoKora::ColoresSistema colores_;
    // Written during painting by dibujarCaptions, so it reflects the last paint rather than the
    // current properties.
    QRect rectCaption2_;
};
