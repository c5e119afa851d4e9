#pragma once

#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// The last stretch of a mouse's motion in bins of BinUs, for the pictures of
// a live test: each bin's net counts (its speed) and the largest count one
// report carried on either axis (how close the data path came to its
// limit). Bins without motion are not kept. The memory is Capacity bins,
// however long the test runs; older bins are dropped.
class MotionTrace {
public:
    static constexpr std::int64_t BinUs = 5'000;
    static constexpr std::size_t Capacity = 4'000; // 20 s

    struct Bin {
        std::int64_t startUs = 0;
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t largest = 0;
        double countsPerS() const;
    };

    void add(const capture::Report& report);
    void clear();
    // Oldest first.
    std::vector<Bin> bins() const;

private:
    std::vector<Bin> ring_;
    std::size_t next_ = 0; // where the next new bin goes once the ring is full
};

} // namespace analysis
