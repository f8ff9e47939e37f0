#pragma once

#include "paginapropiedades.h"

#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QSet>

class QFontComboBox;
class QSpinBox;
class QCheckBox;
class QLabel;

// The stock pages every control may list after its own, working on any QObject through its
// properties by name: the font page edits "Font", the colour page every colour property (an
// unsigned property whose name holds "Color"), the picture page every picture property.
// The colour and picture pages write back only what the user changed: a picture setter is no
// plain store (the panel adds the picture to its list, the button takes its natural size), so
// writing an untouched value would change the control.
class PaginaFuente : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    explicit PaginaFuente(QObject* control, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Fuente"); }
    void aplicar() override;

private:
    QObject* control_;
    QFontComboBox* familia_;
    QSpinBox* tamano_;
    QCheckBox* negrita_;
    QCheckBox* cursiva_;
    QCheckBox* subrayado_;
    QCheckBox* tachado_;
};

class PaginaColores : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    explicit PaginaColores(QObject* control, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Color"); }
    void aplicar() override;
    static QStringList propiedadesColor(const QObject* o);

private:
    QObject* control_;
    QMap<QString, uint> valores_;
    QSet<QString> cambiados_;
};

class PaginaImagen : public PaginaPropiedadesKora {
    Q_OBJECT
public:
    explicit PaginaImagen(QObject* control, QWidget* padre = nullptr);
    QString titulo() const override { return QStringLiteral("Imagen"); }
    void aplicar() override;
    static QStringList propiedadesImagen(const QObject* o);

private:
    QObject* control_;
    QMap<QString, QPixmap> valores_;
    QSet<QString> cambiados_;
};
