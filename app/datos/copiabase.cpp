/*
 * Copies a SQLite file's tables into a server database in two passes. The first pass matches each
 * table's columns against the server, writing nothing, and raises an error if a table is missing.
 * The second pass runs inside one server transaction with every table locked: it optionally
 * empties each table, reads the file's rows in rowid order and inserts them. InformeCopia collects
 * the row counts and the columns left out. EjecutarCopiaBase opens both ends from the program
 * folder and turns the result into printed text and an exit code.
 */
#include "datos/copiabase.h"

#include "conexion.h"
#include "datos/basedatos.h"
#include "errorqvr.h"
#include "rutas.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

// One line per copied table, then each warning, each indented by two spaces.
QString InformeCopia::texto() const {
    QString r = QString::fromUtf8("Base de datos copiada al servidor:\n");
    for (const auto& t : tablas)
        r += QStringLiteral("  %1: %2 filas\n").arg(t.first).arg(t.second);
    for (const QString& a : avisos)
        r += QStringLiteral("  ") + a + QLatin1Char('\n');
    return r;
}

namespace {
// A count query that returns no row is taken as zero rows.
int filasDe(Conexion& c, const QString& tabla) {
    QSqlQuery q = c.ejecutar(QStringLiteral("SELECT count(*) FROM %1").arg(c.identificador(tabla)));
    return q.next() ? q.value(0).toInt() : 0;
}
} // namespace

InformeCopia CopiarBase(Conexion& origen, Conexion& destino, bool sobrescribir) {
    InformeCopia informe;
    const QStringList tablas = origen.tablas();
    // Each table is matched first, so that nothing is written when one cannot be copied.
    QList<QStringList> columnas;
    QList<QSet<QString>> numericas;
    for (const QString& t : tablas) {
        const auto destinoCampos = destino.camposTabla(t);
        // A table without fields on the server is treated as missing; throwing here, before the
        // transaction, leaves the server untouched.
        if (destinoCampos.isEmpty())
            throw ErrorQVR(NumError::ParametrosInsuficientes,
                           QString::fromUtf8("La tabla %1 no existe en el servidor").arg(t));
        QSet<QString> enDestino;
        for (const auto& c : destinoCampos)
            enDestino.insert(c.first.toLower());
        QStringList comunes;
        for (const auto& c : origen.camposTabla(t)) {
            if (enDestino.contains(c.first.toLower()))
                comunes << c.first;
            else
                informe.avisos << QString::fromUtf8("%1: la columna %2 del archivo no existe en "
                                                    "el servidor; sus valores no se copian")
                                      .arg(t, c.first);
        }
        if (origen.tieneVersion(t) && destino.tieneVersion(t))
            comunes << Conexion::CampoVersion;
        // columnas and numericas are filled in the same order as tablas, so index i refers to the
        // same table in all three lists.
        columnas << comunes;
        // A number field of the file may hold an empty text; the server takes it as no value.
        QSet<QString> num;
        for (const QString& c : destino.columnasNumericas(t))
            num.insert(c.toLower());
        numericas << num;
    }
    destino.enTransaccion([&] {
        // Whether the server already holds data is asked inside the copy, with its tables locked:
        // no workstation can add a row between the question and the copy.
        for (const QString& t : tablas)
            destino.bloquearTabla(t, true);
        // The check for existing rows runs only after every table is locked, so no row can be
        // added between the check and the copy.
        if (!sobrescribir)
            for (const QString& t : tablas)
                if (filasDe(destino, t) > 0)
                    throw ErrorQVR(NumError::BaseEnUso,
                                   QString::fromUtf8("La base de datos del servidor ya tiene datos "
                                                     "(tabla %1); no se copia nada. Para "
                                                     "reemplazarlos, añada --sobrescribir.")
                                       .arg(t));
        for (int i = 0; i < tablas.size(); ++i) {
            const QString& t = tablas[i];
            // Emptying happens inside the same transaction, so a failure later in the copy also
            // aborts the deletes.
            if (sobrescribir)
                destino.ejecutar(QStringLiteral("DELETE FROM %1").arg(destino.identificador(t)));
            QStringList nombresOrigen, nombresDestino;
            for (const QString& c : columnas[i]) {
                nombresOrigen << origen.identificador(c);
                nombresDestino << destino.identificador(c);
            }
            // One placeholder per column: three columns give "VALUES (?,?,?)".
            const QString insertar =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(destino.identificador(t), nombresDestino.join(QLatin1Char(',')),
                         QStringList(columnas[i].size(), QStringLiteral("?"))
                             .join(QLatin1Char(',')));
            // Ordering by rowid keeps the file's order, and the "fila" number in error texts
            // counts rows in that order.
            QSqlQuery q = origen.ejecutar(
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                    .arg(nombresOrigen.join(QLatin1Char(',')), origen.identificador(t)));
            int n = 0;
            while (q.next()) {
                QVariantList valores;
                for (int c = 0; c < columnas[i].size(); ++c) {
                    QVariant v = q.value(c);
                    if (numericas[i].contains(columnas[i][c].toLower()) &&
                        v.typeId() == QMetaType::QString) {
                        // A number kept as text: read with a dot or a comma; anything else is
                        // named with its place, so that it can be mended in the file.
                        QString texto = v.toString().trimmed();
                        // Empty text starts as valid and becomes a null value. "1,5" becomes "1.5"
                        // and then 1.5, while "1.234,5" becomes "1.234.5", which fails and stops
                        // the copy.
                        bool ok = texto.isEmpty();
                        double numero = 0;
                        if (!ok) {
                            texto.replace(QLatin1Char(','), QLatin1Char('.'));
                            numero = texto.toDouble(&ok);
                        }
                        if (!ok)
                            throw ErrorQVR(NumError::ConversionTipos,
                                           QString::fromUtf8("El valor «%1» de la columna %2 no "
                                                             "es un número (tabla %3, fila %4)")
                                               .arg(v.toString(), columnas[i][c], t)
                                               .arg(n + 1));
                        // Every number converted from text is stored as a double, whatever the
                        // server column's numeric type.
                        v = texto.isEmpty() ? QVariant() : QVariant(numero);
                    }
                    valores << v;
                }
                try {
                    destino.ejecutar(insertar, valores);
                } catch (const ErrorQVR& e) {
                    // The error number is kept, and the table and row are added to the text; the
                    // exception leaves enTransaccion, so the copy as a whole fails.
                    throw ErrorQVR(e.numero, QString::fromUtf8("%1 (tabla %2, fila %3)")
                                                 .arg(e.descripcion, t)
                                                 .arg(n + 1));
                }
                ++n;
            }
            informe.tablas << qMakePair(t, n);
        }
    });
    return informe;
}

