/*
 * Tests the three button controls: how BotonKora, CheckKORA and OptionKORA settle written property
 * values, keep picture sizes and round-trip through a BolsaPropiedades, and how they answer mouse
 * presses, drags, keys and Alt mnemonics. The widget tests place controls in a shown Ventana whose
 * focusable neighbour makes focus moves and mnemonics sent from outside the control observable.
 * OptionKORA tests check that choosing one option clears only options with the same parent, and
 * the last test checks that Escape, pressed on any of the three controls, still reaches and
 * rejects its QDialog.
 */
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with a focusable neighbour, so that focus moves can be seen.
struct Ventana {
    QWidget ventana;
    // A child that takes focus, placed at the window's top-left away from the controls under test,
    // so focus can be parked outside them.
    QWidget* antes = new QWidget(&ventana);
    Ventana() {
        antes->setFocusPolicy(Qt::StrongFocus);
        antes->setGeometry(0, 0, 20, 20);
        ventana.resize(300, 200);
    }
    void mostrar() {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }
};

// QSignalSpy::count() is a qsizetype; cast so it compares cleanly with int literals.
int clics(QSignalSpy& s) {
    return static_cast<int>(s.count());
}

} // namespace

TEST(BotonKora, LosSettersNormalizan) {
    BotonKora b;
    struct Caso {
        const char* propiedad;
        int escrito;
        int leido;
    } casos[] = {
        {"BevelWidth", 20, 15},     {"BevelWidth", -1, 0},      {"EstiloBoton", 5, 1},
        {"EstiloBoton", -3, 0},     {"PosicionTexto", 5, 0},    {"PosicionTexto", -1, 4},
        {"PosicionPicture", 10, 0}, {"PosicionPicture", -1, 9},
    };
    for (const auto& c : casos) {
        b.setProperty(c.propiedad, c.escrito);
        EXPECT_EQ(b.property(c.propiedad).toInt(), c.leido) << c.propiedad << " " << c.escrito;
    }
    b.setBevelWidth(20);
    EXPECT_EQ(b.margen(), 20);
}

TEST(BotonKora, PictureDaSuTamanoYSinPictureNoAceptaTamano) {
    BotonKora b;
    b.setPictureWidth(30);
    // With no picture a width is refused and stays 0.
    EXPECT_EQ(b.PictureWidth(), 0);
    QPixmap pm(24, 16);
    pm.fill(Qt::red);
    b.setPicture(pm);
    // Setting a picture takes on its own size, 24 × 16.
    EXPECT_EQ(b.PictureWidth(), 24);
    EXPECT_EQ(b.PictureHeight(), 16);
    b.setPictureHeight(0);
    // A height of 0 is refused and the picture's 16 stays; a nonzero one is kept.
    EXPECT_EQ(b.PictureHeight(), 16);
    b.setPictureHeight(40);
    EXPECT_EQ(b.PictureHeight(), 40);
    b.setPicture(QPixmap());
    // Clearing the picture drops both sizes to 0.
    EXPECT_EQ(b.PictureWidth(), 0);
    EXPECT_EQ(b.PictureHeight(), 0);
}

TEST(BotonKora, PosicionTextoSeGuardaDosVecesYSinDatoQueda2) {
    BotonKora b;
    b.setPosicionTexto(3);
    BolsaPropiedades bolsa = b.guardar();
    EXPECT_EQ(bolsa.valor(QStringLiteral("PosicionTexto")).toInt(), 3);
    BotonKora otro;
    otro.cargar(bolsa);
    EXPECT_EQ(otro.PosicionTexto(), 3);
    // Without the property the first exchange gives 4, the second 2.
    otro.setPosicionTexto(0);
    // An empty bag in Cargar mode gives no value for any property, so each one loaded falls back
    // to its default.
    otro.cargar(BolsaPropiedades(BolsaPropiedades::Modo::Cargar));
    EXPECT_EQ(otro.PosicionTexto(), 2);
    EXPECT_EQ(otro.BevelWidth(), 2);
    EXPECT_TRUE(otro.MuestraFoco());
    EXPECT_EQ(otro.PictureWidth(), 0); // no picture: the sizes go to 0, not the stored 20
}

