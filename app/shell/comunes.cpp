/*
 * Shared helpers for the forms: centring a window, reading and rounding numbers, temporary file
 * names, file dialogs, simulated keystrokes, and laying out a block of text on an output surface.
 * The file dialogs go through the replaceable hook ProveedorDialogos, which hides the program's
 * database files and never reads file contents to find icons. After each dialog, mostrarDialogo
 * sets Global().DialogoCancelado and the current folder. EnviarTecla turns a key text into a
 * TeclaEnviada with AnalizarTecla, maps its code with TeclaQt, and sends the resulting events at
 * once to the focused widget. BloqueTexto uses Bloque to split text into paragraphs and lines that
 * fit a given width and height.
 */
#include "shell/comunes.h"

#include "asociacion.h"
#include "lectorpdf.h"
#include "mensajes.h"
#include "shell/estado.h"
#include "teclasvirtuales.h"
#include "texto1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Centres the whole frame, title bar included, on the full geometry of the window's screen, or of
// the primary screen when the window has none; with no widget or no screen, nothing moves.
void CentrarFormulario(QWidget* f) {
    if (!f)
        return;
    QScreen* pantalla = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect r = pantalla->geometry();
    f->move(r.x() + (r.width() - f->frameGeometry().width()) / 2,
            r.y() + (r.height() - f->frameGeometry().height()) / 2);
}

// Blank or unreadable text gives 0; the decimal separator is the one of the default QLocale.
double TextoANumero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = QLocale().toDouble(t, &ok);
    return ok ? v : 0;
}

double Redondear(double valor, int decimales) {
    if (!std::isfinite(valor))
        return valor;
    decimales = std::clamp(decimales, 0, 15);
    // The display pattern works on the 15 significant digits of the value, in decimal, and
    // rounds a 5 away from zero: 1.005 gives 1.01 and -2.5 gives -3.
    char buf[64];
    // "%.14e" prints exactly 15 significant digits as d.dddddddddddddde±XX; the loop collects the
    // first digit and the 14 after the point.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    std::string digitos;
    digitos += buf[0];
    for (const char* p = buf + 2; *p && *p != 'e'; ++p)
        digitos += *p;
    const int exponente = std::atoi(std::strchr(buf, 'e') + 1);
    // digit i has the weight 10^(exponente - i); keep those with weight >= 10^-decimales.
    const int guardar = exponente + decimales + 1;
    // Every digit lies below the last place kept. Only when the first digit sits just one place
    // below it (guardar 0) can the value round up. Example: 0.006 with 2 decimals gives 0.01.
    // Otherwise the result is a zero with the value's sign.
    if (guardar <= 0)
        return guardar == 0 && digitos[0] >= '5' ? std::copysign(std::pow(10.0, -decimales), valor)
                                                 : 0.0 * valor;
    // All 15 digits fit within the decimals asked for, so there is nothing to round.
    if (guardar >= static_cast<int>(digitos.size()))
        return valor;
    const bool subir = digitos[guardar] >= '5';
    digitos.resize(guardar);
    int exp2 = exponente;
    if (subir) {
        int i = guardar - 1;
        // Carry through nines. Example: 9.99 with 1 decimal keeps "99", the next '9' rounds up,
        // both become '0', a '1' is prepended and the exponent rises, giving "100e-1", which is
        // 10.
        while (i >= 0 && digitos[i] == '9')
            digitos[i--] = '0';
        if (i < 0) {
            digitos.insert(digitos.begin(), '1');
            ++exp2;
        } else {
            ++digitos[i];
        }
    }
    // The exponent written is that of the last digit kept, exp2 - size + 1.
    const std::string texto =
        digitos + "e" + std::to_string(exp2 - static_cast<int>(digitos.size()) + 1);
    return std::copysign(std::strtod(texto.c_str(), nullptr), valor);
}

// Either separator counts; without one the text is returned whole, and a trailing separator gives
// "".
QString UltimoComponente(const QString& texto) {
    const int i =
        std::max(texto.lastIndexOf(QLatin1Char('\\')), texto.lastIndexOf(QLatin1Char('/')));
    return i < 0 ? texto : texto.mid(i + 1);
}

