/*
 * Moves the CRIADORES table between spreadsheet files and the database. On import, Correspondencia
 * pairs each table field with a file column, NombresRepetidos finds names already stored, and
 * Importar writes the rows inside one transaction while building an Informe with one line per row.
 * ImportarPreguntando wraps that in dialogs, and EjecutarImportacion wraps it in messages to
 * standard error. On export, Recorrer pages through the table by name and hands each row to
 * ExportarCsv or ExportarOds. Both stream the rows into a QSaveFile that is committed only when
 * every write succeeded, so a failed export does not replace the target file.
 */
#include "documents/criadoreshoja.h"

#include "conexion.h"
#include "datos/basedatos.h"
#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "mensajes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>
#include <cstdio>
#include <functional>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace CriadoresHoja {

namespace {
const QString Tabla = QStringLiteral("CRIADORES");

// simplified also trims the ends and collapses runs of blanks, so "  Ana   Ruiz " becomes "Ana
// Ruiz". A cell of blanks only becomes empty, which Importar treats as a row with no name.
QString ValorDe(const TablaHoja& hoja, int registro, int columna) {
    // A name or a number keeps its line as one: line breaks in a cell become blanks.
    return hoja.valor(registro, columna).simplified();
}

// Every export failure uses this one error number. The specific cause, such as QSaveFile's
// errorString, travels in motivo.
ErrorQVR NoSeEscribe(const QString& archivo, const QString& motivo) {
    return ErrorQVR(NumError::PermisoDenegado,
                    QString::fromUtf8("No se puede escribir el fichero «%1»: %2.")
                        .arg(QFileInfo(archivo).absoluteFilePath(), motivo));
}

// Rows of the export read per page.
constexpr int FilasPorPagina = 2000;

// The table's fields, then every breeder in the list's order (name, then the order they were
// added) handed to cada one at a time: a page at a time along the name's index, so that an export
// of a million breeders holds one page, never the table.
void Recorrer(const Conexion& c, QStringList& campos,
              const std::function<void(const QStringList&)>& cada) {
    // campos is an output: it is cleared and then filled with the field names, so callers can
    // write a header line even when the table has no rows.
    campos.clear();
    for (const auto& [campo, tamano] : c.camposTabla(Tabla)) {
        (void)tamano;
        campos << campo;
    }
    // p starts default-constructed, so the first request uses its default posicion. Each returned
    // page carries the posicion the next request continues from, and the loop stops at the page
    // marked ultima.
    Conexion::Pagina p;
    do {
        p = c.pagina(Tabla, campos, QStringLiteral("Nombre"), QString(), p.posicion,
                     FilasPorPagina);
        for (const QVariantList& valores : p.filas) {
            // Each value becomes text through QVariant::toString, in the order of campos.
            QStringList f;
            for (const QVariant& v : valores)
                f << v.toString();
            cada(f);
        }
    } while (!p.ultima);
}
} // namespace

// There is one pair per field that camposTabla returns, in that order. The field size is ignored
// here, and columnaDeCampo decides the match.
QList<QPair<QString, int>> Correspondencia(const Conexion& c, const TablaHoja& hoja) {
    QList<QPair<QString, int>> r;
    for (const auto& [campo, tamano] : c.camposTabla(Tabla)) {
        (void)tamano;
        r << qMakePair(campo, hoja.columnaDeCampo(campo));
    }
    return r;
}

namespace {
// The first field named "Nombre", compared without case, wins. -1 means either the table has no
// such field or the file has no column for it.
int ColumnaNombre(const QList<QPair<QString, int>>& campos) {
    for (const auto& [campo, columna] : campos)
        if (campo.compare(QLatin1String("Nombre"), Qt::CaseInsensitive) == 0)
            return columna;
    return -1;
}
} // namespace

QStringList NombresRepetidos(const Conexion& c, const TablaHoja& hoja,
                             const QList<QPair<QString, int>>& campos) {
    const int columna = ColumnaNombre(campos);
    QStringList r;
    if (columna < 0)
        return r;
    // vistos holds lower-cased names, so "ANA" and "Ana" in the file are looked up and reported
    // once, under the first spelling seen. The SELECT itself compares names by the database's own
    // rule.
    QSet<QString> vistos;
    for (int i = 0; i < hoja.registros(); ++i) {
        const QString n = ValorDe(hoja, i, columna);
        if (n.isEmpty() || vistos.contains(n.toLower()))
            continue;
        vistos.insert(n.toLower());
        QSqlQuery q = c.ejecutar(QStringLiteral("SELECT 1 FROM CRIADORES WHERE Nombre = ?"), {n});
        if (q.next())
            r << n;
    }
    return r;
}

