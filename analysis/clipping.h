#pragma once

#include "capture/hid_descriptor.h"
#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace analysis {

// A data path that saturates: the sensor counts more than a report's field
// can carry and the field stays at its largest value, report after report,
// while the hand goes faster. Clipping is a run of at least MinRun
// consecutive motion reports with one axis at the limit, same sign.
//
// The limit is the field's from the HID report descriptor when it is known.
// Otherwise it is inferred: the largest magnitude the recording holds counts
// as a limit only when it is the top of a signed field of 8 to 16 bits
// (2^(n-1) - 1 or 2^(n-1)) and it came in such a run: a hand's speed does
// not hold one exact count of that size for several reports.
//
// The speed at which it began is that of the first report of the first run
// that has an interval to the report before (the first report of a stroke
// or of the recording has none): its counts (the limit, and the other axis)
// over that interval, the speed the data path could carry at most. When
// none of the run's first MinRun reports has one (they share a stamp), the
// speed is not known.
struct ClippingResult {
    bool detected = false;
    std::int32_t limit = 0; // 0 when neither known nor inferred
    bool fromDescriptor = false;
    bool speedKnown = false;  // with detected
    double countsPerS = 0;    // with speedKnown
    std::int64_t startUs = 0; // with detected
    std::size_t clippedReports = 0;
};

class Clipping {
public:
    static constexpr int MinRun = 3;
    // Longer than this since the report before, an interval says nothing of
    // the speed (the first report of a stroke).
    static constexpr std::int64_t MaxIntervalUs = 20'000;

    Clipping() = default;
    // The fields' ranges as the descriptor gives them; an axis without one
    // is inferred.
    explicit Clipping(const capture::MotionFields& fields);

    void add(const capture::Report& report);
    ClippingResult result() const;

private:
    // One axis: the limit watched and the run at it.
    struct Axis {
        std::int32_t limit = 0; // 0: inferred from the largest seen
        bool fromDescriptor = false;
        std::int32_t largest = 0;
        int run = 0;
        int runSign = 0;
        std::int64_t runStartUs = 0;
        double runSpeed = 0; // of its first report with an interval; 0 before one
        // The first run at the limit (the largest seen, when inferred).
        bool found = false;
        std::int64_t foundUs = 0;
        double foundSpeed = 0;
        std::size_t clipped = 0;
        void take(std::int32_t value, std::int64_t timeUs, double speed);
    };
    Axis x_;
    Axis y_;
    std::int64_t lastUs_ = 0;
    bool any_ = false;
};

// Whether a magnitude is the top of a signed field of 8 to 16 bits.
bool IsFieldTop(std::int32_t magnitude);

} // namespace analysis
