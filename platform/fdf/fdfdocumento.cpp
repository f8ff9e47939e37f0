/*
 * Reads and writes FDF form-data files: an ordered list of field name/value pairs plus an optional
 * path to the PDF they fill. Writing goes through bytes(), which puts every field in one object 1
 * that the trailer names as /Root, with each text encoded by cadenaPdf. guardar() then writes that
 * through QSaveFile and turns failures into ErrorQVR numbers. Reading goes leer() → desdeBytes():
 * the Analizador scans the whole buffer into a map of numbered objects plus the trailer, and the
 * /FDF dictionary's /Fields tree is walked into dotted names. Every parse failure (Fallo) becomes
 * error 5.
 */
#include "fdfdocumento.h"

#include "errorqvr.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

namespace {

// PDFDocEncoding differs from Latin-1 in 0x18..0x1F and 0x80..0xA0; 0x7F, 0x9F and 0xAD have no
// character. Everything else in 0x20..0xFF is the Latin-1 character of the same code.
constexpr char16_t kBajos[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// Entry i is the character of byte 0x80+i; the one zero entry marks a byte with no character.
constexpr char16_t kAltos[33] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

// The code of a character in PDFDocEncoding, or -1.
int codigoPdfDoc(char32_t c) {
    if (c == 0x09 || c == 0x0A || c == 0x0D)
        return int(c);
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD))
        return int(c);
    // NUL must be refused before the table scan: kAltos holds a zero entry at index 31, so without
    // this check a NUL would encode as byte 0x80+31 = 0x9F.
    if (c == 0)
        return -1;
    for (int i = 0; i < 8; ++i)
        if (kBajos[i] == c)
            return 0x18 + i;
    for (int i = 0; i < 33; ++i)
        if (kAltos[i] == c)
            return 0x80 + i;
    return -1;
}

// The inverse of codigoPdfDoc; it never fails, giving U+FFFD for bytes with no character, and
// passes 0x00..0x17 through unchanged.
char32_t caracterPdfDoc(unsigned char b) {
    if (b >= 0x18 && b <= 0x1F)
        return kBajos[b - 0x18];
    if (b >= 0x80 && b <= 0xA0)
        return kAltos[b - 0x80] ? kAltos[b - 0x80] : 0xFFFD;
    if (b == 0x7F || b == 0xAD)
        return 0xFFFD;
    return b;
}

// Wraps bytes as a PDF literal string. CR and LF are escaped because cadenaLiteral turns a raw CR
// into LF, so escaping keeps them apart on reading back; e.g. bytes a(b become (a\(b).
QByteArray literal(const QByteArray& bytes) {
    QByteArray s;
    s.reserve(bytes.size() + 2);
    s += '(';
    for (char ch : bytes) {
        switch (ch) {
        case '(':
        case ')':
        case '\\':
            s += '\\';
            s += ch;
            break;
        case '\r':
            s += "\\r";
            break;
        case '\n':
            s += "\\n";
            break;
        default:
            s += ch;
        }
    }
    s += ')';
    return s;
}

// --- Reading
// --------------------------------------------------------------------------------------

struct Objeto {
    // Logico and Numero keep their token text; Nulo carries nothing.
    enum Tipo { Nulo, Logico, Numero, Nombre, Cadena, Arreglo, Diccionario, Referencia };
    Tipo tipo = Nulo;
    QByteArray texto; // name (without '/'), string bytes, number text
    std::vector<Objeto> elementos;
    // A dictionary's keys and their values, in the file's order (two lists: a pair holding the
    // type being defined is not allowed by the standard library).
    std::vector<QByteArray> claves;
    std::vector<Objeto> valores;
    // The object number of a Referencia; the generation number is read but not kept.
    int referencia = 0;

    // Linear search that returns the first entry with that key, so with duplicate keys the
    // earliest wins.
    const Objeto* clave(const char* nombre) const {
        for (std::size_t i = 0; i < claves.size(); ++i)
            if (claves[i] == nombre)
                return &valores[i];
        return nullptr;
    }
};

// Thrown only inside the parser and caught in desdeBytes, where it becomes ErrorQVR 5.
struct Fallo {};

// A single-pass scanner that finds objects by their "N G obj" headers instead of a cross-reference
// table. It holds a reference to the data, so the buffer must outlive it.
class Analizador {
public:
    explicit Analizador(const QByteArray& d) : d_(d) {}

