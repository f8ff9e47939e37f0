/*
 * Keeps the objects of a label design (fields, texts, variables, lines, boxes, images, barcodes)
 * in the list Objetos, each paired with a control made by the canvas LienzoDiseno, and turns mouse
 * and keyboard input into selecting, drawing, resizing and moving them. The mouse path is
 * pulsarLienzo, then moverLienzo, then soltarLienzo. Hovering in moverLienzo sets pivote, the
 * handle under the pointer, which the next press uses to start a resize. The index actual names
 * the selected object, and -1 means none. A deleted object stays in the list marked ObjBorrado, so
 * every index stays valid until the whole list is rebuilt. instantanea and restaurar turn the
 * design into a list of ObjetoGuardado records and back; HistorialDiseno keeps such lists for
 * undo, and paste, duplicate and reorder use them too.
 */
#include "labels/modelo/modelodiseno.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace Diseno {

namespace {
// A coordinate as whole tenths of a millimetre, truncated (the largest tenth not above it).
long long Decimas(double v) {
    // The 1e-9 absorbs binary error before flooring: 85.6 * 10 is 855.999... in floating point and
    // still gives 856. A negative value floors downwards, so -0.05 gives -1.
    return static_cast<long long>(std::floor(v * 10 + 1e-9));
}
} // namespace

// Hit test of a point against a line with a 1 mm tolerance. The point must first fall inside the
// line's box grown by 1 mm on each side. It then must lie within 1 mm vertically of the line's
// height at p.x. Example: (10,10)-(30,20) gives dx 20 and dy 10; at p (20, 15.5) the height is 10
// + 10 * 10 / 20 = 15, and |15 - 15.5| <= 1, so the point hits.
bool LineaTocada(const QLineF& linea, QPointF p) {
    // Worked in whole tenths so that differences such as 85.6 - 58.6 come out as exactly 27 mm
    // and not as 26.999... truncated to 26.
    const long long x1 = Decimas(linea.x1()), y1 = Decimas(linea.y1());
    const long long x2 = Decimas(linea.x2()), y2 = Decimas(linea.y2());
    // The box is built from the truncated ends, so the 1 mm margin is measured from whole tenths.
    const QRectF caja =
        Caja(QPointF(x1 / 10.0, y1 / 10.0), QPointF(x2 / 10.0, y2 / 10.0)).adjusted(-1, -1, 1, 1);
    if (p.x() < caja.left() || p.x() > caja.right() || p.y() < caja.top() || p.y() > caja.bottom())
        return false;
    // Whole millimetres, truncated towards zero (dx keeps its sign).
    const long long dx = (x2 - x1) / 10, dy = (y2 - y1) / 10;
    // A line less than 1 mm wide has dx 0 and counts as vertical: any point in the grown box
    // touches it, and the division below is never reached with zero.
    if (dx == 0)
        return true;
    const double alto = y1 / 10.0 + (p.x() - x1 / 10.0) * double(dy) / double(dx);
    return std::fabs(alto - p.y()) <= 1;
}

// Normalised rectangle from two opposite corners given in any order: a (5,8) and b (2,3) give x 2,
// y 3, width 3, height 5.
QRectF Caja(QPointF a, QPointF b) {
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::fabs(b.x() - a.x()),
                  std::fabs(b.y() - a.y()));
}

// Resizes r, the rectangle as it was when the drag began, by dragging handle pivote to punto,
// which is rounded first. The handles are 0 top-left, 1 top, 2 top-right, 3 left, 4 right, 5
// bottom-left, 6 bottom and 7 bottom-right, and the opposite sides stay fixed. A corner handle is
// clamped so the box keeps at least 1 unit each way. An edge handle returns nullopt once the box
// would be 1 unit or less, and so does any other handle number. Example for 7: r (10,10,20,5) and
// point (3,4) give (10,10,1,1).
std::optional<QRectF> RedimensionaPivote(int pivote, const QRectF& r, QPointF punto) {
    double x = Round(punto.x()), y = Round(punto.y());
    const double L = r.left(), T = r.top(), W = r.width(), H = r.height();
    switch (pivote) {
    case 0:
        x = std::min(x, L + W - 1);
        y = std::min(y, T + H - 1);
        return QRectF(x, y, W + L - x, H + T - y);
    case 1:
        if (y >= T + H - 1)
            return std::nullopt;
        return QRectF(L, y, W, H + T - y);
    case 2:
        x = std::max(x, L + 1);
        y = std::min(y, T + H - 1);
        return QRectF(L, y, x - L, H + T - y);
    case 3:
        if (x >= L + W - 1)
            return std::nullopt;
        return QRectF(x, T, W + L - x, H);
    case 4:
        if (x - L <= 1)
            return std::nullopt;
        return QRectF(L, T, x - L, H);
    case 5:
        y = std::max(y, T + 1);
        x = std::min(x, L + W - 1);
        return QRectF(x, T, W + L - x, y - T);
    case 6:
        if (y - T <= 1)
            return std::nullopt;
        return QRectF(L, T, W, y - T);
    case 7:
        x = std::max(x, L + 1);
        y = std::max(y, T + 1);
        return QRectF(L, T, x - L, y - T);
    default:
        return std::nullopt;
    }
}

// Scroll range for a label wider than the view: the excess plus 5, rounded. Label 100 and view
// 80.4 give lround(24.6) = 25. A label that fits gives 0, and so does a NaN, through the negated
// comparison.
int RangoScroll(double etiqueta, double vista) {
    if (!(etiqueta > vista))
        return 0;
    return static_cast<int>(std::lround(etiqueta - vista + 5));
}

int MaximoTexto(int tipo) {
    return tipo == ObjVariable ? 25 : 35;
}

