#pragma once

#include <QTableView>

class ListaRegistros;
class QTimer;

// The view of a ListaRegistros: the marked entries show as selected. Space or a click marks or
// unmarks an entry; the arrows, Page Up/Down and Home move without marking. As in a list of
// several choices, Shift+click gives every entry from the last one marked or unmarked to the one
// clicked that entry's state, dragging with the button down gives it to the entries passed over,
// and Shift with the arrows or Page Up/Down to the entries the move passes. End (or Ctrl+End)
// goes to the last entry: a long list keeps reading in short batches, between which the window
// stays alive, with the current entry following the end until the list is whole or the user
// moves elsewhere. A table of one column without headers: its rows grow by pages at a cost that
// does not grow with the rows already there (a list view lays every row out again).
class ListaMarcas : public QTableView {
    Q_OBJECT
public:
    explicit ListaMarcas(QWidget* padre = nullptr);
    ListaRegistros* modelo() const { return modelo_; }
    // Whether End is still reading towards the end of the list.
    bool yendoAlFinal() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void irAlFinal();
    void seguirAlFinal();

    ListaRegistros* modelo_ = nullptr;
    QTimer* carga_ = nullptr;
    int final_ = -1;    // the entry End left current
    int ancla_ = -1;    // the entry last marked or unmarked by a click or Space
    int arrastre_ = -1; // the entry the button was last over while dragging
};
