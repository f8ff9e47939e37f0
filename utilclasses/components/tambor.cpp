/*
 * Gives navigational, key-ordered reading of one table held in SQLite files, steered by a
 * three-file dictionary. Open reads the table's row from File.DDF, its fields from Field.DDF and
 * its key segments from Index.DDF through short-lived read-only connections, then keeps one named
 * connection to the data file. Every Get call builds one SELECT through leer, which takes the
 * first matching row in key order, with rowid breaking ties. Client values pass through buffer_,
 * kept in storage form and converted on each FieldValue and setFieldValue. Status is set by fijar
 * on every call, and Close undoes everything Open built.
 */
#include "tambor.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {
// Shared by Conexion and Open so that every Qt connection name made here is new, even when several
// objects or nested connections are live at once.
std::atomic<int> conexiones{0};

// Makes a name usable as an SQL identifier by doubling inner quotes, so a"b becomes "a""b".
QString citar(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Codes for which aAlmacen stores a double and deAlmacen reads null as 0. TipoInteger, TipoFloat,
// TipoDecimal and TipoNumeric are among them.
bool esNumerico(int tipo) {
    switch (tipo) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

// A short-lived connection to one SQLite file, removed when it goes.
class Conexion {
public:
    explicit Conexion(const QString& archivo)
        : nombre_(QStringLiteral("tambor_%1").arg(++conexiones)) {
        // Each connection gets its own name, so it can be removed in the destructor without
        // touching any other connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The file is checked first, so a missing dictionary file reports closed and no database
        // is opened.
        abierta_ = QFileInfo::exists(archivo) && db.open();
    }
    // Queries on db() must be destroyed before this runs. In Open each QSqlQuery is declared after
    // its Conexion, so it goes first.
    ~Conexion() { QSqlDatabase::removeDatabase(nombre_); }
    bool abierta() const { return abierta_; }
    // Fetches the handle without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(nombre_, false); }

private:
    QString nombre_;
    bool abierta_ = false;
};
} // namespace

Tambor::Tambor(QObject* parent) : QObject(parent) {}

Tambor::~Tambor() {
    Close();
}

QString Tambor::normalizarRuta(const QString& ruta) {
    // For example, "C:\Datos\\File.DDF" becomes "C:/Datos/File.DDF".
    QString r = ruta.trimmed();
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (r.contains(QLatin1String("//")))
        r.replace(QLatin1String("//"), QLatin1String("/"));
    return r;
}

// A FieldIndex outside the fields gives 0, or an empty name for FieldName.
int Tambor::FieldType() const {
    return campoSel_ >= 0 && campoSel_ < campos_.size() ? campos_[campoSel_].tipo : 0;
}
int Tambor::FieldSize() const {
    return campoSel_ >= 0 && campoSel_ < campos_.size() ? campos_[campoSel_].tamano : 0;
}
int Tambor::FieldDec() const {
    return campoSel_ >= 0 && campoSel_ < campos_.size() ? campos_[campoSel_].decimales : 0;
}
QString Tambor::FieldName() const {
    return campoSel_ >= 0 && campoSel_ < campos_.size() ? campos_[campoSel_].nombre : QString();
}

int Tambor::campoDe(const QVariant& campo) const {
    // A text of digits is a field number, so "2" means field 2, not a field named 2. Any other
    // text is a name, matched trimmed and ignoring case.
    if (campo.typeId() == QMetaType::QString) {
        bool numero = false;
        const int n = campo.toString().toInt(&numero);
        if (numero)
            return n >= 0 && n < campos_.size() ? n : -1;
        const QString nombre = campo.toString().trimmed();
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool numero = false;
    // Numbers out of range and values that do not convert give -1.
    const int n = campo.toInt(&numero);
    return numero && n >= 0 && n < campos_.size() ? n : -1;
}

// Dates are kept as "yyyy-MM-dd" so that they sort; 0 or empty is no date.
QVariant Tambor::aAlmacen(int i, const QVariant& v) const {
    const int tipo = campos_[i].tipo;
    // A QDate or a "dd/MM/yyyy" text becomes "yyyy-MM-dd". A text already in that form is kept,
    // and anything else is stored as 0.
    if (tipo == TipoDate) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        const QString t = v.toString().trimmed();
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d.toString(Qt::ISODate);
        if (QDate::fromString(t, Qt::ISODate).isValid())
            return t;
        return 0;
    }
    if (esNumerico(tipo)) {
        bool ok = false;
        // A comma is taken as the decimal point, so "3,5" stores 3.5. A text that does not convert
        // stores 0.0.
        const double d =
            v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Values that are already numeric skip the text conversion.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
            v.typeId() == QMetaType::LongLong)
            return v.toDouble();
        return ok ? d : 0.0;
    }
    return v.toString();
}

QVariant Tambor::deAlmacen(int i, const QVariant& v) const {
    if (campos_[i].tipo == TipoDate) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        // The reverse of aAlmacen: a valid stored date reads as "dd/MM/yyyy", and any other value,
        // 0 included, reads as 0.
        return d.isValid() ? QVariant(d.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(0);
    }
    if (esNumerico(campos_[i].tipo) && v.isNull())
        return 0;
    return v;
}

