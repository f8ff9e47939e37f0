/*
 * Google Test cases for the image picker dialog InsertaImagen, run against a temporary program
 * folder in which the images folder starts out absent. The Selector fixture points
 * Global().RutaPrograma at that folder and swaps the file dialog provider for a lambda that
 * answers with whatever elegido holds. It also records every message box through
 * MensajesGrabadora, so each case can check what was shown and script the Si/No answers. Cases
 * build the dialog on the images folder, pick list entries with Pulsar or press buttons with
 * DoClick, and then read back nombre(), result() and the widgets.
 */
#include "button/botonkora.h"
#include "herramientas.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/ventanas/insertaimagen.h"
#include "mensajes.h"
#include "shell/comunes.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Pruebas;

namespace {

class Selector : public ::testing::Test {
protected:
    // Each case gets a fresh temporary folder as its program path. carpeta is derived from it but
    // not created here, so the first case can check that the dialog itself creates it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Global().RutaPrograma = dir.path();
        carpeta = CarpetaImagenesPrograma();
        // fuera lies beside the images folder, outside it, and serves as the source of pictures
        // that Examinar must copy in.
        fuera = dir.filePath("fuera");
        QDir().mkpath(fuera);
    }
    // Writes a 40 x 20 picture of a single colour; cases read the colour back from the preview or
    // from the copied file to tell which picture ended up where.
    void Imagen(const QString& ruta, QColor color = Qt::blue) {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(color);
        ASSERT_TRUE(GuardarPng(img, ruta, 96));
    }
    // Collects the list's texts in display order, so a whole listing can be compared in one
    // expectation.
    static QStringList Entradas(const QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    // Selects the single entry whose text matches exactly. Making it current is enough for the
    // dialog to react to the chosen file, so no click is needed. A missing or repeated entry fails
    // the case.
    static void Pulsar(InsertaImagen& d, const QString& archivo) {
        const auto items = d.Archivos->findItems(archivo, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << archivo.toStdString();
        d.Archivos->setCurrentItem(items[0]);
    }

    QTemporaryDir dir;
    QString carpeta, fuera;
    QString elegido; // what the file dialog answers ("" cancels)
    // The substitution replaces ProveedorDialogos for as long as the fixture lives; every call
    // ignores its arguments and answers with elegido.
    decltype(ProveedorDialogos)::Sustitucion dialogos{
        ProveedorDialogos, [this](const QString&, const QString&, const QString&, const QString&,
                                  bool) { return elegido; }};
    // Records every message the dialog shows in mostrados and feeds it the scripted answers in
    // respuestas.
    MensajesGrabadora g;
};

} // namespace

TEST_F(Selector, LaCarpetaSeCreaYSeListanLosTiposOfrecidos) {
    // SetUp does not create the folder, so the first dialog must.
    EXPECT_FALSE(QFileInfo(carpeta).exists());
    {
        InsertaImagen d(carpeta);
        EXPECT_TRUE(QFileInfo(carpeta).isDir());
        EXPECT_EQ(d.Archivos->count(), 0);
        EXPECT_EQ(d.windowTitle(), "Insertar Imagen");
        EXPECT_EQ(d.Carpeta->text(), QDir::toNativeSeparators(carpeta));
    }
    // Empty files are enough because the listing goes by extension, in any letter case. The .txt
    // file and the name without an extension must be left out.
    for (const char* n : {"b.PNG", "a.pcx", "dibujo.svg", "nota.txt", "c.jpg", "Ñu.gif", "d.tif",
                          "e.BMP", "sin extension"}) {
        QFile f(carpeta + "/" + QString::fromUtf8(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Entries are sorted without regard to case, so b.PNG follows a.pcx and e.BMP follows
    // dibujo.svg, and the accented Ñu.gif comes after every plain letter.
    InsertaImagen d(carpeta);
    EXPECT_EQ(Entradas(d.Archivos), (QStringList{"a.pcx", "b.PNG", "c.jpg", "d.tif", "dibujo.svg",
                                                 "e.BMP", QString::fromUtf8("Ñu.gif")}));
    // Merely listing empty files raises no message.
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Selector, ElegirMuestraLaImagenYCancelarNoDevuelveNada) {
    QDir().mkpath(carpeta);
    // Blanks and accented letters must pass through the list, the name box and nombre() unchanged.
    const QString acentos = QString::fromUtf8("logo jaula ñ á.png");
    Imagen(carpeta + "/" + acentos);
    InsertaImagen d(carpeta);
    Activar(d);
    Pulsar(d, acentos);
    EXPECT_EQ(d.NombreImagen->Text(), acentos);
    // Choosing a file moves focus to the name box, and the preview shows the picture: pixel (5, 5)
    // is the blue fill.
    EXPECT_TRUE(d.NombreImagen->hasFocus());
    ASSERT_FALSE(d.Vista->pixmap().isNull());
    EXPECT_EQ(d.Vista->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Cancel leaves nombre() empty even though a file was chosen.
    d.Cancelar->DoClick();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.nombre(), "");
    EXPECT_TRUE(g.mostrados.isEmpty());

    // A fresh dialog with the same selection returns the name when accepted instead.
    InsertaImagen otra(carpeta);
    Pulsar(otra, acentos);
    otra.Aceptar->DoClick();
    EXPECT_EQ(otra.result(), QDialog::Accepted);
    EXPECT_EQ(otra.nombre(), acentos);
}

TEST_F(Selector, F2QuitaElNombre) {
    QDir().mkpath(carpeta);
    Imagen(carpeta + "/a.png");
    InsertaImagen d(carpeta);
    Activar(d);
    Pulsar(d, "a.png");
    ASSERT_TRUE(d.NombreImagen->hasFocus());
    // F2 in the name box clears it. Accepting still closes with Accepted, but nombre() is empty.
    QTest::keyClick(d.NombreImagen, Qt::Key_F2);
    EXPECT_EQ(d.NombreImagen->Text(), "");
    d.Aceptar->DoClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.nombre(), ""); // nothing to insert
}

TEST_F(Selector, ArchivosQueNoSonImagenOQueYaNoEstan) {
    QDir().mkpath(carpeta);
    // A zero-byte file with an image extension is listed but cannot be read as a picture.
    QFile vacio(carpeta + "/vacio.png");
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    Imagen(carpeta + "/borrada.png");
    InsertaImagen d(carpeta);
    Pulsar(d, "vacio.png");
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "Este archivo no es una imagen");
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Critico);
    EXPECT_EQ(d.NombreImagen->Text(), "vacio.png"); // the name is still taken over
    EXPECT_TRUE(d.Vista->pixmap().isNull());

    // The file is removed after the dialog has listed it, so its entry is still there when chosen.
    QFile::remove(carpeta + "/borrada.png");
    Pulsar(d, "borrada.png");
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[1].texto, "No Existe el Fichero");
    EXPECT_EQ(g.mostrados[1].titulo, "Control Errores");
    EXPECT_EQ(d.NombreImagen->Text(), "borrada.png");
}

