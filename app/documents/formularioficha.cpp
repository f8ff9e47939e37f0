#include "documents/formularioficha.h"

#include "conexion.h"
#include "documents/modeloficha.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QTimer>
#include <algorithm>

FormularioFicha::FormularioFicha(const QString& nombre, const QString& titulo, QWidget* padre)
    : FormularioKora(nombre, titulo, padre) {}

FormularioFicha::~FormularioFicha() = default;

void FormularioFicha::abrirFicha(const QString& tabla, const QStringList& columnas) {
    // Without its table the form could not store what is typed: the user is told as it opens.
    Paso(objectName(), QStringLiteral("Form_Load"), [&] {
        if (!Global().Conexion || !Global().Conexion->estaAbierta())
            throw ErrorQVR(NumError::VariableObjetoNoEstablecida);
        ficha_ = std::make_unique<ModeloFicha>(*Global().Conexion, tabla, columnas, windowTitle());
    });
}

bool FormularioFicha::situar(const QString& procedimiento) {
    bool hallado = false;
    ficha_->olvidar();
    if (!Paso(objectName(), procedimiento,
              [&] { hallado = ficha_->buscar(Alf[CampoNombre]->Text()); })) {
        // A lookup that failed says nothing of the name: it stays not looked up (a save looks
        // again), never "new", which would add it beside the stored one.
        Alf[CampoNombre]->setProperty("Tag", QString());
        leido_ = false;
        return false;
    }
    Alf[CampoNombre]->setProperty("Tag", hallado ? QStringLiteral("SI") : QStringLiteral("NO"));
    leido_ = true;
    return hallado;
}

bool FormularioFicha::nombreVacioVuelve() {
    if (!Alf[CampoNombre]->Text().isEmpty())
        return false;
    QTimer::singleShot(0, Alf[CampoNombre], [c = Alf[CampoNombre]] { c->setFocus(); });
    return true;
}

bool FormularioFicha::grabarFicha() {
    if (!ficha_)
        return false;
    // A save goes to the record whose name is in the box. Without a lookup, or with a name changed
    // since the last one (a click on the button, Enter or its access key straight from the name
    // box), the lookup that leaving the box runs is run here: a stored record fills the boxes
    // left empty, and what was typed in the others stays.
    if (Alf[CampoNombre]->Text().isEmpty()) {
        Alf[CampoNombre]->setFocus();
        return false;
    }
    bool sinVer = false;
    if (Alf[CampoNombre]->property("Tag").toString().isEmpty() || !leido_ ||
        Alf[CampoNombre]->Text() != ficha_->consultado()) {
        sinVer = situar(QStringLiteral("Graba_Click"));
        if (sinVer)
            copiarFicha({}, true);
    }
    // Going over a stored record asks first when a box left empty would erase a stored value,
    // or, for a record the user has not seen in the form, when a typed value replaces another.
    if (ficha_->hallado()) {
        QStringList cambios;
        const QVariantList& guardado = ficha_->valores();
        for (int i = 1; i < Alf.size(); ++i) {
            const QString antes = guardado.value(i).toString().trimmed();
            const QString ahora = Alf[i]->Text().trimmed();
            if (ahora.isEmpty() && !antes.isEmpty())
                cambios << QString::fromUtf8("%1: «%2» quedará vacío")
                               .arg(Alf[i]->accessibleName(), antes);
            else if (sinVer && ahora != antes)
                cambios << QString::fromUtf8("%1: «%2» pasará a «%3»")
                               .arg(Alf[i]->accessibleName(), antes, ahora);
        }
        if (!cambios.isEmpty() &&
            Mensajes::actual().mostrar(
                QString::fromUtf8("«%1» ya está guardado y se cambiarán sus datos:\n%2\n\n"
                                  "¿Grabar de todos modos?")
                    .arg(ficha_->consultado(), cambios.join(QLatin1Char('\n'))),
                windowTitle(), Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo,
                1) != Mensajes::Si)
            return false;
    }
    bool guardado = false;
    const bool sinFallo = grabar(QStringLiteral("Graba_Click"), [&] {
        QStringList valores;
        for (const TextKora* c : std::as_const(Alf))
            valores << c->Text();
        guardado = ficha_->grabar(valores);
        // Once stored, the name is a stored record.
        if (guardado)
            Alf[CampoNombre]->setProperty("Tag", QStringLiteral("SI"));
    });
    if (sinFallo && guardado) {
        marcarSinCambios();
        avisar(QStringLiteral("Grabado"));
        // Entering the name box empties it: only once the record is stored.
        Alf[CampoNombre]->setFocus();
    }
    return sinFallo && guardado;
}

