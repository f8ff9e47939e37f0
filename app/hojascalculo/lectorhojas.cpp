/*
 * Reads a spreadsheet or CSV file into a TablaHoja, where the first non-empty row names the
 * columns and each later non-empty row becomes a record that keeps its original row number. The
 * public functions open the file, sniff its type from its first bytes and pass the device to one
 * of four readers. One is a quote-aware CSV state machine. The XLSX and ODS readers both stream
 * XML entries of the zip through XmlEnZip, and the XLS reader is built on freexl. Every reader
 * feeds cells into an Acumulador, which enforces the LimitesHoja on rows, columns, cell length and
 * estimated memory, and every refusal is thrown as an ErrorQVR made by Rechazo. Numbers, dates and
 * booleans become the text a Spanish-locale sheet would show.
 */
#include "hojascalculo/lectorhojas.h"

#include "errorqvr.h"
#include "texto1252.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <map>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// The reader's own refusal: a file that is not what it says or goes beyond the limits.
ErrorQVR Rechazo(const QString& nombre, const QString& motivo) {
    // Only the file's name, without its folder, goes into the message, and every refusal raised
    // while reading carries NumError::FormatoNoReconocido.
    return ErrorQVR(
        NumError::FormatoNoReconocido,
        QString::fromUtf8("No se puede leer «%1»: %2.").arg(QFileInfo(nombre).fileName(), motivo));
}

// "-1234567" -> "-1.234.567": the whole part of a number with the thousands marked.
QString ConMiles(QString entero) {
    // The sign is taken off so that the dots are counted from the digits alone. For "1234567" a
    // dot goes in at index 4 and then at index 1, giving "1.234.567", and three digits or fewer
    // get none.
    const bool negativo = entero.startsWith(QLatin1Char('-'));
    if (negativo)
        entero.remove(0, 1);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + entero : entero;
}

// 1048576 -> "1.048.576".
QString Miles(qint64 n) {
    return ConMiles(QString::number(n));
}

// Collects the rows of a sheet by their number, within the memory the limits allow, then makes
// the table: the first row that is not empty names the columns.
class Acumulador {
public:
    Acumulador(const QString& nombre, const LimitesHoja& l) : nombre_(nombre), limites_(l) {}

    // Sets the cell (fila, columna), both from 1. Empty values are not held.
    void poner(int fila, int columna, const QString& valor) {
        // Empty values cost nothing and never create a row, so a row that only ever receives empty
        // strings is absent from the table.
        if (valor.isEmpty())
            return;
        // The position is checked first, so an out-of-range cell is refused before it is stored or
        // charged.
        comprobarPosicion(fila, columna);
        if (valor.size() > limites_.largoCelda)
            throw Rechazo(nombre_, QString::fromUtf8("la celda de la fila %1 tiene más de %2 "
                                                     "caracteres")
                                       .arg(fila)
                                       .arg(Miles(limites_.largoCelda)));
        // std::map::operator[] creates the row when its number is new.
        QStringList& f = filas_[fila];
        // Widening a row charges 8 bytes per new slot. Putting column 5 into an empty row charges
        // 40 bytes, and then the value itself costs 48 plus 2 per character.
        if (f.size() < columna) {
            gastar(qint64(columna - f.size()) * 8);
            f.resize(columna);
        }
        QString& c = f[columna - 1];
        // Only a slot that was empty is charged, so replacing a value already held costs nothing
        // more, whatever its length.
        if (c.isEmpty())
            gastar(48 + qint64(valor.size()) * 2);
        c = valor;
    }
    // Rows and columns count from 1. Taking qint64 lets the XLSX and ODS readers check positions
    // that would overflow int before they narrow them.
    void comprobarPosicion(qint64 fila, qint64 columna) const {
        if (fila < 1 || fila > limites_.filas)
            throw Rechazo(nombre_, QString::fromUtf8("tiene filas más allá de la %1, el máximo "
                                                     "que se admite")
                                       .arg(Miles(limites_.filas)));
        if (columna < 1 || columna > limites_.columnas)
            throw Rechazo(nombre_, QString::fromUtf8("tiene columnas más allá de la %1, el "
                                                     "máximo que se admite")
                                       .arg(Miles(limites_.columnas)));
    }
    // An absent row or column gives an empty string. The XLSX reader uses this to fetch the first
    // value of a merged range.
    QString en(int fila, int columna) const {
        const auto it = filas_.find(fila);
        return it == filas_.end() ? QString() : it->second.value(columna - 1);
    }
    // Memory of anything else kept while reading (shared strings).
    void gastar(qint64 bytes) {
        // The total only grows, because nothing held is ever credited back. The message shows the
        // limit in whole MB (limit >> 20).
        gastado_ += bytes;
        if (gastado_ > limites_.memoria)
            throw Rechazo(nombre_, QString::fromUtf8("tiene más datos de los que se pueden "
                                                     "cargar (más de %1 MB en memoria)")
                                       .arg(limites_.memoria >> 20));
    }

    // Builds the table in row-number order, since std::map keeps its keys sorted. Rows whose cells
    // are all blank after trimming are skipped, the first remaining row becomes the header, and
    // each later row is moved into filas with its sheet row number kept in numeros. The header is
    // widened to the longest record. filas_ is emptied afterwards, so a second call returns an
    // empty table.
    TablaHoja tabla(const QString& archivo, const QString& hoja) {
        TablaHoja t;
        t.archivo = archivo;
        t.hoja = hoja;
        bool cabecera = false;
        for (auto& [numero, valores] : filas_) {
            bool vacia = true;
            for (const QString& v : valores)
                vacia = vacia && v.trimmed().isEmpty();
            if (vacia)
                continue;
            if (!cabecera) {
                cabecera = true;
                t.columnas = valores;
                continue;
            }
            if (valores.size() > t.columnas.size())
                t.columnas.resize(valores.size());
            t.filas.push_back(std::move(valores));
            t.numeros.push_back(numero);
        }
        filas_.clear();
        // Names are simplified, which collapses runs of whitespace. An empty name becomes "Columna
        // N" counted from 1, so a blank third header cell becomes "Columna 3", as does any extra
        // column a record has beyond the header.
        for (int i = 0; i < t.columnas.size(); ++i) {
            t.columnas[i] = t.columnas[i].simplified();
            if (t.columnas[i].isEmpty())
                t.columnas[i] = QString::fromUtf8("Columna %1").arg(i + 1);
        }
        // Every record is padded to the header's width, so each one has exactly as many values as
        // there are columns.
        for (QStringList& f : t.filas)
            f.resize(t.columnas.size());
        return t;
    }

private:
    QString nombre_;
    LimitesHoja limites_;
    // Keyed by sheet row number and sparse: rows with no stored value are missing, and each list
    // holds the row's column 1 at index 0.
    std::map<int, QStringList> filas_;
    // Estimated bytes charged so far through poner and gastar.
    qint64 gastado_ = 0;
};

// ---- CSV -------------------------------------------------------------------------------------

constexpr qint64 Trozo = 64 * 1024;

// Whether the whole device is valid UTF-8 (read in pieces; the device is left at its start).
bool EsUtf8(QIODevice& d) {
    // The decoder keeps its state across pieces, so a character split between two 64 KiB reads
    // still decodes, and reading stops at the first error. The device is put back at 0 whatever
    // the outcome, and LeerCsv relies on that to read it again.
    QStringDecoder dec(QStringConverter::Utf8);
    d.seek(0);
    while (!d.atEnd()) {
        const QByteArray b = d.read(Trozo);
        if (b.isEmpty())
            break;
        (void)QString(dec.decode(b));
        if (dec.hasError())
            break;
    }
    const bool bien = !dec.hasError();
    d.seek(0);
    return bien;
}

