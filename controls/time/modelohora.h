#pragma once

#include "common/exportakora.h"
#include "common/modelomascara.h"
#include "common/seleccionkora.h"

#include <QChar>
#include <QString>
#include <QTime>

// The editing rules of the time field, without a window: the masked-field engine (ModeloMascara)
// over a mask of hour, minute and (by format) second fields joined by a separator; the 12-hour
// formats add "-" and a one-character morning/afternoon marker ("A"/"P"), which takes only those
// letters. Without focus the time shows in its display form
// (24-hour, or 12-hour with "AM"/"PM"). The widget TimeKora paints this model and feeds it keys.
class KORA_OCX_EXPORT ModeloHora : public ModeloMascara {
public:
    ModeloHora() : ModeloMascara(u':', QStringLiteral("__:__:__")) {}

    enum FormatoHora { HH_MM_SS = 0, HH_MM = 1, HH_MM_SS_24H = 2, HH_MM_24H = 3 };

    int formato() const { return formato_; }
    // 0..3 (else ignored, false): the fields are taken out with the old format and composed with
    // the new one (an afternoon marker adds 12 hours when going to a 24-hour format).
    bool setFormato(int v);
    bool conSegundos() const { return formato_ == HH_MM_SS || formato_ == HH_MM_SS_24H; }
    bool conMarca() const { return formato_ >= HH_MM_SS_24H; }

    // The editing form: each field two characters (fill characters where nothing is typed), and
    // "-" with the marker in the 12-hour formats.
    QString formaEdicion(const QString& t) const override;
    // Every hour, minute and second field holds only fill characters.
    bool esVacia(const QString& t) const override;
    bool esHoraValida(const QString& t) const;

    bool setTexto(const QString& t); // invalid: ignored (false)
    QString visualizacion() const;
    // A time (hour, minute, second) composed in the field's format.
    QString componer(const QTime& hora) const;

    // With `rellenar` an invalid time is cleared and a blank one becomes `ahora`; the shown
    // string becomes the stored text.
    void salir(bool rellenar, const QTime& ahora);
    void trasCargar();

protected:
    QChar separadorPorDefecto() const override { return u':'; }
    bool confundible(QChar c) const override;
    int posMarca() const override;
    bool esMarca(QChar c) const override;
    bool esSeparador(int pos) const override;

private:
    struct Partes {
        QString hora, minuto, segundo, marca;
        int campos = 0;
    };
    Partes partir(const QString& t) const;
    QString completar(const QString& campo) const;
    QString componerPartes(const Partes& p) const;

    int formato_ = HH_MM_SS;
};
