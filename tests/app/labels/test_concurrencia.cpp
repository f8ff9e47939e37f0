// Two copies of the program on one database file: each adds breeders and saves label formats
// while the other does the same and this process reads. Writes wait for each other instead of
// failing with "database is locked", none is lost, and a format is never seen half saved.

#include "conexion.h"
#include "herramientas.h"
#include "labels/modelo/almacenetiquetas.h"
#include "lista.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Criadores = 100;
constexpr int Grabaciones = Criadores;

// Version v of a format: 20 + v objects, every one named after its version.
QList<PosicionObjeto> Version(int v) {
    QList<PosicionObjeto> r;
    for (int i = 0; i < 20 + v; ++i) {
        PosicionObjeto o;
        o.tipo = ObjTexto;
        o.nombre = QStringLiteral("v%1").arg(v);
        o.fuente = QStringLiteral("Arial");
        o.tamano = 10;
        o.x = i;
        o.y = 1;
        o.ancho = 10;
        o.alto = 4;
        r << o;
    }
    return r;
}

FormatoEtiqueta Cabecera(const QString& codigo, int v) {
    FormatoEtiqueta f;
    f.Codigo = codigo;
    f.Descripcion = QStringLiteral("Versión %1").arg(v);
    f.Nombretabla = QStringLiteral("CRIADORES");
    f.UMedida = QStringLiteral("C");
    f.Orientacion = QStringLiteral("V");
    f.Ncolumnas = 2;
    f.NFilas = 5;
    f.AnchoEtiqueta = 9;
    f.AltoEtiqueta = 5;
    return f;
}

// A format read whole: one version only, with as many objects as that version has. Returns
// the version, or an explanation of what was mixed.
QString Coherente(const QList<PosicionObjeto>& objetos, int* version) {
    if (objetos.isEmpty()) {
        *version = -1;
        return {};
    }
    QSet<QString> nombres;
    for (const PosicionObjeto& o : objetos)
        nombres << o.nombre;
    if (nombres.size() != 1)
        return QStringLiteral("%1 versions mixed").arg(nombres.size());
    *version = objetos[0].nombre.mid(1).toInt();
    if (objetos.size() != 20 + *version)
        return QStringLiteral("version %1 with %2 objects").arg(*version).arg(objetos.size());
    return {};
}

} // namespace

TEST(DosProgramas, EscribenALaVezSinPerderNadaNiVerFormatosAMedias) {
    BaseDePrueba bd;
    const QString archivo = bd.conexion.archivo();
    AlmacenEtiquetas almacen(bd.conexion);
    for (int p = 0; p < 2; ++p)
        almacen.grabar(Cabecera(QStringLiteral("F%1").arg(p), 0), Version(0));

    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int p = 0; p < 2; ++p) {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORA_ESCRITOR_BD"), archivo);
        env.insert(QStringLiteral("KORA_ESCRITOR_ID"), QString::number(p));
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EscritorConcurrente.*"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(proc->waitForStarted());
        procesos.push_back(std::move(proc));
    }
    // Meanwhile this copy reads both formats over and over.
    int lecturas = 0;
    const auto enMarcha = [&] {
        for (const auto& p : procesos)
            if (p->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    while (enMarcha()) {
        for (int p = 0; p < 2; ++p) {
            int version = 0;
            QString mezcla;
            try {
                mezcla = Coherente(almacen.leerObjetos(QStringLiteral("F%1").arg(p)), &version);
            } catch (const ErrorQVR& e) {
                FAIL() << "read: " << e.descripcion.toStdString();
            }
            ASSERT_TRUE(mezcla.isEmpty()) << mezcla.toStdString();
            ++lecturas;
        }
        QCoreApplication::processEvents();
    }
    for (const auto& p : procesos) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    EXPECT_GT(lecturas, 0);

    QStringList nombres;
    QSqlQuery q = bd.conexion.ejecutar(QStringLiteral("SELECT Nombre FROM CRIADORES"));
    while (q.next())
        nombres << q.value(0).toString();
    EXPECT_EQ(nombres.size(), 2 * Criadores);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < Criadores; ++i)
            EXPECT_TRUE(nombres.contains(QStringLiteral("Criador %1-%2").arg(p).arg(i)))
                << p << " " << i;
    for (int p = 0; p < 2; ++p) {
        const QString codigo = QStringLiteral("F%1").arg(p);
        int version = 0;
        EXPECT_EQ(Coherente(almacen.leerObjetos(codigo), &version), QString());
        EXPECT_EQ(version, Grabaciones);
        EXPECT_EQ(almacen.leerCabecera(codigo)->Descripcion,
                  QStringLiteral("Versión %1").arg(Grabaciones));
    }
}

// Only run as a child by the test above (disabled in a normal run): one copy of the program adding
// breeders one by one, as the breeder form does, and saving its format after each.
TEST(EscritorConcurrente, DISABLED_AnadeCriadoresYGrabaSuFormato) {
    const QString archivo = qEnvironmentVariable("KORA_ESCRITOR_BD");
    if (archivo.isEmpty())
        GTEST_SKIP() << "only run as a child of DosProgramas";
    const QString id = qEnvironmentVariable("KORA_ESCRITOR_ID");
    Conexion c;
    c.abrir(archivo);
    AlmacenEtiquetas almacen(c);
    Lista criadores(c, QStringLiteral("SELECT * FROM CRIADORES"));
    criadores.abrir();
    int version = 0;
    for (int i = 0; i < Criadores; ++i) {
        criadores.anadir();
        criadores.asignar(QStringLiteral("Nombre"), QStringLiteral("Criador %1-%2").arg(id).arg(i));
        ASSERT_NO_THROW(criadores.actualizar()) << i;
        ++version;
        try {
            almacen.grabar(Cabecera(QStringLiteral("F") + id, version), Version(version));
        } catch (const ErrorQVR& e) {
            FAIL() << "save " << version << ": " << e.descripcion.toStdString();
        }
    }
    ASSERT_EQ(version, Grabaciones);
}
