/*
 * The main window: a fixed-size window with a help menu, three sheet tabs whose fields and buttons
 * it keeps as its own members, off-screen focus sinks, and a status bar whose clock is refreshed
 * each second. Buttons open the forms registered by name in a static map. After a form closes,
 * Form_Activate reopens the database connection and the breeder and bird lists, and then a step
 * chosen by the button refreshes fields and moves the focus. Form_Load fills the sheets from the
 * INI file during construction. The first Form_Activate runs after the first show, checks the
 * screen height, and offers once to import the old program's database.
 */
#include "principal/menu.h"

#include "ayuda/acercade.h"
#include "ayuda/guia.h"
#include "ayuda/visorguia.h"
#include "button/botonkora.h"
#include "conexion.h"
#include "datos/basedatos.h"
#include "documents/camposhojas.h"
#include "documents/paginas.h"
#include "errorqvr.h"
#include "importar/importacion.h"
#include "impresora.h"
#include "lista.h"
#include "medidas.h"
#include "mensajes.h"
#include "panel/panelkora.h"
#include "perfilini.h"
#include "rutas.h"
#include "shell/accesibles.h"
#include "shell/comunes.h"
#include "shell/errores.h"
#include "shell/estado.h"
#include "teclado.h"
#include "text/textkora.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("Menu");
const QString TextoVersion = QString::fromUtf8("Versión.: 2010.02");
// The window's size in twips, turned into pixels at the screen's vertical DPI. AltoMinimo is the
// screen height in pixels below which Form_Activate refuses to go on.
constexpr int AnchoTwips = 15120;
constexpr int AltoTwips = 10500;
constexpr int AltoMinimo = 768;

// Without a primary screen this gives 0, which Form_Activate's check treats as too small.
int altoPantallaReal() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}
} // namespace

// Form_Activate reads the height through altoPantalla, which starts out calling altoPantallaReal.
Gancho<int()> Menu::altoPantalla(altoPantallaReal);

// A function-local static, so the map exists before the first registration whatever the order of
// static initialisation. It is shared by every Menu.
QMap<QString, Menu::Formulario>& Menu::formularios() {
    static QMap<QString, Formulario> m;
    return m;
}

// insert replaces an entry of the same name, so registering a name twice keeps the last opener.
void Menu::registrarFormulario(const QString& nombre, Formulario abrir) {
    formularios().insert(nombre, std::move(abrir));
}

// construir must come first: Form_Load writes into Pla, Ces, Hoc, Sex and the panels that
// construir assigns.
Menu::Menu(QWidget* padre) : QWidget(padre) {
    setObjectName(Modulo);
    construir();
    Form_Load();
}

// The database is closed here as well as in closeEvent, so destroying a window that was never
// closed also releases it.
Menu::~Menu() {
    Global().cerrarBaseDatos();
}

int Menu::pixeles(int twips) const {
    return Medidas::PixelesDeTwips(twips, logicalDpiY());
}

