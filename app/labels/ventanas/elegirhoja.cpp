/*
 * Asks for a spreadsheet or CSV file through ProveedorDialogos, offers its sheets in a list when
 * there are more than one, and reads the chosen sheet with LectorHojas into a shared TablaHoja. An
 * ErrorQVR thrown while listing or reading becomes a message, and the result is then empty.
 */
#include "labels/ventanas/elegirhoja.h"

#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "labels/modelo/formatohoja.h"
#include "mensajes.h"
#include "shell/comunes.h"

#include <QFileInfo>
#include <algorithm>

std::shared_ptr<const TablaHoja> ElegirHoja(const QString& tituloDialogo, const QString& titulo,
                                            const QString& pregunta, const QString& carpeta,
                                            const QString& propuesto) {
    const QString archivo =
        ProveedorDialogos(tituloDialogo, carpeta, LectorHojas::filtroDialogo(), propuesto, false);
    if (archivo.isEmpty())
        return nullptr;
    try {
        QString hoja;
        const QStringList hojas = LectorHojas::hojas(archivo);
        // With a single sheet, hoja stays empty and is passed to LectorHojas::leer as it is.
        if (hojas.size() > 1) {
            // Every sheet, however many: a list, not a button each.
            // The sheet read last time from a file of this name comes first.
            const int i = Mensajes::actual().elegirDeLista(
                pregunta.arg(QFileInfo(archivo).fileName()), titulo, hojas,
                int(std::max<qsizetype>(0, hojas.indexOf(FormatoHoja::HojaRecordada(archivo)))));
            // Any index outside the list, such as a negative one from a cancelled list, ends with
            // no table.
            if (i < 0 || i >= hojas.size())
                return nullptr;
            hoja = hojas.at(i);
        }
        return std::make_shared<const TablaHoja>(LectorHojas::leer(archivo, hoja));
    } catch (const ErrorQVR& e) {
        Mensajes::actual().mostrar(e.descripcion, titulo, Mensajes::Icono::Exclamacion,
                                   Mensajes::Botones::Aceptar);
        return nullptr;
    }
}
