/*
 * Keeps a control's named property values in the order they were written, moves them to or from
 * typed fields in the direction the bag's mode selects, and serialises the list as a header
 * followed by name/value pairs.
 */
#include "bolsapropiedades.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 Firma = 0x4B4F5241; // "KORA"
}

BolsaPropiedades::BolsaPropiedades(Modo modo) : modo_(modo) {}

int BolsaPropiedades::indice(const QString& nombre) const {
    // Linear search by exact name, where the first match wins; poner never adds a second entry
    // with the same name.
    for (int i = 0; i < datos_.size(); ++i)
        if (datos_[i].first == nombre)
            return i;
    return -1;
}

bool BolsaPropiedades::contiene(const QString& nombre) const {
    return indice(nombre) >= 0;
}

QVariant BolsaPropiedades::valor(const QString& nombre) const {
    const int i = indice(nombre);
    return i < 0 ? QVariant() : datos_[i].second;
}

void BolsaPropiedades::poner(const QString& nombre, const QVariant& v) {
    const int i = indice(nombre);
    if (i < 0)
        datos_.append({nombre, v});
    else
        datos_[i].second = v;
}

QStringList BolsaPropiedades::nombres() const {
    QStringList r;
    for (const auto& d : datos_)
        r << d.first;
    return r;
}

// On load, a missing or unconvertible value falls back to the default; on save, a value equal to
// its default is left out, so the bag holds only settings that differ from it.
template <typename T>
void BolsaPropiedades::cambiar(const QString& nombre, T& valor, const T& porDefecto) {
    if (cargando()) {
        const QVariant v = this->valor(nombre);
        valor = v.isValid() && v.canConvert<T>() ? v.value<T>() : porDefecto;
    } else if (!(valor == porDefecto)) {
        poner(nombre, QVariant::fromValue(valor));
    }
}

void BolsaPropiedades::intercambiar(const QString& nombre, int& valor, int porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, bool& valor, bool porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, quint32& valor, quint32 porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, double& valor, double porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, QString& valor,
                                    const QString& porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, QFont& valor, const QFont& porDefecto) {
    cambiar(nombre, valor, porDefecto);
}
void BolsaPropiedades::intercambiar(const QString& nombre, QImage& valor) {
    if (cargando()) {
        const QVariant v = this->valor(nombre);
        valor = v.isValid() ? v.value<QImage>() : QImage();
    } else if (!valor.isNull()) {
        poner(nombre, QVariant::fromValue(valor));
    }
}

QByteArray BolsaPropiedades::aBytes() const {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // Both directions fix the same stream version, so the bytes that are read are parsed the way
    // they were written.
    s.setVersion(QDataStream::Qt_6_4);
    // The header is signature, version and count as qint32; desdeBytes reads these three fields in
    // the same order.
    s << Firma << version_ << static_cast<qint32>(datos_.size());
    for (const auto& d : datos_)
        s << d.first << d.second;
    return b;
}

BolsaPropiedades BolsaPropiedades::desdeBytes(const QByteArray& bytes) {
    BolsaPropiedades r(Modo::Cargar);
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 firma = 0, version = 0;
    qint32 n = 0;
    s >> firma >> version >> n;
    // A short stream, a wrong signature or a negative count gives an empty Cargar bag that keeps
    // Version10.
    if (s.status() != QDataStream::Ok || firma != Firma || n < 0)
        return r;
    // The stored version replaces the default only after the header checks pass.
    r.version_ = version;
    for (qint32 i = 0; i < n; ++i) {
        QString nombre;
        QVariant v;
        s >> nombre >> v;
        // A stream that breaks in the middle of the list discards every pair read so far, so a
        // partly read bag loads nothing.
        if (s.status() != QDataStream::Ok) {
            r.datos_.clear();
            return r;
        }
        r.datos_.append({nombre, v});
    }
    return r;
}
