/*
 * Finds where a motion axis sits at its largest value for several reports in a row. Each report's
 * dx and dy go to one Axis each, with the report's speed over its interval. Each Axis keeps its
 * current run at the limit and the first run that reached MinRun. result() picks the axis that
 * began clipping earliest, and accepts an inferred limit only when IsFieldTop holds for it.
 */
#include "analysis/clipping.h"

#include "analysis/stroke_splitter.h"

#include <cmath>
#include <cstdlib>

namespace analysis {

// Checks both 2^(bits-1) and one less, e.g. 127 and 128 for 8 bits, up to 32767 and 32768 for 16.
bool IsFieldTop(std::int32_t m) {
    for (int bits = 8; bits <= 16; ++bits) {
        const std::int32_t top = std::int32_t(1) << (bits - 1);
        if (m == top || m == top - 1)
            return true;
    }
    return false;
}

Clipping::Clipping(const capture::MotionFields& fields) {
    if (fields.x) {
        x_.limit = fields.x->limit();
        x_.fromDescriptor = true;
    }
    if (fields.y) {
        y_.limit = fields.y->limit();
        y_.fromDescriptor = true;
    }
}

void Clipping::Axis::take(std::int32_t value, std::int64_t timeUs, double speed) {
    // INT32_MIN has no positive int32, so its magnitude is taken as INT32_MAX.
    const std::int32_t magnitude = value == INT32_MIN ? INT32_MAX : std::abs(value);
    if (!fromDescriptor && magnitude > largest) {
        // A new largest value: what was found at the old one was no limit.
        largest = magnitude;
        run = 0;
        found = false;
        clipped = 0;
    }
    const std::int32_t at = fromDescriptor ? limit : largest;
    const int sign = (value > 0) - (value < 0);
    // A value below the limit or of the other sign ends the run; while no limit is known yet,
    // nothing runs.
    if (magnitude < at || at == 0 || sign != runSign)
        run = 0;
    if (magnitude < at || at == 0)
        return;
    if (run == 0) {
        runSign = sign;
        runStartUs = timeUs;
        runSpeed = 0;
    }
    // The run's speed comes from its first report that had an interval; reports without one leave
    // it 0.
    if (runSpeed == 0)
        runSpeed = speed;
    ++run;
    ++clipped;
    if (run >= MinRun && !found) {
        found = true;
        foundUs = runStartUs;
        foundSpeed = runSpeed;
    }
}

void Clipping::add(const capture::Report& r) {
    if (!r.moved())
        return;
    const std::int64_t interval = r.timeUs - lastUs_;
    // Speed needs a report before, no loss in between and an interval in (0, MaxIntervalUs]; e.g.
    // 127 counts in 1,000 µs give 127,000 counts/s.
    const bool timed =
        any_ && !(r.flags & capture::flag::AfterLoss) && interval > 0 && interval <= MaxIntervalUs;
    const double speed = timed ? Norm(double(r.dx), double(r.dy)) * 1e6 / double(interval) : 0;
    x_.take(r.dx, r.timeUs, speed);
    y_.take(r.dy, r.timeUs, speed);
    lastUs_ = r.timeUs;
    any_ = true;
}

ClippingResult Clipping::result() const {
    ClippingResult r;
    const auto usable = [](const Axis& a) {
        return a.found && (a.fromDescriptor || IsFieldTop(a.largest));
    };
    const Axis* first = nullptr;
    // Strict < keeps x when both axes began clipping at the same time.
    for (const Axis* a : {&x_, &y_})
        if (usable(*a) && (!first || a->foundUs < first->foundUs))
            first = a;
    if (first) {
        r.detected = true;
        r.limit = first->fromDescriptor ? first->limit : first->largest;
        r.fromDescriptor = first->fromDescriptor;
        r.speedKnown = first->foundSpeed > 0;
        r.countsPerS = first->foundSpeed;
        r.startUs = first->foundUs;
        r.clippedReports = (usable(x_) ? x_.clipped : 0) + (usable(y_) ? y_.clipped : 0);
        return r;
    }
    // Nothing clipped: the limit that was watched, if any is known.
    if (x_.fromDescriptor || y_.fromDescriptor) {
        r.limit = x_.fromDescriptor ? x_.limit : y_.limit;
        r.fromDescriptor = true;
    }
    return r;
}

} // namespace analysis
