#pragma once

// For tests of the whole program (links envioqvr_app).

#include "conexion.h"
#include "esquemaprueba.h"
#include "shell/estado.h"

#include <QDir>
#include <QString>
#include <memory>

// Makes `carpeta` the program folder and opens the program's database there with the shipped
// schema; Global().cerrarBaseDatos() closes it.
inline void AbrirBasePrograma(const QString& carpeta) {
    Global().RutaPrograma = carpeta;
    Global().Conexion = std::make_unique<Conexion>();
    Global().Conexion->abrir(QDir(carpeta).filePath(QStringLiteral("ENVIOQVR.sqlite")),
                             EsquemaPrograma());
}
