/*
 * Tests the main window's three document sheets (pets, cession and certificate) from typing to the
 * finished file. Covered are form filling, the FDF and filled PDF written for each sheet, save
 * dialogs and the remembered folder, replace prompts, numbered error messages, lookups, date and
 * photo fields, keyboard travel and captions that must fit. The Hojas fixture builds a temporary
 * program folder with the build's fonts and templates. Its hooks record each document sent to the
 * viewer in abiertos and answer every file dialog from respuestaDialogo and aceptarPropuesto. Each
 * test records messages in a MensajesGrabadora and checks the PDFs with the external qpdf and
 * pdftotext tools.
 */
#include "button/botonkora.h"
#include "button/optionkora.h"
#include "carpetaprograma.h"
#include "conexion.h"
#include "date/datekora.h"
#include "documents/datosaves.h"
#include "documents/datoscesion.h"
#include "documents/datoscriador.h"
#include "documents/paginas.h"
#include "fdfdocumento.h"
#include "lectorpdf.h"
#include "lista.h"
#include "mensajes.h"
#include "panel/panelkora.h"
#include "perfilini.h"
#include "principal/menu.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program and returns only its standard output, decoded as UTF-8, waiting at most 30
// seconds. When codigo is given it receives the exit code, which the tests compare with 0 to
// accept a PDF.
QString ejecutar(const QString& programa, const QStringList& args, int* codigo = nullptr) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    if (codigo)
        *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Copies only the plain files at the top of desde, not its subfolders. QFile::copy does not
// overwrite, so a file already in hacia is kept.
void copiarCarpeta(const QString& desde, const QString& hacia) {
    QDir().mkpath(hacia);
    for (const QString& f : QDir(desde).entryList(QDir::Files))
        QFile::copy(desde + "/" + f, hacia + "/" + f);
}

