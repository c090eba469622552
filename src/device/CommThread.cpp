/*
 * Provides the wake events and thread base the port's workers use. A TWakeEvent is a flag waited
 * on through a condition variable and cleared by each successful wait unless it is manual-reset. A
 * TCommThread runs Execute on its own thread, then reports its end to the link.
 */
#include "CommThread.h"

#include "CommLink.h"

void TWakeEvent::Set() {
    std::lock_guard lock(mutex_);
    set_ = true;
    changed_.notify_all();
}

void TWakeEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

void TWakeEvent::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
    if (!manualReset_) set_ = false;
}

bool TWakeEvent::WaitFor(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, time, [this] { return set_; })) return false;
    if (!manualReset_) set_ = false;
    return true;
}

TCommThread::~TCommThread() {
    Join();
}

void TCommThread::Start() {
    thread_ = std::thread([this] { Run(); });
}

void TCommThread::Terminate() {
    terminated_.store(true);
    {
        // Notifying under pauseMutex_ keeps a Pause that has just checked Terminated from missing
        // the wake.
        std::lock_guard lock(pauseMutex_);
        pauseEnded_.notify_all();
    }
    Link.WakeDeliveryWaiters();
}

void TCommThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void TCommThread::Pause(std::chrono::milliseconds time) {
    std::unique_lock lock(pauseMutex_);
    pauseEnded_.wait_for(lock, time, [this] { return Terminated(); });
}

void TCommThread::Run() {
    Execute();
    Link.ThreadFinished(finished_);
}
