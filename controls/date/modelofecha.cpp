/*
 * Holds the text of a date mask field: fields joined by separador_ in the order set by
 * formatoFecha_, with the month always present and the day and year optional. texto_ holds the
 * stored value and edicion_ the padded form being edited, rebuilt by formaEdicion whenever texto_
 * changes. visualizacion renders texto_ in its display format. Validation, committing on exit
 * (salir) and normalising after loading (trasCargar) take today's date from the caller, used for
 * blank fields and for filling an empty exit.
 */
#include "modelofecha.h"

#include <QStringList>
#include <algorithm>

namespace {
// Accepts only ASCII digits; an empty string passes.
bool todoDigitos(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
// Pads on the left with '0' only; a longer string comes back unchanged, so "123" stays "123" at
// width 2.
QString rellenarIzquierda(const QString& s, int ancho) {
    return s.size() >= ancho ? s : QString(ancho - s.size(), u'0') + s;
}
// February has 28 here; esFechaValida raises it to 29 for leap years.
constexpr int DiasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
} // namespace

const QString& ModeloFecha::nombreMes(int mes) {
    static const QString nombres[12] = {
        QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
        QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
        QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
        QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    // Out-of-range months are clamped: 0 gives Enero, 13 gives Diciembre.
    return nombres[std::clamp(mes, 1, 12) - 1];
}

const QString& ModeloFecha::nombreDiaSemana(int dia) {
    static const QString nombres[7] = {QStringLiteral("Domingo"), QStringLiteral("Lunes"),
                                       QStringLiteral("Martes"),  QStringLiteral("Miércoles"),
                                       QStringLiteral("Jueves"),  QStringLiteral("Viernes"),
                                       QStringLiteral("Sábado")};
    // Index 0 is Domingo; visualizacion passes QDate::dayOfWeek() % 7, turning Qt's 7 for Sunday
    // into 0.
    return nombres[std::clamp(dia, 0, 6)];
}

// ---------------------------------------------------------------- fields

QList<ModeloFecha::Campo> ModeloFecha::campos() const {
    // Any formatoFecha_ other than Mes_Dia_Anio or Anio_Mes_Dia gives day-month-year order; with
    // Anio_Mes_Dia and Dia_NoSePide the list is {Anio, Mes}.
    const bool dia = formatoDia_ != Dia_NoSePide;
    const bool anio = formatoAnio_ != Anio_NoSePide;
    QList<Campo> r;
    switch (formatoFecha_) {
    case Mes_Dia_Anio:
        r << Mes;
        if (dia)
            r << Dia;
        if (anio)
            r << Anio;
        break;
    case Anio_Mes_Dia:
        if (anio)
            r << Anio;
        r << Mes;
        if (dia)
            r << Dia;
        break;
    default:
        if (dia)
            r << Dia;
        r << Mes;
        if (anio)
            r << Anio;
        break;
    }
    return r;
}

QString ModeloFecha::campoCrudo(const QString& t, Campo c) const {
    // A field's position in campos() is its index among the separated parts; an absent field, or
    // text with too few parts, gives an empty string.
    const qsizetype n = campos().indexOf(c);
    if (n < 0)
        return {};
    const QStringList partes = t.split(separador_);
    return n < partes.size() ? partes.at(n) : QString();
}

QString ModeloFecha::campo(const QString& t, Campo c) const {
    QString v = campoCrudo(t, c);
    // Every relleno_ character is dropped, so a half-typed field keeps only its typed digits.
    v.remove(relleno_);
    return v;
}

bool ModeloFecha::esVacia(const QString& t) const {
    // Separators are skipped, so an empty text, or one made only of filler and separators, counts
    // as empty.
    for (const QString& parte : t.split(separador_))
        for (const QChar ch : parte)
            if (ch != relleno_)
                return false;
    return true;
}

QString ModeloFecha::formaEdicion(const QString& t) const {
    QStringList partes;
    for (const Campo c : campos()) {
        const QString v = campo(t, c);
        // Each field is padded to its fixed width, a blank one with filler: a day "5" becomes
        // "05", and a two-digit year keeps its last two digits, so "1999" becomes "99".
        if (c == Anio) {
            if (formatoAnio_ == Anio_DosDigitos)
                partes << (v.isEmpty() ? QString(2, relleno_) : rellenarIzquierda(v.right(2), 2));
            else
                partes << (v.isEmpty() ? QString(4, relleno_) : rellenarIzquierda(v, 4));
        } else {
            partes << (v.isEmpty() ? QString(2, relleno_) : rellenarIzquierda(v, 2));
        }
    }
    return partes.join(separador_);
}

bool ModeloFecha::esFechaValida(const QString& t, const QDate& hoy) const {
    // An empty text counts as valid here; estado is what tells blank from valid.
    if (esVacia(t))
        return true;
    const QList<Campo> lista = campos();
    // More parts than fields fails; fewer parts pass, the missing fields being blank and so taking
    // today's values.
    if (t.split(separador_).size() > lista.size())
        return false;
    int dia = 0, mes = 0, anio = 0;
    for (const Campo c : lista) {
        QString v = campo(t, c);
        if (v.isEmpty()) // a blank field counts as today's for the check
            v = QString::number(c == Dia ? hoy.day() : c == Mes ? hoy.month() : hoy.year());
        // A year takes up to four digits and a day or month two, so a day of "123" or "1a" fails.
        const int maximo = c == Anio ? 4 : 2;
        if (v.size() > maximo || !todoDigitos(v))
            return false;
        const int n = v.toInt();
        (c == Dia ? dia : c == Mes ? mes : anio) = n;
    }
    if (mes < 1 || mes > 12)
        return false;
    const bool conDia = formatoDia_ != Dia_NoSePide;
    const bool conAnio = formatoAnio_ != Anio_NoSePide;
    if (conAnio && anio <= 0)
        return false;
    if (!conDia)
        return true;
    // Day 31 of month 4 fails, its maximum being 30; day 29 of month 2 passes with year "24" but
    // not with "23".
    int maximo = DiasMes[mes - 1];
    // Leap years by the year as written (two digits or four).
    if (mes == 2 && conAnio && anio % 4 == 0)
        maximo = 29;
    return dia >= 1 && dia <= maximo;
}

int ModeloFecha::anioCalendario(const QString& anio) const {
    const int n = anio.toInt();
    // Two-digit years pivot at 27: "26" means 2026 and "27" means 1927.
    if (formatoAnio_ == Anio_DosDigitos)
        return n < 27 ? 2000 + n : 1900 + n;
    return n;
}

QString ModeloFecha::visualizacion() const {
    const QString d = campo(texto_, Dia);
    const QString m = campo(texto_, Mes);
    const QString a = campo(texto_, Anio);
    QStringList partes;
    for (const Campo c : campos()) {
        if (c == Dia) {
            if (d.isEmpty()) {
                // A blank field is shown raw, as its filler characters.
                partes << campoCrudo(texto_, Dia);
            } else if (formatoDia_ == Dia_SinCero) {
                // Dia_SinCero drops one leading zero: "05" shows as "5".
                partes << (d.size() == 2 && d.startsWith(u'0') ? d.mid(1) : d);
            } else if (formatoDia_ == Dia_NombreDia) {
                QString parte = rellenarIzquierda(d, 2);
                const int anio = a.isEmpty() ? 0 : anioCalendario(a);
                // The weekday prefix, as in "Lunes, 05", is added only when a year is asked for
                // and lies between 1 and 2038 and the month is typed; QDate rejects impossible
                // dates such as day 31 of month 2, which then show the padded day alone.
                if (formatoAnio_ != Anio_NoSePide && anio > 0 && anio < 2039 && !m.isEmpty()) {
                    const QDate fecha(anio, m.toInt(), d.toInt());
                    if (fecha.isValid())
                        parte =
                            nombreDiaSemana(fecha.dayOfWeek() % 7) + QStringLiteral(", ") + parte;
                }
                partes << parte;
            } else {
                partes << rellenarIzquierda(d, 2);
            }
        } else if (c == Mes) {
            // A non-numeric or out-of-range month shows as padded digits rather than a name.
            const int n = m.toInt();
            if (m.isEmpty())
                partes << campoCrudo(texto_, Mes);
            else if (formatoMes_ == Mes_SinCero)
                partes << (m.size() == 2 && m.startsWith(u'0') ? m.mid(1) : m);
            else if (formatoMes_ == Mes_ConCero || n < 1 || n > 12)
                partes << rellenarIzquierda(m, 2);
            else if (formatoMes_ == Mes_NombreCorto)
                partes << nombreMes(n).left(3);
            else
                partes << nombreMes(n);
        } else {
            if (a.isEmpty())
                partes << QString(formatoAnio_ == Anio_DosDigitos ? 2 : 4, relleno_);
            else if (formatoAnio_ == Anio_DosDigitos)
                partes << rellenarIzquierda(a.right(2), 2);
            else
                partes << rellenarIzquierda(a, 4);
        }
    }
    return partes.join(separador_);
}

QString ModeloFecha::componerCampos(const QString& dia, const QString& mes,
                                    const QString& anio) const {
    QStringList partes;
    for (const Campo c : campos())
        partes << (c == Dia ? dia : c == Mes ? mes : anio);
    return partes.join(separador_);
}

QString ModeloFecha::componer(const QDate& fecha) const {
    // The year is padded to four digits and cut to its last two for Anio_DosDigitos: 2024 gives
    // "24", year 5 gives "05".
    const QString anio = QString::number(fecha.year()).rightJustified(4, u'0');
    return componerCampos(QString::number(fecha.day()).rightJustified(2, u'0'),
                          QString::number(fecha.month()).rightJustified(2, u'0'),
                          formatoAnio_ == Anio_DosDigitos ? anio.right(2) : anio);
}

// ---------------------------------------------------------------- formats and characters

bool ModeloFecha::cambiarFormato(int& formato, int v, int maximo) {
    if (v < 0 || v > maximo)
        return false;
    // The raw fields are read under the old layout before formato changes, since campoCrudo finds
    // them through campos().
    const QList<Campo> antes = campos();
    const QString d = campoCrudo(texto_, Dia);
    const QString m = campoCrudo(texto_, Mes);
    const QString a = campoCrudo(texto_, Anio);
    formato = v;
    // A field that becomes present starts blank.
    const auto nuevo = [&](Campo c, const QString& valor) {
        // A field that was already shown keeps its raw value; a field that drops out is left out
        // by componerCampos and loses its value.
        return antes.contains(c) ? valor : QString(c == Anio ? 4 : 2, relleno_);
    };
    texto_ = componerCampos(nuevo(Dia, d), nuevo(Mes, m), nuevo(Anio, a));
    edicion_ = formaEdicion(texto_);
    // The selection is clamped to the new length, which may be shorter.
    sel.limitar(static_cast<int>(edicion_.size()));
    return true;
}

bool ModeloFecha::setFormatoFecha(int v) {
    return cambiarFormato(formatoFecha_, v, 2);
}
bool ModeloFecha::setFormatoDia(int v) {
    return cambiarFormato(formatoDia_, v, 3);
}
bool ModeloFecha::setFormatoMes(int v) {
    return cambiarFormato(formatoMes_, v, 3);
}
bool ModeloFecha::setFormatoAnio(int v) {
    return cambiarFormato(formatoAnio_, v, 2);
}

// ---------------------------------------------------------------- content

bool ModeloFecha::setTexto(const QString& t, const QDate& hoy) {
    // An empty string sets the blank mask; invalid text returns false and changes nothing; valid
    // text is stored as given and only edicion_ is padded.
    if (t.isEmpty())
        texto_ = mascaraVacia();
    else if (esFechaValida(t, hoy))
        texto_ = t;
    else
        return false;
    edicion_ = formaEdicion(texto_);
    sel.colapsar(0);
    return true;
}

int ModeloFecha::estado(const QDate& hoy) const {
    // Returns 0 for the blank mask, 1 for a valid date and -1 otherwise, the codes DateKora raises
    // through ValidarFecha.
    if (edicion_ == mascaraVacia())
        return 0;
    return esFechaValida(edicion_, hoy) ? 1 : -1;
}

void ModeloFecha::salir(bool rellenar, const QDate& hoy) {
    // Without rellenar the edited text is committed even if invalid. With it, an invalid date is
    // first replaced by the blank mask, and a field that esVacia then finds empty is set to
    // today's date.
    if (rellenar) {
        if (!esFechaValida(edicion_, hoy))
            edicion_ = mascaraVacia();
        if (esVacia(edicion_))
            edicion_ = componer(hoy);
    }
    texto_ = edicion_;
}

void ModeloFecha::trasCargar(const QDate& hoy) {
    // Each '/' becomes the current separator, so a text loaded with '/' splits correctly; text
    // still invalid after that falls back to the blank mask.
    texto_.replace(u'/', separador_);
    if (!esFechaValida(texto_, hoy))
        texto_ = mascaraVacia();
    edicion_ = formaEdicion(texto_);
    sel = SeleccionKora{};
}
