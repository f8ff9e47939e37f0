// The form "Impresión de Etiquetas" driven headless, with real key and mouse events.

#include "baseprograma.h"
#include "button/botonkora.h"
#include "components/flexgrid.h"
#include "conexion.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "esquemaprueba.h"
#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/modelo/trabajoetiquetas.h"
#include "labels/ventanas/hojaetiquetas.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/imprimir.h"
#include "labels/ventanas/listamarcas.h"
#include "mensajes.h"
#include "num/numkora.h"
#include "principal/composicion.h"
#include "principal/menu.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "utilidades.h"

#include "button/optionkora.h"
#include "labels/ventanas/vistapreviaetiquetas.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class Formulario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
        ModeloImpresion::OlvidarHojas();
    }
    void TearDown() override { Global().cerrarBaseDatos(); }
    static void activar(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::qWait(20);
    }
    // Lets queued work (the F2 that starts editing, the committed cell) run.
    static void esperar() {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(10);
    }
    // Types a text into the focused widget, key by key (accented letters too).
    static void teclear(const QString& texto) {
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    QTemporaryDir dir;
};

TEST_F(Formulario, RejillaDeFormatosYDibujoDeLaHoja) {
    FormatoEtiqueta a = FormatoDePrueba("A1");
    a.SeparaVertical = 6; // columns print 6 mm apart, and the picture shows them so
    FormatoEtiqueta b = FormatoDePrueba("B2");
    b.Ncolumnas = 2;
    b.NFilas = 5;
    AlmacenEtiquetas(*Global().Conexion).grabar(a, {CampoNombre()});
    AlmacenEtiquetas(*Global().Conexion).grabar(b, {CampoNombre()});
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    activar(f);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Impresión de Etiquetas"));
    EXPECT_EQ(f.Formatos->TextMatrix(0, 0), QString::fromUtf8("Código"));
    EXPECT_EQ(f.Formatos->TextMatrix(1, 0), "A1");
    EXPECT_EQ(f.Formatos->TextMatrix(1, 3), "A4");
    EXPECT_EQ(f.Formatos->TextMatrix(1, 4), "3 x 8");
    EXPECT_EQ(f.Formatos->TextMatrix(2, 6), "B2");
    EXPECT_TRUE(f.Formatos->ColHidden(6));
    ASSERT_TRUE(f.formato());
    EXPECT_EQ(f.formato()->Codigo, "A1");

    // A click on label (2, 3) chooses it; a click in the gap between columns goes back to 1, 1.
    QRectF r23;
    for (const auto& e : f.Hoja->etiquetas())
        if (e.columna == 2 && e.fila == 3)
            r23 = e.rect;
    QTest::mouseClick(f.Hoja, Qt::LeftButton, {}, f.Hoja->aPantalla(r23.center()).toPoint());
    EXPECT_EQ(f.pedido().columnaInicio, 2);
    EXPECT_EQ(f.pedido().filaInicio, 3);
    const QPointF hueco(r23.left() - 3, r23.center().y()); // inside the 6 mm gap
    QTest::mouseClick(f.Hoja, Qt::LeftButton, {}, f.Hoja->aPantalla(hueco).toPoint());
    EXPECT_EQ(f.pedido().columnaInicio, 1);
    EXPECT_EQ(f.pedido().filaInicio, 1);
    EXPECT_FALSE(f.Hoja->hayMarca());

    // From the keyboard: Tab leaves the format grid for the sheet, whose arrows move the start.
    f.Formatos->vista()->setFocus();
    QTest::keyClick(f.Formatos->vista(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Hoja);
    EXPECT_EQ(f.formato()->Codigo, "A1");
    QTest::keyClick(f.Hoja, Qt::Key_Right);
    QTest::keyClick(f.Hoja, Qt::Key_Down);
    QTest::keyClick(f.Hoja, Qt::Key_Down);
    EXPECT_EQ(f.pedido().columnaInicio, 2);
    EXPECT_EQ(f.pedido().filaInicio, 3);
    QTest::keyClick(f.Hoja, Qt::Key_Home);
    EXPECT_EQ(f.pedido().columnaInicio, 1);
    EXPECT_EQ(f.pedido().filaInicio, 1);

    // Another format: the start goes back to 1, 1.
    QTest::mouseClick(f.Hoja, Qt::LeftButton, {}, f.Hoja->aPantalla(r23.center()).toPoint());
    f.Formatos->setFocus();
    QTest::keyClick(f.Formatos->vista(), Qt::Key_Down);
    esperar();
    ASSERT_TRUE(f.formato());
    EXPECT_EQ(f.formato()->Codigo, "B2");
    EXPECT_EQ(f.pedido().columnaInicio, 1);
    EXPECT_EQ(f.Hoja->etiquetas().size(), 10);
    // Below the last format there is no key: the choice stays.
    QTest::keyClick(f.Formatos->vista(), Qt::Key_Down);
    esperar();
    EXPECT_EQ(f.formato()->Codigo, "B2");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Formulario, ValoresDeVariablesConElTeclado) {
    FormatoEtiqueta a = FormatoDePrueba("V1");
    a.Nombretabla = Etiquetas::SinTabla;
    PosicionObjeto barras;
    barras.tipo = ObjCodigoBarras;
    barras.origenBarras = OrigenVariable;
    barras.nombre = "Codigo";
    barras.x = 1;
    barras.ancho = 40;
    barras.alto = 10;
    AlmacenEtiquetas(*Global().Conexion)
        .grabar(a, {Variable("Lote", 0, 0), barras, Variable("Lote", 2, 2)});
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    activar(f);
    EXPECT_TRUE(f.Tipo->isTabEnabled(2));
    ASSERT_EQ(f.ValorCampo->Rows(), 8);
    EXPECT_EQ(f.ValorCampo->TextMatrix(0, 0), "Lote");
    EXPECT_EQ(f.ValorCampo->TextMatrix(1, 0), "Codigo");
    EXPECT_EQ(f.ValorCampo->TextMatrix(2, 0), "Lote");
    EXPECT_EQ(f.ValorCampo->Cell(FlexGrid::CeldaFondo, 0, 0).toLongLong(), 0xC0FFFF);
    EXPECT_EQ(f.ValorCampo->Cell(FlexGrid::CeldaFondo, 1, 0).toLongLong(), 0xC0C0FF);

    // Choosing the tab puts the focus in the grid, column 1, already editing.
    f.Tipo->setCurrentIndex(2);
    esperar();
    EXPECT_EQ(f.ValorCampo->Col(), 1);
    QTest::keyClicks(QApplication::focusWidget(), "L-7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperar();
    EXPECT_EQ(f.ValorCampo->TextMatrix(0, 1), "L-7");
    EXPECT_EQ(f.ValorCampo->Row(), 1); // Enter moved down and editing goes on
    // At most 35 characters, accented ones too.
    const QString largo = QString::fromUtf8("ñáéíóúÑÁÉÍÓÚçüàèìòùâêîôûäëïöÿãõåæøœ"
                                            "xyz");
    teclear(largo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperar();
    EXPECT_EQ(f.ValorCampo->TextMatrix(1, 1), largo.left(35));
    EXPECT_EQ(f.ValorCampo->Row(), 2);
    QTest::keyClicks(QApplication::focusWidget(), "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperar();
    EXPECT_EQ(f.ValorCampo->TextMatrix(2, 1), "9");
    EXPECT_EQ(f.ValorCampo->Row(), 2); // no move to a row without a name
    EXPECT_EQ(f.pedido().variables, (QStringList{"L-7", largo.left(35), "9"}));

    // Up in the first row is ignored; column 0 is never edited.
    f.ValorCampo->setRow(0);
    f.ValorCampo->vista()->setFocus();
    esperar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(f.ValorCampo->vista(), Qt::Key_Up);
    esperar();
    EXPECT_EQ(f.ValorCampo->Row(), 0);
    // Down from the last named row stays there: the rows below have no name.
    f.ValorCampo->setRow(2);
    esperar();
    f.ValorCampo->vista()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(f.ValorCampo->vista(), Qt::Key_Down);
    esperar();
    EXPECT_EQ(f.ValorCampo->Row(), 2);
    f.ValorCampo->setRow(5); // not even by program
    esperar();
    EXPECT_EQ(f.ValorCampo->Row(), 2);
    f.ValorCampo->setCol(0);
    esperar();
    EXPECT_EQ(f.ValorCampo->Col(), 1);
    EXPECT_EQ(f.ValorCampo->TextMatrix(0, 0), "Lote");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Formulario, SelectivoPdfCriadorBorradoYContinuarHoja) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("S1"), {CampoNombre()});
    AnadirCriadores(*Global().Conexion, {"Carmen", "Ana", "Bea", "Dora"});
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("salida.pdf");
    int pedidos = 0;
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            ++pedidos;
            return pdf;
        });
    QStringList abiertos;
    const auto lector = AbrirEnLector.sustituir([&](const QString& d) { abiertos << d; });
    {
        ImpresionEtiquetas f;
        activar(f);
        ASSERT_EQ(f.Lista->modelo()->rowCount(), 4);
        EXPECT_EQ(f.Lista->modelo()->texto(0), "Ana");
        // The first entry is marked and current on opening.
        EXPECT_EQ(f.pedido().nombres, QStringList{"Ana"});
        EXPECT_TRUE(f.Lista->modelo()->marcada(0));
        EXPECT_EQ(f.Lista->currentIndex().row(), 0);
        EXPECT_FALSE(f.ContinuarHoja->isEnabled());
        // Every breeder: the run is told so, not given their names.
        f.MarcarTodos->DoClick();
        EXPECT_TRUE(f.pedido().todos);
        EXPECT_TRUE(f.pedido().nombres.isEmpty());
        f.DesmarcarTodos->DoClick();
        EXPECT_FALSE(f.pedido().todos);
        EXPECT_TRUE(f.pedido().nombres.isEmpty());
        // Nothing chosen: said before any file name is asked for, nothing written.
        f.BotonPdf->DoClick();
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_TRUE(mensajes.mostrados[0].texto.contains(QString::fromUtf8("ningún criador")));
        EXPECT_EQ(pedidos, 0);
        EXPECT_FALSE(QFile::exists(pdf));
        mensajes.mostrados.clear();
        // Keyboard: Space marks the current entry.
        f.Lista->setFocus();
        QTest::keyClick(f.Lista, Qt::Key_Space);
        QTest::keyClick(f.Lista, Qt::Key_Down);
        QTest::keyClick(f.Lista, Qt::Key_Down);
        QTest::keyClick(f.Lista, Qt::Key_Space);
        EXPECT_EQ(f.pedido().nombres, (QStringList{"Ana", "Carmen"}));
        // Carmen is deleted after being chosen.
        Global().Conexion->ejecutar("DELETE FROM CRIADORES WHERE Nombre = 'Carmen'");
        f.NumEtiquetas->setFocus();
        QTest::keyClick(f.NumEtiquetas, Qt::Key_End);
        QTest::keyClick(f.NumEtiquetas, Qt::Key_Backspace);
        QTest::keyClicks(f.NumEtiquetas, "2");
        EXPECT_EQ(f.copias(), 2);
        EXPECT_EQ(f.BarraEtiquetas->value(), 2);
        f.BotonPdf->DoClick();
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_TRUE(mensajes.mostrados[0].texto.contains("Carmen"));
        ASSERT_EQ(abiertos, QStringList{pdf});
        const TextoPdf t = LeerTextoPdf(pdf);
        EXPECT_EQ(t.buscar("Ana").size(), 2);
        EXPECT_TRUE(t.buscar("Carmen").isEmpty());
        // The sheet was left after label 2: "Continuar hoja" starts at column 3, row 1.
        EXPECT_TRUE(f.ContinuarHoja->isEnabled());
        f.ContinuarHoja->DoClick();
        EXPECT_EQ(f.pedido().columnaInicio, 3);
        EXPECT_EQ(f.pedido().filaInicio, 1);
    }
    {
        // While the program runs, a new form remembers it.
        ImpresionEtiquetas f;
        EXPECT_TRUE(f.ContinuarHoja->isEnabled());
        EXPECT_EQ(f.pedido().columnaInicio, 1);
    }
}

