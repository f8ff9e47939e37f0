#include "lectorjet.h"

#include "errorqvr.h"
#include "lectorjetdirecto.h"

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizers reserve terabytes of address space for their shadow memory at start: a child
// under an address-space limit could not allocate anything. Built with one, the child runs without
// that limit (the processor limit and the wait still hold).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORA_JET_SIN_LIMITE_DE_MEMORIA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define KORA_JET_SIN_LIMITE_DE_MEMORIA 1
#endif
#endif

namespace {
constexpr quint32 Marca = 0x4A455451; // "QTEJ"
constexpr quint8 Correcto = 0;
constexpr quint8 Fallido = 1;

[[noreturn]] void fallo(int numero, const QString& archivo) {
    throw ErrorQVR(numero, ErrorQVR::descripcionDe(numero) + QStringLiteral(" (") + archivo +
                               QLatin1Char(')'));
}

// The child's limits. Only system calls: it runs between fork() and the reading.
void limitar(int esperaMs) {
#ifndef KORA_JET_SIN_LIMITE_DE_MEMORIA
    // The child starts as a copy of this process, which may already be large: the limit is what it
    // has plus the allowance.
    rlim_t actual = 0;
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char texto[64] = {};
        if (::read(fd, texto, sizeof texto - 1) > 0)
            actual = static_cast<rlim_t>(std::strtoull(texto, nullptr, 10)) *
                     static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        ::close(fd);
    }
    const rlimit memoria{actual + static_cast<rlim_t>(LectorJet::MemoriaMaxima),
                         actual + static_cast<rlim_t>(LectorJet::MemoriaMaxima)};
    ::setrlimit(RLIMIT_AS, &memoria);
#endif
    // Past the soft limit the kernel sends SIGXCPU, past the hard one SIGKILL.
    const rlim_t segundos = static_cast<rlim_t>(esperaMs / 1000 + 1);
    const rlimit cpu{segundos, segundos + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
}

bool escribirTodo(int fd, const QByteArray& datos) {
    const char* p = datos.constData();
    qint64 quedan = datos.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(quedan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        quedan -= n;
    }
    return true;
}

// Runs trabajo in a child process and gives its answer to respuesta. ErrorQVR raised in the child
// comes back as it was; a child that dies, is killed, overruns the wait or answers something
// malformed gives 3343 for the file.
void enHijo(const QString& archivo, const LectorJet::Opciones& opciones,
            const std::function<void(QDataStream&)>& trabajo,
            const std::function<void(QDataStream&)>& respuesta) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        fallo(NumError::NoSePuedeAbrir, archivo);
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        fallo(NumError::NoSePuedeAbrir, archivo);
    }
    if (hijo == 0) {
        // The child: read, write the answer, leave without running this process's exit code.
        ::close(tubo[0]);
        limitar(opciones.esperaMs);
        QByteArray salida;
        try {
            if (opciones.enElHijo)
                opciones.enElHijo();
            try {
                QDataStream s(&salida, QIODevice::WriteOnly);
                s.setVersion(QDataStream::Qt_6_0);
                s << Marca << Correcto;
                trabajo(s);
            } catch (const ErrorQVR& e) {
                salida.clear();
                QDataStream s(&salida, QIODevice::WriteOnly);
                s.setVersion(QDataStream::Qt_6_0);
                s << Marca << Fallido << qint32(e.numero) << e.descripcion;
            }
        } catch (...) {
            ::_exit(3);
        }
        const bool escrito = escribirTodo(tubo[1], salida);
        std::fflush(nullptr); // libmdb's messages reach the output as they did in this process
        ::_exit(escrito ? 0 : 4);
    }

    ::close(tubo[1]);
    QByteArray recibido;
    bool completo = false;
    // Asked once at the start, so that every read shows, however fast it is.
    bool cancelado = opciones.seguir && !opciones.seguir();
    QDeadlineTimer plazo(opciones.esperaMs);
    while (!cancelado) {
        const qint64 quedaMs = plazo.remainingTime();
        if (quedaMs == 0)
            break;
        pollfd p{tubo[0], POLLIN, 0};
        const int n = ::poll(
            &p, 1, static_cast<int>(opciones.seguir ? std::min<qint64>(quedaMs, 100) : quedaMs));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 && opciones.seguir) {
            if (!opciones.seguir()) {
                cancelado = true;
                break;
            }
            continue;
        }
        if (n <= 0)
            break;
        char trozo[65536];
        const ssize_t leidos = ::read(tubo[0], trozo, sizeof trozo);
        if (leidos < 0 && errno == EINTR)
            continue;
        if (leidos < 0)
            break;
        if (leidos == 0) {
            completo = true;
            break;
        }
        recibido.append(trozo, leidos);
        if (recibido.size() > LectorJet::RespuestaMaxima)
            break;
    }
    ::close(tubo[0]);
    if (!completo)
        ::kill(hijo, SIGKILL);
    int estado = 0;
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    if (cancelado)
        throw ErrorQVR(NumError::Cancelado,
                       QString::fromUtf8("Lectura de %1 cancelada").arg(archivo));
    if (!completo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        fallo(NumError::FormatoNoReconocido, archivo);

    QDataStream s(recibido);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 marca = 0;
    quint8 tipo = 0;
    s >> marca >> tipo;
    if (s.status() != QDataStream::Ok || marca != Marca)
        fallo(NumError::FormatoNoReconocido, archivo);
    if (tipo == Fallido) {
        qint32 numero = 0;
        QString descripcion;
        s >> numero >> descripcion;
        if (s.status() != QDataStream::Ok || !s.atEnd() || numero == 0)
            fallo(NumError::FormatoNoReconocido, archivo);
        throw ErrorQVR(numero, descripcion);
    }
    if (tipo != Correcto)
        fallo(NumError::FormatoNoReconocido, archivo);
    respuesta(s);
    if (s.status() != QDataStream::Ok || !s.atEnd())
        fallo(NumError::FormatoNoReconocido, archivo);
}
} // namespace

LectorJet::LectorJet(const QString& archivo) : LectorJet(archivo, Opciones()) {}

LectorJet::LectorJet(const QString& archivo, Opciones opciones)
    : archivo_(archivo), opciones_(std::move(opciones)) {
    if (!QFileInfo::exists(archivo))
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado) +
                           QStringLiteral(" (") + archivo + QLatin1Char(')'));
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        fallo(NumError::NoSePuedeAbrir, archivo);
    f.close();
    enHijo(
        archivo_, opciones_, [this](QDataStream& s) { s << LectorJetDirecto(archivo_).tablas(); },
        [this](QDataStream& s) { s >> tablas_; });
}

QStringList LectorJet::tablas() {
    return tablas_;
}

TablaLeida LectorJet::leer(const QString& tabla) {
    TablaLeida r;
    enHijo(
        archivo_, opciones_,
        [&](QDataStream& s) {
            const TablaLeida t = LectorJetDirecto(archivo_).leer(tabla);
            s << t.columnas << t.filas << t.sinLeer;
        },
        [&](QDataStream& s) { s >> r.columnas >> r.filas >> r.sinLeer; });
    for (const QVariantList& fila : r.filas)
        if (fila.size() != r.columnas.size())
            fallo(NumError::FormatoNoReconocido, archivo_);
    return r;
}
