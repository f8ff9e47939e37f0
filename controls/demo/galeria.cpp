/*
 * Builds the gallery window: a tab of TextKora fields set up in several ways, a tab with one
 * instance of every registered control, a row of buttons under them and an event log on the right.
 * Each field goes in through agregar, which adds its form row and writes its signals to the log
 * through anotar, prefixed with the label text before its colon. A focus watcher remembers the
 * last focused widget with an AboutBox() method, and the Properties and About buttons call methods
 * on that widget by name. registrados creates the controls through the meta-objects listed by
 * RegistroControles and shows a placeholder row when no widget results.
 */
#include "galeria.h"

#include "module/registrocontroles.h"
#include "text/textkora.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A small magnifier for the side buttons.
QPixmap lupa() {
    // The lens spans 1..8 on both axes and the handle runs from (7,7) to (11,11), so the drawing
    // fills the 12-pixel square on a transparent ground.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.5));
    g.drawEllipse(QRectF(1, 1, 7, 7));
    g.drawLine(QPointF(7, 7), QPointF(11, 11));
    return p;
}
} // namespace

Galeria::Galeria(QWidget* padre) : QWidget(padre) {
    setWindowTitle(QStringLiteral("Galería de controles KORA"));
    // The left column and the log share the width 3 to 2, from the stretch factors given here and
    // to the log further down.
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    auto* pestanas = new QTabWidget(this);
    auto* hojaTexto = new QWidget(pestanas);
    // formulario_ must exist before the first agregar call, because each call adds a row to it.
    formulario_ = new QFormLayout(hojaTexto);
    pestanas->addTab(hojaTexto, QStringLiteral("TextKora"));
    // registrados builds every registered control here, during construction, not when its tab is
    // first shown.
    pestanas->addTab(registrados(pestanas), QStringLiteral("Controles registrados"));
    izquierda->addWidget(pestanas);
    principal->addLayout(izquierda, 3);

    auto* libre = new TextKora(hojaTexto);
    libre->setText(QStringLiteral("Texto libre"));
    agregar(QStringLiteral("Libre:"), libre);

    auto* mayusculas = new TextKora(hojaTexto);
    mayusculas->setFiltro(2 + 4 + 8 + 128);
    mayusculas->setText(QString());
    agregar(QStringLiteral("Letras, números y blancos en mayúsculas:"), mayusculas);

    auto* telefono = new TextKora(hojaTexto);
    telefono->setFiltro(64);
    telefono->setFiltroCadena(QStringLiteral("0123456789-"));
    telefono->setMaxLength(12);
    telefono->setText(QStringLiteral("91-55"));
    telefono->setEOLTab(true);
    agregar(QStringLiteral("Teléfono (tabla, 12, EOLTab):"), telefono);

    auto* clave = new TextKora(hojaTexto);
    clave->setPasswordChar(QStringLiteral("*"));
    clave->setText(QStringLiteral("secreto"));
    agregar(QStringLiteral("Clave:"), clave);

    auto* busqueda = new TextKora(hojaTexto);
    busqueda->setBotonBusqueda(true);
    busqueda->setBotonPicture(lupa());
    busqueda->setBotonTRapida(113); // F2
    busqueda->setBotonSiempreVisible(true);
    busqueda->setText(QString());
    busqueda->setVacioValorPorDefecto(QStringLiteral("(ninguno)"));
    agregar(QStringLiteral("Criador (botón, F2, vacío):"), busqueda);

    auto* especial = new TextKora(hojaTexto);
    especial->setEspecialTecla(116); // F5
    especial->setEspecialValor(QStringLiteral("guardar"));
    especial->setHabilitarTab(false);
    especial->setText(QStringLiteral("F5 pulsa Guardar; Tab no sale"));
    agregar(QStringLiteral("Tecla especial:"), especial);

    auto* derecha = new TextKora(hojaTexto);
    derecha->setAlineacion(2);
    derecha->setEfectoBorde(2);
    derecha->setReadOnly(true);
    derecha->setText(QStringLiteral("Solo lectura, alzado"));
    agregar(QStringLiteral("Solo lectura:"), derecha);

    auto* deshabilitado = new TextKora(hojaTexto);
    deshabilitado->setText(QStringLiteral("Deshabilitado"));
    deshabilitado->setEnabled(false);
    agregar(QStringLiteral("Deshabilitado:"), deshabilitado);

    auto* botones = new QHBoxLayout;
    auto* guardar = new QPushButton(QStringLiteral("&Guardar"), this);
    auto* propiedades = new QPushButton(QStringLiteral("&Propiedades..."), this);
    auto* acerca = new QPushButton(QStringLiteral("&Acerca de..."), this);
    botones->addWidget(guardar);
    botones->addWidget(propiedades);
    botones->addWidget(acerca);
    izquierda->addLayout(botones);
    izquierda->addStretch();
    connect(guardar, &QPushButton::clicked, this,
            [this] { anotar(QStringLiteral("Guardar pulsado")); });
    connect(propiedades, &QPushButton::clicked, this, [this] {
        // The method is called by name through the meta-object, so it must be invokable on the
        // target, as it is on FrameKora; ultimo_ is a QPointer, so before any control has had
        // focus, or after it is destroyed, it is null and the click does nothing.
        if (ultimo_)
            QMetaObject::invokeMethod(ultimo_, "MostrarPaginasPropiedades");
    });
    connect(acerca, &QPushButton::clicked, this, [this] {
        if (ultimo_)
            QMetaObject::invokeMethod(ultimo_, "AboutBox");
    });
    // The buttons act on the control of the library that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // Walks from the newly focused widget up through its parents, stopping at the gallery, and
        // keeps the first one that has AboutBox(). Focus moving to a widget with no such ancestor,
        // such as the push buttons themselves, leaves ultimo_ unchanged, which is why the buttons
        // still act on the previous control.
        for (QWidget* w = ahora; w && w != this; w = w->parentWidget())
            if (w->metaObject()->indexOfMethod("AboutBox()") >= 0) {
                ultimo_ = w;
                return;
            }
    });

    // anotar dereferences registro_, so no logged signal may fire before this line; each setText
    // above runs before its field is connected in agregar.
    registro_ = new QListWidget(this);
    principal->addWidget(registro_, 2);
    resize(760, 360);
}