void Menu::construir() {
    setWindowTitle(QStringLiteral("Documentos Envios QVR"));
    // Only the hints asked for: a fixed window has no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(pixeles(AnchoTwips), pixeles(AltoTwips));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    // "Ayuda": the guide (F1 opens it anywhere, at the page of the window in front) and the
    // program's version with the licences of its libraries. The window grows by the menu's
    // height so the sheets keep theirs.
    auto* barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("BarraMenu"));
    QMenu* ayuda = barraMenu->addMenu(QStringLiteral("Ay&uda"));
    ayuda->setObjectName(QStringLiteral("MenuAyuda"));
    QAction* guia = ayuda->addAction(QString::fromUtf8("&Guía de uso\tF1"));
    guia->setObjectName(QStringLiteral("GuiaDeUso"));
    connect(guia, &QAction::triggered, this,
            [this] { VisorGuia::Mostrar(QLatin1String(Guia::Indice), this); });
    QAction* acerca = ayuda->addAction(QStringLiteral("&Acerca de EnvioQVR"));
    acerca->setObjectName(QStringLiteral("AcercaDeEnvioQVR"));
    connect(acerca, &QAction::triggered, this, [this] {
        AcercaDe dialogo(this);
        dialogo.exec();
    });
    principal->setMenuBar(barraMenu);
    // setFixedSize above has already resized the widget, so width() and height() return those
    // values even before the window is shown.
    setFixedSize(width(), height() + barraMenu->sizeHint().height());

    SSTab1 = new QTabWidget(this);
    // The role first: naming it makes Qt build (and keep) its accessible interface.
    PapelAccesible(SSTab1, QAccessible::Pane);
    SSTab1->setAccessibleName(QStringLiteral("Hojas"));
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    principal->addWidget(SSTab1, 1);

    HojaMascotas = new PaginaMascotas;
    HojaCesion = new PaginaCesion;
    HojaCertificado = new PaginaCertificado;
    // Alt + the underlined letter shows a tab; Ctrl+Tab and Ctrl+PgDn move between them.
    SSTab1->addTab(HojaMascotas, QStringLiteral("Hoja &Mascotas QVR"));
    SSTab1->addTab(HojaCesion, QString::fromUtf8("Hoja Cesión &QVR"));
    SSTab1->addTab(HojaCertificado, QString::fromUtf8("&Hoja de Cesión"));
    // Aliases into the sheets the tabs now own, so the code below reaches fields and buttons
    // without going through each sheet.
    Pla = HojaMascotas->Pla;
    FPla = HojaMascotas->FPla;
    Ces = HojaCesion->Ces;
    Hoc = HojaCertificado->Hoc;
    Sex = HojaCertificado->Sex;
    Graba = HojaMascotas->Graba;
    Grabaplantilla = HojaMascotas->Grabaplantilla;
    BotonAve = HojaMascotas->BotonAve;
    BotonKora1 = HojaMascotas->BotonKora1;
    BotonKora3 = HojaMascotas->BotonKora3;
    BotonKora2 = HojaCesion->BotonKora2;
    Gcesion = HojaCertificado->Gcesion;
    Hcesion = HojaCertificado->Hcesion;

    // Focus sinks and hidden pictures, off the visible area.
    auto sumidero = [this](const char* nombre) {
        // A screen reader that follows the focus here hears the window's name.
        auto* w = new QLabel(this);
        w->setObjectName(QLatin1String(nombre));
        w->setAccessibleName(QStringLiteral("Documentos Envios QVR"));
        // It takes the focus when given, but Tab never lands on it.
        w->setFocusPolicy(Qt::ClickFocus);
        // Form_Load moves the sinks again by a DPI-scaled amount.
        w->setGeometry(-10000, 0, 1, 1);
        w->setProperty("fueraAdrede", true);
        return w;
    };
    Foco1 = sumidero("Foco1");
    Foco2 = sumidero("Foco2");
    Foco3 = sumidero("Foco3");
    Focoeti = sumidero("Focoeti");
    Foto = new QLabel(this);
    Foto->setObjectName(QStringLiteral("Foto"));
    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    // Both are kept off the visible area on purpose: their sizes serve the certificate.
    Foto->setProperty("fueraAdrede", true);
    Logo->setProperty("fueraAdrede", true);

    Barra = new QStatusBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setSizeGripEnabled(false);
    // Panel widths in twips. Panel 0 stretches (factor 1) over whatever the others leave; the
    // others are 1 version text, 2 clock, 3 date, 4 caps lock and 5 num lock, as Form_Load and
    // actualizarBarra fill them.
    const int anchos[6] = {0, 1800, 1100, 1400, 900, 900};
    for (int i = 0; i < 6; ++i) {
        auto* p = new QLabel(Barra);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignCenter);
        if (i > 0)
            p->setFixedWidth(pixeles(anchos[i]));
        else {
            // Notes for the user (a field's limit reached ...), to the right of the Version panel.
            p->setObjectName(QStringLiteral("PanelAvisos"));
            p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        Barra->addPermanentWidget(p, i == 0 ? 1 : 0);
        Paneles << p;
    }
    principal->addWidget(Barra);
    // Not added to any layout: ConfiguraPantalla places it by hand over panel 0 of the status bar.
    Version = new PanelKora(this);
    Version->setCaption(QStringLiteral("EnvioQVR"));
    Version->setBevelExterno(0);
    Version->setBevelInterno(0);
    Version->setObjectName(QStringLiteral("Version"));

    // After each button's work the focus goes to a sink, so that no button keeps it.
    connect(Graba, &BotonKora::Click, this, [this] {
        abrirFormulario(QStringLiteral("Datos_Criador"), [this] {
            Leer_registro();
            Pla[CampoPla::NombreEmisor]->setFocus();
        });
    });
    connect(Grabaplantilla, &BotonKora::Click, this, [this] {
        abrirFormulario(QStringLiteral("Datos_Criador1"), [this] {
            HojaMascotas->Leer_Criadores();
            Pla[CampoPla::NombreDestinatario]->setFocus();
        });
    });
    connect(BotonAve, &BotonKora::Click, this, [this] {
        abrirFormulario(QStringLiteral("Datos_Aves"), [this] { Pla[CampoPla::Raza]->setFocus(); });
    });
    // After printing, the focus goes back where it was, so the keyboard goes on from there.
    connect(BotonKora1, &BotonKora::Click, this, [this] {
        const QPointer<QWidget> foco = QApplication::focusWidget();
        HojaMascotas->Imprime_Macotas();
        devolverFoco(foco, BotonKora1);
    });
    connect(BotonKora2, &BotonKora::Click, this, [this] {
        const QPointer<QWidget> foco = QApplication::focusWidget();
        HojaCesion->Imprime_Cesion();
        devolverFoco(foco, BotonKora2);
    });
    connect(Gcesion, &BotonKora::Click, this, [this] {
        abrirFormulario(QStringLiteral("Datos_Cesion"), [this] {
            Paso(Modulo, QStringLiteral("Leer_DatosSecion"), [this] { Leer_DatosSecion(); });
            Hoc[CampoHoc::Certifico]->setFocus();
        });
    });
    connect(Hcesion, &BotonKora::Click, this, [this] {
        const QPointer<QWidget> foco = QApplication::focusWidget();
        // The logo path and image are those that Leer_DatosSecion last read.
        Crea_Pdf(*HojaMascotas, *HojaCesion, *HojaCertificado, RutaLogo, ImagenLogo);
        devolverFoco(foco, Hcesion);
    });
    // The label windows give the focus back to the button that opened them: the keyboard goes on
    // from a control the user can see.
    connect(BotonKora3[0], &BotonKora::Click, this, [this] {
        // With nullptr as the earlier focus, devolverFoco always chooses the button.
        abrirFormulario(QStringLiteral("CreaEtiquetasCuadros"),
                        [this] { devolverFoco(nullptr, BotonKora3[0]); });
    });
    connect(BotonKora3[1], &BotonKora::Click, this, [this] {
        abrirFormulario(QStringLiteral("ImpresionEtiquetas"),
                        [this] { devolverFoco(nullptr, BotonKora3[1]); });
    });
    // The check is made once, while the window is built. A form registered after a Menu exists
    // leaves its button disabled, which is why ComponerPrograma runs before the window is built.
    const QList<QPair<BotonKora*, const char*>> porFormulario = {
        {Graba, "Datos_Criador"},
        {Grabaplantilla, "Datos_Criador1"},
        {BotonAve, "Datos_Aves"},
        {Gcesion, "Datos_Cesion"},
        {BotonKora3[0], "CreaEtiquetasCuadros"},
        {BotonKora3[1], "ImpresionEtiquetas"}};
    for (const auto& [boton, nombre] : porFormulario)
        boton->setEnabled(formularios().contains(QLatin1String(nombre)));

    // The tab bar hands the focus to the first field of the tab it shows; entering the cession
    // tab refreshes it from the pet sheet.
    SSTab1->tabBar()->installEventFilter(this);
    connect(SSTab1, &QTabWidget::currentChanged, this, &Menu::entrarEnPestana);
    // Adding count before % keeps a step of -1 from tab 0 non-negative: (0 - 1 + 3) % 3 = 2, the
    // last tab. A step of +1 from tab 2 gives (2 + 1 + 3) % 3 = 0.
    auto pestana = [this](const QKeySequence& teclas, int paso) {
        auto* atajo = new QShortcut(teclas, this);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this, paso] {
            SSTab1->setCurrentIndex((SSTab1->currentIndex() + paso + SSTab1->count()) %
                                    SSTab1->count());
        });
    };
    pestana(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    pestana(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Ctrl+Shift+Tab is bound both with and without Shift in the sequence.
    pestana(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    pestana(QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1);
    pestana(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);

    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, &Menu::actualizarBarra);
    // Ticks every 1000 ms, so the clock, date and lock panels lag by at most a second.
    reloj_->start(1000);
}

bool Menu::eventFilter(QObject* o, QEvent* e) {
    if (o == SSTab1->tabBar() && e->type() == QEvent::FocusIn) {
        // Shift+Tab from a sheet's first field goes round to its last control.
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::BacktabFocusReason) {
            const int i = SSTab1->currentIndex();
            // The last control is the sheet's final button. On the pet sheet, the label buttons
            // come after BotonKora1; the loop leaves the last enabled one of BotonKora3, and if
            // none is enabled it stays BotonKora1.
            QWidget* ultimo = i == 1   ? static_cast<QWidget*>(BotonKora2)
                              : i == 2 ? static_cast<QWidget*>(Hcesion)
                                       : static_cast<QWidget*>(BotonKora1);
            if (i == 0)
                for (BotonKora* b : std::as_const(BotonKora3))
                    if (b->isEnabled())
                        ultimo = b;
            // Deferred by a zero timer so the tab bar finishes taking the focus first. With ultimo
            // as the context, the call is dropped if that widget is destroyed meanwhile.
            QTimer::singleShot(0, ultimo, [ultimo] { ultimo->setFocus(Qt::BacktabFocusReason); });
        } else {
            entrarEnPestana(SSTab1->currentIndex());
        }
    }
    // The event is never consumed, so the tab bar still receives its focus-in.
    return QWidget::eventFilter(o, e);
}