// A PDF over an existing file is asked about once; No leaves the file as it was.
TEST_F(Formulario, PdfSobreUnArchivoQueYaExistePregunta) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("R1"), {CampoNombre()});
    AnadirCriadores(*Global().Conexion, {"Ana"});
    const QString pdf = dir.filePath("r.pdf");
    QFile anterior(pdf);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    QStringList abiertos;
    const auto lector = AbrirEnLector.sustituir([&](const QString& d) { abiertos << d; });
    ImpresionEtiquetas f;
    activar(f);
    for (const Mensajes::Respuesta r : {Mensajes::No, Mensajes::Si}) {
        MensajesGrabadora mensajes;
        mensajes.respuestas = {r};
        f.BotonPdf->DoClick();
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_TRUE(mensajes.mostrados[0].texto.contains("\"r.pdf\" ya existe"))
            << mensajes.mostrados[0].texto.toStdString();
        EXPECT_EQ(mensajes.mostrados[0].botones, Mensajes::Botones::SiNo);
        QFile leido(pdf);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        if (r == Mensajes::No) {
            EXPECT_EQ(leido.readAll(), QByteArray("anterior"));
            EXPECT_TRUE(abiertos.isEmpty());
        } else {
            EXPECT_TRUE(leido.readAll().startsWith("%PDF"));
            EXPECT_EQ(abiertos, QStringList{pdf});
        }
    }
}

