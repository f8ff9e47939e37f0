#include "galeria.h"

#include "text/textkora.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A small magnifier for the side buttons.
QPixmap lupa() {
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
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    formulario_ = new QFormLayout;
    izquierda->addLayout(formulario_);
    principal->addLayout(izquierda, 3);

    auto* libre = new TextKora(this);
    libre->setText(QStringLiteral("Texto libre"));
    agregar(QStringLiteral("Libre:"), libre);

    auto* mayusculas = new TextKora(this);
    mayusculas->setFiltro(2 + 4 + 8 + 128);
    mayusculas->setText(QString());
    agregar(QStringLiteral("Letras, números y blancos en mayúsculas:"), mayusculas);

    auto* telefono = new TextKora(this);
    telefono->setFiltro(64);
    telefono->setFiltroCadena(QStringLiteral("0123456789-"));
    telefono->setMaxLength(12);
    telefono->setText(QStringLiteral("91-55"));
    telefono->setEOLTab(true);
    agregar(QStringLiteral("Teléfono (tabla, 12, EOLTab):"), telefono);

    auto* clave = new TextKora(this);
    clave->setPasswordChar(QStringLiteral("*"));
    clave->setText(QStringLiteral("secreto"));
    agregar(QStringLiteral("Clave:"), clave);

    auto* busqueda = new TextKora(this);
    busqueda->setBotonBusqueda(true);
    busqueda->setBotonPicture(lupa());
    busqueda->setBotonTRapida(113); // F2
    busqueda->setBotonSiempreVisible(true);
    busqueda->setText(QString());
    busqueda->setVacioValorPorDefecto(QStringLiteral("(ninguno)"));
    agregar(QStringLiteral("Criador (botón, F2, vacío):"), busqueda);

    auto* especial = new TextKora(this);
    especial->setEspecialTecla(116); // F5
    especial->setEspecialValor(QStringLiteral("guardar"));
    especial->setHabilitarTab(false);
    especial->setText(QStringLiteral("F5 pulsa Guardar; Tab no sale"));
    agregar(QStringLiteral("Tecla especial:"), especial);

    auto* derecha = new TextKora(this);
    derecha->setAlineacion(2);
    derecha->setEfectoBorde(2);
    derecha->setReadOnly(true);
    derecha->setText(QStringLiteral("Solo lectura, alzado"));
    agregar(QStringLiteral("Solo lectura:"), derecha);

    auto* deshabilitado = new TextKora(this);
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
        if (ultimo_)
            ultimo_->MostrarPaginasPropiedades();
    });
    connect(acerca, &QPushButton::clicked, this, [this] {
        if (ultimo_)
            ultimo_->AboutBox();
    });

    registro_ = new QListWidget(this);
    principal->addWidget(registro_, 2);
    resize(760, 360);
}

void Galeria::agregar(const QString& etiqueta, CampoEditKora* campo) {
    campo->setObjectName(etiqueta);
    formulario_->addRow(etiqueta, campo);
    const QString n = etiqueta.section(QLatin1Char(':'), 0, 0);
    connect(qApp, &QApplication::focusChanged, campo, [this, campo](QWidget*, QWidget* ahora) {
        if (ahora == campo)
            ultimo_ = campo;
    });
    connect(campo, &CampoEditKora::Change, this,
            [this, n] { anotar(n + QStringLiteral(": Change")); });
    connect(campo, &CampoEditKora::ButtonClick, this,
            [this, n] { anotar(n + QStringLiteral(": ButtonClick")); });
    connect(campo, &CampoEditKora::ButtonDblClick, this,
            [this, n] { anotar(n + QStringLiteral(": ButtonDblClick")); });
    connect(campo, &CampoEditKora::DisparaTeclaRapida, this, [this, n](const QString& t) {
        anotar(n + QStringLiteral(": DisparaTeclaRapida ") + t);
    });
    if (auto* t = qobject_cast<TextKora*>(campo))
        connect(t, &TextKora::Vacio, this, [this, n] { anotar(n + QStringLiteral(": Vacio")); });
}

void Galeria::anotar(const QString& texto) {
    registro_->addItem(texto);
    registro_->scrollToBottom();
}
