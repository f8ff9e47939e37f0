#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The user guide: Markdown pages, one per task, in one folder that ships beside the program.
// What the help viewer and F1 need of it, without any window.
namespace Guia {

// The first page, with the list of all the others.
inline constexpr const char* Indice = "indice.md";

// Where the guide is: $ENVIOQVR_GUIA, else "guia" beside the program (the build tree), else the
// installed copy (../share/help/es/envioqvr from the program, then /usr/share/help/es/envioqvr).
// Empty when none of them holds the index page.
QString Carpeta();

// The page of a window, by its object name or, failing that, its class name ("Menu",
// "CreaEtiquetasCuadros", "QMessageBox"); empty when the guide has no page of its own for it.
QString PaginaDe(const QString& nombre);

// Every name PaginaDe knows, with its page, in the table's order.
struct Entrada {
    const char* nombre;
    const char* pagina;
};
const QList<Entrada>& Tabla();

// The title of a page: its first "# " line, else its file name.
QString Titulo(const QString& carpeta, const QString& pagina);

// The pages holding every word of the text (case and accents ignored), the most mentions
// first; empty for an empty text.
struct Resultado {
    QString pagina;
    QString titulo;
    int veces = 0;
};
QList<Resultado> Buscar(const QString& carpeta, const QString& texto);

// The guide's pages (file names), the index first and the rest by name.
QStringList Paginas(const QString& carpeta);

// A text folded for searching: lower case, without accents ("Diseñar" -> "disenar").
QString Plegar(const QString& texto);

} // namespace Guia
