// Every focusable object of the program's windows has a role a reader can announce and a Spanish
// name, found by walking each window's accessible tree as a screen reader does.
#include "accesibilidadprueba.h"
#include "baseprograma.h"
#include "carpetaprograma.h"
#include "conexion.h"
#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "esquemaprueba.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/ventanas/controlesdiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/hojaetiquetas.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "labels/ventanas/vistapreviaetiquetas.h"
#include "mensajes.h"
#include "principal/menu.h"
#include "shell/buscar.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The focusable objects of a window a reader could not announce: "role 'name'" of each.
QStringList sinNombre(QWidget& ventana) {
    QStringList faltan;
    std::function<void(QAccessibleInterface*, int)> recorrer = [&](QAccessibleInterface* i,
                                                                   int nivel) {
        if (!i || !i->isValid() || nivel > 40)
            return;
        const QAccessible::State s = i->state();
        // A widget that hands its focus to another (a tab widget to its tabs) is never where
        // the focus lands: the other one is checked.
        const auto* w = qobject_cast<QWidget*>(i->object());
        const bool delega = w && w->focusProxy();
        if (s.focusable && !s.invisible && !delega) {
            const QString nombre = i->text(QAccessible::Name).trimmed();
            const QAccessible::Role r = i->role();
            // A blank cell of a grid reads as blank; the grid itself carries the name.
            const bool celda = r == QAccessible::Cell;
            const bool papelMudo = r == QAccessible::NoRole || r == QAccessible::Client ||
                                   r == QAccessible::Whitespace;
            if ((nombre.isEmpty() && !celda) || papelMudo) {
                QString donde = i->object()
                                    ? QString::fromLatin1(i->object()->metaObject()->className())
                                    : QStringLiteral("?");
                if (i->object() && !i->object()->objectName().isEmpty())
                    donde += u'#' + i->object()->objectName();
                faltan << QStringLiteral("%1 (papel %2) '%3'").arg(donde).arg(int(r)).arg(nombre);
            }
        }
        for (int k = 0; k < i->childCount(); ++k)
            recorrer(i->child(k), nivel + 1);
    };
    // Every page of every tab widget, as a user who goes through them.
    recorrer(QAccessible::queryAccessibleInterface(&ventana), 0);
    for (QTabWidget* t : ventana.findChildren<QTabWidget*>()) {
        const int antes = t->currentIndex();
        for (int k = 0; k < t->count(); ++k) {
            t->setCurrentIndex(k);
            QApplication::processEvents();
            recorrer(QAccessible::queryAccessibleInterface(t->widget(k)), 0);
        }
        t->setCurrentIndex(antes);
    }
    faltan.removeDuplicates();
    return faltan;
}

// Alt+letter keys that two objects shown at the same time both claim: the second is a dead key
// (Qt hands the key to one of them and the user cannot reach the other). Each tab page is
// looked at with the rest of the window, as it is seen.
QStringList atajosRepetidos(QWidget& ventana) {
    QStringList repetidos;
    auto revisarVista = [&] {
        QMap<QString, QStringList> quien;
        std::function<void(QAccessibleInterface*, int)> recorrer = [&](QAccessibleInterface* i,
                                                                       int nivel) {
            if (!i || !i->isValid() || nivel > 40 || i->state().invisible)
                return;
            const QString tecla = i->text(QAccessible::Accelerator).trimmed();
            if (tecla.startsWith(QStringLiteral("Alt+"), Qt::CaseInsensitive)) {
                const QString nombre = i->text(QAccessible::Name).trimmed();
                QStringList& lista = quien[tecla.toUpper()];
                if (!lista.contains(nombre))
                    lista << nombre;
            }
            for (int k = 0; k < i->childCount(); ++k)
                recorrer(i->child(k), nivel + 1);
        };
        recorrer(QAccessible::queryAccessibleInterface(&ventana), 0);
        for (auto it = quien.cbegin(); it != quien.cend(); ++it)
            if (it.value().size() > 1)
                repetidos << it.key() + QStringLiteral(": ") +
                                 it.value().join(QStringLiteral(" / "));
    };
    revisarVista();
    for (QTabWidget* t : ventana.findChildren<QTabWidget*>()) {
        const int antes = t->currentIndex();
        for (int k = 0; k < t->count(); ++k) {
            t->setCurrentIndex(k);
            QApplication::processEvents();
            revisarVista();
        }
        t->setCurrentIndex(antes);
    }
    repetidos.removeDuplicates();
    return repetidos;
}

