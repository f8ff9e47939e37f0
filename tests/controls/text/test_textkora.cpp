/*
 * Drives TextKora through Qt Test input and checks focus movement, key handling, signals, editing,
 * painted geometry, property pages and saving to a property bag. The Formulario fixture puts three
 * fields and a button with the access key G in a VentanaPrueba window, shows it and focuses a, so
 * keyboard tests can watch QApplication::focusWidget move among a, b and c. The TextKoraSolo tests
 * build bare controls instead. Each one points KORA_CONFIG_DIR at a fresh temporary directory
 * before creating any control and unsets it at the end, so defaults written by one test do not
 * reach another.
 */
#include "common/comunkora.h"
#include "common/configuracionkora.h"
#include "common/paginapropiedades.h"
#include "errorqvr.h"
#include "mensajes.h"
#include "text/textkora.h"

#include "ventanaprueba.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form with three text fields and a button with the access key G, like the program's sheets.
class Formulario : public VentanaPrueba {
protected:
    // The base SetUp runs inside ASSERT_NO_FATAL_FAILURE so that a failed window setup stops here
    // instead of going on to place controls. The fields are created in the order a, b, c, and the
    // tests expect Tab and Enter to move the focus in that order.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrueba::SetUp());
        a = poner(new TextKora(ventana));
        b = poner(new TextKora(ventana));
        c = poner(new TextKora(ventana));
        // The ampersand makes G the button's access key, which the special-key test reaches
        // through Alt+G.
        guardar = poner(new QPushButton("&Guardar", ventana));
        ASSERT_NO_FATAL_FAILURE(mostrar());
        enfocar(a);
    }
    // Sends one key click per character and takes the key code from toLatin1, so it suits the
    // plain ASCII strings the tests type.
    static void teclear(QWidget* w, const QString& s) {
        for (const QChar ch : s)
            QTest::keyClick(w, ch.toLatin1());
    }
    TextKora* a = nullptr;
    TextKora* b = nullptr;
    TextKora* c = nullptr;
    QPushButton* guardar = nullptr;
};

} // namespace

// With HabilitarTab off, a swallows a real Tab, yet Enter still advances through a Tab the control
// makes itself. MarcaTabPropio must be cleared once that Tab has passed, or a later real Tab would
// be let through as well.
TEST_F(Formulario, TabDesactivadoPeroEnterSigueAvanzando) {
    a->setHabilitarTab(false);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a) << "Tab does nothing";
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b) << "the synthesized Tab is let through once";
    EXPECT_FALSE(a->MarcaTabPropio());
    // The mark does not stay behind: Tab in `a` is refused again.
    enfocar(a);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// Up and Down move to the previous and next field. Turning off HabilitarCursorAbajo makes Down a
// key that is consumed without effect, and turning off HabilitarEnter stops Enter from advancing.
TEST_F(Formulario, FlechasArribaYAbajo) {
    enfocar(b);
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), b);
    b->setHabilitarCursorAbajo(false);
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), b) << "swallowed without moving";
    b->setHabilitarEnter(false);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
}

// After a Tab from a to b, b records a as its previous focus and a names b as its next, both as
// hWnd handles. The last check keeps the two equalities from passing on a pair of zero handles.
TEST_F(Formulario, FocoAnteriorYSiguiente) {
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(b->FocoAnterior(), a->hWnd());
    EXPECT_EQ(a->FocoSiguiente(), b->hWnd());
    EXPECT_NE(a->hWnd(), 0);
}

