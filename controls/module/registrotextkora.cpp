// The text field and its two pages in the library's table (the field lives in text/).
#include "registrocontroles.h"

#include "common/paginapropiedades.h"
#include "text/paginafiltro.h"
#include "text/textkora.h"

KORA_REGISTRAR_CONTROL("TEXTKORA.TextKoraCtrl.1", TextKora,
                       "{EAAF9539-E8DC-4912-99C5-4536759AC7D2}", "KORA TEXT Control", 0x20191)
KORA_REGISTRAR_PAGINA("KORA_OCX.CTextKORAPpgP", PaginaPersonalizar,
                      "{E07A4A6F-0C49-40BA-93A3-1ECDDEA2EE8F}", "KORA TEXT Property Page")
KORA_REGISTRAR_PAGINA("TextKora.CTextKoraCustPpg", PaginaFiltro,
                      "{10F2E799-28AA-4E25-B5A4-0BEE2599336F}", "KORA TEXT Filtro Property Page")
