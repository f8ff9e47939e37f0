#include "lista.h"

#include "colacionespanola.h"
#include "conexion.h"
#include "errorqvr.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QString comillas(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
} // namespace

Lista::Lista(Conexion& conexion, const QString& sql, Modo modo)
    : conexion_(conexion), sql_(sql), modo_(modo) {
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
        leer(QStringLiteral("SELECT rowid AS kora_rowid_, * FROM %1 LIMIT 0").arg(comillas(tabla_)),
             {});
    } else {
        // The rowid travels with each row so that rewriting and deleting hit exactly that row.
        QString sql = sql_;
        static const QRegularExpression inicio(QStringLiteral(R"(^\s*SELECT\s+\*)"),
                                               QRegularExpression::CaseInsensitiveOption);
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
    for (int i = 1; i < r.count(); ++i)
        campos_ << r.fieldName(i);
    while (q.next()) {
        rowids_ << q.value(0).toLongLong();
        QVariantList fila;
        fila.reserve(campos_.size());
        for (int i = 1; i < r.count(); ++i)
            fila << q.value(i);
        filas_ << fila;
    }
}

bool Lista::vacia() const {
    if (modo_ == Modo::PorDemanda && abierta_)
        return !conexion_.ejecutar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(comillas(tabla_)))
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
        const QString porOrden = m.hasMatch() ? m.captured(1).trimmed() + QStringLiteral(", rowid")
                                              : QStringLiteral("rowid");
        leer(QStringLiteral("SELECT rowid AS kora_rowid_, * FROM %1 WHERE %2 = ? ORDER BY %3 "
                            "LIMIT 1")
                 .arg(comillas(tabla_), comillas(campos_[c]), porOrden),
             {valor});
        pos_ = 0;
        return !filas_.isEmpty();
    }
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
            nombres << comillas(campos_[i]);
            valores << pendiente_[i];
        }
    if (anadiendo_) {
        QString sql;
        if (nombres.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(comillas(tabla_));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(comillas(tabla_), nombres.join(QLatin1Char(',')),
                           QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        QSqlQuery q = conexion_.ejecutar(sql, valores);
        rowids_ << q.lastInsertId().toLongLong();
        filas_ << pendiente_;
        pos_ = static_cast<int>(filas_.size()) - 1;
    } else if (!nombres.isEmpty()) {
        if (bof() || eof())
            throw ErrorQVR(3021, QStringLiteral("No hay un registro activo"));
        QStringList asignaciones;
        for (const QString& n : nombres)
            asignaciones << n + QStringLiteral("=?");
        valores << rowids_[pos_];
        conexion_.ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                               .arg(comillas(tabla_), asignaciones.join(QLatin1Char(','))),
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
    conexion_.ejecutar(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(comillas(tabla_)),
                       {rowids_[pos_]});
    filas_.removeAt(pos_);
    rowids_.removeAt(pos_);
}
