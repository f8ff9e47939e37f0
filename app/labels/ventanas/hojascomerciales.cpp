/*
 * A dialog that lists commercial label sheets from the system catalogue in a read-only table and
 * filters it as the user types in a search box. The constructor fills one row per HojaComercial in
 * hojas_ order, so a table row number indexes hojas_ directly. filtrar hides rows and moves the
 * current cell, and aceptar copies the current usable row into elegida_ and closes. Elegir reads
 * the catalogue, runs the dialog modally and returns the choice. It returns nothing when the
 * catalogue is empty or the dialog is cancelled.
 */
#include "labels/ventanas/hojascomerciales.h"

#include "mensajes.h"
#include "shell/comunes.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

HojasComerciales::HojasComerciales(const QList<HojaComercial>& hojas, QWidget* padre)
    : QDialog(padre), hojas_(hojas) {
    setObjectName(QStringLiteral("HojasComerciales"));
    setWindowTitle(QStringLiteral("Hojas comerciales"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* rotulo = new QLabel(
        QStringLiteral(
            "&Buscar (fabricante, referencia o medida, p. ej. \"3474\", \"70x37\", \"apli\"):"),
        this);
    Buscar = new QLineEdit(this);
    Buscar->setObjectName(QStringLiteral("Buscar"));
    Buscar->setClearButtonEnabled(true);
    rotulo->setBuddy(Buscar);
    v->addWidget(rotulo);
    v->addWidget(Buscar);
    // Every row is created up front and never reordered: filtrar, visibles and aceptar use the row
    // index as the index into hojas_.
    Lista = new QTableWidget(static_cast<int>(hojas_.size()), 6, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHorizontalHeaderLabels({QStringLiteral("Fabricante"), QStringLiteral("Referencia"),
                                      QString::fromUtf8("Descripción"), QStringLiteral("Etiqueta"),
                                      QStringLiteral("Col x Fil"), QStringLiteral("Papel")});
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->setTabKeyNavigation(false);
    for (int i = 0; i < hojas_.size(); ++i) {
        const HojaComercial& h = hojas_[i];
        // An unusable sheet carries its reason in brackets in the description, as well as in the
        // tooltip set below.
        const QStringList celdas{h.marca,
                                 h.referencia,
                                 h.utilizable
                                     ? h.descripcion
                                     : h.descripcion + QStringLiteral(" (no utilizable: ") +
                                           h.motivo + QLatin1Char(')'),
                                 h.medidas(),
                                 QStringLiteral("%1 x %2").arg(h.columnas).arg(h.filas),
                                 h.papel};
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (!h.utilizable) {
                // Only ItemIsEnabled is kept, so an unusable sheet's cells cannot be selected or
                // edited; aceptar refuses such a row as well.
                item->setFlags(Qt::ItemIsEnabled);
                item->setForeground(Qt::gray);
                item->setToolTip(QStringLiteral("No utilizable: ") + h.motivo);
            }
            Lista->setItem(i, c, item);
        }
    }
    Lista->resizeColumnsToContents();
    // After sizing to contents, the description column is held to at most 320 px, so long
    // descriptions do not push the other columns away.
    Lista->setColumnWidth(2, std::min(Lista->columnWidth(2), 320));
    Lista->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(Lista, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &HojasComerciales::aceptar);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Lista, &QTableWidget::cellDoubleClicked, this, &HojasComerciales::aceptar);
    connect(Buscar, &QLineEdit::textChanged, this, &HojasComerciales::filtrar);
    // Down from the search box goes into the list, Enter there chooses.
    Buscar->installEventFilter(this);
    resize(820, 520);
    // An empty filter at the start makes the first usable shown sheet the current row before the
    // dialog opens.
    filtrar(QString());
}

void HojasComerciales::filtrar(const QString& texto) {
    int primera = -1;
    for (int i = 0; i < hojas_.size(); ++i) {
        const bool ver = hojas_[i].coincide(texto);
        Lista->setRowHidden(i, !ver);
        // The current row goes to the first visible sheet that can be used; visible unusable
        // sheets are passed over. With none, no row is current, and aceptar then does nothing.
        if (ver && primera < 0 && hojas_[i].utilizable)
            primera = i;
    }
    if (primera >= 0)
        Lista->setCurrentCell(primera, 0);
    else
        Lista->setCurrentItem(nullptr);
}

int HojasComerciales::visibles() const {
    int n = 0;
    for (int i = 0; i < Lista->rowCount(); ++i)
        n += Lista->isRowHidden(i) ? 0 : 1;
    return n;
}

void HojasComerciales::aceptar() {
    const int fila = Lista->currentRow();
    // No current row, a hidden row or an unusable sheet is refused, and the dialog stays open;
    // pressing Enter with nothing matching does not close it.
    if (fila < 0 || fila >= hojas_.size() || Lista->isRowHidden(fila) || !hojas_[fila].utilizable)
        return;
    elegida_ = hojas_[fila];
    accept();
}

std::optional<HojaComercial> HojasComerciales::Elegir(QWidget* padre) {
    // An empty catalogue is taken as the package not being installed: the user is told, and the
    // list is not shown.
    const QList<HojaComercial> hojas = CatalogoHojas::leerCarpeta(CatalogoHojas::carpetaSistema());
    if (hojas.isEmpty()) {
        Mensajes::actual().mostrar(
            QString::fromUtf8(
                "No está instalado el catálogo de hojas comerciales (paquete glabels-data)."),
            QStringLiteral("Hojas comerciales"), Mensajes::Icono::Informacion,
            Mensajes::Botones::Aceptar);
        return std::nullopt;
    }
    HojasComerciales d(hojas, padre);
    CentrarFormulario(&d);
    // elegida_ is set only by aceptar right before accept, so an accepted dialog always returns a
    // sheet.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.elegida();
}

bool HojasComerciales::eventFilter(QObject* o, QEvent* e) {
    if (o == Buscar && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down) {
            Lista->setFocus();
            return true;
        }
        // Either Enter key accepts from the search box, and the event is consumed so it goes no
        // further.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            aceptar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
