/*
 * Fills a PDF form with an FDF document's field values and opens the result with the program
 * chosen for PDF files. abrir decides whether a document is FDF, and rellenar reads it, resolves
 * its target form against the FDF's folder and names the output beside it. fusionar loads the form
 * with qpdf, sets each field whose fully qualified name has a value, shrinks text that would
 * overflow its box and replaces the output file atomically. File and qpdf failures reach the
 * caller as ErrorQVR.
 */
#include "lectorpdf.h"

#include "asociacion.h"
#include "errorqvr.h"
#include "fdfdocumento.h"
#include "texto1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <utility>

namespace {

// Gives the number's standard description followed by the path in parentheses.
ErrorQVR conRuta(int numero, const QString& ruta) {
    return ErrorQVR(numero, ErrorQVR::descripcionDe(numero) + " (" + ruta + ')');
}

// A readable file is judged by its first five bytes alone, so an FDF with another extension is
// still recognised; the ".fdf" extension decides only when the file cannot be opened.
bool esFdf(const QString& ruta) {
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly))
        return f.read(5) == "%FDF-";
    return ruta.endsWith(QLatin1String(".fdf"), Qt::CaseInsensitive);
}

// True, Yes and On match without case, and "1" matches exactly. The widget's own on state, without
// its slash, matches with case: with on state "/Si", the value "Si" ticks the box.
bool marca(const QString& valor, const std::string& estadoActivo) {
    const QString v = valor.trimmed();
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1") ||
           (!estadoActivo.empty() && v.toStdString() == estadoActivo.substr(1));
}

// The on state of a check box or radio widget: the key of its normal appearances that is not
// /Off.
std::string estadoActivo(QPDFFormFieldObjectHelper& campo, QPDFAcroFormDocumentHelper& afdh) {
    // The first widget whose normal appearance dictionary has a key other than /Off gives the
    // answer; with none, the result is empty and only the common true words tick the box.
    for (auto& w : afdh.getAnnotationsForField(campo)) {
        QPDFObjectHandle ap = w.getObjectHandle().getKey("/AP");
        if (!ap.isDictionary())
            continue;
        QPDFObjectHandle n = ap.getKey("/N");
        if (!n.isDictionary())
            continue;
        for (const auto& k : n.getKeys())
            if (k != "/Off")
                return k;
    }
    return {};
}

} // namespace

namespace {
// The templates' text size.
constexpr double kTamanoCampo = 9;

// The widths of Helvetica by Windows-1252 code (thousandths of the size), from the program's
// font metrics; empty when the file is not there.
QList<int> anchosHelvetica(const QString& afm) {
    QFile f(afm);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<int> anchos(256, 0);
    while (!f.atEnd()) {
        const QList<QByteArray> partes = f.readLine().split(';');
        // Metric lines look like "C 65 ; WX 667 ; ...": the number after "C " is the code and the
        // number after "WX" its width. Malformed lines and codes outside 0..255 are skipped, so
        // unlisted codes stay 0.
        if (partes.size() < 2 || !partes[0].startsWith("C "))
            continue;
        const int codigo = partes[0].mid(2).trimmed().toInt();
        const QList<QByteArray> wx = partes[1].trimmed().split(' ');
        if (codigo >= 0 && codigo < 256 && wx.size() == 2 && wx[0] == "WX")
            anchos[codigo] = wx[1].toInt();
    }
    return anchos;
}

// The largest size up to the templates' own at which the text fits the width (not below 4).
double tamanoQueCabe(const QString& texto, double ancho, const QList<int>& anchos) {
    // Width is summed over the Windows-1252 codes of the text, and a code with width 0 in the
    // table counts as 556.
    double milesimas = 0;
    const QByteArray codigos = Texto1252::codificar(texto);
    for (const char c : codigos) {
        const int n = static_cast<unsigned char>(c);
        // Without the metrics, a wide letter's width for every character.
        milesimas += anchos.isEmpty() ? 667 : (anchos[n] > 0 ? anchos[n] : 556);
    }
    const double tamano = kTamanoCampo;
    // An empty text sums to 0 and keeps the template's size, which also avoids dividing by zero
    // below.
    if (milesimas * tamano / 1000 <= ancho || milesimas <= 0)
        return tamano;
    // Example: 30 characters at 667 sum to 20010 thousandths, or 180.09 points at size 9. For a
    // width of 96 the size becomes floor(96000 / 20010 × 10) / 10 = 4.7.
    return std::max(4.0, std::floor(ancho * 1000 / milesimas * 10) / 10);
}
} // namespace

LectorPdf::LectorPdf(QString programa) : programa_(std::move(programa)) {}

QString LectorPdf::rutaRellena(const QString& rutaFdf) {
    const QFileInfo fi(rutaFdf);
    // For "/tmp/a.b.fdf" the result is "/tmp/a.b-relleno.pdf": completeBaseName drops only the
    // last suffix.
    return QDir(fi.absolutePath()).filePath(fi.completeBaseName() + QStringLiteral("-relleno.pdf"));
}

