// The numeric field and its page in the library's table of controls.
#include "module/registrocontroles.h"
#include "numkora.h"

#include "common/paginapropiedades.h"

KORA_REGISTRAR_CONTROL("NUMKORA.NumKoraCtrl.1", NumKora, "{8E237CC0-EFAE-47B6-8593-EA5F13E78D0C}",
                       "KORA NUM Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CNumKORAPpgP", PaginaPersonalizar,
                      "{E06021CF-0A86-4B9C-8B96-0553887D3E6B}", "KORA NUM Property Page")
