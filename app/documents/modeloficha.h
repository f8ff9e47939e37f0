#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Conexion;

// What the recipients form (CRIADORES) and the birds form (AVES) do with their table, without a
// window: look a row up by its name (Spanish rules), save the typed values to it or add it, and
// delete it. Several workstations may share the table: a save never goes silently over another
// workstation's change (row version), two adds of one name end in one row, and a row deleted
// elsewhere is said so. The questions go through Mensajes; whatever the answer, the form keeps
// what was typed.
class ModeloFicha {
public:
    // campos: the table's fields in the order values are given and returned; the first is the
    // name. titulo: the title of the questions.
    ModeloFicha(Conexion& conexion, QString tabla, QStringList campos, QString titulo);

    // Looks the name up in the database; true when found, and valores() holds the row as stored
    // (null for a field without value).
    bool buscar(const QString& nombre);
    // Whether the last lookup (or save) stands on a stored row, and for which name (the name as
    // stored once found).
    bool hallado() const { return rowid_ >= 0; }
    QString consultado() const { return consultado_; }
    void olvidar();
    const QVariantList& valores() const { return valores_; }
    // Whether the table has no row at all.
    bool vacia() const;

    // Stores the values (in the order of the fields): rewrites the row found by the last lookup,
    // or adds one when the lookup found none. Returns false when the user chose not to save over
    // another workstation's change; raises ErrorQVR when the database fails (nothing is then
    // half-written).
    bool grabar(const QStringList& valores);
    // Deletes the row found by the last lookup; false when it was no longer there.
    bool borrar();

    static QString textoModificado();
    static QString textoBorrado();

private:
    // Asks whether to go over the row another workstation stored (shown beside what is saved).
    bool preguntarModificado(const QStringList& aGrabar) const;
    bool leerFila(const QString& donde, const QVariantList& valores);
    void reescribir(const QStringList& valores, bool comprobarVersion, int* filas);
    void anadir(const QStringList& valores, bool* yaExistia);

    Conexion& conexion_;
    QString tabla_;
    QStringList campos_;
    QString titulo_;
    bool conVersion_ = false;
    qint64 rowid_ = -1;
    qint64 version_ = 0;
    QString consultado_;
    QVariantList valores_;
};
