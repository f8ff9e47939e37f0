/*
 * The main window's constructor; here it only sets the window title.
 */
#include "menu.h"

Menu::Menu(QWidget* padre) : QWidget(padre) {
    setWindowTitle(QStringLiteral("Documentos Envios QVR"));
}
