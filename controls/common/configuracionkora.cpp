/*
 * Reads and writes the edit fields' defaults in KORAocxConfig.ini, one key at a time through
 * PerfilIni. leer and escribir walk the same keys in the same order, and each key maps to one
 * member of ValoresConfiguracion. The single-key helpers call archivo() again on every call, so
 * nothing is kept between reads. A missing key falls back to the default it is given.
 */
#include "configuracionkora.h"

#include "perfilini.h"
#include "rutas.h"

// The file name is fixed; only the folder comes from Rutas.
QString ConfiguracionKora::archivo() {
    return Rutas::unir(Rutas::CarpetaConfiguracion(), QStringLiteral("KORAocxConfig.ini"));
}

int ConfiguracionKora::leerEntero(const QString& seccion, const QString& clave, int porDefecto) {
    return PerfilIni::leerEntero(archivo(), seccion, clave, porDefecto);
}

// Colours go through the signed integer reader. A default such as 0x8000000F is passed as a
// negative int and cast back, so the bit pattern, system bit included, comes back unchanged.
quint32 ConfiguracionKora::leerColor(const QString& seccion, const QString& clave,
                                     quint32 porDefecto) {
    return static_cast<quint32>(
        PerfilIni::leerEntero(archivo(), seccion, clave, static_cast<int>(porDefecto)));
}

// The value is taken as qint64, so an unsigned colour above 0x7FFFFFFF is written as its positive
// decimal: 0x8000000F becomes 2147483663.
bool ConfiguracionKora::escribirEntero(const QString& seccion, const QString& clave, qint64 valor) {
    return PerfilIni::escribir(archivo(), seccion, clave, QString::number(valor));
}

ValoresConfiguracion ConfiguracionKora::leer(const QString& seccion, const ValoresConfiguracion& d,
                                             bool conSentido) {
    ValoresConfiguracion v;
    const auto entero = [&](const QString& clave, int def) {
        return leerEntero(seccion, clave, def);
    };
    v.alineacion = entero(ClaveAlineacion, d.alineacion);
    // Without conSentido the key is not read at all, and the built-in value passes through
    // unchanged.
    v.sentidoEdicion = conSentido ? entero(ClaveSentido, d.sentidoEdicion) : d.sentidoEdicion;
    v.efectoBorde = entero(ClaveEfectoBorde, d.efectoBorde);
    v.estiloBorde = entero(ClaveEstiloBorde, d.estiloBorde);
    v.careta = entero(ClaveCareta, d.careta);
    v.caretaAncho = entero(ClaveCaretaAncho, d.caretaAncho);
    // Booleans are stored as 0 or 1. On reading, any non-zero value counts as true, so 2 or -1 in
    // the file also enable the key.
    v.habilitarEnter = entero(ClaveEnter, d.habilitarEnter ? 1 : 0) != 0;
    v.habilitarTab = entero(ClaveTab, d.habilitarTab ? 1 : 0) != 0;
    v.habilitarCursorArriba = entero(ClaveArriba, d.habilitarCursorArriba ? 1 : 0) != 0;
    v.habilitarCursorAbajo = entero(ClaveAbajo, d.habilitarCursorAbajo ? 1 : 0) != 0;
    v.colorFondo = leerColor(seccion, ClaveColorFondo, d.colorFondo);
    v.colorFondoTexto = leerColor(seccion, ClaveColorFondoTexto, d.colorFondoTexto);
    v.colorFondoTextoDisabled =
        leerColor(seccion, ClaveColorFondoTextoDisabled, d.colorFondoTextoDisabled);
    v.colorTexto = leerColor(seccion, ClaveColorTexto, d.colorTexto);
    v.colorTextoDisabled = leerColor(seccion, ClaveColorTextoDisabled, d.colorTextoDisabled);
    return v;
}

bool ConfiguracionKora::escribir(const QString& seccion, const ValoresConfiguracion& v,
                                 bool conSentido) {
    // A failed key does not stop the rest. Every key is still written, and ok only records that at
    // least one write failed.
    bool ok = true;
    const auto poner = [&](const QString& clave, qint64 valor) {
        // The call stands before `&& ok`, so short-circuiting never skips a write once ok has
        // become false.
        ok = escribirEntero(seccion, clave, valor) && ok;
    };
    poner(ClaveAlineacion, v.alineacion);
    if (conSentido)
        poner(ClaveSentido, v.sentidoEdicion);
    poner(ClaveEfectoBorde, v.efectoBorde);
    poner(ClaveEstiloBorde, v.estiloBorde);
    poner(ClaveCareta, v.careta);
    poner(ClaveCaretaAncho, v.caretaAncho);
    poner(ClaveEnter, v.habilitarEnter ? 1 : 0);
    poner(ClaveTab, v.habilitarTab ? 1 : 0);
    poner(ClaveArriba, v.habilitarCursorArriba ? 1 : 0);
    poner(ClaveAbajo, v.habilitarCursorAbajo ? 1 : 0);
    poner(ClaveColorFondo, v.colorFondo);
    poner(ClaveColorFondoTexto, v.colorFondoTexto);
    poner(ClaveColorFondoTextoDisabled, v.colorFondoTextoDisabled);
    poner(ClaveColorTexto, v.colorTexto);
    poner(ClaveColorTextoDisabled, v.colorTextoDisabled);
    return ok;
}
