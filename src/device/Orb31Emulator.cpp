/*
 * Simulates the memory chip from changes on the host lines. Each setter stores a line and calls
 * Update, which compares the clock and data wires with the last values seen and dispatches to
 * ClockRose, ClockFell, Start or Stop. Those run a phase machine whose received bytes go through
 * Accept. Written bytes collect in page_ and reach memory_ only at Stop, which also starts the
 * busy time. Reads go out through SendNextByte and DriveBit, which set driveLow_, the device's
 * pull on the wire that Wire and Cts report. Test faults that are scheduled by clock count are
 * counted down in Update.
 */
#include "Orb31Emulator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint8_t kDeviceCodeMask = 0xF8;  // 1010, chip select, not the address or direction bits
constexpr std::uint8_t kDeviceCode = 0xA0;      // 1010 with chip select 0

}  // namespace

Orb31Emulator::Orb31Emulator(Clock clock)
    : now_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {
    // Erased memory reads 0xFF; -1 in page_ marks a slot not written in the current page write.
    memory_.fill(0xFF);
    page_.fill(-1);
}

bool Orb31Emulator::Wire() const {
    if (wireFault_ == WireFault::StuckLow) return false;
    if (wireFault_ == WireFault::StuckHigh) return true;
    // The wire is open-drain: it is high only when DTR releases it and the device does not pull it
    // low. A stuck fault overrides both.
    return dtr_ && !driveLow_;
}

bool Orb31Emulator::Cts() const {
    return connected_ && Wire();
}

bool Orb31Emulator::Busy() const {
    return now_() < busyUntil_;
}

void Orb31Emulator::SetDtr(bool high) {
    dtr_ = high;
    Update();
}

void Orb31Emulator::SetRts(bool high) {
    rts_ = high;
    Update();
}

void Orb31Emulator::SetWireFault(WireFault fault) {
    wireFault_ = fault;
    Update();
}

void Orb31Emulator::SetConnected(bool connected) {
    connected_ = connected;
    GoIdle();
    // Cleared so that a countdown that has just unplugged the device, or one still pending, does
    // not fire after a replug.
    unplugAfter_ = 0;
    // A device plugged in takes the lines as they are now; no edge is seen.
    lastScl_ = rts_;
    lastSda_ = Wire();
}

void Orb31Emulator::FailAckFromByte(int n) {
    failAckFrom_ = n;
    // The count restarts so that n counts from this call: with n 3, the first two bytes are
    // acknowledged and the third and later are refused.
    acceptedBytes_ = 0;
}

void Orb31Emulator::SetFlippedBit(int address, int bit) {
    // The address wraps modulo 1024 and only the low three bits of bit are used, so bit 9 flips
    // bit 1. XOR means a second call with the same pair cancels the first.
    flipped_[static_cast<std::size_t>(address % kMemorySize)] ^= static_cast<std::uint8_t>(1u << (bit & 7));
}

void Orb31Emulator::ClearFlippedBits() {
    flipped_.fill(0);
}

void Orb31Emulator::UnplugAfterClocks(int n) {
    unplugAfter_ = n;
}

void Orb31Emulator::WireFaultAfterClocks(int n, WireFault fault) {
    wireFaultAfter_ = n;
    pendingWireFault_ = fault;
}

// One host line or a fault has changed: at most one wire changes per call.
void Orb31Emulator::Update() {
    // While unplugged, line changes are only recorded, so a reconnect sees no stale edge.
    if (!connected_) {
        lastScl_ = rts_;
        lastSda_ = Wire();
        return;
    }
    const bool scl = rts_;
    const bool sda = Wire();
    // A clock change wins. The data level is recorded with it, so no data edge is taken from the
    // same call.
    if (scl != lastScl_) {
        lastScl_ = scl;
        lastSda_ = sda;
        if (scl) {
            ++risingEdges_;
            ClockRose(sda);
            // With n 1 the fault sets in just after this edge's bit has been sampled.
            if (wireFaultAfter_ > 0 && --wireFaultAfter_ == 0) wireFault_ = pendingWireFault_;
            if (unplugAfter_ > 0 && --unplugAfter_ == 0) SetConnected(false);
        } else {
            ClockFell();
        }
    } else if (sda != lastSda_) {
        lastSda_ = sda;
        // While the clock is high, data rising is a STOP and data falling is a START.
        if (scl) sda ? Stop() : Start();
    }
    // The device's own output changes only while the clock is low.
    lastSda_ = Wire();
}

void Orb31Emulator::ClockRose(bool sda) {
    // During the acknowledge clock the device owns the wire, so the host's level is not counted as
    // a bit.
    if (phase_ == Phase::Idle || ackSlot_) return;
    ++pulses_;
    if (phase_ == Phase::ReadData) {
        // In a read, only the ninth host bit matters: a low wire there is the host's acknowledge.
        if (pulses_ == 9) hostAck_ = !sda;
        return;
    }
    // Bits shift in most significant first; 1,0,1,0,0,0,0,0 gives 0xA0.
    if (pulses_ <= 8) shift_ = static_cast<std::uint8_t>((shift_ << 1) | (sda ? 1 : 0));
}