// A step typed in the third column numbers the variable from the value typed: every label, and
// "Continuar hoja" goes on from the last label printed; a start without digits is refused.
TEST_F(Formulario, NumerarUnaVariableYContinuarHoja) {
    FormatoEtiqueta a = FormatoDePrueba("NV");
    a.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(*Global().Conexion).grabar(a, {Variable("Anilla", 4, 12)});
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("anillas.pdf");
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    ImpresionEtiquetas f;
    activar(f);
    f.Tipo->setCurrentIndex(2);
    esperar();
    QTest::keyClicks(QApplication::focusWidget(), "ANILLA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperar();
    // To the step column with the keyboard, and a step of 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    f.ValorCampo->vista()->setFocus();
    QTest::keyClick(f.ValorCampo->vista(), Qt::Key_Right);
    esperar();
    ASSERT_EQ(f.ValorCampo->Col(), 2);
    QTest::keyClick(f.ValorCampo->vista(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperar();
    ASSERT_EQ(f.ValorCampo->TextMatrix(0, 2), "1");
    f.BotonPdf->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(
        QString::fromUtf8("La variable «Anilla» no se puede numerar. El valor inicial «ANILLA» "
                          "no tiene ninguna cifra")))
        << mensajes.mostrados[0].texto.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    mensajes.mostrados.clear();

    f.ValorCampo->setTextMatrix(0, 1, "A-0098");
    f.NumEtiquetas->setValue(10);
    f.BotonPdf->DoClick();
    // Each run's numbers, read and the file taken away, so the next run writes a new file
    // instead of asking to replace it.
    auto numeros = [&] {
        QStringList r;
        for (const PalabraPdf& w : LeerTextoPdf(pdf).palabras)
            r << w.texto;
        QFile::remove(pdf);
        return r;
    };
    auto desde = [](int primero, int cuantos) {
        QStringList r;
        for (int n = primero; n < primero + cuantos; ++n)
            r << QStringLiteral("A-%1").arg(n, 4, 10, QLatin1Char('0'));
        return r;
    };
    EXPECT_EQ(numeros(), desde(98, 10));
    // Printed again without "Continuar hoja": from the first value again.
    f.NumEtiquetas->setValue(2);
    f.BotonPdf->DoClick();
    EXPECT_EQ(numeros(), desde(98, 2));
    f.ContinuarHoja->DoClick();
    f.NumEtiquetas->setValue(3);
    f.BotonPdf->DoClick();
    EXPECT_EQ(numeros(), desde(100, 3));
    f.ContinuarHoja->DoClick();
    f.BotonPdf->DoClick();
    EXPECT_EQ(numeros(), desde(103, 3));
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Formulario, NumeroDeEtiquetasYPestanas) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("N1"), {CampoNombre()});
    ImpresionEtiquetas f;
    activar(f);
    EXPECT_FALSE(f.Tipo->isTabEnabled(2)); // no variables
    f.NumEtiquetas->setFocus();
    QTest::keyClick(f.NumEtiquetas, Qt::Key_End);
    QTest::keyClick(f.NumEtiquetas, Qt::Key_Backspace);
    QTest::keyClicks(f.NumEtiquetas, "0");
    EXPECT_EQ(f.copias(), 1);
    QTest::keyClick(f.NumEtiquetas, Qt::Key_Tab); // leaving the box shows it
    EXPECT_EQ(f.NumEtiquetas->Value(), 1);
    f.BarraEtiquetas->setValue(37);
    EXPECT_EQ(f.copias(), 37);
    f.BarraEtiquetas->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(std::abs(f.copias() - 37), 10);
    EXPECT_EQ(f.modo(), ImpresionEtiquetas::ModoSelectivo);
    f.Tipo->setCurrentIndex(1);
    EXPECT_EQ(f.modo(), ImpresionEtiquetas::ModoTextoLibre);
    EXPECT_TRUE(f.pedido().textoLibre);
    // The size, style and font tools set the free text's font.
    f.Tamanos->setCurrentIndex(f.Tamanos->findText("12"));
    f.Estilos[0]->click();
    ASSERT_GE(f.Fuentes->count(), 2);
    const int otra = (f.Fuentes->currentIndex() + 1) % f.Fuentes->count();
    f.Fuentes->setCurrentIndex(otra);
    EXPECT_EQ(f.pedido().fuente.pointSizeF(), 12);
    EXPECT_TRUE(f.pedido().fuente.bold());
    EXPECT_EQ(f.pedido().fuente.family(), f.Fuentes->itemText(otra));
    // The free-text box is the label: 70 x 37 mm at 56.7 twips a mm.
    EXPECT_NEAR(f.TextoLibre->width(), 70 * 56.7 / 15, 1);
    EXPECT_NEAR(f.TextoLibre->height(), 37 * 56.7 / 15, 1);
}

