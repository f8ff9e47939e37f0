#pragma once

#include "module/exportaclases.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

class Tambor;

// One key of a record-manager table, read from its data dictionary: for each segment (from 0 to
// NumeroSegmentos) the field's name, type, size and decimals, and the lowest and highest value the
// field can hold. The grid manager positions on the first or last record of a range with it.
//
// Indexed members read 0, an empty text or an empty value beyond NumeroSegmentos, and writes there
// are ignored. "Tamaño" is spelt Tamano in C++; Propiedad() answers to the exact names.
class KORA_CLASES_EXPORT ClsIndices : public QObject {
    Q_OBJECT
    Q_PROPERTY(int NumeroSegmentos READ NumeroSegmentos WRITE setNumeroSegmentos)
public:
    Q_INVOKABLE explicit ClsIndices(QObject* parent = nullptr);
    ~ClsIndices() override;

    Q_INVOKABLE void CargaIndices(QObject* Tambor, const QString& DDFPath,
                                  const QString& NombreTabla, int NumeroClave);

    int NumeroSegmentos() const { return numero_ < 0 ? 0 : numero_; }
    void setNumeroSegmentos(int n);

    Q_INVOKABLE QString NombreCampo(int Index) const;
    Q_INVOKABLE void setNombreCampo(int Index, const QString& v);
    Q_INVOKABLE int Tipo(int Index) const;
    Q_INVOKABLE void setTipo(int Index, int v);
    Q_INVOKABLE int Tamano(int Index) const;
    Q_INVOKABLE void setTamano(int Index, int v);
    Q_INVOKABLE int Decimales(int Index) const;
    Q_INVOKABLE void setDecimales(int Index, int v);
    Q_INVOKABLE QVariant ValorCampo(int Index) const;
    Q_INVOKABLE void setValorCampo(int Index, const QVariant& v);
    Q_INVOKABLE QVariant ValorMinimo(int Index) const;
    Q_INVOKABLE void setValorMinimo(int Index, const QVariant& v);
    Q_INVOKABLE QVariant ValorMaximo(int Index) const;
    Q_INVOKABLE void setValorMaximo(int Index, const QVariant& v);

    // An indexed member by its exact name ("NombreCampo", "Tamaño" ...), read and write.
    Q_INVOKABLE QVariant Propiedad(const QString& nombre, int Index) const;
    Q_INVOKABLE void setPropiedad(const QString& nombre, int Index, const QVariant& valor);

private:
    struct Segmento {
        QString nombre;
        int tipo = 0;
        int tamano = 0;
        int decimales = 0;
        QVariant valor, minimo, maximo;
    };
    bool valido(int i) const { return i >= 0 && i < segmentos_.size() && i <= numero_; }
    void vaciar();

    int numero_ = 0;
    QVector<Segmento> segmentos_;
};
