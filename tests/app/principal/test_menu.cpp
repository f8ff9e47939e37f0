#include "carpetaprograma.h"
#include "conexion.h"

#include "button/botonkora.h"
#include "lista.h"
#include "mensajes.h"
#include "perfilini.h"
#include "principal/menu.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"
#include <QSqlQuery>

#include <QTest>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own: the schema beside an INI, and the program pointed at it.
class ProgramaDePrueba : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString ini() const { return dir.filePath("ENVIOQVR.INI"); }

    QTemporaryDir dir;
    CarpetaPrograma programa{dir.path()};
    int alto = 1024;
    int fines = 0;
    Gancho<int()>::Sustitucion altoPantalla{Menu::altoPantalla, [this] { return alto; }};
    Gancho<void()>::Sustitucion fin{FinPrograma, [this] { ++fines; }};
};

} // namespace

TEST_F(ProgramaDePrueba, ArranqueLeeElIniEnLasHojas) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    PerfilIni::escribir(ini(), "DATOS", "NombreCriador", "Juan");
    PerfilIni::escribir(ini(), "DATOS", "Domicilio", "Calle Mayor");
    PerfilIni::escribir(ini(), "DATOS", "Numero", "7");
    PerfilIni::escribir(ini(), "DATOS", "Localidad", "Cuenca");
    PerfilIni::escribir(ini(), "DATOS", "Cpostal", "16001");
    PerfilIni::escribir(ini(), "DATOS", "Certifico", QString(200, 'c'));
    PerfilIni::escribir(ini(), "DATOS", "Logotipo", "   ");
    MensajesGrabadora g;
    Menu m;
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
    EXPECT_EQ(m.windowTitle(), "Documentos Envios QVR");
    EXPECT_EQ(m.SSTab1->count(), 3);
    // The tab's caption, with its access key.
    EXPECT_EQ(m.SSTab1->tabText(1).remove('&'), QString::fromUtf8("Hoja Cesión QVR"));
    EXPECT_EQ(m.Pla[0]->Text(), "Juan");
    EXPECT_EQ(m.Pla[19]->Text(), "Cuenca");
    EXPECT_EQ(m.Pla[23]->Text(), "16001");
    EXPECT_EQ(m.Pla[1]->Text(), ""); // missing key: empty, no message
    EXPECT_EQ(m.Ces[2]->Text(), "Calle Mayor  7");
    EXPECT_EQ(m.Ces[13]->Text(), "Cuenca");
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(m.Ces[14]->Text(), hoy.toString("dd"));
    EXPECT_EQ(m.Ces[15]->Text(), QLocale().monthName(hoy.month()).toUpper());
    EXPECT_EQ(m.Ces[16]->Text(), hoy.toString("yyyy"));
    EXPECT_EQ(m.Hoc[0]->Text(), QString(126, 'c'));
    EXPECT_TRUE(m.Logo->pixmap().isNull()); // blanks only: no logo
    EXPECT_EQ(m.Sex->count(), 3);
    EXPECT_EQ(m.Sex->currentText(), "Macho");
    EXPECT_EQ(m.Paneles[1]->text(), QString::fromUtf8("Versión.: 2010.02"));
    EXPECT_FALSE(Global().TablaImpresoras.isEmpty());
    QLocale::setDefault(QLocale::c());
}

TEST_F(ProgramaDePrueba, SinIniTodoVacioYSinMensajes) {
    MensajesGrabadora g;
    Menu m;
    EXPECT_TRUE(g.mostrados.isEmpty());
    EXPECT_EQ(m.Pla[0]->Text(), "");
    EXPECT_EQ(m.Ces[2]->Text(), "  ");
}

TEST_F(ProgramaDePrueba, UnLogoQueNoEsImagenSeInformaEnElArranque) {
    QFile f(dir.filePath("logo.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no soy una imagen");
    f.close();
    PerfilIni::escribir(ini(), "DATOS", "Logotipo", f.fileName());
    MensajesGrabadora g;
    Menu m;
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("481"));
    EXPECT_TRUE(g.mostrados[0].texto.contains("Form_Load"));
}

