// The user guide as shipped (the copy the build puts beside the program), the help viewer and F1:
// every window has a page, F1 pressed in a window opens that page, and every link and picture of
// the guide leads somewhere.
#include "ayuda/acercade.h"
#include "ayuda/ayudaf1.h"
#include "ayuda/guia.h"
#include "ayuda/visorguia.h"
#include "carpetaprograma.h"
#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "documents/paginas.h"
#include "labels/ventanas/calibrarimpresora.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/hojascomerciales.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/imprimir.h"
#include "labels/ventanas/insertaimagen.h"
#include "labels/ventanas/listamarcas.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "labels/ventanas/vistapreviaetiquetas.h"
#include "mensajes.h"
#include "principal/lineacomandos.h"
#include "principal/menu.h"
#include "shell/buscar.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString carpetaGuia() {
    return qEnvironmentVariable("KORA_BIN") + QStringLiteral("/guia");
}

// The built guide, for F1 and the viewer, for the whole test.
class ConGuia : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ENVIOQVR_GUIA", carpetaGuia().toUtf8());
        InstalarAyudaF1(*qApp);
    }
    void TearDown() override {
        if (VisorGuia* v = VisorGuia::Actual())
            delete v;
    }
};

// The page the viewer shows after F1 was pressed on w, or "" when no viewer opened.
QString f1En(QWidget* w) {
    if (VisorGuia* v = VisorGuia::Actual())
        delete v;
    QTest::keyClick(w, Qt::Key_F1);
    VisorGuia* v = VisorGuia::Actual();
    return v && v->isVisible() ? v->pagina() : QString();
}

// The tool-bar buttons whose tip is only their caption repeated (Qt's default), and the buttons
// without a caption that have no tip, of a window.
QStringList botonesSinConsejo(const QString& ventana, QWidget* w) {
    QStringList r;
    for (QToolBar* barra : w->findChildren<QToolBar*>())
        for (QAction* a : barra->actions()) {
            if (a->isSeparator() || qobject_cast<QWidgetAction*>(a))
                continue;
            QString texto = a->text();
            texto.remove(QLatin1Char('&'));
            if (a->toolTip().isEmpty() || a->toolTip() == texto)
                r << ventana + ": " + texto;
        }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && b->toolTip().isEmpty() && !b->icon().isNull() &&
            !qobject_cast<QToolButton*>(b))
            r << ventana + ": " + b->objectName();
    return r;
}

struct Enlace {
    QString pagina;
    QString destino;
    bool imagen;
};

// Every link and picture of a page, as the viewer's Markdown reader sees them.
QList<Enlace> enlacesDe(const QString& carpeta, const QString& pagina) {
    QFile f(QDir(carpeta).filePath(pagina));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pagina.toStdString();
    QTextDocument doc;
    doc.setMarkdown(QString::fromUtf8(f.readAll()));
    QList<Enlace> r;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat fmt = it.fragment().charFormat();
            if (fmt.isImageFormat())
                r.append({pagina, fmt.toImageFormat().name(), true});
            else if (fmt.isAnchor() && !fmt.anchorHref().isEmpty())
                r.append({pagina, fmt.anchorHref(), false});
        }
    return r;
}

} // namespace