    // A later object with the same number replaces an earlier one, and a later trailer replaces an
    // earlier trailer; any other word is consumed and ignored.
    void todo(std::map<int, Objeto>& objetos, Objeto& cola) {
        while (true) {
            saltarBlancos();
            if (p_ >= d_.size())
                return;
            const int inicio = p_;
            const QByteArray palabra = token();
            if (palabra == "trailer") {
                cola = objeto();
                continue;
            }
            if (esEntero(palabra)) {
                // A lone integer not followed by "G obj" is rewound to just after itself, so the
                // words after it are scanned again.
                const int guardado = p_;
                saltarBlancos();
                const QByteArray gen = token();
                saltarBlancos();
                const QByteArray obj = token();
                if (esEntero(gen) && obj == "obj") {
                    Objeto o = objeto();
                    saltarBlancos();
                    const int antes = p_;
                    const QByteArray fin = token();
                    if (fin == "stream") {
                        // Stream data are of no interest here: skip to the end of the object.
                        const int e = d_.indexOf("endobj", p_);
                        p_ = e < 0 ? int(d_.size()) : e + 6;
                    } else if (fin != "endobj") {
                        // Neither stream nor endobj followed: rewind so that word is scanned again
                        // by the loop.
                        p_ = antes;
                    }
                    objetos[palabra.toInt()] = std::move(o);
                    continue;
                }
                p_ = guardado;
                continue;
            }
            // token() returns empty without moving at a delimiter; without this step the loop
            // would never advance.
            if (p_ == inicio)
                ++p_; // a stray delimiter: step over it
        }
    }

private:
    static bool esBlanco(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
    }
    static bool esDelimitador(char c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
               c == '}' || c == '/' || c == '%';
    }
    // Digits only, so a sign or a decimal point makes a word not an integer.
    static bool esEntero(const QByteArray& t) {
        if (t.isEmpty())
            return false;
        for (char c : t)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    void saltarBlancos() {
        while (p_ < d_.size()) {
            const char c = d_[p_];
            if (esBlanco(c)) {
                ++p_;
            } else if (c == '%') {
                while (p_ < d_.size() && d_[p_] != '\n' && d_[p_] != '\r')
                    ++p_;
            } else {
                break;
            }
        }
    }

    // A regular word (number, keyword); empty at a delimiter.
    QByteArray token() {
        const int inicio = p_;
        while (p_ < d_.size() && !esBlanco(d_[p_]) && !esDelimitador(d_[p_]))
            ++p_;
        return d_.mid(inicio, p_ - inicio);
    }

    // Running out of data inside any object throws, so a truncated file aborts the parse instead
    // of reading past the end.
    char actual() const {
        if (p_ >= d_.size())
            throw Fallo{};
        return d_[p_];
    }

    // Recursive; the byte after '<' decides between a dictionary ("<<") and a hex string.
    Objeto objeto() {
        // Nesting deeper than any form needs is refused instead of exhausting the stack.
        if (++profundidad_ > 256)
            throw Fallo{};
        // Restores the depth counter on every exit from this call, including when a Fallo is
        // thrown.
        struct Salida {
            int& p;
            ~Salida() { --p; }
        } salida{profundidad_};
        saltarBlancos();
        const char c = actual();
        Objeto o;
        if (c == '/') {
            ++p_;
            o.tipo = Objeto::Nombre;
            o.texto = nombre();
        } else if (c == '(') {
            ++p_;
            o.tipo = Objeto::Cadena;
            o.texto = cadenaLiteral();
        } else if (c == '<' && p_ + 1 < d_.size() && d_[p_ + 1] == '<') {
            p_ += 2;
            o.tipo = Objeto::Diccionario;
            while (true) {
                saltarBlancos();
                // The closing '>' is taken as the start of ">>", and both bytes are stepped over.
                if (actual() == '>') {
                    p_ += 2;
                    break;
                }
                // Dictionary keys must be names; anything else fails the parse.
                if (actual() != '/')
                    throw Fallo{};
                ++p_;
                QByteArray k = nombre();
                Objeto v = objeto();
                o.claves.push_back(std::move(k));
                o.valores.push_back(std::move(v));
            }
        } else if (c == '<') {
            ++p_;
            o.tipo = Objeto::Cadena;
            o.texto = cadenaHex();
        } else if (c == '[') {
            ++p_;
            o.tipo = Objeto::Arreglo;
            while (true) {
                saltarBlancos();
                if (actual() == ']') {
                    ++p_;
                    break;
                }
                o.elementos.push_back(objeto());
            }
        } else {
            // Anything that is not a name, string, array or dictionary is read as one word; an
            // empty word means an unexpected delimiter.
            const QByteArray t = token();
            if (t.isEmpty())
                throw Fallo{};
            if (t == "true" || t == "false") {
                o.tipo = Objeto::Logico;
                o.texto = t;
            } else if (t == "null") {
                o.tipo = Objeto::Nulo;
            } else {
                o.tipo = Objeto::Numero;
                o.texto = t;
                // "n g R" is a reference.
                const int guardado = p_;
                saltarBlancos();
                const QByteArray gen = token();
                saltarBlancos();
                const QByteArray r = token();
                // Both words must be unsigned integers: "12 0 R" becomes Referencia 12, while "3.5
                // 0 R" stays a number and the lookahead is undone.
                if (esEntero(t) && esEntero(gen) && r == "R") {
                    o.tipo = Objeto::Referencia;
                    o.referencia = t.toInt();
                } else {
                    p_ = guardado;
                }
            }
        }
        return o;
    }

    // Decodes #xx escapes, so A#20B reads as the bytes A, space, B; a '#' not followed by two hex
    // digits is kept as it is.
    QByteArray nombre() {
        QByteArray n;
        while (p_ < d_.size() && !esBlanco(d_[p_]) && !esDelimitador(d_[p_])) {
            if (d_[p_] == '#' && p_ + 2 < d_.size()) {
                bool ok = false;
                const int v = d_.mid(p_ + 1, 2).toInt(&ok, 16);
                if (ok) {
                    n += char(v);
                    p_ += 3;
                    continue;
                }
            }
            n += d_[p_++];
        }
        return n;
    }

    // Called after the opening '(' has been consumed. Balanced unescaped parentheses stay in the
    // text, so (a(b)c) yields a(b)c.
    QByteArray cadenaLiteral() {
        QByteArray s;
        int profundidad = 1;
        while (true) {
            char c = actual();
            ++p_;
            if (c == '\\') {
                c = actual();
                ++p_;
                switch (c) {
                case 'n':
                    s += '\n';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 't':
                    s += '\t';
                    break;
                case 'b':
                    s += '\b';
                    break;
                case 'f':
                    s += '\f';
                    break;
                // A backslash before a line end joins the two lines and adds no byte.
                case '\r':
                    if (p_ < d_.size() && d_[p_] == '\n')
                        ++p_;
                    break;
                case '\n':
                    break;
                default:
                    // Up to three octal digits in total, so \101 gives byte 65 and \0 gives byte
                    // 0.
                    if (c >= '0' && c <= '7') {
                        int v = c - '0';
                        for (int i = 0; i < 2 && p_ < d_.size() && d_[p_] >= '0' && d_[p_] <= '7';
                             ++i)
                            v = v * 8 + (d_[p_++] - '0');
                        s += char(v & 0xFF);
                    } else {
                        s += c; // \( \) \\ and any other escaped character stand for themselves
                    }
                }
            } else if (c == '(') {
                ++profundidad;
                s += c;
            } else if (c == ')') {
                if (--profundidad == 0)
                    return s;
                s += c;
            } else if (c == '\r') {
                // An end of line inside a string is one line feed, whatever its bytes.
                if (p_ < d_.size() && d_[p_] == '\n')
                    ++p_;
                s += '\n';
            } else {
                s += c;
            }
        }
    }

    // Whitespace between digits is dropped, and an odd count gets a trailing '0', so <ABC> reads
    // as AB C0.
    QByteArray cadenaHex() {
        QByteArray digitos;
        while (actual() != '>') {
            const char c = d_[p_++];
            if (!esBlanco(c))
                digitos += c;
        }
        ++p_;
        if (digitos.size() % 2)
            digitos += '0';
        return QByteArray::fromHex(digitos);
    }

    const QByteArray& d_;
    int p_ = 0;
    int profundidad_ = 0;
};

// Follows at most 32 links so that a cycle of references ends. A missing target gives nullptr;
// callers check the type of the result.
const Objeto* resolver(const std::map<int, Objeto>& objetos, const Objeto* o) {
    for (int i = 0; o && o->tipo == Objeto::Referencia && i < 32; ++i) {
        auto it = objetos.find(o->referencia);
        o = it == objetos.end() ? nullptr : &it->second;
    }
    return o;
}

// Converts a field's /V value to text; unsupported types such as dictionaries give "".
QString valorDe(const std::map<int, Objeto>& objetos, const Objeto* v) {
    v = resolver(objetos, v);
    if (!v)
        return {};
    switch (v->tipo) {
    case Objeto::Cadena:
        return FdfDocumento::deTextoPdf(v->texto);
    case Objeto::Nombre:
        return QString::fromUtf8(v->texto);
    case Objeto::Numero:
    case Objeto::Logico:
        return QString::fromLatin1(v->texto);
    case Objeto::Arreglo:
        // A list box with several choices: the first one.
        return v->elementos.empty() ? QString() : valorDe(objetos, &v->elementos.front());
    default:
        return {};
    }
}

// Builds full names by joining /T parts with '.', e.g. a parent "a" with a kid "b" gives "a.b". A
// node without /T keeps its parent's name. Only nodes with /V produce an entry. Nesting deeper
// than 32 is ignored.
void recogerCampos(const std::map<int, Objeto>& objetos, const Objeto* lista,
                   const QString& prefijo, QList<FdfDocumento::Campo>& campos, int profundidad) {
    lista = resolver(objetos, lista);
    if (!lista || lista->tipo != Objeto::Arreglo || profundidad > 32)
        return;
    for (const Objeto& e : lista->elementos) {
        const Objeto* campo = resolver(objetos, &e);
        if (!campo || campo->tipo != Objeto::Diccionario)
            continue;
        QString nombre = prefijo;
        if (const Objeto* t = resolver(objetos, campo->clave("T")); t && t->tipo == Objeto::Cadena)
            nombre = prefijo.isEmpty()
                         ? FdfDocumento::deTextoPdf(t->texto)
                         : prefijo + QLatin1Char('.') + FdfDocumento::deTextoPdf(t->texto);
        if (const Objeto* v = campo->clave("V"))
            campos.append({nombre, valorDe(objetos, v)});
        if (const Objeto* hijos = campo->clave("Kids"))
            recogerCampos(objetos, hijos, nombre, campos, profundidad + 1);
    }
}

// /F may be a plain string or a file-specification dictionary; in the dictionary, the Unicode /UF
// is preferred over /F.
QString archivoDe(const std::map<int, Objeto>& objetos, const Objeto* f) {
    f = resolver(objetos, f);
    if (!f)
        return {};
    if (f->tipo == Objeto::Cadena)
        return FdfDocumento::deTextoPdf(f->texto);
    if (f->tipo == Objeto::Diccionario) {
        if (const Objeto* uf = resolver(objetos, f->clave("UF")); uf && uf->tipo == Objeto::Cadena)
            return FdfDocumento::deTextoPdf(uf->texto);
        // The plain /F entry holds the file system's bytes: UTF-8 here.
        if (const Objeto* pf = resolver(objetos, f->clave("F")); pf && pf->tipo == Objeto::Cadena)
            return QString::fromUtf8(pf->texto);
    }
    return {};
}

ErrorQVR noEsFdf(const QString& ruta) {
    return ErrorQVR(NumError::LlamadaNoValida,
                    QStringLiteral("El archivo no es un documento FDF válido") +
                        (ruta.isEmpty() ? QString() : QStringLiteral(" (") + ruta + ')'));
}

} // namespace

