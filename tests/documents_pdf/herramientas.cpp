/*
 * Helpers for PDF tests that run external command-line tools and read their output: qpdf for
 * structure checks, QDF dumps and form-field JSON, and pdftotext for text. They also read and
 * write files, draw a half-red JPEG, find template PDFs under KORA_BIN, and write a shell script
 * that records the arguments it is run with. bloquesDeTexto and imagenes parse the uncompressed
 * QDF dump with regular expressions to recover text blocks (font, size, position, string) and
 * image placements.
 */
#include "herramientas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QThread>

namespace herramientas {

// Merges stderr into stdout, so s.texto holds both. A program that does not finish within 60
// seconds, or fails to start, gets back only a message naming it, with codigo left at its default.
// A crash gives codigo -1.
Salida ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForFinished(60000)) {
        s.texto = QStringLiteral("no termina: ") + programa;
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = QString::fromUtf8(p.readAll());
    return s;
}

Salida qpdfCheck(const QString& pdf) {
    return ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
}

QString pdftotext(const QString& pdf, const QStringList& opciones) {
    QStringList args = opciones;
    // The options come first, then UTF-8 encoding, the file, and - so the text goes to standard
    // output and is returned.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    return ejecutar(QStringLiteral("pdftotext"), args).texto;
}

QString contenidoQdf(const QString& pdf) {
    return ejecutar(QStringLiteral("qpdf"),
                    {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf,
                     QStringLiteral("-")})
        .texto;
}

QJsonArray camposFormulario(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("qpdf"),
            {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), pdf});
    p.waitForFinished(60000);
    // Only standard output is parsed, so messages on stderr do not reach the JSON reader. Any
    // missing key along acroform.fields yields an empty array.
    const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput());
    return d.object()
        .value(QStringLiteral("acroform"))
        .toObject()
        .value(QStringLiteral("fields"))
        .toArray();
}

// Returns the first field whose fullname matches exactly, or an empty object when none does.
QJsonObject campo(const QJsonArray& campos, const QString& nombre) {
    for (const QJsonValue& v : campos)
        if (v.toObject().value(QStringLiteral("fullname")).toString() == nombre)
            return v.toObject();
    return {};
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // A file that cannot be opened is silently left unwritten.
    if (f.open(QIODevice::WriteOnly))
        f.write(datos);
}

void jpeg(const QString& ruta, int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Left half red, right half white; with an odd width the red part is the narrower one, so 5
    // pixels gives 2 red.
    p.fillRect(0, 0, ancho / 2, alto, Qt::red);
    p.end();
    img.save(ruta, "JPG");
}

QString plantilla(const QString& nombre) {
    return QDir(qEnvironmentVariable("KORA_BIN"))
        .filePath(QStringLiteral("PdfOriginales/") + nombre);
}

// The script name contains a space, so callers exercise argument quoting. The script writes each
// argument on its own line into a .tmp file and only then renames it to .args, so the .args file
// appears complete in one step.
QString visorGrabador(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("visor grabador.sh"));
    escribir(ruta, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.tmp\"; done\n"
                   "mv \"$0.tmp\" \"$0.args\"\n");
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

QStringList argumentosGrabados(const QString& script) {
    const QString ruta = script + QStringLiteral(".args");
    // Polls every 20 ms for up to 10 seconds until the .args file exists. On timeout, leer finds
    // nothing and an empty list is returned. The final newline is dropped so that splitting does
    // not add an empty last argument.
    QDeadlineTimer plazo(10000);
    while (!QFileInfo::exists(ruta) && !plazo.hasExpired())
        QThread::msleep(20);
    QString texto = QString::fromUtf8(leer(ruta));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

} // namespace herramientas

#include "texto1252.h"

#include <QMap>
#include <QRegularExpression>

namespace herramientas {

namespace {
// Keeps stdout only and returns raw bytes, for Texto1252 to decode.
QByteArray qdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("qpdf"),
            {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf,
             QStringLiteral("-")});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Font resource name -> base font, from the objects of the QDF file.
QMap<QString, QString> fuentes(const QString& texto) {
    // First maps each object number to the BaseFont its dictionary names, then maps each /Fn
    // resource reference to that object's base font. A reference to an object without a BaseFont
    // maps to an empty name.
    QMap<QString, QString> objetos;
    static const QRegularExpression base(
        QStringLiteral("\\n(\\d+) 0 obj\\n<<[^>]*?/BaseFont /([\\w-]+)"));
    for (auto m = base.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        objetos.insert(c.captured(1), c.captured(2));
    }
    QMap<QString, QString> r;
    static const QRegularExpression recurso(QStringLiteral("(/F\\d+) (\\d+) 0 R"));
    for (auto m = recurso.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        r.insert(c.captured(1), objetos.value(c.captured(2)));
    }
    return r;
}
} // namespace

// Each BT ... ET pair is one block, matched lazily so that neighbouring blocks do not merge.
// Within a block, only the first Tf, Td and Tj are read, and a block lacking one keeps the Bloque
// defaults for those fields. The Tj pattern is greedy, so the string runs to the last ") Tj" of
// the block. Escaped parentheses and backslashes are then unescaped.
QList<Bloque> bloquesDeTexto(const QString& pdf) {
    const QString texto = Texto1252::decodificar(qdf(pdf));
    const QMap<QString, QString> f = fuentes(texto);
    QList<Bloque> r;
    static const QRegularExpression bt(QStringLiteral("\\bBT\\b(.*?)\\bET\\b"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tf(QStringLiteral("(/F\\d+) ([\\d.]+) Tf"));
    static const QRegularExpression td(QStringLiteral("(-?[\\d.]+) (-?[\\d.]+) Td"));
    static const QRegularExpression tj(QStringLiteral("\\((.*)\\) ?Tj"),
                                       QRegularExpression::DotMatchesEverythingOption);
    for (auto m = bt.globalMatch(texto); m.hasNext();) {
        const QString cuerpo = m.next().captured(1);
        Bloque b;
        if (const auto c = tf.match(cuerpo); c.hasMatch()) {
            b.fuente = f.value(c.captured(1));
            b.tamano = c.captured(2).toDouble();
        }
        if (const auto c = td.match(cuerpo); c.hasMatch()) {
            b.x = c.captured(1).toDouble();
            b.y = c.captured(2).toDouble();
        }
        if (const auto c = tj.match(cuerpo); c.hasMatch()) {
            b.texto = c.captured(1);
            b.texto.replace(QStringLiteral("\\("), QStringLiteral("("));
            b.texto.replace(QStringLiteral("\\)"), QStringLiteral(")"));
            b.texto.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        r.append(b);
    }
    return r;
}

QList<QList<double>> imagenes(const QString& pdf) {
    const QString texto = Texto1252::decodificar(qdf(pdf));
    QList<QList<double>> r;
    // Matches image draws that use a scale-only cm matrix followed by Do. For each image it
    // returns the horizontal and vertical scale, which are its drawn size, and the translation,
    // which is its position. Rotated or skewed placements do not match.
    static const QRegularExpression cm(
        QStringLiteral("([\\d.]+) 0 0 ([\\d.]+) (-?[\\d.]+) (-?[\\d.]+) cm\\s*/\\w+ Do"));
    for (auto m = cm.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        r.append({c.captured(1).toDouble(), c.captured(2).toDouble(), c.captured(3).toDouble(),
                  c.captured(4).toDouble()});
    }
    return r;
}

} // namespace herramientas
