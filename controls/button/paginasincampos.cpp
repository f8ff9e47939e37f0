#include "paginasincampos.h"

#include <QLabel>
#include <QVBoxLayout>

PaginaSinCampos::PaginaSinCampos(QObject*, QWidget* padre, const QString& titulo)
    : PaginaPropiedadesKora(padre), titulo_(titulo) {
    auto* l = new QVBoxLayout(this);
    l->addStretch();
}

void PaginasKora::mostrar(QWidget* control, const QList<PaginaPropiedadesKora*>& paginas) {
    DialogoPropiedadesKora d(control, paginas, control ? control->window() : nullptr);
    d.exec();
}