int EjecutarCopiaBase(bool sobrescribir) {
    // Prints one prefixed line on stderr and returns the failure exit code, 1.
    auto fallo = [](const QString& texto) {
        std::fprintf(stderr, "EnvioQVR: %s\n", texto.toLocal8Bit().constData());
        return 1;
    };
    Rutas::PrepararRutaPrograma();
    const QString ruta = Rutas::RutaPrograma().trimmed();
    const QString archivo = Rutas::unir(ruta, QStringLiteral("ENVIOQVR.sqlite"));
    Conexion origen, destino;
    try {
        // The file is read as it is: no schema is laid on a missing one.
        origen.abrir(archivo);
    } catch (const ErrorQVR& e) {
        return fallo(
            QString::fromUtf8("no se puede abrir la base de datos: %1").arg(e.descripcion));
    }
    try {
        BaseDatosPrograma::Eleccion e =
            BaseDatosPrograma::leerEleccion(Rutas::unir(ruta, QStringLiteral("ENVIOQVR.INI")));
        // When the settings do not choose PostgreSQL, the server settings are still read, so the
        // copy works whatever Motor says. An invalid Motor raises an error that is caught below.
        if (e.motor != Conexion::Motor::PostgreSQL)
            e.servidor =
                BaseDatosPrograma::leerServidor(Rutas::unir(ruta, QStringLiteral("ENVIOQVR.INI")));
        destino.abrirServidor(e.servidor, BaseDatosPrograma::leerEsquema(ruta));
    } catch (const ErrorQVR& e) {
        return fallo(QString::fromUtf8("no se puede abrir el servidor: %1").arg(e.descripcion));
    }
    try {
        const InformeCopia informe = CopiarBase(origen, destino, sobrescribir);
        // The report is printed only after the whole copy has succeeded.
        std::fputs(informe.texto().toLocal8Bit().constData(), stdout);
        return 0;
    } catch (const ErrorQVR& e) {
        return fallo(QString::fromUtf8("no se ha copiado nada: %1").arg(e.descripcion));
    }
}