// Called both from currentChanged and from the tab bar's focus-in, so one change of tab can run it
// twice. Entering tab 1 refreshes the cession sheet from the pet sheet each time, and the focus
// move is deferred so it follows Qt's own focus handling.
void Menu::entrarEnPestana(int indice) {
    if (indice == 1)
        HojaCesion->RefrescarDesde(*HojaMascotas);
    TextKora* primero = indice == 0   ? Pla[CampoPla::NombreEmisor]
                        : indice == 1 ? Ces[CampoCes::NombreEmisor]
                                      : Hoc[CampoHoc::Certifico];
    QTimer::singleShot(0, primero, [primero] { primero->setFocus(); });
}

// The earlier focus is used only if it is still visible and inside this window; otherwise the
// button is. A hidden target is left alone, and the focus stays where it was.
void Menu::devolverFoco(QWidget* foco, QWidget* boton) {
    QWidget* destino = foco && foco->isVisible() && foco->window() == this ? foco : boton;
    if (destino && destino->isVisible())
        destino->setFocus(Qt::OtherFocusReason);
}

// The caps and num lock panels always show their text, and are disabled (greyed) while the lock is
// off.
void Menu::actualizarBarra() {
    Paneles[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    Paneles[3]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Paneles[4]->setText(QString::fromUtf8("MAYÚS"));
    Paneles[4]->setEnabled(Teclado::bloqMayusculas());
    Paneles[5]->setText(QString::fromUtf8("NÚM"));
    Paneles[5]->setEnabled(Teclado::bloqNumerico());
}

// Centres the window on the screen it is on, or on the primary screen when it has none yet. It
// runs from Form_Load before the first show and again in showEvent. The Version panel is then
// placed 60 twips in from the bar's left edge and centred vertically with 70 twips of margin in
// all. Its width is the caption's plus 240 twips, but never more than panel 0's width less 120
// twips.
void Menu::ConfiguraPantalla() {
    if (isMinimized())
        return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect zona = s->availableGeometry();
        move(zona.x() + (zona.width() - width()) / 2, zona.y() + (zona.height() - height()) / 2);
    }
    // Over the left end of the status bar, inside its first panel.
    Version->setGeometry(
        Barra->x() + pixeles(60), Barra->y() + pixeles(70) / 2,
        std::min(Paneles[0]->width() - pixeles(120),
                 Version->fontMetrics().horizontalAdvance(Version->Caption()) + pixeles(240)),
        Barra->height() - pixeles(70));
    // Raised because it overlaps the status bar and panel 0.
    Version->raise();
}

