/*
 * Publishes the single-line text field as Qt properties that older dispatch clients reach by fixed
 * identifiers; many of its getters and setters are thin views of a ModeloTexto member. The widget
 * itself keeps AutoScroll, the stored Insertar mode, the width auto-fit flag and the default for
 * an empty field. The protected overrides give CampoEditKora the model's selection, displayed
 * text, edits and fullness test. The base class then drives keys, caret and painting while the
 * model decides what each edit changes.
 */
#pragma once

#include "common/exportakora.h"

#include "common/campoeditkora.h"
#include "modelotexto.h"

// TextKora: the library's single-line text field. Free text with an optional character filter,
// a maximum length (and a width that follows it), insert or overwrite typing, a password mask, a
// prompt character for the free positions and a default value for a field left empty; side
// button, border, caret and navigation come from CampoEditKora. The editing rules live in
// ModeloTexto.
class KORA_OCX_EXPORT TextKora : public CampoEditKora {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Text")
    Q_CLASSINFO("ProgID", "TEXTKORA.TextKoraCtrl.1")
    Q_CLASSINFO("UserTypeName", "KORA TEXT Control")
    Q_CLASSINFO("PaginaPersonalizar", "KORA_OCX.CTextKORAPpgP")
    Q_CLASSINFO("PaginaFiltro", "TextKora.CTextKoraCustPpg")
    Q_CLASSINFO("Interfaz", "_DTextKora")
    Q_CLASSINFO("InterfazEventos", "_DTextKoraEvents")
    // The dispatch identifiers of the members, as the old clients bound them.
    Q_CLASSINFO("DispIds",
                "Alineacion=1;AutoScroll=2;BackColorTexto=3;BackColorTextoDisabled=4;"
                "BotonEscalarPicture=5;BotonPosicion=6;BotonSiempreVisible=7;BotonTRapida=8;"
                "Careta=9;CaretaAncho=10;CursorBoton=11;CursorTexto=12;EOLTab=13;"
                "EfectoBorde=14;EspecialTecla=15;EspecialValor=16;EstiloBorde=17;Filtro=18;"
                "FiltroCadena=19;FocusSelect=20;ForeColorDisabled=21;HabilitarCursorAbajo=22;"
                "HabilitarCursorArriba=23;HabilitarEnter=24;HabilitarTab=25;Insertar=26;"
                "MaxLength=27;SentidoEdicion=28;VacioValorPorDefecto=29;MaxLengthAutoAjuste=30;"
                "BotonBusqueda=31;BotonPicture=32;BotonSeparacion=33;FocoAnterior=34;"
                "FocoSiguiente=35;PasswordChar=36;PromptChar=37;ReadOnly=38;SelLength=39;"
                "SelStart=40;SelText=41;Text=42;BotonWidth=43;OcultarBoton=44")
    Q_CLASSINFO("DispIdsEventos",
                "ButtonClick=1;Change=2;Vacio=3;ButtonDblClick=4;DisparaTeclaRapida=5")
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE setAutoScroll)
    Q_PROPERTY(int Filtro READ Filtro WRITE setFiltro)
    Q_PROPERTY(QString FiltroCadena READ FiltroCadena WRITE setFiltroCadena)
    Q_PROPERTY(bool Insertar READ Insertar WRITE setInsertar)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString VacioValorPorDefecto READ VacioValorPorDefecto WRITE setVacioValorPorDefecto)
    Q_PROPERTY(bool MaxLengthAutoAjuste READ MaxLengthAutoAjuste WRITE setMaxLengthAutoAjuste)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(QString PromptChar READ PromptChar WRITE setPromptChar)
    Q_PROPERTY(QString SelText READ SelText)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)