// Looks in TEMP first and then in Qt's temp path. It returns the first tmpN name that does not
// exist, counting N from 0, and creates nothing.
QString TemporalLibre(const QString& extension) {
    QString ext = extension;
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    QString carpeta = qEnvironmentVariable("TEMP");
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    for (int n = 0;; ++n) {
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("tmp%1%2").arg(n).arg(ext));
        if (!QFile::exists(archivo))
            return archivo;
    }
}

// An empty file is created so the association lookup has a real file to examine, and it is removed
// afterwards. If the file cannot be created, the result is "".
QString ProgramaAsociado(const QString& extension) {
    const QString archivo = TemporalLibre(extension);
    QFile vacio(archivo);
    if (!vacio.open(QIODevice::WriteOnly))
        return {};
    vacio.close();
    const QString programa = Asociacion::programaPara(archivo);
    QFile::remove(archivo);
    return programa;
}

// --- File dialogs -------------------------------------------------------------------------

namespace {

// Icons and type names from the name alone. The stock provider asks the MIME database, which
// opens a file whose name does not tell its kind ("ENVIOQVR.sqlite-wal") to read its first
// bytes; and SQLite's locks are per process: any other open and close of the database's files
// in the program drops every lock its connection holds on them.
class IconosPorNombre : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    // Only the generic folder or file icon, so nothing in the file is read.
    QIcon icon(const QFileInfo& info) const override {
        return icon(info.isDir() ? QAbstractFileIconProvider::Folder
                                 : QAbstractFileIconProvider::File);
    }
    // Example: "informe.pdf" gives "Archivo PDF".
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Carpeta");
        const QString sufijo = info.suffix();
        return sufijo.isEmpty() ? QStringLiteral("Archivo")
                                : QStringLiteral("Archivo ") + sufijo.toUpper();
    }
};

// Leaves the program's database files out of the list, so that nobody opens them from a dialog.
class SinArchivosDeBase : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // With any source other than a file system model, every row is shown.
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override {
        const auto* m = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!m)
            return true;
        return !EsArchivoDeBaseDatos(m->fileName(m->index(fila, 0, padre)));
    }
};

} // namespace

// The prefix match ignores case. Beyond it, only nothing, "-wal", "-shm" or "-journal" may follow.
// Example: "envioqvr.SQLITE-WAL" matches, while "ENVIOQVR.sqlite.bak" does not.
bool EsArchivoDeBaseDatos(const QString& nombre) {
    const QString base =
        Global().BaseDatos.isEmpty() ? QStringLiteral("ENVIOQVR.sqlite") : Global().BaseDatos;
    if (!nombre.startsWith(base, Qt::CaseInsensitive))
        return false;
    const QString resto = nombre.mid(base.size()).toLower();
    return resto.isEmpty() || resto == QLatin1String("-wal") || resto == QLatin1String("-shm") ||
           resto == QLatin1String("-journal");
}

// Arguments are the title, folder, Qt filter, proposed name and whether to save; it returns the
// chosen path, or "" on cancel.
Gancho<QString(const QString&, const QString&, const QString&, const QString&, bool)>
    ProveedorDialogos([](const QString& titulo, const QString& carpeta, const QString& filtro,
                         const QString& propuesto, bool guardar) {
        const QString inicio = propuesto.isEmpty() ? carpeta : QDir(carpeta).filePath(propuesto);
        // Qt's own dialog, not the desktop's: what it reads of the folder is under control.
        QFileDialog d(QApplication::activeWindow(), titulo, inicio, filtro);
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setOption(QFileDialog::DontUseCustomDirectoryIcons);
        // The provider lives on this stack frame, which outlasts exec.
        IconosPorNombre iconos;
        d.setIconProvider(&iconos);
        // The proxy is parented to the dialog and goes with it.
        d.setProxyModel(new SinArchivosDeBase(&d));
        if (guardar) {
            // Replacing is asked by the caller, on the name really written.
            d.setOption(QFileDialog::DontConfirmOverwrite);
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
        } else {
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(QFileDialog::ExistingFile);
        }
        if (!propuesto.isEmpty())
            d.selectFile(propuesto);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return QString();
        const QString elegido = d.selectedFiles().constFirst();
        // The database itself is never a document or a picture (typed by hand).
        if (EsArchivoDeBaseDatos(QFileInfo(elegido).fileName()))
            return QString();
        return elegido;
    });