// Each step runs through Paso under the name Form_Load, apart from ConfiguraPantalla, which runs
// under its own name. The order matters: the INI steps read ArchivoIni() after the data folder has
// been set and prepared.
void Menu::Form_Load() {
    auto paso = [](const std::function<void()>& f) {
        Paso(Modulo, QStringLiteral("Form_Load"), f);
    };
    Paso(Modulo, QStringLiteral("ConfiguraPantalla"), [this] { ConfiguraPantalla(); });
    // Form_Activate does nothing while this flag is false.
    Global().PrimeraActivacion = true;
    paso([] { Global().RutaPrograma = Rutas::RutaPrograma().trimmed(); });
    // An installed copy fills the user's data folder on its first start.
    paso([] { Rutas::PrepararRutaPrograma(); });
    paso([this] {
        actualizarBarra();
        Paneles[1]->setText(TextoVersion);
    });
    // One row per printer: its name and UltimoComponente of it. With no printers, a single row
    // holds a notice and an empty second column.
    paso([] {
        auto& tabla = Global().TablaImpresoras;
        tabla.clear();
        const QStringList nombres = Impresora::nombres();
        if (nombres.isEmpty())
            tabla << QStringList{QStringLiteral("No Hay Impresoras Instaladas"), QString()};
        for (const QString& n : nombres)
            tabla << QStringList{n, UltimoComponente(n)};
    });
    paso([this] {
        Foco1->move(pixeles(-10000), Foco1->y());
        Foco2->move(pixeles(-10000), Foco2->y());
        Foco3->move(pixeles(-10000), Foco3->y());
        // Roughly 10000 twips to the left, scaled to the screen's DPI like the sinks.
        Foto->move(-pixeles(100000) / 10, Foto->y());
        Logo->move(-pixeles(100000) / 10, Logo->y());
    });
    // Only the file name; Form_Activate opens it inside RutaPrograma.
    paso([] { Global().BaseDatos = QStringLiteral("ENVIOQVR.sqlite"); });
    paso([] { Global().ComandoLector = ProgramaAsociado(QStringLiteral("PDF")); });
    paso([this] { Leer_registro(); });
    paso([this] { Leer_DatosSecion(); });
    // Lines of a hand-edited settings file that could not be read are named, not ignored.
    paso([] {
        const QStringList malas = PerfilIni::lineasNoLeidas(ArchivoIni());
        if (!malas.isEmpty())
            Mensajes::actual().mostrar(
                QString::fromUtf8("No se han podido leer estas líneas del archivo de "
                                  "configuración %1, y se han pasado por alto:\n%2\n\nCorríjalas "
                                  "con un editor de texto o vuelva a grabar los datos.")
                    .arg(QDir::toNativeSeparators(ArchivoIni()), malas.join(QLatin1Char('\n'))),
                QString::fromUtf8("Archivo de configuración"), Mensajes::Icono::Exclamacion,
                Mensajes::Botones::Aceptar);
    });
    paso([this] {
        SSTab1->setCurrentIndex(0);
        Focoeti->move(pixeles(-1000), Focoeti->y());
    });
    paso([this] {
        Sex->clear();
        Sex->addItems(
            {QStringLiteral("Macho"), QStringLiteral("Hembra"), QStringLiteral("Indeterminado")});
        Sex->setCurrentIndex(0);
    });
}

