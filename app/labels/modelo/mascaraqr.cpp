#include "labels/modelo/mascaraqr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The eight mask conditions on row i, column j (true: the data module is inverted).
bool invierte(int mascara, int i, int j) {
    switch (mascara) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The 15 bits of the format information: level and mask with their BCH(15,5) check, masked.
int formato(int nivel, int mascara) {
    static const int indicador[] = {1, 0, 3, 2}; // L M Q H
    const int datos = (indicador[(nivel - 1) & 3] << 3) | mascara;
    int resto = datos << 10;
    for (int b = 14; b >= 10; --b)
        if (resto & (1 << b))
            resto ^= 0x537 << (b - 10);
    return ((datos << 10) | resto) ^ 0x5412;
}

// Where each of the 15 format bits goes (both copies): row, column.
struct Posicion {
    int fila, columna;
};
void posicionesFormato(int lado, Posicion primera[15], Posicion segunda[15]) {
    for (int b = 0; b < 15; ++b) {
        // Around the top-left finder: down column 8, then left along row 8.
        if (b < 6)
            primera[b] = {b, 8};
        else if (b == 6)
            primera[b] = {7, 8};
        else if (b == 7)
            primera[b] = {8, 8};
        else if (b == 8)
            primera[b] = {8, 7};
        else
            primera[b] = {8, 14 - b};
        // Beside the other two finders: along row 8 from the right, then down column 8.
        segunda[b] = b < 8 ? Posicion{8, lado - 1 - b} : Posicion{lado - 15 + b, 8};
    }
}

// The function modules (finders, separators, timing, alignment, format and version areas).
std::vector<unsigned char> funciones(int lado) {
    const int version = (lado - 17) / 4;
    std::vector<unsigned char> f(size_t(lado) * lado, 0);
    auto marca = [&](int i0, int j0, int alto, int ancho) {
        for (int i = std::max(0, i0); i < std::min(lado, i0 + alto); ++i)
            for (int j = std::max(0, j0); j < std::min(lado, j0 + ancho); ++j)
                f[size_t(i) * lado + j] = 1;
    };
    marca(0, 0, 9, 9);        // top-left finder, separator and format bits
    marca(0, lado - 8, 9, 8); // top-right
    marca(lado - 8, 0, 8, 9); // bottom-left, with the dark module
    marca(6, 0, 1, lado);     // timing row
    marca(0, 6, lado, 1);     // timing column
    if (version >= 7) {       // version information
        marca(0, lado - 11, 6, 3);
        marca(lado - 11, 0, 3, 6);
    }
    if (version >= 2) {
        // Alignment centres: 6, then evenly (an even step) back from lado - 7.
        const int cuantos = version / 7 + 2;
        const int paso =
            version == 32 ? 26 : (version * 4 + cuantos * 2 + 1) / (cuantos * 2 - 2) * 2;
        std::vector<int> centros{6};
        for (int k = 0; k < cuantos - 1; ++k)
            centros.insert(centros.begin() + 1, lado - 7 - k * paso);
        for (int a : centros)
            for (int b : centros) {
                const bool finder =
                    (a == 6 && b == 6) || (a == 6 && b == lado - 7) || (a == lado - 7 && b == 6);
                if (!finder)
                    marca(a - 2, b - 2, 5, 5);
            }
    }
    return f;
}

// Up to 177 modules in a line, one bit each: the modules of every row (or column) at one
// position are scored together.
struct Bits {
    std::uint64_t w[3] = {0, 0, 0};
    Bits operator&(const Bits& o) const { return {{w[0] & o.w[0], w[1] & o.w[1], w[2] & o.w[2]}}; }
    Bits operator|(const Bits& o) const { return {{w[0] | o.w[0], w[1] | o.w[1], w[2] | o.w[2]}}; }
    Bits operator^(const Bits& o) const { return {{w[0] ^ o.w[0], w[1] ^ o.w[1], w[2] ^ o.w[2]}}; }
    Bits operator~() const { return {{~w[0], ~w[1], ~w[2]}}; }
    Bits siguiente() const { // bit k + 1 moved to k
        return {{(w[0] >> 1) | (w[1] << 63), (w[1] >> 1) | (w[2] << 63), w[2] >> 1}};
    }
    int cuenta() const { return unos(w[0]) + unos(w[1]) + unos(w[2]); }
    // The bits set in a word, inline (without a popcnt instruction the library call is dearer
    // than the rest of the scoring); most words of a small symbol are zero.
    static int unos(std::uint64_t x) {
        if (!x)
            return 0;
        x = x - ((x >> 1) & 0x5555555555555555u);
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return int((x * 0x0101010101010101u) >> 56);
    }
    void pon(int k, bool v) {
        const std::uint64_t b = std::uint64_t(1) << (k & 63);
        w[k >> 6] = v ? (w[k >> 6] | b) : (w[k >> 6] & ~b);
    }
    bool bit(int k) const { return (w[k >> 6] >> (k & 63)) & 1; }
};

Bits primeros(int n) { // bits 0 .. n-1
    Bits b;
    for (int k = 0; k < n; ++k)
        b.pon(k, true);
    return b;
}

// The standard's rules along lines, all lines at once: L[k] holds position k of every line (bit
// i: line i), lado lines of lado modules. Runs of five or more of one colour score 3 plus 1 for
// each module over five (counted as the windows of five equal modules, plus 2 for each such run's
// first window); the finder-like 1:1:3:1:1 pattern with four light modules before or after it
// (past the edge counts as light) scores 40.
int penalizacionLineas(const Bits* L, int lado, const Bits& todas) {
    Bits iguales[177];
    for (int k = 0; k + 1 < lado; ++k)
        iguales[k] = ~(L[k] ^ L[k + 1]) & todas;
    int total = 0;
    for (int k = 0; k + 5 <= lado; ++k) {
        const Bits cinco = iguales[k] & iguales[k + 1] & iguales[k + 2] & iguales[k + 3];
        total += cinco.cuenta() + 2 * (k == 0 ? cinco : cinco & ~iguales[k - 1]).cuenta();
    }
    for (int k = 0; k + 7 <= lado; ++k) {
        const Bits patron =
            L[k] & ~L[k + 1] & L[k + 2] & L[k + 3] & L[k + 4] & ~L[k + 5] & L[k + 6] & todas;
        if (!patron.cuenta())
            continue;
        Bits antes = todas, despues = todas;
        for (int d = 1; d <= 4; ++d) {
            if (k - d >= 0)
                antes = antes & ~L[k - d];
            if (k + 6 + d < lado)
                despues = despues & ~L[k + 6 + d];
        }
        total += 40 * (patron & (antes | despues)).cuenta();
    }
    return total;
}

// The penalty of a symbol given by its rows R and columns C: the line rules both ways, 2 x 2
// blocks of one colour (3 each) and the balance of dark modules (10 for each 5 % from half).
int penalizacion(const Bits* R, const Bits* C, int lado, const Bits& todas) {
    int total = penalizacionLineas(C, lado, todas) + penalizacionLineas(R, lado, todas);
    int oscuros = 0;
    const Bits pares = primeros(lado - 1); // a row and the next one
    for (int i = 0; i < lado; ++i) {
        oscuros += R[i].cuenta();
        if (i + 1 < lado) {
            const Bits igual = ~(R[i] ^ R[i + 1]); // same colour in rows i and i + 1
            total += 3 * (igual & igual.siguiente() & ~(R[i] ^ R[i].siguiente()) & pares).cuenta();
        }
    }
    const double porCiento = 100.0 * oscuros / (lado * lado);
    return total + 10 * int(std::abs(porCiento - 50.0) / 5.0);
}

// What depends on the size alone: per mask, the modules it inverts by rows and by columns. Kept
// per size for the thread (at most one per version, 1.5 MB for all forty).
struct Tablas {
    std::vector<Bits> filas[8], columnas[8];
};
const Tablas& tablas(int lado) {
    thread_local std::map<int, std::unique_ptr<Tablas>> hechas;
    std::unique_ptr<Tablas>& t = hechas[lado];
    if (!t) {
        t = std::make_unique<Tablas>();
        for (int m = 0; m < 8; ++m) {
            t->filas[m].resize(lado);
            t->columnas[m].resize(lado);
        }
        const std::vector<unsigned char> f = funciones(lado);
        for (int i = 0; i < lado; ++i)
            for (int j = 0; j < lado; ++j)
                for (int m = 0; m < 8; ++m)
                    if (!f[size_t(i) * lado + j] && invierte(m, i, j)) {
                        t->filas[m][i].pon(j, true);
                        t->columnas[m][j].pon(i, true);
                    }
    }
    return *t;
}

} // namespace

