#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "frame/framekora.h"
#include "panel/panelkora.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The stored order of every container and button: each property changed from its default, so
// that all are written, then the names compared with the order the forms' data keeps.
namespace {
const QStringList Stock{QStringLiteral("BackColor"), QStringLiteral("ForeColor"),
                        QStringLiteral("Font"), QStringLiteral("Enabled")};

QStringList propias(const BolsaPropiedades& b, const QStringList& fuera = Stock) {
    QStringList r = b.nombres();
    for (const QString& s : fuera)
        r.removeAll(s);
    return r;
}

QPixmap imagen(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

QFont otraFuente() {
    QFont f(QStringLiteral("Serif"));
    f.setPointSize(21);
    return f;
}

class Persistencia : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("KORA_CONFIG_DIR", dir_.path().toUtf8());
    }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir dir_;
};
} // namespace

TEST_F(Persistencia, BotonKora) {
    BotonKora b;
    b.setBevelWidth(3);
    b.setEstiloBoton(1);
    b.setMuestraFoco(false);
    b.setPosicionTexto(1);
    b.setFont3D(2);
    b.setForeColorDisabled(5);
    b.setMultilinea(true);
    b.setTeclaAccesoRapido(false);
    b.setPicture(imagen(24, 16));
    b.setPosicionPicture(3);
    b.setHabilitarCursorAbajo(false);
    b.setHabilitarCursorArriba(false);
    b.setHabilitarCursorIzda(false);
    b.setHabilitarCursorDcha(false);
    b.setHabilitarTab(false);
    b.setCaption(QStringLiteral("x"));
    const QStringList esperado{"Caption",
                               "BevelWidth",
                               "EstiloBoton",
                               "MuestraFoco",
                               "PosicionTexto",
                               "Font3D",
                               "ForeColorDisabled",
                               "Multilinea",
                               "TeclaAccesoRapido",
                               "Picture",
                               "PictureWidth",
                               "PictureHeight",
                               "PosicionPicture",
                               "HabilitarCursorAbajo",
                               "HabilitarCursorArriba",
                               "HabilitarCursorIzda",
                               "HabilitarCursorDcha",
                               "HabilitarTab"};
    EXPECT_EQ(propias(b.guardar()), esperado);
    BotonKora otro;
    otro.cargar(b.guardar());
    EXPECT_EQ(otro.PosicionTexto(), 1);
    EXPECT_EQ(otro.PictureWidth(), 24);
    EXPECT_FALSE(otro.HabilitarTab());
}

TEST_F(Persistencia, CheckKORA) {
    CheckKORA c;
    c.setBackColorDisabled(1);
    c.setProperty("CheckAlign", 1);
    c.setValue(true);
    c.setHabilitarCursorAbajo(false);
    c.setHabilitarCursorArriba(false);
    c.setHabilitarCursorIzda(false);
    c.setHabilitarCursorDcha(false);
    c.setHabilitarEnter(false);
    c.setHabilitarTab(false);
    c.setFont3D(1);
    c.setForeColorDisabled(2);
    c.setHAlign(0);
    c.setVAlign(2);
    c.setProperty("CheckFocusColor", 3u);
    c.setProperty("CheckColor", 4u);
    c.setCaption(QStringLiteral("&Sí"));
    c.setEspecialTecla(116);
    c.setEspecialValor(QStringLiteral("s"));
    const QStringList esperado{"BackColorDisabled",
                               "CheckAlign",
                               "Value",
                               "HabilitarCursorAbajo",
                               "HabilitarCursorArriba",
                               "HabilitarCursorIzda",
                               "HabilitarCursorDcha",
                               "HabilitarEnter",
                               "HabilitarTab",
                               "Font3D",
                               "ForeColorDisabled",
                               "HAlign",
                               "VAlign",
                               "CheckFocusColor",
                               "CheckColor",
                               "Caption",
                               "EspecialTecla",
                               "EspecialValor"};
    EXPECT_EQ(propias(c.guardar()), esperado);
}

