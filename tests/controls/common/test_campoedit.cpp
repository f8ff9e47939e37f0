// The shared behaviour of the edit fields, through the smallest field kind that can be built on
// CampoEditKora: a plain string typed in insert mode.
#include "common/campoeditkora.h"
#include "common/comunkora.h"
#include "common/dibujokora.h"
#include "errorqvr.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

ValoresConfiguracion integradosPrueba() {
    ValoresConfiguracion v;
    v.alineacion = 2;
    return v;
}

class CampoPrueba : public CampoEditKora {
public:
    explicit CampoPrueba(QWidget* padre = nullptr)
        : CampoEditKora(ConfiguracionKora::SeccionNumero, integradosPrueba(), true, padre) {
        reiniciar();
    }
    QString texto;
    SeleccionKora sel;
    bool consumeRapida = true;
    QList<int> editados;
    QString nombreControl() const override { return QStringLiteral("CampoPrueba"); }

protected:
    SeleccionKora& seleccion() override { return sel; }
    const SeleccionKora& seleccion() const override { return sel; }
    QString textoMostrado() const override { return texto; }
    bool editarCaracter(int c) override {
        editados << c;
        if (ReadOnly())
            return false;
        if (c == CodigoSuprimir) {
            if (sel.caret() >= texto.size())
                return false;
            texto.remove(sel.caret(), 1);
            return true;
        }
        if (c < 32)
            return false;
        texto.insert(sel.caret(), QChar(c));
        sel.colapsar(sel.caret() + 1);
        return true;
    }
    bool pegarTexto(const QString& t) override {
        texto.insert(sel.caret(), t);
        sel.colapsar(sel.caret() + static_cast<int>(t.size()));
        return true;
    }
    bool borrarSeleccion() override {
        texto.remove(sel.SelInicio, sel.longitud());
        sel.colapsar(sel.SelInicio);
        return true;
    }
    bool consumeTeclaRapida() const override { return consumeRapida; }
};

class Campo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir config;
};

} // namespace

