/*
 * Holds the edited form of a number as a digit string (an optional leading minus, digits and at
 * most one decimal separator, never the thousands separator) with a selection, and turns it into a
 * double, a grouped display text or an edit-ready text. Each key goes through probar, which checks
 * the edit against the string without its selection and the numEnteros_ and numDecimales_ limits;
 * editar applies only what probar allows. Whole-text inputs (setTexto, setValor, pegar) are
 * checked by esNumeroValido and trimmed to the limits by cortar instead.
 */
#include "modelonumero.h"

#include <algorithm>
#include <cmath>

namespace {
bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

void ModeloNumero::setDigitos(const QString& d) {
    digitos_ = d;
    sel.limitar(static_cast<int>(digitos_.size()));
}

void ModeloNumero::setNumEnteros(int v) {
    numEnteros_ = std::clamp(v, 1, 15);
}

void ModeloNumero::setNumDecimales(int v) {
    numDecimales_ = std::clamp(v, 0, 10);
}

bool ModeloNumero::setSepDecimal(const QString& v) {
    return setSeparadores(v, QString(sepMiles_));
}

bool ModeloNumero::setSepMiles(const QString& v) {
    return setSeparadores(QString(sepDecimal_), v);
}

bool ModeloNumero::setSeparadores(const QString& decimal, const QString& miles) {
    // An empty argument falls back to ',' or '.'; only the first character counts, and the two
    // must differ and be neither a digit nor a minus.
    const QChar d = decimal.isEmpty() ? QChar(u',') : decimal.at(0);
    const QChar m = miles.isEmpty() ? QChar(u'.') : miles.at(0);
    if (esDigito(d) || esDigito(m) || d == u'-' || m == u'-' || d == m)
        return false;
    digitos_.replace(sepDecimal_, d); // the digit string never holds the thousands separator
    sepDecimal_ = d;
    sepMiles_ = m;
    return true;
}

// ---------------------------------------------------------------- numbers

bool ModeloNumero::esNumeroValido(const QString& s) const {
    // Checked character by character: a leading "-", then digits and one separator. A sign
    // anywhere else is refused, so that nothing but a number can become the digit string.
    int separadores = 0;
    // With ',' as the separator, "-12,5" passes and "1,2,3" fails at its second comma, since the
    // counter rises only on separators; "" and "-" also pass.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (esDigito(c))
            continue;
        if (c == u'-' && i == 0)
            continue;
        if (c == sepDecimal_ && ++separadores == 1)
            continue;
        return false;
    }
    return true;
}

QString ModeloNumero::cortar(const QString& s) const {
    const bool negativo = s.startsWith(u'-');
    const QString cuerpo = negativo ? s.mid(1) : s;
    const qsizetype p = cuerpo.indexOf(sepDecimal_);
    QString r;
    if (p < 0) {
        // Extra integer digits go from the left and extra decimals from the right: with 3 and 2,
        // "-12345,678" becomes "-345,67"; a separator with no decimal kept is dropped, so "12,"
        // becomes "12".
        r = cuerpo.right(numEnteros_);
    } else {
        r = cuerpo.left(p).right(numEnteros_);
        const QString decimales = cuerpo.mid(p + 1).left(numDecimales_);
        if (!decimales.isEmpty() && numDecimales_ > 0)
            r += sepDecimal_ + decimales;
    }
    return negativo ? QLatin1Char('-') + r : r;
}

bool ModeloNumero::esCero(const QString& s) {
    // Any string without a nonzero digit is zero, "", "-" and "-0,00" included.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return !esDigito(c) || c == u'0'; });
}

bool ModeloNumero::setTexto(const QString& t) {
    QString limpio = t;
    limpio.remove(sepMiles_);
    if (!esNumeroValido(limpio))
        return false;
    digitos_ = cortar(limpio);
    sel.colapsar(static_cast<int>(digitos_.size()));
    return true;
}

QChar ModeloNumero::puntoDecimal() {
    // The conversions below are the C locale's, whatever the user's regional settings say.
    return QLatin1Char('.');
}

double ModeloNumero::valor() const {
    QString s = digitos_;
    s.replace(sepDecimal_, puntoDecimal());
    const bool negativo = s.startsWith(u'-');
    QString cuerpo = negativo ? s.mid(1) : s;
    // The sign is taken off first and a bare separator completed with a zero, so ",5" reads 0.5,
    // "5," reads 5.0 and "-,5" reads -0.5; "" or "-" fail conversion and give 0.0.
    if (cuerpo.startsWith(puntoDecimal()))
        cuerpo.prepend(u'0');
    if (cuerpo.endsWith(puntoDecimal()))
        cuerpo.append(u'0');
    bool ok = false;
    const double v = cuerpo.toDouble(&ok);
    if (!ok)
        return 0.0;
    return negativo ? -v : v;
}

