/*
 * Builds three document pages: the pet shipment sheet, the cession sheet and the certificate. It
 * lays their fields out as rows of captions and fields, and turns their contents into filled PDFs.
 * Each page first creates its fields by index, then places them with Fila and sets the tab order.
 * It also wires search buttons and focus-leave lookups that copy a recipient's stored data into
 * the boxes. PaginaCesion takes groups of fields from the pet sheet through RefrescarDesde, and
 * Crea_Pdf reads all three pages. imprimeFdf and Crea_Pdf both run save dialog, replace question,
 * writing and opening, with failures reported under the module name held in Modulo.
 */
#include "documents/paginas.h"

#include "documents/camposhojas.h"

#include "button/botonkora.h"
#include "button/optionkora.h"
#include "date/datekora.h"
#include "errorqvr.h"
#include "lectorpdf.h"
#include "lista.h"
#include "mensajes.h"
#include "panel/panelkora.h"
#include "perfilini.h"
#include "rutas.h"
#include "shell/buscar.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "text/textkora.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Passed as the module name to every InformeError and Paso call here, beside the name of the
// procedure that ran.
const QString Modulo = QStringLiteral("Menu");

// A single-button information message, used where nothing failed: an empty list, a photo not
// chosen or a path that is not a jpg.
void informar(const QString& texto, const QString& titulo) {
    Mensajes::actual().mostrar(texto, titulo, Mensajes::Icono::Informacion,
                               Mensajes::Botones::Aceptar);
}

// A row of captions and fields; a field's stretch says how much of the row it takes.
class Fila {
public:
    // Each Fila is a temporary: its row layout is added to the column at once and owned by it, so
    // the Fila object ends with its statement while the row and its widgets stay.
    Fila(QVBoxLayout* columna, QWidget* padre) : padre_(padre), l_(new QHBoxLayout) {
        l_->setSpacing(4);
        columna->addLayout(l_);
    }
    // The caption takes the larger of ancho and its current width: with ancho 120, a 95-pixel
    // caption becomes 120 wide and a 140-pixel one keeps 140, so a long caption is never cut. The
    // text waits in rotulo_ for the next campo.
    Fila& rotulo(const QString& t, int ancho = 0) {
        QWidget* r = Rotulo(t, padre_);
        // A common width lines up the fields of the rows that start with a caption.
        if (ancho > 0)
            r->setFixedWidth(std::max(ancho, r->width()));
        l_->addWidget(r);
        rotulo_ = t;
        return *this;
    }
    // A field takes the caption before it as the name a screen reader says, unless `nombre`
    // gives a better one (a caption such as "en" says little on its own).
    Fila& campo(QWidget* w, int estira = 1, const QString& nombre = {}) {
        // Stretches are relative within the row: with 3 for the name and 1 for the DNI, the name
        // takes three quarters of the spare width.
        l_->addWidget(w, estira);
        const QString n = nombre.isEmpty() ? NombreAccesible(rotulo_) : nombre;
        // Widgets that take no focus, such as an option group's container, get no name, and a name
        // already set is never replaced.
        if (w->focusPolicy() != Qt::NoFocus && w->accessibleName().isEmpty() && !n.isEmpty())
            w->setAccessibleName(n);
        // Cleared so that a caption names only the field right after it, never a later one.
        rotulo_.clear();
        return *this;
    }
    // Pushes the row's widgets to the left; a row ending in a field without fin lets its fields
    // reach the right edge.
    Fila& fin() {
        l_->addStretch(1);
        return *this;
    }

private:
    QWidget* padre_;
    QHBoxLayout* l_;
    // The last caption not yet used by a field; empty when the row started with a field.
    QString rotulo_;
};

// A sheet field holds whatever its sources give whole: a setting (up to 126 characters), a
// breeder's field, or two of them joined (the cession sheet's street and number).
constexpr int LargoHoja = 255;

// Object names are prefix_index, such as Pla_3 for the fourth Pla field; buscarParaCampo builds
// the event name from the part before the underscore.
TextKora* nuevoTexto(const QString& prefijo, int i, QWidget* padre, int maxLength = LargoHoja) {
    auto* t = new TextKora(padre);
    t->setObjectName(QStringLiteral("%1_%2").arg(prefijo).arg(i));
    t->setMaxLength(maxLength);
    SeleccionarTodoConCtrlA(t);
    // A full field says so in the first panel of the main window's status bar.
    AvisoDeLimite(t, [t](const QString& aviso) {
        // The window is looked up each time a warning arrives, so it is the window the field sits
        // in by then; without a PanelAvisos label the warning is dropped.
        if (auto* panel = t->window()->findChild<QLabel*>(QStringLiteral("PanelAvisos")))
            panel->setText(aviso);
    });
    return t;
}

// An option group: the options share one container, which is what groups them.
QWidget* grupo(const QStringList& captions, const QString& nombre, QList<OptionKORA*>& opciones,
               QWidget* padre, int porFila = 8) {
    // Object names continue the count already in opciones, so a second call with the same list
    // numbers on: the pet sheet's reasons become Doc_7 to Doc_11 after seven documentation
    // options.
    auto* caja = new QWidget(padre);
    auto* l = new QGridLayout(caja);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = new OptionKORA(caja);
        o->setObjectName(QStringLiteral("%1_%2").arg(nombre).arg(opciones.size()));
        o->setCaption(captions[i]);
        o->setHAlign(0);
        // At least the caption's width plus 30 pixels, so the caption is never cut.
        o->setMinimumWidth(o->fontMetrics().horizontalAdvance(captions[i]) + 30);
        // Options fill the grid row by row: with porFila 4, option i = 5 lands at row 1, column 1,
        // and seven options take one row of four and one of three.
        l->addWidget(o, i / porFila, i % porFila);
        opciones << o;
    }
    return caja;
}

BotonKora* boton(const QString& nombre, const QString& caption, QWidget* padre) {
    auto* b = new BotonKora(padre);
    b->setObjectName(nombre);
    b->setCaption(caption);
    // The width below measures the caption without its ampersand, which marks the access key and
    // is not drawn: "Datos C&riador" is measured as "Datos Criador", plus 24 pixels.
    b->setMinimumHeight(28);
    // Never narrower than its caption.
    b->setMinimumWidth(
        b->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&')).trimmed()) +
        24);
    return b;
}

// The caret goes to the start of a field whenever it gets the focus.
void cursorAlInicio(QWidget* pagina, const QList<TextKora*>& campos) {
    // One application-wide connection serves every field of the page; with the page as context
    // object it ends when the page is destroyed. Only the field receiving the focus is touched.
    QObject::connect(qApp, &QApplication::focusChanged, pagina, [campos](QWidget*, QWidget* hacia) {
        for (TextKora* c : campos)
            if (c == hacia) {
                c->setSelStart(0);
                c->setSelLength(0);
            }
    });
}