// Every type not listed, lines and boxes among them, gets white.
QRgb ColorFamilia(int tipo) {
    // The stored colours are &HBBGGRR.
    switch (tipo) {
    case ObjCampo:
        return qRgb(0xE0, 0xE0, 0xE0);
    case ObjTexto:
        return qRgb(0xFF, 0xFF, 0x80);
    case ObjVariable:
        return qRgb(0x80, 0xFF, 0x80);
    default:
        return qRgb(0xFF, 0xFF, 0xFF);
    }
}

} // namespace Diseno

// Records the state from before an edit, and records nothing when the edit changed nothing. At
// most Maximo undo states are kept, and the oldest is dropped first. Any new edit empties the redo
// list.
void HistorialDiseno::anotar(const QList<ObjetoGuardado>& antes,
                             const QList<ObjetoGuardado>& despues) {
    if (antes == despues)
        return;
    atras_.append(antes);
    if (atras_.size() > Maximo)
        atras_.removeFirst();
    adelante_.clear();
}

// Moves the caller's present state onto the redo list and hands back the previous one. The caller
// must then apply it, with restaurar for instance. Returns nullopt and changes nothing when there
// is nothing to undo.
std::optional<QList<ObjetoGuardado>>
HistorialDiseno::deshacer(const QList<ObjetoGuardado>& actual) {
    if (atras_.isEmpty())
        return std::nullopt;
    adelante_.append(actual);
    return atras_.takeLast();
}

// The mirror of deshacer: the present state goes back onto the undo list.
std::optional<QList<ObjetoGuardado>> HistorialDiseno::rehacer(const QList<ObjetoGuardado>& actual) {
    if (adelante_.isEmpty())
        return std::nullopt;
    atras_.append(actual);
    return adelante_.takeLast();
}

void HistorialDiseno::limpiar() {
    atras_.clear();
    adelante_.clear();
}

// New text-like objects take this font until a loaded or edited object changes fuenteActual.
ModeloDiseno::ModeloDiseno(LienzoDiseno& lienzo) : lienzo_(lienzo) {
    fuenteActual = QFont(QStringLiteral("Arial"));
    fuenteActual.setPointSizeF(8);
}

// Per-type counter used in default names: the first text is "Texto 1", the second "Texto 2". Types
// outside 0-6 get 0 and are not counted. Only vaciar resets the counters.
int ModeloDiseno::indiceFamilia(int tipo) {
    return tipo >= 0 && tipo <= 6 ? ++familias_[tipo] : 0;
}

int ModeloDiseno::visibles() const {
    return static_cast<int>(
        std::count_if(Objetos.begin(), Objetos.end(),
                      [](const ClsObjEtiqueta& o) { return o.TipoObjeto() != ObjBorrado; }));
}

// Makes the control and its ClsObjEtiqueta, sizes it by type from measured text, appends it and
// returns its index in Objetos. The font is set before anything is measured, and the width of a
// "W" serves as padding. A text is its own width plus W. A variable is ten H's plus W. A field is
// CaracteresCampo H's wide with no padding. An image gets no rectangle here. A barcode is 40 x 15.
// The height is always that of one "H".
int ModeloDiseno::CrearObjeto(int tipo, const QString& nombre) {
    const int indice = static_cast<int>(Objetos.size());
    const int elemento = indiceFamilia(tipo);
    ControlLienzo* c = lienzo_.crearControl(tipo, elemento);
    ClsObjEtiqueta o;
    o.setTipoObjeto(tipo);
    // Attributes start from defaults on every creation, so nothing from an earlier object leaks
    // in.
    c->atributos = PosicionObjeto{};
    c->atributos.tipo = tipo;
    auto medir = [&](const QString& s) { return lienzo_.medirTexto(c->fuente(), s); };
    // ponerFuente runs before the first measurement, so medir, which reads c->fuente(), measures
    // in fuenteActual from here on.
    const double anchoW = [&] {
        c->ponerFuente(fuenteActual);
        return medir(QStringLiteral("W")).width();
    }();
    switch (tipo) {
    case ObjTexto: {
        const QString t = nombre.isEmpty() ? QStringLiteral("Texto %1").arg(elemento) : nombre;
        c->ponerTexto(t);
        const QSizeF m = medir(t);
        c->ponerRectangulo(QRectF(0, 0, m.width() + anchoW, medir(QStringLiteral("H")).height()));
        break;
    }
    case ObjVariable: {
        const QString t = nombre.isEmpty() ? QStringLiteral("Var. %1").arg(elemento) : nombre;
        c->ponerTexto(t);
        c->ponerRectangulo(QRectF(0, 0, medir(QString(10, QLatin1Char('H'))).width() + anchoW,
                                  medir(QStringLiteral("H")).height()));
        break;
    }
    case ObjCampo: {
        QString campo = nombre;
        int caracteres = 0;
        // An empty name takes the current row's field and its character count. A named field asks
        // caracteresDe, and when that callback is not set the count stays 0 and the box has zero
        // width.
        if (campo.isEmpty()) {
            campo = filaCampo;
            caracteres = filaCaracteres;
        } else if (caracteresDe)
            caracteres = caracteresDe(campo);
        c->ponerTexto(campo);
        // The count is clamped into the short range CaracteresCampo holds, so a negative count
        // gives 0.
        o.CaracteresCampo = static_cast<short>(std::clamp(caracteres, 0, 32767));
        const QSizeF m = medir(QString(o.CaracteresCampo, QLatin1Char('H')));
        c->ponerRectangulo(QRectF(0, 0, m.width(), medir(QStringLiteral("H")).height()));
        break;
    }
    case ObjImagen:
        o.FicheroImagen = nombre;
        c->ponerTexto(nombre);
        break;
    case ObjCodigoBarras: {
        // Only the first letter picks the barcode source: T for text, V for variable, anything
        // else, the empty name included, for field. crearDesde passes "C" to land in the field
        // branch and then overwrites the source.
        const QString letra = nombre.left(1).toUpper();
        c->atributos.formatoBarras = 8;
        if (letra == QLatin1String("T")) {
            o.BarCodTipo = OrigenTexto;
            o.BarCodTexto = QStringLiteral("Texto %1").arg(elemento);
        } else if (letra == QLatin1String("V")) {
            o.BarCodTipo = OrigenVariable;
            o.BarCodTexto = QStringLiteral("Var. %1").arg(elemento);
        } else {
            o.BarCodTipo = OrigenCampo;
            o.BarCodTexto = filaCampo;
        }
        c->atributos.origenBarras = o.BarCodTipo;
        c->ponerTexto(o.BarCodTexto);
        c->ponerRectangulo(QRectF(0, 0, 40, 15));
        break;
    }
    default:
        break;
    }
    c->atributosCambiados();
    o.eObjeto = c;
    o.eForm = &lienzo_;
    Objetos.append(o);
    // While loading, crearDesde places the object itself. Lines and boxes get their geometry from
    // the press in pulsarLienzo, so they are not moved to the visible corner here.
    if (!cargando && tipo != ObjLinea && tipo != ObjCuadro) {
        QRectF r = c->rectangulo();
        r.moveTopLeft(lienzo_.esquinaVisible());
        // A new object starts inside the label, its handles on the canvas.
        if (anchoEtiqueta > 0 && r.right() > anchoEtiqueta)
            r.setWidth(std::max(anchoEtiqueta - r.left(), std::min(r.width(), 1.0)));
        // Same rule as for the width above. On a label 50 wide, an object at left 45 and 12 wide
        // is cut to max(5, 1) = 5. One at left 55 gets max(-5, min(12, 1)) = 1 and keeps a width
        // of 1.
        if (altoEtiqueta > 0 && r.bottom() > altoEtiqueta)
            r.setHeight(std::max(altoEtiqueta - r.top(), std::min(r.height(), 1.0)));
        c->ponerRectangulo(r);
        lienzo_.alFrente(c);
        seleccionar(indice);
    }
    return indice;
}

