#include "labels/ventanas/controlesdiseno.h"

#include "errorqvr.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/modelodiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "shell/accesibles.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace {

Qt::PenStyle Estilo(int estilo) {
    static const Qt::PenStyle estilos[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine};
    return estilos[std::clamp(estilo, 0, 4)];
}

} // namespace

// ---- The canvas ----

LienzoEtiqueta::LienzoEtiqueta(CreaEtiquetasCuadros* forma, QWidget* padre)
    : QWidget(padre), forma_(forma) {
    setObjectName(QStringLiteral("Picture2"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The form names it after the selected object ("Campo Nombre, 4 por 3 milímetros").
    PapelAccesible(this, QAccessible::Canvas);
    setAccessibleName(QStringLiteral("Etiqueta"));
}

double LienzoEtiqueta::pxPorMmReal() const {
    return logicalDpiX() / 25.4;
}

double LienzoEtiqueta::pxPorMm() const {
    return pxPorMmReal() * zoom_;
}

void LienzoEtiqueta::ponerZoom(double zoom) {
    zoom_ = std::clamp(zoom, ZoomMinimo, ZoomMaximo);
    ponerTamano(tamano_.width(), tamano_.height());
}

QRect LienzoEtiqueta::aPx(const QRectF& mm) const {
    const double k = pxPorMm();
    const int x = static_cast<int>(std::lround(mm.left() * k));
    const int y = static_cast<int>(std::lround(mm.top() * k));
    const int w = std::max(1, static_cast<int>(std::lround(mm.width() * k)));
    const int h = std::max(1, static_cast<int>(std::lround(mm.height() * k)));
    return QRect(x, y, w, h);
}

void LienzoEtiqueta::ponerTamano(double ancho, double alto) {
    tamano_ = QSizeF(std::max(0.0, ancho), std::max(0.0, alto));
    const double k = pxPorMm();
    resize(std::max(1, static_cast<int>(std::lround(tamano_.width() * k))),
           std::max(1, static_cast<int>(std::lround(tamano_.height() * k))));
    update();
}

void LienzoEtiqueta::ponerGuias(double margenIzda, double margenSup, bool visibles) {
    guiaX_ = margenIzda;
    guiaY_ = margenSup;
    guias_ = visibles;
    update();
}

void LienzoEtiqueta::ponerRejilla(bool visible) {
    rejilla_ = visible;
    update();
}

double LienzoEtiqueta::pasoRejilla() const {
    // The snap step, doubled until its points stand at least 3 pixels apart.
    double paso = 0.5;
    while (paso * pxPorMm() < 3)
        paso *= 2;
    return paso;
}

void LienzoEtiqueta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double k = pxPorMm();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (rejilla_) {
        const double paso = pasoRejilla();
        QList<QPointF> puntos;
        for (double y = paso; y < tamano_.height(); y += paso)
            for (double x = paso; x < tamano_.width(); x += paso)
                puntos << QPointF(std::round(x * k), std::round(y * k));
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawPoints(puntos.constData(), static_cast<int>(puntos.size()));
    }
    // The label's border, 0.3 mm inside its right and bottom edges.
    p.setPen(Qt::black);
    const double der = (tamano_.width() - 0.3) * k, abajo = (tamano_.height() - 0.3) * k;
    p.drawLine(QPointF(der, 0), QPointF(der, abajo));
    p.drawLine(QPointF(0, abajo), QPointF(der, abajo));
    if (guias_) {
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.drawLine(QPointF(guiaX_ * k, 0), QPointF(guiaX_ * k, height()));
        p.drawLine(QPointF(0, guiaY_ * k), QPointF(width(), guiaY_ * k));
    }
    if (!modelo_)
        return;
    for (const ClsObjEtiqueta& o : modelo_->Objetos) {
        if (o.TipoObjeto() != ObjLinea && o.TipoObjeto() != ObjCuadro)
            continue;
        if (const auto* t = dynamic_cast<const ControlTrazo*>(o.eObjeto); t && t->visible())
            t->dibujar(p, k);
    }
}

void LienzoEtiqueta::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        forma_->pulsarLienzo(aMm(e->position()));
}

void LienzoEtiqueta::mouseMoveEvent(QMouseEvent* e) {
    forma_->moverLienzo(aMm(e->position()), e->buttons() & Qt::LeftButton);
}

