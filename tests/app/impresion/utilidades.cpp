/*
 * Helpers for the printing tests. They run pdftotext and pdfinfo on a produced PDF and turn the
 * output into page sizes and word boxes in millimetres. They also build a 3 x 8 test format with
 * name, fixed-text and variable objects, add breeders to a connection, and run EnvioQVR on a
 * chosen folder. The PDF readers go through Ejecutar, so a tool that fails or is missing gives an
 * empty result, not an error.
 */
#include "utilidades.h"

#include "conexion.h"
#include "herramientas.h"

#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

// Compares whole words exactly and keeps the order of palabras, so repeated words all come back.
// No match gives an empty list.
QList<PalabraPdf> TextoPdf::buscar(const QString& texto) const {
    QList<PalabraPdf> r;
    for (const PalabraPdf& p : palabras)
        if (p.texto == texto)
            r << p;
    return r;
}

TextoPdf LeerTextoPdf(const QString& pdf) {
    TextoPdf t;
    // The folder and the HTML in it are removed when dir goes out of scope, so the file must be
    // read within this call.
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("bbox.html"));
    bool ok = false;
    Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html}, &ok);
    QFile f(html);
    // A failed run or unreadable output gives an empty TextoPdf, with no pages and no words.
    if (!ok || !f.open(QIODevice::ReadOnly))
        return t;
    const QString s = QString::fromUtf8(f.readAll());
    static const QRegularExpression pagina(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // pdftotext gives points, and one point is 25.4 / 72 mm. For example, a width of 595.28 pt
    // becomes about 210 mm.
    const double mm = 25.4 / 72;
    // Index of the last page tag seen. A word before any page tag would get -1.
    int actual = -1;
    qsizetype pos = 0;
    // Each turn takes whichever comes first, the next page tag or the next word, so every word is
    // tied to the page opened before it.
    while (true) {
        const auto mp = pagina.match(s, pos);
        const auto mw = palabra.match(s, pos);
        if (!mp.hasMatch() && !mw.hasMatch())
            break;
        if (mp.hasMatch() && (!mw.hasMatch() || mp.capturedStart() < mw.capturedStart())) {
            ++actual;
            t.paginas << QSizeF(mp.captured(1).toDouble() * mm, mp.captured(2).toDouble() * mm);
            pos = mp.capturedEnd();
        } else {
            PalabraPdf p;
            p.pagina = actual;
            // The text is taken as it stands in the HTML, so entities such as &amp; are not
            // decoded.
            p.texto = mw.captured(5);
            const double x0 = mw.captured(1).toDouble() * mm, y0 = mw.captured(2).toDouble() * mm;
            // The top-left corner stays, and the max corner becomes width and height. For example,
            // xMin 72 and xMax 144 give x 25.4 mm and width 25.4 mm.
            p.caja = QRectF(x0, y0, mw.captured(3).toDouble() * mm - x0,
                            mw.captured(4).toDouble() * mm - y0);
            t.palabras << p;
            pos = mw.capturedEnd();
        }
    }
    return t;
}

int PaginasPdf(const QString& pdf) {
    const QString v = InfoPdf(pdf, QStringLiteral("Pages:"));
    bool ok = false;
    // Any value that is not a whole number, including the empty one when pdfinfo fails, gives -1.
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

QString InfoPdf(const QString& pdf, const QString& campo) {
    bool ok = false;
    const QString salida = Ejecutar(QStringLiteral("pdfinfo"), {pdf}, &ok);
    // The first line that starts with campo wins. The success flag is not looked at, so a failed
    // run usually ends with an empty result.
    for (const QString& l : salida.split(QLatin1Char('\n')))
        if (l.startsWith(campo))
            return l.mid(campo.size()).trimmed();
    return {};
}

FormatoEtiqueta FormatoDePrueba(const QString& codigo) {
    // Margins, gaps and sheet measures keep the struct's defaults. Only the code, table, paper,
    // grid and label size are set.
    FormatoEtiqueta f;
    f.Codigo = codigo;
    f.Descripcion = QStringLiteral("Prueba 3 x 8");
    f.Nombretabla = Etiquetas::TablaCriadores;
    f.Papel = 9;
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    return f;
}

PosicionObjeto CampoNombre(double x, double y) {
    PosicionObjeto o;
    o.tipo = ObjCampo;
    o.nombre = QStringLiteral("Nombre");
    o.x = x;
    o.y = y;
    o.ancho = 60;
    o.alto = 6;
    o.fuente = QStringLiteral("DejaVu Sans");
    o.tamano = 10;
    return o;
}

PosicionObjeto TextoFijo(const QString& texto, double x, double y) {
    // Starts from the name field, so every kind shares its 60 x 6 mm box and DejaVu Sans 10, and
    // only the kind and name change.
    PosicionObjeto o = CampoNombre(x, y);
    o.tipo = ObjTexto;
    o.nombre = texto;
    return o;
}

PosicionObjeto Variable(const QString& nombre, double x, double y) {
    PosicionObjeto o = CampoNombre(x, y);
    o.tipo = ObjVariable;
    o.nombre = nombre;
    return o;
}

void AnadirCriadores(Conexion& c, const QStringList& nombres) {
    int i = 0;
    // Ncriador counts from 1 in the order given (N-1, N-2, and so on). Repeated names become
    // separate rows.
    for (const QString& n : nombres)
        c.ejecutar(QStringLiteral("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)"),
                   {n, QStringLiteral("N-%1").arg(++i)});
}

PedidoEtiquetas PedidoTextoLibre(const QString& codigo, int lineas) {
    PedidoEtiquetas p;
    p.codigo = codigo;
    p.textoLibre = true;
    QStringList texto;
    for (int i = 0; i < lineas; ++i)
        texto << QStringLiteral("L%1").arg(i);
    // Joined with CR LF: two lines give L0\r\nL1, and zero lines give an empty text.
    p.texto = texto.join("\r\n");
    p.fuente = QFont("DejaVu Sans");
    p.fuente.setPointSizeF(8);
    return p;
}

SalidaPrograma EnvioQVR(const QString& carpeta, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ENVIOQVR_RUTA", carpeta);
    // With no display or platform choice in its environment, a program that needs a window fails
    // here instead of opening one.
    e.remove("QT_QPA_PLATFORM");
    e.remove("DISPLAY");
    p.setProcessEnvironment(e);
    p.start(qEnvironmentVariable("KORA_BIN") + "/EnvioQVR", argumentos);
    SalidaPrograma s;
    // When the program cannot start or does not end within two minutes, codigo stays -1 and
    // errores stays empty.
    if (!p.waitForFinished(120000))
        return s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    s.errores = QString::fromLocal8Bit(p.readAllStandardError());
    return s;
}
