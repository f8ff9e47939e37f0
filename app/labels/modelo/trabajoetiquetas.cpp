/*
 * Builds one label print run and paints it. The constructor reads the format's header and objects
 * and works out which columns the labels need. It then picks the record source: none, a
 * spreadsheet's rows, or breeder rows in the database. Last it builds the painter and the run
 * walker, with a callback that fills each label from its record. Records are fetched lazily by
 * registro(), which caches one block in mutable members shared by that callback, avisos and
 * nombreRegistro. pintar walks the pages; escribirPdf and imprimir wrap it for a PDF file and a
 * printer, and static helpers turn a format's paper number and sizes into Qt page sizes and
 * orientation.
 */
#include "labels/modelo/trabajoetiquetas.h"

#include "conexion.h"
#include "errorqvr.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/codigobarras.h"
#include "medidas.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

// A negative first number is raised to 0, so siguienteNumero never starts below zero.
TrabajoEtiquetas::TrabajoEtiquetas(Conexion& conexion, const QString& carpetaImagenes,
                                   const PedidoEtiquetas& pedido)
    : variables_(pedido.variables), primerNumero_(std::max<qint64>(0, pedido.primerNumero)),
      textoLibre_(pedido.textoLibre), texto_(pedido.texto), fuente_(pedido.fuente) {
    AlmacenEtiquetas almacen(conexion);
    const std::optional<FormatoEtiqueta> f = almacen.leerCabecera(pedido.codigo);
    if (!f)
        throw ErrorQVR(
            NumError::ValorPropiedadNoValido,
            QString::fromUtf8("No existe el formato de etiqueta «%1»").arg(pedido.codigo));
    formato_ = *f;
    const QList<PosicionObjeto> objetos = almacen.leerObjetos(pedido.codigo);
    // Must come before the record loaders: cargarDeHoja maps these names to sheet columns and
    // registro builds its SELECT from them.
    columnas_ = CamposNecesarios(objetos);
    dibujo_ = std::make_unique<DibujoEtiqueta>(formato_, objetos, carpetaImagenes);

    // Kept for the lazy block reads in registro(), so the Conexion must outlive this object.
    conexion_ = &conexion;
    // Free text or a tableless format ignores any chosen records; registros() then reports 1.
    if (pedido.textoLibre || formato_.sinTabla())
        sinTabla_ = true; // one batch of labels, without a record
    else if (pedido.hoja)
        cargarDeHoja(pedido);
    else
        cargarRegistros(conexion, pedido);

    // Maps each lower-case needed column to its place in Registro::valores; the callback captures
    // a copy, so a field lookup needs no scan of columnas_.
    QHash<QString, int> indice;
    for (int i = 0; i < columnas_.size(); ++i)
        indice.insert(columnas_.at(i), i);
    // Out-of-range counts are pulled in, e.g. 0 gives 1 and 5000 gives 999.
    const int copias = std::clamp(pedido.copias, 1, 999);
    copias_ = copias;
    // The run is sized with registros() as it stands now, so the records must already be loaded.
    tirada_ = std::make_unique<TiradaEtiquetas>(
        *dibujo_, registros(), copias, pedido.columnaInicio, pedido.filaInicio,
        [this, indice](int registro, DatosEtiqueta& datos) {
            datos.variables = variables_;
            // Without a record only the variables are set and campo stays empty.
            if (sinTabla_ || registro < 0 || registro >= registros())
                return;
            // A copy: the block the record came from may be replaced while the label is drawn.
            const QStringList fila = this->registro(registro).valores;
            datos.campo = [fila, indice](const QString& campo) {
                // Names are trimmed and lower-cased like columnas_; an unknown field or a short
                // row prints empty.
                const int i = indice.value(campo.trimmed().toLower(), -1);
                return i >= 0 && i < fila.size() ? fila.at(i) : QString();
            };
        });
    // Free text and numbering are exclusive: a free-text run gets no numbering.
    if (pedido.textoLibre)
        tirada_->ponerTextoLibre(pedido.texto, pedido.fuente);
    else
        tirada_->ponerNumeraciones(pedido.numeraciones, primerNumero_);
}