// The separator of a CSV text: of ';', tab and ',', the one most found outside quotes in its
// first line (';' on a tie, as Spanish spreadsheets write).
QChar Separador(const QString& principio) {
    // Quote characters toggle the in-quotes flag, so separators and line breaks inside a quoted
    // field are not counted. For "a,b;c,d" the two commas beat the one semicolon, so ',' is
    // chosen.
    int puntoComa = 0, tab = 0, coma = 0;
    bool comillas = false;
    for (const QChar c : principio) {
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (!comillas && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!comillas && c == QLatin1Char(';'))
            ++puntoComa;
        else if (!comillas && c == QLatin1Char('\t'))
            ++tab;
        else if (!comillas && c == QLatin1Char(','))
            ++coma;
    }
    // Tab wins only over strictly fewer semicolons and no more commas, and comma wins only over
    // strictly fewer of both. Anything else, including a first line with none of them, gives ';'.
    if (tab > puntoComa && tab >= coma)
        return QLatin1Char('\t');
    if (coma > puntoComa && coma > tab)
        return QLatin1Char(',');
    return QLatin1Char(';');
}

// Parses the text in 64 KiB pieces through four states. Inicio is at a field's start, SinComillas
// is in an unquoted field, EnComillas is inside quotes and TrasComillas is just after a closing
// quote. Separators and line breaks close fields and rows only outside quotes, and the row and
// column counters are handed to the Acumulador, which stores only non-empty fields.
TablaHoja LeerCsv(QIODevice& d, const QString& nombre, const LimitesHoja& limites) {
    // The byte size is checked before anything is read.
    if (d.size() > limites.bytesFichero)
        throw Rechazo(nombre,
                      QString::fromUtf8("ocupa más de %1 MB").arg(limites.bytesFichero >> 20));
    // This is decided over the whole file before parsing, so one invalid sequence anywhere sends
    // the entire file through Texto1252::decodificar instead of UTF-8.
    const bool utf8 = EsUtf8(d);
    // A separate stateful decoder for the real pass. The lambda keeps it across pieces, so
    // multi-byte characters cut at a piece boundary are joined.
    QStringDecoder dec(QStringConverter::Utf8);
    auto siguienteTrozo = [&]() -> QString {
        const QByteArray b = d.read(Trozo);
        if (b.isEmpty())
            return {};
        return utf8 ? QString(dec.decode(b)) : Texto1252::decodificar(b);
    };
    Acumulador acumulador(nombre, limites);
    QString texto = siguienteTrozo();
    // The separator is chosen once, from the first decoded piece, and holds for the whole file.
    const QChar separador = Separador(texto.left(int(Trozo)));
    int fila = 1, columna = 1;
    QString campo;
    enum { Inicio, SinComillas, EnComillas, TrasComillas } estado = Inicio;
    bool filaConDatos = false;
    // Closes the field even when it is empty, so consecutive separators still move the column on:
    // "a;;c" puts c in column 3.
    auto cerrarCampo = [&]() {
        if (!campo.isEmpty()) {
            acumulador.poner(fila, columna, campo);
            filaConDatos = true;
        }
        campo.clear();
        ++columna;
        estado = Inicio;
    };
    // A line break ends the current field and starts the next row at column 1. Blank lines still
    // take a row number, which the table later skips.
    auto cerrarFila = [&]() {
        cerrarCampo();
        (void)filaConDatos;
        filaConDatos = false;
        ++fila;
        columna = 1;
    };
    // Checked before each character, so an unclosed quote or binary content is refused as soon as
    // a field reaches largoCelda rather than after it has filled memory.
    auto anadir = [&](QChar c) {
        if (campo.size() >= limites.largoCelda)
            throw Rechazo(nombre, QString::fromUtf8("la fila %1 tiene un campo de más de %2 "
                                                    "caracteres: no parece un fichero de datos")
                                      .arg(fila)
                                      .arg(Miles(limites.largoCelda)));
        campo += c;
    };
    bool retornoPendiente = false; // a CR seen: a LF right after it belongs to it
    while (!texto.isEmpty()) {
        for (const QChar c : std::as_const(texto)) {
            // This sits before the state machine and its flag lives outside the per-piece loop, so
            // a CR at the end of one piece and an LF at the start of the next still count as one
            // line break.
            if (retornoPendiente) {
                retornoPendiente = false;
                if (c == QLatin1Char('\n'))
                    continue;
            }
            switch (estado) {
            // Inside quotes every character belongs to the field, separators and line breaks
            // included. A quote either ends the quoting or starts a doubled quote.
            case EnComillas:
                if (c == QLatin1Char('"'))
                    estado = TrasComillas;
                else
                    anadir(c);
                break;
            // After a closing quote, anything other than another quote is handled as in an
            // unquoted field. Separator and line break close as usual and other characters are
            // appended, so "ab"c reads as abc.
            case TrasComillas:
                if (c == QLatin1Char('"')) { // a doubled quote is one quote
                    anadir(c);
                    estado = EnComillas;
                    break;
                }
                [[fallthrough]];
            case Inicio:
            case SinComillas:
                if (c == separador) {
                    cerrarCampo();
                } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                    cerrarFila();
                    retornoPendiente = c == QLatin1Char('\r');
                    // The +1 lets a final line break after the last allowed row pass. With filas
                    // at 3, the third line's break makes fila 4 without error, but one more break
                    // makes fila 5 and is refused, so endless blank lines stop early. Data on a
                    // row beyond the limit is refused by poner itself.
                    if (fila > limites.filas + 1)
                        acumulador.comprobarPosicion(fila, 1);
                } else if (c == QLatin1Char('"') && estado == Inicio) {
                    estado = EnComillas;
                } else {
                    anadir(c);
                    if (estado == Inicio)
                        estado = SinComillas;
                }
                break;
            }
            // Checked after every character, so a long run of separators with nothing between them
            // is refused once the column passes the limit, even though poner never sees those
            // empty fields.
            if (columna > limites.columnas)
                acumulador.comprobarPosicion(fila, columna);
        }
        texto = siguienteTrozo();
    }
    // Reaching the end inside quotes refuses the whole file rather than keeping a partial last
    // field.
    if (estado == EnComillas)
        throw Rechazo(nombre, QString::fromUtf8("la fila %1 abre unas comillas que no se "
                                                "cierran")
                                  .arg(fila));
    // Flushes the last field and row when the file has no final line break. If it had one, this
    // only closes an empty row and stores nothing.
    cerrarFila();
    return acumulador.tabla(nombre, QString());
}

// ---- XML inside a zip file (ODS, XLSX) --------------------------------------------------------

// An XML entry of a zip file read in pieces, within the limit of inflated bytes; a DTD (which
// neither format has, and which could declare entities) refuses the file.
class XmlEnZip {
public:
    // Once 8 MB have been handed to the reader without a complete token, the reading ends.
    static constexpr qint64 LargoToken = qint64(8) << 20;

