/*
 * Drives NumKora as a widget inside a shown test window. Two fields let focus move in and out, so
 * the tests see the grouped text shown without focus, the digit string selected on entry, key
 * handling, pasting, EOLTab, and a save and load through bytes. A page test checks that the
 * customising page writes the number section of the INI file that new number fields then read. A
 * registry test creates the number, date and time fields by ProgID and checks that every dispatch
 * name answers as a property or a method.
 */
#include "common/bolsapropiedades.h"
#include "common/paginapropiedades.h"
#include "date/datekora.h"
#include "module/registrocontroles.h"
#include "num/numkora.h"
#include "time/timekora.h"

#include "ventanaprueba.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMetaClassInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two number fields, so focus can leave a and come back; a field's text changes as it gains and
// loses focus.
class HojaNumeros : public VentanaPrueba {
protected:
    void SetUp() override {
        // Each step asserts there was no fatal failure, so a failed base setup stops before any
        // field is placed.
        ASSERT_NO_FATAL_FAILURE(VentanaPrueba::SetUp());
        a = poner(new NumKora(ventana));
        b = poner(new NumKora(ventana));
        ASSERT_NO_FATAL_FAILURE(mostrar());
    }

    NumKora* a = nullptr;
    NumKora* b = nullptr;
};

} // namespace

TEST_F(HojaNumeros, ValorConYSinFoco) {
    a->setNumDecimales(2);
    a->setValue(1234.5);
    EXPECT_EQ(a->Text(), "1.234,50");
    // Focusing b first makes a's focus a real entry from another field.
    enfocar(b);
    enfocar(a);
    EXPECT_EQ(a->SelText(), "1234,50") << "editing shows the digit string, all selected";
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(a->Text(), "1.234,50");
    EXPECT_DOUBLE_EQ(a->Value(), 1234.5);
}

TEST_F(HojaNumeros, CampoCeroSeVaciaAlEntrar) {
    a->setNumDecimales(2);
    a->setVerCero(false);
    EXPECT_EQ(a->Text(), "");
    a->setVerCero(true);
    EXPECT_EQ(a->Text(), "0,00");
    enfocar(a);
    EXPECT_EQ(a->modelo().digitos(), "");
    // The zero field is empty on entry, so the typed -7 is the whole value, and leaving pads it to
    // -7,00.
    QTest::keyClicks(a, "-7");
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(a->Text(), "-7,00");
    EXPECT_DOUBLE_EQ(a->Value(), -7.0);
}

TEST_F(HojaNumeros, TeclaDecimalDelTecladoNumerico) {
    a->setNumDecimales(2);
    enfocar(a);
    QTest::keyClick(a, Qt::Key_1);
    // Only the keypad's point acts as the decimal key.
    QTest::keyClick(a, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(a, Qt::Key_5);
    EXPECT_EQ(a->modelo().digitos(), "1,5");
    QTest::keyClick(a, Qt::Key_Period);
    EXPECT_EQ(a->modelo().digitos(), "1,5") << "the main keyboard's point is the thousands one";
}

TEST_F(HojaNumeros, EOLTabAlLlenarse) {
    a->setNumEnteros(2);
    a->setEOLTab(true);
    enfocar(a);
    // With EOLTab set, filling both integer digits moves focus on to b.
    QTest::keyClicks(a, "12");
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(HojaNumeros, PegarYCopiarPorTeclado) {
    a->setNumDecimales(2);
    enfocar(a);
    QGuiApplication::clipboard()->setText("123456,789");
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a->modelo().digitos(), "23456,78");
    a->setCopyPaste(false);
    QGuiApplication::clipboard()->setText("1");
    // Home moves the caret to 0 before the paste is tried.
    QTest::keyClick(a, Qt::Key_Home);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a->modelo().digitos(), "23456,78") << "without CopyPaste";
}

TEST_F(HojaNumeros, GuardarYCargar) {
    a->setNumEnteros(9);
    a->setNumDecimales(2);
    // The thousands separator first: the two may never be the same character.
    a->setSepMiles(" ");
    a->setSepDecimal(".");
    a->setValue(1234567.25);
    EXPECT_EQ(a->Text(), "1 234 567.25");
    const BolsaPropiedades guardada = a->guardar();
    EXPECT_DOUBLE_EQ(guardada.valor("Value").toDouble(), 1234567.25);
    NumKora c;
    c.cargar(BolsaPropiedades::desdeBytes(guardada.aBytes()));
    // The loaded field shows both separators as set, so they were saved as well.
    EXPECT_EQ(c.Text(), "1 234 567.25");
    EXPECT_EQ(c.Alineacion(), 2) << "numbers stand at the right by default";
}

