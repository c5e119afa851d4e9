#pragma once

#include "capture/report.h"

#include <cstddef>
#include <cstdint>

namespace analysis {

// Counts reported while the mouse lies still. A sensor at rest on a good
// surface reports nothing at all, so every count here is noise: dust, a
// glossy or transparent surface, a lens lifted off, or a sensor that drifts.
struct RestNoise {
    std::size_t motionReports = 0;
    std::int64_t countsX = 0; // sum of magnitudes: noise that cancels out is still noise
    std::int64_t countsY = 0;
    std::int32_t largest = 0; // the largest single count of one report, either axis

    void add(const capture::Report& report);
    bool quiet() const { return motionReports == 0; }
};

} // namespace analysis
