/*
 * Checks that ErrorQVR turns system failures, as errno values or Qt file error codes, into the
 * program's error numbers and texts: missing file 53, permission or read-only 70, bad path 76,
 * full disk 61. For failed writes, desdeArchivo also reads errno, so the tests set errno just
 * before each call.
 */
#include "errorqvr.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

// Each errno maps to one number, and EROFS shares 70 with EACCES.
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
    // The description carries the file name given here.
    const ErrorQVR e = ErrorQVR::desdeArchivo(f.error(), f.fileName());
    EXPECT_EQ(e.numero, 53);
    EXPECT_TRUE(e.descripcion.contains("falta.txt"));
}

// A failed write is "Disco lleno" only when the disk is full (or nothing better is known).
TEST(ErrorQVR, UnaEscrituraFallidaSeNumeraPorSuCausa) {
    struct Caso {
        int e;
        int numero;
    } casos[] = {{ENOSPC, 61}, {0, 61},      {EACCES, 70}, {EPERM, 70},
                 {EROFS, 70},  {EISDIR, 70}, {ENOENT, 76}, {ENOTDIR, 76}};
    for (const QFileDevice::FileError fallo : {QFileDevice::WriteError, QFileDevice::ResizeError})
        for (const auto& c : casos) {
            // Set per case so that the number follows this cause; with errno 0 no cause is known
            // and the number falls back to 61.
            errno = c.e;
            EXPECT_EQ(ErrorQVR::desdeArchivo(fallo, "x.pdf").numero, c.numero)
                << fallo << " " << c.e;
        }
}

// A file saved over a folder of the same name fails on its last step; the folder is not full.
TEST(ErrorQVR, GuardarSobreUnaCarpetaNoEsDiscoLleno) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("doc.pdf"));
    QSaveFile f(dir.filePath("doc.pdf"));
    // Cleared before both open and commit so that the number comes only from the step that failed.
    errno = 0;
    bool bien = f.open(QIODevice::WriteOnly);
    if (bien) {
        f.write("x");
        errno = 0;
        bien = f.commit();
    }
    ASSERT_FALSE(bien);
    const ErrorQVR e = ErrorQVR::desdeArchivo(f.error(), f.fileName());
    EXPECT_EQ(e.numero, 70) << e.descripcion.toStdString();
}

TEST(ErrorQVR, DescripcionPorNumero) {
    EXPECT_EQ(ErrorQVR(70).descripcion, "Permiso denegado");
    // A number with no known text gives an empty description.
    EXPECT_EQ(ErrorQVR(12345).descripcion, "");
    EXPECT_STREQ(ErrorQVR(5, "x").what(), "5 - x");
}
