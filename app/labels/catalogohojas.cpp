/*
 * Reads the label-sheet templates of a folder of XML files into HojaComercial values and turns one
 * of them into a format's sheet settings. leerCarpeta first loads the paper sizes by name with
 * leerPapeles. It then passes each template file and those sizes to leerTexto, which keeps a sheet
 * only when its maker, part, label class, layout and sizes can be read, and marks as not usable
 * the sheets the print geometry cannot place. Every length goes through Longitud into millimetres.
 * aplicar then turns a sheet's first-label corner and pitch into the margins and gaps the print
 * run steps by.
 */
#include "labels/catalogohojas.h"

#include "labels/papeles.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// The paper numbers of the template paper names; anything else becomes a user-defined size.
int NumeroPapel(const QString& papel) {
    // Only these eight names get a paper number; the number itself comes from Qt's page-size
    // table, not from this map.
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
    // A page size Qt knows but with no Windows number (a number not above zero) also falls back to
    // the user-defined size.
    const int n = QPageSize(*it).windowsId();
    return n > 0 ? n : Papeles::Personalizado;
}

// Lower-cased with plain spaces removed, so "70 x 37" and "70X37" compare equal; tabs and other
// blanks stay.
QString Normal(const QString& s) {
    QString r = s.toLower();
    r.remove(QLatin1Char(' '));
    return r;
}

// A template as read, before equivalents are resolved: equivalente names the part it borrows its
// geometry from, and is empty for a template with its own.
struct Plantilla {
    HojaComercial hoja;
    QString equivalente;
};

} // namespace

QString HojaComercial::medidas() const {
    // Four significant digits: 63.5 by 38.1 gives "63.5 x 38.1 mm", and 210 gives "210".
    return QStringLiteral("%1 x %2 mm")
        .arg(QString::number(ancho, 'g', 4), QString::number(alto, 'g', 4));
}

// An empty or all-space filter matches every sheet. Otherwise the search runs over maker, part,
// description and size joined together, so "70x37" finds a sheet whose size text is "70 x 37 mm".
bool HojaComercial::coincide(const QString& filtro) const {
    const QString f = Normal(filtro);
    if (f.isEmpty())
        return true;
    return Normal(marca + QLatin1Char(' ') + referencia + QLatin1Char(' ') + descripcion +
                  QLatin1Char(' ') + medidas())
        .contains(f);
}

FormatoEtiqueta HojaComercial::aplicar(FormatoEtiqueta f) const {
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
    // The variable, when set and not empty, replaces the default folder.
    const QString env = qEnvironmentVariable("ENVIOQVR_PLANTILLAS_HOJAS");
    return env.isEmpty() ? QStringLiteral("/usr/share/libglabels-3.0/templates") : env;
}

double CatalogoHojas::Longitud(const QString& texto) {
    // A number with optional sign and decimals but no exponent, then an optional unit, with blanks
    // allowed around. The sign is kept, so "-5mm" gives -5, and callers test for any negative
    // value, not only -1.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([-+]?[0-9]*\\.?[0-9]+)\\s*(mm|cm|in|pt|pc)?\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return -1;
    const double v = m.captured(1).toDouble();
    const QString u = m.captured(2);
    if (u == QLatin1String("mm"))
        return v;
    if (u == QLatin1String("cm"))
        return v * 10;
    if (u == QLatin1String("in"))
        return v * 25.4;
    // A pica is 12 points: "6pc" is 72 points, that is 25.4 mm.
    if (u == QLatin1String("pc"))
        return v * 12 * 25.4 / 72;
    // No unit means points: "180.2" is 180.2 × 25.4 / 72 ≈ 63.57 mm.
    return v * 25.4 / 72; // points, the templates' own unit
}

QMap<QString, QSizeF> CatalogoHojas::leerPapeles(const QByteArray& xml) {
    QMap<QString, QSizeF> r;
    QXmlStreamReader x(xml);
    // On malformed XML atEnd turns true, so the sizes read before the fault are returned.
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement &&
            x.name() == QLatin1String("Paper-size")) {
            const auto a = x.attributes();
            const double w = Longitud(a.value(QStringLiteral("width")).toString());
            const double h = Longitud(a.value(QStringLiteral("height")).toString());
            // A size with a missing or unreadable side is left out; a repeated id keeps the later
            // size.
            if (w > 0 && h > 0)
                r.insert(a.value(QStringLiteral("id")).toString(), QSizeF(w, h));
        }
    }
    return r;
}

