#pragma once

#include "common/paginapropiedades.h"

// The own page of a control that keeps nothing on it ("Personalizar" of the buttons and the
// frame, "General" of the banner panel): the platform's stock pages that follow it do the work.
class PaginaSinCampos : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PaginaSinCampos(QObject* control = nullptr, QWidget* padre = nullptr,
                                         const QString& titulo = QStringLiteral("Personalizar"));
    // Alone, by ProgID.
    Q_INVOKABLE explicit PaginaSinCampos(QWidget* padre);
    QString titulo() const override { return titulo_; }
    void aplicar() override {}

protected:
    bool enlazar(QObject*) override { return true; } // nothing to fill

private:
    QString titulo_;
};

// The property sheet of a control: its pages in a dialog (the designer's "Propiedades").
namespace PaginasKora {
void mostrar(QWidget* control, const QList<PaginaPropiedadesKora*>& paginas);
}
