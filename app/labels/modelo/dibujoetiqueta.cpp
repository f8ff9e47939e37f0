/*
 * Turns a label format's objects into ready drawing steps and paints labels with a QPainter. The
 * constructor prepares each kept object once (font and metrics, pen, a picture read at a capped
 * resolution, a bar-code symbol) and numbers the variable objects in their order. dibujar then
 * fills each object's content from one DatosEtiqueta record and paints it in hundredths of a
 * millimetre under a 1/100 scale, so callers give origins in mm. TiradaEtiquetas walks the sheet
 * positions of a print run, fetches one record per group of copies, applies numberings and draws
 * each label or a free text. PintorEnMilimetros sets a painter so that one unit is a millimetre on
 * its device.
 */
#include "labels/modelo/dibujoetiqueta.h"

#include "labels/modelo/codigobarras.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/sinquejas.h"
#include "shell/comunes.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Texts, pens and shapes are drawn in hundredths of a millimetre: a font's size is kept whole in
// the painter's units, and at this unit the rounding is far below what any printer shows.
constexpr double Centesimas = 100.0;
// A pen width of 1 is a tenth of a millimetre; stored widths run from 1 to 10.
constexpr double AnchoPlumaMm = 0.1;
// Pictures are kept at no more than this resolution for the size they are drawn at.
constexpr double PuntosPorMmImagen = 600 / 25.4;

// Only trailing whitespace goes; leading blanks stay, so "  AB  " becomes "  AB", and an all-blank
// string becomes "".
QString SinBlancosFinales(const QString& s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// The text-block routine's surface on a painter: positions in mm, drawing in hundredths.
class SuperficiePintor : public SuperficieSalida {
public:
    // The font is set on the painter once here, so every imprimir draws with it; x starts at the
    // left margin in mm and y at 0 until BloqueTexto places it.
    SuperficiePintor(QPainter& p, const QFont& f, double izquierda)
        : p_(p), fm_(f), izquierda_(izquierda), x_(izquierda) {
        p_.setFont(f);
    }
    // Metrics of a font sized in hundredths are divided by 100, so BloqueTexto reasons in mm while
    // the painter, already scaled by 1/100, draws in hundredths.
    double anchoTexto(const QString& t) override { return fm_.horizontalAdvance(t) / Centesimas; }
    double altoTexto(const QString&) override { return fm_.height() / Centesimas; }
    double actualX() const override { return x_; }
    double actualY() const override { return y_; }
    void ponerX(double x) override { x_ = x; }
    void ponerY(double y) override { y_ = y; }
    void imprimir(const QString& t) override {
        // drawText takes the baseline, so the ascent is added to put the line's top at y;
        // advancing x afterwards lets several pieces of one line follow each other.
        p_.drawText(QPointF(x_ * Centesimas, y_ * Centesimas + fm_.ascent()), t);
        x_ += anchoTexto(t);
    }
    void nuevaLinea() override {
        // A new line goes back to the left margin given at construction, not to 0.
        y_ += fm_.height() / Centesimas;
        x_ = izquierda_;
    }

private:
    QPainter& p_;
    QFontMetricsF fm_;
    double izquierda_, x_, y_ = 0;
};

// The text-block routine's surface that only measures: which lines a text makes and where.
class SuperficieMedida : public SuperficieSalida {
public:
    explicit SuperficieMedida(const QFont& f) : fm_(f) {}
    double anchoTexto(const QString& t) override { return fm_.horizontalAdvance(t) / Centesimas; }
    double altoTexto(const QString&) override { return fm_.height() / Centesimas; }
    double actualX() const override { return x_; }
    double actualY() const override { return y_; }
    void ponerX(double x) override { x_ = x; }
    void ponerY(double y) override { y_ = y; }
    void imprimir(const QString&) override {
        // Pieces printed on the same line record its y once, so lineas() counts lines that
        // received text, not pieces, and a line where nothing is printed is not counted.
        if (lineas_.isEmpty() || lineas_.last() != y_)
            lineas_ << y_;
    }
    void nuevaLinea() override { y_ += fm_.height() / Centesimas; }
    int lineas() const { return static_cast<int>(lineas_.size()); }

private:
    QFontMetricsF fm_;
    double x_ = 0, y_ = 0;
    QList<double> lineas_;
};

// The size in pixels a picture is read at for a length in mm: within what an image can have,
// whatever a stored size holds.
int PuntosImagen(double mm) {
    // For example 25.4 mm gives ceil(25.4 × 600 / 25.4) = 600 pixels; a negative size is taken by
    // its absolute value, NaN or infinity gives 1, and the result stays within
    // 1..LadoMaximoImagen.
    const double v = std::ceil(std::fabs(mm) * PuntosPorMmImagen);
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 1.0, double(LadoMaximoImagen))) : 1;
}

} // namespace

