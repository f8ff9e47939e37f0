/*
 * Runs the spreadsheet-writing Python script named by KORA_HACER_HOJAS on a folder, adding "extra"
 * when asked, and waits up to two minutes. It returns an empty string on success, otherwise
 * standard error plus the process error text.
 */
#include "hojasprueba.h"

#include <QProcess>

QString HacerHojas(const QString& carpeta, bool extra) {
    QProcess p;
    QStringList argumentos{QStringLiteral(KORA_HACER_HOJAS), carpeta};
    if (extra)
        argumentos << QStringLiteral("extra");
    // Debian's own Python, where its python3-openpyxl, python3-odf and python3-xlwt are.
    p.start(QStringLiteral("/usr/bin/python3"), argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
}
