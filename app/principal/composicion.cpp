/*
 * Registers each modal form with Menu under the name its button looks up. Every entry builds the
 * form on the stack, with the main window as parent, and runs it with exec(), so the form is
 * destroyed as soon as it closes.
 */
#include "principal/composicion.h"

#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "principal/menu.h"

void ComponerPrograma() {
    Menu::registrarFormulario(QStringLiteral("Datos_Criador"), [](Menu* m) {
        Datos_Criador f(false, m);
        f.exec();
    });
    // Same form as above; only the flag passed to Datos_Criador differs.
    Menu::registrarFormulario(QStringLiteral("Datos_Criador1"), [](Menu* m) {
        Datos_Criador f(true, m);
        f.exec();
    });
    Menu::registrarFormulario(QStringLiteral("Datos_Aves"), [](Menu* m) {
        Datos_Aves f(m);
        f.exec();
    });
    Menu::registrarFormulario(QStringLiteral("Datos_Cesion"), [](Menu* m) {
        Datos_Cesion f(m);
        f.exec();
    });
    Menu::registrarFormulario(QStringLiteral("CreaEtiquetasCuadros"), [](Menu* m) {
        CreaEtiquetasCuadros f(m);
        f.exec();
    });
    Menu::registrarFormulario(QStringLiteral("ImpresionEtiquetas"), [](Menu* m) {
        ImpresionEtiquetas f(m);
        f.exec();
    });
}