bool FormularioFicha::borrarFicha() {
    if (!ficha_ || Alf[CampoNombre]->property("Tag").toString() != QStringLiteral("SI") ||
        !confirmaBaja())
        return false;
    bool borrado = false;
    grabar(QStringLiteral("Borra_Click"), [&] {
        if (!ficha_->hallado() || Alf[CampoNombre]->Text() != ficha_->consultado())
            ficha_->buscar(Alf[CampoNombre]->Text());
        borrado = ficha_->borrar();
    });
    if (borrado) {
        Alf[CampoNombre]->setProperty("Tag", QString());
        // The deleted record leaves the form: the next one starts from empty boxes.
        for (TextKora* c : std::as_const(Alf))
            c->setText(QString());
        marcarSinCambios();
        antesDeVaciar_.clear();
        avisar(QStringLiteral("Borrado"));
    }
    return borrado;
}

void FormularioFicha::copiarFicha(const std::function<bool(int)>& conservar, bool soloVacios) {
    const QVariantList& fila = ficha_->valores();
    for (int i = 0; i < Alf.size(); ++i) {
        const QVariant v = fila.value(i);
        if (v.isNull() && conservar && conservar(i))
            continue;
        if (soloVacios && i > 0 && !Alf[i]->Text().isEmpty())
            continue;
        Alf[i]->setText(v.isNull() ? QString() : v.toString().trimmed());
    }
    if (!soloVacios)
        marcarSinCambios();
}

QStringList FormularioFicha::textos() const {
    QStringList r;
    for (const TextKora* c : Alf)
        r << (c ? c->Text() : QString());
    return r;
}

void FormularioFicha::marcarSinCambios() {
    sinCambios_ = textos();
}

bool FormularioFicha::hayCambiosSinGrabar(bool sinNombre) const {
    const QStringList ahora = textos();
    for (int i = sinNombre ? 1 : 0; i < ahora.size(); ++i)
        if (ahora[i] != sinCambios_.value(i))
            return true;
    return false;
}

void FormularioFicha::vaciarAlEntrar() {
    if (hayCambiosSinGrabar())
        return;
    antesDeVaciar_ = textos();
    for (TextKora* c : std::as_const(Alf))
        c->setText(QString());
    marcarSinCambios();
}

void FormularioFicha::restaurarTrasBusqueda() {
    const QStringList ahora = textos();
    const bool vacios =
        std::all_of(ahora.begin(), ahora.end(), [](const QString& t) { return t.isEmpty(); });
    if (!vacios || antesDeVaciar_.size() != Alf.size())
        return;
    for (int i = 0; i < Alf.size(); ++i)
        Alf[i]->setText(antesDeVaciar_[i]);
    marcarSinCambios();
    antesDeVaciar_.clear();
}

bool FormularioFicha::fichaVacia(const QString& mensaje, const QString& procedimiento) {
    bool vacia = true;
    // A table that cannot be read is reported as such, not as an empty one; nothing to search.
    if (ficha_ && !Paso(objectName(), procedimiento, [&] { vacia = ficha_->vacia(); }))
        return true;
    if (vacia)
        Mensajes::actual().mostrar(mensaje, QStringLiteral("Destinatario"),
                                   Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
    return vacia;
}