TrabajoEtiquetas::~TrabajoEtiquetas() = default;

namespace {
// Records read or checked per statement.
constexpr int Bloque = 1000;
// Rows of a whole table read per page.
constexpr int BloqueTodos = 10000;

// Builds n comma-separated placeholders, e.g. 3 gives "?,?,?" and 0 gives an empty string.
QString marcas(qsizetype n) {
    QString r;
    for (qsizetype i = 0; i < n; ++i)
        r += i ? QStringLiteral(",?") : QStringLiteral("?");
    return r;
}
} // namespace

// Collects distinct lower-case names in order of first appearance: field objects and field-sourced
// bar codes give their own trimmed name, template bar codes each name their template holds.
QStringList TrabajoEtiquetas::CamposNecesarios(const QList<PosicionObjeto>& objetos) {
    QStringList r;
    for (const PosicionObjeto& o : objetos) {
        if ((o.tipo == ObjCampo || (o.tipo == ObjCodigoBarras && o.origenBarras == OrigenCampo)) &&
            !r.contains(o.nombre.trimmed().toLower()))
            r << o.nombre.trimmed().toLower();
        // The fields a bar code's template names ("{Nombre};{Ncriador}").
        if (o.tipo == ObjCodigoBarras && o.origenBarras == OrigenTexto)
            for (const QString& c : DibujoEtiqueta::CamposPlantilla(o.nombre))
                if (!r.contains(c.toLower()))
                    r << c.toLower();
    }
    return r;
}

// The chosen columns are rekeyed to trimmed lower-case field names so they match columnas_.
void TrabajoEtiquetas::cargarDeHoja(const PedidoEtiquetas& pedido) {
    deHoja_ = true;
    hoja_ = pedido.hoja;
    QHash<QString, QString> elegidas;
    for (auto it = pedido.columnasElegidas.cbegin(); it != pedido.columnasElegidas.cend(); ++it)
        elegidas.insert(it.key().trimmed().toLower(), it.value());
    const QHash<QString, int> columnas =
        HojasCalculo::columnasDeCampos(*hoja_, columnas_, elegidas);
    // columnasHoja_ is aligned position by position with columnas_, with -1 for a field that found
    // no column.
    for (const QString& c : columnas_)
        columnasHoja_ << columnas.value(c, -1);
    registrosHoja_.reserve(size_t(pedido.registrosHoja.size()));
    // Indexes outside the sheet are dropped silently, so registros() can be smaller than the list
    // asked.
    for (const int registro : pedido.registrosHoja)
        if (registro >= 0 && registro < hoja_->registros())
            registrosHoja_.push_back(registro);
}

