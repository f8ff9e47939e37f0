#pragma once

#include "common/exportakora.h"
#include "seleccionkora.h"

#include <QChar>
#include <QString>

// The editing engine of the masked fields (date and time), without a window. The shown string is
// a fixed mask: digit positions, separators that never move and, in some masks, a one-character
// marker at the end; unfilled positions hold the fill character. Typing overwrites, Backspace and
// Delete shift the following digits left across the separators (the marker keeps its place), the
// arrows step over separators, and a paste puts digits into digit positions, taking any other
// character as a separator. The kinds (ModeloFecha, ModeloHora) give the mask, the checks and the
// display form through the hooks below.
class KORA_OCX_EXPORT ModeloMascara {
public:
    static constexpr int Retroceso = 8;
    static constexpr int Suprimir = 1500;

    virtual ~ModeloMascara() = default;

    QChar relleno() const { return relleno_; }
    QChar separador() const { return separador_; }
    // First character (the kind's default when empty); the old character is replaced throughout.
    // A character that would be read as part of the content, or the same character for both, is
    // refused (false) and nothing changes.
    bool setRelleno(const QString& v);
    bool setSeparador(const QString& v);
    // Both at once (loading), so that two characters may trade places.
    bool setCaracteres(const QString& relleno, const QString& separador);

    bool readOnly = false;
    SeleccionKora sel;

    virtual QString formaEdicion(const QString& t) const = 0;
    QString mascaraVacia() const { return formaEdicion(QString()); }
    virtual bool esVacia(const QString& t) const = 0;

    // The stored text (the value of Text as persisted) and the string typed on while focused.
    const QString& texto() const { return texto_; }
    const QString& edicion() const { return edicion_; }
    // Text read: the editing form of the stored text.
    QString textoPropiedad() const { return formaEdicion(texto_); }

    // Focus in: the editing form is built and the selection set.
    void entrar(bool focusSelect);

    // Editing on the shown string.
    bool probar(int c) const;
    bool editar(int c); // true when the string changed
    bool pegar(const QString& portapapeles);
    bool borrarSeleccion();
    void izquierda(bool extender);
    void derecha(bool extender);
    QString seleccionado() const { return edicion_.mid(sel.SelInicio, sel.longitud()); }
    void setEdicion(const QString& e) { edicion_ = e; }
    // The stored text as it was persisted, before the kind's trasCargar().
    void setTextoCargado(const QString& t) { texto_ = t; }

protected:
    ModeloMascara(QChar separador, const QString& vacia)
        : separador_(separador), texto_(vacia), edicion_(vacia) {}

    // --- hooks of the kinds
    virtual QChar separadorPorDefecto() const = 0;
    // A fill or separator character the content could be mistaken for.
    virtual bool confundible(QChar c) const = 0;
    // A key that jumps to the next field (the date's "/"); nothing changes.
    virtual bool esSalto(int) const { return false; }
    // The marker position (-1 without one) and the characters it takes.
    virtual int posMarca() const { return -1; }
    virtual bool esMarca(QChar) const { return false; }
    // A position that never takes a digit besides the marker (a separator).
    virtual bool esSeparador(int pos) const;
    // Whether a typed digit has a position to go to from the caret or the selection.
    virtual bool cabeDigito() const;

    static bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }
    void limpiarSeleccion();
    void desplazarDesde(int pos);

    QChar relleno_{u'_'};
    QChar separador_;
    QString texto_;
    QString edicion_;
};
