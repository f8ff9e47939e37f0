/*
 * Imports an old Jet database (ENVIOQVR.MDB), its ENVIOQVR.INI values and its label pictures into
 * the program's database. EjecutarImportacion opens the program database and calls
 * ImportarDatosAntiguos, which wraps the Jet reader in LectorConProgreso so each table read
 * updates the progress text. ImportarDatos runs ImportarTablas, which reads all four tables in
 * full before inserting them in one enTransaccion call, in Tablas order, skipping rows with an
 * empty or already present key. INI values and pictures are copied afterwards, outside that
 * transaction. Every outcome is counted in an InformeImportacion, whose texto() is printed.
 */
#include "importar/importacion.h"

#include "conexion.h"
#include "datos/basedatos.h"
#include "errorqvr.h"
#include "labels/modelo/imagenetiqueta.h"
#include "lectorjet.h"
#include "perfilini.h"
#include "rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// How a value is converted before it is inserted: text, floating-point number or rounded integer.
enum class Clase { Texto, Numero, Entero };
struct Columna {
    QString nombre;
    Clase clase;
    int largo; // texts: the column's size (0: none)
};
// A destination table. Each row's valores list follows the order of columnas, and clave holds
// indexes into that same order.
struct Destino {
    QString tabla;
    QList<Columna> columnas;
    QList<int> clave; // positions in columnas
};

// The tables the import fills, in the order it fills them (a format's objects after the formats),
// and the fields that tell one row from another. Their columns are the ones the schema declares.
const struct {
    const char* tabla;
    // Key names are matched to the schema without case; a name the schema lacks is silently left
    // out of the key.
    QStringList clave;
} Tablas[] = {
    {"CRIADORES", {QStringLiteral("Nombre")}},
    {"AVES", {QStringLiteral("Nombre")}},
    {"CABECERAETIQUETAS", {QStringLiteral("Codigo")}},
    {"DETALLEETIQUETAS", {QStringLiteral("Codigo"), QStringLiteral("Linea")}},
};

// The tables as the destination's schema declares them, without the bookkeeping field.
QList<Destino> destinos(const Conexion& conexion) {
    // Throws at the first table the schema does not declare, before anything is read.
    QList<Destino> r;
    for (const auto& t : Tablas) {
        const Conexion::TablaDeclarada* declarada = conexion.tablaDeclarada(QLatin1String(t.tabla));
        if (!declarada)
            throw ErrorQVR(NumError::FormatoNoReconocido,
                           QString::fromUtf8("La base de datos no tiene la tabla %1")
                               .arg(QLatin1String(t.tabla)));
        Destino d;
        d.tabla = declarada->nombre;
        for (const Conexion::ColumnaDeclarada& c : declarada->columnas) {
            // The bookkeeping column is dropped, so the import neither reads nor writes it.
            if (c.nombre.compare(Conexion::CampoVersion, Qt::CaseInsensitive) == 0)
                continue;
            // Text is tested first, then integer; any other declared type is treated as a
            // floating-point number.
            d.columnas << Columna{c.nombre,
                                  c.esTexto()    ? Clase::Texto
                                  : c.esEntero() ? Clase::Entero
                                                 : Clase::Numero,
                                  c.tamano};
        }
        // Key positions follow the order of t.clave. If two columns differed only in case, both
        // would be added.
        for (const QString& k : t.clave)
            for (qsizetype i = 0; i < d.columnas.size(); ++i)
                if (d.columnas[i].nombre.compare(k, Qt::CaseInsensitive) == 0)
                    d.clave << static_cast<int>(i);
        r << d;
    }
    return r;
}

// A number from what the reader gave: stored numbers as they are, texts read with a dot or a
// comma as the decimal mark; null stays null.
QVariant numero(const QVariant& v, bool entero) {
    // An invalid or null value, an empty text, or a text that does not read as a number all give
    // null rather than failing the row.
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        // "3,5" reads as 3.5. "1.234,5" becomes "1.234.5", which does not read and gives null.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        if (s.isEmpty())
            return {};
        d = s.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok)
        return {};
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (entero)
        return QVariant(qint64(std::llround(d)));
    return QVariant(d);
}

