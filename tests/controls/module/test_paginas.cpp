/*
 * Tests the controls' property pages. `trasLaHoja` opens a `DialogoPropiedadesKora` on the pages
 * from `crearPaginas`, presses Aplicar or Aceptar, and returns what the control saves, so
 * `sinCambios` can compare that with the bytes saved before the sheet opened. Pages are also
 * created alone through `DllGetClassObject`, tied to a control with `SetObjects` and applied.
 * `guardado` finds the right `guardar` for any control by trying its base classes.
 */
#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"
#include "common/paginapropiedades.h"
#include "date/datekora.h"
#include "frame/framekora.h"
#include "module/exportacioneskora.h"
#include "module/registrocontroles.h"
#include "num/numkora.h"
#include "panel/panelkora.h"
#include "text/textkora.h"
#include "time/timekora.h"

#include "ventanaprueba.h"
#include <QCheckBox>
#include <QPushButton>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The property sheet of every control, opened and confirmed without touching anything, leaves
// the control exactly as it was: what it saves before and after is the same.
namespace {

// A solid pixmap of the given size and colour, so each picture a test adds differs from the
// others.
QPixmap imagen(int w, int h, Qt::GlobalColor color) {
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

class HojaPropiedades : public ConfiguracionPrueba {};

QPushButton* botonDe(QDialog& d, const QString& texto) {
    // Returns the first push button whose text equals `texto` exactly, or null when none does.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Opens the sheet on the control's pages and presses `boton` with the mouse.
template <typename Control> QByteArray trasLaHoja(Control& c, const QString& boton) {
    // The sheet gets the control itself and the pages the control builds for it.
    DialogoPropiedadesKora d(&c, c.crearPaginas(nullptr));
    d.show();
    QPushButton* b = botonDe(d, boton);
    // `EXPECT` rather than `ASSERT`, since gtest's fatal assertions cannot be used in a function
    // that returns a value; without the button nothing is pressed.
    EXPECT_NE(b, nullptr) << boton.toStdString();
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
    return c.guardar().aBytes();
}

template <typename Control>
void sinCambios(const char* nombre, const std::function<void(Control&)>& preparar) {
    // Each control is checked twice, once per button, each time on a freshly built and prepared
    // control.
    for (const char* boton : {"Aplicar", "Aceptar"}) {
        SCOPED_TRACE(std::string(nombre) + " " + boton);
        Control c;
        preparar(c);
        // Baseline taken after preparation and before the sheet exists.
        const QByteArray antes = c.guardar().aBytes();
        EXPECT_EQ(trasLaHoja(c, QString::fromLatin1(boton)), antes);
    }
}

// What any control of the library saves.
QByteArray guardado(QObject* o) {
    // Tries each base class in turn; an object of none of them gives an empty array, which the
    // page test rejects.
    if (auto* c = qobject_cast<CampoEditKora*>(o))
        return c->guardar().aBytes();
    if (auto* c = qobject_cast<BotonKora*>(o))
        return c->guardar().aBytes();
    if (auto* c = qobject_cast<CasillaKora*>(o))
        return c->guardar().aBytes();
    if (auto* c = qobject_cast<PanelKora*>(o))
        return c->guardar().aBytes();
    if (auto* c = qobject_cast<PanelKoraRora*>(o))
        return c->guardar().aBytes();
    if (auto* c = qobject_cast<FrameKora*>(o))
        return c->guardar().aBytes();
    return {};
}

} // namespace

TEST_F(HojaPropiedades, AceptarSinTocarNadaNoCambiaElControl) {
    sinCambios<PanelKora>("PanelKora", [](PanelKora& p) {
        // Three pictures of distinct sizes, with the first one made current, so the image page has
        // a non-trivial list to reload and write back.
        p.setPictures(imagen(16, 16, Qt::red));
        p.setPictures(imagen(24, 24, Qt::blue));
        p.setPictures(imagen(32, 32, Qt::green));
        p.setPicturesActualPic(0);
        p.setCaption(QStringLiteral("Panel"));
    });
    sinCambios<BotonKora>("BotonKora", [](BotonKora& b) {
        b.setPicture(imagen(16, 16, Qt::red));
        b.setPictureWidth(40);
        b.setPictureHeight(30);
        b.setCaption(QStringLiteral("&Aceptar"));
    });
    sinCambios<PanelKoraRora>("PanelKoraRora", [](PanelKoraRora& p) {
        // The banner's picture is set through the property system by name.
        p.setProperty("Picture", imagen(20, 20, Qt::red));
    });
    sinCambios<CheckKORA>("CheckKORA", [](CheckKORA&) {});
    sinCambios<OptionKORA>("OptionKORA", [](OptionKORA&) {});
    sinCambios<FrameKora>("FrameKora", [](FrameKora&) {});
    sinCambios<TextKora>("TextKora", [](TextKora& t) {
        // The search button is turned on and given its own picture, so the pages have more than
        // defaults to round-trip.
        t.setProperty("BotonBusqueda", true);
        t.setProperty("BotonPicture", imagen(12, 12, Qt::red));
    });
    sinCambios<NumKora>("NumKora", [](NumKora&) {});
    sinCambios<DateKora>("DateKora", [](DateKora&) {});
    sinCambios<TimeKora>("TimeKora", [](TimeKora&) {});
}

TEST_F(HojaPropiedades, SeAplicaLaImagenQueSeQuito) {
    PanelKora p;
    // Two pictures with the second one current; after Quitar and Aplicar the control must hold
    // one.
    p.setPictures(imagen(16, 16, Qt::red));
    p.setPictures(imagen(24, 24, Qt::blue));
    p.setPicturesActualPic(1);
    DialogoPropiedadesKora d(&p, p.crearPaginas(nullptr));
    d.show();
    QWidget* imagenes = nullptr;
    for (PaginaPropiedadesKora* pg : d.paginas())
        if (pg->titulo() == QStringLiteral("Imagen"))
            imagenes = pg;
    ASSERT_NE(imagenes, nullptr);
    QPushButton* quitar = nullptr;
    for (QPushButton* b : imagenes->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Quitar"))
            quitar = b;
    ASSERT_NE(quitar, nullptr);
    QTest::mouseClick(quitar, Qt::LeftButton);
    QTest::mouseClick(botonDe(d, QStringLiteral("Aplicar")), Qt::LeftButton);
    EXPECT_EQ(p.NumPictures(), 1) << "a change on the page still reaches the control";
}

// Every registered page can be created alone, as the module documents it: the factory that
// DllGetClassObject gives, newInstance with the parent widget. The host then names the control
// with SetObjects: a control the page serves is taken (and an untouched page applies nothing
// new), any other is refused.
TEST_F(HojaPropiedades, CadaPaginaSeCreaSolaYSirveAlControlQueSeLeNombra) {
    const struct {
        const char* pagina;
        const char* control;
        const char* otro; // a control it does not serve, or nullptr
    } casos[] = {
        {"KORA_OCX.CTextKORAPpgP", "TEXTKORA.TextKoraCtrl.1", "BOTONKORA.BotonKoraCtrl.1"},
        {"TextKora.CTextKoraCustPpg", "TEXTKORA.TextKoraCtrl.1", "NUMKORA.NumKoraCtrl.1"},
        {"KORA_OCX.CNumKORAPpgP", "NUMKORA.NumKoraCtrl.1", "PANELKORA.PanelKoraCtrl.1"},
        {"KORA_OCX.CDateKORAPpgP", "DATEKORA.DateKoraCtrl.1", "CHECKKORA.CheckKORACtrl.1"},
        {"KORA_OCX.CTimeKORAPpgP", "TIMEKORA.TimeKoraCtrl.1", "FRAMEKORA.FrameKoraCtrl.1"},
        {"KORA_OCX.CBotonKORAPpgP", "BOTONKORA.BotonKoraCtrl.1", nullptr},
        {"KORA_OCX.CCheckKORAPpgP", "CHECKKORA.CheckKORACtrl.1", nullptr},
        {"KORA_OCX.COptionKORAPpgP", "OPTIONKORA.OptionKORACtrl.1", nullptr},
        {"KORA_OCX.CPanelKORAPpgP", "PANELKORA.PanelKoraCtrl.1", "FRAMEKORA.FrameKoraCtrl.1"},
        {"PANELKORAPYME.PanelKoraRoraPropPage.1", "PANELKORAPYME.PanelKoraRoraCtrl.1", nullptr},
        {"KORA_OCX.CFrameKORAPpgP", "FRAMEKORA.FrameKoraCtrl.1", nullptr},
    };
    int paginasRegistradas = 0;
    // Counts registered pages, so a page registered without a row below fails the test.
    for (const auto& e : RegistroControles::entradas())
        if (e.tipo == RegistroControles::Tipo::Pagina)
            ++paginasRegistradas;
    EXPECT_EQ(paginasRegistradas, int(std::size(casos)));

    // Returns null when the ProgID is unknown or gives no meta object; the page is built with its
    // parent widget as the only argument.
    const auto crear = [](const char* progId, QWidget* padre) -> QObject* {
        const QMetaObject* m = nullptr;
        if (DllGetClassObject(progId, &m) != 0 || !m)
            return nullptr;
        return m->newInstance(Q_ARG(QWidget*, padre));
    };
    // Calls `SetObjects` by name and returns its result; the `EXPECT` checks that the call itself
    // resolved.
    const auto enlazar = [](QObject* pagina, QObject* control) {
        bool tomado = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(pagina, "SetObjects", Q_RETURN_ARG(bool, tomado),
                                              Q_ARG(QObject*, control)));
        return tomado;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        QWidget padre;
        QScopedPointer<QObject> o(crear(c.pagina, &padre));
        ASSERT_TRUE(o) << "the page is creatable with its parent alone";
        auto* pagina = qobject_cast<PaginaPropiedadesKora*>(o.data());
        ASSERT_NE(pagina, nullptr);
        EXPECT_EQ(pagina->parentWidget(), &padre);
        // Applying before any control is named must do nothing and not crash.
        pagina->aplicar(); // without a control: nothing to do, nothing breaks

        QScopedPointer<QObject> control(crear(c.control, nullptr));
        ASSERT_TRUE(control);
        if (c.otro) {
            QScopedPointer<QObject> otro(crear(c.otro, nullptr));
            ASSERT_TRUE(otro);
            // The foreign control lives only in this block, so it is destroyed before the real
            // control is bound.
            EXPECT_FALSE(enlazar(pagina, otro.data())) << "a clear refusal";
        }
        // A null control is refused too.
        EXPECT_FALSE(enlazar(pagina, nullptr));
        // The bytes are saved before binding, so any change made by binding or applying shows up
        // in the comparison.
        const QByteArray antes = guardado(control.data());
        ASSERT_FALSE(antes.isEmpty());
        ASSERT_TRUE(enlazar(pagina, control.data()));
        pagina->aplicar();
        EXPECT_EQ(guardado(control.data()), antes);
    }
}

// A page created alone edits the control it was given: the filter page writes Filtro.
TEST_F(HojaPropiedades, LaPaginaDeFiltroSolaEscribeElFiltro) {
    QWidget padre;
    const QMetaObject* m = nullptr;
    ASSERT_EQ(DllGetClassObject("TextKora.CTextKoraCustPpg", &m), 0);
    QScopedPointer<QObject> o(m->newInstance(Q_ARG(QWidget*, &padre)));
    auto* pagina = qobject_cast<PaginaPropiedadesKora*>(o.data());
    ASSERT_NE(pagina, nullptr);
    TextKora t;
    ASSERT_TRUE(pagina->SetObjects(&t));
    // The page's check box named "checkFiltro4" must set the bit with value 4 in `Filtro`; the
    // other bits are not checked.
    auto* numeros = pagina->findChild<QCheckBox*>(QStringLiteral("checkFiltro4"));
    ASSERT_NE(numeros, nullptr);
    numeros->setChecked(true);
    pagina->aplicar();
    EXPECT_EQ(t.Filtro() & 4, 4);
}