// The comparison adds 0 or 1 per line.
int Informe::cuantos(LineaInforme::Resultado r) const {
    int n = 0;
    for (const LineaInforme& l : lineas)
        n += l.resultado == r;
    return n;
}

QString Informe::texto() const {
    QString t = QString::fromUtf8("Añadidos: %1. Reemplazados: %2. No importados: %3.")
                    .arg(cuantos(LineaInforme::Anadido))
                    .arg(cuantos(LineaInforme::Reemplazado))
                    .arg(cuantos(LineaInforme::Saltado));
    // Added rows are counted but not listed. For example, three rows where the one on sheet row 7
    // has no name give "Añadidos: 2. Reemplazados: 0. No importados: 1." followed by "Fila 7: no
    // importado, no tiene nombre", with no name in brackets because nombre is empty.
    for (const LineaInforme& l : lineas) {
        if (l.resultado == LineaInforme::Anadido)
            continue;
        const QString quien =
            l.nombre.isEmpty() ? QString() : QString::fromUtf8(" («%1»)").arg(l.nombre);
        t += QString::fromUtf8("\nFila %1%2: %3")
                 .arg(l.fila)
                 .arg(quien, l.resultado == LineaInforme::Reemplazado
                                 ? QString::fromUtf8("reemplazado")
                                 : QString::fromUtf8("no importado, ") + l.motivo);
    }
    return t;
}

