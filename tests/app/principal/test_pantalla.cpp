// Every window and dialog of the program fits a 1,280 x 800 screen: its size leaves room for the
// title bar, and every control it shows lies inside it, on every tab.
#include "carpetaprograma.h"
#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "labels/ventanas/calibrarimpresora.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/hojascomerciales.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/imprimir.h"
#include "labels/ventanas/insertaimagen.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "labels/ventanas/vistapreviaetiquetas.h"
#include "mensajes.h"
#include "principal/composicion.h"
#include "principal/menu.h"
#include "shell/buscar.h"
#include "shell/estado.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// These are fixed limits; the height check subtracts Marco, so a window may be at most 760 pixels
// tall.
constexpr int AnchoPantalla = 1280;
constexpr int AltoPantalla = 800;
// The title bar and the window's borders, which the window manager adds around the window.
constexpr int Marco = 40;

// Walks up the parents, stopping at the window itself. A control inside a scroll area may lie past
// the window's edge because the user scrolls to it, so fuera skips it.
bool dentroDeUnaVistaDesplazable(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// The visible controls of the window (on the tab shown) that do not lie inside it.
QStringList fuera(QWidget* ventana) {
    QStringList r;
    const QRect area = ventana->rect();
    // findChildren is recursive, so nested controls at every level are checked. isVisibleTo leaves
    // out controls on hidden tabs, separate top-level windows are skipped, and a control marked
    // with the fueraAdrede property is let through on purpose.
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana) || w->isWindow() || w->property("fueraAdrede").toBool() ||
            dentroDeUnaVistaDesplazable(w, ventana))
            continue;
        // mapTo turns the control's origin into window coordinates. contains needs the whole
        // rectangle inside, so a control even 1 pixel over an edge is reported as its name, x,y
        // and width x height.
        const QRect g(w->mapTo(ventana, QPoint(0, 0)), w->size());
        if (!area.contains(g))
            r << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(w->objectName().isEmpty() ? w->metaObject()->className()
                                                    : w->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height());
    }
    return r;
}

// The tool-bar buttons that do not show and sit behind the bar's overflow button instead.
QStringList escondidos(QWidget* ventana) {
    QStringList r;
    for (QToolBar* barra : ventana->findChildren<QToolBar*>()) {
        if (!barra->isVisibleTo(ventana))
            continue;
        // An action counts as hidden when it is visible and not a separator, but has no widget or
        // one the user cannot see.
        for (QAction* a : barra->actions()) {
            QWidget* w = barra->widgetForAction(a);
            if (a->isVisible() && !a->isSeparator() && (!w || !w->isVisibleTo(ventana)))
                r << (a->text().isEmpty() ? a->objectName() : a->text());
        }
        // qt_toolbar_ext_button is the object name Qt gives a bar's overflow button; it shows only
        // when some buttons did not fit, and is reported as ».
        for (QToolButton* b :
             barra->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (b->isVisibleTo(ventana))
                r << QStringLiteral("»");
    }
    return r;
}

void comprobar(const QString& nombre, QWidget& ventana) {
    SCOPED_TRACE(nombre.toStdString());
    // Shows the window and processes events before measuring, so layouts have given every control
    // its final size and place.
    ventana.show();
    QApplication::processEvents();
    EXPECT_LE(ventana.width(), AnchoPantalla) << ventana.width();
    EXPECT_LE(ventana.height(), AltoPantalla - Marco) << ventana.height();
    // Every tool-bar button at hand, none behind the overflow button.
    const QStringList e = escondidos(&ventana);
    EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    QList<QTabWidget*> pestanas = ventana.findChildren<QTabWidget*>();
    // With no tab widget the window is checked once. Otherwise each page of each tab widget is
    // made current in turn and checked, while the other tab widgets stay on their current page.
    if (pestanas.isEmpty()) {
        const QStringList f = fuera(&ventana);
        EXPECT_TRUE(f.isEmpty()) << f.join(" | ").toStdString();
    }
    for (QTabWidget* t : pestanas)
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            const QStringList f = fuera(&ventana);
            EXPECT_TRUE(f.isEmpty())
                << t->objectName().toStdString() << " " << i << ": " << f.join(" | ").toStdString();
        }
    ventana.hide();
}

} // namespace

TEST(Pantalla, CadaVentanaCabeEnUnaPantallaDe1280x800) {
    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    // Replaces Menu::altoPantalla with 800, so Form_Activate passes the resolution check (767 is
    // refused and 768 accepted in the menu tests) and opens the database.
    Gancho<int()>::Sustitucion alto{Menu::altoPantalla, [] { return 800; }};
    MensajesGrabadora g;
    ComponerPrograma();
    Menu menu;
    menu.Form_Activate();
    comprobar("Menu", menu);

    // Factories rather than windows: each window is built only when its turn comes and destroyed
    // at the end of its loop pass, so earlier windows are never shown alongside it.
    const QList<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> ventanas = {
        {"Datos Criador", [] { return std::make_unique<Datos_Criador>(false); }},
        {"Datos Destinatario", [] { return std::make_unique<Datos_Criador>(true); }},
        {"Datos Aves", [] { return std::make_unique<Datos_Aves>(); }},
        {"Datos Cesion", [] { return std::make_unique<Datos_Cesion>(); }},
        {"Buscar CRIADORES",
         [] {
             // The table is set just before construction, so each Buscar is created with the table
             // its label names.
             Global().TablaBusqueda = "CRIADORES";
             return std::make_unique<Buscar>();
         }},
        {"Buscar CABECERAETIQUETAS",
         [] {
             Global().TablaBusqueda = "CABECERAETIQUETAS";
             return std::make_unique<Buscar>();
         }},
        {"CreaEtiquetasCuadros", [] { return std::make_unique<CreaEtiquetasCuadros>(); }},
        {"ImpresionEtiquetas", [] { return std::make_unique<ImpresionEtiquetas>(); }},
        {"PropiedadesEtiqueta",
         [&dir] { return std::make_unique<PropiedadesEtiqueta>(dir.filePath("Imagenes")); }},
        {"InsertaImagen",
         [&dir] { return std::make_unique<InsertaImagen>(dir.filePath("Imagenes")); }},
        {"HojasComerciales",
         [] { return std::make_unique<HojasComerciales>(QList<HojaComercial>{}); }},
        {"CalibrarImpresora",
         [] { return std::make_unique<CalibrarImpresora>(QStringLiteral("Impresora")); }},
        {"VistaPreviaEtiquetas",
         [] {
             // A painter that draws nothing: only the window's size and controls are under test.
             return std::make_unique<VistaPreviaEtiquetas>(3, QSizeF(210, 297),
                                                           [](QPainter&, int) {});
         }},
    };
    for (const auto& [nombre, crear] : ventanas) {
        const std::unique_ptr<QWidget> v = crear();
        comprobar(nombre, *v);
    }
    // Imprimir takes the printer by reference; declaring the printer first means it is destroyed
    // after the dialog.
    QPrinter impresora;
    Imprimir imprimir(impresora);
    comprobar("Imprimir", imprimir);
}
