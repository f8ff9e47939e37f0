#include "conexion.h"
#include "esquemaprueba.h"
#include "labels/almacenetiquetas.h"
#include "labels/controlesdiseno.h"
#include "labels/creaetiquetascuadros.h"
#include "labels/geometriaetiquetas.h"
#include "labels/hojascomerciales.h"
#include "labels/insertaimagen.h"
#include "labels/propiedadesetiqueta.h"
#include "mensajes.h"
#include "shell/estado.h"

#include "button/botonkora.h"
#include "components/flexgrid.h"
#include "num/numkora.h"
#include "text/textkora.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Disenador : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Global().RutaPrograma = dir.path();
        Global().Conexion = std::make_unique<Conexion>();
        Global().Conexion->abrir(dir.filePath("ENVIOQVR.sqlite"), EsquemaPrograma());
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
    f.EntrarModoDiseno(); // no code yet: the focus goes to the code box, nothing is said
    EXPECT_TRUE(g.mostrados.isEmpty());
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
    f.AltoEtiqueta->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.AnchoEtiqueta->hasFocus());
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
