#include "documents/datoscriador.h"

#include "conexion.h"
#include "documents/criadoreshoja.h"
#include "documents/modeloficha.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "lista.h"
#include "mensajes.h"
#include "perfilini.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QTimer>
#include <iterator>

namespace {
// The nine fields, one row each, in the order the form shows them: the box Alf(indice), its
// caption, the sender's settings key, the recipient's column of CRIADORES, whether it sits beside
// the field above, and whether a stored record without a value leaves what the box holds.
struct Campo {
    int indice;
    const char* rotulo;
    const char* clave;
    const char* columna;
    bool alLado = false;
    bool conservaSiFalta = false;
};
using C = Datos_Criador::CampoCriador;
constexpr Campo Campos[] = {
    {C::Nombre, "Nombre", "NombreCriador", "Nombre"},
    {C::Domicilio, "Domicilio", "Domicilio", "Domicilio"},
    {C::Numero, "Nº", "Numero", "Numero", true},
    {C::Cpostal, "Código Postal", "Cpostal", "Cpostal", false, true},
    {C::Localidad, "Localidad", "Localidad", "Localidad"},
    {C::Provincia, "Provincia", "Provincia", "Provincia"},
    {C::Dni, "D.N.I.", "Dni", "Dni"},
    {C::Telefono, "Telefono", "Telefono", "Telefono"},
    {C::NCriador, "Nº Criador", "NumeroCriador", "Ncriador", false, true},
};
// Every box once: a row that names a box twice (or forgets one) does not build.
constexpr bool cadaCampoUnaVez() {
    for (int i = 0; i < Datos_Criador::NumCampos; ++i) {
        int veces = 0;
        for (const Campo& c : Campos)
            veces += c.indice == i;
        if (veces != 1)
            return false;
    }
    return std::size(Campos) == Datos_Criador::NumCampos;
}
static_assert(cadaCampoUnaVez());

// The row of a box.
const Campo& campoDe(int indice) {
    for (const Campo& c : Campos)
        if (c.indice == indice)
            return c;
    Q_UNREACHABLE();
}

} // namespace

Datos_Criador::Datos_Criador(bool destinatario, QWidget* padre)
    : FormularioFicha(
          destinatario ? QStringLiteral("Datos_Criador1") : QStringLiteral("Datos_Criador"),
          destinatario ? QStringLiteral("Datos Destinatario") : QStringLiteral("Datos Criador"),
          padre),
      destinatario_(destinatario) {
    for (const Campo& c : Campos) {
        QString rotulo = QString::fromUtf8(c.rotulo);
        if (c.indice == Nombre && !destinatario)
            rotulo = QStringLiteral("Nombre Criador");
        // The sender's values live in the settings file, which gives up to 126 characters.
        anadirCampo(c.indice, rotulo, destinatario ? 50 : PerfilIni::LargoMaximo, c.alLado);
    }
    Graba = anadirBoton(QStringLiteral("Graba"), QStringLiteral("&Graba Datos Criador"));
    connect(Graba, &BotonKora::Click, this, &Datos_Criador::Graba_Click);
    if (destinatario_) {
        Borra = anadirBoton(QStringLiteral("Borra"), QStringLiteral("&Borra Datos Criador"));
        connect(Borra, &BotonKora::Click, this, &Datos_Criador::Borra_Click);
        Importar =
            anadirBoton(QStringLiteral("Importar"), QString::fromUtf8("&Importar criadores…"));
        connect(Importar, &BotonKora::Click, this, &Datos_Criador::Importar_Click);
        Exportar =
            anadirBoton(QStringLiteral("Exportar"), QString::fromUtf8("E&xportar criadores…"));
        connect(Exportar, &BotonKora::Click, this, &Datos_Criador::Exportar_Click);
        ConBotonBusqueda(Alf[Nombre], true);
        connect(Alf[Nombre], &TextKora::ButtonClick, this, &Datos_Criador::BuscarDestinatario);
        // The model's values come in the order of the boxes Alf(0) .. Alf(8).
        QStringList columnas;
        for (int i = 0; i < NumCampos; ++i)
            columnas << QLatin1String(campoDe(i).columna);
        abrirFicha(QStringLiteral("CRIADORES"), columnas);
    } else {
        for (const Campo& c : Campos)
            leerIniEn(Alf[c.indice], QLatin1String(c.clave));
    }
}

