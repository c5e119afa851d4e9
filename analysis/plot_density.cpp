/*
 * Maps floats to 16-bit keys that keep their order, and counts plot pixels with them. DensityAxis
 * looks up a row for every key in one table. DensityIndex turns each full block of Block appended
 * values into a sorted list of keys with counts, in chunks that match the value columns' chunks.
 * ReduceToDensity counts each pixel column's ragged ends value by value and the whole blocks
 * between from their lists.
 */
#include "analysis/plot_density.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace analysis {

std::uint16_t DensityKey(float value) {
    // The bits of a float order positive values as unsigned numbers, and
    // negative ones in reverse: flipping makes the whole line one order, and
    // the top 16 bits are the sign, the exponent and 7 bits of mantissa.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Example: 1.0f has bits 0x3F800000 and becomes 0xBF800000 (key 0xBF80); -1.0f has bits
    // 0xBF800000 and becomes 0x407FFFFF, below it.
    const std::uint32_t ordered = bits & 0x8000'0000u ? ~bits : bits | 0x8000'0000u;
    return std::uint16_t(ordered >> 16);
}

float KeyValue(std::uint16_t key) {
    const std::uint32_t ordered = std::uint32_t(key) << 16;
    // The lowest value of a negative key is the one furthest from zero.
    const std::uint32_t bits = ordered & 0x8000'0000u ? ordered & 0x7fff'ffffu : ~ordered | 0xffffu;
    return std::bit_cast<float>(bits);
}

DensityAxis::DensityAxis(double low, double high, int rows, bool logarithmic)
    : rows_(std::max(rows, 1)), table_(std::size_t{1} << 16) {
    const std::uint16_t first = DensityKey(float(low));
    // If high's key lies below low's, the loop does nothing and only the two fills and the first
    // key set the rows.
    const std::uint16_t last = std::max(first, DensityKey(float(high)));
    // A log scale with an end at or below zero falls back to linear.
    const bool log = logarithmic && low > 0 && high > 0;
    const double from = log ? std::log(low) : low;
    const double width = (log ? std::log(high) : high) - from;
    std::fill(table_.begin(), table_.begin() + first, std::uint16_t(0));
    // Keys from high's key on take the last row; the loop below fills only the keys strictly
    // between the ends.
    std::fill(table_.begin() + last, table_.end(), std::uint16_t(rows_ - 1));
    for (std::size_t k = std::size_t(first) + 1; k < last; ++k) {
        const double value = KeyValue(std::uint16_t(k));
        if (log && value <= 0) {
            table_[k] = 0;
            continue;
        }
        // Example, linear, low 0, high 100, 10 rows: a key whose lowest value is 37 gives share
        // 0.37 and row floor(3.7) = 3. With low equal to high every key between lands in row 0.
        const double share = width > 0 ? ((log ? std::log(value) : value) - from) / width : 0;
        const double row = std::floor(share * rows_);
        // A NaN row goes to row 0; other rows are clamped into [0, rows_ - 1].
        table_[k] = std::isnan(row) ? 0 : std::uint16_t(std::clamp(row, 0.0, double(rows_ - 1)));
    }
    // The key of `low` holds values below it too: the first row.
    table_[first] = 0;
}

void DensityIndex::append(float value) {
    // at is the new value's index within its chunk; a chunk opens at its first value, in step with
    // the MinMaxColumn chunks beside it.
    const std::size_t at = size_ % PlotChunkSize;
    if (at == 0)
        chunks_.emplace_back();
    // A NaN still counts in size_ but adds no key, so a block's counts can sum to less than Block.
    if (!std::isnan(value))
        pending_[pendingKeys_++] = DensityKey(value);
    ++size_;
    if (size_ % Block != 0)
        return;
    // The block is full: its keys become a sorted list with counts.
    Chunk& chunk = chunks_.back();
    // Sorting brings equal keys together; each run of equal keys becomes one entry, and a count of
    // at most 256 fits in 16 bits.
    std::sort(pending_, pending_ + pendingKeys_);
    for (std::size_t i = 0; i < pendingKeys_;) {
        std::size_t j = i + 1;
        while (j < pendingKeys_ && pending_[j] == pending_[i])
            ++j;
        chunk.entries.push_back({pending_[i], std::uint16_t(j - i)});
        i = j;
    }
    // start[0] stays 0; each finished block records where its list ends, which is where the next
    // block's list begins.
    chunk.start[at / Block + 1] = std::uint32_t(chunk.entries.size());
    pendingKeys_ = 0;
}

