/*
 * Reads a gLabels template catalogue (a paper-sizes file plus every "*-templates.xml" in a folder)
 * into label sheets, and turns a chosen sheet into a label format's geometry. leerCarpeta loads
 * the paper sizes, hands each template file to leerTexto and sorts the result by maker and part.
 * leerTexto converts each measure to mm with Longitud and translates descriptions with
 * Descripcion. It marks each sheet a format cannot represent as not usable, keeping the first
 * reason found. HojaComercial::coincide filters the list, and aplicar copies a chosen sheet into a
 * FormatoEtiqueta.
 */
#include "labels/modelo/catalogohojas.h"

#include "labels/modelo/papeles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace {

// The paper numbers of the template paper names; anything else becomes a user-defined size.
int NumeroPapel(const QString& papel) {
    // Only these names get a standard paper number, found through QPageSize's Windows id. A name
    // outside the map, or one whose id is not positive, falls back to Personalizado.
    static const QMap<QString, QPageSize::PageSizeId> ids{
        {QStringLiteral("A3"), QPageSize::A3},
        {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},
        {QStringLiteral("A6"), QPageSize::A6},
        {QStringLiteral("B5"), QPageSize::B5},
        {QStringLiteral("US-Letter"), QPageSize::Letter},
        {QStringLiteral("US-Legal"), QPageSize::Legal},
        {QStringLiteral("US-Executive"), QPageSize::Executive}};
    const auto it = ids.constFind(papel);
    if (it == ids.constEnd())
        return Papeles::Personalizado;
    const int n = QPageSize(*it).windowsId();
    return n > 0 ? n : Papeles::Personalizado;
}

QString Normal(const QString& s) {
    // Lower case without blanks, so the filter "63.5 x 38" matches "63.5 x 38.1 mm" whether or not
    // the user types the blanks.
    QString r = s.toLower();
    r.remove(QLatin1Char(' '));
    return r;
}

// A template as read, together with the part it names as equivalent; an empty equivalente means it
// carries its own geometry.
struct Plantilla {
    HojaComercial hoja;
    QString equivalente;
};

} // namespace

QString HojaComercial::medidas() const {
    // Four significant digits: 63.5 shows as "63.5" and 33.867 as "33.87".
    return QStringLiteral("%1 x %2 mm")
        .arg(QString::number(ancho, 'g', 4), QString::number(alto, 'g', 4));
}

bool HojaComercial::coincide(const QString& filtro) const {
    const QString f = Normal(filtro);
    // An empty or blank-only filter matches every sheet.
    if (f.isEmpty())
        return true;
    return Normal(marca + QLatin1Char(' ') + referencia + QLatin1Char(' ') + descripcion +
                  QLatin1Char(' ') + medidas())
        .contains(f);
}

FormatoEtiqueta HojaComercial::aplicar(FormatoEtiqueta f) const {
    // The format is set to mm and vertical orientation, and the sheet size is taken from the
    // template whatever paper number results.
    f.Papel = NumeroPapel(papel);
    f.UMedida = QStringLiteral("M");
    f.Orientacion = QStringLiteral("V");
    f.AltoHoja = hoja.height();
    f.AnchoPapel = hoja.width();
    f.Ncolumnas = columnas;
    f.NFilas = filas;
    f.AnchoEtiqueta = ancho;
    f.AltoEtiqueta = alto;
    // The print run steps columns by AnchoEtiqueta + SeparaVertical and rows by AltoEtiqueta +
    // SepHorizontal, from MargenIzda + SeparaVertical / 2 and MargenSup + SepHorizontal / 2.
    f.SeparaVertical = columnas > 1 ? dx - ancho : 0;
    f.SepHorizontal = filas > 1 ? dy - alto : 0;
    f.MargenIzda = x0 - f.SeparaVertical / 2;
    f.MargenSup = y0 - f.SepHorizontal / 2;
    return f;
}

