#include "analysis/clock_offset.h"

#include <algorithm>

namespace analysis {

void ClockOffset::observe(std::int64_t arrivalUs, std::int64_t newestUs) {
    smallest_ = std::min(smallest_, arrivalUs - newestUs);
}

std::int64_t ClockOffset::offsetUs() const {
    if (smallest_ == std::numeric_limits<std::int64_t>::max())
        return 0;
    if (smallest_ >= -SameClockUs && smallest_ <= SameClockUs)
        return 0;
    return smallest_;
}

} // namespace analysis
