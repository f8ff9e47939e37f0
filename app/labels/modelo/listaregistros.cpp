/*
 * Lists either the breeders of a Conexion, read a page at a time, or the records of a sheet
 * already in memory, and keeps which of them are marked. vaciar, usarCriadores and usarHoja all
 * clear shared state through empezar inside a model reset. Marks are the pair todas_ and
 * cambiadas_: marcar, marcarTramo, marcarTodas and desmarcarTodas keep that pair and signal
 * RolMarcada. completarPedido turns the pair into a PedidoEtiquetas. Pages come from cargarMas,
 * which usarCriadores calls at once and fetchMore calls later.
 */
#include "labels/modelo/listaregistros.h"

#include "labels/modelo/trabajoetiquetas.h"

#include "conexion.h"
#include "errorqvr.h"

#include <algorithm>

ListaRegistros::ListaRegistros(QObject* padre) : QAbstractListModel(padre) {}

void ListaRegistros::empezar() {
    conexion_ = nullptr;
    hoja_.reset();
    filas_.clear();
    nombres_.clear();
    posicion_.clear();
    ultima_ = true;
    todas_ = false;
    cambiadas_.clear();
}

void ListaRegistros::vaciar() {
    beginResetModel();
    empezar();
    endResetModel();
}

void ListaRegistros::usarCriadores(Conexion& conexion) {
    beginResetModel();
    empezar();
    conexion_ = &conexion;
    ultima_ = false;
    endResetModel();
    // The first page is read after endResetModel, so its rows arrive as an insertion. An ErrorQVR
    // here reaches the caller, unlike in fetchMore.
    cargarMas(Pagina);
}

void ListaRegistros::usarHoja(std::shared_ptr<const TablaHoja> hoja) {
    beginResetModel();
    empezar();
    hoja_ = std::move(hoja);
    endResetModel();
}

int ListaRegistros::rowCount(const QModelIndex& padre) const {
    if (padre.isValid())
        return 0;
    // For a sheet this is every record; for breeders it is only the rows read so far.
    return hoja_ ? hoja_->registros() : static_cast<int>(filas_.size());
}

QVariant ListaRegistros::data(const QModelIndex& indice, int rol) const {
    const int fila = indice.row();
    if (!indice.isValid() || fila < 0 || fila >= rowCount())
        return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return texto(fila);
    case RolClave:
        return clave(fila);
    case RolMarcada:
        return marcada(fila);
    case Qt::AccessibleDescriptionRole: // a screen reader says what the highlight shows
        return marcada(fila) ? QStringLiteral("marcado") : QStringLiteral("sin marcar");
    default:
        return {};
    }
}

Qt::ItemFlags ListaRegistros::flags(const QModelIndex& indice) const {
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool ListaRegistros::canFetchMore(const QModelIndex& padre) const {
    return !padre.isValid() && !completa();
}

void ListaRegistros::fetchMore(const QModelIndex& padre) {
    if (padre.isValid())
        return;
    try {
        cargarMas(Pagina);
    } catch (const ErrorQVR& e) {
        // Setting ultima_ makes completa() true, so canFetchMore stops asking and the list keeps
        // the rows it already has.
        ultima_ = true;
        emit errorLectura(e.numero, e.descripcion);
    }
}

bool ListaRegistros::cargarMas(int n) {
    if (completa() || n <= 0)
        return false;
    // Each page walks the name's index from the last breeder read: never the whole table.
    const Conexion::Pagina p = conexion_->pagina(
        QStringLiteral("CRIADORES"), {QStringLiteral("rowid"), QStringLiteral("Nombre")},
        QStringLiteral("Nombre"), QString(), posicion_, n);
    // These update even when the page is empty, so an empty last page still ends the list.
    posicion_ = p.posicion;
    ultima_ = p.ultima;
    if (p.filas.isEmpty())
        return false;
    const int desde = static_cast<int>(filas_.size());
    beginInsertRows({}, desde, desde + static_cast<int>(p.filas.size()) - 1);
    for (const QVariantList& f : p.filas) {
        filas_ << f.value(0).toLongLong();
        nombres_ << f.value(1).toString();
    }
    endInsertRows();
    return true;
}

QString ListaRegistros::texto(int fila) const {
    if (hoja_)
        return hoja_->nombre(fila);
    return nombres_.value(fila);
}

qint64 ListaRegistros::clave(int fila) const {
    // A sheet's key is the row itself; a breeder's is its table rowid, or -1 out of range.
    if (hoja_)
        return fila;
    return filas_.value(fila, -1);
}

bool ListaRegistros::marcada(int fila) const {
    // An exclusive or: with todas_ true and row 3 in cambiadas_, row 3 is unmarked; with todas_
    // false, only the rows in cambiadas_ are marked.
    return todas_ != (cambiadas_.count(fila) > 0);
}

void ListaRegistros::marcar(int fila, bool si) {
    if (fila < 0 || fila >= rowCount() || marcada(fila) == si)
        return;
    // Here marcada(fila) differs from si, so flipping the row's membership always gives the wanted
    // state.
    if (cambiadas_.count(fila))
        cambiadas_.erase(fila);
    else
        cambiadas_.insert(fila);
    avisarMarcas(fila, fila);
}

void ListaRegistros::marcarTramo(int desde, int hasta, bool si) {
    if (desde > hasta)
        std::swap(desde, hasta);
    desde = std::max(desde, 0);
    // With no rows hasta becomes -1, the loop does nothing and avisarMarcas sends no signal.
    hasta = std::min(hasta, rowCount() - 1);
    for (int fila = desde; fila <= hasta; ++fila) {
        // A changed entry differs from the whole list's state (todas_).
        if (si != todas_)
            cambiadas_.insert(fila);
        else
            cambiadas_.erase(fila);
    }
    avisarMarcas(desde, hasta);
}

void ListaRegistros::marcarTodas() {
    todas_ = true;
    cambiadas_.clear();
    avisarMarcas(0, rowCount() - 1);
}

void ListaRegistros::desmarcarTodas() {
    todas_ = false;
    cambiadas_.clear();
    avisarMarcas(0, rowCount() - 1);
}

void ListaRegistros::avisarMarcas(int desde, int hasta) {
    if (hasta >= desde)
        emit dataChanged(index(desde), index(hasta), {RolMarcada});
}

bool ListaRegistros::algunaMarcada() const {
    if (!todas_)
        return !cambiadas_.empty();
    // Every record but some: a record not yet read is marked; read ones, unless all are out.
    return !completa() || static_cast<int>(cambiadas_.size()) < rowCount();
}

void ListaRegistros::completarPedido(PedidoEtiquetas& pedido) const {
    if (hoja_) {
        pedido.hoja = hoja_;
        if (todas_) {
            // A sheet's marked records are always listed one by one, as the complement of
            // cambiadas_ when todas_ is set.
            pedido.registrosHoja.reserve(rowCount() - static_cast<int>(cambiadas_.size()));
            for (int i = 0; i < rowCount(); ++i)
                if (!cambiadas_.count(i))
                    pedido.registrosHoja << i;
        } else {
            for (const int i : cambiadas_)
                pedido.registrosHoja << i;
        }
        return;
    }
    if (!conexion_)
        return;
    if (todas_) {
        // Only read breeders can be in cambiadas_, so only their rowids can be excluded; unread
        // breeders stay in the run.
        pedido.todos = true;
        for (const int i : cambiadas_)
            pedido.excluidas.insert(filas_.at(i));
        return;
    }
    // The positions are in list order already.
    for (const int i : cambiadas_) {
        pedido.nombres << nombres_.at(i);
        pedido.filas << filas_.at(i);
    }
}