// A program folder with the schema, the fonts and the form templates of the build.
class Hojas : public ::testing::Test {
protected:
    // KORA_BIN names the build's output folder. Each test gets its own copy of the fonts and
    // templates, so a test can delete a template (see SinPlantilla...) without touching the build.
    void SetUp() override {
        const QString bin = qEnvironmentVariable("KORA_BIN");
        copiarCarpeta(bin + "/Fonts", dir.filePath("Fonts"));
        copiarCarpeta(bin + "/PdfOriginales", dir.filePath("PdfOriginales"));
    }
    // Adds one row to CRIADORES through the global connection. v must hold at least eight values
    // in the column order: name, street, number, town, province, ID, phone and postal code.
    void criador(const QStringList& v) {
        Global().Conexion->ejecutar(
            "INSERT INTO CRIADORES (Nombre, Domicilio, Numero, Localidad, Provincia, Dni, "
            "Telefono, Cpostal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }

    // Declared before programa, so it is built first and its path exists when programa is
    // constructed from it. The folder is removed with the fixture.
    QTemporaryDir dir;
    // The tests expect the sheets' FDF and PDF copies, the filled PDFs and ENVIOQVR.INI in this
    // folder.
    CarpetaPrograma programa{dir.path()};
    // Every path handed to AbrirEnLector, in call order. An empty list after a print means nothing
    // would have been shown to the user.
    QStringList abiertos;
    // The scripted save and open dialogs: the answer set, else the name proposed in the folder
    // proposed (a save dialog accepted with Enter) unless aceptarPropuesto is false, else Cancel.
    QString respuestaDialogo;
    // Tests set it to false together with an empty respuestaDialogo to play a Cancel on a save
    // dialog that proposes a name.
    bool aceptarPropuesto = true;
    QStringList carpetasDialogo; // the folder each dialog opened in
    // While this substitution is held, Menu::altoPantalla answers 1024 whatever screen runs the
    // tests.
    Gancho<int()>::Sustitucion altoPantalla{Menu::altoPantalla, [] { return 1024; }};
    // Instead of launching a viewer, the path is only recorded, so the tests run without opening
    // anything.
    Gancho<void(const QString&)>::Sustitucion lector{AbrirEnLector,
                                                     [this](const QString& d) { abiertos << d; }};
    // With respuestaDialogo empty, aceptarPropuesto true, a save dialog in dir and the proposal
    // "Mascota-relleno.pdf", the answer is dir/Mascota-relleno.pdf. An open dialog (guardar false)
    // or an empty proposal returns the empty answer, which the code treats as Cancel.
    decltype(ProveedorDialogos)::Sustitucion dialogos{
        ProveedorDialogos, [this](const QString&, const QString& carpeta, const QString&,
                                  const QString& propuesto, bool guardar) {
            // Recorded before answering, so cancelled dialogs are counted too.
            carpetasDialogo << carpeta;
            if (respuestaDialogo.isEmpty() && aceptarPropuesto && guardar && !propuesto.isEmpty())
                return QDir(carpeta).filePath(propuesto);
            return respuestaDialogo;
        }};
};

} // namespace

// The FDF is expected to hold only the blank Pla_7 and the three day, month and year pairs. Fields
// left empty are not sent, but the dates always are.
TEST_F(Hojas, HojaVaciaEscribeLasSeisFechasYLaAbre) {
    MensajesGrabadora g;
    Menu m;
    // Three spaces are not empty, so this field must reach the FDF even though it shows nothing.
    m.HojaMascotas->Pla[7]->setText("   ");
    m.HojaMascotas->Imprime_Macotas();
    // Streaming the first message's text makes a failure show what was reported.
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
    ASSERT_EQ(abiertos, QStringList{dir.filePath("Mascota-relleno.pdf")});
    const FdfDocumento fdf = FdfDocumento::leer(dir.filePath("Mascota.FDF"));
    QStringList nombres;
    for (const auto& c : fdf.campos())
        nombres << c.first;
    EXPECT_EQ(nombres, (QStringList{"Pla_7", "Dia1", "Mes1", QString::fromUtf8("Año1"), "Dia2",
                                    "Mes2", QString::fromUtf8("Año2")}));
    EXPECT_EQ(fdf.valor("Pla_7"), "   "); // blanks are sent; empty fields are not
    // Canonical paths compare equal even when the temporary folder is reached through a symbolic
    // link.
    EXPECT_EQ(QDir(fdf.archivo()).canonicalPath(),
              QDir(dir.filePath("Mascota.PDF")).canonicalPath());
    EXPECT_TRUE(QFile::exists(dir.filePath("Mascota.PDF")));
    // A second print replaces both files.
    m.HojaMascotas->Pla[0]->setText("Otro");
    m.HojaMascotas->Imprime_Macotas();
    EXPECT_EQ(FdfDocumento::leer(dir.filePath("Mascota.FDF")).valor("Pla_0"), "Otro");
}

// BotonKora1 prints the pet sheet and BotonKora2 the cession sheet, both under the name proposed
// in the folder. Hcesion writes the certificate under the path set in respuestaDialogo. The order
// of abiertos follows the order of the clicks.
TEST_F(Hojas, LosBotonesDeImprimirProducenSusDocumentos) {
    MensajesGrabadora g;
    Menu m;
    m.BotonKora1->DoClick();
    m.BotonKora2->DoClick();
    respuestaDialogo = dir.filePath("Documentocesion.pdf");
    m.Hcesion->DoClick();
    EXPECT_EQ(abiertos,
              (QStringList{dir.filePath("Mascota-relleno.pdf"), dir.filePath("cesion-relleno.pdf"),
                           dir.filePath("Documentocesion.pdf")}));
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
}

// The same cancel, choose, remember and replace sequence is run once for each sheet. The base name
// selects the sheet, its field and its file names.
TEST_F(Hojas, LasHojasSeGuardanDondeSeEligeYCanceladoNoEscribeNada) {
    const QString ini = dir.filePath("ENVIOQVR.INI");
    const struct {
        const char* base;
        bool mascotas;
    } hojas[] = {{"Mascota", true}, {"cesion", false}};
    for (const auto& h : hojas) {
        SCOPED_TRACE(h.base);
        // The accented text checks that non-ASCII input survives into the PDF text.
        const QString valor = QString::fromUtf8("Núñez %1").arg(h.base);
        const QString carpeta = dir.filePath(QStringLiteral("elegida-%1").arg(h.base));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // Clears the remembered folder. Otherwise the cession pass would start in the folder
        // chosen during the pet pass, not in the data folder.
        PerfilIni::borrarClave(ini, "DOCUMENTOS", "Carpeta");
        MensajesGrabadora g;
        Menu m;
        if (h.mascotas)
            m.Pla[8]->setText(valor);
        else
            m.Ces[0]->setText(valor);
        // abiertos is cleared on every print, so each check sees only that print's documents.
        auto imprimir = [&] {
            abiertos.clear();
            if (h.mascotas)
                m.HojaMascotas->Imprime_Macotas();
            else
                m.HojaCesion->Imprime_Cesion();
        };
        // qpdf --check exits with 0 for a structurally sound PDF. pdftotext with "-" writes the
        // text to standard output, which ejecutar returns.
        auto texto = [](const QString& pdf) {
            int codigo = -1;
            ejecutar("qpdf", {"--check", pdf}, &codigo);
            EXPECT_EQ(codigo, 0) << pdf.toStdString();
            return ejecutar("pdftotext", {pdf, "-"});
        };
        // For example "Mascota-relleno.pdf" or "cesion-relleno.pdf", the name each sheet proposes.
        const QString propuesto = QString(h.base) + "-relleno.pdf";

        // Cancel: nothing written, nothing opened, no folder remembered.
        aceptarPropuesto = false;
        respuestaDialogo.clear();
        carpetasDialogo.clear();
        imprimir();
        // With no folder remembered, the dialog starts in the data folder itself.
        EXPECT_EQ(carpetasDialogo, QStringList{dir.path()}); // the data folder the first time
        EXPECT_TRUE(abiertos.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath(propuesto)));
        EXPECT_FALSE(QFile::exists(dir.filePath(QString(h.base) + ".FDF")));
        // A cancelled dialog must not store a folder, so the key reads back empty.
        EXPECT_EQ(PerfilIni::leer(ini, "DOCUMENTOS", "Carpeta"), "");

        // A name chosen in another folder: the filled PDF is there and holds what was typed.
        respuestaDialogo = QDir(carpeta).filePath("envio");
        // The answer has no extension. The sheets append lowercase ".pdf" and give envio.pdf,
        // while the certificate appends ".Pdf" (see the certificado test).
        imprimir();
        const QString elegido = QDir(carpeta).filePath("envio.pdf");
        ASSERT_EQ(abiertos, QStringList{elegido});
        EXPECT_TRUE(texto(elegido).contains(valor));
        EXPECT_FALSE(QFile::exists(dir.filePath(propuesto)));
        // Accepting a path in another folder stores that folder under DOCUMENTOS/Carpeta.
        EXPECT_EQ(PerfilIni::leer(ini, "DOCUMENTOS", "Carpeta"), carpeta);

        // The next dialog opens in the remembered folder with the usual name.
        respuestaDialogo.clear();
        // The dialog now opens in carpeta and accepts the proposal, for example
        // elegida-Mascota/Mascota-relleno.pdf.
        aceptarPropuesto = true;
        carpetasDialogo.clear();
        imprimir();
        EXPECT_EQ(carpetasDialogo, QStringList{carpeta});
        EXPECT_EQ(abiertos, QStringList{QDir(carpeta).filePath(propuesto)});
        EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();

        // An existing file: asked first; No leaves it as it was, Sí replaces it.
        QFile anterior(elegido);
        // Marks the file with known bytes, so a No answer can be proved by its unchanged content.
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior");
        anterior.close();
        respuestaDialogo = elegido;
        // No must come before Sí, because after Sí the file holds a new PDF and the "anterior"
        // check would no longer apply.
        for (const Mensajes::Respuesta r : {Mensajes::No, Mensajes::Si}) {
            g.mostrados.clear();
            // One answer is queued for the single replace question each print is expected to ask.
            g.respuestas = {r};
            imprimir();
            ASSERT_EQ(g.mostrados.size(), 1);
            // The question quotes only the file name with its extension, not the folder.
            EXPECT_TRUE(g.mostrados[0].texto.contains("\"envio.pdf\" ya existe"))
                << g.mostrados[0].texto.toStdString();
            EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
            if (r == Mensajes::No) {
                EXPECT_TRUE(abiertos.isEmpty());
                ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
                EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
                anterior.close();
            } else {
                EXPECT_EQ(abiertos, QStringList{elegido});
                EXPECT_TRUE(texto(elegido).contains(valor));
            }
        }
        // Restores the fixture's defaults so the next sheet's pass starts like the first.
        aceptarPropuesto = true;
        respuestaDialogo.clear();
    }
}