TEST_F(Persistencia, PanelKora) {
    PanelKora p;
    p.setPictures(imagen(10, 10));
    p.setPictures(imagen(12, 12));
    p.setPictureHeight(30);
    p.setPictureWidth(31);
    p.setPosPicture(2);
    p.setSimilForm(true);
    p.setFormColorBarra1(1);
    p.setFormColorBarra2(2);
    p.setFormDegradado(false);
    p.setFormPosBarra(3);
    p.setFormCaptionFont(otraFuente());
    p.setFontKora(otraFuente());
    p.setFormAnchoBarra(20);
    p.setFormIcon(imagen(16, 16));
    p.setFormMostrarIcon(false);
    p.setFormBotonCerrar(false);
    p.setFormCaption(QStringLiteral("Ventana"));
    p.setFormMostrarCaption(false);
    p.setFormCaptionColor(3);
    p.setFormAlCaption(2);
    p.setCaption(QStringLiteral("Texto"));
    p.setMultilinea(true);
    p.setMascara(QStringLiteral("#,##0"));
    p.setTimerActivo(true);
    p.setTimerTiempo(50);
    p.setEnabledKora(false);
    p.setVerCero(true);
    const QStringList esperado{
        "NumPictures", "ActualPic", "PictureHeight", "PictureWidth", "PosPicture", "Pictures0",
        "Pictures1", "SimilForm", "FormColorBarra1", "FormColorBarra2", "FormDegradado",
        "FormPosBarra", "FormCaptionFont", "Font", "FormAnchoBarra", "FormIcon", "FormMostrarIcon",
        "FormBotonCerrar", "FormCaption", "FormMostrarCaption", "FormCaptionColor", "FormAlCaption",
        "Caption", "AnchoBorde", "BevelExterno", "BevelInterno", "BevelWidth", "Outline",
        "PosCaption", "Font3D", "ForeColorDisabled", "Multilinea", "Mascara", "TimerActivo",
        "TimerTiempo", "Enabled", "VerCeri",
        // The caption as set, since the mask shows it otherwise.
        "CaptionSinFormato"};
    EXPECT_EQ(propias(p.guardar(), {QStringLiteral("BackColor"), QStringLiteral("ForeColor")}),
              esperado);
}

TEST_F(Persistencia, PanelKoraRora) {
    PanelKoraRora r;
    r.setCaption(QStringLiteral("a"));
    r.setCaptionFont(otraFuente());
    r.setPosCaption(1);
    r.setCaption2(QStringLiteral("b"));
    r.setCaptionFont2(otraFuente());
    r.setColorCaption2(1);
    r.setCaption3(QStringLiteral("c"));
    r.setCaptionFont3(otraFuente());
    r.setColorCaption3(2);
    r.setPicture(imagen(5, 5));
    r.setPosPicture(4);
    r.setPictureFondo(imagen(8, 8));
    r.setDesplazamiento(3);
    r.setPorcentajeReduccion(10);
    const QStringList esperado{
        "AnchoBorde",         "BevelExterno", "BevelInterno",  "BevelWidth",   "ColorBarra",
        "AnchoBarra",         "PosBarra",     "AnchoLimite",   "ColorLimite",  "AnchoSombra",
        "ColorSombra",        "ColorCaption", "Caption",       "CaptionFont",  "PosCaption",
        "Caption2",           "CaptionFont2", "ColorCaption2", "Caption3",     "CaptionFont3",
        "ColorCaption3",      "Picture",      "PosPicture",    "PictureFondo", "Desplazamiento",
        "PorcentajeRecuccion"};
    EXPECT_EQ(propias(r.guardar()), esperado);
}

TEST_F(Persistencia, FrameKora) {
    FrameKora f;
    f.setAlineacionTexto(5);
    f.setPosicionTexto(0);
    f.setFont3D(1);
    f.setForeColorDisabled(7);
    f.setCaption(QStringLiteral("Grupo"));
    f.setEnabledKora(false);
    const QStringList esperado{"AlineacionTexto",   "PosicionTexto", "Texto3D",
                               "ForeColorDisabled", "Caption",       "Enabled"};
    EXPECT_EQ(propias(f.guardar(), {QStringLiteral("BackColor"), QStringLiteral("ForeColor"),
                                    QStringLiteral("Font")}),
              esperado);
}