// Hides the handles of the previous selection only when it is a different object, then shows the
// new one's. An index out of range, such as -1, clears the selection and shows no handles.
void ModeloDiseno::seleccionar(int indice) {
    if (actual >= 0 && actual < Objetos.size() && actual != indice)
        Objetos[actual].setPivotesVisibles(false);
    actual = indice;
    if (indice >= 0 && indice < Objetos.size())
        Objetos[indice].PonPivotes();
}

// With no object selected, the eight handles are hidden on the canvas directly.
void ModeloDiseno::ocultarPivotes() {
    if (actual >= 0 && actual < Objetos.size())
        Objetos[actual].setPivotesVisibles(false);
    else
        for (int i = 0; i < 8; ++i)
            lienzo_.verPivote(i, false);
}

// Returns the index of the object under p, or -1. Among lines the last one hit wins. Once any line
// is hit, rectangles after it are no longer taken, and a line later in the list replaces an
// earlier rectangle, so a hit line always beats every rectangle. Deleted objects and objects with
// no control are skipped.
int ModeloDiseno::BuscaObjeto(QPointF p) const {
    int hallado = -1;
    bool linea = false;
    for (int i = 0; i < Objetos.size(); ++i) {
        const ClsObjEtiqueta& o = Objetos[i];
        if (o.TipoObjeto() == ObjBorrado || !o.eObjeto)
            continue;
        if (o.TipoObjeto() == ObjLinea) {
            if (Diseno::LineaTocada(o.eObjeto->linea(), p)) {
                hallado = i;
                linea = true;
            }
        } else if (!linea) {
            const QRectF r = o.eObjeto->rectangulo();
            if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
                hallado = i;
        }
    }
    return hallado;
}

// Only the selected object's handles are tested, and only while pivotesOpacos holds. A line has
// two handles, returned as 3 for its first end and 4 for its second, which is how moverLienzo
// reads them. For a rectangle the first of handles 0-7 that contains p wins when they overlap.
int ModeloDiseno::BuscaPivote(QPointF p) const {
    if (actual < 0 || actual >= Objetos.size())
        return -1;
    const ClsObjEtiqueta& o = Objetos[actual];
    if (o.TipoObjeto() == ObjBorrado || !o.eObjeto || !o.pivotesOpacos())
        return -1;
    const QSizeF t = lienzo_.tamanoPivote();
    auto dentro = [&](QPointF esquina) { return QRectF(esquina, t).contains(p); };
    if (o.esLinea()) {
        const auto e = Diseno::EsquinasPivotesLinea(o.eObjeto->linea(), t);
        return dentro(e[0]) ? 3 : dentro(e[1]) ? 4 : -1;
    }
    const auto e = Diseno::EsquinasPivotes(o.eObjeto->rectangulo(), t);
    for (int i = 0; i < 8; ++i)
        if (dentro(e[i]))
            return i;
    return -1;
}

// A press over a handle found by the last hover starts a resize. rectInicio keeps the starting
// rectangle, because RedimensionaPivote works from it rather than from the changing one. A line
// needs no starting rectangle.
void ModeloDiseno::pulsarLienzo(QPointF p) {
    if (pivote >= 0 && actual >= 0 && actual < Objetos.size()) {
        ClsObjEtiqueta& o = Objetos[actual];
        if (o.pivotesOpacos()) {
            if (!o.esLinea())
                rectInicio = o.eObjeto->rectangulo();
            arrastrando = true;
            return;
        }
    }
    arrastrando = true;
    puntoPulsado = QPointF(Diseno::Round(p.x()), Diseno::Round(p.y()));
    if (modoLinea || modoCuadro) {
        ocultarPivotes();
        // actual stays -1 while drawing. moverLienzo checks for this to grow Objetos.last(), the
        // object just created, and CrearObjeto does not select lines or boxes.
        actual = -1;
        const int i = CrearObjeto(modoLinea ? ObjLinea : ObjCuadro, QString());
        ControlLienzo* c = Objetos[i].eObjeto;
        if (modoLinea) {
            c->ponerLinea(QLineF(puntoPulsado, puntoPulsado));
            lienzo_.ponerPosControl(Diseno::Lectura(puntoPulsado.x()) + QStringLiteral(" - ") +
                                    Diseno::Lectura(puntoPulsado.y()));
        } else {
            c->ponerRectangulo(QRectF(puntoPulsado, QSizeF(0, 0)));
            rectInicio = c->rectangulo();
        }
        lienzo_.alFrente(c);
        return;
    }
    ocultarPivotes();
    actual = -1;
    const int i = BuscaObjeto(p);
    if (i >= 0)
        seleccionar(i);
}

