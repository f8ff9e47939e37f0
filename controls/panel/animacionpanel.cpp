/*
 * A worker thread wakes every intervalo_ milliseconds and queues a call to receptor_, which lives
 * on the context's thread, where aviso runs paso_. pendiente_ keeps at most one notice queued;
 * generacion_ lets detener() void notices still queued when it stops. Steps run only after
 * iniciar() succeeds, and detener() returns only once the worker has been joined.
 */
#include "animacionpanel.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <chrono>

AnimacionPanel::AnimacionPanel(QObject* contexto, std::function<void()> paso)
    : paso_(std::move(paso)) {
    if (contexto) {
        // A plain QObject moved to the context's thread, so the queued calls run in that thread's
        // event loop.
        receptor_ = std::make_unique<QObject>();
        receptor_->moveToThread(contexto->thread());
    }
}

AnimacionPanel::~AnimacionPanel() {
    detener();
    // Deleting the receiver drops the calls still queued to it.
}

QString AnimacionPanel::fallo() const {
    std::lock_guard<std::mutex> l(mutex_);
    return fallo_;
}

bool AnimacionPanel::iniciar() {
    // A running worker counts as success and is not restarted.
    if (hilo_.joinable())
        return true;
    std::lock_guard<std::mutex> l(mutex_);
    if (!receptor_) {
        fallo_ = QStringLiteral("La animación no tiene un control al que avisar.");
        return false;
    }
    // Queued calls need an event dispatcher on the target thread; checking now turns a silent
    // stall into a reported failure.
    if (!receptor_->thread() || !QAbstractEventDispatcher::instance(receptor_->thread())) {
        fallo_ = QStringLiteral("La animación no puede avisar al control: su hilo no atiende "
                                "eventos.");
        return false;
    }
    fallo_.clear();
    parar_ = false;
    pendiente_ = false;
    hilo_ = std::thread([this] { trabajar(); });
    return true;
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
    // A call queued just before the stop is not a step any more.
    ++generacion_;
    pendiente_ = false;
}

void AnimacionPanel::trabajar() {
    std::unique_lock<std::mutex> l(mutex_);
    while (!parar_) {
        // The step is the panel's, on its own thread; the worker only says it is due.
        if (!pendiente_.exchange(true)) {
            const unsigned generacion = generacion_.load();
            if (!QMetaObject::invokeMethod(
                    receptor_.get(), [this, generacion] { aviso(generacion); },
                    Qt::QueuedConnection)) {
                fallo_ = QStringLiteral("La animación no pudo avisar al control y se ha parado.");
                qWarning("%s", qUtf8Printable(fallo_));
                return;
            }
        }
        // Intervals below 1 wait 1 ms; the value is read on every pass, so setIntervalo counts
        // from the next wait.
        const auto espera = std::chrono::milliseconds(std::max(1, intervalo_.load()));
        despertar_.wait_for(l, espera, [this] { return parar_; });
    }
}

void AnimacionPanel::aviso(unsigned generacion) {
    if (generacion != generacion_.load())
        return; // told before a stop
    pendiente_ = false;
    // A notice taken after the worker was joined does not step.
    if (hilo_.joinable())
        paso_();
}
