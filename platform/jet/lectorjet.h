#pragma once

#include "exportaplataforma.h"

#include "lectortablas.h"

#include <QByteArray>

// The old program's Access (Jet 3 and Jet 4) database, read with libmdb. The file is read whole
// into memory and libmdb works on that copy: the file itself is never opened for writing. Texts
// come back as Unicode (Jet 3 files are read as Windows-1252); numbers and dates are taken from
// their stored bytes, never from text formatted for a locale.
class PLATAFORMA_EXPORT LectorJet : public LectorTablas {
public:
    // ErrorQVR 53 when the file is missing, 3051 when it cannot be read, 3343 when it is not a
    // Jet database.
    explicit LectorJet(const QString& archivo);
    ~LectorJet() override;
    LectorJet(const LectorJet&) = delete;
    LectorJet& operator=(const LectorJet&) = delete;

    QStringList tablas() override;
    TablaLeida leer(const QString& tabla) override;

private:
    QString archivo_;
    QByteArray datos_;
    void* mdb_ = nullptr; // MdbHandle*
};