// Fills the pet and cession sheets from the INI's DATOS section, and stamps the cession sheet with
// today's date.
void Menu::Leer_registro() {
    const QString ini = ArchivoIni();
    const QString s = QStringLiteral("DATOS");
    auto leer = [&](const char* clave) { return PerfilIni::leer(ini, s, QLatin1String(clave)); };
    auto paso = [](const std::function<void()>& f) {
        Paso(Modulo, QStringLiteral("Leer_registro"), f);
    };
    paso([&] {
        // Localidad feeds both the sender's locality and the departure place.
        const QList<QPair<int, const char*>> pla = {
            {CampoPla::NombreEmisor, "NombreCriador"}, {CampoPla::DniEmisor, "Dni"},
            {CampoPla::DomicilioEmisor, "Domicilio"},  {CampoPla::NumeroEmisor, "Numero"},
            {CampoPla::LocalidadEmisor, "Localidad"},  {CampoPla::ProvinciaEmisor, "Provincia"},
            {CampoPla::TelefonoEmisor, "Telefono"},    {CampoPla::Identificacion, "NumeroCriador"},
            {CampoPla::LocalidadSalida, "Localidad"},  {CampoPla::CpostalEmisor, "Cpostal"},
        };
        for (const auto& [i, clave] : pla)
            Pla[i]->setText(leer(clave));
    });
    paso([&] {
        Ces[CampoCes::NombreEmisor]->setText(leer("NombreCriador"));
        Ces[CampoCes::DniEmisor]->setText(leer("Dni"));
        // Joins the INI's Domicilio to the number that the step above has just placed in the pet
        // sheet, two spaces apart. This is why that step must run first.
        Ces[CampoCes::DomicilioEmisor]->setText(leer("Domicilio") + QStringLiteral("  ") +
                                                Pla[CampoPla::NumeroEmisor]->Text());
        Ces[CampoCes::LocalidadEmisor]->setText(leer("Localidad"));
        Ces[CampoCes::ProvinciaEmisor]->setText(leer("Provincia"));
        Ces[CampoCes::TelefonoEmisor]->setText(leer("Telefono"));
        // Copies the locality set two lines above.
        Ces[CampoCes::LugarFirma]->setText(Ces[CampoCes::LocalidadEmisor]->Text());
    });
    paso([&] {
        // For a day in February, MesFirma gets "FEBRERO". DiaFirma always has two digits ("05"),
        // and AnoFirma has four.
        const QDate hoy = QDate::currentDate();
        Ces[CampoCes::DiaFirma]->setText(hoy.toString(QStringLiteral("dd")));
        // The documents are Spanish whatever the system's language.
        Ces[CampoCes::MesFirma]->setText(QLocale(QLocale::Spanish, QLocale::Spain)
                                             .monthName(hoy.month(), QLocale::LongFormat)
                                             .toUpper());
        Ces[CampoCes::AnoFirma]->setText(hoy.toString(QStringLiteral("yyyy")));
    });
}

