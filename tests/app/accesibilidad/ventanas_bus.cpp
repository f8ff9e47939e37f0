// The program's main windows shown together, for the screen-reader test over the real
// accessibility bus (bus_atspi.py walks them from outside, as Orca would). Run with a scratch
// program folder in $ENVIOQVR_RUTA; it stays open until the test ends it.
#include "button/checkkora.h"
#include "conexion.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "principal/composicion.h"
#include "principal/menu.h"
#include "shell/estado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
// Any message is answered at once and printed: nobody is there to read a box.
class MensajesAlLog : public Mensajes {
public:
    using Mensajes::mostrar;
    Respuesta mostrar(const QString& texto, const QString& titulo, Icono, Botones, int) override {
        std::fprintf(stderr, "mensaje: %s: %s\n", qPrintable(titulo), qPrintable(texto));
        return Respuesta::Aceptar;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ventanas_bus"));
    MensajesAlLog mensajes;
    Mensajes::instalar(&mensajes);
    ComponerPrograma();
    const QString carpeta = qEnvironmentVariable("ENVIOQVR_RUTA");
    Global().RutaPrograma = carpeta;
    Global().Conexion = std::make_unique<Conexion>();
    QFile esquema(carpeta + QStringLiteral("/esquema.sql"));
    if (!esquema.open(QIODevice::ReadOnly))
        return 2;
    Global().Conexion->abrir(QDir(carpeta).filePath(QStringLiteral("ENVIOQVR.sqlite")),
                             QString::fromUtf8(esquema.readAll()));

    Menu menu;
    menu.show();
    CreaEtiquetasCuadros disenador;
    disenador.AnchoEtiqueta->setValue(70.5);
    disenador.show();
    ImpresionEtiquetas impresion;
    impresion.show();
    PropiedadesEtiqueta propiedades(carpeta);
    propiedades.show();
    // The dialog is where the user is: the keyboard goes to it (there is no window manager).
    propiedades.raise();
    propiedades.activateWindow();
    propiedades.Multilinea->setFocus();
    std::fprintf(stdout, "listo\n");
    std::fflush(stdout);
    return app.exec();
}
