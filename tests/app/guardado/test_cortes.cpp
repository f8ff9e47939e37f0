// Saves cut short. For each kind of save a child process (this same program) saves two versions
// of the same data one after the other, over and over, and is killed with SIGKILL at a random
// moment. Afterwards the file or table must hold one version whole, never a mix, and the next
// save must work as usual. The seed of the random moments is printed to repeat a failing run.

#include "conexion.h"
#include "errorqvr.h"
#include "labels/modelo/almacenetiquetas.h"
#include "lista.h"
#include "perfilini.h"
#include "registro/registroalmacen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>

namespace RA = RegistroAlmacen;

namespace {

// Pruebas is the number of killed children per kind of save, Objetos the object count of version
// 0, and Claves the number of keys in the sender section.
constexpr int Pruebas = 100;
constexpr int Objetos = 200;
constexpr int Claves = 12;

// --- The data of each version (0 or 1) -------------------------------------------------------

QString Marca(int version) {
    // Both marks are five letters long, which RemitenteLeido relies on when it reports the first
    // five characters of each value.
    return version ? QStringLiteral("nuevo") : QStringLiteral("viejo");
}

// Version 0 has Descripcion viejo and Ncolumnas 2, version 1 has nuevo and 3; FormatoLeido checks
// both fields.
FormatoEtiqueta Cabecera(int version) {
    FormatoEtiqueta f;
    f.Codigo = QStringLiteral("SOBRES");
    f.Descripcion = Marca(version);
    f.Nombretabla = QStringLiteral("CRIADORES");
    f.UMedida = QStringLiteral("C");
    f.Orientacion = QStringLiteral("V");
    f.Ncolumnas = 2 + version;
    f.NFilas = 5;
    f.AnchoEtiqueta = 9;
    f.AltoEtiqueta = 5;
    return f;
}

// Version 0 gives 200 objects and version 1 gives 180, each named by its mark, so 200 nuevo
// objects, 180 viejo ones, or both names together all read as torn.
QList<PosicionObjeto> ObjetosDe(int version) {
    QList<PosicionObjeto> r;
    // The new version has fewer objects, so a cut between deleting and inserting shows.
    for (int i = 0; i < Objetos - 20 * version; ++i) {
        PosicionObjeto o;
        o.tipo = ObjTexto;
        o.nombre = Marca(version);
        o.fuente = QStringLiteral("Arial");
        o.tamano = 10;
        o.x = i % 50;
        o.y = i / 50;
        o.ancho = 10;
        o.alto = 4;
        r << o;
    }
    return r;
}

// Twelve pairs, Remitente0 to Remitente11, each valued as the mark plus forty copies of one
// letter, from a for key 0 to l for key 11; version 1, key 2 gives nuevo followed by forty c.
QList<QPair<QString, QString>> Remitente(int version) {
    QList<QPair<QString, QString>> r;
    for (int i = 0; i < Claves; ++i)
        r << qMakePair(QStringLiteral("Remitente%1").arg(i),
                       Marca(version) + QString(40, QLatin1Char('a' + i)));
    return r;
}

const QStringList CamposCriador = {"Nombre", "Domicilio", "Localidad", "Provincia", "Telefono"};

// 64 KiB of V for version 0 or of N for version 1, compared byte by byte when read.
QByteArray ValorRegistro(int version) {
    return QByteArray(64 * 1024, version ? 'N' : 'V');
}

// --- The saves, as the child runs them ---------------------------------------------------------

void GuardarFormato(const QString& dir, int version) {
    // Opened on the first save in the process and reused by every later one, so the child's loop
    // does not reopen the database on each turn.
    static Conexion c;
    if (!c.estaAbierta())
        c.abrir(QDir(dir).filePath("ENVIOQVR.sqlite"));
    AlmacenEtiquetas(c).grabar(Cabecera(version), ObjetosDe(version));
}

void GuardarRemitente(const QString& dir, int version) {
    if (!PerfilIni::escribirVarias(QDir(dir).filePath("ENVIOQVR.INI"), "DATOS", Remitente(version)))
        throw ErrorQVR(NumError::PermisoDenegado, "ini");
}

// Rewrites the single breeder left by Preparar: each field of the first row becomes the mark, a
// space and the field name, such as nuevo Nombre, saved with one actualizar.
void GuardarCriador(const QString& dir, int version) {
    static Conexion c;
    if (!c.estaAbierta())
        c.abrir(QDir(dir).filePath("ENVIOQVR.sqlite"));
    Lista l(c, QStringLiteral("SELECT * FROM CRIADORES"));
    l.abrir();
    l.moverPrimero();
    for (const QString& campo : CamposCriador)
        l.asignar(campo, Marca(version) + QLatin1Char(' ') + campo);
    l.actualizar();
}

// The key path is fixed, so the folder is unused; the key is closed before the result is checked,
// so a failed write does not leave it open.
void GuardarRegistro(const QString&, int version) {
    RA::Hkey h = 0;
    if (RA::crear(RA::CurrentUser, "Software\\EnvioQVR\\Remitente", &h) != RA::Exito)
        throw ErrorQVR(NumError::PermisoDenegado, "registro");
    const long r = RA::escribirValor(h, "Datos", RA::RegBinary, ValorRegistro(version));
    RA::cerrar(h);
    if (r != RA::Exito)
        throw ErrorQVR(NumError::PermisoDenegado, "registro");
}

using Guardado = void (*)(const QString& dir, int version);

// --- What a cut left, as the parent reads it ----------------------------------------------------

// The version the data holds whole, or -1 with the reason.
int FormatoLeido(const QString& dir, QString* motivo) {
    // A fresh connection of its own, opened only after the child is dead.
    Conexion c;
    c.abrir(QDir(dir).filePath("ENVIOQVR.sqlite"));
    AlmacenEtiquetas a(c);
    const auto cabecera = a.leerCabecera("SOBRES");
    const QList<PosicionObjeto> objetos = a.leerObjetos("SOBRES");
    QSet<QString> marcas;
    for (const PosicionObjeto& o : objetos)
        marcas << o.nombre;
    // A version counts only when all parts agree: the header's mark and Ncolumnas, a single object
    // name equal to the mark, and that version's object count.
    for (int v = 0; v < 2; ++v)
        if (cabecera && cabecera->Descripcion == Marca(v) && cabecera->Ncolumnas == 2 + v &&
            marcas == QSet<QString>{Marca(v)} && objetos.size() == ObjetosDe(v).size())
            return v;
    *motivo = QStringLiteral("header %1, %2 objects of %3")
                  .arg(cabecera ? cabecera->Descripcion : QStringLiteral("missing"))
                  .arg(objetos.size())
                  .arg(QStringList(marcas.values()).join(QLatin1Char('+')));
    return -1;
}

int RemitenteLeido(const QString& dir, QString* motivo) {
    const QString ini = QDir(dir).filePath("ENVIOQVR.INI");
    QStringList leidos;
    // A version matches only when all twelve values match and the section holds exactly twelve
    // keys, so an extra or missing key also reads as torn.
    for (int v = 0; v < 2; ++v) {
        bool igual = true;
        for (const auto& [clave, valor] : Remitente(v))
            igual = igual && PerfilIni::leer(ini, "DATOS", clave) == valor;
        if (igual && PerfilIni::claves(ini, "DATOS").size() == Claves)
            return v;
    }
    // On failure each value's first five characters, its mark, are listed in key order, such as
    // nuevo,nuevo,viejo, which shows where the save stopped.
    for (const auto& par : Remitente(0))
        leidos << PerfilIni::leer(ini, "DATOS", par.first).left(5);
    *motivo = leidos.join(QLatin1Char(','));
    return -1;
}

int CriadorLeido(const QString& dir, QString* motivo) {
    Conexion c;
    c.abrir(QDir(dir).filePath("ENVIOQVR.sqlite"));
    Lista l(c, QStringLiteral("SELECT * FROM CRIADORES"));
    l.abrir();
    // Exactly one row must remain; none, or a second one, is reported with the count.
    if (l.cuenta() != 1) {
        *motivo = QStringLiteral("%1 breeders").arg(l.cuenta());
        return -1;
    }
    QStringList valores;
    for (const QString& campo : CamposCriador)
        valores << l.texto(campo);
    // Every field must carry the same version's mark; one field from the other version makes the
    // row torn.
    for (int v = 0; v < 2; ++v) {
        QStringList esperados;
        for (const QString& campo : CamposCriador)
            esperados << Marca(v) + QLatin1Char(' ') + campo;
        if (valores == esperados)
            return v;
    }
    *motivo = valores.join(QLatin1Char('|'));
    return -1;
}

int RegistroLeido(const QString&, QString* motivo) {
    RA::Hkey h = 0;
    const long r =
        RA::abrir(RA::CurrentUser, "Software\\EnvioQVR\\Remitente", RA::AccesoConsulta, &h);
    if (r != RA::Exito) {
        *motivo = QStringLiteral("store unreadable (%1)").arg(r);
        return -1;
    }
    quint32 tipo = 0;
    QByteArray datos;
    const long l = RA::leerValor(h, "Datos", &tipo, &datos);
    RA::cerrar(h);
    // The read must succeed and the bytes must match one version whole; a short or mixed value is
    // torn.
    for (int v = 0; v < 2; ++v)
        if (l == RA::Exito && datos == ValorRegistro(v))
            return v;
    *motivo = QStringLiteral("value of %1 bytes (%2)").arg(datos.size()).arg(l);
    return -1;
}

using Lectura = int (*)(const QString& dir, QString* motivo);

// Pairs a kind of save with the check of what it left; nombre names the test instance and reaches
// the child through KORA_GUARDADO.
struct Clase {
    const char* nombre;
    Guardado guardar;
    Lectura leer;
};

const Clase Clases[] = {{"formato", GuardarFormato, FormatoLeido},
                        {"remitente", GuardarRemitente, RemitenteLeido},
                        {"criador", GuardarCriador, CriadorLeido},
                        {"registro", GuardarRegistro, RegistroLeido}};

// Finds the kind by the name the parent passed, or returns nullptr for an unknown or absent name.
const Clase* ClasePorNombre(const QString& nombre) {
    for (const Clase& c : Clases)
        if (nombre == QLatin1String(c.nombre))
            return &c;
    return nullptr;
}

// A folder with the database (schema and one breeder) and version 0 of everything saved.
void Preparar(const QString& dir) {
    // The schema comes from the folder named by KORA_DATA; if the file does not open, the test
    // stops here.
    QFile esquema(qEnvironmentVariable("KORA_DATA") + "/esquema.sql");
    ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
    {
        Conexion c;
        c.abrir(QDir(dir).filePath("ENVIOQVR.sqlite"), QString::fromUtf8(esquema.readAll()));
        Lista l(c, QStringLiteral("SELECT * FROM CRIADORES"));
        l.abrir();
        // Adds the one breeder row that GuardarCriador later rewrites and CriadorLeido counts.
        l.anadir();
        for (const QString& campo : CamposCriador)
            l.asignar(campo, Marca(0) + QLatin1Char(' ') + campo);
        l.actualizar();
        AlmacenEtiquetas(c).grabar(Cabecera(0), ObjetosDe(0));
    }
    ASSERT_TRUE(
        PerfilIni::escribirVarias(QDir(dir).filePath("ENVIOQVR.INI"), "DATOS", Remitente(0)));
    // The binary value starts at version 0 like everything else, so each kind begins from a whole
    // version 0 before the first cut.
    GuardarRegistro(dir, 0);
}

class Cortes : public ::testing::TestWithParam<const Clase*> {
protected:
    // The child receives the same folder as KORA_CONFIG_DIR, so both processes hold the same
    // value; TearDown removes it again.
    void SetUp() override { qputenv("KORA_CONFIG_DIR", dir.path().toLocal8Bit()); }
    void TearDown() override { qunsetenv("KORA_CONFIG_DIR"); }
    QTemporaryDir dir;
};

} // namespace