void Orb31Emulator::ClockFell() {
    if (phase_ == Phase::Idle) return;
    if (ackSlot_) {
        // End of the ninth clock: let the wire go, then send if reading.
        ackSlot_ = false;
        driveLow_ = false;
        pulses_ = 0;
        shift_ = 0;
        if (phase_ == Phase::ReadData) SendNextByte();
        return;
    }
    if (phase_ == Phase::ReadData) {
        if (pulses_ < 8) {
            // SendNextByte has already driven bit 7, so the falling edge after pulse 1 drives bit
            // 6, and the one after pulse 7 drives bit 0.
            DriveBit(7 - pulses_);
        } else if (pulses_ == 8) {
            driveLow_ = false;  // the host's acknowledge slot
        } else if (pulses_ == 9) {
            // Without the host's acknowledge the device goes idle, and GoIdle releases the wire.
            if (hostAck_)
                SendNextByte();
            else
                GoIdle();
        }
        return;
    }
    // The eighth falling edge completes a byte. A refused byte leaves the wire free, and the host
    // reads that high wire as no acknowledge.
    if (pulses_ == 8) {
        if (Accept(shift_)) {
            ackSlot_ = true;
            driveLow_ = true;
        } else {
            GoIdle();
        }
    }
}

void Orb31Emulator::Start() {
    GoIdle();  // a START without a STOP aborts a page write
    phase_ = Phase::Control;
}

void Orb31Emulator::Stop() {
    // A STOP straight after the word address stores nothing and starts no write cycle; it only
    // sets the address counter.
    if (phase_ == Phase::WriteData && pageDirty_) {
        // Only written slots are stored. For example, three bytes from offset 14 land at page
        // offsets 14, 15 and 0.
        for (int i = 0; i < kPageSize; ++i)
            if (page_[static_cast<std::size_t>(i)] >= 0)
                memory_[static_cast<std::size_t>(pageBase_ + i)] =
                    static_cast<std::uint8_t>(page_[static_cast<std::size_t>(i)]);
        written_ = true;
        busyUntil_ = now_() + writeCycle_;
    }
    GoIdle();
}

bool Orb31Emulator::Accept(std::uint8_t byte) {
    // The mask ignores the address and direction bits, so 0xA5 passes as a read of block 2. A
    // refused control byte is not counted.
    if (phase_ == Phase::Control && ((byte & kDeviceCodeMask) != kDeviceCode || Busy())) return false;
    ++acceptedBytes_;
    ++totalAccepted_;
    // Control bytes count toward the failure threshold as well.
    if (failAckFrom_ > 0 && acceptedBytes_ >= failAckFrom_) return false;
    switch (phase_) {
        case Phase::Control:
            block_ = (byte >> 1) & 3;
            // A read keeps address_ as it stands, so it carries on from the counter.
            phase_ = (byte & 1) ? Phase::ReadData : Phase::WordAddress;
            break;
        case Phase::WordAddress:
            // For example, block 3 and byte 0x25 give address 805, page base 800 and offset 5.
            address_ = (block_ << 8) | byte;
            pageBase_ = address_ & ~(kPageSize - 1);
            pageOffset_ = address_ & (kPageSize - 1);
            page_.fill(-1);
            pageDirty_ = false;
            phase_ = Phase::WriteData;
            break;
        case Phase::WriteData:
            page_[static_cast<std::size_t>(pageOffset_)] = byte;
            pageDirty_ = true;
            // The offset wraps inside the page, so a seventeenth byte overwrites the first.
            pageOffset_ = (pageOffset_ + 1) & (kPageSize - 1);
            address_ = pageBase_ + pageOffset_;
            break;
        default:
            break;
    }
    return true;
}

void Orb31Emulator::SendNextByte() {
    const auto at = static_cast<std::size_t>(address_);
    // Flipped bits act only on bytes read over the bus; memory_ itself stays unchanged.
    current_ = static_cast<std::uint8_t>(memory_[at] ^ flipped_[at]);
    address_ = (address_ + 1) % kMemorySize;
    pulses_ = 0;
    hostAck_ = false;
    DriveBit(7);
}

void Orb31Emulator::GoIdle() {
    phase_ = Phase::Idle;
    ackSlot_ = false;
    driveLow_ = false;
    pulses_ = 0;
    shift_ = 0;
    page_.fill(-1);
    pageDirty_ = false;
}

Orb31Emulator::ImageStatus Orb31Emulator::LoadImage(const std::string& path) {
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    // A failed status query other than not-found yields a type that is not regular, so the file
    // counts as Unreadable.
    if (type == std::filesystem::file_type::not_found) {
        memory_.fill(0xFF);
        written_ = false;
        return ImageStatus::Missing;
    }
    if (type != std::filesystem::file_type::regular) return ImageStatus::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ImageStatus::Unreadable;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Memory is copied only after the size check, so a short or long file leaves memory untouched.
    if (in.bad() || bytes.size() != memory_.size()) return ImageStatus::Unreadable;
    for (std::size_t i = 0; i < memory_.size(); ++i) memory_[i] = static_cast<std::uint8_t>(bytes[i]);
    written_ = false;
    return ImageStatus::Loaded;
}

bool Orb31Emulator::SaveImage(const std::string& path) {
    // Data goes to path.tmp first, and the target is replaced only by the rename. A failed write
    // therefore leaves the existing image file as it was.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(memory_.data()), static_cast<std::streamsize>(memory_.size()));
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    written_ = false;
    return true;
}
