#include "../hojascalculo/hojasprueba.h"
#include "baseprograma.h"
#include "conexion.h"
#include "esquemaprueba.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/geometriaetiquetas.h"
#include "labels/ventanas/controlesdiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "labels/ventanas/hojascomerciales.h"
#include "labels/ventanas/insertaimagen.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "mensajes.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/estado.h"

#include "button/botonkora.h"
#include "components/flexgrid.h"
#include "num/numkora.h"
#include "text/textkora.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A format of one label, 64 × 30 mm, over the breeders table.
FormatoEtiqueta FormatoDeCriadores(const QString& codigo) {
    FormatoEtiqueta fmt;
    fmt.Codigo = codigo;
    fmt.Nombretabla = Etiquetas::TablaCriadores;
    fmt.Ncolumnas = 1;
    fmt.NFilas = 1;
    fmt.AnchoEtiqueta = 64;
    fmt.AltoEtiqueta = 30;
    return fmt;
}

// The breeder's "Localidad" at 2, 2 mm, 20 × 5 mm, Arial 8.
PosicionObjeto CampoLocalidad() {
    PosicionObjeto campo;
    campo.tipo = ObjCampo;
    campo.nombre = "Localidad";
    campo.fuente = "Arial";
    campo.tamano = 8;
    campo.x = 2;
    campo.y = 2;
    campo.ancho = 20;
    campo.alto = 5;
    return campo;
}

class Disenador : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
        almacen = std::make_unique<AlmacenEtiquetas>(*Global().Conexion);
    }
    void TearDown() override {
        almacen.reset();
        Global().cerrarBaseDatos();
    }
    static void activar(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // Types a new code and moves on to the title, as a user does.
    static void codigoNuevo(CreaEtiquetasCuadros& f, const QString& codigo) {
        f.Codigo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(f.Codigo, codigo);
        f.Titulo->setFocus();
        QApplication::processEvents();
    }
    static void hoja(CreaEtiquetasCuadros& f, int columnas, int filas, double ancho, double alto) {
        f.Columnas->setValue(columnas);
        f.Filas->setValue(filas);
        f.AnchoEtiqueta->setValue(ancho);
        f.AltoEtiqueta->setValue(alto);
    }
    void guardado(const QString& codigo, int objetos) {
        FormatoEtiqueta f;
        f.Codigo = codigo;
        f.Descripcion = "Formato " + codigo;
        f.Ncolumnas = 3;
        f.NFilas = 8;
        f.AnchoEtiqueta = 70;
        f.AltoEtiqueta = 37;
        QList<PosicionObjeto> v;
        for (int i = 0; i < objetos; ++i) {
            PosicionObjeto o;
            o.tipo = ObjCuadro;
            o.x = i;
            o.ancho = 10;
            o.alto = 5;
            v << o;
        }
        almacen->grabar(f, v);
    }
    QTemporaryDir dir;
    std::unique_ptr<AlmacenEtiquetas> almacen;
};

// Closes the modal dialog that the next action opens (as Cancelar would).
void cerrarDialogoLuego() {
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
}

QPoint Px(const CreaEtiquetasCuadros& f, double x, double y) {
    const double k = f.Picture2->pxPorMm();
    return QPoint(qRound(x * k), qRound(y * k));
}

} // namespace

TEST_F(Disenador, CodigoNuevoSeGrabaConSusObjetos) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "NUEVO");
    EXPECT_EQ(f.Codigo->property("Tag").toString(), "NO");
    EXPECT_EQ(f.modelo().Objetos.size(), 0);
    hoja(f, 3, 8, 70, 37);
    f.EntrarModoDiseno();
    ASSERT_TRUE(f.enModoDiseno());
    // Row 1 of the fields list is "#TEXTO#": button 5 adds a fixed text.
    f.Boton[5]->trigger();
    // A box drawn with the mouse on the canvas, from (30, 20) to (10, 5).
    f.Boton[12]->trigger();
    ASSERT_TRUE(f.modelo().modoCuadro);
    QTest::mousePress(f.Picture2, Qt::LeftButton, {}, Px(f, 30, 20));
    QTest::mouseMove(f.Picture2, Px(f, 20, 12));
    QMouseEvent mover(QEvent::MouseMove, Px(f, 10, 5), f.Picture2->mapToGlobal(Px(f, 10, 5)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Picture2, &mover);
    QTest::mouseRelease(f.Picture2, Qt::LeftButton, {}, Px(f, 10, 5));
    EXPECT_FALSE(f.modelo().modoCuadro);
    EXPECT_FALSE(f.Boton[12]->isChecked());
    f.Opciones[4]->DoClick(); // &Grabar
    EXPECT_TRUE(g.mostrados.isEmpty());
    ASSERT_TRUE(almacen->existe("NUEVO"));
    const QList<PosicionObjeto> v = almacen->leerObjetos("NUEVO");
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].tipo, ObjTexto);
    EXPECT_EQ(v[0].nombre, "Texto 1");
    EXPECT_EQ(v[1].tipo, ObjCuadro);
    // The pointer's pixels, as mm on the canvas, snapped to the half millimetre.
    const double k = f.Picture2->pxPorMm();
    auto mm = [&](int px) { return Diseno::Round(px / k); };
    const QPoint a = Px(f, 30, 20), b = Px(f, 10, 5);
    EXPECT_EQ(QRectF(v[1].x, v[1].y, v[1].ancho, v[1].alto),
              Diseno::Caja(QPointF(mm(a.x()), mm(a.y())), QPointF(mm(b.x()), mm(b.y()))));
    EXPECT_NEAR(v[1].ancho, 20, 0.5);
    EXPECT_NEAR(v[1].alto, 15, 0.5);
    EXPECT_EQ(almacen->leerCabecera("NUEVO")->Ncolumnas, 3);
}

TEST_F(Disenador, BarraDeRegistros) {
    MensajesGrabadora g;
    guardado("A", 1);
    guardado("B", 2);
    guardado("C", 3);
    CreaEtiquetasCuadros f;
    activar(f);
    // &Borrar on a format that is not stored does nothing.
    codigoNuevo(f, "Z");
    f.Opciones[5]->DoClick();
    EXPECT_TRUE(g.mostrados.isEmpty());
    f.Opciones[3]->DoClick(); // &Ultimo
    EXPECT_EQ(f.Codigo->Text(), "C");
    EXPECT_EQ(f.modelo().visibles(), 3);
    f.Opciones[2]->DoClick(); // &Siguiente on the last shows the first
    EXPECT_EQ(f.Codigo->Text(), "A");
    EXPECT_EQ(f.Codigo->property("Tag").toString(), "SI");
    f.Opciones[1]->DoClick(); // &Anterior on the first shows the last
    EXPECT_EQ(f.Codigo->Text(), "C");
    // &Borrar asks; No keeps it, Yes deletes header and objects.
    g.respuestas = {Mensajes::No};
    f.Opciones[5]->DoClick();
    EXPECT_TRUE(almacen->existe("C"));
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8("Confirme la Anulación del Registro"));
    EXPECT_EQ(g.mostrados[0].titulo,
              QCoreApplication::applicationName() + QStringLiteral(" Control de Bajas"));
    EXPECT_FALSE(QCoreApplication::applicationName().isEmpty());
    g.respuestas = {Mensajes::Si};
    f.Opciones[5]->DoClick();
    EXPECT_FALSE(almacen->existe("C"));
    EXPECT_TRUE(almacen->leerObjetos("C").isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(f.Codigo->Text(), "");
}