// Without a drag this is a hover: it refreshes pivote for the next press and sets the cursor.
// Corners 0 and 7 get the falling diagonal, 2 and 5 the rising one, 1 and 6 the vertical, 3 and 4
// the horizontal, and any line handle the four-way cursor. With a drag, the first branch that
// applies runs: resize through a handle, grow the object being drawn, or move the selection.
void ModeloDiseno::moverLienzo(QPointF p, bool botonPulsado) {
    if (!botonPulsado || !arrastrando) {
        pivote = BuscaPivote(p);
        Qt::CursorShape forma = modoLinea || modoCuadro ? Qt::CrossCursor : Qt::ArrowCursor;
        if (pivote >= 0) {
            // A pivote of 0 or more means BuscaPivote found actual in range, so indexing here
            // needs no extra check.
            if (Objetos[actual].esLinea())
                forma = Qt::SizeAllCursor;
            else if (pivote == 0 || pivote == 7)
                forma = Qt::SizeFDiagCursor;
            else if (pivote == 1 || pivote == 6)
                forma = Qt::SizeVerCursor;
            else if (pivote == 2 || pivote == 5)
                forma = Qt::SizeBDiagCursor;
            else
                forma = Qt::SizeHorCursor;
        }
        lienzo_.cursorLienzo(forma);
        return;
    }
    if (pivote >= 0 && actual >= 0 && actual < Objetos.size() && Objetos[actual].pivotesOpacos()) {
        ClsObjEtiqueta& o = Objetos[actual];
        if (o.esLinea()) {
            QLineF l = o.eObjeto->linea();
            const QPointF s(Diseno::Round(p.x()), Diseno::Round(p.y()));
            // Handle 3 moves the first end and 4 the second, each to the rounded pointer position.
            if (pivote == 3)
                l.setP1(s);
            else if (pivote == 4)
                l.setP2(s);
            o.eObjeto->ponerLinea(l);
            o.PonPivotes();
        } else if (const auto r = Diseno::RedimensionaPivote(pivote, rectInicio, p)) {
            // Reached only when RedimensionaPivote gave a rectangle; on nullopt the rectangle
            // stays as it was and only the canvas is repainted.
            o.eObjeto->ponerRectangulo(*r);
            o.PonPivotes();
        }
        lienzo_.repintar();
        return;
    }
    const QPointF s(Diseno::Round(p.x()), Diseno::Round(p.y()));
    if ((modoLinea || modoCuadro) && actual < 0 && !Objetos.isEmpty()) {
        ControlLienzo* c = Objetos.last().eObjeto;
        if (modoLinea) {
            QLineF l = c->linea();
            l.setP2(s);
            c->ponerLinea(l);
            lienzo_.ponerDimension(Diseno::Lectura(s.x()) + QStringLiteral(" - ") +
                                   Diseno::Lectura(s.y()));
        } else {
            // The box always spans from the press point to the pointer, so dragging up or left
            // works through Caja's normalising.
            const QRectF r = Diseno::Caja(puntoPulsado, s);
            c->ponerRectangulo(r);
            lienzo_.ponerDimension(Diseno::Lectura(r.width()) + QStringLiteral(" - ") +
                                   Diseno::Lectura(r.height()));
        }
        lienzo_.repintar();
        return;
    }
    if (actual >= 0 && actual < Objetos.size()) {
        lienzo_.dejarPasarEventos();
        // Moves by the step from the last rounded point. The point is then updated, so each move
        // event adds only its own step.
        Objetos[actual].MueveObjeto(puntoPulsado.x(), puntoPulsado.y(), s.x(), s.y());
        puntoPulsado = s;
        lienzo_.repintar();
    }
}

void ModeloDiseno::soltarLienzo() {
    // One object is drawn each time a drawing mode is started. On release the new object, the last
    // one in the list, is selected and the mode ends.
    if ((modoLinea || modoCuadro) && arrastrando) {
        if (actual < 0 && !Objetos.isEmpty())
            actual = static_cast<int>(Objetos.size()) - 1;
        if (actual >= 0)
            Objetos[actual].PonPivotes();
        modoLinea = modoCuadro = false;
        lienzo_.finModoDibujo();
    } else if (actual < 0)
        lienzo_.ponerDimension(QString());
    arrastrando = false;
    lienzo_.repintar();
}

void ModeloDiseno::pulsarControl(int indice, QPointF p) {
    if (indice < 0 || indice >= Objetos.size() || Objetos[indice].TipoObjeto() == ObjBorrado)
        return;
    ClsObjEtiqueta& o = Objetos[indice];
    lienzo_.alFrente(o.eObjeto);
    seleccionar(indice);
    // Grab offset from the control's corner. moverControl keeps it constant, so the object follows
    // the pointer and the same spot of it stays under the pointer.
    pulsadoEnControl = p - o.eObjeto->rectangulo().topLeft();
    arrastrando = true;
}

void ModeloDiseno::moverControl(QPointF p) {
    if (!arrastrando || actual < 0 || actual >= Objetos.size())
        return;
    ClsObjEtiqueta& o = Objetos[actual];
    const QPointF ahora = p - o.eObjeto->rectangulo().topLeft();
    // After MueveObjeto shifts the object by ahora minus the grab offset, p minus the new corner
    // equals the grab offset again, so the offset never needs updating.
    o.MueveObjeto(pulsadoEnControl.x(), pulsadoEnControl.y(), ahora.x(), ahora.y());
}

