#pragma once

#include "exportaplataforma.h"

// The lock keys' lights, as the desktop's keyboard shows them (false where it cannot be asked).
namespace PLATAFORMA_EXPORT Teclado {
bool bloqMayusculas();
bool bloqNumerico();
} // namespace Teclado
