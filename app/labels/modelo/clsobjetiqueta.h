#pragma once

#include "labels/modelo/formatoetiqueta.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>

// The designer's geometry rules that do not need a window.
namespace Diseno {
// Snaps a canvas coordinate (mm) to the half millimetre: the value to tenths, then a fraction
// above .5 goes to the next whole number, one up to .5 to the half, and a whole number stays
// (12.34 -> 12.5, 12.56 -> 13, 12.0 -> 12, 3.04 -> 3).
double Round(double mm);
// A read-out number: "###0.0" in the user's number format.
QString Lectura(double valor);
// The top-left corners of the eight handles P(0)..P(7) of a handle size around a rectangle, just
// outside it; and of handles 3 and 4 of a line, centred on its end points.
std::array<QPointF, 8> EsquinasPivotes(const QRectF& r, QSizeF pivote);
std::array<QPointF, 2> EsquinasPivotesLinea(const QLineF& l, QSizeF pivote);
} // namespace Diseno

// What a canvas control that shows one object offers to its wrapper. Every measure is a canvas
// millimetre.
class ControlLienzo {
public:
    virtual ~ControlLienzo() = default;
    // Left, top, width and height (every kind but lines).
    virtual QRectF rectangulo() const = 0;
    virtual void ponerRectangulo(const QRectF& r) = 0;
    // The two end points (lines).
    virtual QLineF linea() const = 0;
    virtual void ponerLinea(const QLineF& l) = 0;
    virtual QString texto() const = 0;
    virtual QFont fuente() const = 0; // size in points
    virtual void ocultar() = 0;
    virtual void ponerTexto(const QString&) {}
    virtual void ponerFuente(const QFont&) {}
    virtual void mostrar() {}
    virtual bool visible() const { return true; }
    // The settings of the object kind that the control shows (alignment, pen, shape, bar code
    // format ...); atributosCambiados() repaints after a change.
    PosicionObjeto atributos;
    virtual void atributosCambiados() {}
};

// What the designer form offers to the object wrappers: the eight handles P(0)..P(7), the two
// read-outs and the measuring surface.
class FormularioDiseno {
public:
    virtual ~FormularioDiseno() = default;
    virtual QSizeF tamanoPivote() const = 0;
    virtual void colocarPivote(int i, QPointF esquina, bool opaco) = 0;
    virtual void verPivote(int i, bool visible) = 0;
    virtual void pivotesAlFrente() = 0;
    virtual void ponerPosControl(const QString& texto) = 0;
    virtual void ponerDimension(const QString& texto) = 0;
    // The width and height (mm) of a text in a font.
    virtual QSizeF medirTexto(const QFont& fuente, const QString& texto) const = 0;
    // Lets pending events run.
    virtual void dejarPasarEventos() = 0;
    virtual void focoAlLienzo() = 0;
};

// One object on the designer's canvas: its kind and settings, and the control that shows it.
class ClsObjEtiqueta {
public:
    ClsObjEtiqueta() = default;

    int TipoObjeto() const { return tipo_; }
    // Setting 99 deletes the object: it is hidden with its handles but keeps its slot.
    void setTipoObjeto(int tipo);

    ControlLienzo* eObjeto = nullptr;
    FormularioDiseno* eForm = nullptr;
    short CaracteresCampo = 0;
    QString FicheroImagen;
    QString VincularA;
    QString BarCodTexto;
    int BarCodTipo = OrigenCampo;
    bool Multilinea = false;

    bool PivotesVisibles() const { return pivotesVisibles_; }
    void setPivotesVisibles(bool visibles);

    // Position and size: a line's first and second end points, any other kind's rectangle.
    double x() const;
    double y() const;
    void setX(double v);
    void setY(double v);
    double oAncho() const; // a line's x2, snapped
    double oAlto() const;  // a line's y2, snapped
    void setOAncho(double v);
    void setOAlto(double v);

    // Places the handles around the object, fills the read-outs and shows the handles.
    void PonPivotes();
    // Moves the object by the pointer's travel from (x0, y0) to (x, y), canvas mm.
    void MueveObjeto(double x0, double y0, double x, double y);
    // Fits a fixed text, a variable or a single-line field to its content with its own font.
    void Redimensiona();

    bool esLinea() const { return tipo_ == ObjLinea; }
    bool esTexto() const { return tipo_ == ObjCampo || tipo_ == ObjTexto || tipo_ == ObjVariable; }
    // Whether its handles can be grabbed (multi-line fields, boxes, images, bar codes, lines).
    bool pivotesOpacos() const;

private:
    void lecturas();

    int tipo_ = ObjTexto;
    bool pivotesVisibles_ = false;
};
