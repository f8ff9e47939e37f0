#pragma once

#include <QWidget>

// The main window.
class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget* padre = nullptr);
};
