/*
 * Stores the plot columns in chunks and reduces a time range to pixel columns.
 * TimeColumn::lowerBound halves across chunks, then searches one chunk's array.
 * MinMaxColumn::append updates per-block extremes kept in each chunk's extra space, and extremes
 * combines single values with small and large block extremes. ReduceToColumns finds each column's
 * end with ColumnEndUs and FirstAtOrAfter, starting each search where the previous column ended.
 * It fills a PixelColumn from extremes, and PathThrough turns one column into the one or two
 * values a line passes through.
 */
#include "analysis/plot_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Starts min at +inf and max at -inf, so the first real value replaces both.
constexpr MinMaxColumn::Extremes Nothing{Infinity, -Infinity};

// Written so that a NaN on either side changes nothing, and as selections
// rather than branches: compilers make them minimum and maximum
// instructions, which noisy data cannot mispredict.
void Take(MinMaxColumn::Extremes& into, float low, float high) {
    into.min = low < into.min ? low : into.min;
    into.max = high > into.max ? high : into.max;
}

} // namespace

std::size_t FirstAtOrAfter(const TimeColumn& times, std::size_t from, std::size_t end,
                           std::int64_t timeUs) {
    // Either the answer is `from` itself, or no time in the range reaches timeUs.
    if (from >= end || times[from] >= timeUs)
        return from;
    if (times[end - 1] < timeUs)
        return end;
    // From here times[low] < timeUs <= times[high].
    std::size_t low = from;
    std::size_t high = end - 1;
    // The denominator is never zero here, since times[low] < timeUs <= times[high]. Example: times
    // 0 at low and 990 at high, 99 apart, timeUs 250: share 0.2525, guess low + 24.
    const double share =
        (double(timeUs) - double(times[low])) / (double(times[high]) - double(times[low]));
    // low is known to be too early and high to be at or after, so the guess is kept within (low,
    // high].
    const auto guess = std::clamp(low + std::size_t(share * double(high - low)), low + 1, high);
    std::size_t step = 1;
    if (times[guess] >= timeUs) {
        high = guess;
        // Gallops down in doubling steps while each probe is still at or after timeUs, keeping
        // times[high] >= timeUs.
        for (; high - low > step && times[high - step] >= timeUs; step *= 2)
            high -= step;
        // The last probe was before timeUs, so it becomes low; if the range was shorter than the
        // step, low stays where it was.
        if (high - low > step)
            low = high - step;
    } else {
        low = guess;
        for (; high - low > step && times[low + step] < timeUs; step *= 2)
            low += step;
        if (high - low > step)
            high = low + step;
    }
    // The answer lies in (low, high], and high itself qualifies, so searching [low + 1, high)
    // returns high when nothing earlier does.
    return times.lowerBound(low + 1, high, timeUs);
}

std::int64_t ColumnEndUs(std::int64_t fromUs, std::int64_t toUs, int columns, int c) {
    // Computed without overflow for any range of 64-bit times.
    const std::uint64_t spanUs = std::uint64_t(toUs) - std::uint64_t(fromUs);
    const std::uint64_t n = std::uint64_t(columns);
    const std::uint64_t offsetUs =
        spanUs / n * std::uint64_t(c + 1) + spanUs % n * std::uint64_t(c + 1) / n;
    return std::int64_t(std::uint64_t(fromUs) + offsetUs);
}

std::size_t TimeColumn::lowerBound(std::size_t begin, std::size_t end, std::int64_t timeUs) const {
    // Halved across chunks until the range lies in one, then searched in
    // place there.
    while (begin < end && begin / PlotChunkSize != (end - 1) / PlotChunkSize) {
        const std::size_t middle = begin + (end - begin) / 2;
        if ((*this)[middle] < timeUs)
            begin = middle + 1;
        else
            end = middle;
    }
    if (begin == end)
        return begin;
    // base is the index of the chunk's first entry, so chunk positions convert to column indices
    // by adding it.
    const std::size_t base = begin - begin % PlotChunkSize;
    const std::int64_t* chunk = this->chunk(begin / PlotChunkSize);
    return base +
           std::size_t(std::lower_bound(chunk + (begin - base), chunk + (end - base), timeUs) -
                       chunk);
}

