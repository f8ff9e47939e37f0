#pragma once

#include "exportaplataforma.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of one table as a reader gives them: texts as QString, whole numbers as qint64,
// other numbers as double, decimals and GUIDs as their exact text, dates as QDateTime, a null
// value as an invalid QVariant.
struct TablaLeida {
    QStringList columnas;
    QList<QVariantList> filas;
    QStringList sinLeer; // columns of a kind the reader cannot read (their values come null)
};

// Reads whole tables of a database that is not the program's own (the old program's file).
class PLATAFORMA_EXPORT LectorTablas {
public:
    virtual ~LectorTablas() = default;
    // The user tables, in the file's order.
    virtual QStringList tablas() = 0;
    // Every row of a table; ErrorQVR when it is missing or cannot be read.
    virtual TablaLeida leer(const QString& tabla) = 0;
};
