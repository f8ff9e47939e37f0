/*
 * Returns the library's version as a fixed string literal.
 */
#include "koraocx.h"

const char* KoraOcx::version() {
    return "1.0";
}
