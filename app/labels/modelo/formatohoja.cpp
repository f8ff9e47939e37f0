/*
 * Links label formats to spreadsheet files and keeps per-user choices about them in the program's
 * settings file. A format reads from a sheet when its table name is Marca followed by the file's
 * name. Campos turns each named column into a field sized by its longest value. The settings
 * remember two things: per format code and file name, which column fills each field; and per file
 * name, the last full path and sheet used.
 */
#include "labels/modelo/formatohoja.h"

#include "perfilini.h"
#include "shell/estado.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace FormatoHoja {

namespace {

const QString SeccionColumnas = QStringLiteral("COLUMNASHOJA");
const QString SeccionRutas = QStringLiteral("HOJASETIQUETAS");

// A text as part of a settings key: "=", ";", brackets, blanks and accents kept harmless.
QString Parte(const QString& texto) {
    // Everything except letters, digits and "-_.()" is percent-encoded, including "|", so the "|"
    // separators in the keys below can never come from a part.
    return QString::fromLatin1(QUrl::toPercentEncoding(texto, "-_.()"));
}

QString ClaveColumnas(const QString& codigo, const QString& ruta) {
    // Only the file name is used, not its folder, so files of the same name share their choices;
    // the closing "|" keeps the prefix for "b.xls" from matching keys of "b.xlsx".
    return Parte(codigo.trimmed()) + QLatin1Char('|') + Parte(QFileInfo(ruta).fileName()) +
           QLatin1Char('|');
}

} // namespace

QString NombreTabla(const QString& ruta) {
    // A name longer than LargoNombretabla is cut, and Fichero then gives back the cut name.
    return (Marca + QFileInfo(ruta).fileName()).left(LargoNombretabla);
}

bool EsDeHoja(const QString& nombretabla) {
    return nombretabla.startsWith(Marca, Qt::CaseInsensitive);
}

QString Fichero(const QString& nombretabla) {
    return EsDeHoja(nombretabla) ? nombretabla.mid(Marca.size()).trimmed() : QString();
}

QList<QPair<QString, int>> Campos(const TablaHoja& tabla) {
    QList<QPair<QString, int>> r;
    for (int c = 0; c < tabla.columnas.size(); ++c) {
        const QString nombre = tabla.columnas.at(c).simplified();
        if (nombre.isEmpty())
            continue;
        // The width starts at the header's length and grows with each record's value, then is
        // capped at 255: header "Nombre" with a longest value of 300 characters gives 255.
        qsizetype largo = nombre.size();
        for (int i = 0; i < tabla.registros(); ++i)
            largo = std::max(largo, tabla.valor(i, c).size());
        r.append({nombre, int(std::min<qsizetype>(largo, 255))});
    }
    return r;
}

QStringList SinColumna(const TablaHoja& tabla, const QStringList& campos,
                       const QHash<QString, QString>& elegidas) {
    const QHash<QString, int> columnas = HojasCalculo::columnasDeCampos(tabla, campos, elegidas);
    QStringList r;
    for (const QString& campo : campos)
        if (columnas.value(campo, -1) < 0)
            r << campo;
    return r;
}

QHash<QString, QString> ColumnasElegidas(const QString& codigo, const QString& ruta) {
    QHash<QString, QString> r;
    const QString prefijo = ClaveColumnas(codigo, ruta);
    const QString archivo = ArchivoIni();
    for (const QString& clave : PerfilIni::claves(archivo, SeccionColumnas)) {
        // The match ignores case, and the field is lowercased, as ElegirColumna stores it, so
        // lookups by lowercased field name find it.
        if (!clave.startsWith(prefijo, Qt::CaseInsensitive))
            continue;
        const QString campo = QUrl::fromPercentEncoding(clave.mid(prefijo.size()).toLatin1());
        const QString columna = PerfilIni::leer(archivo, SeccionColumnas, clave);
        if (!campo.isEmpty() && !columna.isEmpty())
            r.insert(campo.trimmed().toLower(), columna);
    }
    return r;
}

bool ElegirColumna(const QString& codigo, const QString& ruta, const QString& campo,
                   const QString& columna) {
    const QString clave = ClaveColumnas(codigo, ruta) + Parte(campo.trimmed().toLower());
    // An empty column removes the stored choice instead of writing an empty one.
    if (columna.isEmpty())
        return PerfilIni::borrarClave(ArchivoIni(), SeccionColumnas, clave);
    // Between quotes: blanks around a column's name are part of it.
    return PerfilIni::escribir(ArchivoIni(), SeccionColumnas, clave,
                               QLatin1Char('"') + columna + QLatin1Char('"'));
}

QString RutaRecordada(const QString& fichero) {
    const QString nombre = QFileInfo(fichero).fileName();
    if (nombre.isEmpty())
        return {};
    const QString ruta = PerfilIni::leer(ArchivoIni(), SeccionRutas, Parte(nombre));
    // A remembered path is given back only while that file still exists.
    return !ruta.isEmpty() && QFileInfo(ruta).isFile() ? ruta : QString();
}

QString HojaRecordada(const QString& fichero) {
    const QString nombre = QFileInfo(fichero).fileName();
    if (nombre.isEmpty())
        return {};
    // The sheet sits under the file's key plus "|hoja"; since "|" is encoded inside Parte, no
    // file's own key can look like this one.
    return PerfilIni::leer(ArchivoIni(), SeccionRutas, Parte(nombre) + QStringLiteral("|hoja"));
}

bool RecordarRuta(const QString& ruta, const QString& hoja) {
    const QFileInfo i(ruta);
    if (i.fileName().isEmpty())
        return false;
    return PerfilIni::escribirVarias(ArchivoIni(), SeccionRutas,
                                     {{Parte(i.fileName()), i.absoluteFilePath()},
                                      {Parte(i.fileName()) + QStringLiteral("|hoja"),
                                       QLatin1Char('"') + hoja + QLatin1Char('"')}});
}

} // namespace FormatoHoja
