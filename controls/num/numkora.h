#pragma once

#include "common/exportakora.h"

#include "common/campoeditkora.h"
#include "modelonumero.h"

// NumKora: the library's number entry field. A signed decimal number of at most NumEnteros
// integer digits and NumDecimales decimals, typed in insert mode as a plain digit string and
// shown without focus with thousands separators and a fixed number of decimals. Side button,
// border, caret and navigation come from CampoEditKora; the editing rules live in ModeloNumero.
class KORA_OCX_EXPORT NumKora : public CampoEditKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Text")
    Q_CLASSINFO("ProgID", "NUMKORA.NumKoraCtrl.1")
    Q_CLASSINFO("UserTypeName", "KORA NUM Control")
    Q_CLASSINFO("PaginaPersonalizar", "KORA_OCX.CNumKORAPpgP")
    Q_CLASSINFO("Interfaz", "_DNumKora")
    Q_CLASSINFO("InterfazEventos", "_DNumKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "Alineacion=1;BackColorTexto=2;BackColorTextoDisabled=3;BotonEscalarPicture=4;"
                "BotonPosicion=5;BotonSeparacion=6;BotonSiempreVisible=7;BotonTRapida=8;"
                "BotonWidth=9;Careta=10;CaretaAncho=11;CopyPaste=12;EfectoBorde=13;"
                "EstiloBorde=14;FocusSelect=15;ForeColorDisabled=16;HabilitarCursorAbajo=17;"
                "HabilitarCursorArriba=18;HabilitarEnter=19;HabilitarTab=20;NumDecimales=21;"
                "NumEnteros=22;ReadOnly=23;SepDecimal=24;SepMiles=25;VerCero=26;"
                "SentidoEdicion=27;CursorTexto=28;CursorBoton=29;EOLTab=30;EspecialTecla=31;"
                "EspecialValor=32;Text=33;BotonPicture=34;Value=35;SelStart=36;SelLength=37;"
                "FocoAnterior=38;FocoSiguiente=39;BotonBusqueda=40;SelText=41;OcultarBoton=42")
    Q_CLASSINFO("DispIdsEventos",
                "OnAceptarVacio=1;Change=2;ButtonClick=3;ButtonDblClick=4;DisparaTeclaRapida=5")
    Q_PROPERTY(bool CopyPaste READ CopyPaste WRITE setCopyPaste)
    Q_PROPERTY(int NumDecimales READ NumDecimales WRITE setNumDecimales)
    Q_PROPERTY(int NumEnteros READ NumEnteros WRITE setNumEnteros)
    Q_PROPERTY(QString SepDecimal READ SepDecimal WRITE setSepDecimal)
    Q_PROPERTY(QString SepMiles READ SepMiles WRITE setSepMiles)
    Q_PROPERTY(bool VerCero READ VerCero WRITE setVerCero)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(QString SelText READ SelText)

public:
    Q_INVOKABLE explicit NumKora(QWidget* parent = nullptr);

    bool CopyPaste() const { return copyPaste_; }
    void setCopyPaste(bool v) { copyPaste_ = v; }
    int NumDecimales() const { return modelo_.numDecimales(); }
    void setNumDecimales(int v);
    int NumEnteros() const { return modelo_.numEnteros(); }
    void setNumEnteros(int v);
    QString SepDecimal() const { return QString(modelo_.sepDecimal()); }
    void setSepDecimal(const QString& v);
    QString SepMiles() const { return QString(modelo_.sepMiles()); }
    void setSepMiles(const QString& v);
    bool VerCero() const { return modelo_.verCero; }
    void setVerCero(bool v);
    // The display string (formatted), focus or not.
    QString Text() const { return modelo_.visualizacion(); }
    void setText(const QString& v);
    double Value() const { return modelo_.valor(); }
    void setValue(double v);
    // The selected characters of the digit string.
    Q_INVOKABLE QString SelText() const { return modelo_.seleccionado(); }

    const ModeloNumero& modelo() const { return modelo_; }
    QString nombreControl() const override { return QStringLiteral("NumKora"); }

signals:
    // Declared by the control's event interface; this field never raises it.
    void OnAceptarVacio();

protected:
    SeleccionKora& seleccion() override { return modelo_.sel; }
    const SeleccionKora& seleccion() const override { return modelo_.sel; }
    QString textoMostrado() const override;
    QString textoSeleccionado() const override { return modelo_.seleccionado(); }
    bool editarCaracter(int codigo) override;
    bool pegarTexto(const QString& texto) override;
    bool borrarSeleccion() override;
    bool teclaCampo(int codigo, short shift) override;
    bool campoLleno() const override { return modelo_.lleno(); }
    void escribirSelStart(int v) override { modelo_.setSelStart(v); }
    void escribirSelLength(int v) override { modelo_.setSelLength(v); }
    void alRecibirFoco() override;
    bool portapapelesHabilitado() const override { return copyPaste_; }
    void reiniciarPropiedadesCampo() override;
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;

private:
    static const TablaPropiedades<NumKora>& tabla();
    ModeloNumero modelo_;
    bool copyPaste_ = true;
    bool teclaDecimal_ = false; // the keypad's decimal key is on its way
};
