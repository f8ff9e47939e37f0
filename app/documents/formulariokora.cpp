/*
 * Provides the dialog base for the record forms: a grid of captioned fields Alf(i), a row of
 * buttons, and hooks that tell subclasses about focus moves. Subclass constructors call
 * anadirCampo and anadirBoton after this constructor has built both layouts. Saves go through
 * grabar or grabarIni, which report a failure and return false rather than throw. The dialog
 * centres itself the first time it is shown.
 */
#include "documents/formulariokora.h"

#include "button/botonkora.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "perfilini.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormularioKora::FormularioKora(const QString& nombre, const QString& titulo, QWidget* padre)
    : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    auto* principal = new QVBoxLayout(this);
    rejilla_ = new QGridLayout;
    principal->addLayout(rejilla_);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    // anadirBoton finds this row later by this object name.
    fila->setObjectName(QStringLiteral("botones"));
    principal->addLayout(fila);
    // Sized by its fields: no maximise button and no size grip.
    TamanoFijo(this);
    // focusChanged is application-wide, so changes are ignored unless this dialog is active.
    // campoEntra fires only when the focus reaches one of Alf from a widget of this same window,
    // so coming back from another window does not fire it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* desde, QWidget* hacia) {
        if (!isActiveWindow())
            return;
        focoCambia(desde, hacia);
        for (TextKora* c : std::as_const(Alf))
            if (c && c == hacia && desde && desde->window() == this)
                campoEntra(c);
    });
}

TextKora* FormularioKora::anadirCampo(int indice, const QString& rotulo, int maxLength,
                                      bool alLado) {
    // Pads with nulls so fields can be added in any order. Adding index 8 to an empty list gives
    // nine entries, with only Alf[8] set.
    while (Alf.size() <= indice)
        Alf << nullptr;
    auto* campo = new TextKora(this);
    campo->setObjectName(QStringLiteral("Alf_%1").arg(indice));
    campo->setMaxLength(maxLength);
    SeleccionarTodoConCtrlA(campo);
    QWidget* etiqueta = Rotulo(rotulo, this);
    // A field beside the previous one takes columns 2 and 3 of that row and adds no row. On the
    // first row it falls back to a new row.
    if (alLado && fila_ > 0) {
        rejilla_->addWidget(etiqueta, fila_ - 1, 2);
        rejilla_->addWidget(campo, fila_ - 1, 3);
    } else {
        rejilla_->addWidget(etiqueta, fila_, 0);
        rejilla_->addWidget(campo, fila_, 1);
        ++fila_;
    }
    Alf[indice] = campo;
    return campo;
}

BotonKora* FormularioKora::anadirBoton(const QString& nombre, const QString& caption) {
    auto* b = new BotonKora(this);
    b->setObjectName(nombre);
    b->setCaption(caption);
    // The minimum width is the caption's text width plus 24 pixels, and the minimum height is 30.
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(caption) + 24, 30);
    findChild<QHBoxLayout*>(QStringLiteral("botones"))->addWidget(b);
    botones_ << b;
    return b;
}

void FormularioKora::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centres only on the first show, so a dialog the user has moved stays put when shown again.
    if (!centrado_) {
        centrado_ = true;
        CentrarFormulario(this);
    }
}

bool FormularioKora::confirmaBaja() {
    return Mensajes::actual().mostrar(QString::fromUtf8("Confirme la Anulación del Registro"),
                                      QStringLiteral(" Control de Bajas"),
                                      Mensajes::Icono::Pregunta,
                                      Mensajes::Botones::SiNo) == Mensajes::Si;
}

bool FormularioKora::grabar(const QString& procedimiento, const std::function<void()>& escritura) {
    try {
        escritura();
        return true;
    } catch (const ErrorQVR& e) {
        InformeError(e.numero, QStringLiteral("No se han grabado los datos. ") + e.descripcion,
                     objectName(), procedimiento);
    }
    return false;
}

bool FormularioKora::grabarIni(const QString& procedimiento,
                               const QList<QPair<QString, QString>>& valores) {
    const QString ini = ArchivoIni();
    // All the form's keys in one replacement of the file, never some old and some new.
    const bool todo = PerfilIni::escribirVarias(ini, QStringLiteral("DATOS"), valores);
    // Any failure to write is reported as permission denied, naming the settings file.
    if (!todo)
        InformeError(NumError::PermisoDenegado,
                     QStringLiteral("No se han grabado los datos. ") +
                         ErrorQVR::descripcionDe(NumError::PermisoDenegado) + QStringLiteral(" (") +
                         ini + QLatin1Char(')'),
                     objectName(), procedimiento);
    return todo;
}

// Puts the caret at the start with nothing selected.
void FormularioKora::campoEntra(TextKora* campo) {
    campo->setSelStart(0);
    campo->setSelLength(0);
}

void FormularioKora::focoCambia(QWidget*, QWidget*) {}
