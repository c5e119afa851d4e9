/*
 * Feeds each report into counters, the interval distribution and the polling grid. add() decides
 * from moving_ and lastMotionUs_ whether a motion report closes an interval begun at the previous
 * one. counts(), summary() and exactSummary() assemble an IntervalSummary that differs only in how
 * the interval percentiles are found.
 */
#include "analysis/interval_stats.h"

namespace analysis {

IntervalStats::IntervalStats(bool keepIntervals, std::size_t capacity)
    : intervals_(keepIntervals, capacity) {}

IntervalStats::IntervalStats(Keeping keeping) : intervals_(keeping) {}

void IntervalStats::add(const capture::Report& report) {
    if (report.flags & capture::flag::AfterLoss) {
        lost_ += report.losses;
        // The lost span runs from the previous report of any kind; none is added for the first
        // report or when the stamp did not advance.
        if (reports_ > 0 && report.timeUs > lastUs_)
            lostSpanUs_ += report.timeUs - lastUs_;
        // The lost reports may have moved: an interval across them would
        // read as a stall of the mouse.
        moving_ = false;
    }
    const bool wentBack = report.flags & capture::flag::TimeWentBack;
    if (wentBack) {
        ++timeReversals_;
        moving_ = false;
    }
    if (reports_ == 0)
        firstUs_ = report.timeUs;
    lastUs_ = report.timeUs;
    ++reports_;
    // Reports without motion update the first and last times and the report count, but leave
    // lastMotionUs_ where it was.
    if (!report.moved())
        return;
    ++motionReports_;
    countsX_ += report.dx;
    countsY_ += report.dy;
    const std::int64_t intervalUs = report.timeUs - lastMotionUs_;
    // A negative interval or one over PauseUs is dropped, but moving_ is set again below, so the
    // next report starts afresh: motion at 0 and at 1'000'001 adds nothing, and a further report
    // at 1'002'001 adds 1000.
    if (moving_ && intervalUs >= 0 && intervalUs <= PauseUs) {
        intervals_.add(std::uint32_t(intervalUs));
        grid_.add(report.timeUs, std::uint32_t(intervalUs));
        motionUs_ += intervalUs;
    }
    // Which of two stamps out of order is wrong cannot be told: the
    // interval from a stamp that went back is left out as well.
    moving_ = !wentBack;
    lastMotionUs_ = report.timeUs;
}

IntervalSummary IntervalStats::counts() const {
    IntervalSummary s;
    s.reports = reports_;
    s.motionReports = motionReports_;
    s.lost = lost_;
    s.timeReversals = timeReversals_;
    s.lostSpanUs = lostSpanUs_;
    s.motionUs = motionUs_;
    // Intervals per second of motion time: 1000 intervals over 1'000'000 µs give 1000 Hz.
    s.rateHz = motionUs_ > 0 ? double(intervals_.count()) * 1e6 / double(motionUs_) : 0;
    s.countsX = countsX_;
    s.countsY = countsY_;
    s.firstUs = firstUs_;
    s.lastUs = lastUs_;
    s.grid = grid_.result();
    return s;
}

IntervalSummary IntervalStats::summary() const {
    IntervalSummary s = counts();
    s.intervalUs = intervals_.spread();
    return s;
}

IntervalSummary IntervalStats::exactSummary(const std::atomic<bool>* cancel) const {
    IntervalSummary s = counts();
    s.intervalUs = intervals_.exactSpread(cancel);
    return s;
}

void IntervalStats::clear() {
    intervals_.clear();
    grid_.clear();
    reports_ = motionReports_ = lost_ = timeReversals_ = 0;
    motionUs_ = lostSpanUs_ = countsX_ = countsY_ = firstUs_ = lastUs_ = lastMotionUs_ = 0;
    // With moving_ false, the first motion report after clear() only starts an interval.
    moving_ = false;
}

} // namespace analysis
