/*
 * Google Test cases for PropiedadesEtiqueta, the dialog that edits one label object (line, box,
 * text, variable, field, image or bar code) and emits aplicado with the edited PosicionObjeto. Obj
 * builds a sample object per kind. The Propiedades fixture prepares an images folder holding two
 * PNGs of known size and resolution, replaces the font selector with a scripted one, and collects
 * every aplicado emission in aplicados. Each case fills the dialog with ponerObjeto and changes
 * widgets directly or through QTest key and mouse events. It then presses Aplicar, Aceptar or
 * Cancelar and compares the applied objects, objeto() and the recorded messages.
 */
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "conexion.h"
#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/ventanas/propiedadesetiqueta.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "text/textkora.h"
#include <QApplication>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Pruebas;

namespace {

// Builds one sample object of the given kind. The origin only matters for bar codes, where it
// chooses between a variable name and a 12-digit text. Every sample links to Campo B. The default
// branch covers text, variable and field, and sets multi-line only for a field.
PosicionObjeto Obj(int tipo, int origen = OrigenTexto) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.x = 12.3456; // more decimals than the boxes show
    o.y = 7.25;
    o.ancho = 20;
    o.alto = 10;
    o.vincular = QStringLiteral("Campo B");
    switch (tipo) {
    case ObjLinea:
        o.ancho = 40;
        o.alto = 5;
        o.anchoPluma = 3;
        o.estiloPluma = 2;
        break;
    case ObjCuadro:
        o.anchoPluma = 2;
        o.estiloPluma = 4;
        o.forma = FormaElipse;
        break;
    case ObjImagen:
        o.nombre = QStringLiteral("a.png");
        break;
    case ObjCodigoBarras:
        o.nombre =
            origen == OrigenVariable ? QStringLiteral("LOTE") : QStringLiteral("123456789012");
        o.formatoBarras = 13;
        o.origenBarras = origen;
        o.ancho = 30;
        o.alto = 12;
        break;
    default:
        o.nombre = tipo == ObjVariable ? QStringLiteral("PESO") : QStringLiteral("Hola");
        o.fuente = QStringLiteral("Arial");
        o.tamano = 9.5;
        o.negrita = true;
        o.subrayada = true;
        o.alineacion = 1;
        o.ancho = 15.67;
        o.alto = 4.2;
        o.multilinea = tipo == ObjCampo;
        break;
    }
    return o;
}

// Nine samples: each kind once, plus a bar code for each of the three origins. Cases that must
// hold for every kind use this list.
std::vector<PosicionObjeto> TodosLosTipos() {
    return {Obj(ObjLinea),
            Obj(ObjCuadro),
            Obj(ObjTexto),
            Obj(ObjVariable),
            Obj(ObjCampo),
            Obj(ObjImagen),
            Obj(ObjCodigoBarras, OrigenTexto),
            Obj(ObjCodigoBarras, OrigenVariable),
            Obj(ObjCodigoBarras, OrigenCampo)};
}

class Propiedades : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        carpeta = dir.filePath("Imagenes");
        QDir().mkpath(carpeta);
        // 600 pixels at 300 per inch make 2 inches, which is 50.8 x 25.4 mm, the natural size
        // checked later. b.png works out the same way: 200 / 254 inches is 20 mm.
        ASSERT_TRUE(GuardarPng(Muestra(600, 300), carpeta + "/a.png", 300));
        ASSERT_TRUE(GuardarPng(Muestra(200, 100), carpeta + "/b.png", 254)); // 20 x 10 mm
        // Swaps in a font selector that records the font it was opened with. While fuenteElegida
        // is empty it answers like a cancelled dialog; otherwise it answers with that font in red.
        // The previous selector is kept so TearDown can put it back for later cases.
        antes = PropiedadesEtiqueta::CambiarSelectorFuente(
            [this](const QFont& f, const QColor& c,
                   QWidget*) -> std::optional<std::pair<QFont, QColor>> {
                fuentePedida = f;
                if (!fuenteElegida)
                    return std::nullopt;
                Q_UNUSED(c);
                return std::make_pair(*fuenteElegida, QColor(Qt::red));
            });
    }
    void TearDown() override { PropiedadesEtiqueta::CambiarSelectorFuente(antes); }

    // A dialog with two link targets and the object in it; every applied object is kept.
    std::unique_ptr<PropiedadesEtiqueta> Dialogo(const PosicionObjeto& o) {
        // Campo B is added before Campo A, so the image list, which keeps the order of addition,
        // differs from the sorted lists.
        auto d = std::make_unique<PropiedadesEtiqueta>(carpeta);
        d->AddCampoVincular("Campo B");
        d->AddCampoVincular("Campo A");
        d->ponerObjeto(o);
        // Each emission is appended; cases that count emissions clear aplicados before building a
        // new dialog.
        QObject::connect(d.get(), &PropiedadesEtiqueta::aplicado,
                         [this](const PosicionObjeto& a) { aplicados << a; });
        return d;
    }
    // Bar codes, texts, variables and fields all share the text panel's link list.
    static QComboBox* ListaVinculo(PropiedadesEtiqueta& d, int tipo) {
        switch (tipo) {
        case ObjLinea:
            return d.LineaVincular;
        case ObjCuadro:
            return d.CuadroVincular;
        case ObjImagen:
            return d.ImagenVincular;
        default:
            return d.TextoVincular;
        }
    }
    static QStringList Entradas(const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    QTemporaryDir dir;
    QString carpeta;
    MensajesGrabadora g;
    QList<PosicionObjeto> aplicados;
    PropiedadesEtiqueta::SelectorFuente antes;
    std::optional<QFont> fuenteElegida;
    QFont fuentePedida;
};

} // namespace

