/*
 * Builds the "About" dialog. TextoAcercaDe assembles one HTML page from three parts: the program
 * version, a fixed table of libraries with their use and licence, and the guide folder that
 * Guia::Carpeta finds. The constructor shows that page in a read-only browser with a single close
 * button. The text is rebuilt on every call, so the Qt and libzint versions are the ones loaded at
 * run time, and the guide line reflects the folder found at that moment.
 */
#include "ayuda/acercade.h"

#include "ayuda/guia.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <zint.h>

namespace {
QString versionZint() {
    // 21201 -> 2.12.1
    const int v = ZBarcode_Version();
    // Splits the integer libzint reports into three decimal fields: the ten-thousands give the
    // major number, the hundreds pair the minor, and the last two digits the patch.
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}
} // namespace

QString AcercaDe::TextoAcercaDe() {
    struct Biblioteca {
        QString nombre, uso, licencia;
    };
    const QList<Biblioteca> bibliotecas = {
        {QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
         QString::fromUtf8("ventanas, impresión y base de datos"), QStringLiteral("LGPL 3")},
        {QStringLiteral("SQLite"), QString::fromUtf8("la base de datos de un puesto"),
         QString::fromUtf8("dominio público")},
        {QStringLiteral("libzint %1").arg(versionZint()),
         QString::fromUtf8("códigos de barras y códigos 2D"),
         QString::fromUtf8("BSD de 3 cláusulas")},
        {QStringLiteral("qpdf (libqpdf)"), QString::fromUtf8("rellenar los formularios PDF"),
         QStringLiteral("Apache 2.0")},
        {QStringLiteral("libmdb (mdbtools)"),
         QString::fromUtf8("leer el archivo del programa antiguo"),
         QString::fromUtf8("LGPL 2 o posterior")},
        {QStringLiteral("QuaZip"), QString::fromUtf8("leer hojas de cálculo ODS y XLSX"),
         QString::fromUtf8("LGPL 2.1 con excepción de enlace estático")},
        {QStringLiteral("FreeXL"), QString::fromUtf8("leer hojas de cálculo XLS"),
         QStringLiteral("MPL 1.1 / GPL 2 / LGPL 2.1")},
    };
    QString t = QString::fromUtf8("<h2>EnvioQVR %1</h2>"
                                  "<p>Documentos de envío de aves y mascotas y diseño e impresión "
                                  "de etiquetas.</p>"
                                  "<p>Usa estas bibliotecas de software libre:</p>"
                                  "<table cellpadding='3'><tr><th align='left'>Biblioteca</th>"
                                  "<th align='left'>Para qué</th><th align='left'>Licencia</th>"
                                  "</tr>")
                    .arg(QStringLiteral(ENVIOQVR_VERSION));
    // Every cell is HTML-escaped, so a name or licence holding "<" or "&" shows as text rather
    // than being read as markup.
    for (const Biblioteca& b : bibliotecas)
        t += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                 .arg(b.nombre.toHtmlEscaped(), b.uso.toHtmlEscaped(), b.licencia.toHtmlEscaped());
    t += QStringLiteral("</table>");
    t += QString::fromUtf8("<p>Los textos de las licencias están en /usr/share/common-licenses y "
                           "en /usr/share/doc/&lt;paquete&gt;/copyright.</p>");
    const QString guia = Guia::Carpeta();
    // An empty folder means Guia::Carpeta found no place holding the index page, so the line says
    // the guide is not installed instead of showing a blank path.
    t += QString::fromUtf8("<p>Guía de uso (F1): %1</p>")
             .arg(guia.isEmpty() ? QString::fromUtf8("no instalada") : guia.toHtmlEscaped());
    return t;
}

AcercaDe::AcercaDe(QWidget* padre) : QDialog(padre) {
    // "AcercaDe" is the object name Guia's table maps to its own page, so F1 pressed here opens
    // that page.
    setObjectName(QStringLiteral("AcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de EnvioQVR"));
    auto* v = new QVBoxLayout(this);
    Texto = new QTextBrowser(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setAccessibleName(windowTitle());
    Texto->setHtml(TextoAcercaDe());
    v->addWidget(Texto);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    // Only rejected needs connecting: the box holds just a Close button, whose role is reject, and
    // Escape also ends the dialog through reject.
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(botones);
    resize(560, 460);
}
