/*
 * Describes the only tables that can be searched and runs a search over them whose column names
 * come from that description. Results are handed back in batches of trimmed text rows.
 * ConfiguracionBusqueda must be called first; its result feeds the query's constructor, and
 * siguientes then pages through the open query.
 */
#include "documents/busqueda.h"

#include "conexion.h"
#include "errorqvr.h"

#include <QSqlRecord>

namespace {
// Doubles embedded quotes and wraps the name in quotes: a"b becomes "a""b".
QString identificador(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
} // namespace

ConfigBusqueda ConfiguracionBusqueda(const QString& tabla) {
    ConfigBusqueda c;
    // Lookup ignores blanks and letter case, so " aves " selects AVES.
    c.tabla = tabla.trimmed().toUpper();
    if (c.tabla == QStringLiteral("CRIADORES") || c.tabla == QStringLiteral("AVES")) {
        c.opciones = {QStringLiteral("Nombre")};
        // Each label is the field name behind a '0' prefix, which the constructor checks. The
        // layout strings carry one fixed-width group per column: NumCar three digits ("035010" is
        // 035 and 010), Decimales two, the alignments one.
        c.etiquetas = {QStringLiteral("0Nombre")};
        c.Titulos = QStringLiteral("Nombre");
        c.NumCar = QStringLiteral("050");
        c.Alinear = QStringLiteral("0");
        c.AlinearCab = QStringLiteral("2");
        c.TipoCampo = QStringLiteral("A");
        c.Decimales = QStringLiteral("00");
        c.NumCol = 1;
    } else if (c.tabla == QStringLiteral("CABECERAETIQUETAS")) {
        c.opciones = {QString::fromUtf8("Código"), QStringLiteral("Nombre")};
        c.etiquetas = {QStringLiteral("0Codigo"), QStringLiteral("0Descripcion")};
        c.Titulos = QString::fromUtf8("Código|Descripcion");
        c.NumCar = QStringLiteral("035010");
        c.Alinear = QStringLiteral("00");
        c.AlinearCab = QStringLiteral("22");
        c.TipoCampo = QStringLiteral("AA");
        c.Decimales = QStringLiteral("0000");
        c.NumCol = 2;
    } else {
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No se puede buscar en la tabla '%1'").arg(tabla));
    }
    return c;
}

ConsultaBusqueda::ConsultaBusqueda(Conexion& conexion, const ConfigBusqueda& config,
                                   const QString& campo, const QString& texto) {
    // Table and fields come from the configuration above, never from what the user types; the
    // text itself is a bound value.
    if (!config.etiquetas.contains(QLatin1Char('0') + campo))
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    QStringList columnas;
    for (int i = 0; i < config.NumCol; ++i)
        columnas << identificador(config.campo(i));
    columnas_ = config.NumCol;
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columnas.join(QLatin1Char(',')), identificador(config.tabla));
    QVariantList valores;
    // An empty text adds no filter, so every row of the table is listed.
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" WHERE EMPIEZA_POR(%1, ?)").arg(identificador(campo));
        valores << texto;
    }
    // Rows come sorted by the field being searched.
    sql += QStringLiteral(" ORDER BY %1").arg(identificador(campo));
    consulta_ = conexion.ejecutar(sql, valores);
}

QList<QStringList> ConsultaBusqueda::siguientes(int n) {
    QList<QStringList> filas;
    // Returns at most n rows; n of zero or less returns none. Once the query runs out it is
    // finished and every later call returns an empty list.
    while (!terminada_ && filas.size() < n) {
        if (!consulta_.next()) {
            terminada_ = true;
            consulta_.finish();
            break;
        }
        QStringList fila;
        for (int i = 0; i < columnas_; ++i)
            fila << consulta_.value(i).toString().trimmed();
        filas << fila;
    }
    return filas;
}