    // The entry is selected on the shared QuaZip first and only then opened through QuaZipFile,
    // which reads whichever file the QuaZip has selected. A missing entry, or one that will not
    // inflate, is refused here.
    XmlEnZip(QuaZip& zip, const QString& entrada, const QString& nombre, const LimitesHoja& l)
        : archivo_(&zip), nombre_(nombre), entrada_(entrada), limites_(l) {
        if (!zip.setCurrentFile(entrada))
            throw Rechazo(nombre, QString::fromUtf8("le falta su parte «%1»").arg(entrada));
        if (!archivo_.open(QIODevice::ReadOnly))
            throw Rechazo(nombre,
                          QString::fromUtf8("su parte «%1» no se puede descomprimir").arg(entrada));
    }
    // Pulls tokens from the reader. When the reader runs out of data, it feeds it the next 64 KiB
    // of inflated bytes and tries again. A real XML error is refused with its line number. Running
    // out of input with no zip error returns EndDocument, so a part that stops early ends the
    // reading as if it were complete.
    QXmlStreamReader::TokenType siguiente() {
        for (;;) {
            const QXmlStreamReader::TokenType t = x_.readNext();
            // Refused as soon as they appear, before any entity can be expanded.
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                throw Rechazo(nombre_, QString::fromUtf8("su parte «%1» declara entidades "
                                                         "XML, que una hoja de cálculo no usa")
                                           .arg(entrada_));
            // Any finished token resets the unfinished-byte count, so the 8 MB bound applies to
            // each token, not to the whole entry.
            if (t != QXmlStreamReader::Invalid) {
                sinToken_ = 0;
                return t;
            }
            // Only this error means more input is needed; any other error is final.
            if (x_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                throw Rechazo(nombre_, QString::fromUtf8("su parte «%1» no es XML válido "
                                                         "(línea %2: %3)")
                                           .arg(entrada_)
                                           .arg(x_.lineNumber())
                                           .arg(x_.errorString()));
            const QByteArray b = archivo_.read(Trozo);
            if (b.isEmpty()) {
                if (archivo_.getZipError() != 0)
                    throw Rechazo(nombre_,
                                  QString::fromUtf8("su parte «%1» está dañada").arg(entrada_));
                return QXmlStreamReader::EndDocument;
            }
            // leidos_ counts this entry's inflated bytes only, since each XmlEnZip keeps its own
            // total against bytesDescomprimidos.
            leidos_ += b.size();
            // The reader holds an unfinished token whole (a text, a comment, a tag): one that
            // has grown past any cell's size is refused before it fills the memory.
            sinToken_ += b.size();
            if (sinToken_ > LargoToken)
                throw Rechazo(nombre_, QString::fromUtf8("su parte «%1» tiene un texto o una "
                                                         "marca de más de %2 MB")
                                           .arg(entrada_)
                                           .arg(LargoToken >> 20));
            if (leidos_ > limites_.bytesDescomprimidos)
                throw Rechazo(nombre_, QString::fromUtf8("su parte «%1» ocupa más de %2 MB "
                                                         "descomprimida")
                                           .arg(entrada_)
                                           .arg(limites_.bytesDescomprimidos >> 20));
            x_.addData(b);
        }
    }
    QXmlStreamReader& x() { return x_; }
    // The text of the current element up to its end (its children's texts joined).
    QString textoHasta(QStringView elemento) {
        // Depth starts at 1 because the reader already stands on the element's start. Nested
        // starts raise it and end tags lower it, so the loop returns just after the element's own
        // end tag, with the reader left there. The text is capped at largoCelda as it grows.
        QString r;
        int profundidad = 1;
        while (profundidad > 0) {
            const auto t = siguiente();
            if (t == QXmlStreamReader::EndDocument)
                break;
            if (t == QXmlStreamReader::StartElement)
                ++profundidad;
            else if (t == QXmlStreamReader::EndElement)
                --profundidad;
            else if (t == QXmlStreamReader::Characters)
                r += x_.text();
            if (r.size() > limites_.largoCelda)
                throw Rechazo(nombre_, QString::fromUtf8("un texto de su parte «%1» tiene más de "
                                                         "%2 caracteres")
                                           .arg(entrada_)
                                           .arg(Miles(limites_.largoCelda)));
        }
        (void)elemento;
        return r;
    }

private:
    // Constructed over the QuaZip passed in, it reads the entry the constructor selected before
    // opening it.
    QuaZipFile archivo_;
    QXmlStreamReader x_;
    QString nombre_, entrada_;
    LimitesHoja limites_;
    // Inflated bytes of this entry fed to the reader so far.
    qint64 leidos_ = 0;
    qint64 sinToken_ = 0; // bytes given to the reader since it last finished a token
};

class Zip {
public:
    // Owns a QuaZip over the caller's device and refuses the file if it does not open as a zip.
    Zip(QIODevice& d, const QString& nombre) : zip_(&d), nombre_(nombre) {
        if (!zip_.open(QuaZip::mdUnzip))
            throw Rechazo(nombre, QString::fromUtf8("no es un fichero ODS ni XLSX válido"));
    }
    QuaZip& zip() { return zip_; }
    // Tests for an entry by selecting it, which moves the QuaZip's current file. XmlEnZip selects
    // its own entry again before opening it.
    bool tiene(const QString& entrada) { return zip_.setCurrentFile(entrada); }

private:
    QuaZip zip_;
    QString nombre_;
};

QString Fecha(const QDate& d) {
    // The one date form every reader returns: two-digit day and month and four-digit year,
    // separated by slashes.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A number as a Spanish sheet shows it without a format: up to 15 significant digits, decimal
// comma.
QString NumeroGeneral(double v) {
    // Infinities and NaN are left to QString::number. A whole value below 1e15 in size prints as
    // an integer, so 3.0 gives "3". Anything else takes 15 significant digits with a decimal
    // comma, so 0.1 + 0.2 gives "0,3".
    if (!std::isfinite(v))
        return QString::number(v);
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// ---- XLSX ------------------------------------------------------------------------------------

struct EstiloXlsx {
    // The kind of value a number format shows. decimales and miles matter only for Decimales and
    // Porcentaje, and segundos only for the time kinds.
    enum Clase { General, Fecha, FechaHora, Hora, Decimales, Porcentaje } clase = General;
    int decimales = 0;
    bool miles = false;
    bool segundos = false;
};

// Guesses a format's kind from its code. A 'd' or 'y' makes it a date, an 'h' or 's' a time, and
// both together a date and time; 'm' alone could be month or minute and decides nothing. After
// that, '%' gives Porcentaje and '0' or '#' gives Decimales. "#,##0.00" gives Decimales with 2
// decimals and thousands, "mm:ss" gives Hora with seconds, and "General" has none of these
// letters, so it stays General.
EstiloXlsx EstiloDeCodigo(const QString& codigo) {
    EstiloXlsx e;
    // Quoted texts, [colour] and [$-locale] parts and escaped characters say nothing of the kind.
    QString limpio;
    bool comillas = false, corchete = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (comillas)
            continue;
        else if (c == QLatin1Char('['))
            corchete = true;
        else if (c == QLatin1Char(']'))
            corchete = false;
        else if (corchete)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else
            limpio += c.toLower();
    }
    // Only the first section, the one used for positive numbers, decides the kind.
    limpio = limpio.section(QLatin1Char(';'), 0, 0);
    const bool fecha = limpio.contains(QLatin1Char('d')) || limpio.contains(QLatin1Char('y'));
    const bool hora = limpio.contains(QLatin1Char('h')) || limpio.contains(QLatin1Char('s'));
    e.segundos = limpio.contains(QLatin1Char('s'));
    // The comma expression sets clase and then returns e.
    if (fecha)
        return e.clase = hora ? EstiloXlsx::FechaHora : EstiloXlsx::Fecha, e;
    if (hora)
        return e.clase = EstiloXlsx::Hora, e;
    if (limpio.contains(QLatin1Char('%')))
        e.clase = EstiloXlsx::Porcentaje;
    else if (limpio.contains(QLatin1Char('0')) || limpio.contains(QLatin1Char('#')))
        e.clase = EstiloXlsx::Decimales;
    else
        return e;
    const int punto = limpio.indexOf(QLatin1Char('.'));
    // Decimals are the 0 and # characters right after the first '.'. A ',' anywhere in the code
    // means thousands.
    if (punto >= 0)
        for (int i = punto + 1; i < limpio.size() && (limpio.at(i) == QLatin1Char('0') ||
                                                      limpio.at(i) == QLatin1Char('#'));
             ++i)
            ++e.decimales;
    e.miles = limpio.contains(QLatin1Char(','));
    return e;
}

EstiloXlsx EstiloIncorporado(int id) {
    // Maps a built-in format id to a code of the same kind, so the same guesser decides it. Ids 1
    // to 4 are numbers, 9 and 10 percentages, the long list dates, 22 date and time, and the last
    // group times, with seconds except for 18, 20 and 32. Any other id, 0 included, is General.
    switch (id) {
    case 1:
        return EstiloDeCodigo(QStringLiteral("0"));
    case 2:
        return EstiloDeCodigo(QStringLiteral("0.00"));
    case 3:
        return EstiloDeCodigo(QStringLiteral("#,##0"));
    case 4:
        return EstiloDeCodigo(QStringLiteral("#,##0.00"));
    case 9:
        return EstiloDeCodigo(QStringLiteral("0%"));
    case 10:
        return EstiloDeCodigo(QStringLiteral("0.00%"));
    case 14:
    case 15:
    case 16:
    case 17:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 35:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 57:
    case 58:
        return EstiloDeCodigo(QStringLiteral("dd/mm/yyyy"));
    case 22:
        return EstiloDeCodigo(QStringLiteral("dd/mm/yyyy hh:mm"));
    case 18:
    case 19:
    case 20:
    case 32:
    case 33:
    case 45:
    case 46:
    case 47:
    case 55:
    case 56:
        return EstiloDeCodigo(id == 20 || id == 18 || id == 32 ? QStringLiteral("hh:mm")
                                                               : QStringLiteral("hh:mm:ss"));
    default:
        return {};
    }
}

QString SerialAFecha(double v, bool base1904, const EstiloXlsx& e) {
    // Turns a serial day count into a date and time. The whole part counts days from the origin
    // and the fraction is the time of day, rounded to the millisecond. Values that are not finite,
    // below 0 or above 2958466 are printed as plain numbers instead. With a Hora style, 0.75 gives
    // "18:00".
    if (!std::isfinite(v) || v < 0 || v > 2958466)
        return NumeroGeneral(v);
    const QDate origen = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double dias = std::floor(v);
    qint64 ms = std::llround((v - dias) * 86400000.0);
    // Rounding can reach a full day, as it does for 0.9999999999. That day is carried over to
    // 00:00 of the next day, so QTime never receives 24 hours.
    if (ms >= 86400000) {
        dias += 1;
        ms -= 86400000;
    }
    const QDateTime dt(origen.addDays(qint64(dias)), QTime(0, 0).addMSecs(int(ms)));
    const QString hora =
        dt.time().toString(e.segundos ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    // FechaHora joins date and time with a space. Hora, and any other kind reaching here, shows
    // only the time.
    switch (e.clase) {
    case EstiloXlsx::Fecha:
        return Fecha(dt.date());
    case EstiloXlsx::FechaHora:
        return Fecha(dt.date()) + QLatin1Char(' ') + hora;
    default:
        return hora;
    }
}

QString NumeroConEstilo(double v, const EstiloXlsx& e, bool base1904) {
    // Formats by the style's kind. Percentages are multiplied by 100 and the value is fixed to the
    // style's decimals with a point. Then the whole part gets dots when miles is set and the
    // fraction gets a comma. So 1234567.891 with "#,##0.00" gives "1.234.567,89", and 0.1234 with
    // "0.0%" gives "12,3%". Values above 1e15 in size use the general form.
    switch (e.clase) {
    case EstiloXlsx::General:
        return NumeroGeneral(v);
    case EstiloXlsx::Fecha:
    case EstiloXlsx::FechaHora:
    case EstiloXlsx::Hora:
        return SerialAFecha(v, base1904, e);
    case EstiloXlsx::Porcentaje:
    case EstiloXlsx::Decimales: {
        if (!std::isfinite(v) || std::fabs(v) > 1e15)
            return NumeroGeneral(v);
        const double x = e.clase == EstiloXlsx::Porcentaje ? v * 100 : v;
        QString s = QString::number(x, 'f', e.decimales);
        QString entero = s.section(QLatin1Char('.'), 0, 0);
        const QString fraccion = s.section(QLatin1Char('.'), 1, 1);
        if (e.miles)
            entero = ConMiles(entero);
        s = fraccion.isEmpty() ? entero : entero + QLatin1Char(',') + fraccion;
        return e.clase == EstiloXlsx::Porcentaje ? s + QLatin1Char('%') : s;
    }
    }
    return NumeroGeneral(v);
}

// "C12" -> column 3 and row 12 (0 where missing).
void Referencia(QStringView r, qint64& columna, qint64& fila) {
    // Letters are read as base 26 with A as 1, so "AA" gives 27, and the digits that follow give
    // the row. Both are capped at 2^40 so that a very long reference cannot overflow;
    // comprobarPosicion refuses it later. Missing parts stay 0, which callers treat as absent.
    columna = 0;
    fila = 0;
    int i = 0;
    for (; i < r.size() && r.at(i).isLetter(); ++i)
        columna = std::min<qint64>(columna * 26 + (r.at(i).toUpper().unicode() - 'A' + 1),
                                   qint64(1) << 40);
    for (; i < r.size() && r.at(i).isDigit(); ++i)
        fila = std::min<qint64>(fila * 10 + (r.at(i).unicode() - '0'), qint64(1) << 40);
}

QString RutaRelativa(const QString& carpeta, const QString& destino) {
    // Resolves a relation target into a zip entry name. A leading '/' means the zip's root, and
    // the slash is dropped. Otherwise the target's parts are appended to the folder's, '.' is
    // skipped and '..' drops the last part. With folder "xl", "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml".
    if (destino.startsWith(QLatin1Char('/')))
        return destino.mid(1);
    QStringList partes = carpeta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : destino.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
        if (partes.isEmpty() && p == QLatin1String(".."))
            break;
    }
    return partes.join(QLatin1Char('/'));
}

class LibroXlsx {
public:
    LibroXlsx(QIODevice& d, const QString& nombre, const LimitesHoja& l)
        : zip_(d, nombre), nombre_(nombre), limites_(l) {
        // Finds the workbook part, its folder, its relations and its sheets. The root relations
        // may name the workbook through an officeDocument relation; otherwise the usual path is
        // kept. The workbook's own relations map relation ids to part paths and name the
        // shared-strings and styles parts. Sheets are then listed in workbook order, each with the
        // part its relation id names, or sheetN.xml by position when the id is unknown.
        libro_ = QStringLiteral("xl/workbook.xml");
        if (zip_.tiene(QStringLiteral("_rels/.rels")))
            for (const auto& [tipo, destino] : relaciones(QStringLiteral("_rels/.rels"), QString()))
                if (tipo.endsWith(QLatin1String("/officeDocument")))
                    libro_ = destino;
        // With "xl/workbook.xml" the folder is "xl" and the relations part is
        // "xl/_rels/workbook.xml.rels".
        carpeta_ = libro_.section(QLatin1Char('/'), 0, -2);
        const QString rels = carpeta_ + QStringLiteral("/_rels/") +
                             libro_.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
        QHash<QString, QString> porId;
        if (zip_.tiene(rels)) {
            // This reader lives only inside the if block, so its entry is closed before the
            // workbook entry is opened on the same QuaZip.
            XmlEnZip x(zip_.zip(), rels, nombre_, limites_);
            while (x.siguiente() != QXmlStreamReader::EndDocument)
                if (x.x().isStartElement() && x.x().name() == QLatin1String("Relationship")) {
                    const auto a = x.x().attributes();
                    const QString tipo = a.value(QLatin1String("Type")).toString();
                    const QString destino =
                        RutaRelativa(carpeta_, a.value(QLatin1String("Target")).toString());
                    porId.insert(a.value(QLatin1String("Id")).toString(), destino);
                    if (tipo.endsWith(QLatin1String("/sharedStrings")))
                        cadenasPorRelacion_ = destino;
                    else if (tipo.endsWith(QLatin1String("/styles")))
                        estilos_ = destino;
                }
        }
        XmlEnZip x(zip_.zip(), libro_, nombre_, limites_);
        while (x.siguiente() != QXmlStreamReader::EndDocument) {
            if (!x.x().isStartElement())
                continue;
            const auto a = x.x().attributes();
            if (x.x().name() == QLatin1String("sheet")) {
                QString id;
                // The relation id is a namespaced attribute, so it is matched by its local name
                // "id" whatever prefix it carries.
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == QLatin1String("id"))
                        id = at.value().toString();
                hojas_ << a.value(QLatin1String("name")).toString();
                // hojas_ and partes_ stay parallel: index i holds the name and the part of the
                // same sheet.
                partes_ << porId.value(
                    id, QStringLiteral("xl/worksheets/sheet%1.xml").arg(hojas_.size()));
            } else if (x.x().name() == QLatin1String("workbookPr")) {
                const QString v = a.value(QLatin1String("date1904")).toString();
                // Either spelling sets the 1904 origin, which is then used for every date serial
                // in the workbook.
                base1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            }
        }
        if (hojas_.isEmpty())
            throw Rechazo(nombre_, QString::fromUtf8("no tiene ninguna hoja"));
    }

    const QStringList& hojas() const { return hojas_; }

    TablaHoja leer(const QString& hoja) {
        // An empty name selects the first sheet. Styles and shared strings are read again on every
        // call, each by its own XmlEnZip that ends before the sheet's entry is opened. Cells are
        // stored as they come, while merged ranges are gathered and applied after the whole sheet,
        // so the first cell's value is known wherever the mergeCell element stands.
        const int i = hoja.isEmpty() ? 0 : static_cast<int>(hojas_.indexOf(hoja));
        if (i < 0)
            throw Rechazo(nombre_, QString::fromUtf8("no tiene ninguna hoja «%1»").arg(hoja));
        Acumulador acumulador(nombre_, limites_);
        leerEstilos();
        leerCadenas(acumulador);
        XmlEnZip x(zip_.zip(), partes_.at(i), nombre_, limites_);
        qint64 fila = 0, columna = 0;
        struct Union {
            qint64 c0, f0, c1, f1;
        };
        QList<Union> uniones;
        while (x.siguiente() != QXmlStreamReader::EndDocument) {
            if (!x.x().isStartElement())
                continue;
            const QStringView n = x.x().name();
            const QXmlStreamAttributes a = x.x().attributes();
            if (n == QLatin1String("row")) {
                const QStringView r = a.value(QLatin1String("r"));
                // A row without r follows the previous one, and each row's number is checked
                // before any of its cells.
                fila = r.isEmpty() ? fila + 1 : r.toLongLong();
                columna = 0;
                acumulador.comprobarPosicion(fila, 1);
            } else if (n == QLatin1String("c")) {
                qint64 c = 0, f = 0;
                Referencia(a.value(QLatin1String("r")), c, f);
                // A cell without a reference takes the column after the previous cell. When the
                // cell gives its own row, that row overrides the row element's.
                columna = c > 0 ? c : columna + 1;
                if (f > 0)
                    fila = f;
                // Checked while still qint64, so the casts to int in poner receive only positions
                // within the limits.
                acumulador.comprobarPosicion(fila, columna);
                const QString valor = leerCelda(x, a);
                acumulador.poner(int(fila), int(columna), valor);
            } else if (n == QLatin1String("mergeCell")) {
                const QString ref = a.value(QLatin1String("ref")).toString();
                Union u{};
                Referencia(ref.section(QLatin1Char(':'), 0, 0), u.c0, u.f0);
                Referencia(ref.section(QLatin1Char(':'), 1, 1), u.c1, u.f1);
                // Malformed or reversed ranges are dropped.
                if (u.c0 > 0 && u.f0 > 0 && u.c1 >= u.c0 && u.f1 >= u.f0)
                    uniones << u;
            }
        }
        // A merged range shows its first cell's value across it: each record it covers takes it.
        for (const Union& u : uniones) {
            // The far corner is checked and every slot in the range is charged at 8 bytes before
            // looping, so a huge range is refused before it is walked. A1:B2 charges 32 bytes and
            // copies A1 into three cells. An empty first cell copies nothing, because poner
            // ignores empty values.
            acumulador.comprobarPosicion(u.f1, u.c1);
            const QString v = acumulador.en(int(u.f0), int(u.c0));
            acumulador.gastar((u.f1 - u.f0 + 1) * (u.c1 - u.c0 + 1) * 8);
            for (qint64 f = u.f0; f <= u.f1; ++f)
                for (qint64 c = u.c0; c <= u.c1; ++c)
                    if (f != u.f0 || c != u.c0)
                        acumulador.poner(int(f), int(c), v);
        }
        // The shared strings are needed only while the sheet's cells are being read.
        cadenas_.clear();
        return acumulador.tabla(nombre_, hojas_.at(i));
    }

private:
    QList<QPair<QString, QString>> relaciones(const QString& entrada, const QString& carpeta) {
        // Reads a relations part into (Type, resolved Target) pairs in document order.
        QList<QPair<QString, QString>> r;
        XmlEnZip x(zip_.zip(), entrada, nombre_, limites_);
        while (x.siguiente() != QXmlStreamReader::EndDocument)
            if (x.x().isStartElement() && x.x().name() == QLatin1String("Relationship"))
                r << qMakePair(
                    x.x().attributes().value(QLatin1String("Type")).toString(),
                    RutaRelativa(carpeta,
                                 x.x().attributes().value(QLatin1String("Target")).toString()));
        return r;
    }

    void leerEstilos() {
        // Builds estilosCelda_ with one EstiloXlsx per xf inside cellXfs, in order, so a cell's s
        // attribute indexes it directly. Custom formats are looked up as each xf is read, so only
        // numFmt elements met before that xf count; other ids fall back to the built-in table.
        // Without a styles part the list stays empty and every number is General.
        estilosCelda_.clear();
        if (estilos_.isEmpty())
            estilos_ = carpeta_ + QStringLiteral("/styles.xml");
        if (!zip_.tiene(estilos_))
            return;
        XmlEnZip x(zip_.zip(), estilos_, nombre_, limites_);
        QHash<int, QString> propios;
        bool enCeldas = false;
        while (x.siguiente() != QXmlStreamReader::EndDocument) {
            const QStringView n = x.x().name();
            // Leaving cellXfs is tracked so that xf elements outside it are not added.
            if (x.x().isEndElement() && n == QLatin1String("cellXfs"))
                enCeldas = false;
            if (!x.x().isStartElement())
                continue;
            const auto a = x.x().attributes();
            if (n == QLatin1String("numFmt"))
                propios.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            else if (n == QLatin1String("cellXfs"))
                enCeldas = true;
            else if (enCeldas && n == QLatin1String("xf")) {
                // Caps the list so a styles part cannot grow it without bound.
                if (estilosCelda_.size() > 65536)
                    throw Rechazo(nombre_, QString::fromUtf8("declara demasiados estilos"));
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                estilosCelda_ << (propios.contains(id) ? EstiloDeCodigo(propios.value(id))
                                                       : EstiloIncorporado(id));
            }
        }
    }

    void leerCadenas(Acumulador& acumulador) {
        // Reads each si item into one string, in order, so that a cell's index finds it. Rich-text
        // runs are joined by concatenating their t texts, and t elements inside rPh are skipped.
        // Each string is charged at 48 bytes plus 2 per character, so strings count against the
        // same memory limit as cells.
        cadenas_.clear();
        if (cadenasRuta().isEmpty())
            return;
        XmlEnZip x(zip_.zip(), cadenasRuta(), nombre_, limites_);
        QString actual;
        bool enSi = false;
        int fonetica = 0;
        while (x.siguiente() != QXmlStreamReader::EndDocument) {
            const QStringView n = x.x().name();
            if (x.x().isStartElement()) {
                if (n == QLatin1String("si")) {
                    enSi = true;
                    actual.clear();
                } else if (n == QLatin1String("rPh")) {
                    // A counter rather than a flag, so nested rPh elements are undone one level at
                    // a time.
                    ++fonetica;
                } else if (enSi && !fonetica && n == QLatin1String("t")) {
                    // textoHasta consumes the t element through its end tag, so that end tag never
                    // reaches this loop.
                    actual += x.textoHasta(n);
                }
            } else if (x.x().isEndElement()) {
                if (n == QLatin1String("rPh"))
                    --fonetica;
                else if (n == QLatin1String("si")) {
                    enSi = false;
                    acumulador.gastar(48 + qint64(actual.size()) * 2);
                    cadenas_ << actual;
                }
            }
        }
    }
    // The shared strings: as the workbook's relations name them, else the usual name.
    QString cadenasRuta() {
        if (!cadenasPorRelacion_.isEmpty())
            return cadenasPorRelacion_;
        const QString usual = carpeta_ + QStringLiteral("/sharedStrings.xml");
        return zip_.tiene(usual) ? usual : QString();
    }

    // The value of the cell element the reader is at, as the sheet shows it; leaves the reader
    // at the cell's end.
    QString leerCelda(XmlEnZip& x, const QXmlStreamAttributes& a) {
        // Walks the cell's children. v and t are consumed whole by textoHasta, so only other
        // children raise the depth, and their end tags lower it; the cell's own end tag brings it
        // to 0. The result then depends on the t type. inlineStr gives the joined t texts, s
        // indexes the shared strings (a bad index gives empty), and b gives VERDADERO or FALSO.
        // str and e give the raw value, and d gives an ISO date as dd/mm/yyyy. Anything else is
        // formatted as a number by style s, or returned raw if it is not a number.
        const QString tipo = a.value(QLatin1String("t")).toString();
        // A missing or non-numeric s reads as 0, the first style.
        const int estilo = a.value(QLatin1String("s")).toInt();
        QString valor, enLinea;
        bool hayValor = false;
        int profundidad = 1;
        while (profundidad > 0) {
            const auto t = x.siguiente();
            if (t == QXmlStreamReader::EndDocument)
                break;
            if (t == QXmlStreamReader::EndElement) {
                --profundidad;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QStringView n = x.x().name();
            if (n == QLatin1String("v")) {
                valor = x.textoHasta(n);
                hayValor = true;
            } else if (n == QLatin1String("t")) {
                enLinea += x.textoHasta(n);
            } else {
                ++profundidad;
            }
        }
        if (tipo == QLatin1String("inlineStr"))
            return enLinea;
        if (!hayValor)
            return {};
        if (tipo == QLatin1String("s")) {
            bool bien = false;
            const int i = valor.trimmed().toInt(&bien);
            return bien && i >= 0 && i < cadenas_.size() ? cadenas_.at(i) : QString();
        }
        if (tipo == QLatin1String("b"))
            return valor.trimmed() == QLatin1String("1") ? QString::fromUtf8("VERDADERO")
                                                         : QString::fromUtf8("FALSO");
        if (tipo == QLatin1String("str") || tipo == QLatin1String("e"))
            return valor;
        if (tipo == QLatin1String("d")) {
            const QDateTime dt = QDateTime::fromString(valor.trimmed(), Qt::ISODate);
            return dt.isValid() ? Fecha(dt.date()) : valor;
        }
        bool numero = false;
        const double v = valor.trimmed().toDouble(&numero);
        if (!numero)
            return valor;
        return NumeroConEstilo(
            v,
            estilo >= 0 && estilo < estilosCelda_.size() ? estilosCelda_.at(estilo) : EstiloXlsx{},
            base1904_);
    }

    Zip zip_;
    QString nombre_;
    LimitesHoja limites_;
    QString libro_, carpeta_, estilos_, cadenasPorRelacion_;
    QStringList hojas_, partes_, cadenas_;
    QList<EstiloXlsx> estilosCelda_;
    bool base1904_ = false;
};

// ---- ODS -------------------------------------------------------------------------------------

class LibroOds {
public:
    LibroOds(QIODevice& d, const QString& nombre, const LimitesHoja& l)
        : zip_(d, nombre), nombre_(nombre), limites_(l) {
        if (!zip_.tiene(QStringLiteral("content.xml")))
            throw Rechazo(nombre, QString::fromUtf8("no es un fichero ODS ni XLSX válido"));
    }

    QStringList hojas() {
        // Collects, in document order, the names of table elements in an OpenDocument namespace,
        // reading content.xml through once. A file with no table at all is refused.
        QStringList r;
        XmlEnZip x(zip_.zip(), QStringLiteral("content.xml"), nombre_, limites_);
        while (x.siguiente() != QXmlStreamReader::EndDocument)
            if (x.x().isStartElement() && x.x().name() == QLatin1String("table") &&
                x.x().namespaceUri().startsWith(QLatin1String("urn:oasis:names:tc:opendocument")))
                r << x.x().attributes().value(QLatin1String("table:name")).toString();
        if (r.isEmpty())
            throw Rechazo(nombre_, QString::fromUtf8("no tiene ninguna hoja"));
        return r;
    }

    TablaHoja leer(const QString& hoja) {
        // Reads content.xml until the first table whose name matches, or the first table when the
        // name is empty, and stops at that table's end. The cells of each row are gathered in
        // celdas and written at the row's end, once per repeat of the row. fila counts sheet rows,
        // repeats included, and columna counts the columns used so far in the row.
        Acumulador acumulador(nombre_, limites_);
        XmlEnZip x(zip_.zip(), QStringLiteral("content.xml"), nombre_, limites_);
        bool dentro = false, encontrada = false;
        QString nombreHoja;
        qint64 fila = 0, columna = 0;
        qint64 repeticionFila = 1;
        // Merged ranges: the covered cells show their first cell's value.
        struct Union {
            qint64 c0, c1, f1;
            QString valor;
        };
        QList<Union> uniones;
        // The cells of the current row (column -> value), set on every repeat of the row.
        QList<QPair<qint64, QString>> celdas;
        while (x.siguiente() != QXmlStreamReader::EndDocument) {
            const QStringView n = x.x().name();
            if (x.x().isEndElement()) {
                if (dentro && n == QLatin1String("table"))
                    break;
                if (dentro && n == QLatin1String("table-row")) {
                    // Empty rows repeated (to the sheet's end, as often) are not held.
                    if (!celdas.isEmpty()) {
                        // The last repeated row is checked before the loop, so a repeat past the
                        // limit is refused before any copy is made. A row with 3 repeats starting
                        // at fila 5 fills rows 5, 6 and 7.
                        acumulador.comprobarPosicion(fila + repeticionFila - 1, 1);
                        for (qint64 k = 0; k < repeticionFila; ++k)
                            for (const auto& [c, v] : celdas)
                                acumulador.poner(int(fila + k), int(c), v);
                    }
                    // fila was raised by one at the row's start, so it now stands on the last
                    // repeat. In the example above it is 7, and the next row starts at 8.
                    fila += repeticionFila - 1;
                }
                continue;
            }
            if (!x.x().isStartElement())
                continue;
            const QXmlStreamAttributes a = x.x().attributes();
            if (n == QLatin1String("table")) {
                const QString t = a.value(QLatin1String("table:name")).toString();
                if (!encontrada && (hoja.isEmpty() || t == hoja)) {
                    dentro = encontrada = true;
                    nombreHoja = t;
                }
                continue;
            }
            if (!dentro)
                continue;
            if (n == QLatin1String("table-row")) {
                ++fila;
                columna = 0;
                celdas.clear();
                // A missing or bad count reads as 0 and is clamped to 1. The upper cap keeps fila
                // + repeticionFila - 1 from overflowing.
                repeticionFila = std::clamp<qint64>(
                    a.value(QLatin1String("table:number-rows-repeated")).toLongLong(), 1,
                    qint64(1) << 40);
                // The row's number is checked at its start, so even an empty row beyond the limit
                // is refused.
                acumulador.comprobarPosicion(std::min<qint64>(fila, qint64(1) << 40), 1);
            } else if (n == QLatin1String("table-cell") ||
                       n == QLatin1String("covered-table-cell")) {
                const qint64 repetir = std::clamp<qint64>(
                    a.value(QLatin1String("table:number-columns-repeated")).toLongLong(), 1,
                    qint64(1) << 40);
                // leerCelda consumes the cell through its end tag, so its paragraphs never reach
                // this loop.
                QString valor = leerCelda(x, a);
                // A covered cell that shows nothing takes the value of any recorded merged range
                // that spans its column and reaches its row; when several match, the last one
                // wins.
                if (n == QLatin1String("covered-table-cell") && valor.isEmpty())
                    for (const Union& u : uniones)
                        if (fila <= u.f1 && columna + 1 >= u.c0 && columna + 1 <= u.c1)
                            valor = u.valor;
                const qint64 columnas =
                    a.value(QLatin1String("table:number-columns-spanned")).toLongLong();
                const qint64 filas =
                    a.value(QLatin1String("table:number-rows-spanned")).toLongLong();
                // A spanned cell with a value records its range, from its own column across the
                // spanned columns and down to the last spanned row. A cell in column 2 of row 4
                // spanning 3 columns and 2 rows records columns 2 to 4 through row 5.
                if (!valor.isEmpty() && (columnas > 1 || filas > 1)) {
                    uniones << Union{columna + 1, columna + std::max<qint64>(1, columnas),
                                     fila + std::max<qint64>(1, filas) - 1, valor};
                    acumulador.gastar(64);
                }
                if (!valor.isEmpty()) {
                    // A value repeated across columns: held once per column.
                    acumulador.comprobarPosicion(fila, columna + repetir);
                    // The far column has already been checked, so a huge repeat is refused before
                    // this loop runs; each copy is charged 16 bytes.
                    for (qint64 k = 1; k <= repetir; ++k) {
                        celdas << qMakePair(columna + k, valor);
                        acumulador.gastar(16);
                    }
                }
                // Empty cells still move the column on, so later values keep their place.
                columna += repetir;
            }
        }
        // Also reached when the named table does not exist, because the loop then runs to the end
        // of content.xml.
        if (!encontrada)
            throw Rechazo(nombre_, hoja.isEmpty()
                                       ? QString::fromUtf8("no tiene ninguna hoja")
                                       : QString::fromUtf8("no tiene ninguna hoja «%1»").arg(hoja));
        return acumulador.tabla(nombre_, nombreHoja);
    }

private:
    // The cell's value as the sheet shows it: dates as dd/mm/yyyy, anything else as its
    // paragraphs say (joined by line breaks). Leaves the reader at the cell's end.
    QString leerCelda(XmlEnZip& x, const QXmlStreamAttributes& a) {
        // Builds the shown text from the cell's paragraphs, skipping anything inside annotation
        // elements. Each p after the first starts with a line break, s adds its text:c count of
        // spaces (1 when missing, at most 1000), and tab and line-break add their characters. Date
        // cells are rebuilt from office:date-value instead, adding HH:mm when the time is not
        // midnight. A cell with no paragraph and a non-string type falls back to its stored value.
        const QStringView tipo = a.value(QLatin1String("office:value-type"));
        QString texto;
        int parrafos = 0;
        int profundidad = 1;
        int enNota = 0;
        // Every element raises the depth and every end tag lowers it, so the loop ends at the
        // cell's own end tag.
        while (profundidad > 0) {
            const auto t = x.siguiente();
            if (t == QXmlStreamReader::EndDocument)
                break;
            const QStringView n = x.x().name();
            if (t == QXmlStreamReader::StartElement) {
                ++profundidad;
                if (n == QLatin1String("annotation"))
                    ++enNota;
                if (enNota)
                    continue;
                if (n == QLatin1String("p")) {
                    if (parrafos++ > 0)
                        texto += QLatin1Char('\n');
                } else if (n == QLatin1String("s")) {
                    const int c = std::clamp(
                        x.x().attributes().value(QLatin1String("text:c")).toInt(), 1, 1000);
                    texto += QString(c, QLatin1Char(' '));
                } else if (n == QLatin1String("tab")) {
                    texto += QLatin1Char('\t');
                } else if (n == QLatin1String("line-break")) {
                    texto += QLatin1Char('\n');
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --profundidad;
                if (n == QLatin1String("annotation"))
                    --enNota;
            } else if (t == QXmlStreamReader::Characters && !enNota) {
                texto += x.x().text();
            }
            // The cap is checked after each token, so a cell is refused as soon as its text passes
            // largoCelda.
            if (texto.size() > limites_.largoCelda)
                throw Rechazo(nombre_, QString::fromUtf8("una celda tiene más de %1 caracteres")
                                           .arg(Miles(limites_.largoCelda)));
        }
        if (tipo == QLatin1String("date")) {
            const QString v = a.value(QLatin1String("office:date-value")).toString();
            const QDateTime dt = QDateTime::fromString(v, Qt::ISODate);
            // A value that does not parse as a date and time is tried as a plain date.
            const QDate d = dt.isValid() ? dt.date() : QDate::fromString(v, Qt::ISODate);
            if (d.isValid()) {
                if (dt.isValid() && dt.time() != QTime(0, 0))
                    return Fecha(d) + QLatin1Char(' ') +
                           dt.time().toString(QStringLiteral("HH:mm"));
                return Fecha(d);
            }
        }
        // A cell with shown paragraphs keeps that text, so the sheet's own number formatting
        // stays. Otherwise booleans give VERDADERO or FALSO, numbers take the general form and
        // percentages are multiplied by 100 with "%" added, so 0.25 gives "25%".
        if (parrafos == 0 && !tipo.isEmpty() && tipo != QLatin1String("string")) {
            // A value without its shown text (some writers leave it out).
            if (tipo == QLatin1String("boolean"))
                return a.value(QLatin1String("office:boolean-value")) == QLatin1String("true")
                           ? QString::fromUtf8("VERDADERO")
                           : QString::fromUtf8("FALSO");
            bool bien = false;
            const double v = a.value(QLatin1String("office:value")).toDouble(&bien);
            if (bien)
                return tipo == QLatin1String("percentage")
                           ? NumeroGeneral(v * 100) + QLatin1Char('%')
                           : NumeroGeneral(v);
        }
        return texto;
    }

    Zip zip_;
    QString nombre_;
    LimitesHoja limites_;
};

// ---- XLS -------------------------------------------------------------------------------------

class LibroXls {
public:
    LibroXls(const QString& archivo, const LimitesHoja& l) : nombre_(archivo), limites_(l) {
        // freexl reads by path, so the size limit is checked on the file itself and the caller's
        // device is not used. A file freexl will not open, or one it reports as
        // password-protected, is refused. Otherwise the sheet names are listed, at most 65535 of
        // them, because sheets are indexed by unsigned short.
        if (QFileInfo(archivo).size() > limites_.bytesFichero)
            throw Rechazo(archivo,
                          QString::fromUtf8("ocupa más de %1 MB").arg(limites_.bytesFichero >> 20));
        // The path is passed in the local 8-bit form that QFile::encodeName gives.
        if (freexl_open(QFile::encodeName(archivo).constData(), &libro_) != FREEXL_OK) {
            libro_ = nullptr;
            throw Rechazo(archivo, QString::fromUtf8("no es un fichero de Excel 97-2003 (XLS) "
                                                     "válido"));
        }
        unsigned int clave = 0;
        if (freexl_get_info(libro_, FREEXL_BIFF_PASSWORD, &clave) == FREEXL_OK &&
            clave == FREEXL_BIFF_OBFUSCATED)
            throw Rechazo(archivo, QString::fromUtf8("está protegido con contraseña"));
        unsigned int cuantas = 0;
        freexl_get_info(libro_, FREEXL_BIFF_SHEET_COUNT, &cuantas);
        for (unsigned int i = 0; i < cuantas && i < 65535; ++i) {
            const char* n = nullptr;
            freexl_get_worksheet_name(libro_, static_cast<unsigned short>(i), &n);
            // A sheet for which no name is reported gets an empty string.
            hojas_ << QString::fromUtf8(n ? n : "");
        }
        if (hojas_.isEmpty())
            throw Rechazo(archivo, QString::fromUtf8("no tiene ninguna hoja"));
    }
    ~LibroXls() {
        if (libro_)
            freexl_close(libro_);
    }
    // Copying is deleted because two copies would both close the same freexl handle.
    LibroXls(const LibroXls&) = delete;
    LibroXls& operator=(const LibroXls&) = delete;

    const QStringList& hojas() const { return hojas_; }

    TablaHoja leer(const QString& hoja) {
        // An empty name selects the first sheet. The sheet's reported extent is checked against
        // the limits before any cell is read, so an oversized sheet is refused up front. Cells are
        // then read row by row from 0 and stored from 1, skipping any that freexl cannot return.
        const int i = hoja.isEmpty() ? 0 : static_cast<int>(hojas_.indexOf(hoja));
        if (i < 0)
            throw Rechazo(nombre_, QString::fromUtf8("no tiene ninguna hoja «%1»").arg(hoja));
        if (freexl_select_active_worksheet(libro_, static_cast<unsigned short>(i)) != FREEXL_OK)
            throw Rechazo(nombre_,
                          QString::fromUtf8("su hoja «%1» no se puede leer").arg(hojas_.at(i)));
        unsigned int filas = 0;
        unsigned short columnas = 0;
        freexl_worksheet_dimensions(libro_, &filas, &columnas);
        Acumulador acumulador(nombre_, limites_);
        if (filas > 0 && columnas > 0)
            acumulador.comprobarPosicion(filas, columnas);
        for (unsigned int f = 0; f < filas; ++f)
            for (unsigned short c = 0; c < columnas; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(libro_, f, c, &v) != FREEXL_OK)
                    continue;
                acumulador.poner(int(f + 1), int(c + 1), texto(v));
            }
        return acumulador.tabla(nombre_, hojas_.at(i));
    }

private:
    static QString texto(const FreeXL_CellValue& v) {
        // Integers print as they are, doubles in general form and texts unchanged. Dates and
        // datetimes arrive as text: the first ten characters are read as an ISO date shown as
        // dd/MM/yyyy, and for a datetime not at 00:00 the five characters from index 11 are added
        // as the time. Text that does not start with a valid date is returned as it came. Times
        // keep their first five characters, and any other type is empty and so not stored.
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return NumeroGeneral(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: {
            const QString s = QString::fromUtf8(v.value.text_value);
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (!d.isValid())
                return s;
            const QString hora = s.mid(11, 5);
            return v.type == FREEXL_CELL_DATETIME && hora != QLatin1String("00:00")
                       ? Fecha(d) + QLatin1Char(' ') + hora
                       : Fecha(d);
        }
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value).left(5);
        default:
            return {};
        }
    }

    QString nombre_;
    LimitesHoja limites_;
    const void* libro_ = nullptr;
    QStringList hojas_;
};

} // namespace