void TrabajoEtiquetas::cargarRegistros(Conexion& conexion, const PedidoEtiquetas& pedido) {
    // Reads rowids a page of BloqueTodos at a time in Nombre order, each page continuing from the
    // last one's position until the final page; excluded rows are skipped.
    if (pedido.todos) {
        // In the list's own order, page by page along the name's index (the list reads it so):
        // a server never sorts the whole table for it.
        Conexion::Pagina p;
        do {
            p = conexion.pagina(QStringLiteral("CRIADORES"), {QStringLiteral("rowid")},
                                QStringLiteral("Nombre"), QString(), p.posicion, BloqueTodos);
            for (const QVariantList& f : p.filas) {
                const qint64 id = f.value(0).toLongLong();
                if (!pedido.excluidas.contains(id))
                    filas_.push_back(id);
            }
        } while (!p.ultima);
        return;
    }
    if (pedido.nombres.isEmpty())
        return;
    // The chosen ones are taken in the order they were chosen; a chosen row carries its own data
    // even when another breeder has the same name. Only their rows are kept: the columns the
    // labels need are read a block at a time as the run paints.
    filas_.reserve(size_t(pedido.nombres.size()));
    int i = 0;
    // Entries that have a row are checked in blocks; entries past the end of filas are names
    // looked up one by one. E.g. 2500 names and 2500 rows give blocks 0-1000, 1000-2000 and
    // 2000-2500.
    while (i < pedido.nombres.size()) {
        if (i < pedido.filas.size()) {
            // The smallest of the three bounds keeps a block inside both lists when filas is
            // shorter than nombres.
            const int hasta = static_cast<int>(
                std::min<qsizetype>({i + Bloque, pedido.filas.size(), pedido.nombres.size()}));
            anadirFilas(conexion, pedido.filas, pedido.nombres, i, hasta);
            i = hasta;
            continue;
        }
        // A name alone: every breeder of that name as the database compares names (case and
        // accents as the list shows them), in the order they were added.
        const QString& n = pedido.nombres.at(i++);
        QList<qint64> ids;
        {
            QSqlQuery q = conexion.ejecutar(
                QStringLiteral("SELECT rowid FROM CRIADORES WHERE Nombre = ? ORDER BY rowid"), {n});
            while (q.next())
                ids << q.value(0).toLongLong();
        }
        // A name with no breeder is reported in ausentes_ and adds no record.
        if (ids.isEmpty()) {
            ausentes_ << n;
            continue;
        }
        // A name matched by several breeders is reported with its count, e.g. ("Ana", 2), and
        // every match is printed.
        if (ids.size() > 1)
            compartidos_ << qMakePair(n, static_cast<int>(ids.size()));
        for (qint64 id : ids)
            filas_.push_back(id);
    }
}

// One IN query per block; rows the table still has are appended in the chosen order, and each
// missing one is reported by the name at the same index.
void TrabajoEtiquetas::anadirFilas(Conexion& conexion, const QList<qint64>& filas,
                                   const QStringList& nombres, int desde, int hasta) {
    QVariantList ids;
    for (int k = desde; k < hasta; ++k)
        ids << filas.at(k);
    QSet<qint64> hay;
    QSqlQuery q = conexion.ejecutar(
        QStringLiteral("SELECT rowid FROM CRIADORES WHERE rowid IN (%1)").arg(marcas(ids.size())),
        ids);
    while (q.next())
        hay.insert(q.value(0).toLongLong());
    for (int k = desde; k < hasta; ++k) {
        if (hay.contains(filas.at(k)))
            filas_.push_back(filas.at(k));
        else
            ausentes_ << nombres.at(k);
    }
}

// The reference points into bloque_ and is valid only until a call that reloads the block, which
// is why callers copy valores.
const TrabajoEtiquetas::Registro& TrabajoEtiquetas::registro(int i) const {
    // Returned for a tableless run or an index out of range: empty values and name.
    static const Registro ninguno;
    if (sinTabla_ || i < 0 || i >= registros())
        return ninguno;
    if (deHoja_) {
        // The sheet is in memory: the record is made when it is asked for.
        if (primeroBloque_ != i || bloque_.size() != 1) {
            const int fila = registrosHoja_[size_t(i)];
            Registro r;
            for (const int c : columnasHoja_)
                r.valores << hoja_->valor(fila, c);
            r.nombre = hoja_->nombre(fila);
            bloque_.assign(1, std::move(r));
            primeroBloque_ = i;
        }
        return bloque_.front();
    }
    // A database read happens only when i falls outside the cached block.
    if (primeroBloque_ < 0 || i < primeroBloque_ ||
        i >= primeroBloque_ + static_cast<int>(bloque_.size())) {
        // Blocks are aligned to multiples of Bloque: i = 2345 loads records 2000 to 2999, or up to
        // the last record.
        primeroBloque_ = i / Bloque * Bloque;
        const int hasta = std::min(primeroBloque_ + Bloque, static_cast<int>(filas_.size()));
        QVariantList ids;
        for (int k = primeroBloque_; k < hasta; ++k)
            ids << filas_[size_t(k)];
        // The statement and posiciones_ are built once, on the first read, and reused for every
        // later block.
        if (sqlBloque_.isEmpty()) {
            // The needed columns are the names the format's objects give; one the table lacks
            // reads empty.
            const QStringList enTabla = conexion_->columnas(QStringLiteral("CRIADORES"));
            QStringList seleccion{QStringLiteral("rowid"),
                                  conexion_->identificador(QStringLiteral("Nombre"))};
            for (const QString& c : columnas_) {
                // Matched case-insensitively against the table's real column names; donde is the
                // place in the select list, where 0 is rowid and 1 is Nombre.
                int donde = -1;
                for (const QString& e : enTabla)
                    if (e.compare(c, Qt::CaseInsensitive) == 0) {
                        donde = static_cast<int>(seleccion.size());
                        seleccion << conexion_->identificador(e);
                        break;
                    }
                posiciones_ << donde;
            }
            sqlBloque_ = QStringLiteral("SELECT %1 FROM CRIADORES WHERE rowid IN ")
                             .arg(seleccion.join(QLatin1Char(',')));
        }
        // Keyed by rowid because IN returns rows in no set order; a row deleted since loading
        // yields a default, empty Registro.
        QHash<qint64, Registro> porFila;
        QSqlQuery q = conexion_->ejecutar(
            sqlBloque_ + QLatin1Char('(') + marcas(ids.size()) + QLatin1Char(')'), ids);
        while (q.next()) {
            Registro r;
            r.nombre = q.value(1).toString();
            for (const int p : posiciones_)
                r.valores << (p >= 0 ? q.value(p).toString() : QString());
            porFila.insert(q.value(0).toLongLong(), r);
        }
        bloque_.clear();
        bloque_.reserve(size_t(hasta - primeroBloque_));
        // Rebuilt in filas_ order so that i - primeroBloque_ indexes the right record; a rowid
        // repeated in filas_ gets its own copy.
        for (int k = primeroBloque_; k < hasta; ++k)
            bloque_.push_back(porFila.value(filas_[size_t(k)]));
    }
    return bloque_[size_t(i - primeroBloque_)];
}

