#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace storage {

// What a chunk holds beside its entries when nothing is asked for.
struct NoChunkExtra {};

// Entries of T, oldest first, in fixed chunks of PerChunk, for the logs and
// columns that grow for as long as the program measures: an append never
// moves what is stored, so it costs the same at any length, and no doubling
// copy of hundreds of megabytes ever stalls the thread that appends.
//
// Past its capacity the store drops its oldest entry on each append, so that
// memory stays bounded; a store may also drop its oldest whole chunk. The
// chunk freed at the old end is kept as a spare and reused at the new end: a
// full store appends without allocating.
//
// Each chunk may carry an Extra beside its entries (the plot columns keep
// their minima and maxima per block there), allocated, dropped and reused
// with its chunk.
template <class T, std::size_t PerChunk, class Extra = NoChunkExtra> class ChunkedStore {
    // Dropped entries are forgotten, never destroyed, and chunks are left
    // uninitialised until written: plain values only.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    static_assert(PerChunk > 0);

public:
    struct Chunk {
        T entries[PerChunk];
        [[no_unique_address]] Extra extra;
    };
    static constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();

    // A capacity below 1 counts as 1.
    explicit ChunkedStore(std::size_t capacity = Unbounded)
        : capacity_(std::max<std::size_t>(capacity, 1)) {}

    // Appends `value`, first dropping the oldest entry when full().
    void append(const T& value) {
        if (full())
            dropOldest();
        const std::size_t at = offset_ + size_;
        if (at == chunks_.size() * PerChunk)
            chunks_.push_back(spare_ ? std::move(spare_) : std::make_unique_for_overwrite<Chunk>());
        chunks_[at / PerChunk]->entries[at % PerChunk] = value;
        ++size_;
    }

    // Entry 0 is the oldest held; `i` must be below size().
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        const std::size_t at = offset_ + i;
        return chunks_[at / PerChunk]->entries[at % PerChunk];
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    bool full() const { return size_ == capacity_; }
    // Entries dropped at the old end: entry i was appended as number
    // i + dropped(), counting from 0.
    std::uint64_t dropped() const { return dropped_; }

    // Forgets the oldest entry; the store must not be empty.
    void dropOldest() {
        assert(size_ > 0);
        ++offset_;
        --size_;
        ++dropped_;
        if (offset_ == PerChunk)
            retireOldestChunk();
    }

    // Forgets the oldest chunk with every entry still in it (none when the
    // store holds no chunk): a store that drops only whole chunks keeps entry
    // i at i % PerChunk of chunk i / PerChunk.
    void dropOldestChunk() {
        if (chunks_.empty())
            return;
        const std::size_t gone = std::min(size_, PerChunk - offset_);
        size_ -= gone;
        dropped_ += gone;
        retireOldestChunk();
    }

    // The chunks in place, oldest first, for code that reads or summarises a
    // run of entries faster than one index at a time. Entry i lies at
    // offset() + i counted from the start of chunk 0.
    std::size_t chunkCount() const { return chunks_.size(); }
    const Chunk& chunk(std::size_t c) const { return *chunks_[c]; }
    Chunk& chunk(std::size_t c) { return *chunks_[c]; }
    std::size_t offset() const { return offset_; }
    // The entries held in chunk c, oldest first.
    std::span<const T> entries(std::size_t c) const {
        const std::size_t begin = c == 0 ? offset_ : 0;
        const std::size_t end = std::min(PerChunk, offset_ + size_ - c * PerChunk);
        return {chunks_[c]->entries + begin, end - begin};
    }

    // Bytes held: chunks, the spare and the chunk pointers.
    std::size_t bytesHeld() const {
        const std::size_t chunks = chunks_.size() + (spare_ ? 1 : 0);
        return chunks * sizeof(Chunk) + chunks_.capacity() * sizeof(ChunkPointer);
    }

    // Forgets every entry and lets go of all memory; the capacity stays,
    // dropped() starts again at 0.
    void clear() {
        std::vector<ChunkPointer>().swap(chunks_);
        spare_.reset();
        offset_ = 0;
        size_ = 0;
        dropped_ = 0;
    }

private:
    using ChunkPointer = std::unique_ptr<Chunk>;

    void retireOldestChunk() {
        spare_ = std::move(chunks_.front());
        // A vector rather than a deque: a lookup is one load, and a drop
        // moves a few thousand pointers once per chunk of entries.
        chunks_.erase(chunks_.begin());
        offset_ = 0;
    }

    std::vector<ChunkPointer> chunks_;
    ChunkPointer spare_;
    // Where entry 0 lies in chunk 0.
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
    std::size_t capacity_;
    std::uint64_t dropped_ = 0;
};

} // namespace storage