class VentanasAccesibles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
    }
    void TearDown() override { Global().cerrarBaseDatos(); }
    static void activar(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    void revisar(QWidget& w) {
        activar(w);
        const QStringList faltan = sinNombre(w);
        EXPECT_TRUE(faltan.isEmpty()) << w.metaObject()->className() << ":\n  "
                                      << faltan.join(QStringLiteral("\n  ")).toStdString();
        const QStringList repetidos = atajosRepetidos(w);
        EXPECT_TRUE(repetidos.isEmpty())
            << w.metaObject()->className() << ", la misma tecla para dos objetos:\n  "
            << repetidos.join(QStringLiteral("\n  ")).toStdString();
    }
    QTemporaryDir dir;
    AccesibilidadActiva activa;
    MensajesGrabadora g;
};

} // namespace

TEST_F(VentanasAccesibles, FormulariosDeFichasYBusqueda) {
    Datos_Criador criador(false);
    revisar(criador);
    Datos_Criador destinatario(true);
    revisar(destinatario);
    Datos_Aves aves;
    revisar(aves);
    Datos_Cesion cesion;
    revisar(cesion);
    Buscar buscar;
    revisar(buscar);
}

TEST_F(VentanasAccesibles, DisenadorYPropiedades) {
    CreaEtiquetasCuadros f;
    revisar(f);
    // In design mode: the tool bars, the fonts, the canvas.
    f.Codigo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(f.Codigo, QStringLiteral("ACC"));
    f.Titulo->setFocus();
    QApplication::processEvents();
    f.EntrarModoDiseno();
    revisar(f);
    // The canvas names the selected object, and follows it when an arrow moves it.
    f.Boton[5]->trigger(); // a fixed text at the top-left corner
    QAccessibleInterface* lienzo = QAccessible::queryAccessibleInterface(f.Picture2);
    EXPECT_EQ(lienzo->role(), QAccessible::Canvas);
    EXPECT_TRUE(
        lienzo->text(QAccessible::Name).startsWith(QStringLiteral("Etiqueta: Texto Texto 1, ")))
        << lienzo->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(lienzo->text(QAccessible::Name).endsWith(QString::fromUtf8(" milímetros")));
    PropiedadesEtiqueta p(dir.path());
    revisar(p);
}

TEST_F(VentanasAccesibles, ImpresionYVistaPrevia) {
    ImpresionEtiquetas f;
    revisar(f);
    // The sheet picture says which label the run starts at, and says it again when an arrow
    // key moves the start.
    auto* hoja = f.findChild<HojaEtiquetas*>();
    ASSERT_TRUE(hoja);
    FormatoEtiqueta formato;
    formato.Ncolumnas = 3;
    formato.NFilas = 8;
    formato.AnchoEtiqueta = 70;
    formato.AltoEtiqueta = 37;
    hoja->PresentaEtiquetas(formato, QSizeF(210, 297));
    QAccessibleInterface* dibujo = QAccessible::queryAccessibleInterface(hoja);
    EXPECT_EQ(dibujo->role(), QAccessible::Graphic);
    EXPECT_EQ(dibujo->text(QAccessible::Name),
              QStringLiteral("Etiqueta de inicio: columna 1, fila 1"));
    hoja->setFocus();
    activa.sucesos.clear();
    QTest::keyClick(hoja, Qt::Key_Right);
    QTest::keyClick(hoja, Qt::Key_Down);
    QTest::keyClick(hoja, Qt::Key_Down);
    EXPECT_EQ(dibujo->text(QAccessible::Name),
              QStringLiteral("Etiqueta de inicio: columna 2, fila 3"));
    EXPECT_TRUE(activa.hubo(QAccessible::NameChanged, hoja));

    VistaPreviaEtiquetas v(30, QSizeF(210, 297), [](QPainter&, int) {});
    revisar(v);
    QAccessibleInterface* paginas = QAccessible::queryAccessibleInterface(v.Paginas);
    EXPECT_EQ(paginas->role(), QAccessible::Document);
    EXPECT_EQ(paginas->text(QAccessible::Name), QString::fromUtf8("Vista previa, página 1 de 30"));
    v.Paginas->irA(1);
    QApplication::processEvents();
    EXPECT_EQ(paginas->text(QAccessible::Name), QString::fromUtf8("Vista previa, página 2 de 30"));
}

TEST(VentanaPrincipal, SusPestanasYSusHojas) {
    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    AccesibilidadActiva activa;
    MensajesGrabadora g;
    Menu m;
    m.show();
    QApplication::setActiveWindow(&m);
    QApplication::processEvents();
    const QStringList faltan = sinNombre(m);
    const QStringList repetidos = atajosRepetidos(m);
    EXPECT_TRUE(repetidos.isEmpty()) << "Menu, la misma tecla para dos objetos:\n  "
                                     << repetidos.join(QStringLiteral("\n  ")).toStdString();
    // The tab widget is a named pane around its tabs, not a filler.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m.SSTab1)->role(), QAccessible::Pane);
    EXPECT_TRUE(faltan.isEmpty()) << "Menu:\n  "
                                  << faltan.join(QStringLiteral("\n  ")).toStdString();
}
