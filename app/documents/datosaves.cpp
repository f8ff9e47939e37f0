#include "documents/datosaves.h"

#include "conexion.h"
#include "documents/buscar.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "lista.h"
#include "mensajes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QTimer>

namespace {} // namespace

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
        if (!Global().Conexion)
            throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
        lista_ = std::make_unique<Lista>(*Global().Conexion,
                                         QStringLiteral("SELECT * FROM AVES ORDER BY Nombre"));
        lista_->abrir();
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
    SinMensaje([&] { hallado = lista_->buscar(QStringLiteral("Nombre"), Alf[0]->Text()); });
    Alf[0]->setProperty("Tag", hallado ? QStringLiteral("SI") : QStringLiteral("NO"));
    consultado_ = Alf[0]->Text();
    return hallado;
}

void Datos_Aves::Leer_Ave() {
    if (!lista_ || !lista_->estaAbierta())
        return;
    if (situar())
        SinMensaje([&] { Alf[0]->setText(lista_->texto(QStringLiteral("Nombre"))); });
    consultado_ = Alf[0]->Text();
}

void Datos_Aves::Graba_Click() {
    if (!lista_)
        return;
    // The save goes to the bird whose name is in the box: without a lookup, or with a name changed
    // since the last one, it is looked up first (see the recipients form).
    if (Alf[0]->Text().isEmpty()) {
        Alf[0]->setFocus();
        return;
    }
    if (Alf[0]->property("Tag").toString().isEmpty() || Alf[0]->Text() != consultado_)
        situar();
    const bool grabado = grabar(QStringLiteral("Graba_Click"), [&] {
        try {
            if (Alf[0]->property("Tag").toString() == QStringLiteral("NO"))
                lista_->anadir();
            lista_->asignar(QStringLiteral("Nombre"), Alf[0]->Text());
            lista_->actualizar();
        } catch (...) {
            lista_->cancelar();
            throw;
        }
        Alf[0]->setProperty("Tag", QStringLiteral("SI"));
        consultado_ = Alf[0]->Text();
    });
    // Entering the name field empties it: only once the bird is stored.
    if (grabado)
        Alf[0]->setFocus();
}

void Datos_Aves::Borra_Click() {
    if (lista_ && Alf[0]->property("Tag").toString() == QStringLiteral("SI") && confirmaBaja() &&
        !lista_->vacia())
        grabar(QStringLiteral("Borra_Click"), [&] {
            if (lista_->buscar(QStringLiteral("Nombre"), Alf[0]->Text(), true)) {
                lista_->borrar();
                Alf[0]->setProperty("Tag", QString());
            }
        });
    Alf[0]->setFocus();
}

void Datos_Aves::BuscarAve() {
    if (!lista_ || lista_->vacia()) {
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
