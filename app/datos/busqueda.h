#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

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

// The rows of a search, read a batch at a time so that a long list never holds the window:
// the column fields of the rows whose search field begins with the text (Spanish rules, taken
// literally: an apostrophe or "%" is just a character), in the order of that field.
class ConsultaBusqueda {
public:
    ConsultaBusqueda(Conexion& conexion, const ConfigBusqueda& config, const QString& campo,
                     const QString& texto);
    // Up to n further rows, each with one text per column; empty when there are no more.
    QList<QStringList> siguientes(int n);
    bool terminada() const { return terminada_; }

private:
    QStringList fila(const QSqlQuery& q) const;

    QSqlQuery consulta_;
    int columnas_ = 0;
    bool terminada_ = false;
    // On a server each batch is a query of its own (LIMIT/OFFSET over the key index): the driver
    // would otherwise receive the whole list before the first line.
    Conexion* servidor_ = nullptr;
    QString sql_;
    QVariantList valores_;
    int leidas_ = 0;
};