// True without asking when nothing is there or the path is a folder; otherwise true only for the
// "Sí" answer.
bool ReemplazarSiExiste(const QString& ruta, const QString& titulo) {
    const QFileInfo f(ruta);
    return !f.exists() || f.isDir() ||
           Mensajes::actual().mostrar(
               QString::fromUtf8("El archivo \"%1\" ya existe.\n¿Desea reemplazarlo?")
                   .arg(f.fileName()),
               titulo, Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo) == Mensajes::Si;
}

// Empty by default; DialogoImpresora then does nothing.
Gancho<void()> FormularioImpresora;

Gancho<void(const QString&)> AbrirEnLector([](const QString& documento) {
    LectorPdf(Global().ComandoLector).abrir(documento);
});

namespace {

// On cancel, the proposed name comes back with filter index 0, DialogoCancelado becomes "SI", and
// the current folder goes back to RutaPrograma.
ResultadoDialogo mostrarDialogo(const QString& titulo, const QString& filtro,
                                const QString& propuesto, const QString& carpeta, bool guardar) {
    ResultadoDialogo r{propuesto, 0};
    QString elegido;
    try {
        elegido = ProveedorDialogos(titulo, carpeta, FiltroQt(filtro), propuesto, guardar);
    } catch (...) {
        // The dialogs ignore every failure; it counts as a cancel.
    }
    if (elegido.isEmpty()) {
        Global().DialogoCancelado = QStringLiteral("SI");
        QDir::setCurrent(Global().RutaPrograma);
        return r;
    }
    Global().DialogoCancelado.clear();
    // Accepted: the current folder stays where the user navigated, for the next dialog.
    QDir::setCurrent(QFileInfo(elegido).absolutePath());
    r.archivo = elegido;
    // Any accepted choice reports filter index 1, whichever filter was selected.
    r.indiceFiltro = 1;
    return r;
}
} // namespace

QString FiltroQt(const QString& filtro) {
    const QString f = filtro.trimmed();
    if (f.contains(QLatin1Char('|'))) {
        const QStringList partes = f.split(QLatin1Char('|'));
        QStringList r;
        for (int i = 0; i + 1 < partes.size(); i += 2)
            r << partes[i] + QStringLiteral(" (") +
                     QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                     QLatin1Char(')');
        return r.join(QStringLiteral(";;"));
    }
    // Example: "*.pdf" gives "*.pdf (*.pdf)".
    if (f.startsWith(QLatin1Char('*')))
        return f + QStringLiteral(" (") + f + QLatin1Char(')');
    // A description alone ("Archivo Pdf"): its last word names the extension.
    const QString ext = f.section(QLatin1Char(' '), -1).toLower();
    // The last word is taken as the extension only when it has at most 4 characters; a longer one
    // falls back to matching every file.
    if (!ext.isEmpty() && ext.size() <= 4)
        return f + QStringLiteral(" (*.") + ext + QLatin1Char(')');
    return f + QStringLiteral(" (*)");
}

ResultadoDialogo DialogoAbrir(const QString& titulo, const QString& filtro) {
    return mostrarDialogo(titulo, filtro, QString(), Global().RutaPrograma, false);
}

ResultadoDialogo DialogoGuardar(const QString& titulo, const QString& filtro,
                                const QString& nombrePropuesto, const QString& carpeta) {
    return mostrarDialogo(titulo, filtro, nombrePropuesto, carpeta, true);
}

void DialogoImpresora() {
    try {
        if (FormularioImpresora)
            FormularioImpresora();
    } catch (...) {
    }
}

// --- Keys ---------------------------------------------------------------------------------

