// The time field and its page in the library's table of controls.
#include "module/registrocontroles.h"
#include "timekora.h"

#include "common/paginapropiedades.h"

KORA_REGISTRAR_CONTROL("TIMEKORA.TimeKoraCtrl.1", TimeKora,
                       "{B5999070-E362-4549-9F38-E160E452D68C}", "KORA TIME Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CTimeKORAPpgP", PaginaPersonalizar,
                      "{72FC84CA-95D1-4E04-9B28-9B561DA4DBC0}", "KORA TIME Property Page")
