#pragma once

// For tests of the whole program (links envioqvr_app).

#include "principal/composicion.h"
#include "shell/estado.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Makes a folder the program folder for the object's lifetime: the shipped schema is copied into
// it, $ENVIOQVR_RUTA and $TEMP point at it and the main window's forms are registered. Going, it
// closes the database and unsets both variables. Declare it after the folder it is given.
class CarpetaPrograma {
public:
    explicit CarpetaPrograma(const QString& carpeta) {
        ComponerPrograma();
        EXPECT_TRUE(QFile::copy(qEnvironmentVariable("KORA_DATA") + QStringLiteral("/esquema.sql"),
                                carpeta + QStringLiteral("/esquema.sql")));
        qputenv("ENVIOQVR_RUTA", carpeta.toUtf8());
        qputenv("TEMP", carpeta.toUtf8());
    }
    ~CarpetaPrograma() {
        Global().cerrarBaseDatos();
        qunsetenv("ENVIOQVR_RUTA");
        qunsetenv("TEMP");
    }
    CarpetaPrograma(const CarpetaPrograma&) = delete;
    CarpetaPrograma& operator=(const CarpetaPrograma&) = delete;
};
