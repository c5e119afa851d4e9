/*
 * Follows each stroke in a ring of running count totals, and velocity over the last WindowUs is
 * read from that ring. add restarts the ring at a pause, a loss or a backwards timestamp.
 * Otherwise it compares the new report with the velocity before it to spot flips and dropouts,
 * then pushes the report and updates the peak speed. A flip is held pending: later reports stay
 * out of the ring until one goes the old way, which makes a spin-out, or FlipRecoveryUs passes,
 * which makes it a real turn.
 */
#include "analysis/tracking_speed.h"

#include "analysis/stroke_splitter.h"

#include <algorithm>
#include <cmath>

namespace analysis {

void TrackingSpeed::restart(const capture::Report& r) {
    flipPending_ = false;
    // The first report's counts moved over an unknown time, so the stroke starts from zero totals
    // at that report's time.
    ring_[0] = Entry{r.timeUs, 0, 0};
    seq_ = 1;
    start_ = 0;
}

void TrackingSpeed::push(const capture::Report& r) {
    const Entry& last = at(seq_ - 1);
    // Ring is 64, a power of two, so the mask wraps the sequence into the array; cumulative totals
    // make any window's counts a single subtraction.
    ring_[seq_ & (Ring - 1)] = Entry{r.timeUs, last.x + r.dx, last.y + r.dy};
    ++seq_;
    // For example, with reports at 0, 1000 … 5000 µs, the threshold is 1000: start_ moves to the
    // entry at 1000 and stops before 2000, giving a 4000 µs span. start_ never passes seq_ - 2.
    while (start_ + 2 < seq_ && at(start_ + 1).timeUs <= r.timeUs - WindowUs)
        ++start_;
}

bool TrackingSpeed::velocity(double& vx, double& vy, double& intervalUs) const {
    if (seq_ < 2)
        return false;
    const Entry& newest = at(seq_ - 1);
    // The oldest held, when the ring is too short for the window.
    const std::uint64_t from = seq_ > Ring ? std::max(start_, seq_ - Ring) : start_;
    const Entry& start = at(from);
    const std::int64_t span = newest.timeUs - start.timeUs;
    // A full ring is accepted even if its 64 entries span less than WindowUs.
    if ((span < WindowUs && seq_ < Ring) || span <= 0)
        return false;
    vx = double(newest.x - start.x) * 1e6 / double(span);
    vy = double(newest.y - start.y) * 1e6 / double(span);
    // Mean interval: for example, 4000 µs over entries 1 to 5 is 4 intervals, so 1000 µs.
    intervalUs = double(span) / double(seq_ - 1 - from);
    return true;
}

void TrackingSpeed::spinOut(std::int64_t timeUs, double speed, bool flip) {
    ++result_.spinOutCount;
    if (result_.spinOuts.size() < MaxListed)
        result_.spinOuts.push_back(SpinOut{timeUs, speed, flip});
}

void TrackingSpeed::add(const capture::Report& r) {
    if (!r.moved())
        return;
    const Entry& last = at(seq_ - 1);
    if (seq_ == 0 || (r.flags & capture::flag::AfterLoss) || r.timeUs - last.timeUs > BreakUs ||
        r.timeUs < last.timeUs) {
        restart(r);
        return;
    }
    double vx = 0;
    double vy = 0;
    double interval = 0;
    // Taken before this report is pushed, so the report is judged against the motion that led to
    // it.
    const bool moving = velocity(vx, vy, interval);
    const double speed = Norm(vx, vy);
    const double counts = Norm(double(r.dx), double(r.dy));
    const std::int64_t gap = r.timeUs - last.timeUs;
    // The counts one interval carries at this speed; for example, 10,000 counts/s × 1000 µs gives
    // 10, above MinFlipCounts.
    const double perReport = speed * interval * 1e-6;

    if (flipPending_) {
        const double along = double(r.dx) * flipVx_ + double(r.dy) * flipVy_;
        if (along > 0) {
            flipPending_ = false;
            spinOut(flipUs_, flipSpeed_, true);
        } else if (r.timeUs - flipUs_ > FlipRecoveryUs) {
            flipPending_ = false; // a turn the hand made after all
        } else {
            return; // still turned back: not motion, the window skips it
        }
    } else if (moving && perReport >= MinFlipCounts) {
        const double along = (double(r.dx) * vx + double(r.dy) * vy) / speed;
        // A component along the velocity below -0.5 of the report's length means more than 120°
        // off the velocity, since cos 120° is -0.5.
        if (counts >= MinFlipCounts && along < -0.5 * counts) {
            flipPending_ = true;
            flipUs_ = last.timeUs;
            flipSpeed_ = speed;
            flipVx_ = vx;
            flipVy_ = vy;
            // The turned report stays out of the ring, so the velocity keeps the old direction.
            return;
        }
        const double lost = speed * double(gap) * 1e-6;
        // For example, at 20,000 counts/s with 1000 µs intervals and a 3000 µs gap, 60 counts were
        // due. The report must then carry at least 10 counts but fewer than 30.
        if (gap >= MinGapUs && double(gap) >= GapPolls * interval && lost >= MinLostCounts &&
            counts < 0.5 * lost && counts >= 0.5 * perReport)
            spinOut(last.timeUs, speed, false);
    }
    push(r);
    double nx = 0;
    double ny = 0;
    double ni = 0;
    // The peak uses the window including this report.
    if (velocity(nx, ny, ni)) {
        const double now = Norm(nx, ny);
        if (now > result_.maxCountsPerS) {
            result_.maxCountsPerS = now;
            result_.maxAtUs = r.timeUs;
        }
    }
}

} // namespace analysis
