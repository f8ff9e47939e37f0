#include "panel/animacionpanel.h"
#include "panel/paginapanel.h"
#include "panel/panelkora.h"

#include "common/configuracionkora.h"
#include "common/dibujokora.h"
#include "perfilini.h"

#include "ventanaprueba.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class PanelKoraPrueba : public ConfiguracionPrueba {};

QPixmap imagen(int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::blue);
    return p;
}

// Lets the event loop run until `hecho` or about `ms` milliseconds. One pass of the loop at a
// time, so that `hecho` sees every step of the animation (a pass takes at most one).
template <typename F> void esperar(F hecho, int ms) {
    QElapsedTimer t;
    t.start();
    while (!hecho() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QTest::qSleep(1);
    }
}

} // namespace

TEST_F(PanelKoraPrueba, LosSettersNormalizan) {
    PanelKora p;
    struct Caso {
        const char* propiedad;
        int escrito;
        int leido;
    } casos[] = {
        {"BevelExterno", 3, 0}, {"BevelExterno", -1, 2}, {"BevelInterno", 3, 0},
        {"AnchoBorde", 60, 50}, {"AnchoBorde", -4, 0},   {"BevelWidth", 30, 25},
        {"BevelWidth", -1, 0},
    };
    for (const auto& c : casos) {
        p.setProperty(c.propiedad, c.escrito);
        EXPECT_EQ(p.property(c.propiedad).toInt(), c.leido) << c.propiedad << " " << c.escrito;
    }
}

