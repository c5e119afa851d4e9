#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// A column of plot values with minima and maxima kept per block of 64 and of
// 4096 values, so that the extremes of any run of values are found in at
// most 63 + 63 values, 63 + 63 small blocks and the large blocks between:
// a redraw costs about the same at 10,000 points as at 10,000,000.
// Appending is O(1) and moves nothing already stored (the blocks still
// filling are updated in place), so a live series grows at any rate.
// Memory: 4 bytes a value plus 1/8 byte for the blocks.
class MinMaxColumn {
public:
    static constexpr std::size_t SmallBlock = 64;
    static constexpr std::size_t LargeBlock = 4096;

    void append(float value);
    std::size_t size() const { return values_.size(); }
    float operator[](std::size_t i) const { return values_[i]; }
    void reserve(std::size_t n);

    struct Extremes {
        float min;
        float max;
    };
    // Min and max of the values at [begin, end); begin < end <= size().
    // NaN values are passed over (a run of only NaN gives +inf and -inf).
    Extremes extremes(std::size_t begin, std::size_t end) const;

    std::size_t bytesHeld() const;
    void clear();

private:
    std::vector<float> values_;
    std::vector<Extremes> small_;
    std::vector<Extremes> large_;
};

// What one pixel column of a plot draws: a vertical line from min to max, and
// the first and last values (in time order) to join it to its neighbours.
struct PixelColumn {
    float min = 0;
    float max = 0;
    float first = 0;
    float last = 0;
    std::uint32_t count = 0; // points in the column; 0: nothing to draw
};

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
// value of `values`. A column costs a search for its end (logarithmic in
// its own points), at most 126 values and 126 small blocks, and one large
// block per 4096 of its points: 10,000,000 points into 1000 columns read
// about 300,000 entries. An empty range or columns < 1 gives no columns.
Reduction ReduceToColumns(std::span<const std::int64_t> timesUs, const MinMaxColumn& values,
                          std::int64_t fromUs, std::int64_t toUs, int columns);

} // namespace analysis
