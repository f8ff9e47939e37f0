#pragma once

#include "common/exportakora.h"

#include <QString>
#include <QtGlobal>

// Defaults that every edit field of one kind shares, kept in KORAocxConfig.ini in the
// configuration folder (one section per kind). A control reads its section when it is built and
// again at every load of its properties; nothing locks the file, the last writer wins.
struct KORA_OCX_EXPORT ValoresConfiguracion {
    int alineacion = 0;     // "Alineación"
    int sentidoEdicion = 0; // "Sentido de edición"
    int efectoBorde = 1;    // "Efecto borde"
    int estiloBorde = 1;    // "Estilo borde"
    int careta = 0;         // "Tipo de careta"
    int caretaAncho = 1;    // "Ancho de la careta"
    bool habilitarEnter = true;
    bool habilitarTab = true;
    bool habilitarCursorArriba = true;
    bool habilitarCursorAbajo = true;
    quint32 colorFondo = 0x8000000Fu;              // "Color fondo" (button face)
    quint32 colorFondoTexto = 0x80000005u;         // "Color fondo texto" (window)
    quint32 colorFondoTextoDisabled = 0x8000000Fu; // "Color fondo texto disabled"
    quint32 colorTexto = 0x80000012u;              // "Color texto" (button text)
    quint32 colorTextoDisabled = 0x80000011u;      // "Color texto disabled" (grey text)

    bool operator==(const ValoresConfiguracion&) const = default;
};

namespace KORA_OCX_EXPORT ConfiguracionKora {

// The sections of the four edit fields.
inline const QString SeccionTexto = QStringLiteral("TEXT KORA");
inline const QString SeccionNumero = QStringLiteral("NUM KORA");
inline const QString SeccionFecha = QStringLiteral("DATE KORA");
inline const QString SeccionHora = QStringLiteral("TIME KORA");

// The keys, in the order they are read.
inline const QString ClaveAlineacion = QStringLiteral("Alineación");
inline const QString ClaveSentido = QStringLiteral("Sentido de edición");
inline const QString ClaveEfectoBorde = QStringLiteral("Efecto borde");
inline const QString ClaveEstiloBorde = QStringLiteral("Estilo borde");
inline const QString ClaveCareta = QStringLiteral("Tipo de careta");
inline const QString ClaveCaretaAncho = QStringLiteral("Ancho de la careta");
inline const QString ClaveEnter = QStringLiteral("Habilitar ENTER");
inline const QString ClaveTab = QStringLiteral("Habilitar TAB");
inline const QString ClaveArriba = QStringLiteral("Habilitar FLECHA ARRIBA");
inline const QString ClaveAbajo = QStringLiteral("Habilitar FLECHA ABAJO");
inline const QString ClaveColorFondo = QStringLiteral("Color fondo");
inline const QString ClaveColorFondoTexto = QStringLiteral("Color fondo texto");
inline const QString ClaveColorFondoTextoDisabled = QStringLiteral("Color fondo texto disabled");
inline const QString ClaveColorTexto = QStringLiteral("Color texto");
inline const QString ClaveColorTextoDisabled = QStringLiteral("Color texto disabled");

// <configuration folder>/KORAocxConfig.ini
QString archivo();

// Reads every key of the section; a missing file or key gives the value of `integrados`.
// Without `conSentido` (the text field) "Sentido de edición" is not read.
ValoresConfiguracion leer(const QString& seccion, const ValoresConfiguracion& integrados,
                          bool conSentido = true);
// Writes every key of the section (without "Sentido de edición" when !conSentido). A failed write
// is not reported to the user; the result says whether it worked.
bool escribir(const QString& seccion, const ValoresConfiguracion& v, bool conSentido = true);

// Single keys, for the containers' own sections. Colours are written as the unsigned decimal
// value and read back through the 32-bit integer reader.
int leerEntero(const QString& seccion, const QString& clave, int porDefecto);
quint32 leerColor(const QString& seccion, const QString& clave, quint32 porDefecto);
bool escribirEntero(const QString& seccion, const QString& clave, qint64 valor);

} // namespace ConfiguracionKora
