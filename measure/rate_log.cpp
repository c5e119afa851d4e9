/*
 * Keeps the newest entries in a list of fixed chunks, with first_ as the oldest entry's offset in
 * the front chunk. When that chunk empties, it becomes the spare, which the next new chunk takes
 * instead of a fresh allocation.
 */
#include "measure/rate_log.h"

#include <algorithm>
#include <cassert>

namespace measure {

RateLog::RateLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void RateLog::append(std::int32_t rate) {
    if (size_ == capacity_)
        dropOldest();
    const std::size_t end = first_ + size_;
    // The last chunk is full or there is none. Example: first_ 16383 and size_ 1 give end 16384
    // with one chunk, so the entry goes to chunk 1, slot 0.
    if (end == chunks_.size() * EntriesPerChunk)
        chunks_.push_back(spare_ ? std::move(spare_)
                                 : std::make_unique_for_overwrite<std::int32_t[]>(EntriesPerChunk));
    chunks_[end / EntriesPerChunk][end % EntriesPerChunk] = rate;
    ++size_;
}

std::int32_t RateLog::at(std::size_t row) const {
    assert(row < size_);
    const std::size_t i = first_ + row;
    return chunks_[i / EntriesPerChunk][i % EntriesPerChunk];
}

std::size_t RateLog::bytesHeld() const {
    const std::size_t chunks = chunks_.size() + (spare_ ? 1 : 0);
    return chunks * (EntriesPerChunk * sizeof(std::int32_t) + sizeof(Chunk));
}

void RateLog::dropOldest() {
    ++first_;
    --size_;
    ++dropped_;
    if (first_ == EntriesPerChunk) {
        spare_ = std::move(chunks_.front());
        chunks_.pop_front();
        first_ = 0;
    }
}

} // namespace measure