// Fills the certificate's texts and loads the logo. A blank path is no error and leaves no logo.
void Menu::Leer_DatosSecion() {
    const QString ini = ArchivoIni();
    const QString s = QStringLiteral("DATOS");
    Hoc[CampoHoc::Certifico]->setText(PerfilIni::leer(ini, s, QStringLiteral("Certifico")));
    Hoc[CampoHoc::TextoNacimiento]->setText(
        PerfilIni::leer(ini, s, QStringLiteral("TextoNacimiento")));
    Hoc[CampoHoc::TextoAdjunto]->setText(PerfilIni::leer(ini, s, QStringLiteral("TextoAdjunto")));
    // Kept as written; only the trimmed path is used to read the file.
    RutaLogo = PerfilIni::leer(ini, s, QStringLiteral("Logotipo"));
    // Cleared before reading, so after a failed read neither the label nor ImagenLogo keeps the
    // previous picture.
    Logo->setPixmap(QPixmap());
    ImagenLogo = QImage();
    if (RutaLogo.trimmed().isEmpty())
        return;
    QImageReader lector(RutaLogo.trimmed());
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        // A missing file names the trimmed path in the message; any other read failure throws
        // NoEsImagen.
        if (lector.error() == QImageReader::FileNotFoundError)
            throw ErrorQVR(NumError::ArchivoNoEncontrado,
                           ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado) +
                               QStringLiteral(" (") + RutaLogo.trimmed() + QLatin1Char(')'));
        throw ErrorQVR(NumError::NoEsImagen);
    }
    ImagenLogo = imagen;
    Logo->setPixmap(QPixmap::fromImage(imagen));
    Logo->resize(imagen.size());
}

