#pragma once

#include "storage/chunked_store.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// Plot columns keep their entries in fixed chunks of this many, so that an
// append never moves what is stored (no doubling copy of hundreds of
// megabytes on the window thread while measuring) and the oldest entries can
// go a chunk at a time. A whole number of large blocks, so that a dropped
// chunk takes its blocks' minima and maxima with it. A column drops only
// whole chunks: its entry i lies at i % PlotChunkSize of chunk i / PlotChunkSize.
inline constexpr std::size_t PlotChunkSize = std::size_t{1} << 14;

// The times of a plot's points, sorted, 8 bytes each, in fixed chunks.
class TimeColumn {
public:
    void append(std::int64_t timeUs) { times_.append(timeUs); }
    std::size_t size() const { return times_.size(); }
    std::int64_t operator[](std::size_t i) const { return times_[i]; }
    // The entries of chunk c: indices [c * PlotChunkSize, (c + 1) * PlotChunkSize).
    const std::int64_t* chunk(std::size_t c) const { return times_.chunk(c).entries; }
    // The first index in [begin, end) whose time is not before timeUs (end
    // when there is none).
    std::size_t lowerBound(std::size_t begin, std::size_t end, std::int64_t timeUs) const;

    // Forgets the oldest chunk: the entries at [0, PlotChunkSize), or every
    // entry when fewer are held. The rest move down by PlotChunkSize.
    void dropOldestChunk() { times_.dropOldestChunk(); }
    std::size_t bytesHeld() const { return times_.bytesHeld(); }
    void clear() { times_.clear(); }

private:
    storage::ChunkedStore<std::int64_t, PlotChunkSize> times_;
};

// A column of plot values with minima and maxima kept per block of 64 and of
// 4096 values, so that the extremes of any run of values are found in at
// most 63 + 63 values, 63 + 63 small blocks and the large blocks between:
// a redraw costs about the same at 10,000 points as at 10,000,000.
// Appending is O(1) and moves nothing already stored (values and blocks live
// in fixed chunks, the blocks still filling are updated in place), so a live
// series grows at any rate.
// Memory: 4 bytes a value plus 1/8 byte for the blocks.
class MinMaxColumn {
public:
    static constexpr std::size_t SmallBlock = 64;
    static constexpr std::size_t LargeBlock = 4096;
    static_assert(PlotChunkSize % LargeBlock == 0);

    void append(float value);
    std::size_t size() const { return values_.size(); }
    float operator[](std::size_t i) const { return values_[i]; }

    struct Extremes {
        float min;
        float max;
    };
    // Min and max of the values at [begin, end); begin < end <= size().
    // NaN values are passed over (a run of only NaN gives +inf and -inf).
    Extremes extremes(std::size_t begin, std::size_t end) const;

    // Forgets the oldest chunk with its blocks, as TimeColumn does.
    void dropOldestChunk() { values_.dropOldestChunk(); }
    std::size_t bytesHeld() const { return values_.bytesHeld(); }
    void clear() { values_.clear(); }

private:
    // The extremes of the blocks of a chunk's values, the blocks still
    // filling included.
    struct Blocks {
        Extremes small[PlotChunkSize / SmallBlock];
        Extremes large[PlotChunkSize / LargeBlock];
    };
    storage::ChunkedStore<float, PlotChunkSize, Blocks> values_;
};

// The first index in [from, end) whose time is not before timeUs (end when
// there is none). While a mouse moves its reports come about evenly, so the
// index is first guessed from the times at the ends of the range, then found
// by galloping from the guess towards the answer: a pixel column costs a few
// reads near its boundary, where a search from its start would read a dozen
// cache lines spread over all its points. Uneven times only make the gallop
// longer.
std::size_t FirstAtOrAfter(const TimeColumn& times, std::size_t from, std::size_t end,
                           std::int64_t timeUs);

// Where pixel column c of `columns` of equal width over [fromUs, toUs) ends:
// fromUs + (toUs - fromUs) * (c + 1) / columns, rounded down.
std::int64_t ColumnEndUs(std::int64_t fromUs, std::int64_t toUs, int columns, int c);

// What one pixel column of a plot draws: a vertical line from min to max, and
// the first and last values (in time order) to join it to its neighbours.
struct PixelColumn {
    float min = 0;
    float max = 0;
    float first = 0;
    float last = 0;
    std::uint32_t count = 0; // points in the column; 0: nothing to draw
};

// The values a line passes through to draw a column, in order: one value
// where all of them are equal, the two in time order for a column of two
// points, otherwise the minimum and the maximum, the one nearer `previous`
// (where the line comes from; NaN for nowhere, then the column's first
// value) first. A line through these points covers the column's spread as
// one vertical stroke, as four points (first, min, max, last) would: half
// the points, and joints between neighbouring columns no longer than they
// need be. A raster engine pays for every pixel of a tall 1-pixel line, so
// both make a dense series draw in far less time.
struct ColumnPath {
    float values[2] = {0, 0};
    int count = 0;
};
ColumnPath PathThrough(const PixelColumn& column, float previous);

struct PlotPoint {
    std::int64_t timeUs = 0;
    float value = 0;
};

struct Reduction {
    std::vector<PixelColumn> columns;
    // The nearest points outside the range, for a line to leave the plot's
    // edge towards them (absent at the ends of the series).
    bool hasBefore = false;
    bool hasAfter = false;
    PlotPoint before;
    PlotPoint after;
};

// Reduces the points with times in [fromUs, toUs) to `columns` pixel columns
// of equal time width: column c takes the times from
// fromUs + (toUs - fromUs) * c / columns on. `timesUs` are sorted, one per
// value of `values`. A column costs a search for its end (a few reads where
// times come evenly, logarithmic in how far off its guess lies otherwise),
// at most 126 values and 126 small blocks, and one large block per 4096 of
// its points: 10,000,000 points into 1000 columns read about 300,000
// entries. An empty range or columns < 1 gives no columns.
Reduction ReduceToColumns(const TimeColumn& timesUs, const MinMaxColumn& values,
                          std::int64_t fromUs, std::int64_t toUs, int columns);

} // namespace analysis
