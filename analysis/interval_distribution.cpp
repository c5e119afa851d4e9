/*
 * Summarises a stream of microsecond durations. Each add feeds the histogram, optionally a capped
 * chunked store of every value or a ValueCounts, and running sums taken relative to the first
 * value. spread() reads percentiles from the histogram. exactSpread() refines them, either
 * straight from the counts or by finding in the histogram the bucket that holds each percentile's
 * rank and then making one pass over the kept values with RankInBucket. clear() returns every
 * member to its state after construction.
 */
#include "analysis/interval_distribution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

// Buckets up to this many values wide are counted value by value in an array;
// wider ones (from 2^24 µs, about 17 seconds, on) have their values gathered
// and selected among.
constexpr std::uint64_t CountedWidth = 1u << 16;

// Finds the value of one rank inside the histogram bucket that holds it.
class RankInBucket {
public:
    // Walks cumulative bucket counts until they reach the rank; the last bucket takes anything
    // beyond. With counts 3, 5 and rank 6, bucket 0 leaves before = 3, bucket 1 reaches 8, and
    // rank_ becomes 3.
    RankInBucket(const IntervalHistogram& histogram, std::uint64_t rank) {
        std::uint64_t before = 0;
        std::size_t bucket = 0;
        while (bucket + 1 < IntervalHistogram::BucketCount &&
               before + histogram.bucketCount(bucket) < rank)
            before += histogram.bucketCount(bucket++);
        low_ = IntervalHistogram::BucketLow(bucket);
        high_ = IntervalHistogram::BucketHigh(bucket);
        rank_ = rank - before;
        // Buckets narrower than CountedWidth get one count per value; each exact bucket below 256
        // has low == high and so a single slot.
        if (high_ - low_ < CountedWidth)
            counts_.assign(std::size_t(high_ - low_ + 1), 0);
    }

    // Values outside this bucket are skipped, so one pass can feed all three ranks.
    void see(std::uint32_t value) {
        if (value < low_ || value > high_)
            return;
        if (counts_.empty())
            gathered_.push_back(value);
        else
            ++counts_[std::size_t(value - low_)];
    }

    double value() {
        if (counts_.empty()) {
            // rank_ is 1-based, hence the minus one; nth_element reorders only the gathered copy,
            // which must hold at least rank_ values, as it does when the kept values are the ones
            // the histogram counted.
            const auto at = gathered_.begin() + std::ptrdiff_t(rank_ - 1);
            std::nth_element(gathered_.begin(), at, gathered_.end());
            return *at;
        }
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            seen += counts_[i];
            if (seen >= rank_)
                return double(low_ + i);
        }
        // Reached only if the counts in this bucket fall short of the rank.
        return double(high_);
    }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
    std::uint64_t rank_ = 0; // 1-based, among the values of the bucket
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint32_t> gathered_;
};

} // namespace

IntervalDistribution::IntervalDistribution(Keeping keeping, std::size_t capacity)
    : capacity_(capacity), keep_(keeping), keeping_(keeping != Keeping::Nothing) {}

void IntervalDistribution::add(std::uint32_t valueUs) {
    // The first value becomes the shift, so the sums below stay small for values close to each
    // other.
    if (histogram_.count() == 0)
        shiftUs_ = valueUs;
    histogram_.add(valueUs);
    if (keep_ == Keeping::Counts) {
        counts_.add(valueUs);
    } else if (keeping_) {
        // The value that meets the capacity is not stored and keeping stops until clear(): kept_
        // then holds exactly capacity_ values, and exactSpread() falls back to the histogram.
        if (kept_.size() == capacity_)
            keeping_ = false;
        else
            kept_.append(valueUs);
    }
    // Can be negative: a first value of 1000 followed by 998 adds -2.
    const std::int64_t shiftedUs = std::int64_t(valueUs) - shiftUs_;
    sumUs_ += shiftedUs;
    sumSquares_ += double(shiftedUs) * double(shiftedUs);
    minUs_ = std::min(minUs_, valueUs);
    maxUs_ = std::max(maxUs_, valueUs);
}

Spread IntervalDistribution::spread() const {
    Spread s;
    s.count = count();
    if (s.count == 0)
        return s;
    const double n = double(s.count);
    const double meanShifted = double(sumUs_) / n;
    s.mean = shiftUs_ + meanShifted;
    // Variance is the mean of the squares minus the squared mean of the shifted values; the max
    // with 0 absorbs a slightly negative result from rounding.
    s.stddev = std::sqrt(std::max(0.0, sumSquares_ / n - meanShifted * meanShifted));
    s.min = minUs_;
    s.max = maxUs_;
    s.median = histogram_.quantile(0.5);
    s.p1 = histogram_.quantile(0.01);
    s.p99 = histogram_.quantile(0.99);
    return s;
}

Spread IntervalDistribution::exactSpread(const std::atomic<bool>* cancel) const {
    Spread s = spread();
    // Counts answer each rank directly, with no pass over the values.
    if (keep_ == Keeping::Counts && counts_.count() > 0) {
        const std::uint64_t n = counts_.count();
        s.median = counts_.atRank(IntervalHistogram::Rank(0.5, n));
        s.p1 = counts_.atRank(IntervalHistogram::Rank(0.01, n));
        s.p99 = counts_.atRank(IntervalHistogram::Rank(0.99, n));
        s.exact = true;
        return s;
    }
    // keeping_ false means some values were never stored, so percentiles of the stored ones would
    // describe only part of the stream.
    if (!keeping_ || kept_.empty())
        return s;
    // Nearest rank, as IntervalHistogram::quantile counts it.
    std::array<RankInBucket, 3> ranks = {
        RankInBucket(histogram_, IntervalHistogram::Rank(0.5, kept_.size())),
        RankInBucket(histogram_, IntervalHistogram::Rank(0.01, kept_.size())),
        RankInBucket(histogram_, IntervalHistogram::Rank(0.99, kept_.size()))};
    for (std::size_t c = 0; c < kept_.chunkCount(); ++c) {
        // Checked once per chunk; a cancelled pass returns the histogram figures with exact left
        // false.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return s;
        for (std::uint32_t value : kept_.entries(c))
            for (RankInBucket& rank : ranks)
                rank.see(value);
    }
    s.median = ranks[0].value();
    s.p1 = ranks[1].value();
    s.p99 = ranks[2].value();
    s.exact = true;
    return s;
}

void IntervalDistribution::clear() {
    histogram_.clear();
    kept_.clear();
    counts_.clear();
    // Values mode starts keeping again, and Counts mode counts again.
    keeping_ = keep_ != Keeping::Nothing;
    shiftUs_ = 0;
    sumUs_ = 0;
    sumSquares_ = 0;
    minUs_ = std::numeric_limits<std::uint32_t>::max();
    maxUs_ = 0;
}

} // namespace analysis
