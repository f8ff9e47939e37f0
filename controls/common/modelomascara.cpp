/*
 * Applies the mask editing rules to two strings: texto_, the stored value, and edicion_, the shown
 * form built by entrar() and typed on afterwards. Every edit writes characters in place, so the
 * shown string never changes length. editar() runs probar() first and returns false on any refused
 * key. Separator and marker positions come from the kind's hooks, and the selection object carries
 * the caret from one call to the next.
 */
#include "modelomascara.h"

#include <QList>
#include <algorithm>

// ---------------------------------------------------------------- characters

bool ModeloMascara::setRelleno(const QString& v) {
    return setCaracteres(v, QString(separador_));
}

bool ModeloMascara::setSeparador(const QString& v) {
    return setCaracteres(QString(relleno_), v);
}

bool ModeloMascara::setCaracteres(const QString& relleno, const QString& separador) {
    // Only the first character of each string counts; an empty fill gives '_' and an empty
    // separator gives the kind's default.
    const QChar r = relleno.isEmpty() ? QChar(u'_') : relleno.at(0);
    const QChar s = separador.isEmpty() ? separadorPorDefecto() : separador.at(0);
    if (confundible(r) || confundible(s) || r == s)
        return false;
    // Character by character, so that the two may trade places.
    for (QString* t : {&texto_, &edicion_})
        for (QChar& c : *t)
            c = c == relleno_ ? r : c == separador_ ? s : c;
    relleno_ = r;
    separador_ = s;
    return true;
}

// ---------------------------------------------------------------- content

void ModeloMascara::entrar(bool focusSelect) {
    edicion_ = formaEdicion(texto_);
    const int largo = static_cast<int>(edicion_.size());
    // An empty value puts the caret at 0; otherwise focusSelect selects everything, or the
    // previous caret is kept, clamped to the new length.
    if (esVacia(edicion_))
        sel.colapsar(0);
    else if (focusSelect)
        sel.seleccionar(0, largo);
    else
        sel.colapsar(std::min(sel.SelInicio, largo));
}

// ---------------------------------------------------------------- editing

bool ModeloMascara::esSeparador(int pos) const {
    if (pos < 0 || pos >= edicion_.size())
        return false;
    return edicion_.at(pos) == separador_;
}

bool ModeloMascara::probar(int c) const {
    if (readOnly)
        return false;
    const bool hay = sel.haySeleccion();
    const int largo = static_cast<int>(edicion_.size());
    const int caret = sel.caret();
    // Backspace needs a selection or something left of the caret, and Delete something right of
    // it; a jump key is always accepted.
    if (c == Retroceso)
        return hay || caret > 0;
    if (esSalto(c))
        return true;
    if (c == Suprimir)
        return hay || caret < largo;
    if (c >= u'0' && c <= u'9')
        return cabeDigito();
    if (c < 0x10000 && esMarca(QChar(static_cast<char16_t>(c))))
        return caret == posMarca();
    return false;
}

bool ModeloMascara::cabeDigito() const {
    const bool hay = sel.haySeleccion();
    const int largo = static_cast<int>(edicion_.size());
    if (!hay && sel.caret() >= largo)
        return false;
    // Digits never go into the marker: it would make the content invalid.
    int pos = hay ? sel.SelInicio : sel.caret();
    // Separators are skipped: in '12/05' with the caret at 2, the digit would go to position 3.
    while (esSeparador(pos))
        ++pos;
    return pos != posMarca() && pos < largo;
}

void ModeloMascara::limpiarSeleccion() {
    // Separators inside the selection keep their character, and the loop also stops at the
    // string's end if the selection runs past it.
    for (int i = sel.SelInicio; i < sel.SelFin && i < edicion_.size(); ++i)
        if (!esSeparador(i))
            edicion_[i] = relleno_;
    sel.colapsar(sel.SelInicio);
}

void ModeloMascara::desplazarDesde(int pos) {
    // Every following digit position takes the next one's character; separators and the marker
    // stay.
    QList<int> posiciones;
    for (int i = pos; i < edicion_.size(); ++i)
        if (!esSeparador(i) && i != posMarca())
            posiciones << i;
    // Example: in '12/34' from pos 0 the digit positions are 0, 1, 3 and 4, giving '23/4_'; the
    // last listed position takes the fill.
    for (qsizetype k = 0; k + 1 < posiciones.size(); ++k)
        edicion_[posiciones[k]] = edicion_.at(posiciones[k + 1]);
    if (!posiciones.isEmpty())
        edicion_[posiciones.last()] = relleno_;
}

