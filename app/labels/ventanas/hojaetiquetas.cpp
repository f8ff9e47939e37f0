/*
 * Draws a format's sheet scaled to fit the widget and lets the user pick the label where printing
 * starts. PresentaEtiquetas stores the format and the sheet size and gets the label rectangles
 * from GeometriaEtiquetas. escala and esquina map millimetres to pixels: paintEvent draws in mm
 * through them, and aHoja turns a click back into sheet coordinates. marcar keeps the chosen
 * column and row in marcada_, where 0, 0 means no mark and a start at 1, 1. Each change refreshes
 * the accessible name and repaints.
 */
#include "labels/ventanas/hojaetiquetas.h"

#include "labels/modelo/papeles.h"
#include "shell/accesibles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
const QColor VerdeClaro(0xC0, 0xFF, 0xC0); // &HC0FFC0
}

QList<GeometriaEtiquetas::EtiquetaHoja> HojaEtiquetas::Disposicion(const FormatoEtiqueta& f) {
    return GeometriaEtiquetas::DisposicionHoja(f);
}

HojaEtiquetas::HojaEtiquetas(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("PresentaEtiquetas"));
    setMinimumSize(180, 200);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QString::fromUtf8("Pulse la etiqueta por la que empieza la impresión"));
    PapelAccesible(this, QAccessible::Graphic);
    anunciarInicio();
}

// What a screen reader says of the picture: the label the run starts at.
void HojaEtiquetas::anunciarInicio() {
    setAccessibleName(QStringLiteral("Etiqueta de inicio: columna %1, fila %2")
                          .arg(columnaInicio())
                          .arg(filaInicio()));
}

void HojaEtiquetas::PresentaEtiquetas(const FormatoEtiqueta& f, QSizeF hoja) {
    formato_ = f;
    hoja_ = hoja;
    // An invalid or empty size falls back to the printer's current paper, and then to A4 in mm.
    if (!hoja_.isValid() || hoja_.isEmpty()) {
        // A paper number the tables do not know (a driver's own): the printer's current paper,
        // A4 only when the printer tells none.
        hoja_ = Papeles::TamanoMm(Papeles::PapelActual(QString()));
        if (!hoja_.isValid() || hoja_.isEmpty())
            hoja_ = QSizeF(210, 297);
        // Only the fallback size is turned for orientation A; a valid size passed in is used as
        // given.
        if (f.Orientacion.trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            hoja_.transpose();
    }
    etiquetas_ = Disposicion(f);
    // A new format clears the mark, so the start is 1, 1 again.
    marcada_ = {0, 0};
    anunciarInicio();
    update();
}

void HojaEtiquetas::marcar(int columna, int fila) {
    marcada_ = {columna, fila};
    anunciarInicio();
    update();
}

double HojaEtiquetas::escala() const {
    // The sheet plus one millimetre each way fits the frame.
    return std::min((width() - 4) / (hoja_.width() + 1), (height() - 4) / (hoja_.height() + 1));
}

QPointF HojaEtiquetas::esquina() const {
    const double s = escala();
    // Centres the scaled sheet by splitting the spare width and height evenly on both sides.
    return {(width() - hoja_.width() * s) / 2, (height() - hoja_.height() * s) / 2};
}

QPointF HojaEtiquetas::aPantalla(QPointF mm) const {
    return esquina() + mm * escala();
}

QPointF HojaEtiquetas::aHoja(QPointF px) const {
    const double s = escala();
    // With a scale of zero or less, the point maps to the origin instead of being divided by that
    // scale.
    return s > 0 ? (px - esquina()) / s : QPointF();
}

void HojaEtiquetas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double s = escala();
    // A widget 4 px or less across gives a scale of zero or less, and only the background is
    // drawn.
    if (!(s > 0))
        return;
    p.translate(esquina());
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen width of 0 is a cosmetic one-pixel line, whatever the painter's mm scale.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(QPointF(0, 0), hoja_));
    if (hasFocus()) {
        p.save();
        // The focus outline is 2 px wide on screen because the width is divided by the scale; it
        // lies 1 mm outside the sheet.
        p.setPen(QPen(palette().highlight().color(), 2 / s, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(-1, -1), hoja_ + QSizeF(2, 2)));
        p.restore();
    }
    if (etiquetas_.isEmpty())
        return;
    QFont fuente = font();
    // The number's size follows the label height, capped at 12 before taking 60 %, and never goes
    // below 1. Example: a 37 mm label gives 12 * 0.6 = 7.2, truncated to 7; a 1 mm label gives
    // 0.6, truncated to 0, then raised to 1.
    fuente.setPixelSize(std::max(1, static_cast<int>(std::min(formato_.AltoEtiqueta, 12.0) * 0.6)));
    p.setFont(fuente);
    for (const auto& e : etiquetas_) {
        const bool marcada = e.columna == marcada_.first && e.fila == marcada_.second;
        p.setBrush(marcada ? VerdeClaro : QColor(Qt::white));
        p.drawRect(e.rect);
        if (e.numero > 0)
            p.drawText(e.rect, Qt::AlignCenter, QString::number(e.numero));
    }
    if (formato_.Papel == Etiquetas::PapelPersonalizado) {
        // A continuous form's feed holes.
        p.setBrush(Qt::NoBrush);
        // Holes go every 13 mm, starting 6 mm down, with their centres 4 mm in from each side edge
        // and a radius of 2 mm.
        for (double y = 6; y <= hoja_.height(); y += 13) {
            p.drawEllipse(QPointF(4, y), 2, 2);
            p.drawEllipse(QPointF(hoja_.width() - 4, y), 2, 2);
        }
    }
}

void HojaEtiquetas::keyPressEvent(QKeyEvent* e) {
    // The arrows keep the start within the grid that GeometriaEtiquetas gives for this format.
    const int columnas = GeometriaEtiquetas::Columnas(formato_);
    const int filas = GeometriaEtiquetas::Filas(formato_);
    int c = columnaInicio(), f = filaInicio();
    switch (e->key()) {
    case Qt::Key_Left:
        c = std::max(1, c - 1);
        break;
    case Qt::Key_Right:
        c = std::min(columnas, c + 1);
        break;
    case Qt::Key_Up:
        f = std::max(1, f - 1);
        break;
    case Qt::Key_Down:
        f = std::min(filas, f + 1);
        break;
    case Qt::Key_Home:
        // Home clears the mark and reports label 1, 1, even when no labels are drawn.
        marcar(0, 0);
        emit etiquetaElegida(1, 1);
        return;
    default:
        return QWidget::keyPressEvent(e);
    }
    // With no labels drawn, an arrow changes nothing but is still taken, so it does not reach
    // QWidget.
    if (etiquetas_.isEmpty())
        return;
    marcar(c, f);
    emit etiquetaElegida(c, f);
}

void HojaEtiquetas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const auto [columna, fila] =
        GeometriaEtiquetas::EtiquetaEnPunto(etiquetas_, aHoja(e->position()));
    marcar(columna, fila);
    emit etiquetaElegida(columnaInicio(), filaInicio());
}
