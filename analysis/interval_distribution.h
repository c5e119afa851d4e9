#pragma once

#include "analysis/interval_histogram.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace analysis {

// What a set of durations (intervals, latencies) looks like. Percentiles are
// of nearest rank: p-th is the value of rank ceil(p/100 * count).
struct Spread {
    std::uint64_t count = 0;
    double mean = 0;
    double stddev = 0; // population standard deviation: the jitter
    double min = 0;
    double max = 0;
    double median = 0;
    double p1 = 0;
    double p99 = 0;
    // True when the percentiles come from the kept values rather than the
    // histogram's buckets. Mean, deviation, min and max are always exact.
    bool exact = false;
};

// Durations in whole microseconds, added one at a time in O(1): exact sums,
// minimum and maximum, the log-linear histogram for percentiles while
// measuring, and (when asked to) every value, for exact percentiles at the
// end.
class IntervalDistribution {
public:
    // keepValues: hold every value (4 bytes each) for exactSpread();
    // reserve: how many to make room for at once, so that a long run does not
    // copy the values while they grow.
    IntervalDistribution() : IntervalDistribution(true) {}
    explicit IntervalDistribution(bool keepValues, std::size_t reserve = 0);

    void add(std::uint32_t valueUs);

    std::uint64_t count() const { return histogram_.count(); }
    const IntervalHistogram& histogram() const { return histogram_; }
    // The values kept, in the order added until exactSpread() reorders them.
    const std::vector<std::uint32_t>& values() const { return values_; }

    // Percentiles from the histogram (within 0.4 %): cheap enough for every
    // display frame.
    Spread spread() const;
    // Percentiles selected among the kept values (O(count), reorders them);
    // the same as spread() when the values are not kept.
    Spread exactSpread();

    void clear();

private:
    IntervalHistogram histogram_;
    std::vector<std::uint32_t> values_;
    bool keepValues_;
    // Sums of (value - shift_) where shift_ is the first value: the deviation
    // of values close to each other keeps its precision however many there are.
    std::uint32_t shift_ = 0;
    std::int64_t sum_ = 0;
    double sumSquares_ = 0;
    std::uint32_t min_ = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t max_ = 0;
};

} // namespace analysis
