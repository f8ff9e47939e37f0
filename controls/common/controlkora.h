#pragma once

#include "bolsapropiedades.h"
#include "colorole.h"
#include "common/exportakora.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class PaginaPropiedadesKora;
class QWidget;

// What every control of the library shares besides its widget: the stock colours (BackColor,
// ForeColor) and the window handle, and its stored settings. A control lists its stored properties
// once, in stored order, in a TablaPropiedades; that table drives saving, loading and the property
// pages the designer shows. The exchange itself is the same for every control:
//   saving:  version 1.0, then the table;
//   loading: prepararCarga() (read the configuration file again ...), the table, then
//            completarCarga() (normalise as the setters would, repaint).
// Each control still declares its Q_PROPERTYs with the system's names; the stock ones read and
// write the members here.
class KORA_OCX_EXPORT ControlKora {
public:
    virtual ~ControlKora() = default;

    uint BackColor() const { return backColor_; }
    void setBackColor(uint v);
    uint ForeColor() const { return foreColor_; }
    void setForeColor(uint v);
    int hWnd();

    // The stored settings of the control, and loading them back.
    BolsaPropiedades guardar();
    void cargar(const BolsaPropiedades& bolsa);
    void intercambio(BolsaPropiedades& bolsa);

    // The pages the designer shows for this control (the caller owns them).
    virtual QList<PaginaPropiedadesKora*> crearPaginas(QWidget* padre) = 0;

    // Stock entries of the tables, for any control C.
    template <class C> static std::function<void(C&, BolsaPropiedades&)> colorFondo();
    template <class C> static std::function<void(C&, BolsaPropiedades&)> colorTexto();

protected:
    virtual void prepararCarga() {}
    // Runs the control's table (the edit fields' kinds add their own after the shared ones).
    virtual void intercambiarPropiedades(BolsaPropiedades& bolsa) = 0;
    virtual void completarCarga() {}
    // The sheet with crearPaginas(), for MostrarPaginasPropiedades.
    void mostrarPaginas();

    QWidget* widget();

    uint backColor_ = 0x8000000Fu;
    uint foreColor_ = 0x80000012u;
};

// The stored properties of a control C, in stored order, and its property pages.
template <class C> class TablaPropiedades {
public:
    using Entrada = std::function<void(C&, BolsaPropiedades&)>;
    using Pagina = std::function<PaginaPropiedadesKora*(C&, QWidget*)>;

    TablaPropiedades(std::initializer_list<Entrada> entradas, std::initializer_list<Pagina> paginas)
        : entradas_(entradas), paginas_(paginas) {}

    void intercambiar(C& c, BolsaPropiedades& b) const {
        for (const Entrada& e : entradas_)
            e(c, b);
    }
    QList<PaginaPropiedadesKora*> crearPaginas(C& c, QWidget* padre) const {
        QList<PaginaPropiedadesKora*> r;
        for (const Pagina& p : paginas_)
            r << p(c, padre);
        return r;
    }

    // --- entries
    // A member with a fixed default: written only when it differs from it.
    template <class M, class T>
    static Entrada valor(const char* nombre, T M::*miembro, std::type_identity_t<T> porDefecto) {
        return [n = QString::fromUtf8(nombre), miembro, porDefecto](C& c, BolsaPropiedades& b) {
            b.intercambiar(n, static_cast<M&>(c).*miembro, porDefecto);
        };
    }
    // A member whose default the control computes (a system colour, its name, a font).
    template <class M, class T, class F>
    static Entrada calculado(const char* nombre, T M::*miembro, F porDefecto) {
        return [n = QString::fromUtf8(nombre), miembro, porDefecto](C& c, BolsaPropiedades& b) {
            b.intercambiar(n, static_cast<M&>(c).*miembro, T(porDefecto(c)));
        };
    }
    // A member keyed by the configuration file: always written, the file gives the load default.
    template <class M, class T, class F>
    static Entrada siempre(const char* nombre, T M::*miembro, F porDefecto) {
        return [n = QString::fromUtf8(nombre), miembro, porDefecto](C& c, BolsaPropiedades& b) {
            b.intercambiarSiempre(n, static_cast<M&>(c).*miembro, T(porDefecto(c)));
        };
    }
    template <class M>
    static Entrada sistema(const char* nombre, uint M::*miembro, ColorOle::Indice indice) {
        return [n = QString::fromUtf8(nombre), miembro, indice](C& c, BolsaPropiedades& b) {
            b.intercambiar(n, static_cast<M&>(c).*miembro, ColorOle::sistema(indice));
        };
    }
    // The caption: a new control shows its name.
    template <class M> static Entrada caption(const char* nombre, QString M::*miembro) {
        return [n = QString::fromUtf8(nombre), miembro](C& c, BolsaPropiedades& b) {
            b.intercambiar(n, static_cast<M&>(c).*miembro, c.objectName());
        };
    }
    // A picture, stored as an image; the default is no picture.
    template <class M> static Entrada imagen(const char* nombre, QPixmap M::*miembro) {
        return [n = QString::fromUtf8(nombre), miembro](C& c, BolsaPropiedades& b) {
            QPixmap& p = static_cast<M&>(c).*miembro;
            QImage im = p.isNull() ? QImage() : p.toImage();
            b.intercambiar(n, im);
            if (b.cargando())
                p = im.isNull() ? QPixmap() : QPixmap::fromImage(im);
        };
    }
    // The widget's own font and enabled state.
    template <class F> static Entrada fuente(F porDefecto) {
        return [porDefecto](C& c, BolsaPropiedades& b) {
            QFont f = c.font();
            b.intercambiar(QStringLiteral("Font"), f, porDefecto(c));
            if (b.cargando())
                c.setFont(f);
        };
    }
    static Entrada habilitado() {
        return [](C& c, BolsaPropiedades& b) {
            bool v = c.isEnabled();
            b.intercambiar(QStringLiteral("Enabled"), v, true);
            if (b.cargando())
                c.setEnabled(v);
        };
    }
    // Any other exchange, written out.
    static Entrada propia(Entrada e) { return e; }

    template <class P> static Pagina pagina() {
        return [](C& c, QWidget* padre) -> PaginaPropiedadesKora* { return new P(&c, padre); };
    }

private:
    std::vector<Entrada> entradas_;
    std::vector<Pagina> paginas_;
};

template <class C> std::function<void(C&, BolsaPropiedades&)> ControlKora::colorFondo() {
    return [](C& c, BolsaPropiedades& b) {
        b.intercambiar(QStringLiteral("BackColor"), static_cast<ControlKora&>(c).backColor_,
                       ColorOle::sistema(ColorOle::CaraBoton));
    };
}

template <class C> std::function<void(C&, BolsaPropiedades&)> ControlKora::colorTexto() {
    return [](C& c, BolsaPropiedades& b) {
        b.intercambiar(QStringLiteral("ForeColor"), static_cast<ControlKora&>(c).foreColor_,
                       ColorOle::sistema(ColorOle::TextoBoton));
    };
}
