/*
 * Checks TimeKora on a shown two-field sheet: the current time filled in when a blank field is
 * left, typing in the twelve-hour format, refusal of a typed separator, and a round trip through a
 * saved property bag.
 */
#include "common/bolsapropiedades.h"
#include "time/timekora.h"

#include "ventanaprueba.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class HojaHoras : public VentanaPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrueba::SetUp());
        a = poner(new TimeKora(ventana));
        b = poner(new TimeKora(ventana));
        ASSERT_NO_FATAL_FAILURE(mostrar());
        enfocar(a);
    }

    TimeKora* a = nullptr;
    TimeKora* b = nullptr;
};

} // namespace

// The text holds only whole seconds, so the lower bound drops the milliseconds of the time read
// before the Tab. Without that, a fill made within the same second could compare below it.
TEST_F(HojaHoras, DejarEnBlancoPoneLaHoraActual) {
    const QTime antes = QTime::currentTime();
    QTest::keyClick(a, Qt::Key_Tab);
    const QTime despues = QTime::currentTime();
    ASSERT_EQ(QApplication::focusWidget(), b);
    const QTime puesta = QTime::fromString(a->Text(), QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(puesta.isValid()) << a->Text().toStdString();
    EXPECT_GE(puesta, QTime(antes.hour(), antes.minute(), antes.second()));
    EXPECT_LE(puesta, despues);
}

TEST_F(HojaHoras, FormatoDoceHorasTecleado) {
    a->setFormatoHora(TimeKora::HH_MM_SS_24H);
    QTest::keyClicks(a, "173000");
    QTest::keyClick(a, Qt::Key_A);
    EXPECT_EQ(a->modelo().edicion(), "17:30:00-a");
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(a->modelo().visualizacion(), "05:30:00 PM");
    a->setFormatoHora(TimeKora::HH_MM_SS);
    EXPECT_EQ(a->Text(), "17:30:00");
}

TEST_F(HojaHoras, SeparadorNoSeTeclea) {
    b->setRellenarSiVacio(false);
    // processEvents lets the focus change be handled before the keys arrive. The typed colon is
    // refused, so 1 and 2 land in the hour field. With RellenarSiVacio off, the partial time is
    // kept on leaving and still counts as valid.
    b->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(b, "1:2");
    EXPECT_EQ(b->modelo().edicion(), "12:__:__");
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(b->Text(), "12:__:__");
    EXPECT_TRUE(b->EsValido());
}

// The saved bag carries the format, the dot separator and the marker, so the loaded control shows
// 05.30 PM.
TEST_F(HojaHoras, GuardarYCargar) {
    b->setFormatoHora(TimeKora::HH_MM_24H);
    b->setSepHora(".");
    b->setText("05.30-P");
    TimeKora c;
    c.cargar(BolsaPropiedades::desdeBytes(b->guardar().aBytes()));
    EXPECT_EQ(c.FormatoHora(), TimeKora::HH_MM_24H);
    EXPECT_EQ(c.Text(), "05.30-P");
    EXPECT_EQ(c.modelo().visualizacion(), "05.30 PM");
}
