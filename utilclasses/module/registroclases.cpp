/*
 * Holds the library's table of public classes, filled at start-up by the registration macro, and
 * finds a class by its ProgID, ignoring case.
 */
#include "registroclases.h"

namespace {
// The table is built on first use, so registrations made from other files' static initializers
// never reach it before it exists.
QList<RegistroClases::Clase>& tabla() {
    static QList<RegistroClases::Clase> t;
    return t;
}
} // namespace

bool RegistroClases::registrar(const QString& progId, const QMetaObject* meta,
                               const QString& clsid) {
    tabla().append({progId, meta, clsid});
    return true;
}

const QList<RegistroClases::Clase>& RegistroClases::clases() {
    return tabla();
}

const RegistroClases::Clase* RegistroClases::buscar(const QString& progId) {
    for (const auto& c : tabla())
        if (c.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
