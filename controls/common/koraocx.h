#pragma once

// Version of the entry-controls library.
namespace KoraOcx {
const char* version();
}
