/*
 * Keeps a canvas object's geometry and its handles in step through two interfaces: ControlLienzo
 * holds the object's rectangle or line, and FormularioDiseno holds the eight handles, the two
 * read-outs and the text measuring. A line is stored as two end points; every other kind is stored
 * as a rectangle. Each change of position or size is written back to the control. MueveObjeto and
 * Redimensiona then call PonPivotes, which places the handles, refreshes the read-outs and shows
 * the handles. Every method returns early or yields 0 while a control or form it needs is unset.
 */
#include "labels/modelo/clsobjetiqueta.h"

#include <QLocale>
#include <cmath>

namespace Diseno {

double Round(double mm) {
    if (!std::isfinite(mm))
        return 0;
    // The value is first rounded to tenths. Division then splits it into a floored whole part and
    // a fraction from 0 to 9, and a negative remainder is shifted into range. For -1.24: tenths
    // -12, whole -1 and fraction -2 become -2 and 8, and 8 > 5 gives -1.
    const long long decimas = std::llround(mm * 10);
    long long entero = decimas / 10;
    long long fraccion = decimas % 10;
    if (fraccion < 0) {
        fraccion += 10;
        --entero;
    }
    if (fraccion > 5)
        return static_cast<double>(entero + 1);
    if (fraccion > 0)
        return entero + 0.5;
    return static_cast<double>(entero);
}

std::array<QPointF, 8> EsquinasPivotes(const QRectF& r, QSizeF t) {
    const double w = t.width(), h = t.height();
    const double L = r.left(), T = r.top(), W = r.width(), H = r.height();
    // The handles are in the order top-left, top-middle, top-right, middle-left, middle-right,
    // bottom-left, bottom-middle, bottom-right. For the rectangle (10,10,20,10) with 2×2 handles,
    // P(0) is at (8,8) and P(4) is at (30,14).
    return {QPointF(L - w, T - h),
            QPointF(L + W / 2 - w / 2, T - h),
            QPointF(L + W, T - h),
            QPointF(L - w, T + H / 2 - h / 2),
            QPointF(L + W, T + H / 2 - h / 2),
            QPointF(L - w, T + H),
            QPointF(L + W / 2 - w / 2, T + H),
            QPointF(L + W, T + H)};
}

std::array<QPointF, 2> EsquinasPivotesLinea(const QLineF& l, QSizeF t) {
    const QPointF medio(t.width() / 2, t.height() / 2);
    return {l.p1() - medio, l.p2() - medio};
}

QString Lectura(double valor) {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // This gives one decimal and no grouping, in the user's decimal sign: 1234.56 becomes "1234.6"
    // or "1234,6".
    return l.toString(valor, 'f', 1);
}

} // namespace Diseno

void ClsObjEtiqueta::setTipoObjeto(int tipo) {
    tipo_ = tipo;
    // Only deletion does more than store the kind. Pending events run and focus returns to the
    // canvas before the control and its handles are hidden.
    if (tipo != ObjBorrado)
        return;
    if (eForm) {
        eForm->dejarPasarEventos();
        eForm->focoAlLienzo();
    }
    if (eObjeto)
        eObjeto->ocultar();
    setPivotesVisibles(false);
}

bool ClsObjEtiqueta::pivotesOpacos() const {
    return tipo_ == ObjLinea || tipo_ == ObjCuadro || tipo_ == ObjImagen ||
           tipo_ == ObjCodigoBarras || (tipo_ == ObjCampo && Multilinea);
}

void ClsObjEtiqueta::setPivotesVisibles(bool visibles) {
    if (eObjeto && eForm) {
        if (tipo_ == ObjLinea) {
            // A line uses only handles 3 and 4, on its end points, so the other six stay hidden
            // even when the handles are shown.
            for (int i : {0, 1, 2, 5, 6, 7})
                eForm->verPivote(i, false);
            eForm->verPivote(3, visibles);
            eForm->verPivote(4, visibles);
        } else {
            for (int i = 0; i < 8; ++i)
                eForm->verPivote(i, visibles);
            if (visibles)
                eForm->pivotesAlFrente();
        }
    }
    // The flag is stored even when there is no control or form. Hiding the handles also empties
    // both read-outs.
    pivotesVisibles_ = visibles;
    if ((!visibles || !eObjeto) && eForm) {
        eForm->ponerDimension(QString());
        eForm->ponerPosControl(QString());
    }
}

double ClsObjEtiqueta::x() const {
    if (!eObjeto)
        return 0;
    return esLinea() ? eObjeto->linea().x1() : eObjeto->rectangulo().left();
}

double ClsObjEtiqueta::y() const {
    if (!eObjeto)
        return 0;
    return esLinea() ? eObjeto->linea().y1() : eObjeto->rectangulo().top();
}

void ClsObjEtiqueta::setX(double v) {
    if (!eObjeto)
        return;
    if (esLinea()) {
        QLineF l = eObjeto->linea();
        // Only the first end point moves, so this reshapes the line rather than shifting it.
        l.setP1(QPointF(v, l.y1()));
        eObjeto->ponerLinea(l);
    } else {
        QRectF r = eObjeto->rectangulo();
        // moveLeft keeps the width, so the whole rectangle shifts.
        r.moveLeft(v);
        eObjeto->ponerRectangulo(r);
    }
}