// One object's drawing state, made once by the constructor and reused for every label;
// QFontMetricsF has no default constructor, so the metrics are held by pointer and only made for
// texts.
struct DibujoEtiqueta::Preparado {
    PosicionObjeto o;
    // Texts
    QFont fuente;
    std::unique_ptr<QFontMetricsF> metricas;
    QString textoFijo;
    // In hundredths of a millimetre, measured with the prepared font; dibujar hands it on so a
    // fixed text is never measured per label.
    double anchoFijo = 0;
    // Lines and boxes
    QPen pluma;
    // Pictures
    QImage imagen;
    // Bar codes
    std::unique_ptr<CodigoBarras> barras;
    int indiceVariable = -1; // which typed value a variable or variable bar code takes
    bool plantilla = false;  // a fixed-text bar code with fields in braces
};

namespace {
const QRegularExpression& CampoEntreLlaves() {
    // A brace pair holding at least one character and no inner braces: "{{a}}" matches only "{a}",
    // and "{}" never matches and stays as plain text.
    static const QRegularExpression r(QStringLiteral("\\{([^{}]+)\\}"));
    return r;
}
} // namespace

// Names are trimmed and kept once, compared without case, in the order they first appear: "{Ref}
// {ref } {Lote}" gives Ref, Lote.
QStringList DibujoEtiqueta::CamposPlantilla(const QString& texto) {
    QStringList r;
    for (const QRegularExpressionMatch& m : CampoEntreLlaves().globalMatch(texto))
        if (!r.contains(m.captured(1).trimmed(), Qt::CaseInsensitive))
            r << m.captured(1).trimmed();
    return r;
}

QString DibujoEtiqueta::RellenarPlantilla(const QString& texto,
                                          const std::function<QString(const QString&)>& campo) {
    // Without a field function the text comes back unchanged, braces included.
    if (!campo)
        return texto;
    QString r;
    qsizetype desde = 0;
    for (const QRegularExpressionMatch& m : CampoEntreLlaves().globalMatch(texto)) {
        // Text between matches is copied as it is and each match becomes the trimmed value of its
        // trimmed name: "L-{ lote }" with lote = " 42 " gives "L-42".
        r += texto.mid(desde, m.capturedStart() - desde) + campo(m.captured(1).trimmed()).trimmed();
        desde = m.capturedEnd();
    }
    return r + texto.mid(desde);
}