TEST_F(Formulario, KeyDownPuedeSustituirLaTecla) {
    // The container turns Enter into nothing: the focus stays.
    QObject::connect(a, &CampoEditKora::KeyDown, a, [](short& codigo, short) {
        // The code arrives by reference, so whatever the slot leaves in it is what the field goes
        // on to handle; replacing 13 with 0 leaves nothing to handle.
        if (codigo == 13)
            codigo = 0;
    });
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// Leaving an empty field emits Vacio once and writes VacioValorPorDefecto into it. Leaving b,
// which has text, emits nothing and leaves the text alone. The spies are made after setText so
// they count only what the Tab causes.
TEST_F(Formulario, VacioAlDejarUnCampoVacio) {
    a->setText("");
    a->setVacioValorPorDefecto("N/D");
    b->setText("algo");
    QSignalSpy vacioA(a, &TextKora::Vacio);
    QSignalSpy vacioB(b, &TextKora::Vacio);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(vacioA.count(), 1);
    EXPECT_EQ(a->Text(), "N/D");
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(vacioB.count(), 0);
    EXPECT_EQ(b->Text(), "algo");
}

// EspecialValor keeps only an upper-case first letter, so "guardar" is stored as "G". Pressing the
// special key emits DisparaTeclaRapida with that letter and must also click the button labelled
// &Guardar through Alt+G. The wait covers a click that arrives through the event loop after
// keyClick has returned.
TEST_F(Formulario, TeclaEspecialEnviaAltMasLaLetra) {
    a->setEspecialTecla(116); // F5
    a->setEspecialValor("guardar");
    EXPECT_EQ(a->EspecialValor(), "G");
    QSignalSpy dispara(a, &CampoEditKora::DisparaTeclaRapida);
    QSignalSpy pulsado(guardar, &QPushButton::clicked);
    QTest::keyClick(a, Qt::Key_F5);
    ASSERT_EQ(dispara.count(), 1);
    EXPECT_EQ(dispara.at(0).at(0).toString(), "G");
    EXPECT_TRUE(pulsado.count() == 1 || pulsado.wait(1000)) << "Alt+G reached the button";
}

// BotonTRapida sets the quick key that clicks the side button. The F2 event is sent straight to b
// while a still has the focus, and it must both raise ButtonClick and show the hidden button,
// which BotonVisiblePorTecla then reports.
TEST_F(Formulario, TeclaRapidaMuestraElBotonYOcultarBotonLoEsconde) {
    b->setBotonBusqueda(true);
    b->setBotonTRapida(113); // F2
    QSignalSpy click(b, &CampoEditKora::ButtonClick);
    EXPECT_FALSE(b->botonVisible()) << "invisible without focus";
    // The quick key reaches the field while another control has the focus.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &f2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_TRUE(b->BotonVisiblePorTecla());
    EXPECT_TRUE(b->botonVisible());
    // OcultarBoton is called by name, so it has to stay invokable through the meta-object. It
    // hides the button that the quick key had shown.
    QMetaObject::invokeMethod(b, "OcultarBoton");
    EXPECT_FALSE(b->botonVisible());
    enfocar(b);
    EXPECT_TRUE(b->botonVisible()) << "visible while the field has focus";
    // With the focus in b, the same key clicks again and does not type into the text.
    QTest::keyClick(b, Qt::Key_F2);
    EXPECT_EQ(click.count(), 2);
    EXPECT_EQ(b->Text(), "") << "the quick key is swallowed";
}

// MaxLength is 3 and the filter accepts digits, so typing "1x2" gives "12" because x is refused.
// Change fires only for accepted characters, three in all. With EOLTab on, the third accepted
// digit fills the field and sends the focus on to b.
TEST_F(Formulario, EscribirHastaElLimiteConEOLTab) {
    a->setText("");
    a->setMaxLength(3);
    a->setEOLTab(true);
    a->setFiltro(4); // digits
    QSignalSpy cambios(a, &CampoEditKora::Change);
    teclear(a, "1x2");
    EXPECT_EQ(a->Text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), a);
    teclear(a, "3");
    EXPECT_EQ(a->Text(), "123");
    EXPECT_EQ(cambios.count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), b) << "full: the focus moves on";
}

