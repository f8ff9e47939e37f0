#pragma once

// Helpers of the document tests: the real PDF tools (run with argument lists, never a shell),
// files, JPEG fixtures and a stand-in viewer that records how it was started.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace herramientas {

struct Salida {
    int codigo = -1;
    QString texto; // standard output and error
};
Salida ejecutar(const QString& programa, const QStringList& argumentos);

Salida qpdfCheck(const QString& pdf);
QString pdftotext(const QString& pdf, const QStringList& opciones = {});
// The page contents as qpdf writes them in QDF form (uncompressed, one object after another).
QString contenidoQdf(const QString& pdf);
// The form fields as qpdf reports them (qpdf --json, key "acroform").
QJsonArray camposFormulario(const QString& pdf);
// The field of that full name in camposFormulario(); an empty object when missing.
QJsonObject campo(const QJsonArray& campos, const QString& nombre);

QByteArray leer(const QString& ruta);
void escribir(const QString& ruta, const QByteArray& datos);

// A JPEG file of the given pixel size.
void jpeg(const QString& ruta, int ancho, int alto);

// The generated templates of the build ($KORA_BIN/PdfOriginales).
QString plantilla(const QString& nombre);

// A script that appends each of its arguments as one line to <script>.args.
QString visorGrabador(const QString& carpeta);
// The lines the script recorded, waiting up to a few seconds for the detached start.
QStringList argumentosGrabados(const QString& script);

} // namespace herramientas

namespace herramientas {
// One text block of a page as qpdf writes it in QDF form: the font's base name and size, the
// position of its Td in points (origin bottom left) and its text (WinAnsi decoded).
struct Bloque {
    QString fuente;
    double tamano = 0, x = 0, y = 0;
    QString texto;
};
QList<Bloque> bloquesDeTexto(const QString& pdf);
// The image placements (cm operands: width, height, x, y in points, origin bottom left).
QList<QList<double>> imagenes(const QString& pdf);
} // namespace herramientas
