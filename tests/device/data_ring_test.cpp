// The port component's ring on its own: what fits, what wraps, what a flush
// keeps, and one producer and one consumer thread at once.
#include "DataRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

std::string GetAll(DataRing& ring) {
    std::string out(ring.Size(), '\0');
    out.resize(ring.Get(out.data(), out.size()));
    return out;
}

TEST(DataRing, PutTakesWhatFitsAndGetGivesItBackInOrderAcrossTheEnd) {
    DataRing ring;
    ring.Allocate(8);
    EXPECT_EQ(ring.Put("abcde", 5), 5u);
    char two[2];
    ASSERT_EQ(ring.Get(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ab");
    EXPECT_EQ(ring.Put("fghijklm", 8), 5u) << "only the free room, in two pieces across the end";
    EXPECT_EQ(ring.Free(), 0u);
    EXPECT_EQ(ring.Put("x", 1), 0u);
    EXPECT_EQ(GetAll(ring), "cdefghij");
    EXPECT_EQ(ring.Used(), 0u);
    char none;
    EXPECT_EQ(ring.Get(&none, 1), 0u);
}

TEST(DataRing, SpacesAreContiguousFromTheWriteAndReadPositions) {
    DataRing ring;
    ring.Allocate(8);
    ring.Put("abcdef", 6);
    char four[4];
    ring.Get(four, 4);  // head at 4, write position at 6
    EXPECT_EQ(ring.WriteSpace().size(), 2u) << "up to the end of the buffer";
    ring.Put("gh", 2);
    EXPECT_EQ(ring.WriteSpace().size(), 4u) << "from the start up to the head";
    const std::span<const char> data = ring.ReadSpace();
    EXPECT_EQ(std::string(data.data(), data.size()), "efgh");
    ring.Consumed(3);
    EXPECT_EQ(GetAll(ring), "h");
}

TEST(DataRing, FlushesKeepWhatTheOtherSideIsWorkingOn) {
    DataRing out;
    out.Allocate(8);
    out.Put("abcdef", 6);
    const std::span<const char> sending = out.ReadSpace();  // the writer has these in flight
    ASSERT_EQ(sending.size(), 6u);
    out.ClearUnsent();
    EXPECT_EQ(out.Used(), 6u) << "bytes in flight stay";
    out.Consumed(6);
    EXPECT_EQ(out.Used(), 0u);
    out.Put("xyz", 3);
    out.ClearUnsent();
    EXPECT_EQ(out.Used(), 0u) << "nothing in flight: everything goes";

    DataRing in;
    in.Allocate(8);
    in.Put("abc", 3);
    const std::span<char> filling = in.WriteSpace();  // the reader fills after the data
    in.Clear();
    EXPECT_EQ(in.Used(), 0u);
    std::memcpy(filling.data(), "de", 2);
    in.Produced(2);
    EXPECT_EQ(GetAll(in), "de") << "what the reader adds after a flush stays in order";

    in.Release();
    EXPECT_EQ(in.Put("a", 1), 0u);
    EXPECT_EQ(GetAll(in), "");
}

// The byte at position i of the stream.
char StreamByte(std::size_t i) {
    return static_cast<char>(i % 251);
}

// A ring far smaller than the stream, so that both sides wrap and wait often.
TEST(DataRing, OneProducerAndOneConsumerThreadKeepTheStreamIntact) {
    constexpr std::size_t kBytes = 200000;
    for (int style = 0; style < 2; ++style) {
        DataRing ring;
        ring.Allocate(13);
        std::thread producer([&] {
            char chunk[7];
            for (std::size_t sent = 0; sent < kBytes;) {
                if (style == 0) {
                    const std::size_t n = std::min(sizeof chunk, kBytes - sent);
                    for (std::size_t i = 0; i < n; ++i) chunk[i] = StreamByte(sent + i);
                    sent += ring.Put(chunk, n);
                } else {  // as the reader thread fills the input ring
                    const std::span<char> room = ring.WriteSpace();
                    const std::size_t n = std::min(room.size(), kBytes - sent);
                    for (std::size_t i = 0; i < n; ++i) room[i] = StreamByte(sent + i);
                    ring.Produced(n);
                    sent += n;
                }
                std::this_thread::yield();
            }
        });
        std::size_t received = 0, wrong = 0;
        while (received < kBytes) {
            if (style == 0) {
                char chunk[5];
                const std::size_t n = ring.Get(chunk, sizeof chunk);
                for (std::size_t i = 0; i < n; ++i) wrong += chunk[i] != StreamByte(received + i);
                received += n;
            } else {  // as the writer thread empties the output ring
                const std::span<const char> data = ring.ReadSpace();
                for (std::size_t i = 0; i < data.size(); ++i) wrong += data[i] != StreamByte(received + i);
                ring.Consumed(data.size());
                received += data.size();
            }
            std::this_thread::yield();
        }
        producer.join();
        EXPECT_EQ(wrong, 0u) << "style " << style;
        EXPECT_EQ(ring.Used(), 0u);
    }
}

}  // namespace
