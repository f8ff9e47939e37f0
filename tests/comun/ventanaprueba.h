#pragma once

#include "configuracionprueba.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// A shown, active window with the controls of a test in one column, as the program's sheets place
// them. Derived fixtures add their controls with poner(), then call mostrar().
class VentanaPrueba : public ConfiguracionPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ConfiguracionPrueba::SetUp());
        ventana = new QWidget;
        columna_ = new QVBoxLayout(ventana);
    }
    void TearDown() override {
        delete ventana;
        ConfiguracionPrueba::TearDown();
    }
    template <typename W> W* poner(W* w) {
        columna_->addWidget(w);
        return w;
    }
    void mostrar() {
        ventana->show();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    }
    static void enfocar(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    QWidget* ventana = nullptr;

private:
    QVBoxLayout* columna_ = nullptr;
};