QString CatalogoHojas::carpetaSistema() {
    // A non-empty environment variable replaces the default system folder.
    const QString env = qEnvironmentVariable("ENVIOQVR_PLANTILLAS_HOJAS");
    return env.isEmpty() ? QStringLiteral("/usr/share/libglabels-3.0/templates") : env;
}

double CatalogoHojas::Longitud(const QString& texto) {
    // As the template reader of gLabels takes them: a number as strtod reads it ("11.", ".5",
    // "3.93e-16") and a unit after it; no unit is points, an empty or missing value is 0.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?)\\s*(mm|cm|"
                       "in|pt|pc)?\\s*$"));
    // Blank text is 0, not a fault, while -1 marks a fault. Callers also reject any negative
    // number, so "-5mm" is refused too.
    if (texto.trimmed().isEmpty())
        return 0;
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    double v = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    const QString u = m.captured(2);
    // Worked values: "1cm" is 10, "1in" is 25.4, "1pc" is 4.233, and a bare "72" (points) is 25.4
    // mm.
    if (u == QLatin1String("mm"))
        ;
    else if (u == QLatin1String("cm"))
        v *= 10;
    else if (u == QLatin1String("in"))
        v *= 25.4;
    else if (u == QLatin1String("pc"))
        v *= 12 * 25.4 / 72;
    else
        v *= 25.4 / 72; // points, the templates' own unit
    // Nothing printable is ten metres long: a larger value is a fault of the file.
    if (!std::isfinite(v) || std::fabs(v) > LongitudMaxima)
        return -1;
    return v;
}