TEST(BotonKora, PulsarArrastrarFueraYSoltarNoHaceClick) {
    Ventana v;
    auto* b = new BotonKora(&v.ventana);
    b->setGeometry(50, 50, 80, 30);
    v.mostrar();
    QSignalSpy clic(b, &BotonKora::Click);
    QSignalSpy arriba(b, &BotonKora::MouseUp);
    // Pressing inside both presses the button and makes it hot.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->Pulsado());
    EXPECT_TRUE(b->Caliente());
    QTest::mouseMove(b, QPoint(200, 10));
    EXPECT_FALSE(b->Caliente());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 10));
    // Released outside: MouseUp still fires but Click does not.
    EXPECT_EQ(clics(clic), 0);
    EXPECT_EQ(arriba.count(), 1);
    // Dragging back in before releasing clicks.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(b, QPoint(200, 10));
    QTest::mouseMove(b, QPoint(12, 12));
    EXPECT_TRUE(b->Caliente());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clics(clic), 1);
    // The right button is not the button's.
    QSignalSpy abajo(b, &BotonKora::MouseDown);
    // A right click raises neither MouseDown nor Click.
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(abajo.count(), 0);
    EXPECT_EQ(clics(clic), 1);
}

TEST(BotonKora, EspacioYEnterSoloConMuestraFoco) {
    Ventana v;
    auto* b = new BotonKora(&v.ventana);
    b->setGeometry(50, 50, 80, 30);
    v.mostrar();
    b->setFocus();
    QSignalSpy clic(b, &BotonKora::Click);
    QSignalSpy pulsa(b, &BotonKora::KeyPress);
    QTest::keyPress(b, Qt::Key_Space);
    // Space presses the button on the key going down and clicks on it coming up.
    EXPECT_TRUE(b->Pulsado());
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_FALSE(b->Pulsado());
    EXPECT_EQ(clics(clic), 1);
    // Return clicks at once, on a single key click.
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(clics(clic), 2);
    EXPECT_EQ(pulsa.count(), 2); // KeyPress follows both

    b->setMuestraFoco(false);
    QTest::keyPress(b, Qt::Key_Space);
    // With MuestraFoco off, Space and Return do nothing, while the mouse still clicks below.
    EXPECT_FALSE(b->Pulsado());
    QTest::keyRelease(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(clics(clic), 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics(clic), 3);
}

TEST(BotonKora, BotonPlanoSeIluminaAlPasarYSeApagaAlSalir) {
    Ventana v;
    auto* b = new BotonKora(&v.ventana);
    b->setGeometry(50, 50, 80, 30);
    b->setEstiloBoton(BotonKora::BtnPlano);
    v.mostrar();
    EXPECT_FALSE(b->Caliente());
    QTest::mouseMove(b, QPoint(10, 10));
    EXPECT_TRUE(b->Caliente());
    // The Leave event is delivered by the test itself, not by moving the pointer off the button.
    QEvent salida(QEvent::Leave);
    QCoreApplication::sendEvent(b, &salida);
    EXPECT_FALSE(b->Caliente());
}

TEST(BotonKora, TabDeshabilitadoDaKeyDown9YNoMueveElFoco) {
    Ventana v;
    auto* b = new BotonKora(&v.ventana);
    b->setGeometry(50, 50, 80, 30);
    v.mostrar();
    b->setHabilitarTab(false);
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    QList<short> teclas;
    // KeyDown hands the key code by reference; the lambda records each one it sees.
    QObject::connect(b, &BotonKora::KeyDown, [&](short& k, short) { teclas << k; });
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    // Tab stays with the control and is reported as key code 9.
    EXPECT_EQ(teclas, QList<short>{9});
    // The arrows still move the focus: the control's own Tab passes.
    QTest::keyClick(b, Qt::Key_Right);
    EXPECT_FALSE(b->hasFocus());
}

TEST(BotonKora, ElMnemonicoSeSubrayaYAltGHaceClick) {
    Ventana v;
    auto* b = new BotonKora(&v.ventana);
    b->setGeometry(50, 50, 80, 30);
    b->setCaption(QStringLiteral("&Guardar"));
    v.mostrar();
    ASSERT_EQ(b->bloque().lineas.size(), 1);
    EXPECT_EQ(b->bloque().lineas[0].texto, QStringLiteral("Guardar"));
    // The ampersand is dropped from the laid-out text and its letter, at index 0, is underlined.
    EXPECT_EQ(b->bloque().lineas[0].subrayado, 0);
    v.antes->setFocus();
    QSignalSpy clic(b, &BotonKora::Click);
    // Alt+G is sent to the neighbour, not the button, and still clicks it; Alt+H matches no
    // mnemonic.
    QTest::keyClick(v.antes, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clics(clic), 1);
    QTest::keyClick(v.antes, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(clics(clic), 1);
}

TEST(BotonKora, FocoAnteriorNoSeLeeEnDiseno) {
    BotonKora b;
    b.setModoDiseno(true);
    // In design mode reading FocoAnterior throws; at run time it reads 0.
    EXPECT_ANY_THROW(b.FocoAnterior());
    b.setModoDiseno(false);
    EXPECT_EQ(b.FocoAnterior(), 0);
}

TEST(CheckKORA, ValueIgualNoLanzaClickYDistintoLanzaUno) {
    CheckKORA c;
    QSignalSpy clic(&c, &CheckKORA::Click);
    c.setValue(false);
    // Writing the value already held raises no Click, whether through the setter or, below,
    // through setProperty.
    EXPECT_EQ(clics(clic), 0);
    c.setValue(true);
    EXPECT_EQ(clics(clic), 1);
    c.setProperty("Value", true);
    EXPECT_EQ(clics(clic), 1);
}

TEST(CheckKORA, EspacioClicYAltConmutan) {
    Ventana v;
    auto* c = new CheckKORA(&v.ventana);
    c->setGeometry(50, 50, 120, 20);
    c->setCaption(QStringLiteral("&Activo"));
    v.mostrar();
    c->setFocus();
    QSignalSpy clic(c, &CheckKORA::Click);
    QTest::keyClick(c, Qt::Key_Space);
    EXPECT_TRUE(c->Value());
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(c->Value());
    QTest::keyClick(c, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(c->Value());
    // Space, a mouse click and Alt+A each toggle the value and each raises one Click.
    EXPECT_EQ(clics(clic), 3);
}

TEST(CheckKORA, EspecialValorYTeclaEspecial) {
    Ventana v;
    auto* c = new CheckKORA(&v.ventana);
    auto* b = new BotonKora(&v.ventana);
    c->setGeometry(50, 50, 120, 20);
    b->setGeometry(50, 80, 80, 25);
    b->setCaption(QStringLiteral("&Guardar"));
    v.mostrar();
    c->setEspecialValor(QStringLiteral("guardar"));
    // The value is kept as the single letter "G".
    EXPECT_EQ(c->EspecialValor(), QStringLiteral("G"));
    c->setEspecialTecla(116); // F5
    c->setFocus();
    QSignalSpy dispara(c, &CheckKORA::DisparaTeclaRapida);
    QSignalSpy clic(b, &BotonKora::Click);
    QTest::keyClick(c, Qt::Key_F5);
    ASSERT_EQ(dispara.count(), 1);
    EXPECT_EQ(dispara.at(0).at(0).toString(), QStringLiteral("G"));
    // F5 on the checkbox raises DisparaTeclaRapida with "G" and clicks the button whose caption's
    // mnemonic is G.
    EXPECT_EQ(clics(clic), 1);
}

TEST(OptionKORA, ElegirLimpiaHermanosPeroNoOtroPanel) {
    QWidget ventana;
    auto* a = new OptionKORA(&ventana);
    auto* b = new OptionKORA(&ventana);
    auto* panel = new QWidget(&ventana);
    auto* c = new OptionKORA(panel);
    // c is chosen first, inside the panel, so that later choices in the window show it is left
    // alone.
    c->setValue(true);
    a->setValue(true);
    EXPECT_TRUE(a->Value());
    EXPECT_TRUE(c->Value());
    QSignalSpy clicA(a, &OptionKORA::Click);
    b->setValue(true);
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(c->Value());
    // Clearing a sibling raises no Click on it.
    EXPECT_EQ(clicA.count(), 0);
    // False clears only itself, silently.
    QSignalSpy clicB(b, &OptionKORA::Click);
    b->setValue(false);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(clicB.count(), 0);
    // True raises Click also when chosen already.
    c->setValue(true);
    QSignalSpy clicC(c, &OptionKORA::Click);
    c->setValue(true);
    EXPECT_EQ(clicC.count(), 1);
}

TEST(OptionKORA, ClicEnLaElegidaNoLanzaNadaYEspacioSi) {
    Ventana v;
    auto* a = new OptionKORA(&v.ventana);
    auto* b = new OptionKORA(&v.ventana);
    a->setGeometry(50, 50, 120, 20);
    b->setGeometry(50, 80, 120, 20);
    v.mostrar();
    QSignalSpy clic(a, &OptionKORA::Click);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(a->Value());
    EXPECT_EQ(clics(clic), 1);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 10));
    // Clicking the option already chosen raises no Click, but Space on it below does.
    EXPECT_EQ(clics(clic), 1);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Space);
    EXPECT_EQ(clics(clic), 2);
    EXPECT_TRUE(a->Value());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 10));
    // Choosing a sibling by mouse clears the one chosen before.
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
}