// Every window and dialog of the program (by the object name it really has) and every sheet of
// the main window map to a page the built guide has.
TEST_F(ConGuia, CadaVentanaTieneSuPaginaEnLaGuia) {
    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    MensajesGrabadora g;
    Menu menu;
    menu.Form_Activate();

    const QList<std::tuple<QString, std::function<std::unique_ptr<QWidget>()>, QString>> ventanas =
        {
            {"Datos Criador", [] { return std::make_unique<Datos_Criador>(false); },
             "criadores-aves.md"},
            {"Datos Destinatario", [] { return std::make_unique<Datos_Criador>(true); },
             "criadores-aves.md"},
            {"Datos Aves", [] { return std::make_unique<Datos_Aves>(); }, "criadores-aves.md"},
            {"Datos Cesion", [] { return std::make_unique<Datos_Cesion>(); }, "cesion.md"},
            {"Buscar",
             [] {
                 Global().TablaBusqueda = "CRIADORES";
                 return std::make_unique<Buscar>();
             },
             "buscar.md"},
            {"CreaEtiquetasCuadros", [] { return std::make_unique<CreaEtiquetasCuadros>(); },
             "disenar-etiqueta.md"},
            {"ImpresionEtiquetas", [] { return std::make_unique<ImpresionEtiquetas>(); },
             "imprimir-etiquetas.md"},
            {"PropiedadesEtiqueta",
             [&dir] { return std::make_unique<PropiedadesEtiqueta>(dir.filePath("Imagenes")); },
             "propiedades-objeto.md"},
            {"InsertaImagen",
             [&dir] { return std::make_unique<InsertaImagen>(dir.filePath("Imagenes")); },
             "imagenes.md"},
            {"HojasComerciales",
             [] { return std::make_unique<HojasComerciales>(QList<HojaComercial>{}); },
             "hojas-comerciales.md"},
            {"CalibrarImpresora",
             [] { return std::make_unique<CalibrarImpresora>(QStringLiteral("Impresora")); },
             "calibrar-impresora.md"},
            {"VistaPreviaEtiquetas",
             [] {
                 return std::make_unique<VistaPreviaEtiquetas>(3, QSizeF(210, 297),
                                                               [](QPainter&, int) {});
             },
             "imprimir-etiquetas.md"},
            {"AcercaDe", [] { return std::make_unique<AcercaDe>(); }, "acerca-de.md"},
            {"VisorGuia", [] { return std::make_unique<VisorGuia>(carpetaGuia()); }, "indice.md"},
            {"QMessageBox", [] { return std::make_unique<QMessageBox>(); }, "mensajes-error.md"},
        };
    const QDir guia(carpetaGuia());
    auto comprobar = [&](const QString& nombre, const QWidget* w, const QString& esperada) {
        SCOPED_TRACE(nombre.toStdString());
        const QString p = PaginaDeAyuda(w);
        EXPECT_EQ(p, esperada);
        EXPECT_TRUE(QFileInfo(guia.filePath(p)).isFile()) << p.toStdString();
    };
    QStringList sinConsejo;
    for (const auto& [nombre, crear, esperada] : ventanas) {
        const std::unique_ptr<QWidget> v = crear();
        comprobar(nombre, v.get(), esperada);
        sinConsejo << botonesSinConsejo(nombre, v.get());
    }
    sinConsejo << botonesSinConsejo("Menu", &menu);
    // Every tool-bar button, and every button that shows a picture instead of a caption, says
    // what it does when the pointer rests on it.
    EXPECT_TRUE(sinConsejo.isEmpty()) << sinConsejo.join(", ").toStdString();
    QPrinter impresora;
    Imprimir imprimir(impresora);
    comprobar("Imprimir", &imprimir, "imprimir-etiquetas.md");
    comprobar("Menu", &menu, "primer-arranque.md");
    comprobar("Hoja Mascotas", menu.HojaMascotas->Pla[8], "hoja-mascotas.md");
    comprobar("Hoja Cesion", menu.HojaCesion->Ces[0], "cesion.md");
    comprobar("Hoja de Cesion", menu.HojaCertificado->Hoc[0], "cesion.md");
    // A dialog the guide does not name (a file dialog) gives its owner's page.
    QFileDialog archivo(&imprimir);
    comprobar("QFileDialog de Imprimir", &archivo, "imprimir-etiquetas.md");
    // A child that happens to share a window's name ("Buscar" in the commercial sheets) does not
    // take the guide to that window's page.
    HojasComerciales hojas{QList<HojaComercial>{}};
    QWidget* campoBuscar = hojas.findChild<QWidget*>(QStringLiteral("Buscar"));
    ASSERT_NE(campoBuscar, nullptr);
    comprobar("Buscar de Hojas comerciales", campoBuscar, "hojas-comerciales.md");

    // Every row of the table leads to a page the guide has.
    for (const Guia::Entrada& e : Guia::Tabla())
        EXPECT_TRUE(QFileInfo(guia.filePath(QLatin1String(e.pagina))).isFile())
            << e.nombre << " -> " << e.pagina;
}

