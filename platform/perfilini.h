#pragma once

#include "exportaplataforma.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Profile (INI) files as the old program knew them: sections and keys compare without case,
// blanks around keys and values are dropped, a value between double quotes loses them, and a
// missing file, section or key reads as the default. Files are read as UTF-8, or as
// Windows-1252 when they are not valid UTF-8; they are written in UTF-8, atomically.
namespace PLATAFORMA_EXPORT PerfilIni {

// The settings reader's buffer holds 126 characters: a longer value comes back cut.
constexpr int LargoMaximo = 126;

QString leer(const QString& archivo, const QString& seccion, const QString& clave,
             const QString& porDefecto = {});
// Leading digits (with sign) as a number; porDefecto only when the key is missing.
int leerEntero(const QString& archivo, const QString& seccion, const QString& clave,
               int porDefecto);
QStringList secciones(const QString& archivo);
// The lines the reader skipped ("number: text"): neither a section, a key, a comment nor blank
// (a "[" without "]", a key with a NUL in it ...), so that the user can be told.
QStringList lineasNoLeidas(const QString& archivo);
QStringList claves(const QString& archivo, const QString& seccion);

// Writes (or adds) the key; creates the file and the section when missing. Returns false when the
// file could not be written, leaving the old file as it was; a file that is there but cannot be
// read is never written (its other keys would be lost).
bool escribir(const QString& archivo, const QString& seccion, const QString& clave,
              const QString& valor);
// Writes several keys of one section in one replacement of the file: afterwards it holds all of
// them or, when it could not be written (or the program stopped half way), none.
bool escribirVarias(const QString& archivo, const QString& seccion,
                    const QList<QPair<QString, QString>>& valores);
bool borrarClave(const QString& archivo, const QString& seccion, const QString& clave);
bool borrarSeccion(const QString& archivo, const QString& seccion);

} // namespace PerfilIni
