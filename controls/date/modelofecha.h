#pragma once

#include "common/exportakora.h"

#include "common/seleccionkora.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

// The editing rules of the date field, without a window. The content is a fixed mask of day,
// month and year fields joined by a separator; unfilled positions hold the fill character.
// Typing overwrites digit by digit, the separator key jumps to the next field, Backspace and
// Delete shift the following digits left across the separators (which never move). Without
// focus the date shows in its display form (month and weekday names, two- or four-digit year).
// The widget DateKora paints this model and feeds it keys. Functions that need today's date take
// it as an argument, so the rules are tested with any date.
class KORA_OCX_EXPORT ModeloFecha {
public:
    enum FormatoFecha { Dia_Mes_Anio = 0, Mes_Dia_Anio = 1, Anio_Mes_Dia = 2 };
    enum FormatoDia { Dia_NoSePide = 0, Dia_SinCero = 1, Dia_ConCero = 2, Dia_NombreDia = 3 };
    enum FormatoMes { Mes_SinCero = 0, Mes_ConCero = 1, Mes_NombreCorto = 2, Mes_NombreLargo = 3 };
    enum FormatoAnio { Anio_NoSePide = 0, Anio_DosDigitos = 1, Anio_CuatroDigitos = 2 };
    enum Campo { Dia, Mes, Anio };

    static constexpr int Retroceso = 8;
    static constexpr int Suprimir = 1500;

    static const QString& nombreMes(int mes);       // 1..12: "Enero" ...
    static const QString& nombreDiaSemana(int dia); // 0 Sunday .. 6 Saturday: "Domingo" ...

    int formatoFecha() const { return formatoFecha_; }
    int formatoDia() const { return formatoDia_; }
    int formatoMes() const { return formatoMes_; }
    int formatoAnio() const { return formatoAnio_; }
    // A value outside the range is ignored; otherwise the fields are taken out of the text with
    // the old format and composed again with the new one. False when ignored.
    bool setFormatoFecha(int v);
    bool setFormatoDia(int v);
    bool setFormatoMes(int v);
    bool setFormatoAnio(int v);

    QChar relleno() const { return relleno_; }
    QChar separador() const { return separador_; }
    // First character ("_" / "/" when empty); the old character is replaced throughout. A digit,
    // or the same character for both, would be read as part of the date: such a setting is
    // refused (false) and nothing changes.
    bool setRelleno(const QString& v);
    bool setSeparador(const QString& v);
    // Both at once (loading), so that two characters may trade places.
    bool setCaracteres(const QString& relleno, const QString& separador);

    bool readOnly = false;
    SeleccionKora sel;

    // The fields the format asks for, in their order.
    QList<Campo> campos() const;
    // The editing form of a text: each day and month two digits, the year four (or its last
    // two), fill characters where nothing is typed.
    QString formaEdicion(const QString& t) const;
    QString mascaraVacia() const { return formaEdicion(QString()); }
    // The field of a text, with its fill characters removed ("" when absent or blank).
    QString campo(const QString& t, Campo c) const;
    bool esVacia(const QString& t) const;
    // The date check; blank fields count as today's for it.
    bool esFechaValida(const QString& t, const QDate& hoy) const;

    // The stored text (the value of Text as persisted) and the string typed on while focused.
    const QString& texto() const { return texto_; }
    const QString& edicion() const { return edicion_; }
    // Text write: an empty value is the empty mask, an invalid one is ignored (false).
    bool setTexto(const QString& t, const QDate& hoy);
    // Text read: the editing form of the stored text.
    QString textoPropiedad() const { return formaEdicion(texto_); }
    // The display form of the stored text.
    QString visualizacion() const;
    // Today (or any date) composed in the field's format.
    QString componer(const QDate& fecha) const;

    // Focus in: the editing form is built and the selection set.
    void entrar(bool focusSelect);
    // Focus out: 0 blank, 1 valid, -1 invalid (what ValidarFecha reports).
    int estado(const QDate& hoy) const;
    // Focus out, once the field may be left: with `rellenar` an invalid date is cleared and a
    // blank one becomes `hoy`; the shown string becomes the stored text.
    void salir(bool rellenar, const QDate& hoy);
    // After loading: "/" becomes the field's separator, an invalid text the empty mask.
    void trasCargar(const QDate& hoy);

    // Editing on the shown string.
    bool probar(int c) const;
    bool editar(int c); // true when the string changed
    bool pegar(const QString& portapapeles);
    bool borrarSeleccion();
    void izquierda(bool extender);
    void derecha(bool extender);
    QString seleccionado() const { return edicion_.mid(sel.SelInicio, sel.longitud()); }
    void setEdicion(const QString& e) { edicion_ = e; }
    // The stored text as it was persisted, before trasCargar().
    void setTextoCargado(const QString& t) { texto_ = t; }

private:
    QString campoCrudo(const QString& t, Campo c) const;
    QString componerCampos(const QString& dia, const QString& mes, const QString& anio) const;
    bool cambiarFormato(int& formato, int v, int maximo);
    void limpiarSeleccion();
    void desplazarDesde(int pos);
    int anioCalendario(const QString& anio) const;

    int formatoFecha_ = Dia_Mes_Anio;
    int formatoDia_ = Dia_ConCero;
    int formatoMes_ = Mes_ConCero;
    int formatoAnio_ = Anio_CuatroDigitos;
    QChar relleno_{u'_'};
    QChar separador_{u'/'};
    QString texto_ = QStringLiteral("__/__/____");
    QString edicion_ = QStringLiteral("__/__/____");
};
