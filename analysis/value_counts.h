#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// How many times each whole number of microseconds came, for exact
// percentiles of a stream of any length in memory bounded by its largest
// value rather than by how many values came: counts in pages of PageValues
// values, each page made when a value first lands in it. At most 8 bytes a
// microsecond up to the largest value (8 MB for intervals up to a second,
// the longest the interval statistics take), and a few pages for a mouse,
// whose intervals gather around its polling period.
class ValueCounts {
public:
    static constexpr std::size_t PageValues = 4096;

    void add(std::uint32_t value);
    std::uint64_t count() const { return count_; }
    // The value of 1-based rank `rank` in ascending order (the last for a
    // rank beyond the count); 0 when empty.
    std::uint32_t atRank(std::uint64_t rank) const;
    std::size_t bytesHeld() const;
    void clear();

private:
    // Empty until a value lands in it, then PageValues counts.
    std::vector<std::vector<std::uint64_t>> pages_;
    std::vector<std::uint64_t> pageCounts_; // the sum of each page
    std::uint64_t count_ = 0;
};

} // namespace analysis
