#pragma once

#include "module/exportaclases.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A binary value as GetReg and GetRegBinary hand it out: the bytes read plus one spare element
// at the end (the old clients' arrays had an upper bound equal to the byte count). It converts
// to a QByteArray with that spare element; SetReg recognises it and writes the bytes without the
// spare, while an array of any other origin is written whole.
struct KORA_CLASES_EXPORT ArregloRegistro {
    QByteArray elementos; // the bytes and the spare element
    QByteArray aBytes() const { return elementos; }
};
Q_DECLARE_METATYPE(ArregloRegistro)

// Reads and writes the registry store: typed values under key paths that name their root in long
// ("HKEY_LOCAL_MACHINE\...") or short ("HKLM\...") form, whole-tree deletion, the desktop's
// folders, and the association of a file extension with a program. Operations answer with the
// registry's error codes or empty results; none shows a message.
class KORA_CLASES_EXPORT ClsRegistro : public QObject {
    Q_OBJECT
public:
    enum eHKEY : quint32 {
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
        HKEY_USERS = 0x80000003u,
        HKEY_CURRENT_CONFIG = 0x80000005u,
        HKEY_DYN_DATA = 0x80000006u
    };
    Q_ENUM(eHKEY)
    enum eHKEYError {
        ERROR_SUCCESS = 0,
        ERROR_FILE_NOT_FOUND = 2,
        ERROR_ACCESS_DENIED = 5,
        ERROR_MORE_DATA = 234,
        ERROR_NO_MORE_ITEMS = 259,
        ERROR_BADKEY = 1010
    };
    Q_ENUM(eHKEYError)
    enum eHKEYDataType { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };
    Q_ENUM(eHKEYDataType)
    enum eREGSAM {
        KEY_QUERY_VALUE = 1,
        KEY_SET_VALUE = 2,
        KEY_CREATE_SUB_KEY = 4,
        KEY_ENUMERATE_SUB_KEYS = 8,
        KEY_NOTIFY = 16,
        KEY_CREATE_LINK = 32,
        KEY_READ = 131097,
        KEY_WRITE = 131078,
        KEY_EXECUTE = 131097,
        KEY_ALL_ACCESS = 983103
    };
    Q_ENUM(eREGSAM)

    Q_INVOKABLE explicit ClsRegistro(QObject* parent = nullptr);
    ~ClsRegistro() override;
    // The implicit instance every client shares, for callers that never create one.
    static ClsRegistro& instanciaGlobal();

    Q_INVOKABLE QVariant GetReg(const QString& sKey, const QString& sValue = {},
                                qint64 hKey = HKEY_CURRENT_USER, bool bAsString = false);
    Q_INVOKABLE QString GetRegString(const QString& sKey, const QString& sValue = {},
                                     qint64 hKey = HKEY_CURRENT_USER);
    Q_INVOKABLE QVariant GetRegDWord(const QString& sKey, const QString& sValue = {},
                                     qint64 hKey = HKEY_CURRENT_USER, bool bAsString = false);
    Q_INVOKABLE QVariant GetRegBinary(const QString& sKey, const QString& sValue = {},
                                      qint64 hKey = HKEY_CURRENT_USER, bool bAsString = false);
    Q_INVOKABLE int SetReg(const QString& sKey, const QString& sName, const QVariant& vValue,
                           qint64 hKey = HKEY_CURRENT_USER, int RegDataType = REG_SZ,
                           bool bCreateKey = true);
    Q_INVOKABLE int DeleteKey(const QString& sKey, const QString& sValue = {},
                              qint64 hKey = HKEY_CURRENT_USER);
    Q_INVOKABLE QString QueryRegBase(const QString& sValue, qint64 hKey = HKEY_CLASSES_ROOT);
    // The folder list (name → registry key path, or the folder itself) or, with bSoloClaves,
    // the name list (name → name), keyed by the folder's name.
    Q_INVOKABLE QVariantMap ShellFolders(bool bSoloClaves = false);
    Q_INVOKABLE QString GetFolder(const QVariant& vIndex);
    Q_INVOKABLE void AsociarExt(const QString& sExt, const QString& sExe = {},
                                const QString& sCommand = QStringLiteral("open"),
                                bool bDefault = true, const QString& sProgId = {},
                                const QString& sDescription = {});
    Q_INVOKABLE void DesasociarExt(const QString& sExt);

    // The registry functions, nearly as they are.
    Q_INVOKABLE qint64 OpenKeyEx(qint64 hKey, const QString& lpSubKey, qint64 ulOptions,
                                 qint64 samDesired, qint64& phkResult);
    Q_INVOKABLE qint64 OpenKeyQuery(qint64 hKey, const QString& lpSubKey, qint64 ulOptions,
                                    qint64 samDesired, qint64& phkResult);
    Q_INVOKABLE qint64 CloseKey(qint64 hKey);
    Q_INVOKABLE qint64 QueryInfoKey(qint64 hKey, qint64& lpcbMaxValueNameLen);
    Q_INVOKABLE qint64 EnumKeyEx(qint64 hKey, qint64 dwIndex, QString& lpName, qint64& lpcbName);
    Q_INVOKABLE qint64 EnumValue(qint64 hKey, qint64 dwIndex, QString& lpValueName,
                                 qint64& lpcbValueName, qint64 lpReserved, qint64& lpType,
                                 QByteArray& lpData, qint64& lpcbData);
    Q_INVOKABLE qint64 EnumValueString(qint64 hKey, qint64 dwIndex, QString& lpValueName,
                                       qint64& lpcbValueName, qint64 lpReserved, qint64& lpType,
                                       QString& lpData, qint64& lpcbData);
    Q_INVOKABLE qint64 RegSetValue2(qint64 hKey, const QString& lpSubKey, qint64 dwType,
                                    QString& lpData, qint64 cbData);
    Q_INVOKABLE qint64 DeleteKeyWin95(qint64 hKey, const QString& szKey);

    // Splits a key path into its root and the path below it.
    static void partirClave(const QString& sKey, qint64 hKey, quint32* raiz, QString* ruta);

private:
    // (name, key path or folder) and (name, name), in the order found.
    QList<QPair<QString, QString>> carpetas_;
    QList<QPair<QString, QString>> nombres_;
};