void LectorPdf::fusionar(const FdfDocumento& fdf, const QString& formulario,
                         const QString& salida) {
    if (!QFileInfo::exists(formulario))
        throw conRuta(NumError::ArchivoNoEncontrado, formulario);
    {
        QFile prueba(formulario);
        // errno is cleared first so that any value left after a failed open comes from this open
        // alone.
        errno = 0;
        if (!prueba.open(QIODevice::ReadOnly))
            throw ErrorQVR::desdeArchivo(prueba.error(), formulario);
    }

    // A name that appears more than once keeps its last value.
    QHash<QString, QString> valores;
    for (const auto& [nombre, valor] : fdf.campos())
        valores.insert(nombre, valor);

    // The metrics are looked for in a Fonts folder beside the form; without that file the fixed
    // fallback width is used.
    const QList<int> anchos = anchosHelvetica(
        QFileInfo(formulario).dir().filePath(QStringLiteral("Fonts/Helvetica.afm")));
    std::shared_ptr<Buffer> resultado;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(formulario).constData());
        QPDFAcroFormDocumentHelper afdh(pdf);
        bool rellenado = false;
        for (auto& campo : afdh.getFormFields()) {
            const auto it =
                valores.constFind(QString::fromStdString(campo.getFullyQualifiedName()));
            // Fields the FDF does not name keep whatever value the form had.
            if (it == valores.constEnd())
                continue;
            if (campo.isCheckbox()) {
                const std::string activo = estadoActivo(campo, afdh);
                campo.setV(QPDFObjectHandle::newName(marca(*it, activo) ? "/Yes" : "/Off"), false);
            } else if (campo.isRadioButton()) {
                // Only the name of one of the group's states selects a radio button.
                if (!it->isEmpty())
                    campo.setV(QPDFObjectHandle::newName("/" + it->toStdString()), false);
            } else if (campo.isText() || campo.isChoice()) {
                // qpdf copies the form's font into an appearance only when the appearance has a
                // resource dictionary; without one the value would be drawn with no font.
                for (auto& w : afdh.getAnnotationsForField(campo)) {
                    QPDFObjectHandle ap = w.getAppearanceStream("/N");
                    if (ap.isStream() && !ap.getDict().getKey("/Resources").isDictionary())
                        ap.getDict().replaceKey("/Resources", QPDFObjectHandle::newDictionary());
                    // A value longer than its box is written smaller, so that every character
                    // typed shows inside the box.
                    const QPDFObjectHandle::Rectangle r = w.getRect();
                    // The usable width is the widget's rectangle less 4 points.
                    const double tamano = tamanoQueCabe(*it, r.urx - r.llx - 4, anchos);
                    // /DA is replaced only for a smaller size, so a value that fits keeps the
                    // template's own appearance string.
                    if (tamano < kTamanoCampo)
                        w.getObjectHandle().replaceKey(
                            "/DA", QPDFObjectHandle::newString(
                                       "/Helv " + QString::number(tamano, 'f', 1).toStdString() +
                                       " Tf 0 g"));
                }
                campo.setV(it->toStdString(), false);
                rellenado = true;
            }
        }
        // Only text and choice fields set rellenado, so a form where just boxes or radio buttons
        // were set gets no new appearances.
        if (rellenado) {
            // Every viewer shows appearance streams; not every viewer builds them itself.
            afdh.setNeedAppearances(true);
            afdh.generateAppearancesIfNeeded();
        }
        QPDFWriter w(pdf);
        w.setOutputMemory();
        // With a deterministic ID the same form and values give the same bytes.
        w.setDeterministicID(true);
        w.write();
        resultado = w.getBufferSharedPointer();
    } catch (const std::exception& e) {
        // A damaged or unreadable form raises in qpdf and reaches the caller as ErrorSistema with
        // qpdf's message.
        throw ErrorQVR(NumError::ErrorSistema,
                       QStringLiteral("No se puede rellenar el formulario PDF %1: %2")
                           .arg(formulario, QString::fromLocal8Bit(e.what())));
    }

    // QSaveFile writes to a temporary file and replaces salida only on commit, so a failed write
    // leaves any earlier filled file in place.
    QSaveFile f(salida);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        // When the folder itself is missing the error is RutaNoEncontrada instead of the error
        // from the open.
        if (!QFileInfo(QFileInfo(salida).absolutePath()).isDir())
            throw conRuta(NumError::RutaNoEncontrada, salida);
        throw ErrorQVR::desdeArchivo(f.error(), salida);
    }
    const auto n = qint64(resultado->getSize());
    errno = 0;
    if (f.write(reinterpret_cast<const char*>(resultado->getBuffer()), n) != n || !f.commit())
        throw ErrorQVR::desdeArchivo(f.error(), salida);
}

QString LectorPdf::rellenar(const QString& rutaFdf) {
    const FdfDocumento fdf = FdfDocumento::leer(rutaFdf);
    QString formulario = fdf.archivo();
    // An FDF without a target file raises LlamadaNoValida instead of guessing a form.
    if (formulario.isEmpty())
        throw ErrorQVR(NumError::LlamadaNoValida,
                       QStringLiteral("El documento FDF no indica su formulario PDF (") + rutaFdf +
                           ')');
    // A relative target is resolved against the FDF's folder, not the current directory.
    if (QFileInfo(formulario).isRelative())
        formulario = QFileInfo(rutaFdf).absoluteDir().filePath(formulario);
    const QString salida = rutaRellena(rutaFdf);
    fusionar(fdf, formulario, salida);
    return salida;
}

QString LectorPdf::abrir(const QString& documento) const {
    if (!QFileInfo::exists(documento))
        throw conRuta(NumError::ArchivoNoEncontrado, documento);
    // For an FDF the opened file is the filled copy; any other document is opened as it is.
    const QString pdf = esFdf(documento) ? rellenar(documento) : documento;
    // A blank configured program means the program associated with the PDF is used.
    const QString programa =
        programa_.trimmed().isEmpty() ? Asociacion::programaPara(pdf) : programa_;
    if (programa.trimmed().isEmpty())
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       QStringLiteral("No hay ningún programa asociado a los archivos PDF (") +
                           pdf + ')');
    // The program gets the absolute path; a failure to start it is reported as ArchivoNoEncontrado
    // with the program's path.
    if (!Asociacion::iniciar(programa, {QFileInfo(pdf).absoluteFilePath()}))
        throw conRuta(NumError::ArchivoNoEncontrado, programa);
    return pdf;
}
