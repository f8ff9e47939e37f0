#include "principal/lineacomandos.h"

#include "labels/lineaetiquetas.h"
#include "rutas.h"

namespace {
// Qt's own options that take a value; they are Qt's business and pass through untouched.
bool esOpcionQtConValor(const QString& a) {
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
        const std::optional<OpcionesEtiquetas> o = LeerOpcionesEtiquetas(argumentos);
        orden.accion = o && o->ayuda ? OrdenLinea::Accion::Ayuda : OrdenLinea::Accion::Etiquetas;
        return orden;
    }
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h") ||
            a == QStringLiteral("--ayuda")) {
            orden.accion = OrdenLinea::Accion::Ayuda;
            orden.medirArranque = argumentos.contains(QStringLiteral("--medir-arranque"));
            return orden;
        }
        if (a == QStringLiteral("--version")) {
            orden.accion = OrdenLinea::Accion::Version;
            return orden;
        }
        if (a == QStringLiteral("--medir-arranque")) {
            orden.medirArranque = true;
            continue;
        }
        if (a == QStringLiteral("--disenar")) {
            orden.disenar = true;
            if (i + 1 < argumentos.size() && !argumentos[i + 1].startsWith(QLatin1Char('-')))
                orden.formato = argumentos[++i];
            continue;
        }
        if (a == QStringLiteral("--importar")) {
            if (i + 1 >= argumentos.size() || argumentos[i + 1].isEmpty()) {
                orden.accion = OrdenLinea::Accion::Error;
                orden.mensaje =
                    QString::fromUtf8("Falta la ruta de ENVIOQVR.MDB después de --importar");
                return orden;
            }
            orden.accion = OrdenLinea::Accion::Importar;
            orden.ruta = argumentos[++i];
            continue;
        }
        if (a == QStringLiteral("--copiar-base")) {
            if (i + 1 >= argumentos.size() ||
                argumentos[i + 1].compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0) {
                orden.accion = OrdenLinea::Accion::Error;
                orden.mensaje =
                    QString::fromUtf8("Después de --copiar-base va el destino: postgresql");
                return orden;
            }
            ++i;
            orden.accion = OrdenLinea::Accion::CopiarBase;
            continue;
        }
        if (a == QStringLiteral("--sobrescribir")) {
            orden.sobrescribir = true;
            continue;
        }
        if (esOpcionQtConValor(a) && i + 1 < argumentos.size()) {
            ++i;
            continue;
        }
        orden.accion = OrdenLinea::Accion::Error;
        orden.mensaje = a.startsWith(QLatin1Char('-'))
                            ? QString::fromUtf8("Opción desconocida: %1").arg(a)
                            : QString::fromUtf8("Argumento no esperado: %1").arg(a);
        return orden;
    }
    if (orden.sobrescribir && orden.accion != OrdenLinea::Accion::CopiarBase) {
        orden.accion = OrdenLinea::Accion::Error;
        orden.mensaje = QString::fromUtf8("--sobrescribir solo vale con --copiar-base");
    }
    return orden;
}

QString TextoAyuda() {
    return QString::fromUtf8(
               "Uso: EnvioQVR [opciones]\n"
               "\n"
               "Documentos de envío de animales (hoja de mascotas, cesión y certificado) y\n"
               "etiquetas.\n"
               "\n"
               "Opciones:\n"
               "  -h, --help         muestra esta ayuda y termina\n"
               "  --version          muestra la versión y termina\n"
               "  --disenar [CODIGO] abre solo el diseño de etiquetas, en ese formato si se\n"
               "                     indica; al cerrarlo termina el programa\n"
               "  --etiquetas CODIGO [--todos | --nombre NOMBRE ...] [--texto-libre TEXTO]\n"
               "              [--variable NOMBRE=VALOR ...] [--inicio COLUMNA,FILA]\n"
               "              [--copias N] (--pdf FICHERO | --impresora NOMBRE)\n"
               "                     imprime etiquetas de un formato sin abrir ninguna\n"
               "                     ventana: --todos o --nombre eligen los criadores,\n"
               "                     --copias las etiquetas por criador (1 a 999), --inicio\n"
               "                     la primera etiqueta de una hoja empezada; --nombre\n"
               "                     con un nombre que comparten varios criadores los\n"
               "                     imprime todos\n"
               "  --importar RUTA    importa los datos del programa antiguo: criadores, aves\n"
               "                     y formatos de etiqueta de ENVIOQVR.MDB (RUTA es el\n"
               "                     archivo o su carpeta), los valores de su ENVIOQVR.INI\n"
               "                     y las imágenes de su carpeta Imagenes; lo repetido no\n"
               "                     se duplica y el archivo antiguo no se modifica\n"
               "  --copiar-base postgresql [--sobrescribir]\n"
               "                     copia todas las tablas de ENVIOQVR.sqlite al servidor\n"
               "                     PostgreSQL de la sección [BASEDATOS] de ENVIOQVR.INI,\n"
               "                     en una sola transacción, y dice cuántas filas copia; si\n"
               "                     la base del servidor ya tiene datos no copia nada, salvo\n"
               "                     con --sobrescribir, que los reemplaza\n"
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
               "Variables de entorno:\n"
               "  ENVIOQVR_RUTA      usa esta carpeta de datos en lugar de la del programa\n")
        .arg(Rutas::RutaPrograma());
}
