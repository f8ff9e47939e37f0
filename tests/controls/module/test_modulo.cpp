/*
 * Tests registration of the controls and the module's exported entry points.
 * `RegistroControles::registrarServidor` and `desregistrarServidor` write through an `Escritor`;
 * `EscritorPrueba` records writes and fails them by key prefix, so the tests can check the order
 * of keys and what stops after a failure. The `ModuloKora` tests run `DllRegisterServer` against a
 * store in the fixture's configuration folder and read the keys back with `leerTexto` and
 * `existe`. `DllGetClassObject` turns a ProgID into a `QMetaObject` whose `newInstance` builds a
 * control or page. The class info of each control's meta object lists its interface names and
 * member ids.
 */
#include "clasesregistro.h"
#include "common/paginapropiedades.h"
#include "module/exportacioneskora.h"
#include "module/registrocontroles.h"
#include "registro/registroalmacen.h"
#include "texto1252.h"

#include "ventanaprueba.h"
#include <QFile>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QScopedPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace RC = RegistroControles;
namespace RA = RegistroAlmacen;

namespace {

// Records every write; fails every write whose key starts with `fallarEn`.
class EscritorPrueba : public RC::Escritor {
public:
    // Key prefix compared case-insensitively; when empty, no write or deletion ever fails.
    QString fallarEn;
    // Each successful write as "key|name"; the value argument is not kept, and refused writes are
    // not recorded, so this holds only what succeeded.
    QStringList escritas;
    // Keys of successful deletions, from `borrarArbol` and `borrarSiVacia` alike.
    QStringList borradas;

    bool escribir(const QString& clave, const QString& nombre, const QString&) override {
        if (!fallarEn.isEmpty() && clave.startsWith(fallarEn, Qt::CaseInsensitive))
            return false;
        escritas << clave + QLatin1Char('|') + nombre;
        return true;
    }
    bool borrarArbol(const QString& clave) override {
        if (!fallarEn.isEmpty() && clave.startsWith(fallarEn, Qt::CaseInsensitive))
            return false;
        borradas << clave;
        return true;
    }
    // Treated as an unconditional tree deletion, so it fails and records exactly as `borrarArbol`
    // does.
    bool borrarSiVacia(const QString& clave) override { return borrarArbol(clave); }
};

// Adds nothing to `ConfiguracionPrueba`; it gives these tests the configuration folder that holds
// the store.
class ModuloKora : public ConfiguracionPrueba {};

} // namespace

TEST(RegistroControles, LaLibreriaDeTiposVaAntesQueLasClases) {
    EscritorPrueba e;
    ASSERT_EQ(RC::registrarServidor(e, QStringLiteral("/x/libKORA_OCX.so")), RC::S_OK_);
    ASSERT_FALSE(e.escritas.isEmpty());
    // The very first write must be a `TypeLib` key under `LibId`.
    EXPECT_TRUE(e.escritas.first().startsWith(QStringLiteral("TypeLib\\") + RC::LibId));
    const auto primeraClase = std::find_if(e.escritas.begin(), e.escritas.end(), [](auto& s) {
        return s.startsWith(QStringLiteral("CLSID\\"));
    });
    // `base()` of a reverse iterator points one past the element found, so this distance is the
    // index of the last `TypeLib` write plus one; for writes [T,T,C] it is 2 against 2+1, and for
    // [T,C,T] it is 3 against 1+1, which fails.
    const auto ultimaLibreria = std::find_if(e.escritas.rbegin(), e.escritas.rend(), [](auto& s) {
        return s.startsWith(QStringLiteral("TypeLib\\"));
    });
    EXPECT_LT(std::distance(e.escritas.begin(), ultimaLibreria.base()),
              std::distance(e.escritas.begin(), primeraClase) + 1);
}

TEST(RegistroControles, SiFallaLaLibreriaDeTiposNoSeRegistraNingunaClase) {
    EscritorPrueba e;
    // Only the type library's keys are refused, and refused writes are not recorded, so an empty
    // list proves no `CLSID` key was even attempted successfully afterwards.
    e.fallarEn = QStringLiteral("TypeLib\\");
    EXPECT_EQ(RC::registrarServidor(e, QStringLiteral("/x/libKORA_OCX.so")),
              static_cast<int>(0x80040200u));
    EXPECT_TRUE(e.escritas.isEmpty()) << e.escritas.join(QLatin1Char(' ')).toStdString();
}

