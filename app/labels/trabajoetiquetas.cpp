/*
 * Prepares and runs one label print job. The constructor reads a stored format and its objects,
 * gathers the breeder records the labels name, and sets up a TiradaEtiquetas that asks for each
 * record's field values through a callback. pintar walks the pages on any paged device and, for
 * each page, sets millimetre units and a calibration before drawing it. escribirPdf wraps pintar
 * for a PDF file and imprimir wraps it for a printer. The static helpers turn a format's paper
 * number, custom size and orientation into the Qt page size and layout that both outputs use.
 */
#include "labels/trabajoetiquetas.h"

#include "conexion.h"
#include "errorqvr.h"
#include "labels/almacenetiquetas.h"
#include "medidas.h"

#include <QFileInfo>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

TrabajoEtiquetas::TrabajoEtiquetas(Conexion& conexion, const QString& carpetaImagenes,
                                   const PedidoEtiquetas& pedido)
    : variables_(pedido.variables) {
    AlmacenEtiquetas almacen(conexion);
    // Only the header decides whether the format exists. A missing code throws before the drawing,
    // the records or the run are built.
    const std::optional<FormatoEtiqueta> f = almacen.leerCabecera(pedido.codigo);
    if (!f)
        throw ErrorQVR(
            NumError::ValorPropiedadNoValido,
            QString::fromUtf8("No existe el formato de etiqueta «%1»").arg(pedido.codigo));
    formato_ = *f;
    const QList<PosicionObjeto> objetos = almacen.leerObjetos(pedido.codigo);
    // Column names are kept trimmed, lower-cased and once each, for field objects and for barcodes
    // whose value comes from a field. Their order is the order of the values in every row of
    // valores_.
    for (const PosicionObjeto& o : objetos)
        if ((o.tipo == ObjCampo || (o.tipo == ObjCodigoBarras && o.origenBarras == OrigenCampo)) &&
            !columnas_.contains(o.nombre.trimmed().toLower()))
            columnas_ << o.nombre.trimmed().toLower();
    dibujo_ = std::make_unique<DibujoEtiqueta>(formato_, objetos, carpetaImagenes);

    // A free-text run, or a format without a table, prints one batch against an empty row.
    // registros() is then 1 and every field lookup finds nothing.
    if (pedido.textoLibre || formato_.sinTabla()) {
        // One batch of labels, without a record.
        valores_.emplace_back();
        nombres_ << QString();
    } else {
        cargarRegistros(conexion, pedido);
    }

    // Maps each lower-cased column to its position, so the callback finds a value by name without
    // searching the list.
    QHash<QString, int> indice;
    for (int i = 0; i < columnas_.size(); ++i)
        indice.insert(columnas_.at(i), i);
    // A copy count outside 1..999 is forced into that range: 0 becomes 1 and 5000 becomes 999.
    const int copias = std::clamp(pedido.copias, 1, 999);
    tirada_ = std::make_unique<TiradaEtiquetas>(
        *dibujo_, registros(), copias, pedido.columnaInicio, pedido.filaInicio,
        [this, indice](int registro, DatosEtiqueta& datos) {
            datos.variables = variables_;
            if (registro < 0 || registro >= registros())
                return;
            // The field lambda holds a pointer into valores_, which stays valid only while
            // valores_ is not resized.
            const QStringList* fila = &valores_[size_t(registro)];
            datos.campo = [fila, indice](const QString& campo) {
                // An unknown name, or a row shorter than the column list, gives an empty string.
                const int i = indice.value(campo.trimmed().toLower(), -1);
                return i >= 0 && i < fila->size() ? fila->at(i) : QString();
            };
        });
    if (pedido.textoLibre)
        tirada_->ponerTextoLibre(pedido.texto, pedido.fuente);
}

TrabajoEtiquetas::~TrabajoEtiquetas() = default;

void TrabajoEtiquetas::cargarRegistros(Conexion& conexion, const PedidoEtiquetas& pedido) {
    // With no names chosen, no record is loaded and registros() stays 0.
    if (pedido.nombres.isEmpty())
        return;
    // Every breeder once, with the columns the labels need; the chosen ones are then taken in
    // the order they were chosen. A name the exact lookup misses is asked under the database's
    // own comparison (case and accents as the list shows them).
    auto valoresDe = [this](const QSqlQuery& q) {
        QStringList v;
        const QSqlRecord r = q.record();
        for (const QString& c : columnas_) {
            // A column that the CRIADORES table lacks yields an empty value, which keeps each row
            // aligned with columnas_.
            const int i = r.indexOf(c);
            v << (i >= 0 ? q.value(i).toString() : QString());
        }
        return v;
    };
    QHash<QString, QStringList> todos;
    {
        QSqlQuery q = conexion.ejecutar(QStringLiteral("SELECT * FROM CRIADORES"));
        const int nombre = q.record().indexOf(QStringLiteral("Nombre"));
        while (q.next()) {
            const QString n = q.value(nombre).toString();
            // When the table holds the same name more than once, the first row read is kept.
            if (!todos.contains(n))
                todos.insert(n, valoresDe(q));
        }
    }
    valores_.reserve(size_t(pedido.nombres.size()));
    // Labels follow the order of pedido.nombres, so a name chosen twice is printed twice.
    for (const QString& n : pedido.nombres) {
        auto it = todos.constFind(n);
        if (it != todos.constEnd()) {
            valores_.push_back(*it);
            nombres_ << n;
            continue;
        }
        QSqlQuery q = conexion.ejecutar(
            QStringLiteral("SELECT * FROM CRIADORES WHERE Nombre = ? LIMIT 1"), {n});
        if (q.next()) {
            valores_.push_back(valoresDe(q));
            nombres_ << n;
        } else {
            // A name found by neither lookup goes to ausentes_ and gets no labels.
            ausentes_ << n;
        }
    }
}

