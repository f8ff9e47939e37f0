#include "animacionpanel.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

AnimacionPanel::AnimacionPanel(QObject* contexto, std::function<void()> paso)
    : paso_(std::move(paso)) {
    descriptor_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (descriptor_ >= 0) {
        notificador_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, contexto);
        QObject::connect(notificador_, &QSocketNotifier::activated, contexto, [this] { aviso(); });
    }
}

AnimacionPanel::~AnimacionPanel() {
    detener();
    delete notificador_;
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void AnimacionPanel::iniciar() {
    if (hilo_.joinable() || descriptor_ < 0)
        return;
    {
        std::lock_guard<std::mutex> l(mutex_);
        parar_ = false;
    }
    hilo_ = std::thread([this] { trabajar(); });
}

void AnimacionPanel::detener() {
    if (!hilo_.joinable())
        return;
    {
        std::lock_guard<std::mutex> l(mutex_);
        parar_ = true;
    }
    despertar_.notify_all();
    hilo_.join();
    vaciar(); // a notice written just before the stop is not a step any more
}

void AnimacionPanel::trabajar() {
    std::unique_lock<std::mutex> l(mutex_);
    while (!parar_) {
        const std::uint64_t uno = 1;
        // The step is the panel's, on its own thread; the worker only says it is due.
        [[maybe_unused]] const ssize_t n = ::write(descriptor_, &uno, sizeof uno);
        const auto espera = std::chrono::milliseconds(std::max(1, intervalo_.load()));
        despertar_.wait_for(l, espera, [this] { return parar_; });
    }
}

void AnimacionPanel::vaciar() {
    std::uint64_t cuenta = 0;
    while (::read(descriptor_, &cuenta, sizeof cuenta) > 0) {
    }
}

void AnimacionPanel::aviso() {
    std::uint64_t cuenta = 0;
    if (::read(descriptor_, &cuenta, sizeof cuenta) <= 0)
        return;
    // Steps that piled up while the thread was busy count as one: the pictures go on one at a
    // time, never jumping.
    if (hilo_.joinable())
        paso_();
}