void MinMaxColumn::append(float value) {
    // Taken before the append: the new value's index within its chunk.
    const std::size_t at = values_.size() % PlotChunkSize;
    values_.append(value);
    // Left uninitialised in a new chunk: a block's extremes are reset by the
    // first value of the block.
    Blocks& blocks = values_.chunk(values_.chunkCount() - 1).extra;
    Extremes& small = blocks.small[at / SmallBlock];
    Extremes& large = blocks.large[at / LargeBlock];
    // Only the first value of a block resets it; a NaN first value leaves the block at +inf and
    // -inf until a real value comes.
    if (at % SmallBlock == 0)
        small = Nothing;
    if (at % LargeBlock == 0)
        large = Nothing;
    Take(small, value, value);
    Take(large, value, value);
}

MinMaxColumn::Extremes MinMaxColumn::extremes(std::size_t begin, std::size_t end) const {
    // Chunks hold whole blocks: within each chunk the blocks line up with
    // the chunk's own indices.
    Extremes e = Nothing;
    while (begin < end) {
        const float* values = values_.chunk(begin / PlotChunkSize).entries;
        const Blocks& blocks = values_.chunk(begin / PlotChunkSize).extra;
        const std::size_t base = begin - begin % PlotChunkSize;
        std::size_t i = begin - base;
        // stop is the range's end within this chunk, or the chunk's end when the range goes on.
        const std::size_t stop = std::min(end - base, PlotChunkSize);
        // Example, one chunk, range [10, 9000): values 10..63, 63 small blocks up to 4095, the
        // large block 4096..8191, 12 small blocks up to 8959, then values 8960..8999. A block is
        // only read when it lies wholly inside the range.
        while (i < stop && i % SmallBlock != 0) {
            Take(e, values[i], values[i]);
            ++i;
        }
        while (i + SmallBlock <= stop && i % LargeBlock != 0) {
            Take(e, blocks.small[i / SmallBlock].min, blocks.small[i / SmallBlock].max);
            i += SmallBlock;
        }
        while (i + LargeBlock <= stop) {
            Take(e, blocks.large[i / LargeBlock].min, blocks.large[i / LargeBlock].max);
            i += LargeBlock;
        }
        while (i + SmallBlock <= stop) {
            Take(e, blocks.small[i / SmallBlock].min, blocks.small[i / SmallBlock].max);
            i += SmallBlock;
        }
        for (; i < stop; ++i)
            Take(e, values[i], values[i]);
        // Continues at the next chunk's first index.
        begin = base + stop;
    }
    return e;
}

ColumnPath PathThrough(const PixelColumn& column, float previous) {
    ColumnPath path;
    if (column.count == 0)
        return path;
    if (column.min == column.max) {
        path.values[0] = column.min;
        path.count = 1;
        return path;
    }
    // In a column of two points `first` is either the min or the max, so the test below keeps them
    // in time order.
    const float from = column.count == 2 || std::isnan(previous) ? column.first : previous;
    // A tie goes to the minimum first.
    const bool minFirst = std::abs(from - column.min) <= std::abs(column.max - from);
    path.values[0] = minFirst ? column.min : column.max;
    path.values[1] = minFirst ? column.max : column.min;
    path.count = 2;
    return path;
}

Reduction ReduceToColumns(const TimeColumn& times, const MinMaxColumn& values, std::int64_t fromUs,
                          std::int64_t toUs, int columns) {
    Reduction r;
    // Gives a Reduction with no columns and neither neighbour.
    if (columns < 1 || fromUs >= toUs)
        return r;
    r.columns.resize(std::size_t(columns));
    const std::size_t n = std::min(times.size(), values.size());
    const std::size_t begin = times.lowerBound(0, n, fromUs);
    const std::size_t end = times.lowerBound(begin, n, toUs);
    // The neighbours are taken from the whole series, not just from the range.
    if (begin > 0) {
        r.hasBefore = true;
        r.before = {times[begin - 1], values[begin - 1]};
    }
    if (end < n) {
        r.hasAfter = true;
        r.after = {times[end], values[end]};
    }
    std::size_t i = begin;
    for (int c = 0; c < columns && i < end; ++c) {
        const std::size_t next =
            FirstAtOrAfter(times, i, end, ColumnEndUs(fromUs, toUs, columns, c));
        // A column with no points keeps count 0, and the next column searches from the same i.
        if (next == i)
            continue;
        PixelColumn& column = r.columns[std::size_t(c)];
        const MinMaxColumn::Extremes e = values.extremes(i, next);
        column.min = e.min;
        column.max = e.max;
        column.first = values[i];
        column.last = values[next - 1];
        column.count = std::uint32_t(next - i);
        i = next;
    }
    return r;
}

} // namespace analysis