TEST_P(Cortes, CadaCorteDejaLoViejoOLoNuevoEntero) {
    const Clase& clase = *GetParam();
    Preparar(dir.path());
    const unsigned semilla = std::random_device{}();
    std::mt19937 azar(semilla);
    SCOPED_TRACE(testing::Message() << clase.nombre << ", seed " << semilla);
    // Up to the time of a few saves of the slowest kind.
    std::uniform_int_distribution<int> espera(0, 30000);
    // How many trials ended with version 0 whole and how many with version 1; used only in the
    // closing printout.
    int vistos[2] = {0, 0};
    for (int prueba = 0; prueba < Pruebas; ++prueba) {
        // Each trial starts a new child: this same program, filtered to the disabled Guardador
        // test, with the kind and the folder in its environment.
        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORA_GUARDADO", QString::fromLatin1(clase.nombre));
        env.insert("KORA_GUARDADO_DIR", dir.path());
        env.insert("KORA_CONFIG_DIR", dir.path());
        hijo.setProcessEnvironment(env);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Guardador.*"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(hijo.waitForStarted());
        // The child says when it starts saving; the kill comes a random time later.
        while (!hijo.readAllStandardOutput().contains("guardando") &&
               hijo.state() == QProcess::Running)
            hijo.waitForReadyRead(1000);
        // A child that ended before printing guardando fails the test, and its standard error is
        // shown.
        ASSERT_EQ(hijo.state(), QProcess::Running) << hijo.readAllStandardError().toStdString();
        // usleep takes microseconds, so the child saves for 0 to 30 ms before the kill.
        QThread::usleep(espera(azar));
        ::kill(static_cast<pid_t>(hijo.processId()), SIGKILL);
        ASSERT_TRUE(hijo.waitForFinished(10000));
        // CrashExit shows the kill ended the child; a normal exit means it stopped by itself, for
        // example after a save threw.
        ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << "the child ended by itself";

        QString motivo;
        // Whatever the kill left on disk must read as one whole version; -1 fails the trial,
        // reporting its number and the reason.
        const int v = clase.leer(dir.path(), &motivo);
        ASSERT_GE(v, 0) << "trial " << prueba << ": " << motivo.toStdString();
        ++vistos[v];
    }
    // The next save after the last cut works as usual.
    ASSERT_NO_THROW(clase.guardar(dir.path(), 1));
    // This process has just saved version 1, so the read must give 1, not merely some whole
    // version.
    QString motivo;
    EXPECT_EQ(clase.leer(dir.path(), &motivo), 1) << motivo.toStdString();
    std::printf("%s: %d trials, old %d, new %d, torn 0\n", clase.nombre, Pruebas, vistos[0],
                vistos[1]);
}

