#pragma once

#include "capture/report.h"

#include <cstddef>
#include <cstdint>

namespace capture {

// Deltas in Wayland's fixed point (1/256 of a count) made whole counts: each
// is rounded to the nearest count and what the rounding left is carried into
// the next, so that the counts of a run add up to its motion rounded once.
class FixedCounts {
public:
    std::int32_t take(std::int32_t fixed);

private:
    std::int64_t carried_ = 0; // 1/256 of a count, within half a count
};

// The compositor's relative_motion events (zwp_relative_pointer_v1) made
// reports: the unaccelerated deltas as counts, the event's microsecond time
// as the report's time.
class RelativeMotion {
public:
    // How many stamps tell that a source gives whole milliseconds: a source
    // of true microseconds hits a multiple of 1000 by chance once in 1000,
    // eight times in a row practically never.
    static constexpr std::size_t kStampsToJudge = 8;

    Report take(std::uint32_t utimeHi, std::uint32_t utimeLo, std::int32_t dxFixed,
                std::int32_t dyFixed);

    // True once kStampsToJudge reports have come and every stamp so far was
    // a whole millisecond: the compositor passes on its input's millisecond
    // times (sway does), so intervals below a few milliseconds are not
    // measurable from these stamps, only the counts are.
    bool millisecondStamps() const { return reports_ >= kStampsToJudge && wholeSoFar_; }
    std::size_t reports() const { return reports_; }

private:
    FixedCounts x_;
    FixedCounts y_;
    std::size_t reports_ = 0;
    bool wholeSoFar_ = true;
};

} // namespace capture
