/*
 * Wraps the key-value store of RegistroAlmacen behind the ClsRegistro methods. Each path goes
 * first through partirClave, which takes the root from the path's long or short prefix or from
 * hKey; then the store is opened, read or written, and the handle is closed before returning.
 * Values travel as bytes: text in the ANSI code page ending at its first NUL, DWORDs as four
 * little-endian bytes, and binaries with one spare byte added on reading and dropped when written
 * back. ShellFolders fills carpetas_ and nombres_; GetFolder reads them and fills them itself when
 * carpetas_ is empty.
 */
#include "clsregistro.h"

#include "module/exportaciones.h"
#include "module/registroclases.h"
#include "registro/registroalmacen.h"
#include "rutas.h"
#include "texto1252.h"

#include <QLibraryInfo>
#include <QStandardPaths>

// Adds the class to the library's table at static initialization; with its invokable constructor,
// this makes it creatable by this ProgID.
KCC_REGISTRAR_CLASE("KoraCClasesDLL.ClsRegistro", ClsRegistro,
                    "{5596ABAF-86CB-4559-A342-FE48E315CED2}")

namespace RA = RegistroAlmacen;

namespace {

// Keeps the low 32 bits, so a root passed sign-extended still matches: HKEY_CURRENT_USER given as
// -2147483647 (0xFFFFFFFF80000001) becomes 0x80000001.
RA::Hkey aHkey(qint64 h) {
    return static_cast<RA::Hkey>(h & 0xFFFFFFFFLL);
}

// Texts go to the store in the ANSI code page, with their NUL.
QByteArray textoABytes(const QString& s) {
    return Texto1252::codificar(s) + '\0';
}

QString bytesATexto(const QByteArray& b) {
    // The text ends at the first NUL, and bytes after it are ignored; an array with no NUL is
    // decoded whole.
    const int nul = b.indexOf('\0');
    return Texto1252::decodificar(nul < 0 ? b : b.left(nul));
}

// Little-endian, reading at most four bytes: 78 56 34 12 gives 0x12345678, the two bytes 01 02
// give 513, and an empty array gives 0.
qint32 bytesADword(const QByteArray& b) {
    quint32 v = 0;
    for (int i = 0; i < 4 && i < b.size(); ++i)
        v |= quint32(static_cast<unsigned char>(b[i])) << (8 * i);
    return static_cast<qint32>(v);
}

QByteArray dwordABytes(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// Reads one value of a key path: the registry's code, the type and the bytes.
long leerRuta(const QString& sKey, const QString& sValue, qint64 hKey, quint32* tipo,
              QByteArray* datos) {
    quint32 raiz = 0;
    QString ruta;
    ClsRegistro::partirClave(sKey, hKey, &raiz, &ruta);
    RA::Hkey h = 0;
    long r = RA::abrir(raiz, ruta, RA::AccesoConsulta, &h);
    if (r != RA::Exito)
        return r;
    r = RA::leerValor(h, sValue, tipo, datos);
    // The handle is closed whether or not the read succeeded; an open failure returns before any
    // handle exists.
    RA::cerrar(h);
    return r;
}

// The hex digits are upper-cased and the prefix is set back to lower case before the decimal goes
// in: -1 gives "0xFFFFFFFF (-1)" and 255 gives "0x000000FF (255)".
QString hexDword(qint32 v) {
    return QStringLiteral("0x%1 (%2)")
        .arg(static_cast<quint32>(v), 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"))
        .arg(v);
}

// Each byte is written in upper-case hex, unpadded and followed by a space: 0A FF gives "A FF ".
QString hexBytes(const QByteArray& b) {
    QString s;
    for (char c : b)
        s += QString::number(static_cast<unsigned char>(c), 16).toUpper() + QLatin1Char(' ');
    return s;
}

// A byte array read back with one spare element at the end, as the old arrays had.
QVariant conSobrante(const QByteArray& b) {
    // The converter is registered once, on the first call, so the returned value converts to a
    // QByteArray that still holds the spare byte.
    static const bool registrado =
        QMetaType::registerConverter<ArregloRegistro, QByteArray>(&ArregloRegistro::aBytes);
    Q_UNUSED(registrado);
    return QVariant::fromValue(ArregloRegistro{b + QByteArray(1, '\0')});
}

QByteArray aBytes(const QVariant& v) {
    // A list of numbers keeps each element's low eight bits, so 300 gives 44; any other variant
    // goes through toByteArray.
    if (v.typeId() == QMetaType::QVariantList) {
        QByteArray b;
        for (const QVariant& e : v.toList())
            b += static_cast<char>(e.toInt() & 0xFF);
        return b;
    }
    return v.toByteArray();
}

// Deletes a key and everything below it, the last subkey first.
long borrarArbol(RA::Hkey raiz, const QString& ruta) {
    RA::Hkey h = 0;
    long r = RA::abrir(raiz, ruta, RA::AccesoTotal, &h);
    if (r != RA::Exito)
        return r;
    RA::InfoClave info;
    r = RA::info(h, &info);
    // Subkeys are visited from the last index down, so a deletion never shifts the index of those
    // still to visit. The first failure stops the walk and is returned, and an index that cannot
    // be enumerated is skipped.
    for (int i = info.subclaves - 1; r == RA::Exito && i >= 0; --i) {
        QString nombre;
        if (RA::enumerarClave(h, i, &nombre) == RA::Exito)
            r = borrarArbol(raiz, ruta.isEmpty() ? nombre : ruta + QLatin1Char('\\') + nombre);
    }
    RA::cerrar(h);
    if (r != RA::Exito)
        return r;
    return RA::borrarClave(raiz, ruta);
}

} // namespace

// Counts the object in for DllCanUnloadNow; the destructor counts it out.
ClsRegistro::ClsRegistro(QObject* parent) : QObject(parent) {
    ServidorKCC::sumarObjeto();
}

ClsRegistro::~ClsRegistro() {
    ServidorKCC::restarObjeto(this);
}

ClsRegistro& ClsRegistro::instanciaGlobal() {
    static ClsRegistro global;
    // The comma expression runs descontarImplicita once, on the first call, so the shared instance
    // is never counted as alive.
    static const bool descontada = (ServidorKCC::descontarImplicita(&global), true);
    Q_UNUSED(descontada);
    return global;
}

void ClsRegistro::partirClave(const QString& sKey, qint64 hKey, quint32* raiz, QString* ruta) {
    static const struct {
        const char* corto;
        quint32 raiz;
    } cortos[] = {{"HKCR\\", RA::ClassesRoot},   {"HKCU\\", RA::CurrentUser},
                  {"HKLM\\", RA::LocalMachine},  {"HKU\\", RA::Users},
                  {"HKCC\\", RA::CurrentConfig}, {"HKDD\\", RA::DynData}};
    // Long form: any key that contains HKEY_ takes its root from the text before the first
    // backslash, compared case-sensitively with nombreRaiz, and an unknown name falls back to
    // ClassesRoot. For example, "HKEY_LOCAL_MACHINE\Software\X" gives LocalMachine and
    // "Software\X".
    if (sKey.contains(QLatin1String("HKEY_"))) {
        const int barra = sKey.indexOf(QLatin1Char('\\'));
        const QString nombre = barra < 0 ? sKey : sKey.left(barra);
        *ruta = barra < 0 ? QString() : sKey.mid(barra + 1);
        *raiz = RA::ClassesRoot;
        for (quint32 r : {RA::ClassesRoot, RA::CurrentUser, RA::LocalMachine, RA::Users,
                          RA::CurrentConfig, RA::DynData})
            if (RA::nombreRaiz(r) == nombre)
                *raiz = r;
        return;
    }
    // Short form: the prefix must match in case and include its backslash. "HKLM\Software" gives
    // LocalMachine and "Software", but "hklm\Software" and "HKLM" alone do not.
    for (const auto& c : cortos)
        if (sKey.startsWith(QLatin1String(c.corto))) {
            *raiz = c.raiz;
            *ruta = sKey.mid(int(qstrlen(c.corto)));
            return;
        }
    *raiz = RA::esRaiz(aHkey(hKey)) ? aHkey(hKey) : RA::ClassesRoot;
    *ruta = sKey;
}

QVariant ClsRegistro::GetReg(const QString& sKey, const QString& sValue, qint64 hKey,
                             bool bAsString) {
    quint32 tipo = 0;
    QByteArray datos;
    // An open or read failure, or a type other than the three handled, answers an invalid
    // QVariant. A binary comes back as ArregloRegistro with its spare byte, unless bAsString asks
    // for hex text.
    if (leerRuta(sKey, sValue, hKey, &tipo, &datos) != RA::Exito)
        return {};
    switch (tipo) {
    case REG_SZ:
        return bytesATexto(datos);
    case REG_DWORD:
        if (bAsString)
            return hexDword(bytesADword(datos));
        return bytesADword(datos);
    case REG_BINARY:
        if (bAsString)
            return hexBytes(datos);
        return conSobrante(datos);
    default:
        return {};
    }
}

QString ClsRegistro::GetRegString(const QString& sKey, const QString& sValue, qint64 hKey) {
    quint32 tipo = 0;
    QByteArray datos;
    // Any failure, or a value that is not REG_SZ, answers an empty string.
    if (leerRuta(sKey, sValue, hKey, &tipo, &datos) != RA::Exito || tipo != REG_SZ)
        return {};
    return bytesATexto(datos);
}

QVariant ClsRegistro::GetRegDWord(const QString& sKey, const QString& sValue, qint64 hKey,
                                  bool bAsString) {
    quint32 tipo = 0;
    QByteArray datos;
    // Failure answers the number 0, which cannot be told apart from a stored 0 unless bAsString is
    // set.
    if (leerRuta(sKey, sValue, hKey, &tipo, &datos) != RA::Exito || tipo != REG_DWORD)
        return 0;
    if (bAsString)
        return hexDword(bytesADword(datos));
    return bytesADword(datos);
}

QVariant ClsRegistro::GetRegBinary(const QString& sKey, const QString& sValue, qint64 hKey,
                                   bool bAsString) {
    quint32 tipo = 0;
    QByteArray datos;
    // Failure answers a plain empty QByteArray rather than an ArregloRegistro.
    if (leerRuta(sKey, sValue, hKey, &tipo, &datos) != RA::Exito || tipo != REG_BINARY)
        return QByteArray();
    if (bAsString)
        return hexBytes(datos);
    return conSobrante(datos);
}

int ClsRegistro::SetReg(const QString& sKey, const QString& sName, const QVariant& vValue,
                        qint64 hKey, int RegDataType, bool bCreateKey) {
    quint32 raiz = 0;
    QString ruta;
    partirClave(sKey, hKey, &raiz, &ruta);
    RA::Hkey h = 0;
    // The key is opened for writing and is created only when that fails and bCreateKey is set;
    // with bCreateKey false, a missing key answers the open's code.
    long r = RA::abrir(raiz, ruta, RA::AccesoEscritura, &h);
    if (r != RA::Exito && bCreateKey)
        r = RA::crear(raiz, ruta, &h);
    if (r != RA::Exito)
        return int(r);
    long escritura = RA::Exito;
    switch (RegDataType) {
    case REG_BINARY: {
        // An array read with GetReg goes back exactly as it came (its spare element dropped);
        // any other array is written whole.
        QByteArray b;
        // For example, three bytes read come back as four elements, and three are written; the max
        // keeps an empty array at zero bytes.
        if (vValue.metaType() == QMetaType::fromType<ArregloRegistro>())
            b = vValue.value<ArregloRegistro>().elementos.left(
                std::max<qsizetype>(0, vValue.value<ArregloRegistro>().elementos.size() - 1));
        else
            b = aBytes(vValue);
        escritura = RA::escribirValor(h, sName, RA::RegBinary, b);
        break;
    }
    case REG_DWORD:
        // The value is cut to its low 32 bits: -1 writes FF FF FF FF and 4294967296 writes 0.
        escritura = RA::escribirValor(h, sName, RA::RegDword,
                                      dwordABytes(static_cast<quint32>(vValue.toLongLong())));
        break;
    case REG_SZ:
        escritura = RA::escribirValor(h, sName, RA::RegSz, textoABytes(vValue.toString()));
        break;
    // Any other type writes nothing, yet a key created above stays, and the answer is the close's
    // code.
    default:
        break;
    }
    const long cierre = RA::cerrar(h);
    // The write's error takes priority over the close's; the handle is closed in both cases.
    return int(escritura != RA::Exito ? escritura : cierre);
}

int ClsRegistro::DeleteKey(const QString& sKey, const QString& sValue, qint64 hKey) {
    quint32 raiz = 0;
    QString ruta;
    partirClave(sKey, hKey, &raiz, &ruta);
    // An empty value name deletes the key with all its subkeys; otherwise only that value is
    // deleted and the key stays.
    if (sValue.isEmpty())
        return int(borrarArbol(raiz, ruta));
    RA::Hkey h = 0;
    long r = RA::abrir(raiz, ruta, RA::AccesoEscritura, &h);
    if (r != RA::Exito)
        return int(r);
    r = RA::borrarValor(h, sValue);
    RA::cerrar(h);
    return int(r);
}

QString ClsRegistro::QueryRegBase(const QString& sValue, qint64 hKey) {
    RA::Hkey raiz = aHkey(hKey);
    // After the 32-bit cut, a root outside the store's ClassesRoot..Users range falls back to
    // ClassesRoot. sValue is used whole as the path, with no prefix parsing.
    if (raiz < RA::ClassesRoot || raiz > RA::Users)
        raiz = RA::ClassesRoot;
    RA::Hkey h = 0;
    if (RA::abrir(raiz, sValue, RA::AccesoConsulta, &h) != RA::Exito)
        return {};
    quint32 tipo = 0;
    QByteArray datos;
    // The unnamed value is read with no type check, so any value's bytes are decoded as text up to
    // the first NUL.
    const long r = RA::leerValor(h, QString(), &tipo, &datos);
    RA::cerrar(h);
    // The old call read into a buffer of 300 characters: a longer value was an error.
    if (r != RA::Exito || datos.size() > 300)
        return {};
    return bytesATexto(datos);
}

QVariantMap ClsRegistro::ShellFolders(bool bSoloClaves) {
    // Both lists are rebuilt on each call. agregar skips a name already present in any case, so
    // the first source to give a name wins: the default user's Shell Folders, then the path-like
    // values under CurrentVersion, then the standard locations, then WindowsDir and SystemDir.
    carpetas_.clear();
    nombres_.clear();
    auto agregar = [this](const QString& nombre, const QString& elemento) {
        for (const auto& n : std::as_const(nombres_))
            if (n.first.compare(nombre, Qt::CaseInsensitive) == 0)
                return;
        carpetas_.append({nombre, elemento});
        nombres_.append({nombre, nombre});
    };
    const struct {
        RA::Hkey raiz;
        const char* ruta;
        bool soloRutas;
    } claves[] = {
        {RA::Users,
         ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false},
        {RA::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", true}};
    for (const auto& c : claves) {
        const QString ruta = QString::fromLatin1(c.ruta);
        RA::Hkey h = 0;
        if (RA::abrir(c.raiz, ruta, RA::AccesoConsulta, &h) != RA::Exito)
            continue;
        QString nombre;
        quint32 tipo = 0;
        QByteArray datos;
        // Enumeration stops at the first index the store does not answer with success.
        for (int i = 0; RA::enumerarValor(h, i, &nombre, &tipo, &datos) == RA::Exito; ++i) {
            const int nul = nombre.indexOf(QChar(0));
            if (nul >= 0)
                nombre.truncate(nul);
            // A name is cut at an embedded NUL, and only non-empty REG_SZ values count; under
            // CurrentVersion, a value also needs ":\" in its text.
            if (tipo != RA::RegSz || nombre.isEmpty())
                continue;
            if (c.soloRutas && !bytesATexto(datos).contains(QLatin1String(":\\")))
                continue;
            // The item stored is the key's long path, not the folder; GetFolder later reads the
            // value named like the folder from that key.
            agregar(nombre, RA::nombreRaiz(c.raiz) + QLatin1Char('\\') + ruta);
        }
        RA::cerrar(h);
    }
    // The desktop's own folders, under the names the old shell gave them; the item is the
    // folder itself, as for the two directories below.
    const struct {
        const char* nombre;
        QStandardPaths::StandardLocation lugar;
    } escritorio[] = {{"Desktop", QStandardPaths::DesktopLocation},
                      {"Personal", QStandardPaths::DocumentsLocation},
                      {"My Music", QStandardPaths::MusicLocation},
                      {"My Pictures", QStandardPaths::PicturesLocation},
                      {"My Video", QStandardPaths::MoviesLocation},
                      {"Fonts", QStandardPaths::FontsLocation},
                      {"AppData", QStandardPaths::GenericConfigLocation},
                      {"Local AppData", QStandardPaths::GenericDataLocation},
                      {"Cache", QStandardPaths::GenericCacheLocation}};
    for (const auto& e : escritorio) {
        const QString ruta = QStandardPaths::writableLocation(e.lugar);
        // A location with no writable path is left out.
        if (!ruta.isEmpty())
            agregar(QString::fromLatin1(e.nombre), ruta);
    }
    agregar(QStringLiteral("WindowsDir"), Rutas::CarpetaConfiguracion());
    agregar(QStringLiteral("SystemDir"), QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    // Keyed by the folder's name, as the callers read the answer.
    QVariantMap r;
    // QVariantMap orders its entries by name, so the map's order differs from the list order that
    // GetFolder's numbers follow.
    for (const auto& p : bSoloClaves ? nombres_ : carpetas_)
        r.insert(p.first, p.second);
    return r;
}

QString ClsRegistro::GetFolder(const QVariant& vIndex) {
    if (carpetas_.isEmpty())
        ShellFolders(false);
    int i = -1;
    bool numero = false;
    // A string is always looked up by name, even "2". Any other variant that converts to a number
    // is a 1-based position, so 1 means carpetas_[0]; a variant that does not convert is looked up
    // by its text.
    const int n = vIndex.typeId() == QMetaType::QString ? 0 : vIndex.toInt(&numero);
    if (numero)
        i = n - 1;
    else
        for (int k = 0; k < carpetas_.size(); ++k)
            if (carpetas_[k].first.compare(vIndex.toString(), Qt::CaseInsensitive) == 0)
                i = k;
    if (i < 0 || i >= carpetas_.size())
        return {};
    const auto& [nombre, elemento] = carpetas_[i];
    // An item that is a long key path is read now, as the value named after the folder; a folder
    // item is returned as it is.
    if (!elemento.startsWith(QLatin1String("HKEY_")))
        return elemento;
    return GetReg(elemento, nombre).toString();
}

void ClsRegistro::AsociarExt(const QString& sExtArg, const QString& sExeArg,
                             const QString& sCommandArg, bool bDefault, const QString& sProgIdArg,
                             const QString& sDescriptionArg) {
    // Blanks are trimmed, and both "txt" and ".txt" become ".txt". An exe with no dot gets ".exe",
    // and any exe gets a trailing space that sits before the quoted argument.
    QString sExt = sExtArg.trimmed();
    QString sExe = sExeArg.trimmed();
    const QString sCommand = sCommandArg.trimmed();
    QString sProgId = sProgIdArg.trimmed();
    QString sDescription = sDescriptionArg.trimmed();
    if (!sExt.startsWith(QLatin1Char('.')))
        sExt.prepend(QLatin1Char('.'));
    if (!sExe.isEmpty()) {
        if (!sExe.contains(QLatin1Char('.')))
            sExe += QLatin1String(".exe");
        sExe += QLatin1Char(' ');
    }
    // With the defaults, "txt" gives the ProgID "progID.txt" and the description "Descripción de
    // progID.txt".
    if (sProgId.isEmpty())
        sProgId = QStringLiteral("progID") + sExt;
    if (sDescription.isEmpty())
        sDescription = QStringLiteral("Descripción de ") + sProgId;
    // Only the first & is removed from the verb's key name, while the title keeps it: "&Abrir"
    // names the key "Abrir" with the title "&Abrir".
    QString comando = sCommand;
    const int amp = comando.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        comando.remove(amp, 1);
    const QString titulo = sCommand;

    const QString hkcr = QStringLiteral("HKEY_CLASSES_ROOT\\");
    // The ProgID and description are written only when the extension has no unnamed value; an
    // existing association keeps its ProgID, and sProgId and sDescription are then ignored.
    if (QueryRegBase(sExt).isEmpty()) {
        SetReg(hkcr + sExt, QString(), sProgId);
        SetReg(hkcr + sProgId, QString(), sDescription);
    }
    const QString id = QueryRegBase(sExt);
    if (id.isEmpty())
        return;
    const QString shell = QStringLiteral("Software\\Classes\\") + id + QStringLiteral("\\shell");
    RA::Hkey h = 0;
    // If the shell key under LocalMachine's Software\Classes cannot be created, nothing more is
    // written.
    if (RA::crear(RA::LocalMachine, shell, &h) != RA::Exito)
        return;
    RA::cerrar(h);
    const QString base = QStringLiteral("HKEY_LOCAL_MACHINE\\") + shell + QLatin1Char('\\');
    // The %1 is written literally: with sExe "notepad", the command is notepad.exe "%1".
    const QString lineaOrden = sExe + QStringLiteral("\"%1\"");
    // The comparison is case-sensitive, so "Open" is treated as another verb and gets its own
    // title key.
    if (comando != QLatin1String("open")) {
        SetReg(base + comando, QString(), titulo);
        if (!sExe.isEmpty())
            SetReg(base + comando + QStringLiteral("\\command"), QString(), lineaOrden);
    } else if (!sExe.isEmpty()) {
        SetReg(base + QStringLiteral("open\\command"), QString(), lineaOrden);
    }
    if (bDefault)
        SetReg(QStringLiteral("HKEY_LOCAL_MACHINE\\") + shell, QString(), comando);
}

void ClsRegistro::DesasociarExt(const QString& sExtArg) {
    // Unlike AsociarExt, this method does not trim blanks.
    QString sExt = sExtArg;
    if (!sExt.startsWith(QLatin1Char('.')))
        sExt.prepend(QLatin1Char('.'));
    const QString id = QueryRegBase(sExt);
    // An extension with no ProgID is left alone; otherwise the trees of both the extension and its
    // ProgID are deleted with hKey HKEY_CLASSES_ROOT.
    if (id.isEmpty())
        return;
    DeleteKey(sExt, QString(), HKEY_CLASSES_ROOT);
    DeleteKey(id, QString(), HKEY_CLASSES_ROOT);
}

qint64 ClsRegistro::OpenKeyEx(qint64 hKey, const QString& lpSubKey, qint64, qint64 samDesired,
                              qint64& phkResult) {
    RA::Hkey h = 0;
    // The access is the low 32 bits of samDesired, and ulOptions is unused; phkResult is written
    // on every call with the handle as abrir left it.
    const long r = RA::abrir(aHkey(hKey), lpSubKey, static_cast<quint32>(samDesired), &h);
    phkResult = h;
    return r;
}

qint64 ClsRegistro::OpenKeyQuery(qint64 hKey, const QString& lpSubKey, qint64, qint64,
                                 qint64& phkResult) {
    RA::Hkey h = 0;
    // The access asked for is ignored, and the key always opens for querying values.
    const long r = RA::abrir(aHkey(hKey), lpSubKey, KEY_QUERY_VALUE, &h);
    phkResult = h;
    return r;
}

qint64 ClsRegistro::CloseKey(qint64 hKey) {
    return RA::cerrar(aHkey(hKey));
}

qint64 ClsRegistro::QueryInfoKey(qint64 hKey, qint64& lpcbMaxValueNameLen) {
    RA::InfoClave info;
    const long r = RA::info(aHkey(hKey), &info);
    // lpcbMaxValueNameLen changes only on success.
    if (r == RA::Exito)
        lpcbMaxValueNameLen = info.largoMaximoNombreValor;
    return r;
}

qint64 ClsRegistro::EnumKeyEx(qint64 hKey, qint64 dwIndex, QString& lpName, qint64& lpcbName) {
    QString nombre;
    const long r = RA::enumerarClave(aHkey(hKey), int(dwIndex), &nombre);
    if (r != RA::Exito)
        return r;
    // The caller's buffer must hold the name and its NUL.
    if (lpcbName < nombre.size() + 1)
        return ERROR_MORE_DATA;
    // On success, lpcbName becomes the length without the NUL: "Software" needs at least 9 on
    // entry and gives back 8, while 8 on entry answers ERROR_MORE_DATA and leaves both outputs
    // untouched.
    lpName = nombre;
    lpcbName = nombre.size();
    return r;
}

qint64 ClsRegistro::EnumValue(qint64 hKey, qint64 dwIndex, QString& lpValueName,
                              qint64& lpcbValueName, qint64, qint64& lpType, QByteArray& lpData,
                              qint64& lpcbData) {
    QString nombre;
    quint32 tipo = 0;
    QByteArray datos;
    const long r = RA::enumerarValor(aHkey(hKey), int(dwIndex), &nombre, &tipo, &datos);
    if (r != RA::Exito)
        return r;
    // lpType is set even when a buffer is too small; in that case only lpcbData receives the size
    // needed. The data needs no room for a NUL, unlike the name.
    lpType = tipo;
    if (lpcbValueName < nombre.size() + 1 || lpcbData < datos.size()) {
        lpcbData = datos.size();
        return ERROR_MORE_DATA;
    }
    lpValueName = nombre;
    lpcbValueName = nombre.size();
    lpData = datos;
    lpcbData = datos.size();
    return r;
}

qint64 ClsRegistro::EnumValueString(qint64 hKey, qint64 dwIndex, QString& lpValueName,
                                    qint64& lpcbValueName, qint64 lpReserved, qint64& lpType,
                                    QString& lpData, qint64& lpcbData) {
    QByteArray datos;
    const qint64 r =
        EnumValue(hKey, dwIndex, lpValueName, lpcbValueName, lpReserved, lpType, datos, lpcbData);
    // The text is decoded only on success, up to the first NUL.
    if (r == ERROR_SUCCESS)
        lpData = bytesATexto(datos);
    return r;
}

qint64 ClsRegistro::RegSetValue2(qint64 hKey, const QString& lpSubKey, qint64, QString& lpData,
                                 qint64) {
    // lpSubKey is the name of the value written on the open key, as REG_SZ without the NUL that
    // SetReg adds; dwType and cbData are unused.
    return RA::escribirValor(aHkey(hKey), lpSubKey, RA::RegSz, Texto1252::codificar(lpData));
}

qint64 ClsRegistro::DeleteKeyWin95(qint64 hKey, const QString& szKey) {
    // Deletes one key only, with no walk of its subkeys as DeleteKey does.
    return RA::borrarClave(aHkey(hKey), szKey);
}