std::span<const DensityIndex::KeyCount> DensityIndex::block(std::size_t b) const {
    const Chunk& chunk = chunks_[b / BlocksPerChunk];
    const std::size_t in = b % BlocksPerChunk;
    return {chunk.entries.data() + chunk.start[in], chunk.start[in + 1] - chunk.start[in]};
}

void DensityIndex::dropOldestChunk() {
    if (chunks_.empty())
        return;
    // With one chunk, size_ can be below PlotChunkSize, so everything is forgotten instead,
    // including pending keys.
    if (chunks_.size() == 1) {
        clear();
        return;
    }
    chunks_.pop_front();
    size_ -= PlotChunkSize;
}

std::size_t DensityIndex::bytesHeld() const {
    std::size_t bytes = 0;
    for (const Chunk& chunk : chunks_)
        bytes += sizeof(Chunk) + chunk.entries.capacity() * sizeof(KeyCount);
    return bytes;
}

void DensityIndex::clear() {
    chunks_.clear();
    size_ = 0;
    pendingKeys_ = 0;
}

Density ReduceToDensity(const TimeColumn& times, const MinMaxColumn& values,
                        const DensityIndex& index, std::int64_t fromUs, std::int64_t toUs,
                        int columns, const DensityAxis& axis) {
    Density d;
    // Gives a Density with no columns and no counts.
    if (columns < 1 || fromUs >= toUs)
        return d;
    d.columns = columns;
    d.rows = axis.rows();
    d.counts.assign(std::size_t(columns) * std::size_t(d.rows), 0);
    d.totals.assign(std::size_t(columns), 0);
    // Only points present in all three columns are counted.
    const std::size_t n = std::min({times.size(), values.size(), index.size()});
    const std::size_t begin = times.lowerBound(0, n, fromUs);
    const std::size_t end = times.lowerBound(begin, n, toUs);
    const std::size_t blocks = index.wholeBlocks();
    constexpr std::size_t Block = DensityIndex::Block;
    std::size_t i = begin;
    for (int c = 0; c < columns && i < end; ++c) {
        const std::size_t next =
            FirstAtOrAfter(times, i, end, ColumnEndUs(fromUs, toUs, columns, c));
        std::uint32_t* column = d.counts.data() + std::size_t(c) * std::size_t(d.rows);
        std::uint32_t total = 0;
        auto one = [&](std::size_t at) {
            const float v = values[at];
            if (std::isnan(v))
                return;
            ++column[axis.row(v)];
            ++total;
        };
        std::size_t at = i;
        // Example, Block 256, a column over values 300 to 999: values 300..511 one at a time,
        // block 2 (512..767) from its list, then 768..999 one at a time, since block 3 would reach
        // past 999.
        for (; at < next && at % Block != 0; ++at)
            one(at);
        // Only blocks whose lists are made are read whole; the block still filling is read value
        // by value in the last loop.
        for (; at + Block <= next && at / Block < blocks; at += Block)
            for (const DensityIndex::KeyCount& k : index.block(at / Block)) {
                // One table load gives the row, and the key's whole count is added at once.
                column[axis.rowOfKey(k.key)] += k.count;
                total += k.count;
            }
        for (; at < next; ++at)
            one(at);
        d.totals[std::size_t(c)] = total;
        i = next;
    }
    return d;
}

} // namespace analysis