// Untouched boxes must not round anything away. x = 12.3456 comes back exactly, although the boxes
// show fewer decimals, and objeto() matches what was emitted.
TEST_F(Propiedades, AplicarSinTocarNadaDevuelveElMismoObjetoEnCadaTipo) {
    for (const PosicionObjeto& o : TodosLosTipos()) {
        aplicados.clear();
        auto d = Dialogo(o);
        d->Aplicar->DoClick();
        ASSERT_EQ(aplicados.size(), 1) << o.tipo;
        // The bar-code origin is printed too, because three samples share the bar-code kind.
        EXPECT_EQ(aplicados[0], o) << o.tipo << " " << o.origenBarras;
        EXPECT_EQ(d->objeto(), o);
    }
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Propiedades, SinVincularGuardaUnVinculoVacioEnCadaTipo) {
    for (const PosicionObjeto& o : TodosLosTipos()) {
        auto d = Dialogo(o);
        QComboBox* lista = ListaVinculo(*d, o.tipo);
        // The sample's Campo B is selected in the list of every kind.
        EXPECT_EQ(lista->currentText(), "Campo B") << o.tipo;
        // Index 0 is the no-link entry, which is stored as an empty vincular.
        lista->setCurrentIndex(0);
        EXPECT_EQ(lista->currentText(), "- Sin Vincular -");
        d->Aceptar->DoClick();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->objeto().vincular, "") << o.tipo << " " << o.origenBarras;
    }
}

TEST_F(Propiedades, ListasDeVinculosOrdenadasSalvoLaDeImagenes) {
    PropiedadesEtiqueta d(carpeta);
    // Beta is added twice to check duplicates: it is listed once.
    for (const char* t : {"Zeta", "árbol", "Beta", "Beta"})
        d.AddCampoVincular(QString::fromUtf8(t));
    PosicionObjeto o = Obj(ObjCuadro);
    o.vincular = "Ya no existe"; // its target left the canvas: still offered, still chosen
    d.ponerObjeto(o);
    // Sorted lists ignore case and accents (árbol before Beta) and put the no-link entry first. An
    // unknown target is appended at the end and selected.
    EXPECT_EQ(Entradas(d.CuadroVincular),
              (QStringList{"- Sin Vincular -", QString::fromUtf8("árbol"), "Beta", "Zeta",
                           "Ya no existe"}));
    EXPECT_EQ(d.CuadroVincular->currentText(), "Ya no existe");
    o = Obj(ObjImagen);
    o.vincular.clear();
    d.ponerObjeto(o);
    // The image list keeps the order of addition and also drops the duplicate; with no link, index
    // 0 is chosen.
    EXPECT_EQ(Entradas(d.ImagenVincular),
              (QStringList{"- Sin Vincular -", "Zeta", QString::fromUtf8("árbol"), "Beta"}));
    EXPECT_EQ(d.ImagenVincular->currentIndex(), 0);
}

TEST_F(Propiedades, CadaTipoEnSuPanelYElDialogoAjustadoAlPanel) {
    struct Caso {
        int tipo, origen;
        // A pointer to the panel member, so one table can name the group box each kind must show.
        QGroupBox* PropiedadesEtiqueta::*panel;
        const char* titulo;
        const char* rotulo;
        int largo;
        bool editable, vinculo, multilinea, barras;
    };
    // largo is the expected MaxLength of the content box (35 for text content, 10 for variables, 0
    // for field content). The four flags say which text-panel parts each kind shows.
    const Caso casos[] = {
        {ObjTexto, 0, &PropiedadesEtiqueta::PanelTexto, "Texto", "Texto:", 35, true, true, false,
         false},
        {ObjVariable, 0, &PropiedadesEtiqueta::PanelTexto, "Variable", "Variable:", 10, true, true,
         false, false},
        {ObjCampo, 0, &PropiedadesEtiqueta::PanelTexto, "Texto ", "Campo:", 0, false, false, true,
         false},
        {ObjCodigoBarras, OrigenTexto, &PropiedadesEtiqueta::PanelTexto, "Código de Barras",
         "Texto:", 35, true, true, false, true},
        {ObjCodigoBarras, OrigenVariable, &PropiedadesEtiqueta::PanelTexto, "Código de Barras",
         "Variable:", 10, true, true, false, true},
        {ObjCodigoBarras, OrigenCampo, &PropiedadesEtiqueta::PanelTexto, "Código de Barras",
         "Campo:", 0, false, false, false, true},
        {ObjLinea, 0, &PropiedadesEtiqueta::PanelLinea, "Linea ", "", 0, false, false, false,
         false},
        {ObjCuadro, 0, &PropiedadesEtiqueta::PanelCuadro, "Cuadro ", "", 0, false, false, false,
         false},
        {ObjImagen, 0, &PropiedadesEtiqueta::PanelGrafico, "Gráfico ", "", 0, false, false, false,
         false},
    };
    PropiedadesEtiqueta d(carpeta);
    d.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.titulo) + " " + c.rotulo);
        d.ponerObjeto(Obj(c.tipo, c.origen));
        // Lets the layout settle before visibility and height are read.
        QApplication::processEvents();
        QGroupBox* panel = d.*c.panel;
        for (QGroupBox* p : {d.PanelLinea, d.PanelCuadro, d.PanelTexto, d.PanelGrafico})
            EXPECT_EQ(p->isVisible(), p == panel);
        EXPECT_EQ(panel->title(), QString::fromUtf8(c.titulo));
        // The dialog is never taller than its layout asks for, plus one pixel of slack, so it fits
        // the panel that is shown.
        EXPECT_LE(d.height(), d.layout()->sizeHint().height() + 1);
        if (panel != d.PanelTexto)
            continue;
        EXPECT_EQ(d.RotuloContenido->text(), c.rotulo);
        EXPECT_EQ(d.Contenido->MaxLength(), c.largo);
        EXPECT_EQ(!d.Contenido->ReadOnly() && d.Contenido->isEnabled(), c.editable);
        EXPECT_EQ(d.vinculoVisible(), c.vinculo);
        EXPECT_EQ(d.TextoVincular->isVisible(), c.vinculo);
        EXPECT_TRUE(d.Alineacion->isVisible());
        EXPECT_EQ(d.Multilinea->isVisible(), c.multilinea);
        EXPECT_EQ(d.MarcoBarras->isVisible(), c.barras);
        // The note under the bar code appears only when its content comes from a variable or a
        // field.
        EXPECT_EQ(d.NotaBarras->isVisible(), c.barras && c.origen != OrigenTexto);
        // A multi-line field's size is typed, as a bar code's.
        EXPECT_EQ(d.TextoAncho->isEnabled(), c.barras || c.multilinea);
        EXPECT_EQ(d.TextoAlto->isEnabled(), c.barras || c.multilinea);
        // Bar codes have no font button.
        EXPECT_EQ(d.BotonFuente->isVisible(), !c.barras);
    }
    // The line panel is the smallest: the dialog shrinks to it.
    d.ponerObjeto(Obj(ObjCodigoBarras));
    QApplication::processEvents();
    const int alto = d.height();
    d.ponerObjeto(Obj(ObjLinea));
    QApplication::processEvents();
    EXPECT_LT(d.height(), alto);
}