// A folder the user cannot write: the message names it and says what to do. Run as an
// unprivileged user (root writes anywhere): the test's child under the "nobody" account when it
// runs as root; the child sends back the message shown.
TEST_F(Hojas, UnaCarpetaSinPermisoSeNombraEnElAviso) {
    // A second folder that the nobody account cannot write, used by the "chosen folder" case.
    const QString soloLectura = dir.filePath("solo-lectura");
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    // datos is the mode set on the data folder, read as octal. For the nobody account, 0755
    // removes write permission while 0777 keeps it. The first case fails on the data folder and
    // the second on solo-lectura. nombrada is the folder the message must name.
    const struct {
        const char* caso;
        QString datos;   // permissions of the data folder
        QString elegida; // the name chosen in the save dialog
        QString nombrada;
    } casos[] = {
        {"carpeta de datos", "0755", dir.filePath("Mascota-relleno.pdf"), dir.path()},
        {"carpeta elegida", "0777", QDir(soloLectura).filePath("envio.pdf"), soloLectura},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // toInt with base 8 turns "0755" into 493 and "0777" into 511, the numeric modes chmod
        // expects.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.datos.toInt(nullptr, 8)), 0);
        // solo-lectura is reset to 0755 on each pass, so only the owner keeps write permission.
        ASSERT_EQ(::chmod(QFile::encodeName(soloLectura).constData(), 0755), 0);
        respuestaDialogo = c.elegida;
        // The child's recorded messages live in another process, so they are sent back through
        // this pipe.
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        // The fork copies the fixture's hooks, so the child's dialog and viewer calls use the same
        // substitutes.
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::close(tubo[0]);
            // The supplementary groups and the group must be dropped before the user id, because
            // once root is gone they can no longer be changed. A failure exits with 3, which the
            // assertion message explains.
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            // A fresh window built in the child, after dropping privileges, so the write happens
            // as the unprivileged user.
            MensajesGrabadora g;
            Menu m;
            m.Pla[8]->setText("Ana");
            m.HojaMascotas->Imprime_Macotas();
            QByteArray salida;
            // Each message is followed by the byte 0x1e as a separator. "ABIERTO" is added if a
            // document was sent to the viewer.
            for (const auto& msg : g.mostrados)
                salida += msg.texto.toUtf8() + '\x1e';
            if (!abiertos.isEmpty())
                salida += "ABIERTO";
            // A short write counts as failure and the child exits with 4, so a partial report
            // cannot pass.
            const bool bien = ::write(tubo[1], salida.constData(), size_t(salida.size())) ==
                              ssize_t(salida.size());
            ::_exit(bien ? 0 : 4);
        }
        ::close(tubo[1]);
        // The parent has already closed its write end, so read returns 0 once the child exits.
        // Without that close, the loop would wait forever.
        QByteArray recibido;
        char trozo[4096];
        for (ssize_t n; (n = ::read(tubo[0], trozo, sizeof trozo)) > 0;)
            recibido.append(trozo, n);
        ::close(tubo[0]);
        int estado = 0;
        // The data folder is given back an owner-writable mode before any further assertion can
        // return early, so the temporary folder can still be removed.
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        ASSERT_TRUE(WIFEXITED(estado));
        ASSERT_EQ(WEXITSTATUS(estado), 0) << "3: could not become nobody";
        // Empty parts are skipped, so the trailing separator adds nothing. A trailing "ABIERTO"
        // would count as a second entry and fail the size check.
        const QStringList mensajes =
            QString::fromUtf8(recibido).split(QChar(0x1e), Qt::SkipEmptyParts);
        ASSERT_EQ(mensajes.size(), 1) << recibido.toStdString();
        const QString& texto = mensajes[0];
        // Error 70 is the number the code gives to a folder without write permission.
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Nº Error......................: 70")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8("No se puede escribir el documento en la "
                                                     "carpeta ") +
                                   QDir::toNativeSeparators(c.nombrada) + "."))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains("permiso para escribir")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("elija otra carpeta")) << texto.toStdString();
        // Neither case may leave the chosen file behind.
        EXPECT_FALSE(QFile::exists(c.elegida));
    }
}