TEST_F(HojaNumeros, ConfiguracionPorDefectoDeLaSeccionNumerica) {
    // The page of a number field writes "NUM KORA", and a new number field takes it; the date
    // and time fields keep their own sections.
    std::unique_ptr<PaginaPersonalizar> pagina(new PaginaPersonalizar(a));
    // Indices 0 and 1 are the choices that the new field must read back as Alineacion 0 and
    // SentidoEdicion 1.
    pagina->findChild<QComboBox*>("comboAlineacion")->setCurrentIndex(0);
    pagina->findChild<QComboBox*>("comboEdicion")->setCurrentIndex(1);
    pagina->configuracionPorDefecto();
    QFile ini(config.filePath("KORAocxConfig.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[NUM KORA]"));
    NumKora nuevo;
    EXPECT_EQ(nuevo.Alineacion(), 0);
    EXPECT_EQ(nuevo.SentidoEdicion(), 1);
    DateKora fecha;
    EXPECT_EQ(fecha.Alineacion(), 1) << "the date field's built-in centre";
    TimeKora hora;
    EXPECT_EQ(hora.Alineacion(), 1);
}

// A host that knows only the ProgIDs creates the three fields and drives them by name.
TEST(RegistroCampos, SeCreanPorProgIdYSeManejanPorNombre) {
    QTemporaryDir config;
    // Pointing KORA_CONFIG_DIR at a temporary directory gives these fields a fresh configuration
    // directory; the variable is unset at the end.
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    struct Caso {
        const char* progId;
        const char* pagina;
    };
    for (const Caso& c : {Caso{"NUMKORA.NumKoraCtrl.1", "KORA_OCX.CNumKORAPpgP"},
                          Caso{"DATEKORA.DateKoraCtrl.1", "KORA_OCX.CDateKORAPpgP"},
                          Caso{"TIMEKORA.TimeKoraCtrl.1", "KORA_OCX.CTimeKORAPpgP"}}) {
        const RegistroControles::Entrada* e = RegistroControles::buscar(c.progId);
        ASSERT_NE(e, nullptr) << c.progId;
        EXPECT_NE(RegistroControles::buscar(c.pagina), nullptr) << c.pagina;
        // newInstance needs an invokable constructor that takes a QWidget pointer and returns null
        // otherwise, which the next assertion catches.
        std::unique_ptr<QObject> o(e->meta->newInstance(Q_ARG(QWidget*, nullptr)));
        ASSERT_NE(o, nullptr) << c.progId;
        const QMetaObject* m = o->metaObject();
        // Every member the dispatch table names answers to its name.
        const QString ids =
            QString::fromLatin1(m->classInfo(m->indexOfClassInfo("DispIds")).value());
        // DispIds is a ';'-separated list of name=value pairs; only the name before '=' is
        // checked, against properties and parameterless methods.
        for (const QString& par : ids.split(u';')) {
            const QByteArray nombre = par.section(u'=', 0, 0).toLatin1();
            const bool existe =
                m->indexOfProperty(nombre) >= 0 || m->indexOfMethod(nombre + "()") >= 0;
            EXPECT_TRUE(existe) << c.progId << " " << nombre.constData();
        }
    }
    std::unique_ptr<QObject> num(RegistroControles::buscar("NUMKORA.NumKoraCtrl.1")
                                     ->meta->newInstance(Q_ARG(QWidget*, nullptr)));
    num->setProperty("NumDecimales", 2);
    num->setProperty("Value", 1234.5);
    EXPECT_EQ(num->property("Text").toString(), "1.234,50");
    std::unique_ptr<QObject> hora(RegistroControles::buscar("TIMEKORA.TimeKoraCtrl.1")
                                      ->meta->newInstance(Q_ARG(QWidget*, nullptr)));
    hora->setProperty("Text", "23:59:59");
    bool valida = false;
    // EsValido is called by name, as a host would call it, and its result comes back through
    // valida.
    QMetaObject::invokeMethod(hora.get(), "EsValido", Q_RETURN_ARG(bool, valida));
    EXPECT_TRUE(valida);
    qunsetenv("KORA_CONFIG_DIR");
}
