/*
 * A single top-level help window. Mostrar locates the guide and keeps one VisorGuia in the guarded
 * pointer actual_, reusing it on later calls. It turns the viewer to the requested page and ties
 * it to any running modal window so the viewer stays usable. Inside, a toolbar drives the browser
 * (history, index, search), and Guia::Buscar results fill a side list whose items carry page file
 * names. Every change of source renames the window after the page's title.
 */
#include "ayuda/visorguia.h"

#include "ayuda/guia.h"
#include "mensajes.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

// QPointer clears itself when the viewer is destroyed, so Actual then answers null and Mostrar
// builds a new one.
QPointer<VisorGuia> VisorGuia::actual_;

namespace {
// The guide's browser: pictures wider than the page are shown at the page's width, so a
// screenshot of a large window needs no sideways scrolling.
class NavegadorGuia : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int tipo, const QUrl& nombre) override {
        QVariant r = QTextBrowser::loadResource(tipo, nombre);
        if (tipo != QTextDocument::ImageResource)
            return r;
        QImage imagen;
        // A picture may arrive as raw file bytes or already as an image, so both forms become a
        // QImage to learn its width.
        if (r.typeId() == QMetaType::QByteArray)
            imagen.loadFromData(r.toByteArray());
        else if (r.canConvert<QImage>())
            imagen = r.value<QImage>();
        // The width limit is the viewport minus a 40-pixel margin, never below 400. In a 600-pixel
        // viewport a 1200-pixel screenshot is shown at 560; in a 300-pixel viewport it is shown at
        // 400.
        const int ancho = std::max(400, viewport()->width() - 40);
        if (!imagen.isNull() && imagen.width() > ancho)
            return imagen.scaledToWidth(ancho, Qt::SmoothTransformation);
        return r;
    }
};
} // namespace

VisorGuia::VisorGuia(const QString& carpeta, QWidget* padre)
    : QWidget(padre, Qt::Window), carpeta_(carpeta) {
    setObjectName(QStringLiteral("VisorGuia"));
    setWindowTitle(QString::fromUtf8("Guía de uso de EnvioQVR"));
    setAccessibleName(windowTitle());

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraGuia"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Atras = barra->addAction(QString::fromUtf8("◀ Atrás"));
    Atras->setObjectName(QStringLiteral("Atras"));
    Atras->setShortcut(QKeySequence::Back);
    Atras->setToolTip(QString::fromUtf8("Volver a la página anterior (Alt+Izquierda)"));
    Adelante = barra->addAction(QString::fromUtf8("Adelante ▶"));
    Adelante->setObjectName(QStringLiteral("Adelante"));
    Adelante->setShortcut(QKeySequence::Forward);
    Adelante->setToolTip(QString::fromUtf8("Ir a la página siguiente (Alt+Derecha)"));
    Inicio = barra->addAction(QString::fromUtf8("Índice"));
    Inicio->setObjectName(QStringLiteral("Inicio"));
    Inicio->setToolTip(QString::fromUtf8("La lista de todas las páginas de la guía"));
    barra->addSeparator();
    auto* rotulo = new QLabel(QString::fromUtf8("&Buscar en la guía: "), barra);
    barra->addWidget(rotulo);
    TextoBuscar = new QLineEdit(barra);
    TextoBuscar->setObjectName(QStringLiteral("TextoBuscar"));
    TextoBuscar->setPlaceholderText(QString::fromUtf8("palabras y Intro"));
    TextoBuscar->setClearButtonEnabled(true);
    TextoBuscar->setMinimumWidth(220);
    TextoBuscar->setToolTip(
        QString::fromUtf8("Escriba una o varias palabras y pulse Intro (Ctrl+F para venir aquí)"));
    // The buddy makes the label's "&B" mnemonic move focus into the search box.
    rotulo->setBuddy(TextoBuscar);
    barra->addWidget(TextoBuscar);
    auto* irABuscar = new QAction(this);
    irABuscar->setShortcut(QKeySequence::Find);
    // A shortcut fires only for an action added to a widget; on the viewer itself it works
    // wherever focus is inside the window.
    addAction(irABuscar);
    connect(irABuscar, &QAction::triggered, this, [this] {
        TextoBuscar->setFocus();
        TextoBuscar->selectAll();
    });

    Resultados = new QListWidget(this);
    Resultados->setObjectName(QStringLiteral("Resultados"));
    Resultados->setAccessibleName(QStringLiteral("Resultados de la búsqueda"));
    // The list stays hidden until a search is made, so the page first takes the full width.
    Resultados->hide();
    Pagina = new NavegadorGuia(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    Pagina->setAccessibleName(QString::fromUtf8("Página de la guía"));
    Pagina->setSearchPaths({carpeta_});
    // Links out of the guide (a web page) go to the desktop's browser.
    Pagina->setOpenLinks(false);
    connect(Pagina, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative())
            Pagina->setSource(url.isRelative() ? Pagina->source().resolved(url) : url);
        else
            QDesktopServices::openUrl(url);
    });
    auto* division = new QSplitter(this);
    division->addWidget(Resultados);
    division->addWidget(Pagina);
    division->setStretchFactor(1, 1);
    division->setSizes({220, 680});

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(barra);
    v->addWidget(division, 1);

    connect(Atras, &QAction::triggered, Pagina, &QTextBrowser::backward);
    connect(Adelante, &QAction::triggered, Pagina, &QTextBrowser::forward);
    connect(Inicio, &QAction::triggered, this, [this] { abrir(QLatin1String(Guia::Indice)); });
    connect(Pagina, &QTextBrowser::backwardAvailable, Atras, &QAction::setEnabled);
    connect(Pagina, &QTextBrowser::forwardAvailable, Adelante, &QAction::setEnabled);
    connect(Pagina, &QTextBrowser::sourceChanged, this, &VisorGuia::fuenteCambiada);
    connect(TextoBuscar, &QLineEdit::returnPressed, this, [this] { buscar(TextoBuscar->text()); });
    auto irAResultado = [this](QListWidgetItem* i) {
        // The "no page contains" item carries no page, so clicking or activating it does nothing.
        if (i && !i->data(Qt::UserRole).toString().isEmpty())
            abrir(i->data(Qt::UserRole).toString());
    };
    connect(Resultados, &QListWidget::itemActivated, this, irAResultado);
    connect(Resultados, &QListWidget::itemClicked, this, irAResultado);
    Atras->setEnabled(false);
    Adelante->setEnabled(false);

    // A comfortable reading size, within the screen.
    QSize tamano(900, 700);
    if (const QScreen* s = screen())
        tamano = tamano.boundedTo(s->availableSize() * 9 / 10);
    resize(tamano);
}

