#include "modelohora.h"

#include <QStringList>
#include <algorithm>

namespace {
bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool esMarca(QChar c) {
    return c == u'A' || c == u'a' || c == u'P' || c == u'p';
}
QString dosCifras(int n) {
    return QString::number(n).rightJustified(2, u'0');
}
} // namespace

// ---------------------------------------------------------------- fields

ModeloHora::Partes ModeloHora::partir(const QString& t) const {
    Partes p;
    QString cuerpo = t;
    if (conMarca()) {
        const qsizetype guion = t.lastIndexOf(u'-');
        if (guion >= 0) {
            p.marca = t.mid(guion + 1);
            cuerpo = t.left(guion);
        }
    }
    const QStringList campos = cuerpo.split(separador_);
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
        if (marca.size() != 1 || !esMarca(marca.at(0)))
            return false;
    }
    if (esVacia(t))
        return true;
    if (p.campos > (conSegundos() ? 3 : 2))
        return false;
    const QString campos[3] = {completar(p.hora), completar(p.minuto),
                               conSegundos() ? completar(p.segundo) : QStringLiteral("00")};
    for (const QString& c : campos)
        if (c.size() < 1 || c.size() > 2 || !std::all_of(c.begin(), c.end(), esDigito))
            return false;
    return campos[0].toInt() <= 23 && campos[1].toInt() <= 59 && campos[2].toInt() <= 59;
}

QString ModeloHora::formaEdicion(const QString& t) const {
    const Partes p = partir(t);
    const auto rellenar = [this](const QString& v) {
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
        return limpio.isEmpty() ? QString(2, relleno_) : v;
    };
    QString hora = campo(p.hora);
    const QString marca =
        p.marca.isEmpty() || p.marca == QString(relleno_) ? QStringLiteral("A") : p.marca.left(1);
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
    if (v < 0 || v > 3)
        return false;
    const Partes p = partir(texto_);
    formato_ = v;
    texto_ = componerPartes(p);
    edicion_ = formaEdicion(texto_);
    sel.limitar(static_cast<int>(edicion_.size()));
    return true;
}

bool ModeloHora::setRelleno(const QString& v) {
    return setCaracteres(v, QString(separador_));
}

bool ModeloHora::setSeparador(const QString& v) {
    return setCaracteres(QString(relleno_), v);
}

bool ModeloHora::setCaracteres(const QString& relleno, const QString& separador) {
    const QChar r = relleno.isEmpty() ? QChar(u'_') : relleno.at(0);
    const QChar s = separador.isEmpty() ? QChar(u':') : separador.at(0);
    const auto confundible = [](QChar c) {
        return esDigito(c) || c == u'-' || QStringLiteral("AaPp").contains(c);
    };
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

bool ModeloHora::setTexto(const QString& t) {
    if (!esHoraValida(t))
        return false;
    texto_ = t;
    edicion_ = formaEdicion(texto_);
    sel.colapsar(0);
    return true;
}

void ModeloHora::entrar(bool focusSelect) {
    edicion_ = formaEdicion(texto_);
    const int largo = static_cast<int>(edicion_.size());
    if (esVacia(edicion_))
        sel.colapsar(0);
    else if (focusSelect)
        sel.seleccionar(0, largo);
    else
        sel.colapsar(std::min(sel.SelInicio, largo));
}

void ModeloHora::salir(bool rellenar, const QTime& ahora) {
    if (rellenar) {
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

// ---------------------------------------------------------------- editing

int ModeloHora::posMarca() const {
    return conMarca() ? static_cast<int>(edicion_.size()) - 1 : -1;
}

bool ModeloHora::esSeparador(int pos) const {
    if (pos < 0 || pos >= edicion_.size())
        return false;
    return edicion_.at(pos) == separador_ || (conMarca() && pos == posMarca() - 1);
}

bool ModeloHora::probar(int c) const {
    if (readOnly)
        return false;
    const bool hay = sel.haySeleccion();
    const int largo = static_cast<int>(edicion_.size());
    const int caret = sel.caret();
    if (c == Retroceso)
        return hay || caret > 0;
    if (c == Suprimir)
        return hay || caret < largo;
    if (c >= u'0' && c <= u'9') {
        if (!hay && caret >= largo)
            return false;
        // Digits never go into the marker: it would make the time invalid.
        int pos = hay ? sel.SelInicio : caret;
        while (esSeparador(pos))
            ++pos;
        return pos != posMarca() && pos < largo;
    }
    if (c < 0x10000 && esMarca(QChar(static_cast<char16_t>(c))))
        return conMarca() && caret == posMarca();
    return false;
}

void ModeloHora::limpiarSeleccion() {
    for (int i = sel.SelInicio; i < sel.SelFin && i < edicion_.size(); ++i)
        if (!esSeparador(i))
            edicion_[i] = relleno_;
    sel.colapsar(sel.SelInicio);
}

void ModeloHora::desplazarDesde(int pos) {
    // Digits shift left over the separators; the marker keeps its place.
    QList<int> posiciones;
    for (int i = pos; i < edicion_.size(); ++i)
        if (!esSeparador(i) && i != posMarca())
            posiciones << i;
    for (qsizetype k = 0; k + 1 < posiciones.size(); ++k)
        edicion_[posiciones[k]] = edicion_.at(posiciones[k + 1]);
    if (!posiciones.isEmpty())
        edicion_[posiciones.last()] = relleno_;
}

bool ModeloHora::editar(int c) {
    if (!probar(c))
        return false;
    const int largo = static_cast<int>(edicion_.size());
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
    if (sel.haySeleccion())
        limpiarSeleccion();
    int pos = sel.caret();
    while (pos < largo && esSeparador(pos))
        ++pos;
    if (pos >= largo)
        return false;
    edicion_[pos] = QChar(static_cast<char16_t>(c));
    ++pos;
    if (esSeparador(pos))
        ++pos;
    sel.colapsar(pos);
    return true;
}

bool ModeloHora::pegar(const QString& portapapeles) {
    if (readOnly)
        return false;
    const int largo = static_cast<int>(edicion_.size());
    int pos = sel.caret();
    bool cambio = false;
    for (qsizetype i = 0; i < portapapeles.size() && pos < largo;) {
        const QChar ch = portapapeles.at(i);
        const QChar destino = edicion_.at(pos);
        if (esSeparador(pos)) {
            // A digit belongs in the next digit position; any other character stands for the
            // separator. So "173015" and "17.30.15" both paste as 17:30:15.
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

bool ModeloHora::borrarSeleccion() {
    if (readOnly || !sel.haySeleccion())
        return false;
    limpiarSeleccion();
    return true;
}

void ModeloHora::izquierda(bool extender) {
    int pos = sel.caret() - 1;
    if (pos > 0 && esSeparador(pos))
        --pos;
    pos = std::max(pos, 0);
    extender ? sel.extenderA(pos) : sel.colapsar(pos);
}

void ModeloHora::derecha(bool extender) {
    const int largo = static_cast<int>(edicion_.size());
    int pos = sel.caret() + 1;
    if (esSeparador(pos))
        ++pos;
    pos = std::min(pos, largo);
    extender ? sel.extenderA(pos) : sel.colapsar(pos);
}