TEST_F(Propiedades, ElContenidoDeUnCodigoDeCampoNoSeEscribe) {
    auto d = Dialogo(Obj(ObjCodigoBarras, OrigenCampo));
    Activar(*d);
    d->Contenido->setFocus();
    // Typed keys have no effect on a field-sourced bar code's content, and the applied name stays
    // the 12-digit sample.
    QTest::keyClicks(d->Contenido, "XYZ");
    EXPECT_EQ(d->Contenido->Text(), "123456789012");
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].nombre, "123456789012");
}

TEST_F(Propiedades, LosLimitesDelContenidoAlEscribir) {
    struct Caso {
        PosicionObjeto o;
        int cabe;
    };
    const Caso casos[] = {{Obj(ObjVariable), 10},
                          {Obj(ObjTexto), 35},
                          {Obj(ObjCodigoBarras, OrigenTexto), 35},
                          {Obj(ObjCodigoBarras, OrigenVariable), 10}};
    for (const Caso& c : casos) {
        aplicados.clear();
        auto d = Dialogo(c.o);
        Activar(*d);
        d->Contenido->setFocus();
        d->Contenido->setText("");
        // Typing 50 characters stops at the limit for the kind: 10 for variable content, 35 for
        // text.
        QTest::keyClicks(d->Contenido, QString(50, QLatin1Char('x')));
        EXPECT_EQ(d->Contenido->Text().size(), c.cabe);
        d->Aplicar->DoClick();
        ASSERT_EQ(aplicados.size(), 1);
        EXPECT_EQ(aplicados[0].nombre, QString(c.cabe, QLatin1Char('x')));
    }
}

TEST_F(Propiedades, UnContenidoGuardadoDeQuinientosCaracteresSeAvisaYCancelarNoCambiaNada) {
    PosicionObjeto o = Obj(ObjCodigoBarras, OrigenTexto);
    o.formatoBarras = 8; // Code 128C: digits only
    o.nombre = QString(500, QLatin1Char('A'));
    auto d = Dialogo(o);
    EXPECT_EQ(d->Contenido->Text(), o.nombre); // shown whole, not cut without a word
    // The 500 'A's are not valid for this format, and the preview keeps a reason.
    EXPECT_FALSE(d->VistaBarras->barras().valido());
    EXPECT_FALSE(d->VistaBarras->barras().motivo().isEmpty());
    // Applying the over-long stored content is refused with the 35-character message and emits
    // nothing; Cancel then leaves the object unchanged.
    d->Aplicar->DoClick();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "El texto no puede pasar de 35 caracteres.");
    EXPECT_TRUE(aplicados.isEmpty());
    d->Cancelar->DoClick();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->objeto(), o);
}

TEST_F(Propiedades, VistaPreviaDelCodigoDeBarrasAlEscribir) {
    auto d = Dialogo(Obj(ObjCodigoBarras, OrigenTexto)); // EAN-13
    Activar(*d);
    EXPECT_TRUE(d->VistaBarras->barras().valido());
    d->Contenido->setFocus();
    QTest::keyClicks(d->Contenido, "ABC");
    // Letters make the EAN-13 preview invalid. Switching to list entry 17 accepts them, and the
    // caption equals the typed content.
    EXPECT_FALSE(d->VistaBarras->barras().valido());
    d->FormatoBarras->setCurrentIndex(17); // "Code 128 (auto-select)"
    EXPECT_TRUE(d->VistaBarras->barras().valido());
    EXPECT_EQ(d->VistaBarras->barras().Caption(), d->Contenido->Text());
    // Samples the middle row of the rendered preview: more than ten pixels with a grey level below
    // 64 show that bars were actually drawn.
    const QImage vista = d->VistaBarras->grab().toImage();
    int negros = 0;
    for (int x = 0; x < vista.width(); ++x)
        negros += qGray(vista.pixel(x, vista.height() / 2)) < 64;
    EXPECT_GT(negros, 10);
}

