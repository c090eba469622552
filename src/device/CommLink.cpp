/*
 * Passes events from worker threads to the main thread. Deliver queues a call and blocks until
 * ServeEvents has run it or the worker is asked to end. StopThread keeps serving the queue while
 * it waits for a thread to finish. All of this waits on one mutex and one condition variable,
 * which queuing, completion, termination and a thread's end each notify.
 */
#include "CommLink.h"

bool CommLink::ReadModemLines() {
    unsigned bits = 0;
    if (!port || !port->GetModemStatus(bits)) return false;
    cts = (bits & platform::kModemCts) != 0;
    dsr = (bits & platform::kModemDsr) != 0;
    dcd = (bits & platform::kModemDcd) != 0;
    ring = (bits & platform::kModemRing) != 0;
    return true;
}

void CommLink::StopThread(TCommThread& thread, const std::function<void()>& wake) {
    thread.Terminate();
    wake();
    std::unique_lock lock(deliveryMutex_);
    while (!thread.Finished()) {
        if (!pending_.empty()) {
            lock.unlock();
            ServeEvents();
            lock.lock();
            continue;
        }
        deliveryChanged_.wait(lock);
    }
    lock.unlock();
    thread.Join();
}

void CommLink::ServeEvents() {
    for (;;) {
        std::shared_ptr<Delivery> delivery;
        {
            std::lock_guard lock(deliveryMutex_);
            if (pending_.empty()) return;
            delivery = std::move(pending_.front());
            pending_.pop_front();
        }
        // raise runs with the lock released, so that code it calls can take deliveryMutex_ again,
        // as ClosePort from a handler does through StopThread.
        delivery->raise();
        std::lock_guard lock(deliveryMutex_);
        delivery->done = true;
        deliveryChanged_.notify_all();
    }
}

void CommLink::Deliver(const TCommThread& from, std::function<void()> raise) {
    // Shared, because a terminated worker may return while its delivery is still queued; a later
    // ServeEvents still runs it.
    auto delivery = std::make_shared<Delivery>();
    delivery->raise = std::move(raise);
    // Made before the lock is released below, so that the main thread's taking
    // of the lock orders it before the event loop's use of it.
    const std::function<void()> wake = prepareWake ? prepareWake() : std::function<void()>();
    std::unique_lock lock(deliveryMutex_);
    pending_.push_back(delivery);
    deliveryChanged_.notify_all();
    lock.unlock();
    if (wake) wake();
    lock.lock();
    deliveryChanged_.wait(lock, [&] { return delivery->done || from.Terminated(); });
}

void CommLink::WakeDeliveryWaiters() {
    std::lock_guard lock(deliveryMutex_);
    deliveryChanged_.notify_all();
}

void CommLink::ThreadFinished(std::atomic<bool>& finished) {
    // Storing finished under the lock keeps StopThread from checking Finished and then missing
    // this notify.
    std::lock_guard lock(deliveryMutex_);
    finished.store(true);
    deliveryChanged_.notify_all();
}
