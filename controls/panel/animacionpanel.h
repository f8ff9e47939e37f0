#pragma once

#include "common/exportakora.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// The picture animation of a panel: a worker thread that, every `intervalo` milliseconds, tells
// the user-interface thread that one step is due. The worker never touches the panel: it queues a
// call to the context's thread, and the panel advances its picture and repaints there. Steps told
// while one is still queued count as one, so the pictures go on one at a time, never jumping. The
// wait between steps is a condition variable, so detener() ends it at once and joins the worker;
// steps told but not yet taken are dropped.
class KORA_OCX_EXPORT AnimacionPanel {
public:
    // `paso` runs on the context's thread, once per notice.
    AnimacionPanel(QObject* contexto, std::function<void()> paso);
    ~AnimacionPanel();
    AnimacionPanel(const AnimacionPanel&) = delete;
    AnimacionPanel& operator=(const AnimacionPanel&) = delete;

    // Starts the worker. False, with fallo() saying why, when the steps could never reach the
    // context's thread (no context, or a thread without an event loop); nothing starts then.
    bool iniciar();
    void detener();
    bool activa() const { return hilo_.joinable(); }
    QString fallo() const;
    // Read by the worker at every step.
    void setIntervalo(int ms) { intervalo_.store(ms); }
    int intervalo() const { return intervalo_.load(); }

private:
    void trabajar();
    void aviso(unsigned generacion);

    std::function<void()> paso_;
    std::unique_ptr<QObject> receptor_; // the queued calls go to it, in the context's thread
    std::atomic<int> intervalo_{200};
    std::atomic<bool> pendiente_{false};
    std::atomic<unsigned> generacion_{0};
    mutable std::mutex mutex_;
    std::condition_variable despertar_;
    bool parar_ = false;
    QString fallo_;
    std::thread hilo_;
};