TEST_F(Disenador, AvisosAlEntrarEnDisenoYLimiteDe400) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    f.EntrarModoDiseno(); // no code yet: the focus goes to the code box, saying so
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8("Introduzca el Código de la Etiqueta"));
    g.mostrados.clear();
    codigoNuevo(f, "X");
    hoja(f, 0, 8, 70, 37);
    f.EntrarModoDiseno();
    hoja(f, 3, 0, 70, 37);
    f.EntrarModoDiseno();
    hoja(f, 3, 8, -5, 37);
    f.EntrarModoDiseno();
    hoja(f, 3, 8, 70, 0);
    f.EntrarModoDiseno();
    QStringList avisos;
    for (const auto& m : g.mostrados) {
        avisos << m.texto;
        EXPECT_EQ(m.titulo, QString::fromUtf8("Diseño de Etiquetas"));
    }
    EXPECT_EQ(avisos, (QStringList{QString::fromUtf8("Introduzca el Nºde Columnas"),
                                   QString::fromUtf8("Introduzca el Nºde Filas"),
                                   "Introduzca el Ancho de la Etiqueta",
                                   "Introduzca el Alto de la Etiqueta"}));
    EXPECT_FALSE(f.enModoDiseno());
    // Enter in the top-margin box enters design mode (a real key).
    hoja(f, 3, 8, 70, 37);
    f.MargenSup->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.MargenSup, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.enModoDiseno());
    // A label width of 401 sends the focus back; 400 is taken.
    f.AnchoEtiqueta->setFocus();
    f.AnchoEtiqueta->setValue(401);
    g.mostrados.clear();
    f.AltoEtiqueta->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.AnchoEtiqueta->hasFocus());
    // ... and says why.
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "El ancho de la etiqueta no puede pasar de 400 mm");
    f.AnchoEtiqueta->setValue(400);
    f.AltoEtiqueta->setFocus();
    QApplication::processEvents();
    f.AltoEtiqueta->setValue(401);
    f.AnchoEtiqueta->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.AltoEtiqueta->hasFocus());
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[1].texto, "El alto de la etiqueta no puede pasar de 400 mm");
    f.AltoEtiqueta->setValue(37);
    f.AnchoEtiqueta->setFocus();
    QApplication::processEvents();
    f.AnchoEtiqueta->setValue(400);
    f.AltoEtiqueta->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.AltoEtiqueta->hasFocus());
    EXPECT_EQ(f.Picture2->tamanoMm().width(), 400);
}

TEST_F(Disenador, PapelDesconocidoYMantenerDatos) {
    MensajesGrabadora g;
    FormatoEtiqueta otro;
    otro.Codigo = "RARO";
    otro.Papel = 9999; // not offered by any printer
    otro.Ncolumnas = 2;
    otro.NFilas = 2;
    otro.AnchoEtiqueta = 50;
    otro.AltoEtiqueta = 20;
    PosicionObjeto o;
    o.tipo = ObjLinea;
    o.x = 1;
    o.y = 1;
    o.ancho = 20;
    o.alto = 1;
    almacen->grabar(otro, {o});
    CreaEtiquetasCuadros f;
    activar(f);
    const QString antes = f.Papel->currentText();
    ASSERT_FALSE(antes.isEmpty());
    codigoNuevo(f, "RARO");
    EXPECT_EQ(f.Codigo->property("Tag").toString(), "SI");
    EXPECT_EQ(f.Papel->currentText(), antes);
    // "Mantener Datos": a new code keeps the settings and objects, and stores them under it.
    f.MantenerDatos->setChecked(true);
    codigoNuevo(f, "COPIA");
    EXPECT_EQ(f.Codigo->property("Tag").toString(), "NO");
    EXPECT_EQ(f.modelo().visibles(), 1);
    f.Opciones[4]->DoClick();
    const auto copia = almacen->leerCabecera("COPIA");
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->Papel, Papeles::NumeroDeEntrada(antes));
    EXPECT_EQ(copia->AnchoEtiqueta, 50);
    ASSERT_EQ(almacen->leerObjetos("COPIA").size(), 1);
    EXPECT_EQ(almacen->leerObjetos("COPIA")[0].ancho, 20);
}

TEST_F(Disenador, RatonSobreLosObjetosYDeshacerConElTeclado) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "M");
    hoja(f, 1, 1, 100, 50);
    f.EntrarModoDiseno();
    f.Boton[5]->trigger(); // a fixed text at the top-left corner
    ControlTexto* texto = f.Picture2->findChild<ControlTexto*>();
    ASSERT_TRUE(texto);
    ASSERT_TRUE(texto->isVisible());
    const QRectF inicio = texto->rectangulo();
    // Dragging it by the mouse moves it by the pointer's travel.
    QTest::mousePress(texto, Qt::LeftButton, {}, QPoint(2, 2));
    QMouseEvent mover(QEvent::MouseMove, QPoint(2 + qRound(10 * f.Picture2->pxPorMm()), 2),
                      texto->mapToGlobal(QPoint(40, 2)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(texto, &mover);
    QTest::mouseRelease(texto, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NEAR(texto->rectangulo().left() - inicio.left(), 10, 0.3);
    // Typing into it refits its width.
    const double ancho = texto->rectangulo().width();
    texto->setFocus();
    texto->end(false);
    QTest::keyClicks(texto, " largo");
    EXPECT_GT(texto->rectangulo().width(), ancho);
    // Ctrl+Z undoes the move, Ctrl+Y does it again.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    ControlTexto* despues = f.Picture2->findChild<ControlTexto*>();
    ASSERT_TRUE(despues);
    EXPECT_NEAR(despues->rectangulo().left(), inicio.left(), 0.01);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    despues = f.Picture2->findChild<ControlTexto*>();
    EXPECT_NEAR(despues->rectangulo().left() - inicio.left(), 10, 0.3);
    // Double click centres it across the label.
    QTest::mouseDClick(despues, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NEAR(despues->rectangulo().center().x(), 50, 0.01);
}

TEST_F(Disenador, QuinientosObjetosSeAbren) {
    MensajesGrabadora g;
    guardado("G", 500);
    CreaEtiquetasCuadros f;
    activar(f);
    EXPECT_TRUE(f.abrirFormato("G"));
    EXPECT_EQ(f.modelo().visibles(), 500);
    // Every button does no harm; the dialogs some of them open are closed again.
    for (QAction* a : f.Boton)
        if (a && a->isEnabled()) {
            cerrarDialogoLuego();
            a->trigger();
        }
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Disenador, BusquedaConF2EImagenQueFalta) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    f.Codigo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.Codigo, Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "No existe ningun Destinatario");
    EXPECT_EQ(g.mostrados[0].titulo, "Destinatario");
    // A stored picture that is missing is reported and its object kept.
    FormatoEtiqueta fmt;
    fmt.Codigo = "IMG";
    fmt.AnchoEtiqueta = 50;
    fmt.AltoEtiqueta = 20;
    PosicionObjeto img;
    img.tipo = ObjImagen;
    img.nombre = "no-esta.png";
    img.ancho = 10;
    img.alto = 10;
    almacen->grabar(fmt, {img});
    g.mostrados.clear();
    EXPECT_TRUE(f.abrirFormato("IMG"));
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("no-esta.png"));
    EXPECT_EQ(f.modelo().visibles(), 1);
    EXPECT_EQ(f.modelo().objetosParaGrabar()[0].nombre, "no-esta.png");
}

TEST_F(Disenador, EnterEnLaListaDeCamposAnadeYLaFuenteSeAplica) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "K");
    hoja(f, 1, 1, 80, 30);
    // Enter in the top margin enters design mode and puts the focus in the fields list.
    f.MargenSup->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.MargenSup, Qt::Key_Return);
    QApplication::processEvents();
    QWidget* lista = QApplication::focusWidget();
    ASSERT_TRUE(lista && f.Campos->isAncestorOf(lista));
    QTest::keyClick(lista, Qt::Key_Return);
    ASSERT_EQ(f.modelo().visibles(), 1);
    const QRectF antes = f.modelo().Objetos[0].eObjeto->rectangulo();
    // Bold from the tool bar re-fonts the selected text and refits it, as one undo step.
    f.Boton[1]->trigger();
    EXPECT_TRUE(f.modelo().Objetos[0].eObjeto->fuente().bold());
    EXPECT_GE(f.modelo().Objetos[0].eObjeto->rectangulo().width(), antes.width());
    f.deshacer();
    EXPECT_FALSE(f.modelo().Objetos[0].eObjeto->fuente().bold());
}

TEST_F(Disenador, UnaHojaComercialRellenaLaHoja) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "AV");
    HojaComercial h;
    h.marca = "Avery";
    h.referencia = "L7160";
    h.papel = "A4";
    h.hoja = QSizeF(210, 297);
    h.ancho = 63.5;
    h.alto = 38.1;
    h.columnas = 3;
    h.filas = 7;
    h.x0 = 7.2;
    h.y0 = 15.1;
    h.dx = 66;
    h.dy = 38.1;
    f.ponerHojaComercial(h);
    const FormatoEtiqueta fmt = f.formatoActual();
    EXPECT_EQ(fmt.Papel, 9);
    EXPECT_EQ(fmt.Ncolumnas, 3);
    EXPECT_EQ(fmt.NFilas, 7);
    EXPECT_DOUBLE_EQ(fmt.AnchoEtiqueta, 63.5);
    EXPECT_DOUBLE_EQ(fmt.SeparaVertical, 2.5);
    EXPECT_DOUBLE_EQ(fmt.SepHorizontal, 0);
    // The print run's first two columns then start at 7.2 and 73.2 mm.
    EXPECT_NEAR(GeometriaEtiquetas::OrigenImpreso(fmt, 1, 1).x(), 7.2, 0.01);
    EXPECT_NEAR(GeometriaEtiquetas::OrigenImpreso(fmt, 2, 1).x(), 73.2, 0.01);
    EXPECT_NEAR(GeometriaEtiquetas::OrigenImpreso(fmt, 1, 2).y(), 15.1 + 38.1, 0.01);
}

