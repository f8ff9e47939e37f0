#pragma once

#include "labels/modelo/clsobjetiqueta.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>

// The designer's canvas rules without a window: hit tests, handles, snapping, resizing, drawing
// lines and boxes, creating, moving and removing objects, and the undo history. The designer
// form implements LienzoDiseno over its widgets; the tests implement it with plain objects.

namespace Diseno {
// Whether a point (mm) hits a line: inside its box widened by 1 mm, and within 1 mm of the
// line's height at the point's x.
bool LineaTocada(const QLineF& linea, QPointF punto);
// The rectangle spanned by two points, in whatever direction.
QRectF Caja(QPointF a, QPointF b);
// A handle drag: the new rectangle for handle 0..7 dragged to p from the rectangle at the press,
// or nothing when the move is ignored. p is snapped here.
std::optional<QRectF> RedimensionaPivote(int pivote, const QRectF& inicio, QPointF p);
// The scroll range (whole mm) of a label side in a viewport side.
int RangoScroll(double etiqueta, double vista);
// Maximum text of the text families: fields and fixed texts 35, variables 25.
int MaximoTexto(int tipo);
// The canvas colours of the families (RGB).
QRgb ColorFamilia(int tipo);
// What a screen reader says of an object on the canvas: its kind, its content and its size
// ("Campo Nombre, 4 por 3 milímetros"; a line, its length: "Línea de 40 milímetros").
QString Anuncio(int tipo, const QString& contenido, const QRectF& mm);
// One keyboard step on an object's rectangle (mm) on a label of `etiqueta` mm: an arrow (dx, dy
// of -1, 0 or 1) moves it 0.5 mm, 5 mm with Shift; with Ctrl it changes the width or height by
// 0.5 mm instead, never below 0.5 mm. The object stays on the label.
QRectF PasoTeclado(const QRectF& r, int dx, int dy, bool mayusculas, bool control, QSizeF etiqueta);
} // namespace Diseno

// What the model asks of the canvas beyond the handles and read-outs of FormularioDiseno.
class LienzoDiseno : public FormularioDiseno {
public:
    // A new control of the kind's family, hidden; indice is its element number (1, 2 ...).
    virtual ControlLienzo* crearControl(int tipo, int indice) = 0;
    // Unloads every object control.
    virtual void quitarControles() = 0;
    // Brings a control to the front and shows it.
    virtual void alFrente(ControlLienzo* control) = 0;
    // The top-left corner of the visible part of the canvas (mm).
    virtual QPointF esquinaVisible() const = 0;
    virtual void cursorLienzo(Qt::CursorShape forma) = 0;
    virtual void repintar() = 0;
    // A drawing mode ended (its tool bar button is released).
    virtual void finModoDibujo() = 0;
};

// One object as the undo history and the storage keep it: its record and, for fields, the
// defined size of its column.
struct ObjetoGuardado {
    PosicionObjeto p;
    short caracteres = 0;
    bool operator==(const ObjetoGuardado&) const = default;
};

// Undo and redo of whole canvas states (no pictures: images are kept by name).
class HistorialDiseno {
public:
    static constexpr int Maximo = 200;
    // Records the state before a change, when the change really changed something.
    void anotar(const QList<ObjetoGuardado>& antes, const QList<ObjetoGuardado>& despues);
    std::optional<QList<ObjetoGuardado>> deshacer(const QList<ObjetoGuardado>& actual);
    std::optional<QList<ObjetoGuardado>> rehacer(const QList<ObjetoGuardado>& actual);
    bool puedeDeshacer() const { return !atras_.isEmpty(); }
    bool puedeRehacer() const { return !adelante_.isEmpty(); }
    void limpiar();

private:
    QList<QList<ObjetoGuardado>> atras_, adelante_;
};

class ModeloDiseno {
public:
    explicit ModeloDiseno(LienzoDiseno& lienzo);

