/*
 * Edits the certificate texts and the logo path kept in the settings. Each of the four boxes is
 * filled from its key when the form is built and written back by Graba in the same order; Claves
 * and Rotulos are both indexed by CampoCesion. The logo box has a search button that opens a JPEG
 * file dialog.
 */
#include "documents/datoscesion.h"

#include "documents/paginas.h"
#include "mensajes.h"
#include "perfilini.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QCoreApplication>

namespace {
// By box: the settings key and the caption.
const char* const Claves[Datos_Cesion::NumCampos] = {"Certifico", "TextoNacimiento", "TextoAdjunto",
                                                     "Logotipo"};
// Both arrays hold NumCampos entries in CampoCesion order, so a new box needs an entry in each.
const char* const Rotulos[Datos_Cesion::NumCampos] = {"Certifico", "Texto Nacimiento",
                                                      "Texto Adjunto", "Logotipo"};
} // namespace

Datos_Cesion::Datos_Cesion(QWidget* padre)
    : FormularioKora(QStringLiteral("Datos_Cesion"), QStringLiteral("Datos Cesion"), padre) {
    for (int i = 0; i < NumCampos; ++i) {
        // The values are read back cut at 126 characters: the fields take no more.
        anadirCampo(i, QLatin1String(Rotulos[i]), i == Logotipo ? 255 : PerfilIni::LargoMaximo);
        leerIniEn(Alf[i], QLatin1String(Claves[i]));
    }
    // Only the statement box is widened, to at least 480 pixels.
    Alf[Certifico]->setMinimumWidth(480);
    ConBotonBusqueda(Alf[Logotipo], true);
    connect(Alf[Logotipo], &TextKora::ButtonClick, this, &Datos_Cesion::ElegirLogotipo);
    Graba = anadirBoton(QStringLiteral("Graba"), QString::fromUtf8("&Graba Datos Cesión"));
    connect(Graba, &BotonKora::Click, this, &Datos_Cesion::Graba_Click);
}

void Datos_Cesion::Graba_Click() {
    // All four keys are written in one call, in box order.
    QList<QPair<QString, QString>> valores;
    for (int i = 0; i < NumCampos; ++i)
        valores.append({QLatin1String(Claves[i]), Alf[i]->Text()});
    // A failed write keeps the form open with what was typed.
    if (grabarIni(QStringLiteral("Graba_Click"), valores))
        accept();
}

void Datos_Cesion::ElegirLogotipo() {
    QCoreApplication::processEvents();
    const ResultadoDialogo r = DialogoAbrir(QStringLiteral("Logotipo"), FiltroFotosJpeg());
    // A filter index of 0 is handled as no file picked, and 1 as a file picked. Any other value
    // leaves the box and the focus as they were.
    if (r.indiceFiltro == 0) {
        Mensajes::actual().mostrar(QStringLiteral("No seleccionado Foto"), QString(),
                                   Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
        Alf[Logotipo]->setFocus();
    } else if (r.indiceFiltro == 1) {
        // Even after the JPEG filter, the name is checked with EsNombreJpeg before it replaces the
        // box's text.
        if (EsNombreJpeg(r.archivo))
            Alf[Logotipo]->setText(r.archivo);
        else
            Mensajes::actual().mostrar(QStringLiteral("El Logotipo tiene que ser jpg"), QString(),
                                       Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
        Alf[Logotipo]->setFocus();
    }
}