TEST_F(Selector, NombresConCarpetasSeRechazan) {
    QDir().mkpath(carpeta);
    // The names hold a parent step, a separator of either kind, an absolute path, or the parent
    // name alone. Each must be refused with exactly one message, no Accepted result and an empty
    // nombre().
    for (const char* n : {"../fuera.png", "sub/a.png", "..\\a.png", "/etc/passwd", ".."}) {
        SCOPED_TRACE(n);
        g.mostrados.clear();
        InsertaImagen d(carpeta);
        d.NombreImagen->setText(n);
        d.Aceptar->DoClick();
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_TRUE(g.mostrados[0].texto.contains("no es un nombre de imagen"));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.nombre(), "");
    }
    // Blanks around a name go; a name of blanks alone is no name.
    InsertaImagen d(carpeta);
    // Blanks on both sides are trimmed, while the inner blanks stay part of the name.
    d.NombreImagen->setText("  foto con blancos.png ");
    d.Aceptar->DoClick();
    EXPECT_EQ(d.nombre(), "foto con blancos.png");
    InsertaImagen e(carpeta);
    e.NombreImagen->setText("   ");
    e.Aceptar->DoClick();
    EXPECT_EQ(e.nombre(), "");
}

// The source lies in fuera. Pressing Examinar with elegido set copies it into the images folder
// under the same name and selects it in the list.
TEST_F(Selector, ExaminarCopiaLaImagenEnLaCarpeta) {
    const QString origen = fuera + QString::fromUtf8("/sello ñ.png");
    Imagen(origen, Qt::red);
    InsertaImagen d(carpeta);
    elegido = origen;
    d.BotonExaminar->DoClick();
    EXPECT_TRUE(g.mostrados.isEmpty());
    const QString copia = carpeta + QString::fromUtf8("/sello ñ.png");
    ASSERT_TRUE(QFileInfo(copia).isFile());
    EXPECT_TRUE(QFileInfo(origen).isFile()); // copied, not moved
    EXPECT_EQ(d.NombreImagen->Text(), QString::fromUtf8("sello ñ.png"));
    EXPECT_EQ(d.Archivos->currentItem()->text(), QString::fromUtf8("sello ñ.png"));
    // The copy holds the red picture, read back through the label image reader.
    EXPECT_EQ(LeerImagenEtiqueta(copia).pixelColor(1, 1), QColor(Qt::red));

    // The same picture again: nothing to ask.
    d.BotonExaminar->DoClick();
    EXPECT_TRUE(g.mostrados.isEmpty());

    // Another picture of the same name: asked; No keeps the folder's.
    Imagen(origen, Qt::green);
    g.respuestas = {Mensajes::No};
    d.BotonExaminar->DoClick();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
    EXPECT_TRUE(g.mostrados[0].texto.contains(QString::fromUtf8("sello ñ.png")));
    EXPECT_EQ(LeerImagenEtiqueta(copia).pixelColor(1, 1), QColor(Qt::red));
    g.respuestas = {Mensajes::Si};
    d.BotonExaminar->DoClick();
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(LeerImagenEtiqueta(copia).pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QString::fromUtf8("sello ñ.png")});

    // The copied name is what the dialog returns on Accept.
    d.Aceptar->DoClick();
    EXPECT_EQ(d.nombre(), QString::fromUtf8("sello ñ.png"));
}

