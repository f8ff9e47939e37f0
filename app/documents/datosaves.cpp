#include "documents/datosaves.h"

#include "conexion.h"
#include "documents/buscar.h"
#include "documents/modeloficha.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "lista.h"
#include "mensajes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QTimer>

Datos_Aves::Datos_Aves(QWidget* padre)
    : FormularioKora(QStringLiteral("Datos_Aves"), QStringLiteral("Datos Aves"), padre) {
    anadirCampo(0, QStringLiteral("Nombre Ave"), 50);
    Graba = anadirBoton(QStringLiteral("Graba"), QStringLiteral("Graba Datos Aves"));
    Borra = anadirBoton(QStringLiteral("Borra"), QStringLiteral("Borra Datos Aves"));
    connect(Graba, &BotonKora::Click, this, &Datos_Aves::Graba_Click);
    connect(Borra, &BotonKora::Click, this, &Datos_Aves::Borra_Click);
    ConBotonBusqueda(Alf[0]);
    connect(Alf[0], &TextKora::ButtonClick, this, &Datos_Aves::BuscarAve);
    SinMensaje([this] {
        if (!Global().Conexion || !Global().Conexion->estaAbierta())
            throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
        ficha_ =
            std::make_unique<ModeloFicha>(*Global().Conexion, QStringLiteral("AVES"),
                                          QStringList{QStringLiteral("Nombre")}, windowTitle());
    });
}

Datos_Aves::~Datos_Aves() = default;

void Datos_Aves::campoEntra(TextKora* campo) {
    FormularioKora::campoEntra(campo);
    if (campo == Alf[0])
        campo->setText(QString());
}

void Datos_Aves::focoCambia(QWidget* desde, QWidget* hacia) {
    if (desde != Alf[0] || hacia != Graba)
        return;
    if (Alf[0]->Text().isEmpty()) {
        QTimer::singleShot(0, Alf[0], [c = Alf[0]] { c->setFocus(); });
        return;
    }
    Leer_Ave();
}

bool Datos_Aves::situar() {
    bool hallado = false;
    ficha_->olvidar();
    SinMensaje([&] { hallado = ficha_->buscar(Alf[0]->Text()); });
    Alf[0]->setProperty("Tag", hallado ? QStringLiteral("SI") : QStringLiteral("NO"));
    leido_ = true;
    return hallado;
}

void Datos_Aves::Leer_Ave() {
    if (!ficha_)
        return;
    if (situar())
        Alf[0]->setText(ficha_->valores().value(0).toString().trimmed());
}

void Datos_Aves::Graba_Click() {
    if (!ficha_)
        return;
    // The save goes to the bird whose name is in the box: without a lookup, or with a name changed
    // since the last one, it is looked up first (see the recipients form).
    if (Alf[0]->Text().isEmpty()) {
        Alf[0]->setFocus();
        return;
    }
    if (Alf[0]->property("Tag").toString().isEmpty() || !leido_ ||
        Alf[0]->Text() != ficha_->consultado())
        situar();
    bool guardado = false;
    const bool sinFallo = grabar(QStringLiteral("Graba_Click"), [&] {
        guardado = ficha_->grabar({Alf[0]->Text()});
        if (guardado)
            Alf[0]->setProperty("Tag", QStringLiteral("SI"));
    });
    // Entering the name field empties it: only once the bird is stored.
    if (sinFallo && guardado)
        Alf[0]->setFocus();
}

void Datos_Aves::Borra_Click() {
    if (ficha_ && Alf[0]->property("Tag").toString() == QStringLiteral("SI") && confirmaBaja())
        grabar(QStringLiteral("Borra_Click"), [&] {
            if (!ficha_->hallado() || Alf[0]->Text() != ficha_->consultado())
                ficha_->buscar(Alf[0]->Text());
            if (ficha_->borrar())
                Alf[0]->setProperty("Tag", QString());
        });
    Alf[0]->setFocus();
}

void Datos_Aves::BuscarAve() {
    bool vacia = true;
    if (ficha_)
        SinMensaje([&] { vacia = ficha_->vacia(); });
    if (vacia) {
        Mensajes::actual().mostrar(QStringLiteral("No existe ninguna Ave"),
                                   QStringLiteral("Destinatario"), Mensajes::Icono::Informacion,
                                   Mensajes::Botones::Aceptar);
        return;
    }
    const QString nombre = Buscar::mostrar(this, QStringLiteral("AVES"));
    if (!nombre.isEmpty()) {
        Alf[0]->setText(nombre);
        Leer_Ave();
    }
    Alf[0]->setFocus();
}