int MejorMascaraQr(std::vector<unsigned char>& modulos, int lado, int mascaraUsada) {
    if (lado < 21 || lado > 177 || (lado - 17) % 4 != 0 || mascaraUsada < 0 || mascaraUsada > 7 ||
        modulos.size() != size_t(lado) * lado)
        return -1;
    Posicion primera[15], segunda[15];
    posicionesFormato(lado, primera, segunda);
    Bits R[177], C[177];
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j)
            if (modulos[size_t(i) * lado + j]) {
                R[i].pon(j, true);
                C[j].pon(i, true);
            }
    // The error-correction level is the one the format information holds (the encoder may have
    // raised it), both copies matching the mask used.
    int nivel = 0;
    for (int n = 1; n <= 4 && !nivel; ++n) {
        const int usado = formato(n, mascaraUsada);
        bool iguales = true;
        for (int b = 0; b < 15 && iguales; ++b) {
            const bool bit = (usado >> b) & 1;
            iguales = R[primera[b].fila].bit(primera[b].columna) == bit &&
                      R[segunda[b].fila].bit(segunda[b].columna) == bit;
        }
        if (iguales)
            nivel = n;
    }
    if (!nivel)
        return -1;

    // The data without a mask (function modules, version information among them, as they are),
    // then each mask with its own format information.
    const Tablas& t = tablas(lado);
    for (int k = 0; k < lado; ++k) {
        R[k] = R[k] ^ t.filas[mascaraUsada][k];
        C[k] = C[k] ^ t.columnas[mascaraUsada][k];
    }
    const Bits todas = primeros(lado);
    Bits Rm[177], Cm[177];
    int mejor = 0, menor = 0;
    for (int mascara = 0; mascara < 8; ++mascara) {
        for (int k = 0; k < lado; ++k) {
            Rm[k] = R[k] ^ t.filas[mascara][k];
            Cm[k] = C[k] ^ t.columnas[mascara][k];
        }
        const int bits = formato(nivel, mascara);
        for (int b = 0; b < 15; ++b) {
            const bool bit = (bits >> b) & 1;
            for (const Posicion& q : {primera[b], segunda[b]}) {
                Rm[q.fila].pon(q.columna, bit);
                Cm[q.columna].pon(q.fila, bit);
            }
        }
        const int p = penalizacion(Rm, Cm, lado, todas);
        if (mascara == 0 || p < menor) {
            menor = p;
            mejor = mascara;
        }
    }
    // The symbol with that mask: its data modules masked again, its format information rewritten
    // (the version information does not depend on the mask).
    if (mejor != mascaraUsada) {
        for (int i = 0; i < lado; ++i) {
            const Bits cambia = t.filas[mascaraUsada][i] ^ t.filas[mejor][i];
            for (int j = 0; j < lado; ++j)
                if (cambia.bit(j))
                    modulos[size_t(i) * lado + j] ^= 1;
        }
        const int bits = formato(nivel, mejor);
        for (int b = 0; b < 15; ++b)
            for (const Posicion& q : {primera[b], segunda[b]})
                modulos[size_t(q.fila) * lado + q.columna] = (bits >> b) & 1;
    }
    return mejor;
}
