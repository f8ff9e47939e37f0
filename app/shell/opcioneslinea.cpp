/*
 * Holds the command-line option table, finds an option by any of its spellings, and writes the
 * usage text from the same table. The table is one static list built on the first call and
 * returned by reference, so the pointers `BuscarOpcionLinea` returns stay valid for the rest of
 * the program. The usage text indents each option's synopsis, wraps its description from a fixed
 * column, and puts the first description line beside the synopsis when the synopsis is short
 * enough.
 */
#include "shell/opcioneslinea.h"

namespace {
using V = OpcionLinea::Valor;
using I = OpcionLinea::Id;

// Where a description starts, and how wide the usage is.
constexpr int Sangria = 2;
// Descriptions start at this column; the label run's sub-options move it two further right, to 23.
constexpr int ColumnaAyuda = 21;
// A wrapped line may reach this total width. With `desde` 21, a 50-character line takes a
// 7-character word because 21 + 50 + 1 + 7 = 79 is not over 79.
constexpr int Ancho = 79;

// The words of a paragraph in lines that start at column `desde` and end before Ancho.
QStringList partir(const QString& texto, int desde) {
    // Finished lines, without the `desde` indent; the caller adds it.
    QStringList lineas;
    QString actual;
    // Runs of spaces count as one separator because empty parts are skipped. Empty or all-space
    // text gives an empty list.
    for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The `!actual.isEmpty()` test keeps a word longer than the room on a line of its own
        // instead of looping or dropping it.
        if (!actual.isEmpty() && desde + actual.size() + 1 + palabra.size() > Ancho) {
            lineas << actual;
            actual.clear();
        }
        actual += (actual.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    // The last partial line is kept; without this step the paragraph's tail would be lost.
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}
} // namespace

const QList<OpcionLinea>& OpcionesLinea() {
    // A function-local static, so it is built once on first use. The usage lists options in this
    // order, not in the order of the `Id` enum (`MedirArranque` is third there but last here).
    static const QList<OpcionLinea> opciones = {
        {I::Ayuda,
         {"-h", "--help", "--ayuda"},
         V::Ninguno,
         false,
         "-h, --help",
         "muestra esta ayuda y termina"},
        {I::Version, {"--version"}, V::Ninguno, false, "--version", "muestra la versión y termina"},
        {I::Disenar,
         {"--disenar"},
         V::Opcional,
         false,
         "--disenar [CODIGO]",
         "abre solo el diseño de etiquetas, en ese formato si se indica; al cerrarlo termina el "
         "programa"},
        {I::Etiquetas,
         {"--etiquetas"},
         V::Uno,
         true,
         "--etiquetas CODIGO [--todos | --nombre NOMBRE ... |\n"
         "--datos FICHERO [--hoja NOMBRE] [--filas 2-40,45]]\n"
         "[--texto-libre TEXTO]\n"
         "[--variable NOMBRE=VALOR ...] [--inicio COLUMNA,FILA]\n"
         "[--numerar NOMBRE=INICIO[,PASO] ...] [--copias N]\n"
         "(--pdf FICHERO | --impresora NOMBRE)",
         "imprime etiquetas de un formato sin abrir ninguna ventana:"},
        {I::Todos, {"--todos"}, V::Ninguno, true, "--todos", "todos los criadores, por nombre"},
        {I::Nombre,
         {"--nombre"},
         V::Uno,
         true,
         "--nombre NOMBRE",
         "ese criador (repetible, en ese orden); un nombre que comparten varios criadores los "
         "imprime todos"},
        {I::TextoLibre,
         {"--texto-libre"},
         V::Uno,
         true,
         "--texto-libre TEXTO",
         "el mismo texto en cada etiqueta"},
        {I::Variable,
         {"--variable"},
         V::Uno,
         true,
         "--variable NOMBRE=VALOR",
         "el valor de una variable del formato (todas son obligatorias)"},
        {I::Numerar,
         {"--numerar"},
         V::Uno,
         true,
         "--numerar NOMBRE=INICIO[,PASO]",
         "numera esa variable: INICIO en la primera etiqueta y PASO (1 si no se indica) más en "
         "cada etiqueta siguiente, copias incluidas, conservando lo que rodea al número y sus "
         "ceros (A-0099, A-0100...)"},
        {I::Inicio,
         {"--inicio"},
         V::Uno,
         true,
         "--inicio COLUMNA,FILA",
         "la primera etiqueta de una hoja empezada"},
        {I::Copias,
         {"--copias"},
         V::Uno,
         true,
         "--copias N",
         "las etiquetas por criador (1 a 999)"},
        {I::Pdf, {"--pdf"}, V::Uno, true, "--pdf FICHERO", "escribe las etiquetas en un PDF"},
        {I::Impresora,
         {"--impresora"},
         V::Uno,
         true,
         "--impresora NOMBRE",
         "las imprime en esa impresora"},
        {I::Datos,
         {"--datos"},
         V::Uno,
         true,
         "--datos FICHERO",
         "las filas de una hoja de cálculo o un CSV (ODS, XLSX, XLS, CSV) en lugar de los "
         "criadores; la primera fila nombra las columnas, que se emparejan con los campos del "
         "formato por su nombre"},
        {I::Hoja,
         {"--hoja"},
         V::Uno,
         true,
         "--hoja NOMBRE",
         "la hoja del fichero de --datos (la primera si no se indica)"},
        {I::Filas,
         {"--filas"},
         V::Uno,
         true,
         "--filas 2-40,45",
         "solo esas filas de la hoja, por su número en ella (todas si no se indica)"},
        {I::ImportarCriadores,
         {"--importar-criadores"},
         V::Uno,
         false,
         "--importar-criadores FICHERO",
         "añade a la tabla de criadores las filas de la primera hoja de un fichero (ODS, XLSX, "
         "XLS o CSV) sin abrir ninguna ventana; un nombre que ya está en la tabla no se añade"},
        {I::Importar,
         {"--importar"},
         V::Uno,
         false,
         "--importar RUTA",
         "importa los datos del programa antiguo: criadores, aves y formatos de etiqueta de "
         "ENVIOQVR.MDB (RUTA es el archivo o su carpeta), los valores de su ENVIOQVR.INI y las "
         "imágenes de su carpeta Imagenes; lo repetido no se duplica y el archivo antiguo no se "
         "modifica"},
        {I::CopiarBase,
         {"--copiar-base"},
         V::Uno,
         false,
         "--copiar-base postgresql [--sobrescribir]",
         "copia todas las tablas de ENVIOQVR.sqlite al servidor PostgreSQL de la sección "
         "[BASEDATOS] de ENVIOQVR.INI, en una sola transacción, y dice cuántas filas copia; si la "
         "base del servidor ya tiene datos no copia nada, salvo con --sobrescribir, que los "
         "reemplaza"},
        {I::Sobrescribir,
         {"--sobrescribir"},
         V::Ninguno,
         false,
         "--sobrescribir",
         "con --copiar-base: reemplaza los datos de la base del servidor"},
        {I::MedirArranque,
         {"--medir-arranque"},
         V::Ninguno,
         false,
         "--medir-arranque",
         "escribe el momento en que la ventana principal se muestra y termina (para medir el "
         "arranque)"},
    };
    return opciones;
}

// A linear scan that matches whole arguments exactly, so a spelling with an attached value such as
// "--copias=3" finds nothing. The first entry listing the spelling wins.
const OpcionLinea* BuscarOpcionLinea(const QString& argumento) {
    for (const OpcionLinea& o : OpcionesLinea())
        if (o.nombres.contains(argumento))
            return &o;
    return nullptr;
}

QString TextoOpcionesLinea() {
    QString r;
    for (const OpcionLinea& o : OpcionesLinea()) {
        // The label run's own options go under --etiquetas, a step further in.
        const int sangria = o.deEtiquetas && o.id != I::Etiquetas ? Sangria + 2 : Sangria;
        const int columna = o.deEtiquetas && o.id != I::Etiquetas ? ColumnaAyuda + 2 : ColumnaAyuda;
        // A synopsis may span several lines, separated by '\n' in the table.
        const QStringList firma = QString::fromUtf8(o.firma).split(QLatin1Char('\n'));
        // The description is wrapped for the column it will start at, so its lines end within
        // `Ancho`.
        QStringList ayuda = partir(QString::fromUtf8(o.ayuda), columna);
        for (qsizetype i = 0; i < firma.size(); ++i) {
            // The synopsis continues under its option's value.
            const QString linea =
                QString(i == 0 ? sangria : sangria + 12, QLatin1Char(' ')) + firma[i];
            // The first description line shares the last synopsis line only when that line is
            // shorter than the column. "  -h, --help" (12 characters) is padded to 21 and followed
            // by the help. "  --importar-criadores FICHERO" (30 characters) stands alone, and all
            // the help goes below.
            if (i + 1 == firma.size() && linea.size() < columna && !ayuda.isEmpty()) {
                r += linea.leftJustified(columna, QLatin1Char(' ')) + ayuda.takeFirst() +
                     QLatin1Char('\n');
            } else {
                r += linea + QLatin1Char('\n');
            }
        }
        // Whatever description lines are left go under the synopsis, indented to the column.
        for (const QString& l : ayuda)
            r += QString(columna, QLatin1Char(' ')) + l + QLatin1Char('\n');
    }
    // Every line, including the last, ends with '\n'.
    return r;
}
