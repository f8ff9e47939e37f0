#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;
class QObject;

// The picture animation of a panel: a worker thread that, every `intervalo` milliseconds, tells
// the user-interface thread that one step is due. The worker never touches the panel: it writes
// to an event descriptor that a socket notifier of the panel's thread watches, and the panel
// advances its picture and repaints there. The wait between steps is a condition variable, so
// detener() ends it at once and joins the worker; steps told but not yet taken are dropped.
class AnimacionPanel {
public:
    // `paso` runs on the user-interface thread, once per notice.
    AnimacionPanel(QObject* contexto, std::function<void()> paso);
    ~AnimacionPanel();
    AnimacionPanel(const AnimacionPanel&) = delete;
    AnimacionPanel& operator=(const AnimacionPanel&) = delete;

    void iniciar();
    void detener();
    bool activa() const { return hilo_.joinable(); }
    // Read by the worker at every step.
    void setIntervalo(int ms) { intervalo_.store(ms); }
    int intervalo() const { return intervalo_.load(); }

private:
    void trabajar();
    void aviso();
    void vaciar();

    std::function<void()> paso_;
    std::atomic<int> intervalo_{200};
    std::mutex mutex_;
    std::condition_variable despertar_;
    bool parar_ = false;
    std::thread hilo_;
    int descriptor_ = -1;
    QSocketNotifier* notificador_ = nullptr;
};
