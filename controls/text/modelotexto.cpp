/*
 * Holds the text, selection and options of an edit box and applies edits to them. A typed code
 * first goes through probar, which checks the read-only state, the room left and the character
 * filter. editar then applies what probar returned, and pegar runs each pasted character through
 * the same filtrar. The caret movers collapse or extend sel, and actualizarTramo picks the slice
 * of the displayed text that fits a given pixel width while keeping the caret in view.
 */
#include "modelotexto.h"

#include <algorithm>

namespace {
bool en(char16_t c, std::initializer_list<std::pair<char16_t, char16_t>> rangos) {
    for (const auto& [a, b] : rangos)
        if (c >= a && c <= b)
            return true;
    return false;
}
} // namespace

bool ModeloTexto::esImprimible(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u <= 0x7E)
        return true;
    // Every other character of the Windows page that prints (Catalan ç and l·l, Portuguese ã,
    // ¿ ¡ « » º ° ß, curly quotes, dashes and the euro sign): the documents' fonts and the FDF
    // encoding carry them all. The no-break space and the soft hyphen do not print as typed.
    if (u >= 0xA1 && u <= 0xFF)
        return u != 0xAD;
    // Code points above Latin-1 print only when listed here, found by a linear scan.
    static const char16_t ventana[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                       0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                       0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (char16_t v : ventana)
        if (u == v)
            return true;
    return false;
}

bool ModeloTexto::esLetra(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    // Besides ASCII letters only these inclusive ranges count, so some code points that
    // esImprimible accepts, 0xC3 for one, are not letters.
    return en(u, {{0xC0, 0xC2},
                  {0xC4, 0xC4},
                  {0xC8, 0xCF},
                  {0xD1, 0xD4},
                  {0xD6, 0xD6},
                  {0xD9, 0xDC},
                  {0xE0, 0xE2},
                  {0xE4, 0xE4},
                  {0xE8, 0xEF},
                  {0xF1, 0xF4},
                  {0xF6, 0xF6},
                  {0xF9, 0xFC}});
}

void ModeloTexto::setMaxLength(int v) {
    // 0 means no limit, as the >= 1 tests elsewhere show; a negative setting such as -5 clamps to
    // 0 and so removes the limit.
    maxLength_ = std::clamp(v, 0, MaxLengthMaximo);
}

void ModeloTexto::setTexto(const QString& t) {
    // With maxLength 3, "abcdef" becomes "abc"; a selection end of 5 now lies past 3, so the whole
    // selection is reset rather than clamped.
    texto_ = maxLength_ >= 1 ? t.left(maxLength_) : t;
    const int n = static_cast<int>(texto_.size());
    if (sel.SelFin > n || sel.SelAncla > n)
        sel = SeleccionKora{};
}

QString ModeloTexto::mostrado() const {
    if (passwordChar.isNull())
        return texto_;
    return QString(texto_.size(), passwordChar);
}

QChar ModeloTexto::filtrar(QChar c) const {
    if (readOnly || !esImprimible(c))
        return {};
    // Case is converted before any test, so TablaCaracteres compares the converted character; with
    // both case flags the upper-case one runs last and wins, 'a' becoming 'A'.
    if (filtro & AMinusculas)
        c = c.toLower();
    if (filtro & AMayusculas)
        c = c.toUpper();
    if (filtro & SinFiltro)
        return c;
    if ((filtro & Blancos) && c == QLatin1Char(' '))
        return c;
    // The list overrides Numeros and Letras, and with none of these flags every character is
    // refused; a null QChar is the refusal.
    if (filtro & TablaCaracteres)
        return filtroCadena.contains(c) ? c : QChar();
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (filtro & Numeros)
        return (digito || ((filtro & Letras) && esLetra(c))) ? c : QChar();
    if (filtro & Letras)
        return esLetra(c) ? c : QChar();
    return {};
}

