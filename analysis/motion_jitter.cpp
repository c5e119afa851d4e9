/*
 * Measures wobble on slow diagonal strokes. StrokeSplitter cuts the reports into strokes. Each
 * report's running position feeds a Deviation window, and its count signs feed per-axis reversal
 * counts. When a stroke ends, Close() adds its figures to the totals, but only if Judged() accepts
 * it. The verdict compares the measured deviation with that of an ideal staircase fed through the
 * same Deviation.
 */
#include "analysis/motion_jitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

void MotionJitter::Deviation::add(std::int64_t x, std::int64_t y) {
    constexpr std::size_t Size = 2 * Window + 1;
    // Once the ring is full, the slot at at_ holds the oldest position, so it leaves the sums
    // before being overwritten.
    if (n_ >= Size) {
        sumX_ -= x_[at_];
        sumY_ -= y_[at_];
    }
    x_[at_] = x;
    y_[at_] = y;
    sumX_ += x;
    sumY_ += y;
    at_ = at_ + 1 == Size ? 0 : at_ + 1;
    if (++n_ < Size)
        return;
    // The window is full: its middle position against its mean, across the
    // chord from its first (now at at_) to its last position.
    const std::size_t middle = at_ + Window < Size ? at_ + Window : at_ + Window - Size;
    const double ux = double(x - x_[at_]);
    const double uy = double(y - y_[at_]);
    const double chord = ux * ux + uy * uy;
    if (chord == 0)
        return;
    // The middle position's offset from the mean, times Size to stay whole,
    // and its square across the chord: one division, no root.
    const double dx = double(std::int64_t(Size) * x_[middle] - sumX_);
    const double dy = double(std::int64_t(Size) * y_[middle] - sumY_);
    const double across = dx * uy - dy * ux;
    // Dividing by the chord and Size squared turns the cross product into the squared
    // perpendicular distance. For a chord (4, 0) and a middle one count above the mean, dy is 17
    // and across is -68, giving 4624 / (16 * 289) = 1.
    sumSquares += across * across / (chord * double(Size * Size));
    ++points;
}

void MotionJitter::add(const capture::Report& report) {
    const StrokeSplitter::Step step = strokes_.add(report);
    if (step == StrokeSplitter::Step::Ignored)
        return;
    if (step == StrokeSplitter::Step::Starts) {
        if (strokes_.ended().reports > 0)
            Close(strokes_.ended(), current_, totals_);
        current_ = Current{};
        // The origin is seeded so that the stroke's first position has a predecessor in the
        // window.
        current_.deviation.add(0, 0);
    }
    takeReport(report);
}

void MotionJitter::takeReport(const capture::Report& r) {
    current_.x += r.dx;
    current_.y += r.dy;
    current_.deviation.add(current_.x, current_.y);
    const std::int32_t counts[2] = {r.dx, r.dy};
    for (int axis = 0; axis < 2; ++axis) {
        const int sign = (counts[axis] > 0) - (counts[axis] < 0);
        // Zero counts are skipped without resetting lastSign, so +1, 0, 0, -1 still counts as one
        // reversal.
        if (sign == 0)
            continue;
        if (current_.lastSign[axis] != 0 && sign != current_.lastSign[axis])
            ++current_.reversals[axis];
        current_.lastSign[axis] = sign;
    }
}

bool MotionJitter::Judged(const Stroke& s) {
    return AxisDeviationDeg(s.x, s.y) >= MinDiagonalDeg &&
           std::max(std::llabs(s.x), std::llabs(s.y)) >= MinStrokeCounts &&
           Length(s.x, s.y) <= MaxStepCounts * double(s.reports);
}

void MotionJitter::Close(const Stroke& s, const Current& c, Totals& t) {
    if (!Judged(s))
        return;
    const double travel = Length(s.x, s.y);
    Deviation ideal;
    ideal.add(0, 0);
    // The ideal positions go through the same window, so the quantisation baseline gets the same
    // smoothing.
    for (std::int64_t k = 1; k <= s.reports; ++k)
        ideal.add(std::llround(double(s.x) * double(k) / double(s.reports)),
                  std::llround(double(s.y) * double(k) / double(s.reports)));
    // The minor axis is the one with fewer net counts, and y on a tie. For x = 100 and y = 60 it
    // is 1, y.
    const int minor = std::llabs(s.x) < std::llabs(s.y) ? 0 : 1;
    t.sumSquares += c.deviation.sumSquares;
    t.points += c.deviation.points;
    t.idealSquares += ideal.sumSquares;
    t.idealPoints += ideal.points;
    t.reversals += c.reversals[std::size_t(minor)];
    t.travel += travel;
    ++t.strokes;
}

MotionJitterResult MotionJitter::result() const {
    Totals t = totals_;
    // The stroke under way is closed into a copy of the totals, so result() changes no state.
    if (strokes_.current().reports > 0)
        Close(strokes_.current(), current_, t);
    MotionJitterResult r;
    r.strokes = t.strokes;
    r.travelCounts = t.travel;
    // If no judged stroke filled a window, the verdict stays Unknown.
    if (t.strokes == 0 || t.points == 0 || t.idealPoints == 0)
        return r;
    r.deviationCounts = std::sqrt(t.sumSquares / double(t.points));
    r.quantisationCounts = std::sqrt(t.idealSquares / double(t.idealPoints));
    r.reversalsPer100 = 100 * double(t.reversals) / t.travel;
    const bool jitter = r.reversalsPer100 >= MaxCleanReversals ||
                        r.deviationCounts > r.quantisationCounts + MaxExcessCounts;
    r.verdict = jitter ? JitterVerdict::Jitter : JitterVerdict::None;
    return r;
}

} // namespace analysis
