#pragma once

#include "common/campoeditkora.h"
#include "common/campomascarakora.h"
#include "common/exportakora.h"
#include "modelofecha.h"

// DateKora: the library's date entry field. A fixed mask of day, month and year typed in
// overwrite mode, checked for a real calendar date when the field is left (the container hears
// of it through ValidarFecha and may keep the user in the field), shown without focus in its
// display format, and able to fill an empty field with today's date. Side button, border, caret
// and navigation come from CampoEditKora; the editing rules live in ModeloFecha.
class KORA_OCX_EXPORT DateKora : public CampoMascaraKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Text")
    Q_CLASSINFO("ProgID", "DATEKORA.DateKoraCtrl.1")
    Q_CLASSINFO("UserTypeName", "KORA DATE Control")
    Q_CLASSINFO("PaginaPersonalizar", "KORA_OCX.CDateKORAPpgP")
    Q_CLASSINFO("Interfaz", "_DDateKora")
    Q_CLASSINFO("InterfazEventos", "_DDateKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "Alineacion=1;BackColorTexto=2;BackColorTextoDisabled=3;BotonEscalarPicture=4;"
                "BotonPosicion=5;BotonSeparacion=6;BotonSiempreVisible=7;BotonTRapida=8;"
                "BotonWidth=9;Careta=10;CaretaAncho=11;CopyPaste=12;CursorTexto=13;"
                "CursorBoton=14;EfectoBorde=15;EstiloBorde=16;FocusSelect=17;"
                "ForeColorDisabled=18;HabilitarCursorAbajo=19;HabilitarCursorArriba=20;"
                "HabilitarEnter=21;HabilitarTab=22;ReadOnly=23;SentidoEdicion=24;Relleno=25;"
                "SepFecha=26;EOLTab=27;RellenarSiVacio=28;EspecialTecla=29;EspecialValor=30;"
                "Text=31;BotonPicture=32;FormatoAnio=33;FormatoMes=34;FormatoDia=35;"
                "FormatoFecha=36;SelStart=37;SelLength=38;FocoAnterior=39;FocoSiguiente=40;"
                "BotonBusqueda=41;SelText=42;EsVacio=43;EsValido=44;OcultarBoton=45")
    Q_CLASSINFO("DispIdsEventos",
                "Change=1;ButtonClick=2;ValidarFecha=3;ButtonDblClick=4;DisparaTeclaRapida=5")
    Q_PROPERTY(bool CopyPaste READ CopyPaste WRITE setCopyPaste)
    Q_PROPERTY(QString Relleno READ Relleno WRITE setRelleno)
    Q_PROPERTY(QString SepFecha READ SepFecha WRITE setSepFecha)
    Q_PROPERTY(bool RellenarSiVacio READ RellenarSiVacio WRITE setRellenarSiVacio)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(int FormatoAnio READ FormatoAnio WRITE setFormatoAnio)
    Q_PROPERTY(int FormatoMes READ FormatoMes WRITE setFormatoMes)
    Q_PROPERTY(int FormatoDia READ FormatoDia WRITE setFormatoDia)
    Q_PROPERTY(int FormatoFecha READ FormatoFecha WRITE setFormatoFecha)
    Q_PROPERTY(QString SelText READ SelText)

public:
    // The type library's enumerations of the date formats (values as stored).
    enum DateFormatoFecha { Dia_Mes_Anio = 0, Mes_Dia_Anio = 1, Anio_Mes_Dia = 2 };
    Q_ENUM(DateFormatoFecha)
    enum DateFormatoDia { Dia_NoSePide = 0, Dia_SinCero = 1, Dia_ConCero = 2, Dia_NombreDia = 3 };
    Q_ENUM(DateFormatoDia)
    enum DateFormatoMes {
        Mes_SinCero = 0,
        Mes_ConCero = 1,
        Mes_NombreCorto = 2,
        Mes_NombreLargo = 3
    };
    Q_ENUM(DateFormatoMes)
    enum DateFormatoAnio { Anio_NoSePide = 0, Anio_DosDigitos = 1, Anio_CuatroDigitos = 2 };
    Q_ENUM(DateFormatoAnio)

    Q_INVOKABLE explicit DateKora(QWidget* parent = nullptr);

    QString SepFecha() const { return QString(modelo_.separador()); }
    void setSepFecha(const QString& v) { ponerSeparador(v); }
    void setText(const QString& v);
    int FormatoAnio() const { return modelo_.formatoAnio(); }
    void setFormatoAnio(int v);
    int FormatoMes() const { return modelo_.formatoMes(); }
    void setFormatoMes(int v);
    int FormatoDia() const { return modelo_.formatoDia(); }
    void setFormatoDia(int v);
    int FormatoFecha() const { return modelo_.formatoFecha(); }
    void setFormatoFecha(int v);

    const ModeloFecha& modelo() const { return modelo_; }
    QString nombreControl() const override { return QStringLiteral("DateKora"); }

signals:
    // Raised when the field is left: Estado 0 blank, 1 valid date, -1 invalid. A handler that
    // sets PerderFoco to 0 keeps the user in the field.
    void ValidarFecha(short Estado, int& PerderFoco);

protected:
    ModeloMascara& mascara() override { return modelo_; }
    const ModeloMascara& mascara() const override { return modelo_; }
    bool esValida(const QString& t) const override { return modelo_.esFechaValida(t, hoy()); }
    QString visualizacion() const override { return modelo_.visualizacion(); }
    bool teclaCampo(int codigo, short shift) override;
    void alRecibirFoco() override;
    bool antesDePerderFoco() override;
    void alPerderFoco() override;
    void reiniciarPropiedadesCampo() override;
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    static QDate hoy();
    static const TablaPropiedades<DateKora>& tabla();

    ModeloFecha modelo_;
    bool volviendo_ = false; // the focus comes back after a refused ValidarFecha
};
