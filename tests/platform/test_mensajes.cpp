#include "mensajes.h"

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