// With the pet template deleted from the copied PdfOriginales, printing must report one error
// under the procedure name Imprime_Mascotas and open nothing.
TEST_F(Hojas, SinPlantillaSeInformaComoImprime_Mascotas) {
    QFile::remove(dir.filePath("PdfOriginales/Mascota.pdf"));
    MensajesGrabadora g;
    Menu m;
    m.HojaMascotas->Imprime_Macotas();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Imprime_Mascotas"));
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(Hojas, UnaCopiaQueNoSePuedeEscribirSeInformaYNoSeAbreNada) {
    // Whoever runs the tests, a folder in the copy's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("cesion.PDF"));
    MensajesGrabadora g;
    Menu m;
    m.Ces[0]->setText("Juan");
    m.HojaCesion->Imprime_Cesion();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Imprime_Cesion"));
    // A folder in the way is a permission matter, said with the folder, not "Disco lleno".
    EXPECT_TRUE(
        g.mostrados[0].texto.startsWith(QString::fromUtf8("Nº Error......................: 70")))
        << g.mostrados[0].texto.toStdString();
    EXPECT_TRUE(g.mostrados[0].texto.contains(
        QString::fromUtf8("No se puede escribir el documento en la carpeta ") +
        QDir::toNativeSeparators(dir.path())))
        << g.mostrados[0].texto.toStdString();
    EXPECT_TRUE(abiertos.isEmpty());
    // No FDF may be left behind when the copy fails.
    EXPECT_FALSE(QFile::exists(dir.filePath("cesion.FDF")));
}

// A lowercase name is completed from CRIADORES in the stored spelling. The town comes from the
// INI's DATOS/Localidad ("Cuenca"), and the values then flow to the cession tab when it is opened.
TEST_F(Hojas, DestinatarioBuscadoLlenaLaHojaYLaCesionAlEntrar) {
    MensajesGrabadora g;
    // Written before the window is built, so the window reads it at start.
    PerfilIni::escribir(dir.filePath("ENVIOQVR.INI"), "DATOS", "Localidad", "Cuenca");
    Menu m;
    m.Form_Activate();
    // The apostrophe in the name exercises a lookup whose value contains a quote.
    criador({"Marta D'Souza", "Real", "3", "Soria", "Soria", "1X", "975", "42001"});
    m.Form_Activate();
    m.Pla[8]->setText("marta d'souza");
    m.HojaMascotas->Leer_Criadores();
    EXPECT_EQ(m.Pla[8]->Text(), "Marta D'Souza");
    EXPECT_EQ(m.Pla[19]->Text(), "Cuenca");
    EXPECT_EQ(m.Pla[20]->Text(), "Soria");
    EXPECT_EQ(m.Pla[24]->Text(), "42001");
    m.Pla[15]->setText("Canario");
    m.Pla[23]->setText("16001");

    // Opening tab 1 copies from the pet sheet: species Pla_15 to Ces_6, name to Ces_7, street and
    // number joined as "Real 3" to Ces_9, and the postal codes 42001 and 16001 to Ces_17 and
    // Ces_18.
    m.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(m.Ces[6]->Text(), "Canario");
    EXPECT_EQ(m.Ces[7]->Text(), "Marta D'Souza");
    EXPECT_EQ(m.Ces[9]->Text(), "Real 3");
    EXPECT_EQ(m.Ces[17]->Text(), "42001");
    EXPECT_EQ(m.Ces[18]->Text(), "16001");
    // Another recipient typed on tab 1, then back and forth: it stays; the species, not changed
    // here, follows the pet sheet.
    m.Ces[7]->setText("Otro");
    m.SSTab1->setCurrentIndex(0);
    m.Pla[15]->setText("Jilguero");
    m.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(m.Ces[7]->Text(), "Otro");
    EXPECT_EQ(m.Ces[9]->Text(), "Real 3");
    EXPECT_EQ(m.Ces[6]->Text(), "Jilguero");
    EXPECT_TRUE(g.mostrados.isEmpty());
}

// A name with accents, a date and an option button must all come out in the filled PDF. Op[1] set
// true reaches the FDF as H2 = "True".
TEST_F(Hojas, FdfRellenadoMuestraElDestinatarioYElAnio) {
    MensajesGrabadora g;
    Menu m;
    m.Pla[8]->setText(QString::fromUtf8("José Núñez"));
    m.FPla[0]->setText("05/03/2024");
    m.HojaMascotas->Op[1]->setValue(true);
    m.HojaMascotas->Imprime_Macotas();
    ASSERT_EQ(abiertos, QStringList{dir.filePath("Mascota-relleno.pdf")});
    const QString relleno = abiertos[0];
    int codigo = -1;
    ejecutar("qpdf", {"--check", relleno}, &codigo);
    EXPECT_EQ(codigo, 0);
    const QString texto = ejecutar("pdftotext", {relleno, "-"});
    EXPECT_TRUE(texto.contains(QString::fromUtf8("José Núñez"))) << texto.toStdString();
    // Only the year of 05/03/2024 is checked in the extracted text.
    EXPECT_TRUE(texto.contains("2024")) << texto.toStdString();
    EXPECT_EQ(FdfDocumento::leer(dir.filePath("Mascota.FDF")).valor("H2"), "True");
}

// The sender's name comes from the INI's DATOS/NombreCriador. Sex index 1 prints as "Hembra".
// Cancelling sets Global().DialogoCancelado to "SI".
TEST_F(Hojas, CertificadoSeEscribeDondeSeEligeYCanceladoNoEscribeNada) {
    MensajesGrabadora g;
    PerfilIni::escribir(dir.filePath("ENVIOQVR.INI"), "DATOS", "NombreCriador", "Juan Cedente");
    Menu m;
    m.Hoc[0]->setText(QString::fromUtf8("que el ave descrita es de mi propiedad"));
    m.Hoc[1]->setText("Canario Gloster");
    m.Sex->setCurrentIndex(1);
    m.Ces[7]->setText(QString::fromUtf8("María Año"));
    const QString pdf = dir.filePath("Documentocesion.pdf");
    // Cancelled (after declining to replace an older certificate): nothing written or opened.
    QFile anterior(pdf);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    respuestaDialogo.clear();
    // With no answer and the proposal refused, the dialog returns empty, which Crea_Pdf takes as
    // Cancel.
    aceptarPropuesto = false;
    // Crea_Pdf takes the three sheets plus the window's logo path and image, and builds the
    // certificate from them.
    Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
    EXPECT_EQ(Global().DialogoCancelado, "SI");
    EXPECT_TRUE(abiertos.isEmpty());
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
    anterior.close();
    // Chosen over the older certificate: replacing it is asked once (the dialog itself does not
    // ask), and Sí writes it.
    respuestaDialogo = pdf;
    // One Sí is queued for the single replace question.
    g.respuestas = {Mensajes::Si};
    Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("\"Documentocesion.pdf\" ya existe"))
        << g.mostrados[0].texto.toStdString();
    // Cleared so the final check sees only messages from the writing and reading steps.
    g.mostrados.clear();
    ASSERT_EQ(abiertos, QStringList{pdf});
    int codigo = -1;
    ejecutar("qpdf", {"--check", pdf}, &codigo);
    EXPECT_EQ(codigo, 0);
    const QString texto = ejecutar("pdftotext", {pdf, "-"});
    // Each expected line is checked on its own, so a failure names the missing one.
    for (const char* linea : {"Juan Cedente", "CERTIFICO:", "Canario Gloster",
                              "Sexo de ejemplar: Hembra", "María Año", "Y para que así conste"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linea))) << linea << "\n"
                                                              << texto.toStdString();
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();

    // A name chosen without the extension gets ".Pdf".
    respuestaDialogo = dir.filePath("certificado");
    Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
    EXPECT_EQ(abiertos.last(), dir.filePath("certificado.Pdf"));
    EXPECT_TRUE(QFile::exists(dir.filePath("certificado.Pdf")));
}

// A real PNG image typed into Hoc_2 is refused with a message and the field is emptied. ElegirFoto
// loads the 40 by 30 JPEG it is given, and an empty dialog answer reports that no photo was
// chosen.
TEST_F(Hojas, FotoQueNoEsJpgSeRechaza) {
    MensajesGrabadora g;
    Menu m;
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(dir.filePath("ave.jpg"), "JPG"));
    // Both files hold the same red image, so only the format differs between the two cases.
    ASSERT_TRUE(foto.save(dir.filePath("ave.png"), "PNG"));
    m.Hoc[2]->setText(dir.filePath("ave.png"));
    m.HojaCertificado->Pon_Foto();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "La foto tiene que ser jpg");
    EXPECT_EQ(m.Hoc[2]->Text(), "");
    respuestaDialogo = dir.filePath("ave.jpg");
    m.HojaCertificado->ElegirFoto();
    EXPECT_EQ(m.Hoc[2]->Text(), dir.filePath("ave.jpg"));
    EXPECT_EQ(m.HojaCertificado->Foto.size(), QSize(40, 30));
    respuestaDialogo.clear();
    m.HojaCertificado->ElegirFoto();
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[1].texto, "No ha seleccionado Foto");
}

