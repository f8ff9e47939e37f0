// The shared behaviour of the edit fields, through the smallest field kind that can be built on
// CampoEditKora: a plain string typed in insert mode.
#include "common/campoeditkora.h"
#include "common/comunkora.h"
#include "common/dibujokora.h"
#include "date/datekora.h"
#include "errorqvr.h"
#include "num/numkora.h"
#include "time/timekora.h"

#include "ventanaprueba.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPainter>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Only alineacion differs from a default ValoresConfiguracion, so a test can tell the kind's
// built-in value from one read from the file.
ValoresConfiguracion integradosPrueba() {
    ValoresConfiguracion v;
    v.alineacion = 2;
    return v;
}

// A minimal edit field holding a plain string and a selection, with every edit done in insert
// mode. It reads the number section, so entries written under [NUM KORA] apply to it.
class CampoPrueba : public CampoEditKora {
public:
    explicit CampoPrueba(QWidget* padre = nullptr)
        : CampoEditKora(ConfiguracionKora::SeccionNumero, integradosPrueba(), true, padre) {
        reiniciar();
    }
    QString texto;
    SeleccionKora sel;
    bool consumeRapida = true;
    // Records every code passed to editarCaracter, refused ones included, so tests can see which
    // code a key produced.
    QList<int> editados;
    QString nombreControl() const override { return QStringLiteral("CampoPrueba"); }

protected:
    SeleccionKora& seleccion() override { return sel; }
    const SeleccionKora& seleccion() const override { return sel; }
    QString textoMostrado() const override { return texto; }
    // The code is recorded before the ReadOnly check. CodigoSuprimir deletes the character right
    // of the caret and is refused at the end of the text. Other codes below 32 are refused, and a
    // printable code is inserted with the caret moving one place right.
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
    // Pasted text goes in at the caret and the caret ends just after it.
    bool pegarTexto(const QString& t) override {
        texto.insert(sel.caret(), t);
        sel.colapsar(sel.caret() + static_cast<int>(t.size()));
        return true;
    }
    // Removes the selected span and collapses the selection at its start.
    bool borrarSeleccion() override {
        texto.remove(sel.SelInicio, sel.longitud());
        sel.colapsar(sel.SelInicio);
        return true;
    }
    // Lets a test choose whether the quick key is swallowed before KeyDown.
    bool consumeTeclaRapida() const override { return consumeRapida; }
};

class Campo : public ConfiguracionPrueba {};

} // namespace

TEST_F(Campo, ValoresIntegradosYSeccionDelTipo) {
    {
        // Built inside the scope before the file is written, so it shows the built-in values only.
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
    // [NUM KORA] overrides the built-in alignment of 2 with 0. The entry under [TEXT KORA] belongs
    // to another kind and must be ignored.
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
    // Separation set while no button is shown leaves the width alone.
    c.setBotonSeparacion(4); // no button: the width stays
    EXPECT_EQ(c.width(), 100);
    c.setBotonBusqueda(true);
    // The control widens by button width plus separation: 100 + 20 + 4 = 124, then 100 + 30 + 4 =
    // 134 and 100 + 30 + 0 = 130.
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
    // The setters clamp rather than refuse: caret width to at most 100, alignment 7 down to 2,
    // border effect -1 up to 0. The special value keeps only its first character, upper-cased, and
    // an empty string stays empty.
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
    // When the key is not consumed, F3 both clicks the button and reaches KeyDown as code 114.
    QTest::keyClick(&c, Qt::Key_F3);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(teclas, QList<short>{114});
    c.consumeRapida = true;
    QTest::keyClick(&c, Qt::Key_F3);
    EXPECT_EQ(click.count(), 2);
    // When it is consumed, the click still happens but KeyDown is not raised.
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
    // Outside design mode this field reports its button as not visible, even with the search
    // button turned on.
    EXPECT_FALSE(c.botonVisible());
    c.setModoDiseno(true);
    EXPECT_TRUE(c.botonVisible()) << "the designer sees the button";
    // In design mode these run-time members throw ErrorQVR instead of acting.
    EXPECT_THROW(c.SelStart(), ErrorQVR);
    EXPECT_THROW(c.setSelLength(1), ErrorQVR);
    EXPECT_THROW(c.FocoSiguiente(), ErrorQVR);
    c.setModoDiseno(false);
    EXPECT_EQ(c.FocoSiguiente(), 0);
}

// The selection keeps an anchor. Shift+Left twice from 4 selects 2..4, and Shift+Home keeps the
// end at 4 while moving the start to 0. Plain Home collapses the selection at 0.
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
    // Delete reaches the field as CodigoSuprimir, removes "a" and raises exactly one Change.
    QTest::keyClick(&c, Qt::Key_Delete);
    EXPECT_EQ(c.editados.last(), CampoEditKora::CodigoSuprimir);
    EXPECT_EQ(c.texto, "bcd");
    EXPECT_EQ(cambios.count(), 1);
    // PageDown is not an edit, so the text is unchanged.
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
    // Releasing Right reaches KeyUp as code 39.
    EXPECT_EQ(arriba, QList<short>{39});
}