// A recipient's name typed and left (towards another control of the same window) is looked up
// when it changed since the last lookup, so that leaving again never undoes edits of the rest.
// The search button runs its own lookup (buscarParaCampo notes the name it looked up, so that
// leaving the field afterwards does not look it up twice).
const char* const PropiedadConsultado = "consultado";

void alSalirBuscar(QWidget* pagina, TextKora* campo, const std::function<void()>& buscar) {
    QObject::connect(qApp, &QApplication::focusChanged, pagina,
                     [campo, buscar](QWidget* desde, QWidget* hacia) {
                         // The focus must leave this very field for a widget of the same window:
                         // opening the search form, switching to another window or the focus
                         // leaving the application (null target) starts no lookup.
                         if (desde != campo || !hacia || hacia->window() != campo->window())
                             return;
                         // A blank name is never looked up, nor a text equal to the one last
                         // looked up: leaving, editing the DNI, then entering and leaving the name
                         // again unchanged keeps the DNI edit.
                         if (campo->Text().trimmed().isEmpty() ||
                             campo->Text() == campo->property(PropiedadConsultado).toString())
                             return;
                         buscar();
                         // The text is read again after buscar, which may have written the name as
                         // stored, so that stored form counts as already looked up.
                         campo->setProperty(PropiedadConsultado, campo->Text());
                     });
}

// Reads one named field of the list's current row as text; the field names here are plain ASCII,
// hence QLatin1String.
QString textoDe(Lista& l, const char* campo) {
    return l.texto(QLatin1String(campo));
}

// The folder where the filled documents were last saved (the program folder the first time, or
// when that folder is gone).
QString carpetaDocumentos() {
    // Read from the DOCUMENTOS section of the settings file; imprimeFdf writes it back only after
    // a document was filled.
    const QString c =
        PerfilIni::leer(ArchivoIni(), QStringLiteral("DOCUMENTOS"), QStringLiteral("Carpeta"));
    // A blank setting and a path that is no longer a folder both fall back to the program folder.
    return !c.isEmpty() && QFileInfo(c).isDir() ? c : Global().RutaPrograma;
}

// Writes one of the two FDF documents, fills a copy of its form where the user chooses (the
// name "<base>-relleno.pdf" proposed) and opens that copy. Cancelling the dialog, or declining
// to replace an existing file, writes nothing. Viewers here never lock the files they show, so
// a refused write (70) is a real permission problem and is reported like any other failure.
void imprimeFdf(const QList<FdfDocumento::Campo>& campos, const QString& base,
                const QString& procedimiento) {
    const QString carpeta = carpetaDocumentos();
    const ResultadoDialogo r =
        DialogoGuardar(QStringLiteral("Guardar Documento"), QStringLiteral("Archivo Pdf"),
                       base + QStringLiteral("-relleno.pdf"), carpeta);
    // A blank file name is treated like a cancel: nothing is written.
    if (Global().DialogoCancelado == QLatin1String("SI") || r.archivo.trimmed().isEmpty())
        return;
    QString destino = r.archivo;
    // A bare name typed in the dialog goes into the folder the dialog started in.
    if (QFileInfo(destino).isRelative())
        destino = Rutas::unir(carpeta, destino);
    // The extension is checked in any case: "hoja" becomes "hoja.pdf", while "hoja.PDF" stays as
    // typed.
    if (!destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        destino += QStringLiteral(".pdf");
    // Asked after the extension is added, so the question is about the file really written.
    if (!ReemplazarSiExiste(destino, QStringLiteral("Guardar Documento")))
        return;
    // The folder being written when a write is refused: the data folder, then the chosen one.
    QString carpetaEscrita = Global().RutaPrograma;
    try {
        // Pending events are handled before the writing starts.
        QCoreApplication::processEvents();
        // The FDF goes into the program's data folder and is read back; fusionar fills the form
        // file it names into destino.
        const QString fdf = EscribeDocumentoFdf(campos, Global().RutaPrograma, base);
        const FdfDocumento leido = FdfDocumento::leer(fdf);
        // Switched just before fusionar: a refused write while merging names the chosen folder,
        // one while writing the FDF names the data folder.
        carpetaEscrita = QFileInfo(destino).absolutePath();
        LectorPdf::fusionar(leido, leido.archivo(), destino);
    } catch (const ErrorQVR& e) {
        // A folder that cannot be written is said in words a user can act on.
        if (e.numero == NumError::PermisoDenegado || e.numero == NumError::RutaNoEncontrada)
            InformeError(e.numero,
                         QString::fromUtf8("No se puede escribir el documento en la carpeta "
                                           "%1.\nCompruebe que la carpeta existe y que tiene "
                                           "permiso para escribir en ella (y que no hay una "
                                           "carpeta con el nombre del documento), o elija "
                                           "otra carpeta al guardar o indique otra carpeta de "
                                           "datos en la variable de entorno ENVIOQVR_RUTA.\n(%2)")
                             .arg(QDir::toNativeSeparators(carpetaEscrita), e.descripcion),
                         Modulo, procedimiento);
        else
            InformeError(e, Modulo, procedimiento);
        // After a failure nothing is opened and the remembered folder stays as it was.
        return;
    }
    // Remembered only after a successful fill, so the next document's dialog starts in this
    // folder.
    PerfilIni::escribir(ArchivoIni(), QStringLiteral("DOCUMENTOS"), QStringLiteral("Carpeta"),
                        QFileInfo(destino).absolutePath());
    // The viewer is started under its own Paso with the same procedure name.
    Paso(Modulo, procedimiento, [&destino] { AbrirEnLector(destino); });
}

// The search button of a sheet's field: with an empty list, a message; otherwise the search form,
// whose answer goes into the field (then alElegir runs and the focus moves on to siguiente); with
// no answer the focus returns to the field.
void buscarParaCampo(Lista* lista, const QString& tabla, const QString& vacio,
                     const QString& titulo, TextKora* campo, QWidget* siguiente,
                     const std::function<void()>& alElegir = {}) {
    // Noting the text first means that leaving the field unchanged after a search with no answer
    // starts no lookup.
    campo->setProperty(PropiedadConsultado, campo->Text());
    // A list that cannot be read is reported under the field's event (Pla_ButtonClick ...),
    // not taken for an empty one.
    bool sinFilas = true;
    // The event name comes from the field's object name: Pla_9 gives Pla_ButtonClick. When Paso
    // returns false the button stops there. A null list skips the check and leaves sinFilas true,
    // so the empty-list message shows.
    if (lista &&
        !Paso(Modulo,
              campo->objectName().section(QLatin1Char('_'), 0, 0) + QStringLiteral("_ButtonClick"),
              [&] { sinFilas = lista->vacia(); }))
        return;
    if (sinFilas) {
        informar(vacio, titulo);
        return;
    }
    // The search form opens over the field's window on the named table; an empty answer means
    // nothing was chosen.
    const QString nombre = Buscar::mostrar(campo->window(), tabla);
    if (nombre.isEmpty()) {
        campo->setFocus();
        return;
    }
    campo->setText(nombre);
    if (alElegir)
        alElegir();
    // Noted after alElegir, which may rewrite the name (Leer_Criadores writes the stored form), so
    // the text left in the field counts as looked up when the focus moves on.
    campo->setProperty(PropiedadConsultado, campo->Text());
    siguiente->setFocus();
}

// Puts the caret at the first digit of an empty date field when it is clicked (the mask's blanks
// give nothing to click on).
class CaretAlInicio : public QObject {
public:
    using QObject::QObject;
    // Acts on the button release, after the click has placed the caret, so the move is not undone.
    // The cast holds because campoFecha installs this filter only on DateKora fields. Returning
    // false lets every event go on.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* f = static_cast<DateKora*>(o);
            if (f->EsVacio()) {
                f->setSelStart(0);
                f->setSelLength(0);
            }
        }
        return false;
    }
};

