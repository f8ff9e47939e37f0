/*
 * Runs a label print from the command line, with no window. LeerOpcionesEtiquetas turns the
 * arguments into OpcionesEtiquetas and rejects combinations that contradict each other.
 * EjecutarEtiquetas then creates an offscreen GUI application if none exists and opens the program
 * database. It checks the format and the starting label, builds a PedidoEtiquetas from free text,
 * a sheet file or breeders, and gives each of the format's variables a value. It hands the order
 * to TrabajoEtiquetas, which writes a PDF or prints. Each failure writes one line to stderr and
 * returns its SalidaEtiquetas code, while warnings are written without stopping the run.
 */
#include "labels/modelo/lineaetiquetas.h"

#include "conexion.h"
#include "datos/basedatos.h"
#include "errorqvr.h"
#include "hojascalculo/lectorhojas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/formatohoja.h"
#include "labels/modelo/numeracion.h"
#include "labels/modelo/sinquejas.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "rutas.h"
#include "shell/estado.h"
#include "shell/opcioneslinea.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

namespace {

// The text is written in the local 8-bit encoding and flushed at once, so each message is out
// before the next line is written.
void escribirError(const QString& texto) {
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Adds the program's name and passes the exit code through, so each error path is a single return
// fallo(...).
int fallo(int codigo, const QString& texto) {
    escribirError(QStringLiteral("EnvioQVR: ") + texto);
    return codigo;
}

} // namespace

// Only the presence of --etiquetas counts here; its value and the other options are checked by
// LeerOpcionesEtiquetas.
bool PideEtiquetas(const QStringList& argumentos) {
    return argumentos.contains(QStringLiteral("--etiquetas"));
}

// Reads the arguments in a single pass. An option BuscarOpcionLinea knows, marked for labels and
// taking one value, consumes the next argument. --ayuda returns at once with only ayuda set,
// skipping every later check. Any other argument fails. The checks on combinations after the loop
// run only once every argument has been read.
std::optional<OpcionesEtiquetas> LeerOpcionesEtiquetas(const QStringList& a, QString* error) {
    OpcionesEtiquetas o;
    // Stores the message when the caller gave a place for it and returns no options, so each check
    // reads return mal(...).
    auto mal = [error](const QString& texto) -> std::optional<OpcionesEtiquetas> {
        if (error)
            *error = texto;
        return std::nullopt;
    };
    bool hayCodigo = false;
    for (int i = 0; i < a.size(); ++i) {
        const QString& opcion = a.at(i);
        // Moves i past the value it takes, so the loop never reads a value as an option; false
        // when the option is the last argument.
        auto valor = [&](QString* v) {
            if (i + 1 >= a.size())
                return false;
            *v = a.at(++i);
            return true;
        };
        QString v;
        const OpcionLinea* conocida = BuscarOpcionLinea(opcion);
        if (conocida && conocida->id == OpcionLinea::Id::Ayuda) {
            o.ayuda = true;
            return o;
        }
        if (conocida && conocida->id == OpcionLinea::Id::Todos) {
            o.todos = true;
            continue;
        }
        // A format's code never starts with "--": "--etiquetas --todos" lacks the code.
        if (opcion == QLatin1String("--etiquetas") &&
            (i + 1 >= a.size() || a.at(i + 1).startsWith(QLatin1String("--"))))
            continue;
        const bool conValor =
            conocida && conocida->deEtiquetas && conocida->valor == OpcionLinea::Valor::Uno;
        if (!conValor)
            return mal(QString::fromUtf8("opción desconocida «%1»").arg(opcion));
        if (!valor(&v))
            return mal(QString::fromUtf8("falta el valor de %1").arg(opcion));
        if (opcion == QLatin1String("--etiquetas")) {
            if (v.trimmed().isEmpty())
                return mal(QString::fromUtf8("falta el código del formato tras --etiquetas"));
            o.codigo = v.trimmed();
            hayCodigo = true;
        } else if (opcion == QLatin1String("--nombre")) {
            o.nombres << v;
        } else if (opcion == QLatin1String("--texto-libre")) {
            o.textoLibre = v;
        } else if (opcion == QLatin1String("--variable")) {
            // igual <= 0 rejects both a missing '=' (-1) and an empty name ("=5" gives 0); the
            // value after '=' may be empty.
            const qsizetype igual = v.indexOf(QLatin1Char('='));
            if (igual <= 0)
                return mal(QString::fromUtf8("--variable espera NOMBRE=VALOR, no «%1»").arg(v));
            o.variables << qMakePair(v.left(igual).trimmed(), v.mid(igual + 1));
        } else if (opcion == QLatin1String("--numerar")) {
            const qsizetype igual = v.indexOf(QLatin1Char('='));
            if (igual <= 0)
                return mal(
                    QString::fromUtf8("--numerar espera NOMBRE=INICIO[,PASO], no «%1»").arg(v));
            QString motivo;
            // The numbering is checked here so a bad one fails as an option error; the text is
            // kept and read again when the variables are filled.
            if (!Numeracion::leer(v.mid(igual + 1), &motivo))
                return mal(QString::fromUtf8("--numerar %1: %2").arg(v, motivo));
            o.numeraciones << qMakePair(v.left(igual).trimmed(), v.mid(igual + 1));
        } else if (opcion == QLatin1String("--inicio")) {
            // Exactly two comma-separated integers: "2,3" gives column 2 and row 3, while "2" or
            // "2,3,4" leave ok1 and ok2 false.
            const QStringList partes = v.split(QLatin1Char(','));
            bool ok1 = false, ok2 = false;
            if (partes.size() == 2) {
                o.columna = partes[0].trimmed().toInt(&ok1);
                o.fila = partes[1].trimmed().toInt(&ok2);
            }
            if (!ok1 || !ok2 || o.columna < 1 || o.fila < 1)
                return mal(
                    QString::fromUtf8("--inicio espera COLUMNA,FILA (números desde 1), no «%1»")
                        .arg(v));
        } else if (opcion == QLatin1String("--copias")) {
            bool ok = false;
            o.copias = v.trimmed().toInt(&ok);
            if (!ok || o.copias < 1 || o.copias > 999)
                return mal(
                    QString::fromUtf8("--copias espera un número de 1 a 999, no «%1»").arg(v));
        } else if (opcion == QLatin1String("--pdf")) {
            if (v.isEmpty())
                return mal(QString::fromUtf8("falta el nombre del fichero tras --pdf"));
            o.pdf = v;
        } else if (opcion == QLatin1String("--datos")) {
            if (v.isEmpty())
                return mal(QString::fromUtf8("falta el nombre del fichero tras --datos"));
            o.datos = v;
        } else if (opcion == QLatin1String("--hoja")) {
            o.hoja = v;
        } else if (opcion == QLatin1String("--filas")) {
            try {
                // A bad list arrives as a thrown ErrorQVR, whose description becomes the option
                // error.
                o.filas = HojasCalculo::leerFilas(v);
            } catch (const ErrorQVR& e) {
                return mal(QStringLiteral("--filas: ") + e.descripcion);
            }
        } else if (opcion == QLatin1String("--impresora")) {
            if (v.isEmpty())
                return mal(QString::fromUtf8("falta el nombre de la impresora tras --impresora"));
            o.impresora = v;
        }
    }
    // Tells --etiquetas given without a usable code (skipped inside the loop) apart from
    // --etiquetas missing altogether.
    if (!hayCodigo)
        return mal(a.contains(QStringLiteral("--etiquetas"))
                       ? QString::fromUtf8("falta el código del formato tras --etiquetas")
                       : QString::fromUtf8("falta --etiquetas CODIGO"));
    if (o.todos && !o.nombres.isEmpty())
        return mal(QString::fromUtf8("--todos y --nombre no van juntos"));
    if (!o.datos.isEmpty() && (o.todos || !o.nombres.isEmpty()))
        return mal(QString::fromUtf8("--datos no va con --todos ni con --nombre: las etiquetas "
                                     "salen de las filas del fichero"));
    // --hoja and --filas only choose within a file, so they need --datos; when both are given
    // without it, --filas is the one named.
    if (o.datos.isEmpty() && (!o.hoja.isEmpty() || o.filas))
        return mal(QString::fromUtf8("%1 solo vale con --datos FICHERO")
                       .arg(o.filas ? QStringLiteral("--filas") : QStringLiteral("--hoja")));
    // Exactly one output must be given: both and neither are rejected.
    if (!o.pdf.isEmpty() && !o.impresora.isEmpty())
        return mal(QString::fromUtf8("--pdf y --impresora se excluyen: indique solo una de las "
                                     "dos salidas"));
    if (o.pdf.isEmpty() && o.impresora.isEmpty())
        return mal(QString::fromUtf8("indique una salida: --pdf FICHERO o --impresora NOMBRE"));
    return o;
}

int EjecutarEtiquetas(const QStringList& argumentos) {
    QString error;
    const std::optional<OpcionesEtiquetas> leidas = LeerOpcionesEtiquetas(argumentos, &error);
    if (!leidas)
        return fallo(SalidaEtiquetas::Opciones, error);
    const OpcionesEtiquetas& o = *leidas;

    // Numbers in messages as everywhere in the program.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Fonts and PDF output need a GUI application, but never a window or a display.
    std::unique_ptr<QGuiApplication> app;
    // An application the caller already made is reused; otherwise one is made here and destroyed
    // when app goes out of scope at any return.
    if (!QCoreApplication::instance()) {
        // offscreen is set only when the user chose no platform, so no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QGuiApplication requires argc and argv to stay valid for as
        // long as it lives.
        static int argc = 1;
        static char nombre[] = "EnvioQVR";
        static char* argv[] = {nombre, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    // An installed copy fills the user's data folder on its first start.
    Conexion conexion;
    QString ruta;
    try {
        // Returns the data folder it opened; a failure ends the run with the database code before
        // anything else is read.
        ruta = BaseDatosPrograma::abrirSinVentana(conexion);
    } catch (const ErrorQVR& e) {
        return fallo(SalidaEtiquetas::BaseDatos, e.descripcion);
    }
    // The settings (the printers' calibration among them) are those of that folder, as in the
    // window.
    Global().RutaPrograma = ruta;

    // An unknown printer name fails with its own code before the format is read.
    if (!o.impresora.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(o.impresora))
        return fallo(SalidaEtiquetas::ImpresoraDesconocida,
                     QString::fromUtf8("no existe la impresora «%1»").arg(o.impresora));

    PedidoEtiquetas pedido;
    pedido.codigo = o.codigo;
    pedido.copias = o.copias;
    pedido.columnaInicio = o.columna;
    pedido.filaInicio = o.fila;
    std::unique_ptr<TrabajoEtiquetas> trabajo;
    try {
        AlmacenEtiquetas almacen(conexion);
        const std::optional<FormatoEtiqueta> f = almacen.leerCabecera(o.codigo);
        if (!f)
            return fallo(SalidaEtiquetas::FormatoDesconocido,
                         QString::fromUtf8("no existe el formato de etiqueta «%1»").arg(o.codigo));
        // The starting place must lie on the sheet, with 0 columns or rows counting as 1, as in
        // GeometriaEtiquetas: --inicio 3,1 on a 2-column format fails.
        if (o.columna > std::max(1, f->Ncolumnas) || o.fila > std::max(1, f->NFilas))
            return fallo(SalidaEtiquetas::Opciones,
                         QString::fromUtf8("la etiqueta %1,%2 no está en la hoja del formato "
                                           "(%3 columnas x %4 filas)")
                             .arg(o.columna)
                             .arg(o.fila)
                             .arg(std::max(1, f->Ncolumnas))
                             .arg(std::max(1, f->NFilas)));
        if (o.textoLibre) {
            pedido.textoLibre = true;
            pedido.texto = *o.textoLibre;
            // A literal backslash followed by n in the argument becomes a CR LF line break in the
            // label's text.
            pedido.texto.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
            pedido.fuente = QFont(QStringLiteral("Arial"));
            pedido.fuente.setPointSizeF(8);
        } else if (!o.datos.isEmpty()) {
            // The rows of a sheet, each field from the column of its name.
            try {
                pedido.hoja = std::make_shared<const TablaHoja>(LectorHojas::leer(o.datos, o.hoja));
            } catch (const ErrorQVR& e) {
                return fallo(SalidaEtiquetas::Datos, e.descripcion);
            }
            const TablaHoja& hoja = *pedido.hoja;
            if (o.filas) {
                for (const int numero : *o.filas) {
                    // Maps the sheet's row number to a record index; it is negative for an empty
                    // row, the header row or a row past the end, and any such row stops the whole
                    // run.
                    const int registro = hoja.registroDeFila(numero);
                    if (registro < 0)
                        return fallo(SalidaEtiquetas::CriadorDesconocido,
                                     QString::fromUtf8("la fila %1 de «%2» está vacía, es la de "
                                                       "los nombres de las columnas o no existe")
                                         .arg(numero)
                                         .arg(o.datos));
                    pedido.registrosHoja << registro;
                }
            } else {
                // Without --filas, every record is printed, in the sheet's order.
                for (int i = 0; i < hoja.registros(); ++i)
                    pedido.registrosHoja << i;
            }
            // Reached when the sheet has nothing below its header row.
            if (pedido.registrosHoja.isEmpty())
                return fallo(SalidaEtiquetas::SinEtiquetas,
                             QString::fromUtf8("«%1» no tiene ninguna fila de datos bajo la de "
                                               "los nombres de las columnas")
                                 .arg(o.datos));
            // The columns chosen in the form for this format and a file of this name.
            pedido.columnasElegidas = FormatoHoja::ColumnasElegidas(o.codigo, o.datos);
            // These are only warnings: a needed field with no column of its name and no saved
            // choice prints blank, and the run goes on.
            for (const QString& campo : FormatoHoja::SinColumna(
                     hoja, TrabajoEtiquetas::CamposNecesarios(almacen.leerObjetos(o.codigo)),
                     pedido.columnasElegidas))
                escribirError(QString::fromUtf8("EnvioQVR: aviso: ninguna columna de «%1» se "
                                                "llama como el campo «%2»: sale en blanco (su "
                                                "columna se elige en «Impresión de Etiquetas»)")
                                  .arg(o.datos, campo));
        } else if (FormatoHoja::EsDeHoja(*f)) {
            // Designed against a file: its rows come from the file named at each run.
            return fallo(SalidaEtiquetas::Opciones,
                         QString::fromUtf8("el formato «%1» toma sus datos de un fichero («%2»): "
                                           "indique --datos FICHERO o --texto-libre TEXTO")
                             .arg(o.codigo, FormatoHoja::Fichero(*f)));
        } else if (!f->sinTabla()) {
            if (o.todos) {
                // Each breeder by its row, in the list's order (breeders who share a name each
                // with their own data); the run reads them itself, a block at a time.
                pedido.todos = true;
                // Only checks that at least one breeder exists; the run reads the rows itself.
                QSqlQuery q = conexion.ejecutar(QStringLiteral("SELECT 1 FROM CRIADORES LIMIT 1"));
                if (!q.next())
                    return fallo(SalidaEtiquetas::SinEtiquetas,
                                 QString::fromUtf8("la tabla de criadores está vacía: no hay "
                                                   "ninguna etiqueta que imprimir"));
            } else if (o.nombres.isEmpty()) {
                return fallo(SalidaEtiquetas::Opciones,
                             QString::fromUtf8("el formato «%1» toma sus datos de %2: indique "
                                               "--todos, --nombre NOMBRE o --texto-libre TEXTO")
                                 .arg(o.codigo, f->Nombretabla));
            } else {
                pedido.nombres = o.nombres;
            }
        }
        // The variables' values, by name (a name placed twice takes the same value twice); a
        // value for a variable the format does not have is a mistake, never ignored.
        {
            // The drawing is built only for the list of the format's variables; names are compared
            // without case and without the stored names' surrounding spaces.
            const DibujoEtiqueta dibujo(*f, almacen.leerObjetos(o.codigo), QString());
            // First, every given name must be a variable of the format; the first unknown one ends
            // the run.
            for (const auto& [clave, valor] : o.variables + o.numeraciones) {
                bool existe = false;
                for (const QString& nombre : dibujo.nombresVariables())
                    existe = existe || clave.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0;
                if (!existe)
                    return fallo(SalidaEtiquetas::FaltaVariable,
                                 QString::fromUtf8("el formato «%1» no tiene la variable «%2»")
                                     .arg(o.codigo, clave));
            }
            // Then one value is placed for each variable, in the drawing's order, so
            // pedido.variables lines up by index with nombresVariables.
            for (const QString& nombre : dibujo.nombresVariables()) {
                const QString n = nombre.trimmed();
                bool hay = false;
                // A numbered variable takes its start as its value.
                for (const auto& [clave, valor] : o.numeraciones)
                    if (!hay && clave.compare(n, Qt::CaseInsensitive) == 0) {
                        // The key is the variable's index in that order. Numeracion::leer already
                        // accepted this text while the options were read, so its result is present
                        // here. The numbering's start also fills the plain value.
                        pedido.numeraciones.insert(int(pedido.variables.size()),
                                                   *Numeracion::leer(valor));
                        pedido.variables << Numeracion::leer(valor)->inicio();
                        hay = true;
                    }
                if (hay)
                    continue;
                // A numbering for the same name wins over --variable; among several --variable
                // options of one name, the first is taken.
                for (const auto& [clave, valor] : o.variables)
                    if (clave.compare(n, Qt::CaseInsensitive) == 0) {
                        pedido.variables << valor;
                        hay = true;
                        break;
                    }
                // With free text, a variable without a value is not an error and gets an empty
                // value, which keeps the indexes aligned.
                if (!hay && !pedido.textoLibre)
                    return fallo(SalidaEtiquetas::FaltaVariable,
                                 QString::fromUtf8("falta el valor de la variable «%1» "
                                                   "(--variable %1=VALOR)")
                                     .arg(n));
                if (!hay)
                    pedido.variables << QString();
            }
        }
        // Pictures are looked up in the Imagenes subfolder of the data folder just opened.
        trabajo = std::make_unique<TrabajoEtiquetas>(
            conexion, Rutas::unir(ruta, QStringLiteral("Imagenes")), pedido);
    } catch (const ErrorQVR& e) {
        return fallo(SalidaEtiquetas::BaseDatos, e.descripcion);
    }
    // Breeders named with --nombre that were not found; only the first is reported.
    if (!trabajo->ausentes().isEmpty())
        return fallo(
            SalidaEtiquetas::CriadorDesconocido,
            QString::fromUtf8("no existe el criador «%1»").arg(trabajo->ausentes().first()));
    // Never a blank page to a file or a printer.
    if (const QString vacia = trabajo->vacia(); !vacia.isEmpty())
        return fallo(SalidaEtiquetas::SinEtiquetas, vacia);
    // Breeders who share a name all print; the count is reported as a warning.
    for (const auto& [nombre, cuantos] : trabajo->compartidos())
        escribirError(QString::fromUtf8("EnvioQVR: aviso: %1 criadores se llaman «%2»: se "
                                        "imprimen todos, en el orden en que se dieron de alta")
                          .arg(cuantos)
                          .arg(nombre));
    for (const QString& aviso : trabajo->avisos())
        escribirError(QStringLiteral("EnvioQVR: aviso: ") + aviso);

    const int total = trabajo->paginas();
    int ultimoAviso = -1, ultimaPagina = 0;
    // Progress goes to stderr. ahora splits the pages into twentieths, and a line is written when
    // it changes or at the last page, but never twice for one page number. With 100 pages this
    // gives about one line every fifth page. With 3 pages, pages 0, 1 and 2 give ahora 0, 6 and
    // 13, so each page is written once, and the final call with page 3 repeats page 3 and is
    // skipped.
    auto progreso = [&](int pagina, int paginas) {
        // About twenty lines whatever the length of the run, each page once.
        const int ahora = paginas > 0 ? pagina * 20 / paginas : 20;
        const int numero = std::min(pagina + 1, paginas);
        if ((ahora != ultimoAviso || pagina == paginas) && numero != ultimaPagina) {
            ultimoAviso = ahora;
            ultimaPagina = numero;
            std::fprintf(stderr, "Etiquetas: página %d de %d\n", numero, paginas);
        }
        return true;
    };
    ResultadoTirada r;
    if (!o.pdf.isEmpty()) {
        // As the window does: the default printer's calibration when it asks for PDF files too,
        // and its paper for a format whose paper number is not known.
        QPrinterInfo porDefecto;
        {
            const SinQuejasEnConsola callar; // the printing system's own English complaints
            porDefecto = QPrinterInfo::defaultPrinter();
        }
        // Without a default printer, neither a calibration nor a paper is set for the PDF.
        if (!porDefecto.isNull()) {
            trabajo->ponerCalibracionPdf(
                CalibracionImpresora::leer(porDefecto.printerName()).para(true));
            trabajo->ponerPapelSinFormato(porDefecto.defaultPageSize());
        }
        r = trabajo->escribirPdf(o.pdf, progreso);
    } else {
        // The printer's paper and orientation are taken from the format before anything is
        // printed.
        QPrinter impresora(QPrinterInfo::printerInfo(o.impresora), QPrinter::HighResolution);
        TrabajoEtiquetas::PrepararImpresora(impresora, trabajo->formato());
        impresora.setPageOrientation(TrabajoEtiquetas::OrientacionFormato(trabajo->formato()));
        impresora.setDocName(QStringLiteral("Etiquetas %1").arg(o.codigo));
        r = trabajo->imprimir(impresora, progreso);
    }
    if (!r.error.isEmpty())
        return fallo(SalidaEtiquetas::Salida, r.error);
    // The summary counts the run's labels and uses the page total computed before output began.
    std::fprintf(stderr, "Etiquetas: %lld etiquetas en %d páginas -> %s\n",
                 static_cast<long long>(trabajo->tirada().etiquetas()), total,
                 (o.pdf.isEmpty() ? o.impresora : o.pdf).toLocal8Bit().constData());
    return SalidaEtiquetas::Bien;
}
