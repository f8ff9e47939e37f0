#pragma once

// Reading what a server's registration left below HKEY_CLASSES_ROOT of the registry store.

#include "registro/registroalmacen.h"
#include "texto1252.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A text value of a key ("" names the default value); "<sin clave>" or "<sin valor>" when the key
// or the value is missing.
inline QString leerTexto(const QString& clave, const QString& nombre = {}) {
    namespace RA = RegistroAlmacen;
    RA::Hkey h = 0;
    if (RA::abrir(RA::ClassesRoot, clave, RA::AccesoConsulta, &h) != RA::Exito)
        return QStringLiteral("<sin clave>");
    std::uint32_t tipo = 0;
    QByteArray datos;
    const long r = RA::leerValor(h, nombre, &tipo, &datos);
    RA::cerrar(h);
    if (r != RA::Exito)
        return QStringLiteral("<sin valor>");
    if (datos.endsWith('\0'))
        datos.chop(1);
    return Texto1252::decodificar(datos);
}

inline bool existe(const QString& clave) {
    namespace RA = RegistroAlmacen;
    RA::Hkey h = 0;
    if (RA::abrir(RA::ClassesRoot, clave, RA::AccesoConsulta, &h) != RA::Exito)
        return false;
    RA::cerrar(h);
    return true;
}