namespace LectorHojas {

QString filtroDialogo() {
    // The file-dialog filter listing every kind the readers accept, followed by all files.
    return QString::fromUtf8("Hojas de cálculo y CSV (*.csv *.txt *.ods *.xlsx *.xls);;"
                             "Todos los ficheros (*)");
}

Tipo tipoDe(QIODevice& datos, const QString& nombre) {
    // Decides by the first eight bytes, which are peeked so the device's position does not move.
    // Those eight bytes mark XLS. A zip's opening bytes give ODS when the zip holds content.xml,
    // and XLSX otherwise. Anything else, an empty or short file included, is CSV, and the name is
    // not consulted.
    const QByteArray inicio = datos.peek(8);
    if (inicio.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Tipo::Xls;
    if (inicio.startsWith("PK\x03\x04")) {
        const qint64 pos = datos.pos();
        bool ods = false;
        {
            // The probe's QuaZip is scoped so that it is closed before the device is checked.
            QuaZip zip(&datos);
            if (zip.open(QuaZip::mdUnzip)) {
                ods = zip.setCurrentFile(QStringLiteral("content.xml"));
                zip.close();
            }
        }
        // If the probe left the device closed, it is reopened read-only. Either way it is put back
        // at its earlier position, so the chosen reader starts from the same place.
        if (!datos.isOpen())
            datos.open(QIODevice::ReadOnly);
        datos.seek(pos);
        return ods ? Tipo::Ods : Tipo::Xlsx;
    }
    (void)nombre;
    return Tipo::Csv;
}

namespace {
struct Abierto {
    // Keeps the QFile alive for one public call; it closes when the Abierto goes out of scope.
    QFile archivo;
    Tipo tipo = Tipo::Csv;
};

void Abrir(Abierto& a, const QString& ruta) {
    // A path that is not a regular file gives ArchivoNoEncontrado, and one that will not open
    // gives PermisoDenegado with the system's reason. Both messages carry the full path, unlike
    // Rechazo's file name.
    a.archivo.setFileName(ruta);
    if (!QFileInfo(ruta).isFile())
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       QString::fromUtf8("No existe el fichero «%1».").arg(ruta));
    if (!a.archivo.open(QIODevice::ReadOnly))
        throw ErrorQVR(NumError::PermisoDenegado,
                       QString::fromUtf8("No se puede abrir el fichero «%1»: %2.")
                           .arg(ruta, a.archivo.errorString()));
    a.tipo = tipoDe(a.archivo, ruta);
    // Named as a workbook but without a workbook's first bytes (cut short, or another file
    // renamed): refused, rather than read as a CSV of its bytes.
    if (a.tipo == Tipo::Csv) {
        const QString ext = QFileInfo(ruta).suffix().toLower();
        if (ext == QLatin1String("xls"))
            throw Rechazo(ruta,
                          QString::fromUtf8("no es un fichero de Excel 97-2003 (XLS) válido"));
        if (ext == QLatin1String("xlsx") || ext == QLatin1String("ods"))
            throw Rechazo(ruta, QString::fromUtf8("no es un fichero ODS ni XLSX válido"));
    }
}
} // namespace

QStringList hojas(QIODevice& datos, Tipo tipo, const QString& nombre, const LimitesHoja& l) {
    // A CSV has a single unnamed sheet, so the list holds one empty string, which leer takes as
    // the first sheet. Each call builds a new reader, so listing the sheets and then reading one
    // parses the workbook's index twice. The XLS branch reads from the path in nombre, not from
    // the device.
    switch (tipo) {
    case Tipo::Csv:
        return {QString()};
    case Tipo::Ods:
        return LibroOds(datos, nombre, l).hojas();
    case Tipo::Xlsx:
        return LibroXlsx(datos, nombre, l).hojas();
    case Tipo::Xls:
        return LibroXls(nombre, l).hojas();
    }
    return {};
}

TablaHoja leer(QIODevice& datos, Tipo tipo, const QString& nombre, const QString& hoja,
               const LimitesHoja& l) {
    // Dispatches by type to a fresh reader for one sheet. An empty hoja reads the first sheet, and
    // for XLS nombre must be the file's path.
    switch (tipo) {
    case Tipo::Csv:
        return LeerCsv(datos, nombre, l);
    case Tipo::Ods:
        return LibroOds(datos, nombre, l).leer(hoja);
    case Tipo::Xlsx:
        return LibroXlsx(datos, nombre, l).leer(hoja);
    case Tipo::Xls:
        return LibroXls(nombre, l).leer(hoja);
    }
    return {};
}

QStringList hojas(const QString& archivo, const LimitesHoja& l) {
    // Opens the file and sniffs its type, then lists the sheets while the Abierto keeps the file
    // open.
    Abierto a;
    Abrir(a, archivo);
    return hojas(a.archivo, a.tipo, archivo, l);
}

TablaHoja leer(const QString& archivo, const QString& hoja, const LimitesHoja& l) {
    // Opens the file the same way as hojas. The table's archivo field is the path given here.
    Abierto a;
    Abrir(a, archivo);
    return leer(a.archivo, a.tipo, archivo, hoja, l);
}

} // namespace LectorHojas
