// The one main of every test program. The program's kind of Qt application (kora_test's
// APLICACION: Ventanas, Grafica, Nucleo or Ninguna) is chosen by the object library it links.
#include <gtest/gtest.h>

#if defined(KORA_APLICACION_VENTANAS)
#include <QApplication>
using AplicacionPrueba = QApplication;
#elif defined(KORA_APLICACION_GRAFICA)
#include <QGuiApplication>
using AplicacionPrueba = QGuiApplication;
#elif defined(KORA_APLICACION_NUCLEO)
#include <QCoreApplication>
using AplicacionPrueba = QCoreApplication;
#elif !defined(KORA_APLICACION_NINGUNA)
#error "main_pruebas.cpp is built through kora_test's object libraries"
#endif

int main(int argc, char** argv) {
#if !defined(KORA_APLICACION_NINGUNA)
    AplicacionPrueba app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
