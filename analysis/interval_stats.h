#pragma once

#include "analysis/interval_distribution.h"
#include "analysis/polling_grid.h"
#include "capture/report.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace analysis {

// The timing of one source (a device's reports, a window's events or a
// recording), as the statistics and the command line show it.
struct IntervalSummary {
    std::uint64_t reports = 0;
    std::uint64_t motionReports = 0; // reports with dx or dy other than 0
    // Losses of the kernel's (SYN_DROPPED events), and the time they blinded
    // the source: from the report before each loss to the report after it.
    std::uint64_t lost = 0;
    std::int64_t lostSpanUs = 0;
    // Reports stamped earlier than the report before them (flag::TimeWentBack):
    // no interval ends or starts at one, so the time around them is in none
    // of the figures below.
    std::uint64_t timeReversals = 0;
    std::int64_t motionUs = 0; // time moving: the sum of the intervals below
    // Motion reports a second while moving: intervals / motion time, so that
    // pauses over PauseUs do not lower it. Known only when the motion took
    // time: intervals that are all 0 µs (reports sharing one stamp) give no
    // rate, and rateHz is then 0.
    double rateHz = 0;
    bool rateKnown() const { return motionUs > 0; }
    Spread intervalUs; // between consecutive motion reports, pauses left out
    std::int64_t countsX = 0;
    std::int64_t countsY = 0;
    std::int64_t firstUs = 0; // time of the first and last report of any kind
    std::int64_t lastUs = 0;
    GridResult grid;
};

// Statistics of the intervals between motion reports, fed one report at a
// time in time order, O(1) each (about 40 ns: see bench_analysis_intervals).
//
// An interval runs from one motion report to the next; reports without motion
// (buttons, wheel) count as reports but do not end intervals. An interval
// longer than PauseUs is a pause: the next motion starts afresh and the pause
// counts neither in the intervals, the motion time nor the polling grid. A
// report whose time is before the previous motion report's starts afresh
// the same way; one flagged TimeWentBack (a clock step, a damaged recording;
// counted in `timeReversals`) ends no interval and starts none. A report
// after a loss (flag::AfterLoss) ends none either: the reports lost before
// it would have ended intervals of their own, so it only starts the next.
// A loss therefore leaves no trace in the intervals, the rate, the motion
// time or the polling grid; it is counted in `lost` and `lostSpanUs` instead.
class IntervalStats {
public:
    static constexpr std::int64_t PauseUs = 1'000'000;

    // keepIntervals and capacity: see IntervalDistribution. Keeping them costs
    // 4 bytes a motion report and gives exact percentiles from exactSummary().
    IntervalStats() : IntervalStats(true) {}
    explicit IntervalStats(bool keepIntervals,
                           std::size_t capacity = IntervalDistribution::DefaultCapacity);
    // Keeping::Counts: exact percentiles from exactSummary() in memory that
    // stays the same however long the stream (see ValueCounts).
    explicit IntervalStats(Keeping keeping);

    void add(const capture::Report& report);
    void add(std::span<const capture::Report> reports) {
        for (const capture::Report& report : reports)
            add(report);
    }

    // Percentiles from the histogram (within 0.4 %): for live display.
    IntervalSummary summary() const;
    // Exact percentiles from the kept intervals: at stop, for the command
    // line and an opened recording. See IntervalDistribution::exactSpread()
    // for `cancel`.
    IntervalSummary exactSummary(const std::atomic<bool>* cancel = nullptr) const;

    const IntervalDistribution& intervals() const { return intervals_; }
    const PollingGrid& grid() const { return grid_; }

    void clear();

private:
    IntervalSummary counts() const;

    IntervalDistribution intervals_;
    PollingGrid grid_;
    std::uint64_t reports_ = 0;
    std::uint64_t motionReports_ = 0;
    std::uint64_t lost_ = 0;
    std::uint64_t timeReversals_ = 0;
    std::int64_t motionUs_ = 0;
    std::int64_t lostSpanUs_ = 0;
    std::int64_t countsX_ = 0;
    std::int64_t countsY_ = 0;
    std::int64_t firstUs_ = 0;
    std::int64_t lastUs_ = 0;
    std::int64_t lastMotionUs_ = 0;
    bool moving_ = false; // a motion report has been seen since the last pause
};

} // namespace analysis