// The free text on a sheet with wide top and left margins: the box is the whole label (the
// sheet's margins are not the label's), the font list starts on the label's default font and
// the font chosen is the one printed; lines that do not fit are told before the run, and
// "Cancelar" writes nothing.
TEST_F(Formulario, TextoLibreConLaEtiquetaEnteraYSuLetra) {
    FormatoEtiqueta hoja = FormatoDePrueba("L1");
    hoja.MargenSup = 15.48;
    hoja.MargenIzda = 6;
    hoja.AltoEtiqueta = 38.1;
    hoja.AnchoEtiqueta = 63.5;
    AlmacenEtiquetas(*Global().Conexion).grabar(hoja, {CampoNombre()});
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("libre.pdf");
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    ImpresionEtiquetas f;
    activar(f);
    EXPECT_NEAR(f.TextoLibre->width(), 63.5 * 56.7 / 15, 1);
    EXPECT_NEAR(f.TextoLibre->height(), 38.1 * 56.7 / 15, 1);
    // The list starts on the font a label gets by default, as the system resolves "Arial".
    EXPECT_EQ(f.Fuentes->currentText(),
              QFontInfo(QFont("Arial")).family().section(" [", 0, 0).trimmed());
    EXPECT_FALSE(f.Fuentes->currentText().contains('['));
    // Keyboard: the free-text tab, then the text.
    f.Tipo->setCurrentIndex(1);
    f.TextoLibre->setFocus();
    QTest::keyClicks(f.TextoLibre, "Uno");
    QTest::keyClick(f.TextoLibre, Qt::Key_Return);
    QTest::keyClicks(f.TextoLibre, "Dos");
    QTest::keyClick(f.TextoLibre, Qt::Key_Return);
    QTest::keyClicks(f.TextoLibre, "Tres");
    const int mono = f.Fuentes->findText("DejaVu Sans Mono");
    ASSERT_GE(mono, 0);
    f.Fuentes->setCurrentIndex(mono);
    f.BotonPdf->DoClick();
    EXPECT_TRUE(mensajes.mostrados.isEmpty())
        << (mensajes.mostrados.isEmpty() ? "" : mensajes.mostrados[0].texto.toStdString());
    ASSERT_TRUE(QFile::exists(pdf));
    const TextoPdf t = LeerTextoPdf(pdf);
    for (const char* l : {"Uno", "Dos", "Tres"})
        EXPECT_EQ(t.buscar(l).size(), 1) << l;
    bool ok = false;
    const QString fuentes = Ejecutar("pdffonts", {pdf}, &ok);
    EXPECT_TRUE(fuentes.contains("DejaVuSansMono")) << fuentes.toStdString();
    // Twenty lines do not fit: said with how many, "Cancelar" writes nothing.
    QFile::remove(pdf);
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(f.TextoLibre, Qt::Key_Return);
        QTest::keyClicks(f.TextoLibre, "Otra");
    }
    mensajes.elecciones = {1};
    f.BotonPdf->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(QString::fromUtf8("tiene 23 líneas")))
        << mensajes.mostrados[0].texto.toStdString();
    EXPECT_EQ(mensajes.mostrados[0].rotulos, QStringList({"Imprimir igualmente", "Cancelar"}));
    EXPECT_FALSE(QFile::exists(pdf));
}

// Bar codes the format cannot encode: one summary before the run, in the preview and the PDF
// alike, instead of one error report per breeder.
TEST_F(Formulario, CodigosQueNoCabenUnSoloAvisoAntes) {
    PosicionObjeto barras;
    barras.tipo = ObjCodigoBarras;
    barras.nombre = "Ncriador";
    barras.formatoBarras = 8;
    barras.origenBarras = OrigenCampo;
    barras.x = 4;
    barras.y = 12;
    barras.ancho = 40;
    barras.alto = 12;
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("B1"), {CampoNombre(), barras});
    AnadirCriadores(*Global().Conexion, {"Ana", "Bea", "Carmen"}); // Ncriador "N-1" ...
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("b.pdf");
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    int vistas = 0;
    const auto vista = ImpresionEtiquetas::mostrarVistaPrevia.sustituir(
        [&](int, QSizeF, const PintarPaginaEtiquetas&) { ++vistas; });
    ImpresionEtiquetas f;
    activar(f);
    f.MarcarTodos->DoClick();
    // The summary's own buttons: "Cancelar" shows and writes nothing, the other one goes on.
    mensajes.elecciones = {1, 0, 1, 0};
    f.VistaPrevia->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(vistas, 0);
    const QString texto = mensajes.mostrados[0].texto;
    EXPECT_TRUE(texto.startsWith(
        QString::fromUtf8("3 criadores tienen un Ncriador que no cabe en Code 128C: Ana («N-1»)")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("Pulse")) << texto.toStdString();
    EXPECT_EQ(mensajes.mostrados[0].rotulos, QStringList({"Ver igualmente", "Cancelar"}));
    f.VistaPrevia->DoClick();
    EXPECT_EQ(vistas, 1);
    f.BotonPdf->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 3); // one each, never one per breeder
    EXPECT_EQ(mensajes.mostrados[2].rotulos, QStringList({"Imprimir igualmente", "Cancelar"}));
    EXPECT_FALSE(QFile::exists(pdf));
    f.BotonPdf->DoClick();
    EXPECT_EQ(mensajes.mostrados.size(), 4);
    for (const auto& m : mensajes.mostrados)
        EXPECT_NE(m.titulo, "Control Errores") << m.texto.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// Breeders who share a name: each entry of the list prints its own breeder.