// The 2-D formats are listed with their live preview; QR and Aztec offer their error-correction
// level, the others none; the level and the text under the symbol reach the object.
TEST_F(Propiedades, CodigosDosDimensionesConNivelYTextoDebajo) {
    PosicionObjeto o = Obj(ObjCodigoBarras, OrigenTexto);
    o.nombre = QString::fromUtf8("Peña;1234");
    auto d = Dialogo(o);
    Activar(*d);
    d->FormatoBarras->setFocus();
    // From EAN-13 down the list with the keyboard to "QR Code".
    for (int i = d->FormatoBarras->currentIndex(); i < 21; ++i)
        QTest::keyClick(d->FormatoBarras, Qt::Key_Down);
    // The loop presses Down once per step from the current index up to 21, landing on QR Code,
    // whose stored format is 22.
    ASSERT_EQ(d->FormatoBarras->currentText(), "QR Code");
    EXPECT_TRUE(d->VistaBarras->barras().valido()) << qPrintable(d->VistaBarras->barras().motivo());
    EXPECT_EQ(d->VistaBarras->barras().Style(), 22);
    EXPECT_FALSE(d->NivelBarras->isHidden());
    // QR offers four error-correction levels.
    EXPECT_EQ(d->NivelBarras->count(), 4);
    EXPECT_EQ(d->NivelBarras->currentText(), "M (15 %)"); // the default
    EXPECT_FALSE(d->TextoBajoBarras->isHidden());
    d->NivelBarras->setFocus();
    // Two steps down from the default M give level 4.
    QTest::keyClick(d->NivelBarras, Qt::Key_Down);
    QTest::keyClick(d->NivelBarras, Qt::Key_Down);
    EXPECT_EQ(d->VistaBarras->barras().Nivel(), 4);
    // The click lands inside the check box and turns on the text under the symbol in the preview.
    QTest::mouseClick(d->TextoBajoBarras, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(d->VistaBarras->barras().TextoDebajo());
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].formatoBarras, 22);
    EXPECT_EQ(aplicados[0].nivelBarras, 4);
    EXPECT_TRUE(aplicados[0].textoBarras);

    // Data Matrix: no level to choose; back to a 1-D format: neither option.
    QTest::keyClick(d->FormatoBarras, Qt::Key_Down);
    // One step below QR is Data Matrix: it has no level, but the text option stays.
    EXPECT_EQ(d->FormatoBarras->currentText(), "Data Matrix (ECC 200)");
    EXPECT_TRUE(d->NivelBarras->isHidden());
    EXPECT_FALSE(d->TextoBajoBarras->isHidden());
    // Index 0 is a one-dimensional format, so both options are hidden.
    d->FormatoBarras->setCurrentIndex(0);
    EXPECT_TRUE(d->NivelBarras->isHidden());
    EXPECT_TRUE(d->TextoBajoBarras->isHidden());
}

// A format number this version does not know is shown as "formato desconocido" and kept when the
// object is applied; choosing a known format replaces it.
TEST_F(Propiedades, FormatoDesconocidoSeMuestraYSeConserva) {
    PosicionObjeto o = Obj(ObjCodigoBarras, OrigenTexto);
    // 31 is not among the known formats.
    o.formatoBarras = 31;
    auto d = Dialogo(o);
    EXPECT_EQ(d->FormatoBarras->currentText(), "formato desconocido");
    EXPECT_EQ(d->VistaBarras->barras().motivo(), "Formato desconocido");
    // Applying without touching the format keeps 31 unchanged.
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].formatoBarras, 31);
    d->FormatoBarras->setCurrentIndex(d->FormatoBarras->findText("Code 128 (auto-select)"));
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 2);
    // List index 17 stores format 18, just as index 20 stores 21 further down.
    EXPECT_EQ(aplicados[1].formatoBarras, 18);
    // Another object of a known format does not list the unknown one.
    auto otro = Dialogo(Obj(ObjCodigoBarras, OrigenTexto));
    // Only the unknown format adds the extra entry; a known one lists exactly 25.
    EXPECT_EQ(otro->FormatoBarras->findText("formato desconocido"), -1);
    EXPECT_EQ(otro->FormatoBarras->count(), 25);
}