// Runs after the first show and again after every form. Each run opens a new connection and
// replaces both lists.
void Menu::Form_Activate() {
    auto paso = [](const std::function<void()>& f) {
        Paso(Modulo, QStringLiteral("Form_Activate"), f);
    };
    if (!Global().PrimeraActivacion)
        return;
    // Below 768 pixels, or with no screen (0), the window hides, shows the notice, closes and
    // calls FinPrograma. Nothing else in the activation runs.
    if (altoPantalla() < AltoMinimo) {
        hide();
        Mensajes::actual().mostrar(
            QString::fromUtf8("ATENCION, Este programa necesita una Resolución mínima  ") +
                QStringLiteral("\r\n") + QString(30, QLatin1Char(' ')) +
                QStringLiteral("de 1024x768 "),
            QString::fromUtf8(" Control Resolución"), Mensajes::Icono::Pregunta,
            Mensajes::Botones::Aceptar);
        QCoreApplication::processEvents();
        close();
        FinPrograma();
        return;
    }
    auto& g = Global();
    g.cerrarBaseDatos();
    // A database that cannot be opened is reported once per start, not at every return from a
    // form, with where the program looks for its data and how to point it elsewhere.
    try {
        auto c = std::make_unique<Conexion>();
        BaseDatosPrograma::abrir(*c, g.RutaPrograma, g.BaseDatos);
        g.Conexion = std::move(c);
        // Reset only on success, so a failure after a good open is reported again.
        baseAvisada_ = false;
    } catch (const ErrorQVR& e) {
        if (!baseAvisada_) {
            baseAvisada_ = true;
            InformeError(e.numero,
                         e.descripcion +
                             QString::fromUtf8("\nEl programa busca sus datos en la carpeta %1. "
                                               "Para usar otra carpeta, indíquela en la variable "
                                               "de entorno ENVIOQVR_RUTA.")
                                 .arg(g.RutaPrograma),
                         Modulo, QStringLiteral("Form_Activate"));
        }
    }
    if (!g.Conexion)
        return;
    // The sheets look names up in the database itself (indexed): opening a list reads no rows,
    // so an activation costs the same with ten breeders or a hundred thousand.
    paso([&g] {
        // Opened on demand: abrir reads no rows, as the comment above says. The list replaces the
        // one from the previous activation.
        auto l = std::make_unique<Lista>(*g.Conexion,
                                         QStringLiteral("SELECT * FROM CRIADORES ORDER BY Nombre"),
                                         Lista::Modo::PorDemanda);
        l->abrir();
        g.ListaCriadores = std::move(l);
    });
    paso([&g] {
        auto l = std::make_unique<Lista>(*g.Conexion,
                                         QStringLiteral("SELECT * FROM AVES ORDER BY Nombre"),
                                         Lista::Modo::PorDemanda);
        l->abrir();
        g.ListaAves = std::move(l);
    });
    // Offered at most once per window. OfrecerImportacion also checks the INI flag, so at most
    // once overall.
    if (!importacionOfrecida_) {
        importacionOfrecida_ = true;
        OfrecerImportacion();
    }
    // Emitted only when the connection opened. main's --medir-arranque handler prints the time on
    // this signal and quits.
    emit activado();
}

