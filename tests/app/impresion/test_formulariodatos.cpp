// "Datos de un fichero…" in the form "Impresión de Etiquetas": a sheet's rows in the "Selectivo"
// list, marked by keyboard and mouse, printed as breeders are.

#include "../hojascalculo/hojasprueba.h"
#include "baseprograma.h"
#include "button/botonkora.h"
#include "conexion.h"
#include "documents/paginas.h"
#include "esquemaprueba.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/formatohoja.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/listamarcas.h"
#include "mensajes.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "utilidades.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FormularioDatos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
        ModeloImpresion::OlvidarHojas();
        ASSERT_EQ(HacerHojas(dir.path()), QString());
    }
    void TearDown() override { Global().cerrarBaseDatos(); }
    QTemporaryDir dir;
};

PosicionObjeto Poblacion() {
    PosicionObjeto o = CampoNombre(4, 20);
    o.nombre = "Poblacion";
    return o;
}

} // namespace

TEST_F(FormularioDatos, FilasDeUnaHojaEnSelectivoYEnElPdf) {
    AlmacenEtiquetas(*Global().Conexion)
        .grabar(FormatoDePrueba("S1"), {CampoNombre(), Poblacion()});
    AnadirCriadores(*Global().Conexion, {"Criador Uno"});
    MensajesGrabadora mensajes;
    QStringList respuestas{dir.filePath("datos.xlsx"), dir.filePath("salida.pdf")};
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    ImpresionEtiquetas f;
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::qWait(20);
    ASSERT_EQ(f.Lista->modelo()->rowCount(), 1);
    // Two sheets: the user is asked which, from a list, and takes the first ("Aves").
    mensajes.elecciones = {0};
    QTest::mouseClick(f.DatosFichero, Qt::LeftButton);
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].lista);
    EXPECT_EQ(mensajes.mostrados[0].rotulos, (QStringList{"Aves", "Otra"}));
    mensajes.mostrados.clear();
    ASSERT_TRUE(f.hoja());
    ASSERT_EQ(f.Lista->modelo()->rowCount(), 12);
    EXPECT_EQ(f.Lista->modelo()->texto(0), QString::fromUtf8("Ana Muñoz"));
    EXPECT_TRUE(
        f.OrigenDatos->text().contains(QString::fromUtf8("«datos.xlsx», hoja «Aves»: 12 filas")))
        << f.OrigenDatos->text().toStdString();
    EXPECT_TRUE(f.DatosCriadores->isEnabled());
    // By keyboard: the first is marked; Space marks the third too.
    f.Lista->setFocus();
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Down);
    QTest::keyClick(f.Lista, Qt::Key_Space);
    EXPECT_EQ(f.pedido().registrosHoja, (QList<int>{0, 2}));
    f.BotonPdf->DoClick();
    ASSERT_TRUE(QFile::exists(dir.filePath("salida.pdf")));
    const TextoPdf t = LeerTextoPdf(dir.filePath("salida.pdf"));
    EXPECT_EQ(t.buscar(QString::fromUtf8("Logroño")).size(), 1);
    EXPECT_EQ(t.buscar("Coruña").size(), 1);
    EXPECT_EQ(t.buscar("Cádiz").size(), 0);
    EXPECT_EQ(t.buscar("Criador").size(), 0);
    // Nothing marked: said in the file's words, nothing asked.
    QTest::mouseClick(f.DesmarcarTodos, Qt::LeftButton);
    mensajes.mostrados.clear();
    f.BotonPdf->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains("ninguna fila del fichero"));
    // Back to the breeders.
    QTest::mouseClick(f.DatosCriadores, Qt::LeftButton);
    EXPECT_FALSE(f.hoja());
    ASSERT_EQ(f.Lista->modelo()->rowCount(), 1);
    EXPECT_EQ(f.Lista->modelo()->texto(0), "Criador Uno");
}