// One instance per kind, named after Clase::nombre, such as
// Guardados/Cortes.CadaCorteDejaLoViejoOLoNuevoEntero/formato.
INSTANTIATE_TEST_SUITE_P(Guardados, Cortes, ::testing::ValuesIn([] {
                             std::vector<const Clase*> r;
                             for (const Clase& c : Clases)
                                 r.push_back(&c);
                             return r;
                         }()),
                         [](const auto& info) { return std::string(info.param->nombre); });

// Only run as a child by the test above (disabled in a normal run): saves the two versions in turn
// until it is killed.
TEST(Guardador, DISABLED_GuardaHastaQueLoMaten) {
    // Without KORA_GUARDADO, as in a plain run with disabled tests switched on, the test is
    // skipped.
    const Clase* clase = ClasePorNombre(qEnvironmentVariable("KORA_GUARDADO"));
    if (!clase)
        GTEST_SKIP() << "only run as a child of Cortes";
    const QString dir = qEnvironmentVariable("KORA_GUARDADO_DIR");
    // The parent watches for this line; the flush sends it down the pipe at once instead of
    // leaving it buffered.
    std::printf("guardando\n");
    std::fflush(stdout);
    // Starts at 1 because Preparar left version 0, then alternates 0, 1, 0 without end; only the
    // kill stops it.
    for (int v = 1;; v = 1 - v)
        clase->guardar(dir, v);
}
