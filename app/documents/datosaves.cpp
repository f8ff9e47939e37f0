/*
 * Builds the birds form on FormularioFicha, bound to the AVES table by Nombre. A name typed and
 * left toward Graba, or a name picked from the search list, loads that bird through Leer_Ave.
 * Graba and Borra hand the save and the delete to the base form.
 */
#include "documents/datosaves.h"

#include "conexion.h"
#include "documents/modeloficha.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "lista.h"
#include "mensajes.h"
#include "shell/buscar.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QTimer>

Datos_Aves::Datos_Aves(QWidget* padre)
    : FormularioFicha(QStringLiteral("Datos_Aves"), QStringLiteral("Datos Aves"), padre) {
    anadirCampo(0, QStringLiteral("Nombre Ave"), 50);
    Graba = anadirBoton(QStringLiteral("Graba"), QStringLiteral("&Graba Datos Aves"));
    Borra = anadirBoton(QStringLiteral("Borra"), QStringLiteral("&Borra Datos Aves"));
    connect(Graba, &BotonKora::Click, this, &Datos_Aves::Graba_Click);
    connect(Borra, &BotonKora::Click, this, &Datos_Aves::Borra_Click);
    // The name box gets a search button, which opens BuscarAve.
    ConBotonBusqueda(Alf[CampoNombre], true);
    connect(Alf[CampoNombre], &TextKora::ButtonClick, this, &Datos_Aves::BuscarAve);
    abrirFicha(QStringLiteral("AVES"), {QStringLiteral("Nombre")});
}

Datos_Aves::~Datos_Aves() = default;

void Datos_Aves::campoEntra(TextKora* campo) {
    FormularioKora::campoEntra(campo);
    // Only the name box clears on entry; other boxes keep the base behaviour.
    if (campo == Alf[CampoNombre])
        vaciarAlEntrar();
}

void Datos_Aves::focoCambia(QWidget* desde, QWidget* hacia) {
    // A bird is read only when the focus moves from the name box straight to Graba; any other move
    // loads nothing.
    if (desde != Alf[CampoNombre] || hacia != Graba)
        return;
    if (!nombreVacioVuelve())
        Leer_Ave();
}

void Datos_Aves::Leer_Ave() {
    // Nothing is read while ficha_ is unset.
    if (!ficha_)
        return;
    if (situar(QStringLiteral("Leer_Ave")))
        copiarFicha();
}

void Datos_Aves::Graba_Click() {
    // The save goes to the bird whose name is in the box (see FormularioFicha::grabarFicha).
    grabarFicha();
}

void Datos_Aves::Borra_Click() {
    borrarFicha();
    Alf[CampoNombre]->setFocus();
}

void Datos_Aves::BuscarAve() {
    if (fichaVacia(QStringLiteral("No existe ninguna Ave"), QStringLiteral("BuscarAve")))
        return;
    const QString nombre = Buscar::mostrar(this, QStringLiteral("AVES"));
    // An empty result means nothing was picked, and restaurarTrasBusqueda is called instead.
    // Either way the focus returns to the name box.
    if (!nombre.isEmpty()) {
        Alf[CampoNombre]->setText(nombre);
        Leer_Ave();
    } else {
        restaurarTrasBusqueda();
    }
    Alf[CampoNombre]->setFocus();
}
