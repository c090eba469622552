#pragma once
// What the port component shares with its five worker threads: the open
// port, the two rings, the wake events, the line states the status thread
// keeps, and the hand-over of events to the component's main thread. The
// component owns one; each thread holds a reference to it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "CommThread.h"
#include "DataRing.h"
#include "SerialPort.h"

enum TComControl { ccNone, ccSoft, ccHard };
enum TEventState { evRxChar, evRxEventChar, evTxEmpty, evCTS, evDSR, evRlsd, evBreak, evError, evRing };

// A set of TEventState: element n is bit n, which is also its comm event mask.
using TEventStates = unsigned;
constexpr TEventStates EventStates(std::initializer_list<TEventState> states) {
    TEventStates set = 0;
    for (TEventState state : states) set |= 1u << state;
    return set;
}
inline constexpr TEventStates kDefaultMonitorEvents =
    EventStates({evRxChar, evTxEmpty, evCTS, evDSR, evRlsd, evBreak, evError, evRing});

struct CommLink {
    // Set while the threads run; the component opens and closes it around them.
    platform::SerialPort* port = nullptr;

    DataRing in;   // filled by the reader thread, emptied by GetBlock
    DataRing out;  // filled by PutBlock, emptied by the writer thread

    TWakeEvent readWake{false};
    TWakeEvent writeWake{true};  // stays set while the output ring holds data
    TWakeEvent dataReceived{false};
    TWakeEvent statusChanged{false};

    // Written by the status thread, read by anyone.
    std::atomic<bool> cts{false}, dsr{false}, dcd{false}, ring{false};
    std::atomic<std::uint32_t> lastEventMask{0};
    std::atomic<int> lastError{0};
    std::atomic<TComControl> control{ccNone};
    std::atomic<TEventStates> monitorEvents{kDefaultMonitorEvents};

    // Takes CTS, DSR, DCD and Ring from the driver; false when it cannot say.
    bool ReadModemLines();

    // Worker side of the hand-over: runs `raise` on the main thread and
    // returns when it has run or `from` is asked to end.
    void Deliver(const TCommThread& from, std::function<void()> raise);
    // Main side: runs what waits for the main thread.
    void ServeEvents();
    // Set by the main side: the wake-up of its event loop for one delivery,
    // made before the delivery is queued and run after; empty when there is
    // no event loop.
    std::function<std::function<void()>()> prepareWake;
    // Asks `thread` to end, wakes it, and serves deliveries until it has.
    void StopThread(TCommThread& thread, const std::function<void()>& wake);

    // For TCommThread: a thread was asked to end, or has ended.
    void WakeDeliveryWaiters();
    void ThreadFinished(std::atomic<bool>& finished);

private:
    struct Delivery {
        std::function<void()> raise;
        bool done = false;  // under deliveryMutex_
    };
    std::mutex deliveryMutex_;
    std::condition_variable deliveryChanged_;  // a delivery queued or done, a thread asked to end or ended
    std::deque<std::shared_ptr<Delivery>> pending_;
};
