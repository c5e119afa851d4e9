#pragma once

#include "storage/chunked_store.h"

#include <cstddef>
#include <cstdint>

namespace measure {

// The rates listed so far, one 32-bit entry per sample, oldest first. The
// entries live in fixed chunks, so an append never moves the entries already
// stored: its cost stays the same at any length. Past the capacity the
// oldest entry is dropped, so measuring goes on for as long as the program
// runs while memory stays bounded (100,000,000 entries hold about 400 MB, a
// day of 1000 Hz movement).
class RateLog {
public:
    static constexpr std::size_t DefaultCapacity = 100'000'000;
    static constexpr std::size_t EntriesPerChunk = std::size_t{1} << 14;

    // A capacity below 1 counts as 1.
    explicit RateLog(std::size_t capacity = DefaultCapacity) : rates_(capacity) {}

    void append(std::int32_t rate) { rates_.append(rate); }
    std::size_t size() const { return rates_.size(); }
    // Row 0 is the oldest entry kept; `row` must be below size().
    std::int32_t at(std::size_t row) const { return rates_[row]; }

    std::size_t capacity() const { return rates_.capacity(); }
    // How many entries have been dropped at the old end: row r holds the
    // entry appended as number r + dropped(), counting from 0.
    std::uint64_t dropped() const { return rates_.dropped(); }
    // Bytes held for the entries, spare chunk and chunk pointers included.
    std::size_t bytesHeld() const { return rates_.bytesHeld(); }

private:
    storage::ChunkedStore<std::int32_t, EntriesPerChunk> rates_;
};

} // namespace measure