TEST_F(Propiedades, CadaAjusteDeCadaTipoVaYVuelve) {
    fuenteElegida = QFont("Courier New");
    fuenteElegida->setPointSizeF(14);
    fuenteElegida->setItalic(true);
    fuenteElegida->setStrikeOut(true);

    // cambiar edits the widgets, and esperado edits a copy of the sample into the object that
    // should come out.
    struct Caso {
        PosicionObjeto o;
        std::function<void(PropiedadesEtiqueta&)> cambiar;
        std::function<void(PosicionObjeto&)> esperado;
    };
    std::vector<Caso> casos;
    casos.push_back({Obj(ObjLinea),
                     [](PropiedadesEtiqueta& d) {
                         d.LineaX->setValue(1.5);
                         d.LineaY->setValue(2);
                         d.LineaX2->setValue(40.2);
                         d.LineaY2->setValue(30);
                         // Thickness entries store the index plus one (index 9 gives anchoPluma
                         // 10, index 0 gives 1). Style entries store the index itself.
                         d.LineaGrueso->setCurrentIndex(9);
                         d.LineaEstilo->setCurrentIndex(4);
                         // For a line, X2 and Y2 are stored as ancho and alto.
                         d.LineaVincular->setCurrentText("Campo A");
                     },
                     [](PosicionObjeto& o) {
                         o.x = 1.5;
                         o.y = 2;
                         o.ancho = 40.2;
                         o.alto = 30;
                         o.anchoPluma = 10;
                         o.estiloPluma = 4;
                         o.vincular = "Campo A";
                     }});
    casos.push_back({Obj(ObjCuadro),
                     [](PropiedadesEtiqueta& d) {
                         d.CuadroX->setValue(3);
                         d.CuadroAncho->setValue(33.25);
                         d.CuadroAlto->setValue(8);
                         d.CuadroGrueso->setCurrentIndex(0);
                         d.CuadroEstilo->setCurrentIndex(1);
                         // Shape entry 3 is the circle; entry 0, used in another case, is the
                         // rectangle.
                         d.CuadroFormato->setCurrentIndex(3);
                     },
                     [](PosicionObjeto& o) {
                         o.x = 3;
                         o.ancho = 33.25;
                         o.alto = 8;
                         o.anchoPluma = 1;
                         o.estiloPluma = 1;
                         o.forma = FormaCirculo;
                     }});
    casos.push_back({Obj(ObjTexto),
                     [](PropiedadesEtiqueta& d) {
                         d.Contenido->setText("Un texto bastante largo");
                         d.TextoY->setValue(9.75);
                         d.Alineacion->setCurrentIndex(2);
                         // Clicking the font button takes the scripted Courier New 14 italic
                         // struck-out font, which drops the sample's bold and underline.
                         d.BotonFuente->DoClick();
                     },
                     [](PosicionObjeto& o) {
                         o.nombre = "Un texto bastante largo";
                         o.y = 9.75;
                         o.alineacion = 2;
                         o.fuente = "Courier New";
                         o.tamano = 14;
                         o.negrita = false;
                         o.cursiva = true;
                         o.subrayada = false;
                         o.tachada = true; // applied to the canvas font
                     }});
    casos.push_back({Obj(ObjVariable),
                     [](PropiedadesEtiqueta& d) {
                         d.Contenido->setText("KILOS");
                         d.Alineacion->setCurrentIndex(0);
                     },
                     [](PosicionObjeto& o) {
                         o.nombre = "KILOS";
                         o.alineacion = 0;
                     }});
    casos.push_back({Obj(ObjCampo),
                     [](PropiedadesEtiqueta& d) {
                         d.Multilinea->setValue(false);
                         d.TextoX->setValue(0);
                     },
                     [](PosicionObjeto& o) {
                         o.multilinea = false;
                         o.x = 0;
                     }});
    casos.push_back({Obj(ObjCodigoBarras, OrigenVariable),
                     [](PropiedadesEtiqueta& d) {
                         d.Contenido->setText("LOTE");
                         // Index 20 stores format 21.
                         d.FormatoBarras->setCurrentIndex(20);
                         d.TextoAncho->setValue(45.5);
                         d.TextoAlto->setValue(9);
                     },
                     [](PosicionObjeto& o) {
                         o.nombre = "LOTE";
                         o.formatoBarras = 21;
                         o.ancho = 45.5;
                         o.alto = 9;
                     }});
    casos.push_back({Obj(ObjImagen),
                     [](PropiedadesEtiqueta& d) {
                         // Row 1 is b.png because the list is sorted. Choosing it also takes its
                         // natural size of 20 x 10 mm.
                         d.ListaImagenes->setCurrentRow(1); // "b.png", 20 x 10 mm
                         d.ImagenY->setValue(1);
                     },
                     [](PosicionObjeto& o) {
                         o.nombre = "b.png";
                         o.y = 1;
                         o.ancho = 20;
                         o.alto = 10;
                     }});
    for (Caso& c : casos) {
        SCOPED_TRACE(c.o.tipo);
        aplicados.clear();
        auto d = Dialogo(c.o);
        c.cambiar(*d);
        d->Aplicar->DoClick();
        ASSERT_EQ(aplicados.size(), 1);
        PosicionObjeto esperado = c.o;
        c.esperado(esperado);
        // Sizes pass through boxes that round, so they are compared within 0.01. They are then
        // copied over, so the exact comparison covers every other field.
        EXPECT_NEAR(aplicados[0].ancho, esperado.ancho, 0.01);
        EXPECT_NEAR(aplicados[0].alto, esperado.alto, 0.01);
        aplicados[0].ancho = esperado.ancho;
        aplicados[0].alto = esperado.alto;
        EXPECT_EQ(aplicados[0], esperado);
        // Filled again from what it sent, the dialog gives back the same object.
        auto otra = Dialogo(aplicados[0]);
        otra->Aplicar->DoClick();
        ASSERT_EQ(aplicados.size(), 2);
        EXPECT_EQ(aplicados[1], aplicados[0]);
    }
    // No case may show a message.
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Propiedades, LaFuenteTomaLaDelEjemploYElColorSoloLoTine) {
    fuenteElegida = QFont("Courier New");
    fuenteElegida->setPointSize(12);
    fuenteElegida->setBold(true);
    fuenteElegida->setStrikeOut(true);
    auto d = Dialogo(Obj(ObjTexto));
    // The scripted selector records the font the dialog opened it with and answers Courier New 12,
    // bold and struck out, in red.
    d->BotonFuente->DoClick();
    EXPECT_EQ(fuentePedida.family(), "Arial"); // the dialog opens on the object's font
    EXPECT_DOUBLE_EQ(fuentePedida.pointSizeF(), 9.5);
    EXPECT_TRUE(fuentePedida.bold() && fuentePedida.underline());
    EXPECT_TRUE(d->fuenteEjemplo().strikeOut()); // the sample shows it ...
    EXPECT_EQ(d->colorEjemplo(), QColor(Qt::red));
    EXPECT_EQ(d->Ejemplo->palette().color(QPalette::WindowText), QColor(Qt::red));
    d->Aceptar->DoClick();
    EXPECT_EQ(d->objeto().fuente, "Courier New"); // ... the object keeps no colour
    EXPECT_DOUBLE_EQ(d->objeto().tamano, 12);
    EXPECT_TRUE(d->objeto().negrita);
    // The chosen font has no underline, so the sample's underline is dropped.
    EXPECT_FALSE(d->objeto().subrayada);
    EXPECT_TRUE(d->objeto().tachada); // strikethrough goes to the canvas font

    fuenteElegida.reset(); // cancelled: nothing changes
    auto otro = Dialogo(Obj(ObjVariable));
    otro->BotonFuente->DoClick();
    otro->Aplicar->DoClick();
    EXPECT_EQ(otro->objeto(), Obj(ObjVariable));
}

TEST_F(Propiedades, CancelarNoAplicaNada) {
    const PosicionObjeto o = Obj(ObjCuadro);
    auto d = Dialogo(o);
    // Edits made without Apply are discarded by Cancel: nothing is emitted and objeto() is still
    // the sample.
    d->CuadroAncho->setValue(99);
    d->CuadroFormato->setCurrentIndex(0);
    d->Cancelar->DoClick();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(aplicados.isEmpty());
    EXPECT_EQ(d->objeto(), o);
}