TEST_F(Campo, ValoresIntegradosYSeccionDelTipo) {
    {
        CampoPrueba c;
        EXPECT_EQ(c.Alineacion(), 2) << "the kind's built-in default";
        EXPECT_EQ(c.EfectoBorde(), KoraComun::BordeHundido);
        EXPECT_EQ(c.CaretaAncho(), 1);
        EXPECT_EQ(c.BotonWidth(), 20);
        EXPECT_TRUE(c.FocusSelect());
        EXPECT_EQ(c.CursorTexto(), KoraComun::CurTexto);
    }
    QFile f(ConfiguracionKora::archivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[NUM KORA]\nSentido de edición=1\nAlineación=0\n[TEXT KORA]\nEstilo borde=0\n");
    f.close();
    CampoPrueba c;
    EXPECT_EQ(c.SentidoEdicion(), 1);
    EXPECT_EQ(c.Alineacion(), 0);
    EXPECT_EQ(c.EstiloBorde(), 1) << "another kind's section does not count";
}

TEST_F(Campo, GeometriaDelBotonLateral) {
    CampoPrueba c;
    c.resize(100, 24);
    c.setBotonSeparacion(4); // no button: the width stays
    EXPECT_EQ(c.width(), 100);
    c.setBotonBusqueda(true);
    EXPECT_EQ(c.width(), 124);
    c.setBotonWidth(30);
    EXPECT_EQ(c.width(), 134);
    c.setBotonSeparacion(0);
    EXPECT_EQ(c.width(), 130);
    c.setBotonBusqueda(false);
    EXPECT_EQ(c.width(), 100);
}

TEST_F(Campo, SetterQueRecortan) {
    CampoPrueba c;
    c.setCaretaAncho(500);
    EXPECT_EQ(c.CaretaAncho(), 100);
    c.setAlineacion(7);
    EXPECT_EQ(c.Alineacion(), 2);
    c.setEfectoBorde(-1);
    EXPECT_EQ(c.EfectoBorde(), 0);
    c.setEspecialValor("ñandú");
    EXPECT_EQ(c.EspecialValor(), "Ñ");
    c.setEspecialValor("");
    EXPECT_EQ(c.EspecialValor(), "");
}

TEST_F(Campo, TeclaRapidaNoConsumidaSigueAKeyDown) {
    CampoPrueba c;
    c.setBotonBusqueda(true);
    c.setBotonTRapida(KoraComun::AR_F3);
    c.consumeRapida = false;
    QList<short> teclas;
    QObject::connect(&c, &CampoEditKora::KeyDown, &c, [&teclas](short& k, short) { teclas << k; });
    QSignalSpy click(&c, &CampoEditKora::ButtonClick);
    QTest::keyClick(&c, Qt::Key_F3);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(teclas, QList<short>{114});
    c.consumeRapida = true;
    QTest::keyClick(&c, Qt::Key_F3);
    EXPECT_EQ(click.count(), 2);
    EXPECT_EQ(teclas.size(), 1) << "consumed before KeyDown";
    // With Alt held the quick key still presses the button.
    QTest::keyClick(&c, Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(click.count(), 3);
    // Without a side button the quick key is an ordinary key.
    c.setBotonBusqueda(false);
    QTest::keyClick(&c, Qt::Key_F3);
    EXPECT_EQ(click.count(), 3);
}

TEST_F(Campo, ModoDiseno) {
    CampoPrueba c;
    c.setBotonBusqueda(true);
    EXPECT_FALSE(c.botonVisible());
    c.setModoDiseno(true);
    EXPECT_TRUE(c.botonVisible()) << "the designer sees the button";
    EXPECT_THROW(c.SelStart(), ErrorQVR);
    EXPECT_THROW(c.setSelLength(1), ErrorQVR);
    EXPECT_THROW(c.FocoSiguiente(), ErrorQVR);
    c.setModoDiseno(false);
    EXPECT_EQ(c.FocoSiguiente(), 0);
}

TEST_F(Campo, TeclasComunesDelCampo) {
    CampoPrueba c;
    c.texto = "abcd";
    c.sel.colapsar(0);
    QTest::keyClick(&c, Qt::Key_End);
    EXPECT_EQ(c.sel.caret(), 4);
    QTest::keyClick(&c, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&c, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(c.sel.SelInicio, 2);
    EXPECT_EQ(c.sel.SelFin, 4);
    QTest::keyClick(&c, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(c.sel.SelInicio, 0);
    EXPECT_EQ(c.sel.SelFin, 4) << "Home extends from the anchor";
    QTest::keyClick(&c, Qt::Key_Home);
    QSignalSpy cambios(&c, &CampoEditKora::Change);
    QTest::keyClick(&c, Qt::Key_Delete);
    EXPECT_EQ(c.editados.last(), CampoEditKora::CodigoSuprimir);
    EXPECT_EQ(c.texto, "bcd");
    EXPECT_EQ(cambios.count(), 1);
    QTest::keyClick(&c, Qt::Key_PageDown);
    EXPECT_EQ(c.texto, "bcd");
    // KeyPress can cancel a character.
    QObject::connect(&c, &CampoEditKora::KeyPress, &c, [](short& k) {
        if (k == 'x')
            k = 0;
    });
    QTest::keyClick(&c, 'x');
    QTest::keyClick(&c, 'y');
    EXPECT_EQ(c.texto, "ybcd");
    // The arrows raise KeyUp.
    QList<short> arriba;
    QObject::connect(&c, &CampoEditKora::KeyUp, &c, [&arriba](short& k, short) { arriba << k; });
    QTest::keyRelease(&c, Qt::Key_Right);
    EXPECT_EQ(arriba, QList<short>{39});
}

TEST(DibujoKora, AltoYAnillosDelBorde) {
    const QFont f = QApplication::font();
    const int h = QFontMetrics(f).height();
    EXPECT_EQ(DibujoKora::altoNecesario(f, KoraComun::BordeHundido, KoraComun::BordeSimple), h + 4);
    EXPECT_EQ(DibujoKora::altoNecesario(f, KoraComun::BordeAlzado, KoraComun::SinBorde), h + 4);
    EXPECT_EQ(DibujoKora::altoNecesario(f, KoraComun::BordeNinguno, KoraComun::BordeSimple), h + 2);
    EXPECT_EQ(DibujoKora::altoNecesario(f, KoraComun::BordeNinguno, KoraComun::SinBorde), h);

    DibujoKora::ColoresSistema c;
    c.luz = Qt::yellow;
    c.brillo = Qt::white;
    c.sombra = Qt::gray;
    QImage im(20, 10, QImage::Format_RGB32);
    im.fill(Qt::blue);
    QPainter p(&im);
    const QRect dentro =
        DibujoKora::dibujarBorde(p, im.rect(), KoraComun::BordeHundido, KoraComun::SinBorde, c);
    p.end();
    EXPECT_EQ(dentro, QRect(2, 2, 16, 6));
    EXPECT_EQ(im.pixelColor(5, 0), QColor(Qt::gray));   // outer ring top: shadow
    EXPECT_EQ(im.pixelColor(5, 9), QColor(Qt::white));  // outer ring bottom: highlight
    EXPECT_EQ(im.pixelColor(5, 1), QColor(Qt::black));  // inner ring top: black
    EXPECT_EQ(im.pixelColor(5, 8), QColor(Qt::yellow)); // inner ring bottom: light
    EXPECT_EQ(im.pixelColor(5, 5), QColor(Qt::blue));
    QImage simple(20, 10, QImage::Format_RGB32);
    simple.fill(Qt::blue);
    QPainter q(&simple);
    EXPECT_EQ(DibujoKora::dibujarBorde(q, simple.rect(), KoraComun::BordeNinguno,
                                       KoraComun::BordeSimple, c),
              QRect(1, 1, 18, 8));
    EXPECT_EQ(
        DibujoKora::dibujarBorde(q, simple.rect(), KoraComun::BordeNinguno, KoraComun::SinBorde, c),
        simple.rect());
}

TEST(DibujoKora, LimiteMasCercano) {
    const QFontMetrics fm(QApplication::font());
    const QString s = "MMMM";
    const int m = fm.horizontalAdvance("M");
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, -5), 0);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, m / 2 - 1), 0);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, m / 2 + 2), 1);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, 2 * m + 1), 2);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, 100 * m), 4);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, QString(), 10), 0);
}