TEST(DibujoKora, AltoYAnillosDelBorde) {
    const QFont f = QApplication::font();
    const int h = QFontMetrics(f).height();
    // A sunken or raised effect adds 4 to the font height, a simple border alone adds 2, and
    // neither adds nothing.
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
    // A simple border insets by one pixel on each side. With no border at all the full rect comes
    // back.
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
    // Returns the character boundary nearest to x, clamped to 0..length. With m the width of "M":
    // below half of m gives 0, just past it gives 1, 2m + 1 gives 2, far right gives 4, and an
    // empty string gives 0.
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, -5), 0);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, m / 2 - 1), 0);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, m / 2 + 2), 1);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, 2 * m + 1), 2);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, s, 100 * m), 4);
    EXPECT_EQ(DibujoKora::posicionMasCercana(fm, QString(), 10), 0);
}

// CopyPaste false shuts every clipboard key of the numeric, date and time fields: Ctrl+V and
// Shift+Insert paste nothing, Ctrl+C, Ctrl+Insert, Ctrl+X and Shift+Delete leave the clipboard
// and the content alone.
TEST_F(Campo, SinCopyPasteNingunaTeclaUsaElPortapapeles) {
    struct Tipo {
        const char* nombre;
        std::function<CampoEditKora*(QWidget*)> crear;
    } tipos[] = {
        {"NumKora", [](QWidget* p) { return new NumKora(p); }},
        {"DateKora", [](QWidget* p) { return new DateKora(p); }},
        {"TimeKora", [](QWidget* p) { return new TimeKora(p); }},
    };
    struct Tecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    } teclas[] = {
        {Qt::Key_Insert, Qt::ShiftModifier},   {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Delete, Qt::ShiftModifier},   {Qt::Key_X, Qt::ControlModifier},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.nombre);
        QWidget ventana;
        auto* l = new QVBoxLayout(&ventana);
        // Each kind is built through its factory into a laid-out window. The window must be active
        // and the field focused, so that EnEdicion holds before "34" is typed.
        CampoEditKora* campo = t.crear(&ventana);
        l->addWidget(campo);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        campo->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(campo->EnEdicion());
        QTest::keyClicks(campo, "34");
        QSignalSpy cambios(campo, &CampoEditKora::Change);

        // setProperty returning true confirms the property exists on the field.
        ASSERT_TRUE(campo->setProperty("CopyPaste", false));
        for (const auto& k : teclas) {
            SCOPED_TRACE(QKeySequence(k.tecla | k.mods).toString().toStdString());
            // Before every key the clipboard is reset to "12" and the first character is selected.
            // Copy and cut then have something to take, and paste has something to replace.
            QGuiApplication::clipboard()->setText(QStringLiteral("12"));
            campo->setProperty("SelStart", 0);
            campo->setProperty("SelLength", 1);
            QTest::keyClick(campo, k.tecla, k.mods);
            // The Change spy is never reset, so a count of 0 means no key in the list edited the
            // field.
            EXPECT_EQ(cambios.count(), 0);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
        }
        // The switch is what stops them: with CopyPaste the same keys work.
        ASSERT_TRUE(campo->setProperty("CopyPaste", true));
        campo->setProperty("SelStart", 0);
        campo->setProperty("SelLength", 1);
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ControlModifier);
        // With copy and paste allowed, Ctrl+Insert copies the selected "3", the first digit typed.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
        // Shift+Insert pastes "12" over the selection and raises the one Change.
        EXPECT_EQ(cambios.count(), 1);
    }
}

