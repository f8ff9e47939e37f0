/*
 * Checks the shell's error reporting: InformeError's message layout, Paso running a step and
 * reporting what it throws, ControlErrores picking a title, text and result for each error number,
 * and the handler surviving a message box that itself throws. Each test holds a MensajesGrabadora
 * and then reads what it caught from mostrados. The failing box and FinGrabado install themselves
 * while in scope and put back what they replaced when destroyed.
 */
#include "errorqvr.h"
#include "mensajes.h"
#include "shell/errores.h"

#include <gtest/gtest.h>

namespace {
// Swaps FinPrograma for a counter while in scope, so a test can see whether the program was told
// to end without actually ending it.
struct FinGrabado {
    int veces = 0;
    Gancho<void()>::Sustitucion fin{FinPrograma, [this] { ++veces; }};
};
} // namespace

// Given a line number, the report gains a fifth line: the call with 120 ends in its "Linea Error"
// line, while the one without it stops after the procedure.
TEST(InformeError, CuatroOCincoLineasSegunElNumeroDeLinea) {
    MensajesGrabadora g;
    InformeError(70, "Permiso denegado", "Menu", "Imprime_Mascotas");
    InformeError(5, "Llamada", "Menu", "Crea_Pdf", 120);
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[0].titulo, "Control Errores");
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Critico);
    EXPECT_EQ(g.mostrados[0].texto, QString::fromUtf8("Nº Error......................: 70\n"
                                                      "Descripción Error.......: Permiso denegado\n"
                                                      "Modulo Error..............: Menu\n"
                                                      "Procedimiento Error...: Imprime_Mascotas"));
    EXPECT_EQ(g.mostrados[1].texto.split('\n').size(), 5);
    EXPECT_TRUE(g.mostrados[1].texto.endsWith("\nLinea Error.................: 120"));
}

TEST(Paso, UnPasoQueFallaSeInformaYElSiguienteSigue) {
    MensajesGrabadora g;
    int hechos = 0;
    // A step that throws ErrorQVR makes Paso return false and show one report carrying the number
    // and the procedure; the step after it still runs and returns true.
    EXPECT_FALSE(Paso("Menu", "Form_Load", [] { throw ErrorQVR(53); }));
    EXPECT_TRUE(Paso("Menu", "Form_Load", [&] { ++hechos; }));
    EXPECT_EQ(hechos, 1);
    ASSERT_EQ(g.mostrados.size(), 1);
    EXPECT_TRUE(g.mostrados[0].texto.contains("53"));
    EXPECT_TRUE(g.mostrados[0].texto.contains("Form_Load"));
}

TEST(ControlErrores, MensajeTituloYResultadoPorNumero) {
    struct Caso {
        int numero;
        const char* titulo;
        const char* empieza;
        int resultado;
    } casos[] = {
        {3051, "No se pudo abrir la Base de Datos", "IMPOSIBLE ABRIR EL PROGRAMA.\r\n\r\ndesc", -1},
        {3343, "Archivo de datos no válido", "NO SE RECONOCE EL FORMATO DE LA BASE DE DATOS.", 0},
        {3356, "Base de datos bloqueada", "desc\r\n\r\n - Formulario: Buscar", 0},
        {91, "Control de errores", "desc\r\n\r\n", -1},
        {6, "Desbordamiento de memoria.", "El 90% de la memoria", 0},
        {3044, "Error 3044", "desc", -1},
        {13, "Control de errores",
         "13 - desc\r\n\r\n - Formulario: Buscar\r\n - Control: Texto\r\n - Evento: CargarGrid", 0},
    };
    // Each case has its own recorder, so exactly one message per number is expected, and only the
    // start of the text is compared.
    for (const auto& c : casos) {
        MensajesGrabadora g;
        EXPECT_EQ(ControlErrores(c.numero, "desc", "Buscar", "Texto", "CargarGrid"), c.resultado)
            << c.numero;
        ASSERT_EQ(g.mostrados.size(), 1);
        EXPECT_EQ(g.mostrados[0].titulo, QString::fromUtf8(c.titulo)) << c.numero;
        EXPECT_TRUE(g.mostrados[0].texto.startsWith(QString::fromUtf8(c.empieza)))
            << c.numero << ": " << g.mostrados[0].texto.toStdString();
        EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Critico);
    }
}

TEST(ControlErrores, SalirDelMenuTerminaSinMensaje) {
    MensajesGrabadora g;
    // Number 0 from the menu's btnSalir_Click answers -1 and shows nothing.
    EXPECT_EQ(ControlErrores(0, "", "Menu", "", "btnSalir_Click"), -1);
    EXPECT_TRUE(g.mostrados.isEmpty());
}

namespace {
// A message box that fails as the system's could.
class MensajesQueFallan : public Mensajes {
public:
    int numero;
    int llamadas = 0;
    Mensajes* antes;
    // instalar hands back the box it replaces, which is kept so the destructor can put it back.
    explicit MensajesQueFallan(int n) : numero(n), antes(Mensajes::instalar(this)) {}
    ~MensajesQueFallan() override { Mensajes::instalar(antes); }
    using Mensajes::mostrar;
    Respuesta mostrar(const QString&, const QString&, Icono, Botones, int) override {
        ++llamadas;
        throw ErrorQVR(numero);
    }
};
} // namespace

TEST(ControlErrores, SiElPropioManejadorFalla) {
    {
        // With 55 the failing box is asked once, and ControlErrores still returns 0 instead of
        // letting the throw escape.
        MensajesQueFallan m(55);
        EXPECT_EQ(ControlErrores(3051, "d", "Buscar", "", "Form_Load"), 0);
        EXPECT_EQ(m.llamadas, 1);
    }
    {
        // Another failure goes once more through the handler, as the module "Errores".
        MensajesQueFallan m(7);
        // Counts any call to end the program; with 7 the box is asked twice, and the program must
        // not be ended.
        FinGrabado fin;
        EXPECT_EQ(ControlErrores(3051, "d", "Buscar", "", "Form_Load"), 0);
        EXPECT_EQ(m.llamadas, 2);
        EXPECT_EQ(fin.veces, 0);
    }
}
