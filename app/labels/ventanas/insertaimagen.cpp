/*
 * Lets the user pick a picture for a label from the images folder, or bring one in from elsewhere,
 * and returns its bare file name. The list shows the folder's files; choosing one previews it and
 * puts its name in NombreImagen, which can also be typed or emptied with F2 or the field's button.
 * Examinar checks a foreign file's name and picture, copies it into the folder (asking before
 * replacing a different picture of the same name) and selects it. "Aceptar" passes through
 * Confirmar, which stores the trimmed name, and done clears that name on any other result, so
 * Elegir returns an empty name when the dialog is cancelled.
 */
#include "labels/ventanas/insertaimagen.h"

#include "button/botonkora.h"
#include "errorqvr.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"
#include "mensajes.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

const QString Modulo = QStringLiteral("InsertaImagen");
constexpr int TeclaF2 = 113;
const QSize TamanoVista(240, 180);

BotonKora* Boton(QWidget* padre, const QString& caption, const QString& nombre) {
    auto* b = new BotonKora(padre);
    b->setObjectName(nombre);
    b->setCaption(caption);
    // Width is the caption's text plus 24 pixels, height 28, so a longer caption such as
    // "Examinar…" is not clipped.
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(caption) + 24, 28);
    return b;
}

// The preview fills its box, keeping the picture's proportions.
QPixmap Ajustada(const QImage& img) {
    return QPixmap::fromImage(
        img.scaled(TamanoVista - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ErrorImagen(int error) {
    Mensajes::actual().mostrar(TextoErrorImagen(error), QStringLiteral("Control Errores"),
                               Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
}

bool MismoContenido(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    // Files of different sizes are never opened; a file that cannot be opened counts as different.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}

// Copies through a temporary file of the folder, renamed when complete: a failed copy never
// leaves half a picture under the name.
QString Copiar(const QString& origen, const QString& destino) {
    QFile de(origen);
    if (!de.open(QIODevice::ReadOnly))
        return de.errorString();
    QSaveFile a(destino);
    if (!a.open(QIODevice::WriteOnly))
        return a.errorString();
    while (!de.atEnd()) {
        const QByteArray trozo = de.read(1 << 16);
        // An empty chunk is a failure only when the source reports an error; any early return
        // leaves the QSaveFile uncommitted, so its temporary file is discarded.
        if (trozo.isEmpty() && de.error() != QFileDevice::NoError)
            return de.errorString();
        if (a.write(trozo) != trozo.size())
            return a.errorString();
    }
    // The name is replaced only by this commit; until then the old file at destino stays
    // untouched.
    if (!a.commit())
        return a.errorString();
    return {};
}

} // namespace

InsertaImagen::InsertaImagen(const QString& carpetaImagenes, QWidget* parent)
    : QDialog(parent), carpeta_(carpetaImagenes) {
    setObjectName(QStringLiteral("InsertaImagen"));
    setWindowTitle(QStringLiteral("Insertar Imagen"));
    setModal(true);
    auto* principal = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QString::fromUtf8("Carpeta de Imágenes"), this), 0, 0);
    Carpeta = new QLabel(QDir::toNativeSeparators(carpeta_), this);
    Carpeta->setObjectName(QStringLiteral("Carpeta"));
    Carpeta->setFrameShape(QFrame::StyledPanel);
    Carpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Carpeta->setMinimumWidth(420);
    arriba->addWidget(Carpeta, 0, 1, 1, 2);
    principal->addLayout(arriba);

    auto* medio = new QHBoxLayout;
    Archivos = new QListWidget(this);
    Archivos->setFixedSize(220, 200);
    Vista = new QLabel(this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setFixedSize(TamanoVista);
    Vista->setFrameShape(QFrame::StyledPanel);
    Vista->setAlignment(Qt::AlignCenter);
    medio->addWidget(Archivos);
    medio->addWidget(Vista);
    principal->addLayout(medio);

    auto* nombre = new QGridLayout;
    nombre->addWidget(new QLabel(QStringLiteral("Nombre Imagen"), this), 0, 0);
    NombreImagen = new TextKora(this);
    NombreImagen->setObjectName(QStringLiteral("NombreImagen"));
    NombreImagen->setMaxLengthAutoAjuste(false);
    NombreImagen->setMinimumWidth(260);
    NombreImagen->setBotonBusqueda(true);
    NombreImagen->setBotonSiempreVisible(true);
    NombreImagen->setBotonTRapida(TeclaF2);
    nombre->addWidget(NombreImagen, 0, 1);
    nombre->addWidget(new QLabel(QStringLiteral("<F2> Quitar Imagen"), this), 0, 2);
    BotonExaminar = Boton(this, QString::fromUtf8("Examinar…"), QStringLiteral("Examinar"));
    nombre->addWidget(BotonExaminar, 1, 1, Qt::AlignLeft);
    principal->addLayout(nombre);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Aceptar = Boton(this, QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    Cancelar = Boton(this, QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    principal->addLayout(botones);

    connect(Archivos, &QListWidget::currentTextChanged, this, &InsertaImagen::ElegirArchivo);
    // currentTextChanged fires only when the row changes, so clicking the row already current
    // after its name was typed over would not restore it; the click handler covers that case and
    // skips when the name already matches.
    connect(Archivos, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        if (i && i->text() != NombreImagen->Text())
            ElegirArchivo(i->text());
    });
    // The "<F2> Quitar Imagen" choice: the name is emptied, and an empty name passes Confirmar, so
    // accepting then returns an empty name.
    connect(NombreImagen, &TextKora::ButtonClick, this, [this] {
        NombreImagen->setText(QString());
        Vista->clear();
    });
    connect(BotonExaminar, &BotonKora::Click, this, &InsertaImagen::Examinar);
    connect(Aceptar, &BotonKora::Click, this, [this] {
        if (Confirmar())
            accept();
    });
    connect(Cancelar, &BotonKora::Click, this, &QDialog::reject);

    Paso(Modulo, QStringLiteral("Form_Load"), [this] {
        // The list is read only after the folder exists; a folder that cannot be created throws
        // ErrorQVR 76 with the folder's path, inside the Form_Load step.
        if (!CrearCarpetaImagenes(carpeta_))
            throw ErrorQVR(76, QStringLiteral("No se puede crear la carpeta ") +
                                   QDir::toNativeSeparators(carpeta_));
        LeerCarpeta();
    });
    adjustSize();
    CentrarFormulario(this);
}

QString InsertaImagen::Elegir(const QString& carpetaImagenes, QWidget* parent) {
    // The dialog lives on the stack; nombre() is read after exec returns, when done has already
    // cleared it unless the dialog was accepted.
    InsertaImagen d(carpetaImagenes, parent);
    d.exec();
    return d.nombre();
}

void InsertaImagen::LeerCarpeta() {
    // Blocked so clearing and refilling the list does not fire currentTextChanged, which would
    // overwrite the typed name and load a preview.
    const QSignalBlocker b(Archivos);
    Archivos->clear();
    Archivos->addItems(ImagenesDeCarpeta(carpeta_));
}

void InsertaImagen::mostrar(const QString& ruta) {
    Vista->clear();
    const ImagenLeida l = CargarImagenEtiqueta(ruta, TamanoVista);
    // A null picture means the read failed: its error code is shown and the preview stays empty.
    if (l.imagen.isNull()) {
        ErrorImagen(l.error);
        return;
    }
    Vista->setPixmap(Ajustada(l.imagen));
}

void InsertaImagen::ElegirArchivo(const QString& archivo) {
    if (archivo.isEmpty())
        return;
    // The list holds bare names, so the path is built from the folder.
    mostrar(QDir(carpeta_).filePath(archivo));
    // The name is taken over even when the file could not be shown.
    NombreImagen->setText(archivo);
    NombreImagen->setFocus();
}

void InsertaImagen::Examinar() {
    QStringList tipos;
    for (const QString& t : TiposImagenEtiqueta())
        tipos << t.toLower() << t;
    const ResultadoDialogo r = DialogoAbrir(
        QStringLiteral("Examinar"), QString::fromUtf8("Imágenes|") + tipos.join(QLatin1Char(';')) +
                                        QStringLiteral("|Todos los archivos|*"));
    // A cancelled dialog is known by the global flag, as well as by an empty file name.
    if (Global().DialogoCancelado == QLatin1String("SI") || r.archivo.isEmpty())
        return;
    const QFileInfo origen(r.archivo);
    const QString nombre = origen.fileName();
    // The name must be used exactly as it is, without surrounding spaces, because Confirmar trims
    // the field and would otherwise name a different file.
    if (!DibujoEtiqueta::NombreImagenValido(nombre) || nombre != nombre.trimmed()) {
        Mensajes::actual().mostrar(
            QString::fromUtf8("El nombre «%1» no sirve para una imagen de etiqueta: cambie el "
                              "nombre del archivo y vuelva a elegirlo.")
                .arg(nombre),
            QStringLiteral("Insertar Imagen"), Mensajes::Icono::Exclamacion,
            Mensajes::Botones::Aceptar);
        return;
    }
    // The picture is read before anything is copied, so a file that cannot be read never reaches
    // the folder.
    const ImagenLeida l = CargarImagenEtiqueta(r.archivo, TamanoVista);
    if (l.imagen.isNull()) {
        ErrorImagen(l.error);
        return;
    }
    const QString destino = QDir(carpeta_).filePath(nombre);
    const QFileInfo d(destino);
    // The chosen file is already the one in the folder (same canonical path), so nothing is asked
    // or copied.
    const bool mismo = d.exists() && d.canonicalFilePath() == origen.canonicalFilePath();
    if (!mismo) {
        // The question is asked only when a file of that name exists with different content;
        // answering anything but "Sí" leaves the folder and the form as they were.
        if (d.exists() && !MismoContenido(r.archivo, destino) &&
            Mensajes::actual().mostrar(
                QString::fromUtf8("Ya hay otra imagen llamada «%1» en la carpeta de imágenes.\n"
                                  "¿Desea reemplazarla por la elegida?")
                    .arg(nombre),
                QStringLiteral("Insertar Imagen"), Mensajes::Icono::Pregunta,
                Mensajes::Botones::SiNo) != Mensajes::Si)
            return;
        // A file already there with the same bytes is not copied again: choosing a copy of a
        // picture already in the folder just selects it.
        if (!d.exists() || !MismoContenido(r.archivo, destino)) {
            const QString fallo = Copiar(r.archivo, destino);
            if (!fallo.isEmpty()) {
                Mensajes::actual().mostrar(
                    QString::fromUtf8("No se pudo copiar la imagen en la carpeta de imágenes:\n") +
                        fallo,
                    QStringLiteral("Control Errores"), Mensajes::Icono::Critico,
                    Mensajes::Botones::Aceptar);
                return;
            }
        }
    }
    // The folder is read again so a new copy appears in the list.
    LeerCarpeta();
    {
        // Selecting with signals blocked keeps ElegirArchivo from reading the file a second time;
        // the preview comes from the picture already read.
        const QSignalBlocker b(Archivos);
        const auto items = Archivos->findItems(nombre, Qt::MatchExactly);
        if (!items.isEmpty())
            Archivos->setCurrentItem(items.first());
    }
    Vista->setPixmap(Ajustada(l.imagen));
    NombreImagen->setText(nombre);
    NombreImagen->setFocus();
}

bool InsertaImagen::Confirmar() {
    const QString n = NombreImagen->Text().trimmed();
    // An empty name is accepted; any other typed name must pass the same name check Examinar uses.
    if (!n.isEmpty() && !DibujoEtiqueta::NombreImagenValido(n)) {
        Mensajes::actual().mostrar(
            QString::fromUtf8("«%1» no es un nombre de imagen válido: escriba solo el nombre de "
                              "un archivo de la carpeta de imágenes, sin carpetas ni «..».\n"
                              "Para traer una imagen de otra carpeta use «Examinar…».")
                .arg(n),
            QStringLiteral("Insertar Imagen"), Mensajes::Icono::Exclamacion,
            Mensajes::Botones::Aceptar);
        NombreImagen->setFocus();
        return false;
    }
    nombre_ = n;
    return true;
}

void InsertaImagen::done(int resultado) {
    // Any result but Accepted, including Escape and closing, empties nombre_, so it holds a name
    // only after Confirmar passed and the dialog was accepted.
    if (resultado != QDialog::Accepted)
        nombre_.clear();
    QDialog::done(resultado);
}
