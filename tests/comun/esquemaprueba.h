#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The program's database schema as shipped ($KORA_DATA/esquema.sql), for a test that makes a
// database of its own.
inline QString EsquemaPrograma() {
    QFile f(qEnvironmentVariable("KORA_DATA") + QStringLiteral("/esquema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}