QVariant Tambor::FieldValue(const QVariant& campo) const {
    const int i = campoDe(campo);
    if (i < 0)
        return {};
    // An unknown field gives an invalid QVariant.
    return deAlmacen(i, buffer_.value(i));
}

void Tambor::setFieldValue(const QVariant& campo, const QVariant& valor) {
    const int i = campoDe(campo);
    // Unknown fields are ignored, and so is any call made before Open sizes buffer_.
    if (i >= 0 && i < buffer_.size())
        buffer_[i] = aAlmacen(i, valor);
}

int Tambor::Open() {
    // Clears any previous table first, so a failed Open leaves the object closed with no fields or
    // keys.
    Close();
    // The table's description from the dictionary.
    const QString dd = normalizarRuta(ddfPath_);
    int idFichero = -1;
    QString archivo;
    {
        Conexion dic(QDir(dd).filePath(QStringLiteral("File.DDF")));
        if (!dic.abierta())
            return fijar(ArchivoNoEncontrado);
        QSqlQuery q(dic.db());
        // Only the first row with this name is used.
        q.prepare(QStringLiteral("SELECT Id, Ubicacion FROM registros WHERE Nombre = ?"));
        q.addBindValue(tabla_.trimmed());
        if (!q.exec())
            return fijar(ErrorArchivo);
        if (!q.next())
            return fijar(ArchivoNoEncontrado);
        idFichero = q.value(0).toInt();
        archivo = q.value(1).toString();
    }
    {
        Conexion dic(QDir(dd).filePath(QStringLiteral("Field.DDF")));
        if (!dic.abierta())
            return fijar(ArchivoNoEncontrado);
        QSqlQuery q(dic.db());
        q.prepare(QStringLiteral("SELECT Id, Nombre, Tipo, Tamano, Decimales FROM registros "
                                 "WHERE IdFichero = ? ORDER BY Desplazamiento, Id"));
        q.addBindValue(idFichero);
        if (!q.exec())
            return fijar(ErrorArchivo);
        QMap<int, int> porId;
        while (q.next()) {
            // Maps the dictionary's field Id to its position in campos_, so that index segments
            // can be turned into field numbers.
            porId[q.value(0).toInt()] = int(campos_.size());
            campos_.append({q.value(1).toString().trimmed(), q.value(2).toInt(), q.value(3).toInt(),
                            q.value(4).toInt()});
        }
        Conexion ind(QDir(dd).filePath(QStringLiteral("Index.DDF")));
        if (!ind.abierta()) {
            // Every failure after fields were read clears them, so FieldCount stays 0 unless Open
            // succeeds.
            campos_.clear();
            return fijar(ArchivoNoEncontrado);
        }
        QSqlQuery qi(ind.db());
        qi.prepare(QStringLiteral("SELECT Numero, IdCampo FROM registros WHERE IdFichero = ? "
                                  "ORDER BY Numero, Segmento"));
        qi.addBindValue(idFichero);
        if (!qi.exec()) {
            campos_.clear();
            return fijar(ErrorArchivo);
        }
        // Segments are appended in Segmento order under their key Numero. A segment whose field is
        // not one of this table's is dropped.
        while (qi.next())
            if (porId.contains(qi.value(1).toInt()))
                claves_[qi.value(0).toInt()].append(porId[qi.value(1).toInt()]);
    }
    // The data file: Location when given, else the dictionary's, beside the dictionary.
    QString datos = normalizarRuta(ubicacion_);
    if (datos.isEmpty())
        datos = QDir(dd).filePath(normalizarRuta(archivo));
    if (!QFileInfo::exists(datos)) {
        campos_.clear();
        claves_.clear();
        return fijar(ArchivoNoEncontrado);
    }
    conexion_ = QStringLiteral("tambor_%1").arg(++conexiones);
    // Unlike the dictionary connections, this one is opened without the read-only option.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion_);
    db.setDatabaseName(datos);
    bool bien = db.open();
    if (bien) {
        QSqlQuery q(db);
        // Probes that registros exists and has every dictionary column, without reading any rows.
        bien = q.exec(QStringLiteral("SELECT %1 FROM registros LIMIT 0").arg(columnas()));
    }
    if (!bien) {
        db.close();
        // The handle is dropped before removeDatabase, so the connection is not still in use when
        // it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexion_);
        conexion_.clear();
        campos_.clear();
        claves_.clear();
        return fijar(ErrorArchivo);
    }
    abierto_ = true;
    buffer_ = QVector<QVariant>(campos_.size());
    // Starts every field at its empty storage value: 0 for dates, 0.0 for numeric codes, "" for
    // the rest.
    for (int i = 0; i < campos_.size(); ++i)
        buffer_[i] = aAlmacen(i, QVariant());
    actual_.clear();
    filaActual_ = 0;
    return fijar(Bien);
}

