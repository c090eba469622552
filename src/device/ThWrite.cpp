#include "ThWrite.h"

#include "CommLink.h"

namespace {

constexpr int kRetryWaitMs = 50;

}  // namespace

void TWriteThread::Execute() {
    while (!Terminated()) {
        Link.writeWake.Wait();
        if (Terminated()) break;
        bool idle = false;
        // Reset in step with the ring: PutBlock adds under its lock before setting the event again.
        Link.out.WithUsed([&](std::size_t used) {
            idle = used == 0 || (Link.control == ccHard && !Link.cts);
            if (idle) Link.writeWake.Reset();
        });
        if (!idle) WriteRing();
    }
}

void TWriteThread::WriteRing() {
    while (!Terminated()) {
        const std::span<const char> chunk = Link.out.ReadSpace();
        if (chunk.empty()) {
            Link.out.Consumed(0);
            return;
        }
        const long written = Link.port->Write(chunk.data(), chunk.size());
        if (written <= 0) {
            // Driver queue full or a failure: wait for room and try again.
            Link.port->WaitReady(platform::IoSide::Output, kRetryWaitMs);
            continue;
        }
        Link.out.Consumed(static_cast<std::size_t>(written));
    }
}
