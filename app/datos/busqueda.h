#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Conexion;

// How the search form shows one table: its search-field options (caption and tag, the tag being
// "0" followed by the field) and the grid manager's column texts.
struct ConfigBusqueda {
    QString tabla;
    QStringList opciones;  // captions of Opt(0), Opt(1)...
    QStringList etiquetas; // tags of Opt(0), Opt(1)...: "0" + field
    QString Titulos, NumCar, Alinear, AlinearCab, TipoCampo, Decimales;
    int NumCol = 1;

    // The field an option searches: its tag without the first character.
    QString campo(int opcion) const { return etiquetas.value(opcion).mid(1); }
};

// The configuration of one of the searchable tables ("CRIADORES", "AVES", "CABECERAETIQUETAS");
// raises ErrorQVR for any other name.
ConfigBusqueda ConfiguracionBusqueda(const QString& tabla);

// The rows of a search, read a page at a time so that a long list never holds the window: the
// column fields of the rows whose search field begins with the text (Spanish rules, taken
// literally: an apostrophe or "%" is just a character), in the order of that field. Each page
// starts after the last row of the one before, walking the field's index: the first lines never
// wait for the rest of the matches to be found or sorted.
class ConsultaBusqueda {
public:
    ConsultaBusqueda(Conexion& conexion, const ConfigBusqueda& config, const QString& campo,
                     const QString& texto);
    // Up to n further rows, each with one text per column; empty when there are no more.
    QList<QStringList> siguientes(int n);
    bool terminada() const { return terminada_; }

private:
    Conexion& conexion_;
    QString tabla_;
    QStringList columnas_;
    QString campo_;
    QString texto_;
    QVariantList posicion_; // where the next page starts
    bool terminada_ = false;
};
