#pragma once

#include "labels/formatoetiqueta.h"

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
    // "paper-sizes.xml"; a malformed file or template is skipped, the rest listed.
    static QList<HojaComercial> leerCarpeta(const QString& carpeta);
    static QList<HojaComercial> leerTexto(const QByteArray& xml,
                                          const QMap<QString, QSizeF>& papeles);
    static QMap<QString, QSizeF> leerPapeles(const QByteArray& xml);
    // A length of a template ("70mm", "2.5in", "1cm", "6pc", "180.2" = points) in mm; -1 when it
    // is not one.
    static double Longitud(const QString& texto);
};