QString TrabajoEtiquetas::nombreRegistro(int i) const {
    return registro(i).nombre;
}

// Checked in this order and the first reason found is returned, so a run without labels never
// reports an empty text.
QString TrabajoEtiquetas::vacia() const {
    if (tirada_->etiquetas() <= 0 && deHoja_)
        return QString::fromUtf8("No hay ninguna etiqueta que imprimir: no se ha elegido ninguna "
                                 "fila del fichero.");
    if (tirada_->etiquetas() <= 0)
        return QString::fromUtf8("No hay ninguna etiqueta que imprimir: ningún criador elegido "
                                 "está en la tabla de criadores.");
    if (textoLibre_ && texto_.trimmed().isEmpty())
        return QString::fromUtf8("El texto libre está vacío: no hay nada que imprimir.");
    if (!textoLibre_ && !dibujo_->tieneObjetos())
        return QString::fromUtf8("El formato «%1» no tiene nada que imprimir en sus etiquetas.")
            .arg(formato_.Codigo);
    return {};
}

QStringList TrabajoEtiquetas::avisos() const {
    QStringList r;
    if (textoLibre_) {
        // E.g. 7 lines where 5 fit gives a warning naming "las 2 últimas".
        const auto [lineas, caben] = dibujo_->lineasTextoLibre(texto_, fuente_);
        if (caben < lineas)
            r << QString::fromUtf8("El texto libre tiene %1 líneas y en la etiqueta (%2 x %3 mm) "
                                   "caben %4: %5 no se imprimen. Reduzca el texto o el tamaño de "
                                   "la letra.")
                     .arg(lineas)
                     .arg(QLocale().toString(formato_.AnchoEtiqueta, 'g', 4),
                          QLocale().toString(formato_.AltoEtiqueta, 'g', 4))
                     .arg(caben)
                     .arg(lineas - caben == 1
                              ? QString::fromUtf8("la última")
                              : QString::fromUtf8("las %1 últimas").arg(lineas - caben));
        return r;
    }
    // Bar codes: one summary per bar code of the format and reason, naming the breeders.
    struct Grupo {
        DibujoEtiqueta::CodigoNoValido codigo;
        QStringList criadores;
        int total = 0;
        bool automatico = true;
    };
    QList<Grupo> grupos;
    // At least 1, so a tableless run still checks its bar codes once.
    const int registros = std::max(1, this->registros());
    // Each record's first label; with numbered variables the run's last label too (its number
    // may have grown a digit by then).
    const int pasos = registros + (tirada_->numerada() && tirada_->etiquetas() > 1 ? 1 : 0);
    for (int paso = 0; paso < pasos; ++paso) {
        const int i = std::min(paso, registros - 1);
        DatosEtiqueta datos;
        datos.variables = variables_;
        tirada_->numerar(datos, paso < registros ? qint64(i) * copias_ : tirada_->etiquetas() - 1);
        // Here the field is found by indexOf on columnas_, captured by pointer, with a copy of the
        // record's values.
        if (!sinTabla_ && i < this->registros() && !columnas_.isEmpty()) {
            const QStringList fila = registro(i).valores;
            const QStringList* columnas = &columnas_;
            datos.campo = [fila, columnas](const QString& campo) {
                const qsizetype k = columnas->indexOf(campo.trimmed().toLower());
                return k >= 0 && k < fila.size() ? fila.at(k) : QString();
            };
        }
        // Failures are grouped by bar code name, format and origin; each group counts every
        // failing record.
        for (const DibujoEtiqueta::CodigoNoValido& c : dibujo_->comprobarCodigos(datos)) {
            Grupo* g = nullptr;
            for (Grupo& x : grupos)
                if (x.codigo.nombre == c.nombre && x.codigo.formato == c.formato &&
                    x.codigo.origen == c.origen)
                    g = &x;
            if (!g) {
                grupos.append(Grupo{c, {}, 0, true});
                g = &grupos.last();
            }
            ++g->total;
            // Stays true only if every failing content would fit the automatic choice, which is
            // when the suggestion below is added.
            g->automatico = g->automatico && c.cabeEnAutomatico;
            const QString quien = nombreRegistro(i);
            // At most 10 names are listed; the rest become "y N más" in the message.
            if (g->criadores.size() < 10)
                g->criadores << (quien.isEmpty()
                                     ? QString::fromUtf8("«%1» (%2)").arg(c.contenido, c.motivo)
                                     : QString::fromUtf8("%1 («%2»)").arg(quien, c.contenido));
        }
    }
    for (const Grupo& g : grupos) {
        QString t;
        // Per-record wording only for field-sourced codes with named records; otherwise one
        // message quotes the group's first content and reason.
        if (g.codigo.origen == OrigenCampo && !nombreRegistro(0).isEmpty())
            t = (g.total == 1
                     ? (deHoja_ ? QString::fromUtf8("1 fila tiene un %1 que no cabe en %2: ")
                                : QString::fromUtf8("1 criador tiene un %1 que no cabe en %2: "))
                     : (deHoja_
                            ? QString::fromUtf8("%3 filas tienen un %1 que no cabe en %2: ")
                            : QString::fromUtf8("%3 criadores tienen un %1 que no cabe en %2: ")))
                    .arg(g.codigo.nombre, g.codigo.formato)
                    .arg(g.total) +
                g.criadores.join(QStringLiteral(", ")) +
                (g.total > g.criadores.size()
                     ? QString::fromUtf8(" y %1 más").arg(g.total - g.criadores.size())
                     : QString()) +
                QLatin1Char('.');
        else
            t = QString::fromUtf8("El código de barras «%1» no cabe en %2: %3.")
                    .arg(g.codigo.contenido, g.codigo.formato, g.codigo.motivo);
        if (g.automatico)
            t +=
                QString::fromUtf8(" Use «%1» en Propiedades.").arg(CodigoBarras::nombreFormato(18));
        t += QString::fromUtf8(" Esas etiquetas llevan una marca de error en lugar del código.");
        r << t;
    }
    // Picture warnings from the painter come after the bar code ones.
    r += dibujo_->avisosImagenes();
    return r;
}

