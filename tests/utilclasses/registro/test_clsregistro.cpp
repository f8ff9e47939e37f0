/*
 * Tests ClsRegistro, a registry-style class whose keys and values live in a store under the folder
 * named by KORA_CONFIG_DIR. The fixture points that variable at a fresh temporary folder before
 * each test and clears it after. bytesDe reads a value's raw bytes straight from RegistroAlmacen
 * to check exactly what ClsRegistro wrote. The tests cover splitting paths into root and rest,
 * typed writes and reads, deletion, file associations, shell folders, handle calls, calls by name,
 * and the library's registration and unload checks.
 */
#include "formulas/cformulas.h"
#include "module/exportaciones.h"
#include "registro/clsregistro.h"
#include "registro/registroalmacen.h"
#include "vencimientos/clasevencimientos.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace RA = RegistroAlmacen;

namespace {
class Registro : public ::testing::Test {
protected:
    void SetUp() override { qputenv("KORA_CONFIG_DIR", dir.path().toLocal8Bit()); }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir dir;
    ClsRegistro r;
};

// Opens with query access only and closes the handle before returning. A missing key or value
// returns a marker text instead of bytes, so comparing it with expected bytes fails.
QByteArray bytesDe(RA::Hkey raiz, const QString& ruta, const QString& nombre) {
    RA::Hkey h = 0;
    if (RA::abrir(raiz, ruta, RA::AccesoConsulta, &h) != RA::Exito)
        return "<sin clave>";
    QByteArray datos;
    quint32 tipo = 0;
    const long e = RA::leerValor(h, nombre, &tipo, &datos);
    RA::cerrar(h);
    return e == RA::Exito ? datos : QByteArray("<sin valor>");
}
} // namespace

// A root named at the start of the path, in long or short form, wins over hKey and is cut from the
// path. Names are case-sensitive, so "hklm" stays in the path. An unknown HKEY_ name, or an
// unknown hKey with no root in the path, falls back to ClassesRoot, and a bare root name leaves an
// empty path.
TEST(PartirClave, RootsInLongAndShortFormAndTheFallback) {
    struct Caso {
        QString clave;
        qint64 hKey;
        quint32 raiz;
        QString ruta;
    } casos[] = {
        {"HKLM\\Software\\X", ClsRegistro::HKEY_CURRENT_USER, RA::LocalMachine, "Software\\X"},
        {"HKEY_USERS\\.Default\\A", ClsRegistro::HKEY_CURRENT_USER, RA::Users, ".Default\\A"},
        {"HKEY_CURRENT_USER", ClsRegistro::HKEY_LOCAL_MACHINE, RA::CurrentUser, ""},
        {"HKEY_RARO\\A", ClsRegistro::HKEY_CURRENT_USER, RA::ClassesRoot, "A"},
        {"HKCC\\A", 0, RA::CurrentConfig, "A"},
        {"HKDD\\A", 0, RA::DynData, "A"},
        {"HKU\\A", 0, RA::Users, "A"},
        {"hklm\\A", ClsRegistro::HKEY_CURRENT_USER, RA::CurrentUser, "hklm\\A"},
        {"Software\\X", 12345, RA::ClassesRoot, "Software\\X"},
        {"Software\\X", ClsRegistro::HKEY_USERS, RA::Users, "Software\\X"},
        // The way an old client passes a root: a negative 32-bit number.
        {"Software\\X", -2147483646, RA::LocalMachine, "Software\\X"},
    };
    for (const Caso& c : casos) {
        quint32 raiz = 0;
        QString ruta;
        ClsRegistro::partirClave(c.clave, c.hKey, &raiz, &ruta);
        EXPECT_EQ(raiz, c.raiz) << c.clave.toStdString();
        EXPECT_EQ(ruta, c.ruta) << c.clave.toStdString();
    }
}

