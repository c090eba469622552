// The emulated ORB-31 fed random changes of its lines. Each input byte is one
// event: 0xF0 unplugs the device, 0xF1 plugs it in, 0xF2 lets 10 ms pass;
// any other byte sets a line by its two low bits (0/1: DTR low/high, 2/3:
// RTS low/high) and, with bit 2 set, then lets its bits 3-5 in ms pass.
#include <chrono>
#include <cstdint>

#include "Orb31Emulator.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto now = std::chrono::steady_clock::time_point{};
    Orb31Emulator device([&now] { return now; });
    device.SetWriteCycle(std::chrono::milliseconds(5));
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t event = data[i];
        if (event == 0xF0) {
            device.SetConnected(false);
        } else if (event == 0xF1) {
            device.SetConnected(true);
        } else if (event == 0xF2) {
            now += std::chrono::milliseconds(10);
        } else {
            const bool high = (event & 1) != 0;
            if (event & 2)
                device.SetRts(high);
            else
                device.SetDtr(high);
            if (event & 4) now += std::chrono::milliseconds((event >> 3) & 7);
        }
        // The wire is low when either side pulls it; nobody reads an unplugged device.
        FuzzCheck(!device.Cts() || (device.Dtr() && device.Connected() && !device.DrivingLow()), "CTS is the wire");
        FuzzCheck(device.AddressCounter() >= 0 && device.AddressCounter() < Orb31Emulator::kMemorySize,
                  "the address counter stays in the memory");
    }
    return 0;
}