TEST_F(Formulario, CriadoresDelMismoNombreDesdeLaLista) {
    PosicionObjeto localidad = CampoNombre(4, 12);
    localidad.nombre = "Localidad";
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("A1"), {localidad});
    for (const auto& [n, l] :
         QList<QPair<QString, QString>>{{"Ana", "Sevilla"}, {"Ana", "Bilbao"}, {"ana", "Cuenca"}})
        Global().Conexion->ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                                    {n, l});
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("ana.pdf");
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    ImpresionEtiquetas f;
    activar(f);
    ASSERT_EQ(f.Lista->modelo()->rowCount(), 3);
    // Mouse: the second entry alone.
    f.DesmarcarTodos->DoClick();
    const QRect r = f.Lista->visualRect(f.Lista->modelo()->index(1));
    QTest::mouseClick(f.Lista->viewport(), Qt::LeftButton, {}, r.center());
    f.BotonPdf->DoClick();
    const TextoPdf uno = LeerTextoPdf(pdf);
    EXPECT_EQ(uno.buscar("Bilbao").size(), 1);
    EXPECT_TRUE(uno.buscar("Sevilla").isEmpty());
    f.MarcarTodos->DoClick();
    f.BotonPdf->DoClick();
    const TextoPdf todos = LeerTextoPdf(pdf);
    for (const char* l : {"Sevilla", "Bilbao", "Cuenca"})
        EXPECT_EQ(todos.buscar(l).size(), 1) << l;
}

// A long list opens with its first page, reads on as it is scrolled, and is walked and marked with
// the keys: Space marks, the arrows and Page Down only move, Ctrl+End reaches the last breeder.
TEST_F(Formulario, ListaLargaSeRecorreYMarcaConElTeclado) {
    Conexion& c = *Global().Conexion;
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    c.empezarTransaccion();
    for (int i = 0; i < 1000; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)",
                   {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
    c.confirmar();
    ImpresionEtiquetas f;
    activar(f);
    ListaRegistros& l = *f.Lista->modelo();
    EXPECT_LT(l.rowCount(), 1000);
    f.Lista->setFocus();
    // The first is marked on opening: Space unmarks it; two rows down, Space marks the third.
    QTest::keyClick(f.Lista, Qt::Key_Space);
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    EXPECT_EQ(f.pedido().nombres, QStringList{"C0002"});
    QTest::keyClick(f.Lista, Qt::Key_PageDown);
    const int trasPagina = f.Lista->currentIndex().row();
    EXPECT_GT(trasPagina, 2);
    EXPECT_FALSE(l.marcada(trasPagina));
    // Scrolled to the bottom, the list reads the next page.
    const int leidas = l.rowCount();
    f.Lista->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(l.rowCount(), leidas);
    // Ctrl+End: the last breeder, the rest read in batches while the window stays alive.
    QTest::keyClick(f.Lista, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 1000 && f.Lista->yendoAlFinal(); ++i)
        QTest::qWait(2);
    EXPECT_TRUE(l.completa());
    EXPECT_EQ(l.rowCount(), 1000);
    EXPECT_EQ(f.Lista->currentIndex().row(), 999);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    QTest::keyClick(f.Lista, Qt::Key_Up);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    EXPECT_EQ(f.pedido().nombres, (QStringList{"C0002", "C0998", "C0999"}));
    QTest::keyClick(f.Lista, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f.Lista->currentIndex().row(), 0);
    // "Marcar Todos", then the first unmarked with Space: every other breeder, in order.
    QTest::mouseClick(f.MarcarTodos, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.Lista);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    const PedidoEtiquetas p = f.pedido();
    EXPECT_TRUE(p.todos);
    EXPECT_EQ(p.excluidas, QSet<qint64>{l.clave(0)});
    TrabajoEtiquetas t(c, QString(), p);
    ASSERT_EQ(t.registros(), 999);
    EXPECT_EQ(t.nombreRegistro(0), "C0001");
    EXPECT_EQ(t.nombreRegistro(998), "C0999");
}

// As in a list of several choices: Shift with the arrows, Shift+click and a drag mark a stretch
// with the state of the entry last marked or unmarked.
TEST_F(Formulario, TramosConMayusculasYArrastrando) {
    Conexion& c = *Global().Conexion;
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    for (int i = 0; i < 12; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)",
                   {QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))});
    ImpresionEtiquetas f;
    activar(f);
    ListaRegistros& l = *f.Lista->modelo();
    f.Lista->setFocus();
    auto marcadas = [&] {
        QList<int> r;
        for (int i = 0; i < l.rowCount(); ++i)
            if (l.marcada(i))
                r << i;
        return r;
    };
    auto punto = [&](int fila) { return f.Lista->visualRect(l.index(fila)).center(); };
    // The first comes marked: Space unmarks it, Shift+Down twice unmarks nothing more; then Space
    // on the third marks it and Shift+Down twice marks the two below.
    QTest::keyClick(f.Lista, Qt::Key_Space);
    QTest::keyClick(f.Lista, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(marcadas(), QList<int>{});
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    QTest::keyClick(f.Lista, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(f.Lista, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(marcadas(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(f.Lista->currentIndex().row(), 4);
    // A click on the 7th marks it; Shift+click on the 10th marks the 7th to the 10th.
    QTest::mouseClick(f.Lista->viewport(), Qt::LeftButton, {}, punto(6));
    QTest::mouseClick(f.Lista->viewport(), Qt::LeftButton, Qt::ShiftModifier, punto(9));
    EXPECT_EQ(marcadas(), (QList<int>{2, 3, 4, 6, 7, 8, 9}));
    // A press on the 3rd unmarks it, and dragging down to the 5th unmarks those passed over.
    QTest::mousePress(f.Lista->viewport(), Qt::LeftButton, {}, punto(2));
    QMouseEvent mover(QEvent::MouseMove, QPointF(punto(4)),
                      QPointF(f.Lista->viewport()->mapToGlobal(punto(4))), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Lista->viewport(), &mover);
    QTest::mouseRelease(f.Lista->viewport(), Qt::LeftButton, {}, punto(4));
    EXPECT_EQ(marcadas(), (QList<int>{6, 7, 8, 9}));
    EXPECT_EQ(f.pedido().nombres, (QStringList{"C06", "C07", "C08", "C09"}));
}

// Ctrl+End straight after opening, when bringing the last entry of the first page into view reads
// the rest of the list: the current entry still goes on to the last breeder.
TEST_F(Formulario, ControlFinLlegaAlUltimoCuandoLaVistaLeeElResto) {
    Conexion& c = *Global().Conexion;
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    const int total = ListaRegistros::Pagina + ListaRegistros::Pagina / 2;
    c.empezarTransaccion();
    for (int i = 0; i < total; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES (?)",
                   {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
    c.confirmar();
    ImpresionEtiquetas f;
    activar(f);
    ListaRegistros& l = *f.Lista->modelo();
    ASSERT_FALSE(l.completa());
    f.Lista->setFocus();
    QTest::keyClick(f.Lista, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 1000 && f.Lista->yendoAlFinal(); ++i)
        QTest::qWait(2);
    EXPECT_TRUE(l.completa());
    EXPECT_EQ(f.Lista->currentIndex().row(), total - 1);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    EXPECT_EQ(
        f.pedido().nombres,
        (QStringList{"C0000", QStringLiteral("C%1").arg(total - 1, 4, 10, QLatin1Char('0'))}));
}

// After "Marcar Todos" every entry shows marked: the current one is still told apart from the
// others, so that the arrows visibly move among marked entries (and over an unmarked one).
TEST_F(Formulario, LaEntradaActualSeVeEntreLasMarcadas) {
    Conexion& c = *Global().Conexion;
    AlmacenEtiquetas(c).grabar(FormatoDePrueba("A1"), {CampoNombre()});
    for (int i = 0; i < 4; ++i)
        c.ejecutar("INSERT INTO CRIADORES (Nombre) VALUES ('Igual')");
    ImpresionEtiquetas f;
    activar(f);
    QTest::mouseClick(f.MarcarTodos, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f.Lista);
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Down);
    // The unmarked entry and the current one each differ from a marked one.
    QTest::keyClick(f.Lista, Qt::Key_Space);
    QTest::keyClick(f.Lista, Qt::Key_Up);
    ASSERT_EQ(f.Lista->currentIndex().row(), 1);
    const QImage vista = f.Lista->viewport()->grab().toImage();
    auto fila = [&](int r) { return vista.copy(f.Lista->visualRect(f.Lista->modelo()->index(r))); };
    // Pixels that an eye tells apart: a shade of difference in the highlight is not it.
    auto distintos = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
                if (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                        std::abs(ca.blue() - cb.blue()) >
                    120)
                    ++n;
            }
        return n;
    };
    const int ancho = f.Lista->viewport()->width();
    EXPECT_EQ(distintos(fila(0), fila(3)), 0); // both marked, neither current
    EXPECT_GE(distintos(fila(1), fila(0)), ancho)
        << "the current entry looks like any other marked one";
    EXPECT_GE(distintos(fila(2), fila(0)), ancho); // unmarked
}

TEST_F(Formulario, ImpresoraCanceladaOAusente) {
    AlmacenEtiquetas(*Global().Conexion)
        .grabar(
            [] {
                FormatoEtiqueta f = FormatoDePrueba("P1");
                f.Nombretabla = Etiquetas::SinTabla;
                return f;
            }(),
            {TextoFijo("Hola")});
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    int dialogos = 0;
    const auto impresora = FormularioImpresora.sustituir([&] {
        ++dialogos;
        Global().DialogoCancelado = "SI";
    });
    f.BotonImpresora->DoClick();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer at all: said so, no dialog.
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_TRUE(mensajes.mostrados[0].texto.contains("impresora"));
        EXPECT_EQ(dialogos, 0);
    } else {
        EXPECT_EQ(dialogos, 1);
        EXPECT_TRUE(mensajes.mostrados.isEmpty());
        EXPECT_FALSE(f.ContinuarHoja->isEnabled()); // nothing printed
    }
}

// The stored formats cannot be read when "Impresora" is pressed: said so, not a button that
// silently does nothing; no printer is asked for.
TEST_F(Formulario, ImpresoraConLosFormatosIlegiblesLoDice) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("P1"), {TextoFijo("Hola")});
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    activar(f);
    int dialogos = 0;
    const auto impresora = FormularioImpresora.sustituir([&] { ++dialogos; });
    Global().Conexion->ejecutar("ALTER TABLE CABECERAETIQUETAS RENAME TO OTRA");
    mensajes.mostrados.clear();
    QTest::mouseClick(f.BotonImpresora, Qt::LeftButton);
    Global().Conexion->ejecutar("ALTER TABLE OTRA RENAME TO CABECERAETIQUETAS");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(mensajes.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("Procedimiento Error...: Impresora_Click"))
        << mensajes.mostrados[0].texto.toStdString();
    EXPECT_EQ(dialogos, 0);
}