// Places a field in the form under its label and logs its signals, named by the label's text
// before the first colon.
void Galeria::agregar(const QString& etiqueta, CampoEditKora* campo) {
    campo->setObjectName(etiqueta);
    formulario_->addRow(etiqueta, campo);
    // section() keeps what precedes the first ':', so "Teléfono (tabla, 12, EOLTab):" logs as
    // "Teléfono (tabla, 12, EOLTab)".
    const QString n = etiqueta.section(QLatin1Char(':'), 0, 0);
    connect(campo, &CampoEditKora::Change, this,
            [this, n] { anotar(n + QStringLiteral(": Change")); });
    connect(campo, &CampoEditKora::ButtonClick, this,
            [this, n] { anotar(n + QStringLiteral(": ButtonClick")); });
    connect(campo, &CampoEditKora::ButtonDblClick, this,
            [this, n] { anotar(n + QStringLiteral(": ButtonDblClick")); });
    connect(campo, &CampoEditKora::DisparaTeclaRapida, this, [this, n](const QString& t) {
        anotar(n + QStringLiteral(": DisparaTeclaRapida ") + t);
    });
    // Vacio exists only on TextKora, so it is connected only when the cast succeeds.
    if (auto* t = qobject_cast<TextKora*>(campo))
        connect(t, &TextKora::Vacio, this, [this, n] { anotar(n + QStringLiteral(": Vacio")); });
}

QWidget* Galeria::registrados(QWidget* padre) {
    // One of each control in the library's table, created by its ProgID's factory as a host
    // would, so that every control finished in the library shows up here.
    auto* area = new QScrollArea(padre);
    // hoja has no parent until setWidget hands it to the scroll area below.
    auto* hoja = new QWidget;
    auto* f = new QFormLayout(hoja);
    for (const RegistroControles::Entrada& e : RegistroControles::entradas()) {
        // Only Tipo::Control entries are created; other kinds, such as the property pages
        // registered beside each control, are skipped.
        if (e.tipo != RegistroControles::Tipo::Control)
            continue;
        // newInstance finds a constructor taking a QWidget*, like FrameKora's Q_INVOKABLE one;
        // without such a constructor it yields null, and the cast below then fails.
        QObject* o = e.meta->newInstance(Q_ARG(QWidget*, hoja));
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) {
            // An object that is not a widget cannot go in the form, so it is deleted and a
            // placeholder row names its type.
            delete o;
            f->addRow(e.nombreTipo, new QLabel(QStringLiteral("(no se puede crear)"), hoja));
            continue;
        }
        w->setObjectName(e.progId);
        // Caption is written only where the property exists, so each captioned control shows its
        // type name.
        if (w->metaObject()->indexOfProperty("Caption") >= 0)
            w->setProperty("Caption", e.nombreTipo);
        // Controls created smaller than 120×24 are kept at least that large so they stay visible
        // in the form; larger ones keep their size as a minimum.
        w->setMinimumSize(std::max(w->width(), 120), std::max(w->height(), 24));
        f->addRow(e.nombreTipo, w);
    }
    area->setWidget(hoja);
    // With a resizable widget the form stretches to the area's width and scrolls only vertically
    // when taller.
    area->setWidgetResizable(true);
    return area;
}

// Appends the line and scrolls so the newest event stays in view.
void Galeria::anotar(const QString& texto) {
    registro_->addItem(texto);
    registro_->scrollToBottom();
}
