/*
 * Builds the shared record dialog: a grid of captioned TextKora fields kept in Alf by index, with
 * a note label and a button row beneath it. The application-wide focus signal drives the virtual
 * hooks focoCambia and campoEntra while the form is active. leerIniEn fills settings fields and
 * records each value read in iniLeido_. grabarIni compares those records with the file's current
 * contents before writing all keys at once, then refreshes the records.
 */
#include "shell/formulariokora.h"

#include "button/botonkora.h"
#include "datos/conflicto.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "perfilini.h"
#include "shell/ayudasformulario.h"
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
#include <algorithm>

FormularioKora::FormularioKora(const QString& nombre, const QString& titulo, QWidget* padre)
    : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    auto* principal = new QVBoxLayout(this);
    rejilla_ = new QGridLayout;
    principal->addLayout(rejilla_);
    auto* fila = new QHBoxLayout;
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("aviso"));
    aviso_->setMinimumWidth(120);
    fila->addWidget(aviso_);
    fila->addStretch(1);
    fila->setObjectName(QStringLiteral("botones"));
    principal->addLayout(fila);
    // Sized by its fields: no maximise button and no size grip.
    TamanoFijo(this);
    // focusChanged is application-wide, so the active-window test keeps other windows' focus moves
    // out. campoEntra also needs the focus to come from a widget of this form, so coming back from
    // another window leaves the caret where it was.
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
    // Fields may be added in any order: Alf grows with null entries up to indice, which is why the
    // loops over Alf skip nulls.
    while (Alf.size() <= indice)
        Alf << nullptr;
    auto* campo = new TextKora(this);
    campo->setObjectName(QStringLiteral("Alf_%1").arg(indice));
    // The width follows the form, not the field's limit: a 126-character field would otherwise
    // make the form wider than the screen. Long values scroll inside the field.
    campo->setMaxLengthAutoAjuste(false);
    campo->setMaxLength(maxLength);
    // Example: maxLength 126 on its own row, with an average character width of 7, gives min(126,
    // 50) * 7 + 16 = 366 pixels; beside another field the cap is 8 characters.
    const int ancho =
        std::min(maxLength, alLado ? 8 : 50) * campo->fontMetrics().averageCharWidth() + 16;
    campo->setMinimumWidth(ancho);
    campo->resize(ancho, campo->height());
    SeleccionarTodoConCtrlA(campo);
    campo->setAccessibleName(rotulo);
    // Typing on clears the last note; reaching the field's limit says so.
    connect(campo, &TextKora::Change, this, [this] { aviso_->clear(); });
    AvisoDeLimite(campo, [this](const QString& t) { avisar(t); });
    QWidget* etiqueta = Rotulo(rotulo, this);
    // A field asked to go beside another on an empty grid takes a row of its own. Side fields use
    // columns 2 and 3 of the last row and leave fila_ unchanged.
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
    // Alt + the underlined letter presses it.
    b->setMinimumSize(
        b->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 24, 30);
    findChild<QHBoxLayout*>(QStringLiteral("botones"))->addWidget(b);
    botones_ << b;
    return b;
}

void FormularioKora::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the first show only, so a form the user moved stays where it was when shown
    // again.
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
    // Only ErrorQVR is reported here; other exceptions leave grabar and reach the caller.
    try {
        escritura();
        return true;
    } catch (const ErrorQVR& e) {
        InformeError(e.numero, QStringLiteral("No se han grabado los datos. ") + e.descripcion,
                     objectName(), procedimiento);
    }
    return false;
}

void FormularioKora::leerIniEn(TextKora* campo, const QString& clave) {
    const QString valor = PerfilIni::leer(ArchivoIni(), QStringLiteral("DATOS"), clave);
    campo->setText(valor);
    // The key stored on the field lets grabarIni find its caption for the conflict question.
    campo->setProperty("claveIni", clave);
    iniLeido_.insert(clave, valor);
}

bool FormularioKora::grabarIni(const QString& procedimiento,
                               const QList<QPair<QString, QString>>& valores) {
    const QString ini = ArchivoIni();
    const QString seccion = QStringLiteral("DATOS");
    // Another copy of the program may have saved this form since it was read.
    QList<QPair<QString, QString>> aGrabar = valores, otra, mia;
    // Trace with the form having read A. A file that now holds A, or holds what the user is
    // saving, needs nothing. A file holding B with user value A keeps B. A file holding B with
    // user value C goes into the conflict lists under the field's caption. Keys never read through
    // leerIniEn are written without this check.
    for (auto& [clave, valor] : aGrabar) {
        const auto leido = iniLeido_.constFind(clave);
        if (leido == iniLeido_.constEnd())
            continue;
        const QString ahora = PerfilIni::leer(ini, seccion, clave);
        if (ahora == *leido || ahora == valor)
            continue;
        if (valor == *leido) {
            valor = ahora; // changed only there: that change stays
            continue;
        }
        QString rotulo = clave;
        for (const TextKora* c : std::as_const(Alf))
            if (c && c->property("claveIni").toString() == clave)
                rotulo = c->accessibleName();
        otra.append({rotulo, ahora});
        mia.append({rotulo, valor});
    }
    // Declining the question writes nothing and returns false.
    if (!otra.isEmpty() &&
        !Conflicto::Sobrescribir(windowTitle(), Conflicto::Diferencias(otra, mia)))
        return false;
    // All the form's keys in one replacement of the file, never some old and some new.
    const bool todo = PerfilIni::escribirVarias(ini, seccion, aGrabar);
    // On failure the records stay as they were. On success the written values become the new
    // records, cut to PerfilIni::LargoMaximo characters, for the comparison at the next save.
    if (!todo)
        InformeError(NumError::PermisoDenegado,
                     QStringLiteral("No se han grabado los datos. ") +
                         ErrorQVR::descripcionDe(NumError::PermisoDenegado) + QStringLiteral(" (") +
                         ini + QLatin1Char(')'),
                     objectName(), procedimiento);
    else
        for (const auto& [clave, valor] : aGrabar)
            if (iniLeido_.contains(clave))
                iniLeido_.insert(clave, valor.left(PerfilIni::LargoMaximo));
    return todo;
}

void FormularioKora::avisar(const QString& texto) {
    aviso_->setText(texto);
}

QString FormularioKora::aviso() const {
    return aviso_->text();
}

void FormularioKora::campoEntra(TextKora* campo) {
    // Start 0 with length 0 leaves the caret at the beginning with nothing selected.
    campo->setSelStart(0);
    campo->setSelLength(0);
}

void FormularioKora::focoCambia(QWidget*, QWidget*) {}
