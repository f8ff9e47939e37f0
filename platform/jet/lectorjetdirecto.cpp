#include "lectorjetdirecto.h"

#include "errorqvr.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cmath>
#include <cstdlib>
#include <cstring>

// glib first: mdbtools.h uses its types without including it.
#include <glib.h>
#include <mdbtools.h>

namespace {
MdbHandle* handle(void* p) {
    return static_cast<MdbHandle*>(p);
}

template <typename T> T leerBytes(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v); // Jet stores little-endian, as this machine does
    return v;
}

QString aTexto(MdbHandle* mdb, int inicio, int tipo, int largo) {
    char* s = mdb_col_to_string(mdb, mdb->pg_buf, inicio, tipo, largo);
    if (!s)
        return {};
    QString r = QString::fromUtf8(s);
    g_free(s);
    return r;
}

// Jet keeps a date as days since 30 December 1899; the time is the fraction, also for the days
// before (negative values).
QVariant fecha(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 3.0e6)
        return {};
    const double dias = std::trunc(v);
    const double fraccion = std::fabs(v - dias);
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(dias));
    const QTime t =
        QTime(0, 0).addMSecs(static_cast<int>(std::llround(fraccion * 86400000.0)) % 86400000);
    return QDateTime(d, t);
}

// One fixed-size value from the row's page; invalid when it is null or does not fit.
QVariant valorFijo(MdbHandle* mdb, const MdbColumn* col) {
    const int inicio = col->cur_value_start;
    const int largo = col->cur_value_len;
    auto cabe = [&](int n) { return largo >= n && inicio >= 0 && inicio + n <= MDB_PGSIZE; };
    const unsigned char* p = mdb->pg_buf + inicio;
    switch (col->col_type) {
    case MDB_BOOL:
        // Jet keeps a Yes/No value in the row's null mask; libmdb gives it as this length, 0 for
        // Yes.
        return QVariant(largo == 0);
    case MDB_BYTE:
        return cabe(1) ? QVariant(qint64(p[0])) : QVariant();
    case MDB_INT:
        return cabe(2) ? QVariant(qint64(leerBytes<qint16>(p))) : QVariant();
    case MDB_LONGINT:
        return cabe(4) ? QVariant(qint64(leerBytes<qint32>(p))) : QVariant();
    case MDB_FLOAT:
        return cabe(4) ? QVariant(double(leerBytes<float>(p))) : QVariant();
    case MDB_DOUBLE:
        return cabe(8) ? QVariant(leerBytes<double>(p)) : QVariant();
    case MDB_MONEY:
        return cabe(8) ? QVariant(double(leerBytes<qint64>(p)) / 10000.0) : QVariant();
    case MDB_DATETIME:
        return cabe(8) ? fecha(leerBytes<double>(p)) : QVariant();
    case MDB_NUMERIC: {
        // Decimal: its exact text, never a rounded double.
        if (!cabe(17))
            return {};
        char* s = mdb_numeric_to_string(mdb, inicio, col->col_scale, col->col_prec);
        if (!s)
            return {};
        const QString r = QString::fromUtf8(s).trimmed();
        g_free(s);
        return r;
    }
    case MDB_REPID: {
        // Replication ID: the GUID's text form, as Access shows it.
        if (!cabe(16))
            return {};
        const QUuid u(leerBytes<quint32>(p), leerBytes<quint16>(p + 4), leerBytes<quint16>(p + 6),
                      p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
        return u.toString(QUuid::WithBraces).toUpper();
    }
    default:
        return {};
    }
}

// The kinds of column read above or as text; any other (OLE object, attachment ...) cannot be.
bool legible(int tipo) {
    switch (tipo) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_DATETIME:
    case MDB_NUMERIC:
    case MDB_REPID:
    case MDB_TEXT:
    case MDB_MEMO:
        return true;
    default:
        return false;
    }
}
} // namespace

