#include "documents/modeloficha.h"

#include "conexion.h"
#include "datos/conflicto.h"
#include "errorqvr.h"

#include <QSqlQuery>

ModeloFicha::ModeloFicha(Conexion& conexion, QString tabla, QStringList campos, QString titulo)
    : conexion_(conexion), tabla_(std::move(tabla)), campos_(std::move(campos)),
      titulo_(std::move(titulo)) {
    conVersion_ = conexion_.tieneVersion(tabla_);
}

QString ModeloFicha::textoModificado() {
    return Conflicto::TextoModificado();
}

QString ModeloFicha::textoBorrado() {
    return Conflicto::TextoBorrado();
}

void ModeloFicha::olvidar() {
    rowid_ = -1;
    version_ = 0;
    valores_.clear();
}

bool ModeloFicha::leerFila(const QString& donde, const QVariantList& valores) {
    QStringList columnas;
    for (const QString& c : campos_)
        columnas << conexion_.identificador(c);
    const QString version =
        conVersion_ ? conexion_.identificador(Conexion::CampoVersion) : QStringLiteral("0");
    const QString nombre = conexion_.identificador(campos_.first());
    QSqlQuery q = conexion_.ejecutar(
        QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE %4 ORDER BY %5, rowid LIMIT 1")
            .arg(version, columnas.join(QLatin1Char(',')), conexion_.identificador(tabla_), donde,
                 nombre),
        valores);
    olvidar();
    if (!q.next())
        return false;
    rowid_ = q.value(0).toLongLong();
    version_ = q.value(1).toLongLong();
    for (int i = 0; i < campos_.size(); ++i)
        valores_ << q.value(i + 2);
    return true;
}

bool ModeloFicha::buscar(const QString& nombre) {
    consultado_ = nombre;
    // The field's own collation compares: case ignored, accents count, ñ a letter of its own.
    if (!leerFila(conexion_.identificador(campos_.first()) + QStringLiteral(" = ?"), {nombre}))
        return false;
    // The name as stored is what the form then shows: the lookup belongs to it.
    consultado_ = valores_.value(0).toString().trimmed();
    return true;
}

bool ModeloFicha::vacia() const {
    return !conexion_
                .ejecutar(
                    QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(conexion_.identificador(tabla_)))
                .next();
}

bool ModeloFicha::preguntarModificado(const QStringList& aGrabar) const {
    // The row as the other workstation left it (valores_ holds it after leerFila).
    QList<QPair<QString, QString>> otra, mia;
    for (int i = 0; i < campos_.size(); ++i) {
        otra.append({campos_[i], valores_.value(i).toString()});
        mia.append({campos_[i], aGrabar.value(i)});
    }
    return Conflicto::Sobrescribir(titulo_, Conflicto::Diferencias(otra, mia));
}

void ModeloFicha::reescribir(const QStringList& valores, bool comprobarVersion, int* filas) {
    QStringList asignaciones;
    QVariantList datos;
    for (int i = 0; i < campos_.size(); ++i) {
        asignaciones << conexion_.identificador(campos_[i]) + QStringLiteral("=?");
        datos << valores.value(i);
    }
    QString donde = QStringLiteral("rowid=?");
    datos << rowid_;
    if (conVersion_) {
        const QString v = conexion_.identificador(Conexion::CampoVersion);
        asignaciones << QStringLiteral("%1=COALESCE(%1,0)+1").arg(v);
        if (comprobarVersion) {
            donde += QStringLiteral(" AND COALESCE(%1,0)=?").arg(v);
            datos << version_;
        }
    }
    QSqlQuery q = conexion_.ejecutar(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(conexion_.identificador(tabla_), asignaciones.join(QLatin1Char(',')), donde),
        datos);
    *filas = q.numRowsAffected();
}

void ModeloFicha::anadir(const QStringList& valores, bool* yaExistia) {
    // Adding is one transaction that first looks for the name: two workstations adding the same
    // name one after the other (or at once: the table lock, like SQLite's write lock, makes the
    // second wait for the first) end with one row, the second learning that it exists.
    const QString nombre = consultado_;
    qint64 id = -1;
    *yaExistia = false;
    try {
        conexion_.enTransaccion([&] {
            conexion_.bloquearTabla(tabla_);
            if (leerFila(conexion_.identificador(campos_.first()) + QStringLiteral(" = ?"),
                         {valores.value(0)})) {
                *yaExistia = true;
                return;
            }
            QStringList columnas;
            QVariantList datos;
            for (int i = 0; i < campos_.size(); ++i) {
                columnas << conexion_.identificador(campos_[i]);
                datos << valores.value(i);
            }
            id = conexion_.insertar(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(conexion_.identificador(tabla_), columnas.join(QLatin1Char(',')),
                         QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                datos);
        });
    } catch (...) {
        olvidar();
        throw;
    }
    if (*yaExistia) {
        // The model stands on the row the other workstation added (leerFila read it).
        consultado_ = nombre;
        return;
    }
    rowid_ = id;
    version_ = 0;
}

bool ModeloFicha::grabar(const QStringList& valores) {
    if (!hallado()) {
        bool yaExistia = false;
        anadir(valores, &yaExistia);
        if (!yaExistia) {
            valores_.clear();
            for (const QString& v : valores)
                valores_ << v;
            consultado_ = valores.value(0);
            return true;
        }
        // Another workstation added it meanwhile: its values are not gone over unasked (and a
        // further save asks again).
        if (!preguntarModificado(valores)) {
            version_ = -1;
            return false;
        }
    }
    int filas = 0;
    reescribir(valores, true, &filas);
    if (filas == 0) {
        // Not the row the lookup read: changed or deleted at another workstation since.
        const qint64 id = rowid_;
        const qint64 leida = version_;
        const QString nombre = consultado_;
        const bool existe = leerFila(QStringLiteral("rowid = ?"), {id});
        consultado_ = nombre;
        if (existe) {
            // Declined: the model still stands on the version it read, so a further save asks
            // again rather than going over the other change unnoticed.
            if (!preguntarModificado(valores)) {
                version_ = leida;
                return false;
            }
            reescribir(valores, false, &filas);
        } else {
            if (!Conflicto::Sobrescribir(titulo_, {}, true))
                return false;
            return grabar(valores);
        }
    }
    if (filas == 0)
        return false;
    ++version_;
    valores_.clear();
    for (const QString& v : valores)
        valores_ << v;
    consultado_ = valores.value(0);
    return true;
}

bool ModeloFicha::borrar() {
    if (!hallado())
        return false;
    QSqlQuery q = conexion_.ejecutar(
        QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(conexion_.identificador(tabla_)),
        {rowid_});
    const bool borrado = q.numRowsAffected() > 0;
    olvidar();
    return borrado;
}