TEST(RegistroControles, UnaClaseQueFallaDetieneElRegistro) {
    const RC::Entrada* texto = RC::buscar(QStringLiteral("TEXTKORA.TextKoraCtrl.1"));
    ASSERT_NE(texto, nullptr);
    EscritorPrueba e;
    // Fails only the `InprocServer32` subkey of the text control's class, so earlier keys of that
    // class still succeed.
    e.fallarEn = QStringLiteral("CLSID\\") + texto->clsid + QStringLiteral("\\InprocServer32");
    // A class failure returns a different value from the type-library failure value checked
    // elsewhere.
    EXPECT_EQ(RC::registrarServidor(e, QStringLiteral("/x/libKORA_OCX.so")),
              static_cast<int>(0x80040201u));
    // The failing class's first keys are written, nothing after the failing step.
    EXPECT_TRUE(e.escritas.contains(QStringLiteral("CLSID\\") + texto->clsid + QLatin1Char('|')));
    // The last successful write still belongs to the failing class, so no later class was
    // registered.
    EXPECT_TRUE(e.escritas.last().startsWith(QStringLiteral("CLSID\\") + texto->clsid));
}

TEST(RegistroControles, DesregistrarQuitaLaLibreriaYLuegoLasClases) {
    EscritorPrueba e;
    ASSERT_EQ(RC::desregistrarServidor(e), RC::S_OK_);
    ASSERT_GE(e.borradas.size(), 2);
    // Unregistering removes the type library's version key before anything else.
    EXPECT_EQ(e.borradas.at(0), QStringLiteral("TypeLib\\") + RC::LibId + QStringLiteral("\\1.0"));
    // The ProgID keys are deleted too, by their plain ProgID.
    EXPECT_TRUE(e.borradas.contains(QStringLiteral("TEXTKORA.TextKoraCtrl.1")));

    EscritorPrueba falla;
    falla.fallarEn = QStringLiteral("TypeLib\\");
    EXPECT_EQ(RC::desregistrarServidor(falla), static_cast<int>(0x80040200u));
    // When the type library cannot be removed, no class key is deleted either.
    EXPECT_TRUE(falla.borradas.isEmpty());
}

