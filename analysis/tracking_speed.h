#pragma once

#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// The highest speed a recording reached, and the spin-outs on the way: a
// sensor past its tracking limit loses the surface mid-stroke and its counts
// collapse to nothing or turn back for a moment, then it catches up again.
//
// Speed is taken over the last WindowUs of reports (their counts over the
// time since the report before them), so one report's timing error does not
// make a peak. A spin-out is one of:
// - a dropout: no motion for a gap of at least MinGapUs and at least
//   GapPolls times the interval between the reports before it, while the
//   speed before it would have filled the gap with at least MinLostCounts;
//   the first report after it carries less than half of those counts (the
//   motion was lost, not delayed) and at least half of one interval's worth
//   (the sensor tracks again at speed);
// - a flip: a report carrying at least MinFlipCounts, turned more than 120°
//   from the motion before it, followed within FlipRecoveryUs by a report
//   going the old way again. A hand cannot reverse that fast.
// Both are counted only at speeds where a report carries at least
// MinFlipCounts, so the sporadic reports of slow motion never count.
struct SpinOut {
    std::int64_t timeUs = 0; // the last report before the loss of tracking
    double countsPerS = 0;   // the speed then
    bool flip = false;       // direction flipped; else counts collapsed
};

struct TrackingSpeedResult {
    double maxCountsPerS = 0; // 0 when no speed was measured
    std::int64_t maxAtUs = 0;
    std::vector<SpinOut> spinOuts; // the first MaxListed
    std::size_t spinOutCount = 0;
};

class TrackingSpeed {
public:
    static constexpr std::int64_t WindowUs = 4'000;
    static constexpr std::int64_t BreakUs = 50'000;
    static constexpr std::int64_t MinGapUs = 2'000;
    static constexpr double GapPolls = 3;
    static constexpr double MinLostCounts = 20;
    static constexpr double MinFlipCounts = 8;
    static constexpr std::int64_t FlipRecoveryUs = 8'000;
    static constexpr std::size_t MaxListed = 1000;

    void add(const capture::Report& report);
    const TrackingSpeedResult& result() const { return result_; }

private:
    struct Entry {
        std::int64_t timeUs;
        std::int64_t x; // counts summed up to and including this report
        std::int64_t y;
    };
    static constexpr std::size_t Ring = 64;

    void restart(const capture::Report& report);
    void push(const capture::Report& report);
    // The velocity over the window ending at the newest report, and the mean
    // interval between its reports; false when the window is not yet full.
    bool velocity(double& vx, double& vy, double& intervalUs) const;
    void spinOut(std::int64_t timeUs, double speed, bool flip);

    const Entry& at(std::uint64_t seq) const { return ring_[seq & (Ring - 1)]; }

    std::array<Entry, Ring> ring_{};
    std::uint64_t seq_ = 0;   // entries since the stroke began; the newest is seq_ - 1
    std::uint64_t start_ = 0; // the window's start: the newest entry WindowUs
                              // or more before the newest
    // A flip waiting for the motion to resume its old direction.
    bool flipPending_ = false;
    std::int64_t flipUs_ = 0;
    double flipSpeed_ = 0;
    double flipVx_ = 0;
    double flipVy_ = 0;
    TrackingSpeedResult result_;
};

} // namespace analysis
