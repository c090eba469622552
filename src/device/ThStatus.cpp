#include "ThStatus.h"

#include "CommLink.h"

namespace {

constexpr unsigned kLineEvents =
    platform::kEventCts | platform::kEventDsr | platform::kEventRlsd | platform::kEventError | platform::kEventRing;
// A port that fails its waits (a device pulled out) is asked again this often.
constexpr std::chrono::milliseconds kRetryPause{20};

}  // namespace

void TStatusThread::Execute() {
    if (Link.ReadModemLines()) Link.lastEventMask.store(0);
    while (!Terminated()) {
        unsigned events = 0;
        if (!Link.port->WaitModemEvent(events_, events)) {
            Pause(kRetryPause);
            continue;
        }
        Link.lastEventMask.store(events);
        if ((events & kLineEvents) && Link.ReadModemLines() && Link.control == ccHard && Link.cts) {
            // In step with the ring, so that a writer that has just reset the event sees it set again.
            Link.out.WithUsed([this](std::size_t used) {
                if (used > 0) Link.writeWake.Set();
            });
        }
        if (events & platform::kEventRxChar) Link.readWake.Set();
        Link.statusChanged.Set();
    }
}
