/*
 * Checks how ConfiguracionKora finds its INI file, reads one section into a ValoresConfiguracion,
 * falls back to defaults for keys that are missing, and writes values back. Each test runs on the
 * ConfiguracionPrueba fixture, whose config directory holds the file, so tests do not see each
 * other's writes. The local helper writes raw bytes into the file before a read, which lets a test
 * feed in text that the write path itself would never produce.
 */
#include "common/configuracionkora.h"

#include "configuracionprueba.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Configuracion : public ConfiguracionPrueba {
protected:
    void escribirArchivo(const QByteArray& contenido) {
        QFile f(ConfiguracionKora::archivo());
        // ASSERT_TRUE inside a void helper only returns from the helper, so a caller that needs
        // the file must check for a fatal failure itself.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
};
} // namespace

TEST_F(Configuracion, ArchivoEnLaCarpetaDeConfiguracion) {
    EXPECT_EQ(ConfiguracionKora::archivo(), config.path() + "/KORAocxConfig.ini");
}

TEST_F(Configuracion, SinArchivoDaLosValoresIntegrados) {
    ValoresConfiguracion integrados;
    integrados.alineacion = 2;
    const ValoresConfiguracion v =
        ConfiguracionKora::leer(ConfiguracionKora::SeccionNumero, integrados);
    // When no file exists, leer returns the values passed in unchanged, including the non-default
    // alignment of 2.
    EXPECT_EQ(v, integrados);
    // The default colours are system-colour values with the high bit set, not RGB.
    EXPECT_EQ(v.colorFondoTexto, 0x80000005u);
    EXPECT_EQ(v.colorTextoDisabled, 0x80000011u);
}

TEST_F(Configuracion, LeeLasClavesDelArchivoYCompletaLasQueFaltan) {
    // As an old Windows file would hold it: signed decimal colours, CRLF, Windows-1252 keys.
    escribirArchivo("[TEXT KORA]\r\nAlineaci\xf3n=2\r\nHabilitar TAB=0\r\n"
                    "Color fondo texto=255\r\nColor texto disabled=-2147483633\r\n"
                    "Sentido de edici\xf3n=1\r\n");
    const ValoresConfiguracion v =
        ConfiguracionKora::leer(ConfiguracionKora::SeccionTexto, {}, false);
    EXPECT_EQ(v.alineacion, 2);
    EXPECT_FALSE(v.habilitarTab);
    // Habilitar ENTER is missing from the file, so the default value of true is kept.
    EXPECT_TRUE(v.habilitarEnter);
    EXPECT_EQ(v.colorFondoTexto, 255u);
    // The signed decimal -2147483633 read as a 32-bit unsigned value is 0x8000000F, so old files
    // that store colours as negative numbers still load.
    EXPECT_EQ(v.colorTextoDisabled, 0x8000000Fu);
    EXPECT_EQ(v.sentidoEdicion, 0) << "the text field does not read the direction";
    // Passing true as the third argument makes the same section read the direction key as well.
    EXPECT_EQ(ConfiguracionKora::leer(ConfiguracionKora::SeccionTexto, {}, true).sentidoEdicion, 1);
}

TEST_F(Configuracion, EscribirYLeerDeNuevo) {
    ValoresConfiguracion v;
    v.alineacion = 1;
    v.sentidoEdicion = 1;
    v.efectoBorde = 2;
    v.estiloBorde = 0;
    v.careta = 1;
    v.caretaAncho = 7;
    v.habilitarEnter = false;
    v.habilitarCursorAbajo = false;
    v.colorFondo = 0x00112233;
    v.colorFondoTexto = 0x8000000Fu;
    v.colorTextoDisabled = 0x00FF00FF;
    ASSERT_TRUE(ConfiguracionKora::escribir(ConfiguracionKora::SeccionFecha, v));
    EXPECT_EQ(ConfiguracionKora::leer(ConfiguracionKora::SeccionFecha, {}), v);
    // Other sections are untouched.
    EXPECT_EQ(ConfiguracionKora::leer(ConfiguracionKora::SeccionHora, {}), ValoresConfiguracion{});
}

TEST_F(Configuracion, SinSentidoNoSeEscribeSuClave) {
    ValoresConfiguracion v;
    v.sentidoEdicion = 1;
    // With the third argument false, escribir leaves the direction key out even though the value
    // is set.
    ASSERT_TRUE(ConfiguracionKora::escribir(ConfiguracionKora::SeccionTexto, v, false));
    QFile f(ConfiguracionKora::archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString contenido = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(contenido.contains("Sentido de edición"));
    // Colours are written as unsigned decimal, 0x8000000F giving 2147483663, rather than in the
    // signed form the old file used.
    EXPECT_TRUE(contenido.contains("Color fondo texto disabled=2147483663"));
}
