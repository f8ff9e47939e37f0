#pragma once

#include "common/exportakora.h"

#include "common/seleccionkora.h"

#include <QChar>
#include <QString>
#include <QTime>

// The editing rules of the time field, without a window. The content is a fixed mask of hour,
// minute and (by format) second fields joined by a separator; the 12-hour formats add "-" and a
// one-character morning/afternoon marker. Typing overwrites, Backspace and Delete shift the
// following digits left across the separators. Without focus the time shows in its display form
// (24-hour, or 12-hour with "AM"/"PM"). The widget TimeKora paints this model and feeds it keys.
class KORA_OCX_EXPORT ModeloHora {
public:
    enum FormatoHora { HH_MM_SS = 0, HH_MM = 1, HH_MM_SS_24H = 2, HH_MM_24H = 3 };

    static constexpr int Retroceso = 8;
    static constexpr int Suprimir = 1500;

    int formato() const { return formato_; }
    // 0..3 (else ignored, false): the fields are taken out with the old format and composed with
    // the new one (an afternoon marker adds 12 hours when going to a 24-hour format).
    bool setFormato(int v);
    bool conSegundos() const { return formato_ == HH_MM_SS || formato_ == HH_MM_SS_24H; }
    bool conMarca() const { return formato_ >= HH_MM_SS_24H; }

    QChar relleno() const { return relleno_; }
    QChar separador() const { return separador_; }
    // First character ("_" / ":" when empty), replaced throughout. A digit, the marker's "-" or
    // letters, or the same character for both, would be read as part of the time: such a
    // setting is refused (false) and nothing changes.
    bool setRelleno(const QString& v);
    bool setSeparador(const QString& v);
    // Both at once (loading), so that two characters may trade places.
    bool setCaracteres(const QString& relleno, const QString& separador);

    bool readOnly = false;
    SeleccionKora sel;

    // The editing form: each field two characters (fill characters where nothing is typed), and
    // "-" with the marker in the 12-hour formats.
    QString formaEdicion(const QString& t) const;
    QString mascaraVacia() const { return formaEdicion(QString()); }
    // Every hour, minute and second field holds only fill characters.
    bool esVacia(const QString& t) const;
    bool esHoraValida(const QString& t) const;

    const QString& texto() const { return texto_; }
    const QString& edicion() const { return edicion_; }
    bool setTexto(const QString& t); // invalid: ignored (false)
    QString textoPropiedad() const { return formaEdicion(texto_); }
    QString visualizacion() const;
    // A time (hour, minute, second) composed in the field's format.
    QString componer(const QTime& hora) const;

    void entrar(bool focusSelect);
    // With `rellenar` an invalid time is cleared and a blank one becomes `ahora`; the shown
    // string becomes the stored text.
    void salir(bool rellenar, const QTime& ahora);
    void setTextoCargado(const QString& t) { texto_ = t; }
    void trasCargar();

    bool probar(int c) const;
    bool editar(int c); // true when the string changed
    bool pegar(const QString& portapapeles);
    bool borrarSeleccion();
    void izquierda(bool extender);
    void derecha(bool extender);
    QString seleccionado() const { return edicion_.mid(sel.SelInicio, sel.longitud()); }
    void setEdicion(const QString& e) { edicion_ = e; }

private:
    struct Partes {
        QString hora, minuto, segundo, marca;
        int campos = 0;
    };
    Partes partir(const QString& t) const;
    QString completar(const QString& campo) const;
    QString componerPartes(const Partes& p) const;
    bool esSeparador(int pos) const;
    int posMarca() const;
    void limpiarSeleccion();
    void desplazarDesde(int pos);

    int formato_ = HH_MM_SS;
    QChar relleno_{u'_'};
    QChar separador_{u':'};
    QString texto_ = QStringLiteral("__:__:__");
    QString edicion_ = QStringLiteral("__:__:__");
};
