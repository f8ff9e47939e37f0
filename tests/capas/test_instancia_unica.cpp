// The platform layer's state is one object in the process: what the two libraries show goes
// through the program's message interface, and what they raise is the program's error type.
#include "formulas/cformulas.h"
#include "frame/framekora.h"
#include "grid/bascfggrid.h"
#include "grid/clasegrid.h"
#include "mensajes.h"
#include "numerodeerror.h"
#include "rutas.h"
#include "text/textkora.h"

#include <QApplication>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The file of the shared object that holds an address.
QString archivoDe(const void* direccion) {
    Dl_info info{};
    if (!dladdr(direccion, &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

// A library that kept a message interface of its own would show a real, modal box: it is closed
// and the test fails instead of hanging.
class SinCajasReales {
public:
    SinCajasReales() {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a real message box was shown: " << w->windowTitle().toStdString();
                w->close();
            }
        });
    }
};

} // namespace

TEST(InstanciaUnica, LaPlataformaEsUnaBibliotecaCompartida) {
    const QString mensajes = archivoDe(reinterpret_cast<const void*>(&Mensajes::actual));
    EXPECT_TRUE(mensajes.endsWith(QStringLiteral("/libplataforma.so"))) << mensajes.toStdString();
    const QString rutas = archivoDe(reinterpret_cast<const void*>(&Rutas::CarpetaConfiguracion));
    EXPECT_EQ(rutas, mensajes);
}

TEST(InstanciaUnica, UnMensajeDelInteriorDeLosControlesLlegaALaGrabadora) {
    MensajesGrabadora grabadora;
    SinCajasReales guarda;
    FrameKora marco;
    ASSERT_TRUE(QMetaObject::invokeMethod(&marco, "AboutBox"));
    ASSERT_EQ(grabadora.mostrados.size(), 1);
    EXPECT_EQ(grabadora.mostrados[0].titulo, QStringLiteral("Acerca de FrameKora"));
    EXPECT_TRUE(grabadora.mostrados[0].texto.startsWith(QStringLiteral("FrameKora\n")))
        << grabadora.mostrados[0].texto.toStdString();
}

TEST(InstanciaUnica, UnMensajeDelInteriorDeLasClasesLlegaALaGrabadora) {
    MensajesGrabadora grabadora;
    SinCajasReales guarda;
    ClaseGrid gestor;
    gestor.setProperty("NumLineasCargadas", 5);
    ASSERT_EQ(grabadora.mostrados.size(), 1);
    EXPECT_EQ(grabadora.mostrados[0].texto, QStringLiteral("Esta propiedad es de Solo Lectura"));
    EXPECT_EQ(grabadora.mostrados[0].titulo, QStringLiteral("Control Clase"));
    // The classes' error report.
    BasCfgGrid::MensajeError(91, QStringLiteral("Variable de objeto no establecida"),
                             QStringLiteral("KoraClasesDLL"), QStringLiteral("BotonGrabarLinea"));
    ASSERT_EQ(grabadora.mostrados.size(), 2);
    EXPECT_EQ(grabadora.mostrados[1].titulo, QStringLiteral("Control Errores"));
    EXPECT_TRUE(grabadora.mostrados[1].texto.contains(QStringLiteral("BotonGrabarLinea")));
}

// The error type is the platform's: what a library raises is caught by the program as ErrorQVR.
TEST(InstanciaUnica, LosErroresDeAmbasBibliotecasSonElErrorDelPrograma) {
    TextKora texto;
    texto.setModoDiseno(true);
    EXPECT_EQ(numeroDeError([&] { texto.setSelStart(1); }), 387);
    cFormulas formulas;
    formulas.NewVariable(QStringLiteral("r"), QStringLiteral("r+1")); // refers to itself
    EXPECT_EQ(numeroDeError([&] { formulas.Formula(QStringLiteral("1+r")); }), 28);
}