// On a fresh database the three searches each report one message instead of opening an empty list.
// The titles show which sheet each message belongs to.
TEST_F(Hojas, BusquedasConListasVacias) {
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    m.HojaMascotas->BuscarDestinatario();
    m.HojaMascotas->BuscarRaza();
    m.HojaCertificado->BuscarVariedad();
    ASSERT_EQ(g.mostrados.size(), 3);
    EXPECT_TRUE(
        g.mostrados[0].texto.startsWith(QString::fromUtf8("No existe ningún Destinatario")));
    EXPECT_TRUE(g.mostrados[0].texto.contains("Graba Datos Destinatario"));
    EXPECT_EQ(g.mostrados[1].texto, "No existe ninguna Ave");
    EXPECT_EQ(g.mostrados[1].titulo, "Destinatario");
    EXPECT_EQ(g.mostrados[2].titulo, QString::fromUtf8("Hoja Cesión"));
}

// The certificate's write failures must carry their error number, be reported under Crea_Pdf and
// open nothing.
TEST_F(Hojas, CertificadoQueNoSePuedeEscribirSeInformaConSuNumeroYNoAbreNada) {
    // Whoever runs the tests, a folder in the file's place cannot be written (70), and a folder
    // that does not exist is a path not found (76).
    ASSERT_TRUE(QDir(dir.path()).mkdir("tomado.pdf"));
    const struct {
        QString respuesta;
        const char* numero;
    } casos[] = {{dir.filePath("tomado.pdf"), "70"}, {dir.filePath("no_existe/cert.pdf"), "76"}};
    for (const auto& c : casos) {
        MensajesGrabadora g;
        Menu m;
        respuestaDialogo = c.respuesta;
        // Cleared on each pass, so only this case's result is checked.
        abiertos.clear();
        Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
        EXPECT_TRUE(abiertos.isEmpty()) << c.numero;
        ASSERT_EQ(g.mostrados.size(), 1) << c.numero;
        EXPECT_TRUE(g.mostrados[0].texto.startsWith(
            QString::fromUtf8("Nº Error......................: ") + c.numero))
            << g.mostrados[0].texto.toStdString();
        EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Crea_Pdf"));
    }
}

// The replace question must use the final name with the ".Pdf" extension added. The answer
// "Prueba" therefore matches an existing Prueba.Pdf and names it as "Prueba.Pdf".
TEST_F(Hojas, CertificadoPreguntaAntesDeReemplazarElArchivoConLaExtensionAnadida) {
    Menu m;
    const QString pdf = dir.filePath("Prueba.Pdf");
    respuestaDialogo = dir.filePath("Prueba");
    {
        MensajesGrabadora g;
        Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
        // The first run creates the file, so there is nothing to ask.
        EXPECT_TRUE(g.mostrados.isEmpty()); // a new file: nothing to ask
        ASSERT_EQ(abiertos, QStringList{pdf});
    }
    QFile marca(pdf);
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.write("anterior");
    marca.close();
    // No before Sí: after Sí the marker bytes are gone.
    for (const Mensajes::Respuesta r : {Mensajes::No, Mensajes::Si}) {
        MensajesGrabadora g;
        g.respuestas = {r};
        abiertos.clear();
        Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(g.mostrados[0].texto.contains("\"Prueba.Pdf\""))
            << g.mostrados[0].texto.toStdString();
        EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
        QFile leido(pdf);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        if (r == Mensajes::No) {
            EXPECT_EQ(leido.readAll(), QByteArray("anterior"));
            EXPECT_TRUE(abiertos.isEmpty());
        } else {
            // A new PDF starts with the "%PDF" header, so the marker bytes were replaced.
            EXPECT_TRUE(leido.readAll().startsWith("%PDF"));
            EXPECT_EQ(abiertos, QStringList{pdf});
        }
    }
}

namespace {
// The main window on screen and active, so focus and keys go where a user's would.
void enPantalla(QWidget& w) {
    // Showing and activating the window and flushing events lets QTest's clicks and keys move
    // focus as they would for a user.
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}
} // namespace

// An impossible date is refused with a message and the focus is kept. A date field that is only
// tabbed through stays empty and gives an invalid QDate, so nothing is printed for it.
TEST_F(Hojas, FechaImposibleSeRechazaYLaDeNacimientoNoSeInventa) {
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    DateKora* salida = m.FPla[0];
    DateKora* nacimiento = m.FPla[1];
    // A click into an empty date field puts the caret at the first digit.
    QTest::mouseClick(nacimiento, Qt::LeftButton, {}, QPoint(nacimiento->width() - 8, 8));
    EXPECT_EQ(QApplication::focusWidget(), nacimiento);
    EXPECT_EQ(nacimiento->SelStart(), 0);
    // Tabbing through the birth date leaves it empty, and nothing is printed for it.
    QTest::keyClick(nacimiento, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), nacimiento);
    EXPECT_TRUE(nacimiento->EsVacio()) << nacimiento->Text().toStdString();
    EXPECT_FALSE(m.HojaMascotas->valores().FPla[1].isValid());

    QTest::mouseClick(salida, Qt::LeftButton, {}, QPoint(salida->width() - 8, 8));
    ASSERT_EQ(QApplication::focusWidget(), salida);
    // Digits typed in sequence: 31/02/2026, a day that does not exist.
    QTest::keyClicks(salida, "31022026");
    QTest::keyClick(salida, Qt::Key_Tab);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("no es válida")))
        << g.mostrados[0].texto.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), salida);
    // Corrected, the field lets the user go on.
    QTest::keyClick(salida, Qt::Key_Home);
    QTest::keyClicks(salida, "28");
    QTest::keyClick(salida, Qt::Key_Tab);
    EXPECT_EQ(g.mostrados.size(), 1);
    EXPECT_NE(QApplication::focusWidget(), salida);
    EXPECT_EQ(m.HojaMascotas->valores().FPla[0], QDate(2026, 2, 28));
}

// A value of 125 'd' plus 'ñ' is 126 characters and the number is 126 sevens. None of them may be
// cut when the sheets fill from the INI.
TEST_F(Hojas, LasHojasMuestranEnteroLoQueDaElIni) {
    const QString ini = dir.filePath("ENVIOQVR.INI");
    const QString largo = QString(125, 'd') + QString::fromUtf8("ñ");
    PerfilIni::escribir(ini, "DATOS", "NombreCriador", largo);
    PerfilIni::escribir(ini, "DATOS", "Domicilio", largo);
    PerfilIni::escribir(ini, "DATOS", "Numero", QString(126, '7'));
    MensajesGrabadora g;
    Menu m;
    EXPECT_EQ(m.Pla[0]->Text(), largo);
    EXPECT_EQ(m.Ces[0]->Text(), largo);
    // The cession sheet joins street and number: both whole.
    EXPECT_EQ(m.Ces[2]->Text(), largo + "  " + QString(126, '7'));
}