// Leaving and re-entering with FocusSelect off leaves nothing selected, and End puts the caret
// after the text. Ctrl+Delete then still clears the whole field, with a single Change.
TEST_F(Formulario, CtrlSuprimirVaciaSinSeleccion) {
    a->setText("Pepe");
    a->setFocusSelect(false);
    enfocar(b);
    enfocar(a);
    QTest::keyClick(a, Qt::Key_End);
    QSignalSpy cambios(a, &CampoEditKora::Change);
    QTest::keyClick(a, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(a->Text(), "");
    EXPECT_EQ(cambios.count(), 1);
}

// Insert switches to overwrite, so "XY" typed at the start of "abc" replaces a and b and gives
// "XYc". The mode is reset on each focus, so leaving and coming back restores insert mode.
TEST_F(Formulario, InsertarYSobrescribir) {
    a->setText("abc");
    a->setFocusSelect(false);
    enfocar(b);
    enfocar(a);
    EXPECT_TRUE(a->modoInsertar());
    QTest::keyClick(a, Qt::Key_Home);
    QTest::keyClick(a, Qt::Key_Insert);
    EXPECT_FALSE(a->modoInsertar());
    teclear(a, "XY");
    EXPECT_EQ(a->Text(), "XYc");
    enfocar(b);
    enfocar(a);
    EXPECT_TRUE(a->modoInsertar()) << "each focus starts from Insertar";
}

// FocusSelect is left as created, so entering a selects all of "hola", and Ctrl+C copies it.
// Pasting " mundo\t!" at the end drops the tab character, gives "hola mundo!" and raises one
// Change for the whole paste. Once the field is read-only, neither paste nor Backspace alters the
// text.
TEST_F(Formulario, FocusSelectYPortapapeles) {
    a->setText("hola");
    enfocar(b);
    enfocar(a);
    EXPECT_EQ(a->SelText(), "hola");
    QTest::keyClick(a, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hola");
    QTest::keyClick(a, Qt::Key_End);
    QGuiApplication::clipboard()->setText(" mundo\t!");
    QSignalSpy cambios(a, &CampoEditKora::Change);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a->Text(), "hola mundo!");
    EXPECT_EQ(cambios.count(), 1);
    a->setReadOnly(true);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(a, Qt::Key_Backspace);
    EXPECT_EQ(a->Text(), "hola mundo!");
}

// The text mixes narrow i with wide M, so the caret position must come from glyph widths rather
// than an even split. Resizing, processing events and repainting bring the layout up to date
// before the clicks are hit-tested. A click far right of the text lands after the last character
// (8), and a click just inside the left edge of the text area lands at 0. A double click selects
// the single word, all 8 characters.
TEST_F(Formulario, ClicPoneElCaretEnElLimiteMasCercano) {
    a->setText("iiiiMMMM");
    a->setFocusSelect(false);
    a->resize(300, a->height());
    QCoreApplication::processEvents();
    a->repaint();
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(290, a->height() / 2));
    EXPECT_EQ(a->SelStart(), 8);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(a->ZonaTexto().left() + 1, a->height() / 2));
    EXPECT_EQ(a->SelStart(), 0);
    QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(20, a->height() / 2));
    EXPECT_EQ(a->SelLength(), 8);
}

// PasswordChar keeps only the first character it is given, so "*x" becomes "*". The field then
// paints exactly like one holding "***", while Text and the Text property still return the real
// "abc". An empty string turns masking off.
TEST(TextKoraSolo, PasswordCharMuestraAsteriscos) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora clave, asteriscos;
    clave.setText("abc");
    clave.setPasswordChar("*x");
    EXPECT_EQ(clave.PasswordChar(), "*");
    asteriscos.setText("***");
    for (TextKora* t : {&clave, &asteriscos})
        t->setGeometry(0, 0, 120, 24);
    EXPECT_EQ(clave.grab().toImage(), asteriscos.grab().toImage());
    EXPECT_EQ(clave.Text(), "abc");
    EXPECT_EQ(clave.property("Text").toString(), "abc");
    clave.setPasswordChar("");
    EXPECT_EQ(clave.PasswordChar(), "");
    qunsetenv("KORA_CONFIG_DIR");
}