TEST_F(Disenador, PropiedadesEImagenDesdeLaBarra) {
    MensajesGrabadora g;
    QDir(dir.path()).mkdir("Imagenes");
    QImage negro(40, 20, QImage::Format_RGB32);
    negro.fill(Qt::black);
    negro.setDotsPerMeterX(4000); // 10 mm x 5 mm at its own resolution
    negro.setDotsPerMeterY(4000);
    ASSERT_TRUE(negro.save(dir.filePath("Imagenes/logo ñ.png")));
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "P");
    hoja(f, 1, 1, 100, 50);
    f.EntrarModoDiseno();
    f.Boton[5]->trigger(); // "Texto 1"
    const double ancho = f.modelo().Objetos[0].eObjeto->rectangulo().width();
    // A longer text through the properties dialog refits the object: text plus one "W".
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<PropiedadesEtiqueta*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->Contenido->setText("Un texto bastante más largo");
        d->Aceptar->DoClick();
    });
    f.Boton[14]->trigger();
    ControlLienzo* c = f.modelo().Objetos[0].eObjeto;
    EXPECT_EQ(c->texto(), QString::fromUtf8("Un texto bastante más largo"));
    EXPECT_NEAR(c->rectangulo().width(),
                f.medirTexto(c->fuente(), c->texto()).width() +
                    f.medirTexto(c->fuente(), "W").width(),
                0.01);
    EXPECT_GT(c->rectangulo().width(), ancho);
    f.deshacer(); // the dialog's apply was one step
    EXPECT_EQ(f.modelo().Objetos[0].eObjeto->texto(), "Texto 1");

    // Button 9: the chooser returns a picture, an image object of its natural size is made.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<InsertaImagen*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->ElegirArchivo(QString::fromUtf8("logo ñ.png"));
        d->Aceptar->DoClick();
    });
    f.Boton[9]->trigger();
    ASSERT_EQ(f.modelo().visibles(), 2);
    const PosicionObjeto img = f.modelo().registro(1);
    EXPECT_EQ(img.tipo, ObjImagen);
    EXPECT_EQ(img.nombre, QString::fromUtf8("logo ñ.png"));
    EXPECT_NEAR(img.ancho, 10, 0.1);
    EXPECT_NEAR(img.alto, 5, 0.1);
    // "Cancelar" in the chooser inserts nothing.
    cerrarDialogoLuego();
    f.Boton[9]->trigger();
    EXPECT_EQ(f.modelo().visibles(), 2);
    EXPECT_TRUE(g.mostrados.isEmpty());
}

namespace {

// Drags the object under a canvas point (mm) by the mouse to another point.
void Arrastrar(CreaEtiquetasCuadros& f, QPointF desde, QPointF hasta) {
    QTest::mousePress(f.Picture2, Qt::LeftButton, {}, Px(f, desde.x(), desde.y()));
    const QPoint a = Px(f, hasta.x(), hasta.y());
    QMouseEvent mover(QEvent::MouseMove, a, f.Picture2->mapToGlobal(a), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Picture2, &mover);
    QTest::mouseRelease(f.Picture2, Qt::LeftButton, {}, a);
}

const QString PreguntaA = QString::fromUtf8("¿Guardar los cambios de la etiqueta A?");

} // namespace

TEST_F(Disenador, LosCambiosSinGrabarSePreguntanEnCadaSalida) {
    guardado("A", 1); // a box 10 x 5 mm at (0, 0)
    guardado("B", 1);
    struct Salida {
        const char* nombre;
        std::function<void(CreaEtiquetasCuadros&)> hacer;
    };
    const Salida salidas[] = {
        {"clic en Código",
         [](CreaEtiquetasCuadros& f) {
             // On its text, left of the magnifier.
             QTest::mouseClick(f.Codigo, Qt::LeftButton, {}, QPoint(6, f.Codigo->height() / 2));
         }},
        {"Tab desde Abandona Esta Opción",
         [](CreaEtiquetasCuadros& f) {
             f.Opciones[6]->setFocus();
             QApplication::processEvents();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
        {"Alt+S", [](CreaEtiquetasCuadros& f) { QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier); }},
        {"Alt+A", [](CreaEtiquetasCuadros& f) { QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier); }},
        {"Escape", [](CreaEtiquetasCuadros& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Abandona Esta Opción",
         [](CreaEtiquetasCuadros& f) { QTest::mouseClick(f.Opciones[6], Qt::LeftButton); }},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        // A as stored before any case (a store of its own: the last case's save is no
        // other workstation's change to be asked about).
        almacen = std::make_unique<AlmacenEtiquetas>(*Global().Conexion);
        guardado("A", 1);
        MensajesGrabadora g;
        CreaEtiquetasCuadros f;
        activar(f);
        ASSERT_TRUE(f.abrirFormato("A"));
        f.EntrarModoDiseno();
        f.Titulo->setFocus();
        QApplication::processEvents();
        // Leaving an unchanged format asks nothing: checked by moving the box first.
        EXPECT_FALSE(f.hayCambios());
        Arrastrar(f, {5, 2.5}, {25, 12.5});
        ASSERT_NEAR(f.modelo().registro(0).x, 20, 0.6);
        ASSERT_TRUE(f.hayCambios());
        // Cancelar: nothing is left, nothing is saved.
        g.respuestas = {Mensajes::Cancelar};
        s.hacer(f);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].texto, PreguntaA);
        EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNoCancelar);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Codigo->Text(), "A");
        EXPECT_NEAR(f.modelo().registro(0).x, 20, 0.6);
        EXPECT_EQ(almacen->leerObjetos("A")[0].x, 0);
        // Sí: saved, then the way out is taken.
        g.respuestas = {Mensajes::Si};
        s.hacer(f);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(g.mostrados.size(), 2);
        EXPECT_NEAR(almacen->leerObjetos("A")[0].x, 20, 0.6);
        EXPECT_NE(f.isVisible() ? f.Codigo->Text() : QString(), "A");
    }
}

TEST_F(Disenador, NoDescartaLosCambiosYNoGrabaNada) {
    MensajesGrabadora g;
    guardado("A", 1);
    guardado("B", 1);
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("A"));
    f.EntrarModoDiseno();
    Arrastrar(f, {5, 2.5}, {25, 12.5});
    g.respuestas = {Mensajes::No};
    QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier); // &Siguiente
    QApplication::processEvents();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(f.Codigo->Text(), "B");
    EXPECT_EQ(almacen->leerObjetos("A")[0].x, 0);
    // A new code with a title typed is unsaved work too.
    codigoNuevo(f, "NUEVO");
    f.Titulo->setText("Sin grabar");
    g.respuestas = {Mensajes::Cancelar};
    f.close();
    EXPECT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados.last().texto,
              QString::fromUtf8("¿Guardar los cambios de la etiqueta NUEVO?"));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Disenador, AplicarYAceptarEnPropiedadesConservaLaPosicion) {
    MensajesGrabadora g;
    guardado("A", 1);
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("A"));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<PropiedadesEtiqueta*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->CuadroX->setValue(5);
        d->CuadroGrueso->setCurrentIndex(4);
        QTest::mouseClick(d->Aplicar, Qt::LeftButton);
        QTest::mouseClick(d->Aceptar, Qt::LeftButton);
    });
    f.Boton[14]->trigger();
    const PosicionObjeto p = f.modelo().registro(0);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.anchoPluma, 5);
}