TEST_F(ModuloKora, RegistraYDesregistraEnElAlmacen) {
    ASSERT_EQ(DllRegisterServer(), 0);
    const QString progId = QStringLiteral("TEXTKORA.TextKoraCtrl.1");
    // The class id is found through the ProgID's `CLSID` key and must be a braced string.
    const QString clsid = leerTexto(progId + QStringLiteral("\\CLSID"));
    ASSERT_TRUE(clsid.startsWith(QLatin1Char('{'))) << clsid.toStdString();
    const QString clase = QStringLiteral("CLSID\\") + clsid;
    EXPECT_EQ(leerTexto(progId), QStringLiteral("KORA TEXT Control"));
    EXPECT_EQ(leerTexto(clase), QStringLiteral("KORA TEXT Control"));
    EXPECT_EQ(leerTexto(clase + QStringLiteral("\\ProgID")), progId);
    // The value is stored as the decimal string of the number, as `QString::number` gives it.
    EXPECT_EQ(leerTexto(clase + QStringLiteral("\\MiscStatus\\1")), QString::number(0x20191));
    EXPECT_EQ(leerTexto(clase + QStringLiteral("\\TypeLib")), RC::LibId);
    // The second argument names a value under the key rather than the default value.
    EXPECT_EQ(
        leerTexto(clase + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")),
        QStringLiteral("Apartment"));
    EXPECT_TRUE(
        leerTexto(clase + QStringLiteral("\\InprocServer32")).contains(QStringLiteral("KORA_OCX")));
    const QString libreria = QStringLiteral("TypeLib\\") + RC::LibId + QStringLiteral("\\1.0");
    EXPECT_EQ(leerTexto(libreria), QStringLiteral("KORA - Controles ActiveX"));
    EXPECT_EQ(leerTexto(libreria, QStringLiteral("Name")), QStringLiteral("KORA_OCXLib"));
    // Every entry of the table has its ProgID key.
    for (const auto& c : RC::entradas())
        EXPECT_EQ(leerTexto(c.progId + QStringLiteral("\\CLSID")), c.clsid)
            << c.progId.toStdString();

    ASSERT_EQ(DllUnregisterServer(), 0);
    // After unregistering, the ProgID, the class key and the whole `TypeLib\LibId` tree are gone.
    EXPECT_FALSE(existe(progId));
    EXPECT_FALSE(existe(clase));
    EXPECT_FALSE(existe(QStringLiteral("TypeLib\\") + RC::LibId));
    // Unregistering what is not there is no failure.
    EXPECT_EQ(DllUnregisterServer(), 0);
}

TEST_F(ModuloKora, UnAlmacenQueNoSePuedeEscribirDaElErrorDeLaLibreria) {
    // The store's folder is taken by a plain file, so not even the first key can be written.
    QFile bloqueo(config.filePath(QStringLiteral("registro")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // Type-library keys are written first, so a store that takes no writes yields the type-library
    // failure value.
    EXPECT_EQ(DllRegisterServer(), static_cast<int>(0x80040200u));
}

TEST(ExportacionesKora, ProgIdDesconocidoNoDaFabrica) {
    const QMetaObject* m = &QObject::staticMetaObject;
    // An unknown ProgID returns the failure value and also resets `m`, which started non-null.
    EXPECT_EQ(DllGetClassObject("NADA.Nada.1", &m), static_cast<int>(0x80040111u));
    EXPECT_EQ(m, nullptr);
    // A null ProgID is refused with the same value.
    EXPECT_EQ(DllGetClassObject(nullptr, &m), static_cast<int>(0x80040111u));
}

TEST(ExportacionesKora, ElTextoSeCreaPorProgIdYSeManejaPorNombre) {
    const QMetaObject* m = nullptr;
    // The lower-case ProgID still resolves, so the lookup ignores case.
    ASSERT_EQ(DllGetClassObject("textkora.textkoractrl.1", &m), 0);
    ASSERT_NE(m, nullptr);
    // `DllCanUnloadNow` gives 0 with only the factory taken, 1 while an instance lives and 0 again
    // once it is destroyed.
    EXPECT_EQ(DllCanUnloadNow(), 0);
    QScopedPointer<QObject> o(m->newInstance(Q_ARG(QWidget*, nullptr)));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->inherits("TextKora"));
    EXPECT_EQ(DllCanUnloadNow(), 1);
    // `MaxLength` is set before `Text`; "abc" is 3 characters, within the limit of 5.
    ASSERT_TRUE(o->setProperty("MaxLength", 5));
    ASSERT_TRUE(o->setProperty("Text", QStringLiteral("abc")));
    EXPECT_EQ(o->property("Text").toString(), QStringLiteral("abc"));
    EXPECT_EQ(o->property("MaxLength").toInt(), 5);
    o.reset();
    EXPECT_EQ(DllCanUnloadNow(), 0);
}

// The banner control is registered under the `PANELKORAPYME` prefix although its class is
// `PanelKoraRora`; each row sets one property by name and reads it back unchanged.
TEST(ExportacionesKora, LosDiezControlesSeCreanPorProgIdYSeManejanPorNombre) {
    struct Caso {
        const char* progId;
        const char* clase;
        const char* propiedad;
        QVariant valor;
    } casos[] = {
        {"TEXTKORA.TextKoraCtrl.1", "TextKora", "Text", QStringLiteral("hola")},
        {"NUMKORA.NumKoraCtrl.1", "NumKora", "HabilitarTab", false},
        {"DATEKORA.DateKoraCtrl.1", "DateKora", "HabilitarTab", false},
        {"TIMEKORA.TimeKoraCtrl.1", "TimeKora", "HabilitarTab", false},
        {"BOTONKORA.BotonKoraCtrl.1", "BotonKora", "Caption", QStringLiteral("&Aceptar")},
        {"CHECKKORA.CheckKORACtrl.1", "CheckKORA", "Value", true},
        {"OPTIONKORA.OptionKORACtrl.1", "OptionKORA", "Value", true},
        {"PANELKORA.PanelKoraCtrl.1", "PanelKora", "Caption", QStringLiteral("Panel")},
        {"PANELKORAPYME.PanelKoraRoraCtrl.1", "PanelKoraRora", "Caption2", QStringLiteral("2")},
        {"FRAMEKORA.FrameKoraCtrl.1", "FrameKora", "Caption", QStringLiteral("Datos")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.progId);
        const QMetaObject* m = nullptr;
        ASSERT_EQ(DllGetClassObject(c.progId, &m), 0);
        const RC::Entrada* e = RC::buscar(QString::fromLatin1(c.progId));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tipo, RC::Tipo::Control);
        QScopedPointer<QObject> o(m->newInstance(Q_ARG(QWidget*, nullptr)));
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->inherits(c.clase));
        ASSERT_TRUE(o->setProperty(c.propiedad, c.valor));
        EXPECT_EQ(o->property(c.propiedad), c.valor);
    }
}

