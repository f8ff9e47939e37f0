// Feeds key sequences to the edit models of the number, date, time and text fields. The first
// byte chooses the model, the next ones its settings; the rest is a sequence of actions, each an
// action byte and its operands: a typed character, Backspace, Delete, caret moves (with and
// without Shift, by words), a click or a drag that places the selection, a paste of some text,
// cutting the selection, writing the text from outside, focus out and in. After every action the
// model's rules must hold:
//   every field: the selection lies inside the shown string and SelInicio <= SelFin;
//   number: the digit string is a number within the integer and decimal limits;
//   text: the text is no longer than MaxLength, the shown run holds the caret;
//   date and time: while focused the string keeps the mask's length and its separators.
// Besides those, crashes, hangs and sanitizer reports are faults.

#include "date/modelofecha.h"
#include "num/modelonumero.h"
#include "text/modelotexto.h"
#include "time/modelohora.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// KORA_FUZZ_TRAZA=1 prints the actions and the shown string (to read a finding).
const bool traza = std::getenv("KORA_FUZZ_TRAZA") != nullptr;

void comprobar(bool condicion) {
    if (!condicion)
        __builtin_trap();
}

class Lector {
public:
    Lector(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    bool quedan() const { return p_ < n_; }
    int byte() { return p_ < n_ ? d_[p_++] : 0; }
    // A character: mostly the ones the fields care about, sometimes any 16-bit code.
    int caracter() {
        static const char16_t usuales[] = {u'0', u'1', u'2',      u'5',      u'9', u'-', u',',
                                           u'.', u'/', u':',      u'_',      u' ', u'a', u'P',
                                           u'A', u'M', u'\u00F1', u'\u20AC', u'+', u'e'};
        const int b = byte();
        if (b < 200)
            return usuales[b % (sizeof usuales / sizeof usuales[0])];
        return byte() << 8 | byte();
    }
    QString texto() {
        const int largo = byte() % 24;
        QString s;
        for (int i = 0; i < largo && quedan(); ++i)
            s += QChar(static_cast<char16_t>(caracter()));
        return s;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

void seleccionValida(const SeleccionKora& s, qsizetype largo) {
    comprobar(0 <= s.SelInicio && s.SelInicio <= s.SelFin && s.SelFin <= largo);
    comprobar(0 <= s.SelAncla && s.SelAncla <= largo);
}

// Places the selection as a click (caret) or a drag (anchor and caret) inside the string.
void colocar(SeleccionKora& s, Lector& l, qsizetype largo) {
    const int n = static_cast<int>(largo) + 1;
    const int a = l.byte() % n;
    if (l.byte() & 1)
        s.colapsar(a);
    else
        s.seleccionar(a, l.byte() % n);
}

const QDate hoy(2024, 2, 29);
const QTime ahora(13, 45, 30);

void numero(Lector& l) {
    ModeloNumero m;
    m.setNumEnteros(l.byte() % 17);
    m.setNumDecimales(l.byte() % 12);
    const int s = l.byte();
    if (s & 1)
        m.setSeparadores(QStringLiteral("."), QStringLiteral(","));
    m.verCero = s & 2;
    m.prepararEdicion(s & 4);
    const auto reglas = [&] {
        const QString& d = m.digitos();
        if (traza)
            std::fprintf(stderr, "  [%s] sel %d-%d\n", qPrintable(d), m.sel.SelInicio,
                         m.sel.SelFin);
        seleccionValida(m.sel, d.size());
        comprobar(m.esNumeroValido(d));
        const QString cuerpo = d.startsWith(u'-') ? d.mid(1) : d;
        const qsizetype p = cuerpo.indexOf(m.sepDecimal());
        comprobar((p < 0 ? cuerpo.size() : p) <= m.numEnteros());
        comprobar(p < 0 || cuerpo.size() - p - 1 <= m.numDecimales());
        comprobar(std::isfinite(m.valor()));
        m.visualizacion();
        m.lleno();
    };
    while (l.quedan()) {
        const int accion = l.byte() % 10;
        if (traza)
            std::fprintf(stderr, "accion %d\n", accion);
        switch (accion) {
        case 0:
        case 1:
        case 2:
            m.editar(l.caracter());
            break;
        case 3:
            m.editar(ModeloNumero::Retroceso);
            break;
        case 4:
            m.editar(ModeloNumero::Suprimir);
            break;
        case 5:
            colocar(m.sel, l, m.digitos().size());
            break;
        case 6:
            m.pegar(l.texto());
            break;
        case 7:
            m.borrarSeleccion();
            break;
        case 8:
            m.setTexto(l.texto());
            break;
        case 9: {
            double v = 0;
            char b[sizeof v];
            for (char& c : b)
                c = static_cast<char>(l.byte());
            std::memcpy(&v, b, sizeof v);
            m.setValor(v);
            m.prepararEdicion(l.byte() & 1);
            break;
        }
        }
        reglas();
    }
}

void texto(Lector& l) {
    ModeloTexto m;
    m.setMaxLength(l.byte() % 40);
    m.filtro = l.byte();
    m.filtroCadena = QStringLiteral("0123456789abc");
    m.insertar = l.byte() & 1;
    if (l.byte() & 1)
        m.passwordChar = QLatin1Char('*');
    const int disponible = l.byte();
    const auto reglas = [&] {
        const QString& t = m.texto();
        seleccionValida(m.sel, t.size());
        if (m.maxLength() >= 1)
            comprobar(t.size() <= m.maxLength());
        comprobar(m.mostrado().size() == t.size());
        m.actualizarTramo([](const QString& s) { return 7 * static_cast<int>(s.size()); },
                          disponible);
        const ModeloTexto::Tramo& r = m.tramo();
        comprobar(0 <= r.primero && r.primero <= r.fin && r.fin <= t.size());
        comprobar(r.primero <= m.sel.caret() && m.sel.caret() <= r.fin);
        m.relleno(disponible, 7);
        m.lleno();
    };
    while (l.quedan()) {
        switch (l.byte() % 12) {
        case 0:
        case 1:
        case 2:
            m.editar(l.caracter());
            break;
        case 3:
            m.editar(ModeloTexto::Retroceso);
            break;
        case 4:
            m.editar(ModeloTexto::Suprimir);
            break;
        case 5: {
            const int b = l.byte();
            if (b & 1)
                m.izquierda(b & 2, b & 4);
            else
                m.derecha(b & 2, b & 4);
            break;
        }
        case 6:
            (l.byte() & 1) ? m.inicio(l.byte() & 1) : m.fin(l.byte() & 1);
            break;
        case 7:
            colocar(m.sel, l, m.texto().size());
            break;
        case 8:
            m.pegar(l.texto());
            break;
        case 9:
            m.borrarSeleccion();
            break;
        case 10:
            m.setTexto(l.texto());
            break;
        case 11:
            (l.byte() & 1) ? m.setSelStart(l.byte() - 8) : m.setSelLength(l.byte() - 8);
            break;
        }
        reglas();
    }
}

// The date and time models share their actions; M is ModeloFecha or ModeloHora.
template <typename M, typename Salir, typename PonerTexto>
void mascara(M& m, Lector& l, Salir salir, PonerTexto ponerTexto) {
    m.entrar(l.byte() & 1);
    const auto reglas = [&] {
        const QString& e = m.edicion();
        if (traza)
            std::fprintf(stderr, "  [%s] sel %d-%d\n", qPrintable(e), m.sel.SelInicio,
                         m.sel.SelFin);
        seleccionValida(m.sel, e.size());
        const QString vacia = m.mascaraVacia();
        comprobar(e.size() == vacia.size());
        for (qsizetype i = 0; i < e.size(); ++i)
            comprobar((e[i] == m.separador()) == (vacia[i] == m.separador()));
    };
    reglas();
    while (l.quedan()) {
        const int accion = l.byte() % 10;
        if (traza)
            std::fprintf(stderr, "accion %d\n", accion);
        switch (accion) {
        case 0:
        case 1:
        case 2:
            m.editar(l.caracter());
            break;
        case 3:
            m.editar(M::Retroceso);
            break;
        case 4:
            m.editar(M::Suprimir);
            break;
        case 5: {
            const int b = l.byte();
            (b & 1) ? m.izquierda(b & 2) : m.derecha(b & 2);
            break;
        }
        case 6:
            colocar(m.sel, l, m.edicion().size());
            break;
        case 7:
            m.pegar(l.texto());
            break;
        case 8:
            m.borrarSeleccion();
            break;
        case 9:
            // Focus out (the text may be written from outside meanwhile) and in again.
            salir(l.byte() & 1);
            if (l.byte() & 1)
                ponerTexto(l.texto());
            m.visualizacion();
            m.entrar(l.byte() & 1);
            break;
        }
        reglas();
    }
}

void fecha(Lector& l) {
    ModeloFecha m;
    m.setFormatoFecha(l.byte() % 3);
    m.setFormatoDia(l.byte() % 4);
    m.setFormatoMes(l.byte() % 4);
    m.setFormatoAnio(l.byte() % 3);
    if (l.byte() & 1)
        m.setCaracteres(QStringLiteral(" "), QStringLiteral("-"));
    mascara(
        m, l, [&](bool r) { m.estado(hoy), m.salir(r, hoy); },
        [&](const QString& t) { m.setTexto(t, hoy); });
}

void hora(Lector& l) {
    ModeloHora m;
    m.setFormato(l.byte() % 4);
    if (l.byte() & 1)
        m.setCaracteres(QStringLiteral("."), QStringLiteral("_"));
    mascara(
        m, l, [&](bool r) { m.salir(r, ahora); }, [&](const QString& t) { m.setTexto(t); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    Lector l(datos, largo);
    switch (l.byte() % 4) {
    case 0:
        numero(l);
        break;
    case 1:
        texto(l);
        break;
    case 2:
        fecha(l);
        break;
    case 3:
        hora(l);
        break;
    }
    return 0;
}