int ModeloTexto::probar(int c) const {
    if (readOnly)
        return 0;
    const int n = static_cast<int>(texto_.size());
    if (c == Retroceso)
        return (sel.haySeleccion() || sel.caret() > 0) ? c : 0;
    if (c == Suprimir)
        return (sel.haySeleccion() || sel.caret() < n) ? c : 0;
    if (c <= 0 || c > 0xFFFF || !esImprimible(QChar(static_cast<char16_t>(c))))
        return 0;
    if (!sel.haySeleccion() && maxLength_ >= 1) {
        // Inserting refuses any character once the text is full. Overwriting refuses only when the
        // text is full and the caret is at the end: with a limit of 5, "abcde" and the caret at 2,
        // a typed character replaces the third one. With a selection the check is skipped, since
        // the selection is deleted first.
        if (insertar ? n >= maxLength_ : (n >= maxLength_ && sel.caret() >= maxLength_))
            return 0;
    }
    return filtrar(QChar(static_cast<char16_t>(c))).unicode();
}

void ModeloTexto::borrarRango(int desde, int hasta) {
    texto_.remove(desde, hasta - desde);
    sel.colapsar(desde);
}

bool ModeloTexto::editar(int c) {
    const int r = probar(c);
    if (r == 0)
        return false;
    sel.limitar(static_cast<int>(texto_.size()));
    if (r == Retroceso) {
        if (sel.haySeleccion())
            borrarRango(sel.SelInicio, sel.SelFin);
        else
            borrarRango(sel.caret() - 1, sel.caret());
        return true;
    }
    if (r == Suprimir) {
        if (sel.haySeleccion())
            borrarRango(sel.SelInicio, sel.SelFin);
        else
            borrarRango(sel.caret(), sel.caret() + 1);
        return true;
    }
    bool borrada = false;
    if (sel.haySeleccion()) {
        borrarRango(sel.SelInicio, sel.SelFin);
        borrada = true;
    }
    const int pos = sel.caret();
    const QChar ch(static_cast<char16_t>(r));
    // After a selection is deleted the character is always inserted, even in overwrite mode, so
    // typing over a selection does not also eat the next character; overwriting "abc" at caret 1
    // with 'x' gives "axc", caret 2.
    if (insertar || borrada || pos >= texto_.size())
        texto_.insert(pos, ch);
    else
        texto_[pos] = ch;
    sel.colapsar(pos + 1);
    return true;
}

bool ModeloTexto::pegar(const QString& portapapeles) {
    if (readOnly)
        return false;
    QString guardados;
    for (const QChar c : portapapeles) {
        const QChar f = filtrar(c);
        if (!f.isNull())
            guardados += f;
    }
    sel.limitar(static_cast<int>(texto_.size()));
    if (guardados.isEmpty() && !sel.haySeleccion())
        return false;
    const QString antes = texto_;
    const int pos = sel.SelInicio;
    QString nuevo = texto_.left(pos) + guardados + texto_.mid(sel.SelFin);
    int caret = pos + static_cast<int>(guardados.size());
    // The cut takes the end of the whole result, so original text after the insertion point is
    // lost too: limit 5, "abcd", caret 1, pasting "xy" gives "axybcd", cut to "axybc", caret 3.
    if (maxLength_ >= 1 && nuevo.size() > maxLength_) {
        nuevo.truncate(maxLength_);
        caret = std::min(caret, maxLength_);
    }
    texto_ = nuevo;
    sel.colapsar(caret);
    return texto_ != antes;
}

QString ModeloTexto::seleccionado() const {
    return texto_.mid(sel.SelInicio, sel.longitud());
}

bool ModeloTexto::borrarSeleccion() {
    if (readOnly || !sel.haySeleccion())
        return false;
    sel.limitar(static_cast<int>(texto_.size()));
    borrarRango(sel.SelInicio, sel.SelFin);
    return true;
}

bool ModeloTexto::vaciar() {
    if (readOnly)
        return false;
    const bool habia = !texto_.isEmpty();
    setTexto(QString());
    sel = SeleccionKora{};
    return habia;
}

bool ModeloTexto::lleno() const {
    // With a limit of 4 and "abcd", the caret at 4 makes this true and at 2 false; an unlimited
    // model is never full.
    return maxLength_ >= 1 && texto_.size() == maxLength_ && sel.caret() == maxLength_;
}

void ModeloTexto::inicio(bool extender) {
    extender ? sel.extenderA(0) : sel.colapsar(0);
}

void ModeloTexto::fin(bool extender) {
    const int n = static_cast<int>(texto_.size());
    extender ? sel.extenderA(n) : sel.colapsar(n);
}

