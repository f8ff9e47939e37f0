/*
 * Checks, for each of five containers and buttons, which names a saved property bag holds and in
 * what order, and then a full round trip. The bag is turned into bytes and back, loaded into a
 * fresh control of the same class, and every property that class declares beyond QWidget's must
 * read back equal, with pictures compared by their pixels. Each row of the table pairs a factory
 * with a setter lambda and the expected order. The test builds two controls from the same factory,
 * so the cast inside the row's lambda always matches the created type.
 */
#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "frame/framekora.h"
#include "panel/panelkora.h"

#include "ventanaprueba.h"
#include <QMetaProperty>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The stored order of every container and button, one row a control: each property changed from
// its default, so that all are written, then the names compared with the order the forms' data
// keeps, and the saved bag loaded into a new control that must read back every property and
// save the same bag again.
namespace {
// These names are dropped from the saved list before the order is compared, in the rows that pass
// this list. PanelKora and FrameKora pass shorter lists, so PanelKora keeps Font and Enabled in
// its checked order and FrameKora keeps Enabled.
const QStringList Stock{QStringLiteral("BackColor"), QStringLiteral("ForeColor"),
                        QStringLiteral("Font"), QStringLiteral("Enabled")};

// Returns the bag's names in their stored order, with every occurrence of each name in fuera
// removed. For example, the names BackColor, Caption, Font with fuera set to Stock give just
// Caption.
QStringList propias(const BolsaPropiedades& b, const QStringList& fuera) {
    QStringList r = b.nombres();
    for (const QString& s : fuera)
        r.removeAll(s);
    return r;
}

// A new pixmap's pixels are uninitialised, so the fill gives each picture known content that the
// pixel comparison can match after a reload.
QPixmap imagen(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

// A Serif font at 21 points, given to every font property that the rows change.
QFont otraFuente() {
    QFont f(QStringLiteral("Serif"));
    f.setPointSize(21);
    return f;
}

// A property's value as it compares: pictures by their pixels.
QVariant comparable(const QVariant& v) {
    // Turning each pixmap into an ARGB32 image makes equality depend on size and pixel values, not
    // on the pixmap's native format; every other value is returned unchanged.
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage().convertToFormat(QImage::Format_ARGB32);
    return v;
}

// One control under test: crear makes a fresh default instance, cambiar moves it away from its
// defaults, and orden lists the names guardar must write, in order, once the names in fuera are
// dropped.
struct Fila {
    const char* control;
    std::function<std::unique_ptr<QWidget>()> crear;
    std::function<void(QWidget&)> cambiar;
    QStringList fuera; // stock names not compared in order
    QStringList orden;
};

// Wraps a typed setter so every row has the same QWidget-based shape. The static_cast inside holds
// because the row's crear always builds a C.
template <typename C>
Fila fila(const char* control, std::function<void(C&)> cambiar, QStringList fuera,
          QStringList orden) {
    return {control, [] { return std::make_unique<C>(); },
            [cambiar](QWidget& w) { cambiar(static_cast<C&>(w)); }, std::move(fuera),
            std::move(orden)};
}

std::vector<Fila> filas() {
    return {
        fila<BotonKora>(
            "BotonKora",
            [](BotonKora& b) {
                b.setBevelWidth(3);
                b.setEstiloBoton(1);
                b.setMuestraFoco(false);
                b.setPosicionTexto(1);
                b.setFont3D(2);
                b.setForeColorDisabled(5);
                b.setMultilinea(true);
                b.setTeclaAccesoRapido(false);
                // The expected order lists PictureWidth and PictureHeight right after Picture,
                // even though cambiar sets only the picture.
                b.setPicture(imagen(24, 16));
                b.setPosicionPicture(3);
                b.setHabilitarCursorAbajo(false);
                b.setHabilitarCursorArriba(false);
                b.setHabilitarCursorIzda(false);
                b.setHabilitarCursorDcha(false);
                b.setHabilitarTab(false);
                b.setCaption(QStringLiteral("x"));
            },
            Stock,
            QStringList{"Caption", "BevelWidth", "EstiloBoton", "MuestraFoco", "PosicionTexto",
                        "Font3D", "ForeColorDisabled", "Multilinea", "TeclaAccesoRapido", "Picture",
                        "PictureWidth", "PictureHeight", "PosicionPicture", "HabilitarCursorAbajo",
                        "HabilitarCursorArriba", "HabilitarCursorIzda", "HabilitarCursorDcha",
                        "HabilitarTab"}),
        fila<CheckKORA>(
            "CheckKORA",
            [](CheckKORA& c) {
                c.setBackColorDisabled(1);
                // CheckAlign, CheckFocusColor and CheckColor are set through the meta-object by
                // name, and the two colours are passed as unsigned values.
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
                // The caption carries an ampersand and a non-ASCII letter, so the round trip must
                // keep both.
                c.setCaption(QStringLiteral("&Sí"));
                c.setEspecialTecla(116);
                c.setEspecialValor(QStringLiteral("s"));
            },
            Stock,
            QStringList{"BackColorDisabled", "CheckAlign", "Value", "HabilitarCursorAbajo",
                        "HabilitarCursorArriba", "HabilitarCursorIzda", "HabilitarCursorDcha",
                        "HabilitarEnter", "HabilitarTab", "Font3D", "ForeColorDisabled", "HAlign",
                        "VAlign", "CheckFocusColor", "CheckColor", "Caption", "EspecialTecla",
                        "EspecialValor"}),
        fila<PanelKora>(
            "PanelKora",
            [](PanelKora& p) {
                // The two calls are expected to save as Pictures0 and Pictures1, after NumPictures
                // and ActualPic.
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
                // The order expects the stock name Font right after FormCaptionFont; this row
                // reaches it through setFontKora.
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
            },
            {QStringLiteral("BackColor"), QStringLiteral("ForeColor")},
            QStringList{"NumPictures", "ActualPic", "PictureHeight", "PictureWidth", "PosPicture",
                        "Pictures0", "Pictures1", "SimilForm", "FormColorBarra1", "FormColorBarra2",
                        "FormDegradado", "FormPosBarra", "FormCaptionFont", "Font",
                        "FormAnchoBarra", "FormIcon", "FormMostrarIcon", "FormBotonCerrar",
                        "FormCaption", "FormMostrarCaption", "FormCaptionColor", "FormAlCaption",
                        "Caption", "AnchoBorde", "BevelExterno", "BevelInterno", "BevelWidth",
                        "Outline", "PosCaption", "Font3D", "ForeColorDisabled", "Multilinea",
                        "Mascara", "TimerActivo", "TimerTiempo", "Enabled", "VerCeri",
                        // The caption as set, since the mask shows it otherwise.
                        "CaptionSinFormato"}),
        fila<PanelKoraRora>(
            "PanelKoraRora",
            [](PanelKoraRora& r) {
                // The expected order starts with border, bevel, bar, limit and shadow names that
                // cambiar never sets, so guardar writes those names even at their defaults.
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
            },
            Stock, QStringList{"AnchoBorde",     "BevelExterno",       "BevelInterno",
                               "BevelWidth",     "ColorBarra",         "AnchoBarra",
                               "PosBarra",       "AnchoLimite",        "ColorLimite",
                               "AnchoSombra",    "ColorSombra",        "ColorCaption",
                               "Caption",        "CaptionFont",        "PosCaption",
                               "Caption2",       "CaptionFont2",       "ColorCaption2",
                               "Caption3",       "CaptionFont3",       "ColorCaption3",
                               "Picture",        "PosPicture",         "PictureFondo",
                               "Desplazamiento", "PorcentajeRecuccion"}),
        fila<FrameKora>(
            "FrameKora",
            [](FrameKora& f) {
                f.setAlineacionTexto(5);
                f.setPosicionTexto(0);
                f.setFont3D(1);
                f.setForeColorDisabled(7);
                f.setCaption(QStringLiteral("Grupo"));
                f.setEnabledKora(false);
            },
            {QStringLiteral("BackColor"), QStringLiteral("ForeColor"), QStringLiteral("Font")},
            QStringList{"AlineacionTexto", "PosicionTexto", "Texto3D", "ForeColorDisabled",
                        "Caption", "Enabled"}),
    };
}

class Persistencia : public ConfiguracionPrueba {};
} // namespace

TEST_F(Persistencia, OrdenGuardadoYRecargaDeCadaControl) {
    for (const Fila& f : filas()) {
        // Each row runs under a trace naming its control, so a failure shows which control it came
        // from.
        SCOPED_TRACE(f.control);
        const std::unique_ptr<QWidget> control = f.crear();
        f.cambiar(*control);
        // A dynamic_cast on a reference throws std::bad_cast if the created widget is not a
        // ControlKora, which ends the test instead of comparing.
        ControlKora& guardado = dynamic_cast<ControlKora&>(*control);
        const BolsaPropiedades bolsa = guardado.guardar();
        EXPECT_EQ(propias(bolsa, f.fuera), f.orden);

        const std::unique_ptr<QWidget> otro = f.crear();
        ControlKora& cargado = dynamic_cast<ControlKora&>(*otro);
        // The bag passes through aBytes and desdeBytes, so the byte form, not just the in-memory
        // bag, must carry every value.
        cargado.cargar(BolsaPropiedades::desdeBytes(bolsa.aBytes()));
        const QMetaObject* mo = control->metaObject();
        // A subclass's properties are indexed after its base classes' properties. Starting at
        // QWidget's count therefore covers everything declared between QWidget and the concrete
        // class.
        for (int i = QWidget::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
            const QMetaProperty mp = mo->property(i);
            if (qstrcmp(mp.name(), "hWnd") == 0)
                continue; // each window has its own
            // Both widgets are read through the original control's meta-object. They come from the
            // same crear, so the property indices match.
            EXPECT_EQ(comparable(mp.read(otro.get())), comparable(mp.read(control.get())))
                << mp.name();
        }
        // Saving the loaded control must give the same names and the same bytes, so a load
        // followed by a save neither loses nor reorders anything.
        EXPECT_EQ(cargado.guardar().nombres(), bolsa.nombres());
        EXPECT_EQ(cargado.guardar().aBytes(), bolsa.aBytes());
    }
}
