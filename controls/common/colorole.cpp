/*
 * Turns the stored 32-bit colour values into QColor and back. A value with the system bit is
 * looked up by the index in its low byte, through colorSistema, which maps each named index to a
 * role of the current application palette. Any other value is unpacked with red in the low byte,
 * green in the next and blue in the third. Because the palette is read at each call, system
 * colours follow the theme at that moment.
 */
#include "colorole.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// Without an application object there is no application palette, so a palette built from light
// grey is used instead; colours can then be asked for before the application exists.
QPalette paleta() {
    return QGuiApplication::instance() ? QGuiApplication::palette() : QPalette(Qt::lightGray);
}
} // namespace

QColor ColorOle::colorSistema(int indice) {
    const QPalette p = paleta();
    using R = QPalette::ColorRole;
    switch (indice) {
    case BarraDesplazamiento:
        return p.color(R::Midlight);
    case Escritorio:
    case AreaTrabajo:
        return p.color(R::Dark);
    case TituloActivo:
    case ResaltadoMenu:
    case Resaltado:
        // These roles are taken from the Active group whatever the current group is, so a title or
        // a highlight shows the same colour whether the window has focus or not.
        return p.color(QPalette::Active, R::Highlight);
    case DegradadoTituloActivo:
        return p.color(QPalette::Active, R::Highlight).lighter(140);
    case TituloInactivo:
    case DegradadoTituloInactivo:
        return p.color(R::Mid);
    case Menu:
    case BarraMenu:
    case BordeActivo:
    case BordeInactivo:
    case CaraBoton:
        return p.color(R::Button);
    case Ventana:
        return p.color(R::Base);
    case MarcoVentana:
    case SombraOscura3D:
        return p.color(R::Shadow);
    case TextoMenu:
        return p.color(R::WindowText);
    case TextoVentana:
        return p.color(R::Text);
    case TextoTitulo:
    case TextoResaltado:
        return p.color(QPalette::Active, R::HighlightedText);
    case SombraBoton:
        return p.color(R::Dark);
    case TextoGris:
        return p.color(QPalette::Disabled, R::Text);
    case TextoBoton:
        return p.color(R::ButtonText);
    case TextoTituloInactivo:
        return p.color(QPalette::Disabled, R::WindowText);
    case BrilloBoton:
        return p.color(R::Light);
    case Luz3D:
        return p.color(R::Midlight);
    case TextoInfo:
        return p.color(R::ToolTipText);
    case FondoInfo:
        return p.color(R::ToolTipBase);
    case EnlaceActivo:
        return p.color(R::Link);
    default:
        return QColor(Qt::black);
    }
}

QColor ColorOle::aColor(quint32 ole) {
    // Only the low byte names the index, so 0x8000000F gives 15, the button face, and bits 8 to 30
    // are ignored.
    if (esSistema(ole))
        return colorSistema(static_cast<int>(ole & 0xFF));
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is dropped.
    return QColor(static_cast<int>(ole & 0xFF), static_cast<int>((ole >> 8) & 0xFF),
                  static_cast<int>((ole >> 16) & 0xFF));
}

// Alpha is lost, and the result never carries the system bit, so a system colour read back becomes
// its plain RGB value.
quint32 ColorOle::desdeColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}
