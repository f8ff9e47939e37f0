/*
 * Builds the About text and title from a control's name and the library's version, and shows them
 * as an information message with a single accept button.
 */
#include "acercadekora.h"

#include "koraocx.h"
#include "mensajes.h"

QString AcercaDeKora::texto(const QString& nombreControl) {
    return QStringLiteral("%1\nKORA_OCX - Controles ActiveX\nVersión %2")
        .arg(nombreControl, QString::fromLatin1(KoraOcx::version()));
}

QString AcercaDeKora::titulo(const QString& nombreControl) {
    return QStringLiteral("Acerca de %1").arg(nombreControl);
}

void AcercaDeKora::mostrar(const QString& nombreControl) {
    Mensajes::actual().mostrar(texto(nombreControl), titulo(nombreControl),
                               Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
}