// A fill or separator character that could be taken for part of the value is refused with the
// invalid-property error and the previous value stays: a digit as fill character would turn
// 05/03/2004 into 05/03/0024, equal thousands and decimal separators would read "12,5" as 125.
TEST_F(Campo, CaracteresDeRellenoYSeparadorQueSeConfundenSeRechazan) {
    struct Caso {
        const char* nombre;
        std::function<CampoEditKora*()> crear;
        const char* texto;
        const char* propiedad;
        const char* valor;
    } casos[] = {
        {"DateKora", [] { return new DateKora; }, "05/03/2004", "Relleno", "0"},
        {"DateKora", [] { return new DateKora; }, "05/03/2004", "Relleno", "/"},
        {"DateKora", [] { return new DateKora; }, "05/03/2004", "SepFecha", "2"},
        {"DateKora", [] { return new DateKora; }, "05/03/2004", "SepFecha", "_"},
        {"TimeKora", [] { return new TimeKora; }, "10:30:00", "Relleno", "1"},
        {"TimeKora", [] { return new TimeKora; }, "10:30:00", "Relleno", ":"},
        {"TimeKora", [] { return new TimeKora; }, "10:30:00", "SepHora", "5"},
        {"TimeKora", [] { return new TimeKora; }, "10:30:00", "SepHora", "_"},
        {"NumKora", [] { return new NumKora; }, "1.234", "SepMiles", ","},
        {"NumKora", [] { return new NumKora; }, "1.234", "SepDecimal", "."},
        {"NumKora", [] { return new NumKora; }, "1.234", "SepMiles", "7"},
        {"NumKora", [] { return new NumKora; }, "1.234", "SepDecimal", "-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.propiedad + "=" + c.valor);
        // The field has no parent, so QScopedPointer deletes it after each case.
        QScopedPointer<CampoEditKora> campo(c.crear());
        campo->setProperty("Text", QString::fromLatin1(c.texto));
        // The previous value is read first so it can be compared once the setter has thrown.
        const QString antes = campo->property(c.propiedad).toString();
        try {
            campo->setProperty(c.propiedad, QString::fromLatin1(c.valor));
            // This failure is reached only when the setter returns without throwing.
            ADD_FAILURE() << "the setting was taken";
        } catch (const ErrorQVR& e) {
            EXPECT_EQ(e.numero, NumError::ValorPropiedadNoValido);
        }
        EXPECT_EQ(campo->property(c.propiedad).toString(), antes);
        EXPECT_EQ(campo->property("Text").toString(), QString::fromLatin1(c.texto));
    }
    // Characters that cannot be confused are taken, and the content follows them.
    DateKora fecha;
    fecha.setText(QStringLiteral("05/03/2004"));
    fecha.setSepFecha(QStringLiteral("-"));
    fecha.setRelleno(QStringLiteral("*"));
    // With accepted characters the content follows them: the separator "-" rewrites the date as
    // "05-03-2004".
    EXPECT_EQ(fecha.Text(), QStringLiteral("05-03-2004"));
    NumKora numero;
    numero.setNumDecimales(1);
    numero.setSepMiles(QStringLiteral(" "));
    numero.setSepDecimal(QStringLiteral("."));
    // With a space as thousands separator and "." as decimal separator, "1 234.5" parses as 1234.5
    // given one decimal place.
    numero.setText(QStringLiteral("1 234.5"));
    EXPECT_DOUBLE_EQ(numero.Value(), 1234.5);
}

// Stored data with such characters loads with the built-in ones instead.
TEST_F(Campo, CargarCaracteresQueSeConfundenDejaLosIntegrados) {
    DateKora fecha;
    BolsaPropiedades b = fecha.guardar();
    b.poner(QStringLiteral("RellenoFecha"), QStringLiteral("0"));
    b.poner(QStringLiteral("Text"), QStringLiteral("05/03/2004"));
    // A stored fill of "0" is replaced by the built-in "_", and the stored date still loads
    // unchanged.
    fecha.cargar(b);
    EXPECT_EQ(fecha.Relleno(), QStringLiteral("_"));
    EXPECT_EQ(fecha.Text(), QStringLiteral("05/03/2004"));
    // Two valid characters that trade places load as stored.
    b.poner(QStringLiteral("RellenoFecha"), QStringLiteral("/"));
    b.poner(QStringLiteral("SeparadorFecha"), QStringLiteral("_"));
    b.poner(QStringLiteral("Text"), QStringLiteral("05_03_2004"));
    // "/" as fill and "_" as separator are each acceptable, so both load as stored and the text
    // uses "_".
    fecha.cargar(b);
    EXPECT_EQ(fecha.Relleno(), QStringLiteral("/"));
    EXPECT_EQ(fecha.SepFecha(), QStringLiteral("_"));
    EXPECT_EQ(fecha.Text(), QStringLiteral("05_03_2004"));

    NumKora numero;
    BolsaPropiedades n = numero.guardar();
    n.poner(QStringLiteral("SeparadorDecimal"), QStringLiteral("."));
    n.poner(QStringLiteral("SeparadorMiles"), QStringLiteral("."));
    numero.cargar(n);
    // Equal stored separators do not both survive loading: the two come out different.
    EXPECT_NE(numero.SepDecimal(), numero.SepMiles());
    n.poner(QStringLiteral("SeparadorMiles"), QStringLiteral(","));
    // Distinct stored separators load exactly as stored.
    numero.cargar(n);
    EXPECT_EQ(numero.SepDecimal(), QStringLiteral("."));
    EXPECT_EQ(numero.SepMiles(), QStringLiteral(","));
}