void ModeloDiseno::soltarControl() {
    arrastrando = false;
}

// Centres horizontally on the label width, and only text-like objects and barcodes. A label 60
// wide and an object 20 wide give left 20. A label width of 0 puts the object at minus half its
// width.
void ModeloDiseno::centrar(int indice) {
    if (indice < 0 || indice >= Objetos.size())
        return;
    ClsObjEtiqueta& o = Objetos[indice];
    if (!o.esTexto() && o.TipoObjeto() != ObjCodigoBarras)
        return;
    QRectF r = o.eObjeto->rectangulo();
    r.moveLeft((anchoEtiqueta - r.width()) / 2);
    o.eObjeto->ponerRectangulo(r);
}

// Refits a plain text to its new text with the same rule as CrearObjeto, text width plus a W, and
// keeps its height. The handles refreshed are those of the selection, which may be a different
// object.
void ModeloDiseno::textoEditado(int indice) {
    if (indice < 0 || indice >= Objetos.size() || Objetos[indice].TipoObjeto() != ObjTexto)
        return;
    ClsObjEtiqueta& o = Objetos[indice];
    const QFont f = o.eObjeto->fuente();
    QRectF r = o.eObjeto->rectangulo();
    r.setWidth(lienzo_.medirTexto(f, o.eObjeto->texto()).width() +
               lienzo_.medirTexto(f, QStringLiteral("W")).width());
    o.eObjeto->ponerRectangulo(r);
    if (actual >= 0 && actual < Objetos.size())
        Objetos[actual].PonPivotes();
}

// Marks the object deleted instead of removing it, so the indices of all other objects stay valid.
// Every object whose VincularA equals the deleted one's text loses that link, and an empty text
// unlinks nothing.
void ModeloDiseno::quitarActual() {
    if (actual < 0 || actual >= Objetos.size())
        return;
    ClsObjEtiqueta& o = Objetos[actual];
    const QString texto = o.eObjeto ? o.eObjeto->texto() : QString();
    for (ClsObjEtiqueta& otro : Objetos)
        if (!texto.isEmpty() && otro.VincularA == texto)
            otro.VincularA.clear();
    o.setTipoObjeto(ObjBorrado);
    actual = -1;
    lienzo_.repintar();
}

// Puts fuenteActual on the selected text-like object and resizes it with the same rules as
// CrearObjeto.
void ModeloDiseno::refuentar() {
    if (actual < 0 || actual >= Objetos.size() || !Objetos[actual].esTexto())
        return;
    ClsObjEtiqueta& o = Objetos[actual];
    o.eObjeto->ponerFuente(fuenteActual);
    // A multi-line field keeps the size the user gave it; only its handles are placed again.
    if (o.TipoObjeto() == ObjCampo && o.Multilinea) {
        o.PonPivotes();
        return;
    }
    const QFont f = o.eObjeto->fuente();
    auto medir = [&](const QString& s) { return lienzo_.medirTexto(f, s); };
    const double w = medir(QStringLiteral("W")).width();
    QRectF r = o.eObjeto->rectangulo();
    switch (o.TipoObjeto()) {
    case ObjCampo: {
        const QString h(o.CaracteresCampo, QLatin1Char('H'));
        r.setSize(QSizeF(medir(h).width(), medir(QStringLiteral("H")).height()));
        break;
    }
    case ObjVariable:
        r.setSize(QSizeF(medir(QString(10, QLatin1Char('H'))).width() + w,
                         medir(o.eObjeto->texto()).height()));
        break;
    default:
        r.setSize(
            QSizeF(medir(o.eObjeto->texto()).width() + w, medir(o.eObjeto->texto()).height()));
    }
    o.eObjeto->ponerRectangulo(r);
    o.PonPivotes();
}

// Builds the record of one object, for saving, snapshots and the edit dialog, and indice must be
// in range. For a line, x and y are its first end, and ancho and alto are read back by crearDesde
// and aplicar as the second end, not as a size. Font fields are cleared for objects that are not
// text-like. The name is the file for images, the data for barcodes, and empty for lines and
// boxes.
PosicionObjeto ModeloDiseno::registro(int indice) const {
    const ClsObjEtiqueta& o = Objetos[indice];
    PosicionObjeto p = o.eObjeto ? o.eObjeto->atributos : PosicionObjeto{};
    p.tipo = o.TipoObjeto();
    p.vincular = o.VincularA;
    if (!o.eObjeto)
        return p;
    if (o.esLinea()) {
        p.x = o.x();
        p.y = o.y();
        p.ancho = o.oAncho();
        p.alto = o.oAlto();
    } else {
        const QRectF r = o.eObjeto->rectangulo();
        p.x = r.left();
        p.y = r.top();
        p.ancho = r.width();
        p.alto = r.height();
    }
    if (o.esTexto()) {
        const QFont f = o.eObjeto->fuente();
        p.nombre = o.eObjeto->texto();
        p.fuente = f.family();
        p.tamano = f.pointSizeF();
        p.negrita = f.bold();
        p.cursiva = f.italic();
        p.subrayada = f.underline();
        p.tachada = f.strikeOut();
        p.multilinea = p.tipo == ObjCampo && o.Multilinea;
    } else {
        p.fuente.clear();
        p.tamano = 0;
        p.negrita = p.cursiva = p.subrayada = p.tachada = p.multilinea = false;
    }
    if (p.tipo == ObjImagen)
        p.nombre = o.FicheroImagen;
    else if (p.tipo == ObjCodigoBarras) {
        p.nombre = o.BarCodTexto;
        p.origenBarras = o.BarCodTipo;
    } else if (!o.esTexto())
        p.nombre.clear();
    return p;
}

// Only live objects go in, so a position in this list can differ from the index in Objetos, as
// ordenActual accounts for. The field's character count rides along so a rebuild keeps the field's
// width.
QList<ObjetoGuardado> ModeloDiseno::instantanea() const {
    QList<ObjetoGuardado> r;
    for (int i = 0; i < Objetos.size(); ++i)
        if (Objetos[i].TipoObjeto() != ObjBorrado)
            r << ObjetoGuardado{registro(i), Objetos[i].CaracteresCampo};
    return r;
}

