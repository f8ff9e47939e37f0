// The one main of every test program. The program's kind of Qt application (kora_test's
// APLICACION: Ventanas, Grafica, Nucleo or Ninguna) is chosen by the object library it links.
#include "mensajes.h"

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

namespace {
// Answers a message no test asked for: a real box would open modal and wait for nobody until
// ctest gives up. The test fails at once with the message's text, and the answer given is the
// one that backs out (Cancelar, No, Abortar) so the code under test ends its step.
class MensajesNoEsperados : public Mensajes {
public:
    using Mensajes::mostrar;
    Respuesta mostrar(const QString& texto, const QString& titulo, Icono, Botones botones,
                      int) override {
        ADD_FAILURE() << "mensaje no esperado (la prueba no instaló su grabadora): \""
                      << titulo.toStdString() << "\": " << texto.toStdString();
        switch (botones) {
        case Botones::AceptarCancelar:
        case Botones::SiNoCancelar:
        case Botones::ReintentarCancelar:
            return Cancelar;
        case Botones::SiNo:
            return No;
        case Botones::AbortarReintentarIgnorar:
            return Abortar;
        case Botones::Aceptar:
            break;
        }
        return Aceptar;
    }
};
} // namespace

int main(int argc, char** argv) {
#if !defined(KORA_APLICACION_NINGUNA)
    AplicacionPrueba app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    MensajesNoEsperados noEsperados;
    Mensajes::instalar(&noEsperados);
    const int r = RUN_ALL_TESTS();
    Mensajes::instalar(nullptr);
    return r;
}
