/*
 * Helpers shared by the forms. Some build widgets, such as captions and a drawn magnifier for
 * search buttons. Others attach event filters owned by the field, for Ctrl+A and the length
 * warning. Others set window size and tab order, or parse and filter dates and JPEG names. The
 * functions are independent, and each one acts only on what it is given.
 */
#include "shell/ayudasformulario.h"

#include "panel/panelkora.h"
#include "text/textkora.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>

QString NombreAccesible(const QString& rotulo) {
    QString n = rotulo;
    // A doubled "&&" stands for a literal ampersand, so it is parked as \x01 while the single
    // access-key marks are removed. "&Guardar && salir:" becomes "Guardar & salir".
    n.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    n.remove(u'&');
    n.replace(u'\x01', u'&');
    n = n.simplified();
    // Every trailing colon or full stop is removed, so "Nota.:" becomes "Nota".
    while (n.endsWith(u':') || n.endsWith(u'.'))
        n.chop(1);
    return n.trimmed();
}

QWidget* Rotulo(const QString& texto, QWidget* padre) {
    auto* p = new PanelKora(padre);
    p->setCaption(texto);
    p->setBevelExterno(0);
    p->setBevelInterno(0);
    p->setPosCaption(3); // middle left
    const QFontMetrics fm(p->font());
    // Texts over 60 characters wrap. For a text 480 pixels wide, the minimum width is max(200, 240
    // + 60) = 300, and the height is two lines plus 8.
    const bool largo = texto.size() > 60;
    p->setMultilinea(largo);
    if (largo) {
        // Two lines at most: wide enough to hold half the text on each, with room for the word
        // that does not break.
        p->setMinimumSize(std::max(200, fm.horizontalAdvance(texto) / 2 + 60), fm.height() * 2 + 8);
        p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        // A short caption is fixed to its text's width plus 10 pixels.
        p->setFixedSize(fm.horizontalAdvance(texto) + 10, fm.height() + 8);
    }
    return p;
}

namespace {
// A magnifier drawn for the search buttons, so they never depend on the desktop's icon theme.
QPixmap Lupa() {
    // The pixmap is drawn once, on the first call, and the same image is returned after that.
    static const QPixmap lupa = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(QPen(QColor(40, 40, 40), 2));
        pintor.setBrush(QColor(200, 225, 255));
        pintor.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        pintor.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        pintor.drawLine(QPointF(10, 10), QPointF(14, 14));
        return p;
    }();
    return lupa;
}

class CtrlA : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->matches(QKeySequence::SelectAll))
            return false;
        // Accepting ShortcutOverride keeps a window shortcut bound to Ctrl+A from taking the key
        // before the field sees it.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the field's own key, not a shortcut of the window
            return true;
        }
        auto* campo = static_cast<CampoEditKora*>(o);
        campo->setSelStart(0);
        // The selection runs from 0 to the length of the field's "Text" property, covering the
        // whole text.
        campo->setSelLength(static_cast<int>(campo->property("Text").toString().size()));
        return true;
    }
};
class Limite : public QObject {
public:
    Limite(TextKora* campo, std::function<void(const QString&)> avisar)
        : QObject(campo), avisar_(std::move(avisar)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* campo = static_cast<TextKora*>(o);
        const QString t = k->text();
        // Only printable keys count. Ctrl and Alt combinations and keys with no text pass through
        // untouched.
        if (t.isEmpty() || !t.at(0).isPrint() ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The warning is given only when the field has a limit, is at or over it, and has no
        // selection that typing would replace.
        if (campo->MaxLength() > 0 && campo->Text().size() >= campo->MaxLength() &&
            campo->SelLength() == 0) {
            QApplication::beep();
            avisar_(QString::fromUtf8("Este campo admite como máximo %1 caracteres.")
                        .arg(campo->MaxLength()));
        }
        // The filter always returns false, so the key still reaches the field whether or not a
        // warning was given.
        return false;
    }

private:
    std::function<void(const QString&)> avisar_;
};
} // namespace

void AvisoDeLimite(TextKora* campo, std::function<void(const QString&)> avisar) {
    // The filter is parented to the field, so it is destroyed with it.
    campo->installEventFilter(new Limite(campo, std::move(avisar)));
}

void ConBotonBusqueda(TextKora* campo, bool conF2) {
    campo->setBotonBusqueda(true);
    campo->setBotonSiempreVisible(true);
    campo->setBotonPicture(Lupa());
    // F2 in the field presses its button: the keyboard reaches every search.
    if (conF2) {
        // 113 is the key code the field's button shortcut is given for F2, matching the tip set
        // next.
        campo->setBotonTRapida(113);
        campo->setToolTip(QStringLiteral("F2: buscar"));
    }
}

void SeleccionarTodoConCtrlA(CampoEditKora* campo) {
    campo->installEventFilter(new CtrlA(campo));
}

void TamanoFijo(QWidget* ventana) {
    if (auto* d = qobject_cast<QDialog*>(ventana)) {
        d->setSizeGripEnabled(false);
        // The custom hints keep the title, system menu and close button but leave out the maximise
        // button.
        d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    // A fixed size constraint pins the window to its layout's size hint, so it cannot be resized.
    if (ventana->layout())
        ventana->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void OrdenTabulacion(const QList<QWidget*>& orden) {
    // Each widget is chained after the one before it, in list order. A list of fewer than two does
    // nothing.
    for (qsizetype i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
}

QDate FechaDeCampo(const QString& texto) {
    // Every run of digits counts as a part, whatever the separators. Exactly three parts are
    // needed, read as day, month and year.
    static const QRegularExpression grupos(QStringLiteral("(\\d+)"));
    QList<int> n;
    for (auto it = grupos.globalMatch(texto); it.hasNext();)
        n << it.next().captured(1).toInt();
    if (n.size() != 3)
        return {};
    int anio = n[2];
    // A two-digit year below 30 is taken as 20xx and any other as 19xx: "5/3/07" gives 2007 and
    // "13/12/95" gives 1995.
    if (anio < 100)
        anio += anio < 30 ? 2000 : 1900;
    const QDate d(anio, n[1], n[0]);
    // An impossible date such as 31/2 gives a null date.
    return d.isValid() ? d : QDate();
}

QString FiltroFotosJpeg() {
    // The filter lists both letter cases, so pictures named in either case are shown.
    return QString::fromUtf8("Imágenes JPEG|*.jpg;*.jpeg;*.jpe;*.JPG;*.JPEG;*.JPE");
}

bool EsNombreJpeg(const QString& ruta) {
    const QString r = ruta.toUpper();
    return r.contains(QLatin1String(".JPG")) || r.contains(QLatin1String(".JPEG")) ||
           r.endsWith(QLatin1String(".JPE"));
}