TEST_F(Formulario, VistaPreviaConElMismoPintor) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("W1"), {CampoNombre()});
    QStringList nombres;
    for (int i = 0; i < 30; ++i)
        nombres << QStringLiteral("Cria%1").arg(i, 2, 10, QLatin1Char('0'));
    AnadirCriadores(*Global().Conexion, nombres);
    const QString pdf = dir.filePath("previa.pdf");
    // The preview's pages, written where a test can read them.
    const auto previa = ImpresionEtiquetas::mostrarVistaPrevia.sustituir(
        [&](int paginas, QSizeF paginaMm, const PintarPaginaEtiquetas& pintar) {
            EXPECT_NEAR(paginaMm.width(), 210, 0.5);
            EXPECT_NEAR(paginaMm.height(), 297, 0.5);
            QPdfWriter w(pdf);
            w.setPageLayout(QPageLayout(QPageSize(paginaMm, QPageSize::Millimeter),
                                        QPageLayout::Portrait, QMarginsF()));
            QPainter p(&w);
            for (int i = 0; i < paginas; ++i) {
                if (i > 0)
                    w.newPage();
                PintorEnMilimetros(p);
                pintar(p, i);
            }
        });
    {
        MensajesGrabadora mensajes;
        ImpresionEtiquetas f;
        f.MarcarTodos->DoClick();
        f.VistaPrevia->DoClick();
        EXPECT_TRUE(mensajes.mostrados.isEmpty());
    }
    ASSERT_EQ(PaginasPdf(pdf), 2);
    const TextoPdf t = LeerTextoPdf(pdf);
    EXPECT_EQ(t.buscar("Cria29").value(0).pagina, 1);
    EXPECT_NEAR(t.buscar("Cria01").value(0).caja.left(), 74, 0.6);
}