LectorJetDirecto::LectorJetDirecto(const QString& archivo) : archivo_(archivo) {
    if (!QFileInfo::exists(archivo))
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado) +
                           QStringLiteral(" (") + archivo + QLatin1Char(')'));
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorQVR(NumError::NoSePuedeAbrir, ErrorQVR::descripcionDe(NumError::NoSePuedeAbrir) +
                                                     QStringLiteral(" (") + archivo +
                                                     QLatin1Char(')'));
    datos_ = f.readAll();
    f.close();
    // Jet 3 files keep their texts in the Windows code page of the old program.
    ::setenv("MDB_JET3_CHARSET", "CP1252", 0);
    // A Jet file is made of pages of 2 or 4 KiB; anything shorter cannot even hold its header.
    if (datos_.size() >= 2048)
        mdb_ = mdb_open_buffer(datos_.data(), static_cast<size_t>(datos_.size()), MDB_NOFLAGS);
    if (!mdb_ || !mdb_read_catalog(handle(mdb_), MDB_TABLE)) {
        if (mdb_)
            mdb_close(handle(mdb_));
        mdb_ = nullptr;
        throw ErrorQVR(NumError::FormatoNoReconocido,
                       ErrorQVR::descripcionDe(NumError::FormatoNoReconocido) +
                           QStringLiteral(" (") + archivo + QLatin1Char(')'));
    }
}

LectorJetDirecto::~LectorJetDirecto() {
    if (mdb_)
        mdb_close(handle(mdb_));
}

QStringList LectorJetDirecto::tablas() {
    QStringList r;
    MdbHandle* mdb = handle(mdb_);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        const QString nombre = QString::fromUtf8(e->object_name);
        if (e->object_type == MDB_TABLE && !nombre.startsWith(QStringLiteral("MSys")))
            r << nombre;
    }
    return r;
}

TablaLeida LectorJetDirecto::leer(const QString& tabla) {
    MdbHandle* mdb = handle(mdb_);
    QByteArray nombre = tabla.toUtf8();
    MdbTableDef* t = nullptr;
    // Table names compare without case, as Jet does.
    for (const QString& n : tablas())
        if (n.compare(tabla, Qt::CaseInsensitive) == 0) {
            nombre = n.toUtf8();
            t = mdb_read_table_by_name(mdb, nombre.data(), MDB_TABLE);
            break;
        }
    if (!t)
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QString::fromUtf8("No existe la tabla «%1» en %2").arg(tabla, archivo_));
    TablaLeida r;
    if (!mdb_read_columns(t)) {
        mdb_free_tabledef(t);
        throw ErrorQVR(
            NumError::FormatoNoReconocido,
            QString::fromUtf8("No se pueden leer las columnas de «%1» en %2").arg(tabla, archivo_));
    }
    const int n = static_cast<int>(t->num_cols);
    std::vector<int> largos(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        r.columnas << QString::fromUtf8(col->name);
        if (!legible(col->col_type))
            r.sinLeer << r.columnas.back();
        // Only the length is bound: values are taken from the page below, not as libmdb's text.
        // A Yes/No column gets nothing bound: libmdb would measure its (absent) text buffer.
        if (col->col_type != MDB_BOOL)
            mdb_bind_column(t, c + 1, nullptr, &largos[static_cast<size_t>(c)]);
    }
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
        QVariantList fila(n);
        // Fixed values and short texts first; memos read other pages, so they come last.
        for (int pasada = 0; pasada < 2; ++pasada)
            for (int c = 0; c < n; ++c) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
                const bool memo = col->col_type == MDB_MEMO;
                if (memo != (pasada == 1))
                    continue;
                if (col->col_type == MDB_TEXT || memo) {
                    if (col->cur_value_len > 0 && col->cur_value_start >= 0 &&
                        (memo || col->cur_value_start + col->cur_value_len <= MDB_PGSIZE))
                        fila[c] =
                            aTexto(mdb, col->cur_value_start, col->col_type, col->cur_value_len);
                    else
                        fila[c] = QString();
                } else {
                    fila[c] = valorFijo(mdb, col);
                }
            }
        r.filas << fila;
    }
    mdb_free_tabledef(t);
    return r;
}