QString CatalogoHojas::Descripcion(const QString& ingles) {
    // The phrases the installed catalogue uses; maker names, part numbers and anything unknown
    // stay as they are.
    static const QHash<QString, QString> frases{
        {QStringLiteral("rectangular labels"), QString::fromUtf8("Etiquetas rectangulares")},
        {QStringLiteral("rectangular copier labels"),
         QString::fromUtf8("Etiquetas rectangulares para fotocopiadora")},
        {QStringLiteral("rounded rectangular labels"),
         QString::fromUtf8("Etiquetas rectangulares de esquinas redondeadas")},
        {QStringLiteral("round labels"), QString::fromUtf8("Etiquetas redondas")},
        {QStringLiteral("round and rectangular labels"),
         QString::fromUtf8("Etiquetas redondas y rectangulares")},
        {QStringLiteral("square labels"), QString::fromUtf8("Etiquetas cuadradas")},
        {QStringLiteral("elliptical labels"), QString::fromUtf8("Etiquetas elípticas")},
        {QStringLiteral("oval labels"), QString::fromUtf8("Etiquetas ovaladas")},
        {QStringLiteral("address labels"), QString::fromUtf8("Etiquetas de dirección")},
        {QStringLiteral("large address labels"),
         QString::fromUtf8("Etiquetas de dirección grandes")},
        {QStringLiteral("return address labels"), QString::fromUtf8("Etiquetas de remitente")},
        {QStringLiteral("shipping labels"), QString::fromUtf8("Etiquetas de envío")},
        {QStringLiteral("mailing labels"), QString::fromUtf8("Etiquetas postales")},
        {QStringLiteral("business cards"), QString::fromUtf8("Tarjetas de visita")},
        {QStringLiteral("membership cards"), QString::fromUtf8("Tarjetas de socio")},
        {QStringLiteral("greeting cards"), QString::fromUtf8("Tarjetas de felicitación")},
        {QStringLiteral("name badges"), QString::fromUtf8("Identificadores de nombre")},
        {QStringLiteral("cd/dvd labels"), QString::fromUtf8("Etiquetas de CD/DVD")},
        {QStringLiteral("cd/dvd labels (face only)"),
         QString::fromUtf8("Etiquetas de CD/DVD (solo la cara)")},
        {QStringLiteral("cd/dvd labels (disc labels)"),
         QString::fromUtf8("Etiquetas de CD/DVD (para el disco)")},
        {QStringLiteral("full face cd/dvd labels"),
         QString::fromUtf8("Etiquetas de CD/DVD de cara completa")},
        {QStringLiteral("cd labels"), QString::fromUtf8("Etiquetas de CD")},
        {QStringLiteral("mini cd labels"), QString::fromUtf8("Etiquetas de mini CD")},
        {QStringLiteral("cd inlet"), QString::fromUtf8("Carátula de CD")},
        {QStringLiteral("cd inlet (front)"), QString::fromUtf8("Carátula de CD (delantera)")},
        {QStringLiteral("cd inlet (back)"), QString::fromUtf8("Carátula de CD (trasera)")},
        {QStringLiteral("cd booklet"), QString::fromUtf8("Librillo de CD")},
        {QStringLiteral("dvd inlet"), QString::fromUtf8("Carátula de DVD")},
        {QStringLiteral("pvc labels"), QString::fromUtf8("Etiquetas de PVC")},
        {QStringLiteral("photo labels"), QString::fromUtf8("Etiquetas fotográficas")},
        {QStringLiteral("passport photo labels glossy"),
         QString::fromUtf8("Etiquetas para fotos de carné, brillo")},
        {QStringLiteral("allround labels"), QString::fromUtf8("Etiquetas multiuso")},
        {QStringLiteral("multi-purpose labels"), QString::fromUtf8("Etiquetas multiuso")},
        {QStringLiteral("multipurpose labels"), QString::fromUtf8("Etiquetas multiuso")},
        {QStringLiteral("self-adhesive labels"), QString::fromUtf8("Etiquetas adhesivas")},
        {QStringLiteral("mini labels"), QString::fromUtf8("Etiquetas pequeñas")},
        {QStringLiteral("labels a3"), QString::fromUtf8("Etiquetas A3")},
        {QStringLiteral("labels a4"), QString::fromUtf8("Etiquetas A4")},
        {QStringLiteral("labels a5"), QString::fromUtf8("Etiquetas A5")},
        {QStringLiteral("labels a6"), QString::fromUtf8("Etiquetas A6")},
        {QStringLiteral("labels sra3"), QString::fromUtf8("Etiquetas SRA3")},
        {QStringLiteral("full sheet labels"), QString::fromUtf8("Etiquetas de hoja completa")},
        {QStringLiteral("full sheet labels with back slit"),
         QString::fromUtf8("Etiquetas de hoja completa con corte en el reverso")},
        {QStringLiteral("diskette labels"), QString::fromUtf8("Etiquetas de disquete")},
        {QStringLiteral("floppy disk labels"), QString::fromUtf8("Etiquetas de disquete")},
        {QStringLiteral("file folder labels"), QString::fromUtf8("Etiquetas para carpetas")},
        {QStringLiteral("file folder"), QString::fromUtf8("Carpeta de archivo")},
        {QStringLiteral("hanging folder"), QString::fromUtf8("Carpeta colgante")},
        {QStringLiteral("filing labels"), QString::fromUtf8("Etiquetas de archivo")},
        {QStringLiteral("divider labels"), QString::fromUtf8("Etiquetas separadoras")},
        {QStringLiteral("lever arch file labels"),
         QString::fromUtf8("Etiquetas para archivadores de palanca")},
        {QStringLiteral("arch file labels"), QString::fromUtf8("Etiquetas para archivadores")},
        {QStringLiteral("arch file inserts"), QString::fromUtf8("Tarjetones para archivadores")},
        {QStringLiteral("video tape spine labels"),
         QString::fromUtf8("Etiquetas de lomo de cinta de vídeo")},
        {QStringLiteral("video tape face labels"),
         QString::fromUtf8("Etiquetas de frente de cinta de vídeo")},
        {QStringLiteral("digital video labels"), QString::fromUtf8("Etiquetas de vídeo digital")},
        {QStringLiteral("medical chart labels"),
         QString::fromUtf8("Etiquetas para historias clínicas")},
        {QStringLiteral("barcode labels"), QString::fromUtf8("Etiquetas de código de barras")},
        {QStringLiteral("jar labels"), QString::fromUtf8("Etiquetas para tarros")},
        {QStringLiteral("candle labels"), QString::fromUtf8("Etiquetas para velas")},
        {QStringLiteral("pot labels"), QString::fromUtf8("Etiquetas para macetas")},
        {QStringLiteral("bottle labels"), QString::fromUtf8("Etiquetas para botellas")},
        {QStringLiteral("water bottle labels"),
         QString::fromUtf8("Etiquetas para botellas de agua")},
        {QStringLiteral("wine bottle labels"),
         QString::fromUtf8("Etiquetas para botellas de vino")},
        {QStringLiteral("nutritional labels"), QString::fromUtf8("Etiquetas nutricionales")},
        {QStringLiteral("lip balm labels"), QString::fromUtf8("Etiquetas para bálsamo labial")},
        {QStringLiteral("lip balm tube labels"),
         QString::fromUtf8("Etiquetas para tubos de bálsamo labial")},
        {QStringLiteral("candy labels"), QString::fromUtf8("Etiquetas para caramelos")},
        {QStringLiteral("target stickers"), QString::fromUtf8("Pegatinas de diana")},
        {QStringLiteral("reverse automobile window stickers"),
         QString::fromUtf8("Pegatinas para el interior de la luna del coche")},
        {QStringLiteral("self-adhesive film weatherproof"),
         QString::fromUtf8("Película adhesiva resistente a la intemperie")},
    };
    // The key is the description in lower case with runs of blanks collapsed, so "Rectangular
    // Labels" finds its entry. Text with no match comes back untouched, in its original case.
    const QString clave = ingles.simplified().toLower();
    if (const auto it = frases.constFind(clave); it != frases.constEnd())
        return *it;
    // A list of known phrases ("Jar labels, candle labels").
    const QStringList partes = clave.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // For a comma-separated list, every part must be a known phrase or the whole original is
    // returned.
    if (partes.size() > 1) {
        QStringList r;
        for (const QString& p : partes) {
            const auto it = frases.constFind(p.trimmed());
            if (it == frases.constEnd())
                return ingles;
            // Only the first phrase keeps its capital: "Jar labels, candle labels" gives
            // "Etiquetas para tarros, etiquetas para velas".
            r << (r.isEmpty() ? *it : it->left(1).toLower() + it->mid(1));
        }
        return r.join(QStringLiteral(", "));
    }
    return ingles;
}

