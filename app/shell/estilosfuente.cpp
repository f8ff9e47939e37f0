#include "shell/estilosfuente.h"

#include <QAbstractItemView>
#include <QFontDialog>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QStringList>
#include <QStyledItemDelegate>

namespace {

QString Palabra(const QString& ingles) {
    static const QHash<QString, QString> tabla{
        {"regular", "normal"},
        {"book", "normal"},
        {"normal", "normal"},
        {"roman", "normal"},
        {"plain", "normal"},
        {"bold", "negrita"},
        {"italic", "cursiva"},
        {"oblique", "oblicua"},
        {"light", "fina"},
        {"extralight", "extrafina"},
        {"ultralight", "extrafina"},
        {"thin", "ultrafina"},
        {"hairline", "ultrafina"},
        {"medium", "media"},
        {"semibold", "seminegrita"},
        {"demibold", "seminegrita"},
        {"demi", "seminegrita"},
        {"extrabold", "extranegrita"},
        {"ultrabold", "extranegrita"},
        {"heavy", "gruesa"},
        {"black", "negra"},
        {"condensed", "condensada"},
        {"semicondensed", "semicondensada"},
        {"extracondensed", "extracondensada"},
        {"ultracondensed", "ultracondensada"},
        {"narrow", "estrecha"},
        {"expanded", "expandida"},
        {"semiexpanded", "semiexpandida"},
        {"extraexpanded", "extraexpandida"},
        {"wide", "ancha"},
        {"slanted", "inclinada"},
    };
    return tabla.value(ingles);
}

// The style list's entries keep the file's names (the dialog finds the font by them); only
// what is painted is Spanish.
class DelegadoEstilos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale&) const override {
        return NombreEstiloFuente(valor.toString());
    }
};

} // namespace

QString NombreEstiloFuente(const QString& estilo) {
    static const QRegularExpression separador(QStringLiteral("[\\s_-]+"));
    const QStringList palabras = estilo.trimmed().split(separador, Qt::SkipEmptyParts);
    QStringList r;
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        QString p = palabras[i].toLower();
        // "Semi Bold", "Extra Light": one word in the table.
        if ((p == "semi" || p == "demi" || p == "extra" || p == "ultra") &&
            i + 1 < palabras.size() && !Palabra(p + palabras[i + 1].toLower()).isEmpty())
            p += palabras[++i].toLower();
        const QString s = Palabra(p);
        if (s.isEmpty())
            return estilo;
        if (!r.contains(s))
            r << s;
    }
    if (r.isEmpty())
        return estilo;
    // "Regular" next to another word says nothing: "Condensed Regular" is "Condensada".
    if (r.size() > 1)
        r.removeAll(QStringLiteral("normal"));
    QString t = r.join(QLatin1Char(' '));
    t[0] = t[0].toUpper();
    return t;
}

void EstilosFuenteEnEspanol(QFontDialog& dialogo) {
    // Qt's dialog shows the family and the style chosen in a read-only box above each list,
    // whose focus goes to the list: the second such box is the style's.
    QList<QLineEdit*> cajas;
    for (QLineEdit* e : dialogo.findChildren<QLineEdit*>())
        if (e->isReadOnly() && qobject_cast<QListView*>(e->focusProxy()))
            cajas << e;
    if (cajas.size() != 2)
        return;
    QLineEdit* caja = cajas[1];
    auto* lista = static_cast<QListView*>(caja->focusProxy());
    lista->setItemDelegate(new DelegadoEstilos(lista));
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja](const QString& t) {
        const QString espanol = NombreEstiloFuente(t);
        if (espanol != t)
            caja->setText(espanol);
    });
    caja->setText(NombreEstiloFuente(caja->text()));
}