TEST_F(Propiedades, EnterEnZoomMultiplicaElTamanoActual) {
    auto d = Dialogo(Obj(ObjImagen)); // 20 x 10 mm
    Activar(*d);
    d->Zoom->setFocus();
    // Typing 50 and Return scales the current 20 x 10 mm to 10 x 5. Pressing Enter again applies
    // 50 % to that result, giving 5 x 2.5, so the zoom multiplies the present size rather than the
    // original one.
    QTest::keyClicks(d->Zoom, "50");
    QTest::keyClick(d->Zoom, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(d->ImagenAncho->Value(), 10);
    EXPECT_DOUBLE_EQ(d->ImagenAlto->Value(), 5);
    EXPECT_TRUE(d->Zoom->hasFocus());
    QTest::keyClick(d->Zoom, Qt::Key_Enter);
    EXPECT_DOUBLE_EQ(d->ImagenAncho->Value(), 5);
    EXPECT_DOUBLE_EQ(d->ImagenAlto->Value(), 2.5);
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_DOUBLE_EQ(aplicados[0].ancho, 5);
    EXPECT_DOUBLE_EQ(aplicados[0].alto, 2.5);
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Propiedades, ZoomFueraDeLimitesSeAvisaYNoCambiaNada) {
    // 0, a negative value and 100000 all lie outside 1 to 1000. Each raises one message, and the
    // size stays at 20 x 10.
    for (const char* zoom : {"0", "-50", "100000"}) {
        SCOPED_TRACE(zoom);
        g.mostrados.clear();
        auto d = Dialogo(Obj(ObjImagen));
        Activar(*d);
        d->Zoom->setFocus();
        QTest::keyClicks(d->Zoom, zoom);
        QTest::keyClick(d->Zoom, Qt::Key_Return);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].texto, "El Zoom debe estar entre 1 y 1000.");
        EXPECT_DOUBLE_EQ(d->ImagenAncho->Value(), 20);
        EXPECT_DOUBLE_EQ(d->ImagenAlto->Value(), 10);
    }
    // A zoom that would make the picture larger than the limit.
    g.mostrados.clear();
    PosicionObjeto o = Obj(ObjImagen);
    o.ancho = 5000;
    auto d = Dialogo(o);
    // 1000 % of 5000 mm would give 50,000 mm. AplicarZoom refuses with one message and returns
    // false, keeping 5000.
    d->Zoom->setValue(1000);
    EXPECT_FALSE(d->AplicarZoom());
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_DOUBLE_EQ(d->ImagenAncho->Value(), 5000);
}

TEST_F(Propiedades, TamanoOriginalPorLaResolucionDeLaImagen) {
    auto d = Dialogo(Obj(ObjImagen)); // a.png: 600 x 300 pixels at 300 dpi
    EXPECT_NEAR(d->tamanoNatural().width(), 50.8, 0.001);
    d->Zoom->setValue(30);
    // The original-size button resets the zoom to 100 and sets the boxes to the natural 50.8 x
    // 25.4 mm, within the boxes' rounding.
    d->TamanoOriginal->DoClick();
    EXPECT_DOUBLE_EQ(d->Zoom->Value(), 100);
    EXPECT_NEAR(d->ImagenAncho->Value(), 50.8, 0.005);
    EXPECT_NEAR(d->ImagenAlto->Value(), 25.4, 0.005);
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_DOUBLE_EQ(aplicados[0].ancho, d->tamanoNatural().width()); // not the box's rounding

    // The folder note names the real folder, and the list holds the folder's pictures.
    EXPECT_TRUE(d->NotaCarpeta->text().startsWith(
        QString::fromUtf8("Las imágenes deben de situarse en la carpeta: \n")));
    EXPECT_TRUE(d->NotaCarpeta->text().endsWith(QDir::toNativeSeparators(carpeta)));
    EXPECT_EQ(d->ListaImagenes->currentItem()->text(), "a.png");
}

TEST_F(Propiedades, ElegirUnArchivoQueNoEsImagenAvisaYNoCambiaLaImagen) {
    QFile vacio(carpeta + "/vacio.png");
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    auto d = Dialogo(Obj(ObjImagen));
    // Choosing the empty file in the list reports it, and the object stays on a.png with its size.
    const auto items = d->ListaImagenes->findItems("vacio.png", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    d->ListaImagenes->setCurrentItem(items[0]);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "Este archivo no es una imagen");
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Critico);
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].nombre, "a.png");
    EXPECT_DOUBLE_EQ(aplicados[0].ancho, 20);
}

TEST_F(Propiedades, UnaImagenQueFaltaAbreIgualYLaCarpetaSeCrea) {
    // With the folder gone and the picture missing, the dialog still opens and recreates the
    // folder, and the natural size is empty.
    QDir(carpeta).removeRecursively();
    PosicionObjeto o = Obj(ObjImagen);
    o.nombre = "falta.png";
    auto d = Dialogo(o);
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_TRUE(d->tamanoNatural().isEmpty());
    d->TamanoOriginal->DoClick(); // nothing to measure: said, and nothing changes
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_DOUBLE_EQ(d->ImagenAncho->Value(), 20);
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    // Applying returns the sample untouched, missing name included.
    EXPECT_EQ(aplicados[0], o);
}

TEST_F(Propiedades, MedidasEscritasComoTextoOCeroSeRechazan) {
    const PosicionObjeto o = Obj(ObjCuadro);
    auto d = Dialogo(o);
    Activar(*d);
    d->CuadroAncho->setFocus();
    // The number box rejects the letters, so the earlier value of 20 remains.
    QTest::keyClicks(d->CuadroAncho, "abc");
    EXPECT_DOUBLE_EQ(d->CuadroAncho->Value(), 20); // letters never enter a number box
    d->CuadroAncho->setText("");
    QTest::keyClicks(d->CuadroAncho, "0");
    // A zero width stops Accept with the range message; nothing is emitted and the dialog is not
    // accepted.
    d->Aceptar->DoClick();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto,
              "El Ancho y el Alto deben ser mayores que 0 y no pasar de 10.000 mm.");
    EXPECT_TRUE(aplicados.isEmpty());
    EXPECT_NE(d->result(), QDialog::Accepted);
    d->Cancelar->DoClick();
    EXPECT_EQ(d->objeto(), o);
}

