#pragma once

#include "exportaplataforma.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The registry store: a tree of keys with typed values under the six roots, kept as one file per
// root in the "registro" folder of the configuration folder (so $KORA_CONFIG_DIR isolates it).
// Its calls follow the registry functions the old code called: handles, error codes, value types
// and raw value bytes (texts are Windows-1252 with their NUL, numbers 4 bytes little-endian).
//
// Every change is one locked read-modify-write: a lock file keeps two processes apart and the
// file is replaced atomically, so a reader sees the old tree or the new one, never half.
// Key and value names compare without letter case and keep the case they were created with.
// HKEY_CLASSES_ROOT is a view of HKEY_LOCAL_MACHINE\Software\Classes, as on the old platform.
namespace PLATAFORMA_EXPORT RegistroAlmacen {

using Hkey = std::uint32_t;

constexpr Hkey ClassesRoot = 0x80000000u;
constexpr Hkey CurrentUser = 0x80000001u;
constexpr Hkey LocalMachine = 0x80000002u;
constexpr Hkey Users = 0x80000003u;
constexpr Hkey CurrentConfig = 0x80000005u;
constexpr Hkey DynData = 0x80000006u;

// Error codes of the registry functions.
constexpr long Exito = 0;
constexpr long NoEncontrado = 2;
constexpr long AccesoDenegado = 5;
constexpr long MasDatos = 234;
constexpr long NoHayMas = 259;
constexpr long ClaveErronea = 1010; // bad handle, deleted key, unreadable store file

// Value types.
constexpr std::uint32_t RegNone = 0;
constexpr std::uint32_t RegSz = 1;
constexpr std::uint32_t RegBinary = 3;
constexpr std::uint32_t RegDword = 4;

// Access rights asked when opening (the bits that matter here).
constexpr std::uint32_t AccesoConsulta = 1;
constexpr std::uint32_t AccesoEscritura = 2;
constexpr std::uint32_t AccesoCrearSubclave = 4;
constexpr std::uint32_t AccesoEnumerar = 8;
constexpr std::uint32_t AccesoTotal = 983103;

// The long name of a root ("HKEY_CURRENT_USER"), empty for anything else.
QString nombreRaiz(Hkey raiz);
bool esRaiz(Hkey h);

// Opens an existing key below hKey (a root or an open handle); sub may be empty (the same key).
long abrir(Hkey hKey, const QString& sub, std::uint32_t acceso, Hkey* resultado);
// Opens the key, creating it and its missing parents.
long crear(Hkey hKey, const QString& sub, Hkey* resultado);
long cerrar(Hkey h);

long leerValor(Hkey h, const QString& nombre, std::uint32_t* tipo, QByteArray* datos);
long escribirValor(Hkey h, const QString& nombre, std::uint32_t tipo, const QByteArray& datos);
long borrarValor(Hkey h, const QString& nombre);
// Deletes the subkey sub of h; a key that still has subkeys is refused (AccesoDenegado).
long borrarClave(Hkey h, const QString& sub);

struct InfoClave {
    int subclaves = 0;
    int largoMaximoSubclave = 0;
    int valores = 0;
    int largoMaximoNombreValor = 0;
    int largoMaximoDatos = 0;
};
long info(Hkey h, InfoClave* info);
// The index-th subkey or value (from 0) in name order; NoHayMas past the end.
long enumerarClave(Hkey h, int indice, QString* nombre);
long enumerarValor(Hkey h, int indice, QString* nombre, std::uint32_t* tipo, QByteArray* datos);

// The folder holding the store files.
QString carpeta();

} // namespace RegistroAlmacen