TEST_F(Disenador, LeerPoneLaFuenteEnLasHerramientasYAnadirNoCambiaLaDelActual) {
    MensajesGrabadora g;
    FormatoEtiqueta fmt;
    fmt.Codigo = "F";
    fmt.AnchoEtiqueta = 64;
    fmt.AltoEtiqueta = 30;
    PosicionObjeto t;
    t.tipo = ObjTexto;
    t.nombre = "Criadero";
    t.fuente = "DejaVu Serif";
    t.tamano = 14;
    t.negrita = true;
    t.ancho = 30;
    t.alto = 6;
    almacen->grabar(fmt, {t});
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("F"));
    ASSERT_GE(f.ListaFuentes->findText("DejaVu Serif"), 0);
    EXPECT_EQ(f.ListaFuentes->currentText(), "DejaVu Serif");
    EXPECT_EQ(f.Tamano->currentText().trimmed(), "14");
    EXPECT_TRUE(f.Boton[1]->isChecked());
    EXPECT_FALSE(f.Boton[2]->isChecked());
    f.EntrarModoDiseno();
    ASSERT_TRUE(f.enModoDiseno());
    ASSERT_EQ(f.modelo().actual, 0);
    f.Boton[5]->trigger(); // "#TEXTO#": a new fixed text in the tools' font
    ASSERT_EQ(f.modelo().visibles(), 2);
    const PosicionObjeto viejo = f.modelo().registro(0);
    EXPECT_EQ(viejo.fuente, "DejaVu Serif");
    EXPECT_EQ(viejo.tamano, 14);
    EXPECT_TRUE(viejo.negrita);
    EXPECT_EQ(viejo.ancho, 30);
    const PosicionObjeto nuevo = f.modelo().registro(1);
    EXPECT_EQ(nuevo.fuente, "DejaVu Serif");
    EXPECT_EQ(nuevo.tamano, 14);
    EXPECT_TRUE(nuevo.negrita);
}

TEST_F(Disenador, NegritaEnUnCampoMultilineaConservaSuTamano) {
    MensajesGrabadora g;
    FormatoEtiqueta fmt;
    fmt.Codigo = "M";
    fmt.Nombretabla = Etiquetas::TablaCriadores;
    fmt.AnchoEtiqueta = 64;
    fmt.AltoEtiqueta = 30;
    PosicionObjeto c;
    c.tipo = ObjCampo;
    c.nombre = "Nombre";
    c.fuente = "Arial";
    c.tamano = 8;
    c.multilinea = true;
    c.ancho = 56.6;
    c.alto = 10;
    PosicionObjeto t = c;
    t.tipo = ObjTexto;
    t.nombre = "Hola";
    t.multilinea = false;
    t.y = 15;
    almacen->grabar(fmt, {t, c});
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("M"));
    f.EntrarModoDiseno();
    ASSERT_EQ(f.modelo().actual, 1);
    f.Boton[1]->trigger(); // bold
    PosicionObjeto p = f.modelo().registro(1);
    EXPECT_TRUE(p.negrita);
    EXPECT_EQ(p.ancho, 56.6);
    EXPECT_EQ(p.alto, 10);
    // A single-line text is still refitted to its new font.
    ControlTexto* texto = nullptr;
    for (ControlTexto* ct : f.Picture2->findChildren<ControlTexto*>())
        if (ct->texto() == "Hola")
            texto = ct;
    ASSERT_TRUE(texto);
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(f.modelo().actual, 0);
    const double antes = f.modelo().registro(0).ancho;
    f.Boton[1]->trigger();
    EXPECT_TRUE(f.modelo().registro(0).negrita);
    EXPECT_NE(f.modelo().registro(0).ancho, antes);
}

TEST_F(Disenador, LoGuardadoSeMuestraYSeGrabaTalCual) {
    MensajesGrabadora g;
    FormatoEtiqueta fmt;
    fmt.Codigo = "G";
    fmt.Papel = 9;
    fmt.AltoHoja = 123;
    fmt.AnchoPapel = 45;
    fmt.Ncolumnas = 1;
    fmt.NFilas = 1;
    fmt.AnchoEtiqueta = 500;
    fmt.AltoEtiqueta = 450;
    almacen->grabar(fmt, {});
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("G"));
    EXPECT_EQ(f.AltoHoja->Value(), 123);
    EXPECT_EQ(f.AnchoHoja->Value(), 45);
    EXPECT_EQ(f.AnchoEtiqueta->Value(), 500);
    EXPECT_EQ(f.Picture2->tamanoMm(), QSizeF(500, 450));
    EXPECT_FALSE(f.hayCambios());
    // Passing through the size boxes with Tab is not refused: the limit is for typing.
    f.AnchoEtiqueta->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(f.AnchoEtiqueta->hasFocus());
    EXPECT_TRUE(g.mostrados.isEmpty());
    f.Columnas->setValue(2); // the edit
    ASSERT_TRUE(f.Grabar());
    const auto leido = almacen->leerCabecera("G");
    ASSERT_TRUE(leido);
    FormatoEtiqueta esperado = fmt;
    esperado.Ncolumnas = 2;
    esperado.Nombretabla = Etiquetas::SinTabla;
    EXPECT_EQ(leido->AltoHoja, 123);
    EXPECT_EQ(leido->AnchoPapel, 45);
    EXPECT_EQ(leido->AnchoEtiqueta, 500);
    EXPECT_EQ(leido->AltoEtiqueta, 450);
    EXPECT_EQ(leido->Ncolumnas, 2);
    EXPECT_EQ(f.Estado->text(), "Formato de etiqueta G grabado.");
}

TEST_F(Disenador, ValoresNegativosSeRechazanAlEscribirYAlGrabar) {
    struct Caso {
        NumKora* CreaEtiquetasCuadros::*caja;
        const char* aviso;
    };
    const Caso casos[] = {
        {&CreaEtiquetasCuadros::Columnas, "El Nºde Columnas no puede ser menor que 0"},
        {&CreaEtiquetasCuadros::Filas, "El Nºde Filas no puede ser menor que 0"},
        {&CreaEtiquetasCuadros::AnchoEtiqueta, "El Ancho de la Etiqueta no puede ser menor que 0"},
        {&CreaEtiquetasCuadros::AltoEtiqueta, "El Alto de la Etiqueta no puede ser menor que 0"},
        {&CreaEtiquetasCuadros::SepHorizontal,
         "La Separación junto al Ancho no puede ser menor que 0"},
        {&CreaEtiquetasCuadros::SeparaVertical,
         "La Separación junto al Alto no puede ser menor que 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        MensajesGrabadora g;
        CreaEtiquetasCuadros f;
        activar(f);
        codigoNuevo(f, "NEG");
        hoja(f, 3, 8, 70, 37);
        NumKora* caja = f.*c.caja;
        // Typed and left with Tab: refused with its reason, the focus back in the box.
        caja->setFocus();
        QApplication::processEvents();
        caja->setText("");
        QTest::keyClicks(caja, "-3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8(c.aviso));
        EXPECT_TRUE(caja->hasFocus());
        ASSERT_LT(caja->Value(), 0);
        // "Grabar" refuses it as well, and stores nothing.
        f.Opciones[4]->DoClick();
        QApplication::processEvents();
        EXPECT_EQ(g.mostrados.size(), 2);
        EXPECT_EQ(g.mostrados.last().texto, QString::fromUtf8(c.aviso));
        EXPECT_FALSE(almacen->existe("NEG"));
    }
    // A stored format holding such values is read, and reported.
    MensajesGrabadora g;
    FormatoEtiqueta fmt;
    fmt.Codigo = "MAL";
    fmt.Ncolumnas = -3;
    fmt.AnchoEtiqueta = 50;
    fmt.AltoEtiqueta = -10;
    almacen->grabar(fmt, {});
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("MAL"));
    QApplication::processEvents();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("El Nºde Columnas no puede ser menor que 0"));
    EXPECT_TRUE(g.mostrados[0].texto.contains("El Alto de la Etiqueta no puede ser menor que 0"));
    EXPECT_EQ(f.Columnas->Value(), -3);
}

TEST_F(Disenador, UnCodigoVacioDiceLoQueFalta) {
    struct Caso {
        const char* nombre;
        std::function<void(CreaEtiquetasCuadros&)> hacer;
    };
    const Caso casos[] = {
        {"Tab", [](CreaEtiquetasCuadros& f) { QTest::keyClick(f.Codigo, Qt::Key_Tab); }},
        {"Entra en Modo de Diseño",
         [](CreaEtiquetasCuadros& f) { QTest::mouseClick(f.EntraDiseno, Qt::LeftButton); }},
        {"Grabar",
         [](CreaEtiquetasCuadros& f) { QTest::mouseClick(f.Opciones[4], Qt::LeftButton); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MensajesGrabadora g;
        CreaEtiquetasCuadros f;
        activar(f);
        f.Codigo->setFocus();
        QApplication::processEvents();
        c.hacer(f);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8("Introduzca el Código de la Etiqueta"));
        EXPECT_EQ(g.mostrados[0].titulo, QString::fromUtf8("Diseño de Etiquetas"));
        EXPECT_TRUE(f.Codigo->hasFocus());
    }
}

TEST_F(Disenador, UnCampoNuevoCabeEnLaEtiqueta) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "N");
    f.Fichero->setCurrentText(Etiquetas::TablaCriadores);
    hoja(f, 1, 1, 64, 30);
    f.EntrarModoDiseno();
    f.modelo().filaCampo = "Nombre";
    f.modelo().filaCaracteres = 50; // 50 x "H" is far wider than 64 mm
    f.modelo().CrearObjeto(ObjCampo, QString());
    const PosicionObjeto p = f.modelo().registro(0);
    EXPECT_GT(p.ancho, 0);
    EXPECT_LE(p.x + p.ancho, 64);
    EXPECT_LE(p.y + p.alto, 30);
}

