#pragma once

#include "common/exportakora.h"

#include "common/campoeditkora.h"
#include "modelohora.h"

// TimeKora: the library's time-of-day entry field. A fixed mask of hour, minute and (by format)
// second, with a morning/afternoon marker in the 12-hour formats, typed in overwrite mode,
// checked for a real time, shown without focus in the chosen format, and able to fill an empty
// field with the current time. Side button, border, caret and navigation come from
// CampoEditKora; the editing rules live in ModeloHora.
class KORA_OCX_EXPORT TimeKora : public CampoEditKora {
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

    bool CopyPaste() const { return copyPaste_; }
    void setCopyPaste(bool v) { copyPaste_ = v; }
    QString Relleno() const { return QString(modelo_.relleno()); }
    void setRelleno(const QString& v);
    QString SepHora() const { return QString(modelo_.separador()); }
    void setSepHora(const QString& v);
    bool RellenarSiVacio() const { return rellenarSiVacio_; }
    void setRellenarSiVacio(bool v) { rellenarSiVacio_ = v; }
    // The editing form of the content.
    QString Text() const { return modelo_.textoPropiedad(); }
    void setText(const QString& v);
    int FormatoHora() const { return modelo_.formato(); }
    void setFormatoHora(int v);

    Q_INVOKABLE QString SelText() const;
    Q_INVOKABLE bool EsVacio() const;
    Q_INVOKABLE bool EsValido() const;

    const ModeloHora& modelo() const { return modelo_; }
    QString nombreControl() const override { return QStringLiteral("TimeKora"); }

protected:
    SeleccionKora& seleccion() override { return modelo_.sel; }
    const SeleccionKora& seleccion() const override { return modelo_.sel; }
    QString textoMostrado() const override;
    QString textoSeleccionado() const override { return modelo_.seleccionado(); }
    bool editarCaracter(int codigo) override;
    bool pegarTexto(const QString& texto) override;
    bool borrarSeleccion() override;
    bool teclaCampo(int codigo, short shift) override;
    bool campoLleno() const override;
    void escribirSelStart(int v) override;
    void escribirSelLength(int v) override;
    void alRecibirFoco() override;
    void alPerderFoco() override;
    bool consumeTeclaRapida() const override { return false; }
    bool consumeTeclaEspecial() const override { return false; }
    bool portapapelesHabilitado() const override { return copyPaste_; }
    void reiniciarPropiedadesCampo() override;
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;

private:
    int largoTexto() const;
    ModeloHora modelo_;
    bool copyPaste_ = true;
    bool rellenarSiVacio_ = true;
};
