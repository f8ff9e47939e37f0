/*
 * Finds the user guide's folder, maps window names to page files, reads page titles and runs a
 * plain word search over the Markdown pages. No state is kept beyond the fixed name table. Carpeta
 * is the starting point, and the other functions take the folder it returns. A folder counts only
 * when it holds the index page, which Paginas puts first and callers fall back to. Buscar folds
 * both the query and each page with Plegar, so neither case nor accents decide a match.
 */
#include "ayuda/guia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace Guia {

namespace {
bool tieneIndice(const QString& carpeta) {
    // An empty path is refused first because QDir("") means the current directory, which could
    // hold an unrelated indice.md.
    return !carpeta.isEmpty() && QFileInfo(QDir(carpeta).filePath(QLatin1String(Indice))).isFile();
}

QString leer(const QString& carpeta, const QString& pagina) {
    QFile f(QDir(carpeta).filePath(pagina));
    // A missing or unreadable page reads as empty text, so Titulo falls back to the file name and
    // Buscar finds no words in it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace

QString Carpeta() {
    const QString env = qEnvironmentVariable("ENVIOQVR_GUIA").trimmed();
    // A set variable decides alone: if its folder lacks the index the answer is empty rather than
    // falling through to the other places, so a wrong value shows up as a guide that is not
    // installed.
    if (!env.isEmpty())
        return tieneIndice(env) ? QDir(env).absolutePath() : QString();
    QStringList candidatas;
    // applicationDirPath needs an application object; without one, only the system-wide folder is
    // tried.
    if (QCoreApplication::instance()) {
        const QString programa = QCoreApplication::applicationDirPath();
        candidatas << programa + QStringLiteral("/guia")
                   << programa + QStringLiteral("/../share/help/es/envioqvr");
    }
    candidatas << QStringLiteral("/usr/share/help/es/envioqvr");
    for (const QString& c : candidatas)
        if (tieneIndice(c))
            return QDir::cleanPath(c);
    return {};
}

const QList<Entrada>& Tabla() {
    // One row per window or dialog (object name) and per sheet of the main window (class name).
    static const QList<Entrada> tabla = {
        {"Menu", "primer-arranque.md"},
        {"PaginaMascotas", "hoja-mascotas.md"},
        {"PaginaCesion", "cesion.md"},
        {"PaginaCertificado", "cesion.md"},
        {"Datos_Criador", "criadores-aves.md"},
        {"Datos_Criador1", "criadores-aves.md"},
        {"Datos_Aves", "criadores-aves.md"},
        {"Datos_Cesion", "cesion.md"},
        {"Buscar", "buscar.md"},
        {"CreaEtiquetasCuadros", "disenar-etiqueta.md"},
        {"PropiedadesEtiqueta", "propiedades-objeto.md"},
        {"InsertaImagen", "imagenes.md"},
        {"HojasComerciales", "hojas-comerciales.md"},
        {"ImpresionEtiquetas", "imprimir-etiquetas.md"},
        {"Imprimir", "imprimir-etiquetas.md"},
        {"VistaPreviaEtiquetas", "imprimir-etiquetas.md"},
        {"CalibrarImpresora", "calibrar-impresora.md"},
        {"VisorGuia", "indice.md"},
        {"AcercaDe", "acerca-de.md"},
        {"QMessageBox", "mensajes-error.md"},
    };
    return tabla;
}

QString PaginaDe(const QString& nombre) {
    if (nombre.isEmpty())
        return {};
    // A linear scan in table order with an exact, case-sensitive match; several names may share
    // one page.
    for (const Entrada& e : Tabla())
        if (nombre == QLatin1String(e.nombre))
            return QLatin1String(e.pagina);
    return {};
}

QString Titulo(const QString& carpeta, const QString& pagina) {
    const QString texto = leer(carpeta, pagina);
    // Only a line starting with "# " counts, so "## Sub" headings are skipped; "# Imprimir
    // etiquetas  " gives "Imprimir etiquetas".
    for (const QStringView linea : QStringView(texto).split(u'\n'))
        if (linea.startsWith(u"# "))
            return linea.mid(2).trimmed().toString();
    return pagina;
}

QString Plegar(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    // Form D splits "ñ" into "n" plus a combining tilde, and the tilde, a non-spacing mark, is
    // dropped, so "Diseñar" becomes "disenar".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toLower();
    return r;
}

QStringList Paginas(const QString& carpeta) {
    QStringList r = QDir(carpeta).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    // The index moves to the front only when present; otherwise the list stays in name order.
    if (r.removeAll(QLatin1String(Indice)) > 0)
        r.prepend(QLatin1String(Indice));
    return r;
}

QList<Resultado> Buscar(const QString& carpeta, const QString& texto) {
    static const QRegularExpression separador(QStringLiteral("[^\\w]+"));
    // Any run of non-word characters splits the folded query, so "etiqueta, impresora" gives two
    // words. Input made only of punctuation yields none, and the result is empty.
    const QStringList palabras = Plegar(texto).split(separador, Qt::SkipEmptyParts);
    QList<Resultado> r;
    if (palabras.isEmpty())
        return r;
    for (const QString& pagina : Paginas(carpeta)) {
        // Picture and link addresses are not words of the page.
        QString contenido = leer(carpeta, pagina);
        static const QRegularExpression direccion(QStringLiteral("\\]\\([^)]*\\)"));
        // "[texto](otra.md)" becomes "[texto]", so words inside file names or addresses never
        // count while the visible link text still does.
        contenido.replace(direccion, QStringLiteral("]"));
        const QString plegado = Plegar(contenido);
        int veces = 0;
        bool todas = true;
        for (const QString& p : palabras) {
            // Counting substrings means "etiqueta" also matches inside "etiquetas"; the sum over
            // all words ranks the page.
            const int n = static_cast<int>(plegado.count(p));
            if (n == 0) {
                todas = false;
                break;
            }
            veces += n;
        }
        if (todas)
            r.append({pagina, Titulo(carpeta, pagina), veces});
    }
    // A stable sort keeps name order, with the index first, among pages that have the same count.
    std::stable_sort(r.begin(), r.end(),
                     [](const Resultado& a, const Resultado& b) { return a.veces > b.veces; });
    return r;
}

} // namespace Guia