TEST_F(Disenador, LasTeclasDelLienzoMuevenYQuitanElObjeto) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "T");
    hoja(f, 1, 1, 100, 50);
    f.EntrarModoDiseno();
    f.Boton[5]->trigger(); // "Texto 1"
    ControlTexto* texto = f.Picture2->findChild<ControlTexto*>();
    ASSERT_TRUE(texto);
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(texto->hasFocus());
    const QRectF inicio = texto->rectangulo();
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        QPointF paso;
    };
    const Caso casos[] = {{Qt::Key_Right, {}, {0.5, 0}},
                          {Qt::Key_Down, {}, {0, 0.5}},
                          {Qt::Key_Left, {}, {-0.5, 0}},
                          {Qt::Key_Up, {}, {0, -0.5}},
                          {Qt::Key_Right, Qt::ShiftModifier, {5, 0}}};
    for (const Caso& c : casos) {
        const QPointF antes(f.modelo().registro(0).x, f.modelo().registro(0).y);
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.mod);
        const PosicionObjeto p = f.modelo().registro(0);
        EXPECT_NEAR(p.x - antes.x(), c.paso.x(), 1e-9) << c.tecla;
        EXPECT_NEAR(p.y - antes.y(), c.paso.y(), 1e-9) << c.tecla;
        EXPECT_EQ(p.nombre, "Texto 1");
    }
    EXPECT_NEAR(texto->rectangulo().left(), inicio.left() + 5, 1e-9);
    // Ctrl+D does not delete a letter: it duplicates the object. Supr removes the current one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(f.modelo().visibles(), 2);
    EXPECT_EQ(f.modelo().registro(0).nombre, "Texto 1");
    EXPECT_EQ(f.modelo().registro(1).nombre, "Texto 1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(f.modelo().visibles(), 1);
    for (ControlTexto* t : f.Picture2->findChildren<ControlTexto*>())
        if (t->isVisible())
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(f.modelo().visibles(), 0);
    EXPECT_TRUE(g.mostrados.isEmpty());
    // Alt+F from a text on the canvas closes the form; it types no "f" into the text.
    f.Boton[5]->trigger();
    ControlTexto* otro = nullptr;
    for (ControlTexto* t : f.Picture2->findChildren<ControlTexto*>())
        if (t->isVisible())
            otro = t;
    ASSERT_TRUE(otro);
    QTest::mouseClick(otro, Qt::LeftButton, {}, QPoint(2, 2));
    const QString antes = otro->text();
    g.respuestas = {Mensajes::Cancelar};
    QTest::keyClick(otro, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(otro->text(), antes);
    ASSERT_EQ(g.mostrados.size(), 1); // the new text is unsaved: asked, and cancelled
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Disenador, TabPorLaListaDePapelesNoLaAbre) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    f.Impresoras->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(f.Papel->hasFocus());
    EXPECT_FALSE(f.Papel->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(f.Papel->hasFocus());
    // Alt+Down opens it.
    f.Papel->setFocus();
    QTest::keyClick(f.Papel, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(f.Papel->view()->isVisible());
    f.Papel->hidePopup();
}

TEST_F(Disenador, LaLupaDelCodigoBusca) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    f.Codigo->setFocus();
    QApplication::processEvents();
    // The magnifier sits at the right end of the box.
    QTest::mouseClick(f.Codigo, Qt::LeftButton, {},
                      QPoint(f.Codigo->width() - 4, f.Codigo->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "No existe ningun Destinatario");
    // F2 searches once, not twice.
    g.mostrados.clear();
    QTest::keyClick(f.Codigo, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(g.mostrados.size(), 1);
}

TEST_F(Disenador, SalirDelAltoDeLaHojaSeleccionaSuTexto) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    f.Papel->setCurrentIndex(f.Papel->findText(Papeles::Entrada(256, "Personalizado")));
    f.Papel->activated(f.Papel->currentIndex());
    ASSERT_TRUE(f.Dimensiones->isEnabled());
    f.AltoHoja->setFocus();
    QApplication::processEvents();
    f.AltoHoja->setText("");
    QTest::keyClicks(f.AltoHoja, "150");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(f.AltoHoja->hasFocus());
    // The whole number typed is selected.
    EXPECT_EQ(f.AltoHoja->SelStart(), 0);
    EXPECT_GE(f.AltoHoja->SelLength(), 3);
}

TEST_F(Disenador, DuplicarOrdenarYCopiarEntreFormatos) {
    MensajesGrabadora g;
    guardado("A", 2); // boxes at x = 0 and x = 1
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("A"));
    f.EntrarModoDiseno();
    // The first box, by a click on the canvas where only it lies (y 4.8 is inside both; x 0.5
    // only in the first).
    QTest::mouseClick(f.Picture2, Qt::LeftButton, {}, Px(f, 0.5, 2.5));
    ASSERT_EQ(f.modelo().actual, 0);
    ASSERT_TRUE(f.Picture2->hasFocus());
    // Ctrl+D: a copy 2 mm right and down, last in the list and current; one undo step.
    QTest::keyClick(f.Picture2, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(f.modelo().visibles(), 3);
    EXPECT_EQ(f.modelo().actual, 2);
    EXPECT_EQ(f.modelo().registro(2).x, 2);
    EXPECT_EQ(f.modelo().registro(2).y, 2);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.modelo().visibles(), 2);
    // To the front: the first box is printed last.
    QTest::mouseClick(f.Picture2, Qt::LeftButton, {}, Px(f, 0.5, 2.5));
    ASSERT_EQ(f.modelo().actual, 0);
    f.AlFrente->trigger();
    QList<PosicionObjeto> v = f.modelo().objetosParaGrabar();
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].x, 1);
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(f.modelo().actual, 1);
    f.AlFondo->trigger();
    v = f.modelo().objetosParaGrabar();
    EXPECT_EQ(v[0].x, 0);
    // Copied here, pasted into a new format.
    QTest::keyClick(f.Picture2, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(f.Grabar());
    codigoNuevo(f, "OTRO");
    hoja(f, 1, 1, 50, 30);
    f.EntrarModoDiseno();
    f.Picture2->setFocus();
    QTest::keyClick(f.Picture2, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(f.modelo().visibles(), 1);
    const PosicionObjeto p = f.modelo().registro(0);
    EXPECT_EQ(p.tipo, ObjCuadro);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.ancho, 10);
    ASSERT_TRUE(f.Grabar());
    ASSERT_EQ(almacen->leerObjetos("OTRO").size(), 1);
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Disenador, GuardarComoCopiaElFormatoConOtroCodigo) {
    MensajesGrabadora g;
    guardado("A", 1);
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("A"));
    f.EntrarModoDiseno();
    Arrastrar(f, {5, 2.5}, {25, 12.5});
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->setTextValue("A-COPIA");
        d->accept();
    });
    QTest::mouseClick(f.GuardarComo_, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(almacen->existe("A-COPIA"));
    EXPECT_NEAR(almacen->leerObjetos("A-COPIA")[0].x, 20, 0.6);
    EXPECT_EQ(almacen->leerCabecera("A-COPIA")->AnchoEtiqueta, 70);
    EXPECT_EQ(almacen->leerObjetos("A")[0].x, 0); // the original as stored
    EXPECT_EQ(f.Estado->text(), "Formato de etiqueta A-COPIA grabado.");
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Disenador, LaRejillaDelAjusteSeMuestraYSeQuita) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "R");
    hoja(f, 1, 1, 60, 30);
    f.EntrarModoDiseno();
    const double paso = f.Picture2->pasoRejilla();
    // Half a millimetre, or a multiple of it, never under 3 pixels apart.
    EXPECT_EQ(std::fmod(paso, 0.5), 0);
    EXPECT_GE(paso * f.Picture2->pxPorMm(), 3);
    const double k = f.Picture2->pxPorMm();
    const QPoint punto(qRound(10 * paso * k), qRound(10 * paso * k));
    auto color = [&] { return f.Picture2->grab().toImage().pixelColor(punto); };
    EXPECT_EQ(color(), QColor(Qt::white));
    f.Rejilla->trigger();
    EXPECT_TRUE(f.Picture2->rejilla());
    EXPECT_NE(color(), QColor(Qt::white));
    f.Rejilla->trigger();
    EXPECT_EQ(color(), QColor(Qt::white));
}