// Written under the long root name and read under the short one with a different hKey, the value
// is still found. hKey 12345 reads the classes root, where the second write went.
TEST_F(Registro, PathNamingItsRootOverridesHkeyAndUnknownRootReadsClassesRoot) {
    ASSERT_EQ(r.SetReg("HKEY_LOCAL_MACHINE\\Software\\X", "v", "maquina"), 0);
    EXPECT_EQ(r.GetReg("HKLM\\Software\\X", "v", ClsRegistro::HKEY_CURRENT_USER), "maquina");
    ASSERT_EQ(r.SetReg("Software\\X", "v", "clases", ClsRegistro::HKEY_CLASSES_ROOT), 0);
    EXPECT_EQ(r.GetReg("Software\\X", "v", 12345), "clases");
    EXPECT_FALSE(r.GetReg("Software\\X", "v", ClsRegistro::HKEY_CURRENT_USER).isValid());
}

TEST_F(Registro, DwordAndBinaryReadAsNumbersArraysAndTexts) {
    ASSERT_EQ(r.SetReg("HKCU\\K", "d", 16, 0, ClsRegistro::REG_DWORD), 0);
    EXPECT_EQ(r.GetReg("HKCU\\K", "d").toInt(), 16);
    // A true fourth argument asks for text: eight hex digits followed by the signed value, so -1
    // reads 0xFFFFFFFF (-1).
    EXPECT_EQ(r.GetReg("HKCU\\K", "d", 0, true).toString(), "0x00000010 (16)");
    EXPECT_EQ(r.GetRegDWord("HKCU\\K", "d", 0, true).toString(), "0x00000010 (16)");
    ASSERT_EQ(r.SetReg("HKCU\\K", "n", -1, 0, ClsRegistro::REG_DWORD), 0);
    EXPECT_EQ(r.GetReg("HKCU\\K", "n", 0, true).toString(), "0xFFFFFFFF (-1)");
    // The DWORD is stored as four little-endian bytes, so 16 becomes 10 00 00 00.
    EXPECT_EQ(bytesDe(RA::CurrentUser, "K", "d"), QByteArray("\x10\0\0\0", 4));

    // An array built by the client is written whole, every byte of it.
    ASSERT_EQ(r.SetReg("HKCU\\K", "b", QByteArray("\x01\x02\xFF", 3), 0, ClsRegistro::REG_BINARY),
              0);
    EXPECT_EQ(bytesDe(RA::CurrentUser, "K", "b"), QByteArray("\x01\x02\xFF", 3));
    // As text, each byte is hex without padding and is followed by a space.
    EXPECT_EQ(r.GetReg("HKCU\\K", "b", 0, true).toString(), "1 2 FF ");
    const QVariant leido = r.GetReg("HKCU\\K", "b");
    // The plain read carries one spare zero byte past the three stored bytes.
    EXPECT_EQ(leido.toByteArray(), QByteArray("\x01\x02\xFF\x00", 4)); // one spare element
    // What was read goes back unchanged, with either reader.
    ASSERT_EQ(r.SetReg("HKCU\\K", "b2", leido, 0, ClsRegistro::REG_BINARY), 0);
    EXPECT_EQ(bytesDe(RA::CurrentUser, "K", "b2"), QByteArray("\x01\x02\xFF", 3));
    ASSERT_EQ(r.SetReg("HKCU\\K", "b3", r.GetRegBinary("HKCU\\K", "b"), 0, ClsRegistro::REG_BINARY),
              0);
    EXPECT_EQ(bytesDe(RA::CurrentUser, "K", "b3"), QByteArray("\x01\x02\xFF", 3));
    // Arrays of any other origin keep their last byte.
    const struct {
        const char* nombre;
        QVariant valor;
        QByteArray escrito;
    } arreglos[] = {
        {"uno", QByteArray("\x07", 1), QByteArray("\x07", 1)},
        {"lista", QVariantList{1, 2, 255}, QByteArray("\x01\x02\xFF", 3)},
        {"ceros", QByteArray("\x00\x00", 2), QByteArray("\x00\x00", 2)},
    };
    for (const auto& a : arreglos) {
        ASSERT_EQ(r.SetReg("HKCU\\K", a.nombre, a.valor, 0, ClsRegistro::REG_BINARY), 0);
        EXPECT_EQ(bytesDe(RA::CurrentUser, "K", a.nombre), a.escrito) << a.nombre;
    }

    // Each typed reader answers only for its type.
    EXPECT_EQ(r.GetRegString("HKCU\\K", "d"), "");
    EXPECT_EQ(r.GetRegDWord("HKCU\\K", "b").toInt(), 0);
    EXPECT_TRUE(r.GetRegBinary("HKCU\\K", "d").toByteArray().isEmpty());
    EXPECT_FALSE(r.GetReg("HKCU\\K", "falta").isValid());
}