TEST(ExportacionesKora, MetodosYEventosPorNombre) {
    const QMetaObject* m = nullptr;
    ASSERT_EQ(DllGetClassObject("BOTONKORA.BotonKoraCtrl.1", &m), 0);
    QScopedPointer<QObject> o(m->newInstance(Q_ARG(QWidget*, nullptr)));
    ASSERT_TRUE(o);
    // The string-based `SIGNAL` form is used because the object is only known as a `QObject`.
    QSignalSpy clic(o.data(), SIGNAL(Click()));
    // `DoClick` is reached by name through the meta-object system and must emit `Click` once.
    ASSERT_TRUE(QMetaObject::invokeMethod(o.data(), "DoClick"));
    EXPECT_EQ(clic.count(), 1);
    // The default member answers to its system name too.
    const QMetaProperty usuario = o->metaObject()->userProperty();
    EXPECT_STREQ(usuario.name(), "Caption");
}

TEST(ExportacionesKora, CadaControlTieneSuPaginaPropia) {
    // Eight page ProgIDs; each must be registered as a page whose type name ends in "Property
    // Page".
    const char* paginas[] = {"KORA_OCX.CBotonKORAPpgP",
                             "KORA_OCX.CCheckKORAPpgP",
                             "KORA_OCX.COptionKORAPpgP",
                             "KORA_OCX.CPanelKORAPpgP",
                             "PANELKORAPYME.PanelKoraRoraPropPage.1",
                             "KORA_OCX.CFrameKORAPpgP",
                             "KORA_OCX.CTextKORAPpgP",
                             "TextKora.CTextKoraCustPpg"};
    for (const char* p : paginas) {
        const RC::Entrada* e = RC::buscar(QString::fromLatin1(p));
        ASSERT_NE(e, nullptr) << p;
        EXPECT_EQ(e->tipo, RC::Tipo::Pagina) << p;
        EXPECT_TRUE(e->nombreTipo.endsWith(QStringLiteral("Property Page"))) << p;
    }
    // The pages of the buttons, panels and frame are creatable by ProgID like the controls.
    const struct {
        const char* progId;
        const char* titulo;
    } creables[] = {{"PANELKORAPYME.PanelKoraRoraPropPage.1", "General"},
                    {"KORA_OCX.CPanelKORAPpgP", "Personalizar"},
                    {"KORA_OCX.CBotonKORAPpgP", "Personalizar"}};
    for (const auto& c : creables) {
        const QMetaObject* m = nullptr;
        ASSERT_EQ(DllGetClassObject(c.progId, &m), 0);
        QScopedPointer<QObject> pagina(
            m->newInstance(Q_ARG(QObject*, nullptr), Q_ARG(QWidget*, nullptr)));
        auto* p = qobject_cast<PaginaPropiedadesKora*>(pagina.data());
        ASSERT_NE(p, nullptr) << c.progId;
        EXPECT_EQ(p->titulo(), QString::fromLatin1(c.titulo));
    }
}

