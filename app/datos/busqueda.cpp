#include "datos/busqueda.h"

#include "conexion.h"
#include "errorqvr.h"

#include <QSqlRecord>

ConfigBusqueda ConfiguracionBusqueda(const QString& tabla) {
    ConfigBusqueda c;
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
                                   const QString& campo, const QString& texto) {
    // Table and fields come from the configuration above, never from what the user types; the
    // text itself is a bound value.
    if (!config.etiquetas.contains(QLatin1Char('0') + campo))
        throw ErrorQVR(NumError::ParametrosInsuficientes,
                       QStringLiteral("No existe el campo '%1'").arg(campo));
    QStringList columnas;
    for (int i = 0; i < config.NumCol; ++i)
        columnas << conexion.identificador(config.campo(i));
    columnas_ = config.NumCol;
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columnas.join(QLatin1Char(',')), conexion.identificador(config.tabla));
    QVariantList valores;
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" WHERE EMPIEZA_POR(%1, ?)").arg(conexion.identificador(campo));
        valores << texto;
    }
    // The order is the Spanish one on both engines; on a server the key index serves both the
    // prefix and the order, so the first lines come without reading the rest.
    sql += QStringLiteral(" ORDER BY %1").arg(conexion.ordenEspanol(conexion.identificador(campo)));
    if (conexion.esServidor()) {
        servidor_ = &conexion;
        sql_ = sql + QStringLiteral(" LIMIT ? OFFSET ?");
        valores_ = valores;
        return;
    }
    consulta_ = conexion.ejecutar(sql, valores);
}

QStringList ConsultaBusqueda::fila(const QSqlQuery& q) const {
    QStringList r;
    for (int i = 0; i < columnas_; ++i)
        r << q.value(i).toString().trimmed();
    return r;
}

QList<QStringList> ConsultaBusqueda::siguientes(int n) {
    QList<QStringList> filas;
    if (servidor_) {
        if (terminada_ || n <= 0)
            return filas;
        QSqlQuery q = servidor_->ejecutar(sql_, valores_ + QVariantList{n, leidas_});
        while (q.next())
            filas << fila(q);
        leidas_ += static_cast<int>(filas.size());
        terminada_ = filas.size() < n;
        return filas;
    }
    while (!terminada_ && filas.size() < n) {
        if (!consulta_.next()) {
            terminada_ = true;
            consulta_.finish();
            break;
        }
        filas << fila(consulta_);
    }
    return filas;
}