TEST_F(Formulario, CancelarUnaTiradaLargaNoDejaFichero) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("L1"), {CampoNombre()});
    QStringList nombres;
    for (int i = 0; i < 60; ++i)
        nombres << QStringLiteral("Cria%1").arg(i, 2, 10, QLatin1Char('0'));
    AnadirCriadores(*Global().Conexion, nombres);
    const QString pdf = dir.filePath("largo.pdf");
    int pedidos = 0;
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            ++pedidos;
            return pdf;
        });
    QStringList abiertos;
    const auto lector = AbrirEnLector.sustituir([&](const QString& d) { abiertos << d; });
    MensajesGrabadora mensajes;
    {
        ImpresionEtiquetas f;
        f.MarcarTodos->DoClick();
        // "Cancelar" of the progress dialog, pressed as soon as it exists.
        int cancelados = 0;
        QTimer boton;
        boton.setInterval(0);
        QObject::connect(&boton, &QTimer::timeout, [&] {
            for (auto* d : f.findChildren<QProgressDialog*>())
                if (!d->wasCanceled()) {
                    d->cancel();
                    ++cancelados;
                }
        });
        boton.start();
        f.BotonPdf->DoClick();
        boton.stop();
        EXPECT_EQ(cancelados, 1);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(abiertos.isEmpty());
        EXPECT_FALSE(f.ContinuarHoja->isEnabled());
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*", "*largo*"}, QDir::Files), QStringList());
}

TEST_F(Formulario, SinFormatosNoHayNadaQueImprimir) {
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    EXPECT_FALSE(f.formato());
    EXPECT_FALSE(f.BotonImpresora->isEnabled());
    EXPECT_FALSE(f.VistaPrevia->isEnabled());
    EXPECT_FALSE(f.BotonPdf->isEnabled());
    EXPECT_TRUE(f.Fin->isEnabled());
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Formulario, ElBotonDelMenuAbreElFormulario) {
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KORA_DATA") + "/esquema.sql",
                            dir.filePath("esquema.sql")));
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("M1"), {CampoNombre()});
    Global().cerrarBaseDatos();
    qputenv("ENVIOQVR_RUTA", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    const auto alto = Menu::altoPantalla.sustituir([] { return 1024; });
    MensajesGrabadora mensajes;
    ComponerPrograma();
    {
        Menu menu;
        activar(menu);
        ASSERT_TRUE(menu.BotonKora3[1]->isEnabled()); // "Impresión de Etiquetas"
        QString visto;
        QTimer::singleShot(50, [&] {
            if (auto* f = qobject_cast<ImpresionEtiquetas*>(QApplication::activeModalWidget())) {
                visto = f->formato() ? f->formato()->Codigo : QStringLiteral("-");
                f->Fin->DoClick();
            }
        });
        menu.BotonKora3[1]->DoClick();
        EXPECT_EQ(visto, "M1");
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    qunsetenv("ENVIOQVR_RUTA");
    qunsetenv("TEMP");
}

TEST_F(Formulario, DialogoDeImpresoras) {
    EXPECT_EQ(Imprimir::TextoPuerto("usb://Brother/QL-700:"),
              QString::fromUtf8("Los datos se imprimirán en: usb://Brother/QL-700"));
    QPrinter pr(QPrinter::HighResolution);
    pr.setPageSize(QPageSize(QPageSize::A5));
    pr.setPageOrientation(QPageLayout::Landscape);
    Imprimir d(pr);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Selección de Impresoras"));
    EXPECT_TRUE(d.Puerto->text().startsWith(QString::fromUtf8("Los datos se imprimirán en: ")));
    // Spanish numbers whatever the desktop's regional settings.
    EXPECT_EQ(d.Alto->text(), "Alto: 148,00");
    EXPECT_EQ(d.Ancho->text(), "Ancho: 210,00");
    EXPECT_TRUE(d.Apaisado->Value()); // opens with the printer's orientation
    Global().DialogoCancelado.clear();
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(Global().DialogoCancelado, "SI");
}

} // namespace

TEST(VistaPrevia, SoloPintaLasPaginasQueSeVen) {
    // 200,000 pages open at once: only those in view are painted, and any page can be reached.
    QList<int> pintadas;
    VistaPreviaEtiquetas d(200000, QSizeF(210, 297), [&](QPainter& p, int i) {
        pintadas << i;
        p.drawText(QPointF(10, 10), QString::number(i));
    });
    d.show();
    QApplication::processEvents();
    d.Paginas->viewport()->repaint();
    EXPECT_GE(pintadas.size(), 1);
    EXPECT_LE(d.Paginas->pintadas(), 4);
    EXPECT_EQ(pintadas.value(0), 0);
    QTest::keyClick(&d, Qt::Key_End);
    d.Paginas->viewport()->repaint();
    EXPECT_TRUE(pintadas.contains(199999));
    EXPECT_EQ(d.Posicion->text(), QString::fromUtf8("Página 200000 de 200000"));
    QTest::keyClick(&d, Qt::Key_PageUp);
    d.Paginas->viewport()->repaint();
    EXPECT_TRUE(pintadas.contains(199998));
    EXPECT_LE(d.Paginas->pintadas(), 12);
}

// Millions of pages at the highest zoom: every page can still be reached (page offsets beyond
// what a scroll bar counts), and long custom sheets never make the page cache hold more than its
// bytes.
TEST(VistaPrevia, MillonesDePaginasYCacheAcotadaEnBytes) {
    QList<int> pintadas;
    VistaPreviaEtiquetas d(3000000, QSizeF(210, 297), [&](QPainter& p, int i) {
        pintadas << i;
        p.drawText(QPointF(10, 10), QString::number(i));
    });
    d.show();
    d.Paginas->ponerEscala(12);
    QApplication::processEvents();
    QTest::keyClick(&d, Qt::Key_End);
    d.Paginas->viewport()->repaint();
    EXPECT_EQ(d.Paginas->paginaActual(), 2999999);
    EXPECT_TRUE(pintadas.contains(2999999));
    EXPECT_EQ(d.Posicion->text(), QString::fromUtf8("Página 3000000 de 3000000"));
    QTest::keyClick(&d, Qt::Key_PageUp);
    d.Paginas->viewport()->repaint();
    EXPECT_EQ(d.Paginas->paginaActual(), 2999998);
    d.Paginas->irA(1234567);
    EXPECT_EQ(d.Paginas->paginaActual(), 1234567);

    // A 5 m custom sheet at the highest zoom asked for.
    VistaPreviaEtiquetas largo(40, QSizeF(210, 5000), [](QPainter& p, int) {
        p.drawLine(QPointF(0, 0), QPointF(210, 5000));
    });
    largo.show();
    QApplication::processEvents();
    largo.Paginas->ponerEscala(12);
    for (int i = 0; i < 6; ++i) {
        largo.Paginas->irA(i * 3);
        largo.Paginas->viewport()->repaint();
        EXPECT_LE(largo.Paginas->bytesEnCache(), PaginasPrevias::BytesCache);
    }
    EXPECT_GE(largo.Paginas->pintadas(), 6);
    EXPECT_LT(largo.Paginas->escala(), 12);
}