// Every control publishes its dispatch and event interfaces with the member ids the old clients
// bound, and every id names a member a host can reach by name.
TEST(ExportacionesKora, LosDiezControlesPublicanSusInterfaces) {
    QTemporaryDir config;
    // Points the configuration at a temporary folder for this test and is unset at the end.
    qputenv("KORA_CONFIG_DIR", config.path().toUtf8());
    const struct {
        const char* clase;
        // A "name=id" pair, exactly as it appears in the `DispIds` class info.
        const char* unId; // one id checked by value
        // A "name=id" event pair, or null for a control whose event list must be empty.
        const char* unEvento;
    } casos[] = {
        {"TextKora", "Text=42", "Vacio=3"},
        {"NumKora", "Value=35", "Change=2"},
        {"DateKora", "EsValido=44", "ValidarFecha=3"},
        {"TimeKora", "FormatoHora=33", "DisparaTeclaRapida=4"},
        {"BotonKora", "Picture=17", nullptr},
        {"CheckKORA", "Value=20", "KillFocus=2"},
        {"OptionKORA", "Value=9", "KillFocus=1"},
        {"PanelKora", "CentrarPanel=38", "OnExit=1"},
        {"PanelKoraRora", "PorcentajeReduccion=18", nullptr},
        {"FrameKora", "Enabled=6", nullptr},
    };
    const auto info = [](const QMetaObject* m, const char* nombre) {
        const int i = m->indexOfClassInfo(nombre);
        // An absent class info yields an empty string rather than a failure.
        return i < 0 ? QString() : QString::fromLatin1(m->classInfo(i).value());
    };
    const auto tieneMiembro = [](const QMetaObject* m, const QByteArray& nombre, bool senal) {
        // For a dispatch member, a property of that name is enough; otherwise any method of that
        // name whose signal-ness matches counts, whatever its arguments.
        if (!senal && m->indexOfProperty(nombre) >= 0)
            return true;
        for (int i = 0; i < m->methodCount(); ++i) {
            const QMetaMethod mm = m->method(i);
            if (mm.name() == nombre && (mm.methodType() == QMetaMethod::Signal) == senal)
                return true;
        }
        return false;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        const RC::Entrada* e = nullptr;
        // Finds the control entry by meta class name; if several matched, the last one would be
        // used.
        for (const auto& x : RC::entradas())
            if (x.tipo == RC::Tipo::Control && QByteArray(x.meta->className()) == c.clase)
                e = &x;
        ASSERT_NE(e, nullptr);
        const QMetaObject* m = e->meta;
        // Interface names are "_D" plus the class name, and "_D" plus the class name plus
        // "Events".
        EXPECT_EQ(info(m, "Interfaz"), QStringLiteral("_D") + QLatin1String(c.clase));
        EXPECT_EQ(info(m, "InterfazEventos"),
                  QStringLiteral("_D") + QLatin1String(c.clase) + QStringLiteral("Events"));
        ASSERT_GE(m->indexOfClassInfo("DispIds"), 0);
        ASSERT_GE(m->indexOfClassInfo("DispIdsEventos"), 0);
        // `DispIds` is a list of "name=id" pairs separated by semicolons.
        const QStringList ids = info(m, "DispIds").split(u';');
        EXPECT_TRUE(ids.contains(QLatin1String(c.unId)));
        QSet<int> vistos;
        // Each pair, for example "Text=42", splits into the name "Text", which must be a reachable
        // member, and the id 42, which must not repeat within the list.
        for (const QString& par : ids) {
            const QByteArray nombre = par.section(u'=', 0, 0).toLatin1();
            EXPECT_TRUE(tieneMiembro(m, nombre, false)) << nombre.constData();
            const int id = par.section(u'=', 1).toInt();
            EXPECT_FALSE(vistos.contains(id)) << "id " << id << " twice";
            vistos.insert(id);
        }
        const QString eventos = info(m, "DispIdsEventos");
        if (c.unEvento)
            EXPECT_TRUE(eventos.split(u';').contains(QLatin1String(c.unEvento)))
                << eventos.toStdString();
        else
            EXPECT_TRUE(eventos.isEmpty()) << "only stock events";
        // `SkipEmptyParts` makes an empty event list yield no pairs, so nothing is checked for
        // those controls.
        for (const QString& par : eventos.split(u';', Qt::SkipEmptyParts))
            EXPECT_TRUE(tieneMiembro(m, par.section(u'=', 0, 0).toLatin1(), true))
                << par.toStdString();
    }
    // The text field's scroll-bar enumeration is published although no property uses it.
    const RC::Entrada* texto = RC::buscar(QStringLiteral("TEXTKORA.TextKoraCtrl.1"));
    ASSERT_NE(texto, nullptr);
    const int en = texto->meta->indexOfEnumerator("TxtBarraScroll");
    ASSERT_GE(en, 0);
    const QMetaEnum barra = texto->meta->enumerator(en);
    // The enumeration's keys map to 0, 1 and 2 in this order.
    EXPECT_EQ(barra.keyToValue("TxtSinBarraScroll"), 0);
    EXPECT_EQ(barra.keyToValue("TxtConBarraScroll"), 1);
    EXPECT_EQ(barra.keyToValue("TxtBarraScrollAuto"), 2);
    qunsetenv("KORA_CONFIG_DIR");
}
