/*
 * Keeps the table of controls and property pages that the registration macros fill, finds entries
 * by ProgID, and writes or removes the registry keys for the type library and each entry through
 * an Escritor. Entries are appended from the static initializers the macros expand to, so the
 * table must exist before any of them runs. Both server functions walk the table in registration
 * order and chain the Escritor calls with &&, so the first failing call ends the walk with its
 * error code.
 */
#include "registrocontroles.h"

#include <QFileInfo>

namespace {
// A function-local static is built on first use, so macros in other translation units can register
// during static initialization, in whatever order those initializers run.
QList<RegistroControles::Entrada>& tabla() {
    static QList<RegistroControles::Entrada> t;
    return t;
}

bool agregar(RegistroControles::Entrada e) {
    // A ProgID names one class; a second line for it would make the lookup ambiguous.
    if (RegistroControles::buscar(e.progId))
        return false;
    tabla().append(std::move(e));
    return true;
}

// The steps of one class, in the order they are written.
bool registrarClase(RegistroControles::Escritor& e, const RegistroControles::Entrada& c,
                    const QString& biblioteca, int mapaBits) {
    const QString clase = QStringLiteral("CLSID\\") + c.clsid;
    const QString servidor = clase + QStringLiteral("\\InprocServer32");
    bool bien = e.escribir(c.progId, {}, c.nombreTipo) &&
                e.escribir(c.progId + QStringLiteral("\\CLSID"), {}, c.clsid) &&
                e.escribir(clase, {}, c.nombreTipo) &&
                e.escribir(clase + QStringLiteral("\\ProgID"), {}, c.progId) &&
                e.escribir(servidor, {}, biblioteca) &&
                e.escribir(servidor, QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
    // Property pages stop after the ProgID, class and in-process server keys; controls go on to
    // the keys that mark them as controls.
    if (!bien || c.tipo == RegistroControles::Tipo::Pagina)
        return bien;
    // estado is written in decimal, so 0x20191 becomes "131473"; ToolboxBitmap32 reads "file, n"
    // with n from mapaBits.
    return e.escribir(clase + QStringLiteral("\\Control"), {}, {}) &&
           e.escribir(clase + QStringLiteral("\\MiscStatus"), {}, QStringLiteral("0")) &&
           e.escribir(clase + QStringLiteral("\\MiscStatus\\1"), {}, QString::number(c.estado)) &&
           e.escribir(clase + QStringLiteral("\\ToolboxBitmap32"), {},
                      QStringLiteral("%1, %2").arg(biblioteca).arg(mapaBits)) &&
           e.escribir(clase + QStringLiteral("\\TypeLib"), {}, RegistroControles::LibId) &&
           e.escribir(clase + QStringLiteral("\\Version"), {}, RegistroControles::VersionLibreria);
}
} // namespace

bool RegistroControles::registrarControl(const char* progId, const QMetaObject* meta,
                                         const char* clsid, const char* nombreTipo,
                                         quint32 estado) {
    return agregar({QString::fromUtf8(progId), meta, QString::fromUtf8(clsid),
                    QString::fromUtf8(nombreTipo), estado, Tipo::Control});
}

bool RegistroControles::registrarPagina(const char* progId, const QMetaObject* meta,
                                        const char* clsid, const char* nombreTipo) {
    return agregar({QString::fromUtf8(progId), meta, QString::fromUtf8(clsid),
                    QString::fromUtf8(nombreTipo), 0, Tipo::Pagina});
}

const QList<RegistroControles::Entrada>& RegistroControles::entradas() {
    return tabla();
}

// The same case-insensitive match agregar uses to refuse a second entry; the result points into
// the table itself.
const RegistroControles::Entrada* RegistroControles::buscar(const QString& progId) {
    for (const auto& c : tabla())
        if (c.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int RegistroControles::registrarServidor(Escritor& e, const QString& biblioteca) {
    const QString version =
        QStringLiteral("TypeLib\\") + LibId + QLatin1Char('\\') + VersionLibreria;
    const QString carpeta = QFileInfo(biblioteca).absolutePath();
    const bool libreria =
        e.escribir(version, {}, DocumentacionLibreria) &&
        e.escribir(version, QStringLiteral("Name"), NombreLibreria) &&
        e.escribir(version + QStringLiteral("\\0\\win32"), {}, biblioteca) &&
        e.escribir(version + QStringLiteral("\\FLAGS"), {}, QStringLiteral("0")) &&
        e.escribir(version + QStringLiteral("\\HELPDIR"), {}, carpeta);
    if (!libreria)
        return ErrorLibreriaTipos;
    // mapaBits counts controls only and rises before each one is written, so a control, a page and
    // a control get 1, 1 and 2; registrarClase ignores the number for pages.
    int mapaBits = 0;
    for (const auto& c : tabla()) {
        if (c.tipo == Tipo::Control)
            ++mapaBits;
        if (!registrarClase(e, c, biblioteca, mapaBits))
            return ErrorRegistroClase;
    }
    return S_OK_;
}

int RegistroControles::desregistrarServidor(Escritor& e) {
    const QString raiz = QStringLiteral("TypeLib\\") + LibId;
    // The TypeLib key of LibId itself goes only when no other version is left below it.
    if (!e.borrarArbol(raiz + QLatin1Char('\\') + VersionLibreria) || !e.borrarSiVacia(raiz))
        return ErrorLibreriaTipos;
    for (const auto& c : tabla())
        if (!e.borrarArbol(c.progId) || !e.borrarArbol(QStringLiteral("CLSID\\") + c.clsid))
            return ErrorRegistroClase;
    return S_OK_;
}
