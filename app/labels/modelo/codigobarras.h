#pragma once
// CodigoBarras: the bar-code symbol of a label object. One of the formats of the properties
// dialog (one table in codigobarras.cpp, numbered from 1 as they are stored), encoded with libzint
// and drawn into any QPainter rectangle (screen, printer, PDF, image). The encoded symbol is kept
// inside the object and only made again when the format or the text changes, so a print run that
// paints thousands of labels encodes each distinct text once.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

class CodigoBarras {
public:
    static constexpr int FormatoNuevo = 8;

    CodigoBarras();
    ~CodigoBarras();
    CodigoBarras(const CodigoBarras&);
    CodigoBarras& operator=(const CodigoBarras&);

    // The format names as the properties dialog lists them, index 0 = format 1.
    static const QStringList& nombresFormatos();
    // The known format numbers, in order.
    static QList<int> formatos();
    static bool conocido(int formato);
    // The name shown for a format ("formato desconocido" for a number not in the table).
    static QString nombreFormato(int formato);
    // The error-correction levels a format offers (QR Code, Aztec), level 1 first; empty when
    // the format has no choice.
    static QStringList nivelesCorreccion(int formato);
    // A two-dimensional symbol: keeps its aspect ratio, centred, no human-readable band.
    static bool dosDimensiones(int formato);

    // A text the format encodes (for a preview whose content is only known at print time).
    static QString Muestra(int formato);

    // Any number: one not in the table is kept as it is (a format of a newer version is not
    // lost) and draws the error mark "Formato desconocido".
    void setStyle(int formato);
    int Style() const;
    void setCaption(const QString& texto); // the text to encode
    QString Caption() const;
    // 0 left, 1 right, 2 centre: where the human-readable text sits under the bars (the bars
    // always fill the rectangle's width).
    void setAlignment(int alineacion);
    int Alignment() const;

    // Error-correction level 1..4 of the formats that offer it (0: the format's default, QR M and
    // Aztec 23 %).
    void setNivel(int nivel);
    int Nivel() const;
    // A 2-D symbol with its text under it (1-D formats always show theirs).
    void setTextoDebajo(bool si);
    bool TextoDebajo() const;

    bool valido() const;    // the caption can be encoded in the format
    QString motivo() const; // Spanish reason when it cannot ("" when valid)

    // Draws the symbol and its human-readable text into rect, in the painter's own units, whatever
    // its transform. Never throws; an invalid caption draws a red error mark with the reason.
    void dibujar(QPainter& p, const QRectF& rect) const;
    // The area of rect that the symbol covers (for the designer's mouse hit test).
    QRectF zona(const QRectF& rect) const;

    // The human-readable line drawn under the bars ("" for formats without one, or when invalid):
    // with check digits and padding where the format adds them.
    QString textoVisible() const;
    // How many times this object (with the copies it came from) has encoded a symbol.
    int codificaciones() const;

private:
    struct Simbolo; // the encoded symbol, shared between copies (never changed once made)

    void asegura() const;
    void dibujaError(QPainter& p, const QRectF& r) const;
    const QFont& fuente(int pixeles) const; // the text font, kept while its size stays the same

    int estilo_ = FormatoNuevo;
    QString texto_;
    int alineacion_ = 0;
    int nivel_ = 0;
    bool textoDebajo_ = false;
    mutable std::shared_ptr<const Simbolo> simbolo_;
    mutable int codificaciones_ = 0;
    mutable QFont fuente_;
    mutable int pixelesFuente_ = 0;
};
