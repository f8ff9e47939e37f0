#pragma once

#include <QString>

class QApplication;
class QWidget;

// F1 anywhere in the program opens the guide at the page of the window the user is in. One
// filter, installed once on the application, so that no window has to know about it.
void InstalarAyudaF1(QApplication& app);

// The guide's page for a widget: the first window (or sheet of the main window) from it upwards
// that the guide's table names; the index when none.
QString PaginaDeAyuda(const QWidget* w);

// Opens the guide at the page of `w`'s window.
void AbrirAyuda(QWidget* w);
