/*
 * Turns fixed-point deltas into whole counts, carrying each rounding remainder, and builds reports
 * from the compositor's split microsecond time.
 */
#include "capture/relative_motion.h"

namespace capture {

std::int32_t FixedCounts::take(std::int32_t fixed) {
    const std::int64_t total = carried_ + fixed;
    // Halves away from zero; the division truncates towards zero.
    const std::int64_t counts = (total >= 0 ? total + 128 : total - 128) / 256;
    // E.g. 384 (1.5 counts) with nothing carried gives 2 and carries -128; another 384 then gives
    // 1 and carries 0: 3 counts for 768.
    carried_ = total - counts * 256;
    return std::int32_t(counts);
}

Report RelativeMotion::take(std::uint32_t utimeHi, std::uint32_t utimeLo, std::int32_t dxFixed,
                            std::int32_t dyFixed) {
    Report r;
    r.timeUs = std::int64_t((std::uint64_t(utimeHi) << 32) | utimeLo);
    r.dx = x_.take(dxFixed);
    r.dy = y_.take(dyFixed);
    // Once one stamp is not a whole millisecond, this stays false.
    wholeSoFar_ = wholeSoFar_ && r.timeUs % 1000 == 0;
    ++reports_;
    return r;
}

} // namespace capture
