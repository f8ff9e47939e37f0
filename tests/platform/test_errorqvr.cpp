#include "errorqvr.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

TEST(ErrorQVR, LaTablaTraduceFallosRealesANumerosDelSistema) {
    struct Caso {
        int e;
        int numero;
    } casos[] = {{ENOENT, 53}, {EACCES, 70}, {EROFS, 70}, {ENOTDIR, 76}, {ENOSPC, 61}};
    for (const auto& c : casos)
        EXPECT_EQ(ErrorQVR::desdeErrno(c.e).numero, c.numero) << c.e;
}

TEST(ErrorQVR, AbrirUnArchivoQueNoExisteDa53) {
    QTemporaryDir dir;
    QFile f(dir.filePath("falta.txt"));
    ASSERT_FALSE(f.open(QIODevice::ReadOnly));
    const ErrorQVR e = ErrorQVR::desdeArchivo(f.error(), f.fileName());
    EXPECT_EQ(e.numero, 53);
    EXPECT_TRUE(e.descripcion.contains("falta.txt"));
}

TEST(ErrorQVR, DescripcionPorNumero) {
    EXPECT_EQ(ErrorQVR(70).descripcion, "Permiso denegado");
    EXPECT_EQ(ErrorQVR(12345).descripcion, "");
    EXPECT_STREQ(ErrorQVR(5, "x").what(), "5 - x");
}