QMap<QString, QSizeF> CatalogoHojas::leerPapeles(const QByteArray& xml) {
    QMap<QString, QSizeF> r;
    // Maps each paper id to its size in mm. An entry whose width or height is missing, zero,
    // negative or unreadable is left out, and any sheet on that paper ends as "papel desconocido".
    // A repeated id keeps the last entry.
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement &&
            x.name() == QLatin1String("Paper-size")) {
            const auto a = x.attributes();
            const double w = Longitud(a.value(QStringLiteral("width")).toString());
            const double h = Longitud(a.value(QStringLiteral("height")).toString());
            if (w > 0 && h > 0)
                r.insert(a.value(QStringLiteral("id")).toString(), QSizeF(w, h));
        }
    }
    return r;
}

QList<HojaComercial> CatalogoHojas::leerTexto(const QByteArray& xml,
                                              const QMap<QString, QSizeF>& papeles) {
    // Templates are collected first so equivalents can be resolved after the whole file is read,
    // including those that name a later part.
    QList<Plantilla> plantillas;
    QXmlStreamReader x(xml);
    // Points into plantillas only while a template is open; cerrar clears it before each new
    // template is appended.
    Plantilla* actual = nullptr;
    int etiquetas = 0, disposiciones = 0;
    bool sinNombre = false;
    // The first reason found is the one shown.
    auto noUtilizable = [](HojaComercial& h, const QString& motivo) {
        if (h.utilizable) {
            h.utilizable = false;
            h.motivo = motivo;
        }
    };
    // Reads one measure. A faulty or negative one marks the sheet unusable, quoting up to 40
    // characters of the value, and counts as 0.
    auto longitud = [&](HojaComercial& h, const char* nombre, const QString& valor) {
        const double v = Longitud(valor);
        if (v >= 0)
            return v;
        noUtilizable(h, QString::fromUtf8("medida no válida en %1: «%2»")
                            .arg(QLatin1String(nombre), valor.left(40)));
        return 0.0;
    };
    // Finishes the open template. Equivalent templates skip the geometry checks because they take
    // another part's geometry later. A template lacking a maker or a part is removed entirely.
    auto cerrar = [&] {
        if (!actual)
            return;
        HojaComercial& h = actual->hoja;
        if (actual->equivalente.isEmpty()) {
            if (etiquetas == 0)
                noUtilizable(h, QString::fromUtf8("la plantilla no describe ninguna etiqueta"));
            else if (disposiciones == 0)
                noUtilizable(h, QString::fromUtf8("la plantilla no dice dónde van las etiquetas"));
            else if (disposiciones > 1)
                noUtilizable(h, QString::fromUtf8("varias disposiciones en la hoja"));
            if (!(h.ancho > 0) || !(h.alto > 0))
                noUtilizable(h, QString::fromUtf8("la etiqueta no tiene ancho y alto"));
            if (h.columnas <= 0 || h.filas <= 0)
                noUtilizable(h, QString::fromUtf8("número de columnas o filas no válido"));
        }
        // Without a maker and a part a template has no name to be listed by.
        if (sinNombre)
            plantillas.removeLast();
        actual = nullptr;
    };
    // Reading stops at the first XML error.
    while (!x.atEnd() && !x.hasError()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("Template")) {
            cerrar();
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.attributes();
        const auto attr = [&](const char* n) { return a.value(QLatin1String(n)).toString(); };
        // A new Template start also closes one left open, so a missing end tag does not merge two
        // templates.
        if (x.name() == QLatin1String("Template")) {
            cerrar();
            plantillas.append(Plantilla{});
            actual = &plantillas.last();
            etiquetas = disposiciones = 0;
            HojaComercial& h = actual->hoja;
            h.marca = attr("brand");
            h.referencia = attr("part");
            h.descripcion = attr("_description");
            if (h.descripcion.isEmpty())
                h.descripcion = attr("description");
            h.descripcion = Descripcion(h.descripcion);
            h.papel = attr("size");
            actual->equivalente = attr("equiv");
            // "Other" carries its own sheet size in attributes. Any other name is looked up in the
            // paper sizes, and an unknown one gives an invalid size that the final pass reports.
            if (h.papel == QLatin1String("Other"))
                h.hoja = QSizeF(longitud(h, "width", attr("width")),
                                longitud(h, "height", attr("height")));
            else
                h.hoja = papeles.value(h.papel);
            sinNombre = h.marca.isEmpty() || h.referencia.isEmpty();
        } else if (actual && x.name().startsWith(QLatin1String("Label-"))) {
            HojaComercial& h = actual->hoja;
            ++etiquetas;
            if (etiquetas > 1)
                noUtilizable(h, QString::fromUtf8("varias clases de etiqueta en la hoja"));
            // The element name after "Label-" is the shape. Every shape but a rectangle is marked
            // unusable, yet its size is still recorded: round and CD labels as a square twice the
            // radius.
            const QStringView clase = x.name().mid(6);
            if (clase == QLatin1String("round") || clase == QLatin1String("cd")) {
                noUtilizable(h, clase == QLatin1String("cd") ? QStringLiteral("etiqueta de CD")
                                                             : QStringLiteral("etiqueta redonda"));
                h.ancho = h.alto = 2 * longitud(h, "radius", attr("radius"));
            } else {
                if (clase == QLatin1String("ellipse"))
                    noUtilizable(h, QString::fromUtf8("etiqueta elíptica"));
                else if (clase != QLatin1String("rectangle"))
                    noUtilizable(h, QStringLiteral("rollo continuo"));
                h.ancho = longitud(h, "width", attr("width"));
                h.alto = longitud(h, "height", attr("height"));
            }
        } else if (actual && x.name() == QLatin1String("Layout")) {
            HojaComercial& h = actual->hoja;
            ++disposiciones;
            // Only the first Layout is read; later ones are only counted, and cerrar rejects the
            // sheet for them.
            if (disposiciones == 1) {
                // Stored nonsense (a million columns) is not a sheet.
                h.columnas = std::clamp(attr("nx").toInt(), 0, 1000);
                h.filas = std::clamp(attr("ny").toInt(), 0, 1000);
                h.x0 = longitud(h, "x0", attr("x0"));
                h.y0 = longitud(h, "y0", attr("y0"));
                h.dx = longitud(h, "dx", attr("dx"));
                h.dy = longitud(h, "dy", attr("dy"));
            }
        }
    }
    // A truncated file keeps what was read whole before the fault.
    if (x.hasError() && actual)
        plantillas.removeLast();
    else
        cerrar();

    // Equivalent parts take the geometry of the part they name (same maker).
    QList<HojaComercial> r;
    // Equivalents are matched only against templates with their own geometry and the same maker.
    // All of that part's fields are copied, description and paper included, keeping only the
    // equivalent's part number. A chain of equivalents is not followed, so a link to another
    // equivalent ends unusable.
    for (const Plantilla& p : plantillas) {
        if (p.equivalente.isEmpty()) {
            r << p.hoja;
            continue;
        }
        bool hallada = false;
        for (const Plantilla& q : plantillas)
            if (q.equivalente.isEmpty() && q.hoja.marca == p.hoja.marca &&
                q.hoja.referencia == p.equivalente) {
                HojaComercial h = q.hoja;
                h.referencia = p.hoja.referencia;
                r << h;
                hallada = true;
                break;
            }
        if (!hallada) {
            HojaComercial h = p.hoja;
            noUtilizable(h, QString::fromUtf8("equivale a «%1», que no está en el catálogo")
                                .arg(p.equivalente));
            r << h;
        }
    }
    // Every sheet without a positive paper size gets this reason, unless an earlier reason was
    // already recorded.
    for (HojaComercial& h : r)
        if (!(h.hoja.width() > 0 && h.hoja.height() > 0))
            noUtilizable(h, QStringLiteral("papel desconocido"));
    return r;
}

