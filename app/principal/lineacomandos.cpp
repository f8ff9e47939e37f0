/*
 * Turns the arguments after the program's name into one OrdenLinea, and builds the usage text. A
 * label run is recognised first, and its options are left to the label reader. Otherwise each
 * argument is looked up in the shared option table, and a value is consumed by advancing the index
 * past it. The first unknown argument or missing value ends the parse at once with Error and its
 * message. TextoAyuda inserts the option list that TextoOpcionesLinea gives.
 */
#include "principal/lineacomandos.h"

#include "ayuda/guia.h"
#include "labels/modelo/lineaetiquetas.h"
#include "rutas.h"
#include "shell/opcioneslinea.h"

namespace {
// Qt's own options that take a value; they are Qt's business and pass through untouched.
bool esOpcionQtConValor(const QString& a) {
    // A Qt option that is neither in this list nor in the program's table ends as an unknown
    // option, because only these are allowed to skip their next argument.
    static const QStringList opciones = {QStringLiteral("-platform"), QStringLiteral("-display"),
                                         QStringLiteral("-style"), QStringLiteral("-geometry"),
                                         QStringLiteral("-qwindowgeometry")};
    return opciones.contains(a);
}
} // namespace

OrdenLinea AnalizarLineaComandos(const QStringList& argumentos) {
    OrdenLinea orden;
    // A label run takes every other argument as one of its own options. A help option counts
    // only where an option may stand: the value of an option ("--texto-libre -h") is a value.
    if (PideEtiquetas(argumentos)) {
        // A label command line that cannot be read (nullopt) is still passed on as Etiquetas, so
        // main hands the same arguments to EjecutarEtiquetas. Only a readable one asking for help
        // becomes Ayuda.
        const std::optional<OpcionesEtiquetas> o = LeerOpcionesEtiquetas(argumentos);
        orden.accion = o && o->ayuda ? OrdenLinea::Accion::Ayuda : OrdenLinea::Accion::Etiquetas;
        return orden;
    }
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // The label run's own options mean nothing without --etiquetas.
        const OpcionLinea* opcion = BuscarOpcionLinea(a);
        // Treated exactly like an argument that is not in the table, so it is refused below.
        if (opcion && opcion->deEtiquetas)
            opcion = nullptr;
        if (!opcion) {
            // A Qt option with a value skips both itself and its value. As the last argument
            // ("-style" with nothing after), it falls through to the refusal and is called an
            // unknown option because it starts with '-'.
            if (esOpcionQtConValor(a) && i + 1 < argumentos.size()) {
                ++i;
                continue;
            }
            orden.accion = OrdenLinea::Accion::Error;
            // An argument that starts with '-' is reported as an unknown option; anything else,
            // such as a bare path, as an unexpected argument.
            orden.mensaje = a.startsWith(QLatin1Char('-'))
                                ? QString::fromUtf8("Opción desconocida: %1").arg(a)
                                : QString::fromUtf8("Argumento no esperado: %1").arg(a);
            return orden;
        }
        switch (opcion->id) {
        // Help ends the parse at once, whatever follows. --medir-arranque is still recorded
        // wherever it stands in the list, before or after.
        case OpcionLinea::Id::Ayuda:
            orden.accion = OrdenLinea::Accion::Ayuda;
            orden.medirArranque = argumentos.contains(QStringLiteral("--medir-arranque"));
            return orden;
        // Also returns at once, so in "--version --xyz" the unknown option is never examined.
        case OpcionLinea::Id::Version:
            orden.accion = OrdenLinea::Accion::Version;
            return orden;
        case OpcionLinea::Id::MedirArranque:
            orden.medirArranque = true;
            break;
        case OpcionLinea::Id::Disenar:
            orden.disenar = true;
            // The format's name is optional: the next argument is taken only when it does not
            // start with '-'. So "--disenar --medir-arranque" opens the designer with no format
            // named.
            if (i + 1 < argumentos.size() && !argumentos[i + 1].startsWith(QLatin1Char('-')))
                orden.formato = argumentos[++i];
            break;
        case OpcionLinea::Id::Importar:
            // Only an empty or absent next argument counts as missing. A value that starts with
            // '-' is still taken as the path.
            if (i + 1 >= argumentos.size() || argumentos[i + 1].isEmpty()) {
                orden.accion = OrdenLinea::Accion::Error;
                orden.mensaje =
                    QString::fromUtf8("Falta la ruta de ENVIOQVR.MDB después de --importar");
                return orden;
            }
            // An action set here can be overwritten by a later action option: in "--importar a
            // --copiar-base postgresql" the last one wins, and ruta keeps "a".
            orden.accion = OrdenLinea::Accion::Importar;
            orden.ruta = argumentos[++i];
            break;
        case OpcionLinea::Id::ImportarCriadores:
            if (i + 1 >= argumentos.size() || argumentos[i + 1].isEmpty()) {
                orden.accion = OrdenLinea::Accion::Error;
                orden.mensaje =
                    QString::fromUtf8("Falta el fichero después de --importar-criadores");
                return orden;
            }
            orden.accion = OrdenLinea::Accion::ImportarCriadores;
            orden.ruta = argumentos[++i];
            break;
        case OpcionLinea::Id::CopiarBase:
            // The destination is compared without regard to case, so "PostgreSQL" is accepted. It
            // is consumed but not stored, since it is the only destination accepted.
            if (i + 1 >= argumentos.size() ||
                argumentos[i + 1].compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0) {
                orden.accion = OrdenLinea::Accion::Error;
                orden.mensaje =
                    QString::fromUtf8("Después de --copiar-base va el destino: postgresql");
                return orden;
            }
            ++i;
            orden.accion = OrdenLinea::Accion::CopiarBase;
            break;
        case OpcionLinea::Id::Sobrescribir:
            orden.sobrescribir = true;
            break;
        default: // the label run's, set aside above
            break;
        }
    }
    // Checked after the loop, so --sobrescribir may stand before or after --copiar-base. With any
    // other action, or with none (Arrancar), it is refused.
    if (orden.sobrescribir && orden.accion != OrdenLinea::Accion::CopiarBase) {
        orden.accion = OrdenLinea::Accion::Error;
        orden.mensaje = QString::fromUtf8("--sobrescribir solo vale con --copiar-base");
    }
    return orden;
}

