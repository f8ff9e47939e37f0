/*
 * Routes every message box through one replaceable Mensajes object: actual() gives the installed
 * one, or else a function-local MensajesQt. The base class turns the old style number into icon,
 * buttons and default button, and falls back to mostrar() for caption boxes and to elegir() for
 * list choices. MensajesQt builds modal QMessageBox or QDialog windows, parented to the active
 * window, with Spanish captions. MensajesGrabadora installs itself when built and puts back the
 * interface it replaced when destroyed, so recorders that nest must be destroyed in the reverse
 * order of their creation.
 */
#include "mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The installed interface, not owned; null means porDefecto() is used.
Mensajes* instalado = nullptr;

// Built on first use and lives until the program ends.
MensajesQt& porDefecto() {
    static MensajesQt m;
    return m;
}

// The answer a recorder gives when its script is empty: the first button of each set, so SiNo
// gives Si and AceptarCancelar gives Aceptar.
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

// The standard buttons a box of n captions of its own stands for, in the same order.
Mensajes::Botones equivalentes(qsizetype n) {
    // Zero or one caption gives Aceptar; three or more all give SiNoCancelar.
    return n <= 1   ? Mensajes::Botones::Aceptar
           : n == 2 ? Mensajes::Botones::AceptarCancelar
                    : Mensajes::Botones::SiNoCancelar;
}