ResultadoTirada TrabajoEtiquetas::pintar(QPainter& p, QPagedPaintDevice& dispositivo,
                                         const ProgresoTirada& progreso, int maxPaginas,
                                         const CalibracionImpresora& calibracion) const {
    ResultadoTirada r;
    // maxPaginas of 0 or less paints every page; e.g. 2 with a 10-page run paints 2.
    const int total = maxPaginas > 0 ? std::min(maxPaginas, paginas()) : paginas();
    for (int pagina = 0; pagina < total; ++pagina) {
        // Progress is asked before each page; false stops the run with r.paginas counting the
        // pages already finished.
        if (progreso && !progreso(pagina, total)) {
            r.cancelado = true;
            break;
        }
        // The first page is started by QPainter::begin, so newPage is called only between pages.
        if (pagina > 0 && !dispositivo.newPage()) {
            r.error = QString::fromUtf8("No se pudo empezar la página %1").arg(pagina + 1);
            break;
        }
        // The millimetre setup and the calibration are applied anew on each page, in that order,
        // before the page is drawn.
        PintorEnMilimetros(p);
        calibracion.aplicar(p);
        tirada_->dibujarPagina(p, pagina);
        ++r.paginas;
    }
    // The closing (total, total) call is made only when the run neither was cancelled nor failed.
    if (progreso && r.bien())
        progreso(total, total);
    return r;
}

