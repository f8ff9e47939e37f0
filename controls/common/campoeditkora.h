#pragma once

#include "common/exportakora.h"

#include "bolsapropiedades.h"
#include "configuracionkora.h"
#include "controlkora.h"
#include "dibujokora.h"
#include "seleccionkora.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class PaginaPropiedadesKora;

// The base of the library's edit fields (TextKora, NumKora, DateKora, TimeKora). It owns what the
// four share: the defaults of KORAocxConfig.ini, the property bag exchange of the shared
// properties, the keyboard filter with the navigation switches, MoverFoco and the own-Tab mark,
// the quick key and the special key, painting of border, side button, text area and caret, the
// mouse (hit-test, drag selection, side button) and the clipboard.
//
// How a new field kind plugs in:
//  1. Keep the kind's editing rules in a plain C++ model (no widget) that holds the content and a
//     SeleccionKora; the widget derives from CampoEditKora and returns that selection from
//     seleccion() and the string it shows from textoMostrado() (editing form while EnEdicion(),
//     display form otherwise).
//  2. Pass the kind's section ("NUM KORA" ...) and built-in defaults to this constructor, and call
//     reiniciar() at the end of the derived constructor (a new control takes its defaults there).
//  3. Override the hooks below: editarCaracter() (edit test and apply of a typed character,
//     Backspace 8 and CodigoSuprimir), pegarTexto()/borrarSeleccion() for the clipboard,
//     teclaCampo() when the kind moves the caret differently, alRecibirFoco()/alPerderFoco() for
//     the switch between editing and display forms (antesDePerderFoco() for a check that must
//     see the field still in editing), campoLleno() for EOLTab,
//     intercambiarPropiedades() (call the base, which exchanges the shared properties) and
//     reiniciarPropiedadesCampo() for the kind's own properties, dibujarTexto() when the kind
//     draws more than its string with the selection (use dibujarTextoEstandar()),
//     escribirSelStart()/escribirSelLength() when the kind writes them differently,
//     consumeTeclaRapida()/consumeTeclaEspecial() when those keys go on after acting, and
//     portapapelesHabilitado() for a CopyPaste switch.
//  4. Declare the kind's own Q_PROPERTYs (Text, SelText ...) and events (signals) with the
//     system's names; the shared ones are declared here. A host drives every member by name.
//  5. List the kind's pages in crearPaginas() (the base gives "Personalizar" and the stock pages).
// A test double of the smallest such kind is in the framework's tests (test_campoedit.cpp).
class KORA_OCX_EXPORT CampoEditKora : public QWidget, public ControlKora {
    Q_OBJECT
    Q_PROPERTY(int Alineacion READ Alineacion WRITE setAlineacion)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BackColorTexto READ BackColorTexto WRITE setBackColorTexto)
    Q_PROPERTY(
        uint BackColorTextoDisabled READ BackColorTextoDisabled WRITE setBackColorTextoDisabled)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeColorDisabled READ ForeColorDisabled WRITE setForeColorDisabled)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int hWnd READ hWnd)
    Q_PROPERTY(int EstiloBorde READ EstiloBorde WRITE setEstiloBorde)
    Q_PROPERTY(int EfectoBorde READ EfectoBorde WRITE setEfectoBorde)
    Q_PROPERTY(int Careta READ Careta WRITE setCareta)
    Q_PROPERTY(int CaretaAncho READ CaretaAncho WRITE setCaretaAncho)
    Q_PROPERTY(int CursorTexto READ CursorTexto WRITE setCursorTexto)
    Q_PROPERTY(int CursorBoton READ CursorBoton WRITE setCursorBoton)
    Q_PROPERTY(int SentidoEdicion READ SentidoEdicion WRITE setSentidoEdicion)
    Q_PROPERTY(bool FocusSelect READ FocusSelect WRITE setFocusSelect)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool EOLTab READ EOLTab WRITE setEOLTab)
    Q_PROPERTY(bool HabilitarEnter READ HabilitarEnter WRITE setHabilitarEnter)
    Q_PROPERTY(bool HabilitarTab READ HabilitarTab WRITE setHabilitarTab)
    Q_PROPERTY(bool HabilitarCursorArriba READ HabilitarCursorArriba WRITE setHabilitarCursorArriba)
    Q_PROPERTY(bool HabilitarCursorAbajo READ HabilitarCursorAbajo WRITE setHabilitarCursorAbajo)
    Q_PROPERTY(int FocoAnterior READ FocoAnterior)
    Q_PROPERTY(int FocoSiguiente READ FocoSiguiente)
    Q_PROPERTY(int EspecialTecla READ EspecialTecla WRITE setEspecialTecla)
    Q_PROPERTY(QString EspecialValor READ EspecialValor WRITE setEspecialValor)
    Q_PROPERTY(bool BotonBusqueda READ BotonBusqueda WRITE setBotonBusqueda)
    Q_PROPERTY(QPixmap BotonPicture READ BotonPicture WRITE setBotonPicture)
    Q_PROPERTY(bool BotonEscalarPicture READ BotonEscalarPicture WRITE setBotonEscalarPicture)
    Q_PROPERTY(int BotonPosicion READ BotonPosicion WRITE setBotonPosicion)
    Q_PROPERTY(int BotonSeparacion READ BotonSeparacion WRITE setBotonSeparacion)
    Q_PROPERTY(int BotonWidth READ BotonWidth WRITE setBotonWidth)
    Q_PROPERTY(bool BotonSiempreVisible READ BotonSiempreVisible WRITE setBotonSiempreVisible)
    Q_PROPERTY(int BotonTRapida READ BotonTRapida WRITE setBotonTRapida)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)

