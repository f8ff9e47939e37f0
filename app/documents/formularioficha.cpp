#include "documents/formularioficha.h"

#include "conexion.h"
#include "documents/modeloficha.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QTimer>

FormularioFicha::FormularioFicha(const QString& nombre, const QString& titulo, QWidget* padre)
    : FormularioKora(nombre, titulo, padre) {}

FormularioFicha::~FormularioFicha() = default;

void FormularioFicha::abrirFicha(const QString& tabla, const QStringList& columnas) {
    SinMensaje([&] {
        if (!Global().Conexion || !Global().Conexion->estaAbierta())
            throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
        ficha_ = std::make_unique<ModeloFicha>(*Global().Conexion, tabla, columnas, windowTitle());
    });
}

bool FormularioFicha::situar() {
    bool hallado = false;
    ficha_->olvidar();
    SinMensaje([&] { hallado = ficha_->buscar(Alf[0]->Text()); });
    Alf[0]->setProperty("Tag", hallado ? QStringLiteral("SI") : QStringLiteral("NO"));
    leido_ = true;
    return hallado;
}

bool FormularioFicha::nombreVacioVuelve() {
    if (!Alf[0]->Text().isEmpty())
        return false;
    QTimer::singleShot(0, Alf[0], [c = Alf[0]] { c->setFocus(); });
    return true;
}

bool FormularioFicha::grabarFicha() {
    if (!ficha_)
        return false;
    // A save goes to the record whose name is in the box. Without a lookup, or with a name changed
    // since the last one, the model may stand on another record: the typed name is looked up
    // first (keeping what was typed in the other fields), so it is either rewritten or added.
    if (Alf[0]->Text().isEmpty()) {
        Alf[0]->setFocus();
        return false;
    }
    if (Alf[0]->property("Tag").toString().isEmpty() || !leido_ ||
        Alf[0]->Text() != ficha_->consultado())
        situar();
    bool guardado = false;
    const bool sinFallo = grabar(QStringLiteral("Graba_Click"), [&] {
        QStringList valores;
        for (const TextKora* c : std::as_const(Alf))
            valores << c->Text();
        guardado = ficha_->grabar(valores);
        // Once stored, the name is a stored record.
        if (guardado)
            Alf[0]->setProperty("Tag", QStringLiteral("SI"));
    });
    // Entering the name box empties it: only once the record is stored.
    if (sinFallo && guardado)
        Alf[0]->setFocus();
    return sinFallo && guardado;
}

bool FormularioFicha::borrarFicha() {
    if (!ficha_ || Alf[0]->property("Tag").toString() != QStringLiteral("SI") || !confirmaBaja())
        return false;
    bool borrado = false;
    grabar(QStringLiteral("Borra_Click"), [&] {
        if (!ficha_->hallado() || Alf[0]->Text() != ficha_->consultado())
            ficha_->buscar(Alf[0]->Text());
        borrado = ficha_->borrar();
    });
    if (borrado)
        Alf[0]->setProperty("Tag", QString());
    return borrado;
}

bool FormularioFicha::fichaVacia(const QString& mensaje) {
    bool vacia = true;
    if (ficha_)
        SinMensaje([&] { vacia = ficha_->vacia(); });
    if (vacia)
        Mensajes::actual().mostrar(mensaje, QStringLiteral("Destinatario"),
                                   Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
    return vacia;
}
