#pragma once

#include "common/exportakora.h"

#include "common/seleccionkora.h"

#include <QChar>
#include <QString>
#include <functional>

// The editing rules of the text field, without a window: the content, the filter of typed,
// pasted and inserted characters, the length limit, insert and overwrite typing, the password
// mask, caret moves and the run of characters shown while the string is wider than the field.
// The widget TextKora paints this model and feeds it keys.
class KORA_OCX_EXPORT ModeloTexto {
public:
    // Bits of Filtro.
    enum BitFiltro {
        SinFiltro = 1,    // every printable character
        Blancos = 2,      // the space
        Numeros = 4,      // 0-9
        AMayusculas = 8,  // converted to upper case first
        AMinusculas = 16, // converted to lower case first
        TablaCaracteres = 64,
        Letras = 128
    };
    // Codes of the keys that are not characters.
    static constexpr int Retroceso = 8;
    static constexpr int Suprimir = 1500;
    static constexpr int MaxLengthMaximo = 32766;

    // The characters that may enter the text: ASCII letters, digits, punctuation and the space,
    // the euro sign and the accented letters and signs of the Windows Latin-1 page the field knew.
    static bool esImprimible(QChar c);
    // ASCII letters, the vowels with grave, acute, circumflex and diaeresis in both cases, Ñ ñ.
    static bool esLetra(QChar c);

    const QString& texto() const { return texto_; }
    // Replaces the text (cut to MaxLength when it is at least 1); the selection stays when it
    // still lies inside, otherwise it goes back to 0.
    void setTexto(const QString& t);

    int filtro = SinFiltro;
    QString filtroCadena;
    bool insertar = true; // the mode of typing (copied from Insertar at each focus)
    bool readOnly = false;
    QChar passwordChar; // null: no mask
    QChar promptChar{u'_'};
    SeleccionKora sel;

    int maxLength() const { return maxLength_; }
    void setMaxLength(int v); // clamps to 0..32766

    // The mask (one passwordChar per character) when set, else the text.
    QString mostrado() const;

    // Edit test: the character that would enter for code c (after the case conversion), the
    // code itself for Retroceso and Suprimir, or 0 when refused.
    int probar(int c) const;
    // Test and apply; true when the text changed.
    bool editar(int c);
    // The character that typing c would put in the text as far as filter and case go (no length
    // rule), or a null QChar.
    QChar filtrar(QChar c) const;

    // Clipboard text through the character test; the selection is replaced by what is kept, the
    // result cut to MaxLength. True when the text changed.
    bool pegar(const QString& portapapeles);
    QString seleccionado() const;
    bool borrarSeleccion();
    // Empties the text (Ctrl+Delete); true when there was something.
    bool vaciar();
    // Full: the length equals MaxLength and the caret stands at MaxLength.
    bool lleno() const;

    void inicio(bool extender);
    void fin(bool extender);
    void izquierda(bool extender, bool palabra);
    void derecha(bool extender, bool palabra);

    // The prompt characters shown after the text while it fits: one per free position up to
    // MaxLength, as many as fit in `libre` pixels (none without a prompt or a limit).
    QString relleno(int libre, int anchoPrompt) const;

    // SelStart / SelLength writes.
    void setSelStart(int v);
    void setSelLength(int v);

    // The run of characters shown while the string is wider than `disponible` pixels: the
    // largest that fits and holds the caret. When the caret leaves the run, the run is rebuilt
    // from the caret on the side it left by.
    struct Tramo {
        int primero = 0;
        int fin = 0; // one past the last character shown
        bool anclaInicio = true;
    };
    const Tramo& tramo() const { return tramo_; }
    void actualizarTramo(const std::function<int(const QString&)>& ancho, int disponible);

private:
    void borrarRango(int desde, int hasta);

    QString texto_;
    int maxLength_ = 0;
    Tramo tramo_;
};