void ClsObjEtiqueta::setY(double v) {
    if (!eObjeto)
        return;
    if (esLinea()) {
        QLineF l = eObjeto->linea();
        l.setP1(QPointF(l.x1(), v));
        eObjeto->ponerLinea(l);
    } else {
        QRectF r = eObjeto->rectangulo();
        r.moveTop(v);
        eObjeto->ponerRectangulo(r);
    }
}

double ClsObjEtiqueta::oAncho() const {
    if (!eObjeto)
        return 0;
    // For a line this is the second end point's x, snapped to the half millimetre, not a length. A
    // rectangle's width is not snapped.
    return esLinea() ? Diseno::Round(eObjeto->linea().x2()) : eObjeto->rectangulo().width();
}

double ClsObjEtiqueta::oAlto() const {
    if (!eObjeto)
        return 0;
    return esLinea() ? Diseno::Round(eObjeto->linea().y2()) : eObjeto->rectangulo().height();
}

void ClsObjEtiqueta::setOAncho(double v) {
    if (!eObjeto)
        return;
    if (esLinea()) {
        QLineF l = eObjeto->linea();
        l.setP2(QPointF(v, l.y2()));
        eObjeto->ponerLinea(l);
    } else {
        QRectF r = eObjeto->rectangulo();
        // setWidth keeps the left edge fixed.
        r.setWidth(v);
        eObjeto->ponerRectangulo(r);
    }
}

void ClsObjEtiqueta::setOAlto(double v) {
    if (!eObjeto)
        return;
    if (esLinea()) {
        QLineF l = eObjeto->linea();
        l.setP2(QPointF(l.x2(), v));
        eObjeto->ponerLinea(l);
    } else {
        QRectF r = eObjeto->rectangulo();
        r.setHeight(v);
        eObjeto->ponerRectangulo(r);
    }
}

void ClsObjEtiqueta::lecturas() {
    if (!eForm || !eObjeto)
        return;
    if (esLinea()) {
        const QLineF l = eObjeto->linea();
        eForm->ponerDimension(Diseno::Lectura(l.x2()) + QStringLiteral(" - ") +
                              Diseno::Lectura(l.y2()));
        eForm->ponerPosControl(Diseno::Lectura(l.x1()) + QStringLiteral(" - ") +
                               Diseno::Lectura(l.y1()));
    } else {
        const QRectF r = eObjeto->rectangulo();
        eForm->ponerDimension(Diseno::Lectura(r.width()) + QStringLiteral(" - ") +
                              Diseno::Lectura(r.height()));
        eForm->ponerPosControl(Diseno::Lectura(r.left()) + QStringLiteral(" - ") +
                               Diseno::Lectura(r.top()));
    }
}

void ClsObjEtiqueta::PonPivotes() {
    if (!eForm || !eObjeto)
        return;
    const QSizeF t = eForm->tamanoPivote();
    if (esLinea()) {
        const auto e = Diseno::EsquinasPivotesLinea(eObjeto->linea(), t);
        // Both line handles are always opaque, whatever pivotesOpacos says.
        eForm->colocarPivote(3, e[0], true);
        eForm->colocarPivote(4, e[1], true);
    } else {
        const bool opaco = pivotesOpacos();
        const auto e = Diseno::EsquinasPivotes(eObjeto->rectangulo(), t);
        for (int i = 0; i < 8; ++i)
            eForm->colocarPivote(i, e[i], opaco);
    }
    lecturas();
    // The handles are placed before they are shown, so they appear at the new spot.
    setPivotesVisibles(true);
}

void ClsObjEtiqueta::MueveObjeto(double x0, double y0, double x, double y) {
    if (!eObjeto)
        return;
    // Only the pointer's travel counts: going from (10,10) to (12,9) moves the object by (2,-1).
    const double dx = x - x0, dy = y - y0;
    if (esLinea())
        eObjeto->ponerLinea(eObjeto->linea().translated(dx, dy));
    else
        eObjeto->ponerRectangulo(eObjeto->rectangulo().translated(dx, dy));
    lecturas();
    PonPivotes();
}

void ClsObjEtiqueta::Redimensiona() {
    if (!eObjeto || !eForm || !esTexto())
        return;
    // A multi-line field keeps the size it was given; only its handles are repositioned.
    if (tipo_ == ObjCampo && Multilinea) {
        PonPivotes();
        return;
    }
    const QFont f = eObjeto->fuente();
    const double anchoW = eForm->medirTexto(f, QStringLiteral("W")).width();
    QString muestra;
    switch (tipo_) {
    case ObjTexto:
        muestra = eObjeto->texto();
        break;
    case ObjVariable:
        muestra = QString(10, QLatin1Char('H'));
        break;
    default:
        // A field is measured as CaracteresCampo letters "H", and a negative count gives an empty
        // sample.
        muestra = QString(std::max<int>(0, CaracteresCampo), QLatin1Char('H'));
    }
    const QSizeF m = eForm->medirTexto(f, muestra);
    // A variable is as tall as its own text; the others as tall as what was measured.
    const double alto =
        tipo_ == ObjVariable ? eForm->medirTexto(f, eObjeto->texto()).height() : m.height();
    QRectF r = eObjeto->rectangulo();
    // The width gets one "W" of slack beyond the sample. setSize keeps the top-left corner in
    // place.
    r.setSize(QSizeF(m.width() + anchoW, alto));
    eObjeto->ponerRectangulo(r);
    PonPivotes();
}
