// The date field and its page in the library's table of controls.
#include "datekora.h"
#include "module/registrocontroles.h"

#include "common/paginapropiedades.h"

KORA_REGISTRAR_CONTROL("DATEKORA.DateKoraCtrl.1", DateKora,
                       "{3D896D89-C3BA-4949-913D-05E2BDE7ED95}", "KORA DATE Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CDateKORAPpgP", PaginaPersonalizar,
                      "{8CFA0886-5CF1-4381-9C27-15965F7D1F12}", "KORA DATE Property Page")
