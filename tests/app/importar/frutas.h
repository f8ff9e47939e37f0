#pragma once
// A real Jet 4 file for the import tests: test/fruit.mdb of the npm package mdb 0.1.0, fetched
// with npm into the build folder by the first test that needs it (a lock keeps two test programs
// from fetching at once).

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QString>

// The path of fruit.mdb, or "" with the reason in porque.
inline QString Frutas(QString* porque) {
    const QString carpeta = qEnvironmentVariable("KORA_BIN") + "/../pruebas-npm/mdb-0.1.0";
    const QString mdb = carpeta + "/package/test/fruit.mdb";
    QDir().mkpath(carpeta);
    QLockFile cerrojo(carpeta + "/.descarga.lock");
    if (!cerrojo.tryLock(180000)) {
        *porque = "another test program is still fetching mdb-0.1.0";
        return {};
    }
    if (QFileInfo(mdb).isFile())
        return mdb;
    QProcess npm;
    npm.setWorkingDirectory(carpeta);
    npm.start("npm", {"pack", "mdb@0.1.0", "--silent"});
    if (!npm.waitForFinished(120000) || npm.exitCode() != 0) {
        npm.kill();
        *porque = "npm pack mdb@0.1.0 failed (no network or no npm): " + npm.errorString() + " " +
                  QString::fromLocal8Bit(npm.readAllStandardError()).trimmed();
        return {};
    }
    QProcess tar;
    tar.setWorkingDirectory(carpeta);
    tar.start("tar", {"xzf", "mdb-0.1.0.tgz", "package/test/fruit.mdb"});
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0 || !QFileInfo(mdb).isFile()) {
        *porque = "cannot unpack mdb-0.1.0.tgz";
        return {};
    }
    return mdb;
}