// All or nothing: it returns false at the first character outside PDFDocEncoding, leaving the
// bytes converted so far in salida.
bool FdfDocumento::aPdfDoc(const QString& texto, QByteArray& salida) {
    salida.clear();
    salida.reserve(texto.size());
    for (char32_t c : texto.toUcs4()) {
        const int codigo = codigoPdfDoc(c);
        if (codigo < 0)
            return false;
        salida += char(codigo);
    }
    return true;
}

// PDFDocEncoding bytes that a reader would not take for UTF-16: a text starting with "þÿ" has
// the bytes of the byte-order mark and must travel as UTF-16 to read back as it was.
namespace {
bool aPdfDocLegible(const QString& texto, QByteArray& salida) {
    return FdfDocumento::aPdfDoc(texto, salida) && !salida.startsWith("\xFE\xFF");
}
} // namespace

// Falls back to UTF-16BE hex behind the FEFF mark, one UTF-16 unit at a time, so U+4E2D is written
// as <FEFF4E2D>.
QByteArray FdfDocumento::cadenaPdf(const QString& texto) {
    QByteArray doc;
    if (aPdfDocLegible(texto, doc))
        return literal(doc);
    QByteArray hex = "<FEFF";
    for (QChar c : texto) {
        const ushort u = c.unicode();
        hex += QByteArray::number((u >> 8) & 0xFF, 16).rightJustified(2, '0').toUpper();
        hex += QByteArray::number(u & 0xFF, 16).rightJustified(2, '0').toUpper();
    }
    hex += '>';
    return hex;
}

