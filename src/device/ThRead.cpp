/*
 * Reads input as long as the ring has room. It waits for the port to report input, then copies
 * what the ring can take and signals dataReceived. When rxchar is monitored, it also records that
 * event in the mask and signals statusChanged. A full ring sleeps on readWake. A failed wait or
 * read pauses 100 ms before the thread tries again.
 */
#include "ThRead.h"

#include <algorithm>

#include "CommLink.h"

namespace {

constexpr std::chrono::milliseconds kRetryPause{100};

}  // namespace

void TReadThread::Execute() {
    while (!Terminated()) {
        if (Link.in.Free() == 0) {
            Link.readWake.Wait();  // GetBlock makes room and sets it
            continue;
        }
        const int ready = Link.port->WaitReady(platform::IoSide::Input, -1);
        if (Terminated()) break;
        if (ready < 0 || !Drain()) Link.readWake.WaitFor(kRetryPause);
    }
}

bool TReadThread::Drain() {
    while (!Terminated()) {
        const long queued = Link.port->InputQueued();
        if (queued < 0) return false;
        const std::span<char> room = Link.in.WriteSpace();
        // Zero means either the ring is full or nothing is queued; both end the drain as a
        // success.
        const std::size_t count = std::min(room.size(), static_cast<std::size_t>(queued));
        if (count == 0) return true;
        const long got = Link.port->Read(room.data(), count);
        if (got < 0) return false;
        if (got == 0) return true;
        Link.in.Produced(static_cast<std::size_t>(got));
        Link.dataReceived.Set();
        if (Link.monitorEvents & EventStates({evRxChar})) {
            Link.lastEventMask.fetch_or(platform::kEventRxChar);
            Link.statusChanged.Set();
        }
    }
    return true;
}