int Tambor::Close() {
    if (!conexion_.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(conexion_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(conexion_);
        conexion_.clear();
    }
    abierto_ = false;
    campos_.clear();
    claves_.clear();
    buffer_.clear();
    actual_.clear();
    filaActual_ = 0;
    return fijar(Bien);
}

// Lists the columns in field order, so column i + 1 of leer's query is field i.
QString Tambor::columnas() const {
    QStringList c;
    for (const Campo& f : campos_)
        c << citar(f.nombre);
    return c.join(QLatin1String(", "));
}

int Tambor::leer(const QString& donde, bool descendente, const QVector<QVariant>& valores,
                 int siNoHay) {
    if (!abierto_)
        return fijar(NoAbierto);
    QStringList orden;
    // An unknown key adds no segments, so rows are ordered by rowid alone. GetDirect relies on
    // this.
    for (int k : claves_.value(clave_))
        orden << citar(campos_[k].nombre) + (descendente ? QLatin1String(" DESC") : QString());
    // rowid makes the order total, so records with equal keys are still visited one by one and
    // never skipped.
    orden << (descendente ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    QSqlQuery q(QSqlDatabase::database(conexion_, false));
    q.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT rowid, %1 FROM registros %2 ORDER BY %3 LIMIT 1")
            .arg(columnas(), donde.isEmpty() ? QString() : QLatin1String("WHERE ") + donde,
                 orden.join(QLatin1String(", ")));
    if (!q.prepare(sql))
        return fijar(ErrorArchivo);
    // Values are bound in the order of the "?" marks in donde.
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return fijar(ErrorArchivo);
    if (!q.next())
        return fijar(siNoHay);
    filaActual_ = q.value(0).toLongLong();
    posicion_ = double(filaActual_);
    actual_ = QVector<QVariant>(campos_.size());
    for (int i = 0; i < campos_.size(); ++i)
        actual_[i] = q.value(i + 1);
    // The buffer becomes a copy of the record just read, so later setFieldValue calls change the
    // search values, not actual_.
    buffer_ = actual_;
    fijar(Bien);
    emit Reposicionado();
    return estado_;
}

namespace {
// "(k0, k1, rowid) > (?, ?, ?)" for the segments of a key.
QString tupla(const QStringList& columnas, const QString& op, bool conFila) {
    QStringList c = columnas, p;
    // With conFila, columnas {"A"} and op ">" give "("A", rowid) > (?, ?)".
    if (conFila)
        c << QStringLiteral("rowid");
    for (int i = 0; i < c.size(); ++i)
        p << QStringLiteral("?");
    return QStringLiteral("(%1) %2 (%3)")
        .arg(c.join(QLatin1String(", ")), op, p.join(QLatin1String(", ")));
}
} // namespace

int Tambor::GetFirst() {
    // When closed, the check is skipped so that leer can report NoAbierto.
    if (abierto_ && !claveValida())
        return fijar(ClaveNoValida);
    return leer({}, false, {}, FinDeArchivo);
}

int Tambor::GetLast() {
    if (abierto_ && !claveValida())
        return fijar(ClaveNoValida);
    return leer({}, true, {}, FinDeArchivo);
}

int Tambor::GetDirect() {
    if (!abierto_)
        return fijar(NoAbierto);
    // Position is truncated to a rowid, so 7.9 reads row 7.
    const qint64 fila = qint64(posicion_);
    if (fila <= 0)
        return fijar(PosicionNoValida);
    return leer(QStringLiteral("rowid = ?"), false, {fila}, PosicionNoValida);
}

int Tambor::leerPorClave(bool desdeActual, const QString& op, bool descendente, int siNoHay) {
    if (!abierto_)
        return fijar(NoAbierto);
    if (!claveValida())
        return fijar(ClaveNoValida);
    if (desdeActual && filaActual_ == 0)
        return fijar(SinPosicion);
    // Next and previous compare against the current record (with its row to break ties); the
    // searches compare against the key buffer.
    const QVector<QVariant>& origen = desdeActual ? actual_ : buffer_;
    QStringList cols;
    QVector<QVariant> v;
    for (int k : claves_.value(clave_)) {
        cols << citar(campos_[k].nombre);
        v << origen[k];
    }
    if (desdeActual)
        v << filaActual_;
    return leer(tupla(cols, op, desdeActual), descendente, v, siNoHay);
}

int Tambor::GetNext() {
    return leerPorClave(true, QStringLiteral(">"), false, FinDeArchivo);
}

int Tambor::GetPrevious() {
    // With "<" in descending order, the first row is the nearest one before the current record.
    return leerPorClave(true, QStringLiteral("<"), true, FinDeArchivo);
}

int Tambor::GetEqual() {
    // Needs every key segment to match the buffer exactly. Otherwise the status is 4 and the
    // position is kept.
    return leerPorClave(false, QStringLiteral("="), false, ClaveNoEncontrada);
}

int Tambor::GetGreaterOrEqual() {
    return leerPorClave(false, QStringLiteral(">="), false, FinDeArchivo);
}

int Tambor::GetLessOrEqual() {
    // Descending order makes the first match the largest key that is not above the buffer.
    return leerPorClave(false, QStringLiteral("<="), true, FinDeArchivo);
}