public:
    // Published with the library's types; no property uses it.
    enum TxtBarraScroll { TxtSinBarraScroll = 0, TxtConBarraScroll = 1, TxtBarraScrollAuto = 2 };
    // Q_ENUM registers the enum with the meta-object, so its names are visible through
    // introspection.
    Q_ENUM(TxtBarraScroll)

    Q_INVOKABLE explicit TextKora(QWidget* parent = nullptr);

    bool AutoScroll() const { return autoScroll_; }
    void setAutoScroll(bool v) { autoScroll_ = v; }
    int Filtro() const { return modelo_.filtro; }
    // The filter is written with no check or repaint; it applies to characters entered afterwards,
    // and text already present is left as it is.
    void setFiltro(int v) { modelo_.filtro = v; }
    QString FiltroCadena() const { return modelo_.filtroCadena; }
    void setFiltroCadena(const QString& v) { modelo_.filtroCadena = v; }
    bool Insertar() const { return insertar_; }
    // Only the stored mode changes; the live typing mode picks it up at the next focus.
    void setInsertar(bool v) { insertar_ = v; }
    int MaxLength() const { return modelo_.maxLength(); }
    void setMaxLength(int v);
    QString VacioValorPorDefecto() const { return vacioValorPorDefecto_; }
    void setVacioValorPorDefecto(const QString& v) { vacioValorPorDefecto_ = v; }
    bool MaxLengthAutoAjuste() const { return maxLengthAutoAjuste_; }
    void setMaxLengthAutoAjuste(bool v);
    QString PasswordChar() const;
    void setPasswordChar(const QString& v);
    QString PromptChar() const;
    void setPromptChar(const QString& v);
    // SelText slices the real text, while textoSeleccionado slices the displayed string, so with a
    // password mask the base class sees mask characters where SelText returns the real ones.
    QString SelText() const { return modelo_.seleccionado(); }
    QString Text() const { return modelo_.texto(); }
    void setText(const QString& v);

    const ModeloTexto& modelo() const { return modelo_; }
    // Insert (true) or overwrite typing while the field has focus.
    bool modoInsertar() const { return modelo_.insertar; }

    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;
    QString nombreControl() const override { return QStringLiteral("TextKora"); }

signals:
    void Vacio();

protected:
    // The base class works on the model's own selection object, so caret moves from either side
    // share one state.
    SeleccionKora& seleccion() override { return modelo_.sel; }
    const SeleccionKora& seleccion() const override { return modelo_.sel; }
    // With passwordChar set, the base class paints and measures the mask rather than the text.
    QString textoMostrado() const override { return modelo_.mostrado(); }
    QString textoSeleccionado() const override {
        return modelo_.mostrado().mid(modelo_.sel.SelInicio, modelo_.sel.longitud());
    }
    bool editarCaracter(int codigo) override;
    bool pegarTexto(const QString& texto) override;
    bool borrarSeleccion() override;
    bool teclaCampo(int codigo, short shift) override;
    bool teclaPrevia(int codigo, short shift) override;
    bool campoLleno() const override { return modelo_.lleno(); }
    void escribirSelStart(int v) override { modelo_.setSelStart(v); }
    void escribirSelLength(int v) override { modelo_.setSelLength(v); }
    void alRecibirFoco() override;
    void alPerderFoco() override;
    void reiniciarPropiedadesCampo() override;
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;
    void dibujarTexto(QPainter& p, const QRect& zona) override;

private:
    static const TablaPropiedades<TextKora>& tabla();
    void ajustarAncho();
    // ReadOnly comes from the base class; the model's copy is refreshed before each edit path.
    void sincronizarSoloLectura() { modelo_.readOnly = ReadOnly(); }

    ModeloTexto modelo_;
    bool autoScroll_ = true;
    // The persisted Insertar property, as opposed to modelo_.insertar, which the Insert key flips.
    bool insertar_ = true;
    // With this set and MaxLength at least 1, ajustarAncho sizes the widget to the limit.
    bool maxLengthAutoAjuste_ = true;
    // The text put in when focus leaves an empty field.
    QString vacioValorPorDefecto_;
};
