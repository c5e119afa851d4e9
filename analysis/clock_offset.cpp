/*
 * Keeps the smallest arrival-minus-stamp difference seen, and offers it as the offset unless no
 * batch came or it lies within SameClockUs of zero.
 */
#include "analysis/clock_offset.h"

#include <algorithm>

namespace analysis {

void ClockOffset::observe(std::int64_t arrivalUs, std::int64_t newestUs) {
    smallestUs_ = std::min(smallestUs_, arrivalUs - newestUs);
}

std::int64_t ClockOffset::offsetUs() const {
    if (smallestUs_ == std::numeric_limits<std::int64_t>::max())
        return 0;
    if (smallestUs_ >= -SameClockUs && smallestUs_ <= SameClockUs)
        return 0;
    return smallestUs_;
}

} // namespace analysis