namespace {
// Why a file cannot be written, in Spanish (the system's own texts come in English).
QString MotivoEscritura(const QString& archivo, const QFileDevice& f) {
    // Checks go from the path itself to its folder, permissions and disk space; the system's text
    // is the last resort.
    const QFileInfo fi(archivo);
    const QFileInfo carpeta(fi.absolutePath());
    if (fi.isDir())
        return QString::fromUtf8("es una carpeta, no un fichero");
    if (!carpeta.exists())
        return QString::fromUtf8("no existe la carpeta «%1»").arg(carpeta.absoluteFilePath());
    if (!carpeta.isDir())
        return QString::fromUtf8("«%1» no es una carpeta").arg(carpeta.absoluteFilePath());
    if (!carpeta.isWritable() || (fi.exists() && !fi.isWritable()))
        return QString::fromUtf8("no hay permiso para escribir allí");
    // A resource error is reported as a full disk.
    if (f.error() == QFileDevice::ResourceError)
        return QString::fromUtf8("no queda espacio en el disco");
    return QString::fromUtf8("error del sistema (%1)").arg(f.errorString());
}
} // namespace

ResultadoTirada TrabajoEtiquetas::escribirPdf(const QString& archivo,
                                              const ProgresoTirada& progreso) const {
    ResultadoTirada r;
    // QSaveFile writes to a temporary file; the name is replaced only by commit.
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly)) {
        r.error = QString::fromUtf8("No se puede escribir el fichero «%1»: %2")
                      .arg(QFileInfo(archivo).absoluteFilePath(), MotivoEscritura(archivo, salida));
        return r;
    }
    {
        QPdfWriter pdf(&salida);
        pdf.setCreator(QStringLiteral("EnvioQVR"));
        pdf.setTitle(formato_.Descripcion.isEmpty() ? formato_.Codigo : formato_.Descripcion);
        // Resolution in dots per inch.
        pdf.setResolution(1200);
        // An unknown paper falls back to papelSinFormato_; margins are zero so drawing starts at
        // the sheet's edge.
        pdf.setPageLayout(QPageLayout(PapelFormato(formato_).value_or(papelSinFormato_),
                                      OrientacionFormato(formato_), QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&pdf)) {
            // Discards the temporary file so nothing is left under the name.
            salida.cancelWriting();
            r.error = QString::fromUtf8("No se puede escribir el fichero «%1»").arg(archivo);
            return r;
        }
        r = pintar(p, pdf, progreso, 0, calibracionPdf_);
        p.end();
    }
    // A cancelled or failed run discards the file too.
    if (!r.bien()) {
        salida.cancelWriting();
        return r;
    }
    // commit is where renaming fails, so the reason is worked out again here.
    if (!salida.commit())
        r.error = QString::fromUtf8("No se puede escribir el fichero «%1»: %2")
                      .arg(QFileInfo(archivo).absoluteFilePath(), MotivoEscritura(archivo, salida));
    return r;
}

