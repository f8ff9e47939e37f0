/*
 * Handles the text of a masked time field: hour, minute, an optional second field and, in marker
 * formats, a trailing '-' with an A or P letter. partir splits a text into these parts,
 * esHoraValida checks them, formaEdicion pads them into the fixed-width editing mask, and
 * visualizacion builds a display string with a 12-hour AM/PM form. texto_ holds the committed
 * value and edicion_ the string being typed. setTexto, setFormato and trasCargar rebuild edicion_
 * from texto_, and salir copies it back.
 */
#include "modelohora.h"

#include <QStringList>
#include <algorithm>

namespace {
bool letraMarca(QChar c) {
    // Only A and P, in either case, count as markers.
    return c == u'A' || c == u'a' || c == u'P' || c == u'p';
}
QString dosCifras(int n) {
    // For example, 7 gives "07"; values of 100 or more keep all their digits.
    return QString::number(n).rightJustified(2, u'0');
}
} // namespace

// ---------------------------------------------------------------- fields

ModeloHora::Partes ModeloHora::partir(const QString& t) const {
    Partes p;
    QString cuerpo = t;
    if (conMarca()) {
        // The last '-' splits off the marker, and only the part before it is split on separador_.
        const qsizetype guion = t.lastIndexOf(u'-');
        if (guion >= 0) {
            p.marca = t.mid(guion + 1);
            cuerpo = t.left(guion);
        }
    }
    const QStringList campos = cuerpo.split(separador_);
    // An empty body counts as zero fields rather than the single empty field split returns;
    // missing fields come back empty from value().
    p.campos = cuerpo.isEmpty() ? 0 : static_cast<int>(campos.size());
    p.hora = campos.value(0);
    p.minuto = campos.value(1);
    p.segundo = campos.value(2);
    return p;
}

// A field as the check and the display see it: the fill characters go and a single typed digit
// is the units digit ("5_" is 05), a blank field is 00.
QString ModeloHora::completar(const QString& campo) const {
    QString v = campo;
    v.remove(relleno_);
    if (v.isEmpty())
        return QStringLiteral("00");
    return v.size() == 1 ? QLatin1Char('0') + v : v;
}

bool ModeloHora::esVacia(const QString& t) const {
    const Partes p = partir(t);
    // The text is blank when every field holds only fill characters or nothing at all; the marker
    // is not looked at.
    for (const QString& campo : {p.hora, p.minuto, p.segundo})
        for (const QChar c : campo)
            if (c != relleno_)
                return false;
    return true;
}

bool ModeloHora::esHoraValida(const QString& t) const {
    if (t.isEmpty())
        return true;
    const Partes p = partir(t);
    // Blank or not, two characters per field (fill characters included) and a real marker: a
    // longer field ("0_0", "___") or another marker ("-:") would break the editing mask.
    for (const QString& campo : {p.hora, p.minuto, p.segundo})
        if (campo.size() > 2)
            return false;
    if (conMarca()) {
        const QString marca =
            p.marca.isEmpty() || p.marca == QString(relleno_) ? QStringLiteral("A") : p.marca;
        if (marca.size() != 1 || !letraMarca(marca.at(0)))
            return false;
    }
    if (esVacia(t))
        return true;
    // Too many fields, such as three in a format without seconds, are refused.
    if (p.campos > (conSegundos() ? 3 : 2))
        return false;
    const QString campos[3] = {completar(p.hora), completar(p.minuto),
                               conSegundos() ? completar(p.segundo) : QStringLiteral("00")};
    for (const QString& c : campos)
        if (c.size() < 1 || c.size() > 2 || !std::all_of(c.begin(), c.end(), esDigito))
            return false;
    // For example, hour 24 or minute 60 fails, while 23 and 59 pass.
    return campos[0].toInt() <= 23 && campos[1].toInt() <= 59 && campos[2].toInt() <= 59;
}

QString ModeloHora::formaEdicion(const QString& t) const {
    const Partes p = partir(t);
    const auto rellenar = [this](const QString& v) {
        // A missing or fill-only field becomes two fill characters, and a one-digit field gains a
        // leading 0.
        if (v.isEmpty() || v == QString(relleno_))
            return QString(2, relleno_);
        return v.size() == 1 ? QLatin1Char('0') + v : v;
    };
    QString r = rellenar(p.hora) + separador_ + rellenar(p.minuto);
    if (conSegundos())
        r += separador_ + rellenar(p.segundo);
    if (conMarca())
        r += QLatin1Char('-') + (p.marca.isEmpty() ? QString(relleno_) : p.marca.left(1));
    return r;
}