TeclaEnviada AnalizarTecla(const QString& texto) {
    // The text is upper-cased first, so letters are matched in either case.
    TeclaEnviada t;
    QString k = texto.toUpper();
    // Leading '+', '^' and '%' set shift, control and alt, and a lone sign is the key itself.
    // Example: "^+{F5}" gives control, shift and code 116.
    while (!k.isEmpty()) {
        if (k.startsWith(QLatin1Char('+')) && k != QStringLiteral("+"))
            t.mayusculas = true;
        else if (k.startsWith(QLatin1Char('^')) && k != QStringLiteral("^"))
            t.control = true;
        else if (k.startsWith(QLatin1Char('%')) && k != QStringLiteral("%"))
            t.alt = true;
        else
            break;
        k.remove(0, 1);
    }
    static const QList<QPair<const char*, int>> tabla = {
        {"{SPACE}", 32}, {"{+}", 107},    {"{-}", 109},       {"{,}", 188},
        {"{.}", 110},    {"{DEC}", 110},  {"{BACKSPACE}", 8}, {"{BS}", 8},
        {"{BKSP}", 8},   {"{BREAK}", 3},  {"{CAPSLOCK}", 20}, {"{DELETE}", 46},
        {"{DEL}", 46},   {"{DOWN}", 40},  {"{END}", 35},      {"{ENTER}", 13},
        {"{ESC}", 27},   {"{HELP}", 47},  {"{HOME}", 36},     {"{INSERT}", 45},
        {"{INS}", 45},   {"{LEFT}", 37},  {"{NUMLOCK}", 144}, {"{PGDN}", 34},
        {"{PGUP}", 33},  {"{PRTSC}", 44}, {"{RIGHT}", 39},    {"{SCROLLLOCK}", 145},
        {"{TAB}", 9},    {"{UP}", 38}};
    // The rest must match a table name exactly.
    for (const auto& [nombre, codigo] : tabla)
        if (k == QLatin1String(nombre)) {
            t.codigo = codigo;
            return t;
        }
    // {F1} to {F12} give the codes 112 to 123.
    for (int f = 1; f <= 12; ++f)
        if (k == QStringLiteral("{F%1}").arg(f)) {
            t.codigo = 111 + f;
            return t;
        }
    if (k == QString::fromUtf8("Ñ")) {
        t.codigo = 209;
        return t;
    }
    // Any other text gives the Windows-1252 byte of its first character, and the rest is ignored;
    // empty text leaves the default code.
    if (!k.isEmpty())
        t.codigo = static_cast<unsigned char>(Texto1252::codificar(k.left(1)).at(0));
    return t;
}

int TeclaQt(int c) {
    // Any code the key table does not name is the character's own (letters, digits, and the
    // Windows-1252 bytes of the other characters, which overlap the codes above F12).
    const Qt::Key k = TeclasVirtuales::aQt(c);
    return k == Qt::Key_unknown ? c : k;
}

// The second argument is ignored. Modifiers are pressed, then the key is pressed and released,
// then the modifiers are released, all sent at once rather than posted. Each event goes to
// whichever widget has the focus at that moment, since a handler may move it.
void EnviarTecla(const QString& texto, bool /*espera*/) {
    QWidget* destino = QApplication::focusWidget();
    if (!destino)
        destino = QApplication::activeWindow();
    if (!destino)
        return;
    const TeclaEnviada t = AnalizarTecla(texto);
    Qt::KeyboardModifiers mods;
    auto enviar = [&](QEvent::Type tipo, int tecla, const QString& txt = {}) {
        QKeyEvent e(tipo, tecla, mods, txt);
        QCoreApplication::sendEvent(
            QApplication::focusWidget() ? QApplication::focusWidget() : destino, &e);
    };
    if (t.mayusculas) {
        mods |= Qt::ShiftModifier;
        enviar(QEvent::KeyPress, Qt::Key_Shift);
    }
    if (t.control) {
        mods |= Qt::ControlModifier;
        enviar(QEvent::KeyPress, Qt::Key_Control);
    }
    if (t.alt) {
        mods |= Qt::AltModifier;
        enviar(QEvent::KeyPress, Qt::Key_Alt);
    }
    const int tecla = TeclaQt(t.codigo);
    QString txt;
    // Text is attached only for an ASCII letter, digit or space with neither control nor alt; a
    // letter is lower-cased unless shift is on.
    if (!t.control && !t.alt && t.codigo >= 32 && t.codigo < 127 &&
        (QChar(t.codigo).isLetterOrNumber() || t.codigo == 32))
        txt = t.mayusculas ? QString(QChar(t.codigo)) : QString(QChar(t.codigo)).toLower();
    enviar(QEvent::KeyPress, tecla, txt);
    enviar(QEvent::KeyRelease, tecla, txt);
    if (t.mayusculas) {
        mods &= ~Qt::ShiftModifier;
        enviar(QEvent::KeyRelease, Qt::Key_Shift);
    }
    if (t.control) {
        mods &= ~Qt::ControlModifier;
        enviar(QEvent::KeyRelease, Qt::Key_Control);
    }
    if (t.alt) {
        mods &= ~Qt::AltModifier;
        enviar(QEvent::KeyRelease, Qt::Key_Alt);
    }
}

// --- Text block ---------------------------------------------------------------------------