// F1 as a real key event, in the main window (on a sheet and elsewhere), the designer, the print
// run and the properties dialog, opens the viewer at that window's page.
TEST_F(ConGuia, F1AbreLaGuiaEnLaPaginaDeLaVentana) {
    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    MensajesGrabadora g;
    Menu menu;
    menu.show();
    menu.Form_Activate();
    EXPECT_EQ(f1En(menu.Pla[8]), "hoja-mascotas.md");
    menu.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(f1En(menu.Hoc[0]), "cesion.md");
    EXPECT_EQ(f1En(menu.Foco1), "primer-arranque.md");
    EXPECT_EQ(VisorGuia::Actual()->windowTitle(),
              QString::fromUtf8("Guía de uso de EnvioQVR — Primer arranque y dónde se guardan "
                                "los datos"));

    CreaEtiquetasCuadros disenador;
    disenador.show();
    EXPECT_EQ(f1En(disenador.Codigo), "disenar-etiqueta.md");
    EXPECT_EQ(VisorGuia::Actual()->windowTitle(),
              QString::fromUtf8("Guía de uso de EnvioQVR — Diseñar una etiqueta"));

    ImpresionEtiquetas impresion;
    impresion.show();
    EXPECT_EQ(f1En(impresion.Lista), "imprimir-etiquetas.md");

    PropiedadesEtiqueta propiedades(dir.filePath("Imagenes"));
    propiedades.show();
    EXPECT_EQ(f1En(&propiedades), "propiedades-objeto.md");
    // The guide was found: no message instead of the viewer.
    EXPECT_TRUE(g.mostrados.isEmpty());
}

// F1 in a modal dialog (the designer runs modal from the main window) opens a viewer the user
// can work in meanwhile: it belongs to that dialog.
TEST_F(ConGuia, ElVisorNoQuedaBloqueadoPorUnaVentanaModal) {
    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    MensajesGrabadora g;
    CreaEtiquetasCuadros disenador;
    QWindow* transitoria = nullptr;
    QString pagina;
    QTimer::singleShot(0, &disenador, [&] {
        QTest::keyClick(disenador.Codigo, Qt::Key_F1);
        if (VisorGuia* v = VisorGuia::Actual()) {
            pagina = v->pagina();
            transitoria = v->windowHandle()->transientParent();
        }
        disenador.reject();
    });
    disenador.exec();
    EXPECT_EQ(pagina, "disenar-etiqueta.md");
    EXPECT_EQ(transitoria, disenador.windowHandle());
}

// The viewer: search over every page (case and accents ignored), back and forward.
TEST_F(ConGuia, ElVisorBuscaYVuelveAtras) {
    VisorGuia* v = VisorGuia::Mostrar(QStringLiteral("indice.md"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pagina(), "indice.md");
    for (const char* texto : {"Calibración", "calibracion", "CALIBRACIÓN impresora"}) {
        SCOPED_TRACE(texto);
        v->TextoBuscar->setText(QString::fromUtf8(texto));
        QTest::keyClick(v->TextoBuscar, Qt::Key_Return);
        ASSERT_GT(v->Resultados->count(), 0);
        EXPECT_EQ(v->Resultados->item(0)->data(Qt::UserRole).toString(), "calibrar-impresora.md");
        EXPECT_EQ(v->pagina(), "calibrar-impresora.md");
    }
    v->TextoBuscar->setText(QStringLiteral("palabraquenoexiste"));
    QTest::keyClick(v->TextoBuscar, Qt::Key_Return);
    ASSERT_EQ(v->Resultados->count(), 1);
    EXPECT_EQ(v->Resultados->item(0)->data(Qt::UserRole).toString(), QString());
    // A picture's file name is not a word of its page.
    EXPECT_TRUE(Guia::Buscar(carpetaGuia(), QStringLiteral("png")).isEmpty());

    v->abrir(QStringLiteral("indice.md"));
    v->abrir(QStringLiteral("cesion.md"));
    ASSERT_TRUE(v->Atras->isEnabled());
    v->Atras->trigger();
    EXPECT_EQ(v->pagina(), "indice.md");
    ASSERT_TRUE(v->Adelante->isEnabled());
    v->Adelante->trigger();
    EXPECT_EQ(v->pagina(), "cesion.md");
    // A link of a page opens the page it names, read as Markdown (a title, not "# ").
    v->abrir(QStringLiteral("indice.md"));
    emit v->Pagina->anchorClicked(QUrl(QStringLiteral("hoja-mascotas.md")));
    EXPECT_EQ(v->pagina(), "hoja-mascotas.md");
    EXPECT_TRUE(v->Pagina->toPlainText().startsWith(
        QString::fromUtf8("La plantilla identificativa de mascotas")))
        << v->Pagina->toPlainText().left(80).toStdString();
    v->Atras->trigger();
    EXPECT_EQ(v->pagina(), "indice.md");

    // A picture wider than the page (a screenshot of the designer) is shown at the page's width.
    v->resize(700, 600);
    v->abrir(QStringLiteral("disenar-etiqueta.md"));
    QApplication::processEvents();
    const QImage captura = qvariant_cast<QImage>(v->Pagina->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("imagenes/disenador.png"))));
    ASSERT_FALSE(captura.isNull());
    EXPECT_LE(captura.width(), v->Pagina->viewport()->width());
    EXPECT_GE(QImageReader(carpetaGuia() + "/imagenes/disenador.png").size().width(), 900);
    // A page the guide does not have gives the index, not an empty window.
    v->abrir(QStringLiteral("no-existe.md"));
    EXPECT_EQ(v->pagina(), "indice.md");
}