// The file is matched as ENVIOQVR.MDB in any case; if several names match, the last one listed
// wins. Nothing is written to the INI unless such a file and a connection exist.
void Menu::OfrecerImportacion() {
    // The old program's data in the data folder is offered for import once: the settings file
    // remembers that the question was asked, whatever the answer.
    auto& g = Global();
    const QString ini = ArchivoIni();
    if (PerfilIni::leer(ini, QStringLiteral("IMPORTACION"), QStringLiteral("Ofrecida")) ==
        QLatin1String("S"))
        return;
    QString mdb;
    for (const QFileInfo& f : QDir(g.RutaPrograma).entryInfoList(QDir::Files))
        if (f.fileName().compare(QLatin1String("ENVIOQVR.MDB"), Qt::CaseInsensitive) == 0)
            mdb = f.absoluteFilePath();
    if (mdb.isEmpty() || !g.Conexion)
        return;
    // Recorded before the question, so closing the box, answering No or a failed import all keep
    // it from being asked again.
    PerfilIni::escribir(ini, QStringLiteral("IMPORTACION"), QStringLiteral("Ofrecida"),
                        QStringLiteral("S"));
    const auto r = Mensajes::actual().mostrar(
        QString::fromUtf8("En la carpeta de datos está el archivo %1 del programa anterior.\n"
                          "¿Desea traer sus criadores, aves y formatos de etiqueta?")
            .arg(QFileInfo(mdb).fileName()),
        QStringLiteral("Importar datos"), Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo);
    if (r != Mensajes::Si)
        return;
    Paso(Modulo, QStringLiteral("Importar"), [&] {
        // Reading a large old file takes a while: its progress shows, the window keeps painting
        // and "Cancelar" stops it before anything is written.
        QProgressDialog progreso(QString::fromUtf8("Importando datos…"), QStringLiteral("Cancelar"),
                                 0, 1, this);
        progreso.setWindowTitle(QStringLiteral("Importar datos"));
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setMinimumDuration(0);
        try {
            const InformeImportacion informe = ImportarDatosAntiguos(
                mdb, g.RutaPrograma, *g.Conexion, [&](const QString& texto, int paso, int pasos) {
                    progreso.setMaximum(pasos);
                    progreso.setValue(paso - 1);
                    progreso.setLabelText(texto);
                    QCoreApplication::processEvents();
                    // false asks the import to stop; the catch below treats NumError::Cancelado as
                    // the user's cancel.
                    return !progreso.wasCanceled();
                });
            progreso.close();
            Mensajes::actual().mostrar(informe.texto(), QStringLiteral("Importar datos"),
                                       Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
        } catch (const ErrorQVR& e) {
            progreso.close();
            // Any other error is rethrown out of Paso once the progress dialog has closed.
            if (e.numero != NumError::Cancelado)
                throw;
            Mensajes::actual().mostrar(QString::fromUtf8("Importación cancelada: no se ha "
                                                         "importado nada."),
                                       QStringLiteral("Importar datos"),
                                       Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar);
        }
    });
}

// An unregistered name does nothing at all: neither Form_Activate nor despues runs.
void Menu::abrirFormulario(const QString& nombre, const std::function<void()>& despues) {
    const auto it = formularios().constFind(nombre);
    if (it == formularios().constEnd())
        return;
    it.value()(this);
    // Whatever the window manager does when a form and its last message box close together, the
    // main window is the active one again, so the keys reach it.
    activateWindow();
    // The lists are reopened first, so what follows sees the rows the form has just written.
    Form_Activate();
    if (despues)
        despues();
}

// mostrado_ makes this happen once. Later shows, such as a restore from minimised, neither
// recentre nor start another first activation; the zero timer runs it once the window is on
// screen.
void Menu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        ConfiguraPantalla();
        // The first activation runs once the window is on screen, as the old program's did.
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

// Closes the database here; the destructor closes it again.
void Menu::closeEvent(QCloseEvent* e) {
    Global().cerrarBaseDatos();
    QWidget::closeEvent(e);
}