// The control starts 8 pixels high, too small for a 28-point font. By its first paint it must grow
// to exactly the font's line height plus 4; for example, a 40-pixel line would give 44. The wait
// gives that first paint up to two seconds.
TEST(TextKoraSolo, AltoAutomaticoAlPrimerPintado) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    QFont f = t.font();
    f.setPointSize(28);
    t.setFont(f);
    t.setGeometry(10, 10, 150, 8);
    t.show();
    const int necesario = QFontMetrics(f).height() + 4; // with the default sunken border
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.height() >= necesario; }, 2000));
    EXPECT_EQ(t.height(), necesario);
    qunsetenv("KORA_CONFIG_DIR");
}

// With h as the advance of H in the control's font, a MaxLength of 10 sizes the field to 10*h + 6,
// and the search button adds 20 at its defaults. With BotonWidth set to 25, the button adds 25
// instead. Once MaxLengthAutoAjuste is off, raising MaxLength to 8 keeps the width of the
// 4-character field.
TEST(TextKoraSolo, AnchoSegunMaxLengthYBoton) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    const int h = QFontMetrics(t.font()).horizontalAdvance('H');
    t.setMaxLength(10);
    EXPECT_EQ(t.width(), 10 * h + 6);
    t.setBotonBusqueda(true); // widens by BotonWidth + BotonSeparacion
    EXPECT_EQ(t.width(), 10 * h + 6 + 20);
    t.setBotonWidth(25);
    EXPECT_EQ(t.width(), 10 * h + 6 + 25);
    t.setMaxLength(4);
    EXPECT_EQ(t.width(), 4 * h + 6 + 25);
    t.setMaxLengthAutoAjuste(false);
    t.setMaxLength(8);
    EXPECT_EQ(t.width(), 4 * h + 6 + 25);
    qunsetenv("KORA_CONFIG_DIR");
}

// In design mode, reading these four properties through QObject::property throws ErrorQVR with
// NoSoportadoEnDiseno, and a property that returns instead is reported as a failure. setSelStart
// throws as well. Back in run mode, the same setter works.
TEST(TextKoraSolo, SoloEnTiempoDeEjecucion) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    t.setModoDiseno(true);
    for (const char* nombre : {"SelStart", "SelLength", "FocoAnterior", "FocoSiguiente"}) {
        try {
            t.property(nombre);
            ADD_FAILURE() << nombre << " read at design time";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, NumError::NoSoportadoEnDiseno);
        }
    }
    EXPECT_THROW(t.setSelStart(1), ErrorQVR);
    t.setModoDiseno(false);
    EXPECT_NO_THROW(t.setSelStart(1));
    qunsetenv("KORA_CONFIG_DIR");
}

// Goes through QObject's property system, as a container would. setProperty reports success even
// when the value is adjusted: 40000 becomes 32766, a caret width of 0 becomes 1, and an empty
// PromptChar becomes _. The class info must name Text as the default property, and both signals
// must be found by their normalized signatures.
TEST(TextKoraSolo, MiembrosPorNombre) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    QObject* o = &t;
    EXPECT_TRUE(o->setProperty("MaxLength", 40000));
    EXPECT_EQ(o->property("MaxLength").toInt(), 32766);
    EXPECT_TRUE(o->setProperty("CaretaAncho", 0));
    EXPECT_EQ(o->property("CaretaAncho").toInt(), 1);
    EXPECT_TRUE(o->setProperty("Text", "Canario"));
    EXPECT_EQ(t.Text(), "Canario");
    EXPECT_TRUE(o->setProperty("PromptChar", ""));
    EXPECT_EQ(o->property("PromptChar").toString(), "_");
    const QMetaObject* mo = o->metaObject();
    EXPECT_STREQ(mo->classInfo(mo->indexOfClassInfo("DefaultProperty")).value(), "Text");
    EXPECT_GE(mo->indexOfSignal("Vacio()"), 0);
    EXPECT_GE(mo->indexOfSignal("DisparaTeclaRapida(QString)"), 0);
    // MensajesGrabadora records the messages shown while it exists, so the test can count the
    // single message that AboutBox must produce.
    MensajesGrabadora grabadora;
    EXPECT_TRUE(QMetaObject::invokeMethod(o, "AboutBox"));
    ASSERT_EQ(grabadora.mostrados.size(), 1);
    EXPECT_TRUE(grabadora.mostrados[0].texto.contains("KORA_OCX"));
    qunsetenv("KORA_CONFIG_DIR");
}

