/*
 * Holds a bar code's format number, caption text and alignment, and builds from them, on first
 * need, a cached Simbolo saying whether it can be drawn and why not. Setters that change the
 * format or the caption drop the cache; alignment does not, as it does not enter the symbol.
 * valido, motivo and dibujar all go through asegura, and codificaciones counts how many times a
 * symbol has been built.
 */
#include "codigobarras.h"

#include <QPainter>

#include <zint.h>

// A built symbol: valid unless the caption was empty, with the Spanish reason in that case.
struct CodigoBarras::Simbolo {
    bool valido = false;
    QString motivo;
};

CodigoBarras::CodigoBarras() = default;
CodigoBarras::~CodigoBarras() = default;
// Copies share the cached symbol until one of them changes its format or caption.
CodigoBarras::CodigoBarras(const CodigoBarras&) = default;
CodigoBarras& CodigoBarras::operator=(const CodigoBarras&) = default;

const QStringList& CodigoBarras::nombresFormatos() {
    // As many names as setStyle accepts numbers, 1 to 21.
    static const QStringList nombres{"2 of 5",
                                     "Interleaved 2 of 5",
                                     "3 of 9",
                                     "Codabar (Rationalized)",
                                     "3 of 9 (Extended)",
                                     "Code 128A",
                                     "Code 128B",
                                     "Code 128C",
                                     "UPC-A",
                                     "MSI (Plessey)",
                                     "Code 93",
                                     "Extended Code 93",
                                     "EAN-13",
                                     "EAN-8",
                                     "PostNet",
                                     "3 of 9 (extended)",
                                     "ANSI 3 of 9 (extended)",
                                     "Code 128 (auto-select)",
                                     "UCC/EAN-128",
                                     "UPC-E",
                                     "Royal Mail RM4SCC"};
    return nombres;
}

void CodigoBarras::setStyle(int formato) {
    // An out-of-range number becomes FormatoNuevo; setting the current number again keeps the
    // cache.
    if (formato < 1 || formato > 21)
        formato = FormatoNuevo;
    if (formato != estilo_) {
        estilo_ = formato;
        simbolo_.reset();
    }
}
int CodigoBarras::Style() const {
    return estilo_;
}

void CodigoBarras::setCaption(const QString& texto) {
    if (texto != texto_) {
        texto_ = texto;
        simbolo_.reset();
    }
}
QString CodigoBarras::Caption() const {
    return texto_;
}

void CodigoBarras::setAlignment(int alineacion) {
    // Anything outside 0..2 becomes 0.
    alineacion_ = (alineacion >= 0 && alineacion <= 2) ? alineacion : 0;
}
int CodigoBarras::Alignment() const {
    return alineacion_;
}

// Const because the symbol is a cache: simbolo_ and codificaciones_ change on the first read after
// a reset.
void CodigoBarras::asegura() const {
    if (simbolo_)
        return;
    auto s = std::make_shared<Simbolo>();
    s->valido = !texto_.isEmpty();
    s->motivo = s->valido ? QString() : QStringLiteral("Texto vacío");
    ++codificaciones_;
    simbolo_ = std::move(s);
}

bool CodigoBarras::valido() const {
    asegura();
    return simbolo_->valido;
}
QString CodigoBarras::motivo() const {
    asegura();
    return simbolo_->motivo;
}
int CodigoBarras::codificaciones() const {
    return codificaciones_;
}

void CodigoBarras::dibujar(QPainter& p, const QRectF& rect) const {
    asegura();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(rect.adjusted(0, 0, -rect.width() / 2, -rect.height() / 2));
    p.restore();
}

QRectF CodigoBarras::zona(const QRectF& rect) const {
    return rect;
}