TEST_F(ProgramaDePrueba, PantallaDe767SeRechazaY768Arranca) {
    {
        alto = 767;
        MensajesGrabadora g;
        Menu m;
        m.Form_Activate();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].titulo, QString::fromUtf8(" Control Resolución"));
        EXPECT_EQ(
            g.mostrados[0].texto,
            QString::fromUtf8("ATENCION, Este programa necesita una Resolución mínima  \r\n") +
                QString(30, ' ') + "de 1024x768 ");
        EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Pregunta);
        EXPECT_EQ(fines, 1);
        EXPECT_FALSE(Global().Conexion);
    }
    {
        alto = 768;
        MensajesGrabadora g;
        Menu m;
        m.Form_Activate();
        EXPECT_TRUE(g.mostrados.isEmpty());
        EXPECT_EQ(fines, 1);
        ASSERT_TRUE(Global().Conexion);
        EXPECT_TRUE(QFile::exists(dir.filePath("ENVIOQVR.sqlite")));
        ASSERT_TRUE(Global().ListaCriadores);
        EXPECT_TRUE(Global().ListaAves->estaAbierta());
    }
}

TEST_F(ProgramaDePrueba, UnCriadorAnadidoSeEncuentraTrasLaSiguienteActivacion) {
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    ASSERT_TRUE(Global().ListaCriadores);
    // Another form adds a breeder through its own list on the same connection.
    {
        Lista propia(*Global().Conexion, "SELECT * FROM CRIADORES ORDER BY Nombre");
        propia.abrir();
        propia.anadir();
        propia.asignar("Nombre", "Mª José D'Arco");
        propia.actualizar();
    }
    // The main window looks names up in the database itself, not in a copy read at activation:
    // the new breeder is found at once, and after the next activation just the same.
    EXPECT_TRUE(Global().ListaCriadores->buscar("Nombre", "mª josé d'arco"));
    EXPECT_EQ(Global().ListaCriadores->texto("Nombre"), QString::fromUtf8("Mª José D'Arco"));
    m.Form_Activate(); // the modal form closed
    EXPECT_TRUE(Global().ListaCriadores->buscar("Nombre", "mª josé d'arco"));
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(ProgramaDePrueba, BaseDeDatosInservibleSeInformaYLaVentanaSigue) {
    QFile f(dir.filePath("ENVIOQVR.sqlite"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, '\x07'));
    f.close();
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(
        g.mostrados[0].texto.startsWith(QString::fromUtf8("Nº Error......................: 3343")));
    EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Form_Activate"));
    EXPECT_FALSE(Global().ListaCriadores);
    EXPECT_EQ(fines, 0);
    QFile leido(f.fileName());
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), QByteArray(2048, '\x07'));
}

