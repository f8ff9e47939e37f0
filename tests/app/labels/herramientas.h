#pragma once

#include "conexion.h"
#include "labels/modelo/clsobjetiqueta.h"
#include "labels/modelo/formatoetiqueta.h"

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

// An object of a format; texts get Arial of that size.
PosicionObjeto ObjetoDePrueba(int tipo, const QString& nombre, double x, double y, double ancho,
                              double alto, double puntos = 12);

// A canvas control without a window: what the designer's wrappers and model set, kept.
struct ControlFalso : ControlLienzo {
    QRectF r;
    QLineF l;
    QString t;
    QFont f;
    bool oculto = false;
    QRectF rectangulo() const override { return r; }
    void ponerRectangulo(const QRectF& v) override { r = v; }
    QLineF linea() const override { return l; }
    void ponerLinea(const QLineF& v) override { l = v; }
    QString texto() const override { return t; }
    QFont fuente() const override { return f; }
    void ocultar() override { oculto = true; }
    void mostrar() override { oculto = false; }
    void ponerTexto(const QString& v) override { t = v; }
    void ponerFuente(const QFont& v) override { f = v; }
};