namespace {
// The names of the controls the focus visits, pressing the key n times from the focused one.
QStringList recorrido(int n, Qt::Key tecla = Qt::Key_Tab) {
    // Each key goes to the widget focused at that moment. Processing events after it lets the
    // focus move before it is read. "(nada)" records a step that left no widget focused.
    QStringList r;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), tecla);
        QApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        r << (w ? w->objectName() : QString("(nada)"));
    }
    return r;
}
} // namespace

// Each sheet's controls must be visited in reading order and wrap back to the first field. Enter
// must move on as Tab does.
TEST_F(Hojas, TabYEnterSiguenElOrdenDeLectura) {
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    auto nombres = [](const char* prefijo, std::initializer_list<int> indices) {
        QStringList r;
        for (int i : indices)
            r << QStringLiteral("%1_%2").arg(prefijo).arg(i);
        return r;
    };
    // Pla_23 sits between Pla_4 and Pla_5, and Pla_24 between Pla_12 and Pla_13, to match the
    // layout.
    QStringList mascotas = nombres("Pla", {1, 2, 3, 4, 23, 5, 6, 7, 8, 9, 10, 11, 12, 24, 13, 14});
    mascotas << "FPla_0" << nombres("Op", {0, 1}) << nombres("Esp", {0, 1, 2, 3})
             << nombres("Pla", {22, 15, 16}) << "FPla_1"
             << "Pla_17" << nombres("Tat", {0, 1, 2}) << nombres("Doc", {0, 1, 2, 3, 4, 5, 6})
             << nombres("Pla", {18, 19, 20}) << nombres("Doc", {7, 8, 9, 10, 11}) << "Pla_21"
             << "Graba"
             << "Grabaplantilla"
             << "BotonAve"
             << "BotonKora1";
    // The label tools' buttons, when their forms are there.
    for (BotonKora* b : m.HojaMascotas->BotonKora3)
        if (b->isEnabled())
            mascotas << b->objectName();
    mascotas << "Pla_0";
    m.Pla[0]->setFocus();
    EXPECT_EQ(recorrido(mascotas.size()), mascotas);
    // Enter moves on as Tab does.
    m.Pla[4]->setFocus();
    // From Pla_4, two Enters reach Pla_23 and then Pla_5, as Tab would.
    EXPECT_EQ(recorrido(2, Qt::Key_Return), (QStringList{"Pla_23", "Pla_5"}));

    m.SSTab1->setCurrentIndex(1);
    // Events are processed after switching tabs so the new page's widgets can take focus.
    QApplication::processEvents();
    const QStringList cesion =
        nombres("Ces", {1, 18, 2, 3, 4, 5, 6, 7, 8, 9, 17, 10, 11, 12, 13, 14, 15, 16}) +
        QStringList{"BotonKora2", "Ces_0"};
    m.Ces[0]->setFocus();
    EXPECT_EQ(recorrido(cesion.size()), cesion);

    m.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    m.Hoc[0]->setFocus();
    EXPECT_EQ(recorrido(9), (QStringList{"Hoc_1", "Sex", "Hoc_2", "Hoc_3", "Hoc_4", "Hoc_5",
                                         "Gcesion", "Hcesion", "Hoc_0"}));
    m.Sex->setFocus();
    EXPECT_EQ(recorrido(1, Qt::Key_Return), QStringList{"Hoc_2"});
}

namespace {
// The captions of a window that do not fit their widget at the window's size: panels (single
// line or wrapped), buttons and option buttons.
QStringList rotulosRecortados(QWidget* ventana) {
    // Hidden widgets and blank captions are skipped. isVisibleTo checks against the given window,
    // not the whole screen.
    QStringList r;
    for (PanelKora* p : ventana->findChildren<PanelKora*>()) {
        if (!p->isVisibleTo(ventana) || p->Caption().trimmed().isEmpty())
            continue;
        const QFontMetrics fm(p->font());
        // A panel is measured against its content rectangle. A wrapping panel fails when the
        // wrapped text is taller than the area, and a single-line panel when it is wider.
        const QRect area = p->rectContenido();
        const bool cabe =
            p->Multilinea()
                ? fm.boundingRect(area, Qt::TextWordWrap, p->Caption()).height() <= area.height()
                : fm.horizontalAdvance(p->Caption()) <= area.width();
        if (!cabe)
            r << p->Caption();
    }
    for (BotonKora* b : ventana->findChildren<BotonKora*>()) {
        if (!b->isVisibleTo(ventana) || b->Caption().isEmpty())
            continue;
        const QFontMetrics fm(b->font());
        // The 8 pixels leave room for the button's border.
        if (fm.horizontalAdvance(b->Caption().trimmed()) + 8 > b->width())
            r << b->Caption();
    }
    for (OptionKORA* o : ventana->findChildren<OptionKORA*>()) {
        if (!o->isVisibleTo(ventana) || o->Caption().isEmpty())
            continue;
        const QFontMetrics fm(o->font());
        // The 20 pixels leave room for the option button's indicator before its text.
        if (fm.horizontalAdvance(o->Caption()) + 20 > o->width())
            r << o->Caption();
    }
    return r;
}
} // namespace

// Every tab of the main window is checked for cut captions. Each sheet's minimum size hint must
// also fit inside the page it is given.
TEST_F(Hojas, NingunRotuloDeLasHojasQuedaCortado) {
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    for (int i = 0; i < m.SSTab1->count(); ++i) {
        m.SSTab1->setCurrentIndex(i);
        QApplication::processEvents();
        const QStringList cortados = rotulosRecortados(m.SSTab1->currentWidget());
        EXPECT_TRUE(cortados.isEmpty()) << i << ": " << cortados.join(" | ").toStdString();
        // and the sheet itself fits the fixed window
        QWidget* hoja = m.SSTab1->currentWidget();
        EXPECT_LE(hoja->minimumSizeHint().width(), hoja->width()) << i;
        EXPECT_LE(hoja->minimumSizeHint().height(), hoja->height()) << i;
    }
}

