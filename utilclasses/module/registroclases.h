#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

// The library's table of public classes, filled by one KCC_REGISTRAR_CLASE line beside each
// class. A class is creatable by its ProgID when its QMetaObject has an invokable constructor.
namespace RegistroClases {

struct Clase {
    QString progId;          // "KoraCClasesDLL.cFormulas"
    const QMetaObject* meta; // the factory: meta->newInstance()
    QString clsid;           // "{...}", stable per class
};

bool registrar(const QString& progId, const QMetaObject* meta, const QString& clsid);
const QList<Clase>& clases();
const Clase* buscar(const QString& progId);

} // namespace RegistroClases

#define KCC_REGISTRAR_CLASE(progId, Clase, clsid)                                                  \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registrada_##Clase = RegistroClases::registrar(                    \
        QStringLiteral(progId), &Clase::staticMetaObject, QStringLiteral(clsid));                  \
    }
