/*
 * Makes the program's Qt texts Spanish. It sets Spain's Spanish as the default locale, installs
 * Qt's own qtbase Spanish catalogue when it loads, and then installs a small in-code translator
 * for a few file-icon texts.
 */
#include "principal/traduccionqt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The texts of Qt 6 that its Spanish catalogue does not carry yet.
class ComplementoQt : public QTranslator {
public:
    using QTranslator::QTranslator;
    // This translator loads no file, so it reports itself non-empty in order to be consulted like
    // a loaded catalogue.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        static const QHash<QByteArray, QString> proveedor{
            {"Folder", QStringLiteral("Carpeta")}, {"Drive", QStringLiteral("Unidad")},
            {"File", QStringLiteral("Archivo")},   {"%1 File", QStringLiteral("Archivo %1")},
            {"Alias", QStringLiteral("Alias")},    {"Shortcut", QStringLiteral("Acceso directo")}};
        // Only the two file-icon-provider contexts are answered. Any other context, or a text
        // missing from the table, gives a null string, so the lookup passes on to the next
        // translator.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") == 0 ||
            qstrcmp(contexto, "QFileIconProvider") == 0)
            return proveedor.value(QByteArray(texto));
        return {};
    }
};

} // namespace

void InstalarTraduccionesQt(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* qt = new QTranslator(&app);
    // When the catalogue is not found, nothing is installed for it, but the complement below is
    // still installed.
    if (qt->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Installed last, asked first: it answers only what the catalogue lacks.
    QCoreApplication::installTranslator(new ComplementoQt(&app));
}