// A date field of a sheet: an impossible date is refused with a message and the focus stays;
// only a field where today is a sound default fills itself when left empty.
void campoFecha(DateKora* f, const QString& titulo, bool hoySiVacio) {
    f->setRellenarSiVacio(hoySiVacio);
    // The filter is created with the field as parent, so it is destroyed with the field.
    f->installEventFilter(new CaretAlInicio(f));
    SeleccionarTodoConCtrlA(f);
    // Shared by every copy of the lambda and alive as long as the connection: while one message is
    // open, a further ValidarFecha signal shows no second one.
    auto avisando = std::make_shared<bool>(false);
    QObject::connect(
        f, &DateKora::ValidarFecha, f, [f, titulo, avisando](short estado, int& perder) {
            // Only state -1 is handled; any other state leaves perder as it came.
            if (estado != -1)
                return;
            // Zeroed even while a message is already showing, so a repeated signal during it gets
            // the same answer.
            perder = 0;
            if (*avisando)
                return;
            *avisando = true;
            Mensajes::actual().mostrar(
                QString::fromUtf8(
                    "La fecha no es válida. Escriba una fecha que exista (dd/mm/aaaa)."),
                titulo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar);
            *avisando = false;
            // Back in the field, the whole date is selected: what is typed next replaces it.
            QTimer::singleShot(0, f, [f] {
                // Runs from the event loop once the message has closed and the current handling is
                // over, so the selection is not lost to the focus coming back.
                f->setSelStart(0);
                f->setSelLength(static_cast<int>(f->Text().size()));
            });
        });
}

// Shown when the recipients list is empty, naming the button that adds one.
const QString NingunDestinatario =
    QString::fromUtf8("No existe ningún Destinatario.\nPara añadir uno, pulse \"Graba Datos "
                      "Destinatario\", escriba sus datos y grábelos.");
const QString NingunaAve = QStringLiteral("No existe ninguna Ave");
// The message title for recipient and bird searches alike, on the pet and cession sheets.
const QString Destinatario = QStringLiteral("Destinatario");

} // namespace

namespace {
// The label tools' buttons: a sheet of labels, and a printer, drawn for the project.
QPixmap IconoEtiquetas(bool imprimir) {
    // Drawn at 20×20 on a transparent ground; shapes sit on half-pixel coordinates so the 1-pixel
    // outlines fall on whole pixels under antialiasing.
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(40, 40, 40), 1));
    if (!imprimir) {
        pintor.setBrush(Qt::white);
        pintor.drawRect(QRectF(3.5, 1.5, 13, 17));
        pintor.setBrush(QColor(255, 240, 150));
        // Three rows of two labels, each 5×4, spaced 6 pixels across and 5 down: the last sits at
        // (11, 13).
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 2; ++c)
                pintor.drawRoundedRect(QRectF(5 + c * 6, 3 + f * 5, 5, 4), 1, 1);
    } else {
        // A white sheet entering at the top, a grey body over it, and a yellow sheet coming out
        // below.
        pintor.setBrush(Qt::white);
        pintor.drawRect(QRectF(5.5, 1.5, 9, 7));
        pintor.setBrush(QColor(150, 150, 160));
        pintor.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 2, 2);
        pintor.setBrush(QColor(255, 240, 150));
        pintor.drawRect(QRectF(5.5, 12.5, 9, 6));
    }
    return p;
}
} // namespace

// --- Pet shipment sheet -----------------------------------------------------------------------

