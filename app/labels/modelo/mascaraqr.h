#pragma once
// The mask of a QR Code symbol, chosen as the standard asks (ISO/IEC 18004, 7.8.3: the lowest
// penalty of the eight masks, the first one on a tie) from one symbol already encoded with any
// mask. libzint 2.11 tries every mask by making the whole grid again and spends nine tenths of a
// QR symbol's time there; here the data modules are unmasked once and each mask is scored on rows
// and columns of bits. The result is the symbol the encoder makes by itself (the tests compare
// both over every version and level).

#include <vector>

// modulos: the symbol, lado x lado modules row by row (1 dark, 0 light), encoded with mask
// mascaraUsada (0-7). Puts the best mask on it (data modules masked again, format information
// rewritten) and returns that mask; returns -1, leaving modulos as they were, when the grid is not
// such a symbol (its format information is not that of the mask used at any level).
int MejorMascaraQr(std::vector<unsigned char>& modulos, int lado, int mascaraUsada);
