// "Datos de un fichero…" in the form "Impresión de Etiquetas": a sheet's rows in the "Selectivo"
// list, marked by keyboard and mouse, printed as breeders are.

#include "../hojascalculo/hojasprueba.h"
#include "baseprograma.h"
#include "button/botonkora.h"
#include "conexion.h"
#include "documents/paginas.h"
#include "esquemaprueba.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/listaregistros.h"
#include "labels/modelo/modeloimpresion.h"
#include "labels/ventanas/impresionetiquetas.h"
#include "labels/ventanas/listamarcas.h"
#include "mensajes.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "utilidades.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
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
    // Two sheets: the user is asked which, and takes the first ("Aves").
    mensajes.elecciones = {0};
    QTest::mouseClick(f.DatosFichero, Qt::LeftButton);
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(mensajes.mostrados[0].rotulos, (QStringList{"Aves", "Otra", "Cancelar"}));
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
    // The sheet question cancelled ("Cancelar" is the last button): the breeders stay.
    mensajes.elecciones = {2};
    EXPECT_FALSE(f.DatosFichero_Click());
    EXPECT_FALSE(f.hoja());
    EXPECT_EQ(f.Lista->modelo()->rowCount(), 1);
}