// Each data form and the search window are shown in turn and checked for cut captions, then hidden
// before the next one.
TEST_F(Hojas, NingunRotuloDeLosFormulariosQuedaCortado) {
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    // The two Datos_Criador forms differ only by their constructor flag.
    Datos_Criador remitente(false), destinatario(true);
    Datos_Aves aves;
    Datos_Cesion cesion;
    // Set before Buscar is constructed, so the search window is built for that table.
    Global().TablaBusqueda = "CABECERAETIQUETAS";
    Buscar buscar;
    for (QWidget* f :
         std::initializer_list<QWidget*>{&remitente, &destinatario, &aves, &cesion, &buscar}) {
        enPantalla(*f);
        const QStringList cortados = rotulosRecortados(f);
        EXPECT_TRUE(cortados.isEmpty())
            << f->objectName().toStdString() << ": " << cortados.join(" | ").toStdString();
        f->hide();
    }
}

// The declaration heading is found by its exact caption, including the trailing space. It must be
// visible and lie above the "Emisor: " panel.
TEST_F(Hojas, LaHojaDeMascotasLlevaElEncabezadoDeLaDeclaracion) {
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    const QString declaro = QStringLiteral("Declaro bajo mi responsabilidad lo siguiente: ");
    PanelKora* encabezado = nullptr;
    for (PanelKora* p : m.HojaMascotas->findChildren<PanelKora*>())
        if (p->Caption() == declaro)
            encabezado = p;
    ASSERT_NE(encabezado, nullptr);
    EXPECT_TRUE(encabezado->isVisible());
    // Above the sender block it introduces.
    PanelKora* emisor = nullptr;
    for (PanelKora* p : m.HojaMascotas->findChildren<PanelKora*>())
        if (p->Caption() == "Emisor: ")
            emisor = p;
    ASSERT_NE(emisor, nullptr);
    EXPECT_LT(encabezado->y(), emisor->y());
}

// Keyboard only: F2 opens each sheet's search, a recipient's name typed and left is looked up
// (once: leaving it again keeps what was edited since), Alt+letter prints and the focus comes
// back to where it was, Ctrl+Tab and the tabs' letters move between the sheets.
TEST_F(Hojas, LasHojasSeRellenanEImprimenSoloConElTeclado) {
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    criador({"Marta D'Souza", "Real", "3", "Soria", "Soria", "1X", "975", "42001"});
    Global().Conexion->ejecutar("INSERT INTO AVES (Nombre) VALUES ('Canario')");
    m.Form_Activate();
    enPantalla(m);
    QStringList buscados;
    // Replaces the search window while busqueda is held. It records each table searched and
    // returns a canned choice: "Canario" for AVES and the breeder for any other table.
    const auto busqueda = Buscar::sustituto.sustituir([&](const QString& tabla) {
        buscados << tabla;
        return tabla == "AVES" ? QStringLiteral("Canario") : QStringLiteral("Marta D'Souza");
    });
    QTest::mouseClick(m.Pla[8], Qt::LeftButton);
    // F2 on the recipient field searches CRIADORES and fills the address. The focus then moves to
    // Pla_9.
    QTest::keyClick(m.Pla[8], Qt::Key_F2);
    EXPECT_EQ(m.Pla[12]->Text(), "Soria");
    EXPECT_EQ(QApplication::focusWidget(), m.Pla[9]);
    m.Pla[15]->setFocus();
    // F2 on the species field searches AVES, the second entry expected in buscados.
    QTest::keyClick(m.Pla[15], Qt::Key_F2);
    EXPECT_EQ(m.Pla[15]->Text(), "Canario");
    EXPECT_EQ(buscados, (QStringList{"CRIADORES", "AVES"}));

    // Typed, then left with Tab.
    for (TextKora* c : {m.Pla[8], m.Pla[9], m.Pla[10], m.Pla[12]})
        c->setText(QString());
    m.Pla[8]->setFocus();
    QTest::keyClicks(m.Pla[8], "marta d'souza");
    // Leaving the field after typing looks the name up once and corrects its case.
    QTest::keyClick(m.Pla[8], Qt::Key_Tab);
    EXPECT_EQ(m.Pla[8]->Text(), "Marta D'Souza");
    EXPECT_EQ(m.Pla[10]->Text(), "Real");
    m.Pla[10]->setText("Real, bajo");
    m.Pla[8]->setFocus();
    // Leaving the field again without retyping does not look it up again, so the edited street is
    // kept.
    QTest::keyClick(m.Pla[8], Qt::Key_Tab);
    EXPECT_EQ(m.Pla[10]->Text(), "Real, bajo");

    // Alt+I prints the sheet shown; the focus stays in the field.
    m.Pla[5]->setFocus();
    QTest::keyClick(m.Pla[5], Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(abiertos, QStringList{dir.filePath("Mascota-relleno.pdf")});
    EXPECT_EQ(QApplication::focusWidget(), m.Pla[5]);
    // Ctrl+Tab moves to tab 1, Ctrl+PageDown to tab 2, and Alt+M back to tab 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(m.SSTab1->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(m.SSTab1->currentIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(m.SSTab1->currentIndex(), 0);
    // Shift+Tab from the first field wraps to the last control of the sheet.
    m.Pla[0]->setFocus();
    QTest::keyClick(m.Pla[0], Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    QWidget* ultimo = QApplication::focusWidget();
    ASSERT_TRUE(ultimo);
    EXPECT_TRUE(m.HojaMascotas->isAncestorOf(ultimo)) << ultimo->objectName().toStdString();
    EXPECT_NE(ultimo, m.Pla[0]);
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
}

// After the message about an impossible date the whole date is selected: typing replaces it.
TEST_F(Hojas, TrasUnaFechaImposibleLoEscritoLaReemplaza) {
    // After the impossible-date message the whole date is selected, so "01032025" replaces it and
    // gives 01/03/2025 with no second message.
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    DateKora* f = m.FPla[1];
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(8, f->height() / 2));
    QTest::keyClicks(f, "31022025");
    QTest::keyClick(f, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(g.mostrados.size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), f);
    QTest::keyClicks(f, "01032025");
    QTest::keyClick(f, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g.mostrados.size(), 1);
    // FechaDeCampo parses the field's text into a QDate.
    EXPECT_EQ(FechaDeCampo(f->Text()), QDate(2025, 3, 1)) << f->Text().toStdString();
}

// The month of signing is Spanish whatever the system's language.
TEST_F(Hojas, ElMesDeLaFirmaEsEspanolConElSistemaEnIngles) {
    // The default locale is switched to English only while the window is built, and restored
    // before the checks so later tests keep the original default.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MensajesGrabadora g;
    Menu m;
    QLocale::setDefault(antes);
    // The current month is read when the test runs, so the expected name follows the day it runs.
    const int mes = QDate::currentDate().month();
    EXPECT_EQ(m.Ces[15]->Text(),
              QLocale(QLocale::Spanish, QLocale::Spain).monthName(mes).toUpper());
    EXPECT_NE(m.Ces[15]->Text(), QLocale(QLocale::English).monthName(mes).toUpper());
}

// A photo path typed (".jpeg" too) is loaded as a chosen one is: the preview keeps its
// proportions, and the certificate gets its real size even when the field was never left.
TEST_F(Hojas, UnaFotoEscritaSeCargaComoUnaElegida) {
    // Typing a path and leaving the field loads the image. A 300 by 500 picture must keep its
    // ratio of 0.6 in the preview.
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    QImage vertical(300, 500, QImage::Format_RGB32);
    vertical.fill(Qt::blue);
    ASSERT_TRUE(vertical.save(dir.filePath("ave.jpeg"), "JPG"));
    QImage apaisada(600, 300, QImage::Format_RGB32);
    apaisada.fill(Qt::green);
    ASSERT_TRUE(apaisada.save(dir.filePath("otra.JPG"), "JPG"));
    m.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    m.Hoc[2]->setFocus();
    QTest::keyClicks(m.Hoc[2], dir.filePath("ave.jpeg"));
    QTest::keyClick(m.Hoc[2], Qt::Key_Tab);
    EXPECT_TRUE(g.mostrados.isEmpty()) << g.mostrados.value(0).texto.toStdString();
    EXPECT_EQ(m.HojaCertificado->Foto.size(), QSize(300, 500));
    const QSize vista = m.HojaCertificado->FotoPajaro->pixmap().size();
    EXPECT_NEAR(double(vista.width()) / vista.height(), 0.6, 0.01) << vista.width();
    // Typed and printed straight away.
    m.Hoc[2]->setText(dir.filePath("otra.JPG"));
    respuestaDialogo = dir.filePath("c.pdf");
    Crea_Pdf(*m.HojaMascotas, *m.HojaCesion, *m.HojaCertificado, m.RutaLogo, m.ImagenLogo);
    EXPECT_EQ(m.HojaCertificado->Foto.size(), QSize(600, 300));
    EXPECT_EQ(abiertos, QStringList{dir.filePath("c.pdf")});
}

// A full field says so (a note in the status bar, and the key is not taken) instead of dropping
// the key without a sign.
TEST_F(Hojas, UnCampoLlenoLoDiceEnLaBarraDeEstado) {
    // Hoc_0 already holds 126 characters, so an extra X is refused. The status panel PanelAvisos
    // must mention the limit of 126.
    MensajesGrabadora g;
    Menu m;
    enPantalla(m);
    m.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    m.Hoc[0]->setText(QString(126, 'c'));
    m.Hoc[0]->setFocus();
    QTest::keyClick(m.Hoc[0], Qt::Key_End);
    QTest::keyClick(m.Hoc[0], Qt::Key_X);
    EXPECT_EQ(m.Hoc[0]->Text(), QString(126, 'c'));
    auto* panel = m.findChild<QLabel*>("PanelAvisos");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->text().contains("126")) << panel->text().toStdString();
}