PaginaMascotas::PaginaMascotas(QWidget* padre) : QWidget(padre) {
    // All fields are created before the layout, so each row can place them by index; object names
    // run from Pla_0 and FPla_0 up.
    for (int i = 0; i < CampoPla::Total; ++i)
        Pla << nuevoTexto(QStringLiteral("Pla"), i, this);
    for (int i = 0; i < CampoFPla::Total; ++i) {
        auto* f = new DateKora(this);
        f->setObjectName(QStringLiteral("FPla_%1").arg(i));
        FPla << f;
    }
    auto* c = new QVBoxLayout(this);
    c->setSpacing(3);
    auto* titulo = new QLabel(QStringLiteral("PLANTILLA INDENTIFICATIVA MASCOTAS"), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    c->addWidget(titulo);

    const QString donDona = QString::fromUtf8("Don/Doña");
    const QString calle = QStringLiteral("Y domicilio en la calle");
    const QString telefono = QString::fromUtf8("con Teléfono");
    // Caption-only rows end with fin so the text stays at the left.
    Fila(c, this).rotulo(QStringLiteral("Declaro bajo mi responsabilidad lo siguiente: ")).fin();
    Fila(c, this).rotulo(QStringLiteral("Emisor: ")).fin();
    Fila(c, this)
        .rotulo(donDona)
        .campo(Pla[CampoPla::NombreEmisor], 3)
        .rotulo(QStringLiteral("Con D.N.I."))
        .campo(Pla[CampoPla::DniEmisor]);
    Fila(c, this)
        .rotulo(calle)
        .campo(Pla[CampoPla::DomicilioEmisor], 3)
        .rotulo(QString::fromUtf8("Nº"))
        .campo(Pla[CampoPla::NumeroEmisor]);
    Fila(c, this)
        .rotulo(QStringLiteral("en"))
        .campo(Pla[CampoPla::LocalidadEmisor], 2, QStringLiteral("Localidad"))
        .rotulo(QStringLiteral("C.Postal"))
        .campo(Pla[CampoPla::CpostalEmisor])
        .rotulo(QStringLiteral("Provincia"))
        .campo(Pla[CampoPla::ProvinciaEmisor], 2)
        .rotulo(telefono)
        .campo(Pla[CampoPla::TelefonoEmisor]);
    Fila(c, this).rotulo(QStringLiteral(
        "en calidad de propietario del animal/es ( en el caso de no ser el propietario legal "
        "de/los "
        "animal/es, declaro bajo mi responsabilidad haber sido autorizado por el mismo"));
    Fila(c, this).rotulo(QString::fromUtf8(" a Don/Doña")).campo(Pla[CampoPla::Autorizado]);
    Fila(c, this).rotulo(QStringLiteral("Destinatario:")).fin();
    Fila(c, this)
        .rotulo(donDona)
        .campo(Pla[CampoPla::NombreDestinatario], 3)
        .rotulo(QStringLiteral("Con D.N.I."))
        .campo(Pla[CampoPla::DniDestinatario]);
    Fila(c, this)
        .rotulo(calle)
        .campo(Pla[CampoPla::DomicilioDestinatario], 3)
        .rotulo(QString::fromUtf8("Nº"))
        .campo(Pla[CampoPla::NumeroDestinatario]);
    Fila(c, this)
        .rotulo(QStringLiteral("en"))
        .campo(Pla[CampoPla::LocalidadDestinatario], 2, QStringLiteral("Localidad"))
        .rotulo(QStringLiteral("C.Postal"))
        .campo(Pla[CampoPla::CpostalDestinatario])
        .rotulo(QStringLiteral("Provincia"))
        .campo(Pla[CampoPla::ProvinciaDestinatario], 2)
        .rotulo(telefono)
        .campo(Pla[CampoPla::TelefonoDestinatario]);
    // The option groups are built inside the row chain; Op, Esp and Tat fill up in caption order
    // as they are built.
    Fila(c, this)
        .rotulo(QStringLiteral("Fecha de Salida"))
        .campo(FPla[CampoFPla::FechaSalida])
        .rotulo(QStringLiteral("Hora de Salida"))
        .campo(grupo({QStringLiteral("antes 16:00"), QStringLiteral("antes 20:00")},
                     QStringLiteral("Op"), Op, this),
               2)
        .rotulo(QStringLiteral("Especie"))
        .campo(grupo({QStringLiteral("Canina"), QStringLiteral("Felina"), QStringLiteral("Ave"),
                      QStringLiteral("Otros")},
                     QStringLiteral("Esp"), Esp, this),
               3)
        .campo(Pla[CampoPla::OtraEspecie], 1, QStringLiteral("Otra especie"));
    Fila(c, this)
        .rotulo(QStringLiteral("Raza"))
        .campo(Pla[CampoPla::Raza], 2)
        .rotulo(QStringLiteral("Numero de animales"))
        .campo(Pla[CampoPla::NumeroAnimales])
        .rotulo(QStringLiteral("Fecha nacimiento"))
        .campo(FPla[CampoFPla::FechaNacimiento]);
    Fila(c, this)
        .rotulo(QString::fromUtf8("Número Identificación"))
        .campo(Pla[CampoPla::Identificacion], 2)
        .campo(grupo({QStringLiteral("Microchip"), QStringLiteral("Tatuaje"),
                      QStringLiteral("Anillado")},
                     QStringLiteral("Tat"), Tat, this),
               3);
    Fila(c, this).rotulo(QString::fromUtf8("Documentación que acompaña a animal/es:")).fin();
    // Four documentation options per row, so the seven take two rows inside this field.
    Fila(c, this)
        .campo(grupo({QStringLiteral("Cartilla Sanitaria"), QStringLiteral("Pasaporte"),
                      QStringLiteral("C.I.T.E.S"), QStringLiteral("Factura"),
                      QString::fromUtf8("Documento de Cesión"),
                      QStringLiteral("Certificado Veterinario Oficial"), QStringLiteral("Otros")},
                     QStringLiteral("Doc"), Doc, this, 4),
               6)
        .campo(Pla[CampoPla::OtroDocumento], 1, QString::fromUtf8("Otra documentación"));
    Fila(c, this)
        .rotulo(QStringLiteral(
            "Solicito se traslade al animal/es arriba indicado/s entre las poblaciones de"))
        .campo(Pla[CampoPla::LocalidadSalida], 1, QString::fromUtf8("Población de origen"))
        .rotulo(QStringLiteral("y"))
        .campo(Pla[CampoPla::LocalidadDestino], 1, QString::fromUtf8("Población de destino"));
    // The reasons also go into Doc, after the seven documentation options: Doc ends with twelve,
    // which is why valores reads twelve and the tab order splits Doc at 7.
    Fila(c, this)
        .rotulo(QStringLiteral("Siguiente motivo:"))
        .campo(grupo({QStringLiteral("Venta"), QStringLiteral("Monta"), QString::fromUtf8("Cesión"),
                      QStringLiteral("Regalo"), QStringLiteral("Otros")},
                     QStringLiteral("Doc"), Doc, this),
               4)
        .campo(Pla[CampoPla::OtroMotivo], 1, QStringLiteral("Otro motivo"));

    // Each button has its access key (Alt + the underlined letter).
    Graba = boton(QStringLiteral("Graba"), QStringLiteral("Datos C&riador"), this);
    Grabaplantilla =
        boton(QStringLiteral("Grabaplantilla"), QStringLiteral("Graba Datos &Destinatario"), this);
    BotonAve = boton(QStringLiteral("BotonAve"), QStringLiteral("Graba Datos &Ave"), this);
    BotonKora1 = boton(QStringLiteral("BotonKora1"),
                       QStringLiteral("&Imprimir Plantilla Identificativa Mascotas"), this);
    // The label buttons show only a drawn icon and a tooltip: index 0 is the creation tool, index
    // 1 the printing one.
    for (int i = 0; i < 2; ++i) {
        auto* b = boton(QStringLiteral("BotonKora3_%1").arg(i), QString(), this);
        b->setPicture(IconoEtiquetas(i == 1));
        b->setToolTip(i == 0 ? QString::fromUtf8("Creación de Etiquetas")
                             : QString::fromUtf8("Impresión de Etiquetas"));
        b->setFixedWidth(30);
        BotonKora3 << b;
    }
    Fila botones(c, this);
    // Stretch 0 for the two 30-pixel icon buttons, whose maximum width is 30; 1 for the others,
    // which share the rest of the row.
    for (BotonKora* b : {Graba, Grabaplantilla, BotonAve, BotonKora1, BotonKora3[0], BotonKora3[1]})
        botones.campo(b, b->maximumWidth() < 100 ? 0 : 1);

    // Tab and Enter follow the reading order of the sheet: row by row, left to right.
    QList<QWidget*> orden;
    // mas appends a whole list of widgets; pla appends Pla fields by index.
    auto mas = [&orden](const auto& lista) {
        for (auto* w : lista)
            orden << w;
    };
    auto pla = [&](std::initializer_list<int> indices) {
        for (int i : indices)
            orden << Pla[i];
    };
    pla({CampoPla::NombreEmisor, CampoPla::DniEmisor, CampoPla::DomicilioEmisor,
         CampoPla::NumeroEmisor, CampoPla::LocalidadEmisor, CampoPla::CpostalEmisor,
         CampoPla::ProvinciaEmisor, CampoPla::TelefonoEmisor, CampoPla::Autorizado,
         CampoPla::NombreDestinatario, CampoPla::DniDestinatario, CampoPla::DomicilioDestinatario,
         CampoPla::NumeroDestinatario, CampoPla::LocalidadDestinatario,
         CampoPla::CpostalDestinatario, CampoPla::ProvinciaDestinatario,
         CampoPla::TelefonoDestinatario});
    orden << FPla[CampoFPla::FechaSalida];
    mas(Op);
    mas(Esp);
    pla({CampoPla::OtraEspecie, CampoPla::Raza, CampoPla::NumeroAnimales});
    orden << FPla[CampoFPla::FechaNacimiento];
    pla({CampoPla::Identificacion});
    mas(Tat);
    // The seven documentation options follow the identification options; the five reasons come
    // after the origin and destination towns, as on the sheet.
    mas(Doc.mid(0, 7));
    pla({CampoPla::OtroDocumento, CampoPla::LocalidadSalida, CampoPla::LocalidadDestino});
    mas(Doc.mid(7));
    pla({CampoPla::OtroMotivo});
    orden << Graba << Grabaplantilla << BotonAve << BotonKora1;
    mas(BotonKora3);
    OrdenTabulacion(orden);

    // The departure is usually today; a birth date is never invented.
    campoFecha(FPla[CampoFPla::FechaSalida], QStringLiteral("Fecha de Salida"), true);
    campoFecha(FPla[CampoFPla::FechaNacimiento], QStringLiteral("Fecha nacimiento"), false);
    // Both fields get a search button, whose click runs the matching search below.
    ConBotonBusqueda(Pla[CampoPla::NombreDestinatario], true);
    ConBotonBusqueda(Pla[CampoPla::Raza], true);
    connect(Pla[CampoPla::NombreDestinatario], &TextKora::ButtonClick, this,
            &PaginaMascotas::BuscarDestinatario);
    connect(Pla[CampoPla::Raza], &TextKora::ButtonClick, this, &PaginaMascotas::BuscarRaza);
    // Only the text fields move the caret to the start; the date fields rely on CaretAlInicio.
    cursorAlInicio(this, Pla);
    // A recipient name typed by hand fills the recipient's boxes on leaving, as a choice from the
    // search form does.
    alSalirBuscar(this, Pla[CampoPla::NombreDestinatario], [this] { Leer_Criadores(); });
}

// Dates go through FechaDeCampo; the option counts match the groups built above: 2, 4, 3 and 7 +
// 5.
HojaMascotas PaginaMascotas::valores() const {
    HojaMascotas h;
    for (int i = 0; i < CampoPla::Total; ++i)
        h.Pla[i] = Pla[i]->Text();
    for (int i = 0; i < CampoFPla::Total; ++i)
        h.FPla[i] = FechaDeCampo(FPla[i]->Text());
    for (int i = 0; i < 2; ++i)
        h.Op[i] = Op[i]->Value();
    for (int i = 0; i < 4; ++i)
        h.Esp[i] = Esp[i]->Value();
    for (int i = 0; i < 3; ++i)
        h.Tat[i] = Tat[i]->Value();
    for (int i = 0; i < 12; ++i)
        h.Doc[i] = Doc[i]->Value();
    return h;
}

// With no recipients list, or one not open, the typed name is left as it is.
void PaginaMascotas::Leer_Criadores() {
    Lista* l = Global().ListaCriadores.get();
    if (!l || !l->estaAbierta())
        return;
    bool hallado = false;
    // A lookup that fails is reported (the recipient's boxes would otherwise stay as they were
    // without a word); copying each field skips the one that cannot be read.
    Paso(Modulo, QStringLiteral("Leer_Criadores"), [&] {
        // The lookup is by Nombre with the text as typed; if it raises, hallado stays false and no
        // box is changed.
        hallado = l->buscar(QStringLiteral("Nombre"), Pla[CampoPla::NombreDestinatario]->Text());
    });
    if (hallado)
        PasaDatos_Mascotas(*l);
}

void PaginaMascotas::PasaDatos_Mascotas(Lista& l) {
    // The name is rewritten with the stored one, and the town goes into two boxes: the recipient's
    // town and the shipment's destination town.
    const QList<QPair<int, const char*>> copia = {
        {CampoPla::NombreDestinatario, "Nombre"},
        {CampoPla::DomicilioDestinatario, "Domicilio"},
        {CampoPla::NumeroDestinatario, "Numero"},
        {CampoPla::LocalidadDestinatario, "Localidad"},
        {CampoPla::LocalidadDestino, "Localidad"},
        {CampoPla::DniDestinatario, "Dni"},
        {CampoPla::TelefonoDestinatario, "Telefono"},
        {CampoPla::ProvinciaDestinatario, "Provincia"},
        {CampoPla::CpostalDestinatario, "Cpostal"},
    };
    for (const auto& [i, campo] : copia)
        SinMensaje([&] { Pla[i]->setText(textoDe(l, campo)); });
}

// After a choice, Leer_Criadores fills the recipient's boxes and the focus goes to the DNI, the
// next field in the tab order.
void PaginaMascotas::BuscarDestinatario() {
    buscarParaCampo(Global().ListaCriadores.get(), QStringLiteral("CRIADORES"), NingunDestinatario,
                    Destinatario, Pla[CampoPla::NombreDestinatario], Pla[CampoPla::DniDestinatario],
                    [this] { Leer_Criadores(); });
}

// The bird list feeds the breed field; nothing else is copied after a choice, and the focus goes
// to the number of animals.
void PaginaMascotas::BuscarRaza() {
    buscarParaCampo(Global().ListaAves.get(), QStringLiteral("AVES"), NingunaAve, Destinatario,
                    Pla[CampoPla::Raza], Pla[CampoPla::NumeroAnimales]);
}

// CamposMascotas maps the sheet's current values to the form's fields; failures are reported as
// Imprime_Mascotas.
void PaginaMascotas::Imprime_Macotas() {
    imprimeFdf(CamposMascotas(valores()), kBaseMascota, QStringLiteral("Imprime_Mascotas"));
}

// --- Cession sheet ----------------------------------------------------------------------------

PaginaCesion::PaginaCesion(QWidget* padre) : QWidget(padre) {
    for (int i = 0; i < CampoCes::Total; ++i)
        Ces << nuevoTexto(QStringLiteral("Ces"), i, this);
    auto* c = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("DOCUMENTACION DE CESION"), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    c->addWidget(titulo);
    const QString dni = QString::fromUtf8("DNI/Pasaporte Nº");
    // The 120-pixel captions line up the first field of every row.
    Fila(c, this)
        .rotulo(QStringLiteral("Yo d:"), 120)
        .campo(Ces[CampoCes::NombreEmisor], 3)
        .rotulo(dni)
        .campo(Ces[CampoCes::DniEmisor])
        .rotulo(QStringLiteral("C.Postal"))
        .campo(Ces[CampoCes::CpostalEmisor]);
    Fila(c, this)
        .rotulo(QStringLiteral("Y Domicilio en C/"), 120)
        .campo(Ces[CampoCes::DomicilioEmisor]);
    Fila(c, this)
        .rotulo(QStringLiteral("Localidad"), 120)
        .campo(Ces[CampoCes::LocalidadEmisor])
        .rotulo(QStringLiteral("Provincia"))
        .campo(Ces[CampoCes::ProvinciaEmisor])
        .rotulo(QStringLiteral("Telefono"))
        .campo(Ces[CampoCes::TelefonoEmisor]);
    Fila(c, this)
        .rotulo(QStringLiteral("Titular del ejemplar de la especie"), 120)
        .campo(Ces[CampoCes::Especie]);
    Fila(c, this)
        .rotulo(QStringLiteral("Cedo a D"), 120)
        .campo(Ces[CampoCes::NombreDestinatario], 3)
        .rotulo(dni)
        .campo(Ces[CampoCes::DniDestinatario]);
    Fila(c, this)
        .rotulo(QStringLiteral("Y Domicilio en C/"), 120)
        .campo(Ces[CampoCes::DomicilioDestinatario], 3)
        .rotulo(QStringLiteral("C.Postal"))
        .campo(Ces[CampoCes::CpostalDestinatario]);
    Fila(c, this)
        .rotulo(QStringLiteral("Localidad"), 120)
        .campo(Ces[CampoCes::LocalidadDestinatario])
        .rotulo(QStringLiteral("Provincia"))
        .campo(Ces[CampoCes::ProvinciaDestinatario])
        .rotulo(QStringLiteral("Telefono"))
        .campo(Ces[CampoCes::TelefonoDestinatario]);
    Fila(c, this)
        .rotulo(QStringLiteral("En"), 120)
        .campo(Ces[CampoCes::LugarFirma], 2)
        .rotulo(QStringLiteral("a"))
        .campo(Ces[CampoCes::DiaFirma])
        .rotulo(QStringLiteral("de"))
        .campo(Ces[CampoCes::MesFirma], 2)
        .rotulo(QStringLiteral("del"))
        .campo(Ces[CampoCes::AnoFirma]);
    // Keeps the print button at the bottom of the page.
    c->addStretch(1);
    BotonKora2 = boton(QStringLiteral("BotonKora2"),
                       QString::fromUtf8(" &Imprimir Documentación de Cesión"), this);
    Fila(c, this).campo(BotonKora2);

    QList<QWidget*> orden;
    // Tab follows the rows as laid out: the sender's postcode sits on the first row, so it comes
    // before the street.
    for (int i : {CampoCes::NombreEmisor, CampoCes::DniEmisor, CampoCes::CpostalEmisor,
                  CampoCes::DomicilioEmisor, CampoCes::LocalidadEmisor, CampoCes::ProvinciaEmisor,
                  CampoCes::TelefonoEmisor, CampoCes::Especie, CampoCes::NombreDestinatario,
                  CampoCes::DniDestinatario, CampoCes::DomicilioDestinatario,
                  CampoCes::CpostalDestinatario, CampoCes::LocalidadDestinatario,
                  CampoCes::ProvinciaDestinatario, CampoCes::TelefonoDestinatario,
                  CampoCes::LugarFirma, CampoCes::DiaFirma, CampoCes::MesFirma, CampoCes::AnoFirma})
        orden << Ces[i];
    orden << BotonKora2;
    OrdenTabulacion(orden);
    // A recipient typed and left is looked up as on the pet sheet.
    ConBotonBusqueda(Ces[CampoCes::Especie], true);
    ConBotonBusqueda(Ces[CampoCes::NombreDestinatario], true);
    connect(Ces[CampoCes::Especie], &TextKora::ButtonClick, this, &PaginaCesion::BuscarEspecie);
    connect(Ces[CampoCes::NombreDestinatario], &TextKora::ButtonClick, this,
            &PaginaCesion::BuscarDestinatario);
    cursorAlInicio(this, Ces);
    alSalirBuscar(this, Ces[CampoCes::NombreDestinatario], [this] { Leer_Criadores_Cesion(); });
}

// The texts in field order, as CamposCesion and the certificate take them.
std::array<QString, CampoCes::Total> PaginaCesion::valores() const {
    std::array<QString, CampoCes::Total> r;
    for (int i = 0; i < CampoCes::Total; ++i)
        r[i] = Ces[i]->Text();
    return r;
}

void PaginaCesion::RefrescarDesde(const PaginaMascotas& m) {
    const auto& P = m.Pla;
    // Each group (species, recipient, sender's postcode) is copied only while the user has not
    // changed it on this sheet since the last copy: a recipient chosen here stays.
    const QList<QList<QPair<int, QString>>> grupos = {
        {{6, P[15]->Text()}},
        {{7, P[8]->Text()},
         {8, P[9]->Text()},
         {9, P[10]->Text() + QLatin1Char(' ') + P[11]->Text()},
         {10, P[12]->Text()},
         {11, P[13]->Text()},
         {12, P[14]->Text()},
         {17, P[24]->Text()}},
        {{18, P[23]->Text()}}};
    // Example: after the user types something else into field 8, the second group differs there
    // and none of its seven fields is overwritten, while the first and third still follow the pet
    // sheet.
    for (const auto& grupo : grupos) {
        bool cambiado = false;
        for (const auto& [i, valor] : grupo)
            cambiado = cambiado || Ces[i]->Text() != copiado_[i];
        if (cambiado)
            continue;
        for (const auto& [i, valor] : grupo) {
            Ces[i]->setText(valor);
            // Notes what the field actually holds after setText, which its length limit may have
            // shortened, so the next comparison matches it.
            copiado_[i] = Ces[i]->Text();
        }
    }
}

// The same lookup as on the pet sheet, on this sheet's recipient name.
void PaginaCesion::Leer_Criadores_Cesion() {
    Lista* l = Global().ListaCriadores.get();
    if (!l || !l->estaAbierta())
        return;
    bool hallado = false;
    Paso(Modulo, QStringLiteral("Leer_Criadores_Cesion"), [&] {
        hallado = l->buscar(QStringLiteral("Nombre"), Ces[CampoCes::NombreDestinatario]->Text());
    });
    if (hallado)
        PasaDatos_Cesion(*l);
}

// Street and number share one field here: "Mayor" and "5" give "Mayor 5". Each copy runs under its
// own SinMensaje.
void PaginaCesion::PasaDatos_Cesion(Lista& l) {
    SinMensaje([&] { Ces[CampoCes::NombreDestinatario]->setText(textoDe(l, "Nombre")); });
    SinMensaje([&] { Ces[CampoCes::DniDestinatario]->setText(textoDe(l, "Dni")); });
    SinMensaje([&] {
        Ces[CampoCes::DomicilioDestinatario]->setText(textoDe(l, "Domicilio") + QLatin1Char(' ') +
                                                      textoDe(l, "Numero"));
    });
    SinMensaje([&] { Ces[CampoCes::LocalidadDestinatario]->setText(textoDe(l, "Localidad")); });
    SinMensaje([&] { Ces[CampoCes::ProvinciaDestinatario]->setText(textoDe(l, "Provincia")); });
    SinMensaje([&] { Ces[CampoCes::TelefonoDestinatario]->setText(textoDe(l, "Telefono")); });
    SinMensaje([&] { Ces[CampoCes::CpostalDestinatario]->setText(textoDe(l, "Cpostal")); });
}

// The chosen bird goes into the species field and the focus moves on to the recipient's name.
void PaginaCesion::BuscarEspecie() {
    buscarParaCampo(Global().ListaAves.get(), QStringLiteral("AVES"), NingunaAve, Destinatario,
                    Ces[CampoCes::Especie], Ces[CampoCes::NombreDestinatario]);
}

void PaginaCesion::BuscarDestinatario() {
    buscarParaCampo(Global().ListaCriadores.get(), QStringLiteral("CRIADORES"), NingunDestinatario,
                    Destinatario, Ces[CampoCes::NombreDestinatario], Ces[CampoCes::DniDestinatario],
                    [this] { Leer_Criadores_Cesion(); });
}

// CamposCesion maps this sheet's texts to the form's fields; failures are reported as
// Imprime_Cesion.
void PaginaCesion::Imprime_Cesion() {
    imprimeFdf(CamposCesion(valores()), kBaseCesion, QStringLiteral("Imprime_Cesion"));
}

// --- Certificate sheet ------------------------------------------------------------------------

PaginaCertificado::PaginaCertificado(QWidget* padre) : QWidget(padre) {
    // Text fields hold at most 126 characters; the photo path gets 255, room for a full path.
    for (int i = 0; i < CampoHoc::Total; ++i)
        Hoc << nuevoTexto(QStringLiteral("Hoc"), i, this, i == CampoHoc::Foto ? 255 : 126);
    Sex = new QComboBox(this);
    Sex->setObjectName(QStringLiteral("Sex"));
    FotoPajaro = new QLabel(this);
    FotoPajaro->setObjectName(QStringLiteral("FotoPajaro"));
    // Pon_Foto scales photos into this 200×150 box's contents area.
    FotoPajaro->setFixedSize(200, 150);
    FotoPajaro->setAlignment(Qt::AlignCenter);
    FotoPajaro->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Two columns: the rows on the left take the spare width, the preview on the right keeps its
    // size at the top.
    auto* filas = new QHBoxLayout(this);
    auto* c = new QVBoxLayout;
    filas->addLayout(c, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(FotoPajaro);
    derecha->addStretch(1);
    filas->addLayout(derecha);
    Fila(c, this).rotulo(QStringLiteral("Certifico"), 130).campo(Hoc[CampoHoc::Certifico]);
    Fila(c, this).rotulo(QStringLiteral("Variedad"), 130).campo(Hoc[CampoHoc::Variedad]);
    Fila(c, this).rotulo(QStringLiteral("Sexo"), 130).campo(Sex).fin();
    Fila(c, this).rotulo(QStringLiteral("Foto"), 130).campo(Hoc[CampoHoc::Foto]);
    Fila(c, this)
        .rotulo(QString::fromUtf8("Identificación"), 130)
        .campo(Hoc[CampoHoc::Identificacion]);
    Fila(c, this)
        .rotulo(QStringLiteral("Texto Nacimiento"), 130)
        .campo(Hoc[CampoHoc::TextoNacimiento]);
    Fila(c, this).rotulo(QStringLiteral("Texto Adjunto"), 130).campo(Hoc[CampoHoc::TextoAdjunto]);
    c->addStretch(1);
    Gcesion = boton(QStringLiteral("Gcesion"), QString::fromUtf8("Datos &Cesión"), this);
    Hcesion = boton(QStringLiteral("Hcesion"), QString::fromUtf8("&Imprimir Hoja de Cesión"), this);
    Fila(c, this).campo(Gcesion).campo(Hcesion);

    // The sex list sits between variety and photo, which eventFilter's Up key relies on.
    OrdenTabulacion({Hoc[CampoHoc::Certifico], Hoc[CampoHoc::Variedad], Sex, Hoc[CampoHoc::Foto],
                     Hoc[CampoHoc::Identificacion], Hoc[CampoHoc::TextoNacimiento],
                     Hoc[CampoHoc::TextoAdjunto], Gcesion, Hcesion});
    ConBotonBusqueda(Hoc[CampoHoc::Variedad], true);
    ConBotonBusqueda(Hoc[CampoHoc::Foto], true);
    connect(Hoc[CampoHoc::Variedad], &TextKora::ButtonClick, this,
            &PaginaCertificado::BuscarVariedad);
    connect(Hoc[CampoHoc::Foto], &TextKora::ButtonClick, this, &PaginaCertificado::ElegirFoto);
    Sex->installEventFilter(this);
    // A path typed (or pasted) and left is loaded as a chosen one is: preview and size.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* desde, QWidget* hacia) {
        if (desde != Hoc[CampoHoc::Foto] || !hacia || hacia->window() != window())
            return;
        // An emptied path clears the preview, the image and the noted path; an unchanged path,
        // spaces aside, is not loaded again.
        if (Hoc[CampoHoc::Foto]->Text().isEmpty()) {
            FotoPajaro->clear();
            Foto = QImage();
            RutaFoto.clear();
        } else if (Hoc[CampoHoc::Foto]->Text().trimmed() != RutaFoto) {
            Pon_Foto();
        }
    });
}