QList<PosicionObjeto> ModeloDiseno::objetosParaGrabar() const {
    QList<PosicionObjeto> r;
    for (int i = 0; i < Objetos.size(); ++i)
        if (Objetos[i].TipoObjeto() != ObjBorrado)
            r << registro(i);
    return r;
}

// Empties the design, and the name counters too, so names restart at 1 after a load or restore.
void ModeloDiseno::vaciar() {
    ocultarPivotes();
    Objetos.clear();
    actual = -1;
    pivote = -1;
    arrastrando = false;
    std::fill(std::begin(familias_), std::end(familias_), 0);
    lienzo_.quitarControles();
    lienzo_.ponerDimension(QString());
    lienzo_.ponerPosControl(QString());
}

// Rebuilds one object from a record. comoLeido is true for records read by cargar and false for
// snapshots given to restaurar. A text-like record also sets fuenteActual, which stays as the
// current font afterwards. cargando is forced on so CrearObjeto neither moves nor selects the
// object, and its earlier value is then put back, so it stays on inside cargar.
void ModeloDiseno::crearDesde(const ObjetoGuardado& g, bool comoLeido) {
    const PosicionObjeto& p = g.p;
    if (p.esTexto()) {
        fuenteActual = QFont(p.fuente);
        fuenteActual.setPointSizeF(p.tamano > 0 ? p.tamano : 8);
        fuenteActual.setBold(p.negrita);
        fuenteActual.setItalic(p.cursiva);
        fuenteActual.setUnderline(p.subrayada);
        fuenteActual.setStrikeOut(p.tachada);
    }
    const bool antes = cargando;
    cargando = true;
    QString nombre = p.nombre;
    if (p.tipo == ObjCodigoBarras)
        nombre = QStringLiteral("C");
    const int i = CrearObjeto(p.tipo, nombre);
    cargando = antes;
    ClsObjEtiqueta& o = Objetos[i];
    ControlLienzo* c = o.eObjeto;
    // A snapshot keeps its own character count. For a read record the count comes from
    // caracteresDe through the field's name in CrearObjeto.
    if (p.tipo == ObjCampo && !comoLeido)
        o.CaracteresCampo = g.caracteres;
    if (p.tipo == ObjLinea)
        c->ponerLinea(QLineF(p.x, p.y, p.ancho, p.alto));
    else {
        o.Multilinea = p.tipo == ObjCampo && p.multilinea;
        QRectF r = c->rectangulo();
        r.moveTopLeft(QPointF(p.x, p.y));
        // A read variable, or a read record of size 0 x 0, keeps the size CrearObjeto measured.
        // Every other record takes its stored size.
        const bool conservar =
            comoLeido && (p.tipo == ObjVariable || (p.ancho == 0 && p.alto == 0));
        if (!conservar)
            r.setSize(QSizeF(p.ancho, p.alto));
        c->ponerRectangulo(r);
    }
    if (p.tipo == ObjCodigoBarras) {
        o.BarCodTipo = p.origenBarras;
        o.BarCodTexto = p.nombre;
        c->atributos.formatoBarras = p.formatoBarras;
        c->atributos.origenBarras = p.origenBarras;
        c->atributos.barrasAntiguo = p.barrasAntiguo;
        c->atributos.nivelBarras = p.nivelBarras;
        c->atributos.textoBarras = p.textoBarras;
        c->ponerTexto(p.nombre);
    }
    if (p.tipo == ObjLinea || p.tipo == ObjCuadro) {
        c->atributos.estiloPluma = p.estiloPluma;
        c->atributos.anchoPluma = p.anchoPluma;
        c->atributos.forma = p.tipo == ObjCuadro ? p.forma : 0;
    }
    o.VincularA = p.vincular;
    if (p.tipo != ObjCuadro && p.tipo != ObjLinea && p.tipo != ObjImagen)
        c->atributos.alineacion = p.alineacion;
    c->atributosCambiados();
    lienzo_.alFrente(c);
    actual = i;
}

// crearDesde leaves actual on the last object created, so after a load that object is selected and
// shows its handles. An empty list leaves actual at -1 from vaciar.
void ModeloDiseno::cargar(const QList<PosicionObjeto>& objetos) {
    vaciar();
    cargando = true;
    for (const PosicionObjeto& p : objetos)
        crearDesde(ObjetoGuardado{p, 0}, true);
    cargando = false;
    if (actual >= 0)
        Objetos[actual].PonPivotes();
    lienzo_.repintar();
}

// Rebuilds the whole design with nothing selected, and deleted objects do not come back. Callers
// choose the selection afterwards.
void ModeloDiseno::restaurar(const QList<ObjetoGuardado>& estado) {
    vaciar();
    cargando = true;
    for (const ObjetoGuardado& g : estado)
        crearDesde(g, false);
    cargando = false;
    actual = -1;
    ocultarPivotes();
    lienzo_.repintar();
}