QList<HojaComercial> CatalogoHojas::leerCarpeta(const QString& carpeta) {
    QDir d(carpeta);
    QFile fp(d.filePath(QStringLiteral("paper-sizes.xml")));
    QMap<QString, QSizeF> papeles;
    if (fp.open(QIODevice::ReadOnly))
        papeles = leerPapeles(fp.readAll());
    // A missing or unreadable paper-sizes.xml, or one with no usable entry, falls back to A4 and
    // US-Letter so the commonest templates still resolve.
    if (papeles.isEmpty()) {
        papeles.insert(QStringLiteral("A4"), QSizeF(210, 297));
        papeles.insert(QStringLiteral("US-Letter"), QSizeF(215.9, 279.4));
    }
    QList<HojaComercial> r;
    for (const QString& n :
         d.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        if (f.open(QIODevice::ReadOnly))
            r += leerTexto(f.readAll(), papeles);
    }
    // The stable sort keeps file and document order among sheets whose maker and part differ only
    // in case, or not at all.
    std::stable_sort(r.begin(), r.end(), [](const HojaComercial& a, const HojaComercial& b) {
        const int c = QString::compare(a.marca, b.marca, Qt::CaseInsensitive);
        return c != 0 ? c < 0
                      : QString::compare(a.referencia, b.referencia, Qt::CaseInsensitive) < 0;
    });
    return r;
}