public:
    // The internal code of the Delete key in the edit tests (no character has it).
    static constexpr int CodigoSuprimir = 1500;

    ~CampoEditKora() override;

    // --- shared properties
    int Alineacion() const { return alineacion_; }
    void setAlineacion(int v);
    uint BackColorTexto() const { return backColorTexto_; }
    void setBackColorTexto(uint v);
    uint BackColorTextoDisabled() const { return backColorTextoDisabled_; }
    void setBackColorTextoDisabled(uint v);
    uint ForeColorDisabled() const { return foreColorDisabled_; }
    void setForeColorDisabled(uint v);
    int EstiloBorde() const { return estiloBorde_; }
    void setEstiloBorde(int v);
    int EfectoBorde() const { return efectoBorde_; }
    void setEfectoBorde(int v);
    int Careta() const { return careta_; }
    void setCareta(int v);
    int CaretaAncho() const { return caretaAncho_; }
    void setCaretaAncho(int v); // clamps to 1..100
    int CursorTexto() const { return cursorTexto_; }
    void setCursorTexto(int v);
    int CursorBoton() const { return cursorBoton_; }
    void setCursorBoton(int v);
    int SentidoEdicion() const { return sentidoEdicion_; }
    void setSentidoEdicion(int v);
    bool FocusSelect() const { return focusSelect_; }
    void setFocusSelect(bool v) { focusSelect_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool v);
    bool EOLTab() const { return eolTab_; }
    void setEOLTab(bool v) { eolTab_ = v; }
    bool HabilitarEnter() const { return habilitarEnter_; }
    void setHabilitarEnter(bool v) { habilitarEnter_ = v; }
    bool HabilitarTab() const { return habilitarTab_; }
    void setHabilitarTab(bool v) { habilitarTab_ = v; }
    bool HabilitarCursorArriba() const { return habilitarCursorArriba_; }
    void setHabilitarCursorArriba(bool v) { habilitarCursorArriba_ = v; }
    bool HabilitarCursorAbajo() const { return habilitarCursorAbajo_; }
    void setHabilitarCursorAbajo(bool v) { habilitarCursorAbajo_ = v; }
    // Run time only: in design mode they raise ErrorQVR (not supported at design time).
    int FocoAnterior() const;
    int FocoSiguiente() const;
    int EspecialTecla() const { return especialTecla_; }
    void setEspecialTecla(int v) { especialTecla_ = v; }
    QString EspecialValor() const { return especialValor_; }
    void setEspecialValor(const QString& v); // keeps the first character, upper-cased
    bool BotonBusqueda() const { return botonBusqueda_; }
    void setBotonBusqueda(bool v);
    QPixmap BotonPicture() const { return botonPicture_; }
    void setBotonPicture(const QPixmap& v);
    bool BotonEscalarPicture() const { return botonEscalarPicture_; }
    void setBotonEscalarPicture(bool v);
    int BotonPosicion() const { return botonPosicion_; }
    void setBotonPosicion(int v);
    int BotonSeparacion() const { return botonSeparacion_; }
    void setBotonSeparacion(int v);
    int BotonWidth() const { return botonWidth_; }
    void setBotonWidth(int v);
    bool BotonSiempreVisible() const { return botonSiempreVisible_; }
    void setBotonSiempreVisible(bool v);
    int BotonTRapida() const { return botonTRapida_; }
    void setBotonTRapida(int v) { botonTRapida_ = v; }
    int SelStart() const;
    void setSelStart(int v);
    int SelLength() const;
    void setSelLength(int v);

    // --- shared methods
    Q_INVOKABLE void OcultarBoton();
    Q_INVOKABLE void AboutBox();
    // Leaves the field to the next (adelante) or previous control of the container's tab order.
    Q_INVOKABLE void MoverFoco(bool adelante);
    // Opens the control's property pages (the designer's "Propiedades").
    Q_INVOKABLE void MostrarPaginasPropiedades();

    // --- container side
    // Design mode (the container's UserMode false): run-time-only members refuse, the side
    // button shows.
    bool modoDiseno() const { return modoDiseno_; }
    void setModoDiseno(bool v);
    // A new control: defaults, with the configuration file's values for the keyed properties.
    void reiniciar();
    // guardar(), cargar() and intercambio() come from ControlKora; a load reads the file first.

    QString seccionConfiguracion() const { return seccion_; }
    bool leeSentidoEdicion() const { return leeSentido_; }
    const ValoresConfiguracion& valoresConfiguracion() const { return valoresConfiguracion_; }
    // The pages the designer shows for this control: "Personalizar", then the stock font, colour
    // and picture pages (PaginaFuente, PaginaColores, PaginaImagen); the caller owns them.
    QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) override;
    virtual QString nombreControl() const = 0;

    // State the painting and the tests look at.
    bool EnEdicion() const { return enEdicion_; }
    bool BotonVisiblePorTecla() const { return botonVisiblePorTecla_; }
    bool MarcaTabPropio() const { return marcaTabPropio_; }
    QRect ZonaTexto() const { return zonaTexto_; }
    QRect ZonaBoton() const { return zonaBoton_; }
    bool botonVisible() const;
    QRect rectanguloCaret() const { return caretRect_; }
    // The character position nearest to a point of the control (over the shown string).
    int posicionEn(const QPoint& p) const;
    // What a screen reader reads: the shown string and the selection over it.
    QString textoVisible() const { return textoMostrado(); }
    const SeleccionKora& seleccionVisible() const { return seleccion(); }

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(short& KeyCode, short Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short Shift);
    void MouseDown(short Button, short Shift, int x, int y);
    void MouseMove(short Button, short Shift, int x, int y);
    void MouseUp(short Button, short Shift, int x, int y);
    void Change();
    void ButtonClick();
    void ButtonDblClick();
    void DisparaTeclaRapida(const QString& EnviaTecla);

