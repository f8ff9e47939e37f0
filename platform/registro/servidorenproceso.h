#pragma once

#include "exportaplataforma.h"
#include "registroalmacen.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>

// What the in-process server entry points of both libraries share: the class lookup of
// DllGetClassObject, the keys registration writes and removes below HKEY_CLASSES_ROOT of the
// registry store, and the file of the library that serves.
namespace PLATAFORMA_EXPORT ServidorEnProceso {

constexpr int S_OK_ = 0;
constexpr int ClaseNoDisponible = static_cast<int>(0x80040111u);

// DllGetClassObject: *fabrica is the class `buscar` finds for the ProgID and the result S_OK_;
// ClaseNoDisponible with *fabrica = nullptr for an unknown ProgID or a null argument.
int obtenerClase(const char* progId, const QMetaObject** fabrica,
                 const std::function<const QMetaObject*(const QString& progId)>& buscar);

// Creates the key below HKEY_CLASSES_ROOT (with its parents) and sets one text value ("" is the
// default value), written as Windows-1252 with its NUL.
bool escribirTexto(const QString& clave, const QString& nombre, const QString& valor);
// Deletes a key of HKEY_CLASSES_ROOT with everything below it; a missing key is no failure.
bool borrarArbol(const QString& clave);
// Deletes a key of HKEY_CLASSES_ROOT only when it has no subkeys left; a missing key is no
// failure.
bool borrarSiVacia(const QString& clave);

// The file of the shared object that holds `direccion` ("" when unknown). A library passes a
// function of its own, not one of its exports, which another library of the process may define.
QString archivoQueContiene(const void* direccion);

} // namespace ServidorEnProceso
