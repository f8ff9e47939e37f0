/*
 * Checks that font style names are shown in Spanish. NombreEstiloFuente translates each word of an
 * English style name, and EstilosFuenteEnEspanol makes Qt's own font dialog display those
 * translations in its style list. The dialog test drives the list with the keyboard. It then
 * checks that the list items and the chosen font keep the English name, while the box above the
 * list shows the Spanish one.
 */
#include "shell/estilosfuente.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

TEST(EstilosFuente, NombresEnEspanol) {
    const struct {
        const char* ingles;
        const char* espanol;
    } casos[] = {
        {"Regular", "Normal"},
        {"Book", "Normal"},
        {"Bold", "Negrita"},
        {"Italic", "Cursiva"},
        {"Oblique", "Oblicua"},
        {"Bold Italic", "Negrita cursiva"},
        {"Bold Oblique", "Negrita oblicua"},
        {"Light", "Fina"},
        {"ExtraLight", "Extrafina"},
        {"Extra Light", "Extrafina"},
        {"Semi Bold", "Seminegrita"},
        {"SemiBold Italic", "Seminegrita cursiva"},
        {"Condensed Bold Oblique", "Condensada negrita oblicua"},
        {"Condensed Regular", "Condensada"},
        {"Medium", "Media"},
        // A word the table does not know: the name as the font gives it.
        {"Retina", "Retina"},
        {"Bold Swash", "Bold Swash"},
        {"", ""},
    };
    // Words combine in order, so "Condensed Bold Oblique" gives "Condensada negrita oblicua", and
    // "Regular" drops out beside another word. A single unknown word keeps the whole name
    // untouched, so "Bold Swash" is never half translated; an empty name stays empty.
    for (const auto& c : casos)
        EXPECT_EQ(NombreEstiloFuente(QString::fromUtf8(c.ingles)), QString::fromUtf8(c.espanol))
            << c.ingles;
}

// Qt's font dialog shows the Spanish names of the family's styles; the style chosen with the
// keyboard is the font's own (what is stored and printed does not change).
TEST(EstilosFuente, ElDialogoDeFuentesMuestraLosEstilosEnEspanol) {
    const QString familia = QStringLiteral("DejaVu Sans");
    const QStringList estilos = QFontDatabase::styles(familia);
    // The test needs a family with both Bold and Oblique installed; without them it stops here.
    ASSERT_TRUE(estilos.contains("Bold")) << estilos.join(", ").toStdString();
    ASSERT_TRUE(estilos.contains("Oblique")) << estilos.join(", ").toStdString();
    QFontDialog d(QFont(familia, 12), nullptr);
    // Only Qt's own dialog has the list views and line edits searched below.
    d.setOption(QFontDialog::DontUseNativeDialog);
    EstilosFuenteEnEspanol(d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QListView* lista = nullptr;
    QLineEdit* caja = nullptr;
    // The style list is told apart from the family and size lists because its first row is one of
    // the family's styles; its line edit is the one that uses the list as focus proxy.
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (auto* l = qobject_cast<QListView*>(e->focusProxy());
            l && l->model()->rowCount() > 0 &&
            estilos.contains(l->model()->index(0, 0).data().toString())) {
            lista = l;
            caja = e;
        }
    ASSERT_NE(lista, nullptr);
    QStringList vistos;
    // The delegate's displayText is what the list paints, while the model still holds the English
    // names.
    auto* delegado = qobject_cast<QStyledItemDelegate*>(lista->itemDelegate());
    ASSERT_NE(delegado, nullptr);
    for (int i = 0; i < lista->model()->rowCount(); ++i)
        vistos << delegado->displayText(lista->model()->index(i, 0).data(), QLocale());
    for (const char* e : {"Negrita", "Oblicua", "Negrita oblicua"})
        EXPECT_TRUE(vistos.contains(QString::fromUtf8(e)))
            << e << ": " << vistos.join(", ").toStdString();
    EXPECT_FALSE(vistos.contains("Bold")) << vistos.join(", ").toStdString();
    // Keyboard: down the list to "Bold", then Enter.
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    // The loop is bounded by the row count, so a missing "Bold" ends at the assertion below
    // instead of looping forever.
    for (int i = 0; i < lista->model()->rowCount() &&
                    lista->currentIndex().data().toString() != QLatin1String("Bold");
         ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentIndex().data().toString(), "Bold");
    // The current item's data is "Bold" while the box shows "Negrita".
    EXPECT_EQ(caja->text(), "Negrita");
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.selectedFont().bold());
    EXPECT_FALSE(d.selectedFont().italic());
    EXPECT_EQ(QFontInfo(d.selectedFont()).styleName(), "Bold");
}
