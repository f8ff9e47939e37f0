// The program's Spanish for Qt's own dialogs, numbers and dates.

#include "principal/traduccionqt.h"

#include <QApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(TraduccionQt, DialogosNumerosYFechasEnEspanol) {
    const QLocale antes;
    InstalarTraduccionesQt(*QCoreApplication::instance());
    // The file dialog's kind of a folder, and a button of Qt's own catalogue.
    QTemporaryDir dir;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.path())), "Carpeta");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    // Dates and numbers: "13 dic", "2,5" typed into any number box.
    EXPECT_TRUE(QLocale().toString(QDate(2026, 12, 13), "d MMM").startsWith("13 dic"))
        << QLocale().toString(QDate(2026, 12, 13), "d MMM").toStdString();
    QDoubleSpinBox caja;
    caja.setDecimals(1);
    EXPECT_DOUBLE_EQ(caja.valueFromText("2,5"), 2.5);
    EXPECT_EQ(caja.textFromValue(297), "297,0");
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    QLocale::setDefault(antes);
}
