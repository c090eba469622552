#pragma once
// One ring buffer of the port component: bytes go in at the write position
// (head + used, modulo the size) and come out at the head. One thread
// produces and one consumes; each copies its bytes outside the lock, on the
// part of the ring the other side does not touch, and only the head, the
// used count and the in-flight count are changed under the ring's own lock.

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

class DataRing {
public:
    // Makes the ring `size` bytes (at least 1) and empties it. Neither side may be working.
    void Allocate(std::size_t size);
    // Frees the bytes; the ring holds nothing and takes nothing until allocated again.
    void Release();

    std::size_t Size() const { return buffer_.size(); }
    std::size_t Used() const;
    std::size_t Free() const;

    // Producer: copies as much of `data` as fits, in at most two pieces;
    // what does not fit is dropped. How many bytes were taken.
    std::size_t Put(const char* data, std::size_t length);
    // Producer: the free space that is contiguous from the write position,
    // to fill and then hand over with Produced.
    std::span<char> WriteSpace();
    void Produced(std::size_t count);

    // Consumer: copies out up to `length` bytes from the head, in at most two
    // pieces, and drops them. How many bytes were copied.
    std::size_t Get(char* buffer, std::size_t length);
    // Consumer: the data that is contiguous from the head, now in flight
    // (Clear keeps it) until Consumed drops `count` bytes of it.
    std::span<const char> ReadSpace();
    void Consumed(std::size_t count);

    // Drops every byte from the head on. The write position stays, so a
    // producer filling the space after the data carries on. The caller is
    // the consumer.
    void Clear();
    // Drops the bytes the consumer has not taken in flight. The caller is the
    // producer: the write position moves back to the end of what is in flight.
    void ClearUnsent();

    // Runs `f(used)` under the ring's lock, so that a wake event can be set or
    // reset in step with the bytes: a producer adds under the lock before it
    // wakes the consumer.
    template <class F>
    void WithUsed(F&& f) const {
        std::lock_guard lock(lock_);
        f(used_);
    }

private:
    std::vector<char> buffer_;
    std::size_t head_ = 0;      // the oldest byte
    std::size_t used_ = 0;      // bytes from the head
    std::size_t inFlight_ = 0;  // bytes from the head the consumer is copying out
    mutable std::mutex lock_;
};
