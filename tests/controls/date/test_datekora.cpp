/*
 * Drives two DateKora fields on a shown window with real key events, as a user would. The
 * HojaFechas fixture builds the window, adds both fields, shows it and puts the focus in the first
 * field, so each test starts by typing into a. The tests cover leaving a field with Tab, Return or
 * the letter keys, what happens to blank or impossible dates, the ValidarFecha signal whose int
 * reference lets a handler keep the focus, how the field is shown without focus, and the round
 * trip through a BolsaPropiedades. The expected dates follow the day/month/year order and the "/"
 * separator that a new field starts with.
 */
#include "common/bolsapropiedades.h"
#include "date/datekora.h"

#include "ventanaprueba.h"
#include <QApplication>
#include <QDate>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A sheet with two date fields, as the shipment sheets place them.
class HojaFechas : public VentanaPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrueba::SetUp());
        a = poner(new DateKora(ventana));
        b = poner(new DateKora(ventana));
        // The fields must be shown before the focus is set, otherwise enfocar and the key clicks
        // have no window to act on.
        ASSERT_NO_FATAL_FAILURE(mostrar());
        enfocar(a);
    }
    // Today's date in the field's default text form, for the cases where a blank or rejected date
    // is replaced on leaving the field.
    static QString hoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    DateKora* a = nullptr;
    DateKora* b = nullptr;
};

} // namespace

TEST_F(HojaFechas, DejarUnaFechaEnBlancoPoneLaDeHoy) {
    EXPECT_TRUE(a->EsVacio());
    // Tab moves the focus to b, and while a loses it the empty mask is replaced by today's date.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(a->Text(), hoy());
    EXPECT_FALSE(a->EsVacio());
    EXPECT_TRUE(a->EsValido());

    b->setRellenarSiVacio(false);
    QTest::keyClick(b, Qt::Key_Tab);
    // With filling turned off, the field keeps the blank mask and is still empty.
    EXPECT_EQ(b->Text(), "__/__/____");
    EXPECT_TRUE(b->EsVacio());
}

TEST_F(HojaFechas, UnManejadorQueRetieneElFoco) {
    QList<short> estados;
    bool retener = true;
    // The handler gets the validation state and may set perderFoco to 0 to stop the field from
    // losing the focus; here it does so only for an invalid date, which has state -1.
    QObject::connect(a, &DateKora::ValidarFecha, a, [&](short estado, int& perderFoco) {
        estados << estado;
        if (retener && estado == -1)
            perderFoco = 0;
    });
    QSignalSpy enB(b, &DateKora::ValidarFecha);
    QTest::keyClicks(a, "31042004");
    // Typing only the eight digits already leaves the caret at 10, because the separators are
    // stepped over.
    EXPECT_EQ(a->property("SelStart").toInt(), 10);
    QTest::keyClick(a, Qt::Key_Tab);
    // Lets any queued focus change run before the focus is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(estados, QList<short>{-1}) << "31/04 is no date";
    EXPECT_EQ(QApplication::focusWidget(), a) << "the handler keeps the user in the field";
    EXPECT_TRUE(a->EnEdicion());
    // The field is still being edited, with no selection and the caret where it was.
    EXPECT_EQ(a->SelText(), QString());
    EXPECT_EQ(a->property("SelStart").toInt(), 10) << "content and caret stay";
    EXPECT_EQ(a->modelo().edicion(), "31/04/2004");
    EXPECT_EQ(enB.count(), 0) << "the other field was never entered";

    // Mend the month and leave.
    QTest::keyClick(a, Qt::Key_Home);
    // Home goes back to the start, and the four digits overwrite the day and month in place,
    // leaving the year.
    QTest::keyClicks(a, "3005");
    // Return leaves the field too, and this time the date is valid, so the handler sees state 1
    // and lets the focus go.
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(estados.last(), 1);
    EXPECT_EQ(a->Text(), "30/05/2004");
}

TEST_F(HojaFechas, FechaInvalidaSinRetenerSeSustituyePorHoy) {
    // 2003 is not a leap year, so 29 February is invalid.
    QTest::keyClicks(a, "29022003");
    QTest::keyClick(a, Qt::Key_Tab);
    // With no handler holding the focus, the invalid date is replaced by today's when filling is
    // on.
    EXPECT_EQ(a->Text(), hoy());
    enfocar(b);
    b->setRellenarSiVacio(false);
    QTest::keyClicks(b, "29022003");
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(b->Text(), "29/02/2003") << "without RellenarSiVacio the text stays";
    EXPECT_FALSE(b->EsValido());
}