// The link checker: every link of every page of the built guide leads to a page it has (no
// anchors: the viewer cannot follow them), every picture is a picture that loads, every page is
// reached from the index, and every page has a title.
TEST(Guia, CadaEnlaceEImagenDeLaGuiaLlevaAAlgo) {
    const QString carpeta = carpetaGuia();
    const QStringList paginas = Guia::Paginas(carpeta);
    ASSERT_GE(paginas.size(), 15);
    ASSERT_EQ(paginas.first(), "indice.md");
    QSet<QString> enlazadasDesdeIndice;
    int imagenes = 0;
    for (const QString& p : paginas) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_NE(Guia::Titulo(carpeta, p), p) << "sin título";
        for (const Enlace& e : enlacesDe(carpeta, p)) {
            const QUrl url(e.destino);
            if (!e.imagen && (url.scheme() == "http" || url.scheme() == "https"))
                continue;
            EXPECT_TRUE(url.isRelative() && url.fragment().isEmpty()) << e.destino.toStdString();
            const QString destino = QDir(carpeta).filePath(url.path());
            EXPECT_TRUE(QFileInfo(destino).isFile()) << e.destino.toStdString();
            if (e.imagen) {
                ++imagenes;
                QImageReader lector(destino);
                EXPECT_TRUE(lector.canRead()) << e.destino.toStdString();
                EXPECT_GT(lector.size().width(), 100) << e.destino.toStdString();
            } else {
                EXPECT_TRUE(url.path().endsWith(".md")) << e.destino.toStdString();
                if (p == "indice.md")
                    enlazadasDesdeIndice.insert(url.path());
            }
        }
    }
    EXPECT_GT(imagenes, 10);
    for (const QString& p : paginas) {
        if (p != "indice.md") {
            EXPECT_TRUE(enlazadasDesdeIndice.contains(p)) << p.toStdString();
        }
    }
}

// The usage text names where the guide is, and "Ayuda" of the main window offers the guide and
// the about box, which names the libraries' licences.
TEST_F(ConGuia, LaAyudaDeLaLineaYElMenuAyuda) {
    const QString ayuda = TextoAyuda();
    EXPECT_TRUE(ayuda.contains(QString::fromUtf8("Guía de uso:")));
    EXPECT_TRUE(ayuda.contains(QDir::cleanPath(carpetaGuia()) + "/indice.md"))
        << ayuda.toStdString();

    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    MensajesGrabadora g;
    Menu menu;
    auto* guia = menu.findChild<QAction*>(QStringLiteral("GuiaDeUso"));
    auto* acerca = menu.findChild<QAction*>(QStringLiteral("AcercaDeEnvioQVR"));
    ASSERT_NE(guia, nullptr);
    ASSERT_NE(acerca, nullptr);
    guia->trigger();
    ASSERT_NE(VisorGuia::Actual(), nullptr);
    EXPECT_EQ(VisorGuia::Actual()->pagina(), "indice.md");

    const QString texto = AcercaDe::TextoAcercaDe();
    for (const char* s : {"EnvioQVR " ENVIOQVR_VERSION, "Qt ", "libzint ", "libmdb", "QuaZip",
                          "LGPL 3", "Apache 2.0"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

// Without the guide (a damaged installation), F1 says where it should be instead of opening an
// empty window.
TEST(Guia, SinGuiaF1LoDiceEnEspanol) {
    QTemporaryDir vacia;
    qputenv("ENVIOQVR_GUIA", vacia.path().toUtf8());
    MensajesGrabadora g;
    InstalarAyudaF1(*qApp);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("CreaEtiquetasCuadros"));
    ventana.show();
    QTest::keyClick(&ventana, Qt::Key_F1);
    EXPECT_EQ(VisorGuia::Actual(), nullptr);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("/usr/share/help/es/envioqvr"));
    EXPECT_EQ(g.mostrados[0].titulo, QString::fromUtf8("Guía de uso"));
    qputenv("ENVIOQVR_GUIA", carpetaGuia().toUtf8());
}
