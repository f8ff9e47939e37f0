#pragma once

#include "module/exportaclases.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// Splits an invoice into instalments: their due dates and amounts. The client feeds the inputs
// one assignment at a time (each Vencimiento and DiaFijo appends one), calls CalculaVencimiento
// and reads the results by instalment number, from 1.
//
// Errors of the call (an unreadable invoice date, a kind of offsets other than "D" or "M", an
// index of 0 or below, a value out of the 16-bit range) are thrown as ErrorQVR.
class KORA_CLASES_EXPORT ClaseVencimientos : public QObject {
    Q_OBJECT
    // Written by clients; the read side only reports the last value assigned.
    Q_PROPERTY(double ImporteFactura READ importeFactura WRITE setImporteFactura)
    Q_PROPERTY(QString FechaFra READ fechaFra WRITE setFechaFra)
    Q_PROPERTY(int Vencimiento READ vencimiento WRITE setVencimiento)
    Q_PROPERTY(QVariant DiaFijo READ diaFijo WRITE setDiaFijo)
    Q_PROPERTY(QString TipoVencimiento READ tipoVencimiento WRITE setTipoVencimiento)
    Q_PROPERTY(int DecimalesRedondeo READ decimalesRedondeo WRITE setDecimalesRedondeo)
public:
    Q_INVOKABLE explicit ClaseVencimientos(QObject* parent = nullptr);
    ~ClaseVencimientos() override;

    // The implicit instance every client shares, for callers that never create one.
    static ClaseVencimientos& instanciaGlobal();

    double importeFactura() const { return importe_; }
    void setImporteFactura(double v);
    QString fechaFra() const { return fechaFra_; }
    void setFechaFra(const QString& v);
    int vencimiento() const { return vencimientos_.isEmpty() ? 0 : vencimientos_.last(); }
    void setVencimiento(int v);
    QVariant diaFijo() const { return ultimoDiaFijo_; }
    void setDiaFijo(const QVariant& v);
    QString tipoVencimiento() const { return tipoVencimiento_; }
    void setTipoVencimiento(const QString& v);
    int decimalesRedondeo() const { return decimales_; }
    void setDecimalesRedondeo(int v);

    Q_INVOKABLE void CalculaVencimiento();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int NumVtos() const;
    Q_INVOKABLE QString TipoVto() const;
    Q_INVOKABLE QString FechaVto(int Index) const;
    Q_INVOKABLE double ImpoVto(int Index) const;
    Q_INVOKABLE double EurosVto(int Index) const;

    // The invoice date as clients write it: day/month/year (also with "-" or "."; a two-digit
    // year is 1930-2029), or year-month-day. An invalid QDate when it is not a date.
    static QDate leerFecha(const QString& texto);

private:
    void comprobarIndice(int Index) const;

    QList<int> diasFijos_;
    QList<int> vencimientos_;
    QString fechaFra_;
    double importe_ = 0;
    QString tipoVencimiento_ = QStringLiteral("D");
    int decimales_ = 0;
    QVariant ultimoDiaFijo_;

    QStringList fechas_;
    QList<qint64> importes_; // instalments in ten-thousandths (currency, four decimals)
    int numVtos_ = 0;
    QString tipoVto_;
};