TEST(OptionKORA, SeGuardaConSusNombres) {
    OptionKORA o;
    o.setProperty("OptionAlign", 1);
    o.setProperty("OptionColor", 0x00FF00u);
    const BolsaPropiedades b = o.guardar();
    EXPECT_EQ(b.valor(QStringLiteral("OptionAlign")).toInt(), 1);
    EXPECT_EQ(b.valor(QStringLiteral("OptionColor")).toUInt(), 0x00FF00u);
    // The option's properties are stored under Option* names only; no Check* name is written.
    EXPECT_FALSE(b.contiene(QStringLiteral("CheckAlign")));
    OptionKORA otra;
    otra.cargar(b);
    EXPECT_EQ(otra.property("OptionAlign").toInt(), 1);
}

// Escape belongs to the dialog: with any of the three buttons focused it still cancels.
TEST(BotonesKora, EscapeCancelaElDialogo) {
    struct Caso {
        const char* nombre;
        // Each case builds its control as a child of the dialog it is given, so every loop gets a
        // fresh dialog.
        std::function<QWidget*(QWidget*)> crear;
    } casos[] = {
        {"BotonKora", [](QWidget* p) { return new BotonKora(p); }},
        {"CheckKORA", [](QWidget* p) { return new CheckKORA(p); }},
        {"OptionKORA", [](QWidget* p) { return new OptionKORA(p); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDialog d;
        d.resize(200, 100);
        QWidget* control = c.crear(&d);
        control->setGeometry(10, 10, 80, 30);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        // A plain letter is kept by the control and leaves the dialog open.
        QTest::keyClick(control, Qt::Key_A);
        EXPECT_TRUE(d.isVisible()) << "a letter stays with the control";
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Escape reaches the dialog";
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}