void LienzoEtiqueta::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        forma_->soltarLienzo();
}

// ---- Handles ----

PivoteDiseno::PivoteDiseno(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PivoteDiseno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = palette().color(QPalette::Highlight);
    if (opaco)
        p.fillRect(rect(), c);
    else {
        p.setPen(c);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- Lines and boxes ----

void ControlTrazo::ponerRectangulo(const QRectF& r) {
    r_ = r;
    lienzo_->update();
}

void ControlTrazo::ponerLinea(const QLineF& l) {
    l_ = l;
    lienzo_->update();
}

void ControlTrazo::ocultar() {
    visible_ = false;
    lienzo_->update();
}

void ControlTrazo::mostrar() {
    visible_ = true;
    lienzo_->update();
}

void ControlTrazo::atributosCambiados() {
    lienzo_->update();
}

void ControlTrazo::dibujar(QPainter& p, double k) const {
    // Pen widths are the surface's pixels.
    p.setPen(
        QPen(Qt::black, std::clamp(atributos.anchoPluma, 1, 10), Estilo(atributos.estiloPluma)));
    p.setBrush(Qt::NoBrush);
    if (tipo_ == ObjLinea) {
        p.drawLine(l_.p1() * k, l_.p2() * k);
        return;
    }
    const QRectF r(r_.topLeft() * k, r_.size() * k);
    const double lado = std::min(r.width(), r.height());
    const QRectF centrado(r.left() + (r.width() - lado) / 2, r.top() + (r.height() - lado) / 2,
                          lado, lado);
    switch (atributos.forma) {
    case FormaCuadrado:
        p.drawRect(centrado);
        break;
    case FormaElipse:
        p.drawEllipse(r);
        break;
    case FormaCirculo:
        p.drawEllipse(centrado);
        break;
    default:
        p.drawRect(r);
    }
}

// ---- Widget controls ----

void ControlWidget::ponerRectangulo(const QRectF& r) {
    r_ = r;
    w_->setGeometry(lienzo_->aPx(r));
}

bool ControlWidget::raton(QMouseEvent* e) {
    const QPointF enLienzo = lienzo_->aMm(w_->mapTo(lienzo_, e->position()));
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
            forma_->pulsarControl(this, enLienzo);
        return true; // a right press is swallowed
    case QEvent::MouseMove:
        if (e->buttons() & Qt::LeftButton)
            forma_->moverControl(enLienzo);
        return true;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton)
            forma_->soltarControl();
        return true;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton)
            forma_->dobleClicControl(this);
        return true;
    default:
        return false;
    }
}

ControlTexto::ControlTexto(int tipo, CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo)
    : QLineEdit(lienzo), ControlWidget(this, forma, lienzo), tipo_(tipo) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setMaxLength(Diseno::MaximoTexto(tipo));
    setCursor(Qt::ArrowCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(Diseno::ColorFamilia(tipo)));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    // Field boxes take no keys and show no caret.
    setReadOnly(tipo == ObjCampo);
    hide();
    connect(this, &QLineEdit::textEdited, this, [this] { forma_->textoEditado(this); });
}

void ControlTexto::ponerTexto(const QString& t) {
    setText(t);
    setCursorPosition(0);
}

void ControlTexto::ponerFuente(const QFont& f) {
    fuente_ = f;
    QFont v = f;
    v.setHintingPreference(QFont::PreferNoHinting);
    // Shown at the canvas's zoom; measured and stored at its true size.
    if (v.pointSizeF() > 0)
        v.setPointSizeF(v.pointSizeF() * lienzo_->zoom());
    setFont(v);
}

