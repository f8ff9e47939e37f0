#pragma once

#include "labels/modelo/formatoetiqueta.h"

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

// One commercial sheet of labels (Avery, Zweckform, Apli ...), as the label templates that
// Debian's glabels-data package installs describe it. All sizes in mm.
struct HojaComercial {
    QString marca, referencia, descripcion;
    QString papel; // the template's paper name ("A4", "US-Letter", "Other")
    QSizeF hoja;   // the sheet's size
    double ancho = 0, alto = 0;
    int columnas = 0, filas = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0; // first label's corner and the pitch
    bool utilizable = true;
    QString motivo; // why it is not usable (round, CD, several layouts ...)

    QString nombre() const { return marca + QLatin1Char(' ') + referencia; }
    QString medidas() const;
    // Whether the sheet answers a search text ("3474", "70x37", "apli"), ignoring case and blanks.
    bool coincide(const QString& filtro) const;
    // A format's sheet settings for it, so that the print run places its labels exactly where the
    // sheet has them: paper (its Windows number, or 256 with the size), millimetres, columns and
    // rows, label size, the gaps and the margins in the program's print geometry.
    FormatoEtiqueta aplicar(FormatoEtiqueta base) const;
};

class CatalogoHojas {
public:
    static QString carpetaSistema();
    // Every sheet of every "*-templates.xml" of a folder, with the paper sizes of its
    // "paper-sizes.xml". Every template with a maker and a part is listed; one the program
    // cannot use is listed as not usable with its reason. A file that is not well-formed XML
    // keeps the templates read whole before the fault.
    static QList<HojaComercial> leerCarpeta(const QString& carpeta);
    static QList<HojaComercial> leerTexto(const QByteArray& xml,
                                          const QMap<QString, QSizeF>& papeles);
    static QMap<QString, QSizeF> leerPapeles(const QByteArray& xml);
    // Longer lengths (mm) are refused as faults of the file.
    static constexpr double LongitudMaxima = 10000;
    // A length of a template ("70mm", "2.5in", "11.in", "1cm", "6pc", "180.2" or "3.93e-16" =
    // points) in mm; an empty text is 0; -1 when it is not a length (or a huge one).
    static double Longitud(const QString& texto);
    // The Spanish text of a template description ("Address labels" -> "Etiquetas de
    // dirección"); a description the table does not know stays as it is.
    static QString Descripcion(const QString& ingles);
};
