#pragma once

#include "hojascalculo/tablahoja.h"

#include <QString>
#include <memory>

// Asks for a spreadsheet or CSV file (the file dialog opened at carpeta, proposing propuesto), then
// for its sheet from a list when it has several, and reads it. Returns nothing when the user
// cancels, or when the file cannot be read (then the reason is told in a message titled titulo).
// The print run ("Datos de un fichero…") and the designer ("Fichero") ask the same way.
std::shared_ptr<const TablaHoja> ElegirHoja(const QString& tituloDialogo, const QString& titulo,
                                            const QString& pregunta, const QString& carpeta = {},
                                            const QString& propuesto = {});