QFont DibujoEtiqueta::FuenteCentesimas(const QString& nombre, double puntos, bool negrita,
                                       bool cursiva, bool subrayada) {
    QFont f(nombre.trimmed().isEmpty() ? QStringLiteral("Arial") : nombre.trimmed());
    // The negated comparison also catches NaN, so any unusable size becomes 8 pt before the 1..400
    // pt clamp.
    if (!(puntos > 0) || !std::isfinite(puntos))
        puntos = 8;
    puntos = std::clamp(puntos, 1.0, 400.0);
    // The pixel size is the point size in hundredths of a millimetre: 10 pt gives 10 × 25.4 / 72 ×
    // 100 = 352.8, kept as 353.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(puntos * 25.4 / 72 * Centesimas))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayada);
    // Outline metrics: the same widths on the screen, the printer and a PDF file.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Greedy breaking in the units of medir: each pass cuts at least one character, so the loop ends,
// and a remainder of only whitespace is dropped rather than made a line.
QStringList DibujoEtiqueta::PartirLineas(const QString& texto, double ancho,
                                         const std::function<double(const QString&)>& medir) {
    QStringList lineas;
    QString resto = texto;
    while (!resto.trimmed().isEmpty()) {
        if (medir(resto) <= ancho) {
            lineas << resto;
            break;
        }
        int blanco = -1;
        int corte = static_cast<int>(resto.size());
        for (int i = 0; i < resto.size(); ++i) {
            if (resto[i] == QLatin1Char(' '))
                blanco = i;
            // With "ab cd" where "ab c" is too wide, the blank was seen at 2, so the line is "ab "
            // and "cd" goes on; the kept blank is removed later by SinBlancosFinales when drawn.
            if (medir(resto.left(i + 1)) > ancho) {
                // Cut after the last blank (it stays at the end of the line), or after the
                // character that made the line too wide when it has none.
                corte = blanco >= 0 ? blanco + 1 : i + 1;
                break;
            }
        }
        lineas << resto.left(corte);
        resto = resto.mid(corte);
    }
    return lineas;
}

bool DibujoEtiqueta::NombreImagenValido(const QString& nombre) {
    // The leading :: calls the global function of the same name instead of this member.
    return ::NombreImagenValido(nombre);
}

DibujoEtiqueta::DibujoEtiqueta(const FormatoEtiqueta& formato, const QList<PosicionObjeto>& objetos,
                               const QString& carpetaImagenes)
    : formato_(formato) {
    int variables = 0;
    for (const PosicionObjeto& o : objetos) {
        // Types outside the range ObjCampo..ObjCodigoBarras are skipped; kept objects keep their
        // order, which is also the drawing order.
        if (o.tipo < ObjCampo || o.tipo > ObjCodigoBarras)
            continue;
        auto pr = std::make_unique<Preparado>();
        pr->o = o;
        // Strike-out is only shown in the designer, so printing always prepares without it.
        prepararTrazo(*pr, false);
        switch (o.tipo) {
        case ObjCampo:
        case ObjTexto:
        case ObjVariable:
            if (o.tipo == ObjTexto) {
                pr->textoFijo = SinBlancosFinales(o.nombre);
                pr->anchoFijo = pr->metricas->horizontalAdvance(pr->textoFijo);
            }
            if (o.tipo == ObjVariable)
                pr->indiceVariable = variables++;
            break;
        case ObjImagen:
            if (NombreImagenValido(o.nombre)) {
                const QString ruta = RutaImagenEtiqueta(carpetaImagenes, o.nombre.trimmed());
                // A huge picture is read already reduced to what the label can show. A missing
                // file prints nothing and says nothing; one that is there but cannot be read is
                // named in a warning (and the image library's own English complaint is kept off
                // the terminal).
                ImagenLeida leida;
                {
                    // The inner block limits the silencing to the reading itself.
                    const SinQuejasEnConsola callar;
                    leida = CargarImagenEtiqueta(
                        ruta, QSize(PuntosImagen(o.ancho), PuntosImagen(o.alto)));
                }
                pr->imagen = leida.imagen;
                // Codes 0 and 53 add no warning; any other adds one line naming the picture, the
                // format and the reason.
                if (leida.error != 0 && leida.error != 53)
                    avisosImagenes_
                        << QString::fromUtf8("La imagen «%1» del formato «%2» no se imprime: %3")
                               .arg(o.nombre.trimmed(), formato_.Codigo,
                                    TextoErrorImagen(leida.error));
            }
            break;
        case ObjCodigoBarras:
            pr->barras = std::make_unique<CodigoBarras>();
            pr->barras->setStyle(o.formatoBarras);
            pr->barras->setAlignment(o.alineacion);
            pr->barras->setNivel(o.nivelBarras);
            pr->barras->setTextoDebajo(o.textoBarras);
            // Only a text source gets its caption here; a template keeps its raw braces until each
            // label fills them, and field or variable sources get theirs per record.
            if (o.origenBarras == OrigenTexto)
                pr->barras->setCaption(o.nombre);
            pr->plantilla = o.origenBarras == OrigenTexto && !CamposPlantilla(o.nombre).isEmpty();
            if (o.origenBarras == OrigenVariable)
                pr->indiceVariable = variables++;
            break;
        default:
            break;
        }
        objetos_.push_back(std::move(pr));
    }
}

DibujoEtiqueta::~DibujoEtiqueta() = default;

// In the constructor's index order, so the name at position i is the object whose value goes in
// DatosEtiqueta::variables[i].
QStringList DibujoEtiqueta::nombresVariables() const {
    QStringList r;
    for (const auto& pr : objetos_)
        if (pr->indiceVariable >= 0)
            r << pr->o.nombre;
    return r;
}

int DibujoEtiqueta::codificaciones() const {
    int n = 0;
    for (const auto& pr : objetos_)
        if (pr->barras)
            n += pr->barras->codificaciones();
    return n;
}

// Sets each bar code's caption exactly as dibujar will for this record (field, then template, then
// variable) and lists those that cannot be encoded; the last field is true only when the format is
// neither 18 nor two-dimensional and the same content encodes in format 18.
QList<DibujoEtiqueta::CodigoNoValido>
DibujoEtiqueta::comprobarCodigos(const DatosEtiqueta& datos) const {
    QList<CodigoNoValido> r;
    for (const auto& pr : objetos_) {
        if (!pr->barras)
            continue;
        const PosicionObjeto& o = pr->o;
        QString contenido = o.nombre;
        if (o.origenBarras == OrigenCampo)
            contenido = datos.campo ? datos.campo(o.nombre).trimmed() : QString();
        else if (pr->plantilla)
            contenido = RellenarPlantilla(o.nombre, datos.campo);
        else if (o.origenBarras == OrigenVariable)
            contenido = pr->indiceVariable >= 0 && pr->indiceVariable < datos.variables.size()
                            ? datos.variables.at(pr->indiceVariable)
                            : QString();
        // The object's own symbol: a content that repeats from one record to the next (a fixed
        // text, a variable) is encoded once for the whole check and the print after it.
        CodigoBarras& c = *pr->barras;
        c.setCaption(contenido);
        if (c.valido())
            continue;
        CodigoBarras automatico;
        automatico.setStyle(18);
        automatico.setCaption(contenido);
        r << CodigoNoValido{CodigoBarras::nombreFormato(c.Style()),
                            o.nombre.trimmed(),
                            o.origenBarras,
                            contenido,
                            c.motivo(),
                            c.Style() != 18 && !CodigoBarras::dosDimensiones(c.Style()) &&
                                automatico.valido()};
    }
    return r;
}

Qt::PenStyle DibujoEtiqueta::EstiloPluma(int estilo) {
    // Stored values 1 to 4 pick dashed styles; 0 and any other number draw a solid line.
    switch (estilo) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

void DibujoEtiqueta::prepararTrazo(Preparado& pr, bool enDisenador) {
    const PosicionObjeto& o = pr.o;
    if (o.esTexto()) {
        pr.fuente = FuenteCentesimas(o.fuente, o.tamano, o.negrita, o.cursiva, o.subrayada);
        if (enDisenador && o.tachada)
            pr.fuente.setStrikeOut(true);
        pr.metricas = std::make_unique<QFontMetricsF>(pr.fuente);
    } else if (o.tipo == ObjLinea || o.tipo == ObjCuadro)
        pr.pluma = QPen(Qt::black, std::clamp(o.anchoPluma, 1, 10) * AnchoPlumaMm * Centesimas,
                        EstiloPluma(o.estiloPluma));
}

// Everything is in hundredths: the caller must already have moved the painter to the label's
// corner and scaled it by 1/100. anchoTexto is a known width in hundredths, or -1 to measure when
// needed.
void DibujoEtiqueta::dibujarPreparado(QPainter& p, const Preparado& pr, const Contenido& c,
                                      double anchoTexto, bool enDisenador) {
    const PosicionObjeto& o = pr.o;
    const double x = o.x * Centesimas, y = o.y * Centesimas;
    const double w = o.ancho * Centesimas, h = o.alto * Centesimas;
    double base = x;
    // Alignment 1 anchors on the right edge and 2 on the centre; 0 and any other value anchor on
    // the left edge.
    if (o.alineacion == 1)
        base = x + w;
    else if (o.alineacion == 2)
        base = x + w / 2;
    // Only right and centred texts need their width: measuring is as dear as drawing.
    auto texto = [&](const QString& t, double yLinea, double ancho = -1) {
        double xt = base;
        if (o.alineacion == 1 || o.alineacion == 2) {
            if (ancho < 0)
                ancho = pr.metricas->horizontalAdvance(t);
            // Centred in a box 4000 wide at x = 1000, the anchor is 3000 and a text 1200 wide
            // starts at 2400.
            xt = o.alineacion == 1 ? base - ancho : base - ancho / 2;
        }
        p.drawText(QPointF(xt, yLinea + pr.metricas->ascent()), t);
    };
    switch (o.tipo) {
    case ObjTexto:
    case ObjVariable:
    case ObjCampo:
        p.setFont(pr.fuente);
        p.setPen(Qt::black);
        if (o.tipo == ObjCampo && o.multilinea) {
            const QStringList lineas = PartirLineas(
                c.texto, w, [&](const QString& s) { return pr.metricas->horizontalAdvance(s); });
            // Only the lines that fit whole in the field's height: a line cut through by the
            // next object or the label's edge reads as another word. The first one always
            // prints, as a single-line field does.
            const double alto = pr.metricas->height();
            double yl = y;
            for (const QString& l : lineas) {
                if (yl > y && yl + alto > y + h + 1)
                    break;
                texto(SinBlancosFinales(l), yl);
                yl += alto;
            }
        } else
            texto(SinBlancosFinales(c.texto), y, anchoTexto);
        break;
    case ObjLinea:
        p.setPen(pr.pluma);
        p.drawLine(QPointF(x, y), QPointF(w, h));
        break;
    case ObjCuadro: {
        p.setPen(pr.pluma);
        p.setBrush(Qt::NoBrush);
        // Square and circle use the shorter side centred in the box: a 3000 × 1000 box gives a
        // 1000 square starting 1000 in from the left; an unknown shape draws the full rectangle.
        const double lado = std::min(w, h);
        switch (o.forma) {
        case FormaCuadrado:
            p.drawRect(QRectF(x + (w - lado) / 2, y + (h - lado) / 2, lado, lado));
            break;
        case FormaElipse:
            p.drawEllipse(QRectF(x, y, w, h));
            break;
        case FormaCirculo:
            p.drawEllipse(QRectF(x + (w - lado) / 2, y + (h - lado) / 2, lado, lado));
            break;
        default:
            p.drawRect(QRectF(x, y, w, h));
        }
        break;
    }
    case ObjImagen:
        // With no picture or a null one, printing draws nothing at all.
        if (c.imagen && !c.imagen->isNull())
            p.drawImage(QRectF(x, y, w, h), *c.imagen);
        else if (enDisenador) {
            // Where the picture would go, so that it can still be taken and moved.
            p.setPen(QPen(Qt::gray, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(x, y, w, h));
            p.drawLine(QPointF(x, y), QPointF(x + w, y + h));
            p.drawLine(QPointF(x, y + h), QPointF(x + w, y));
        }
        break;
    case ObjCodigoBarras:
        // The symbol gets the object's rectangle in hundredths; CodigoBarras draws in the
        // painter's current units whatever the transform.
        if (c.barras)
            c.barras->dibujar(p, QRectF(x, y, w, h));
        break;
    default:
        break;
    }
}

// Draws one object without a prepared DibujoEtiqueta, making its font or pen anew on each call;
// save and restore leave the caller's transform, font and pen as they were.
void DibujoEtiqueta::DibujarObjeto(QPainter& p, QPointF origen, const PosicionObjeto& o,
                                   const Contenido& contenido, bool enDisenador) {
    Preparado pr;
    pr.o = o;
    prepararTrazo(pr, enDisenador);
    p.save();
    p.translate(origen);
    p.scale(1 / Centesimas, 1 / Centesimas);
    dibujarPreparado(p, pr, contenido, -1, enDisenador);
    p.restore();
}

// Though const, it sets each bar code's caption for this record, so a symbol is encoded again only
// when the content differs from the previous label's.
void DibujoEtiqueta::dibujar(QPainter& p, QPointF origen, const DatosEtiqueta& datos) const {
    p.save();
    p.translate(origen);
    p.scale(1 / Centesimas, 1 / Centesimas);
    auto valorVariable = [&](int i) {
        return i >= 0 && i < datos.variables.size() ? datos.variables.at(i) : QString();
    };
    auto valorCampo = [&](const QString& campo) {
        return datos.campo ? datos.campo(campo).trimmed() : QString();
    };
    for (const auto& pr : objetos_) {
        const PosicionObjeto& o = pr->o;
        Contenido c;
        double ancho = -1;
        switch (o.tipo) {
        case ObjTexto:
            c.texto = pr->textoFijo;
            ancho = pr->anchoFijo;
            break;
        case ObjVariable:
            c.texto = valorVariable(pr->indiceVariable);
            break;
        case ObjCampo:
            c.texto = valorCampo(o.nombre);
            break;
        case ObjImagen:
            c.imagen = &pr->imagen;
            break;
        case ObjCodigoBarras:
            if (o.origenBarras == OrigenCampo)
                pr->barras->setCaption(valorCampo(o.nombre));
            else if (pr->plantilla)
                pr->barras->setCaption(RellenarPlantilla(o.nombre, datos.campo));
            else if (o.origenBarras == OrigenVariable)
                pr->barras->setCaption(valorVariable(pr->indiceVariable));
            c.barras = pr->barras.get();
            break;
        default:
            break;
        }
        dibujarPreparado(p, *pr, c, ancho, false);
        if (c.barras && !c.barras->valido()) {
            const QString aviso = QStringLiteral("%1: \u00ab%2\u00bb (%3)")
                                      .arg(CodigoBarras::nombreFormato(c.barras->Style()),
                                           c.barras->Caption(), c.barras->motivo());
            // Each warning reads "format: «caption» (reason)"; repeats are dropped and at most 50
            // are kept for the whole run.
            if (noValidos_.size() < 50 && !noValidos_.contains(aviso))
                noValidos_ << aviso;
        }
    }
    p.restore();
}

namespace {
QFont FuenteTextoLibre(const QFont& fuente) {
    // A font sized in pixels reports a point size of -1, so it is read as 8 pt before being
    // rebuilt in hundredths.
    const double puntos = fuente.pointSizeF() > 0 ? fuente.pointSizeF() : 8;
    return DibujoEtiqueta::FuenteCentesimas(fuente.family(), puntos, fuente.bold(), fuente.italic(),
                                            fuente.underline());
}
} // namespace

void DibujoEtiqueta::dibujarTextoLibre(QPainter& p, QPointF origen, const QString& texto,
                                       const QFont& fuente) const {
    const QFont f = FuenteTextoLibre(fuente);
    p.save();
    // Scaled but not moved: the origin stays in mm and is handed to BloqueTexto, whose surface
    // multiplies by 100 when drawing. A label with no height draws nothing.
    p.scale(1 / Centesimas, 1 / Centesimas);
    p.setPen(Qt::black);
    SuperficiePintor s(p, f, origen.x());
    if (formato_.AltoEtiqueta > 0)
        BloqueTexto(s, texto, origen.x(), origen.y(), formato_.AltoEtiqueta, formato_.AnchoEtiqueta,
                    2);
    p.restore();
}

QPair<int, int> DibujoEtiqueta::lineasTextoLibre(const QString& texto, const QFont& fuente) const {
    const QFont f = FuenteTextoLibre(fuente);
    SuperficieMedida todas(f), caben(f);
    // At the sheet's corner with no limit (a height the text never reaches), then with the
    // label's.
    BloqueTexto(todas, texto, 0, 0, 1e12, formato_.AnchoEtiqueta, 2);
    if (formato_.AltoEtiqueta > 0)
        BloqueTexto(caben, texto, 0, 0, formato_.AltoEtiqueta, formato_.AnchoEtiqueta, 2);
    // The second count never exceeds the first, even if the two measures broke the text
    // differently.
    return {todas.lineas(), std::min(caben.lineas(), todas.lineas())};
}

// Unlike the object drawing, this works in the caller's own units (mm), without the 1/100 scale.
void DibujoEtiqueta::dibujarContorno(QPainter& p, QPointF origen, QSizeF tamano) {
    p.save();
    p.setPen(QPen(Qt::gray, 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(origen, tamano));
    p.restore();
}

TiradaEtiquetas::TiradaEtiquetas(const DibujoEtiqueta& dibujo, int registros, int copias,
                                 int columnaInicio, int filaInicio,
                                 std::function<void(int, DatosEtiqueta&)> datos)
    : dibujo_(dibujo), registros_(std::max(0, registros)), copias_(std::max(1, copias)),
      recorrido_(GeometriaEtiquetas::Columnas(dibujo.formato()),
                 GeometriaEtiquetas::Filas(dibujo.formato()), columnaInicio, filaInicio),
      datos_(std::move(datos)) {}

void TiradaEtiquetas::ponerTextoLibre(const QString& texto, const QFont& fuente) {
    // Once set, every label of the run prints this text; records and numberings are not used.
    libre_ = true;
    texto_ = texto;
    fuente_ = fuente;
}

void TiradaEtiquetas::ponerNumeraciones(const QMap<int, Numeracion>& numeraciones, qint64 primero) {
    numeraciones_ = numeraciones;
    // A negative first number is raised to 0.
    primerNumero_ = std::max<qint64>(0, primero);
}

void TiradaEtiquetas::numerar(DatosEtiqueta& datos, qint64 etiqueta) const {
    // Label k, counted from 0 over the whole run, gets number primerNumero_ + k: with a first
    // number of 100 the sixth label gets 105; keys outside the record's variables are ignored.
    for (auto it = numeraciones_.cbegin(); it != numeraciones_.cend(); ++it)
        if (it.key() >= 0 && it.key() < datos.variables.size())
            datos.variables[it.key()] = it.value().valor(primerNumero_ + etiqueta);
}

void TiradaEtiquetas::dibujarPagina(QPainter& p, int pagina) const {
    const FormatoEtiqueta& f = dibujo_.formato();
    const auto [desde, hasta] = recorrido_.etiquetasDePagina(pagina, etiquetas());
    for (qint64 k = desde; k < hasta; ++k) {
        const RecorridoEtiquetas::Posicion pos = recorrido_.posicion(k);
        const QPointF origen = GeometriaEtiquetas::OrigenImpreso(f, pos.columna, pos.fila);
        if (contornos_)
            DibujoEtiqueta::dibujarContorno(p, origen, QSizeF(f.AnchoEtiqueta, f.AltoEtiqueta));
        if (libre_) {
            dibujo_.dibujarTextoLibre(p, origen, texto_, fuente_);
            continue;
        }
        // With 3 copies labels 0 to 2 take record 0 and labels 3 to 5 record 1; the cached record
        // is fetched once per group, also when the group runs across a page.
        const int registro = static_cast<int>(k / copias_);
        if (registro != ultimoRegistro_) {
            // Cleared before the callback fills it, so a value the callback leaves unset is empty
            // rather than the previous record's.
            ultimosDatos_ = DatosEtiqueta{};
            if (datos_)
                datos_(registro, ultimosDatos_);
            ultimoRegistro_ = registro;
        }
        if (numeraciones_.isEmpty()) {
            dibujo_.dibujar(p, origen, ultimosDatos_);
        } else {
            // Numbering goes on a copy, so the cached record stays unnumbered for the next copy of
            // the group.
            DatosEtiqueta datos = ultimosDatos_;
            numerar(datos, k);
            dibujo_.dibujar(p, origen, datos);
        }
    }
}

void PintorEnMilimetros(QPainter& p) {
    const QPaintDevice* d = p.device();
    // Any earlier transform is dropped, then one unit becomes a millimetre: at 300 dpi that is 300
    // / 25.4 ≈ 11.81 device units per mm. With no device the painter stays at the identity.
    p.resetTransform();
    if (d)
        p.scale(d->logicalDpiX() / 25.4, d->logicalDpiY() / 25.4);
}