void VisorGuia::abrir(const QString& pagina) {
    QString p = pagina;
    // An empty or unknown page falls back to the index, so a stale table entry still opens
    // something.
    if (p.isEmpty() || !QFileInfo(QDir(carpeta_).filePath(p)).isFile())
        p = QLatin1String(Guia::Indice);
    const QUrl url = QUrl::fromLocalFile(QDir(carpeta_).filePath(p));
    if (Pagina->source() == url)
        Pagina->reload();
    else
        Pagina->setSource(url, QTextDocument::MarkdownResource);
}

QString VisorGuia::pagina() const {
    // Gives only the file name, the same form Guia's table and Buscar use, such as "cesion.md".
    return QFileInfo(Pagina->source().toLocalFile()).fileName();
}

void VisorGuia::buscar(const QString& texto) {
    Resultados->clear();
    const QList<Guia::Resultado> r = Guia::Buscar(carpeta_, texto);
    // A blank query only hides the list and leaves the shown page as it is.
    if (texto.trimmed().isEmpty()) {
        Resultados->hide();
        return;
    }
    if (r.isEmpty()) {
        auto* i = new QListWidgetItem(
            QString::fromUtf8("Ninguna página contiene «%1»").arg(texto.trimmed()));
        // Enabled but not selectable, and holding no page, so the item only shows the message.
        i->setFlags(Qt::ItemIsEnabled);
        Resultados->addItem(i);
    }
    for (const Guia::Resultado& e : r) {
        auto* i = new QListWidgetItem(e.titulo);
        i->setData(Qt::UserRole, e.pagina);
        Resultados->addItem(i);
    }
    Resultados->show();
    // The best match is selected and opened at once, so Enter goes straight to the page with the
    // most mentions.
    if (!r.isEmpty()) {
        Resultados->setCurrentRow(0);
        abrir(r.first().pagina);
    }
}

void VisorGuia::fuenteCambiada(const QUrl& url) {
    setWindowTitle(QString::fromUtf8("Guía de uso de EnvioQVR — %1")
                       .arg(Guia::Titulo(carpeta_, QFileInfo(url.toLocalFile()).fileName())));
}

VisorGuia* VisorGuia::Actual() {
    return actual_;
}

VisorGuia* VisorGuia::Mostrar(const QString& pagina, QWidget* desde) {
    const QString carpeta = Guia::Carpeta();
    if (carpeta.isEmpty()) {
        Mensajes::actual().mostrar(
            QString::fromUtf8("No se encuentra la guía de uso. Vuelva a instalar el programa: la "
                              "guía va en la carpeta /usr/share/help/es/envioqvr."),
            QString::fromUtf8("Guía de uso"), Mensajes::Icono::Exclamacion,
            Mensajes::Botones::Aceptar);
        return nullptr;
    }
    // Built without a parent, so no other window owns it; later calls reuse it.
    if (!actual_)
        actual_ = new VisorGuia(carpeta);
    VisorGuia* v = actual_;
    // Turned off on every call so that closing only hides the viewer, and actual_ keeps it, with
    // its history, for the next call.
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->abrir(pagina);
    // While a modal window runs, every other window is blocked, except those that belong to
    // it: the viewer is made its transient so the user can read, scroll and search meanwhile.
    QWidget* modal = QApplication::activeModalWidget();
    // With no active modal widget, desde's window is used only when that window is modal itself.
    if (!modal && desde)
        modal = desde->window()->isModal() ? desde->window() : nullptr;
    // winId forces the native window to exist, since windowHandle stays null until then.
    v->winId();
    if (QWindow* w = v->windowHandle())
        w->setTransientParent(modal ? modal->window()->windowHandle() : nullptr);
    v->show();
    v->raise();
    v->activateWindow();
    return v;
}