bool ModeloNumero::setValor(double v) {
    if (!std::isfinite(v))
        return false;
    // Fixed notation keeps exponents out: 1234.5 becomes "1234.500000", then "1234,500000", which
    // cortar trims to the limits.
    QString t = QString::number(v, 'f', 6);
    t.replace(puntoDecimal(), sepDecimal_);
    if (!esNumeroValido(t))
        return false;
    digitos_ = cortar(t);
    sel.colapsar(static_cast<int>(digitos_.size()));
    return true;
}

QString ModeloNumero::visualizacion() const {
    const QString s = digitos_.isEmpty() ? QStringLiteral("0") : digitos_;
    const QString cerosDecimales(numDecimales_, u'0');
    // A zero shows as empty unless verCero is set, then as "0" with numDecimales_ zeros after the
    // separator, such as "0,00".
    if (esCero(s)) {
        if (!verCero)
            return {};
        return numDecimales_ > 0 ? QStringLiteral("0") + sepDecimal_ + cerosDecimales
                                 : QStringLiteral("0");
    }
    const bool negativo = s.startsWith(u'-');
    const QString cuerpo = negativo ? s.mid(1) : s;
    const qsizetype p = cuerpo.indexOf(sepDecimal_);
    QString entero = p < 0 ? cuerpo : cuerpo.left(p);
    QString decimales = p < 0 ? QString() : cuerpo.mid(p + 1);
    while (entero.size() > 1 && entero.startsWith(u'0'))
        entero.remove(0, 1);
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    // Trailing zeros go and the decimals are padded back, so "-001234,5" with two decimals shows
    // "-1.234,50"; decimals longer than numDecimales_ stay.
    while (decimales.endsWith(u'0'))
        decimales.chop(1);
    while (decimales.size() < numDecimales_)
        decimales.append(u'0');
    // Groups of three from the right; the first group keeps the remainder.
    QString agrupado;
    // For seven digits primero is 1, giving "1", ".234", ".567"; for six it is 0, and the empty
    // agrupado keeps a separator off the front.
    const qsizetype primero = entero.size() % 3;
    if (primero > 0)
        agrupado = entero.left(primero);
    for (qsizetype i = primero; i < entero.size(); i += 3) {
        if (!agrupado.isEmpty())
            agrupado += sepMiles_;
        agrupado += entero.mid(i, 3);
    }
    QString r = negativo ? QLatin1Char('-') + agrupado : agrupado;
    if (numDecimales_ > 0)
        r += sepDecimal_ + decimales;
    return r;
}

// ---------------------------------------------------------------- editing

bool ModeloNumero::probar(int c) const {
    if (readOnly)
        return false;
    const QString& s = digitos_;
    const int n = static_cast<int>(s.size());
    const int p = posSeparador(s);
    const bool neg = s.startsWith(u'-');
    const int a = sel.SelInicio;
    const int b = sel.SelFin;
    const bool hay = sel.haySeleccion();
    const int caret = hay ? a : sel.caret();
    // What stays of the string once the selection is gone, and where the character goes.
    const QString resto = s.left(a) + s.mid(b);
    const bool negResto = resto.startsWith(u'-');
    const int pResto = posSeparador(resto);
    const int digitosResto = static_cast<int>(resto.size()) - (negResto ? 1 : 0);

    if (c == u'-') {
        // Over a selection from the start; when the separator goes with it, the digits left
        // become integer digits and must fit.
        if (hay)
            return a == 0 && (p < a || p >= b || digitosResto <= numEnteros_);
        return n == 0 || (caret == 0 && !neg);
    }

    if (c >= u'0' && c <= u'9') {
        if (caret == 0 && negResto)
            return false; // never before the sign
        // At or before the separator, or with none (pResto below zero), a digit is an integer
        // digit and needs room below numEnteros_; after it, room below numDecimales_.
        if (pResto < 0 || caret <= pResto) {
            const int enteros = pResto < 0 ? digitosResto : pResto - (negResto ? 1 : 0);
            return enteros < numEnteros_;
        }
        return static_cast<int>(resto.size()) - pResto - 1 < numDecimales_;
    }

    if (c == sepDecimal_.unicode()) {
        if (numDecimales_ <= 0 || pResto >= 0)
            return false;
        if (caret == 0 && negResto)
            return false; // a separator before the sign would break the number
        // Every character after the caret becomes a decimal: with two decimals, a separator after
        // "12" in "12345" would leave three and is refused.
        if (static_cast<int>(resto.size()) - caret > numDecimales_)
            return false;
        if (hay && caret - (negResto ? 1 : 0) > numEnteros_)
            return false;
        return true;
    }

    if (c == Retroceso || c == Suprimir) {
        if (hay) {
            const bool separadorDentro = p >= a && p < b;
            // Once the separator goes, every remaining digit is an integer digit.
            return !separadorDentro || digitosResto < numEnteros_;
        }
        if (c == Retroceso) {
            if (caret == 0)
                return false;
            // Removing the separator joins decimals to integers, allowed only when all then fit:
            // with 3 integers "12,3" may lose it, "12,34" may not.
            if (p >= 0 && caret == p + 1)
                return n - (neg ? 1 : 0) - 1 <= numEnteros_;
            return true;
        }
        if (caret >= n)
            return false;
        if (caret == p)
            return n - (neg ? 1 : 0) - 1 <= numEnteros_;
        return true;
    }
    return false;
}