ResultadoTirada TrabajoEtiquetas::imprimir(QPrinter& impresora,
                                           const ProgresoTirada& progreso) const {
    ResultadoTirada r;
    QPainter p;
    if (!p.begin(&impresora)) {
        r.error = QString::fromUtf8("No se puede imprimir en «%1»").arg(impresora.printerName());
        return r;
    }
    // The printer's own calibration is read by its name.
    r = pintar(p, impresora, progreso, 0, CalibracionImpresora::leer(impresora.printerName()));
    // A cancelled run still ends its document: the pages done are a sound, shorter job.
    p.end();
    // Checked only when pintar reported no error; a cancelled run has none, so it is still
    // checked.
    if (r.error.isEmpty() && impresora.printerState() == QPrinter::Error)
        r.error = QString::fromUtf8("La impresora «%1» no ha aceptado el trabajo")
                      .arg(impresora.printerName());
    return r;
}

// Dimensions are scaled to twips and given the 10-twip addition; a result not above 10 (zero or
// negative size), not finite, or 1e7 and over becomes 0.
QSize TrabajoEtiquetas::TwipsPersonalizado(const FormatoEtiqueta& f) {
    const double factor = f.enMilimetros() ? Medidas::TwipsPorMm : Medidas::TwipsPorPulgada;
    auto twips = [factor](double v) {
        const double t = v * factor + 10;
        return std::isfinite(t) && t > 10 && t < 1e7 ? static_cast<int>(std::lround(t)) : 0;
    };
    return {twips(f.AnchoPapel), twips(f.AltoHoja)};
}

QPageSize TrabajoEtiquetas::TamanoPagina(const FormatoEtiqueta& f) {
    if (f.Papel == Etiquetas::PapelPersonalizado) {
        const QSize t = TwipsPersonalizado(f);
        if (t.width() > 0 && t.height() > 0)
            return QPageSize(QSizeF(t.width() / 20.0, t.height() / 20.0), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
        // A custom size missing a dimension falls back to A4.
        return QPageSize(QPageSize::A4);
    }
    // Papel is read as a Windows paper number; one Qt does not know maps to Custom and then to A4.
    const QPageSize::PageSizeId id = QPageSize::id(f.Papel);
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

std::optional<QPageSize> TrabajoEtiquetas::PapelFormato(const FormatoEtiqueta& f) {
    if (f.Papel == Etiquetas::PapelPersonalizado) {
        // The driver's 10 twips are for a printer: a PDF page has the sheet's own size.
        const double factor = f.enMilimetros() ? 1 : 25.4;
        const double ancho = f.AnchoPapel * factor, alto = f.AltoHoja * factor;
        // Each side must be finite and between 0 and 10000 mm, exclusive.
        auto valida = [](double mm) { return std::isfinite(mm) && mm > 0 && mm < 10000; };
        if (!valida(ancho) || !valida(alto))
            return std::nullopt;
        return QPageSize(QSizeF(ancho, alto), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    }
    const QPageSize::PageSizeId id = QPageSize::id(f.Papel);
    // A paper number of 0 or less, or one Qt does not know, leaves the choice to the printer.
    if (f.Papel <= 0 || id == QPageSize::Custom)
        return std::nullopt;
    return QPageSize(id);
}

QPageLayout::Orientation TrabajoEtiquetas::OrientacionFormato(const FormatoEtiqueta& f) {
    // "V" in any case, or an empty value, means portrait; any other value gives landscape.
    return f.Orientacion.trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0 ||
                   f.Orientacion.trimmed().isEmpty()
               ? QPageLayout::Portrait
               : QPageLayout::Landscape;
}

void TrabajoEtiquetas::PrepararImpresora(QPrinter& impresora, const FormatoEtiqueta& f) {
    impresora.setFullPage(true);
    // A paper the printer is not told keeps the one it has.
    if (PapelFormato(f))
        impresora.setPageSize(TamanoPagina(f));
    // Margins are zeroed after the page size is set.
    impresora.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
