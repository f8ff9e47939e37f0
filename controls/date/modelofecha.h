#pragma once

#include "common/exportakora.h"
#include "common/modelomascara.h"
#include "common/seleccionkora.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

// The editing rules of the date field, without a window: the masked-field engine (ModeloMascara)
// over a mask of day, month and year fields joined by a separator. The separator key (and "/")
// jumps to the next field. Without
// focus the date shows in its display form (month and weekday names, two- or four-digit year).
// The widget DateKora paints this model and feeds it keys. Functions that need today's date take
// it as an argument, so the rules are tested with any date.
class KORA_OCX_EXPORT ModeloFecha : public ModeloMascara {
public:
    ModeloFecha() : ModeloMascara(u'/', QStringLiteral("__/__/____")) {}

    enum FormatoFecha { Dia_Mes_Anio = 0, Mes_Dia_Anio = 1, Anio_Mes_Dia = 2 };
    enum FormatoDia { Dia_NoSePide = 0, Dia_SinCero = 1, Dia_ConCero = 2, Dia_NombreDia = 3 };
    enum FormatoMes { Mes_SinCero = 0, Mes_ConCero = 1, Mes_NombreCorto = 2, Mes_NombreLargo = 3 };
    enum FormatoAnio { Anio_NoSePide = 0, Anio_DosDigitos = 1, Anio_CuatroDigitos = 2 };
    enum Campo { Dia, Mes, Anio };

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

    // The fields the format asks for, in their order.
    QList<Campo> campos() const;
    // The editing form of a text: each day and month two digits, the year four (or its last
    // two), fill characters where nothing is typed.
    QString formaEdicion(const QString& t) const override;
    // The field of a text, with its fill characters removed ("" when absent or blank).
    QString campo(const QString& t, Campo c) const;
    bool esVacia(const QString& t) const override;
    // The date check; blank fields count as today's for it.
    bool esFechaValida(const QString& t, const QDate& hoy) const;

    // Text write: an empty value is the empty mask, an invalid one is ignored (false).
    bool setTexto(const QString& t, const QDate& hoy);
    // The display form of the stored text.
    QString visualizacion() const;
    // Today (or any date) composed in the field's format.
    QString componer(const QDate& fecha) const;

    // Focus out: 0 blank, 1 valid, -1 invalid (what ValidarFecha reports).
    int estado(const QDate& hoy) const;
    // Focus out, once the field may be left: with `rellenar` an invalid date is cleared and a
    // blank one becomes `hoy`; the shown string becomes the stored text.
    void salir(bool rellenar, const QDate& hoy);
    // After loading: "/" becomes the field's separator, an invalid text the empty mask.
    void trasCargar(const QDate& hoy);

protected:
    QChar separadorPorDefecto() const override { return u'/'; }
    bool confundible(QChar c) const override { return esDigito(c); }
    bool esSalto(int c) const override { return c == u'/' || c == separador_.unicode(); }
    // Any position before the end: a digit typed before a separator goes after it.
    bool cabeDigito() const override {
        return sel.haySeleccion() || sel.caret() < static_cast<int>(edicion_.size());
    }

private:
    QString campoCrudo(const QString& t, Campo c) const;
    QString componerCampos(const QString& dia, const QString& mes, const QString& anio) const;
    bool cambiarFormato(int& formato, int v, int maximo);
    int anioCalendario(const QString& anio) const;

    int formatoFecha_ = Dia_Mes_Anio;
    int formatoDia_ = Dia_ConCero;
    int formatoMes_ = Mes_ConCero;
    int formatoAnio_ = Anio_CuatroDigitos;
};