// Settings made on the Personalizar page and saved with the default-configuration button must
// reach a control created afterwards. The control the page was editing keeps its own values, so
// t's alignment stays 0. The page sits in its own scope so that it is destroyed before nuevo is
// built.
TEST(TextKoraSolo, ConfiguracionPorDefectoLlegaAUnControlNuevo) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    {
        PaginaPersonalizar pagina(&t);
        pagina.findChild<QComboBox*>("comboAlineacion")->setCurrentIndex(2);
        EXPECT_EQ(pagina.findChild<QComboBox*>("comboEdicion"), nullptr)
            << "no direction on the text field's page";
        pagina.findChild<QComboBox*>("comboEfectoBorde")->setCurrentIndex(2);
        pagina.findChild<QComboBox*>("comboEstiloBorde")->setCurrentIndex(0);
        pagina.findChild<QCheckBox*>("checkCareta")->setChecked(true);
        pagina.findChild<QSpinBox*>("editCaretaAncho")->setValue(6);
        pagina.findChild<QCheckBox*>("checkTab")->setChecked(false);
        pagina.findChild<QCheckBox*>("checkAbajo")->setChecked(false);
        pagina.editColor(0)->setText("255");      // Fondo
        pagina.editColor(1)->setText("65280");    // FondoTexto
        pagina.editColor(2)->setText("12632256"); // F.Texto Dis.
        pagina.editColor(3)->setText("16711680"); // Texto
        pagina.editColor(4)->setText("8421504");  // Texto Dis.
        pagina.findChild<QPushButton*>("botonConfiguracionPorDefecto")->click();
    }
    TextKora nuevo;
    EXPECT_EQ(nuevo.Alineacion(), 2);
    EXPECT_EQ(nuevo.EfectoBorde(), 2);
    EXPECT_EQ(nuevo.EstiloBorde(), 0);
    EXPECT_EQ(nuevo.Careta(), 1);
    EXPECT_EQ(nuevo.CaretaAncho(), 6);
    EXPECT_FALSE(nuevo.HabilitarTab());
    EXPECT_FALSE(nuevo.HabilitarCursorAbajo());
    // HabilitarEnter was not changed on the page, so the new control still has it on.
    EXPECT_TRUE(nuevo.HabilitarEnter());
    EXPECT_EQ(nuevo.BackColorTexto(), 65280u);
    EXPECT_EQ(nuevo.BackColorTextoDisabled(), 12632256u);
    EXPECT_EQ(nuevo.ForeColorDisabled(), 8421504u);
    // The stock colours stay at the platform's defaults.
    EXPECT_EQ(nuevo.BackColor(), 0x8000000Fu);
    EXPECT_EQ(nuevo.ForeColor(), 0x80000012u);
    // The old control keeps what it had.
    EXPECT_EQ(t.Alineacion(), 0);
    // The background and text colours from edits 0 and 3 are still written to the Texto section of
    // the file; they are just not applied to the stock colours.
    const ValoresConfiguracion v = ConfiguracionKora::leer(ConfiguracionKora::SeccionTexto, {});
    EXPECT_EQ(v.colorFondo, 255u);
    EXPECT_EQ(v.colorTexto, 16711680u);
    qunsetenv("KORA_CONFIG_DIR");
}

