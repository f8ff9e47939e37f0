#pragma once

#include "exportaplataforma.h"

#include "lectortablas.h"

#include <functional>

// The old program's Access (Jet 3 and Jet 4) database. libmdb cannot be trusted with a damaged or
// crafted file (it can loop for ever or take gigabytes), so every read runs LectorJetDirecto in a
// child process of its own: limited in memory and processor time, killed when it does not answer
// within the wait, and its answer checked before use. Whatever happens to the child, the caller
// gets an ErrorQVR and this process goes on as before. The file is only read.
class PLATAFORMA_EXPORT LectorJet : public LectorTablas {
public:
    // How long one read may take before the child is killed.
    static constexpr int EsperaMaximaMs = 60000;
    // Address space the child may take beyond what it had when it started.
    static constexpr qint64 MemoriaMaxima = qint64(1) << 30;
    // The largest answer accepted from the child.
    static constexpr qint64 RespuestaMaxima = qint64(512) << 20;

    struct Opciones {
        int esperaMs = EsperaMaximaMs;
        // Run in the child before it reads (tests use it to make the child die).
        std::function<void()> enElHijo;
        // Called in this process about ten times a second while the child reads (a window shows
        // its progress and keeps painting there); false cancels the read: the child is killed
        // and ErrorQVR Cancelado raised.
        std::function<bool()> seguir;
    };

    // ErrorQVR 53 when the file is missing, 3051 when it cannot be read, 3343 when it is not a
    // Jet database or libmdb does not finish reading its catalogue.
    explicit LectorJet(const QString& archivo);
    LectorJet(const QString& archivo, Opciones opciones);

    QStringList tablas() override;
    TablaLeida leer(const QString& tabla) override;

private:
    QString archivo_;
    Opciones opciones_;
    QStringList tablas_;
};