protected:
    CampoEditKora(const QString& seccion, const ValoresConfiguracion& integrados, bool leeSentido,
                  QWidget* parent);

    // --- hooks of the field kinds
    virtual SeleccionKora& seleccion() = 0;
    virtual const SeleccionKora& seleccion() const = 0;
    virtual QString textoMostrado() const = 0;
    // Edit test and apply of a character (8 Backspace, CodigoSuprimir Delete); true when the
    // content changed (the base then raises Change and repaints).
    virtual bool editarCaracter(int codigo) = 0;
    // Paste of a clipboard text; true when the content changed.
    virtual bool pegarTexto(const QString& texto) = 0;
    // Deletes the selection (cut); true when the content changed.
    virtual bool borrarSeleccion() = 0;
    // Keys of the field (step 7 of the filter); true when consumed. The default moves over
    // single characters (Home, End, Left, Right, with Shift from the anchor), pastes with
    // Shift+Insert, copies with Ctrl+Insert, cuts with Shift+Delete, deletes with Delete, and
    // swallows PageUp and PageDown.
    virtual bool teclaCampo(int codigo, short shift);
    // Keys seen before anything else (TextKora lets F1 go to the container); true = let it pass.
    virtual bool teclaPrevia(int codigo, short shift);
    virtual bool campoLleno() const { return false; }
    // SelStart / SelLength writes at run time (the setters refuse them at design time first).
    // The default collapses at the start clamped to the shown string, and selects SelLength
    // characters from it (a negative length: to the end).
    virtual void escribirSelStart(int v);
    virtual void escribirSelLength(int v);
    virtual void alRecibirFoco();
    // Runs while the field is still being edited (EnEdicion() true), before the editing state
    // ends: what the field reports here is what was typed. False keeps the field: it takes the
    // focus back and alPerderFoco() is not called.
    virtual bool antesDePerderFoco() { return true; }
    virtual void alPerderFoco() {}
    virtual bool consumeTeclaRapida() const { return true; }
    virtual bool consumeTeclaEspecial() const { return true; }
    virtual bool portapapelesHabilitado() const { return true; }
    virtual void reiniciarPropiedadesCampo() {}
    // Exchanges the shared properties; the kinds call it and then exchange their own.
    void intercambiarPropiedades(BolsaPropiedades& bolsa) override;
    virtual void trasCargar() {}
    virtual void dibujarTexto(QPainter& p, const QRect& zona);
    // The selected characters of the shown string.
    virtual QString textoSeleccionado() const;

    // --- helpers for the kinds
    // Draws the text area as the shared rules say: `cadena` is the shown string or the run of it
    // that starts at character `primero`; `relleno` (focus only) is drawn after the text, or before
    // it when right-to-left.
    void dibujarTextoEstandar(QPainter& p, const QRect& zona, const QString& cadena,
                              int primero = 0, const QString& relleno = {});
    void accionEspecial();
    void copiar();
    void cortar();
    void pegar();
    void marcarCambio(); // raises Change and repaints
    // Tells a screen reader when the shown string differs from what it last heard; the kinds
    // call it after a property write changes the content.
    void anunciarTexto();
    void moverCaretA(int pos, bool extender);
    void actualizarGeometriaAncho(int diferencia);
    // The width of "H" in the current font (automatic widths).
    int anchoLetraH() const;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

    // TextKora stores 0 in FocoSiguiente when the focus goes to the control's parent.
    bool focoSiguienteCeroSiPadre_ = false;