QList<HojaComercial> CatalogoHojas::leerTexto(const QByteArray& xml,
                                              const QMap<QString, QSizeF>& papeles) {
    QList<Plantilla> plantillas;
    QXmlStreamReader x(xml);
    // Points into plantillas; it stays valid because a new template is only appended after cerrar
    // has cleared it.
    Plantilla* actual = nullptr;
    int etiquetas = 0, disposiciones = 0;
    bool mala = false;
    // Judges the open template when it ends or the next begins. A template with its own geometry
    // needs a label class and a layout with positive size, columns and rows, or it is dropped; an
    // equivalent is only checked for maker and part, as it takes the other part's geometry.
    // Several layouts keep the sheet but mark it unusable.
    auto cerrar = [&] {
        if (!actual)
            return;
        HojaComercial& h = actual->hoja;
        if (actual->equivalente.isEmpty()) {
            if (etiquetas == 0 || disposiciones == 0)
                mala = true;
            else if (disposiciones > 1 && h.utilizable) {
                h.utilizable = false;
                h.motivo = QString::fromUtf8("varias disposiciones en la hoja");
            }
            if (h.ancho <= 0 || h.alto <= 0 || h.columnas <= 0 || h.filas <= 0)
                mala = true;
        }
        if (mala)
            plantillas.removeLast();
        actual = nullptr;
    };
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
        // A new Template closes any still-open one, so a missing end tag does not merge two
        // sheets.
        if (x.name() == QLatin1String("Template")) {
            cerrar();
            plantillas.append(Plantilla{});
            actual = &plantillas.last();
            etiquetas = disposiciones = 0;
            mala = false;
            HojaComercial& h = actual->hoja;
            h.marca = attr("brand");
            h.referencia = attr("part");
            h.descripcion = attr("_description");
            if (h.descripcion.isEmpty())
                h.descripcion = attr("description");
            h.papel = attr("size");
            actual->equivalente = attr("equiv");
            // "Other" gives its own width and height; a name missing from papeles gives an empty
            // size, which the final loop reports as unknown paper.
            if (h.papel == QLatin1String("Other"))
                h.hoja = QSizeF(Longitud(attr("width")), Longitud(attr("height")));
            else
                h.hoja = papeles.value(h.papel);
            if (h.marca.isEmpty() || h.referencia.isEmpty())
                mala = true;
        } else if (actual && x.name().startsWith(QLatin1String("Label-"))) {
            HojaComercial& h = actual->hoja;
            ++etiquetas;
            if (etiquetas > 1) {
                h.utilizable = false;
                h.motivo = QString::fromUtf8("varias clases de etiqueta en la hoja");
            }
            const QStringView clase = x.name().mid(6);
            if (clase == QLatin1String("rectangle")) {
                h.ancho = Longitud(attr("width"));
                h.alto = Longitud(attr("height"));
            } else if (clase == QLatin1String("round") || clase == QLatin1String("cd")) {
                h.ancho = h.alto = 2 * Longitud(attr("radius"));
                h.utilizable = false;
                h.motivo = clase == QLatin1String("cd") ? QStringLiteral("etiqueta de CD")
                                                        : QStringLiteral("etiqueta redonda");
            } else if (clase == QLatin1String("ellipse")) {
                h.ancho = Longitud(attr("width"));
                h.alto = Longitud(attr("height"));
                h.utilizable = false;
                h.motivo = QString::fromUtf8("etiqueta elíptica");
            } else {
                h.ancho = Longitud(attr("width"));
                h.alto = Longitud(attr("height"));
                h.utilizable = false;
                h.motivo = QStringLiteral("rollo continuo");
            }
        } else if (actual && x.name() == QLatin1String("Layout")) {
            HojaComercial& h = actual->hoja;
            ++disposiciones;
            // Only the first layout's grid and pitch are kept; a later one only counts toward the
            // several-layouts check.
            if (disposiciones == 1) {
                h.columnas = attr("nx").toInt();
                h.filas = attr("ny").toInt();
                h.x0 = Longitud(attr("x0"));
                h.y0 = Longitud(attr("y0"));
                h.dx = Longitud(attr("dx"));
                h.dy = Longitud(attr("dy"));
                // The -1 of an unreadable length also lands here.
                if (h.x0 < 0 || h.y0 < 0 || h.dx < 0 || h.dy < 0)
                    mala = true;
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
    // An equivalent is only resolved within the same text (leerCarpeta reads each file apart) and
    // with the same maker; when no part matches it is dropped. A found one copies everything but
    // the part number, description and paper included.
    for (const Plantilla& p : plantillas) {
        if (p.equivalente.isEmpty()) {
            r << p.hoja;
            continue;
        }
        for (const Plantilla& q : plantillas)
            if (q.equivalente.isEmpty() && q.hoja.marca == p.hoja.marca &&
                q.hoja.referencia == p.equivalente) {
                HojaComercial h = q.hoja;
                h.referencia = p.hoja.referencia;
                r << h;
                break;
            }
    }
    // Run after equivalents so that copied sheets are judged too; a sheet already unusable keeps
    // its first reason.
    for (HojaComercial& h : r)
        if (h.utilizable && !(h.hoja.width() > 0 && h.hoja.height() > 0)) {
            h.utilizable = false;
            h.motivo = QStringLiteral("papel desconocido");
        }
    return r;
}

QList<HojaComercial> CatalogoHojas::leerCarpeta(const QString& carpeta) {
    QDir d(carpeta);
    QFile fp(d.filePath(QStringLiteral("paper-sizes.xml")));
    QMap<QString, QSizeF> papeles;
    if (fp.open(QIODevice::ReadOnly))
        papeles = leerPapeles(fp.readAll());
    // Without a readable paper-sizes.xml, or with no valid size in it, A4 and US Letter still
    // resolve.
    if (papeles.isEmpty()) {
        papeles.insert(QStringLiteral("A4"), QSizeF(210, 297));
        papeles.insert(QStringLiteral("US-Letter"), QSizeF(215.9, 279.4));
    }
    QList<HojaComercial> r;
    // Files are read in name order; one that cannot be opened is skipped.
    for (const QString& n :
         d.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        if (f.open(QIODevice::ReadOnly))
            r += leerTexto(f.readAll(), papeles);
    }
    // Stable, so sheets with the same maker and part keep the order in which the files listed
    // them; both keys ignore case.
    std::stable_sort(r.begin(), r.end(), [](const HojaComercial& a, const HojaComercial& b) {
        const int c = QString::compare(a.marca, b.marca, Qt::CaseInsensitive);
        return c != 0 ? c < 0
                      : QString::compare(a.referencia, b.referencia, Qt::CaseInsensitive) < 0;
    });
    return r;
}