// Ninguno, and any value the switch does not list, gives NoIcon.
QMessageBox::Icon iconoQt(Mensajes::Icono icono) {
    switch (icono) {
    case Mensajes::Icono::Critico:
        return QMessageBox::Critical;
    case Mensajes::Icono::Pregunta:
        return QMessageBox::Question;
    case Mensajes::Icono::Exclamacion:
        return QMessageBox::Warning;
    case Mensajes::Icono::Informacion:
        return QMessageBox::Information;
    case Mensajes::Icono::Ninguno:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Mensajes& Mensajes::actual() {
    return instalado ? *instalado : porDefecto();
}

// Deletes nothing: the caller keeps ownership of both m and the returned interface.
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
    // Bits 16 to 64 pick the icon. For example, 36 = 32 + 4 gives Pregunta with SiNo, and 80 (16 +
    // 64) gives no icon.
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
    // The low three bits index botones; 6 and 7 fall back to Aceptar. Bits 256 and 512 give the
    // default button index 0 to 3, so 256 makes the second button the default.
    const int b = estilo & 0x7;
    return mostrar(texto, titulo, icono, b < 6 ? botones[b] : Botones::Aceptar,
                   (estilo & 0x300) >> 8);
}

int Mensajes::elegir(const QString& texto, const QString& titulo, Icono icono,
                     const QStringList& botones, int botonPorDefecto) {
    // The number of captions chooses the standard buttons, and the answer is mapped back to an
    // index through orden. With two captions, an answer of Cancelar gives 1. An answer missing
    // from orden gives -1, which the clamp turns into 0, and an index past the captions becomes
    // the last one.
    const Botones b = equivalentes(botones.size());
    static const QList<Respuesta> orden[] = {{Aceptar}, {Aceptar, Cancelar}, {Si, No, Cancelar}};
    const QList<Respuesta>& r = orden[b == Botones::Aceptar           ? 0
                                      : b == Botones::AceptarCancelar ? 1
                                                                      : 2];
    const qsizetype i = r.indexOf(mostrar(texto, titulo, icono, b, botonPorDefecto));
    return int(std::max<qsizetype>(0, std::min(i, botones.size() - 1)));
}

int Mensajes::elegirDeLista(const QString& texto, const QString& titulo,
                            const QStringList& opciones, int porDefecto) {
    // Cancelar is added as the last button, so choosing it returns opciones.size(), which becomes
    // -1.
    const int i = elegir(texto, titulo, Icono::Pregunta,
                         QStringList(opciones) << QStringLiteral("Cancelar"), porDefecto);
    return i >= 0 && i < opciones.size() ? i : -1;
}

Mensajes::Respuesta MensajesQt::mostrar(const QString& texto, const QString& titulo, Icono icono,
                                        Botones botones, int botonPorDefecto) {
    QMessageBox caja(QApplication::activeWindow());
    caja.setText(texto);
    caja.setWindowTitle(titulo);
    caja.setIcon(iconoQt(icono));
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
    // The buttons of lista joined into one flag set for the box.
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
    // A default out of range leaves the choice to Qt.
    if (botonPorDefecto >= 0 && botonPorDefecto < lista.size())
        caja.setDefaultButton(lista[botonPorDefecto].first);
    // exec() returns the StandardButton pressed; the loop turns it back into its Respuesta.
    const int r = caja.exec();
    for (const auto& [b, resp] : lista)
        if (r == b)
            return resp;
    // Closed with Esc or the title bar: the Cancel (or last) button.
    return lista.back().second;
}

int MensajesQt::elegir(const QString& texto, const QString& titulo, Icono icono,
                       const QStringList& botones, int botonPorDefecto) {
    // With no captions, the base version shows a single Aceptar, which answers 0.
    if (botones.isEmpty())
        return Mensajes::elegir(texto, titulo, icono, botones, botonPorDefecto);
    QMessageBox caja(QApplication::activeWindow());
    caja.setText(texto);
    caja.setWindowTitle(titulo);
    caja.setIcon(iconoQt(icono));
    QList<QAbstractButton*> lista;
    // Every button but the last takes AcceptRole. The last takes RejectRole unless it is the only
    // button.
    for (qsizetype i = 0; i < botones.size(); ++i)
        lista << caja.addButton(botones[i], i + 1 < botones.size() || botones.size() == 1
                                                ? QMessageBox::AcceptRole
                                                : QMessageBox::RejectRole);
    if (botonPorDefecto >= 0 && botonPorDefecto < lista.size())
        caja.setDefaultButton(qobject_cast<QPushButton*>(lista[botonPorDefecto]));
    // Esc or the title bar: the last button.
    caja.setEscapeButton(lista.back());
    caja.exec();
    // No button clicked gives -1 here, which becomes the last button.
    const qsizetype i = lista.indexOf(caja.clickedButton());
    return int(i >= 0 ? i : lista.size() - 1);
}

int MensajesQt::elegirDeLista(const QString& texto, const QString& titulo,
                              const QStringList& opciones, int porDefecto) {
    // An empty list shows no dialog and answers cancelled.
    if (opciones.isEmpty())
        return -1;
    QDialog caja(QApplication::activeWindow());
    caja.setWindowTitle(titulo);
    caja.setWindowFlags(caja.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* l = new QVBoxLayout(&caja);
    auto* rotulo = new QLabel(texto, &caja);
    rotulo->setWordWrap(true);
    l->addWidget(rotulo);
    auto* lista = new QListWidget(&caja);
    lista->setObjectName(QStringLiteral("Opciones"));
    lista->setAccessibleName(texto);
    lista->addItems(opciones);
    // An index out of range is clamped, so 5 with three options selects row 2 and -1 selects row
    // 0.
    lista->setCurrentRow(std::clamp(porDefecto, 0, int(opciones.size()) - 1));
    // As many lines as fit on the screen; longer lists scroll.
    lista->setMinimumWidth(std::min(600, std::max(260, lista->sizeHintForColumn(0) + 40)));
    // The height fits up to 12 rows plus an 8 px margin.
    lista->setMinimumHeight(std::min(12, int(opciones.size())) * lista->sizeHintForRow(0) + 8);
    rotulo->setBuddy(lista);
    l->addWidget(lista, 1);
    auto* botones = new QDialogButtonBox(&caja);
    QPushButton* aceptar =
        botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setDefault(true);
    l->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &caja, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &caja, &QDialog::reject);
    // A double click (or Enter, which the list passes on to the default button) chooses.
    QObject::connect(lista, &QListWidget::itemActivated, &caja, &QDialog::accept);
    lista->setFocus();
    // Cancelar, Esc and closing the window all reject.
    if (caja.exec() != QDialog::Accepted)
        return -1;
    // The row current when accepted, which is also the one a double click activated.
    return lista->currentRow();
}

// Installation happens in the initialiser, so anterior_ holds exactly the interface this one
// replaced.
MensajesGrabadora::MensajesGrabadora() : anterior_(Mensajes::instalar(this)) {}

MensajesGrabadora::~MensajesGrabadora() {
    Mensajes::instalar(anterior_);
}

Mensajes::Respuesta MensajesGrabadora::mostrar(const QString& texto, const QString& titulo,
                                               Icono icono, Botones botones, int) {
    // The default button is not recorded, and rotulos stays empty for standard buttons.
    mostrados.append({texto, titulo, icono, botones, {}});
    if (!respuestas.isEmpty())
        return respuestas.takeFirst();
    return primerBoton(botones);
}

int MensajesGrabadora::elegir(const QString& texto, const QString& titulo, Icono icono,
                              const QStringList& botones, int) {
    // The captions go into rotulos, along with the standard buttons equivalentes() gives for that
    // many.
    mostrados.append({texto, titulo, icono, equivalentes(botones.size()), botones});
    if (!elecciones.isEmpty())
        return elecciones.takeFirst();
    return 0;
}

int MensajesGrabadora::elegirDeLista(const QString& texto, const QString& titulo,
                                     const QStringList& opciones, int porDefecto) {
    mostrados.append(
        {texto, titulo, Icono::Pregunta, Botones::AceptarCancelar, opciones, true, porDefecto});
    if (!elecciones.isEmpty())
        return elecciones.takeFirst();
    // With no scripted choice, porDefecto is returned as given, without clamping.
    return opciones.isEmpty() ? -1 : porDefecto;
}