QString TrabajoEtiquetas::nombreRegistro(int i) const {
    return nombres_.value(i);
}

ResultadoTirada TrabajoEtiquetas::pintar(QPainter& p, QPagedPaintDevice& dispositivo,
                                         const ProgresoTirada& progreso, int maxPaginas,
                                         const CalibracionImpresora& calibracion) const {
    ResultadoTirada r;
    // A maxPaginas of 0 or less means every page; 3 with a 10-page run prints 3.
    const int total = maxPaginas > 0 ? std::min(maxPaginas, paginas()) : paginas();
    for (int pagina = 0; pagina < total; ++pagina) {
        // When the progress callback returns false, the run stops before drawing that page, so
        // r.paginas counts only finished pages.
        if (progreso && !progreso(pagina, total)) {
            r.cancelado = true;
            break;
        }
        // The first page exists once the painter has begun; newPage is called only from the second
        // page onwards.
        if (pagina > 0 && !dispositivo.newPage()) {
            r.error = QString::fromUtf8("No se pudo empezar la página %1").arg(pagina + 1);
            break;
        }
        // Each page first gets millimetre units and then the calibration, in that order, before
        // its labels are drawn.
        PintorEnMilimetros(p);
        calibracion.aplicar(p);
        tirada_->dibujarPagina(p, pagina);
        ++r.paginas;
    }
    // The closing progress call (total of total) is made only when the run was neither cancelled
    // nor failed.
    if (progreso && r.bien())
        progreso(total, total);
    return r;
}

ResultadoTirada TrabajoEtiquetas::escribirPdf(const QString& archivo,
                                              const ProgresoTirada& progreso) const {
    ResultadoTirada r;
    // QSaveFile writes to a temporary file and replaces archivo only on commit, so a failed or
    // cancelled run leaves any existing file as it was.
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly)) {
        r.error = QString::fromUtf8("No se puede escribir el fichero «%1»: %2")
                      .arg(QFileInfo(archivo).absoluteFilePath(), salida.errorString());
        return r;
    }
    {
        QPdfWriter pdf(&salida);
        pdf.setCreator(QStringLiteral("EnvioQVR"));
        pdf.setTitle(formato_.Descripcion.isEmpty() ? formato_.Codigo : formato_.Descripcion);
        pdf.setResolution(1200);
        // Zero margins make the label coordinates start at the paper's edge.
        pdf.setPageLayout(QPageLayout(TamanoPagina(formato_), OrientacionFormato(formato_),
                                      QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&pdf)) {
            salida.cancelWriting();
            r.error = QString::fromUtf8("No se puede escribir el fichero «%1»").arg(archivo);
            return r;
        }
        // A PDF takes calibracionPdf_; a printer run reads its calibration by the printer's name.
        r = pintar(p, pdf, progreso, 0, calibracionPdf_);
        p.end();
    }
    if (!r.bien()) {
        salida.cancelWriting();
        return r;
    }
    if (!salida.commit())
        r.error = QString::fromUtf8("No se puede escribir el fichero «%1»: %2")
                      .arg(QFileInfo(archivo).absoluteFilePath(), salida.errorString());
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
    r = pintar(p, impresora, progreso, 0, CalibracionImpresora::leer(impresora.printerName()));
    // A cancelled run still ends its document: the pages done are a sound, shorter job.
    p.end();
    // The printer state is checked only when the run has no error of its own, and only after the
    // painter has ended the document.
    if (r.error.isEmpty() && impresora.printerState() == QPrinter::Error)
        r.error = QString::fromUtf8("La impresora «%1» no ha aceptado el trabajo")
                      .arg(impresora.printerName());
    return r;
}

QSize TrabajoEtiquetas::TwipsPersonalizado(const FormatoEtiqueta& f) {
    // A custom size is stored in millimetres or in inches, and the factor converts it to twips
    // either way.
    const double factor = f.enMilimetros() ? Medidas::TwipsPorMm : Medidas::TwipsPorPulgada;
    auto twips = [factor](double v) {
        const double t = v * factor + 10;
        // A result that is not finite, or not between 10 and 1e7, gives 0, and TamanoPagina treats
        // 0 as having no usable size.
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
        // A custom size with a zero side falls back to A4.
        return QPageSize(QPageSize::A4);
    }
    const QPageSize::PageSizeId id = QPageSize::id(f.Papel);
    // A paper number that QPageSize does not know also falls back to A4.
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

QPageLayout::Orientation TrabajoEtiquetas::OrientacionFormato(const FormatoEtiqueta& f) {
    // "V" in any case, or an empty value, is portrait; any other value is landscape.
    return f.Orientacion.trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0 ||
                   f.Orientacion.trimmed().isEmpty()
               ? QPageLayout::Portrait
               : QPageLayout::Landscape;
}

void TrabajoEtiquetas::PrepararImpresora(QPrinter& impresora, const FormatoEtiqueta& f) {
    // Full page with zero margins puts the origin at the paper's corner, as in the PDF output.
    impresora.setFullPage(true);
    impresora.setPageSize(TamanoPagina(f));
    impresora.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