void ModeloNumero::borrarRango(int desde, int hasta) {
    digitos_.remove(desde, hasta - desde);
    sel.colapsar(desde);
}

bool ModeloNumero::editar(int c) {
    if (!probar(c))
        return false;
    const bool hay = sel.haySeleccion();
    // A selection is removed first; for Backspace or Delete that is the whole edit.
    if (hay)
        borrarRango(sel.SelInicio, sel.SelFin);
    int caret = sel.caret();
    if (c == Retroceso) {
        if (!hay) {
            digitos_.remove(caret - 1, 1);
            sel.colapsar(caret - 1);
        }
        return true;
    }
    if (c == Suprimir) {
        if (!hay) {
            digitos_.remove(caret, 1);
            sel.colapsar(caret);
        }
        return true;
    }
    digitos_.insert(caret, QChar(static_cast<char16_t>(c)));
    sel.colapsar(caret + 1);
    return true;
}

bool ModeloNumero::pegar(const QString& portapapeles) {
    if (readOnly)
        return false;
    const int a = sel.SelInicio;
    // The result is checked as a whole, not key by key; thousands separators are not stripped
    // here, so text holding one fails. cortar enforces the limits, and the caret lands after the
    // pasted text, at most at the end.
    const QString r = digitos_.left(a) + portapapeles + digitos_.mid(sel.SelFin);
    if (!esNumeroValido(r))
        return false;
    digitos_ = cortar(r);
    const int pos =
        std::min(a + static_cast<int>(portapapeles.size()), static_cast<int>(digitos_.size()));
    sel.colapsar(pos);
    return true;
}

bool ModeloNumero::borrarSeleccion() {
    // The same rule as Delete on the selection: cutting the separator joins the decimals to the
    // integers, refused when they would not fit.
    if (readOnly || !sel.haySeleccion() || !probar(Suprimir))
        return false;
    borrarRango(sel.SelInicio, sel.SelFin);
    return true;
}

void ModeloNumero::prepararEdicion(bool seleccionarTodo) {
    QString s = digitos_;
    const qsizetype p = s.indexOf(sepDecimal_);
    if (p >= 0) {
        // With two decimals "12" becomes "12,00" and "3,5" becomes "3,50"; a zero, "" included, is
        // then cleared so editing starts empty.
        while (s.size() - p - 1 < numDecimales_)
            s.append(u'0');
    } else if (numDecimales_ >= 1) {
        if (s.isEmpty())
            s = QStringLiteral("0");
        s += sepDecimal_ + QString(numDecimales_, u'0');
    }
    if (esCero(s))
        s.clear();
    digitos_ = s;
    const int largo = static_cast<int>(digitos_.size());
    if (seleccionarTodo)
        sel.seleccionar(0, largo);
    else
        sel.colapsar(std::min(sel.SelInicio, largo));
}

bool ModeloNumero::lleno() const {
    // The length with every position used: 3 integers and 2 decimals give 6 for "123,45", one more
    // with a sign; full means the caret is there and a digit would be refused.
    const int ultima = numEnteros_ + (numDecimales_ > 0 ? numDecimales_ + 1 : 0) +
                       (digitos_.startsWith(u'-') ? 1 : 0);
    return sel.caret() == ultima && !probar(u'0');
}

void ModeloNumero::setSelStart(int v) {
    if (v < 0 || v > digitos_.size())
        return;
    sel.colapsar(v);
}

void ModeloNumero::setSelLength(int v) {
    const int largo = static_cast<int>(digitos_.size());
    // -1 selects to the end and anything lower is ignored; the end is clamped to the string and
    // never falls before the start.
    if (v < -1)
        return;
    const int inicio = sel.SelInicio;
    const int fin = v == -1 ? largo : std::min(inicio + v, largo);
    sel.seleccionar(inicio, std::max(fin, inicio));
}
