/*
 * The producer and the consumer each take a contiguous span under the lock, copy outside it, then
 * report the count. Put and Get repeat that at most twice, so one call can cover data that wraps
 * past the end of the buffer.
 */
#include "DataRing.h"

#include <algorithm>
#include <cstring>

// At least one byte, so a live ring never has size zero to divide by.
void DataRing::Allocate(std::size_t size) {
    std::lock_guard lock(lock_);
    buffer_.assign(std::max<std::size_t>(size, 1), 0);
    head_ = used_ = inFlight_ = 0;
}

void DataRing::Release() {
    std::lock_guard lock(lock_);
    buffer_.clear();
    buffer_.shrink_to_fit();
    head_ = used_ = inFlight_ = 0;
}

std::size_t DataRing::Used() const {
    std::lock_guard lock(lock_);
    return used_;
}

std::size_t DataRing::Free() const {
    std::lock_guard lock(lock_);
    return buffer_.size() - used_;
}

std::span<char> DataRing::WriteSpace() {
    std::lock_guard lock(lock_);
    const std::size_t size = buffer_.size();
    if (used_ == size) return {};
    // Example: with size 8, head 5 and used 2, write is 7 and one byte up to the end is free. Once
    // that byte is produced, write wraps to 0, below the head, and the five bytes up to the head
    // are free. A full ring, or a released one with size 0, returns before the modulo.
    const std::size_t write = (head_ + used_) % size;
    return {buffer_.data() + write, write < head_ ? head_ - write : size - write};
}

void DataRing::Produced(std::size_t count) {
    std::lock_guard lock(lock_);
    used_ += count;
}

std::size_t DataRing::Put(const char* data, std::size_t length) {
    std::size_t taken = 0;
    // The free space is at most two pieces: to the end of the buffer, then from its start.
    for (int piece = 0; piece < 2 && taken < length; ++piece) {
        const std::span<char> space = WriteSpace();
        const std::size_t n = std::min(space.size(), length - taken);
        if (n == 0) break;
        std::memcpy(space.data(), data + taken, n);
        Produced(n);
        taken += n;
    }
    return taken;
}

std::span<const char> DataRing::ReadSpace() {
    std::lock_guard lock(lock_);
    // The span stops at the end of the buffer. With head 6 of 8 and 5 used, this call gives 2
    // bytes and the next gives the other 3 from index 0.
    inFlight_ = std::min(used_, buffer_.size() - head_);
    return {buffer_.data() + head_, inFlight_};
}

void DataRing::Consumed(std::size_t count) {
    std::lock_guard lock(lock_);
    used_ -= count;
    if (!buffer_.empty()) head_ = (head_ + count) % buffer_.size();
    inFlight_ = 0;
}

std::size_t DataRing::Get(char* buffer, std::size_t length) {
    std::size_t copied = 0;
    for (int piece = 0; piece < 2 && copied < length; ++piece) {
        const std::span<const char> data = ReadSpace();
        const std::size_t n = std::min(data.size(), length - copied);
        if (n == 0) {
            // ReadSpace set inFlight_ even for an empty span; this clears it.
            Consumed(0);  // nothing is in flight any more
            break;
        }
        std::memcpy(buffer + copied, data.data(), n);
        Consumed(n);
        copied += n;
    }
    return copied;
}

void DataRing::Clear() {
    std::lock_guard lock(lock_);
    // The head moves to the write position rather than to zero, so a producer's pending WriteSpace
    // stays valid.
    if (!buffer_.empty()) head_ = (head_ + used_) % buffer_.size();
    used_ = inFlight_ = 0;
}

void DataRing::ClearUnsent() {
    std::lock_guard lock(lock_);
    // The write position falls back to head plus inFlight_, so the bytes the consumer is copying
    // are kept.
    used_ = inFlight_;
}