Datos_Criador::~Datos_Criador() = default;

void Datos_Criador::campoEntra(TextKora* campo) {
    FormularioKora::campoEntra(campo);
    if (destinatario_ && campo == Alf[Nombre])
        vaciarAlEntrar();
}

void Datos_Criador::focoCambia(QWidget* desde, QWidget* hacia) {
    if (!destinatario_ || desde != Alf[Nombre] || hacia != Alf[Domicilio])
        return;
    if (nombreVacioVuelve())
        return;
    // The same name as the last lookup: the boxes already belong to it (and may hold typing).
    if (ficha_ && Alf[Nombre]->property("Tag").toString() == QStringLiteral("SI") &&
        Alf[Nombre]->Text() == ficha_->consultado())
        return;
    Leer_Criador();
}

void Datos_Criador::Leer_Criador() {
    if (!ficha_)
        return;
    // Typing not yet saved is kept: a stored record only fills the boxes left empty.
    const bool conservarEscrito = hayCambiosSinGrabar(true);
    if (!situar(QStringLiteral("Leer_Criador")))
        return;
    // A missing postcode or breeder number leaves what the field holds.
    copiarFicha([](int i) { return campoDe(i).conservaSiFalta; }, conservarEscrito);
}

void Datos_Criador::Importar_Click() {
    if (!Global().Conexion)
        return;
    const QString archivo = ProveedorDialogos(QString::fromUtf8("Importar criadores"), QString(),
                                              LectorHojas::filtroDialogo(), QString(), false);
    if (archivo.isEmpty())
        return;
    CriadoresHoja::ImportarPreguntando(*Global().Conexion, archivo);
}

void Datos_Criador::Exportar_Click() {
    if (!Global().Conexion)
        return;
    const QString archivo =
        ProveedorDialogos(QString::fromUtf8("Exportar criadores"), QString(),
                          QString::fromUtf8("CSV para Excel (*.csv);;Hoja de cálculo ODS (*.ods)"),
                          QStringLiteral("criadores.csv"), true);
    if (archivo.isEmpty() || !ReemplazarSiExiste(archivo, QString::fromUtf8("Exportar criadores")))
        return;
    try {
        if (archivo.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
            CriadoresHoja::ExportarOds(*Global().Conexion, archivo);
        else
            CriadoresHoja::ExportarCsv(*Global().Conexion, archivo);
    } catch (const ErrorQVR& e) {
        Mensajes::actual().mostrar(e.descripcion, QString::fromUtf8("Exportar criadores"),
                                   Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
    }
}

void Datos_Criador::Graba_Click() {
    if (!destinatario_) {
        QList<QPair<QString, QString>> valores;
        for (const Campo& c : Campos)
            valores.append({QLatin1String(c.clave), Alf[c.indice]->Text()});
        // A failed write keeps the form open with what was typed.
        if (grabarIni(QStringLiteral("Graba_Click"), valores))
            accept();
        return;
    }
    grabarFicha();
}

void Datos_Criador::Borra_Click() {
    if (!ficha_ || Alf[Nombre]->property("Tag").toString() != QStringLiteral("SI")) {
        Alf[Nombre]->setFocus();
        return;
    }
    if (borrarFicha())
        Alf[Nombre]->setFocus();
    else
        Alf[Domicilio]->setFocus();
}

void Datos_Criador::BuscarDestinatario() {
    if (fichaVacia(QString::fromUtf8("No existe ningún Destinatario. Escriba su nombre y sus datos "
                                     "y pulse \"Graba Datos "
                                     "Criador\" para añadirlo."),
                   QStringLiteral("BuscarDestinatario")))
        return;
    const QString nombre = Buscar::mostrar(this, QStringLiteral("CRIADORES"));
    if (nombre.isEmpty()) {
        // Nothing chosen: the form stays as it was before the search.
        restaurarTrasBusqueda();
        Alf[Nombre]->setFocus();
        return;
    }
    Alf[Nombre]->setText(nombre);
    Leer_Criador();
    Alf[Domicilio]->setFocus();
}
