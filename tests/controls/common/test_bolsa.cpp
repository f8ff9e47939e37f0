/*
 * Tests BolsaPropiedades, a property bag whose mode picks the direction of each intercambiar call.
 * In save mode a value is recorded only when it differs from its default, unless it goes through
 * intercambiarSiempre. In load mode the call fills the variable with the stored value or the
 * default. The bag round-trips through bytes.
 */
#include "common/bolsapropiedades.h"

#include <gtest/gtest.h>

TEST(BolsaPropiedades, GuardaSoloLoQueDifiereDelValorPorDefecto) {
    BolsaPropiedades b(BolsaPropiedades::Modo::Guardar);
    int igual = 20, distinto = 5;
    QString texto = "hola";
    bool siempre = true;
    b.intercambiar("BotonWidth", igual, 20);
    b.intercambiar("BotonSeparacion", distinto, 0);
    b.intercambiar("Text", texto, QString());
    b.intercambiarSiempre("HabilitarTab", siempre, true);
    // BotonWidth equals its default of 20 and is left out. The names keep the order of the calls.
    EXPECT_EQ(b.nombres(), (QStringList{"BotonSeparacion", "Text", "HabilitarTab"}));
    EXPECT_EQ(b.version(), BolsaPropiedades::Version10);
}

TEST(BolsaPropiedades, CargarTomaElValorOElDefectoYSobreviveALosBytes) {
    BolsaPropiedades g(BolsaPropiedades::Modo::Guardar);
    int n = 7;
    quint32 color = 0x8000000Fu;
    double d = 2.5;
    QString s = "Año";
    QImage imagen(4, 3, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    g.intercambiar("N", n, 0);
    g.intercambiarSiempre("Color", color, 0u);
    g.intercambiar("D", d, 0.0);
    g.intercambiar("S", s, QString());
    g.intercambiar("Imagen", imagen);

    // Converting to bytes and back yields a bag in load mode.
    BolsaPropiedades c = BolsaPropiedades::desdeBytes(g.aBytes());
    ASSERT_TRUE(c.cargando());
    int n2 = 0, falta = 0;
    quint32 color2 = 0;
    double d2 = 0;
    QString s2;
    QImage imagen2, sinImagen(2, 2, QImage::Format_RGB32);
    c.intercambiar("N", n2, 0);
    // A key absent from the bag takes the default passed in, here 42.
    c.intercambiar("Falta", falta, 42);
    c.intercambiar("Color", color2, 0u);
    c.intercambiar("D", d2, 0.0);
    c.intercambiar("S", s2, QString());
    c.intercambiar("Imagen", imagen2);
    // A missing image leaves the variable as a null image, even though it held a 2×2 image before.
    c.intercambiar("OtraImagen", sinImagen);
    EXPECT_EQ(n2, 7);
    EXPECT_EQ(falta, 42);
    EXPECT_EQ(color2, 0x8000000Fu);
    EXPECT_DOUBLE_EQ(d2, 2.5);
    EXPECT_EQ(s2, "Año");
    EXPECT_EQ(imagen2.size(), QSize(4, 3));
    EXPECT_EQ(imagen2.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(sinImagen.isNull());
}

TEST(BolsaPropiedades, BytesIlegiblesDanUnaBolsaVacia) {
    // Unreadable or empty input yields an empty bag rather than an error.
    EXPECT_TRUE(BolsaPropiedades::desdeBytes("basura").vacia());
    EXPECT_TRUE(BolsaPropiedades::desdeBytes({}).vacia());
}