// The recipient lookups of the sheets: a breeders table that cannot be read is reported (under
// the procedure that failed), never taken for "no such name" or "no recipient at all", and the
// boxes keep what they hold.
TEST_F(Hojas, UnaTablaDeCriadoresIlegibleSeInformaAlBuscarDestinatario) {
    MensajesGrabadora g;
    Menu m;
    m.Form_Activate();
    criador({"Marta D'Souza", "Real", "3", "Soria", "Soria", "1X", "975", "42001"});
    m.Form_Activate();
    enPantalla(m);
    // Renaming the table makes CRIADORES unreadable without losing its rows. arreglar renames it
    // back.
    auto romper = [] { Global().Conexion->ejecutar("ALTER TABLE CRIADORES RENAME TO OTRA"); };
    auto arreglar = [] { Global().Conexion->ejecutar("ALTER TABLE OTRA RENAME TO CRIADORES"); };
    struct Caso {
        TextKora* campo;
        TextKora* muestra; // a box the lookup would fill
        const char* procedimiento;
    };
    // Each case pairs the recipient field with a box its lookup would fill, and with the procedure
    // name the error must carry.
    for (const Caso& c : {Caso{m.Pla[8], m.Pla[12], "Leer_Criadores"},
                          Caso{m.Ces[7], m.Ces[10], "Leer_Criadores_Cesion"}}) {
        SCOPED_TRACE(c.procedimiento);
        m.SSTab1->setCurrentIndex(c.campo == m.Pla[8] ? 0 : 1);
        QApplication::processEvents();
        // A known value in the box shows that a failed lookup leaves it untouched.
        c.muestra->setText("escrito");
        // The table goes between the search and the lookup that follows it.
        const auto busqueda = Buscar::sustituto.sustituir([&](const QString&) {
            romper();
            return QStringLiteral("Marta D'Souza");
        });
        g.mostrados.clear();
        QTest::mouseClick(c.campo, Qt::LeftButton);
        QTest::keyClick(c.campo, Qt::Key_F2);
        // The table is repaired before any assertion, so an early return cannot leave it broken
        // for the next case.
        arreglar();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
        EXPECT_TRUE(
            g.mostrados[0].texto.contains(QString("Procedimiento Error...: ") + c.procedimiento))
            << g.mostrados[0].texto.toStdString();
        EXPECT_EQ(c.muestra->Text(), "escrito");
    }
    // Gone before the search: reported under the field's event, not "no recipient", no search.
    m.SSTab1->setCurrentIndex(0);
    QApplication::processEvents();
    bool buscado = false;
    // If the search runs, buscado becomes true. An empty return would otherwise look like a
    // cancelled search.
    const auto busqueda = Buscar::sustituto.sustituir([&](const QString&) {
        buscado = true;
        return QString();
    });
    // Broken before F2, the table fails when the field's event reads it. The message carries
    // Pla_ButtonClick and the search is never opened.
    romper();
    g.mostrados.clear();
    QTest::mouseClick(m.Pla[8], Qt::LeftButton);
    QTest::keyClick(m.Pla[8], Qt::Key_F2);
    arreglar();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(g.mostrados[0].texto.contains("Procedimiento Error...: Pla_ButtonClick"))
        << g.mostrados[0].texto.toStdString();
    EXPECT_FALSE(buscado);
}
