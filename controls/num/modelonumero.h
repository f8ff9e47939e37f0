#pragma once

#include "common/exportakora.h"

#include "common/seleccionkora.h"

#include <QChar>
#include <QString>

// The editing rules of the numeric field, without a window. The content is a digit string: an
// optional leading "-", integer digits and, when there are decimals, the decimal separator and
// the decimals; it never holds the thousands separator. Typing is always in insert mode and is
// checked against the integer and decimal limits; numbers written from outside are cut to the
// limits (never rounded). The widget NumKora paints this model and feeds it keys.
class KORA_OCX_EXPORT ModeloNumero {
public:
    static constexpr int Retroceso = 8;
    static constexpr int Suprimir = 1500;

    const QString& digitos() const { return digitos_; }
    // Replaces the digit string as it is (no check); the selection is clamped into it.
    void setDigitos(const QString& d);

    int numEnteros() const { return numEnteros_; }
    void setNumEnteros(int v); // clamps to 1..15
    int numDecimales() const { return numDecimales_; }
    void setNumDecimales(int v); // clamps to 0..10
    QChar sepDecimal() const { return sepDecimal_; }
    // Keeps the first character (an empty value means ","); the old separator in the digit
    // string becomes the new one. A digit, "-", or the same character as the other separator
    // would change how a number reads: such a setting is refused (false) and nothing changes.
    bool setSepDecimal(const QString& v);
    QChar sepMiles() const { return sepMiles_; }
    bool setSepMiles(const QString& v); // first character; empty means "."
    // Both at once (loading, reset), so that the two may trade places.
    bool setSeparadores(const QString& decimal, const QString& miles);

    bool verCero = true;
    bool readOnly = false;
    SeleccionKora sel;

    // A number the field can take: empty counts as "0", an optional leading "-", digits and at
    // most one decimal separator.
    bool esNumeroValido(const QString& s) const;
    // Cuts a valid number to the limits: the last NumEnteros integer digits, the first
    // NumDecimales decimals.
    QString cortar(const QString& s) const;

    // Text write: thousands separators are removed; a valid number is cut and taken, the caret
    // goes to its end. False (nothing changes) when it is not a number.
    bool setTexto(const QString& t);
    // The display string (grouped, fixed decimals; empty for zero without VerCero).
    QString visualizacion() const;

    // The value of the digit string, converted without the locale.
    double valor() const;
    // Value write: printed with six decimals, then as Text. False when not representable.
    bool setValor(double v);
    // The decimal point the conversions of this run time use ("." here, always).
    static QChar puntoDecimal();

    // Edit test of a typed character (Retroceso and Suprimir included).
    bool probar(int c) const;
    // Test and apply; true when the digit string changed.
    bool editar(int c);
    // Clipboard text in place of the selection, kept when the result is a valid number.
    bool pegar(const QString& portapapeles);
    bool borrarSeleccion();
    QString seleccionado() const { return digitos_.mid(sel.SelInicio, sel.longitud()); }

    // Focus: decimals padded to NumDecimales, a zero value empties the field so that typing
    // starts on a blank one; with `seleccionarTodo` the whole string is selected.
    void prepararEdicion(bool seleccionarTodo);
    // No further digit fits at the caret and the caret stands at the last position (EOLTab).
    bool lleno() const;

    // SelStart / SelLength writes: a negative start or length, or a start beyond the end, change
    // nothing; a length of -1 selects to the end.
    void setSelStart(int v);
    void setSelLength(int v);

private:
    int posSeparador(const QString& s) const { return static_cast<int>(s.indexOf(sepDecimal_)); }
    static bool esCero(const QString& s);
    void borrarRango(int desde, int hasta);

    QString digitos_;
    int numEnteros_ = 5;
    int numDecimales_ = 0;
    QChar sepDecimal_{u','};
    QChar sepMiles_{u'.'};
};