namespace {

// Prints paragraphs inside the box starting at x_ with width ancho_. Lines stop printing once they
// would pass y_ + alto_, and a non-positive alto_ means no limit. modo_ 1 centres, 2 aligns left,
// 3 aligns right, and any other value justifies.
class Bloque {
public:
    Bloque(SuperficieSalida& s, double x, double y, double alto, double ancho, int modo)
        : s_(s), x_(x), y_(y), alto_(alto), ancho_(ancho), modo_(modo) {}

    void parrafo(const QString& p) {
        QString linea;
        int palabras = 0;
        for (const QString& palabra : p.split(QLatin1Char(' '))) {
            // Words are added while the trimmed line stays 4 units inside the width.
            if (s_.anchoTexto((linea + palabra).trimmed()) > ancho_ - 4) {
                // A line holding fewer than two words, with the word that overflows it, is broken
                // character by character instead.
                if (palabras < 2) {
                    caracteres(linea + palabra + QLatin1Char(' '));
                    linea.clear();
                    palabras = 0;
                } else {
                    // A full line is justified (in the default mode), and the overflowing word
                    // starts the next line.
                    lineaPalabras(linea, true);
                    linea = palabra + QLatin1Char(' ');
                    palabras = 1;
                }
                continue;
            }
            linea += palabra + QLatin1Char(' ');
            ++palabras;
        }
        // The last line of a paragraph is never justified.
        lineaPalabras(linea, false);
    }

private:
    bool cabe() {
        // The test uses the height of "H" below the current position.
        return !(y_ + alto_ > 0 && s_.actualY() + s_.altoTexto(QStringLiteral("H")) > y_ + alto_);
    }

    void lineaPalabras(const QString& linea, bool completa) {
        if (!cabe())
            return;
        switch (modo_) {
        case 1:
            s_.ponerX(x_ + (ancho_ - s_.anchoTexto(linea)) / 2);
            s_.imprimir(linea);
            break;
        case 2:
            s_.ponerX(x_);
            s_.imprimir(linea);
            break;
        case 3:
            s_.ponerX(x_ + ancho_ - s_.anchoTexto(linea));
            s_.imprimir(linea);
            break;
        default:
            if (completa)
                justificada(linea);
            else {
                s_.ponerX(x_);
                s_.imprimir(linea);
            }
        }
        s_.nuevaLinea();
    }

    void justificada(const QString& linea) {
        QStringList palabras = linea.split(QLatin1Char(' '));
        palabras.removeLast(); // the line ends with its blank
        const qsizetype n = palabras.size();
        double ocupado = s_.anchoTexto(palabras.last());
        for (qsizetype i = 0; i + 1 < n; ++i)
            ocupado += s_.anchoTexto(palabras[i] + QLatin1Char(' '));
        // Only lines of at least two words arrive here, so n - 1 is never zero. The spare width is
        // shared evenly, rounded to four decimals.
        const double hueco = std::round((ancho_ - ocupado) / double(n - 1) * 10000.0) / 10000.0;
        s_.ponerX(x_);
        for (qsizetype i = 0; i + 1 < n; ++i) {
            s_.imprimir(palabras[i] + QLatin1Char(' '));
            s_.ponerX(s_.actualX() + hueco);
        }
        // The last word is set flush with the right edge, so rounding never leaves a ragged end.
        s_.ponerX(x_ + ancho_ - s_.anchoTexto(palabras.last()));
        s_.imprimir(palabras.last());
    }

    void caracteres(const QString& texto) {
        if (!cabe())
            return;
        s_.ponerX(x_);
        for (QChar c : texto) {
            // Wraps as soon as the pen reaches the right edge.
            if (s_.actualX() >= x_ + ancho_) {
                s_.nuevaLinea();
                s_.ponerX(x_);
            }
            s_.imprimir(QString(c));
        }
        s_.nuevaLinea();
    }

    SuperficieSalida& s_;
    double x_, y_, alto_, ancho_;
    int modo_;
};

} // namespace

// Paragraphs are split on "\r\n" only, and printing starts at y.
void BloqueTexto(SuperficieSalida& s, const QString& texto, double x, double y, double alto,
                 double ancho, int modo) {
    s.ponerY(y);
    Bloque b(s, x, y, alto, ancho, modo);
    for (const QString& p : texto.split(QStringLiteral("\r\n")))
        b.parrafo(p);
}
