#include "mensajes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Mensajes, ElEstiloNumericoEligeIconoYBotones) {
    MensajesGrabadora g;
    g.respuestas = {Mensajes::No};
    EXPECT_EQ(Mensajes::actual().mostrar("¿Borrar?", 4 + 32, "T"), Mensajes::No);
    EXPECT_EQ(Mensajes::actual().mostrar("Error", 16, "Control Errores"), Mensajes::Aceptar);
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[0].botones, Mensajes::Botones::SiNo);
    EXPECT_EQ(g.mostrados[0].icono, Mensajes::Icono::Pregunta);
    EXPECT_EQ(g.mostrados[1].icono, Mensajes::Icono::Critico);
    EXPECT_EQ(g.mostrados[1].titulo, "Control Errores");
}

TEST(Mensajes, LaGrabadoraSeRetiraAlTerminar) {
    Mensajes* antes = &Mensajes::actual();
    {
        MensajesGrabadora g;
        EXPECT_EQ(&Mensajes::actual(), &g);
    }
    EXPECT_EQ(&Mensajes::actual(), antes);
}

// Without a recorder of its own a test must not open a real box (it would wait, modal, for
// nobody): the shared main answers instead, failing the test with the message's text, and
// backs out of the question.
TEST(Mensajes, UnMensajeNoEsperadoHaceFallarLaPruebaConSuTexto) {
    EXPECT_EQ(dynamic_cast<MensajesQt*>(&Mensajes::actual()), nullptr);
    EXPECT_NONFATAL_FAILURE(Mensajes::actual().mostrar("¿Borrar el formato F1?", 4 + 32, "T"),
                            "¿Borrar el formato F1?");
    const struct {
        int estilo;
        Mensajes::Respuesta respuesta;
    } casos[] = {{4 + 32, Mensajes::No},  {3 + 32, Mensajes::Cancelar}, {1, Mensajes::Cancelar},
                 {5, Mensajes::Cancelar}, {2, Mensajes::Abortar},       {16, Mensajes::Aceptar}};
    for (const auto& k : casos) {
        static Mensajes::Respuesta r;
        static int estilo;
        estilo = k.estilo;
        EXPECT_NONFATAL_FAILURE(r = Mensajes::actual().mostrar("Pregunta", estilo, "T"),
                                "Pregunta");
        EXPECT_EQ(r, k.respuesta) << k.estilo;
    }
}
