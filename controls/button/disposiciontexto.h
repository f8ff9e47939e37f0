#pragma once

#include "common/exportakora.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

// The caption of a button or panel laid out in lines, without any widget: the first "&" that has
// a character behind it is removed and that character becomes the mnemonic (underlined when
// drawn); line-break pairs force new lines where the control allows them; with wrapping, words
// are added to a line while it stays narrower than the available width, and the word that
// reaches the width starts the next line (a word wider than the width stays alone on its line).
// At most MaxLineas lines are kept; the rest of a longer caption is cut.
namespace KORA_OCX_EXPORT DisposicionTexto {

constexpr int MaxLineas = 25;

struct Mnemonico {
    QString texto;     // the caption without its "&"
    QChar caracter;    // the mnemonic, lower-cased; null without one
    int posicion = -1; // index of the mnemonic in texto; -1 without one
};
// The first "&" followed by a character.
Mnemonico quitarAmpersand(const QString& caption);

struct Linea {
    QString texto;
    int subrayado = -1; // index of the underlined character in this line; -1 none
};

struct Bloque {
    QList<Linea> lineas;
    int ancho = 0; // the widest line
    int alto = 0;  // lines × line height
    QChar mnemonico;
};

using MedidaAncho = std::function<int(const QString&)>;

// `saltos`: a pair of CR and LF (in either order, or one of them doubled) starts a new line.
// `ajustar`: wrap at blanks to `anchoDisponible`.
Bloque disponer(const QString& caption, bool saltos, bool ajustar, int anchoDisponible,
                const MedidaAncho& medir, int altoLinea);

} // namespace DisposicionTexto
