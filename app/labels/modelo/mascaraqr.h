#pragma once
// The mask of a QR Code symbol, chosen as the standard asks (ISO/IEC 18004, 7.8.3: the lowest
// penalty of the eight masks, the first one on a tie) from one symbol already encoded with any
// mask. libzint 2.11 tries every mask by encoding the whole grid again and spends nine tenths of a
// QR symbol's time there; here the data modules are unmasked once and each mask is scored on a
// plain byte grid. The encoder then makes the symbol with the mask chosen, so the result is the
// symbol the encoder would have chosen by itself (the tests compare both on many texts).

#include <vector>

// modulos: the symbol, lado x lado modules row by row (non-zero dark), encoded with mask
// mascaraUsada (0-7). Returns the mask to encode with, or -1 when the grid is not such a symbol
// (its format information is not that of the mask used at any error-correction level).
int MejorMascaraQr(const std::vector<unsigned char>& modulos, int lado, int mascaraUsada);
