#pragma once

#include "common/exportakora.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The stored design-time settings of a control (its property bag). A control exchanges its
// properties with a bag in one function for both directions: when saving, each value is put in
// the bag unless it equals its default; when loading, each value is taken from the bag or, when
// the bag lacks it, set to its default. Properties that take their default from the configuration
// file are exchanged with intercambiarSiempre(): always written, so that a later change of the
// file never changes a stored control. The bag keeps the order of writing and a version (1.0 for
// every control of this library); aBytes()/desdeBytes() give the form it is stored in.
class KORA_OCX_EXPORT BolsaPropiedades {
public:
    enum class Modo { Guardar, Cargar };

    explicit BolsaPropiedades(Modo modo = Modo::Guardar);

    Modo modo() const { return modo_; }
    void setModo(Modo m) { modo_ = m; }
    bool cargando() const { return modo_ == Modo::Cargar; }

    // Major in the high word, minor in the low word: 1.0 is 0x00010000.
    static constexpr quint32 Version10 = 0x00010000u;
    quint32 version() const { return version_; }
    void setVersion(quint32 v) { version_ = v; }

    void intercambiar(const QString& nombre, int& valor, int porDefecto);
    void intercambiar(const QString& nombre, bool& valor, bool porDefecto);
    void intercambiar(const QString& nombre, quint32& valor, quint32 porDefecto);
    void intercambiar(const QString& nombre, double& valor, double porDefecto);
    void intercambiar(const QString& nombre, QString& valor, const QString& porDefecto);
    void intercambiar(const QString& nombre, QFont& valor, const QFont& porDefecto);
    // Pictures: the default is the empty picture.
    void intercambiar(const QString& nombre, QImage& valor);

    // As intercambiar(), but a saved value is always written.
    template <typename T> void intercambiarSiempre(const QString& nombre, T& valor, T porDefecto) {
        if (cargando()) {
            intercambiar(nombre, valor, porDefecto);
        } else {
            poner(nombre, QVariant::fromValue(valor));
        }
    }

    bool contiene(const QString& nombre) const;
    QVariant valor(const QString& nombre) const;
    void poner(const QString& nombre, const QVariant& v); // replaces a value of the same name
    QStringList nombres() const;
    bool vacia() const { return datos_.isEmpty(); }

    QByteArray aBytes() const;
    // A bag in Cargar mode; an unreadable stream gives an empty bag.
    static BolsaPropiedades desdeBytes(const QByteArray& bytes);

private:
    int indice(const QString& nombre) const;
    template <typename T> void cambiar(const QString& nombre, T& valor, const T& porDefecto);

    Modo modo_;
    quint32 version_ = Version10;
    QList<QPair<QString, QVariant>> datos_;
};
