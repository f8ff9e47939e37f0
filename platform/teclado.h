#pragma once

// The lock keys' lights, as the desktop's keyboard shows them (false where it cannot be asked).
namespace Teclado {
bool bloqMayusculas();
bool bloqNumerico();
} // namespace Teclado
