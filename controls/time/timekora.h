#pragma once

#include "common/campoeditkora.h"
#include "common/campomascarakora.h"
#include "common/exportakora.h"
#include "modelohora.h"

// TimeKora: the library's time-of-day entry field. A fixed mask of hour, minute and (by format)
// second, with a morning/afternoon marker in the 12-hour formats, typed in overwrite mode,
// checked for a real time, shown without focus in the chosen format, and able to fill an empty
// field with the current time. Side button, border, caret and navigation come from
// CampoEditKora, the masked typing from CampoMascaraKora; the editing rules live in ModeloHora.
class KORA_OCX_EXPORT TimeKora : public CampoMascaraKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Text")
    Q_CLASSINFO("ProgID", "TIMEKORA.TimeKoraCtrl.1")
    Q_CLASSINFO("UserTypeName", "KORA TIME Control")
    Q_CLASSINFO("PaginaPersonalizar", "KORA_OCX.CTimeKORAPpgP")
    Q_CLASSINFO("Interfaz", "_DTimeKora")
    Q_CLASSINFO("InterfazEventos", "_DTimeKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "Alineacion=1;BackColorTexto=2;BackColorTextoDisabled=3;BotonEscalarPicture=4;"
                "BotonPosicion=5;BotonSeparacion=6;BotonSiempreVisible=7;BotonWidth=8;Careta=9;"
                "CaretaAncho=10;CopyPaste=11;CursorBoton=12;CursorTexto=13;EfectoBorde=14;"
                "EstiloBorde=15;FocusSelect=16;ForeColorDisabled=17;HabilitarCursorAbajo=18;"
                "HabilitarCursorArriba=19;HabilitarEnter=20;HabilitarTab=21;ReadOnly=22;"
                "Relleno=23;SentidoEdicion=24;SepHora=25;BotonTRapida=26;EOLTab=27;"
                "EspecialTecla=28;EspecialValor=29;RellenarSiVacio=30;BotonPicture=31;Text=32;"
                "FormatoHora=33;SelStart=34;SelLength=35;FocoAnterior=36;FocoSiguiente=37;"
                "BotonBusqueda=38;SelText=39;OcultarBoton=40;EsValido=41;EsVacio=42")
    Q_CLASSINFO("DispIdsEventos", "Change=1;ButtonClick=2;ButtonDblClick=3;DisparaTeclaRapida=4")
    Q_PROPERTY(bool CopyPaste READ CopyPaste WRITE setCopyPaste)
    Q_PROPERTY(QString Relleno READ Relleno WRITE setRelleno)
    Q_PROPERTY(QString SepHora READ SepHora WRITE setSepHora)
    Q_PROPERTY(bool RellenarSiVacio READ RellenarSiVacio WRITE setRellenarSiVacio)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(int FormatoHora READ FormatoHora WRITE setFormatoHora)
    Q_PROPERTY(QString SelText READ SelText)

public:
    // The type library's enumeration of the formats (values as stored).
    enum TimeFormatoHora { HH_MM_SS = 0, HH_MM = 1, HH_MM_SS_24H = 2, HH_MM_24H = 3 };
    Q_ENUM(TimeFormatoHora)

    Q_INVOKABLE explicit TimeKora(QWidget* parent = nullptr);

    QString SepHora() const { return QString(modelo_.separador()); }
    void setSepHora(const QString& v) { ponerSeparador(v); }
    void setText(const QString& v);
    int FormatoHora() const { return modelo_.formato(); }
    void setFormatoHora(int v);

    const ModeloHora& modelo() const { return modelo_; }
    QString nombreControl() const override { return QStringLiteral("TimeKora"); }

protected:
    ModeloMascara& mascara() override { return modelo_; }
    const ModeloMascara& mascara() const override { return modelo_; }
    bool esValida(const QString& t) const override { return modelo_.esHoraValida(t); }
    QString visualizacion() const override { return modelo_.visualizacion(); }
    void alPerderFoco() override;
    void reiniciarPropiedadesCampo() override;
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;

private:
    static const TablaPropiedades<TimeKora>& tabla();
    ModeloHora modelo_;
};