void ControlTexto::atributosCambiados() {
    static const Qt::Alignment alineaciones[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    setAlignment(alineaciones[std::clamp(atributos.alineacion, 0, 2)] | Qt::AlignVCenter);
}

std::optional<QString> ControlTexto::muestra() const {
    if (tipo_ != ObjCampo)
        return std::nullopt;
    return forma_->muestraCampo(text());
}

void ControlTexto::paintEvent(QPaintEvent* e) {
    const std::optional<QString> valor = muestra();
    if (!valor) {
        QLineEdit::paintEvent(e);
        return;
    }
    // The value in the field's box, font and alignment, cut where the box ends, as it falls on
    // the label; a multi-line field wraps it.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    p.setClipRect(rect());
    int banderas = alignment().toInt();
    if (atributos.multilinea)
        banderas = (banderas & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextWordWrap;
    p.drawText(rect(), banderas, *valor);
}

void ControlTexto::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    raton(e);
}

void ControlTexto::mouseMoveEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::mouseReleaseEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::mouseDoubleClickEvent(QMouseEvent* e) {
    raton(e);
}

void ControlTexto::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    forma_->controlConFoco(this);
}

void ControlTexto::keyPressEvent(QKeyEvent* e) {
    // The form's own keys (undo, redo, closing) pass on.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
        e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    // A text on the canvas is an object first: the arrows move it, Supr removes it and Ctrl+D
    // duplicates it (the form does those); only typing and the erasing key edit its text.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        e->ignore();
        return;
    default:
        break;
    }
    // Ctrl and Alt keys are the form's (Ctrl+C, Alt+F ...), never a letter of the text.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        e->ignore();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

ControlImagen::ControlImagen(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo,
                             const QString& carpeta)
    : QWidget(lienzo), ControlWidget(this, forma, lienzo), carpeta_(carpeta) {
    setCursor(Qt::ArrowCursor);
    hide();
}

void ControlImagen::ponerTexto(const QString& nombre) {
    nombre_ = nombre;
    imagen_ = QImage();
    ImagenLeida leida;
    leida.error = NumError::ArchivoNoEncontrado;
    if (DibujoEtiqueta::NombreImagenValido(nombre))
        // The canvas never needs more than a screen's worth of the picture.
        leida =
            CargarImagenEtiqueta(RutaImagenEtiqueta(carpeta_, nombre.trimmed()), QSize(2000, 2000));
    imagen_ = leida.imagen;
    if (!imagen_.isNull() && !r_.isValid())
        // A new image takes the picture's natural size.
        ponerRectangulo(QRectF(r_.topLeft(), leida.milimetros));
    if (imagen_.isNull()) {
        if (!r_.isValid())
            ponerRectangulo(QRectF(r_.topLeft(), QSizeF(20, 20)));
        forma_->imagenNoEncontrada(nombre, leida.error);
    }
    update();
}

void ControlImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!imagen_.isNull()) {
        p.drawImage(rect(), imagen_);
        return;
    }
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(rect().topLeft(), rect().bottomRight());
    p.drawLine(rect().bottomLeft(), rect().topRight());
}

ControlBarras::ControlBarras(CreaEtiquetasCuadros* forma, LienzoEtiqueta* lienzo)
    : QWidget(lienzo), ControlWidget(this, forma, lienzo) {
    setCursor(Qt::ArrowCursor);
    hide();
}

void ControlBarras::ponerTexto(const QString& t) {
    contenido_ = t;
    setToolTip(t);
    actualizarMuestra();
}

void ControlBarras::atributosCambiados() {
    codigo_.setStyle(atributos.formatoBarras);
    codigo_.setAlignment(atributos.alineacion);
    actualizarMuestra();
}

void ControlBarras::actualizarMuestra() {
    codigo_.setStyle(atributos.formatoBarras);
    // A fixed text shows itself; a field or a variable shows what its name encodes, or a sample
    // the format accepts, since its real value comes at print time.
    codigo_.setCaption(contenido_);
    if (atributos.origenBarras != OrigenTexto && !codigo_.valido())
        for (const char* muestra : {"12345670", "123456789012", "0123456", "1234567890128",
                                    "96385074", "A1234B", "SN34RD1A", "(01)09501101530003"}) {
            codigo_.setCaption(QString::fromLatin1(muestra));
            if (codigo_.valido())
                break;
        }
    if (!codigo_.valido())
        codigo_.setCaption(contenido_);
    update();
}

void ControlBarras::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int familia = atributos.origenBarras == OrigenTexto      ? ObjTexto
                        : atributos.origenBarras == OrigenVariable ? ObjVariable
                                                                   : ObjCampo;
    p.fillRect(rect(), QColor(Diseno::ColorFamilia(familia)));
    codigo_.dibujar(p, QRectF(rect()));
}