// Applies an edited record to an object, with the branch chosen by p.tipo. Lines, boxes and images
// take the geometry as typed. The other types keep their current size, except a barcode or a
// multi-line field with a size typed, and are then passed through Redimensiona.
void ModeloDiseno::aplicar(int indice, const PosicionObjeto& p) {
    if (indice < 0 || indice >= Objetos.size())
        return;
    ClsObjEtiqueta& o = Objetos[indice];
    ControlLienzo* c = o.eObjeto;
    if (!c)
        return;
    switch (p.tipo) {
    case ObjLinea:
        c->ponerLinea(QLineF(p.x, p.y, p.ancho, p.alto));
        c->atributos.anchoPluma = p.anchoPluma;
        c->atributos.estiloPluma = p.estiloPluma;
        o.VincularA = p.vincular;
        break;
    case ObjCuadro:
        c->ponerRectangulo(QRectF(p.x, p.y, p.ancho, p.alto));
        c->atributos.anchoPluma = p.anchoPluma;
        c->atributos.estiloPluma = p.estiloPluma;
        c->atributos.forma = p.forma;
        o.VincularA = p.vincular;
        break;
    case ObjImagen:
        // The name is compared without regard to case, so changing only its case does not reset
        // the image.
        if (p.nombre.toUpper() != o.FicheroImagen.toUpper()) {
            o.FicheroImagen = p.nombre;
            c->ponerTexto(p.nombre);
        }
        c->ponerRectangulo(QRectF(p.x, p.y, p.ancho, p.alto));
        o.VincularA = p.vincular;
        break;
    default: {
        o.Multilinea = p.tipo == ObjCampo && p.multilinea;
        if (p.tipo != ObjCodigoBarras) {
            QFont f(p.fuente);
            f.setPointSizeF(p.tamano > 0 ? p.tamano : 8);
            f.setBold(p.negrita);
            f.setItalic(p.cursiva);
            f.setUnderline(p.subrayada);
            f.setStrikeOut(p.tachada);
            c->ponerFuente(f);
        }
        QRectF r = c->rectangulo();
        r.moveTopLeft(QPointF(p.x, p.y));
        // A multi-line field takes the size typed for it; the others are fitted below.
        if (o.Multilinea && p.ancho > 0 && p.alto > 0)
            r.setSize(QSizeF(p.ancho, p.alto));
        c->atributos.alineacion = p.alineacion;
        o.VincularA = p.vincular;
        if (p.tipo == ObjTexto || p.tipo == ObjVariable)
            c->ponerTexto(p.nombre);
        if (p.tipo == ObjCodigoBarras) {
            r.setSize(QSizeF(p.ancho, p.alto));
            c->atributos.formatoBarras = p.formatoBarras;
            c->atributos.nivelBarras = p.nivelBarras;
            c->atributos.textoBarras = p.textoBarras;
            o.BarCodTexto = p.nombre;
            c->ponerTexto(p.nombre);
        }
        c->ponerRectangulo(r);
        c->atributosCambiados();
        o.Redimensiona();
        if (indice == actual)
            o.PonPivotes();
        lienzo_.repintar();
        return;
    }
    }
    c->atributosCambiados();
    if (indice == actual)
        o.PonPivotes();
    lienzo_.repintar();
}

// nullopt when nothing live is selected; duplicarActual and ordenActual rely on it.
std::optional<ObjetoGuardado> ModeloDiseno::guardadoActual() const {
    if (actual < 0 || actual >= Objetos.size() || Objetos[actual].TipoObjeto() == ObjBorrado)
        return std::nullopt;
    return ObjetoGuardado{registro(actual), Objetos[actual].CaracteresCampo};
}

// Pastes by rebuilding the whole design with the copies appended after the live objects. Each copy
// is moved 2 mm right and down. A line also moves its second end by 2 mm, because ancho and alto
// hold that end. Pasting 3 objects into 5 live ones leaves 8 and selects index 7, the last copy.
void ModeloDiseno::pegar(const QList<ObjetoGuardado>& objetos) {
    if (objetos.isEmpty())
        return;
    QList<ObjetoGuardado> estado = instantanea();
    // Taken by value, so the offsets do not change the caller's list.
    for (ObjetoGuardado o : objetos) {
        o.p.x += 2;
        o.p.y += 2;
        if (o.p.tipo == ObjLinea) {
            o.p.ancho += 2;
            o.p.alto += 2;
        }
        estado << o;
    }
    restaurar(estado);
    seleccionar(static_cast<int>(Objetos.size()) - 1);
    // The controls were made anew: the keys go on to the canvas.
    lienzo_.focoAlLienzo();
}

bool ModeloDiseno::duplicarActual() {
    const auto o = guardadoActual();
    if (!o)
        return false;
    pegar({*o});
    return true;
}

// Moves the selected object to the end of the list (alFrente) or to its start. crearDesde brings
// each object to the front in list order, so the last one ends on top. Example: with A, a deleted
// B, C, D and C selected, pos is 1; the state A, C, D becomes A, D, C, and index 2 is selected.
bool ModeloDiseno::ordenActual(bool alFrente) {
    if (!guardadoActual())
        return false;
    // Its place among the kept objects (the state leaves the deleted ones out).
    int pos = 0;
    for (int i = 0; i < actual; ++i)
        if (Objetos[i].TipoObjeto() != ObjBorrado)
            ++pos;
    QList<ObjetoGuardado> estado = instantanea();
    const ObjetoGuardado o = estado.takeAt(pos);
    if (alFrente)
        estado.append(o);
    else
        estado.prepend(o);
    restaurar(estado);
    seleccionar(alFrente ? static_cast<int>(Objetos.size()) - 1 : 0);
    lienzo_.focoAlLienzo();
    return true;
}

// ---------------------------------------------------------------- keyboard and screen reader

namespace {
// "4", "3,5": millimetres as a Spanish reader says them.
QString Milimetros(double v) {
    // Rounds to a tenth, drops a trailing ".0" and writes a comma for the decimal point: 3.46
    // gives "3,5" and 4.02 gives "4".
    QString t = QString::number(std::round(v * 10) / 10, 'f', 1);
    if (t.endsWith(QStringLiteral(".0")))
        t.chop(2);
    return t.replace(u'.', u',');
}
} // namespace

