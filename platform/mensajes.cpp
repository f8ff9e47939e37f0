#include "mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
Mensajes* instalado = nullptr;

MensajesQt& porDefecto() {
    static MensajesQt m;
    return m;
}

Mensajes::Respuesta primerBoton(Mensajes::Botones b) {
    switch (b) {
    case Mensajes::Botones::AbortarReintentarIgnorar:
        return Mensajes::Abortar;
    case Mensajes::Botones::SiNoCancelar:
    case Mensajes::Botones::SiNo:
        return Mensajes::Si;
    case Mensajes::Botones::ReintentarCancelar:
        return Mensajes::Reintentar;
    default:
        return Mensajes::Aceptar;
    }
}
} // namespace

Mensajes& Mensajes::actual() {
    return instalado ? *instalado : porDefecto();
}

Mensajes* Mensajes::instalar(Mensajes* m) {
    Mensajes* antes = instalado;
    instalado = m;
    return antes;
}

Mensajes::Respuesta Mensajes::mostrar(const QString& texto, int estilo, const QString& titulo) {
    static const Botones botones[] = {Botones::Aceptar,
                                      Botones::AceptarCancelar,
                                      Botones::AbortarReintentarIgnorar,
                                      Botones::SiNoCancelar,
                                      Botones::SiNo,
                                      Botones::ReintentarCancelar};
    Icono icono = Icono::Ninguno;
    switch (estilo & 0x70) {
    case 16:
        icono = Icono::Critico;
        break;
    case 32:
        icono = Icono::Pregunta;
        break;
    case 48:
        icono = Icono::Exclamacion;
        break;
    case 64:
        icono = Icono::Informacion;
        break;
    }
    const int b = estilo & 0x7;
    return mostrar(texto, titulo, icono, b < 6 ? botones[b] : Botones::Aceptar,
                   (estilo & 0x300) >> 8);
}

Mensajes::Respuesta MensajesQt::mostrar(const QString& texto, const QString& titulo, Icono icono,
                                        Botones botones, int botonPorDefecto) {
    QMessageBox caja(QApplication::activeWindow());
    caja.setText(texto);
    caja.setWindowTitle(titulo);
    switch (icono) {
    case Icono::Critico:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Icono::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    case Icono::Exclamacion:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Icono::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case Icono::Ninguno:
        break;
    }
    QList<QPair<QMessageBox::StandardButton, Respuesta>> lista;
    switch (botones) {
    case Botones::Aceptar:
        lista = {{QMessageBox::Ok, Aceptar}};
        break;
    case Botones::AceptarCancelar:
        lista = {{QMessageBox::Ok, Aceptar}, {QMessageBox::Cancel, Cancelar}};
        break;
    case Botones::AbortarReintentarIgnorar:
        lista = {{QMessageBox::Abort, Abortar},
                 {QMessageBox::Retry, Reintentar},
                 {QMessageBox::Ignore, Ignorar}};
        break;
    case Botones::SiNoCancelar:
        lista = {{QMessageBox::Yes, Si}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancelar}};
        break;
    case Botones::SiNo:
        lista = {{QMessageBox::Yes, Si}, {QMessageBox::No, No}};
        break;
    case Botones::ReintentarCancelar:
        lista = {{QMessageBox::Retry, Reintentar}, {QMessageBox::Cancel, Cancelar}};
        break;
    }
    QMessageBox::StandardButtons todos;
    for (const auto& [b, r] : lista)
        todos |= b;
    caja.setStandardButtons(todos);
    // Spanish captions whatever the Qt translations installed.
    static const QList<QPair<QMessageBox::StandardButton, const char*>> nombres = {
        {QMessageBox::Ok, "Aceptar"},    {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Abort, "Anular"},  {QMessageBox::Retry, "Reintentar"},
        {QMessageBox::Ignore, "Omitir"}, {QMessageBox::Yes, "Sí"},
        {QMessageBox::No, "No"}};
    for (const auto& [b, n] : nombres)
        if (auto* boton = caja.button(b))
            boton->setText(QString::fromUtf8(n));
    if (botonPorDefecto >= 0 && botonPorDefecto < lista.size())
        caja.setDefaultButton(lista[botonPorDefecto].first);
    const int r = caja.exec();
    for (const auto& [b, resp] : lista)
        if (r == b)
            return resp;
    // Closed with Esc or the title bar: the Cancel (or last) button.
    return lista.back().second;
}

MensajesGrabadora::MensajesGrabadora() : anterior_(Mensajes::instalar(this)) {}

MensajesGrabadora::~MensajesGrabadora() {
    Mensajes::instalar(anterior_);
}

Mensajes::Respuesta MensajesGrabadora::mostrar(const QString& texto, const QString& titulo,
                                               Icono icono, Botones botones, int) {
    mostrados.append({texto, titulo, icono, botones});
    if (!respuestas.isEmpty())
        return respuestas.takeFirst();
    return primerBoton(botones);
}