TEST_F(Disenador, ElZoomNoCambiaNadaEnMilimetros) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "Z");
    hoja(f, 1, 1, 64, 30);
    f.EntrarModoDiseno();
    f.Boton[5]->trigger(); // "Texto 1"
    ControlTexto* texto = f.Picture2->findChild<ControlTexto*>();
    ASSERT_TRUE(texto);
    const PosicionObjeto antes = f.modelo().registro(0);
    const int anchoPx = texto->width();
    // Ctrl++ twice: 150 %, 200 %.
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(f.Picture2->zoom(), 2);
    EXPECT_EQ(f.ZoomTexto->text(), "200 %");
    EXPECT_NEAR(texto->width(), 2 * anchoPx, 2);
    EXPECT_NEAR(f.Picture2->width(), 64 * f.Picture2->pxPorMmReal() * 2, 1);
    EXPECT_EQ(f.modelo().registro(0), antes);
    // A drag of 40 pixels at 200 % is 40 / (2 x pixels per mm) millimetres.
    QTest::mousePress(texto, Qt::LeftButton, {}, QPoint(2, 2));
    QMouseEvent mover(QEvent::MouseMove, QPoint(42, 2), texto->mapToGlobal(QPoint(42, 2)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(texto, &mover);
    QTest::mouseRelease(texto, Qt::LeftButton, {}, QPoint(42, 2));
    EXPECT_NEAR(f.modelo().registro(0).x - antes.x, 40 / (2 * f.Picture2->pxPorMmReal()), 0.3);
    // Ctrl+wheel down zooms out; "Ajustar" fits the 64 mm label into the view.
    QWheelEvent rueda(QPointF(10, 10), f.Picture1->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Picture2, &rueda);
    EXPECT_EQ(f.Picture2->zoom(), 1.5);
    f.Ajustar->trigger();
    EXPECT_NEAR(f.Picture2->zoom(), std::min(124.0 / 64, 56.0 / 30), 1e-9);
    for (int i = 0; i < 12; ++i)
        f.Acercar->trigger();
    EXPECT_EQ(f.Picture2->zoom(), 8);
    for (int i = 0; i < 12; ++i)
        f.Alejar->trigger();
    EXPECT_EQ(f.Picture2->zoom(), 0.25);
    // Measured and saved at the true size.
    PosicionObjeto ahora = f.modelo().registro(0);
    EXPECT_NEAR(ahora.ancho, antes.ancho, 1e-9);
    EXPECT_NEAR(ahora.alto, antes.alto, 1e-9);
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Disenador, LosDatosDeUnCriadorSeVenEnLosCamposSinCambiarElFormato) {
    Conexion& bd = *Global().Conexion;
    bd.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                {QString::fromUtf8("Zoe Martínez"), QStringLiteral("Villanueva de la Serena")});
    bd.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                {QString::fromUtf8("Ana Pérez"), QStringLiteral("Lugo")});
    FormatoEtiqueta fmt = FormatoDeCriadores("D");
    fmt.Descripcion = "Datos";
    const PosicionObjeto campo = CampoLocalidad();
    PosicionObjeto texto = campo;
    texto.tipo = ObjTexto;
    texto.nombre = "Hola";
    texto.y = 15;
    PosicionObjeto variable = texto;
    variable.tipo = ObjVariable;
    variable.nombre = "Anilla";
    variable.y = 22;
    almacen->grabar(fmt, {campo, texto, variable});
    const auto cabecera = almacen->leerCabecera("D");
    const QList<PosicionObjeto> objetos = almacen->leerObjetos("D");
    ASSERT_TRUE(cabecera);
    ASSERT_EQ(objetos.size(), 3);
    auto bajarEnLista = [](CreaEtiquetasCuadros& f, Qt::Key tecla, int veces) {
        f.DatosMuestra->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < veces; ++i)
            QTest::keyClick(f.DatosMuestra, tecla);
        QApplication::processEvents();
    };

    MensajesGrabadora g;
    {
        CreaEtiquetasCuadros f;
        activar(f);
        ASSERT_TRUE(f.abrirFormato("D"));
        f.EntrarModoDiseno();
        ASSERT_TRUE(f.enModoDiseno());
        ControlTexto *cCampo = nullptr, *cTexto = nullptr, *cVariable = nullptr;
        for (ControlTexto* ct : f.Picture2->findChildren<ControlTexto*>())
            (ct->texto() == "Localidad" ? cCampo : ct->texto() == "Hola" ? cTexto : cVariable) = ct;
        ASSERT_TRUE(cCampo && cTexto && cVariable);
        // The breeders by name, after the entry that shows the field names.
        ASSERT_TRUE(f.DatosMuestra->isEnabled());
        ASSERT_EQ(f.DatosMuestra->count(), 3);
        EXPECT_EQ(f.DatosMuestra->itemText(0), QStringLiteral("(nombres de los campos)"));
        EXPECT_EQ(f.DatosMuestra->itemText(1), QString::fromUtf8("Ana Pérez"));
        EXPECT_EQ(f.DatosMuestra->itemText(2), QString::fromUtf8("Zoe Martínez"));
        EXPECT_EQ(f.DatosMuestra->currentIndex(), 0);
        EXPECT_FALSE(cCampo->muestra());
        // What the canvas shows where the field is (the painter draws it, the box is clear).
        auto vista = [&] { return f.Picture2->grab(cCampo->geometry()).toImage(); };
        const QImage conNombre = vista();

        // Zoe, with the keyboard.
        bajarEnLista(f, Qt::Key_Down, 2);
        ASSERT_EQ(f.DatosMuestra->currentText(), QString::fromUtf8("Zoe Martínez"));
        ASSERT_TRUE(cCampo->muestra());
        EXPECT_EQ(*cCampo->muestra(), "Villanueva de la Serena");
        EXPECT_NE(vista(), conNombre);
        // Shown only: the field keeps its name, texts and variables are as they were.
        EXPECT_EQ(cCampo->texto(), "Localidad");
        EXPECT_EQ(f.modelo().registro(0).nombre, "Localidad");
        EXPECT_FALSE(cTexto->muestra());
        EXPECT_FALSE(cVariable->muestra());
        EXPECT_EQ(cTexto->texto(), "Hola");
        EXPECT_EQ(cVariable->texto(), "Anilla");
        // Read-only while shown.
        cCampo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(cCampo, "xyz");
        QTest::keyClick(cCampo, Qt::Key_Backspace);
        EXPECT_EQ(cCampo->texto(), "Localidad");
        EXPECT_FALSE(f.hayCambios());
        EXPECT_FALSE(f.historial().puedeDeshacer());

        // Back to the field names.
        bajarEnLista(f, Qt::Key_Home, 1);
        EXPECT_EQ(f.DatosMuestra->currentText(), QStringLiteral("(nombres de los campos)"));
        EXPECT_FALSE(cCampo->muestra());
        EXPECT_EQ(vista(), conNombre);

        // Ana, then leaving the window: nothing to ask, nothing changed.
        bajarEnLista(f, Qt::Key_Down, 1);
        ASSERT_TRUE(cCampo->muestra());
        EXPECT_EQ(*cCampo->muestra(), "Lugo");
        EXPECT_FALSE(f.hayCambios());
        QTest::keyClick(&f, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(g.mostrados.isEmpty());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(almacen->leerCabecera("D"), cabecera);
        EXPECT_EQ(almacen->leerObjetos("D"), objetos);
    }
    // "Grabar" with a breeder's data shown stores what it stores with the field names shown
    // (a single-line field is fitted to its name, never to the value shown).
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("D"));
    f.EntrarModoDiseno();
    EXPECT_EQ(f.DatosMuestra->currentText(), QStringLiteral("(nombres de los campos)"));
    QTest::mouseClick(f.Opciones[4], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f.Estado->text(), "Formato de etiqueta D grabado.");
    const auto cabeceraConNombres = almacen->leerCabecera("D");
    const QList<PosicionObjeto> conNombres = almacen->leerObjetos("D");
    ASSERT_EQ(conNombres.size(), 3);
    EXPECT_EQ(conNombres[0], objetos[0]);
    ASSERT_TRUE(f.abrirFormato("D"));
    f.EntrarModoDiseno();
    bajarEnLista(f, Qt::Key_End, 1);
    ASSERT_EQ(f.DatosMuestra->currentText(), QString::fromUtf8("Zoe Martínez"));
    ASSERT_TRUE(f.Picture2->findChildren<ControlTexto*>().size() >= 1);
    EXPECT_FALSE(f.hayCambios());
    f.Estado->clear();
    QTest::mouseClick(f.Opciones[4], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(g.mostrados.isEmpty());
    EXPECT_EQ(f.Estado->text(), "Formato de etiqueta D grabado.");
    EXPECT_EQ(almacen->leerCabecera("D"), cabeceraConNombres);
    EXPECT_EQ(almacen->leerObjetos("D"), conNombres);
}

