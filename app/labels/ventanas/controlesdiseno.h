#pragma once

#include "labels/modelo/clsobjetiqueta.h"
#include "labels/modelo/codigobarras.h"
#include "labels/modelo/dibujoetiqueta.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <optional>

class CreaEtiquetasCuadros;
class ModeloDiseno;

// The widgets of the designer's canvas. They only show the model and hand mouse and key events
// to the designer form, in canvas millimetres.

// The label at real size (Picture2): white, a border 0.3 mm inside its right and bottom edges,
// the two red dotted margin guides, and every object in the order it prints, each drawn by its
// control through the label painter (the controls' widgets themselves are clear: they take the
// mouse and keys).
class LienzoEtiqueta : public QWidget {
    Q_OBJECT
public:
    LienzoEtiqueta(CreaEtiquetasCuadros* forma, QWidget* padre);
    // Screen pixels per canvas millimetre at the zoom shown; pxPorMmReal() at 100 %.
    double pxPorMm() const;
    double pxPorMmReal() const;
    double zoom() const { return zoom_; }
    // 0.25 .. 8 (25 % .. 800 %); the canvas is sized again, the controls are placed by the form.
    void ponerZoom(double zoom);
    static constexpr double ZoomMinimo = 0.25, ZoomMaximo = 8;
    QPointF aMm(QPointF px) const { return px / pxPorMm(); }
    QRect aPx(const QRectF& mm) const;
    // Sets the label size (mm).
    void ponerTamano(double ancho, double alto);
    QSizeF tamanoMm() const { return tamano_; }
    void ponerGuias(double margenIzda, double margenSup, bool visibles);
    void ponerModelo(const ModeloDiseno* m) { modelo_ = m; }
    // The grid of the snap step (half a millimetre; every whole millimetre, or every two, where
    // the half would be too dense to see), drawn under everything.
    void ponerRejilla(bool visible);
    bool rejilla() const { return rejilla_; }
    // The distance (mm) between the grid's points at this scale.
    double pasoRejilla() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CreaEtiquetasCuadros* forma_;
    const ModeloDiseno* modelo_ = nullptr;
    QSizeF tamano_;
    double guiaX_ = 0, guiaY_ = 0;
    bool guias_ = false;
    bool rejilla_ = false;
    double zoom_ = 1;
};

// One of the eight resize handles P(0)..P(7): a small square, filled when it can be grabbed.
class PivoteDiseno : public QWidget {
public:
    explicit PivoteDiseno(QWidget* padre);
    bool opaco = true;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A line or a box: it has no widget; the canvas hit-tests it through the model.
class ControlTrazo : public ControlLienzo {
public:
    ControlTrazo(int tipo, LienzoEtiqueta* lienzo) : tipo_(tipo), lienzo_(lienzo) {}
    QRectF rectangulo() const override { return r_; }
    void ponerRectangulo(const QRectF& r) override;
    QLineF linea() const override { return l_; }
    void ponerLinea(const QLineF& l) override;
    QString texto() const override { return {}; }
    QFont fuente() const override { return {}; }
    void ocultar() override;
    void mostrar() override;
    bool visible() const override { return visible_; }
    void atributosCambiados() override;
    int tipo() const { return tipo_; }
    // Draws the object (its record r) on the canvas's painter, in canvas pixels.
    void dibujar(QPainter& p, const PosicionObjeto& r) const;

private:
    int tipo_;
    LienzoEtiqueta* lienzo_;
    QRectF r_;
    QLineF l_;
    bool visible_ = false;
};

// What the widget controls of objects share: their place in mm and the mouse.
class ControlWidget : public ControlLienzo {
public:
    ControlWidget(QWidget* w, CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo)
        : w_(w), forma_(forma), lienzo_(lienzo) {}
    QRectF rectangulo() const override { return r_; }
    void ponerRectangulo(const QRectF& r) override;
    QLineF linea() const override { return {}; }
    void ponerLinea(const QLineF&) override {}
    void ocultar() override;
    void mostrar() override;
    bool visible() const override { return !w_->isHidden(); }
    QWidget* widget() const { return w_; }
    int indice = -1; // the object's index (the control's Tag)
    // The family's colour over the control's box, on the canvas's painter (canvas pixels).
    void pintarFondo(QPainter& p) const;
    // Draws the object (its record r) on the canvas's painter, in canvas pixels, through the
    // label painter.
    void dibujar(QPainter& p, const PosicionObjeto& r) const;

protected:
    // What the object shows on the canvas, and the colour of its family (none: no colour).
    virtual DibujoEtiqueta::Contenido contenido() const = 0;
    virtual std::optional<QRgb> colorFamilia() const { return std::nullopt; }
    bool raton(QMouseEvent* e);
    QWidget* w_;
    CreaEtiquetasCuadros* forma_;
    LienzoEtiqueta* lienzo_;
    QRectF r_;
};

// Fields, fixed texts and variables: a text box in its family's colour. The text is the label
// painter's; the box keeps the keys of an edited text and shows only the caret (and a selection)
// where the painter's text has them.
class ControlTexto : public QLineEdit, public ControlWidget {
    Q_OBJECT
public:
    ControlTexto(int tipo, CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo);
    QString texto() const override { return text(); }
    void ponerTexto(const QString& t) override;
    QFont fuente() const override { return fuente_; }
    void ponerFuente(const QFont& f) override;
    void atributosCambiados() override;
    int tipo() const { return tipo_; }
    // A field's value shown instead of its name while the designer shows a breeder's data; the
    // text (the field's name, what the format stores) is left as it is.
    std::optional<QString> muestra() const;

protected:
    DibujoEtiqueta::Contenido contenido() const override;
    std::optional<QRgb> colorFamilia() const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int tipo_;
    QFont fuente_;
};

// An image, stretched to its box.
class ControlImagen : public QWidget, public ControlWidget {
public:
    ControlImagen(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo, const QString& carpeta);
    QString texto() const override { return nombre_; }
    // Loads the picture of that name from the picture folder.
    void ponerTexto(const QString& nombre) override;
    QFont fuente() const override { return {}; }
    bool cargada() const { return !imagen_.isNull(); }

protected:
    DibujoEtiqueta::Contenido contenido() const override { return {{}, &imagen_, nullptr}; }
    void mousePressEvent(QMouseEvent* e) override { raton(e); }
    void mouseMoveEvent(QMouseEvent* e) override { raton(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { raton(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { raton(e); }

private:
    QString carpeta_, nombre_;
    QImage imagen_;
};

// A bar code, drawn by CodigoBarras on the colour of the family its content comes from.
class ControlBarras : public QWidget, public ControlWidget {
public:
    ControlBarras(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo);
    QString texto() const override { return contenido_; }
    void ponerTexto(const QString& t) override;
    QFont fuente() const override { return {}; }
    void atributosCambiados() override;
    const CodigoBarras& codigo() const { return codigo_; }

protected:
    DibujoEtiqueta::Contenido contenido() const override { return {{}, nullptr, &codigo_}; }
    std::optional<QRgb> colorFamilia() const override;
    void mousePressEvent(QMouseEvent* e) override { raton(e); }
    void mouseMoveEvent(QMouseEvent* e) override { raton(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { raton(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { raton(e); }

private:
    void actualizarMuestra();
    QString contenido_;
    CodigoBarras codigo_;
};