void ModeloTexto::izquierda(bool extender, bool palabra) {
    int p = sel.caret();
    if (!extender && sel.haySeleccion())
        p = sel.SelInicio;
    if (palabra) {
        // Only the space separates words: skip spaces, then the word, so in "ab cd" a caret at 3
        // moves to 0.
        while (p > 0 && texto_[p - 1] == QLatin1Char(' '))
            --p;
        while (p > 0 && texto_[p - 1] != QLatin1Char(' '))
            --p;
    } else if (p > 0) {
        --p;
    }
    extender ? sel.extenderA(p) : sel.colapsar(p);
}

void ModeloTexto::derecha(bool extender, bool palabra) {
    const int n = static_cast<int>(texto_.size());
    int p = sel.caret();
    if (!extender && sel.haySeleccion())
        p = sel.SelFin;
    if (palabra) {
        while (p < n && texto_[p] != QLatin1Char(' '))
            ++p;
        while (p < n && texto_[p] == QLatin1Char(' '))
            ++p;
    } else if (p < n) {
        ++p;
    }
    extender ? sel.extenderA(p) : sel.colapsar(p);
}

QString ModeloTexto::relleno(int libre, int anchoPrompt) const {
    if (promptChar.isNull() || maxLength_ < 1 || anchoPrompt <= 0 || libre <= 0)
        return {};
    const int faltan = maxLength_ - static_cast<int>(texto_.size());
    // Integer division gives the prompts that fit, capped by the room left: limit 10, 6
    // characters, 50 free pixels at 8 each give min(4, 6) = 4.
    return QString(std::max(0, std::min(faltan, libre / anchoPrompt)), promptChar);
}

void ModeloTexto::setSelStart(int v) {
    sel.colapsar(std::clamp(v, 0, static_cast<int>(texto_.size())));
}

void ModeloTexto::setSelLength(int v) {
    const int n = static_cast<int>(texto_.size());
    const int inicio = std::min(sel.SelInicio, n);
    // -1 selects to the end; other lengths clamp to the text, so start 2 and length 10 on 5
    // characters select from 2 to 5.
    sel.seleccionar(inicio, v == -1 ? n : std::clamp(inicio + v, 0, n));
}

void ModeloTexto::actualizarTramo(const std::function<int(const QString&)>& ancho, int disponible) {
    const QString s = mostrado();
    const int n = static_cast<int>(s.size());
    const int caret = std::clamp(sel.caret(), 0, n);
    const auto cabe = [&](int a, int b) { return ancho(s.mid(a, b - a)) <= disponible; };
    if (cabe(0, n)) {
        tramo_ = {0, n, true};
        return;
    }
    // The stored run is clamped first because the text may have shrunk since it was computed.
    Tramo t = tramo_;
    t.primero = std::clamp(t.primero, 0, n);
    t.fin = std::clamp(t.fin, t.primero, n);
    // A caret outside the old run starts a new empty run at the caret, anchored on the side it
    // left by. A caret inside shrinks the run to its anchored edge, so regrowth keeps that edge
    // still and the text does not jump.
    if (caret < t.primero) {
        t = {caret, caret, true};
    } else if (caret > t.fin) {
        t = {caret, caret, false};
    } else if (t.anclaInicio) {
        t.fin = t.primero;
    } else {
        t.primero = t.fin;
    }
    // Grow on the free side while it fits, then on the other one so that the run is the largest.
    if (t.anclaInicio) {
        while (t.fin < n && cabe(t.primero, t.fin + 1))
            ++t.fin;
        while (t.primero > 0 && cabe(t.primero - 1, t.fin))
            --t.primero;
        if (caret > t.fin) { // the run from the old start no longer reaches the caret
            t = {caret, caret, false};
            while (t.primero > 0 && cabe(t.primero - 1, t.fin))
                --t.primero;
        }
    } else {
        // At 10 pixels a character and 30 available, with six characters, old run {0, 3, start}
        // and caret 5, the run becomes {5, 5, end}, grows left to 2, cannot reach 6, and ends as
        // {2, 5}.
        while (t.primero > 0 && cabe(t.primero - 1, t.fin))
            --t.primero;
        while (t.fin < n && cabe(t.primero, t.fin + 1))
            ++t.fin;
        if (caret < t.primero) {
            t = {caret, caret, true};
            while (t.fin < n && cabe(t.primero, t.fin + 1))
                ++t.fin;
        }
    }
    tramo_ = t;
}