Informe Importar(Conexion& c, const TablaHoja& hoja, const QList<QPair<QString, int>>& campos,
                 Repetidos repetidos) {
    // A field missing from tamanos, or with size 0, reads as 0, which turns off the length check
    // below.
    QHash<QString, int> tamanos;
    for (const auto& [campo, tamano] : c.camposTabla(Tabla))
        tamanos.insert(campo, tamano);
    const int columnaNombre = ColumnaNombre(campos);
    // Only fields that have a column go into the INSERT, one placeholder each, in the order of
    // campos. The values below skip the same columns in the same order, so they line up. For
    // example, Nombre and Telefono give "INSERT INTO CRIADORES (Nombre, Telefono) VALUES (?, ?)".
    QStringList usados;
    for (const auto& [campo, columna] : campos)
        if (columna >= 0)
            usados << campo;
    const QString insertar =
        QStringLiteral("INSERT INTO CRIADORES (%1) VALUES (%2)")
            .arg(usados.join(QStringLiteral(", ")),
                 QStringList(usados.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    Informe informe;
    c.enTransaccion([&] {
        // The table is locked inside the transaction before the first existence check or insert.
        c.bloquearTabla(Tabla);
        for (int i = 0; i < hoja.registros(); ++i) {
            LineaInforme l;
            // fila is the sheet's own row number from hoja.numeros, not the index i, so the report
            // points at the row as the user sees it.
            l.fila = hoja.numeros[size_t(i)];
            l.nombre = columnaNombre >= 0 ? ValorDe(hoja, i, columnaNombre) : QString();
            QVariantList valores;
            for (const auto& [campo, columna] : campos) {
                if (columna < 0)
                    continue;
                const QString v = ValorDe(hoja, i, columna);
                const int tamano = tamanos.value(campo);
                // Only the first over-long field is recorded. For example, a 42-character value in
                // a size-30 field gives "«Campo» tiene 42 caracteres y caben 30". The value is
                // still collected, but the row is skipped below.
                if (tamano > 0 && v.size() > tamano && l.motivo.isEmpty())
                    l.motivo = QString::fromUtf8("«%1» tiene %2 caracteres y caben %3")
                                   .arg(campo)
                                   .arg(v.size())
                                   .arg(tamano);
                valores << v;
            }
            // A missing name overwrites any length message, so a row without a name always reports
            // "no tiene nombre".
            if (l.nombre.isEmpty())
                l.motivo = QString::fromUtf8("no tiene nombre");
            if (!l.motivo.isEmpty()) {
                l.resultado = LineaInforme::Saltado;
                informe.lineas << l;
                continue;
            }
            // Conservar skips the lookup and inserts a second row with the same name. Under Saltar
            // or Reemplazar, a name that appears twice in the file finds the row added earlier in
            // this same transaction: with Saltar the second copy is skipped, and with Reemplazar
            // it replaces the first.
            if (repetidos != Repetidos::Conservar) {
                QSqlQuery q = c.ejecutar(QStringLiteral("SELECT 1 FROM CRIADORES WHERE Nombre = ?"),
                                         {l.nombre});
                if (q.next()) {
                    if (repetidos == Repetidos::Saltar) {
                        l.resultado = LineaInforme::Saltado;
                        l.motivo = QString::fromUtf8("ya está en la tabla");
                        informe.lineas << l;
                        continue;
                    }
                    // Every stored row with that name is deleted before the single insert below.
                    c.ejecutar(QStringLiteral("DELETE FROM CRIADORES WHERE Nombre = ?"),
                               {l.nombre});
                    l.resultado = LineaInforme::Reemplazado;
                }
            }
            c.ejecutar(insertar, valores);
            informe.lineas << l;
        }
    });
    return informe;
}

bool ImportarPreguntando(Conexion& c, const QString& archivo) {
    const QString titulo = QString::fromUtf8("Importar criadores");
    Mensajes& m = Mensajes::actual();
    const QString nombre = QFileInfo(archivo).fileName();
    TablaHoja hoja;
    try {
        QString elegida;
        // With at most one sheet, elegida stays empty and no question is asked.
        const QStringList hojas = LectorHojas::hojas(archivo);
        if (hojas.size() > 1) {
            const int i = m.elegirDeLista(
                QString::fromUtf8("¿De qué hoja de «%1» se importan los criadores?").arg(nombre),
                titulo, hojas, 0);
            // A dismissed list, or an index outside the list, cancels before anything is read.
            if (i < 0 || i >= hojas.size())
                return false;
            elegida = hojas.at(i);
        }
        hoja = LectorHojas::leer(archivo, elegida);
    } catch (const ErrorQVR& e) {
        m.mostrar(e.descripcion, titulo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
        return false;
    }
    const QList<QPair<QString, int>> campos = Correspondencia(c, hoja);
    // Importar skips every row without a name, so without this column nothing could be imported.
    // The import therefore stops here, before any question.
    if (ColumnaNombre(campos) < 0) {
        m.mostrar(QString::fromUtf8("«%1» no tiene ninguna columna «Nombre»: no se sabe a qué "
                                    "criador corresponde cada fila.")
                      .arg(nombre),
                  titulo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
        return false;
    }
    // The preview: which column fills which field, and the first rows.
    QString vista = QString::fromUtf8("«%1»: %2 filas.\n\nColumnas que se importan:\n")
                        .arg(nombre)
                        .arg(hoja.registros());
    QStringList sinUso;
    for (const auto& [campo, columna] : campos)
        vista += columna >= 0
                     ? QString::fromUtf8("  %1 ← «%2»\n").arg(campo, hoja.columnas.at(columna))
                     : QString::fromUtf8("  %1 (vacío)\n").arg(campo);
    // A file column counts as unused when no field points at its index. The unused columns are
    // listed so the user sees what will be dropped.
    for (int i = 0; i < hoja.columnas.size(); ++i) {
        bool usada = false;
        for (const auto& par : campos)
            usada = usada || par.second == i;
        if (!usada)
            sinUso << hoja.columnas.at(i);
    }
    if (!sinUso.isEmpty())
        vista += QString::fromUtf8("No se importan: %1\n").arg(sinUso.join(QStringLiteral(", ")));
    vista += QString::fromUtf8("\nPrimeras filas:\n");
    // Shows at most five rows, with only the mapped columns, in field order, joined by " | ".
    for (int i = 0; i < std::min(5, hoja.registros()); ++i) {
        QStringList valores;
        for (const auto& [campo, columna] : campos)
            if (columna >= 0)
                valores << ValorDe(hoja, i, columna);
        vista += QStringLiteral("  ") + valores.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    // Any answer other than the first button, including closing the dialog, cancels.
    if (m.elegir(vista, titulo, Mensajes::Icono::Pregunta,
                 {QStringLiteral("Importar"), QStringLiteral("Cancelar")}, 0) != 0)
        return false;
    // Saltar applies when no stored name clashes. It still skips a name repeated inside the file
    // once its first row has been added.
    Repetidos repetidos = Repetidos::Saltar;
    const QStringList ya = NombresRepetidos(c, hoja, campos);
    if (!ya.isEmpty()) {
        // Up to five names are shown, and an ellipsis marks more. For example, 8 clashing names
        // show the first 5 followed by "…".
        QStringList muestra = ya.mid(0, 5);
        const QString texto =
            QString::fromUtf8("%1 nombres del fichero ya están en la tabla de criadores (%2%3). "
                              "¿Qué se hace con ellos?")
                .arg(ya.size())
                .arg(muestra.join(QStringLiteral(", ")),
                     ya.size() > muestra.size() ? QStringLiteral("…") : QString());
        const int r =
            m.elegir(texto, titulo, Mensajes::Icono::Pregunta,
                     {QString::fromUtf8("No importarlos"), QStringLiteral("Reemplazarlos"),
                      QString::fromUtf8("Conservar los dos"), QStringLiteral("Cancelar")},
                     0);
        // Buttons 0 to 2 map to the three choices. Cancelar (3), or a closed dialog, returns
        // before anything is written.
        if (r < 0 || r > 2)
            return false;
        repetidos = r == 0   ? Repetidos::Saltar
                    : r == 1 ? Repetidos::Reemplazar
                             : Repetidos::Conservar;
    }
    Informe informe;
    try {
        informe = Importar(c, hoja, campos, repetidos);
    } catch (const ErrorQVR& e) {
        m.mostrar(QString::fromUtf8("No se ha importado nada: %1").arg(e.descripcion), titulo,
                  Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
        return false;
    }
    m.mostrar(informe.texto(), titulo, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
    return true;
}

int EjecutarImportacion(const QString& archivo) {
    auto escribir = [](const QString& t) {
        std::fprintf(stderr, "%s\n", t.toLocal8Bit().constData());
    };
    // A QCoreApplication is created only when none exists. Its argc and argv are static because Qt
    // requires them to stay valid while the application lives. The unique_ptr destroys the
    // application when the function returns.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nombre[] = "EnvioQVR";
        static char* argv[] = {nombre, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    TablaHoja hoja;
    try {
        // No sheet name is given, so no question is asked.
        hoja = LectorHojas::leer(archivo);
    } catch (const ErrorQVR& e) {
        escribir(QStringLiteral("EnvioQVR: ") + e.descripcion);
        return 2;
    }
    Conexion c;
    try {
        // Opening the database, mapping and importing share one catch, so any ErrorQVR from them
        // gives exit code 8. A file without a "Nombre" column gives 2 from inside the try.
        BaseDatosPrograma::abrirSinVentana(c);
        const QList<QPair<QString, int>> campos = Correspondencia(c, hoja);
        if (ColumnaNombre(campos) < 0) {
            escribir(
                QString::fromUtf8("EnvioQVR: «%1» no tiene ninguna columna «Nombre»").arg(archivo));
            return 2;
        }
        // Without windows, names already in the table are always skipped.
        escribir(QStringLiteral("EnvioQVR: ") +
                 Importar(c, hoja, campos, Repetidos::Saltar).texto());
    } catch (const ErrorQVR& e) {
        escribir(QString::fromUtf8("EnvioQVR: no se ha importado nada: ") + e.descripcion);
        return 8;
    }
    return 0;
}

void ExportarCsv(const Conexion& c, const QString& archivo) {
    // A value is quoted when it contains ';', a double quote or a line break, or when it starts or
    // ends with a blank. Inner quotes are doubled, so a"b is written as "a""b".
    auto campo = [](const QString& v) {
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) ||
            v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')) ||
            v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' ')))
            return QLatin1Char('"') +
                   QString(v).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        return v;
    };
    // Written as it is read, under a temporary name renamed when complete.
    QSaveFile s(archivo);
    if (!s.open(QIODevice::WriteOnly))
        throw NoSeEscribe(archivo, s.errorString());
    // These three bytes are the UTF-8 byte order mark. bien records every write, so a short write
    // anywhere fails the export at the end instead of stopping midway.
    bool bien = s.write("\xEF\xBB\xBF") == 3;
    auto linea = [&](const QStringList& valores) {
        QStringList l;
        for (const QString& v : valores)
            l << campo(v);
        const QByteArray datos = l.join(QLatin1Char(';')).toUtf8() + "\r\n";
        bien = bien && s.write(datos) == datos.size();
    };
    QStringList campos;
    bool cabecera = false;
    // The header is written just before the first row, after Recorrer has filled campos. An empty
    // table gets its header from the check after the loop.
    Recorrer(c, campos, [&](const QStringList& f) {
        if (!cabecera) {
            linea(campos);
            cabecera = true;
        }
        linea(f);
    });
    if (!cabecera)
        linea(campos);
    // When a write failed or the commit fails, the target is not replaced; QSaveFile discards its
    // temporary file when it is destroyed uncommitted.
    if (!bien || !s.commit())
        throw NoSeEscribe(archivo, s.errorString());
}

void ExportarOds(const Conexion& c, const QString& archivo) {
    const QByteArray manifiesto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // Written as the rows are read (compressed on the way), under a temporary name renamed when
    // complete.
    QSaveFile s(archivo);
    if (!s.open(QIODevice::WriteOnly))
        throw NoSeEscribe(archivo, s.errorString());
    bool bien = true;
    {
        // The archive is written straight into the save file.
        QuaZip zip(&s);
        zip.setAutoClose(false); // the save file is committed, never closed
        bien = zip.open(QuaZip::mdCreate);
        // Each entry does nothing once an earlier step has failed. It succeeds only when the entry
        // opens, its writer reports success and it closes without a zip error.
        auto entrada = [&](const QString& nombre, bool comprimir,
                           const std::function<bool(QIODevice&)>& escribir) {
            if (!bien)
                return;
            QuaZipFile f(&zip);
            // Method and level 0 store the entry uncompressed; otherwise deflate is used at the
            // default level.
            bien = f.open(QIODevice::WriteOnly, QuaZipNewInfo(nombre), nullptr, 0,
                          comprimir ? Z_DEFLATED : 0, comprimir ? Z_DEFAULT_COMPRESSION : 0) &&
                   escribir(f);
            f.close();
            bien = bien && f.getZipError() == 0;
        };
        // Wraps fixed bytes in a writer that succeeds only when all of them are written.
        auto datos = [](const QByteArray& d) {
            return [d](QIODevice& f) { return f.write(d) == d.size(); };
        };
        // The media type first and stored, as the format asks.
        entrada(QStringLiteral("mimetype"), false,
                datos("application/vnd.oasis.opendocument.spreadsheet"));
        // The content is nested as document-content, body, spreadsheet, then one table named
        // Criadores. That table holds the header row and then one table-row per breeder.
        entrada(QStringLiteral("content.xml"), true, [&](QIODevice& f) {
            // The writer's many small pieces are gathered and compressed a block at a time.
            QBuffer bloque;
            bloque.open(QIODevice::WriteOnly);
            bool escrito = true;
            // vaciar writes the gathered bytes to the entry and empties the buffer. The seek(0)
            // makes the XML writer continue at the start of the emptied buffer.
            auto vaciar = [&] {
                escrito = escrito && f.write(bloque.data()) == bloque.data().size();
                bloque.buffer().clear();
                bloque.seek(0);
            };
            QXmlStreamWriter x(&bloque);
            x.writeStartDocument();
            const QString office =
                QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
            const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
            const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
            x.writeNamespace(office, QStringLiteral("office"));
            x.writeNamespace(table, QStringLiteral("table"));
            x.writeNamespace(text, QStringLiteral("text"));
            x.writeStartElement(office, QStringLiteral("document-content"));
            x.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
            x.writeStartElement(office, QStringLiteral("body"));
            x.writeStartElement(office, QStringLiteral("spreadsheet"));
            x.writeStartElement(table, QStringLiteral("table"));
            x.writeAttribute(table, QStringLiteral("name"), QStringLiteral("Criadores"));
            auto fila = [&](const QStringList& valores) {
                x.writeStartElement(table, QStringLiteral("table-row"));
                for (const QString& v : valores) {
                    x.writeStartElement(table, QStringLiteral("table-cell"));
                    // An empty value gives an empty cell with no type. A value with line breaks
                    // becomes one text paragraph per line, so "a\nb" gives two paragraphs.
                    if (!v.isEmpty()) {
                        x.writeAttribute(office, QStringLiteral("value-type"),
                                         QStringLiteral("string"));
                        for (const QString& p : v.split(QLatin1Char('\n')))
                            x.writeTextElement(text, QStringLiteral("p"), p);
                    }
                    x.writeEndElement();
                }
                x.writeEndElement();
                // Checked after each row: once the buffer holds 1 << 20 = 1048576 bytes or more,
                // it is compressed and emptied.
                if (bloque.size() >= (1 << 20))
                    vaciar();
            };
            QStringList campos;
            bool cabecera = false;
            Recorrer(c, campos, [&](const QStringList& valores) {
                if (!cabecera) {
                    fila(campos);
                    cabecera = true;
                }
                fila(valores);
            });
            // An empty table still gets its header row.
            if (!cabecera)
                fila(campos);
            x.writeEndDocument();
            // The final flush sends the tail written by writeEndDocument.
            vaciar();
            return escrito && !x.hasError();
        });
        // The manifest goes last, compressed.
        entrada(QStringLiteral("META-INF/manifest.xml"), true, datos(manifiesto));
        zip.close();
        // Closing the archive writes its directory, and an error there also fails the export.
        bien = bien && zip.getZipError() == 0;
    }
    // When compression or the commit fails, the target is not replaced; each failure is reported
    // with its own reason.
    if (!bien)
        throw NoSeEscribe(archivo, QString::fromUtf8("no se pudo comprimir"));
    if (!s.commit())
        throw NoSeEscribe(archivo, s.errorString());
}

} // namespace CriadoresHoja
