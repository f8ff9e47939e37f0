#pragma once

#include "module/exportaclases.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

// The record manager: navigational access to a table by one of its keys, as the old
// record-manager control gave it (GetFirst, GetNext, GetEqual ..., a record Position and a
// Status after every call). Tables are described by a data dictionary of three files in DDFPath,
// File.DDF (tables), Field.DDF (fields) and Index.DDF (key segments); every file, the dictionary's
// own included, is an SQLite database holding one table "registros" whose columns are the
// fields named in the dictionary, and whose rowid is the record's Position.
//
// Status: 0 success, 2 the file is not a readable table, 3 not open, 4 key value not found,
// 6 no such key, 8 no current record to move from, 9 end of file, 12 file or table not found,
// 43 no record at that Position.
class KORA_CLASES_EXPORT Tambor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DDFPath READ DDFPath WRITE setDDFPath)
    Q_PROPERTY(QString TableName READ TableName WRITE setTableName)
    Q_PROPERTY(QString FileName READ TableName WRITE setTableName)
    Q_PROPERTY(QString Location READ Location WRITE setLocation)
    Q_PROPERTY(int IndexNumber READ IndexNumber WRITE setIndexNumber)
    Q_PROPERTY(double Position READ Position WRITE setPosition)
    Q_PROPERTY(int Status READ Status)
    Q_PROPERTY(bool IsOpen READ IsOpen)
    Q_PROPERTY(int FieldCount READ FieldCount)
    Q_PROPERTY(int FieldIndex READ FieldIndex WRITE setFieldIndex)
    Q_PROPERTY(int FieldType READ FieldType)
    Q_PROPERTY(int FieldSize READ FieldSize)
    Q_PROPERTY(int FieldDec READ FieldDec)
    Q_PROPERTY(QString FieldName READ FieldName)
public:
    enum Estado {
        Bien = 0,
        ErrorArchivo = 2,
        NoAbierto = 3,
        ClaveNoEncontrada = 4,
        ClaveNoValida = 6,
        SinPosicion = 8,
        FinDeArchivo = 9,
        ArchivoNoEncontrado = 12,
        PosicionNoValida = 43
    };

    // The record manager's data type codes the library knows by name.
    enum TipoCampo {
        TipoString = 0,
        TipoInteger = 1,
        TipoFloat = 2,
        TipoDate = 3,
        TipoTime = 4,
        TipoDecimal = 5,
        TipoNumeric = 8,
        TipoZString = 11
    };

    Q_INVOKABLE explicit Tambor(QObject* parent = nullptr);
    ~Tambor() override;

    QString DDFPath() const { return ddfPath_; }
    void setDDFPath(const QString& p) { ddfPath_ = p; }
    QString TableName() const { return tabla_; }
    void setTableName(const QString& t) { tabla_ = t; }
    QString Location() const { return ubicacion_; }
    void setLocation(const QString& l) { ubicacion_ = l; }
    int IndexNumber() const { return clave_; }
    void setIndexNumber(int k) { clave_ = k; }
    double Position() const { return posicion_; }
    void setPosition(double p) { posicion_ = p; }
    int Status() const { return estado_; }
    bool IsOpen() const { return abierto_; }
    int FieldCount() const { return int(campos_.size()); }
    int FieldIndex() const { return campoSel_; }
    void setFieldIndex(int i) { campoSel_ = i; }
    int FieldType() const;
    int FieldSize() const;
    int FieldDec() const;
    QString FieldName() const;

    // A field by number (from 0) or by name; dates read as "dd/MM/yyyy", or 0 when empty.
    Q_INVOKABLE QVariant FieldValue(const QVariant& campo) const;
    Q_INVOKABLE void setFieldValue(const QVariant& campo, const QVariant& valor);

    Q_INVOKABLE int Open();
    Q_INVOKABLE int Close();
    Q_INVOKABLE int GetDirect();
    Q_INVOKABLE int GetFirst();
    Q_INVOKABLE int GetLast();
    Q_INVOKABLE int GetNext();
    Q_INVOKABLE int GetPrevious();
    Q_INVOKABLE int GetEqual();
    Q_INVOKABLE int GetGreaterOrEqual();
    Q_INVOKABLE int GetLessOrEqual();

    // A path as the old clients wrote it ("C:\Datos\\File.DDF") made usable here.
    static QString normalizarRuta(const QString& ruta);

signals:
    // After every call that made another record the current one.
    void Reposicionado();

private:
    struct Campo {
        QString nombre;
        int tipo = 0;
        int tamano = 0;
        int decimales = 0;
    };

    int fijar(int estado) { return estado_ = estado; }
    int campoDe(const QVariant& campo) const;
    bool esFecha(int i) const { return campos_[i].tipo == TipoDate; }
    QVariant aAlmacen(int i, const QVariant& v) const;
    QVariant deAlmacen(int i, const QVariant& v) const;
    QString columnas() const;
    // Runs one positioning query (sql has ":k0"..., ":r" for the current key) and takes the record.
    int leer(const QString& donde, bool descendente, const QVector<QVariant>& valores, int siNoHay);
    // The keyed moves: from the current record (next/previous) or from the key buffer (searches).
    int leerPorClave(bool desdeActual, const QString& op, bool descendente, int siNoHay);
    bool claveValida() const { return claves_.contains(clave_); }

    QString ddfPath_, tabla_, ubicacion_;
    int clave_ = 0;
    double posicion_ = 0;
    int estado_ = 0;
    int campoSel_ = 0;
    bool abierto_ = false;
    QString conexion_;
    QVector<Campo> campos_;
    QMap<int, QVector<int>> claves_; // key number -> field numbers of its segments
    QVector<QVariant> buffer_;       // FieldValue, as the client sees and sets it
    QVector<QVariant> actual_;       // the current record as read, in storage form
    qint64 filaActual_ = 0;          // its rowid, 0 when there is none
};