// The text places %2 before %1, but a multi-argument arg() maps by number, not position: the data
// folder goes to %1, the option list to %2, and the guide's index to %3. When Guia::Carpeta() is
// empty, a fixed help path goes to %3 instead. All three are substituted in one pass, so a '%'
// inside the folder path is not replaced again.
QString TextoAyuda() {
    return QString::fromUtf8(
               "Uso: EnvioQVR [opciones]\n"
               "\n"
               "Documentos de envío de animales (hoja de mascotas, cesión y certificado) y\n"
               "etiquetas.\n"
               "\n"
               "Opciones:\n"
               "%2"
               "\n"
               "Carpeta de datos:\n"
               "  El programa busca ENVIOQVR.INI, la base de datos ENVIOQVR.sqlite y las\n"
               "  carpetas PdfOriginales, Fonts e Imagenes en la carpeta del programa, y\n"
               "  escribe allí los documentos. Si el programa está instalado donde no\n"
               "  puede escribir, usa la carpeta del usuario $XDG_DATA_HOME/envioqvr\n"
               "  (~/.local/share/envioqvr), que la primera vez se llena con una copia de\n"
               "  /usr/share/envioqvr.\n"
               "  Carpeta de datos ahora: %1\n"
               "\n"
               "Varios puestos:\n"
               "  En ENVIOQVR.INI, la sección [BASEDATOS] elige la base: Motor=SQLite (el\n"
               "  archivo, por defecto) o Motor=PostgreSQL con Servidor, Puerto, Base y\n"
               "  Usuario. La contraseña no se escribe allí: se toma de ~/.pgpass (o del\n"
               "  archivo que indique PGPASSFILE) o de la variable PGPASSWORD.\n"
               "\n"
               "Guía de uso:\n"
               "  Pulse F1 en cualquier ventana del programa (o el menú Ayuda > Guía de uso)\n"
               "  y la guía se abre en la página de esa ventana. Son páginas Markdown que\n"
               "  también se leen con cualquier editor o visor de texto, en:\n"
               "  %3\n"
               "\n"
               "Variables de entorno:\n"
               "  ENVIOQVR_RUTA      usa esta carpeta de datos en lugar de la del programa\n")
        .arg(Rutas::RutaPrograma(), TextoOpcionesLinea(),
             Guia::Carpeta().isEmpty() ? QStringLiteral("/usr/share/help/es/envioqvr")
                                       : Guia::Carpeta() + QStringLiteral("/indice.md"));
}