TEST_F(HojaFechas, LetrasDyUMuevenElFoco) {
    a->setRellenarSiVacio(false);
    b->setRellenarSiVacio(false);
    // With filling off, D moves the focus forward like a cursor-down key and U moves it back;
    // neither letter gets typed.
    QTest::keyClick(a, Qt::Key_D);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_U);
    EXPECT_EQ(QApplication::focusWidget(), a);
    a->setHabilitarCursorAbajo(false);
    // Once HabilitarCursorAbajo is off, D neither moves the focus nor gets typed into the mask.
    QTest::keyClick(a, Qt::Key_D);
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(a->modelo().edicion(), "__/__/____") << "the letter is not typed";
}

TEST_F(HojaFechas, FormatoDeVisualizacionSinFoco) {
    b->setFormatoDia(DateKora::Dia_NombreDia);
    b->setFormatoMes(DateKora::Mes_NombreLargo);
    b->setText("05/03/2004");
    // The Text property keeps the plain edit form while the display text uses the day and month
    // formats.
    EXPECT_EQ(b->property("Text").toString(), "05/03/2004");
    EXPECT_EQ(b->modelo().visualizacion(), "Viernes, 05/Marzo/2004");
    // A year format of 7 is rejected, so the field keeps four-digit years.
    EXPECT_FALSE(b->setProperty("FormatoAnio", 7) && b->FormatoAnio() == 7);
    EXPECT_EQ(b->FormatoAnio(), DateKora::Anio_CuatroDigitos);
}

TEST_F(HojaFechas, GuardarYCargar) {
    b->setSepFecha("-");
    b->setFormatoAnio(DateKora::Anio_DosDigitos);
    b->setText("05-03-04");
    b->setRellenarSiVacio(false);
    // The whole field is serialised to bytes and loaded into a new field, so every setting must
    // survive that round trip.
    const QByteArray datos = b->guardar().aBytes();
    DateKora c;
    c.cargar(BolsaPropiedades::desdeBytes(datos));
    EXPECT_EQ(c.SepFecha(), "-");
    EXPECT_EQ(c.FormatoAnio(), DateKora::Anio_DosDigitos);
    EXPECT_FALSE(c.RellenarSiVacio());
    EXPECT_EQ(c.Text(), "05-03-04");
    // A stored text with the old "/" takes the field's separator; an invalid one is dropped.
    BolsaPropiedades bolsa = BolsaPropiedades::desdeBytes(datos);
    bolsa.poner(QStringLiteral("Text"), QStringLiteral("07/03/04"));
    c.cargar(bolsa);
    EXPECT_EQ(c.Text(), "07-03-04");
    bolsa.poner(QStringLiteral("Text"), QStringLiteral("31/04/04"));
    c.cargar(bolsa);
    // 31 April is invalid, so the stored text is dropped and the field shows a blank mask in its
    // own separator and two-digit year.
    EXPECT_EQ(c.Text(), "__-__-__");
}

// Inside ValidarFecha the field is still being edited: its methods answer about what was typed.
TEST_F(HojaFechas, ElManejadorVeLoEscrito) {
    struct Caso {
        const char* teclas;
        short estado;
        bool vacio;
        bool valido;
    } casos[] = {
        {"12052004", 1, false, true},
        {"31042004", -1, false, false},
        {"", 0, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        // Each case starts from an empty field with the focus back on a, since the Tab of the
        // previous case moved it away.
        a->setText(QString());
        enfocar(a);
        bool visto = false;
        auto conexion = QObject::connect(a, &DateKora::ValidarFecha, a, [&](short estado, int&) {
            visto = true;
            EXPECT_EQ(estado, c.estado);
            EXPECT_TRUE(a->EnEdicion());
            EXPECT_EQ(a->EsVacio(), c.vacio);
            EXPECT_EQ(a->EsValido(), c.valido);
        });
        QTest::keyClicks(a, c.teclas);
        QTest::keyClick(a, Qt::Key_Tab);
        // The lambda holds references to this pass's locals, so the connection must be broken
        // before they go out of scope; otherwise the next Tab would call a handler whose captured
        // variables no longer exist.
        QObject::disconnect(conexion);
        EXPECT_TRUE(visto);
        EXPECT_FALSE(a->EnEdicion()) << "the editing state ends after the event";
    }
}