TEST_F(Registro, TextIsWrittenWithItsNulInTheAnsiCodePage) {
    ASSERT_EQ(r.SetReg("HKCU\\K", "t", "Año"), 0);
    // Text is stored one byte per character in the ANSI code page plus a closing NUL, so three
    // characters take four bytes.
    EXPECT_EQ(bytesDe(RA::CurrentUser, "K", "t"), QByteArray("A\xF1o\0", 4));
    EXPECT_EQ(r.GetRegString("HKCU\\K", "t"), "Año");
    // Without bCreateKey a missing key is an error and nothing is created.
    EXPECT_EQ(r.SetReg("HKCU\\Nueva", "t", "x", 0, ClsRegistro::REG_SZ, false),
              ClsRegistro::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(bytesDe(RA::CurrentUser, "Nueva", "t"), "<sin clave>");
}

// With a value name only that value goes. Without one, the key goes together with its subkeys
// Raiz\A\B and Raiz\C, and a second delete finds nothing.
TEST_F(Registro, DeleteKeyTakesTheWholeTreeOrOneValue) {
    r.SetReg("HKCU\\Raiz\\A\\B", "x", "1");
    r.SetReg("HKCU\\Raiz\\C", "y", "2");
    r.SetReg("HKCU\\Raiz", "z", "3");
    r.SetReg("HKCU\\Raiz", "w", "4");
    EXPECT_EQ(r.DeleteKey("HKCU\\Raiz", "z"), 0);
    EXPECT_FALSE(r.GetReg("HKCU\\Raiz", "z").isValid());
    EXPECT_EQ(r.GetReg("HKCU\\Raiz", "w"), "4");
    EXPECT_EQ(r.DeleteKey("HKCU\\Raiz"), 0);
    EXPECT_EQ(bytesDe(RA::CurrentUser, "Raiz", "w"), "<sin clave>");
    EXPECT_EQ(r.DeleteKey("HKCU\\Raiz"), ClsRegistro::ERROR_FILE_NOT_FOUND);
}

TEST_F(Registro, QueryRegBaseReadsTheDefaultValue) {
    r.SetReg("HKCR\\.txt", "", "txtfile");
    EXPECT_EQ(r.QueryRegBase(".txt"), "txtfile");
    // QueryRegBase reads the value written with an empty name under the classes root. The DYN_DATA
    // argument still finds it, and a missing key and an empty value both read as empty text.
    EXPECT_EQ(r.QueryRegBase(".txt", ClsRegistro::HKEY_DYN_DATA), "txtfile");
    EXPECT_EQ(r.QueryRegBase(".falta"), "");
    r.SetReg("HKCR\\.vacio", "", "");
    EXPECT_EQ(r.QueryRegBase(".vacio"), "");
}

TEST_F(Registro, AsociarExtWritesTheOpenVerbAndDesasociarRemovesIt) {
    // A name without its dot is accepted. The command gets .exe appended to app, while otro.com is
    // kept as given, and "%1" follows in quotes.
    r.AsociarExt("abc", "C:\\P\\app");
    EXPECT_EQ(r.QueryRegBase(".abc"), "progID.abc");
    EXPECT_EQ(r.QueryRegBase("progID.abc"), "Descripción de progID.abc");
    const QString shell = "HKLM\\Software\\Classes\\progID.abc\\shell";
    EXPECT_EQ(r.GetReg(shell + "\\open\\command"), "C:\\P\\app.exe \"%1\"");
    EXPECT_EQ(r.GetReg(shell), "open");

    // With false, open stays the shell's default verb. The verb's key drops the ampersand, while
    // its default value keeps it.
    r.AsociarExt(".abc", "C:\\P\\otro.com", "&Imprimir", false);
    EXPECT_EQ(r.GetReg(shell + "\\Imprimir"), "&Imprimir");
    EXPECT_EQ(r.GetReg(shell + "\\Imprimir\\command"), "C:\\P\\otro.com \"%1\"");
    EXPECT_EQ(r.GetReg(shell), "open");

    // Takes the name without its dot and removes the extension key, the progID key and its
    // command.
    r.DesasociarExt("abc");
    EXPECT_EQ(r.QueryRegBase(".abc"), "");
    EXPECT_EQ(r.QueryRegBase("progID.abc"), "");
    EXPECT_FALSE(r.GetReg(shell + "\\open\\command").isValid());
}

TEST_F(Registro, ShellFoldersAndGetFolder) {
    const QString clave =
        "HKEY_USERS\\.Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
        "Folders";
    r.SetReg(clave, "Favorites", "C:\\Fav");
    r.SetReg("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
             "C:\\Program Files");
    r.SetReg("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion", "Version", "5.1");
    // Both answers are keyed by the folder's name, as their callers read them.
    const QVariantMap nombres = r.ShellFolders(true);
    EXPECT_EQ(nombres.value("Favorites").toString(), "Favorites");
    EXPECT_EQ(nombres.value("ProgramFilesDir").toString(), "ProgramFilesDir");
    EXPECT_FALSE(nombres.contains("Version")); // not a path
    EXPECT_EQ(nombres.value("WindowsDir").toString(), "WindowsDir");
    EXPECT_EQ(nombres.value("SystemDir").toString(), "SystemDir");
    const QVariantMap carpetas = r.ShellFolders(false);
    EXPECT_EQ(carpetas.value("Favorites").toString(), clave);
    EXPECT_EQ(carpetas.value("ProgramFilesDir").toString(),
              "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion");
    EXPECT_EQ(carpetas.value("WindowsDir").toString(), dir.path());
    EXPECT_EQ(carpetas.size(), nombres.size());
    EXPECT_EQ(r.GetFolder("Favorites"), "C:\\Fav");
    EXPECT_EQ(r.GetFolder("WindowsDir"), dir.path());
    // A number also selects a folder, and index 1 is expected to give the Favorites path.
    EXPECT_EQ(r.GetFolder(1), "C:\\Fav");
    EXPECT_EQ(r.GetFolder("NoExiste"), "");
    EXPECT_FALSE(r.GetFolder("SystemDir").isEmpty());
}

TEST_F(Registro, LowLevelMembersByName) {
    r.SetReg("HKCU\\Bajo\\Hija", "", "x");
    r.SetReg("HKCU\\Bajo", "LargoNombre", "valor");
    qint64 h = 0;
    // The handle comes back in h, opened for reading only.
    ASSERT_EQ(r.OpenKeyQuery(ClsRegistro::HKEY_CURRENT_USER, "Bajo", 0, 0, h), 0);
    qint64 largo = 0;
    EXPECT_EQ(r.QueryInfoKey(h, largo), 0);
    // QueryInfoKey reports the longest value name: LargoNombre has 11 characters.
    EXPECT_EQ(largo, 11);
    QString nombre;
    qint64 cb = 2;
    // A size of 2 cannot hold Hija, so the call asks for more room. Index 1 is past the single
    // subkey.
    EXPECT_EQ(r.EnumKeyEx(h, 0, nombre, cb), ClsRegistro::ERROR_MORE_DATA);
    cb = 255;
    EXPECT_EQ(r.EnumKeyEx(h, 0, nombre, cb), 0);
    EXPECT_EQ(nombre, "Hija");
    EXPECT_EQ(r.EnumKeyEx(h, 1, nombre, cb), ClsRegistro::ERROR_NO_MORE_ITEMS);
    qint64 cbNombre = 255, tipo = 0, cbDatos = 255;
    QString datos;
    EXPECT_EQ(r.EnumValueString(h, 0, nombre, cbNombre, 0, tipo, datos, cbDatos), 0);
    EXPECT_EQ(nombre, "LargoNombre");
    EXPECT_EQ(datos, "valor");
    EXPECT_EQ(tipo, ClsRegistro::REG_SZ);
    // cbDatos counts the closing NUL, so valor's five characters give 6.
    EXPECT_EQ(cbDatos, 6);
    // Opened for querying only: writing is refused.
    QString texto = "t";
    EXPECT_EQ(r.RegSetValue2(h, "v", 0, texto, 0), ClsRegistro::ERROR_ACCESS_DENIED);
    EXPECT_EQ(r.CloseKey(h), 0);

    ASSERT_EQ(
        r.OpenKeyEx(ClsRegistro::HKEY_CURRENT_USER, "Bajo", 0, ClsRegistro::KEY_ALL_ACCESS, h), 0);
    texto = "abc";
    EXPECT_EQ(r.RegSetValue2(h, "v", 0, texto, 0), 0);
    // RegSetValue2 stored the three bytes of abc with no closing NUL, unlike SetReg's text.
    EXPECT_EQ(bytesDe(RA::CurrentUser, "Bajo", "v"), QByteArray("abc"));
    EXPECT_EQ(r.DeleteKeyWin95(h, "Hija"), 0);
    r.CloseKey(h);

    // And by name, as a late-bound client calls them.
    QVariant resultado;
    // invokeMethod finds GetReg through the meta-object system with only its first two arguments,
    // the rest taking their defaults.
    ASSERT_TRUE(QMetaObject::invokeMethod(&r, "GetReg", Q_RETURN_ARG(QVariant, resultado),
                                          Q_ARG(QString, "HKCU\\Bajo"), Q_ARG(QString, "v")));
    EXPECT_EQ(resultado, "abc");
}

TEST_F(Registro, RegisterServerWritesAndRemovesTheClassKeys) {
    // Registration writes the ProgID's CLSID, the CLSID's ProgID and the in-process server path,
    // which ends with the library's file name. Unregistration removes both trees.
    ASSERT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(r.QueryRegBase("KoraCClasesDLL.ClsRegistro\\CLSID"),
              "{5596ABAF-86CB-4559-A342-FE48E315CED2}");
    EXPECT_EQ(r.QueryRegBase("CLSID\\{5596ABAF-86CB-4559-A342-FE48E315CED2}\\ProgID"),
              "KoraCClasesDLL.ClsRegistro");
    EXPECT_TRUE(r.QueryRegBase("CLSID\\{5596ABAF-86CB-4559-A342-FE48E315CED2}\\InprocServer32")
                    .endsWith("/libKoraCClasesDLL.so"));
    ASSERT_EQ(DllUnregisterServer(), 0);
    EXPECT_EQ(r.QueryRegBase("KoraCClasesDLL.ClsRegistro"), "");
    EXPECT_EQ(r.QueryRegBase("CLSID\\{5596ABAF-86CB-4559-A342-FE48E315CED2}"), "");
    // A second removal finds nothing to remove and is no failure.
    EXPECT_EQ(DllUnregisterServer(), 0);
}

TEST(ClsRegistroFabrica, CreatableByProgId) {
    const QMetaObject* meta = nullptr;
    // DllGetClassObject resolves the ProgID to a meta-object that builds instances. While o lives,
    // the library reports it cannot unload.
    ASSERT_EQ(DllGetClassObject("KoraCClasesDLL.ClsRegistro", &meta), 0);
    QObject* o = meta->newInstance();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_FALSE_);
    delete o;
}

// The implicit instances live as long as the library and are no objects of a host: using them
// never keeps the library from unloading. A host's own instances still do.
TEST(ServidorKCC, LasInstanciasImplicitasNoRetienenLaBiblioteca) {
    // The test needs no host instance alive at its start. The three global instances are then
    // used, the same object comes back each time, and only the two locals in the block hold the
    // library until they are destroyed.
    ASSERT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
    cFormulas::instanciaGlobal().Formula(QStringLiteral("1+1"));
    ClaseVencimientos::instanciaGlobal().NumVtos();
    ClsRegistro::instanciaGlobal().GetReg(QStringLiteral("HKCU\\NoHay"));
    EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
    EXPECT_EQ(&ClsRegistro::instanciaGlobal(), &ClsRegistro::instanciaGlobal());
    {
        ClsRegistro propio;
        cFormulas otro;
        EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_FALSE_);
    }
    EXPECT_EQ(DllCanUnloadNow(), ServidorKCC::S_OK_);
}
