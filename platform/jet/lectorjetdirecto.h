#pragma once

#include "lectortablas.h"

#include <QByteArray>

// The old program's Access (Jet 3 and Jet 4) database, read with libmdb in this process. The file
// is read whole into memory and libmdb works on that copy: the file itself is never opened for
// writing. Texts come back as Unicode (Jet 3 files are read as Windows-1252); numbers and dates
// are taken from their stored bytes, never from text formatted for a locale.
// A damaged file can make libmdb loop for ever or take gigabytes: the program does not use this
// class directly but LectorJet, which runs it in a child process with limits.
class LectorJetDirecto : public LectorTablas {
public:
    // ErrorQVR 53 when the file is missing, 3051 when it cannot be read, 3343 when it is not a
    // Jet database.
    explicit LectorJetDirecto(const QString& archivo);
    ~LectorJetDirecto() override;
    LectorJetDirecto(const LectorJetDirecto&) = delete;
    LectorJetDirecto& operator=(const LectorJetDirecto&) = delete;

    QStringList tablas() override;
    TablaLeida leer(const QString& tabla) override;

private:
    QString archivo_;
    QByteArray datos_;
    void* mdb_ = nullptr; // MdbHandle*
};
