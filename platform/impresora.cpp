#include "impresora.h"

#include <QPrinterInfo>

QStringList Impresora::nombres() {
    return QPrinterInfo::availablePrinterNames();
}

QString Impresora::porDefecto() {
    return QPrinterInfo::defaultPrinterName();
}