TEST_F(PanelKoraPrueba, LaMascaraFormateaElCaptionYDaValue) {
    PanelKora p;
    p.setMascara(QStringLiteral("#,##0.00"));
    p.setCaption(QStringLiteral("1234,5"));
    EXPECT_EQ(p.Caption(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(p.Value(), 1234.5);
    p.setCaption(QStringLiteral("0"));
    EXPECT_EQ(p.Caption(), QString());
    p.setVerCero(true);
    EXPECT_EQ(p.Caption(), QStringLiteral("0,00"));
    p.setValue(1234.5);
    EXPECT_EQ(p.Caption(), QStringLiteral("1.234,50"));
    // A new mask formats the text as it was set, not its formatted form.
    p.setMascara(QStringLiteral("#,##0"));
    EXPECT_EQ(p.Caption(), QStringLiteral("1.234"));
    p.setModoDiseno(true);
    EXPECT_ANY_THROW(p.Value());
    EXPECT_ANY_THROW(p.setValue(1));
}

TEST_F(PanelKoraPrueba, UnaFechaLargaSobreviveAGuardarYCargar) {
    PanelKora p;
    p.setMascara(QStringLiteral("dddd/mmmm/aaaa"));
    p.setCaption(QStringLiteral("5/1/2001"));
    EXPECT_EQ(p.Caption(), QStringLiteral("Dia, 5 de Enero de 2001"));
    PanelKora otro;
    otro.cargar(p.guardar());
    EXPECT_EQ(otro.Caption(), QStringLiteral("Dia, 5 de Enero de 2001"));
    p.setCaption(QStringLiteral("32/1/2001"));
    EXPECT_EQ(p.Caption(), QString());
}

TEST_F(PanelKoraPrueba, PicturesSeAnadenYSeQuitan) {
    PanelKora p;
    p.setPictures(imagen(10));
    EXPECT_EQ(p.PictureWidth(), 10);
    p.setPictures(imagen(20));
    p.setPictures(imagen(30));
    EXPECT_EQ(p.NumPictures(), 3);
    EXPECT_EQ(p.PicturesActualPic(), 2);
    p.setPictures(QPixmap());
    EXPECT_EQ(p.NumPictures(), 2);
    EXPECT_EQ(p.PicturesActualPic(), 1);
    EXPECT_EQ(p.Pictures().width(), 20);
    p.setPicturesActualPic(7);
    EXPECT_EQ(p.PicturesActualPic(), 1);
    p.setPictures(QPixmap());
    p.setPictures(QPixmap());
    EXPECT_EQ(p.NumPictures(), 0);
    EXPECT_EQ(p.PictureWidth(), 0);
    EXPECT_EQ(p.PictureHeight(), 0);
    p.setPictureWidth(40);
    EXPECT_EQ(p.PictureWidth(), 0);
    // The list is stored slot by slot.
    p.setPictures(imagen(10));
    p.setPictures(imagen(20));
    const BolsaPropiedades b = p.guardar();
    EXPECT_TRUE(b.contiene(QStringLiteral("Pictures1")));
    PanelKora otro;
    otro.cargar(b);
    EXPECT_EQ(otro.NumPictures(), 2);
    EXPECT_EQ(otro.PicturesActualPic(), 1);
}

TEST_F(PanelKoraPrueba, LaAnimacionRecorreLasPicturesYSeParaAlOcultar) {
    QWidget ventana;
    ventana.resize(200, 200);
    auto* p = new PanelKora(&ventana);
    p->setPictures(imagen(10));
    p->setPictures(imagen(20));
    p->setPictures(imagen(30));
    p->setPicturesActualPic(0);
    p->setTimerTiempo(15);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    p->setTimerActivo(true);
    EXPECT_TRUE(p->animacionEnMarcha());
    QList<int> vistas;
    int ultima = 0;
    esperar(
        [&] {
            if (p->PicturesActualPic() != ultima) {
                ultima = p->PicturesActualPic();
                vistas << ultima;
            }
            return vistas.size() >= 5;
        },
        20000);
    EXPECT_EQ(vistas, (QList<int>{1, 2, 0, 1, 2}));
    p->hide();
    EXPECT_FALSE(p->TimerActivo());
    EXPECT_FALSE(p->animacionEnMarcha());
    EXPECT_EQ(p->PicturesActualPic(), 0);
    // No step arrives after the stop.
    esperar([] { return false; }, 100);
    EXPECT_EQ(p->PicturesActualPic(), 0);
}

TEST_F(PanelKoraPrueba, DestruirConLaAnimacionEnMarchaTerminaElHilo) {
    QWidget ventana;
    auto* p = new PanelKora(&ventana);
    p->setPictures(imagen(10));
    p->setPictures(imagen(20));
    p->setTimerTiempo(60000); // the worker waits a minute: the stop must wake it
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    p->setTimerActivo(true);
    EXPECT_TRUE(p->animacionEnMarcha());
    delete p; // joins the worker; a wait that ignored the stop would hang here
    SUCCEED();
}

// Many starts and stops, the interval changed while the worker runs, steps taken in between:
// the ThreadSanitizer build runs this test to see the worker and the panel's thread share
// nothing unguarded. After every stop no further step comes.
TEST_F(PanelKoraPrueba, LaAnimacionArrancaYSeParaMuchasVeces) {
    QWidget ventana;
    auto* p = new PanelKora(&ventana);
    p->setPictures(imagen(10));
    p->setPictures(imagen(20));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    int pasos = 0;
    for (int i = 0; i < 40; ++i) {
        p->setTimerTiempo(PanelKora::TimerTiempoMinimo + i % 3);
        p->setTimerActivo(true);
        ASSERT_TRUE(p->animacionEnMarcha());
        const int antes = p->PicturesActualPic();
        esperar([&] { return p->PicturesActualPic() != antes; }, 2000);
        pasos += p->PicturesActualPic() != antes;
        p->setTimerTiempo(PanelKora::TimerTiempoMinimo + 5);
        p->setTimerActivo(false);
        EXPECT_FALSE(p->animacionEnMarcha());
        const int parada = p->PicturesActualPic();
        QCoreApplication::processEvents();
        EXPECT_EQ(p->PicturesActualPic(), parada) << i;
    }
    EXPECT_GT(pasos, 0);
}

// The frame from the outside in, along the left edge: outline, outer bevel (raised: its light
// side on the left), the band in the back colour, inner bevel (sunken: its shadow on the left).
TEST_F(PanelKoraPrueba, ElMarcoVaDeFueraAdentroEnSuOrden) {
    PanelKora p;
    p.resize(60, 40);
    p.setOutline(PanelKora::PanelOL_Externo);
    p.setBevelWidth(2);
    p.setBevelExterno(PanelKora::BevExt_Levantado);
    p.setAnchoBorde(2);
    p.setBackColor(0x0000FFu); // red
    p.setBevelInterno(PanelKora::BevInt_Hundido);
    QImage im(p.size(), QImage::Format_RGB32);
    p.render(&im);
    const DibujoKora::ColoresSistema c = DibujoKora::ColoresSistema::actuales();
    const QColor esperado[] = {Qt::black, c.brillo, c.brillo, Qt::red, Qt::red, c.sombra, c.sombra};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(im.pixel(x, 20), esperado[x].rgb()) << "x " << x;
    // The raised outer bevel is dark on the right.
    EXPECT_EQ(im.pixel(58, 20), c.sombra.rgb());
}

// The worker can only tell its steps to a thread that handles events; when it cannot, it says so
// and starts nothing (the panel raises the failure to whoever switched the animation on).
TEST(AnimacionPanel, SinHiloQueAtiendaLosAvisosNoArrancaYLoDice) {
    int pasos = 0;
    AnimacionPanel sinContexto(nullptr, [&] { ++pasos; });
    EXPECT_FALSE(sinContexto.iniciar());
    EXPECT_FALSE(sinContexto.activa());
    EXPECT_FALSE(sinContexto.fallo().isEmpty());

    QThread parado; // never started: it runs no event loop
    QObject contexto;
    contexto.moveToThread(&parado);
    {
        AnimacionPanel animacion(&contexto, [&] { ++pasos; });
        EXPECT_FALSE(animacion.iniciar());
        EXPECT_FALSE(animacion.activa());
        EXPECT_FALSE(animacion.fallo().isEmpty());
    }
    EXPECT_EQ(pasos, 0);
}

TEST(AnimacionPanel, LosPasosLleganAlHiloDelContextoDeUnoEnUno) {
    QObject contexto;
    QList<bool> enHiloPrincipal;
    AnimacionPanel animacion(
        &contexto, [&] { enHiloPrincipal << (QThread::currentThread() == contexto.thread()); });
    animacion.setIntervalo(1);
    ASSERT_TRUE(animacion.iniciar());
    EXPECT_TRUE(animacion.fallo().isEmpty());
    // While the event loop is busy the steps pile up in the worker as one queued call.
    for (int i = 0; i < 1000 && enHiloPrincipal.isEmpty(); ++i) {
        QTest::qSleep(30);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(enHiloPrincipal, QList<bool>{true});
    esperar([&] { return enHiloPrincipal.size() >= 3; }, 20000);
    animacion.detener();
    const qsizetype vistos = enHiloPrincipal.size();
    EXPECT_GE(vistos, 3);
    EXPECT_FALSE(enHiloPrincipal.contains(false));
    QTest::qSleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(enHiloPrincipal.size(), vistos); // nothing after the stop
}

TEST_F(PanelKoraPrueba, CerrarSoltadoFueraDaClickPeroNoOnExit) {
    QWidget ventana;
    ventana.resize(300, 200);
    auto* p = new PanelKora(&ventana);
    p->setGeometry(10, 10, 200, 120);
    p->setSimilForm(true);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QSignalSpy salir(p, &PanelKora::OnExit);
    QSignalSpy clic(p, &PanelKora::Click);
    const QRect cerrar = p->rectCerrar();
    ASSERT_TRUE(cerrar.isValid());
    QTest::mousePress(p, Qt::LeftButton, {}, cerrar.center());
    EXPECT_TRUE(p->cerrarPulsado());
    QTest::mouseMove(p, QPoint(50, 80));
    EXPECT_FALSE(p->cerrarPulsado());
    QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(50, 80));
    EXPECT_EQ(salir.count(), 0);
    EXPECT_EQ(clic.count(), 1);
    QTest::mouseClick(p, Qt::LeftButton, {}, cerrar.center());
    EXPECT_EQ(salir.count(), 1);
    EXPECT_EQ(clic.count(), 2);
}

TEST_F(PanelKoraPrueba, LaSeccionDelArchivoDaLosValoresPorDefecto) {
    const QString archivo = ConfiguracionKora::archivo();
    ASSERT_TRUE(PerfilIni::escribir(archivo, QStringLiteral("PANEL KORA"),
                                    QStringLiteral("Bevel externo"), QStringLiteral("2")));
    ASSERT_TRUE(PerfilIni::escribir(archivo, QStringLiteral("PANEL KORA"),
                                    QStringLiteral("Ancho borde"), QStringLiteral("4")));
    PanelKora p;
    EXPECT_EQ(p.BevelExterno(), 2);
    EXPECT_EQ(p.AnchoBorde(), 4);
    // Keyed properties are always stored, so a later change of the file keeps the panel.
    p.setAnchoBorde(0);
    const BolsaPropiedades b = p.guardar();
    EXPECT_TRUE(b.contiene(QStringLiteral("AnchoBorde")));
    PanelKora otro;
    otro.cargar(b);
    EXPECT_EQ(otro.AnchoBorde(), 0);
}

TEST_F(PanelKoraPrueba, CentrarPanel) {
    QWidget padre;
    padre.resize(301, 200);
    auto* p = new PanelKora(&padre);
    p->resize(100, 51);
    p->CentrarPanel();
    EXPECT_EQ(p->pos(), QPoint(100, 74));
}

TEST_F(PanelKoraPrueba, ConfiguracionPorDefectoDeLaPaginaLaTomaUnPanelNuevo) {
    PanelKora p;
    p.setAnchoBorde(7);
    p.setBevelInterno(1);
    p.setPosCaption(3);
    p.setForeColorDisabled(0x123456u);
    PaginaPanel pagina(&p);
    pagina.configuracionPorDefecto();
    PanelKora nuevo;
    EXPECT_EQ(nuevo.AnchoBorde(), 7);
    EXPECT_EQ(nuevo.BevelInterno(), 1);
    EXPECT_EQ(nuevo.PosCaption(), 3);
    EXPECT_EQ(nuevo.ForeColorDisabled(), 0x123456u);
    // The stock colours are not taken from the file.
    EXPECT_EQ(nuevo.BackColor(), 0x8000000Fu);
}

TEST_F(PanelKoraPrueba, ElMnemonicoDaElFocoAlControlSiguiente) {
    QWidget ventana;
    auto* antes = new QWidget(&ventana);
    antes->setFocusPolicy(Qt::StrongFocus);
    auto* p = new PanelKora(&ventana);
    p->setCaption(QStringLiteral("&Nombre:"));
    auto* despues = new QWidget(&ventana);
    despues->setFocusPolicy(Qt::StrongFocus);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(despues->hasFocus());
}

// The animation step has a floor, so that no setting (nor stored data) makes the worker spin.
TEST_F(PanelKoraPrueba, TimerTiempoTieneUnMinimo) {
    PanelKora p;
    const struct {
        int escrito;
        int leido;
    } casos[] = {{0, PanelKora::TimerTiempoMinimo},
                 {-200, PanelKora::TimerTiempoMinimo},
                 {1, PanelKora::TimerTiempoMinimo},
                 {PanelKora::TimerTiempoMinimo, PanelKora::TimerTiempoMinimo},
                 {250, 250}};
    for (const auto& c : casos) {
        p.setTimerTiempo(c.escrito);
        EXPECT_EQ(p.TimerTiempo(), c.leido) << c.escrito;
        BolsaPropiedades b = p.guardar();
        b.poner(QStringLiteral("TimerTiempo"), c.escrito);
        PanelKora cargado;
        cargado.cargar(b);
        EXPECT_EQ(cargado.TimerTiempo(), c.leido) << "loaded " << c.escrito;
    }
    EXPECT_GE(PanelKora::TimerTiempoMinimo, 10);
}

// The caption is stored as shown (the formatted text, as the forms' stored data always held it),
// with the text it was formatted from beside it when the two differ: a masked panel reloads
// showing the same caption, and a new mask after the load still starts from the original text.
// Stored data that has only the shown caption keeps showing it.
TEST_F(PanelKoraPrueba, ElCaptionSeGuardaComoSeMuestraYSeRecargaIgual) {
    const struct {
        const char* mascara;
        const char* texto;
        const char* mostrado;
    } casos[] = {
        {"#,##0.00", "1234,5", "1.234,50"},
        {"dddd/mmmm/aaaa", "5/1/2001", "Dia, 5 de Enero de 2001"},
        {"dd/mm/aaaa", "5/1/2001", "05/01/2001"},
        {"", "Texto", "Texto"},
        {"dd/mm/aaaa", "32/1/2001", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        PanelKora p;
        p.setMascara(QString::fromUtf8(c.mascara));
        p.setCaption(QString::fromUtf8(c.texto));
        ASSERT_EQ(p.Caption(), QString::fromUtf8(c.mostrado));
        const BolsaPropiedades b = p.guardar();
        EXPECT_EQ(b.valor(QStringLiteral("Caption")).toString(), QString::fromUtf8(c.mostrado));
        PanelKora otro;
        otro.cargar(b);
        EXPECT_EQ(otro.Caption(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(otro.guardar().aBytes(), b.aBytes()) << "saved again, the same data";
        otro.setMascara(QString());
        EXPECT_EQ(otro.Caption(), QString::fromUtf8(c.texto)) << "the original text is kept";

        // Older data: the shown caption alone, with its mask.
        if (*c.mostrado == 0)
            continue;
        PanelKora solo;
        solo.setCaption(QString::fromUtf8(c.mostrado));
        BolsaPropiedades antigua = solo.guardar();
        antigua.poner(QStringLiteral("Mascara"), QString::fromUtf8(c.mascara));
        PanelKora cargado;
        cargado.cargar(antigua);
        EXPECT_EQ(cargado.Caption(), QString::fromUtf8(c.mostrado));
    }
}