// Doubles are written with 15 significant digits, so 0.1 prints as "0.1" and not with a binary
// tail.
QString texto(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Joins the key values for messages: Codigo "A1" and Linea 3 give "A1 / 3".
QString claveLegible(const QVariantList& valores, const QList<int>& clave) {
    QStringList partes;
    for (int i : clave)
        partes << texto(valores[i]);
    return partes.join(QStringLiteral(" / "));
}

} // namespace

// One line of counts per table, followed by that table's details indented by two spaces, then the
// INI and picture counts and the warnings. The text ends with a newline.
QString InformeImportacion::texto() const {
    QStringList l;
    for (const Tabla& t : tablas) {
        l << QString::fromUtf8("%1: %2 leídas, %3 importadas, %4 repetidas (no se duplican), "
                               "%5 sin clave (omitidas), %6 con textos recortados")
                 .arg(t.nombre)
                 .arg(t.leidas)
                 .arg(t.importadas)
                 .arg(t.repetidas)
                 .arg(t.sinClave)
                 .arg(t.recortadas);
        for (const QString& d : t.detalles)
            l << QStringLiteral("  ") + d;
    }
    l << QString::fromUtf8("ENVIOQVR.INI: %1 valores tomados").arg(clavesIni);
    l << QString::fromUtf8("Imagenes: %1 copiadas").arg(imagenesCopiadas);
    for (const QString& a : avisos)
        l << a;
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

InformeImportacion ImportarTablas(LectorTablas& lector, Conexion& destino) {
    // Every table is read before anything is written: a missing or unreadable one stops the
    // import with the database untouched.
    QList<TablaLeida> leidas;
    // A table's presence in the old file is checked without case.
    const QStringList presentes = lector.tablas();
    const QList<Destino> tablas = destinos(destino);
    for (const Destino& d : tablas) {
        bool esta = false;
        for (const QString& p : presentes)
            esta = esta || p.compare(d.tabla, Qt::CaseInsensitive) == 0;
        if (!esta)
            throw ErrorQVR(
                NumError::FormatoNoReconocido,
                QString::fromUtf8("Falta la tabla %1 en la base de datos antigua").arg(d.tabla));
        // leidas[n] belongs to tablas[n]; the write loop depends on that pairing.
        leidas << lector.leer(d.tabla);
    }

    InformeImportacion informe;
    // The formats this import adds: a format already in the database keeps its own objects.
    QSet<QString> formatosNuevos;
    QSet<QString> formatosConservados; // already there: reported once each
    // Every lookup and insert for all four tables runs inside this one enTransaccion call.
    destino.enTransaccion([&] {
        for (qsizetype n = 0; n < tablas.size(); ++n) {
            const Destino& d = tablas[n];
            const TablaLeida& origen = leidas[n];
            InformeImportacion::Tabla it;
            it.nombre = d.tabla;
            // Where each of our columns is in the old table (names without case); -1 if absent.
            QList<int> posicion;
            QStringList nombres, marcas, condicion;
            for (const Columna& c : d.columnas) {
                int p = -1;
                // If two old columns match without case, the later one wins, because p is
                // overwritten.
                for (qsizetype i = 0; i < origen.columnas.size(); ++i)
                    if (origen.columnas[i].compare(c.nombre, Qt::CaseInsensitive) == 0)
                        p = static_cast<int>(i);
                posicion << p;
                // A column the reader could not decode is still mapped; its values are expected to
                // be empty, and one note per such column is added for the table.
                if (p >= 0 && origen.sinLeer.contains(origen.columnas[p]))
                    it.detalles << QString::fromUtf8("la columna %1 es de un tipo que no se puede "
                                                     "leer; se importa vacía")
                                       .arg(origen.columnas[p]);
                nombres << c.nombre;
                marcas << QStringLiteral("?");
            }
            // The lookup matches on every key column, for example "Codigo = ? AND Linea = ?" for
            // DETALLEETIQUETAS.
            for (int k : d.clave)
                condicion << nombres[k] + QStringLiteral(" = ?");
            const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(it.nombre, nombres.join(QStringLiteral(", ")),
                                              marcas.join(QStringLiteral(", ")));
            // All columns are selected, so a repeated row can be compared with the stored one
            // field by field.
            const QString existe = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(nombres.join(QStringLiteral(", ")), it.nombre,
                                            condicion.join(QStringLiteral(" AND ")));
            // Counts every old row from 1, skipped ones included; it is used only in messages.
            int numeroFila = 0;
            for (const QVariantList& fila : origen.filas) {
                ++numeroFila;
                ++it.leidas;
                QVariantList valores;
                QStringList cortados, largas;
                for (qsizetype c = 0; c < d.columnas.size(); ++c) {
                    const Columna& col = d.columnas[c];
                    const int p = posicion[c];
                    // A column the old table lacks, or a row shorter than the old column list,
                    // gives an invalid value, which is stored as null.
                    const QVariant v = p >= 0 && p < fila.size() ? fila[p] : QVariant();
                    if (col.clase == Clase::Texto) {
                        QString s = texto(v);
                        // A size of 0 means no limit.
                        const bool largo = col.largo > 0 && s.size() > col.largo;
                        if (largo && d.clave.contains(static_cast<int>(c))) {
                            // A key is never cut: two keys alike in their first characters
                            // would become one, and the second row would be lost or merged.
                            largas << QString::fromUtf8("%1 de %2 caracteres (su columna es de "
                                                        "%3)")
                                          .arg(col.nombre)
                                          .arg(s.size())
                                          .arg(col.largo);
                        } else if (largo) {
                            cortados << col.nombre;
                            s.truncate(col.largo);
                        }
                        // Null stays null, while an empty text stays an empty text.
                        valores << (v.isValid() && !v.isNull() ? QVariant(s) : QVariant());
                    } else {
                        valores << numero(v, col.clase == Clase::Entero);
                    }
                }
                // A key value that is null or only blanks skips the row. A numeric key of 0 reads
                // as "0" and is kept.
                bool sinClave = false;
                QVariantList clave;
                for (int k : d.clave) {
                    const QVariant& v = valores[k];
                    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
                        sinClave = true;
                    clave << v;
                }
                if (sinClave) {
                    ++it.sinClave;
                    it.detalles << QString::fromUtf8("fila %1: sin clave, omitida").arg(numeroFila);
                    continue;
                }
                // Detail rows are inserted only for formats this run added. For any other format
                // the row is counted and skipped here.
                const bool detalle = it.nombre == QStringLiteral("DETALLEETIQUETAS");
                // valores[0] is taken as the row's format code. It is case-folded, so codes that
                // differ only in case count as the same format.
                if (detalle && !formatosNuevos.contains(valores[0].toString().toCaseFolded())) {
                    QSqlQuery f = destino.ejecutar(
                        QStringLiteral("SELECT COUNT(*) FROM CABECERAETIQUETAS WHERE Codigo = ?"),
                        {valores[0]});
                    // If the header already exists, every detail row of that format counts as
                    // repeated, but the note is written once per format. If there is no header,
                    // the row counts as having no key.
                    if (f.next() && f.value(0).toLongLong() > 0) {
                        ++it.repetidas; // its format was already there
                        const QString codigo = valores[0].toString().toCaseFolded();
                        if (!formatosConservados.contains(codigo)) {
                            formatosConservados << codigo;
                            it.detalles << QString::fromUtf8("fila %1: el formato «%2» ya estaba "
                                                             "en la base de datos; se conservan "
                                                             "sus objetos y no se importan los "
                                                             "del archivo antiguo")
                                               .arg(numeroFila)
                                               .arg(valores[0].toString());
                        }
                    } else {
                        ++it.sinClave;
                        it.detalles << QString::fromUtf8("fila %1: el formato «%2» no está en "
                                                         "CABECERAETIQUETAS, omitida")
                                           .arg(numeroFila)
                                           .arg(valores[0].toString());
                    }
                    continue;
                }
                // A row with the same key already there keeps its stored values and is never
                // updated.
                QSqlQuery q = destino.ejecutar(existe, clave);
                if (q.next()) {
                    ++it.repetidas;
                    // What was left out, and how it differs from the row kept.
                    QString diferencia = QString::fromUtf8("igual a la que ya estaba");
                    // Only the first differing column is reported. Texts are compared trimmed, key
                    // columns without case and others exactly. Numbers are compared as doubles, so
                    // 3 and 3.0 are equal, and a null equals only a null.
                    for (qsizetype c = 0; c < d.columnas.size(); ++c) {
                        const QString nuevo = texto(valores[c]);
                        const QString guardado = texto(q.value(static_cast<int>(c)));
                        const bool igual =
                            d.columnas[c].clase == Clase::Texto
                                ? nuevo.trimmed().compare(guardado.trimmed(),
                                                          d.clave.contains(static_cast<int>(c))
                                                              ? Qt::CaseInsensitive
                                                              : Qt::CaseSensitive) == 0
                                : valores[c].isNull() == q.value(static_cast<int>(c)).isNull() &&
                                      (valores[c].isNull() ||
                                       valores[c].toDouble() ==
                                           q.value(static_cast<int>(c)).toDouble());
                        if (!igual) {
                            diferencia = QString::fromUtf8("difiere en %1: «%2» (se queda «%3»)")
                                             .arg(d.columnas[c].nombre, nuevo, guardado);
                            break;
                        }
                    }
                    it.detalles << QString::fromUtf8("fila %1 («%2»): repetida, no se importa; %3")
                                       .arg(numeroFila)
                                       .arg(claveLegible(valores, d.clave), diferencia);
                    continue;
                }
                destino.ejecutar(insertar, valores);
                ++it.importadas;
                // Recording the new format code lets its detail rows, read later in Tablas order,
                // be inserted.
                if (it.nombre == QStringLiteral("CABECERAETIQUETAS"))
                    formatosNuevos << valores[0].toString().toCaseFolded();
                // An over-long key is stored whole and only reported.
                if (!largas.isEmpty())
                    it.detalles << QString::fromUtf8("fila %1 («%2»): clave %3, importada entera")
                                       .arg(numeroFila)
                                       .arg(claveLegible(valores, d.clave),
                                            largas.join(QStringLiteral(", ")));
                if (!cortados.isEmpty()) {
                    ++it.recortadas;
                    it.detalles << QString::fromUtf8("fila %1 («%2»): recortado %3")
                                       .arg(numeroFila)
                                       .arg(claveLegible(valores, d.clave),
                                            cortados.join(QStringLiteral(", ")));
                }
            }
            informe.tablas << it;
        }
    });
    return informe;
}

namespace {
// The old file's reader, saying which table it reads.
class LectorConProgreso : public LectorTablas {
public:
    // texto and paso belong to ImportarDatosAntiguos, whose progress lambda reads them by
    // reference, so each leer updates what the lambda passes on before the table is read.
    LectorConProgreso(LectorTablas& lector, QString* texto, int* paso)
        : lector_(lector), texto_(texto), paso_(paso) {}
    QStringList tablas() override { return lector_.tablas(); }
    TablaLeida leer(const QString& tabla) override {
        // paso starts at 1 for opening the file, so after the fourth table it reaches pasos, which
        // is 5.
        ++*paso_;
        *texto_ = QString::fromUtf8("Leyendo %1…").arg(tabla);
        return lector_.leer(tabla);
    }

private:
    LectorTablas& lector_;
    QString* texto_;
    int* paso_;
};
} // namespace

InformeImportacion ImportarDatosAntiguos(const QString& origen, const QString& rutaPrograma,
                                         Conexion& destino, const ProgresoImportacion& progreso) {
    // A folder stands for the ENVIOQVR.MDB inside it.
    QString mdb = origen;
    if (QFileInfo(origen).isDir())
        mdb = Rutas::unir(origen, QStringLiteral("ENVIOQVR.MDB"));
    // The catalogue, then the four tables.
    const int pasos = 1 + static_cast<int>(std::size(Tablas));
    int paso = 1;
    QString texto = QString::fromUtf8("Abriendo %1…").arg(QFileInfo(mdb).fileName());
    LectorJet::Opciones opciones;
    if (progreso)
        opciones.seguir = [&] { return progreso(texto, paso, pasos); };
    LectorJet jet(mdb, opciones);
    LectorConProgreso lector(jet, &texto, &paso);
    // The INI and the Imagenes folder are looked for beside the MDB file.
    return ImportarDatos(lector, QFileInfo(mdb).absolutePath(), rutaPrograma, destino);
}

InformeImportacion ImportarDatos(LectorTablas& lector, const QString& carpeta,
                                 const QString& rutaPrograma, Conexion& destino) {
    // If the table import throws, no INI value or picture is copied.
    InformeImportacion informe = ImportarTablas(lector, destino);

    // The sender and certificate texts; the old file is read as UTF-8 or Windows-1252.
    const QString iniViejo = Rutas::unir(carpeta, QStringLiteral("ENVIOQVR.INI"));
    if (QFileInfo::exists(iniViejo)) {
        const QString ini = Rutas::unir(rutaPrograma, QStringLiteral("ENVIOQVR.INI"));
        for (const QString& clave : PerfilIni::claves(iniViejo, QStringLiteral("DATOS"))) {
            const QString valor = PerfilIni::leer(iniViejo, QStringLiteral("DATOS"), clave);
            bool control = false;
            // Any control character, such as a tab or a NUL, rejects the whole value.
            for (const QChar c : valor)
                control = control || (c.category() == QChar::Other_Control);
            if (control)
                informe.avisos << QString::fromUtf8("ENVIOQVR.INI: «%1» tiene caracteres que no "
                                                    "son texto; no se toma")
                                      .arg(clave);
            else if (PerfilIni::escribir(ini, QStringLiteral("DATOS"), clave, valor))
                ++informe.clavesIni;
            else
                informe.avisos
                    << QString::fromUtf8("ENVIOQVR.INI: no se puede escribir «%1»").arg(clave);
        }
    }

    // The pictures the formats name: by file name alone, from "Imagenes" beside the old file.
    QSet<QString> nombres;
    // This runs after the table import, so it covers every picture object in the database,
    // including those of formats already there.
    QSqlQuery q = destino.ejecutar(
        QStringLiteral("SELECT DISTINCT Nombrecampo FROM DETALLEETIQUETAS WHERE Tipo = 'I'"));
    while (q.next())
        nombres << q.value(0).toString().trimmed();
    const QString imagenes = Rutas::unir(rutaPrograma, QStringLiteral("Imagenes"));
    for (const QString& nombre : nombres) {
        if (nombre.isEmpty())
            continue;
        if (!NombreImagenValido(nombre)) {
            informe.avisos << QString::fromUtf8("Imagenes: «%1» no es un nombre de archivo; no "
                                                "se copia")
                                  .arg(nombre);
            continue;
        }
        // The name as stored may differ in case from the file ("LOGO.BMP" for logo.bmp): the
        // file is found as the painter finds it, and copied under its own name.
        const QString de =
            RutaImagenEtiqueta(Rutas::unir(carpeta, QStringLiteral("Imagenes")), nombre);
        // A picture already in the program's folder is never overwritten, and it is not counted as
        // copied.
        if (QFileInfo(RutaImagenEtiqueta(imagenes, nombre)).exists())
            continue;
        if (!QFileInfo(de).isFile()) {
            informe.avisos << QString::fromUtf8("Imagenes: falta «%1»").arg(nombre);
            continue;
        }
        // The copy takes the found file's own name, not the name as stored.
        const QString a = Rutas::unir(imagenes, QFileInfo(de).fileName());
        QFile f(de);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // copy leaves no partial picture.
        QSaveFile s(a);
        // The folder is created before the target is opened, which the open that follows needs.
        QDir().mkpath(imagenes);
        if (f.open(QIODevice::ReadOnly) && s.open(QIODevice::WriteOnly) &&
            s.write(f.readAll()) >= 0 && s.commit())
            ++informe.imagenesCopiadas;
        else
            informe.avisos << QString::fromUtf8("Imagenes: no se puede copiar «%1»").arg(nombre);
    }
    return informe;
}

// Entry point for a command-line import. The report goes to stdout, and errors go to stderr
// prefixed with "EnvioQVR:". Only ErrorQVR is caught and turned into an exit code.
int EjecutarImportacion(const QString& origen) {
    auto fallo = [](int codigo, const QString& texto) {
        std::fprintf(stderr, "EnvioQVR: %s\n", texto.toLocal8Bit().constData());
        return codigo;
    };
    Conexion conexion;
    QString ruta;
    try {
        // If the program database cannot be opened, the run returns the BaseDatos code before the
        // old file is touched.
        ruta = BaseDatosPrograma::abrirSinVentana(conexion);
    } catch (const ErrorQVR& e) {
        return fallo(SalidaImportacion::BaseDatos, e.descripcion);
    }
    try {
        const InformeImportacion informe = ImportarDatosAntiguos(origen, ruta, conexion);
        std::fputs(informe.texto().toLocal8Bit().constData(), stdout);
        return SalidaImportacion::Bien;
    } catch (const ErrorQVR& e) {
        return fallo(SalidaImportacion::DatosAntiguos,
                     QString::fromUtf8("no se importa nada: %1").arg(e.descripcion));
    }
}