TEST_F(ProgramaDePrueba, DestinatarioAnadidoEnSuFormularioSeRellenaAlCerrarlo) {
    MensajesGrabadora g;
    Menu m;
    m.show();
    m.Form_Activate();
    // The recipients form stands in: it adds the breeder the sheet names and closes.
    Menu::registrarFormulario("Datos_Criador1", [](Menu*) {
        Global().Conexion->ejecutar("INSERT INTO CRIADORES (Nombre, Localidad) VALUES (?, ?)",
                                    {QString::fromUtf8("Rosa Díaz"), "Lugo"});
    });
    m.Pla[8]->setText(QString::fromUtf8("rosa díaz"));
    QTest::mouseClick(m.Grabaplantilla, Qt::LeftButton);
    EXPECT_EQ(m.Pla[8]->Text(), QString::fromUtf8("Rosa Díaz"));
    EXPECT_EQ(m.Pla[12]->Text(), "Lugo");
    EXPECT_EQ(m.Pla[20]->Text(), "Lugo");
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(ProgramaDePrueba, VentanaFijaSinMaximizarYBotonesDeBusquedaConLupa) {
    MensajesGrabadora g;
    Menu m;
    EXPECT_FALSE(m.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(m.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(m.minimumSize(), m.maximumSize());
    for (TextKora* t : {m.Pla[8], m.Pla[15], m.Ces[6], m.Ces[7], m.Hoc[1], m.Hoc[2]})
        EXPECT_FALSE(t->BotonPicture().isNull()) << t->objectName().toStdString();
}

TEST_F(ProgramaDePrueba, BaseQueNoSePuedeCrearSeInformaUnaVezConDondeBuscaLosDatos) {
    // Whoever runs the tests, a database whose place lies in a folder that does not exist cannot
    // be created, as in a program folder the user cannot write.
    ASSERT_TRUE(
        QFile::link(dir.filePath("no_existe/ENVIOQVR.sqlite"), dir.filePath("ENVIOQVR.sqlite")));
    MensajesGrabadora g;
    Menu m;
    Menu::registrarFormulario("Datos_Aves", [](Menu*) {});
    m.Form_Activate();
    QTest::mouseClick(m.BotonAve, Qt::LeftButton); // a record form closes: activation again
    QTest::mouseClick(m.BotonAve, Qt::LeftButton);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("ENVIOQVR_RUTA"))
        << g.mostrados[0].texto.toStdString();
    EXPECT_TRUE(g.mostrados[0].texto.contains(dir.path())) << g.mostrados[0].texto.toStdString();
    EXPECT_FALSE(Global().Conexion);
}

TEST_F(ProgramaDePrueba, ElArchivoDelProgramaAnteriorSeOfreceUnaVez) {
    // An ENVIOQVR.MDB in the data folder (here one that is not a database): asked once at the
    // first activation; "Sí" imports it, and a file it cannot read is reported with nothing
    // written. The question never comes back.
    QFile mdb(dir.filePath("envioqvr.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.write("esto no es una base de datos de Access");
    mdb.close();
    {
        MensajesGrabadora g;
        g.respuestas = {Mensajes::Si};
        Menu m;
        m.Form_Activate();
        m.Form_Activate();
        ASSERT_EQ(g.mostrados.size(), 2);
        EXPECT_EQ(g.mostrados[0].titulo, "Importar datos");
        EXPECT_TRUE(g.mostrados[0].texto.contains("envioqvr.mdb"));
        EXPECT_TRUE(g.mostrados[1].texto.contains("Importar")); // the procedure report
        EXPECT_FALSE(Global().ListaCriadores->buscar("Nombre", "Ana"));
    }
    MensajesGrabadora g;
    Menu otra;
    otra.Form_Activate();
    EXPECT_TRUE(g.mostrados.isEmpty());
}

// A hand-edited settings file with a stray "[DATOS" line: the sound section is read, and the
// skipped line is named at start-up.
TEST_F(ProgramaDePrueba, UnaLineaRotaDelIniSeSaltaYSeNombra) {
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DATOS\r\n[DATOS]\r\nNombreCriador=Juan\r\nTelefono=975\r\n");
    f.close();
    MensajesGrabadora g;
    Menu m;
    EXPECT_EQ(m.Pla[0]->Text(), "Juan");
    EXPECT_EQ(m.Pla[6]->Text(), "975");
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("1: [DATOS")) << g.mostrados[0].texto.toStdString();
}

// Closing a label window leaves the main window active with the focus on the button that opened
// it, not on a control the user cannot see.
TEST_F(ProgramaDePrueba, TrasLasVentanasDeEtiquetasElFocoVuelveAlBoton) {
    MensajesGrabadora g;
    for (const char* nombre : {"CreaEtiquetasCuadros", "ImpresionEtiquetas"}) {
        SCOPED_TRACE(nombre);
        Menu::registrarFormulario(nombre, [](Menu* menu) {
            QDialog d(menu);
            d.show();
            QApplication::setActiveWindow(&d);
            d.close();
        });
    }
    Menu m;
    m.show();
    QApplication::setActiveWindow(&m);
    m.Form_Activate();
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        m.BotonKora3[i]->setFocus();
        QTest::mouseClick(m.BotonKora3[i], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.focusWidget(), m.BotonKora3[i])
            << (m.focusWidget() ? m.focusWidget()->objectName().toStdString() : "-");
    }
}