bool ModeloMascara::editar(int c) {
    if (!probar(c))
        return false;
    const int largo = static_cast<int>(edicion_.size());
    if (esSalto(c)) {
        // Jump to the next field; nothing changes.
        const qsizetype s = edicion_.indexOf(separador_, sel.caret());
        // indexOf searches from the caret; with no later separator the caret goes back to 0,
        // otherwise it lands just after the separator found.
        sel.colapsar(s < 0 ? 0 : static_cast<int>(s) + 1);
        return false;
    }
    if (c == Retroceso || c == Suprimir) {
        if (sel.haySeleccion()) {
            limpiarSeleccion();
            return true;
        }
        int pos = sel.caret();
        if (c == Retroceso) {
            if (pos >= largo) {
                edicion_[largo - 1] = relleno_;
                sel.colapsar(largo - 1);
                return true;
            }
            --pos;
            // Backspace steps back over a separator so the digit before it is removed: in '12/05'
            // with the caret at 3, pos becomes 1 and the shift gives '10/5_'.
            if (pos > 0 && esSeparador(pos))
                --pos;
        } else if (esSeparador(pos)) {
            ++pos;
        }
        if (pos == posMarca())
            edicion_[pos] = relleno_;
        else
            desplazarDesde(pos);
        sel.colapsar(pos);
        return true;
    }
    // A digit (or the marker's letter) overwrites.
    if (sel.haySeleccion())
        limpiarSeleccion();
    int pos = sel.caret();
    while (pos < largo && esSeparador(pos))
        ++pos;
    if (pos >= largo)
        return false;
    // The character is overwritten, then the caret moves past a separator that follows it, so
    // typing '1' then '2' into '__/__' leaves the caret at 3.
    edicion_[pos] = QChar(static_cast<char16_t>(c));
    ++pos;
    if (esSeparador(pos))
        ++pos;
    sel.colapsar(pos);
    return true;
}

bool ModeloMascara::pegar(const QString& portapapeles) {
    if (readOnly)
        return false;
    const int largo = static_cast<int>(edicion_.size());
    int pos = sel.caret();
    bool cambio = false;
    // Each pass uses up a clipboard character, a mask position or both, so the loop ends at the
    // end of either string.
    for (qsizetype i = 0; i < portapapeles.size() && pos < largo;) {
        const QChar ch = portapapeles.at(i);
        const QChar destino = edicion_.at(pos);
        if (esSeparador(pos)) {
            // A digit belongs in the next digit position; any other character stands for the
            // separator. So "12052004" and "12-05-2004" both paste as 12/05/2004.
            if (!esDigito(ch) && ch != relleno_)
                ++i;
            ++pos;
        } else if (pos == posMarca()) {
            if (esMarca(ch)) {
                edicion_[pos] = ch;
                cambio = true;
                ++pos;
            }
            ++i;
        } else if (!esDigito(ch) && ch != relleno_) {
            ++i;
        } else if (!esDigito(destino) && destino != relleno_) {
            ++pos;
        } else {
            edicion_[pos] = ch;
            cambio = true;
            ++i;
            ++pos;
        }
    }
    sel.colapsar(pos);
    return cambio;
}

bool ModeloMascara::borrarSeleccion() {
    if (readOnly || !sel.haySeleccion())
        return false;
    limpiarSeleccion();
    return true;
}

void ModeloMascara::izquierda(bool extender) {
    int pos = sel.caret() - 1;
    // A separator left of the caret is stepped over, except at position 0, and the result is
    // clamped to 0.
    if (pos > 0 && esSeparador(pos))
        --pos;
    pos = std::max(pos, 0);
    extender ? sel.extenderA(pos) : sel.colapsar(pos);
}

void ModeloMascara::derecha(bool extender) {
    const int largo = static_cast<int>(edicion_.size());
    int pos = sel.caret() + 1;
    // Stepping past a separator can reach the length plus one, so the result is clamped to the
    // string's length.
    if (esSeparador(pos))
        ++pos;
    pos = std::min(pos, largo);
    extender ? sel.extenderA(pos) : sel.colapsar(pos);
}
