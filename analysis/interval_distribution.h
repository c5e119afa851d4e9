#pragma once

#include "analysis/interval_histogram.h"
#include "analysis/value_counts.h"
#include "storage/chunked_store.h"

#include <atomic>
#include <cstdint>
#include <limits>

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

// What a distribution keeps beside its histogram for exact percentiles.
enum class Keeping : std::uint8_t {
    Nothing, // the histogram's percentiles only
    Values,  // every value, 4 bytes each, up to a capacity
    Counts,  // a count of each value (ValueCounts): memory that does not grow
             // with the number of values
};

// Durations in whole microseconds, added one at a time in O(1): exact sums,
// minimum and maximum, the log-linear histogram for percentiles while
// measuring, and (when asked to) every value, for exact percentiles at the
// end.
//
// Kept values live in fixed chunks, so that an add never copies what is
// already kept: a live source adds on the window thread, where doubling a
// vector of hundreds of megabytes would stall every event behind it.
class IntervalDistribution {
public:
    static constexpr std::size_t ChunkValues = std::size_t{1} << 16;
    // As many as the report log keeps: 400 MB of values.
    static constexpr std::size_t DefaultCapacity = 100'000'000;

    IntervalDistribution() : IntervalDistribution(true) {}
    // keepValues: hold every value, 4 bytes each, for exactSpread(). Past
    // `capacity` values no value is added any more and the percentiles come
    // from the histogram: exact percentiles of only some of the values would
    // be neither. The values kept so far stay until clear(), since letting
    // hundreds of megabytes go at once would stall the window thread.
    explicit IntervalDistribution(bool keepValues, std::size_t capacity = DefaultCapacity)
        : IntervalDistribution(keepValues ? Keeping::Values : Keeping::Nothing, capacity) {}
    // Keeping::Counts gives exactSpread() exact at any count, without a
    // capacity and without a pass over the values.
    explicit IntervalDistribution(Keeping keeping, std::size_t capacity = DefaultCapacity);

    void add(std::uint32_t valueUs);

    std::uint64_t count() const { return histogram_.count(); }
    const IntervalHistogram& histogram() const { return histogram_; }
    // Every value added is kept: exactSpread() is exact.
    bool keepsEveryValue() const { return keeping_; }
    std::size_t valuesKept() const { return kept_.size(); }
    std::size_t bytesHeld() const { return kept_.bytesHeld() + counts_.bytesHeld(); }

    // Percentiles from the histogram (within 0.4 %): cheap enough for every
    // display frame.
    Spread spread() const;
    // Percentiles of the kept values, when every value is kept: the
    // histogram says which bucket holds each percentile's rank, and one pass
    // over the values counts those in that bucket, value by value. O(count),
    // a few kilobytes beside the values, nothing reordered. Otherwise the
    // same as spread(). A pass over a long run takes long enough to be run
    // off the window thread: `cancel`, when given, is looked at between
    // chunks, and once set the pass ends with spread()'s figures.
    Spread exactSpread(const std::atomic<bool>* cancel = nullptr) const;

    // Forgets every value; keeping starts again as constructed.
    void clear();

private:
    IntervalHistogram histogram_;
    // Unbounded: keeping stops at capacity_ rather than dropping the oldest.
    storage::ChunkedStore<std::uint32_t, ChunkValues> kept_;
    ValueCounts counts_;
    std::size_t capacity_;
    Keeping keep_;
    bool keeping_; // every value so far is kept (or counted)
    // Sums of (value - shiftUs_) where shiftUs_ is the first value: the deviation
    // of values close to each other keeps its precision however many there are.
    std::uint32_t shiftUs_ = 0;
    std::int64_t sumUs_ = 0;
    double sumSquares_ = 0;
    std::uint32_t minUs_ = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t maxUs_ = 0;
};

} // namespace analysis
