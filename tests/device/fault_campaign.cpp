// The fault campaign: the write, clear and read commands of the device dialog
// (DeviceOperations) on the emulated ORB-31 in lockstep, each run with one
// random fault: no acknowledge from a random byte on, a bit that reads back
// flipped, the data line stuck low or high from a random clock edge, the
// device unplugged at a random clock edge, a CTS change reported late.
//
// What must hold in every run: it ends (a watchdog aborts a run that hangs),
// and exactly one of a success and a failure is shown; a success only when
// the device memory is afterwards what the command meant to leave there (a
// read: when the keys and the text shown are what the memory holds, as it
// reads). A failure while the memory is as meant is allowed (the command
// could not make sure) and counted.
//
//   device_fault_campaign [--runs N] [--seed S] [--quiet]
// Runs use the seeds S, S+1, …; a failing run prints its seed, and
// "--seed <it> --runs 1" repeats it alone.

#include <QCoreApplication>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CommPort.h"
#include "Cp1251.h"
#include "EmulatedSerialPort.h"
#include "SerialPortList.h"
#include "device_fixtures.h"
#include "device_memory.h"
#include "device_operations.h"
#include "recording_controls.h"
#include "recording_reporter.h"

namespace {

using Memory = Orb31Emulator::Memory;
using namespace std::chrono_literals;

enum class Command { Write, Clear, Read };
enum class Fault { NoAck, FlippedBit, StuckLow, StuckHigh, Unplugged, LateCts, Count };

const char* Name(Command c) {
    switch (c) {
        case Command::Write:
            return "write";
        case Command::Clear:
            return "clear";
        case Command::Read:
            return "read";
    }
    return "?";
}

const char* Name(Fault f) {
    static const char* const names[] = {"no acknowledge",       "flipped bit", "data line stuck low",
                                        "data line stuck high", "unplugged",   "CTS change late"};
    return names[static_cast<int>(f)];
}

struct Tally {
    int runs = 0, successes = 0, failures = 0, safeFailures = 0, violations = 0;
};

// Time as the emulator's write cycle sees it: moved on by the bus's sleeps.
std::atomic<long long> virtualMicros{0};

Orb31Emulator::TimePoint VirtualNow() {
    return Orb31Emulator::TimePoint(std::chrono::microseconds(virtualMicros.load()));
}

// Ends the process when a run takes far longer than any run may.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void Start(unsigned seed) {
        std::lock_guard lock(mutex_);
        seed_ = seed;
        ++generation_;
        changed_.notify_all();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            const long generation = generation_;
            if (!changed_.wait_for(lock, limit_, [&] { return stop_ || generation_ != generation; }) &&
                generation != 0) {
                std::fprintf(stderr, "HANG: run with seed %u did not end within %lld s\n", seed_,
                             static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    long generation_ = 0;
    unsigned seed_ = 0;
    std::thread thread_;
};

class Run {
public:
    explicit Run(unsigned seed) : seed_(seed), rng_(seed) {
        AddEmulatedPort(ports_, 1, device_);
        LoadCommPort1Properties(port_);
        controls_.speed = kSpeedMax;
        controls_.portText = "1";
        operations_.Bus().SetSleep([](std::chrono::microseconds d) { virtualMicros += d.count(); });
        device_->SetLockstep(true);
    }

    Command command() const { return command_; }
    Fault fault() const { return fault_; }
    const std::string& Problem() const { return problem_; }
    bool Succeeded() const { return success_; }
    bool MemoryAsMeant() const { return asMeant_; }

    // False when a rule was broken (Problem says which).
    bool Go() {
        Prepare();
        Execute();
        return Judge();
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    void Prepare() {
        Memory image;
        for (auto& byte : image) byte = static_cast<std::uint8_t>(Uniform(0, 255));
        const int keys = Uniform(0, 99);
        for (int c = 0; c < 100; ++c)
            PutKey(image, c, c >= 1 && c <= keys ? SoundKey(Uniform(0, 65535)).KeyHex : "FFFFFFFFFFFFFFFF");
        const int text = Uniform(0, 230);
        for (int i = 0; i < 224; ++i)
            image[800 + static_cast<std::size_t>(i)] = i < text ? static_cast<std::uint8_t>(Uniform(32, 255)) : 0;
        device_->Access([&](Orb31Emulator& e) { e.Contents() = image; });
        before_ = image;

        command_ = static_cast<Command>(Uniform(0, 2));
        int accepted = 0, read = 0;  // bytes the command moves, for placing the fault
        if (command_ == Command::Write) {
            // Short lists more often: they cost less and start and end the same way.
            entries_ = SoundKeys(Uniform(0, 1) ? Uniform(0, 99) : Uniform(0, 8), Uniform(0, 60000));
            std::string report;
            for (int i = Uniform(0, 240); i > 0; --i) report += static_cast<char>(Uniform(32, 255));
            controls_.report = report;
            const int cells = static_cast<int>(WriteCellList(entries_).size());
            const int reportBytes = static_cast<int>(ReportBytes(report).size());
            accepted = cells * 10 + (reportBytes + 15) / 16 * 2 + reportBytes + 3;
            read = cells * 8;
        } else if (command_ == Command::Clear) {
            accepted = 100 * 10 + 14 * 2 + 224;
        } else {
            accepted = 3;
            read = 800 + 224;
        }
        const int edges = 9 * (accepted + read) + 130;
        fault_ = static_cast<Fault>(Uniform(0, static_cast<int>(Fault::Count) - 1));
        switch (fault_) {
            case Fault::NoAck:
                Arm([n = Uniform(1, accepted)](Orb31Emulator& e) { e.FailAckFromByte(n); });
                break;
            case Fault::FlippedBit: {
                const int address = Uniform(0, 1) ? Uniform(0, 1023) : TouchedAddress();
                Arm([address, bit = Uniform(0, 7)](Orb31Emulator& e) { e.SetFlippedBit(address, bit); });
                break;
            }
            case Fault::StuckLow:
            case Fault::StuckHigh: {
                const auto wire = fault_ == Fault::StuckLow ? Orb31Emulator::WireFault::StuckLow
                                                            : Orb31Emulator::WireFault::StuckHigh;
                Arm([n = Uniform(1, edges), wire](Orb31Emulator& e) { e.WireFaultAfterClocks(n, wire); });
                break;
            }
            case Fault::Unplugged:
                Arm([n = Uniform(1, edges)](Orb31Emulator& e) { e.UnplugAfterClocks(n); });
                break;
            case Fault::LateCts:
                device_->DelayCtsChange(Uniform(1, 4 * (accepted + read) + 40),
                                        std::chrono::microseconds(Uniform(20, 3000)));
                break;
            case Fault::Count:
                break;
        }
    }

    // A byte the command writes or reads.
    int TouchedAddress() {
        if (command_ == Command::Write)
            return Uniform(0, 1) ? Uniform(0, static_cast<int>(WriteCellList(entries_).size()) * 8 - 1)
                                 : 800 + Uniform(0, std::max<int>(0, static_cast<int>(controls_.report.size()) - 1));
        return Uniform(0, 1023);
    }

    template <class F>
    void Arm(F f) {
        device_->Access(f);
    }

    void Execute() {
        if (command_ == Command::Write)
            result_ = operations_.WriteEntries(entries_);
        else if (command_ == Command::Clear)
            result_ = operations_.ClearMemory();
        else
            result_ = operations_.ReadKeys(keys_);
    }

    bool Fail(const std::string& problem) {
        problem_ = problem;
        return false;
    }

    bool Judge() {
        bool success = false, failure = false;
        for (const auto& m : reporter_.messages) {
            success = success || m.kind == kMessageSuccess;
            failure = failure || m.kind == kMessageError;
        }
        if (command_ == Command::Read) success = !failure && result_ == DeviceResult::kDone;
        success_ = success;
        const Memory after = device_->Access([](Orb31Emulator& e) { return e.Contents(); });
        asMeant_ = after == Meant();
        if (command_ == Command::Read && asMeant_) asMeant_ = ShownAsStored();
        if (success && failure) return Fail("both a success and a failure were shown");
        if (!success && !failure) return Fail("the command ended without a message");
        if ((result_ == DeviceResult::kDone) != success) return Fail("the result and the messages disagree");
        if (success && !asMeant_) return Fail("FALSE SUCCESS: the memory is not what the command meant");
        return true;
    }

    Memory Meant() const {
        if (command_ == Command::Write) {
            const auto bytes = ReportBytes(controls_.report);
            return WrittenImage(before_, WriteCellList(entries_), std::string(bytes.begin(), bytes.end()));
        }
        if (command_ == Command::Clear) {
            Memory cleared;
            cleared.fill(0xFF);
            std::fill(cleared.begin() + 800, cleared.end(), 0);
            return cleared;
        }
        return before_;
    }

    // The keys and the text the read shows are those of the memory as it reads.
    bool ShownAsStored() {
        Memory reads = before_;
        device_->Access([&](Orb31Emulator& e) {
            // Observed through a clean bus read of every byte, flipped bits included.
            for (int i = 0; i < 1024; ++i) reads[static_cast<std::size_t>(i)] ^= FlipMask(e, i);
        });
        std::vector<BaseRecord> cells;
        for (int c = 0; c < 100; ++c) {
            char hex[17];
            for (int b = 0; b < 8; ++b)
                std::snprintf(hex + 2 * b, 3, "%02X", reads[static_cast<std::size_t>(c * 8 + b)]);
            cells.push_back(KeyEntry(hex));
        }
        const auto stored = KeysFromCells(cells);
        if (stored.size() != keys_.size()) return false;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (stored[i].KeyHex != keys_[i].KeyHex) return false;
        std::string text;
        for (int i = 800; i < 1024 && reads[static_cast<std::size_t>(i)] != 0; ++i)
            text += static_cast<char>(reads[static_cast<std::size_t>(i)]);
        return text == controls_.report;
    }

    static std::uint8_t FlipMask(Orb31Emulator& e, int address) {
        return e.FlippedBits()[static_cast<std::size_t>(address)];
    }

    unsigned seed_;
    std::mt19937 rng_;
    platform::SerialPortList ports_{"", ""};
    std::shared_ptr<EmulatedDevice> device_ = std::make_shared<EmulatedDevice>(VirtualNow);
    TCommPort port_{&ports_};
    RecordingControls controls_;
    RecordingReporter reporter_;
    DeviceOperations operations_{port_, controls_, reporter_};

    Memory before_{};
    Command command_ = Command::Read;
    Fault fault_ = Fault::NoAck;
    std::vector<BaseRecord> entries_, keys_;
    DeviceResult result_ = DeviceResult::kNoDevice;
    bool success_ = false, asMeant_ = false;
    std::string problem_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 300;
    unsigned seed = std::random_device{}();
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--quiet")
            quiet = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [--quiet]\n", argv[0]);
            return 2;
        }
    }
    std::printf("fault campaign: %d runs from seed %u\n", runs, seed);
    std::fflush(stdout);

    std::map<std::string, Tally> tallies;  // by "command / fault"
    std::map<Fault, Tally> byFault;
    int failed = 0;
    const auto started = std::chrono::steady_clock::now();
    Watchdog watchdog(std::chrono::seconds(120));
    for (int r = 0; r < runs; ++r) {
        const unsigned runSeed = seed + static_cast<unsigned>(r);
        watchdog.Start(runSeed);
        Run run(runSeed);
        const bool ok = run.Go();
        for (Tally* t :
             {&tallies[std::string(Name(run.command())) + " / " + Name(run.fault())], &byFault[run.fault()]}) {
            ++t->runs;
            if (run.Succeeded())
                ++t->successes;
            else
                ++t->failures;
            if (!run.Succeeded() && run.MemoryAsMeant()) ++t->safeFailures;
            if (!ok) ++t->violations;
        }
        if (!ok) {
            ++failed;
            std::printf("FAILED run %d, seed %u (repeat: --seed %u --runs 1): %s, %s: %s\n", r, runSeed, runSeed,
                        Name(run.command()), Name(run.fault()), run.Problem().c_str());
            std::fflush(stdout);
        } else if (!quiet && (r + 1) % 50 == 0) {
            std::printf("%d runs\n", r + 1);
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "\n| fault | runs | success | failure shown | of which memory as meant | violations "
        "|\n|---|---|---|---|---|---|\n");
    for (const auto& [fault, t] : byFault)
        std::printf("| %s | %d | %d | %d | %d | %d |\n", Name(fault), t.runs, t.successes, t.failures, t.safeFailures,
                    t.violations);
    if (!quiet) {
        std::printf("\n| command / fault | runs | success | failure | violations |\n|---|---|---|---|---|\n");
        for (const auto& [name, t] : tallies)
            std::printf("| %s | %d | %d | %d | %d |\n", name.c_str(), t.runs, t.successes, t.failures, t.violations);
    }
    std::printf("\n%.1f s, seed %u\n%d passed, %d failed\n", seconds, seed, runs - failed, failed);
    return failed == 0 ? 0 : 1;
}