namespace {
// Every caption of a window shown whole: labels, frame titles, buttons and lists.
QStringList Recortados(QWidget& w) {
    // Returns the captions that do not fit: visible one-line text labels wider than their contents
    // and group titles that need 16 pixels of margin. It also returns button captions, with the
    // '&' mnemonic marker removed, that need 8 pixels, and combo boxes narrower than their minimum
    // size hint. An empty list means everything fits.
    QStringList r;
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || !l->pixmap().isNull() || l->text().isEmpty())
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            r << l->text();
    }
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        if (g->isVisible() && g->fontMetrics().horizontalAdvance(g->title()) + 16 > g->width())
            r << g->title();
    for (BotonKora* b : w.findChildren<BotonKora*>()) {
        QString t = b->Caption();
        t.remove(QLatin1Char('&'));
        if (b->isVisible() && b->fontMetrics().horizontalAdvance(t) + 8 > b->width())
            r << t;
    }
    for (QComboBox* c : w.findChildren<QComboBox*>())
        if (c->isVisible() && c->width() < c->minimumSizeHint().width())
            r << c->currentText();
    return r;
}
} // namespace

TEST_F(Propiedades, NingunRotuloRecortadoEnNingunPanel) {
    // With KORA_CAPTURAS set, each panel is also saved there as a picture.
    const QString capturas = qEnvironmentVariable("KORA_CAPTURAS");
    const std::pair<PosicionObjeto, const char*> casos[] = {
        {Obj(ObjLinea), "linea"},
        {Obj(ObjCuadro), "cuadro"},
        {Obj(ObjTexto), "texto"},
        {Obj(ObjVariable), "variable"},
        {Obj(ObjCampo), "campo"},
        {Obj(ObjCodigoBarras, OrigenTexto), "barras-texto"},
        {Obj(ObjCodigoBarras, OrigenCampo), "barras-campo"},
        {Obj(ObjImagen), "grafico"}};
    for (const auto& [o, nombre] : casos) {
        auto d = Dialogo(o);
        Activar(*d);
        EXPECT_EQ(Recortados(*d), QStringList{}) << nombre;
        if (!capturas.isEmpty())
            d->grab().save(capturas + "/propiedades-" + nombre + ".png");
    }
}

TEST_F(Propiedades, UnNombreDeImagenEnMayusculasSeReconoce) {
    PosicionObjeto o = Obj(ObjImagen);
    o.nombre = "A.PNG"; // as the old program stored it; the file is a.png
    auto d = Dialogo(o);
    ASSERT_NE(d->ListaImagenes->currentItem(), nullptr);
    // The stored upper-case name selects the lower-case file, and its natural size is measured.
    // Applying keeps the name as it was stored.
    EXPECT_EQ(d->ListaImagenes->currentItem()->text(), "a.png");
    EXPECT_NEAR(d->tamanoNatural().width(), 50.8, 0.001);
    d->Aplicar->DoClick();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0], o);
}

TEST_F(Propiedades, ElTabuladorRecorreElPanelEnSuOrden) {
    auto d = Dialogo(Obj(ObjLinea));
    Activar(*d);
    d->LineaX->setFocus();
    // Starts from LineaX and records the focus after each of nine Tab presses, giving ten widgets:
    // the panel's boxes in order, then the three buttons.
    QList<QWidget*> recorrido{QApplication::focusWidget()};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        recorrido << QApplication::focusWidget();
    }
    EXPECT_EQ(recorrido, (QList<QWidget*>{d->LineaX, d->LineaY, d->LineaX2, d->LineaY2,
                                          d->LineaGrueso, d->LineaEstilo, d->LineaVincular,
                                          d->Aplicar, d->Aceptar, d->Cancelar}));
}

TEST_F(Propiedades, LoAplicadoSeGuardaYSeLeeIgual) {
    // Each kind through the dialog, the format's storage and the dialog again: what comes back
    // is what was applied, within the storage's rounding (positions 3 decimals, sizes 2).
    QFile esquema(qEnvironmentVariable("KORA_DATA") + "/esquema.sql");
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    Conexion c;
    c.abrir(dir.filePath("ENVIOQVR.sqlite"), QString::fromUtf8(esquema.readAll()));
    AlmacenEtiquetas almacen(c);
    FormatoEtiqueta f;
    f.Codigo = "PRUEBA";
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 40;

    QList<PosicionObjeto> guardados;
    for (const PosicionObjeto& o : TodosLosTipos()) {
        auto d = Dialogo(o);
        QComboBox* vinculo = ListaVinculo(*d, o.tipo);
        // Always moves the link to a different target. The sorted lists hold Campo B at index 2,
        // so index 1 (Campo A) is chosen. The image list holds Campo B at index 1, so index 2
        // (Campo A again) is chosen.
        vinculo->setCurrentIndex(vinculo->currentIndex() == 1 ? 2 : 1);
        d->Aceptar->DoClick();
        guardados << d->objeto();
    }
    // All nine objects are stored under one format and read back in the same order.
    almacen.grabar(f, guardados);
    const QList<PosicionObjeto> leidos = almacen.leerObjetos("PRUEBA");
    ASSERT_EQ(leidos.size(), guardados.size());
    for (int i = 0; i < leidos.size(); ++i) {
        SCOPED_TRACE(i);
        PosicionObjeto esperado = guardados[i];
        // x = 12.3456 is stored to three decimals, which is off by 0.0004, and sizes keep two
        // decimals. After the tolerant check, the stored values are copied into the expectation so
        // every other field must match exactly.
        EXPECT_NEAR(leidos[i].x, esperado.x, 0.0005);
        EXPECT_NEAR(leidos[i].ancho, esperado.ancho, 0.005);
        esperado.x = leidos[i].x;
        esperado.ancho = leidos[i].ancho;
        EXPECT_EQ(leidos[i], esperado);
        aplicados.clear();
        auto d = Dialogo(leidos[i]);
        // The object as read must also pass through the dialog unchanged.
        d->Aplicar->DoClick();
        ASSERT_EQ(aplicados.size(), 1);
        EXPECT_EQ(aplicados[0], leidos[i]);
    }
}

