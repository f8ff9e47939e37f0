/*
 * Gives widgets a screen-reader role and a spoken name. A widget is marked with an integer role in
 * a dynamic property, and one accessibility factory, registered on the first marking, builds a
 * plain accessible interface with that role. The tool-bar and grid helpers walk existing widgets
 * and set names, Tab focus or label buddies. Anything that already has an accessible name is left
 * alone.
 */
#include "accesibles.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

namespace {

const char* const Propiedad = "papelAccesible";

// Objects that are not widgets, and widgets without the property, get null, so Qt falls back to
// its usual accessible interfaces.
QAccessibleInterface* fabrica(const QString&, QObject* o) {
    if (!o || !o->isWidgetType())
        return nullptr;
    const QVariant papel = o->property(Propiedad);
    if (!papel.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Role(papel.toInt()));
}

} // namespace

void PapelAccesible(QWidget* w, QAccessible::Role papel) {
    // The static initialiser registers the factory exactly once, on the first call, before any
    // widget needs it.
    static const bool instalada = [] {
        QAccessible::installFactory(&fabrica);
        return true;
    }();
    Q_UNUSED(instalada);
    w->setProperty(Propiedad, int(papel));
}

void NombrarPorConsejo(QToolBar* barra) {
    // Only a trailing bracket that opens with Ctrl, Mayús, Alt or F plus a digit is removed. "Zoom
    // (F2)" becomes "Zoom", but "Tamaño (A4)" keeps its bracket.
    static const QRegularExpression atajo(QStringLiteral("\\s*\\((Ctrl|Mayús|Alt|F\\d)[^)]*\\)$"));
    for (QAction* a : barra->actions()) {
        QWidget* w = barra->widgetForAction(a);
        // Separators, actions with no widget, and widgets already named are skipped, so a name set
        // by hand wins.
        if (!w || a->isSeparator() || !w->accessibleName().isEmpty())
            continue;
        QString nombre = a->toolTip();
        nombre.remove(atajo);
        if (!nombre.trimmed().isEmpty())
            w->setAccessibleName(nombre.trimmed());
    }
}

void BotonesConTab(QToolBar* barra) {
    for (QAction* a : barra->actions())
        if (QWidget* w = barra->widgetForAction(a); w && !a->isSeparator())
            w->setFocusPolicy(Qt::TabFocus);
}

void CompanerosEnRejillas(QWidget* raiz) {
    for (QGridLayout* g : raiz->findChildren<QGridLayout*>()) {
        for (int f = 0; f < g->rowCount(); ++f) {
            // The bound c + 1 keeps each pair inside the grid: with 3 columns, it checks columns
            // 0–1 and 1–2.
            for (int c = 0; c + 1 < g->columnCount(); ++c) {
                QLayoutItem* a = g->itemAtPosition(f, c);
                QLayoutItem* b = g->itemAtPosition(f, c + 1);
                auto* rotulo = a ? qobject_cast<QLabel*>(a->widget()) : nullptr;
                QWidget* campo = b ? b->widget() : nullptr;
                // The pairing is skipped when the caption already has a buddy, is blank, or the
                // field takes no focus or has its own name.
                if (!rotulo || !campo || rotulo->buddy() || rotulo->text().trimmed().isEmpty() ||
                    campo->focusPolicy() == Qt::NoFocus || !campo->accessibleName().isEmpty())
                    continue;
                rotulo->setBuddy(campo);
            }
        }
    }
}
