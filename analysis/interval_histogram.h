#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// Counts of non-negative whole microseconds in log-linear buckets, so that a
// report costs one increment however long the run, and any percentile is
// known within 0.4 % at any moment.
//
// Layout (the scheme of HDR histograms, 128 sub-buckets a power of two):
// values 0 … 255 have a bucket each and are exact. Above, a value v with
// 2^e <= v < 2^(e+1) (e >= 8) lies in one of the 128 equal buckets that
// split [2^e, 2^(e+1)), each 2^(e-7) wide. A bucket is then never wider than
// 1/128 of its lowest value, and its middle is within 1/256 (0.39 %) of
// every value in it. Values up to 2^32 - 1 µs (71 minutes) have a bucket;
// larger ones are counted in the last. 3328 buckets, 26 KB.
class IntervalHistogram {
public:
    static constexpr int SubBucketBits = 7;
    static constexpr std::uint32_t SubBuckets = 1u << SubBucketBits;
    static constexpr std::size_t BucketCount =
        2 * SubBuckets + (32 - SubBucketBits - 1) * SubBuckets;

    void add(std::uint64_t valueUs) { ++counts_[BucketOf(valueUs)], ++count_; }
    std::uint64_t count() const { return count_; }

    // The value of nearest rank ceil(q * count) (at least rank 1), given as
    // the middle of its bucket; 0 when empty. q is clamped to [0, 1].
    double quantile(double q) const;

    static std::size_t BucketOf(std::uint64_t valueUs);
    // The values a bucket holds: low() … high(), both included.
    static std::uint64_t BucketLow(std::size_t bucket);
    static std::uint64_t BucketHigh(std::size_t bucket);
    static double BucketMiddle(std::size_t bucket);
    // The nearest rank of quantile q among n values: ceil(q * n), at least 1.
    // A hair below whole numbers counts as whole, so that 0.99 * 100 is 99
    // whatever the rounding of 0.99.
    static std::uint64_t Rank(double q, std::uint64_t n);
    std::uint64_t bucketCount(std::size_t bucket) const { return counts_[bucket]; }

    void clear() { *this = IntervalHistogram(); }

private:
    std::array<std::uint64_t, BucketCount> counts_{};
    std::uint64_t count_ = 0;
};

enum class BinAxis { Linear, Logarithmic };

// A histogram redrawn for a plot: `counts.size()` bins of equal width on the
// chosen axis between low and high (µs; both above 0 for a log axis). A
// bucket lands in the bin of its middle; buckets outside [low, high) land in
// `below` and `above`, so nothing counted disappears from the total.
struct HistogramBins {
    double low = 0;
    double high = 0;
    BinAxis axis = BinAxis::Linear;
    std::vector<std::uint64_t> counts;
    std::uint64_t below = 0;
    std::uint64_t above = 0;

    // Where bin i starts (bin i ends where bin i + 1 starts).
    double edge(std::size_t i) const;
};

// Fewer than one bin, an empty or reversed range, or a log axis that does not
// start above 0 gives no bins and everything in `below`.
HistogramBins BinHistogram(const IntervalHistogram& histogram, double lowUs, double highUs,
                           int bins, BinAxis axis);

} // namespace analysis
