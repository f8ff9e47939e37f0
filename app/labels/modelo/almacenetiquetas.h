#pragma once

#include "labels/modelo/formatoetiqueta.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

class Conexion;
class QSqlQuery;

// The label formats of the program's database: CABECERAETIQUETAS (one row per format) and
// DETALLEETIQUETAS (one row per object). Every value goes into SQL as a bound parameter.
class AlmacenEtiquetas {
public:
    explicit AlmacenEtiquetas(Conexion& conexion);

    // Every format header in code order (Spanish rules).
    QList<FormatoEtiqueta> listar() const;
    // One page of the headers in that order, starting after the position a previous page ended
    // at (empty: from the first): a list of thousands of formats shows its first lines without
    // reading the rest.
    struct PaginaFormatos {
        QList<FormatoEtiqueta> formatos;
        QVariantList posicion; // where the next page starts
        bool ultima = false;   // no format follows
    };
    PaginaFormatos listarPagina(const QVariantList& despues, int n) const;
    // The code of the first or last format, or of the one after or before a code (which need
    // not exist), in code order; nothing when there is none.
    enum class Vecino { Primero, Anterior, Siguiente, Ultimo };
    std::optional<QString> codigoVecino(const QString& codigo, Vecino cual) const;
    // Whether any format is stored.
    bool hayFormatos() const;
    std::optional<FormatoEtiqueta> leerCabecera(const QString& codigo) const;
    // The objects of a format in the order the print run draws them (Linea, PosicionX,
    // PosicionY), which is the designer's order too. Rows of an unknown kind are left out.
    QList<PosicionObjeto> leerObjetos(const QString& codigo) const;

    // Stores the header and its objects as one transaction: the objects are numbered 1..n in
    // list order (deleted ones skipped), positions rounded to 3 decimals, sizes to 2, pen widths
    // to whole numbers, and every older row of the format beyond n removed. On failure nothing
    // changes and an ErrorQVR is raised whose procedure() says which step failed.
    // A format this store has read (or found missing) and another workstation has since saved or
    // deleted is not gone over unasked: the user is asked (Mensajes) and false is returned,
    // nothing written, when the answer is no.
    bool grabar(const FormatoEtiqueta& formato, const QList<PosicionObjeto>& objetos);
    // Removes a format and its objects, in one transaction.
    void borrar(const QString& codigo);
    bool existe(const QString& codigo) const;

    // The columns of a data table with their defined sizes, for the designer's fields list. Only
    // the tables a format may name are answered ("CRIADORES"); any other gives an empty list.
    QList<QPair<QString, int>> camposTabla(const QString& tabla) const;

    // The procedure names under which failures are reported.
    static inline const QString ProcCabecera = QStringLiteral("GrabaEtiqueta");
    static inline const QString ProcDetalle = QStringLiteral("GrabaDetalle");
    static inline const QString ProcLectura = QStringLiteral("CargaPosiEti");

    // Thrown by grabar: the error and the step it happened in.
    struct FalloGrabacion;

    static FormatoEtiqueta cabeceraDeFila(const QSqlQuery& q);
    static std::optional<PosicionObjeto> objetoDeFila(const QSqlQuery& q);

private:
    static constexpr qint64 SinFormato = -1;
    qint64 versionGuardada(const QString& codigo) const;

    Conexion& conexion_;
    // The row version of each format as this store last read it (SinFormato: found missing).
    mutable QHash<QString, qint64> versiones_;
};

#include "errorqvr.h"

struct AlmacenEtiquetas::FalloGrabacion : ErrorQVR {
    FalloGrabacion(const ErrorQVR& e, QString proc) : ErrorQVR(e), procedimiento(std::move(proc)) {}
    QString procedimiento;
};