private:
    static const TablaPropiedades<CampoEditKora>& tabla();
    void prepararCarga() override;
    void completarCarga() override;
    bool filtrarTeclaAbajo(QKeyEvent* k);
    void procesarCaracter(int codigo);
    void leerConfiguracion();
    void reiniciarComunes();
    void reiniciarTransitorio();
    void parpadeo();
    void ponerCursor(const QPoint& p);
    bool aceptaAtajo(const QKeyEvent* k) const;

    QString seccion_;
    ValoresConfiguracion integrados_;
    bool leeSentido_;
    ValoresConfiguracion valoresConfiguracion_;

    int alineacion_ = 0;
    uint backColorTexto_ = 0x80000005u;
    uint backColorTextoDisabled_ = 0x8000000Fu;
    uint foreColorDisabled_ = 0x80000011u;
    int estiloBorde_ = 1;
    int efectoBorde_ = 1;
    int careta_ = 0;
    int caretaAncho_ = 1;
    int cursorTexto_ = 1;
    int cursorBoton_ = 0;
    int sentidoEdicion_ = 0;
    bool focusSelect_ = true;
    bool readOnly_ = false;
    bool eolTab_ = false;
    bool habilitarEnter_ = true;
    bool habilitarTab_ = true;
    bool habilitarCursorArriba_ = true;
    bool habilitarCursorAbajo_ = true;
    int especialTecla_ = 0;
    QString especialValor_;
    bool botonBusqueda_ = false;
    QPixmap botonPicture_;
    bool botonEscalarPicture_ = false;
    int botonPosicion_ = 1;
    int botonSeparacion_ = 0;
    int botonWidth_ = 20;
    bool botonSiempreVisible_ = false;
    int botonTRapida_ = 0;

    bool modoDiseno_ = false;
    bool enEdicion_ = false;
    bool marcaTabPropio_ = false;
    bool botonVisiblePorTecla_ = false;
    bool botonPulsado_ = false; // pressed by the mouse
    bool botonDentro_ = false;  // pointer over the pressed button
    bool dobleClicBoton_ = false;
    bool arrastrando_ = false;
    int inicioArrastre_ = 0;
    QPointer<QWidget> focoAnterior_;
    QPointer<QWidget> focoSiguiente_;
    int focoAnteriorNum_ = 0;
    int focoSiguienteNum_ = 0;
    DibujoKora::ColoresSistema colores_;
    QRect zonaTexto_;
    QRect zonaBoton_;
    QRect caretRect_;
    bool caretEncendido_ = true;
    QTimer parpadeo_;
    // What the last paint drew, for hit-testing.
    int vistaX_ = 0;
    int vistaPrimero_ = 0;
    QString vistaCadena_;
    bool vistaDerecha_ = false;
    int vistaDerechaX_ = 0;
    QString anunciado_; // the shown string a screen reader last heard
};
