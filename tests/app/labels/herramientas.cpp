/*
 * Shared helpers for the label tests. They open a database file with the program's schema in a
 * temporary folder, run external programs and wait for them, count dark pixels in a rendered
 * image, and build format objects.
 */
#include "herramientas.h"
#include "esquemaprueba.h"

#include <QFile>
#include <QProcess>

BaseDePrueba::BaseDePrueba() {
    // dir is declared before conexion, so the folder exists when the file is opened and is removed
    // only after the connection.
    conexion.abrir(dir.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
}

QString Ejecutar(const QString& programa, const QStringList& argumentos, bool* ok,
                 QByteArray* errores) {
    QProcess p;
    p.start(programa, argumentos);
    // Success needs an end within 60 seconds, a normal exit and code 0. A program that cannot
    // start fails the wait.
    const bool bien =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = bien;
    if (errores)
        *errores = p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int Oscuros(const QImage& img, const QRect& zona, int umbral) {
    int n = 0;
    // Clipping keeps pixel() within the image, so an area fully outside counts 0.
    const QRect z = zona.intersected(img.rect());
    for (int y = z.top(); y <= z.bottom(); ++y)
        for (int x = z.left(); x <= z.right(); ++x)
            if (qGray(img.pixel(x, y)) < umbral)
                ++n;
    return n;
}

PosicionObjeto ObjetoDePrueba(int tipo, const QString& nombre, double x, double y, double ancho,
                              double alto, double puntos) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.nombre = nombre;
    o.x = x;
    o.y = y;
    o.ancho = ancho;
    o.alto = alto;
    // Only text kinds get a font and size. Other kinds keep the defaults, and puntos is ignored
    // for them.
    if (o.esTexto()) {
        o.fuente = "Arial";
        o.tamano = puntos;
    }
    return o;
}
