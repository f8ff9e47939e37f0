#pragma once

#include "hojascalculo/tablahoja.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <set>

class Conexion;
struct PedidoEtiquetas;

// The print run's list of records ("Selectivo") and which of them are marked, apart from any
// window. The records are the breeders of the table in the list's order (name, then the order
// they were added), read a page at a time as the view reaches the end of what it has, so that a
// million breeders open as fast as ten; or the rows of a spreadsheet already read. The marks are
// a set of positions, or "every record but" a set, so that "Marcar Todos" over a million breeders
// costs nothing and the run is told "every breeder" rather than given a million rows.
class ListaRegistros : public QAbstractListModel {
    Q_OBJECT
public:
    // The record of an entry: its row in the breeders table, or its record of the sheet.
    static constexpr int RolClave = Qt::UserRole;
    // Whether the entry is marked (bool).
    static constexpr int RolMarcada = Qt::UserRole + 1;
    // Breeders read per page.
    static constexpr int Pagina = 200;

    explicit ListaRegistros(QObject* padre = nullptr);

    // No records (a format without table or of another table).
    void vaciar();
    // The breeders table of that connection (kept; must outlive the list or be replaced): its
    // first page is read now. Raises ErrorQVR when the database fails.
    void usarCriadores(Conexion& conexion);
    // The rows of a sheet, all at once (the sheet is in memory already).
    void usarHoja(std::shared_ptr<const TablaHoja> hoja);
    bool deHoja() const { return static_cast<bool>(hoja_); }

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    // The next page (the view asks as its end comes into sight); a failure is told by
    // errorLectura.
    void fetchMore(const QModelIndex& padre = {}) override;

    // Up to n further records read; false when there were none.
    bool cargarMas(int n);
    // Every record read (the list knows its end).
    bool completa() const { return !conexion_ || ultima_; }
    QString texto(int fila) const;
    qint64 clave(int fila) const;

    bool marcada(int fila) const;
    void marcar(int fila, bool si);
    void alternar(int fila) { marcar(fila, !marcada(fila)); }
    // Every entry from one to the other (either way round) marked or unmarked.
    void marcarTramo(int desde, int hasta, bool si);
    void marcarTodas();
    void desmarcarTodas();
    // Whether any record is marked (read or still to be read).
    bool algunaMarcada() const;
    // The marked records into a run: a sheet's record numbers; the breeders marked one by one as
    // their rows and names in list order; or, after "Marcar Todos", every breeder with the rows
    // unmarked since left out.
    void completarPedido(PedidoEtiquetas& pedido) const;

signals:
    // A page the view asked for could not be read: the list stops there (it reads no further).
    void errorLectura(int numero, const QString& descripcion);

private:
    void empezar();
    void avisarMarcas(int desde, int hasta);

    Conexion* conexion_ = nullptr;
    std::shared_ptr<const TablaHoja> hoja_;
    // The breeders read: their rows and names, and where the next page starts.
    QList<qint64> filas_;
    QStringList nombres_;
    QVariantList posicion_;
    bool ultima_ = true;
    // Marked: todas_ (every record) with the positions in cambiadas_ unmarked, or the positions
    // in cambiadas_ alone.
    bool todas_ = false;
    std::set<int> cambiadas_;
};
