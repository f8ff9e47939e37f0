/*
 * Holds one table's rows for a form to walk and edit, read through a Conexion from a statement of
 * the form SELECT * FROM table. In the copy mode abrir reads every row at once, each with its
 * rowid kept in rowids_ beside filas_; in PorDemanda mode it reads only the field names, and
 * buscar fetches the one row it finds. A cursor pos_ runs from -1 (before the first row) to the
 * row count (after the last). Edits are staged in pendiente_ and cambiados_ by anadir or asignar,
 * then written by actualizar as one INSERT or UPDATE, or dropped by cancelar.
 */
#include "lista.h"

#include "colacionespanola.h"
#include "conexion.h"
#include "errorqvr.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

Lista::Lista(Conexion& conexion, const QString& sql, Modo modo)
    : conexion_(conexion), sql_(sql), modo_(modo) {
    // Only a plain SELECT * FROM name yields a table; any other text leaves tabla_ empty, and
    // abrir then refuses it with ParametrosInsuficientes.
    static const QRegularExpression re(QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+(\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (m.hasMatch())
        tabla_ = m.captured(1);
}

void Lista::abrir() {
    cerrar();
    if (tabla_.isEmpty())
        throw ErrorQVR(NumError::ParametrosInsuficientes);
    if (modo_ == Modo::PorDemanda) {
        // Only the field names: the text is checked and no row is read.
        leer(QStringLiteral("SELECT rowid AS kora_rowid_, * FROM %1 LIMIT 0")
                 .arg(conexion_.identificador(tabla_)),
             {});
    } else {
        // The rowid travels with each row so that rewriting and deleting hit exactly that row.
        QString sql = sql_;
        static const QRegularExpression inicio(QStringLiteral(R"(^\s*SELECT\s+\*)"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Only the leading SELECT * is rewritten, so the rowid becomes column 0, where leer reads
        // it; the rest of the statement (WHERE, ORDER BY) is kept as written.
        sql.replace(inicio, QStringLiteral("SELECT rowid AS kora_rowid_, *"));
        leer(sql, {});
    }
    abierta_ = true;
    pos_ = 0;
}

void Lista::leer(const QString& sql, const QVariantList& valores) {
    QSqlQuery q = conexion_.ejecutar(sql, valores);
    const QSqlRecord r = q.record();
    campos_.clear();
    filas_.clear();
    rowids_.clear();
    // The engine's bookkeeping (a server's rowid field, the row version) is not a field of the
    // list: the version is kept beside the row, as the rowid is.
    QList<int> columnas;
    int version = -1;
    // Column 0 is the rowid the opening statement put first, so fields start at 1; columnas maps
    // each list field to its result column, skipping a server's own rowid field and VersionFila.
    for (int i = 1; i < r.count(); ++i) {
        const QString nombre = conexion_.nombreDeclarado(r.fieldName(i));
        if (nombre.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            continue;
        if (nombre.compare(Conexion::CampoVersion, Qt::CaseInsensitive) == 0) {
            version = i;
            continue;
        }
        campos_ << nombre;
        columnas << i;
    }
    conVersion_ = version >= 0;
    while (q.next()) {
        rowids_ << q.value(0).toLongLong();
        QVariantList fila;
        fila.reserve(campos_.size());
        for (int i : columnas)
            fila << q.value(i);
        filas_ << fila;
    }
}

bool Lista::vacia() const {
    // On demand the rows held are not the table's, so emptiness is asked of the table itself;
    // before abrir, or in the copy mode, it is whether any rows are held.
    if (modo_ == Modo::PorDemanda && abierta_)
        return !conexion_
                    .ejecutar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1")
                                  .arg(conexion_.identificador(tabla_)))
                    .next();
    return filas_.isEmpty();
}

void Lista::cerrar() {
    abierta_ = false;
    campos_.clear();
    filas_.clear();
    rowids_.clear();
    pos_ = -1;
    anadiendo_ = false;
}

void Lista::moverPrimero() {
    pos_ = 0;
}
void Lista::moverUltimo() {
    pos_ = static_cast<int>(filas_.size()) - 1;
}
void Lista::moverSiguiente() {
    // The cursor stops one past the last row and goes no further: with 3 rows, from 2 it moves to
    // 3 and stays there.
    pos_ = std::min<int>(pos_ + 1, filas_.size());
}
void Lista::moverAnterior() {
    pos_ = std::max(pos_ - 1, -1);
}
void Lista::moverA(int fila) {
    pos_ = std::clamp<int>(fila, -1, filas_.size());
}

int Lista::indiceCampo(const QString& campo) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Lista::buscar(const QString& campo, const QString& valor, bool desdeActual) {
    const int c = indiceCampo(campo);
    if (c < 0)
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    if (modo_ == Modo::PorDemanda) {
        // The database finds it through the field's index, comparing with the field's own
        // (Spanish) collation; the first in the list's order wins, as in a copy.
        static const QRegularExpression orden(QStringLiteral(R"(\bORDER\s+BY\s+(.+)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = orden.match(sql_);
        // The list's own order, with rowid added to break ties, decides which of several equal
        // rows comes first: ORDER BY Nombre gives "Nombre, rowid".
        const QString porOrden = m.hasMatch() ? m.captured(1).trimmed() + QStringLiteral(", rowid")
                                              : QStringLiteral("rowid");
        leer(QStringLiteral("SELECT rowid AS kora_rowid_, * FROM %1 WHERE %2 = ? ORDER BY %3 "
                            "LIMIT 1")
                 .arg(conexion_.identificador(tabla_), conexion_.identificador(campos_[c]),
                      porOrden),
             {valor});
        // filas_ now holds at most the found row, replacing whatever was held before, so the
        // cursor sits on it, or past the end when nothing matched.
        pos_ = 0;
        return !filas_.isEmpty();
    }
    // In the copy mode the search walks the held rows from the cursor (or from the first row),
    // comparing with the Spanish rules; when nothing matches the cursor is left after the last
    // row.
    for (int i = desdeActual ? std::max(pos_, 0) : 0; i < filas_.size(); ++i)
        if (ColacionEspanola::iguales(filas_[i][c].toString(), valor)) {
            pos_ = i;
            return true;
        }
    pos_ = static_cast<int>(filas_.size());
    return false;
}

QVariant Lista::valor(const QString& campo) const {
    const int c = indiceCampo(campo);
    if (c < 0)
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    // While a row is being added, the values read are the ones assigned so far, null for fields
    // not yet assigned.
    if (anadiendo_)
        return pendiente_[c];
    if (bof() || eof())
        return {};
    return filas_[pos_][c];
}

QString Lista::texto(const QString& campo) const {
    const QVariant v = valor(campo);
    return v.isNull() ? QString() : v.toString().trimmed();
}

void Lista::anadir() {
    anadiendo_ = true;
    pendiente_ = QVariantList(campos_.size());
    cambiados_ = QList<bool>(campos_.size(), false);
}

void Lista::asignar(const QString& campo, const QVariant& v) {
    const int c = indiceCampo(campo);
    if (c < 0)
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    if (!anadiendo_) {
        if (bof() || eof())
            throw ErrorQVR(3021, QStringLiteral("No hay un registro activo"));
        // The first assignment to an existing row copies it whole into pendiente_; cancelar
        // empties pendiente_, so the size tells whether editing has already started.
        if (pendiente_.size() != campos_.size()) {
            pendiente_ = filas_[pos_];
            cambiados_ = QList<bool>(campos_.size(), false);
        }
    }
    pendiente_[c] = v;
    cambiados_[c] = true;
}

void Lista::actualizar() {
    QStringList nombres;
    QVariantList valores;
    for (int i = 0; i < campos_.size(); ++i)
        if (i < cambiados_.size() && cambiados_[i]) {
            nombres << conexion_.identificador(campos_[i]);
            valores << pendiente_[i];
        }
    if (anadiendo_) {
        QString sql;
        if (nombres.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                      .arg(conexion_.identificador(tabla_));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(conexion_.identificador(tabla_), nombres.join(QLatin1Char(',')),
                           QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // The new row is held as assigned, not reread, so unassigned fields stay null in the list
        // even when the database fills them.
        rowids_ << conexion_.insertar(sql, valores);
        filas_ << pendiente_;
        pos_ = static_cast<int>(filas_.size()) - 1;
    } else if (!nombres.isEmpty()) {
        if (bof() || eof())
            throw ErrorQVR(3021, QStringLiteral("No hay un registro activo"));
        QStringList asignaciones;
        for (const QString& n : nombres)
            asignaciones << n + QStringLiteral("=?");
        // Every rewrite counts in the row version, so another workstation's form holding the row
        // notices it before saving over it.
        if (conVersion_)
            asignaciones << QStringLiteral("%1=COALESCE(%1,0)+1")
                                .arg(conexion_.identificador(Conexion::CampoVersion));
        // The rowid is bound last, matching the final placeholder in WHERE rowid=?.
        valores << rowids_[pos_];
        conexion_.ejecutar(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                .arg(conexion_.identificador(tabla_), asignaciones.join(QLatin1Char(','))),
            valores);
        filas_[pos_] = pendiente_;
    }
    cancelar();
}

void Lista::cancelar() {
    anadiendo_ = false;
    pendiente_.clear();
    cambiados_.clear();
}

void Lista::borrar() {
    if (bof() || eof())
        throw ErrorQVR(3021, QStringLiteral("No hay un registro activo"));
    conexion_.ejecutar(
        QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(conexion_.identificador(tabla_)),
        {rowids_[pos_]});
    // pos_ is left unchanged: it now points at the row that followed, or past the end when the
    // deleted row was the last.
    filas_.removeAt(pos_);
    rowids_.removeAt(pos_);
}
