// Both libraries export the same four entry points of an in-process server and live in one
// process. Loaded together (RTLD_GLOBAL, so that the first one's exports could interpose the
// second's), each handle's functions must answer for their own library only: its own classes, its
// own registry keys naming its own file, its own live objects. Each load order runs in a child
// process of its own, since a library cannot be unloaded reliably.
#include "clasesregistro.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ObtenerClase = int (*)(const char*, const QMetaObject**);
using SinArgumentos = int (*)();

constexpr int S_OK_ = 0;
constexpr int S_FALSE_ = 1;
constexpr int ClaseNoDisponible = static_cast<int>(0x80040111u);

struct Biblioteca {
    const char* archivo;
    const char* progIdPropio; // a class it serves
    const char* nombreClase;  // that class's C++ name
    const char* progIdAjeno;  // a class the other library serves
    void* handle = nullptr;
    ObtenerClase DllGetClassObject = nullptr;
    SinArgumentos DllCanUnloadNow = nullptr;
    SinArgumentos DllRegisterServer = nullptr;
    SinArgumentos DllUnregisterServer = nullptr;
};

Biblioteca Controles{"libKORA_OCX.so", "TEXTKORA.TextKoraCtrl.1", "TextKora",
                     "KoraCClasesDLL.ClaseGrid"};
Biblioteca Clases{"libKoraCClasesDLL.so", "KoraCClasesDLL.ClaseGrid", "ClaseGrid",
                  "TEXTKORA.TextKoraCtrl.1"};

// The file the class key of a ProgID names as its server.
QString servidorDe(const char* progId) {
    const QString clsid = leerTexto(QString::fromLatin1(progId) + QStringLiteral("\\CLSID"));
    return leerTexto(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"));
}

QString archivoDe(const void* direccion) {
    Dl_info info{};
    if (!dladdr(direccion, &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

void cargar(Biblioteca& b) {
    const QString ruta = QDir(qEnvironmentVariable("KORA_BIN")).filePath(QLatin1String(b.archivo));
    b.handle = dlopen(ruta.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(b.handle, nullptr) << dlerror();
    const auto buscar = [&](const char* nombre) {
        void* f = dlsym(b.handle, nombre);
        EXPECT_NE(f, nullptr) << b.archivo << " " << nombre;
        EXPECT_TRUE(archivoDe(f).endsWith(QLatin1Char('/') + QLatin1String(b.archivo)))
            << nombre << " of " << b.archivo << " is in " << archivoDe(f).toStdString();
        return f;
    };
    b.DllGetClassObject = reinterpret_cast<ObtenerClase>(buscar("DllGetClassObject"));
    b.DllCanUnloadNow = reinterpret_cast<SinArgumentos>(buscar("DllCanUnloadNow"));
    b.DllRegisterServer = reinterpret_cast<SinArgumentos>(buscar("DllRegisterServer"));
    b.DllUnregisterServer = reinterpret_cast<SinArgumentos>(buscar("DllUnregisterServer"));
}

void comprobarFabricas(const Biblioteca& b) {
    SCOPED_TRACE(b.archivo);
    const QMetaObject* m = nullptr;
    ASSERT_EQ(b.DllGetClassObject(b.progIdPropio, &m), S_OK_);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->className(), b.nombreClase);
    EXPECT_TRUE(archivoDe(m).endsWith(QLatin1Char('/') + QLatin1String(b.archivo)));
    EXPECT_EQ(b.DllGetClassObject(b.progIdAjeno, &m), ClaseNoDisponible);
    EXPECT_EQ(m, nullptr);
}

// Runs this program again with the child test below for one load order.
void correrOrden(const QString& orden) {
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORA_ORDEN_CARGA"), orden);
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=CargaConjuntaHijo.*"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QByteArray salida = hijo.readAll();
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
}

} // namespace

TEST(CargaConjunta, ControlesPrimeroYLuegoClases) {
    correrOrden(QStringLiteral("controles,clases"));
}

TEST(CargaConjunta, ClasesPrimeroYLuegoControles) {
    correrOrden(QStringLiteral("clases,controles"));
}

// Only run as a child by the tests above (disabled in a normal run).
TEST(CargaConjuntaHijo, DISABLED_CadaBibliotecaRespondePorSiMisma) {
    const QString orden = qEnvironmentVariable("KORA_ORDEN_CARGA");
    ASSERT_FALSE(orden.isEmpty()) << "only run as a child of CargaConjunta";
    for (const QString& nombre : orden.split(QLatin1Char(',')))
        ASSERT_NO_FATAL_FAILURE(cargar(nombre == QLatin1String("clases") ? Clases : Controles));
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());

    // Each factory makes only its own library's classes.
    comprobarFabricas(Controles);
    comprobarFabricas(Clases);

    // Each registration writes its own keys, naming its own file; unregistering one leaves the
    // other's keys alone.
    ASSERT_EQ(Controles.DllRegisterServer(), S_OK_);
    EXPECT_TRUE(servidorDe(Controles.progIdPropio).endsWith(QStringLiteral("/libKORA_OCX.so")))
        << servidorDe(Controles.progIdPropio).toStdString();
    EXPECT_FALSE(existe(QString::fromLatin1(Clases.progIdPropio)));
    ASSERT_EQ(Clases.DllRegisterServer(), S_OK_);
    EXPECT_TRUE(servidorDe(Clases.progIdPropio).endsWith(QStringLiteral("/libKoraCClasesDLL.so")))
        << servidorDe(Clases.progIdPropio).toStdString();
    EXPECT_TRUE(servidorDe(Controles.progIdPropio).endsWith(QStringLiteral("/libKORA_OCX.so")));
    ASSERT_EQ(Controles.DllUnregisterServer(), S_OK_);
    EXPECT_FALSE(existe(QString::fromLatin1(Controles.progIdPropio)));
    EXPECT_TRUE(existe(QString::fromLatin1(Clases.progIdPropio)));
    ASSERT_EQ(Clases.DllUnregisterServer(), S_OK_);
    EXPECT_FALSE(existe(QString::fromLatin1(Clases.progIdPropio)));

    // Each library counts only its own live objects.
    EXPECT_EQ(Controles.DllCanUnloadNow(), S_OK_);
    EXPECT_EQ(Clases.DllCanUnloadNow(), S_OK_);
    const QMetaObject* m = nullptr;
    ASSERT_EQ(Clases.DllGetClassObject(Clases.progIdPropio, &m), S_OK_);
    std::unique_ptr<QObject> gestor(m->newInstance());
    ASSERT_NE(gestor, nullptr);
    EXPECT_EQ(Clases.DllCanUnloadNow(), S_FALSE_);
    EXPECT_EQ(Controles.DllCanUnloadNow(), S_OK_);
    ASSERT_EQ(Controles.DllGetClassObject(Controles.progIdPropio, &m), S_OK_);
    std::unique_ptr<QObject> texto(m->newInstance(Q_ARG(QWidget*, nullptr)));
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(Controles.DllCanUnloadNow(), S_FALSE_);
    gestor.reset();
    EXPECT_EQ(Clases.DllCanUnloadNow(), S_OK_);
    EXPECT_EQ(Controles.DllCanUnloadNow(), S_FALSE_);
    texto.reset();
    EXPECT_EQ(Controles.DllCanUnloadNow(), S_OK_);
    qunsetenv("KORA_CONFIG_DIR");
}