TEST_F(Selector, ExaminarRechazaLoQueNoEsImagenYCancelarNoHaceNada) {
    // Text content under a .png name, which Examinar must refuse to copy.
    QFile texto(fuera + "/notas.png");
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("texto");
    texto.close();
    InsertaImagen d(carpeta);
    elegido = texto.fileName();
    d.BotonExaminar->DoClick();
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].texto, "Este archivo no es una imagen");
    EXPECT_FALSE(QFileInfo(carpeta + "/notas.png").exists());
    EXPECT_EQ(d.NombreImagen->Text(), "");

    elegido.clear(); // the file dialog cancelled
    d.BotonExaminar->DoClick();
    EXPECT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(d.NombreImagen->Text(), "");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{});
}

TEST_F(Selector, ElegirModalDevuelveElNombre) {
    QDir().mkpath(carpeta);
    Imagen(carpeta + "/a.png");
    // Elegir runs the dialog modally, so the answer is scripted by a zero-delay timer. The timer
    // fires inside the modal loop, finds the open dialog as the active modal widget, picks a.png
    // and accepts.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<InsertaImagen*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Pulsar(*d, "a.png");
        d->Aceptar->DoClick();
    });
    EXPECT_EQ(InsertaImagen::Elegir(carpeta), "a.png");
    // The same flow with Cancel makes Elegir return an empty name.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<InsertaImagen*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Pulsar(*d, "a.png");
        d->Cancelar->DoClick();
    });
    EXPECT_EQ(InsertaImagen::Elegir(carpeta), "");
}

TEST_F(Selector, SiLaCarpetaNoSePuedeCrearSeInformaYElDialogoAbre) {
    // A plain file named Imagenes in the program folder blocks the creation of the images folder.
    QFile estorbo(dir.filePath("Imagenes"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly)); // a file where the folder should be
    estorbo.close();
    InsertaImagen d(carpeta);
    // The failure is reported once, naming Form_Load and InsertaImagen, and the dialog is still
    // built, with an empty list.
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_TRUE(g.mostrados[0].texto.contains("Form_Load"));
    EXPECT_TRUE(g.mostrados[0].texto.contains("InsertaImagen"));
    EXPECT_EQ(d.Archivos->count(), 0);
}

TEST_F(Selector, NingunRotuloRecortado) {
    QDir().mkpath(carpeta);
    Imagen(carpeta + "/a.png");
    InsertaImagen d(carpeta);
    Activar(d);
    Pulsar(d, "a.png");
    // Lets pending layout and paint events settle before widths are measured.
    QApplication::processEvents();
    // Every text label without a picture must be at least as wide as its text in its own font.
    for (QLabel* l : d.findChildren<QLabel*>()) {
        if (l->pixmap().isNull() && !l->text().isEmpty()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                << l->text().toStdString();
        }
    }
    // Buttons must leave 8 pixels of margin beyond their caption's width.
    for (BotonKora* b : d.findChildren<BotonKora*>()) {
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->Caption()) + 8, b->width())
            << b->Caption().toStdString();
    }
    // When KORA_CAPTURAS names a folder, the dialog is also saved there as a picture for viewing.
    const QString capturas = qEnvironmentVariable("KORA_CAPTURAS");
    if (!capturas.isEmpty())
        d.grab().save(capturas + "/insertaimagen.png");
}
