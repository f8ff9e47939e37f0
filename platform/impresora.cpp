/*
 * Lists the system's printers through Qt and finds where one CUPS queue sends its jobs by asking
 * libcups for that single named destination, which is freed before returning.
 */
#include "impresora.h"

#include <QPrinterInfo>
#include <cups/cups.h>

QStringList Impresora::nombres() {
    return QPrinterInfo::availablePrinterNames();
}

QString Impresora::porDefecto() {
    return QPrinterInfo::defaultPrinterName();
}

QString Impresora::dispositivo(const QString& nombre) {
    if (nombre.isEmpty())
        return {};
    const QByteArray n = nombre.toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.constData(), nullptr);
    if (!destino)
        return {};
    QString r =
        QString::fromUtf8(cupsGetOption("device-uri", destino->num_options, destino->options));
    // A queue without a device URI falls back to its printer location; when neither option is set
    // the result is empty.
    if (r.isEmpty())
        r = QString::fromUtf8(
            cupsGetOption("printer-location", destino->num_options, destino->options));
    cupsFreeDests(1, destino);
    return r;
}
