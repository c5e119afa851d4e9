/*
 * Judges whether a sensor snaps near-axis strokes onto the axis by tallying strokes cut out by a
 * StrokeSplitter. add() feeds each report and hands every stroke that just ended to the tally.
 * result() judges a copy of the tally with the stroke under way added, so the running tally is
 * left unchanged.
 */
#include "analysis/angle_snapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

void AngleSnapping::Tally::take(const Stroke& s) {
    // The longer axis decides length: a stroke of 150 by 3 counts is judged, one of 80 by 5 is
    // not.
    if (std::max(std::llabs(s.x), std::llabs(s.y)) < MinStrokeCounts)
        return;
    const double deg = AxisDeviationDeg(s.x, s.y);
    if (deg > NearAxisDeg)
        return;
    if (s.x == 0 || s.y == 0) {
        ++onAxis;
        return;
    }
    ++offAxis;
    // The angle is above zero here, so ceil is at least 1. An angle in (i, i+1] steps lands in bin
    // i: 0.3° goes to bin 1, and exactly 0.25° to bin 0.
    const auto bin = std::size_t(std::ceil(deg / SnapHistogramStepDeg)) - 1;
    ++bins[std::min(bin, SnapHistogramBins - 1)];
    smallestDeg = std::min(smallestDeg, deg);
    largestDeg = std::max(largestDeg, deg);
}

void AngleSnapping::add(const capture::Report& report) {
    if (strokes_.add(report) == StrokeSplitter::Step::Starts)
        tally_.take(strokes_.ended());
}

AngleSnappingResult AngleSnapping::result() const {
    Tally t = tally_;
    t.take(strokes_.current());
    AngleSnappingResult r;
    r.strokes = t.onAxis + t.offAxis;
    r.onAxis = t.onAxis;
    r.offAxis = t.bins;
    if (r.strokes < MinStrokes || t.offAxis < MinSpread)
        return r;
    // Strokes a degree off the axis, from the spread above the gap; a spread
    // within one angle is taken to reach NearAxisDeg.
    const double width =
        t.largestDeg > t.smallestDeg ? t.largestDeg - t.smallestDeg : NearAxisDeg - t.smallestDeg;
    // The 0.1° floor keeps the division finite. For example, 20 strokes spread from 2° to 10° give
    // 2.5 per degree, so 5 are missing below 2°. Snapping then needs at least 3 strokes on the
    // axis and a pile of at least a third of 5.
    const double perDeg = double(t.offAxis) / std::max(width, 0.1);
    const double missing = perDeg * t.smallestDeg;
    const bool snapping =
        t.onAxis >= MinPile && missing >= double(MinPile) && double(t.onAxis) >= missing / 3;
    r.verdict = snapping ? SnapVerdict::Snapping : SnapVerdict::None;
    if (snapping)
        r.belowDeg = t.smallestDeg;
    return r;
}

} // namespace analysis