void PaginaCertificado::BuscarVariedad() {
    // Messages here carry the cession sheet's title; after a choice the focus moves on to the
    // photo path.
    buscarParaCampo(Global().ListaAves.get(), QStringLiteral("AVES"), NingunaAve,
                    QString::fromUtf8("Hoja Cesión"), Hoc[CampoHoc::Variedad], Hoc[CampoHoc::Foto]);
}

void PaginaCertificado::ElegirFoto() {
    // Pending events are handled before the file dialog opens.
    QCoreApplication::processEvents();
    const ResultadoDialogo r = DialogoAbrir(QStringLiteral("Foto del ave"), FiltroFotosJpeg());
    // Filter index 0 gets a message and 1 takes and loads the chosen file; any other index returns
    // with the focus left where it was.
    if (r.indiceFiltro == 0) {
        informar(QStringLiteral("No ha seleccionado Foto"), QString());
    } else if (r.indiceFiltro == 1) {
        Hoc[CampoHoc::Foto]->setText(r.archivo);
        Pon_Foto();
    } else {
        return;
    }
    Hoc[CampoHoc::Foto]->setFocus();
}

void PaginaCertificado::Pon_Foto() {
    // Preview, image and noted path are reset first, so a failed load leaves no earlier photo. The
    // path is noted even when it fails, so leaving the field unchanged reports nothing twice.
    const QString ruta = Hoc[CampoHoc::Foto]->Text().trimmed();
    FotoPajaro->clear();
    Foto = QImage();
    RutaFoto = ruta;
    if (ruta.isEmpty())
        return;
    // A path that is not a jpg is refused: the field is emptied and gets the focus back.
    if (!EsNombreJpeg(ruta)) {
        informar(QStringLiteral("La foto tiene que ser jpg"), QString());
        Hoc[CampoHoc::Foto]->setText(QString());
        Hoc[CampoHoc::Foto]->setFocus();
        return;
    }
    QImageReader lector(ruta);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        // A missing file and an unreadable one are reported as different errors under Pon_Foto;
        // Foto stays null.
        InformeError(lector.error() == QImageReader::FileNotFoundError
                         ? ErrorQVR(NumError::ArchivoNoEncontrado)
                         : ErrorQVR(NumError::NoEsImagen),
                     Modulo, QStringLiteral("Pon_Foto"));
        return;
    }
    Foto = imagen;
    // The preview keeps the photo's proportions.
    FotoPajaro->setPixmap(QPixmap::fromImage(imagen).scaled(
        FotoPajaro->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Enter and Return on the sex list act as Tab; Up on the first entry moves to the variety field.
// Both keys are consumed, and other keys and objects go on to QWidget's handling.
bool PaginaCertificado::eventFilter(QObject* o, QEvent* e) {
    if (o == Sex && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            EnviarTecla(QStringLiteral("{TAB}"));
            return true;
        }
        if (k->key() == Qt::Key_Up && Sex->currentIndex() == 0) {
            Hoc[CampoHoc::Variedad]->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// --- Certificate ------------------------------------------------------------------------------

void Crea_Pdf(const PaginaMascotas& mascotas, const PaginaCesion& cesion,
              PaginaCertificado& certificado, const QString& rutaLogo, const QImage& logo) {
    // The dialog proposes this name in the program folder; RutaCertificado gives the path that
    // will really be written from the name chosen.
    const QString propuesto = QStringLiteral("Documentocesion.pdf");
    QString ruta;
    bool cancelado = false;
    Paso(Modulo, QStringLiteral("Crea_Pdf"), [&] {
        const ResultadoDialogo r =
            DialogoGuardar(QStringLiteral("Guardar Documento"), QStringLiteral("Archivo Pdf"),
                           propuesto, Global().RutaPrograma);
        // Cancelling writes nothing: not even the proposed name, which may be a file the user
        // has just declined to replace.
        if (Global().DialogoCancelado == QLatin1String("SI")) {
            cancelado = true;
            return;
        }
        QString archivo = r.archivo;
        if (QFileInfo(archivo).isRelative())
            archivo = Rutas::unir(Global().RutaPrograma, archivo);
        ruta = RutaCertificado(archivo);
    });
    if (cancelado)
        return;
    // When the first Paso left no path, the proposed name in the program folder is used.
    if (ruta.isEmpty())
        ruta = Rutas::unir(Global().RutaPrograma, propuesto);
    // Asked once, about the file really written (".Pdf" may have been added to the name typed).
    if (Global().DialogoCancelado.isEmpty() &&
        !ReemplazarSiExiste(ruta, QStringLiteral("Guardar Documento")))
        return;
    // The certificate gathers all three pages: the pet texts, the cession texts and the
    // certificate's texts, plus the chosen sex.
    HojaCertificado h;
    for (int i = 0; i < CampoPla::Total; ++i)
        h.Pla[i] = mascotas.Pla[i]->Text();
    h.Ces = cesion.valores();
    for (int i = 0; i < CampoHoc::Total; ++i)
        h.Hoc[i] = certificado.Hoc[i]->Text();
    h.Sex = certificado.Sex->currentText();
    // A logo path is passed only with a logo image that loaded; the logo and photo sizes go along,
    // a null image giving an empty size.
    h.Logotipo = logo.isNull() ? QString() : rutaLogo.trimmed();
    h.Logo = logo.size();
    // A path typed and never left is loaded here: the same photo, the same size, either way.
    if (certificado.RutaFoto != h.Hoc[CampoHoc::Foto].trimmed())
        certificado.Pon_Foto();
    h.Foto = certificado.Foto.size();
    // Only a file this run wrote is opened, never an older one of the same name.
    if (!CreaCertificado(h, ruta, Rutas::unir(Global().RutaPrograma, QStringLiteral("Fonts")),
                         Modulo))
        return;
    // The viewer is started under a second Paso with the same procedure name.
    Paso(Modulo, QStringLiteral("Crea_Pdf"), [&ruta] { AbrirEnLector(ruta); });
}
