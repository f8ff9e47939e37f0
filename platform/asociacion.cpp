/*
 * Finds the program the desktop links to a file's type, and starts programs detached. programaPara
 * maps the file name's extension to a MIME type, asks xdg-mime for the default desktop entry, and
 * locates that .desktop file. It then reads the Exec key through PerfilIni and resolves the first
 * word on the PATH; any failed step returns an empty string.
 */
#include "asociacion.h"

#include "perfilini.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString aplicacionPorDefecto(const QString& mime) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
    // xdg-mime gets five seconds; a hung process is killed and waited on briefly.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString archivoEscritorio(const QString& id) {
    const QString encontrado = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (!encontrado.isEmpty())
        return encontrado;
    // "vendor-app.desktop" may live as vendor/app.desktop.
    QString sub = id;
    // Every dash becomes a slash, so "a-b-c.desktop" is looked up as "a/b/c.desktop".
    sub.replace(QLatin1Char('-'), QLatin1Char('/'));
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, sub);
}

// The program of an "Exec=" line: its first word, without quotes.
QString programaDeExec(const QString& exec) {
    QString t = exec.trimmed();
    if (t.startsWith(QLatin1Char('"'))) {
        const int fin = t.indexOf(QLatin1Char('"'), 1);
        return fin > 0 ? t.mid(1, fin - 1) : t.mid(1);
    }
    // Arguments and field codes after the first space are dropped.
    return t.section(QLatin1Char(' '), 0, 0);
}

} // namespace

QString Asociacion::programaPara(const QString& archivo) {
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(QFileInfo(archivo).fileName(),
                                                           QMimeDatabase::MatchExtension);
    // Only the extension is matched, so the file need not exist; the generic default type returns
    // empty.
    if (!tipo.isValid() || tipo.isDefault())
        return {};
    // When several ids come back separated by ';', the first is used.
    const QString id = aplicacionPorDefecto(tipo.name()).section(QLatin1Char(';'), 0, 0);
    if (id.isEmpty())
        return {};
    const QString escritorio = archivoEscritorio(id);
    if (escritorio.isEmpty())
        return {};
    QString programa = programaDeExec(
        PerfilIni::leer(escritorio, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
    if (programa.isEmpty())
        return {};
    if (!QFileInfo(programa).isAbsolute())
        programa = QStandardPaths::findExecutable(programa);
    return programa;
}

bool Asociacion::iniciar(const QString& programa, const QStringList& argumentos) {
    if (programa.trimmed().isEmpty())
        return false;
    // The program runs independently of this process, and the result tells only whether it
    // started.
    return QProcess::startDetached(programa, argumentos);
}
