#include "documents/datoscriador.h"

#include "conexion.h"
#include "documents/buscar.h"
#include "documents/criadoreshoja.h"
#include "documents/modeloficha.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "lista.h"
#include "mensajes.h"
#include "perfilini.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include "button/botonkora.h"
#include <QTimer>

namespace {
// Field index, caption of the recipient form, settings key, table field, in the table's order.
struct Campo {
    int indice;
    const char* rotulo;
    const char* clave;
    const char* columna;
};
const Campo Campos[] = {{0, "Nombre", "NombreCriador", "Nombre"},
                        {1, "Domicilio", "Domicilio", "Domicilio"},
                        {2, "Nº", "Numero", "Numero"},
                        {8, "Código Postal", "Cpostal", "Cpostal"},
                        {3, "Localidad", "Localidad", "Localidad"},
                        {4, "Provincia", "Provincia", "Provincia"},
                        {5, "D.N.I.", "Dni", "Dni"},
                        {6, "Telefono", "Telefono", "Telefono"},
                        {7, "Nº Criador", "NumeroCriador", "Ncriador"}};
const char* const ColumnaDe[] = {"Nombre", "Domicilio", "Numero",   "Localidad", "Provincia",
                                 "Dni",    "Telefono",  "Ncriador", "Cpostal"};

} // namespace

Datos_Criador::Datos_Criador(bool destinatario, QWidget* padre)
    : FormularioFicha(
          destinatario ? QStringLiteral("Datos_Criador1") : QStringLiteral("Datos_Criador"),
          destinatario ? QStringLiteral("Datos Destinatario") : QStringLiteral("Datos Criador"),
          padre),
      destinatario_(destinatario) {
    for (const Campo& c : Campos) {
        QString rotulo = QString::fromUtf8(c.rotulo);
        if (c.indice == 0 && !destinatario)
            rotulo = QStringLiteral("Nombre Criador");
        // The sender's values live in the settings file, which gives up to 126 characters.
        anadirCampo(c.indice, rotulo, destinatario ? 50 : PerfilIni::LargoMaximo, c.indice == 2);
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
        ConBotonBusqueda(Alf[0], true);
        connect(Alf[0], &TextKora::ButtonClick, this, &Datos_Criador::BuscarDestinatario);
        QStringList columnas;
        for (const char* c : ColumnaDe)
            columnas << QLatin1String(c);
        abrirFicha(QStringLiteral("CRIADORES"), columnas);
    } else {
        for (const Campo& c : Campos)
            leerIniEn(Alf[c.indice], QLatin1String(c.clave));
    }
}

Datos_Criador::~Datos_Criador() = default;

void Datos_Criador::campoEntra(TextKora* campo) {
    FormularioKora::campoEntra(campo);
    if (destinatario_ && campo == Alf[0])
        vaciarAlEntrar();
}

void Datos_Criador::focoCambia(QWidget* desde, QWidget* hacia) {
    if (!destinatario_ || desde != Alf[0] || hacia != Alf[1])
        return;
    if (nombreVacioVuelve())
        return;
    // The same name as the last lookup: the boxes already belong to it (and may hold typing).
    if (ficha_ && Alf[0]->property("Tag").toString() == QStringLiteral("SI") &&
        Alf[0]->Text() == ficha_->consultado())
        return;
    Leer_Criador();
}

void Datos_Criador::Leer_Criador() {
    if (!ficha_)
        return;
    // Typing not yet saved is kept: a stored record only fills the boxes left empty.
    const bool conservarEscrito = hayCambiosSinGrabar(true);
    if (!situar())
        return;
    // A missing postcode or breeder number leaves what the field holds.
    copiarFicha([](int i) { return i == 7 || i == 8; }, conservarEscrito);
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
    if (archivo.isEmpty())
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
    if (!ficha_ || Alf[0]->property("Tag").toString() != QStringLiteral("SI")) {
        Alf[0]->setFocus();
        return;
    }
    if (borrarFicha())
        Alf[0]->setFocus();
    else
        Alf[1]->setFocus();
}

void Datos_Criador::BuscarDestinatario() {
    if (fichaVacia(QString::fromUtf8(
            "No existe ningún Destinatario. Escriba su nombre y sus datos y pulse \"Graba Datos "
            "Criador\" para añadirlo.")))
        return;
    const QString nombre = Buscar::mostrar(this, QStringLiteral("CRIADORES"));
    if (nombre.isEmpty()) {
        // Nothing chosen: the form stays as it was before the search.
        restaurarTrasBusqueda();
        Alf[0]->setFocus();
        return;
    }
    Alf[0]->setText(nombre);
    Leer_Criador();
    Alf[1]->setFocus();
}
