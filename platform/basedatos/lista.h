#pragma once

#include "exportaplataforma.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Conexion;

// A record list on a connection, as the forms use it: opened with a "SELECT * FROM <table> ..."
// text, it holds the rows as they were when opened (a client-side snapshot) and moves through
// them with begin and end flags. Finding compares with the Spanish rules; adding, rewriting and
// deleting go to the database at once, always with the values bound as parameters.
class PLATAFORMA_EXPORT Lista {
public:
    // Copia: the rows are read when the list opens (a snapshot the list moves through).
    // PorDemanda: nothing is read on opening; finding asks the database for the one row it
    // needs (an indexed lookup), so opening costs the same for ten rows or a hundred thousand.
    // Such a list stands only on the row found: it is for lookups by a field, emptiness and
    // reading the row; moving through it, counting and adding are for a Copia list.
    enum class Modo { Copia, PorDemanda };

    Lista(Conexion& conexion, const QString& sql, Modo modo = Modo::Copia);

    // Reads the rows; raises ErrorQVR when the text or the database fails.
    void abrir();
    void cerrar();
    bool estaAbierta() const { return abierta_; }
    QString tabla() const { return tabla_; }

    bool bof() const { return pos_ < 0 || filas_.isEmpty(); }
    bool eof() const { return pos_ >= filas_.size() || filas_.isEmpty(); }
    bool vacia() const;
    int cuenta() const { return static_cast<int>(filas_.size()); }
    int posicion() const { return pos_; }

    void moverPrimero();
    void moverUltimo();
    void moverSiguiente();
    void moverAnterior();
    void moverA(int fila);

    // The first row from the first (or from the current) row whose field equals valor; leaves the
    // list at its end (eof) when there is none. Returns whether one was found.
    bool buscar(const QString& campo, const QString& valor, bool desdeActual = false);

    QStringList campos() const { return campos_; }
    // The current row's value as trimmed text ("" for null or when there is no current row).
    QString texto(const QString& campo) const;
    QVariant valor(const QString& campo) const;

    // Adding: anadir() begins an empty row, asignar() fills it, actualizar() stores it and leaves
    // the list on it. Rewriting: asignar() on the current row, then actualizar().
    void anadir();
    void asignar(const QString& campo, const QVariant& valor);
    void actualizar();
    void cancelar();
    // Deletes the current row; the list then stands on the next one.
    void borrar();

private:
    int indiceCampo(const QString& campo) const;

    void leer(const QString& sql, const QVariantList& valores);

    Conexion& conexion_;
    QString sql_;
    Modo modo_;
    QString tabla_;
    bool abierta_ = false;
    QStringList campos_;
    QList<QVariantList> filas_;
    QList<qint64> rowids_;
    bool conVersion_ = false;
    int pos_ = -1;
    bool anadiendo_ = false;
    QVariantList pendiente_;
    QList<bool> cambiados_;
};