// At the highest zoom a page is painted in bands, only those in view: where two bands meet the
// window shows exactly the pixels of the page painted whole, and Av Pág with a real key still goes
// to the next page and says which.
TEST(VistaPrevia, BandasSinCosturaAlZoomMasAlto) {
    auto pintar = [](QPainter& p, int i) {
        p.setPen(QPen(Qt::black, 0.3));
        p.drawRect(QRectF(5, 5, 200, 287));
        p.drawLine(QPointF(0, 0), QPointF(210, 297));
        p.drawEllipse(QRectF(20, 20, 60, 240));
        QFont f("DejaVu Sans");
        f.setPixelSize(9); // mm
        p.setFont(f);
        for (int k = 0; k < 30; ++k)
            p.drawText(QPointF(30, 12 + k * 9.5),
                       QString::fromUtf8("Página %1 línea %2 ñ").arg(i).arg(k));
    };
    QList<int> pintadas;
    VistaPreviaEtiquetas d(3, QSizeF(210, 297), [&](QPainter& p, int i) {
        pintadas << i;
        pintar(p, i);
    });
    d.show();
    QApplication::processEvents();
    d.Paginas->ponerEscala(1e9);
    PaginasPrevias& v = *d.Paginas;
    const double escala = v.escala();
    EXPECT_DOUBLE_EQ(escala, 12);
    const int banda = v.altoBanda();
    const QSize pagina(qRound(210 * escala), qRound(297 * escala));
    ASSERT_LT(banda, pagina.height() / 3); // several bands to a page
    ASSERT_LT(banda, v.viewport()->height());

    // The whole first page, painted at once as the bands are.
    QImage entera(pagina, QImage::Format_RGB32);
    entera.setDotsPerMeterX(qRound(escala * 1000));
    entera.setDotsPerMeterY(qRound(escala * 1000));
    entera.fill(Qt::white);
    {
        QPainter p(&entera);
        p.setRenderHint(QPainter::Antialiasing);
        PintorEnMilimetros(p);
        pintar(p, 0);
    }
    // The second and third bands' meeting in the middle of the window, some way to the right.
    const int hueco = 12; // the grey the preview leaves above and left of the first page
    const int y0 = hueco + 2 * banda - v.viewport()->height() / 2;
    v.verticalScrollBar()->setValue(y0);
    v.horizontalScrollBar()->setValue(300);
    pintadas.clear();
    const QImage vista = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(pintadas.isEmpty());
    EXPECT_TRUE(std::all_of(pintadas.begin(), pintadas.end(), [](int i) { return i == 0; }));
    const int x0 = hueco - 300;
    int distintos = 0, comparados = 0;
    for (int y = 0; y < vista.height(); ++y)
        for (int x = 0; x < vista.width(); ++x) {
            const QPoint enPagina(x - x0, y + y0 - hueco);
            if (!entera.rect().contains(enPagina))
                continue;
            ++comparados;
            // The antialiased edges of a stroke may differ by a shade or two between a band
            // and the whole page; a band out of place by a pixel differs by far more.
            const QRgb a = vista.pixel(x, y), b = entera.pixel(enPagina);
            distintos += std::abs(qGray(a) - qGray(b)) > 12;
        }
    EXPECT_GT(comparados, vista.width() * vista.height() / 2);
    EXPECT_EQ(distintos, 0);
    // Only the bands in view were painted, far fewer than the page has.
    EXPECT_LE(v.pintadas(), 2 + v.viewport()->height() / banda + 2);
    EXPECT_LE(v.bytesEnCache(), PaginasPrevias::BytesCache);

    QTest::keyClick(&d, Qt::Key_PageDown);
    v.viewport()->repaint();
    EXPECT_EQ(v.paginaActual(), 1);
    EXPECT_TRUE(pintadas.contains(1));
    EXPECT_EQ(d.Posicion->text(), QString::fromUtf8("Página 2 de 3"));
    QTest::keyClick(&d, Qt::Key_End);
    v.viewport()->repaint();
    EXPECT_EQ(d.Posicion->text(), QString::fromUtf8("Página 3 de 3"));
}

// Without a program to open PDF files, the file is still written and the message says where,
// without a technical error report.
TEST_F(Formulario, SinVisorDePdfSeDiceDondeQuedoElFichero) {
    FormatoEtiqueta f = FormatoDePrueba("V1");
    f.Nombretabla = Etiquetas::SinTabla;
    AlmacenEtiquetas(*Global().Conexion).grabar(f, {TextoFijo("Hola")});
    MensajesGrabadora mensajes;
    const QString pdf = dir.filePath("v.pdf");
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) { return pdf; });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {
        throw ErrorQVR(53, QString::fromUtf8("No hay ningún programa asociado a los archivos PDF"));
    });
    ImpresionEtiquetas w;
    activar(w);
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_NE(mensajes.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(QString::fromUtf8("se han guardado en")))
        << mensajes.mostrados[0].texto.toStdString();
}

// Without any printer, "Calibrar impresora…" says what to do.
TEST_F(Formulario, SinImpresoraQueCalibrarSeDiceQueHacer) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("K1"), {CampoNombre()});
    MensajesGrabadora mensajes;
    ImpresionEtiquetas f;
    activar(f);
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return; // the dialog itself is tested in the calibration tests
    QTest::keyClick(&f, Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(
        QString::fromUtf8("Instale la impresora en la configuración de impresoras del sistema")))
        << mensajes.mostrados[0].texto.toStdString();
}