QString ModeloHora::visualizacion() const {
    if (esVacia(texto_)) {
        // A blank time shows only fill pairs, with no AM/PM suffix even in marker formats.
        QString r = QString(2, relleno_) + separador_ + QString(2, relleno_);
        if (conSegundos())
            r += separador_ + QString(2, relleno_);
        return r;
    }
    const Partes p = partir(texto_);
    const QString minuto = completar(p.minuto).rightJustified(2, u'0');
    const QString segundo = completar(p.segundo).rightJustified(2, u'0');
    QString hora = completar(p.hora).rightJustified(2, u'0');
    QString sufijo;
    if (conMarca()) {
        const int h = hora.toInt();
        // Hour 17 shows as 05 PM and hour 0 as 12 AM. Hours 1 to 12 keep the typed marker,
        // defaulting to A, so 12 with no marker shows 12 AM.
        if (h > 12) {
            hora = dosCifras(h - 12);
            sufijo = QStringLiteral("PM");
        } else if (h == 0) {
            hora = QStringLiteral("12");
            sufijo = QStringLiteral("AM");
        } else {
            const QString marca =
                p.marca.isEmpty() || p.marca == QString(relleno_) ? QStringLiteral("A") : p.marca;
            sufijo = (marca.left(1) + QLatin1Char('M')).toUpper();
        }
    }
    QString r = hora + separador_ + minuto;
    if (conSegundos())
        r += separador_ + segundo;
    if (!sufijo.isEmpty())
        r += QLatin1Char(' ') + sufijo;
    return r;
}

QString ModeloHora::componerPartes(const Partes& p) const {
    const auto campo = [this](const QString& v) {
        QString limpio = v;
        limpio.remove(relleno_);
        // A field holding only fill becomes two fill characters; any other field is kept as typed,
        // fill included.
        return limpio.isEmpty() ? QString(2, relleno_) : v;
    };
    QString hora = campo(p.hora);
    const QString marca =
        p.marca.isEmpty() || p.marca == QString(relleno_) ? QStringLiteral("A") : p.marca.left(1);
    // Only formats without a marker turn a P into a 24-hour value: 05 with P becomes 17, while 12
    // and later hours stay as they are.
    if (!conMarca() && marca.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0 &&
        hora != QString(2, relleno_)) {
        const int h = completar(hora).toInt();
        if (h < 12)
            hora = dosCifras(h + 12); // 05 in the afternoon is 17
    }
    QString r = hora + separador_ + campo(p.minuto);
    if (conSegundos())
        r += separador_ + campo(p.segundo);
    if (conMarca())
        r += QLatin1Char('-') + marca;
    return r;
}

QString ModeloHora::componer(const QTime& hora) const {
    Partes p;
    p.hora = dosCifras(hora.hour());
    p.minuto = dosCifras(hora.minute());
    p.segundo = dosCifras(hora.second());
    return componerPartes(p);
}

// ---------------------------------------------------------------- format and characters

bool ModeloHora::setFormato(int v) {
    // The parts are read under the old format and rebuilt under the new one, so dropping the
    // marker turns a P time such as 05 into 17.
    if (v < 0 || v > 3)
        return false;
    const Partes p = partir(texto_);
    formato_ = v;
    texto_ = componerPartes(p);
    edicion_ = formaEdicion(texto_);
    // The caret and selection are cut to the length of the new mask.
    sel.limitar(static_cast<int>(edicion_.size()));
    return true;
}

bool ModeloHora::confundible(QChar c) const {
    return esDigito(c) || c == u'-' || letraMarca(c);
}

bool ModeloHora::esMarca(QChar c) const {
    return letraMarca(c);
}

// ---------------------------------------------------------------- content

bool ModeloHora::setTexto(const QString& t) {
    // An invalid text leaves everything unchanged and returns false.
    if (!esHoraValida(t))
        return false;
    texto_ = t;
    edicion_ = formaEdicion(texto_);
    sel.colapsar(0);
    return true;
}

void ModeloHora::salir(bool rellenar, const QTime& ahora) {
    if (rellenar) {
        // With rellenar, an invalid edit becomes the empty mask and a blank one becomes the time
        // ahora; without it, edicion_ is committed as typed.
        if (!esHoraValida(edicion_))
            edicion_ = mascaraVacia();
        if (esVacia(edicion_))
            edicion_ = componer(ahora);
    }
    texto_ = edicion_;
}

void ModeloHora::trasCargar() {
    edicion_ = formaEdicion(texto_);
    sel = SeleccionKora{};
}

// ---------------------------------------------------------------- the mask

int ModeloHora::posMarca() const {
    // The marker letter is the last character of the mask; the position is -1 in formats without
    // one.
    return conMarca() ? static_cast<int>(edicion_.size()) - 1 : -1;
}

bool ModeloHora::esSeparador(int pos) const {
    if (pos < 0 || pos >= edicion_.size())
        return false;
    // Besides the base mask's separators, the '-' just before the marker also counts as a
    // separator.
    return ModeloMascara::esSeparador(pos) || (conMarca() && pos == posMarca() - 1);
}