// Sentence read aloud for an object: kind, content and size, such as "Texto Hola, 20 por 5
// milímetros". For a line, mm runs from one end to the other and only its length is read: ends
// (0,0) and (3,4) give "Línea de 5 milímetros". Whitespace in the content is simplified, empty
// content adds no space, and an unknown type gives an empty string.
QString Diseno::Anuncio(int tipo, const QString& contenido, const QRectF& mm) {
    QString clase;
    switch (tipo) {
    case ObjCampo:
        clase = QStringLiteral("Campo");
        break;
    case ObjTexto:
        clase = QStringLiteral("Texto");
        break;
    case ObjVariable:
        clase = QStringLiteral("Variable");
        break;
    case ObjLinea: {
        const double largo = QLineF(mm.topLeft(), mm.bottomRight()).length();
        return QStringLiteral("Línea de %1 milímetros").arg(Milimetros(largo));
    }
    case ObjCuadro:
        clase = QStringLiteral("Cuadro");
        break;
    case ObjImagen:
        clase = QStringLiteral("Imagen");
        break;
    case ObjCodigoBarras:
        clase = QStringLiteral("Código de barras");
        break;
    default:
        return {};
    }
    const QString c = contenido.simplified();
    return QStringLiteral("%1%2, %3 por %4 milímetros")
        .arg(clase, c.isEmpty() ? QString() : u' ' + c, Milimetros(mm.width()),
             Milimetros(mm.height()));
}

// One arrow-key step on a rectangle. With control it resizes by half a millimetre per step, down
// to 0.5 at least, and stops at the label's right and bottom edges. Otherwise it moves 0.5 mm, or
// 5 mm with shift, and stays inside the label. A label size of 0 leaves that direction unbounded.
// Example: (48,0,5,3) on a 50 x 30 label, moved right with shift, reaches 53 and is clamped back
// to 45.
QRectF Diseno::PasoTeclado(const QRectF& r, int dx, int dy, bool mayusculas, bool control,
                           QSizeF etiqueta) {
    constexpr double Minimo = 0.5;
    QRectF n = r.normalized();
    if (control) {
        n.setWidth(std::max(Minimo, n.width() + dx * 0.5));
        n.setHeight(std::max(Minimo, n.height() + dy * 0.5));
        if (etiqueta.width() > 0)
            n.setWidth(std::min(n.width(), std::max(Minimo, etiqueta.width() - n.left())));
        if (etiqueta.height() > 0)
            n.setHeight(std::min(n.height(), std::max(Minimo, etiqueta.height() - n.top())));
        return n;
    }
    const double paso = mayusculas ? 5.0 : 0.5;
    n.translate(dx * paso, dy * paso);
    if (etiqueta.width() > 0)
        n.moveLeft(std::clamp(n.left(), 0.0, std::max(0.0, etiqueta.width() - n.width())));
    if (etiqueta.height() > 0)
        n.moveTop(std::clamp(n.top(), 0.0, std::max(0.0, etiqueta.height() - n.height())));
    return n;
}

// Next or previous visible live object, wrapping around the list. With nothing selected, forward
// starts at index 0 and backward at the last index. With a selection, the last index tried is the
// selection itself, so it is returned when it is the only visible object. An empty list, or one
// with no visible live object, gives -1.
int ModeloDiseno::siguienteObjeto(bool atras) const {
    const int n = static_cast<int>(Objetos.size());
    for (int k = 1; k <= n; ++k) {
        const int desde = actual < 0 ? (atras ? 0 : -1) : actual;
        const int i = ((desde + (atras ? -k : k)) % n + n) % n;
        const ClsObjEtiqueta& o = Objetos[i];
        if (o.TipoObjeto() != ObjBorrado && o.eObjeto && o.eObjeto->visible())
            return i;
    }
    return -1;
}

// Arrow-key step on the selection. For a line, control moves only its second end by 0.5 mm per
// step, with no label bound. Without control the line's box is moved as a rectangle and the line
// shifted by the same amount, so it stays inside the label. Returns false when the step changes
// nothing, such as a move against the label's edge, and then nothing is repainted.
bool ModeloDiseno::pasoTeclado(int dx, int dy, bool mayusculas, bool control) {
    if (actual < 0 || actual >= Objetos.size() || Objetos[actual].TipoObjeto() == ObjBorrado ||
        !Objetos[actual].eObjeto)
        return false;
    ClsObjEtiqueta& o = Objetos[actual];
    ControlLienzo* c = o.eObjeto;
    const QSizeF etiqueta(anchoEtiqueta, altoEtiqueta);
    if (o.esLinea()) {
        const QLineF l = c->linea();
        QLineF n = l;
        if (control) {
            n.setP2(l.p2() + QPointF(dx * 0.5, dy * 0.5));
        } else {
            const QRectF caja = QRectF(l.p1(), l.p2()).normalized();
            const QRectF movida = Diseno::PasoTeclado(caja, dx, dy, mayusculas, false, etiqueta);
            n.translate(movida.topLeft() - caja.topLeft());
        }
        if (n == l)
            return false;
        c->ponerLinea(n);
    } else {
        const QRectF r = c->rectangulo();
        const QRectF n = Diseno::PasoTeclado(r, dx, dy, mayusculas, control, etiqueta);
        if (n == r)
            return false;
        c->ponerRectangulo(n);
    }
    o.PonPivotes();
    lienzo_.repintar();
    return true;
}

// The content read depends on the type: the text for text-like objects, the file for images, and
// for barcodes the data, or the control's text when the data is empty. A line is announced from
// its two ends.
QString ModeloDiseno::anuncioActual() const {
    if (actual < 0 || actual >= Objetos.size() || !Objetos[actual].eObjeto)
        return {};
    const ClsObjEtiqueta& o = Objetos[actual];
    const int tipo = o.TipoObjeto();
    QString contenido;
    if (o.esTexto())
        contenido = o.eObjeto->texto();
    else if (tipo == ObjImagen)
        contenido = o.FicheroImagen;
    else if (tipo == ObjCodigoBarras)
        contenido = o.BarCodTexto.isEmpty() ? o.eObjeto->texto() : o.BarCodTexto;
    if (o.esLinea()) {
        const QLineF l = o.eObjeto->linea();
        return Diseno::Anuncio(tipo, {}, QRectF(l.p1(), l.p2()));
    }
    return Diseno::Anuncio(tipo, contenido, o.eObjeto->rectangulo());
}
