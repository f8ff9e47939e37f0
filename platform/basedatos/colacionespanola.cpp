#include "colacionespanola.h"

#include <array>

namespace {

struct Peso {
    int primario;   // the letter, without case or accent
    int secundario; // the accent, 0 when none
};

// The letter of a character without its accent (ñ keeps its own), lower case.
QChar baseLenta(QChar c) {
    const QChar l = c.toLower();
    if (l.unicode() == 0x00F1)
        return l;
    const QString d = QString(l).normalized(QString::NormalizationForm_D);
    return d.size() > 1 && d[0].unicode() < 128 ? d[0] : l;
}

Peso pesoLento(QChar c) {
    const char16_t u = c.toLower().unicode();
    if (u == 0x00F1) // ñ: its own letter between n and o
        return {('n' << 1) | 1, 0};
    QString d = QString(QChar(u)).normalized(QString::NormalizationForm_D);
    if (d.size() > 1 && d[0].unicode() < 128)
        return {d[0].unicode() << 1, d[1].unicode()};
    return {u << 1, 0};
}

// Names are nearly always Latin: their weights come from a table built once.
Peso pesoDe(QChar c) {
    static const auto tabla = [] {
        std::array<Peso, 0x250> t{};
        for (char16_t u = 0; u < t.size(); ++u)
            t[u] = pesoLento(QChar(u));
        return t;
    }();
    const char16_t u = c.unicode();
    return u < tabla.size() ? tabla[u] : pesoLento(c);
}

} // namespace

int ColacionEspanola::comparar(QStringView a, QStringView b) {
    int desempate = 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Peso pa = pesoDe(a[i]);
        const Peso pb = pesoDe(b[i]);
        if (pa.primario != pb.primario)
            return pa.primario < pb.primario ? -1 : 1;
        if (desempate == 0 && pa.secundario != pb.secundario)
            desempate = pa.secundario < pb.secundario ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return desempate;
}

bool ColacionEspanola::empiezaPor(QStringView texto, QStringView prefijo) {
    // Only the letters count: case and accents are ignored here (in the order they merely break
    // ties), so "maria" finds "María"; ñ keeps its own letter.
    if (texto.size() < prefijo.size())
        return false;
    for (qsizetype i = 0; i < prefijo.size(); ++i)
        if (pesoDe(texto[i]).primario != pesoDe(prefijo[i]).primario)
            return false;
    return true;
}

QString ColacionEspanola::primeroConPrefijo(QStringView prefijo) {
    // Same first weights as the prefix, no accent weights: nothing that begins with it sorts
    // before it (a longer text sorts after, one as long breaks the tie on accents, none here).
    QString r;
    r.reserve(prefijo.size());
    for (const QChar c : prefijo)
        r += baseLenta(c);
    return r;
}
