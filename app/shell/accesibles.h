#pragma once

#include <QAccessible>

class QToolBar;
class QWidget;

// The program's own painted widgets (the label canvas, the sheet picture of a print run, the
// preview's pages) as a screen reader sees them: the widget says what it is with
// PapelAccesible() and keeps its accessible name and description up to date itself (Qt announces
// each change of them); one factory, registered when the program starts, gives it the role.
void PapelAccesible(QWidget* w, QAccessible::Role papel);
// Names each button of a tool bar by its action's tip, without the shortcut in brackets
// ("Deshacer (Ctrl+Z)" -> "Deshacer"): "N", "K" or "−" say nothing to a reader.
void NombrarPorConsejo(QToolBar* barra);
// Every tool button of the bar takes the focus from Tab (a tool bar's buttons take none by
// default), so that the keyboard reaches each tool; Space presses the one that has it.
void BotonesConTab(QToolBar* barra);
// In every grid under `raiz`, a caption (QLabel) followed on its row by a field becomes that
// field's buddy, so a reader says "Ancho" and not the title of the group around it.
void CompanerosEnRejillas(QWidget* raiz);
