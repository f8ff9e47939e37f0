#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"
#include "common/paginapropiedades.h"
#include "date/datekora.h"
#include "frame/framekora.h"
#include "num/numkora.h"
#include "panel/panelkora.h"
#include "text/textkora.h"
#include "time/timekora.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The property sheet of every control, opened and confirmed without touching anything, leaves
// the control exactly as it was: what it saves before and after is the same.
namespace {

QPixmap imagen(int w, int h, Qt::GlobalColor color) {
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

class HojaPropiedades : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("KORA_CONFIG_DIR", dir_.path().toUtf8());
    }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir dir_;
};

QPushButton* botonDe(QDialog& d, const QString& texto) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Opens the sheet on the control's pages and presses `boton` with the mouse.
template <typename Control> QByteArray trasLaHoja(Control& c, const QString& boton) {
    DialogoPropiedadesKora d(&c, c.crearPaginas(nullptr));
    d.show();
    QPushButton* b = botonDe(d, boton);
    EXPECT_NE(b, nullptr) << boton.toStdString();
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
    return c.guardar().aBytes();
}

template <typename Control>
void sinCambios(const char* nombre, const std::function<void(Control&)>& preparar) {
    for (const char* boton : {"Aplicar", "Aceptar"}) {
        SCOPED_TRACE(std::string(nombre) + " " + boton);
        Control c;
        preparar(c);
        const QByteArray antes = c.guardar().aBytes();
        EXPECT_EQ(trasLaHoja(c, QString::fromLatin1(boton)), antes);
    }
}

} // namespace

TEST_F(HojaPropiedades, AceptarSinTocarNadaNoCambiaElControl) {
    sinCambios<PanelKora>("PanelKora", [](PanelKora& p) {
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
        p.setProperty("Picture", imagen(20, 20, Qt::red));
    });
    sinCambios<CheckKORA>("CheckKORA", [](CheckKORA&) {});
    sinCambios<OptionKORA>("OptionKORA", [](OptionKORA&) {});
    sinCambios<FrameKora>("FrameKora", [](FrameKora&) {});
    sinCambios<TextKora>("TextKora", [](TextKora& t) {
        t.setProperty("BotonBusqueda", true);
        t.setProperty("BotonPicture", imagen(12, 12, Qt::red));
    });
    sinCambios<NumKora>("NumKora", [](NumKora&) {});
    sinCambios<DateKora>("DateKora", [](DateKora&) {});
    sinCambios<TimeKora>("TimeKora", [](TimeKora&) {});
}

TEST_F(HojaPropiedades, SeAplicaLaImagenQueSeQuito) {
    PanelKora p;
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
