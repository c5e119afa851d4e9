/*
 * Maps microsecond values to log-linear buckets and back, computes nearest-rank quantiles by
 * walking the cumulative counts, and redistributes the bucket counts onto a linear or logarithmic
 * plot axis. BucketOf and BucketLow, BucketHigh and BucketMiddle are inverse views of one layout,
 * which quantile and BinHistogram both rely on.
 */
#include "analysis/interval_histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace analysis {

namespace {

constexpr std::uint64_t LargestValue = 0xffff'ffffu;

} // namespace

std::size_t IntervalHistogram::BucketOf(std::uint64_t valueUs) {
    // Values above 2^32 - 1 are clamped, so they fall in the last bucket.
    const std::uint64_t v = std::min(valueUs, LargestValue);
    if (v < 2 * SubBuckets)
        return std::size_t(v);
    // v >> shift lies in [128, 256): the octave's sub-bucket plus 128.
    const int shift = std::bit_width(v) - (SubBucketBits + 1);
    // For v = 1000: bit_width is 10, shift is 2, v >> 2 is 250, and the bucket is 2 * 128 + 250 =
    // 506.
    return std::size_t(shift) * SubBuckets + std::size_t(v >> shift);
}

std::uint64_t IntervalHistogram::BucketLow(std::size_t bucket) {
    if (bucket < 2 * SubBuckets)
        return bucket;
    const std::size_t shift = bucket / SubBuckets - 1;
    // Inverts BucketOf: bucket 506 gives shift 506 / 128 - 1 = 2 and low (506 - 256) << 2 = 1000;
    // its high is 1003.
    return std::uint64_t(bucket - shift * SubBuckets) << shift;
}

std::uint64_t IntervalHistogram::BucketHigh(std::size_t bucket) {
    if (bucket < 2 * SubBuckets)
        return bucket;
    const std::size_t shift = bucket / SubBuckets - 1;
    return BucketLow(bucket) + (std::uint64_t{1} << shift) - 1;
}

double IntervalHistogram::BucketMiddle(std::size_t bucket) {
    return (double(BucketLow(bucket)) + double(BucketHigh(bucket))) / 2;
}

std::uint64_t IntervalHistogram::Rank(double q, std::uint64_t n) {
    q = std::clamp(q, 0.0, 1.0);
    // The 1e-9 makes a product landing a hair above a whole number count as that number, so 0.99 *
    // 100 gives rank 99 and not 100.
    const auto rank = std::uint64_t(std::ceil(q * double(n) - 1e-9));
    // Clamps to at least 1, so q = 0 or n = 0 still gives rank 1.
    return std::clamp<std::uint64_t>(rank, 1, std::max<std::uint64_t>(n, 1));
}

double IntervalHistogram::quantile(double q) const {
    if (count_ == 0)
        return 0;
    const std::uint64_t rank = Rank(q, count_);
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < BucketCount; ++bucket) {
        seen += counts_[bucket];
        if (seen >= rank)
            return BucketMiddle(bucket);
    }
    // Reached only if the bucket counts sum to less than count_.
    return BucketMiddle(BucketCount - 1);
}

double HistogramBins::edge(std::size_t i) const {
    // With no bins, share is 0 and every edge is low.
    const double share = counts.empty() ? 0 : double(i) / double(counts.size());
    if (axis == BinAxis::Logarithmic)
        return low * std::pow(high / low, share);
    return low + (high - low) * share;
}

HistogramBins BinHistogram(const IntervalHistogram& histogram, double lowUs, double highUs,
                           int bins, BinAxis axis) {
    HistogramBins result;
    result.low = lowUs;
    result.high = highUs;
    result.axis = axis;
    // A log axis needs low above 0 because std::log of it is taken below.
    const bool usable = bins >= 1 && lowUs < highUs && (axis == BinAxis::Linear || lowUs > 0);
    if (!usable) {
        result.below = histogram.count();
        return result;
    }
    result.counts.assign(std::size_t(bins), 0);
    const bool log = axis == BinAxis::Logarithmic;
    const double from = log ? std::log(lowUs) : lowUs;
    const double width = ((log ? std::log(highUs) : highUs) - from) / bins;
    for (std::size_t bucket = 0; bucket < IntervalHistogram::BucketCount; ++bucket) {
        const std::uint64_t n = histogram.bucketCount(bucket);
        if (n == 0)
            continue;
        const double middle = IntervalHistogram::BucketMiddle(bucket);
        if (middle < lowUs) {
            result.below += n;
        } else if (middle >= highUs) {
            result.above += n;
        } else {
            // The position is measured in bin widths from the start; on 0 to 1000 with 10 linear
            // bins, a middle of 505 gives 5.05 and bin 5. The min keeps rounding at the top edge
            // inside the last bin.
            const double position = ((log ? std::log(middle) : middle) - from) / width;
            const auto bin = std::min(std::size_t(position), result.counts.size() - 1);
            result.counts[bin] += n;
        }
    }
    return result;
}

} // namespace analysis