// With more breeders than the list holds, it offers the first ones and "Otro…" (or F2 in the
// list) finds any other through the search list; she stays chosen when the list is read again.
TEST_F(Disenador, MuchosCriadoresLaListaTieneLosPrimerosYOtroBuscaElResto) {
    Conexion& bd = *Global().Conexion;
    bd.empezarTransaccion();
    for (int i = 0; i < CreaEtiquetasCuadros::MuestrasEnLista + 50; ++i)
        bd.ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                    {QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("Pueblo %1").arg(i)});
    bd.confirmar();
    almacen->grabar(FormatoDeCriadores("M"), {CampoLocalidad()});
    MensajesGrabadora g;
    QStringList buscadas;
    QString respuesta = "C140";
    const auto buscar = Buscar::sustituto.sustituir([&](const QString& tabla) {
        buscadas << tabla;
        return respuesta;
    });
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("M"));
    f.EntrarModoDiseno();
    ASSERT_EQ(f.DatosMuestra->count(), CreaEtiquetasCuadros::MuestrasEnLista + 1);
    EXPECT_EQ(f.DatosMuestra->itemText(CreaEtiquetasCuadros::MuestrasEnLista), "C099");
    ASSERT_TRUE(f.OtroCriador->isEnabled());
    // Alt+E reaches the list from anywhere in the window; F2 there: the search list, then her
    // data on the canvas.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_E,
                    Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.DatosMuestra);
    QTest::keyClick(f.DatosMuestra, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(buscadas, QStringList{"CRIADORES"});
    EXPECT_EQ(f.DatosMuestra->currentText(), "C140");
    EXPECT_EQ(f.muestraCampo("Localidad").value_or("-"), "Pueblo 140");
    EXPECT_EQ(QApplication::focusWidget(), f.DatosMuestra);
    // Read again (the format opened again): still there and chosen.
    ASSERT_TRUE(f.abrirFormato("M"));
    f.EntrarModoDiseno();
    EXPECT_EQ(f.DatosMuestra->currentText(), "C140");
    EXPECT_EQ(f.muestraCampo("Localidad").value_or("-"), "Pueblo 140");
    // One already in the list is not added twice; the search given up changes nothing.
    respuesta = "C005";
    QTest::mouseClick(f.OtroCriador, Qt::LeftButton);
    EXPECT_EQ(f.DatosMuestra->currentIndex(), 6);
    const int entradas = f.DatosMuestra->count();
    respuesta.clear();
    QTest::mouseClick(f.OtroCriador, Qt::LeftButton);
    EXPECT_EQ(f.DatosMuestra->currentText(), "C005");
    EXPECT_EQ(f.DatosMuestra->count(), entradas);
    EXPECT_EQ(buscadas.size(), 3);
    EXPECT_TRUE(g.mostrados.isEmpty());
}
TEST_F(Disenador, ElLienzoSeEditaSoloConElTeclado) {
    MensajesGrabadora g;
    guardado("K", 3); // boxes of 10 x 5 mm at x = 0, 1 and 2
    CreaEtiquetasCuadros f;
    activar(f);
    auto abrir = [&] {
        ASSERT_TRUE(f.abrirFormato("K"));
        f.EntrarModoDiseno();
        f.Picture2->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(f.Picture2->hasFocus());
    };
    auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        ASSERT_TRUE(QApplication::focusWidget()) << "no focus for key " << k;
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    // Saving leaves the designer on the code box; the format is opened again, as a user would.
    auto grabado = [&] {
        EXPECT_TRUE(f.Grabar());
        const QList<PosicionObjeto> v = almacen->leerObjetos("K");
        abrir();
        return v;
    };
    // Tab until the object at x is the selected one.
    auto xActual = [&] {
        const int i = f.modelo().actual;
        return i >= 0 && i < f.modelo().Objetos.size() ? f.modelo().registro(i).x : -1.0;
    };
    auto elegirX = [&](double x) {
        for (int k = 0; k < 6 && xActual() != x; ++k)
            tecla(Qt::Key_Tab);
        ASSERT_EQ(xActual(), x);
    };
    auto caja = [](const PosicionObjeto& p) { return QRectF(p.x, p.y, p.ancho, p.alto); };
    abrir();
    // The canvas is on the Tab chain, after the list of fields.
    f.Campos->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.Campos->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == f.Campos);
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(f.Picture2->hasFocus());
    f.Picture2->setFocus();
    // Tab goes through the three objects in order and round again, without leaving the canvas;
    // Shift+Tab goes back. The canvas' name follows.
    tecla(Qt::Key_Tab);
    const int primero = f.modelo().actual;
    ASSERT_GE(primero, 0);
    for (int k = 1; k <= 3; ++k) {
        tecla(Qt::Key_Tab);
        EXPECT_EQ(f.modelo().actual, (primero + k) % 3);
        EXPECT_TRUE(f.Picture2->hasFocus());
    }
    tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.modelo().actual, (primero + 2) % 3);
    tecla(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f.modelo().actual, (primero + 1) % 3);
    EXPECT_TRUE(f.Picture2->accessibleName().startsWith("Etiqueta: "))
        << f.Picture2->accessibleName().toStdString();

    // Ctrl+Right: half a millimetre wider; Ctrl+Down: taller; the read-outs follow. Each is one
    // undo step: Ctrl+Z takes back the height, not the width.
    elegirX(1);
    tecla(Qt::Key_Right, Qt::ControlModifier);
    tecla(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f.Dimension->text(), Diseno::Lectura(10.5) + " - " + Diseno::Lectura(5.5));
    tecla(Qt::Key_Z, Qt::ControlModifier);
    QList<PosicionObjeto> v = grabado();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(caja(v[0]), QRectF(0, 0, 10, 5));
    EXPECT_EQ(caja(v[1]), QRectF(1, 0, 10.5, 5));
    EXPECT_EQ(caja(v[2]), QRectF(2, 0, 10, 5));

    // Ctrl+Left narrows; the arrows move it.
    elegirX(1);
    tecla(Qt::Key_Left, Qt::ControlModifier);
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Down);
    v = grabado();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(caja(v[1]), QRectF(1.5, 0.5, 10, 5));

    // Ctrl+D duplicates the selected one (last in the list); Supr deletes the first box.
    elegirX(1.5);
    tecla(Qt::Key_D, Qt::ControlModifier);
    tecla(Qt::Key_Tab); // from the copy (last) round to the first box
    ASSERT_EQ(xActual(), 0);
    tecla(Qt::Key_Delete);
    v = grabado();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(caja(v[0]), QRectF(1.5, 0.5, 10, 5));
    EXPECT_EQ(caja(v[1]), QRectF(2, 0, 10, 5));
    EXPECT_EQ(caja(v[2]), QRectF(3.5, 2.5, 10, 5));

    // Supr then Ctrl+Z: nothing lost.
    elegirX(2);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(f.modelo().visibles(), 2);
    tecla(Qt::Key_Z, Qt::ControlModifier);
    v = grabado();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(caja(v[1]), QRectF(2, 0, 10, 5));

    // Enter opens "Propiedades" on the selected object.
    elegirX(3.5);
    double anchoEnDialogo = -1, xEnDialogo = -1;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<PropiedadesEtiqueta*>(QApplication::activeModalWidget())) {
            anchoEnDialogo = d->CuadroAncho->Value();
            xEnDialogo = d->CuadroX->Value();
            d->reject();
        }
    });
    tecla(Qt::Key_Return);
    EXPECT_EQ(anchoEnDialogo, 10);
    EXPECT_EQ(xEnDialogo, 3.5);
    EXPECT_TRUE(f.isVisible());
    // Back in the designer (offscreen nobody activates it again) the canvas still has the
    // focus; Ctrl+Tab leaves it.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    EXPECT_TRUE(f.Picture2->hasFocus());
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(f.Picture2->hasFocus());
    EXPECT_TRUE(g.mostrados.isEmpty());
}