    QList<ClsObjEtiqueta> Objetos;
    int actual = -1;
    bool modoLinea = false, modoCuadro = false;
    bool arrastrando = false;
    int pivote = -1;
    QPointF puntoPulsado;
    QRectF rectInicio;
    QPointF pulsadoEnControl;
    bool cargando = false;
    QFont fuenteActual;
    double anchoEtiqueta = 0, altoEtiqueta = 0;

    // The current row of the fields list: a column name and its size, "#TEXTO#" or "#VARIABLE#".
    QString filaCampo;
    int filaCaracteres = 0;
    // The defined size of a column of the format's table.
    std::function<int(const QString& campo)> caracteresDe;

    // Creates an object of a kind: fixed texts and variables take the name (or "Texto n" /
    // "Var. n"), fields the column (or the current row of the fields list), images the picture,
    // bar codes their source from the name's first letter ("T", "V", "C"). Returns its index.
    int CrearObjeto(int tipo, const QString& nombre);
    // Pressing, moving and releasing the left button on the canvas (mm).
    void pulsarLienzo(QPointF p);
    void moverLienzo(QPointF p, bool botonPulsado);
    void soltarLienzo();
    // The same on an object's own control (p in canvas mm).
    void pulsarControl(int indice, QPointF p);
    void moverControl(QPointF p);
    void soltarControl();
    // A double click centres a text, field, variable or bar code across the label.
    void centrar(int indice);
    // A fixed text was typed into: its width follows the text.
    void textoEditado(int indice);
    // Removes the current object (its links in other objects are emptied).
    void quitarActual();
    // Applies the current font to the current object when it is a text, field or variable.
    void refuentar();
    // Copies the current object 2 mm right and down as the last of the list; the copy becomes
    // the current object. False without a current object.
    bool duplicarActual();
    // Adds objects (copied from this or another format) 2 mm right and down of where they were,
    // as the last of the list; the last one becomes current.
    void pegar(const QList<ObjetoGuardado>& objetos);
    // The current object to the end of the list (drawn and printed last, over the others) or to
    // its start (under them). It stays current. False without a current object.
    bool ordenActual(bool alFrente);
    // Tab and Shift+Tab on the canvas: the next (or previous) object after the current one, in
    // list order, going round; -1 when there is none.
    int siguienteObjeto(bool atras) const;
    // Selects an object: its handles and read-outs show.
    void elegir(int indice) { seleccionar(indice); }
    // An arrow key on the current object (see Diseno::PasoTeclado); a line moves both ends, and
    // with Ctrl its second end. False without a current object or when nothing moved.
    bool pasoTeclado(int dx, int dy, bool mayusculas, bool control);
    // The current object as a screen reader hears it, or "" without one.
    QString anuncioActual() const;
    // The current object as stored, when there is one.
    std::optional<ObjetoGuardado> guardadoActual() const;
    // Replaces an object's settings with a record (the properties dialog).
    void aplicar(int indice, const PosicionObjeto& p);

    // Hit test: the object under a point (mm), or -1.
    int BuscaObjeto(QPointF p) const;
    // The opaque handle of the current object under a point, or -1.
    int BuscaPivote(QPointF p) const;
    void ocultarPivotes();

    // The state as records (deleted objects included with kind 99), and back.
    QList<ObjetoGuardado> instantanea() const;
    void restaurar(const QList<ObjetoGuardado>& estado);
    // The objects to store, in list order, deleted ones left out.
    QList<PosicionObjeto> objetosParaGrabar() const;
    // Reads a stored format's objects onto an empty canvas.
    void cargar(const QList<PosicionObjeto>& objetos);
    void vaciar();

    // The record of one object as it is now.
    PosicionObjeto registro(int indice) const;
    int visibles() const;

private:
    // Creates an object from its record: exactly as recorded (undo), or as a stored format is
    // read (a variable keeps the size its font gives it; sizes of 0 are not applied).
    void crearDesde(const ObjetoGuardado& o, bool comoLeido);
    void seleccionar(int indice);
    int indiceFamilia(int tipo);

    LienzoDiseno& lienzo_;
    int familias_[7] = {};
};