// Saves a control into a BolsaPropiedades, turns the bag into bytes and back, and loads it into a
// fresh control. BotonWidth, still at its default, is left out of the bag, while SentidoEdicion,
// changed to 1, is written.
TEST(TextKoraSolo, GuardarYCargarLasPropiedades) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    t.setText("Jilguero");
    t.setMaxLength(20);
    t.setFiltro(4 + 128);
    t.setPasswordChar("#");
    t.setPromptChar(".");
    t.setAlineacion(1);
    t.setEspecialValor("x");
    t.setBotonBusqueda(true);
    t.setSentidoEdicion(1);
    const BolsaPropiedades bolsa = t.guardar();
    // Keyed properties are always written, even at their defaults.
    EXPECT_TRUE(bolsa.contiene("HabilitarTab"));
    EXPECT_TRUE(bolsa.contiene("BackColorTexto"));
    EXPECT_FALSE(bolsa.contiene("BotonWidth"));
    EXPECT_TRUE(bolsa.contiene("SentidoEdicion"));

    // A changed file does not change a stored control, but fills what the bag lacks.
    ValoresConfiguracion v;
    // These file values differ from what t stored. Alignment 1 and Enter on must win for copia,
    // while vacio, loaded from an empty bag, must take alignment 2 and Enter off from the file.
    v.alineacion = 2;
    v.habilitarEnter = false;
    ConfiguracionKora::escribir(ConfiguracionKora::SeccionTexto, v, false);
    TextKora copia;
    copia.cargar(BolsaPropiedades::desdeBytes(bolsa.aBytes()));
    EXPECT_EQ(copia.Text(), "Jilguero");
    EXPECT_EQ(copia.MaxLength(), 20);
    // Filtro is stored as the sum of its flags: 4 + 128 = 132.
    EXPECT_EQ(copia.Filtro(), 132);
    EXPECT_EQ(copia.PasswordChar(), "#");
    EXPECT_EQ(copia.PromptChar(), ".");
    EXPECT_EQ(copia.Alineacion(), 1);
    EXPECT_TRUE(copia.HabilitarEnter());
    // EspecialValor is kept in upper case, so the stored "x" comes back as "X".
    EXPECT_EQ(copia.EspecialValor(), "X");
    EXPECT_TRUE(copia.BotonBusqueda());
    EXPECT_EQ(copia.SentidoEdicion(), 1);

    TextKora vacio;
    vacio.cargar(BolsaPropiedades(BolsaPropiedades::Modo::Cargar));
    EXPECT_EQ(vacio.Alineacion(), 2);
    EXPECT_FALSE(vacio.HabilitarEnter());
    // PromptChar was not written to the file, so loading an empty bag leaves it at _.
    EXPECT_EQ(vacio.PromptChar(), "_");
    qunsetenv("KORA_CONFIG_DIR");
}

// crearPaginas returns five pages with no parent, in this title order, so the test must delete
// them itself. On the Filtro page, unchecking the only set flag and applying leaves Filtro at 1,
// the value for no filter. Checking 64 and 8 then gives 64 + 8 = 72, and the table edit sets
// FiltroCadena.
TEST(TextKoraSolo, PaginasYFiltro) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    TextKora t;
    t.setFiltro(4);
    const QList<PaginaPropiedadesKora*> paginas = t.crearPaginas(nullptr);
    QStringList titulos;
    for (PaginaPropiedadesKora* p : paginas)
        titulos << p->titulo();
    EXPECT_EQ(titulos, (QStringList{"Personalizar", "Filtro", "Fuente", "Color", "Imagen"}));
    PaginaPropiedadesKora* filtro = paginas[1];
    filtro->findChild<QCheckBox*>("checkFiltro4")->setChecked(false);
    filtro->aplicar();
    EXPECT_EQ(t.Filtro(), 1) << "nothing checked is no filter";
    filtro->findChild<QCheckBox*>("checkFiltro64")->setChecked(true);
    filtro->findChild<QCheckBox*>("checkFiltro8")->setChecked(true);
    filtro->findChild<QLineEdit*>("editTablaCaracteres")->setText("ABC");
    filtro->aplicar();
    EXPECT_EQ(t.Filtro(), 72);
    EXPECT_EQ(t.FiltroCadena(), "ABC");
    qDeleteAll(paginas);
    qunsetenv("KORA_CONFIG_DIR");
}

