#pragma once

#include "conexion.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh database with the program's schema in a temporary folder.
struct BaseDePrueba {
    QTemporaryDir dir;
    Conexion conexion;
    BaseDePrueba();
};

// Runs a program and returns its standard output ("" and ok false when it cannot run).
QString Ejecutar(const QString& programa, const QStringList& argumentos, bool* ok = nullptr,
                 QByteArray* errores = nullptr);

// Counts the pixels of an image darker than the threshold inside a rectangle (pixels).
int Oscuros(const QImage& img, const QRect& zona, int umbral = 128);