TEST_F(FormularioDatos, FicheroIlegibleOCancelado) {
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("S1"), {CampoNombre()});
    AnadirCriadores(*Global().Conexion, {"Criador Uno"});
    QFile roto(dir.filePath("roto.xlsx"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write(QByteArray("PK\x03\x04", 4) + QByteArray(64, 'x'));
    roto.close();
    MensajesGrabadora mensajes;
    QStringList respuestas{dir.filePath("roto.xlsx"), QString(), dir.filePath("datos.ods")};
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
    ImpresionEtiquetas f;
    f.show();
    QTest::qWait(20);
    EXPECT_FALSE(f.DatosFichero_Click());
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(
        mensajes.mostrados[0].texto.startsWith(QString::fromUtf8("No se puede leer «roto.xlsx»")));
    EXPECT_FALSE(f.DatosFichero_Click()); // the file dialog cancelled
    // The sheet question cancelled: the breeders stay.
    mensajes.elecciones = {-1};
    EXPECT_FALSE(f.DatosFichero_Click());
    EXPECT_FALSE(f.hoja());
    EXPECT_EQ(f.Lista->modelo()->rowCount(), 1);
}

// A field that no column names gets a list of the file's columns: chosen with the keyboard, it
// prints at once, and the next time the same format reads a file of that name (from any folder)
// the choice is there; "(en blanco)" forgets it.
TEST_F(FormularioDatos, ColumnaElegidaParaUnCampoSinLaSuya) {
    PosicionObjeto ave = CampoNombre(4, 26);
    ave.nombre = "Ave";
    AlmacenEtiquetas(*Global().Conexion).grabar(FormatoDePrueba("S1"), {CampoNombre(), ave});
    AnadirCriadores(*Global().Conexion, {"Criador Uno"});
    ASSERT_TRUE(QDir(dir.path()).mkdir("otra"));
    ASSERT_TRUE(QFile::copy(dir.filePath("datos.ods"), dir.filePath("otra/datos.ods")));
    MensajesGrabadora mensajes;
    QStringList respuestas{dir.filePath("datos.ods"), dir.filePath("ave.pdf")};
    const auto dialogos = ProveedorDialogos.sustituir(
        [&](const QString&, const QString&, const QString&, const QString&, bool) {
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
    const auto lector = AbrirEnLector.sustituir([](const QString&) {});
    {
        ImpresionEtiquetas f;
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::qWait(20);
        EXPECT_FALSE(f.ColumnasCampos->isVisible());
        mensajes.elecciones = {0}; // the sheet "Aves"
        ASSERT_TRUE(f.DatosFichero_Click());
        ASSERT_TRUE(f.ColumnasCampos->isVisible());
        auto* lista = f.ColumnasCampos->findChild<QComboBox*>("Columna_ave");
        ASSERT_NE(lista, nullptr);
        // Only the field without a column of its name ("Nombre" has one).
        EXPECT_EQ(f.ColumnasCampos->findChildren<QComboBox*>().size(), 1);
        EXPECT_EQ(lista->currentText(), "(en blanco)");
        EXPECT_EQ(lista->count(), 7);
        EXPECT_TRUE(f.OrigenDatos->text().contains("Sin columna (salen en blanco): Ave."))
            << f.OrigenDatos->text().toStdString();
        // Tab goes from "Criadores" to the list.
        f.DatosCriadores->setFocus();
        QTest::keyClick(f.DatosCriadores, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), lista)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nada"));
        // Down six times: "Notas", the last column.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        EXPECT_EQ(lista->currentText(), "Notas");
        EXPECT_FALSE(f.OrigenDatos->text().contains("Sin columna"))
            << f.OrigenDatos->text().toStdString();
        EXPECT_EQ(f.pedido().columnasElegidas, (QHash<QString, QString>{{"ave", "Notas"}}));
        QTest::mouseClick(f.MarcarTodos, Qt::LeftButton);
        f.BotonPdf->DoClick();
        const TextoPdf t = LeerTextoPdf(dir.filePath("ave.pdf"));
        EXPECT_EQ(t.buscar("Canario").size(), 1);
        EXPECT_EQ(t.buscar("Jilguero").size(), 1);
        EXPECT_EQ(t.buscar("Diamante").size(), 1);
    }
    // Another day, the same list from another folder: the choice is kept.
    respuestas = {dir.filePath("otra/datos.ods")};
    {
        ImpresionEtiquetas f;
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::qWait(20);
        mensajes.elecciones = {0};
        ASSERT_TRUE(f.DatosFichero_Click());
        auto* lista = f.ColumnasCampos->findChild<QComboBox*>("Columna_ave");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->currentText(), "Notas");
        EXPECT_EQ(f.pedido().columnasElegidas, (QHash<QString, QString>{{"ave", "Notas"}}));
        // Home: "(en blanco)", forgotten.
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Home);
        EXPECT_EQ(lista->currentText(), "(en blanco)");
        EXPECT_TRUE(f.pedido().columnasElegidas.isEmpty());
    }
    EXPECT_TRUE(FormatoHoja::ColumnasElegidas("S1", "datos.ods").isEmpty());
    EXPECT_TRUE(mensajes.mostrados.size() == 2) << mensajes.mostrados.size();
}

// A format designed against a file says so, proposes the file where it was last read, and asks
// for it instead of printing breeders.
TEST_F(FormularioDatos, UnFormatoDeFicheroProponeSuFichero) {
    FormatoEtiqueta fmt = FormatoDePrueba("S2");
    fmt.Nombretabla = FormatoHoja::NombreTabla("/en/otro/puesto/datos.xlsx");
    AlmacenEtiquetas(*Global().Conexion).grabar(fmt, {CampoNombre()});
    AnadirCriadores(*Global().Conexion, {"Criador Uno"});
    ASSERT_TRUE(FormatoHoja::RecordarRuta(dir.filePath("datos.xlsx")));
    MensajesGrabadora mensajes;
    QStringList pedidos;
    const auto dialogos =
        ProveedorDialogos.sustituir([&](const QString&, const QString& carpeta, const QString&,
                                        const QString& propuesto, bool) {
            pedidos << carpeta + "|" + propuesto;
            return QString();
        });
    ImpresionEtiquetas f;
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::qWait(20);
    EXPECT_EQ(f.Lista->modelo()->rowCount(), 0);
    EXPECT_TRUE(f.OrigenDatos->text().contains(QString::fromUtf8("(«datos.xlsx»)")))
        << f.OrigenDatos->text().toStdString();
    f.BotonPdf->DoClick();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(
        QString::fromUtf8("toma sus datos de un fichero («datos.xlsx»)")));
    EXPECT_FALSE(f.DatosFichero_Click());
    EXPECT_EQ(pedidos, QStringList{QDir(dir.path()).absolutePath() + "|datos.xlsx"});
}