// enfocar makes the side button visible, and repaint lays it out, before ZonaBoton is read for the
// click point.
TEST_F(Formulario, BotonLateralConElRaton) {
    b->setBotonBusqueda(true);
    enfocar(b);
    b->repaint();
    const QPoint centro = b->ZonaBoton().center();
    ASSERT_TRUE(b->ZonaBoton().isValid());
    QSignalSpy click(b, &CampoEditKora::ButtonClick);
    QSignalSpy doble(b, &CampoEditKora::ButtonDblClick);
    QTest::mouseClick(b, Qt::LeftButton, {}, centro);
    EXPECT_EQ(click.count(), 1);
    // Released outside: nothing.
    QTest::mousePress(b, Qt::LeftButton, {}, centro);
    QTest::mouseMove(b, QPoint(2, 2));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(click.count(), 1);
    // A double click raises ButtonDblClick and its release no ButtonClick.
    // (press, release, double click, release, as the window system sends them)
    QTest::mouseClick(b, Qt::LeftButton, {}, centro);
    QTest::mouseDClick(b, Qt::LeftButton, {}, centro);
    QTest::mouseRelease(b, Qt::LeftButton, {}, centro);
    EXPECT_EQ(doble.count(), 1);
    EXPECT_EQ(click.count(), 2) << "only the first click of the pair";
    // Mouse clicks on the button are expected to leave BotonVisiblePorTecla set as well.
    EXPECT_TRUE(b->BotonVisiblePorTecla());
}

// Dragging from the first character to the right edge of the text area selects all eight
// characters. Moving past the widget's right edge collapses the selection back to the starting
// point, and moving back in before the release restores the full selection.
TEST_F(Formulario, SeleccionArrastrando) {
    a->setText("abcdefgh");
    a->setFocusSelect(false);
    a->repaint();
    const int y = a->height() / 2;
    const int x0 = a->ZonaTexto().left() + 1;
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(x0, y));
    QTest::mouseMove(a, QPoint(a->ZonaTexto().right() - 1, y));
    EXPECT_EQ(a->SelText(), "abcdefgh");
    QTest::mouseMove(a, QPoint(a->width() + 30, y)); // outside: back to the start
    EXPECT_EQ(a->SelText(), "");
    QTest::mouseMove(a, QPoint(a->ZonaTexto().right() - 1, y));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(a->ZonaTexto().right() - 1, y));
    EXPECT_EQ(a->SelLength(), 8);
}

TEST_F(Formulario, TextoLargoMuestraElTramoDelCaret) {
    // "palabra " repeated 40 times is 320 characters, far wider than the field. End must therefore
    // scroll the visible stretch to the end: a click at the right edge gives SelStart 320, and the
    // caret may reach at most 2 pixels past the text area. Home scrolls back, so a click at the
    // left edge gives 0.
    const QString largo = QString("palabra ").repeated(40);
    a->setText(largo);
    a->setFocusSelect(false);
    enfocar(b);
    enfocar(a);
    QTest::keyClick(a, Qt::Key_End);
    a->repaint();
    // The end of the text is in view: a click at the right edge lands at the end.
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(a->ZonaTexto().right() - 1, a->height() / 2));
    EXPECT_EQ(a->SelStart(), largo.size());
    EXPECT_LE(a->rectanguloCaret().right(), a->ZonaTexto().right() + 2);
    QTest::keyClick(a, Qt::Key_Home);
    a->repaint();
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(a->ZonaTexto().left() + 1, a->height() / 2));
    EXPECT_EQ(a->SelStart(), 0);
}

