/*
 * Defines which tables the search form may search and reads their matches a page at a time.
 * ConfiguracionBusqueda returns a fixed layout for each allowed table name. ConsultaBusqueda
 * checks the requested field against that layout. Each call to siguientes then asks
 * Conexion::pagina for the next block and carries the position it returned into the following
 * call, until the last page is reported.
 */
#include "datos/busqueda.h"

#include "conexion.h"
#include "errorqvr.h"

ConfigBusqueda ConfiguracionBusqueda(const QString& tabla) {
    ConfigBusqueda c;
    // Trimmed and upper-cased, so " aves " selects the same layout as "AVES".
    c.tabla = tabla.trimmed().toUpper();
    if (c.tabla == QStringLiteral("CRIADORES") || c.tabla == QStringLiteral("AVES")) {
        c.opciones = {QStringLiteral("Nombre")};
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
                                   const QString& campo, const QString& texto)
    : conexion_(conexion), tabla_(config.tabla), campo_(campo), texto_(texto) {
    // Table and fields come from the configuration above, never from what the user types; the
    // text itself is a bound value.
    if (!config.etiquetas.contains(QLatin1Char('0') + campo))
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    // The shown columns are the fields of the first NumCol options; for CABECERAETIQUETAS these
    // are "Codigo" and "Descripcion".
    for (int i = 0; i < config.NumCol; ++i)
        columnas_ << config.campo(i);
}

QList<QStringList> ConsultaBusqueda::siguientes(int n) {
    QList<QStringList> filas;
    // After the last page has come back, or for a non-positive n, no query is made.
    if (terminada_ || n <= 0)
        return filas;
    const Conexion::Pagina p = conexion_.pagina(tabla_, columnas_, campo_, texto_, posicion_, n);
    for (const QVariantList& valores : p.filas) {
        QStringList fila;
        for (const QVariant& v : valores)
            fila << v.toString().trimmed();
        filas << fila;
    }
    posicion_ = p.posicion;
    // Saving the returned position makes the next call continue right after the last row of this
    // page.
    terminada_ = p.ultima;
    return filas;
}