// Every tool of the bar is on the Tab chain of the design panel, and Space presses the one that
// has the focus: a keyboard alone inserts a bar code (its properties open at once).
TEST_F(Disenador, CadaHerramientaSeAlcanzaConTab) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "T");
    hoja(f, 3, 8, 70, 37);
    f.EntrarModoDiseno();
    QApplication::processEvents();
    QSet<QWidget*> herramientas;
    for (QAction* a : f.Herramientas->actions())
        if (QWidget* w = f.Herramientas->widgetForAction(a); w && !a->isSeparator())
            herramientas.insert(w);
    ASSERT_FALSE(herramientas.isEmpty());
    // From "Entra en Modo de Diseño" on to the list of fields, never by the code box (going back
    // there starts another format): every tool is on the way.
    f.EntraDiseno->setFocus();
    QApplication::processEvents();
    auto enCampos = [&] {
        QWidget* w = QApplication::focusWidget();
        return w && (w == f.Campos || f.Campos->isAncestorOf(w));
    };
    QSet<QWidget*> vistas;
    for (int k = 0; k < 100 && !enCampos(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        ASSERT_NE(w, f.Codigo);
        vistas.insert(w);
    }
    ASSERT_TRUE(enCampos());
    for (QWidget* w : herramientas)
        EXPECT_TRUE(vistas.contains(w)) << w->accessibleName().toStdString();

    // Back with Shift+Tab to "Código" (insert a bar code), and Space.
    QWidget* codigo = f.Herramientas->widgetForAction(f.Boton[10]);
    for (int k = 0; k < 100 && QApplication::focusWidget() != codigo; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), codigo);
    bool propiedades = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<PropiedadesEtiqueta*>(QApplication::activeModalWidget())) {
            propiedades = true;
            d->Aceptar->DoClick();
        }
    });
    QTest::keyClick(codigo, Qt::Key_Space);
    EXPECT_TRUE(propiedades);
    ASSERT_EQ(f.modelo().visibles(), 1);
    EXPECT_EQ(f.modelo().registro(0).tipo, ObjCodigoBarras);
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
}

// "Fichero" may be a spreadsheet or CSV file: its columns fill "Campos del Fichero"; the format
// stores the file's name only, and when it is opened again the columns come from where this
// workstation last read that file or, without it, from the format's own fields.
TEST_F(Disenador, UnFormatoDisenadoContraUnFichero) {
    MensajesGrabadora g;
    const QString csv = dir.filePath("socios.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Socio;Nombre;Poblaci\xc3\xb3n\r\n12;Ana Mu\xc3\xb1oz;Logro\xc3\xb1o\r\n");
    }
    QStringList respuestas{QString(), csv};
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
    auto campos = [](CreaEtiquetasCuadros& f) {
        QStringList r;
        for (int i = f.Campos->FixedRows(); i < f.Campos->Rows(); ++i)
            if (!f.Campos->TextMatrix(i, f.Campos->FixedCols()).isEmpty())
                r << f.Campos->TextMatrix(i, f.Campos->FixedCols());
        return r;
    };
    {
        CreaEtiquetasCuadros f;
        activar(f);
        codigoNuevo(f, "H");
        hoja(f, 1, 1, 80, 30);
        // By keyboard: Down twice reaches "Hoja de cálculo…"; the file dialog cancelled goes back.
        f.Fichero->setFocus();
        QTest::keyClick(f.Fichero, Qt::Key_Down);
        EXPECT_EQ(f.Fichero->currentText(), Etiquetas::TablaCriadores);
        QTest::keyClick(f.Fichero, Qt::Key_Down);
        EXPECT_EQ(f.Fichero->currentText(), Etiquetas::TablaCriadores);
        QTest::keyClick(f.Fichero, Qt::Key_Down);
        EXPECT_EQ(f.Fichero->currentText(), "HOJA:socios.csv");
        EXPECT_EQ(campos(f), (QStringList{"#TEXTO#", "#VARIABLE#", "Socio", "Nombre",
                                          QString::fromUtf8("Población")}));
        f.EntrarModoDiseno();
        ASSERT_TRUE(f.enModoDiseno());
        f.Campos->setRow(f.Campos->FixedRows() + 2); // "Socio"
        f.Boton[5]->trigger();
        ASSERT_TRUE(f.Grabar());
        EXPECT_TRUE(g.mostrados.isEmpty());
    }
    QSqlQuery q =
        Global().Conexion->ejecutar("SELECT Nombretabla FROM CABECERAETIQUETAS WHERE Codigo = 'H'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "HOJA:socios.csv");
    const QList<PosicionObjeto> v = almacen->leerObjetos("H");
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].tipo, ObjCampo);
    EXPECT_EQ(v[0].nombre, "Socio");
    {
        CreaEtiquetasCuadros f;
        activar(f);
        ASSERT_TRUE(f.abrirFormato("H"));
        EXPECT_EQ(f.Fichero->currentText(), "HOJA:socios.csv");
        EXPECT_EQ(campos(f).size(), 5);
        EXPECT_FALSE(f.hayCambios());
    }
    // The file gone (another workstation): the format's own fields.
    ASSERT_TRUE(QFile::remove(csv));
    {
        CreaEtiquetasCuadros f;
        activar(f);
        ASSERT_TRUE(f.abrirFormato("H"));
        EXPECT_EQ(f.Fichero->currentText(), "HOJA:socios.csv");
        EXPECT_EQ(campos(f), (QStringList{"#TEXTO#", "#VARIABLE#", "Socio"}));
        // Stored again, it keeps its file.
        f.Columnas->setValue(2);
        ASSERT_TRUE(f.Grabar());
        // A new format is not offered the file of the one read before.
        f.Titulo->setFocus();
        QApplication::processEvents();
        codigoNuevo(f, "H2");
        EXPECT_EQ(f.Codigo->Text(), "H2");
        EXPECT_EQ(f.Fichero->currentText(), Etiquetas::SinTabla);
        EXPECT_EQ(f.Fichero->findText("HOJA:socios.csv"), -1);
        EXPECT_EQ(f.Fichero->count(), 3);
    }
    EXPECT_EQ(almacen->leerCabecera("H")->Nombretabla, "HOJA:socios.csv");
    EXPECT_TRUE(g.mostrados.isEmpty());
}

// A format bound to the breeders table is stored as it always was.
TEST_F(Disenador, UnFormatoDeLaTablaSeGrabaComoSiempre) {
    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    activar(f);
    codigoNuevo(f, "T");
    f.Fichero->setCurrentText(Etiquetas::TablaCriadores);
    hoja(f, 3, 8, 70, 37);
    ASSERT_TRUE(f.Grabar());
    QSqlQuery q = Global().Conexion->ejecutar(
        "SELECT quote(Nombretabla), length(Nombretabla) FROM CABECERAETIQUETAS WHERE Codigo = 'T'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "'CRIADORES'");
    EXPECT_EQ(q.value(1).toInt(), 9);
    EXPECT_EQ(f.Fichero->count(), 3);
}

// The sheet chosen in a workbook is the one whose columns come back when the format is opened
// again on this workstation.
TEST_F(Disenador, LaHojaElegidaDeUnLibroSeRecuerda) {
    ASSERT_EQ(HacerHojas(dir.path()), QString());
    MensajesGrabadora g;
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            return dir.filePath("datos.xlsx");
        });
    auto campos = [](CreaEtiquetasCuadros& f) {
        QStringList r;
        for (int i = f.Campos->FixedRows() + 2; i < f.Campos->Rows(); ++i)
            if (!f.Campos->TextMatrix(i, f.Campos->FixedCols()).isEmpty())
                r << f.Campos->TextMatrix(i, f.Campos->FixedCols());
        return r;
    };
    {
        CreaEtiquetasCuadros f;
        activar(f);
        codigoNuevo(f, "L");
        hoja(f, 1, 1, 80, 30);
        g.elecciones = {1}; // the second sheet, "Otra"
        f.Fichero->setCurrentIndex(f.Fichero->count() - 1);
        emit f.Fichero->activated(f.Fichero->count() - 1);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(g.mostrados[0].lista);
        EXPECT_EQ(g.mostrados[0].rotulos, (QStringList{"Aves", "Otra"}));
        EXPECT_EQ(g.mostrados[0].porDefecto, 0);
        EXPECT_EQ(f.Fichero->currentText(), "HOJA:datos.xlsx");
        EXPECT_EQ(campos(f), (QStringList{"Solo", "cabecera"}));
        // Asked again for the same file, the list offers the sheet read last time.
        g.mostrados.clear();
        g.elecciones = {1};
        f.Fichero->setCurrentIndex(f.Fichero->count() - 1);
        emit f.Fichero->activated(f.Fichero->count() - 1);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].porDefecto, 1);
        ASSERT_TRUE(f.Grabar());
    }
    CreaEtiquetasCuadros f;
    activar(f);
    ASSERT_TRUE(f.abrirFormato("L"));
    EXPECT_EQ(campos(f), (QStringList{"Solo", "cabecera"}));
}