// The events are sent directly with their own text, so the inserted character comes from that text
// and not from the key code. The euro sign arrives with Key_unknown and is still accepted. KeyDown
// is emitted for these keys too, and the test pins the code for the first key, ñ, at 192.
TEST_F(Formulario, TeclasDeLetrasAcentuadasYSignos) {
    a->setText("");
    const struct {
        int tecla;
        QString texto;
    } teclas[] = {{Qt::Key_Ntilde, "ñ"},  {Qt::Key_Exclam, "!"},   {Qt::Key_Eacute, "é"},
                  {Qt::Key_unknown, "€"}, {Qt::Key_Ccedilla, "ç"}, {Qt::Key_Comma, ","}};
    QList<short> codigos;
    QObject::connect(a, &CampoEditKora::KeyDown, a,
                     [&codigos](short& codigo, short) { codigos << codigo; });
    for (const auto& t : teclas) {
        QKeyEvent e(QEvent::KeyPress, t.tecla, Qt::NoModifier, t.texto);
        QCoreApplication::sendEvent(a, &e);
    }
    // Every printable character of the Windows page is taken, ç too (Catalan and Galician names).
    EXPECT_EQ(a->Text(), "ñ!é€ç,");
    EXPECT_EQ(codigos.first(), 192);
}

// Escape raises KeyPress once and is then left to the dialog, whose standard Escape handling
// rejects and hides it. Key clicks need an active window, hence the wait before the field is
// focused.
TEST(TextKoraSolo, EscapeLlegaAlFormulario) {
    QTemporaryDir config;
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    QDialog d;
    auto* t = new TextKora(&d);
    QSignalSpy pulsada(t, &CampoEditKora::KeyPress);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_EQ(pulsada.count(), 1);
    EXPECT_FALSE(d.isVisible()) << "the dialog was cancelled";
    EXPECT_EQ(d.result(), QDialog::Rejected);
    qunsetenv("KORA_CONFIG_DIR");
}

// The default caret is 2 pixels wide and as tall as the font's line height. With the custom caret
// type, the width follows CaretaAncho, and at position 0 the caret starts one pixel inside the
// text area.
TEST_F(Formulario, CaretYCursores) {
    a->setText("ab");
    a->setFocusSelect(false);
    enfocar(b);
    enfocar(a);
    a->repaint();
    const int alto = QFontMetrics(a->font()).height();
    EXPECT_EQ(a->rectanguloCaret().width(), 2) << "normal caret";
    EXPECT_EQ(a->rectanguloCaret().height(), alto);
    a->setCareta(KoraComun::CPersonalizada);
    a->setCaretaAncho(5);
    a->repaint();
    EXPECT_EQ(a->rectanguloCaret().width(), 5);
    EXPECT_EQ(a->rectanguloCaret().left(), a->ZonaTexto().left() + 1) << "caret at 0";
    // A wide caret at the right edge is cut 2 pixels beyond the text area.
    a->setCaretaAncho(100);
    // Three hundred m characters overflow the field, so End puts the caret at the right edge,
    // where the 100-pixel caret gets cut.
    a->setText(QString("m").repeated(300));
    QTest::keyClick(a, Qt::Key_End);
    a->repaint();
    EXPECT_EQ(a->rectanguloCaret().right(), a->ZonaTexto().right() + 2);
    // The pointer over the text area follows CursorTexto, the hand included.
    a->setCursorTexto(KoraComun::CurMano);
    QTest::mouseMove(a, a->ZonaTexto().center());
    EXPECT_EQ(a->cursor().shape(), Qt::PointingHandCursor);
    a->setCursorTexto(KoraComun::CurFlechaNS);
    QTest::mouseMove(a, a->ZonaTexto().center() + QPoint(1, 0));
    EXPECT_EQ(a->cursor().shape(), Qt::SizeVerCursor);
}
