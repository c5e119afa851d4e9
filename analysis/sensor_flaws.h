#pragma once

#include "analysis/angle_snapping.h"
#include "analysis/clipping.h"
#include "analysis/motion_jitter.h"
#include "analysis/tracking_speed.h"
#include "capture/hid_descriptor.h"
#include "capture/report.h"

#include <cstdint>

namespace analysis {

// Every flaw of a sensor that one mouse's reports show, fed once: angle
// snapping, jitter in motion, clipping, the speed reached and spin-outs.
// What the command line prints for a recording and what a tab shows while
// the mouse moves.
class SensorFlaws {
public:
    SensorFlaws() = default;
    // The motion fields' ranges from the device's HID report descriptor.
    explicit SensorFlaws(const capture::MotionFields& fields) : clipping_(fields) {}

    void add(const capture::Report& report) {
        ++reports_;
        snapping_.add(report);
        jitter_.add(report);
        clipping_.add(report);
        speed_.add(report);
    }

    std::uint64_t reports() const { return reports_; }
    AngleSnappingResult snapping() const { return snapping_.result(); }
    MotionJitterResult jitter() const { return jitter_.result(); }
    ClippingResult clipping() const { return clipping_.result(); }
    const TrackingSpeedResult& speed() const { return speed_.result(); }

private:
    std::uint64_t reports_ = 0;
    AngleSnapping snapping_;
    MotionJitter jitter_;
    Clipping clipping_;
    TrackingSpeed speed_;
};

// Counts a second as metres a second at `cpi` counts an inch.
inline double MetresPerSecond(double countsPerS, double cpi) {
    return countsPerS / cpi * 0.0254;
}

} // namespace analysis
