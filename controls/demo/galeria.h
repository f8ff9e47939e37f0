#pragma once

#include <QPointer>
#include <QWidget>

class CampoEditKora;
class QListWidget;

// The gallery: text fields in their main variants, a log of their events, and buttons that open
// the property pages and the About box of the field that had the focus last.
class Galeria : public QWidget {
    Q_OBJECT
public:
    explicit Galeria(QWidget* padre = nullptr);

private:
    void anotar(const QString& texto);
    void agregar(const QString& etiqueta, CampoEditKora* campo);
    QWidget* registrados(QWidget* padre);

    QListWidget* registro_;
    QPointer<QWidget> ultimo_;
    class QFormLayout* formulario_;
};
