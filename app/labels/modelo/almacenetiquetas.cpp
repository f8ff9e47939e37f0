/*
 * Reads and saves label formats: one CABECERAETIQUETAS row per Codigo for the sheet, and
 * DETALLEETIQUETAS rows numbered by Linea for the objects on it, all through a Conexion.
 * cabeceraDe and objetoDeFila decode rows, including columns that several object types reuse for
 * different settings; grabar encodes them back the same way. versiones_ keeps, by lower-cased
 * code, the VersionFila last read or written (SinFormato when absent): leerCabecera and existe
 * fill it, and grabar compares it with the stored version under a table lock, asking through
 * Conflicto when another save came between.
 */
#include "labels/modelo/almacenetiquetas.h"

#include "conexion.h"
#include "datos/conflicto.h"
#include "shell/comunes.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace CodificacionEtiquetas;

namespace {

// Split at ", " in listarPagina, so the names must stay separated by exactly a comma and a space.
const QString ColumnasCabecera = QStringLiteral(
    "Codigo, Descripcion, Nombretabla, Papel, AltoHoja, AnchoPapel, UMedida, Orientacion, "
    "Ncolumnas, NFilas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical, MargenIzda, "
    "MargenSup");

// 17 columns in the order grabar's INSERT binds its values; adding one means a placeholder and a
// value there too.
const QString ColumnasDetalle = QStringLiteral(
    "Codigo, Linea, Tipo, Nombrecampo, PosicionX, PosicionY, Multilinea, Tipoletra, Tamanoletra, "
    "Letranegrita, Letraitalica, Letrasubrayada, Ean, Anchocampo, Altocampo, Vincular, Alineacion");

QString textoDe(const QSqlQuery& q, const char* campo) {
    return q.value(QLatin1String(campo)).toString().trimmed();
}

// Rounds to the nearest whole number and holds it within int: 2.5 gives 3, 1e12 gives the largest
// int.
int enteroDe(const QVariant& v) {
    const double d = NumeroDe(v);
    if (d >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (d <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::lround(d));
}

// The whole part of the number a text starts with, held within the range of int.
int enteroTruncado(const QString& texto) {
    // Truncates toward zero: "2.9" gives 2, "-1.5" gives -1.
    const double d = std::trunc(ValorNumero(texto));
    if (d >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (d <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// "S" or "s", blanks around allowed, is yes; anything else, empty included, is no.
bool esS(const QSqlQuery& q, const char* campo) {
    return textoDe(q, campo).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QString sn(bool v) {
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

// An ORDER BY list turned around.
QString descendente(const QString& orden) {
    QStringList r;
    for (const QString& termino : orden.split(QStringLiteral(", ")))
        r << termino + QStringLiteral(" DESC");
    return r.join(QStringLiteral(", "));
}

// Runs one step of a save; a failure is raised with the step's procedure name.
template <typename F> void paso(const QString& procedimiento, F&& f) {
    try {
        f();
    } catch (const AlmacenEtiquetas::FalloGrabacion&) {
        throw;
    } catch (const ErrorQVR& e) {
        throw AlmacenEtiquetas::FalloGrabacion(e, procedimiento);
    }
}

} // namespace

// Only a reference is kept: the connection must outlive the store.
AlmacenEtiquetas::AlmacenEtiquetas(Conexion& conexion) : conexion_(conexion) {}

namespace {
// A header from its columns' values, each given by name.
template <typename Valor> FormatoEtiqueta cabeceraDe(Valor&& valor) {
    auto texto = [&](const char* campo) { return valor(campo).toString().trimmed(); };
    FormatoEtiqueta f;
    f.Codigo = texto("Codigo");
    f.Descripcion = texto("Descripcion");
    f.Nombretabla = texto("Nombretabla");
    f.Papel = enteroDe(valor("Papel"));
    f.AltoHoja = NumeroDe(valor("AltoHoja"));
    f.AnchoPapel = NumeroDe(valor("AnchoPapel"));
    f.UMedida = texto("UMedida");
    f.Orientacion = texto("Orientacion");
    f.Ncolumnas = enteroDe(valor("Ncolumnas"));
    f.NFilas = enteroDe(valor("NFilas"));
    f.AnchoEtiqueta = NumeroDe(valor("AnchoEtiqueta"));
    f.SepHorizontal = NumeroDe(valor("SepHorizontal"));
    f.AltoEtiqueta = NumeroDe(valor("AltoEtiqueta"));
    f.SeparaVertical = NumeroDe(valor("SeparaVertical"));
    f.MargenIzda = NumeroDe(valor("MargenIzda"));
    f.MargenSup = NumeroDe(valor("MargenSup"));
    return f;
}
} // namespace

FormatoEtiqueta AlmacenEtiquetas::cabeceraDeFila(const QSqlQuery& q) {
    return cabeceraDe([&q](const char* campo) { return q.value(QLatin1String(campo)); });
}

// A row whose Tipo letter is unknown gives nothing and is left out by leerObjetos. A free text
// keeps its blanks, as they are printed; other names are trimmed.
std::optional<PosicionObjeto> AlmacenEtiquetas::objetoDeFila(const QSqlQuery& q) {
    PosicionObjeto o;
    o.tipo = TipoDeLetra(textoDe(q, "Tipo"));
    if (o.tipo < 0)
        return std::nullopt;
    o.nombre = q.value(QStringLiteral("Nombrecampo")).toString();
    if (o.tipo != ObjTexto)
        o.nombre = o.nombre.trimmed();
    o.x = NumeroDe(q.value(QStringLiteral("PosicionX")));
    o.y = NumeroDe(q.value(QStringLiteral("PosicionY")));
    o.ancho = NumeroDe(q.value(QStringLiteral("Anchocampo")));
    o.alto = NumeroDe(q.value(QStringLiteral("Altocampo")));
    o.vincular = textoDe(q, "Vincular");
    // Clamped below, so a stored 7 becomes 2 and a negative one 0.
    const int alineacion = enteroTruncado(textoDe(q, "Alineacion"));
    switch (o.tipo) {
    case ObjCampo:
    case ObjTexto:
    case ObjVariable:
        o.fuente = textoDe(q, "Tipoletra");
        // Without a font, the bold, italic and underline columns are not read either.
        if (o.fuente.isEmpty()) {
            // An object stored without a font is shown and printed in the default font.
            o.fuente = QStringLiteral("Arial");
            o.tamano = 8;
        } else {
            o.tamano = NumeroDe(q.value(QStringLiteral("Tamanoletra")));
            o.negrita = esS(q, "Letranegrita");
            o.cursiva = esS(q, "Letraitalica");
            o.subrayada = esS(q, "Letrasubrayada");
        }
        o.multilinea = o.tipo == ObjCampo && esS(q, "Multilinea");
        o.alineacion = std::clamp(alineacion, 0, 2);
        break;
    case ObjLinea:
    case ObjCuadro: {
        // For lines and boxes Tamanoletra holds the pen width, and Letranegrita the pen style
        // stored as 1..5 and kept as 0..4; anything else becomes 0.
        o.anchoPluma = enteroDe(q.value(QStringLiteral("Tamanoletra")));
        const int estilo = enteroTruncado(textoDe(q, "Letranegrita"));
        o.estiloPluma = estilo >= 1 && estilo <= 5 ? estilo - 1 : 0;
        if (o.tipo == ObjCuadro) {
            const int forma = enteroTruncado(textoDe(q, "Letraitalica"));
            // Letraitalica holds a box's shape, 0..3; anything else becomes a rectangle.
            o.forma = forma >= 0 && forma <= 3 ? forma : FormaRectangulo;
        }
        break;
    }
    case ObjCodigoBarras: {
        const Barras b = DecodificarEan(q.value(QStringLiteral("Ean")).toString());
        o.formatoBarras = b.formato;
        o.origenBarras = b.origen;
        o.barrasAntiguo = b.antiguo;
        // The 2-D options, in columns a bar code has no other use for.
        o.nivelBarras = std::clamp(enteroTruncado(textoDe(q, "Letranegrita")), 0, 4);
        o.textoBarras = esS(q, "Multilinea");
        o.alineacion = std::clamp(alineacion, 0, 2);
        break;
    }
    default:
        break;
    }
    return o;
}

// Ordered by the database's plain order of Codigo, not by ordenEspanol.
QList<FormatoEtiqueta> AlmacenEtiquetas::listar() const {
    QList<FormatoEtiqueta> r;
    QSqlQuery q = conexion_.ejecutar(
        QStringLiteral("SELECT %1 FROM CABECERAETIQUETAS ORDER BY Codigo").arg(ColumnasCabecera));
    while (q.next())
        r << cabeceraDeFila(q);
    return r;
}

// One page after the key values in despues, through Conexion::pagina; each value is found by its
// column's place in columnas, so a column missing from the page reads as null.
AlmacenEtiquetas::PaginaFormatos AlmacenEtiquetas::listarPagina(const QVariantList& despues,
                                                                int n) const {
    static const QStringList columnas = ColumnasCabecera.split(QStringLiteral(", "));
    const Conexion::Pagina p = conexion_.pagina(QStringLiteral("CABECERAETIQUETAS"), columnas,
                                                QStringLiteral("Codigo"), QString(), despues, n);
    PaginaFormatos r;
    r.posicion = p.posicion;
    r.ultima = p.ultima;
    for (const QVariantList& fila : p.filas)
        r.formatos << cabeceraDe(
            [&](const char* campo) { return fila.value(columnas.indexOf(QLatin1String(campo))); });
    return r;
}

// Primero and Ultimo skip null codes; Siguiente and Anterior compare in the Spanish order of the
// connection. No row, as past the last code, gives nothing.
std::optional<QString> AlmacenEtiquetas::codigoVecino(const QString& codigo, Vecino cual) const {
    // Along the code's index, one row read: the store's whole list is never needed.
    const QString c = conexion_.identificador(QStringLiteral("Codigo"));
    const QString orden = conexion_.ordenEspanol(c);
    QString sql;
    QVariantList valores;
    switch (cual) {
    case Vecino::Primero:
    case Vecino::Ultimo:
        sql = QStringLiteral("SELECT %1 FROM CABECERAETIQUETAS WHERE %1 IS NOT NULL ORDER BY %2")
                  .arg(c, cual == Vecino::Primero ? orden : descendente(orden));
        break;
    case Vecino::Siguiente:
    case Vecino::Anterior: {
        const bool siguiente = cual == Vecino::Siguiente;
        sql = QStringLiteral("SELECT %1 FROM CABECERAETIQUETAS WHERE (%2) %3 (%4) ORDER BY %5")
                  .arg(c, orden, siguiente ? QStringLiteral(">") : QStringLiteral("<"),
                       conexion_.ordenEspanol(QStringLiteral("?")),
                       siguiente ? orden : descendente(orden));
        // A server connection is given the code twice, a file connection once.
        valores = conexion_.esServidor() ? QVariantList{codigo, codigo} : QVariantList{codigo};
        break;
    }
    }
    QSqlQuery q = conexion_.ejecutar(sql + QStringLiteral(" LIMIT 1"), valores);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

bool AlmacenEtiquetas::hayFormatos() const {
    return conexion_.ejecutar(QStringLiteral("SELECT 1 FROM CABECERAETIQUETAS LIMIT 1")).next();
}

// Records the version read, SinFormato when there is no row, so a later grabar of this code
// notices a format another workstation created or changed meanwhile. A null VersionFila counts as
// 0. Codes differing only in case share one entry.
std::optional<FormatoEtiqueta> AlmacenEtiquetas::leerCabecera(const QString& codigo) const {
    QSqlQuery q =
        conexion_.ejecutar(QStringLiteral("SELECT %1, COALESCE(VersionFila, 0) AS VersionFila FROM "
                                          "CABECERAETIQUETAS WHERE Codigo = ?")
                               .arg(ColumnasCabecera),
                           {codigo});
    if (!q.next()) {
        versiones_.insert(codigo.toLower(), SinFormato);
        return std::nullopt;
    }
    versiones_.insert(codigo.toLower(), q.value(QStringLiteral("VersionFila")).toLongLong());
    return cabeceraDeFila(q);
}

// Records only absence; an existing format's version is left as last recorded.
bool AlmacenEtiquetas::existe(const QString& codigo) const {
    const qint64 v = versionGuardada(codigo);
    if (v < 0)
        versiones_.insert(codigo.toLower(), SinFormato);
    return v >= 0;
}

// Reads without touching versiones_.
qint64 AlmacenEtiquetas::versionGuardada(const QString& codigo) const {
    QSqlQuery q = conexion_.ejecutar(
        QStringLiteral("SELECT COALESCE(VersionFila, 0) FROM CABECERAETIQUETAS WHERE Codigo = ?"),
        {codigo});
    return q.next() ? q.value(0).toLongLong() : SinFormato;
}

// Ordered by Linea, then position, so objects are drawn in saved order.
QList<PosicionObjeto> AlmacenEtiquetas::leerObjetos(const QString& codigo) const {
    QList<PosicionObjeto> r;
    QSqlQuery q =
        conexion_.ejecutar(QStringLiteral("SELECT %1 FROM DETALLEETIQUETAS WHERE Codigo = ? "
                                          "ORDER BY Linea, PosicionX, PosicionY")
                               .arg(ColumnasDetalle),
                           {codigo});
    while (q.next())
        if (auto o = objetoDeFila(q))
            r << *o;
    return r;
}

// A code never read by this store has no accepted version and is saved over whatever is stored.
// Example: read at version 4 and nobody else saved: ahora is 4, the UPDATE makes it 5, and
// versiones_ gets 5. Had another save made it 5, nothing is written; on agreement aceptada becomes
// 5 and the loop tries again. Returns false when the user declines.
bool AlmacenEtiquetas::grabar(const FormatoEtiqueta& f, const QList<PosicionObjeto>& objetos) {
    // The version the user agreed to go over; the question is asked with no transaction open
    // (another workstation must be able to save meanwhile), so the save starts again after it,
    // and asks again if the format changed once more while the question was on screen.
    const auto leida = versiones_.constFind(f.Codigo.toLower());
    std::optional<qint64> aceptada;
    if (leida != versiones_.constEnd())
        aceptada = *leida;
    qint64 ahora = SinFormato;
    for (;;) {
        // The step a failure of the transaction itself is reported under: opening it belongs to
        // the header, confirming it to the objects.
        QString etapa = ProcCabecera;
        bool grabado = false;
        // paso holds etapa by reference, so the name reported for a failure of the transaction
        // itself is whatever etapa holds when it fails.
        paso(etapa, [&] {
            conexion_.enTransaccion([&] {
                paso(ProcCabecera, [&] {
                    // Another workstation saving formats waits here, so the version read below
                    // stays true until this save ends (a file's write lock does the same).
                    conexion_.bloquearTabla(QStringLiteral("CABECERAETIQUETAS"));
                    ahora = versionGuardada(f.Codigo);
                });
                // What this store last read of the format, when it read it: a save never goes
                // silently over another workstation's change (or brings back a format it
                // deleted). Nothing is written then, and the question comes after the
                // transaction.
                if (aceptada && *aceptada != ahora)
                    return;
                paso(ProcCabecera, [&] {
                    const QVariantList valores{
                        f.Descripcion,    f.Nombretabla,   f.Papel,         f.AltoHoja,
                        f.AnchoPapel,     f.UMedida,       f.Orientacion,   f.Ncolumnas,
                        f.NFilas,         f.AnchoEtiqueta, f.SepHorizontal, f.AltoEtiqueta,
                        f.SeparaVertical, f.MargenIzda,    f.MargenSup,     f.Codigo};
                    // Update when the row exists, insert otherwise; an inserted row has no
                    // VersionFila, which reads as 0.
                    if (ahora != SinFormato)
                        conexion_.ejecutar(
                            QStringLiteral(
                                "UPDATE CABECERAETIQUETAS SET Descripcion = ?, Nombretabla = ?, "
                                "Papel = ?, AltoHoja = ?, AnchoPapel = ?, UMedida = ?, "
                                "Orientacion = ?, Ncolumnas = ?, NFilas = ?, AnchoEtiqueta = ?, "
                                "SepHorizontal = ?, AltoEtiqueta = ?, SeparaVertical = ?, "
                                "MargenIzda = ?, MargenSup = ?, "
                                "VersionFila = COALESCE(VersionFila, 0) + 1 WHERE Codigo = ?"),
                            valores);
                    else
                        conexion_.ejecutar(
                            QStringLiteral(
                                "INSERT INTO CABECERAETIQUETAS (Descripcion, "
                                "Nombretabla, Papel, AltoHoja, AnchoPapel, "
                                "UMedida, Orientacion, Ncolumnas, NFilas, "
                                "AnchoEtiqueta, SepHorizontal, AltoEtiqueta, "
                                "SeparaVertical, MargenIzda, MargenSup, Codigo) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            valores);
                });
                paso(ProcDetalle, [&] {
                    // Every earlier row of the format goes: the kept objects are written again
                    // as 1..n, so no row of an older, longer version survives (not even beyond a
                    // gap).
                    conexion_.ejecutar(
                        QStringLiteral("DELETE FROM DETALLEETIQUETAS WHERE Codigo = ?"),
                        {f.Codigo});
                    int linea = 0;
                    for (const PosicionObjeto& o : objetos) {
                        if (o.tipo < ObjCampo || o.tipo > ObjCodigoBarras)
                            continue; // deleted on the canvas
                        ++linea;
                        const bool texto = o.esTexto();
                        const bool trazo = o.tipo == ObjLinea || o.tipo == ObjCuadro;
                        // Font size for text, pen width rounded to a whole number for lines and
                        // boxes, 0 for the rest.
                        QVariant tamano = 0.0;
                        if (texto)
                            tamano = o.tamano;
                        else if (trazo)
                            tamano = Redondear(o.anchoPluma, 0);
                        QString negrita, italica, subrayada;
                        if (texto) {
                            negrita = sn(o.negrita);
                            italica = sn(o.cursiva);
                            subrayada = sn(o.subrayada);
                        } else if (trazo) {
                            // A style that does not exist is drawn solid: so it is kept.
                            negrita = QString::number(
                                o.estiloPluma >= 0 && o.estiloPluma <= 4 ? o.estiloPluma + 1 : 1);
                            if (o.tipo == ObjCuadro)
                                italica = QString::number(std::clamp(o.forma, 0, 3));
                        }
                        // A 2-D bar code's options; a 1-D one's row stays as it always was.
                        QString multilinea =
                            texto ? sn(o.tipo == ObjCampo && o.multilinea) : QString();
                        // Level 0 leaves the column empty, as for a 1-D code.
                        if (o.tipo == ObjCodigoBarras && o.nivelBarras >= 1 && o.nivelBarras <= 4)
                            negrita = QString::number(o.nivelBarras);
                        if (o.tipo == ObjCodigoBarras && o.textoBarras)
                            multilinea = sn(true);
                        const bool alineable = texto || o.tipo == ObjCodigoBarras;
                        // Positions are stored to 3 decimals and sizes to 2; alignment only for
                        // texts and bar codes.
                        conexion_.ejecutar(
                            QStringLiteral("INSERT INTO DETALLEETIQUETAS (%1) VALUES "
                                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(ColumnasDetalle),
                            {f.Codigo, linea, LetraDeTipo(o.tipo), o.nombre, Redondear(o.x, 3),
                             Redondear(o.y, 3), multilinea, texto ? o.fuente : QString(), tamano,
                             negrita, italica, subrayada,
                             o.tipo == ObjCodigoBarras
                                 ? CodificarEan(o.formatoBarras, o.origenBarras)
                                 : QString(),
                             Redondear(o.ancho, 2), Redondear(o.alto, 2), o.vincular,
                             alineable ? QString::number(std::clamp(o.alineacion, 0, 2))
                                       : QString()});
                    }
                });
                // Set only once every row is written, so a failure on commit is reported under the
                // objects' step.
                etapa = ProcDetalle;
                grabado = true;
            });
        });
        if (grabado)
            break;
        // The third argument tells the question the format was deleted meanwhile.
        if (!Conflicto::Sobrescribir(QString::fromUtf8("Diseño de etiquetas"), {},
                                     ahora == SinFormato))
            return false;
        aceptada = ahora;
    }
    // Matches what the save left stored: 0 after an insert, one above the version read after an
    // update.
    versiones_.insert(f.Codigo.toLower(), ahora == SinFormato ? 0 : ahora + 1);
    return true;
}

void AlmacenEtiquetas::borrar(const QString& codigo) {
    // Objects first, then the header, in one transaction, so no object outlives its header.
    conexion_.enTransaccion([&] {
        conexion_.ejecutar(QStringLiteral("DELETE FROM DETALLEETIQUETAS WHERE Codigo = ?"),
                           {codigo});
        conexion_.ejecutar(QStringLiteral("DELETE FROM CABECERAETIQUETAS WHERE Codigo = ?"),
                           {codigo});
    });
}

QList<QPair<QString, int>> AlmacenEtiquetas::camposTabla(const QString& tabla) const {
    QList<QPair<QString, int>> r;
    // The table name cannot be a bound value; only the one table a format may name is asked.
    if (tabla.compare(Etiquetas::TablaCriadores, Qt::CaseInsensitive) != 0)
        return r;
    return conexion_.camposTabla(Etiquetas::TablaCriadores);
}