// After the FEFF mark, bytes are read in big-endian pairs and an odd trailing byte is dropped;
// otherwise each byte is decoded as PDFDocEncoding.
QString FdfDocumento::deTextoPdf(const QByteArray& bytes) {
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
        QString s;
        s.reserve((bytes.size() - 2) / 2);
        for (int i = 2; i + 1 < bytes.size(); i += 2)
            s += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        return s;
    }
    QString s;
    s.reserve(bytes.size());
    for (char b : bytes) {
        const char32_t c = caracterPdfDoc(uchar(b));
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

// An existing name keeps its place and only its value changes; new names go to the end, and
// bytes() writes the fields in this order.
void FdfDocumento::ponerCampo(const QString& nombre, const QString& valor) {
    for (Campo& c : campos_) {
        if (c.first == nombre) {
            c.second = valor;
            return;
        }
    }
    campos_.append({nombre, valor});
}

void FdfDocumento::ponerArchivo(const QString& rutaPdf) {
    archivo_ = rutaPdf;
}

void FdfDocumento::cerrar() {
    campos_.clear();
    archivo_.clear();
}

QString FdfDocumento::valor(const QString& nombre) const {
    for (const Campo& c : campos_)
        if (c.first == nombre)
            return c.second;
    return {};
}

// The layout written here (object 1 holding /FDF, a trailer naming /Root 1 0 R) is the one
// desdeBytes looks for; no cross-reference table is written.
QByteArray FdfDocumento::bytes() const {
    QByteArray s;
    // The second line marks the file as binary for transfer programs.
    s += "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n";
    s += "1 0 obj\n<<\n/FDF <<\n/Fields [\n";
    for (const Campo& c : campos_) {
        s += "<< /T ";
        s += cadenaPdf(c.first);
        s += " /V ";
        s += cadenaPdf(c.second);
        s += " >>\n";
    }
    s += "]\n";
    if (!archivo_.isEmpty()) {
        QByteArray doc;
        if (aPdfDocLegible(archivo_, doc)) {
            s += "/F " + literal(doc) + "\n";
        } else {
            // A name outside PDFDocEncoding: the file system's bytes plus the Unicode name.
            s += "/F << /Type /Filespec /F " + literal(archivo_.toUtf8()) + " /UF " +
                 cadenaPdf(archivo_) + " >>\n";
        }
    }
    s += ">>\n>>\nendobj\ntrailer\n<<\n/Root 1 0 R\n>>\n%%EOF\n";
    return s;
}

// Clearing errno before each step lets desdeArchivo read the cause left by this call, not by an
// earlier one.
void FdfDocumento::guardar(const QString& ruta) const {
    QSaveFile f(ruta);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        // A missing folder reads as "path not found", as the old file functions said.
        if (!QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
            throw ErrorQVR(NumError::RutaNoEncontrada,
                           ErrorQVR::descripcionDe(NumError::RutaNoEncontrada) + " (" + ruta + ')');
        throw ErrorQVR::desdeArchivo(f.error(), ruta);
    }
    const QByteArray datos = bytes();
    errno = 0;
    // commit() is skipped after a short write, so QSaveFile discards its temporary file and the
    // target keeps its old content.
    if (f.write(datos) != datos.size() || !f.commit())
        throw ErrorQVR::desdeArchivo(f.error(), ruta);
}

// A missing file reports 53 before opening. Any parse error is raised again as error 5 with the
// path added.
FdfDocumento FdfDocumento::leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists())
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado) + " (" + ruta + ')');
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorQVR::desdeArchivo(f.error(), ruta);
    try {
        return desdeBytes(f.readAll());
    } catch (const ErrorQVR&) {
        throw noEsFdf(ruta);
    }
}

// The "%FDF-" header is checked first, so other files fail without being parsed.
FdfDocumento FdfDocumento::desdeBytes(const QByteArray& datos) {
    if (!datos.startsWith("%FDF-"))
        throw noEsFdf({});
    std::map<int, Objeto> objetos;
    Objeto cola;
    try {
        Analizador(datos).todo(objetos, cola);
    } catch (const Fallo&) {
        throw noEsFdf({});
    }
    // When the trailer has no usable /Root, object 1 is taken as the root, which is where bytes()
    // puts it.
    const Objeto* raiz = resolver(objetos, cola.clave("Root"));
    if (!raiz) {
        auto it = objetos.find(1);
        raiz = it == objetos.end() ? nullptr : &it->second;
    }
    const Objeto* fdf = raiz ? resolver(objetos, raiz->clave("FDF")) : nullptr;
    if (!fdf || fdf->tipo != Objeto::Diccionario)
        throw noEsFdf({});
    FdfDocumento doc;
    recogerCampos(objetos, fdf->clave("Fields"), {}, doc.campos_, 0);
    doc.archivo_ = archivoDe(objetos, fdf->clave("F"));
    return doc;
}
