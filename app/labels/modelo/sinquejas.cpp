/*
 * Silences Qt messages and the standard error while the object lives. The constructor installs an
 * empty message handler and points descriptor 2 at /dev/null, keeping a duplicate, and the
 * destructor restores both.
 */
#include "labels/modelo/sinquejas.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

SinQuejasEnConsola::SinQuejasEnConsola() {
    anterior_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::fflush(stderr);
    copia_ = ::dup(STDERR_FILENO);
    const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (copia_ >= 0 && nulo >= 0)
        ::dup2(nulo, STDERR_FILENO);
    if (nulo >= 0)
        ::close(nulo);
}

SinQuejasEnConsola::~SinQuejasEnConsola() {
    std::fflush(stderr);
    if (copia_ >= 0) {
        ::dup2(copia_, STDERR_FILENO);
        ::close(copia_);
    }
    qInstallMessageHandler(anterior_);
}