TEST_F(Propiedades, AltPAplicaYEscapeCierraSinAplicarMas) {
    auto d = Dialogo(Obj(ObjCuadro));
    Activar(*d);
    d->CuadroX->setFocus();
    d->CuadroFormato->setCurrentIndex(0);
    // Alt+P triggers the Aplicar button's mnemonic while focus is in a box, applying the
    // rectangle.
    QTest::keyClick(d->CuadroX, Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].forma, FormaRectangulo);
    EXPECT_TRUE(d->isVisible()); // "A&plicar" keeps the dialog open
    d->CuadroFormato->setCurrentIndex(3);
    // Escape closes the dialog as Rejected; the later shape change is neither applied nor kept.
    QTest::keyClick(d->CuadroFormato, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(aplicados.size(), 1);
    EXPECT_EQ(d->objeto().forma, FormaRectangulo); // as last applied
}

TEST_F(Propiedades, AplicarYLuegoAceptarDejaLoAplicado) {
    // caja and campo are member pointers, so one table pairs a box with the object field it
    // writes. antes seeds the field, and despues is the value set in the box.
    struct Caso {
        PosicionObjeto o;
        NumKora* PropiedadesEtiqueta::*caja;
        double PosicionObjeto::*campo;
        double antes, despues;
    };
    const Caso casos[] = {
        {Obj(ObjCodigoBarras), &PropiedadesEtiqueta::TextoX, &PosicionObjeto::x, 2, 5},
        {Obj(ObjCuadro), &PropiedadesEtiqueta::CuadroX, &PosicionObjeto::x, 2, 5},
        {Obj(ObjCuadro), &PropiedadesEtiqueta::CuadroAncho, &PosicionObjeto::ancho, 20, 25},
        {Obj(ObjTexto), &PropiedadesEtiqueta::TextoY, &PosicionObjeto::y, 30, 33},
        {Obj(ObjLinea), &PropiedadesEtiqueta::LineaY2, &PosicionObjeto::alto, 5, 8},
        {Obj(ObjImagen), &PropiedadesEtiqueta::ImagenX, &PosicionObjeto::x, 1, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.o.tipo);
        aplicados.clear();
        PosicionObjeto o = c.o;
        o.*c.campo = c.antes;
        auto d = Dialogo(o);
        Activar(*d);
        (d.get()->*c.caja)->setValue(c.despues);
        // Aplicar and Aceptar each emit aplicado, so two entries are expected, each carrying the
        // new value.
        QTest::mouseClick(d->Aplicar, Qt::LeftButton);
        QTest::mouseClick(d->Aceptar, Qt::LeftButton);
        ASSERT_EQ(aplicados.size(), 2);
        EXPECT_EQ(aplicados[0].*c.campo, c.despues);
        EXPECT_EQ(aplicados[1].*c.campo, c.despues);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
}

TEST_F(Propiedades, UnaVariableGuardadaDeVeinteLetrasSeAplica) {
    PosicionObjeto o = Obj(ObjVariable);
    o.nombre = QStringLiteral("Anilla del criador 1"); // 20: the canvas takes 25
    auto d = Dialogo(o);
    Activar(*d);
    d->TextoX->setValue(3);
    // Typing stops at 10 characters for a variable, yet a stored 20-character name applies without
    // a message.
    QTest::mouseClick(d->Aplicar, Qt::LeftButton);
    EXPECT_TRUE(g.mostrados.isEmpty());
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].nombre, o.nombre);
    EXPECT_EQ(aplicados[0].x, 3);
}

TEST_F(Propiedades, ElTamanoDeUnCampoMultilineaSeEscribe) {
    PosicionObjeto o = Obj(ObjCampo);
    o.multilinea = false;
    auto d = Dialogo(o);
    Activar(*d);
    EXPECT_FALSE(d->TextoAncho->isEnabled());
    // Ticking multi-line enables the width and height boxes, and the sizes set in them are applied
    // on Accept.
    QTest::mouseClick(d->Multilinea, Qt::LeftButton);
    ASSERT_TRUE(d->Multilinea->Value());
    EXPECT_TRUE(d->TextoAncho->isEnabled());
    EXPECT_TRUE(d->TextoAlto->isEnabled());
    d->TextoAncho->setValue(56.6);
    d->TextoAlto->setValue(10);
    QTest::mouseClick(d->Aceptar, Qt::LeftButton);
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_TRUE(aplicados[0].multilinea);
    EXPECT_DOUBLE_EQ(aplicados[0].ancho, 56.6);
    EXPECT_DOUBLE_EQ(aplicados[0].alto, 10);
}

TEST_F(Propiedades, CtrlAEnElTextoYEnterEnUnaListaAcepta) {
    auto d = Dialogo(Obj(ObjVariable));
    Activar(*d);
    d->Contenido->setFocus();
    // Ctrl+A selects the whole content, so the typed word replaces PESO.
    QTest::keyClick(d->Contenido, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d->Contenido, "Anilla");
    EXPECT_EQ(d->Contenido->Text(), "Anilla");
    d->Alineacion->setFocus();
    // Return in a combo box accepts the dialog and emits the object once.
    QTest::keyClick(d->Alineacion, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(aplicados[0].nombre, "Anilla");
}
