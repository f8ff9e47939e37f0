/*
 * Turns a caption into laid-out lines. quitarAmpersand strips the mnemonic marker and partirSaltos
 * splits at line-break pairs. disponer then wraps each piece with the measuring callback, keeps at
 * most MaxLineas lines and finds the line that carries the underline. Each line keeps its start
 * index in the stripped text, so the mnemonic's position can be turned into an index inside its
 * line.
 */
#include "disposiciontexto.h"

#include <algorithm>

namespace DisposicionTexto {

Mnemonico quitarAmpersand(const QString& caption) {
    Mnemonico m;
    m.texto = caption;
    const int i = static_cast<int>(caption.indexOf(QLatin1Char('&')));
    // A caption with no "&", or with "&" as its last character, keeps its text and has no
    // mnemonic. Only the first "&" counts, so "A&&B" becomes "A&B" with "&" as its mnemonic.
    if (i < 0 || i + 1 >= caption.size())
        return m;
    m.texto.remove(i, 1);
    m.caracter = m.texto.at(i).toLower();
    m.posicion = i;
    return m;
}

namespace {
// Splits at the line-break pairs; returns the pieces and, for each, its start in the text.
QList<QPair<QString, int>> partirSaltos(const QString& t, bool saltos) {
    QList<QPair<QString, int>> piezas;
    if (!saltos) {
        piezas.append({t, 0});
        return piezas;
    }
    int inicio = 0;
    int i = 0;
    const auto esSalto = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (i < t.size()) {
        // Any two consecutive break characters make one pair, while a lone one stays in the text.
        // For "a\r\nb" the pieces are ("a",0) and ("b",3).
        if (esSalto(t.at(i)) && i + 1 < t.size() && esSalto(t.at(i + 1))) {
            piezas.append({t.mid(inicio, i - inicio), inicio});
            i += 2;
            inicio = i;
        } else {
            ++i;
        }
    }
    piezas.append({t.mid(inicio), inicio});
    return piezas;
}
} // namespace

Bloque disponer(const QString& caption, bool saltos, bool ajustar, int anchoDisponible,
                const MedidaAncho& medir, int altoLinea) {
    const Mnemonico m = quitarAmpersand(caption);
    Bloque b;
    b.mnemonico = m.caracter;
    // Each line remembers where it starts in the text, to place the underline.
    QList<QPair<QString, int>> lineas;
    for (const auto& [pieza, inicio] : partirSaltos(m.texto, saltos)) {
        if (!ajustar) {
            lineas.append({pieza, inicio});
            continue;
        }
        QString linea;
        int inicioLinea = inicio;
        int i = 0;
        // The loop runs up to i == size so the break below is reached there. An empty piece
        // therefore still appends one empty line.
        while (i <= pieza.size()) {
            // The next word with the blanks before it.
            int fin = i;
            while (fin < pieza.size() && pieza.at(fin) == QLatin1Char(' '))
                ++fin;
            while (fin < pieza.size() && pieza.at(fin) != QLatin1Char(' '))
                ++fin;
            if (fin == i)
                break;
            const QString palabra = pieza.mid(i, fin - i);
            const QString prueba = linea + palabra;
            // The test is >=, so a line exactly as wide as the available width already breaks
            // before the word.
            if (!linea.isEmpty() && medir(prueba) >= anchoDisponible) {
                lineas.append({linea, inicioLinea});
                // The blanks before the word stay at the end of the previous line.
                const QString sinBlancos = palabra.trimmed();
                const int blancos = static_cast<int>(palabra.indexOf(sinBlancos));
                linea = sinBlancos;
                // The new line starts after the blanks that were dropped. For palabra "  foo" at
                // i=5 in a piece starting at 0, blancos is 2 and inicioLinea is 7.
                inicioLinea = inicio + i + std::max(0, blancos);
            } else {
                linea = prueba;
            }
            i = fin;
        }
        lineas.append({linea, inicioLinea});
    }
    if (lineas.size() > MaxLineas)
        lineas.resize(MaxLineas);
    for (const auto& [texto, inicio] : lineas) {
        Linea l{texto, -1};
        // A mnemonic in a cut line, or on a blank dropped at a wrap, gets no underline, though
        // b.mnemonico still holds it.
        if (m.posicion >= inicio && m.posicion < inicio + texto.size())
            l.subrayado = m.posicion - inicio;
        b.ancho = std::max(b.ancho, medir(texto));
        b.lineas.append(l);
    }
    // Only the kept lines count. An empty caption still gives one empty line, so the height is one
    // line height.
    b.alto = static_cast<int>(b.lineas.size()) * altoLinea;
    return b;
}

} // namespace DisposicionTexto
