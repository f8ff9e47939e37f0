/*
 * Builds the property page that has no fields of its own, which holds only an empty stretch
 * layout, and shows a control's pages in a modal property dialog.
 */
#include "paginasincampos.h"

#include <QLabel>
#include <QVBoxLayout>

PaginaSinCampos::PaginaSinCampos(QObject* control, QWidget* padre, const QString& titulo)
    : PaginaPropiedadesKora(padre), titulo_(titulo) {
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    if (control)
        SetObjects(control);
}

PaginaSinCampos::PaginaSinCampos(QWidget* padre)
    : PaginaSinCampos(nullptr, padre, QStringLiteral("Personalizar")) {}

void PaginasKora::mostrar(QWidget* control, const QList<PaginaPropiedadesKora*>& paginas) {
    // The dialog is parented to the control's window; a null control gives a dialog with no
    // parent.
    DialogoPropiedadesKora d(control, paginas, control ? control->window() : nullptr);
    d.exec();
}
