#pragma once

#include "analysis/plot_reduction.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace analysis {

// A value rounded down to one of 65,536 keys, in the order of the values
// (negative ones below positive ones), 128 keys an octave: values within
// 0.8 % of each other share a key. A density picture counts keys rather than
// values, so that a block of values becomes a short list of keys with their
// counts, and a pixel row is a run of keys. NaN has no key: it is never
// counted.
std::uint16_t DensityKey(float value);
// The lowest value of a key.
float KeyValue(std::uint16_t key);

// The value axis of a density picture: `rows` pixel rows, row 0 at `low`,
// the last at `high`, on a linear or logarithmic scale. A value lies in the
// row of its key's lowest value. Values beyond the ends (on a log axis also
// zero and below) lie in the end rows, so that no value is lost from the
// picture. Building one costs a pass over the keys between the ends (a few
// thousand on a log axis of intervals) and filling 128 KB, so a plot builds
// one per redraw for all its sources.
class DensityAxis {
public:
    DensityAxis(double low, double high, int rows, bool logarithmic);

    int rows() const { return rows_; }
    int row(float value) const { return rowOfKey(DensityKey(value)); }
    int rowOfKey(std::uint16_t key) const { return table_[key]; }

private:
    int rows_;
    // The row of every key: one load a key, with no test of the ends, in
    // the loop that adds up the blocks' lists.
    std::vector<std::uint16_t> table_;
};

// The keys of a column of plot values per block of 256, with their counts:
// beside a MinMaxColumn, so that the density of any run of values is counted
// from at most 255 + 255 values and one short list per whole block between.
// Mouse data has few keys a block (an interval takes one or two values for
// hundreds of reports, a velocity changes slowly): a block's list is a few
// entries of 4 bytes. Appending is O(1) amortised (a block's keys are sorted
// once, when it is full); chunks line up with the values' chunks, and are
// dropped with them.
class DensityIndex {
public:
    static constexpr std::size_t Block = 256;
    static_assert(PlotChunkSize % Block == 0);

    struct KeyCount {
        std::uint16_t key;
        std::uint16_t count;
    };

    void append(float value);
    std::size_t size() const { return size_; }
    // Blocks whose lists are made: every block but the one still filling.
    std::size_t wholeBlocks() const { return size_ / Block; }
    // The keys of block b (values [b * Block, (b + 1) * Block)) in
    // ascending order; b < wholeBlocks().
    std::span<const KeyCount> block(std::size_t b) const;

    void dropOldestChunk();
    std::size_t bytesHeld() const;
    void clear();

private:
    static constexpr std::size_t BlocksPerChunk = PlotChunkSize / Block;
    struct Chunk {
        // Block b's entries are [start[b], start[b + 1]).
        std::uint32_t start[BlocksPerChunk + 1] = {};
        std::vector<KeyCount> entries;
    };

    std::deque<Chunk> chunks_;
    std::size_t size_ = 0;
    // Keys of the block still filling (its NaN values have none).
    std::uint16_t pending_[Block] = {};
    std::size_t pendingKeys_ = 0;
};

// How many values of a series lie in each pixel of a plot: per pixel column
// (the same time columns as ReduceToColumns) the values per pixel row.
struct Density {
    int columns = 0;
    int rows = 0;
    // counts[column * rows + row]; row 0 is the axis's low end.
    std::vector<std::uint32_t> counts;
    // Values (NaN left out) per column.
    std::vector<std::uint32_t> totals;

    std::uint32_t at(int column, int row) const {
        return counts[std::size_t(column) * std::size_t(rows) + std::size_t(row)];
    }
};

// The density of the points with times in [fromUs, toUs) in `columns` pixel
// columns of equal time width and the axis's rows. `index` holds the keys of
// `values`. A column costs its time search, at most 510 values and one list
// per 256 of its points: 10,000,000 points into 1000 columns read about
// 40,000 lists. An empty range or columns < 1 gives no columns.
Density ReduceToDensity(const TimeColumn& timesUs, const MinMaxColumn& values,
                        const DensityIndex& index, std::int64_t fromUs, std::int64_t toUs,
                        int columns, const DensityAxis& axis);

} // namespace analysis
